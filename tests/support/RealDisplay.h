#pragma once

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>

class QProcess;

// The X display (Xvfb with a window manager) that the test command starts for tests of real
// windows, the folder of the built programs, and the X tools that drive and inspect them.
namespace RealDisplay {

// Empty when the tests run without the test command's display.
QString name();

// The environment for a program that is to show its windows on that display.
QProcessEnvironment environment();

// The folder that holds tolvane-download and kestrup.
QString programFolder();

// Runs a tool such as xdotool, xprop or xwininfo on the display; its standard output.
QString run(const QString &program, const QStringList &arguments);

// A window's place and size as the window system has them.
QRect windowGeometry(const QString &window);

// The visible window of that size that the process shows, once it shows it; empty when it
// shows none within 15 seconds.
QString findWindow(qint64 processId, const QSize &size);

// The window that has the focus now.
QString activeWindow();

// Whether the window has the focus; when it has not, asks the window manager to give it the
// focus before the next look. A window manager may keep the focus from a window that no key or
// click of the user's opened, so tests poll this until it holds, with QTest::qWaitFor: QTRY_*
// looks again after it held, and the focus can pass away for a moment while the window manager
// settles.
bool isActiveElseActivate(const QString &window);

// Presses the keys (xdotool's names) until done holds, a moment after each press; whether it
// came to hold. Keys pressed in the very moment a window becomes active can reach the program
// before that window takes keys, and are lost.
bool pressKeysUntil(const QStringList &keys, const std::function<bool()> &done);

// What the window shows on the display now; a null image when it cannot be read.
QImage windowImage(const QString &window);

// A copy of the built program (tolvane-download or kestrup) in the folder, made unless it is
// there already; empty when it cannot be made.
QString copyOf(const QString &folder, const QString &program);

// Starts the program's copy in the folder with the arguments on the display.
bool startCopy(QProcess &process, const QString &folder, const QString &program,
    const QStringList &arguments = {});

// Starts a copy of tolvane-download in the folder, beside a set.ini holding iniContent (none
// when it is empty), so that the program keeps its settings there.
bool startProgramCopy(QProcess &process, const QString &folder, const QByteArray &iniContent);

} // namespace RealDisplay
