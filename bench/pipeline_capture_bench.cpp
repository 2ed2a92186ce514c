// Capturing a 10 MiB text and a 4000 x 3000 picture through the capture pipeline, each against
// writing the same bytes with a plain file write in the same run. Prints the median times and
// their ratios; the goal is a ratio of at most 1.5. Takes the folder to write in (default: a
// temporary folder).
#include "BmpFile.h"
#include "IniFile.h"
#include "PictureCapture.h"
#include "SettingsRecord.h"
#include "TextCapture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 11;

struct Medians
{
    double captureMs;
    double plainMs;
};

double elapsedMs(const QString &folder, const std::function<bool()> &run)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    if (!run()) {
        std::fprintf(stderr, "a run failed to write its file\n");
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Capture and plain write take turns, each into an emptied folder, so that whatever else the
// machine does weighs on both alike.
Medians measure(
    const QString &folder, const std::function<bool()> &capture, const std::function<bool()> &plain)
{
    std::vector<double> captureTimes;
    std::vector<double> plainTimes;
    for (int i = 0; i < rounds; ++i) {
        captureTimes.push_back(elapsedMs(folder, capture));
        plainTimes.push_back(elapsedMs(folder, plain));
    }
    return { median(captureTimes), median(plainTimes) };
}

bool plainWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void report(const char *subject, const Medians &medians)
{
    std::printf("%-8s capture %8.2f ms   plain write %8.2f ms   ratio %.2f (goal <= 1.5)\n",
        subject, medians.captureMs, medians.plainMs, medians.captureMs / medians.plainMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString folder = QDir(work).filePath(QStringLiteral("capture-bench"));

    SettingsRecord settings;
    settings.setText(Setting::Text1, folder);
    settings.setText(Setting::Text6, folder);
    settings.setCode(Setting::Save, int(SaveMode::Automatic));
    settings.setCode(Setting::TextNameRule, int(TextRule::FirstLine));
    settings.setCode(Setting::PicRule, int(PictureRule::RunningNumber));
    const IniFile ini(QDir(work).filePath(QStringLiteral("capture-bench.ini")));

    // text: 10 MiB of lines, written as UTF-8 with CR LF added
    QString text;
    const QString line
        = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789.\r\n");
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    text.truncate(10 * 1024 * 1024);
    const QByteArray textBytes = text.toUtf8() + "\r\n";

    TextCapture textCapture(settings);
    bool textWritten = true;
    QObject::connect(
        &textCapture, &TextCapture::captureFailed, [&textWritten] { textWritten = false; });
    const Medians text10MiB = measure(
        folder,
        [&] {
            textCapture.capText(text);
            return textWritten;
        },
        [&] { return plainWrite(folder + QStringLiteral("/plain.txt"), textBytes); });

    // picture: 4000 x 3000 true colour; the plain write writes the very bytes of the BMP file
    QImage picture(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    QByteArray pictureBytes;
    QBuffer buffer(&pictureBytes);
    buffer.open(QIODevice::WriteOnly);
    BmpFile::write(picture, buffer);

    PictureCapture pictureCapture(settings, ini);
    pictureCapture.setPic1(picture);
    const Medians picture4000x3000 = measure(
        folder, [&] { return pictureCapture.capPic(); },
        [&] { return plainWrite(folder + QStringLiteral("/plain.jpg"), pictureBytes); });

    report("text", text10MiB);
    report("picture", picture4000x3000);
    QDir(folder).removeRecursively();
    QFile::remove(ini.path());
    return 0;
}
