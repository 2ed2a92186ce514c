#include "capture/ContextMenu.h"

ContextMenu::ContextMenu(QWidget *parent)
    : QMenu(parent)
    , m_text(addAction(QStringLiteral("text")))
    , m_image(addAction(QStringLiteral("image")))
    , m_settings(addAction(QStringLiteral("settings")))
    , m_saveText(addAction(QStringLiteral("save")))
    // the hand-off's picture downloads, running and waiting
    , m_cancelDownloads(addAction(tr("cancel downloads")))
{
    addSeparator();
    m_about = addAction(QStringLiteral("About Tolvane"));
    m_exit = addAction(QStringLiteral("exit"));
}
