/*
 * Connects two entries of the floating window's menu to the windows they open. The about window is
 * left to AboutWindow, while the settings dialog is tracked in m_settingsDialog, which
 * showSettings fills and the destructor clears up.
 */
#include "app/MenuWindows.h"

#include "about/AboutWindow.h"
#include "capture/ContextMenu.h"
#include "capture/FloatingWindow.h"
#include "settings/SettingsDialog.h"
#include "shared/WindowSystem.h"

#include <QAction>

MenuWindows::MenuWindows(FloatingWindow &floatingWindow) : m_floatingWindow(floatingWindow)
{
    ContextMenu *menu = floatingWindow.menu();
    connect(menu->settings(), &QAction::triggered, this, &MenuWindows::showSettings);
    connect(
        menu->about(), &QAction::triggered, this, [this] { AboutWindow::open(&m_floatingWindow); });
}

// an open dialog has no owner to take it
MenuWindows::~MenuWindows()
{
    // null when no dialog is left, and then this does nothing
    delete m_settingsDialog;
}

SettingsDialog *MenuWindows::settingsDialog() const
{
    return m_settingsDialog;
}

void MenuWindows::showSettings()
{
    WindowSystem::openOnce(m_settingsDialog, [this] {
        auto *dialog = new SettingsDialog(
            m_floatingWindow.settings(), m_floatingWindow.store(), &m_floatingWindow);
        // deletion on closing also clears the QPointer, so a later showSettings does not meet a
        // dead dialog
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &SettingsDialog::closed, &m_floatingWindow,
            &FloatingWindow::resumeKeepingOnTop);
        return dialog;
    });
}
