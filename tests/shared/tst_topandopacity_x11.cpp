#include "RealDisplay.h"
#include "shared/TopAndOpacity.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// setTopAndOpacity on the real X display with a window manager: the window that was shown is the
// one that becomes kept above and click-through, as a window manager, a taskbar or a screen reader
// holding its id sees it.
class tst_TopAndOpacityX11 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theShownWindowItselfBecomesKeptAbove();

private:
    static QString netWmState(const QString &window);
    static bool isViewable(const QString &window);
};

void tst_TopAndOpacityX11::initTestCase()
{
    if (RealDisplay::name().isEmpty())
        QSKIP("needs the X display that the test command starts (TOLVANE_XVFB_DISPLAY)");
}

QString tst_TopAndOpacityX11::netWmState(const QString &window)
{
    return RealDisplay::run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE") });
}

bool tst_TopAndOpacityX11::isViewable(const QString &window)
{
    return RealDisplay::run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window })
        .contains(QStringLiteral("Map State: IsViewable"));
}

void tst_TopAndOpacityX11::theShownWindowItselfBecomesKeptAbove()
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.resize(60, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString id = QString::number(window.winId());
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(id), 15000);
    QVERIFY(!netWmState(id).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));

    int opacity = 255;
    bool clickThrough = true;
    setTopAndOpacity(&window, true, opacity, clickThrough);
    QTRY_VERIFY_WITH_TIMEOUT(netWmState(id).contains(QStringLiteral("_NET_WM_STATE_ABOVE")), 15000);
    QVERIFY(isViewable(id));
    QCOMPARE(QString::number(window.winId()), id);

    clickThrough = false;
    setTopAndOpacity(&window, false, opacity, clickThrough);
    QTRY_VERIFY_WITH_TIMEOUT(
        !netWmState(id).contains(QStringLiteral("_NET_WM_STATE_ABOVE")), 15000);
    QVERIFY(isViewable(id));
    QCOMPARE(QString::number(window.winId()), id);
}

// The window must live on the test command's display, not on the offscreen platform the other
// window tests use.
int main(int argc, char **argv)
{
    if (!RealDisplay::name().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", RealDisplay::name().toLocal8Bit());
    }
    QApplication application(argc, argv);
    tst_TopAndOpacityX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_topandopacity_x11.moc"
