// Dropping a 10 MiB text and a 4000 x 3000 picture on the capture pipeline, and a burst of 100
// drops of a 1000 x 1000 picture (again with a set.ini of 1 MiB of distinct sections, the most
// that is read, which the running number reads and rewrites at every drop), each against writing
// the same bytes with a plain file write in the same run. A capture is on the disk before it
// reports success, so the plain write syncs its file and folder too. The drops come as the floating
// window receives them: the text as the bytes of a text/plain drop, the picture as a Qt program's
// picture drop. Prints the median times, their ratio and the spread of the rounds' ratios; the goal
// is a ratio of at most 1.1. Takes the folder to write in (default: a temporary folder).
#include "capture/CapturePipeline.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rounds = 11;

struct Medians
{
    double captureMs;
    double plainMs;
    // the lowest and highest ratio of one round's capture to its plain write
    double lowestRatio;
    double highestRatio;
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
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        captureTimes.push_back(elapsedMs(folder, capture));
        plainTimes.push_back(elapsedMs(folder, plain));
        ratios.push_back(captureTimes.back() / plainTimes.back());
    }
    const auto [lowest, highest] = std::minmax_element(ratios.cbegin(), ratios.cend());
    return { median(captureTimes), median(plainTimes), *lowest, *highest };
}

// The bytes in a new file that a power cut can no longer take: synced, and its folder after it.
bool plainWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fdatasync(file.handle()) != 0)
        return false;
    const int folder = ::open(
        QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return synced;
}

void report(const char *subject, const Medians &medians, int count = 1)
{
    std::printf("%-16s capture %8.2f ms   plain write %8.2f ms   ratio %.2f (rounds %.2f-%.2f; "
                "goal <= 1.1)\n",
        subject, medians.captureMs / count, medians.plainMs / count,
        medians.captureMs / medians.plainMs, medians.lowestRatio, medians.highestRatio);
}

QImage testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    return picture;
}

// The bytes of the one file in folder.
QByteArray onlyFile(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files);
    QFile file(QDir(folder).filePath(names.value(0)));
    if (names.size() != 1 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString folder = QDir(work).filePath(QStringLiteral("capture-bench"));

    SettingsRecord settings;
    settings.setText(Setting::TextFolder, folder);
    settings.setText(Setting::PictureFolder, folder);
    settings.setCode(Setting::SaveMode, int(SaveMode::Automatic));
    settings.setCode(Setting::TextRule, int(TextRule::FirstLine));
    settings.setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    const IniFile ini(QDir(work).filePath(QStringLiteral("capture-bench.ini")));
    CapturePipeline pipeline(settings, ini);
    std::optional<bool> written;
    QObject::connect(&pipeline, &CapturePipeline::captured, [&written] { written = true; });
    QObject::connect(&pipeline, &CapturePipeline::captureFailed, [&written] { written = false; });
    // a large picture is written aside: the drop counts once its outcome is known
    const auto dropped = [&](const QMimeData &data) {
        written.reset();
        pipeline.handleDrop(&data);
        while (!written)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *written;
    };

    // text: 10 MiB of UTF-8 lines as a Linux program drops them; the file gets CR LF added
    QByteArray textBytes;
    const QByteArray line("The quick brown fox jumps over the lazy dog: Gr\xC3\xB6\xC3\x9F"
                          "e 0123456789.\n");
    while (textBytes.size() < 10 * 1024 * 1024)
        textBytes += line;
    textBytes.truncate(10 * 1024 * 1024);
    QMimeData textDrop;
    textDrop.setData(QStringLiteral("text/plain"), textBytes);
    const QByteArray textFile = textBytes + "\r\n";
    settings.setCode(Setting::CaptureKind, int(CaptureKind::Text));
    const Medians text10MiB = measure(
        folder, [&] { return dropped(textDrop); },
        [&] { return plainWrite(folder + QStringLiteral("/plain.txt"), textFile); });

    // picture: 4000 x 3000 true colour; the plain write writes the very bytes of the BMP file
    QMimeData pictureDrop;
    pictureDrop.setImageData(testPicture(4000, 3000));
    settings.setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    QDir(folder).removeRecursively();
    if (!dropped(pictureDrop)) {
        std::fprintf(stderr, "the picture drop failed\n");
        return 1;
    }
    const QByteArray pictureBytes = onlyFile(folder);
    if (pictureBytes.size() != 54 + qsizetype(4000) * 3000 * 4) {
        std::fprintf(stderr, "the picture drop wrote %lld bytes\n", qint64(pictureBytes.size()));
        return 1;
    }
    const Medians picture4000x3000 = measure(
        folder, [&] { return dropped(pictureDrop); },
        [&] { return plainWrite(folder + QStringLiteral("/plain.jpg"), pictureBytes); });
    // the same named by the capture time: the difference is the running number's set.ini write
    settings.setCode(Setting::PictureRule, int(PictureRule::CaptureTime));
    const Medians pictureTimeNamed = measure(
        folder, [&] { return dropped(pictureDrop); },
        [&] { return plainWrite(folder + QStringLiteral("/plain.jpg"), pictureBytes); });

    // a burst: 100 drops of a 1000 x 1000 picture by running number, one after another
    constexpr int burst = 100;
    settings.setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    QMimeData burstDrop;
    burstDrop.setImageData(testPicture(1000, 1000));
    QDir(folder).removeRecursively();
    if (!dropped(burstDrop)) {
        std::fprintf(stderr, "the burst's picture drop failed\n");
        return 1;
    }
    const QByteArray burstBytes = onlyFile(folder);
    const auto measureBurst = [&] {
        return measure(
            folder,
            [&] {
                int saved = 0;
                for (int i = 0; i < burst; ++i)
                    saved += dropped(burstDrop) ? 1 : 0;
                return saved == burst && QDir(folder).entryList(QDir::Files).size() == burst;
            },
            [&] {
                for (int i = 0; i < burst; ++i) {
                    if (!plainWrite(folder + u'/' + QString::number(i) + QStringLiteral(".jpg"),
                            burstBytes))
                        return false;
                }
                return true;
            });
    };
    const Medians burstDrops = measureBurst();

    // the same with set.ini at the largest size that is read: distinct sections, the costliest
    // lines to index, and the counter at the end
    QByteArray largeIni;
    for (int section = 0; largeIni.size() < IniFile::maxFileBytes - 64; ++section)
        largeIni += '[' + QByteArray::number(section) + "]\r\n";
    largeIni += "[useNumUpto]\r\nupto=00001\r\n";
    QFile largeIniFile(ini.path());
    if (!largeIniFile.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || largeIniFile.write(largeIni) != largeIni.size()) {
        std::fprintf(stderr, "cannot write the large set.ini\n");
        return 1;
    }
    largeIniFile.close();
    const Medians burstLargeIni = measureBurst();

    report("text", text10MiB);
    report("picture", picture4000x3000);
    report("picture by time", pictureTimeNamed);
    report("burst, per drop", burstDrops, burst);
    report("the same, 1 MiB set.ini", burstLargeIni, burst);
    QDir(folder).removeRecursively();
    QFile::remove(ini.path());
    return 0;
}
