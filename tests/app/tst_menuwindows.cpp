/*
 * Tests that menu items of the floating window open the settings dialog and the about window.
 * Before each test the ini file in a shared temporary folder is deleted, then the test builds its
 * own window and menu wiring on that path. The tests trigger the menu actions directly and look at
 * the resulting widgets, the feedback timer and the stored settings.
 */
#include "TestFiles.h"
#include "app/MenuWindows.h"
#include "capture/ContextMenu.h"
#include "capture/DragHandle.h"
#include "capture/FloatingWindow.h"
#include "settings/SettingsDialog.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The floating window's menu items that open other windows, as the program wires them.
class tst_MenuWindows final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void settingsShowsTheDialogAndClosingItRestartsTheFeedbackTimer();
    void aboutOpensOneAboutWindow();
    void settingsDialogIsMadeAtItsFirstUse();

private:
    struct Program
    {
        FloatingWindow window;
        // Bound to window by reference, so it must stay declared after it: members are built in
        // order and destroyed in reverse.
        MenuWindows menuWindows{ window };
    };
    std::unique_ptr<Program> newProgram();
    static int settingsDialogCount();

    QTemporaryDir m_dir;
    QString m_iniPath;
};

void tst_MenuWindows::init()
{
    m_iniPath = m_dir.filePath(QStringLiteral("set.ini"));
    // m_dir outlives a single test, so settings saved by one would otherwise leak into the next.
    QFile::remove(m_iniPath);
}

std::unique_ptr<tst_MenuWindows::Program> tst_MenuWindows::newProgram()
{
    return std::unique_ptr<Program>(
        new Program{ { m_iniPath, SettingsStore::BuiltInFolders{ m_dir.path(), m_dir.path() } } });
}

int tst_MenuWindows::settingsDialogCount()
{
    // Hidden top-level widgets are listed too, so this counts dialogs that exist, not those on
    // screen.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.cbegin(), windows.cend(),
        [](const QWidget *window) { return qobject_cast<const SettingsDialog *>(window); }));
}

void tst_MenuWindows::settingsShowsTheDialogAndClosingItRestartsTheFeedbackTimer()
{
    const auto program = newProgram();
    FloatingWindow &window = program->window;
    window.show();
    // Queued before the click: if the menu runs its own event loop, mouseClick returns only after
    // something inside that loop closes it.
    QTimer::singleShot(0, this, [&] { window.menu()->close(); });
    QTest::mouseClick(window.handle(), Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(!window.isFeedbackTimerActive());

    window.menu()->settings()->trigger();
    SettingsDialog &dialog = *program->menuWindows.settingsDialog();
    QVERIFY(dialog.isVisible());
    QVERIFY(!window.isFeedbackTimerActive());

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command2"));
    QVERIFY(ok);
    ok->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(window.isFeedbackTimerActive());
    // init() removed the file, so it was written during this test.
    QVERIFY(QFile::exists(m_iniPath));
}

void tst_MenuWindows::aboutOpensOneAboutWindow()
{
    const auto program = newProgram();
    FloatingWindow &window = program->window;
    window.menu()->about()->trigger();
    window.menu()->about()->trigger();
    // The search is recursive and also returns plain child widgets, hence the isWindow() filter. A
    // second about window would make the count 2.
    const QList<QWidget *> windows = window.findChildren<QWidget *>();
    const auto about = std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *child) {
        return child->isWindow() && child->isVisible()
            && child->windowTitle().startsWith(QStringLiteral("About Tolvane Download"));
    });
    QCOMPARE(about, 1);
}

void tst_MenuWindows::settingsDialogIsMadeAtItsFirstUse()
{
    // Must precede newProgram(), as the settings are checked straight after construction:
    // capType=2 reads back as Text.
    QVERIFY(TestFiles::write(m_iniPath, "[Settings]\r\ncapType=2\r\ntext1=/stored\r\n"));
    const auto program = newProgram();
    FloatingWindow &window = program->window;
    QCOMPARE(settingsDialogCount(), 0);
    // the live record holds the stored settings all the same
    QCOMPARE(window.settings().captureKind(), CaptureKind::Text);
    QCOMPARE(window.settings().textFolder(), QStringLiteral("/stored"));

    window.menu()->settings()->trigger();
    QCOMPARE(settingsDialogCount(), 1);
    auto *folder
        = program->menuWindows.settingsDialog()->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(folder);
    QCOMPARE(folder->text(), QStringLiteral("/stored"));
    window.menu()->settings()->trigger();
    QCOMPARE(settingsDialogCount(), 1);
}

QTEST_MAIN(tst_MenuWindows)
#include "tst_menuwindows.moc"
