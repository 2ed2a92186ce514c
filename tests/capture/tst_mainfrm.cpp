/*
 * Drives a real main window through its accessors, synthetic mouse events and menu actions, then
 * checks the visible state and the ini text left behind. Before a test runs, init() removes the
 * ini file, so a window built by newWindow() starts from defaults unless the test writes that file
 * first. Calls that block in a modal box or an open menu are answered by a zero-delay timer queued
 * before the call, which fires inside the nested event loop. Results that arrive later, such as
 * timer ticks and folder rows, are polled with the QTRY macros instead of being compared once.
 */
#include "ContextMenu.h"
#include "DragHandle.h"
#include "DropPicture.h"
#include "MainFRm.h"
#include "PictureView.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The offscreen platform's screen has 96 dots per inch: 15 twips to a pixel.
class tst_MainFRm final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void startUpState();
    void opensAtTheStoredPlace();
    void becomesOpaqueAtTheFirstTickOfTimer2();
    void feedbackStaysForThreeTicksFromTheFirstCall();
    void rightClickOnTheHandleStopsTimer2AndOpensTheMenu();
    void dragOnTheHandleMovesTheWindowButNotOnTheDropPicture_data();
    void dragOnTheHandleMovesTheWindowButNotOnTheDropPicture();
    void menuItemsInOrder();
    void imageShowsThePictureFolderAndTextHidesIt();
    void handleStaysInFrontInThePictureView();
    void settingsShowsTheDialogAndClosingItRestartsTimer2();
    void aboutOpensOneAboutWindow();
    void exitAnsweredNoStoresNothing();
    void exitAnsweredYesStoresThePlace();

private:
    // The caller owns the window. A test that needs stored settings must write m_iniPath before
    // this call, since the window takes its place from that file when it is built.
    std::unique_ptr<MainFRm> newWindow();
    // Answers the next modal message box with the given button, after checking its make-up.
    void answerQuestion(QMessageBox::StandardButton answer);
    // Returns the raw bytes, so a check also covers line ends, key order and the spacing of
    // numbers.
    QByteArray iniContent() const;

    QTemporaryDir m_dir;
    QString m_iniPath;
    // Set inside the timer callback of answerQuestion(). It lets a test tell an answered question
    // from an exitSequence() that returned without asking.
    bool m_questionSeen = false;
};

void tst_MainFRm::init()
{
    m_iniPath = m_dir.filePath(QStringLiteral("set.ini"));
    // The temporary folder belongs to the test object and outlives the single test, so an ini file
    // stored by one test would otherwise set the place or settings of the next.
    QFile::remove(m_iniPath);
    m_questionSeen = false;
}

std::unique_ptr<MainFRm> tst_MainFRm::newWindow()
{
    // The same folder serves as both built-in folders, which keeps default paths inside the
    // temporary directory.
    return std::make_unique<MainFRm>(
        m_iniPath, SettingsStore::BuiltInFolders{ m_dir.path(), m_dir.path() });
}

QByteArray tst_MainFRm::iniContent() const
{
    return TestFiles::read(m_iniPath);
}

void tst_MainFRm::answerQuestion(QMessageBox::StandardButton answer)
{
    // Call this before the code that opens the box: the box blocks its caller, and the queued
    // callback runs from the box's own event loop. Queued afterwards, it would never get the
    // chance to answer.
    QTimer::singleShot(0, this, [this, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Really quit?"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Tolvane Download"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QVERIFY(box->button(QMessageBox::No));
        // Set after the checks on the box and before the click, because the click ends the modal
        // loop and lets the blocked caller go on.
        m_questionSeen = true;
        box->button(answer)->click();
    });
}

void tst_MainFRm::startUpState()
{
    const auto window = newWindow();

    QCOMPARE(window->size(), QSize(41, 41));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, so the whole type field is compared; testFlag(Qt::Tool) would also
    // accept a splash screen, whose value contains the bits of Qt::Tool.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
    QCOMPARE(window->opacity(), 250);
    // opacity() counts from 0 to 255 while Qt wants 0.0 to 1.0, so 250 becomes about 0.98.
    QCOMPARE(window->windowOpacity(), 250 / 255.0);
    QCOMPARE(window->feedback().shown(), StockPicture::Smiling);
    // The window has not been shown yet, so isVisible() would be false here; isVisibleTo() asks
    // whether the child would appear together with its window.
    QVERIFY(window->dropPicture()->isVisibleTo(window.get()));
    // The handle covers x from 33 to 39 of a window 41 pixels wide, at its top right with one
    // pixel column to spare.
    QCOMPARE(window->handle()->geometry(), QRect(33, 0, 7, 7));
    QCOMPARE(window->handle()->toolTip(), QStringLiteral("drag"));
    QVERIFY(!window->menu()->saveText()->isEnabled());
    QVERIFY(window->isTimer2Active());
}

void tst_MainFRm::opensAtTheStoredPlace()
{
    // Stored places are in twips: 3000 / 15 = 200 pixels from the left and 1500 / 15 = 100 from
    // the top. The space after each equals sign must be tolerated when the number is read.
    QVERIFY(TestFiles::write(m_iniPath, "[Form]\r\nLeft= 3000\r\nTop= 1500\r\n"));

    const auto window = newWindow();
    QCOMPARE(window->pos(), QPoint(200, 100));
}

void tst_MainFRm::becomesOpaqueAtTheFirstTickOfTimer2()
{
    const auto window = newWindow();
    window->show();
    // Showing the window must not raise the opacity by itself; the change from 250 to 255 has to
    // come from the timer.
    QCOMPARE(window->opacity(), 250);
    QTRY_COMPARE_WITH_TIMEOUT(window->opacity(), 255, 5000);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->isVisible());
}

void tst_MainFRm::feedbackStaysForThreeTicksFromTheFirstCall()
{
    // The ticks are called by hand and no events are processed in between, so the object's own
    // timer cannot add one. After one tick, Failure() changes the picture but leaves the count at
    // 1; the second tick keeps it, and the third restores the smiling picture, resets the count to
    // 0 and stops the timer.
    FeedbackPicture feedback;
    feedback.Accessful();
    QCOMPARE(feedback.shown(), StockPicture::ThumbsUp);
    QVERIFY(feedback.isRunning());
    feedback.tick();

    feedback.Failure();
    QCOMPARE(feedback.shown(), StockPicture::Sweating);
    QCOMPARE(feedback.feedbackTicks(), 1);
    feedback.tick();
    QCOMPARE(feedback.shown(), StockPicture::Sweating);
    feedback.tick();
    QCOMPARE(feedback.shown(), StockPicture::Smiling);
    QCOMPARE(feedback.feedbackTicks(), 0);
    QVERIFY(!feedback.isRunning());

    // and the timer itself brings the normal picture back
    feedback.Failure();
    QTRY_COMPARE(feedback.shown(), StockPicture::Smiling);
}

void tst_MainFRm::rightClickOnTheHandleStopsTimer2AndOpensTheMenu()
{
    const auto window = newWindow();
    window->move(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QPoint menuPlace;
    // The callback has to run while the menu is open within the click, since the place is read
    // before the menu is closed and compared after the click returns.
    QTimer::singleShot(0, this, [&] {
        menuPlace = window->menu()->pos();
        window->menu()->close();
    });
    QTest::mouseClick(window->handle(), Qt::RightButton, {}, QPoint(3, 4));

    QVERIFY(!window->isTimer2Active());
    // The menu opens at the window's corner plus the click point inside the handle, 300 + 3 and
    // 200 + 4. The handle's own offset of 33 is not added, so this is not the global cursor
    // position, which would be 336, 204.
    QCOMPARE(menuPlace, QPoint(303, 204));
    QCOMPARE(window->opacity(), 250); // left as it was until the settings dialog closes
}

void tst_MainFRm::dragOnTheHandleMovesTheWindowButNotOnTheDropPicture_data()
{
    QTest::addColumn<bool>("onHandle");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("expected");

    // The pointer goes from (3, 3) to (43, 63), a shift of 40 and 60, which takes the window from
    // (300, 200) to (340, 260).
    QTest::newRow("handle, left button") << true << Qt::LeftButton << QPoint(340, 260);
    QTest::newRow("handle, middle button") << true << Qt::MiddleButton << QPoint(340, 260);
    QTest::newRow("drop picture") << false << Qt::LeftButton << QPoint(300, 200);
}

void tst_MainFRm::dragOnTheHandleMovesTheWindowButNotOnTheDropPicture()
{
    QFETCH(bool, onHandle);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, expected);

    const auto window = newWindow();
    window->move(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The cast gives both branches the common type QWidget pointer.
    QWidget *target = onHandle ? static_cast<QWidget *>(window->handle()) : window->dropPicture();
    QTest::mousePress(target, button, {}, QPoint(3, 3));
    QTest::mouseMove(target, QPoint(43, 63));
    // The release repeats the local point of the move. The expected place contains the shift once,
    // so a release must not move the window a second time.
    QTest::mouseRelease(target, button, {}, QPoint(43, 63));
    QCOMPARE(window->pos(), expected);
}

void tst_MainFRm::menuItemsInOrder()
{
    const auto window = newWindow();
    QStringList captions;
    for (const QAction *action : window->menu()->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QVERIFY(!action->isCheckable());
    }
    QCOMPARE(captions,
        QStringList({ "text", "image", "settings", "save", "-", "About Tolvane", "exit" }));
}

void tst_MainFRm::imageShowsThePictureFolderAndTextHidesIt()
{
    QTemporaryDir pictures;
    // BMP data under a .jpg name, as PictureCapture writes it, so the view has to recognise the
    // picture by its content. The pixels are left unset because just the size of the thumbnail is
    // checked.
    QImage(8, 8, QImage::Format_RGB32).save(pictures.filePath(QStringLiteral("00001.jpg")), "BMP");
    const auto window = newWindow();
    window->settings().setText(Setting::Text6, pictures.path());
    window->show();

    window->menu()->image()->trigger();
    QVERIFY(!window->dropPicture()->isVisible());
    QVERIFY(window->pictureView()->isVisible());
    QCOMPARE(window->pictureView()->folder(), pictures.path());
    // The model may fill its rows after the view is shown, so the count is polled.
    QTRY_COMPARE(window->pictureView()->model()->rowCount(window->pictureView()->rootIndex()), 1);
    const QModelIndex picture
        = window->pictureView()->model()->index(0, 0, window->pictureView()->rootIndex());
    QTRY_COMPARE(picture.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(32, 32));

    // each choice of "image" shows the folder as it is now
    QImage(8, 8, QImage::Format_RGB32).save(pictures.filePath(QStringLiteral("00002.jpg")), "BMP");
    window->menu()->image()->trigger();
    QTRY_COMPARE(window->pictureView()->model()->rowCount(window->pictureView()->rootIndex()), 2);

    window->menu()->text()->trigger();
    QVERIFY(window->dropPicture()->isVisible());
    QVERIFY(!window->pictureView()->isVisible());
    // Going back to "text" changes what is shown; the view keeps its folder and the capture kind
    // is still Picture.
    QCOMPARE(window->pictureView()->folder(), pictures.path());
    QCOMPARE(window->settings().captureKind(), CaptureKind::Picture);
}

void tst_MainFRm::handleStaysInFrontInThePictureView()
{
    const auto window = newWindow();
    window->show();
    window->menu()->image()->trigger();
    // The point (35, 3) lies inside the handle's rectangle, so childAt() returns the handle as
    // long as the picture view is not stacked above it.
    QCOMPARE(window->childAt(35, 3), window->handle());
    QVERIFY(!window->pictureView()->acceptDrops());
}

void tst_MainFRm::settingsShowsTheDialogAndClosingItRestartsTimer2()
{
    const auto window = newWindow();
    window->show();
    // The right click serves to stop timer 2; the menu it opens must be closed from within, or the
    // click would not return.
    QTimer::singleShot(0, this, [&] { window->menu()->close(); });
    QTest::mouseClick(window->handle(), Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(!window->isTimer2Active());

    window->menu()->settings()->trigger();
    QVERIFY(window->settingsDialog().isVisible());
    QVERIFY(!window->isTimer2Active());

    // The button is found by its object name, so renaming it in the dialog breaks this test.
    auto *ok = window->settingsDialog().findChild<QPushButton *>(QStringLiteral("Command2"));
    QVERIFY(ok);
    ok->click();
    QVERIFY(!window->settingsDialog().isVisible());
    QVERIFY(window->isTimer2Active());
    // init() removed the ini file, so its presence shows that closing the dialog stored the
    // settings.
    QVERIFY(QFile::exists(m_iniPath));
}

void tst_MainFRm::aboutOpensOneAboutWindow()
{
    const auto window = newWindow();
    window->menu()->about()->trigger();
    window->menu()->about()->trigger();
    // findChildren() searches the whole tree below the window, so the filter keeps visible
    // top-level windows with the right title. A second window opened by the second trigger would
    // make the count 2.
    const QList<QWidget *> windows = window->findChildren<QWidget *>();
    const auto about = std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *child) {
        return child->isWindow() && child->isVisible()
            && child->windowTitle().startsWith(QStringLiteral("About Tolvane Download"));
    });
    QCOMPARE(about, 1);
}

void tst_MainFRm::exitAnsweredNoStoresNothing()
{
    const auto window = newWindow();
    answerQuestion(QMessageBox::No);
    window->exitSequence();
    QVERIFY(m_questionSeen);
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_MainFRm::exitAnsweredYesStoresThePlace()
{
    const auto window = newWindow();
    // In twips this is -20 * 15 = -300 and 40 * 15 = 600. A positive number is stored with a space
    // where the minus sign would stand, hence "Top= 600" beside "Left=-300".
    window->move(-20, 40);
    answerQuestion(QMessageBox::Yes);
    window->exitSequence();
    QVERIFY(m_questionSeen);
    QVERIFY(iniContent().startsWith("[Form]\r\nTop= 600\r\nLeft=-300\r\n[Settings]\r\n"));
}

QTEST_MAIN(tst_MainFRm)
#include "tst_mainfrm.moc"
