/*
 * Drives the settings dialog with clicks, keys, drops and pastes, and compares what the controls
 * show, what the live record holds and what set.ini contains. Before every data row a new record,
 * store, floating window and dialog are built over the same set.ini path, with the old file
 * removed. A fake folder picker and a fake link opener note their arguments in fields that the
 * tests read back, while the last test runs the real picker. Expected places are written in twips
 * and turned into pixels before they are compared.
 */
#include "TestFiles.h"
#include "settings/IniFile.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"
#include "shared/MakerSite.h"
#include "shared/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The offscreen platform's screen has 96 dots per inch: 15 twips to a pixel.
class tst_SettingsDialog final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createdHiddenWithBuiltInValues();
    void placedWhollyOnItsScreen();
    void controls_data();
    void controls();
    void captureLayout_data();
    void captureLayout();
    void controlsLieInsideTheirFramesBorder_data();
    void controlsLieInsideTheirFramesBorder();
    void editReachesRecordAtOnce_data();
    void editReachesRecordAtOnce();
    void loadShowsInControls();
    void boxesHoldOneLine_data();
    void boxesHoldOneLine();
    void droppedLinesPlantNoKeys();
    void okWritesEveryKeyAndPlace();
    void cancelRestoresStoredValuesAndPlace_data();
    void cancelRestoresStoredValuesAndPlace();
    void closeButtonKeepsEdits();
    void helpBox();
    void browse_data();
    void browse();
    void onlyText1HasFolderTooltip();
    void links_data();
    void links();
    void realPickerHasNoOwner_data();
    void realPickerHasNoOwner();

private:
    template <typename Control>
    Control *control(const char *name) const;
    void writeIni(const QByteArray &content);
    QByteArray iniContent() const;
    void showDialog();
    static void dropText(QWidget *target, const QString &text);

    // Lives as long as the test object and so is shared by all the rows, which is why init() has
    // to remove the set.ini a previous row left.
    QTemporaryDir m_dir;
    QString m_iniPath;
    // The store fills this record on load and the dialog changes it on edit, so the tests read it
    // to see the effect of both.
    std::unique_ptr<SettingsRecord> m_record;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<QWidget> m_floatingWindow;
    std::unique_ptr<SettingsDialog> m_dialog;
    // What the fake picker hands back, where an empty string stands for a cancelled choice. The
    // fake reads it at the moment of the call, so a test sets it after init() and before the click
    // on a Browse button.
    QString m_pickerAnswer;
    QStringList m_prompts;
    QStringList m_startFolders;
    QList<QUrl> m_opened;
};

namespace {

// The resolution is fixed at 96, whatever screen the test runs on. At 15 twips to a pixel, the
// dialog's width of 4800 twips gives 320 pixels and its height of 3465 gives 231.
int px(int twips)
{
    return Twips::toPixels(twips, 96.0);
}

// The rectangle within the frame's drawn border lines, found in the frame's own drawing: the
// rows and columns that are mostly line, outermost groups of them.
QRect insideDrawnBorder(QGroupBox *frame)
{
    // The image starts out filled with the frame's own background colour, so a pixel of any other
    // colour counts as something the frame drew.
    QImage drawn(frame->size(), QImage::Format_RGB32);
    const QRgb background = frame->palette().color(frame->backgroundRole()).rgb();
    drawn.fill(background);
    // The empty flags leave out the child widgets and the window background. With the children
    // drawn, a wide button or text box could be taken for a border line.
    frame->render(&drawn, QPoint(), QRegion(), {});

    // A row counts as a line when at least half of its pixels are marked, a column when at least
    // four tenths are. Multiplying by ten keeps this in whole numbers: a row of 273 pixels needs
    // 137 marked ones, a column of 37 needs 15.
    const auto isLine = [&](int at, bool row) {
        const int length = row ? drawn.width() : drawn.height();
        int marked = 0;
        for (int along = 0; along < length; ++along)
            marked += (row ? drawn.pixel(along, at) : drawn.pixel(at, along)) != background;
        return marked * 10 >= length * (row ? 5 : 4);
    };
    // Walks inward from both ends to the first line, then on through the lines next to it, so that
    // a border several pixels thick is passed whole. With lines at 6 and 7, first ends at 7. When
    // there is no line at all, first becomes count and last becomes -1, which makes the rectangle
    // below invalid, and the caller checks for that.
    const auto edges = [&](bool row) {
        const int count = row ? drawn.height() : drawn.width();
        int first = 0;
        while (first < count && !isLine(first, row))
            ++first;
        while (first + 1 < count && isLine(first + 1, row))
            ++first;
        int last = count - 1;
        while (last >= 0 && !isLine(last, row))
            --last;
        while (last > 0 && isLine(last - 1, row))
            --last;
        return std::pair(first, last);
    };
    const auto [top, bottom] = edges(true);
    const auto [left, right] = edges(false);
    // Both corners of this QRect belong to it, so the lines themselves are left out by one pixel
    // on each side: lines at 7 and 30 leave 8 to 29.
    return QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
}

// Finds the visible text by the control's kind. A widget of another kind gives a marker and not an
// empty string, because the rows for Text1 and Text6 expect an empty text and would otherwise
// accept it.
QString caption(const QWidget *control)
{
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    return QStringLiteral("<no caption>");
}

} // namespace

void tst_SettingsDialog::init()
{
    m_iniPath = m_dir.filePath(QStringLiteral("set.ini"));
    // Several tests check that no set.ini appears, and a file left by an earlier row would make
    // them fail.
    QFile::remove(m_iniPath);
    m_record = std::make_unique<SettingsRecord>();
    m_store = std::make_unique<SettingsStore>(IniFile(m_iniPath), *m_record,
        SettingsStore::BuiltInFolders{
            QStringLiteral("D:\\My Documents"), QStringLiteral("text6") });
    // The place matters to later tests: at 15 twips to a pixel, 100,200 is Left 1500 and Top 3000,
    // the numbers expected in set.ini when OK is clicked and stored there before Cancel.
    m_floatingWindow = std::make_unique<QWidget>();
    m_floatingWindow->resize(41, 41);
    m_floatingWindow->move(100, 200);
    m_pickerAnswer.clear();
    m_prompts.clear();
    m_startFolders.clear();
    m_opened.clear();
    // The fake picker calls back before it returns, so a test can compare the box and the record
    // right after the click. The fake opener reports success and opens nothing.
    SettingsDialog::Dependencies fakes{ [this](const QString &prompt, const QString &startFolder,
                                            const std::function<void(const QString &)> &chosen) {
                                           m_prompts << prompt;
                                           m_startFolders << startFolder;
                                           chosen(m_pickerAnswer);
                                       },
        [this](const QUrl &url) {
            m_opened << url;
            return true;
        } };
    m_dialog = std::make_unique<SettingsDialog>(*m_record, *m_store, m_floatingWindow.get(), fakes);
}

void tst_SettingsDialog::cleanup()
{
    // Taken down in the reverse order of creation: the dialog was given the record, the store and
    // a plain pointer to the floating window, and the store was given the record, so whatever uses
    // another object goes before it.
    m_dialog.reset();
    m_floatingWindow.reset();
    m_store.reset();
    m_record.reset();
}

template <typename Control>
Control *tst_SettingsDialog::control(const char *name) const
{
    // Searches through all levels of children, and both the object name and the type have to
    // match. A miss ends the run through qFatal, so callers use the result without a null check.
    auto *found = m_dialog->findChild<Control *>(QLatin1StringView(name));
    if (!found)
        qFatal("the dialog has no %s of that kind", name);
    return found;
}

void tst_SettingsDialog::writeIni(const QByteArray &content)
{
    QVERIFY(TestFiles::write(m_iniPath, content));
}

QByteArray tst_SettingsDialog::iniContent() const
{
    return TestFiles::read(m_iniPath);
}

void tst_SettingsDialog::showDialog()
{
    // Waits until the window system has exposed the window, so that focus, clicks and visibility
    // are tested on a dialog that is really on the screen.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

// A drop at the end of the box's text, as a drag from another program brings it.
void tst_SettingsDialog::dropText(QWidget *target, const QString &text)
{
    // sendEvent delivers each event before it returns, so the mime data may live on the stack. The
    // three events come in the order of a real drag, with enter and move ahead of the drop. The
    // point is two pixels from the right edge, which lies behind a short text.
    QMimeData data;
    data.setText(text);
    const QPoint at(target->width() - 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Run on a scaled screen too (ctest's tst_setfrm_scaled), where the fixed place leaves too
// little room.
void tst_SettingsDialog::placedWhollyOnItsScreen()
{
    // The fixed place is 427,206 in pixels. With a size of 320 by 231 the dialog reaches to
    // 747,437, so a smaller available area cannot hold it there.
    const QRect screen = m_dialog->screen()->availableGeometry();
    const QRect fixed(QPoint(px(6405), px(3090)), m_dialog->size());
    QVERIFY2(screen.contains(m_dialog->geometry()),
        qPrintable(QStringLiteral("%1 on %2")
                       .arg(QDebug::toString(m_dialog->geometry()), QDebug::toString(screen))));
    // The exact place is demanded where it fits. Elsewhere the dialog may have been moved, and
    // lying wholly on the screen is all that is asked.
    if (screen.contains(fixed))
        QCOMPARE(m_dialog->pos(), fixed.topLeft());
}

void tst_SettingsDialog::createdHiddenWithBuiltInValues()
{
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Tolvane Download"));
    QCOMPARE(m_dialog->size(), QSize(px(4800), px(3465)));
    QVERIFY(m_dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(m_dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_dialog->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_dialog->font().pointSize(), 9);
    QCOMPARE(control<QGroupBox>("Frame2")->font().family(), QStringLiteral("宋体"));
    QCOMPARE(control<QGroupBox>("Frame2")->font().pointSize(), 9);
    QVERIFY(control<QLabel>("Label5")->font().bold());
    QCOMPARE(control<QLabel>("Label5")->cursor().shape(), Qt::WhatsThisCursor);
    for (const char *link : { "Label5", "Label7", "Label8" }) {
        QVERIFY(control<QLabel>(link)->font().underline());
        QCOMPARE(control<QLabel>(link)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    // One button from each of the five groups. This list and the next one together name all twelve
    // option buttons, so a second checked button in a group would be noticed.
    for (const char *chosen : { "Option2", "Option3", "Option5", "Option10", "Option12" })
        QVERIFY2(control<QRadioButton>(chosen)->isChecked(), chosen);
    for (const char *other :
        { "Option1", "Option4", "Option7", "Option6", "Option8", "Option9", "Option11" })
        QVERIFY2(!control<QRadioButton>(other)->isChecked(), other);
    // Nothing has been loaded yet, so the folder boxes are empty although the store was given
    // built-in folders.
    QCOMPARE(control<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(control<QLineEdit>("Text6")->text(), QString());
    QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("00001"));
    QCOMPARE(control<QLineEdit>("Text3")->text(), QStringLiteral("99999"));
    QCOMPARE(control<QLineEdit>("Text4")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>("Text5")->text(), QStringLiteral("7"));
    // isVisibleTo asks whether the button would show if the dialog did. Plain isVisible is false
    // for every control while the dialog is hidden and would prove nothing here.
    QVERIFY(!control<QRadioButton>("Option8")->isVisibleTo(m_dialog.get()));

    // Frame2 lies outside the first size and shows up when the window grows
    const QRect frame2 = control<QGroupBox>("Frame2")->geometry();
    // Frame2 starts at 312,264 in pixels, which is below the dialog's height of 231.
    QVERIFY(!m_dialog->rect().contains(frame2));
    // bottomRight is the last pixel inside the frame, so one is added to get a size: the frame
    // ends at 599,393 and the dialog becomes 600 by 394.
    m_dialog->resize(frame2.bottomRight().x() + 1, frame2.bottomRight().y() + 1);
    QVERIFY(m_dialog->rect().contains(frame2));
}

void tst_SettingsDialog::controls_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");

    // The row's name is also the object name by which controls() looks the widget up. An empty
    // container stands for the dialog itself, and the places are relative to the container.
    const auto row = [](const char *name, const char *container, const QString &text, QRect twips) {
        QTest::newRow(name) << QString::fromLatin1(container) << text << twips;
    };
    row("Frame1", "", QStringLiteral("What Grab"), { 120, 0, 4095, 555 });
    row("Option1", "Frame1", QStringLiteral("Image"), { 315, 240, 1020, 240 });
    row("Option2", "Frame1", QStringLiteral("Text"), { 1515, 240, 780, 240 });
    row("Label1", "", QStringLiteral("Save location"), { 240, 720, 1155, 255 });
    // Text1 and Text6 have the same place because just one of them shows at a time, depending on
    // the capture kind. captureLayout() checks that they swap.
    row("Text1", "", QString(), { 1440, 720, 1785, 270 });
    row("Text6", "", QString(), { 1440, 720, 1785, 270 });
    row("Command1", "", QStringLiteral("Browse"), { 3360, 720, 765, 345 });
    row("Command4", "", QStringLiteral("Browse"), { 3240, 600, 885, 495 });
    row("Frame4", "", QStringLiteral("Save Rules"), { 120, 1080, 4080, 1950 });
    row("Frame5", "Frame4", QStringLiteral("Save Rules"), { 240, 240, 3645, 1110 });
    // From 3360 it is 2280 wide and so runs past the 3645 of Frame5. That does not disturb the
    // border test, which passes over hidden controls, and this button stays hidden in both
    // layouts.
    row("Option8", "Frame5", QStringLiteral("Take the first line"), { 3360, 240, 2280, 210 });
    row("Option9", "Frame5", QStringLiteral("Top X-word"), { 240, 360, 1335, 210 });
    row("Label4", "Frame5", QStringLiteral("X="), { 1560, 360, 315, 195 });
    row("Text4", "Frame5", QStringLiteral("10"), { 1800, 360, 855, 270 });
    row("Option10", "Frame5", QStringLiteral("Crawl time(Accurate to seconds)"),
        { 240, 780, 3195, 210 });
    row("Frame6", "Frame4", QStringLiteral("Save"), { 180, 1320, 3705, 585 });
    row("Option11", "Frame6", QStringLiteral("Manually Save"), { 120, 225, 1500, 285 });
    row("Option12", "Frame6", QStringLiteral("AutoSave"), { 1800, 240, 1260, 255 });
    row("Label5", "Frame6", QStringLiteral("?"), { 3360, 270, 195, 210 });
    row("Label7", "", QStringLiteral("Home"), { 120, 3120, 495, 255 });
    row("Label8", "", QStringLiteral("FAQ"), { 840, 3120, 375, 255 });
    row("Command2", "", QStringLiteral("OK"), { 2520, 3120, 735, 270 });
    row("Command3", "", QStringLiteral("Cancel"), { 3480, 3120, 735, 270 });
    row("Frame2", "", QStringLiteral("图片命名规则"), { 4680, 3960, 4320, 1950 });
    row("Option3", "Frame2", QStringLiteral("抓取时间（精确到秒）"), { 240, 255, 2250, 255 });
    row("Option4", "Frame2", QStringLiteral("顺序数字"), { 240, 555, 1140, 270 });
    row("Label2", "Frame2", QStringLiteral("起始"), { 1365, 585, 405, 195 });
    row("Text2", "Frame2", QStringLiteral("00001"), { 1845, 555, 630, 270 });
    row("Label3", "Frame2", QStringLiteral("截至"), { 2535, 585, 405, 225 });
    row("Text3", "Frame2", QStringLiteral("99999"), { 2970, 555, 840, 270 });
    row("Frame3", "Frame2", QStringLiteral("超过最大数字时"), { 660, 855, 2985, 690 });
    row("Option5", "Frame3", QStringLiteral("提示"), { 180, 270, 750, 255 });
    row("Option6", "Frame3", QStringLiteral("从最小值开始循环"), { 1125, 270, 1770, 240 });
    row("Option7", "Frame2", QStringLiteral("随机字母和随机数字混合"), { 240, 1575, 2370, 315 });
    row("Label6", "Frame2", QStringLiteral("长度"), { 2775, 1650, 375, 195 });
    row("Text5", "Frame2", QStringLiteral("7"), { 3150, 1605, 960, 270 });
}

void tst_SettingsDialog::controls()
{
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);

    // Looked up as a plain QWidget because the rows mix frames, buttons, labels and boxes.
    const QWidget *found = control<QWidget>(QTest::currentDataTag());
    const QWidget *expectedContainer
        = container.isEmpty() ? m_dialog.get() : control<QWidget>(qPrintable(container));
    QCOMPARE(found->parentWidget(), expectedContainer);
    // The leading colons are needed: the fetched column named caption hides the function of that
    // name.
    QCOMPARE(::caption(found), caption);
    // geometry() is relative to the parent widget, as the twips are, so no mapping between
    // containers is needed.
    QCOMPARE(found->geometry(),
        QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
}

void tst_SettingsDialog::captureLayout_data()
{
    // Says how the kind arrives, by a click on the option button or from a loaded set.ini. Both
    // ways have to end in the same layout.
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<int>("kind");

    QTest::newRow("user chooses Image") << true << int(CaptureKind::Picture);
    QTest::newRow("user chooses Text") << true << int(CaptureKind::Text);
    QTest::newRow("set.ini gives Image") << false << int(CaptureKind::Picture);
    QTest::newRow("set.ini gives Text") << false << int(CaptureKind::Text);
}

void tst_SettingsDialog::controlsLieInsideTheirFramesBorder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enlarged");
    QTest::newRow("Text layout") << int(CaptureKind::Text) << false;
    QTest::newRow("Image layout") << int(CaptureKind::Picture) << false;
    QTest::newRow("enlarged, Text layout") << int(CaptureKind::Text) << true;
}

// The places are those of frames whose border runs through the middle of their caption.
void tst_SettingsDialog::controlsLieInsideTheirFramesBorder()
{
    QFETCH(int, kind);
    QFETCH(bool, enlarged);
    // Set before the dialog is shown, so the frames are drawn in the layout that the row names.
    m_record->setCode(Setting::CaptureKind, kind);
    showDialog();
    // Frame2 ends at 9000 by 5910 twips, so this size brings it wholly into the window.
    if (enlarged)
        m_dialog->resize(px(9300), px(6200));

    const QList<QGroupBox *> frames = m_dialog->findChildren<QGroupBox *>();
    // Pins the number of frames, since a search that found none would let the loop below pass
    // without checking anything.
    QCOMPARE(frames.size(), 6);
    for (QGroupBox *frame : frames) {
        // isVisibleTo also looks at the parents on the way up, so with Frame4 hidden in the Image
        // layout, Frame5 and Frame6 inside it are passed over too.
        if (!frame->isVisibleTo(m_dialog.get()))
            continue;
        const QRect inside = insideDrawnBorder(frame);
        // Fails when no border lines were found, before any control is measured against a
        // meaningless rectangle.
        QVERIFY2(inside.isValid() && inside.top() > 0 && inside.bottom() < frame->height() - 1,
            qPrintable(frame->objectName()));
        // Direct children only, because their geometry is relative to this frame. The controls of
        // a nested frame are measured when the outer loop comes to that frame.
        for (const QWidget *control : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisibleTo(frame))
                continue;
            QVERIFY2(inside.contains(control->geometry()),
                qPrintable(QStringLiteral("%1 at %2,%3 %4×%5 in %6 within %7,%8 to %9,%10")
                               .arg(control->objectName())
                               .arg(control->x())
                               .arg(control->y())
                               .arg(control->width())
                               .arg(control->height())
                               .arg(frame->objectName())
                               .arg(inside.left())
                               .arg(inside.top())
                               .arg(inside.right())
                               .arg(inside.bottom())));
        }
    }
}

void tst_SettingsDialog::captureLayout()
{
    QFETCH(bool, byUser);
    QFETCH(int, kind);

    // start from the other layout, so that every row is a change
    const int other
        = kind == int(CaptureKind::Text) ? int(CaptureKind::Picture) : int(CaptureKind::Text);
    m_record->setCode(Setting::CaptureKind, other);
    showDialog();
    if (byUser) {
        const char *option = kind == int(CaptureKind::Picture) ? "Option1" : "Option2";
        QTest::mouseClick(control<QRadioButton>(option), Qt::LeftButton);
    } else {
        // The file holds nothing but the capture kind, so the change of layout can come from no
        // other key.
        writeIni("[Settings]\r\ncapType=" + QByteArray::number(kind) + "\r\n");
        m_store->load(m_floatingWindow.get());
    }

    QCOMPARE(m_record->code(Setting::CaptureKind), kind);
    const bool text = kind == int(CaptureKind::Text);
    QCOMPARE(control<QRadioButton>("Option2")->isChecked(), text);
    QCOMPARE(control<QRadioButton>("Option1")->isChecked(), !text);
    // The text folder's box and button and the save rules show for Text, while the picture
    // folder's box and button show for Image. The label and Frame2 belong to both layouts.
    QCOMPARE(control<QLineEdit>("Text1")->isVisible(), text);
    QCOMPARE(control<QPushButton>("Command1")->isVisible(), text);
    QCOMPARE(control<QGroupBox>("Frame4")->isVisible(), text);
    QCOMPARE(control<QLineEdit>("Text6")->isVisible(), !text);
    QCOMPARE(control<QPushButton>("Command4")->isVisible(), !text);
    QVERIFY(control<QLabel>("Label1")->isVisible());
    QVERIFY(control<QGroupBox>("Frame2")->isVisibleTo(m_dialog.get()));
    QVERIFY(!control<QRadioButton>("Option8")->isVisibleTo(m_dialog.get()));
}

void tst_SettingsDialog::editReachesRecordAtOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("expected");

    // a row with nothing to type clicks the option button of its name
    QTest::newRow("Text1") << QStringLiteral("C:\\texts") << Setting::TextFolder
                           << QStringLiteral("C:\\texts");
    QTest::newRow("Text6") << QStringLiteral("C:\\pictures") << Setting::PictureFolder
                           << QStringLiteral("C:\\pictures");
    QTest::newRow("Text2") << QStringLiteral("00100") << Setting::RunningNumberStart
                           << QStringLiteral("00100");
    // Letters in a number box, and the leading blank in the row for Text4, show that the record
    // takes the text just as it was typed, without checking or trimming it.
    QTest::newRow("Text3") << QStringLiteral("abc") << Setting::RunningNumberLast
                           << QStringLiteral("abc");
    QTest::newRow("Text4") << QStringLiteral(" 25") << Setting::FirstCharsCount
                           << QStringLiteral(" 25");
    QTest::newRow("Text5") << QStringLiteral("12") << Setting::RandomNameLength
                           << QStringLiteral("12");
    // These buttons are all unchecked in a new dialog, so each click is a real change. Option8 has
    // no row because it is hidden and a user cannot click it.
    QTest::newRow("Option1") << QString() << Setting::CaptureKind << QStringLiteral("1");
    QTest::newRow("Option4") << QString() << Setting::PictureRule << QStringLiteral("2");
    QTest::newRow("Option7") << QString() << Setting::PictureRule << QStringLiteral("3");
    QTest::newRow("Option6") << QString() << Setting::Overflow << QStringLiteral("2");
    QTest::newRow("Option9") << QString() << Setting::TextRule << QStringLiteral("2");
    QTest::newRow("Option11") << QString() << Setting::SaveMode << QStringLiteral("1");
}

void tst_SettingsDialog::editReachesRecordAtOnce()
{
    QFETCH(QString, typed);
    QFETCH(Setting, setting);
    QFETCH(QString, expected);

    showDialog();
    const char *name = QTest::currentDataTag();
    if (typed.isEmpty()) {
        // QTest sends the click to the widget itself, so buttons in Frame2 are reached although
        // that frame lies outside the dialog's first size.
        QTest::mouseClick(control<QRadioButton>(name), Qt::LeftButton);
        QVERIFY(control<QRadioButton>(name)->isChecked());
    } else {
        auto *box = control<QLineEdit>(name);
        // With everything selected, the typed text replaces the built-in value. Otherwise 00100
        // would be added to the 00001 already in Text2.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), expected);
    }

    // A choice is compared as text as well: the record gives its code as a string, such as 1 for
    // Option1.
    QCOMPARE(m_record->text(setting), expected);
    QVERIFY(m_dialog->isVisible());
    // An edit goes as far as the record. Nothing is written to disk while the dialog is merely
    // being edited.
    QVERIFY(!QFile::exists(m_iniPath));
}

void tst_SettingsDialog::loadShowsInControls()
{
    // Every value differs from the built-in one, so a key that was not read would show up as the
    // old value. The blanks around the first folder have to be gone in the box.
    writeIni("[Settings]\r\ncapType=1\r\ntext1= C:\\texts \r\ntext6=C:\\pictures\r\n"
             "[picName]\r\nrule=3\r\ntext2=00005\r\ntext3=999\r\nmax=2\r\ntext5=12\r\n"
             "[textName]\r\ntext4=20\r\nname=1\r\nsave=1\r\n");
    m_store->load(m_floatingWindow.get());

    // The codes in the file lead to these buttons: capType=1 to Option1, rule=3 to Option7, max=2
    // to Option6, name=1 to Option8 and save=1 to Option11.
    for (const char *chosen : { "Option1", "Option7", "Option6", "Option8", "Option11" })
        QVERIFY2(control<QRadioButton>(chosen)->isChecked(), chosen);
    for (const char *other :
        { "Option2", "Option3", "Option4", "Option5", "Option9", "Option10", "Option12" })
        QVERIFY2(!control<QRadioButton>(other)->isChecked(), other);
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("C:\\texts"));
    QCOMPARE(control<QLineEdit>("Text6")->text(), QStringLiteral("C:\\pictures"));
    QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("00005"));
    QCOMPARE(control<QLineEdit>("Text3")->text(), QStringLiteral("999"));
    QCOMPARE(control<QLineEdit>("Text4")->text(), QStringLiteral("20"));
    QCOMPARE(control<QLineEdit>("Text5")->text(), QStringLiteral("12"));
    // first-line naming is held by the hidden button, and stays hidden
    QVERIFY(!control<QRadioButton>("Option8")->isVisibleTo(m_dialog.get()));
    QCOMPARE(m_record->textRule(), TextRule::FirstLine);
}

void tst_SettingsDialog::boxesHoldOneLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Written into set.ini as they stand, these two lines would form a section and a key of their
    // own.
    const QString planted = QStringLiteral("[useNumUpto]\nupto=31337");
    QTest::newRow("dropped on Text1") << "Text1" << Setting::TextFolder << "drop"
                                      << "" << 0 << "/tmp/x\n" + planted << "/tmp/x";
    QTest::newRow("dropped on Text6") << "Text6" << Setting::PictureFolder << "drop"
                                      << "" << 0 << "/tmp/x\r\n[useNumUpto]\r\nupto=31337"
                                      << "/tmp/x";
    // The first line is 9, and it goes in after the second character: 00, then 9, then 001 gives
    // 009001.
    QTest::newRow("pasted into Text2") << "Text2" << Setting::RunningNumberStart << "paste"
                                       << "00001" << 2 << "9\r\n" + planted << "009001";
    // The first line of this text is empty, so the paste adds nothing, and the 99 after the break
    // must not appear.
    QTest::newRow("pasted at the end of Text3") << "Text3" << Setting::RunningNumberLast << "paste"
                                                << "99999" << 5 << "\n99"
                                                << "99999";
    // A lone carriage return ends the line too: 3 goes in ahead of the 7 and gives 37, while 4 and
    // 5 are dropped.
    QTest::newRow("inserted into Text4") << "Text4" << Setting::FirstCharsCount << "insert"
                                         << "7" << 0 << "3\r4\n5"
                                         << "37";
    QTest::newRow("set in Text5") << "Text5" << Setting::RandomNameLength << "set"
                                  << "7" << 0 << "12\r"
                                  << "12";
    // Setting a text replaces the old one even when its first line is empty, so the box ends up
    // empty and does not keep /a.
    QTest::newRow("set from a line break on") << "Text1" << Setting::TextFolder << "set"
                                              << "/a" << 0 << "\n/b"
                                              << "";
}

// Text pasted, dropped, inserted or set: the box keeps its first line, as a single-line box
// does, and so does the live record.
void tst_SettingsDialog::boxesHoldOneLine()
{
    QFETCH(QString, box);
    QFETCH(Setting, setting);
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    showDialog();
    auto *edit = control<QLineEdit>(qPrintable(box));
    // The text has to be set before the cursor, because setText moves the cursor to the end.
    edit->setText(before);
    edit->setCursorPosition(cursor);
    if (way == u"drop") {
        dropText(edit, text);
    } else if (way == u"paste") {
        QApplication::clipboard()->setText(text);
        edit->paste();
    } else if (way == u"insert") {
        edit->insert(text);
    } else {
        edit->setText(text);
    }
    QCOMPARE(edit->text(), expected);
    // The record is checked as well as the box, since it follows each change and could have kept
    // the uncut text.
    QCOMPARE(m_record->text(setting), expected);
}

void tst_SettingsDialog::droppedLinesPlantNoKeys()
{
    showDialog();
    // Switches to the Image layout, as Text6 is hidden in the Text layout that a new dialog starts
    // with.
    QTest::mouseClick(control<QRadioButton>("Option1"), Qt::LeftButton);
    auto *Text6 = control<QLineEdit>("Text6");
    QVERIFY(Text6->isVisible());
    dropText(Text6, QStringLiteral("/tmp/x\n[useNumUpto]\nupto=31337"));
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);

    // Read back through IniFile for the value, then searched as raw bytes below, so that the
    // dropped lines are found wherever in the file they might stand.
    QCOMPARE(IniFile(m_iniPath).readText(QStringLiteral("Settings"), QStringLiteral("text6"), {}),
        QStringLiteral("/tmp/x"));
    QVERIFY(!iniContent().contains("useNumUpto"));
    QVERIFY(!iniContent().contains("31337"));
}

void tst_SettingsDialog::okWritesEveryKeyAndPlace()
{
    showDialog();
    QSignalSpy closed(m_dialog.get(), &SettingsDialog::closed);
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);

    QVERIFY(m_dialog->isHidden());
    QCOMPARE(closed.count(), 1);
    const IniFile ini(m_iniPath);
    // One entry for each key, written as section and key with a slash between. The place is that
    // of the floating window, not of the dialog: its y becomes Top and its x becomes Left.
    const QList<std::pair<QString, QString>> expected{
        { QStringLiteral("Form/Top"), QStringLiteral(" 3000") },
        { QStringLiteral("Form/Left"), QStringLiteral(" 1500") },
        { QStringLiteral("Settings/capType"), QStringLiteral("2") },
        { QStringLiteral("Settings/text1"), QString() },
        { QStringLiteral("Settings/text6"), QString() },
        { QStringLiteral("picName/rule"), QStringLiteral("1") },
        { QStringLiteral("picName/text2"), QStringLiteral("00001") },
        { QStringLiteral("picName/text3"), QStringLiteral("99999") },
        { QStringLiteral("picName/max"), QStringLiteral("1") },
        { QStringLiteral("picName/text5"), QStringLiteral("7") },
        { QStringLiteral("textName/text4"), QStringLiteral("10") },
        { QStringLiteral("textName/name"), QStringLiteral("3") },
        { QStringLiteral("textName/save"), QStringLiteral("2") },
    };
    // Given as the default when reading, so that a key which was not written differs from one
    // written with an empty value, as text1 and text6 are here.
    const QString missing = QStringLiteral("<missing>");
    for (const auto &[sectionKey, value] : expected) {
        const QStringList parts = sectionKey.split(u'/');
        // the reader trims, so the place's leading blank is checked on the raw line below
        QCOMPARE(ini.readText(parts[0], parts[1], missing), value.trimmed());
    }
    QVERIFY(iniContent().contains("Top= 3000\r\n"));
    QVERIFY(iniContent().contains("Left= 1500\r\n"));
}

void tst_SettingsDialog::cancelRestoresStoredValuesAndPlace_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Cancel") << false;
    // pressed in the folder box that has the focus, as a user leaves the dialog
    QTest::newRow("Escape") << true;
}

void tst_SettingsDialog::cancelRestoresStoredValuesAndPlace()
{
    QFETCH(bool, escape);

    writeIni("[Form]\r\nLeft=1500\r\nTop=3000\r\n[Settings]\r\ncapType=2\r\ntext1=C:\\stored\r\n"
             "[textName]\r\nsave=2\r\n");
    // Kept byte for byte, so the comparison at the end shows that leaving the dialog this way
    // wrote nothing.
    const QByteArray stored = iniContent();
    m_store->load(m_floatingWindow.get());
    showDialog();

    auto *Text1 = control<QLineEdit>("Text1");
    Text1->setFocus();
    Text1->selectAll();
    QTest::keyClicks(Text1, QStringLiteral("C:\\typed"));
    // Two more edits, one of which also changes the layout and hides Text1, so that undoing has to
    // bring back the choices and the layout as well as the text.
    QTest::mouseClick(control<QRadioButton>("Option11"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>("Option1"), Qt::LeftButton);
    // Moved away first, so that 100,200 at the end must come from the stored Left 1500 and Top
    // 3000.
    m_floatingWindow->move(300, 400);
    // Confirms that the edit had reached the record. Without this, finding the stored value
    // afterwards would not prove that anything was restored.
    QCOMPARE(m_record->text(Setting::TextFolder), QStringLiteral("C:\\typed"));

    QSignalSpy closed(m_dialog.get(), &SettingsDialog::closed);
    if (escape)
        QTest::keyClick(Text1, Qt::Key_Escape);
    else
        QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);

    QVERIFY(m_dialog->isHidden());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_floatingWindow->pos(), QPoint(100, 200));
    QCOMPARE(m_record->text(Setting::TextFolder), QStringLiteral("C:\\stored"));
    QCOMPARE(Text1->text(), QStringLiteral("C:\\stored"));
    QCOMPARE(m_record->captureKind(), CaptureKind::Text);
    QVERIFY(control<QRadioButton>("Option2")->isChecked());
    // The dialog is hidden by now, so this asks whether Text1 would show in it, that is, whether
    // the Text layout is back.
    QVERIFY(Text1->isVisibleTo(m_dialog.get()));
    QCOMPARE(m_record->saveMode(), SaveMode::Automatic);
    QVERIFY(control<QRadioButton>("Option12")->isChecked());
    QCOMPARE(iniContent(), stored);
}

void tst_SettingsDialog::closeButtonKeepsEdits()
{
    showDialog();
    auto *Text4 = control<QLineEdit>("Text4");
    Text4->setFocus();
    Text4->selectAll();
    QTest::keyClicks(Text4, QStringLiteral("25"));
    QTest::mouseClick(control<QRadioButton>("Option9"), Qt::LeftButton);
    m_floatingWindow->move(300, 400);

    QSignalSpy closed(m_dialog.get(), &SettingsDialog::closed);
    // Becomes null if the dialog is destroyed, which would reveal a window that deletes itself on
    // closing. The test object owns the dialog and shows it again below, so it has to survive.
    QPointer<SettingsDialog> dialog = m_dialog.get();
    QVERIFY(m_dialog->close());
    // A deletion asked for with deleteLater waits in the event queue, so it is forced to happen
    // now, before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(dialog);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(closed.count(), 1);
    // Closing lies between OK and Cancel: nothing is written to set.ini, yet the edits stay in the
    // record and the floating window stays where it was moved.
    QVERIFY(!QFile::exists(m_iniPath));
    QCOMPARE(m_floatingWindow->pos(), QPoint(300, 400));
    QCOMPARE(m_record->text(Setting::FirstCharsCount), QStringLiteral("25"));
    QCOMPARE(m_record->textRule(), TextRule::FirstChars);

    showDialog();
    QCOMPARE(Text4->text(), QStringLiteral("25"));
    QVERIFY(control<QRadioButton>("Option9")->isChecked());
}

void tst_SettingsDialog::helpBox()
{
    showDialog();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Armed before the click, because a modal box can keep the click from returning until it is
    // closed. The timer then fires in the event loop, notes what the box shows and closes it.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
        }
        // Closes any modal window, even one of another kind. The test then fails on the empty
        // title and does not hang.
        if (modal)
            modal->close();
    });
    QTest::mouseClick(control<QLabel>("Label5"), Qt::LeftButton);

    // Keeps the event loop running until the title has been noted, so the check also holds if the
    // box opens after the click has returned.
    QTRY_COMPARE(title, QStringLiteral("help"));
    QCOMPARE(text,
        QStringLiteral("  Is automatically saved each time you drag text into a floating "
                       "window to save time\r\n Manually save means that the program will "
                       "accumulate every time you drag over the text until\r\nYou "
                       "right-click and choose ~save~ in the menu command"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(m_dialog->isVisible());
}

void tst_SettingsDialog::browse_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");

    const QString before = QStringLiteral("C:\\before");
    const QString chosen = QStringLiteral("/home/user/chosen");
    // Each button comes once with a chosen folder and once with an empty answer, after which the
    // folder set before has to remain. The kind selects the layout in which that button is
    // visible.
    QTest::newRow("Command1 chosen")
        << "Command1"
        << "Text1" << Setting::TextFolder << int(CaptureKind::Text) << chosen << chosen;
    QTest::newRow("Command1 cancelled")
        << "Command1"
        << "Text1" << Setting::TextFolder << int(CaptureKind::Text) << QString() << before;
    QTest::newRow("Command4 chosen")
        << "Command4"
        << "Text6" << Setting::PictureFolder << int(CaptureKind::Picture) << chosen << chosen;
    QTest::newRow("Command4 cancelled")
        << "Command4"
        << "Text6" << Setting::PictureFolder << int(CaptureKind::Picture) << QString() << before;
}

void tst_SettingsDialog::browse()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(Setting, setting);
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    const QString before = QStringLiteral("C:\\before");
    // Both folders start out with the same value, so the last check can tell whether the choice
    // reached the wrong one.
    m_record->setText(Setting::TextFolder, before);
    m_record->setText(Setting::PictureFolder, before);
    m_record->setCode(Setting::CaptureKind, kind);
    showDialog();
    m_pickerAnswer = answer;
    QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);

    // Comparing whole lists also shows that one click asked exactly once.
    QCOMPARE(m_prompts, QStringList{ QStringLiteral("Please select a directory:") });
    // the picker starts at the folder already set, not at the current folder
    QCOMPARE(m_startFolders, QStringList{ before });
    QCOMPARE(control<QLineEdit>(qPrintable(box))->text(), expected);
    QCOMPARE(m_record->text(setting), expected);
    // the other folder is not touched
    const Setting other
        = setting == Setting::TextFolder ? Setting::PictureFolder : Setting::TextFolder;
    QCOMPARE(m_record->text(other), before);
}

void tst_SettingsDialog::onlyText1HasFolderTooltip()
{
    // 84 characters in all: 3 for the drive, 20, a separator and 60. The tooltip has to carry the
    // path in full.
    const QString longPath
        = QStringLiteral("C:\\") + QString(20, u'x') + QStringLiteral("\\") + QString(60, u'y');
    auto *Text1 = control<QLineEdit>("Text1");
    auto *Text6 = control<QLineEdit>("Text6");

    // The tooltip is checked after each way the folder can change here: through the record, by a
    // key and through the picker.
    m_record->setText(Setting::TextFolder, longPath);
    QCOMPARE(Text1->toolTip(), longPath);
    // End puts the cursor behind the last character, so that Backspace removes just that one and
    // the result equals the path chopped by 1.
    QTest::keyClick(Text1, Qt::Key_End);
    QTest::keyClick(Text1, Qt::Key_Backspace);
    QCOMPARE(Text1->toolTip(), longPath.chopped(1));
    m_pickerAnswer = QStringLiteral("/home/user/chosen");
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    QCOMPARE(Text1->toolTip(), QStringLiteral("/home/user/chosen"));

    m_record->setText(Setting::PictureFolder, longPath);
    QTest::keyClicks(Text6, QStringLiteral("z"));
    // Shows that the typed letter did arrive, so the empty tooltip is not merely that of an
    // unchanged box.
    QCOMPARE(Text6->text(), longPath + u'z');
    QCOMPARE(Text6->toolTip(), QString());
}

void tst_SettingsDialog::links_data()
{
    QTest::addColumn<QString>("path");

    // The row's name is the label to click, and the path is what has to follow the site's address.
    QTest::newRow("Label7") << QStringLiteral("/tolvanedownload/index.html");
    QTest::newRow("Label8") << QStringLiteral("/tolvanedownload/faq.html");
}

void tst_SettingsDialog::links()
{
    QFETCH(QString, path);

    showDialog();
    QTest::mouseClick(control<QLabel>(QTest::currentDataTag()), Qt::LeftButton);

    // The list must hold exactly one address, so a click that opened a page twice would fail.
    QCOMPARE(m_opened, QList<QUrl>{ QUrl(MakerSite::address() + path) });
}

void tst_SettingsDialog::realPickerHasNoOwner_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void tst_SettingsDialog::realPickerHasNoOwner()
{
    QFETCH(bool, accept);

    QTemporaryDir startFolder;
    QString title;
    QString openedAt;
    // Starts as true so that the test fails if no file dialog is ever found to clear it.
    bool owned = true;
    // Armed before the picker is opened, as that call may not return until the dialog is finished.
    // The timer then reads the title, parent and folder from the open dialog and answers it.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *picker = qobject_cast<QFileDialog *>(modal)) {
            title = picker->windowTitle();
            owned = picker->parentWidget() != nullptr;
            openedAt = picker->directory().absolutePath();
            // The cast goes through QDialog because QFileDialog declares its accept() protected.
            // The call is virtual, so the file dialog's own version still runs.
            if (accept) {
                // nothing chosen within it: the folder it shows is the answer
                static_cast<QDialog *>(picker)->accept();
                return;
            }
        }
        // Reached when the row cancels, or when the modal window is not a file dialog. Closing it
        // lets the waiting call go on.
        if (modal)
            modal->close();
    });
    // Empty until the callback runs. This keeps a picker that has not answered apart from a
    // cancelled one, which answers with an empty folder.
    std::optional<QString> chosen;
    SettingsDialog::Dependencies::real().pickFolder(QStringLiteral("Please select a directory:"),
        startFolder.path(), [&chosen](const QString &folder) { chosen = folder; });
    // Runs the event loop until the callback has come, and so allows for a picker that returns
    // before the user has answered.
    QTRY_VERIFY(chosen);

    QCOMPARE(title, QStringLiteral("Please select a directory:"));
    QVERIFY(!owned);
    QCOMPARE(openedAt, startFolder.path());
    // The chosen folder is expected with the platform's own separators, whereas QTemporaryDir
    // gives its path with forward slashes.
    QCOMPARE(*chosen, accept ? QDir::toNativeSeparators(startFolder.path()) : QString());
}

// Widgets, the clipboard and modal dialogs need a full QApplication, which this macro creates.
QTEST_MAIN(tst_SettingsDialog)
#include "tst_settingsdialog.moc"
