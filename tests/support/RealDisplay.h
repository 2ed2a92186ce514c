#pragma once

#include <QProcessEnvironment>
#include <QString>

// The X display (Xvfb with a window manager) that the test command starts for tests of real
// windows, and the folder of the built programs.
namespace RealDisplay {

// Empty when the tests run without the test command's display.
QString name();

// The environment for a program that is to show its windows on that display.
QProcessEnvironment environment();

// The folder that holds tolvane-download and kestrup.
QString programFolder();

} // namespace RealDisplay
