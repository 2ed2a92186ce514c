// How long the window's thread is held by hostile drops on the capture pipeline: a PNG that
// declares 9990 x 9990 pixels with its end cut, offered under every picture type that Qt reads,
// and a drag of 50,000 file addresses with the same paths as text. For each, the time the drop
// itself takes, the time until its outcome, and the longest the event loop went unanswered
// meanwhile (what a right click on the handle would wait); the goal is at most 100 ms. Against
// the same event loop's longest gap while idle, in the same run.
// Takes the folder to write in (default: a temporary folder).
#include "capture/CapturePipeline.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

struct Figures
{
    double dropMs;
    double outcomeMs;
    double longestGapMs;
};

// Runs the event loop until done() holds, or for idleMs when there is nothing to wait for,
// and gives the longest time between two ticks of a 5 ms timer.
double longestGap(const std::function<bool()> &done, int idleMs = 0)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (done ? !done() : clock.elapsed() < idleMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // a drop that holds the thread until its outcome ends the wait before the next tick
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

Figures measure(CapturePipeline &pipeline, const QMimeData &data)
{
    std::optional<bool> outcome;
    const auto captured
        = QObject::connect(&pipeline, &CapturePipeline::captured, [&outcome] { outcome = true; });
    const auto failed = QObject::connect(
        &pipeline, &CapturePipeline::captureFailed, [&outcome] { outcome = false; });
    QElapsedTimer clock;
    clock.start();
    // as a drop event arrives: from the event loop, which is then held as long as it runs
    QElapsedTimer inDrop;
    QTimer::singleShot(0, [&] {
        inDrop.start();
        pipeline.handleDrop(&data);
    });
    double dropMs = 0;
    double gap = longestGap([&] {
        if (inDrop.isValid() && dropMs == 0)
            dropMs = double(inDrop.nsecsElapsed()) / 1e6;
        return outcome.has_value();
    });
    QObject::disconnect(captured);
    QObject::disconnect(failed);
    return { dropMs, double(clock.nsecsElapsed()) / 1e6, gap };
}

// 9990 x 9990 of one colour, encoded as PNG, its last quarter cut off
QByteArray cutLargePng()
{
    QImage picture(9990, 9990, QImage::Format_RGB32);
    picture.fill(qRgb(30, 144, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(picture);
    bytes.truncate(bytes.size() * 3 / 4);
    return bytes;
}

void report(const char *subject, const Figures &figures, double idleGapMs)
{
    std::printf("%-26s drop %9.1f ms   outcome %9.1f ms   longest unanswered %9.1f ms "
                "(idle %.1f ms; goal <= 100)\n",
        subject, figures.dropMs, figures.outcomeMs, figures.longestGapMs, idleGapMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString folder = QDir(work).filePath(QStringLiteral("freeze-bench"));
    QDir().mkpath(folder);

    SettingsRecord settings;
    settings.setText(Setting::TextFolder, folder);
    settings.setText(Setting::PictureFolder, folder);
    settings.setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    settings.setCode(Setting::SaveMode, int(SaveMode::Automatic));
    settings.setCode(Setting::PictureRule, int(PictureRule::CaptureTime));
    const IniFile ini(QDir(work).filePath(QStringLiteral("freeze-bench.ini")));
    CapturePipeline pipeline(settings, ini);

    const double idle = longestGap({}, 500);

    QMimeData manyTypes;
    const QByteArray png = cutLargePng();
    int types = 0;
    for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
        if (type.startsWith("image/") && !type.contains("svg")) {
            manyTypes.setData(QString::fromLatin1(type), png);
            ++types;
        }
    }
    const Figures picture = measure(pipeline, manyTypes);

    QMimeData files;
    QList<QUrl> urls;
    QByteArray paths;
    for (int file = 0; file < 50000; ++file) {
        const QString path = QStringLiteral("/home/u/pictures/%1.png").arg(file);
        urls << QUrl::fromLocalFile(path);
        paths += path.toUtf8() + '\n';
    }
    files.setUrls(urls);
    files.setData(QStringLiteral("text/plain"), paths);
    const Figures fileList = measure(pipeline, files);

    std::printf("cut 9990 x 9990 PNG of %lld KB under %d types; 50,000 files with their paths\n",
        qint64(png.size() / 1024), types);
    report("cut PNG, many types", picture, idle);
    report("50,000 files as text", fileList, idle);
    QDir(folder).removeRecursively();
    QFile::remove(ini.path());
    return 0;
}
