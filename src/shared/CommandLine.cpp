/*
 * Decides, before the real application object exists, whether a program should start or end at
 * once with an exit code. Reading parses the arguments and turns them into an Answer, or none when
 * the program may go on. handle asks it first, prints any answer in the user's language, and
 * otherwise has the display checked with the platform and display name that Reading finds.
 */
#include "shared/CommandLine.h"

#include "shared/BuildInfo.h"
#include "shared/DisplayReach.h"
#include "shared/Translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace CommandLine {

namespace {

// The options that QGuiApplication and QApplication read themselves, hidden from --help.
const QStringList qtOptionsWithValue = { QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("style"),
    QStringLiteral("stylesheet"), QStringLiteral("session") };
// These take no value, so the argument after one is parsed on its own.
const QStringList qtFlags = { QStringLiteral("reverse"), QStringLiteral("widgetcount"),
    QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync") };

QString withProgram(const QString &program, const QString &error)
{
    return program + QStringLiteral(": ") + error;
}

// One parse of the arguments, done in the constructor; the other methods only query its result.
class Reading
{
public:
    Reading(const QStringList &arguments, const QString &program, const QString &description)
        : m_program(program)
        , m_help(m_parser.addHelpOption())
        , m_version(m_parser.addVersionOption())
    {
        m_parser.setApplicationDescription(description);
        // "-platform xcb" is one option, as Qt reads it, not the letters p, l, a…
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Qt's options are declared so that the parser accepts them and takes their values along.
        // Undeclared, "-platform" would be an unknown option and end the program with code 1.
        for (const QString &name : qtOptionsWithValue) {
            QCommandLineOption option(name, QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            m_parser.addOption(option);
        }
        for (const QString &name : qtFlags) {
            QCommandLineOption option(name);
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            m_parser.addOption(option);
        }
        // parse, unlike process, neither prints nor exits; it reports failure, which answer()
        // turns into an error line.
        m_understood = m_parser.parse(arguments);
    }

    std::optional<Answer> answer() const
    {
        // The order of the checks sets the precedence: a bad option beats --help, --help beats
        // --version, and both beat a stray argument.
        if (!m_understood)
            return Answer{ 1, {}, withProgram(m_program, m_parser.errorText()) };
        if (m_parser.isSet(m_help) || m_parser.isSet(QStringLiteral("help-all"))) {
            // without an application object Qt cannot name the program in the usage line
            const QString help = m_parser.helpText();
            // Replaces the first line of Qt's help with our own usage line; the rest is kept from
            // its line break on, so none is added here.
            return Answer{ 0,
                QCoreApplication::translate("CommandLine", "Usage: %1 [options]").arg(m_program)
                    + help.mid(help.indexOf(u'\n')),
                {} };
        }
        if (m_parser.isSet(m_version))
            return Answer{ 0, m_program + u' ' + QLatin1String(BuildInfo::version) + u'\n', {} };
        if (!m_parser.positionalArguments().isEmpty())
            return Answer{ 1, {},
                withProgram(m_program,
                    QCoreApplication::translate("CommandLine", "unexpected argument '%1'")
                        .arg(m_parser.positionalArguments().constFirst())) };
        return std::nullopt;
    }

    // Qt's option when given, otherwise the environment variable that Qt reads.
    QByteArray qtSetting(const QString &option, const char *variable) const
    {
        // An option given on the command line wins over the variable, even when its value is
        // empty.
        return m_parser.isSet(option) ? m_parser.value(option).toLocal8Bit() : qgetenv(variable);
    }

private:
    QString m_program;
    // Must stay declared before m_help and m_version, whose initialisers call it; members are
    // initialised in order of declaration.
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    bool m_understood = false;
};

} // namespace

std::optional<Answer> answer(
    const QStringList &arguments, const QString &program, const QString &description)
{
    return Reading(arguments, program, description).answer();
}

std::optional<int> handle(int argc, char *argv[], const QString &program, const char *description)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // The description can stay empty here, since this pass only finds out whether there is an
    // answer, and the text printed comes from a second one.
    const Reading reading(arguments, program, QString());
    if (reading.answer()) {
        // The answer is in the user's language, which takes an application object. It is made
        // only when the program ends here: its end would undo what Qt's accessibility and the
        // program's libraries set up before main.
        int coreArgc = 1;
        // With a count of 1 the object sees only the program name. It keeps a reference to the
        // count, so coreArgc has to be declared before it.
        const QCoreApplication core(coreArgc, argv);
        Translation::install();
        // Parsed afresh now that the translations are installed, so that the messages are built in
        // the user's language.
        const std::optional<Answer> answered
            = answer(arguments, program, QCoreApplication::translate("CommandLine", description));
        // Output carries its own line breaks, while the error line gets one when printed.
        std::fputs(answered->output.toLocal8Bit().constData(), stdout);
        if (!answered->error.isEmpty())
            std::fprintf(stderr, "%s\n", answered->error.toLocal8Bit().constData());
        return answered->exitCode;
    }
    const QString problem
        = DisplayReach::problem(reading.qtSetting(QStringLiteral("platform"), "QT_QPA_PLATFORM"),
            reading.qtSetting(QStringLiteral("display"), "DISPLAY"));
    if (problem.isEmpty())
        return std::nullopt;
    std::fprintf(stderr, "%s\n", withProgram(program, problem).toLocal8Bit().constData());
    return 1;
}

} // namespace CommandLine
