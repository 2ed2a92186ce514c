/*
 * Drives the floating window from start-up to the program's end against a temporary settings file
 * and checks its look, timers, dragging, menu and ways of closing. Tests of the window build a new
 * one, after the settings file of the test before has been removed. Questions are modal, so their
 * answer is queued before the step that raises them. Whether the settings file exists afterwards
 * tells if the window's place was stored, and text files in the temporary folders tell if gathered
 * text was saved.
 */
#include "TestFiles.h"
#include "capture/ContextMenu.h"
#include "capture/DragHandle.h"
#include "capture/DropPicture.h"
#include "capture/FloatingWindow.h"
#include "capture/PictureView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// The offscreen platform's screen has 96 dots per inch: 15 twips to a pixel.
class tst_FloatingWindow final : public QObject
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
    void exitAnsweredNoStoresNothing();
    void exitAnsweredYesStoresThePlace();
    void windowManagerCloseAsksAsExitDoes_data();
    void windowManagerCloseAsksAsExitDoes();
    void closeAsTheApplicationQuitsAsksNothing_data();
    void closeAsTheApplicationQuitsAsksNothing();
    void gatheredTextIsSavedBeforeTheProgramEnds_data();
    void gatheredTextIsSavedBeforeTheProgramEnds();
    void exitSaysSoAndStaysWhenTheGatheringCannotBeSaved();

private:
    std::unique_ptr<FloatingWindow> newWindow();
    // Answers the next modal message box with the given button, after checking its make-up.
    void answerQuestion(QMessageBox::StandardButton answer);
    // Drops a text on the drop picture in manual save mode, gathering it.
    static void gatherText(FloatingWindow &window, const QString &text);
    QByteArray iniContent() const;

    QTemporaryDir m_dir;
    QString m_iniPath;
    // Set only after the checks on the question have passed. A failed check leaves just the
    // timer's function, so the tests wait for this flag as well.
    bool m_questionSeen = false;
};

void tst_FloatingWindow::init()
{
    // "exit" and the session's end end the application's event loop, which keeps every later
    // event loop (the question's) from running until the application's loop runs again
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // The exit is queued because calling it before the loop runs would have no effect; this loop
    // ends on its first round.
    QCoreApplication::exec();

    m_iniPath = m_dir.filePath(QStringLiteral("set.ini"));
    // A file left by an earlier test would give the window a stored place and defeat the checks
    // that nothing was written.
    QFile::remove(m_iniPath);
    m_questionSeen = false;
}

std::unique_ptr<FloatingWindow> tst_FloatingWindow::newWindow()
{
    // Both built-in folders are the temporary directory, so text gathered in a test that sets no
    // folder is saved there.
    return std::make_unique<FloatingWindow>(
        m_iniPath, SettingsStore::BuiltInFolders{ m_dir.path(), m_dir.path() });
}

QByteArray tst_FloatingWindow::iniContent() const
{
    return TestFiles::read(m_iniPath);
}

void tst_FloatingWindow::answerQuestion(QMessageBox::StandardButton answer)
{
    // Fires on the next round of the event loop, when the question must already be the active
    // modal widget. Call this directly before the step that asks.
    QTimer::singleShot(0, this, [this, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Really quit?"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Tolvane Download"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QVERIFY(box->button(QMessageBox::No));
        // Set before the click, since the click may run the rest of the exit before it returns.
        m_questionSeen = true;
        box->button(answer)->click();
    });
}

void tst_FloatingWindow::startUpState()
{
    const auto window = newWindow();

    QCOMPARE(window->size(), QSize(41, 41));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, so the whole type is compared under the mask instead of testing a
    // single flag.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
    QCOMPARE(window->opacity(), 250);
    // The window counts opacity from 0 to 255, Qt from 0 to 1: 250 is about 0.98.
    QCOMPARE(window->windowOpacity(), 250 / 255.0);
    QCOMPARE(window->feedback().shown(), StockPicture::Smiling);
    // The window has not been shown yet, so isVisible() would be false for all its children.
    QVERIFY(window->dropPicture()->isVisibleTo(window.get()));
    // Seven pixels wide from x = 33, the handle ends at 39, one pixel short of the right edge of
    // the 41-pixel window.
    QCOMPARE(window->handle()->geometry(), QRect(33, 0, 7, 7));
    QCOMPARE(window->handle()->toolTip(), QStringLiteral("drag"));
    QVERIFY(!window->menu()->saveText()->isEnabled());
    QVERIFY(window->isFeedbackTimerActive());
}

void tst_FloatingWindow::opensAtTheStoredPlace()
{
    // The place is stored in twips: 3000 / 15 = 200 and 1500 / 15 = 100. The blank after the
    // equals sign has to be accepted.
    QVERIFY(TestFiles::write(m_iniPath, "[Form]\r\nLeft= 3000\r\nTop= 1500\r\n"));

    const auto window = newWindow();
    QCOMPARE(window->pos(), QPoint(200, 100));
}

void tst_FloatingWindow::becomesOpaqueAtTheFirstTickOfTimer2()
{
    const auto window = newWindow();
    window->show();
    // No event loop has run since the window was built, so the timer cannot have ticked yet.
    QCOMPARE(window->opacity(), 250);
    QTRY_COMPARE_WITH_TIMEOUT(window->opacity(), 255, 5000);
    QCOMPARE(window->windowOpacity(), 1.0);
    QVERIFY(window->isVisible());
}

void tst_FloatingWindow::feedbackStaysForThreeTicksFromTheFirstCall()
{
    // Ticks are made by hand here. The object's own timer cannot add one, because no event loop
    // runs before the last check.
    FeedbackPicture feedback;
    feedback.showSuccess();
    QCOMPARE(feedback.shown(), StockPicture::ThumbsUp);
    QVERIFY(feedback.isRunning());
    feedback.tick();

    // The second call changes the picture but does not restart the count: one tick is already
    // spent, so two more bring the smiling face back.
    feedback.showFailure();
    QCOMPARE(feedback.shown(), StockPicture::Sweating);
    QCOMPARE(feedback.feedbackTicks(), 1);
    feedback.tick();
    QCOMPARE(feedback.shown(), StockPicture::Sweating);
    feedback.tick();
    QCOMPARE(feedback.shown(), StockPicture::Smiling);
    QCOMPARE(feedback.feedbackTicks(), 0);
    QVERIFY(!feedback.isRunning());

    // and the timer itself brings the normal picture back
    feedback.showFailure();
    QTRY_COMPARE(feedback.shown(), StockPicture::Smiling);
}

void tst_FloatingWindow::rightClickOnTheHandleStopsTimer2AndOpensTheMenu()
{
    const auto window = newWindow();
    // room for the whole menu below and right of the handle, also on a scaled screen
    window->move(100, 60);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QPoint menuPlace;
    // Queued before the click, because the menu runs its own event loop inside it: the timer reads
    // the place while the menu is open, then closes it so that the click can return.
    QTimer::singleShot(0, this, [&] {
        menuPlace = window->menu()->pos();
        window->menu()->close();
    });
    QTest::mouseClick(window->handle(), Qt::RightButton, {}, QPoint(3, 4));

    QVERIFY(!window->isFeedbackTimerActive());
    // The window's place plus the click point inside the handle: 100 + 3 and 60 + 4. The handle's
    // own offset of 33 is not added.
    QCOMPARE(menuPlace, QPoint(103, 64));
    QCOMPARE(window->opacity(), 250); // left as it was until the settings dialog closes
}

void tst_FloatingWindow::dragOnTheHandleMovesTheWindowButNotOnTheDropPicture_data()
{
    QTest::addColumn<bool>("onHandle");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("expected");

    // The pointer goes from (3, 3) to (43, 63), that is 40 right and 60 down: 300 + 40 = 340 and
    // 200 + 60 = 260.
    QTest::newRow("handle, left button") << true << Qt::LeftButton << QPoint(340, 260);
    QTest::newRow("handle, middle button") << true << Qt::MiddleButton << QPoint(340, 260);
    QTest::newRow("drop picture") << false << Qt::LeftButton << QPoint(300, 200);
}

void tst_FloatingWindow::dragOnTheHandleMovesTheWindowButNotOnTheDropPicture()
{
    QFETCH(bool, onHandle);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, expected);

    const auto window = newWindow();
    window->move(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The branches have different pointer types, so one is cast to the common base.
    QWidget *target = onHandle ? static_cast<QWidget *>(window->handle()) : window->dropPicture();
    QTest::mousePress(target, button, {}, QPoint(3, 3));
    QTest::mouseMove(target, QPoint(43, 63));
    // Positions are relative to the widget, which has moved by now; the release must not shift the
    // window a second time.
    QTest::mouseRelease(target, button, {}, QPoint(43, 63));
    QCOMPARE(window->pos(), expected);
}

void tst_FloatingWindow::menuItemsInOrder()
{
    const auto window = newWindow();
    QStringList captions;
    for (const QAction *action : window->menu()->actions()) {
        // A separator is written as "-", so its position is checked along with the captions.
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QVERIFY(!action->isCheckable());
    }
    QCOMPARE(captions,
        QStringList({ "text", "image", "settings", "cancel downloads", "save", "-", "About Tolvane",
            "exit" }));
}

void tst_FloatingWindow::imageShowsThePictureFolderAndTextHidesIt()
{
    QTemporaryDir pictures;
    // BMP data under a .jpg name; a picture is still expected for it below.
    QImage(8, 8, QImage::Format_RGB32).save(pictures.filePath(QStringLiteral("00001.jpg")), "BMP");
    const auto window = newWindow();
    window->settings().setText(Setting::PictureFolder, pictures.path());
    window->show();

    window->menu()->image()->trigger();
    QVERIFY(!window->dropPicture()->isVisible());
    QVERIFY(window->pictureView()->isVisible());
    QCOMPARE(window->pictureView()->folder(), pictures.path());
    // The model fills in the background, so the row count is polled, and so is the thumbnail
    // below.
    QTRY_COMPARE(window->pictureView()->model()->rowCount(window->pictureView()->rootIndex()), 1);
    const QModelIndex picture
        = window->pictureView()->model()->index(0, 0, window->pictureView()->rootIndex());
    // The 8 by 8 picture is shown at 32 by 32, measured independently of the screen's scale.
    QTRY_COMPARE(
        picture.data(Qt::DecorationRole).value<QPixmap>().deviceIndependentSize(), QSizeF(32, 32));

    // each choice of "image" shows the folder as it is now
    QImage(8, 8, QImage::Format_RGB32).save(pictures.filePath(QStringLiteral("00002.jpg")), "BMP");
    window->menu()->image()->trigger();
    QTRY_COMPARE(window->pictureView()->model()->rowCount(window->pictureView()->rootIndex()), 2);

    window->menu()->text()->trigger();
    QVERIFY(window->dropPicture()->isVisible());
    QVERIFY(!window->pictureView()->isVisible());
    QCOMPARE(window->pictureView()->folder(), pictures.path());
    // "text" switches the view back but leaves the capture kind at Picture.
    QCOMPARE(window->settings().captureKind(), CaptureKind::Picture);
}

void tst_FloatingWindow::handleStaysInFrontInThePictureView()
{
    const auto window = newWindow();
    window->show();
    window->menu()->image()->trigger();
    // childAt() returns the topmost child. The point (35, 3) lies within the handle, which covers
    // x 33 to 39 and y 0 to 6, so the picture view must not cover it.
    QCOMPARE(window->childAt(35, 3), window->handle());
    QVERIFY(!window->pictureView()->acceptDrops());
}

void tst_FloatingWindow::exitAnsweredNoStoresNothing()
{
    const auto window = newWindow();
    answerQuestion(QMessageBox::No);
    window->exitSequence();
    QTRY_VERIFY(m_questionSeen);
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_FloatingWindow::exitAnsweredYesStoresThePlace()
{
    const auto window = newWindow();
    window->move(-20, 40);
    answerQuestion(QMessageBox::Yes);
    window->exitSequence();
    QTRY_VERIFY(m_questionSeen);
    // In twips again: 40 * 15 = 600 and -20 * 15 = -300. A positive number has a blank where the
    // minus sign would stand.
    QVERIFY(iniContent().startsWith("[Form]\r\nTop= 600\r\nLeft=-300\r\n[Settings]\r\n"));
}

void tst_FloatingWindow::gatherText(FloatingWindow &window, const QString &text)
{
    // In manual mode a dropped text is only gathered, and "save" becomes available. The first-line
    // rule names the file after the text's first line.
    window.settings().setCode(Setting::SaveMode, int(SaveMode::Manual));
    window.settings().setCode(Setting::CaptureKind, int(CaptureKind::Text));
    window.settings().setCode(Setting::TextRule, int(TextRule::FirstLine));
    QMimeData data;
    data.setText(text);
    const QPoint centre = window.dropPicture()->rect().center();
    // QApplication hands a drop to the widget that took the drag enter before it, so both events
    // are needed, in this order.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.dropPicture(), &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.dropPicture(), &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(window.menu()->saveText()->isEnabled());
}

void tst_FloatingWindow::windowManagerCloseAsksAsExitDoes_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No") << QMessageBox::No;
    QTest::newRow("Yes") << QMessageBox::Yes;
}

void tst_FloatingWindow::windowManagerCloseAsksAsExitDoes()
{
    QFETCH(QMessageBox::StandardButton, answer);
    const auto window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    answerQuestion(answer);
    // as the window system delivers it
    QCloseEvent close;
    // The spontaneous mark tells a close from the window system apart from the program's own
    // close(). notify() is called directly because sendEvent() would clear the mark.
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(window.get(), &close);

    QTRY_VERIFY(m_questionSeen);
    // The close event is refused even after Yes, and the window stays visible; the answer shows
    // only in whether the settings file was written.
    QVERIFY(!close.isAccepted());
    QVERIFY(window->isVisible());
    QCOMPARE(QFile::exists(m_iniPath), answer == QMessageBox::Yes);
}

void tst_FloatingWindow::closeAsTheApplicationQuitsAsksNothing_data()
{
    QTest::addColumn<bool>("quitEvent");
    QTest::newRow("the window closed by the application") << false;
    // what the session manager's "die" leads to
    QTest::newRow("the application asked to quit") << true;
}

void tst_FloatingWindow::closeAsTheApplicationQuitsAsksNothing()
{
    QFETCH(bool, quitEvent);
    const auto window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    gatherText(*window, QStringLiteral("Kept at the end"));
    // nothing may wait for an answer while the session ends
    bool asked = false;
    // With the quit event this limits the wait to five seconds. Without it the timer is due at
    // once, but can fire only if close() runs an event loop, as a question would.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&asked] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
        // Makes exec() return 1, so the comparison with 0 fails instead of the test hanging.
        QCoreApplication::exit(1);
    });
    watchdog.start(quitEvent ? 5000 : 0);

    if (quitEvent) {
        // Queued, since the application's loop has to be running for quit() to end it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCOMPARE(QCoreApplication::exec(), 0);
    } else {
        QVERIFY(window->close());
    }
    QVERIFY(!asked);
    QVERIFY(!window->isVisible());
    // Ending this way saves the gathered text but does not store the window's place.
    QVERIFY(!QFile::exists(m_iniPath));
    QCOMPARE(QDir(m_dir.path()).entryList({ QStringLiteral("*.txt") }),
        QStringList{ "Kept at the end.txt" });
    // The directory is shared by all tests here, so the file must not remain for the next row.
    QFile::remove(m_dir.filePath(QStringLiteral("Kept at the end.txt")));
}

void tst_FloatingWindow::gatheredTextIsSavedBeforeTheProgramEnds_data()
{
    QTest::addColumn<bool>("throughExit");
    QTest::newRow("exit, Yes") << true;
    QTest::newRow("the session ends") << false;
}

void tst_FloatingWindow::gatheredTextIsSavedBeforeTheProgramEnds()
{
    QFETCH(bool, throughExit);
    const auto window = newWindow();
    QTemporaryDir texts;
    window->settings().setText(Setting::TextFolder, texts.path());
    // Two drops form one gathering, saved as one file that is named after the first line of the
    // first text.
    gatherText(*window, QStringLiteral("First line"));
    gatherText(*window, QStringLiteral("second"));
    // a switch to automatic saving disables "save" but leaves the gathering waiting
    window->settings().setCode(Setting::SaveMode, int(SaveMode::Automatic));

    if (throughExit) {
        answerQuestion(QMessageBox::Yes);
        window->exitSequence();
        QTRY_VERIFY(m_questionSeen);
        QVERIFY(QFile::exists(m_iniPath));
    } else {
        // Saving has to be complete when this returns, as the checks follow without an event loop.
        window->endSession();
        QVERIFY(!QFile::exists(m_iniPath));
    }
    QCOMPARE(QDir(texts.path()).entryList(QDir::Files), QStringList{ "First line.txt" });
    const QString saved = texts.filePath(QStringLiteral("First line.txt"));
    QVERIFY(TestFiles::read(saved).startsWith("First line"));
    QVERIFY(TestFiles::read(saved).contains("second"));
    QVERIFY(!window->menu()->saveText()->isEnabled());
}

void tst_FloatingWindow::exitSaysSoAndStaysWhenTheGatheringCannotBeSaved()
{
    const auto window = newWindow();
    gatherText(*window, QStringLiteral("Not lost"));
    // a folder that cannot be made: its parent is a file
    QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("plain")), "file"));
    // Set after the text was gathered: the folder in force when saving is the one that counts.
    window->settings().setText(Setting::TextFolder, m_dir.filePath(QStringLiteral("plain/texts")));

    // Yes to the question, then OK to whatever follows it
    QStringList shown;
    // A repeating timer, because two boxes follow one another. The first one seen makes the list
    // one entry long and gets Yes, the next gets OK.
    QTimer answering;
    answering.setInterval(10);
    connect(&answering, &QTimer::timeout, this, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown << box->text();
        box->button(shown.size() == 1 ? QMessageBox::Yes : QMessageBox::Ok)->click();
    });
    answering.start();
    window->exitSequence();
    QTRY_COMPARE(shown.size(), 2);
    // Stopped here, or it would compete with answerQuestion() for the question of the second
    // attempt.
    answering.stop();

    QCOMPARE(shown.constFirst(), QStringLiteral("Really quit?"));
    QVERIFY2(shown.constLast().contains(QStringLiteral("could not be saved")),
        qPrintable(shown.constLast()));
    // The failed save ends the exit before the place is stored.
    QVERIFY(!QFile::exists(m_iniPath));
    // still waiting, to be saved once the folder is fixed
    QVERIFY(window->menu()->saveText()->isEnabled());
    window->settings().setText(Setting::TextFolder, m_dir.path());
    // The first question was answered by the timer above, so m_questionSeen is still false and
    // proves that the second one was asked.
    answerQuestion(QMessageBox::Yes);
    window->exitSequence();
    QTRY_VERIFY(m_questionSeen);
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("Not lost.txt"))));
    QVERIFY(QFile::exists(m_iniPath));
}

QTEST_MAIN(tst_FloatingWindow)
#include "tst_floatingwindow.moc"
