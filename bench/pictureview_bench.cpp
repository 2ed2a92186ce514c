// The picture view opened on a folder of captures, against decoding the same thumbnails in a
// plain loop. One measurement a process, so that each peak of memory is its own:
//
//   pictureview_bench make FOLDER COUNT   writes COUNT 1000 x 1000 BMP captures into FOLDER
//   pictureview_bench view FOLDER LIST    opens the view, writes the paths of the items it
//                                         shows into LIST; prints the milliseconds until the
//                                         first paint and until every shown item has its
//                                         thumbnail painted, and the peak memory in KiB
//   pictureview_bench loop LIST           decodes the pictures of LIST scaled to thumbnails;
//                                         prints the milliseconds and the peak memory in KiB
#include "capture/PictureView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// the side of the view's thumbnails
constexpr int side = 32;

long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int make(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QImage picture(1000, 1000, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        picture.fill(QColor::fromHsv(i * 7 % 360, 200, 200));
        if (!picture.save(
                QDir(folder).filePath(QStringLiteral("%1.jpg").arg(i, 5, 10, QChar(u'0'))), "BMP"))
            return 1;
    }
    return 0;
}

class ViewWatch final : public QObject
{
public:
    ViewWatch(PictureView &view, const QString &folder, QString list)
        : m_view(view)
        , m_files(int(QDir(folder).entryList(QDir::Files).size()))
        , m_list(std::move(list))
    {
        m_clock.start();
        view.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_view.viewport()) {
            // after the paint: everything that it drew is on the screen then
            QTimer::singleShot(0, this, [this] { painted(); });
        }
        return false;
    }

private:
    void painted()
    {
        const qint64 now = m_clock.elapsed();
        if (m_firstPaint < 0)
            m_firstPaint = now;
        if (m_done || !m_view.model())
            return;
        const QModelIndex root = m_view.rootIndex();
        // the folder is listed in steps: judge only once every file is in the view
        if (m_view.model()->rowCount(root) < m_files)
            return;
        QStringList shown;
        bool allThumbnails = true;
        for (int row = 0; row < m_view.model()->rowCount(root); ++row) {
            const QModelIndex index = m_view.model()->index(row, 0, root);
            if (!m_view.viewport()->rect().intersects(m_view.visualRect(index)))
                continue;
            shown << index.data(QFileSystemModel::FilePathRole).toString();
            allThumbnails
                = allThumbnails && index.data(Qt::DecorationRole).typeId() == QMetaType::QPixmap;
        }
        if (shown.isEmpty() || !allThumbnails)
            return;
        m_done = true;
        QFile list(m_list);
        if (!list.open(QIODevice::WriteOnly))
            QApplication::exit(1);
        for (const QString &path : shown)
            list.write(QFile::encodeName(path) + '\n');
        std::printf("%lld %lld %ld %lld\n", m_firstPaint, now, peakKib(), qint64(shown.size()));
        QApplication::exit(0);
    }

    PictureView &m_view;
    int m_files;
    QString m_list;
    QElapsedTimer m_clock;
    qint64 m_firstPaint = -1;
    bool m_done = false;
};

int view(int argc, char *argv[], const QString &folder, const QString &list)
{
    QApplication app(argc, argv);
    PictureView pictures(nullptr);
    ViewWatch watch(pictures, folder, list);
    pictures.resize(640, 480);
    pictures.show();
    pictures.navigate(folder);
    return app.exec();
}

int loop(const QString &list)
{
    QFile paths(list);
    if (!paths.open(QIODevice::ReadOnly))
        return 1;
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &path : paths.readAll().split('\n')) {
        if (path.isEmpty())
            continue;
        QImageReader reader(QFile::decodeName(path));
        reader.setDecideFormatFromContent(true);
        reader.setScaledSize(reader.size().scaled(side, side, Qt::KeepAspectRatio));
        if (reader.read().isNull())
            return 1;
    }
    std::printf("%lld %ld\n", clock.elapsed(), peakKib());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"make" && argc == 4)
        return make(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (mode == u"view" && argc == 4)
        return view(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (mode == u"loop" && argc == 3)
        return loop(QString::fromLocal8Bit(argv[2]));
    std::fputs(
        "usage: pictureview_bench make FOLDER COUNT | view FOLDER LIST | loop LIST\n", stderr);
    return 2;
}
