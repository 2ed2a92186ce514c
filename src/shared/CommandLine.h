#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a program's command line asks before any window is made: --help and --version are
// answered on standard output, and an option or argument that the program does not take is a
// one-line error. Qt's own options (-platform, -display, -style…) pass through to Qt.
namespace CommandLine {

struct Answer
{
    int exitCode = 0;
    // for standard output
    QString output;
    // one line for standard error
    QString error;
};

// The answer to the arguments (the first is the program itself), or none when the program is
// to start.
std::optional<Answer> answer(
    const QStringList &arguments, const QString &program, const QString &description);

// For main, before the QApplication: answers the command line, then makes sure that the
// display can be reached, which Qt would otherwise end with an abort. The exit code when the
// program ends here. The description is marked QT_TRANSLATE_NOOP("CommandLine", …).
std::optional<int> handle(int argc, char *argv[], const QString &program, const char *description);

} // namespace CommandLine
