#include "capture/ContextMenu.h"

ContextMenu::ContextMenu(QWidget *parent)
    : QMenu(parent)
    , m_text(addAction(tr("text")))
    , m_image(addAction(tr("image")))
    , m_settings(addAction(tr("settings")))
    // the hand-off's picture downloads, running and waiting; "save" stays third from the end,
    // where keyboard users find it
    , m_cancelDownloads(addAction(tr("cancel downloads")))
    , m_saveText(addAction(tr("save")))
{
    setAccessibleName(tr("Menu"));
    addSeparator();
    m_about = addAction(tr("About Tolvane"));
    m_exit = addAction(tr("exit"));
}
