/*
 * Provokes failures in captures and in a fetch, and checks that one warning results, with the
 * right category and reason. While a test runs, a message handler diverts Qt's log output into a
 * shared list, which is emptied beforehand; afterwards the earlier handler is put back. A further
 * test checks the names and default levels of the logging categories.
 */
#include "MiniHttpServer.h"
#include "capture/CapturePipeline.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"
#include "shared/BodyFetch.h"
#include "shared/LogCategories.h"

#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Message
{
    QString category;
    QtMsgType type;
    QString text;
};

// At namespace scope because a Qt message handler is a plain function and can carry no state of
// its own.
QList<Message> messages;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The category is copied, so the entry does not depend on the context after the handler
    // returns.
    messages.append({ QString::fromLatin1(context.category), type, text });
}

} // namespace

// A capture that fails says why on standard error, once, in the capture's category.
class tst_FailureLog final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void warningsOnInfoOffByDefault();
    void eachFailedCaptureIsLoggedOnce_data();
    void eachFailedCaptureIsLoggedOnce();
    void aSiteThatIsDownIsLoggedOnce();

private:
    QtMessageHandler m_previous = nullptr;
};

void tst_FailureLog::init()
{
    // Runs before each data row too, so a count of one refers to that row alone.
    messages.clear();
    m_previous = qInstallMessageHandler(collect);
}

void tst_FailureLog::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void tst_FailureLog::warningsOnInfoOffByDefault()
{
    for (const QLoggingCategory *category :
        { &lcCapture(), &lcDownload(), &lcSettings(), &lcUpdate() }) {
        QVERIFY(category->isWarningEnabled());
        QVERIFY(!category->isInfoEnabled());
        QVERIFY(!category->isDebugEnabled());
    }
    QCOMPARE(QString::fromLatin1(lcCapture().categoryName()), QStringLiteral("tolvane.capture"));
    QCOMPARE(QString::fromLatin1(lcDownload().categoryName()), QStringLiteral("tolvane.download"));
    QCOMPARE(QString::fromLatin1(lcUpdate().categoryName()), QStringLiteral("tolvane.update"));
    QCOMPARE(QString::fromLatin1(lcSettings().categoryName()), QStringLiteral("tolvane.settings"));
}

void tst_FailureLog::eachFailedCaptureIsLoggedOnce_data()
{
    // An offer is a media type, optionally followed by a semicolon and the content; "image" stands
    // for a decoded picture instead. The last column is a part of the expected message.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("said");

    QTest::newRow("nothing to take") << int(CaptureKind::Picture) << "application/x-other"
                                     << "neither a picture nor a text";
    QTest::newRow("text never delivered") << int(CaptureKind::Text) << "text/plain"
                                          << "never arrived";
    QTest::newRow("text into a missing folder") << int(CaptureKind::Text) << "text/plain;a text"
                                                << "the text could not be saved into";
    QTest::newRow("picture into a missing folder") << int(CaptureKind::Picture) << "image"
                                                   << "the picture could not be saved into";
}

void tst_FailureLog::eachFailedCaptureIsLoggedOnce()
{
    QFETCH(int, kind);
    QFETCH(QString, offer);
    QFETCH(QString, said);

    QTemporaryDir dir;
    // Two levels deep on purpose: "gone" becomes a plain file below, so "gone/away" cannot be
    // created.
    const QString missing = dir.filePath(QStringLiteral("gone/away"));
    SettingsRecord settings;
    settings.setCode(Setting::CaptureKind, kind);
    settings.setText(Setting::TextFolder, missing);
    settings.setText(Setting::PictureFolder, missing);
    CapturePipeline pipeline(settings, IniFile(dir.filePath(QStringLiteral("set.ini"))));
    QMimeData data;
    if (offer == u"image") {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data.setImageData(picture);
    } else {
        // "text/plain;a text" splits into the type text/plain and the bytes "a text". Without a
        // semicolon the bytes are empty, which makes the text one that never arrives.
        const QString format = offer.section(u';', 0, 0);
        data.setData(format, offer.section(u';', 1).toUtf8());
    }
    // a file in the way, so that the folder cannot be made
    QFile blocker(dir.filePath(QStringLiteral("gone")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    pipeline.handleDrop(&data);

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().category, QStringLiteral("tolvane.capture"));
    QCOMPARE(messages.first().type, QtWarningMsg);
    QVERIFY2(messages.first().text.contains(said), qPrintable(messages.first().text));
    // Only the rows that fail on the folder must name it.
    if (said.contains(u"saved into"))
        QVERIFY(messages.first().text.contains(missing));
}

// The version check and the updater's configuration fetch, with the address and the reason.
void tst_FailureLog::aSiteThatIsDownIsLoggedOnce()
{
    // The loopback address keeps the test independent of any network.
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/version/download/new.txt")
                       .arg(MiniHttpServer::closedPort()));
    BodyFetch fetch(url);
    // The spy has to exist before start(). wait() then runs the event loop until the signal comes,
    // for ten seconds at most.
    QSignalSpy failed(&fetch, &BodyFetch::failed);

    fetch.start();

    QVERIFY(failed.wait(10000));
    // The warning must be in the list by the time the failure has been signalled.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().category, QStringLiteral("tolvane.update"));
    QCOMPARE(messages.first().type, QtWarningMsg);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("could not fetch ") + url.toString()),
        qPrintable(messages.first().text));
}

QTEST_MAIN(tst_FailureLog)
#include "tst_failurelog.moc"
