// A second program for the real-display drop test: a small window at a given place that, when
// the left button is pressed on it, starts one drag through the window system and prints whether
// it was dropped, and on standard error each read of its data ("read TYPE"). It runs until it is
// ended.
//   capture_drag_source X Y text TEXT
//   capture_drag_source X Y image WIDTH HEIGHT   (a picture filled with one colour, #1e90ff)
//   capture_drag_source X Y address URL   (a browser's picture drag without pixels: the
//                                          picture-drag marker and the picture's address)
//   capture_drag_source X Y pictures FILE   (the file's bytes under every picture type that
//                                            Qt reads)
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Reports each read of its data, a transfer that the target asked for (often after the drag has
// ended for this program).
class ReportingMimeData final : public QMimeData
{
protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override
    {
        std::fprintf(stderr, "read %s %s\n", qPrintable(type), preferred.name());
        std::fflush(stderr);
        return QMimeData::retrieveData(type, preferred);
    }
};

class DragSource final : public QWidget
{
public:
    explicit DragSource(std::unique_ptr<ReportingMimeData> offered) : m_data(std::move(offered))
    {
        setFixedSize(80, 80);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(m_data.release());
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "dropped" : "not dropped");
        std::fflush(stdout);
        // runs on: the target fetches the data from this program after the drop
    }

private:
    std::unique_ptr<ReportingMimeData> m_data;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 5)
        return 2;

    auto data = std::make_unique<ReportingMimeData>();
    if (arguments.at(3) == QLatin1StringView("text")) {
        data->setText(arguments.at(4));
    } else if (arguments.at(3) == QLatin1StringView("address")) {
        data->setData(QStringLiteral("application/x-moz-nativeimage"), QByteArray("0"));
        data->setUrls({ QUrl(arguments.at(4)) });
    } else if (arguments.at(3) == QLatin1StringView("pictures")) {
        QFile file(arguments.at(4));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
            if (type.startsWith("image/"))
                data->setData(QString::fromLatin1(type), bytes);
        }
    } else if (arguments.size() >= 6) {
        QImage picture(arguments.at(4).toInt(), arguments.at(5).toInt(), QImage::Format_RGB32);
        picture.fill(QColor(0x1e, 0x90, 0xff));
        data->setImageData(picture);
    } else {
        return 2;
    }

    DragSource window(std::move(data));
    window.setWindowTitle(QStringLiteral("drag source"));
    window.move(arguments.at(1).toInt(), arguments.at(2).toInt());
    window.show();
    return app.exec();
}
