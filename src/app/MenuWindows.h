#pragma once

#include <QObject>
#include <QPointer>

class FloatingWindow;
class SettingsDialog;

// The windows that the floating window's menu opens: the settings dialog and the about window.
// Like every window of the program, each is made when it is opened and none is open, brought
// forward when one is, and deleted when it is closed.
class MenuWindows final : public QObject
{
    Q_OBJECT

public:
    explicit MenuWindows(FloatingWindow &floatingWindow);
    ~MenuWindows() override;

    // The settings dialog that the menu opened, while it is open.
    SettingsDialog *settingsDialog() const;

private:
    void showSettings();

    FloatingWindow &m_floatingWindow;
    QPointer<SettingsDialog> m_settingsDialog;
};
