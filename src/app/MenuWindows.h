#pragma once

#include <QObject>

#include <memory>

class FloatingWindow;
class SettingsDialog;

// The windows that the floating window's menu opens: the settings dialog, made at its first use
// and kept for the program's life, and the about window.
class MenuWindows final : public QObject
{
    Q_OBJECT

public:
    explicit MenuWindows(FloatingWindow &floatingWindow);
    ~MenuWindows() override;

    SettingsDialog &settingsDialog();

private:
    void showSettings();

    FloatingWindow &m_floatingWindow;
    std::unique_ptr<SettingsDialog> m_settingsDialog;
};
