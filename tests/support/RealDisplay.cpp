/*
 * Drives and inspects real X windows by running command-line tools on the display named in the
 * environment, and reads window pixels directly over an XCB connection. The geometry, focus and
 * key helpers all go through run(), which reports no failure of its own, so a tool that fails
 * shows up as empty text, a zero rectangle or a poll that runs out. Program starts go through
 * copyOf() first, so that the program runs from the caller's folder.
 */
#include "RealDisplay.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>

namespace RealDisplay {

QString name()
{
    return qEnvironmentVariable("TOLVANE_XVFB_DISPLAY");
}

QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString programFolder()
{
    return qEnvironmentVariable("TOLVANE_BIN_DIR");
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // Blocks for at most 10 seconds; the exit code is not looked at, and after a timeout the
    // output read so far is returned.
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QRect windowGeometry(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window });
    // Finds "Width: 380" and gives 380. A label that is missing gives an empty capture and so 0,
    // which makes the rectangle of an unknown window 0 by 0.
    const auto number = [&info](const QString &label) {
        const QRegularExpression pattern(label + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(number(QStringLiteral("Absolute upper-left X")),
        number(QStringLiteral("Absolute upper-left Y")), number(QStringLiteral("Width")),
        number(QStringLiteral("Height")));
}

QString activeWindow()
{
    return run(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") }).trimmed();
}

bool isActiveElseActivate(const QString &window)
{
    if (activeWindow() == window)
        return true;
    run(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), window });
    return false;
}

bool pressKeysUntil(const QStringList &keys, const std::function<bool()> &done)
{
    // The condition is first looked at after a press, and no further key is sent once it holds.
    // Ten waits of 1.5 seconds bound the whole at about 15 seconds plus the tool's own time.
    for (int attempt = 0; attempt < 10; ++attempt) {
        run(QStringLiteral("xdotool"), QStringList{ QStringLiteral("key") } + keys);
        if (QTest::qWaitFor(done, 1500))
            return true;
    }
    return false;
}

QString findWindow(qint64 processId, const QSize &size)
{
    // 150 pauses of 100 ms make the 15 seconds; the time the tools take comes on top.
    for (int attempt = 0; attempt < 150; ++attempt) {
        const QStringList windows = run(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(processId) })
                                        .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &window : windows) {
            if (windowGeometry(window).size() == size)
                return window;
        }
        QTest::qWait(100);
    }
    return {};
}

QImage windowImage(const QString &window)
{
    bool isNumber = false;
    // Base 0 accepts a decimal id as well as a hexadecimal one with 0x in front.
    const xcb_window_t id = window.toUInt(&isNumber, 0);
    const QByteArray display = name().toLocal8Bit();
    // xcb_connect returns an object even when it fails, and that object must be disconnected too,
    // so it gets its owner before the error check.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.constData(), nullptr), &xcb_disconnect);
    if (!isNumber || xcb_connection_has_error(connection.get()))
        return {};
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), id), nullptr),
        &free);
    if (!geometry)
        return {};
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(connection.get(),
            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width,
                geometry->height, ~0U),
            nullptr),
        &free);
    // the display's 24-bit visual keeps each pixel in 32 bits, as QImage's RGB32 does
    if (!image || image->depth != 24
        || xcb_get_image_data_length(image.get()) < geometry->width * geometry->height * 4)
        return {};
    // This QImage only borrows the reply's memory, which is freed on return; copy() gives the
    // result pixels of its own.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
        geometry->width * 4, QImage::Format_RGB32)
        .copy();
}

QString copyOf(const QString &folder, const QString &program)
{
    const QString copy = QDir(folder).filePath(program);
    if (!QFile::exists(copy) && !QFile::copy(QDir(programFolder()).filePath(program), copy))
        return {};
    return copy;
}

bool startCopy(
    QProcess &process, const QString &folder, const QString &program, const QStringList &arguments)
{
    const QString copy = copyOf(folder, program);
    if (copy.isEmpty())
        return false;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(folder);
    process.start(copy, arguments);
    return process.waitForStarted();
}

bool startProgramCopy(QProcess &process, const QString &folder, const QByteArray &iniContent)
{
    // The settings must be on disk before the program starts. Empty content leaves a set.ini that
    // is already there untouched.
    if (!iniContent.isEmpty()
        && !TestFiles::write(QDir(folder).filePath(QStringLiteral("set.ini")), iniContent))
        return false;
    return startCopy(process, folder, QStringLiteral("tolvane-download"));
}

} // namespace RealDisplay
