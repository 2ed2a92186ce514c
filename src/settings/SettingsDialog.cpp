/*
 * Builds the settings window from controls placed in twips and binds them to the live record, so
 * an edit reaches the record without waiting for "OK". The constructor runs the create steps
 * first, because nameControls and applyCaptureLayout then use the controls those steps made,
 * partly by looking them up by object name. Changes of the record come back as a signal, which
 * refreshes the bound controls and, for the capture kind, the layout. "OK" and "Cancel" each call
 * the store and then close the window; closeEvent tells listeners.
 */
#include "settings/SettingsDialog.h"

#include "settings/BrowseForFolder.h"
#include "settings/CaptionFrame.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"
#include "settings/SingleLineValidator.h"
#include "settings/WindowPlace.h"
#include "shared/BlueLinkLabel.h"
#include "shared/EscapeKey.h"
#include "shared/MakerSite.h"
#include "shared/ShownAccessible.h"
#include "shared/Twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The window's size and place on creation, in twips.
constexpr QSize windowTwips(4800, 3465);
// A twip is 1/1440 inch, so at 96 dots per inch this point is 427, 206 in pixels and the size
// above is 320 by 231.
constexpr QPoint placeTwips(6405, 3090);
// the folder box and the rules of the other kind are hidden, as is a choice never offered
[[maybe_unused]] const bool accessible
    = ShownAccessible::use("SettingsDialog", QAccessible::Dialog);
// The call runs while static objects are initialised; the constant only gives it a place to stand
// at namespace scope.
[[maybe_unused]] const bool accessibleFrames
    = ShownAccessible::use("CaptionFrame", QAccessible::Grouping);

} // namespace

// Plain functions wrapped as std::function, in the order of the struct's members, so a caller can
// hand the constructor others instead.
SettingsDialog::Dependencies SettingsDialog::Dependencies::real()
{
    return { &BrowseForFolder, &QDesktopServices::openUrl };
}

// The record, the store and the floating window are held by reference or bare pointer and not
// owned, so they must outlive the dialog. The binding is a child object and goes with the dialog.
SettingsDialog::SettingsDialog(SettingsRecord &record, SettingsStore &store,
    QWidget *floatingWindow, Dependencies dependencies)
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
    , m_record(record)
    , m_store(store)
    , m_floatingWindow(floatingWindow)
    , m_dependencies(std::move(dependencies))
    , m_binding(new SettingsBinding(record, this))
{
    setWindowTitle(tr("Tolvane Download"));
    // Child controls inherit this font unless they are given their own, as Frame2 is.
    setFont(QFont(QStringLiteral("Arial"), 9));
    // only ever hidden: closing it must not end the program
    setAttribute(Qt::WA_QuitOnClose, false);
    // Read once, so that size and place are converted at the same scale.
    const qreal dpi = Twips::dotsPerInch(this);
    resize(Twips::toPixels(windowTwips.width(), dpi), Twips::toPixels(windowTwips.height(), dpi));
    // the fixed place suits a large screen; on a small or scaled one part of the dialog would
    // lie beyond its edge
    move(WindowPlace::onScreens(QRect(Twips::toPixels(placeTwips.x(), dpi),
                                    Twips::toPixels(placeTwips.y(), dpi), width(), height()),
        WindowPlace::availableScreenAreas()));

    createCaptureKind();
    createTextRules();
    createPictureNaming();
    createCommands();
    nameControls();
    // as "Cancel" does
    leaveOnEscape(*this, [this] { cancel(); });
    // the folder and number boxes are single-line boxes: a line break never gets in
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setValidator(new SingleLineValidator(box));

    // The connection below hears later changes only, so the first layout is applied by hand, once
    // the controls it shows and hides exist.
    applyCaptureLayout();
    connect(&m_record, &SettingsRecord::changed, this, [this](Setting setting) {
        if (setting == Setting::CaptureKind)
            applyCaptureLayout();
    });
}

void SettingsDialog::createCaptureKind()
{
    auto *Frame1
        = Twips::addControl<CaptionFrame>(this, "Frame1", tr("What Grab"), { 120, 0, 4095, 555 });
    auto *kind = new QButtonGroup(this);
    // Each button's id is its option code, so checking "Text" makes the binding store 2 in the
    // record.
    kind->addButton(
        Twips::addControl<QRadioButton>(Frame1, "Option1", tr("Image"), { 315, 240, 1020, 240 }),
        int(CaptureKind::Picture));
    kind->addButton(
        Twips::addControl<QRadioButton>(Frame1, "Option2", tr("Text"), { 1515, 240, 780, 240 }),
        int(CaptureKind::Text));
    // Binding comes after the buttons are added: it shows the record's code at once, and a code
    // whose button is not yet in the group would leave nothing checked. A new record holds 2 here,
    // which checks Option2.
    m_binding->bind(kind, Setting::CaptureKind);

    Twips::addControl<QLabel>(this, "Label1", tr("Save location"), { 240, 720, 1155, 255 });
    m_textFolder = Twips::addControl<QLineEdit>(this, "Text1", QString(), { 1440, 720, 1785, 270 });
    // Takes the same rectangle as the text folder's box, since applyCaptureLayout shows just one
    // of the two.
    m_pictureFolder
        = Twips::addControl<QLineEdit>(this, "Text6", QString(), { 1440, 720, 1785, 270 });
    m_browseTextFolder
        = Twips::addControl<QPushButton>(this, "Command1", tr("Browse"), { 3360, 720, 765, 345 });
    m_browsePictureFolder
        = Twips::addControl<QPushButton>(this, "Command4", tr("Browse"), { 3240, 600, 885, 495 });
    // a folder longer than the box can still be read in full
    connect(m_textFolder, &QLineEdit::textChanged, m_textFolder, &QLineEdit::setToolTip);
    // The tool tip is connected before this call, because bind fills the box from the record and
    // that first text must reach the tool tip too.
    m_binding->bind(m_textFolder, Setting::TextFolder);
    m_binding->bind(m_pictureFolder, Setting::PictureFolder);
    connect(
        m_browseTextFolder, &QPushButton::clicked, this, [this] { browse(Setting::TextFolder); });
    connect(m_browsePictureFolder, &QPushButton::clicked, this,
        [this] { browse(Setting::PictureFolder); });
}

void SettingsDialog::createTextRules()
{
    // Parent of both inner frames, so hiding this one frame hides the text rules, the save choice
    // and the "?" together.
    m_saveRules = Twips::addControl<CaptionFrame>(
        this, "Frame4", tr("Save Rules"), { 120, 1080, 4080, 1950 });

    auto *Frame5 = Twips::addControl<CaptionFrame>(
        m_saveRules, "Frame5", tr("Save Rules"), { 240, 240, 3645, 1110 });
    auto *name = new QButtonGroup(this);
    auto *Option8 = Twips::addControl<QRadioButton>(
        Frame5, "Option8", tr("Take the first line"), { 3360, 240, 2280, 210 });
    // never offered, but a set.ini that asks for first-line names still gets them
    Option8->hide();
    // Staying in the group although hidden gives code 1 a button to check, which unchecks the two
    // visible ones. Without it the binding would find no button for 1 and leave another rule
    // looking chosen.
    name->addButton(Option8, int(TextRule::FirstLine));
    name->addButton(Twips::addControl<QRadioButton>(
                        Frame5, "Option9", tr("Top X-word"), { 240, 360, 1335, 210 }),
        int(TextRule::FirstChars));
    name->addButton(Twips::addControl<QRadioButton>(Frame5, "Option10",
                        tr("Crawl time(Accurate to seconds)"), { 240, 780, 3195, 210 }),
        int(TextRule::CaptureTime));
    m_binding->bind(name, Setting::TextRule);
    Twips::addControl<QLabel>(Frame5, "Label4", tr("X="), { 1560, 360, 315, 195 });
    m_binding->bind(
        Twips::addControl<QLineEdit>(Frame5, "Text4", QString(), { 1800, 360, 855, 270 }),
        Setting::FirstCharsCount);

    auto *Frame6 = Twips::addControl<CaptionFrame>(
        m_saveRules, "Frame6", tr("Save"), { 180, 1320, 3705, 585 });
    auto *save = new QButtonGroup(this);
    save->addButton(Twips::addControl<QRadioButton>(
                        Frame6, "Option11", tr("Manually Save"), { 120, 225, 1500, 285 }),
        int(SaveMode::Manual));
    save->addButton(Twips::addControl<QRadioButton>(
                        Frame6, "Option12", tr("AutoSave"), { 1800, 240, 1260, 255 }),
        int(SaveMode::Automatic));
    m_binding->bind(save, Setting::SaveMode);
    m_help = Twips::addControl<BlueLinkLabel>(Frame6, "Label5", tr("?"), { 3360, 270, 195, 210 });
    // Starts from the label's own font, so that family and size stay and only the weight changes.
    QFont bold = m_help->font();
    bold.setBold(true);
    m_help->setFont(bold);
    m_help->setCursor(Qt::WhatsThisCursor);
    connect(m_help, &BlueLinkLabel::clicked, this, &SettingsDialog::showHelp);
}

// The frame starts 3960 twips down, below the first height of 3465. To show all of it the window
// must grow to 9000 by 5910 twips, which is 600 by 394 pixels at 96 dots per inch.
void SettingsDialog::createPictureNaming()
{
    // lies below and right of the first size; the user enlarges the window to reach it
    auto *Frame2 = Twips::addControl<CaptionFrame>(
        this, "Frame2", tr("图片命名规则"), { 4680, 3960, 4320, 1950 });
    // Set on the frame, it also reaches the controls inside, in place of the window's Arial.
    Frame2->setFont(QFont(QStringLiteral("宋体"), 9));

    auto *rule = new QButtonGroup(this);
    rule->addButton(Twips::addControl<QRadioButton>(
                        Frame2, "Option3", tr("抓取时间（精确到秒）"), { 240, 255, 2250, 255 }),
        int(PictureRule::CaptureTime));
    rule->addButton(
        Twips::addControl<QRadioButton>(Frame2, "Option4", tr("顺序数字"), { 240, 555, 1140, 270 }),
        int(PictureRule::RunningNumber));
    rule->addButton(Twips::addControl<QRadioButton>(
                        Frame2, "Option7", tr("随机字母和随机数字混合"), { 240, 1575, 2370, 315 }),
        int(PictureRule::Random));
    // A code outside 1 to 3 has no button here, so the binding would leave the checked one as it
    // is.
    m_binding->bind(rule, Setting::PictureRule);

    Twips::addControl<QLabel>(Frame2, "Label2", tr("起始"), { 1365, 585, 405, 195 });
    // The number travels as text, so leading zeros survive: the built-in start shows as 00001, not
    // 1.
    m_binding->bind(
        Twips::addControl<QLineEdit>(Frame2, "Text2", QString(), { 1845, 555, 630, 270 }),
        Setting::RunningNumberStart);
    Twips::addControl<QLabel>(Frame2, "Label3", tr("截至"), { 2535, 585, 405, 225 });
    m_binding->bind(
        Twips::addControl<QLineEdit>(Frame2, "Text3", QString(), { 2970, 555, 840, 270 }),
        Setting::RunningNumberLast);

    auto *Frame3 = Twips::addControl<CaptionFrame>(
        Frame2, "Frame3", tr("超过最大数字时"), { 660, 855, 2985, 690 });
    // A group of its own keeps this choice independent of the naming rule around it.
    auto *max = new QButtonGroup(this);
    max->addButton(
        Twips::addControl<QRadioButton>(Frame3, "Option5", tr("提示"), { 180, 270, 750, 255 }),
        int(OverflowChoice::Ask));
    max->addButton(Twips::addControl<QRadioButton>(
                       Frame3, "Option6", tr("从最小值开始循环"), { 1125, 270, 1770, 240 }),
        int(OverflowChoice::Wrap));
    m_binding->bind(max, Setting::Overflow);

    Twips::addControl<QLabel>(Frame2, "Label6", tr("长度"), { 2775, 1650, 375, 195 });
    m_binding->bind(
        Twips::addControl<QLineEdit>(Frame2, "Text5", QString(), { 3150, 1605, 960, 270 }),
        Setting::RandomNameLength);
}

void SettingsDialog::createCommands()
{
    m_homeLink
        = Twips::addControl<BlueLinkLabel>(this, "Label7", tr("Home"), { 120, 3120, 495, 255 });
    m_faqLink
        = Twips::addControl<BlueLinkLabel>(this, "Label8", tr("FAQ"), { 840, 3120, 375, 255 });
    m_ok = Twips::addControl<QPushButton>(this, "Command2", tr("OK"), { 2520, 3120, 735, 270 });
    m_cancel
        = Twips::addControl<QPushButton>(this, "Command3", tr("Cancel"), { 3480, 3120, 735, 270 });
    // The address is asked for at each click, not when the dialog is built.
    connect(m_homeLink, &BlueLinkLabel::clicked, this, [this] { openPage(MakerSite::homePage()); });
    connect(m_faqLink, &BlueLinkLabel::clicked, this, [this] { openPage(MakerSite::faqPage()); });
    connect(m_ok, &QPushButton::clicked, this, &SettingsDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &SettingsDialog::cancel);
}

// Needs the create steps done: the names looked up here must match those passed to addControl, and
// a control renamed there must be renamed here.
void SettingsDialog::nameControls()
{
    // each number box is named by the label before it, which is also its caption in the layout
    const std::pair<const char *, const char *> buddies[] = { { "Label4", "Text4" },
        { "Label2", "Text2" }, { "Label3", "Text3" }, { "Label6", "Text5" } };
    // The pairs follow the layout, not the numbers: Label6 belongs to Text5. A label's buddy takes
    // its accessible name from the label.
    for (const auto &[label, box] : buddies)
        findChild<QLabel *>(QLatin1String(label))
            ->setBuddy(findChild<QLineEdit *>(QLatin1String(box)));
    findChild<QLineEdit *>(QStringLiteral("Text4"))
        ->setAccessibleDescription(
            tr("How many of the first characters of a text make its file name"));
    // the folder, not its tool tip, which repeats the folder
    m_textFolder->setAccessibleDescription(tr("Texts are saved in this folder"));
    m_pictureFolder->setAccessibleDescription(tr("Pictures are saved in this folder"));
    // Both buttons read "Browse", so only the descriptions tell them apart for a screen reader.
    m_browseTextFolder->setAccessibleDescription(tr("Choose the folder for texts"));
    m_browsePictureFolder->setAccessibleDescription(tr("Choose the folder for pictures"));
    // The caption is a lone question mark, which says little when read aloud.
    m_help->setAccessibleName(tr("Help"));
    m_help->setAccessibleDescription(tr("How texts are saved"));
    // Tab goes through the dialog from top to bottom: the links and buttons at the foot of its
    // first size come before the picture naming frame below them
    setTabOrder(m_help, m_homeLink);
    // Each call puts its second control right behind its first, so the chain is built from front
    // to back.
    setTabOrder(m_homeLink, m_faqLink);
    setTabOrder(m_faqLink, m_ok);
    setTabOrder(m_ok, m_cancel);
}

// The pieces join into one string, which is also the key for its translation: changing any
// character, even a space or line break, loses the translated text.
QString SettingsDialog::helpText()
{
    return tr("  Is automatically saved each time you drag text into a floating "
              "window to save time\r\n"
              " Manually save means that the program will accumulate every time you "
              "drag over the text until\r\n"
              "You right-click and choose ~save~ in the menu command");
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // nothing is saved or reloaded: the record keeps the edits
    QWidget::closeEvent(event);
    // The window is hidden only after this handler returns, so a directly connected slot still
    // finds it visible.
    emit closed();
}

// Any code but 1 counts as text, in line with the two-way rule for codes.
void SettingsDialog::applyCaptureLayout()
{
    // the folder box of the chosen kind sits under "Save location"; text rules only for text
    const bool text = m_record.captureKind() != CaptureKind::Picture;
    m_textFolder->setVisible(text);
    m_browseTextFolder->setVisible(text);
    m_saveRules->setVisible(text);
    m_pictureFolder->setVisible(!text);
    m_browsePictureFolder->setVisible(!text);
    // One label serves both boxes, so its buddy must move to the visible one.
    findChild<QLabel *>(QStringLiteral("Label1"))->setBuddy(text ? m_textFolder : m_pictureFolder);
}

void SettingsDialog::browse(Setting folder)
{
    // The choice goes into the record, not the box; the record's signal then makes the binding
    // show it.
    m_dependencies.pickFolder(tr("Please select a directory:"), m_record.text(folder),
        [dialog = QPointer(this), folder](const QString &chosen) {
            // The answer may come after the dialog is destroyed, when the guarded pointer is null.
            // An empty answer must not wipe the folder already set.
            if (dialog && !chosen.isEmpty())
                dialog->m_record.setText(folder, chosen);
        });
}

// Nothing is gathered from the controls first, as their edits are already in the record.
void SettingsDialog::confirm()
{
    m_store.save(m_floatingWindow);
    close();
}

// No copy of the values is taken at opening: the store's load is the whole undo, and each value it
// alters reaches its control through the record's signal.
void SettingsDialog::cancel()
{
    m_store.load(m_floatingWindow);
    close();
}

void SettingsDialog::showHelp()
{
    auto *help
        = new QMessageBox(QMessageBox::Information, tr("help"), helpText(), QMessageBox::Ok, this);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->open();
}

void SettingsDialog::openPage(const QUrl &page)
{
    // what the browser makes of the address is the system's affair
    m_dependencies.openUrl(page);
}
