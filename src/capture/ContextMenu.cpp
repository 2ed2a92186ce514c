#include "capture/ContextMenu.h"

ContextMenu::ContextMenu(QWidget *parent)
    : QMenu(parent)
    , m_text(addAction(QStringLiteral("text")))
    , m_image(addAction(QStringLiteral("image")))
    , m_settings(addAction(QStringLiteral("settings")))
    // the hand-off's picture downloads, running and waiting; "save" stays third from the end,
    // where keyboard users find it
    , m_cancelDownloads(addAction(tr("cancel downloads")))
    , m_saveText(addAction(QStringLiteral("save")))
{
    addSeparator();
    m_about = addAction(QStringLiteral("About Tolvane"));
    m_exit = addAction(QStringLiteral("exit"));
}
