/*
 * Makes the menu's actions and hands them out; what each one does, and when it is enabled, is
 * decided by whoever connects to them.
 */
#pragma once

#include <QMenu>

// The floating window's only menu, opened from its handle.
class ContextMenu final : public QMenu
{
    Q_OBJECT

public:
    explicit ContextMenu(QWidget *parent);

    QAction *text() const { return m_text; }
    QAction *image() const { return m_image; }
    QAction *settings() const { return m_settings; }
    QAction *saveText() const { return m_saveText; }
    QAction *cancelDownloads() const { return m_cancelDownloads; }
    QAction *about() const { return m_about; }
    QAction *exit() const { return m_exit; }

private:
    // The constructor's initialisers add the first five entries in this declaration order, so
    // reordering these members reorders the menu.
    QAction *m_text;
    QAction *m_image;
    QAction *m_settings;
    QAction *m_cancelDownloads;
    QAction *m_saveText;
    QAction *m_about;
    QAction *m_exit;
};
