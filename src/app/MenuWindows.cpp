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

MenuWindows::~MenuWindows() = default;

SettingsDialog &MenuWindows::settingsDialog()
{
    if (!m_settingsDialog) {
        m_settingsDialog = std::make_unique<SettingsDialog>(
            m_floatingWindow.settings(), m_floatingWindow.store(), &m_floatingWindow);
        connect(m_settingsDialog.get(), &SettingsDialog::closed, &m_floatingWindow,
            &FloatingWindow::resumeKeepingOnTop);
    }
    return *m_settingsDialog;
}

void MenuWindows::showSettings()
{
    WindowSystem::bringForward(settingsDialog());
}
