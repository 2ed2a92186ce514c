/*
 * Opens the real windows, walks the tree that Qt offers to assistive technology and checks what it
 * finds there. tree() copies the elements of a shown window into a list, checkElements() applies
 * the rules that hold for every window, and checkNames() looks for the names of the current row.
 * The row's tag is also its locale: init() installs that translation before the slot makes its
 * window, since the windows are made in the language then in place. Two slots without a table
 * check the order of the Tab key and the keyboard use of a link.
 */
#include "about/AboutWindow.h"
#include "app/MenuWindows.h"
#include "capture/ContextMenu.h"
#include "capture/FloatingWindow.h"
#include "settings/SettingsDialog.h"
#include "shared/BuildInfo.h"
#include "shared/Translation.h"
#include "updater/ProgressBar.h"
#include "updater/UpdaterWindow.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// What a screen reader meets of one element.
struct Element
{
    QAccessible::Role role;
    // The state at the moment of the walk; it does not follow later changes of the element.
    QAccessible::State state;
    QString name;
    QString description;
    // Not owned, and null where no QObject stands behind the element, so test it before use.
    QObject *object;
};

// Walks depth first and appends a node before its children, so the root is always the first entry
// of the list. A child index for which Qt returns null is skipped, not recorded.
void collect(QAccessibleInterface *node, QList<Element> &elements)
{
    elements.append({ node->role(), node->state(), node->text(QAccessible::Name),
        node->text(QAccessible::Description), node->object() });
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface *child = node->child(index))
            collect(child, elements);
}

// The result is a snapshot: after a click that shows or hides something, call this again instead
// of using the old list.
QList<Element> tree(QObject *root)
{
    QList<Element> elements;
    collect(QAccessible::queryAccessibleInterface(root), elements);
    return elements;
}

QStringList names(const QList<Element> &elements)
{
    QStringList all;
    for (const Element &element : elements)
        all.append(element.name);
    return all;
}

QString describe(const Element &element)
{
    // Name and description go in through one arg() call. With two calls, a name that holds "%4"
    // would have the description put into it.
    return QStringLiteral("role %1, object %2, name \"%3\", description \"%4\"")
        .arg(int(element.role))
        .arg(element.object ? element.object->objectName() : QString())
        .arg(element.name, element.description);
}

// One Han character anywhere is enough for the first pattern. The second wants two ASCII letters
// in a row, so "X=" does not match and "FAQ" does.
const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));

// Every element shown is named, none is hidden, and each speaks the row's language: English
// without a Chinese character, Chinese wherever a Latin word appears (a lone letter such as
// the X of "X=" is a name, not English).
void checkElements(const QList<Element> &elements, const QString &locale)
{
    // An empty list would pass the loop below without a single check. As in the other helpers, a
    // failed QVERIFY returns from this function only: the test is marked as failed, but the slot
    // that called it goes on.
    QVERIFY(!elements.isEmpty());
    for (const Element &element : elements) {
        // Separators are left out before the name is asked for, as they are lines without text.
        if (element.role == QAccessible::Separator)
            continue;
        QVERIFY2(!element.name.trimmed().isEmpty(), qPrintable(describe(element)));
        // Visibility is asked twice because the two answers have different sources: the state the
        // accessibility layer reports, and the widget itself. An element without a widget, such as
        // a menu item, is judged by its state alone.
        QVERIFY2(
            !element.state.invisible, qPrintable(QStringLiteral("hidden: ") + describe(element)));
        if (const auto *widget = qobject_cast<const QWidget *>(element.object))
            QVERIFY2(
                widget->isVisible(), qPrintable(QStringLiteral("hidden: ") + describe(element)));
        for (const QString &text : { element.name, element.description }) {
            // Locale "C" matches neither test, and its rows may mix both languages, as the
            // settings dialog's row does. For zh_CN a text such as "Tolvane 下载" passes because it
            // has Han characters beside the Latin word, while a bare "Save" would fail. An empty
            // description passes in each locale.
            if (locale == QStringLiteral("en_US"))
                QVERIFY2(!text.contains(chinese), qPrintable(describe(element)));
            if (locale == QStringLiteral("zh_CN") && text.contains(latinWord))
                QVERIFY2(text.contains(chinese), qPrintable(describe(element)));
        }
    }
}

// Compares whole names, without regard to order or number: an element that is not in expected goes
// unnoticed unless absent lists it. A test that must rule out further elements has to count them
// too, as floatingWindow() does.
void checkNames(
    const QList<Element> &elements, const QStringList &expected, const QStringList &absent = {})
{
    const QStringList found = names(elements);
    for (const QString &name : expected)
        QVERIFY2(found.contains(name),
            qPrintable(
                QStringLiteral("no %1 among %2").arg(name, found.join(QStringLiteral(" | ")))));
    for (const QString &name : absent)
        QVERIFY2(!found.contains(name), qPrintable(QStringLiteral("exposed: ") + name));
}

void addLocaleColumns()
{
    QTest::addColumn<QString>("locale");
    // In a slot that fetches this column, the local variable hides the function names() above.
    QTest::addColumn<QStringList>("names");
}

QString version()
{
    // Taken from the build, so the expected titles follow a change of the version without an edit
    // of the tables.
    return QLatin1String(BuildInfo::version);
}

} // namespace

class tst_Accessibility final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void floatingWindow_data();
    void floatingWindow();
    void menu_data();
    void menu();
    void settingsDialog_data();
    void settingsDialog();
    void settingsTabOrderFollowsLayout();
    void linksAnswerTheKeyboard();
    void aboutWindow_data();
    void aboutWindow();
    void updater_data();
    void updater();

private:
    // The floating window, made after the row's translation is in place.
    FloatingWindow &makeFloatingWindow();
    // The settings dialog as the floating window's menu opens it.
    SettingsDialog &makeSettingsDialog();

    // One folder for the whole run: each floating window made here gets the same set.ini path in
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<FloatingWindow> m_floating;
    // Made from a reference to *m_floating, so it must go first. Being declared after it, it is
    // also destroyed before it when the test object ends.
    std::unique_ptr<MenuWindows> m_menuWindows;
};

void tst_Accessibility::init()
{
    QVERIFY(m_dir.isValid());
    // The tag is null in a slot without a table, which then runs in the C locale that cleanup()
    // left. In a slot with a table the tag must be a locale name, equal to the "locale" column,
    // because this function reads the tag and not the column.
    if (QTest::currentDataTag())
        Translation::install(QLocale(QString::fromLatin1(QTest::currentDataTag())));
}

void tst_Accessibility::cleanup()
{
    // The menu's windows refer to the floating window and are freed before it.
    m_menuWindows.reset();
    m_floating.reset();
    // Without this, a slot without a table would run in the language of the last row before it.
    Translation::install(QLocale::c());
}

FloatingWindow &tst_Accessibility::makeFloatingWindow()
{
    // A second call replaces the window, so what refers to the old one is dropped first.
    // References handed out by an earlier call are invalid from here on.
    m_menuWindows.reset();
    m_floating = std::make_unique<FloatingWindow>(m_dir.filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ m_dir.path(), m_dir.path() });
    m_floating->show();
    return *m_floating;
}

SettingsDialog &tst_Accessibility::makeSettingsDialog()
{
    // MenuWindows has to exist before the action is triggered, since the dialog is asked of it
    // afterwards. trigger() runs the connected slots before it returns, so the pointer is read
    // without a wait. The dialog is to be used only while m_menuWindows is in place.
    m_menuWindows = std::make_unique<MenuWindows>(makeFloatingWindow());
    m_floating->menu()->settings()->trigger();
    return *m_menuWindows->settingsDialog();
}

void tst_Accessibility::floatingWindow_data()
{
    addLocaleColumns();
    QTest::newRow("C") << QStringLiteral("C")
                       << QStringList{ QStringLiteral("Drop text or pictures here"),
                              QStringLiteral("Menu — drag to move") };
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{ QStringLiteral("Drop text or pictures here"),
                                  QStringLiteral("Menu — drag to move") };
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                           << QStringList{ QStringLiteral("把文字或图片拖放到这里"),
                                  QStringLiteral("菜单——拖动以移动") };
}

void tst_Accessibility::floatingWindow()
{
    // The translation is already in place here; locale only tells checkElements() which language
    // to demand.
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    FloatingWindow &window = makeFloatingWindow();
    // the working controls the download window reads exist, hidden, but are not exposed
    window.addressField();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken after the window is exposed, as checkElements() rejects widgets that are not visible
    // yet.
    const QList<Element> elements = tree(&window);
    checkElements(elements, locale);
    checkNames(elements, names, { QStringLiteral("Command1") });
    // the window, its drop target and its handle: nothing else
    QCOMPARE(elements.size(), 3);
    // The first entry is the root of the walk, here the floating window itself.
    QCOMPARE(elements.first().role, QAccessible::Window);
}

void tst_Accessibility::menu_data()
{
    addLocaleColumns();
    QTest::newRow("C") << QStringLiteral("C")
                       << QStringList{ QStringLiteral("text"), QStringLiteral("image"),
                              QStringLiteral("settings"), QStringLiteral("save"),
                              QStringLiteral("About Tolvane"), QStringLiteral("exit") };
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{ QStringLiteral("Text"), QStringLiteral("Pictures"),
                                  QStringLiteral("Settings"), QStringLiteral("Save"),
                                  QStringLiteral("About Tolvane"), QStringLiteral("Exit") };
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                           << QStringList{ QStringLiteral("文字"), QStringLiteral("图片"),
                                  QStringLiteral("设置"), QStringLiteral("保存"),
                                  QStringLiteral("关于 Tolvane"), QStringLiteral("退出") };
}

void tst_Accessibility::menu()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    ContextMenu *menu = makeFloatingWindow().menu();
    // popup() returns at once, where exec() would keep the test inside the menu's own event loop.
    menu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QList<Element> elements = tree(menu);
    checkElements(elements, locale);
    checkNames(elements, names);
    // mid(1) leaves out the menu itself, which is the first entry and has another role than its
    // items.
    for (const Element &item : elements.mid(1))
        QVERIFY(item.role == QAccessible::MenuItem || item.role == QAccessible::Separator);
    menu->hide();
}

void tst_Accessibility::settingsDialog_data()
{
    addLocaleColumns();
    // the number and folder boxes, named by their labels: Text1, Text4, Text2, Text3, Text5
    QTest::addColumn<QStringList>("boxes");
    // A text that must not occur anywhere in the tree; the slot passes it to checkNames() as the
    // absent name.
    QTest::addColumn<QString>("neverOffered");
    // This row expects English and Chinese side by side, which is why checkElements() asks nothing
    // about the language in the C locale.
    QTest::newRow("C")
        << QStringLiteral("C")
        << QStringList{ QStringLiteral("What Grab"), QStringLiteral("Image"),
               QStringLiteral("Text"), QStringLiteral("Browse"), QStringLiteral("Save Rules"),
               QStringLiteral("Top X-word"), QStringLiteral("Crawl time(Accurate to seconds)"),
               QStringLiteral("Manually Save"), QStringLiteral("AutoSave"),
               QStringLiteral("图片命名规则"), QStringLiteral("抓取时间（精确到秒）"),
               QStringLiteral("顺序数字"), QStringLiteral("随机字母和随机数字混合"),
               QStringLiteral("超过最大数字时"), QStringLiteral("提示"),
               QStringLiteral("从最小值开始循环"), QStringLiteral("Home"), QStringLiteral("FAQ"),
               QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Tolvane Download") }
        << QStringList{ QStringLiteral("Save location"), QStringLiteral("X="),
               QStringLiteral("起始"), QStringLiteral("截至"), QStringLiteral("长度") }
        << QStringLiteral("Take the first line");
    QTest::newRow("en_US")
        << QStringLiteral("en_US")
        << QStringList{ QStringLiteral("What to capture"), QStringLiteral("Pictures"),
               QStringLiteral("Text"), QStringLiteral("Browse"), QStringLiteral("Saving rules"),
               QStringLiteral("First X characters"), QStringLiteral("Capture time (to the second)"),
               QStringLiteral("Manual"), QStringLiteral("Automatic"),
               QStringLiteral("Picture naming rule"), QStringLiteral("Numbers"),
               QStringLiteral("Random letters and digits"),
               QStringLiteral("Past the largest number"), QStringLiteral("Ask"),
               QStringLiteral("Wrap around"), QStringLiteral("Home"), QStringLiteral("FAQ"),
               QStringLiteral("Help"), QStringLiteral("OK"), QStringLiteral("Cancel"),
               QStringLiteral("Tolvane Download") }
        << QStringList{ QStringLiteral("Save location"), QStringLiteral("X="),
               QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Length") }
        << QStringLiteral("The first line");
    // The lists need not be complete: this one leaves out the choice of random letters and digits,
    // which both rows above ask for.
    QTest::newRow("zh_CN")
        << QStringLiteral("zh_CN")
        << QStringList{ QStringLiteral("抓取内容"), QStringLiteral("图片"), QStringLiteral("文字"),
               QStringLiteral("浏览"), QStringLiteral("保存规则"), QStringLiteral("前 X 个字"),
               QStringLiteral("抓取时间（精确到秒）"), QStringLiteral("手动保存"),
               QStringLiteral("自动保存"), QStringLiteral("图片命名规则"),
               QStringLiteral("顺序数字"), QStringLiteral("从最小值开始循环"),
               QStringLiteral("主页"), QStringLiteral("问答"), QStringLiteral("帮助"),
               QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("Tolvane 下载") }
        << QStringList{ QStringLiteral("保存位置"), QStringLiteral("X="), QStringLiteral("起始"),
               QStringLiteral("截至"), QStringLiteral("长度") }
        << QStringLiteral("取第一行");
}

// Checks the dialog in both of its kinds: first the text kind, with the full list of names and the
// five boxes, then the picture kind, where another folder box takes the place of the first.
void tst_Accessibility::settingsDialog()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    QFETCH(QStringList, boxes);
    QFETCH(QString, neverOffered);
    SettingsDialog &dialog = makeSettingsDialog();
    // the text kind, whose folder box and rules frame are shown
    dialog.findChild<QAbstractButton *>(QStringLiteral("Option2"))->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<Element> elements = tree(&dialog);
    checkElements(elements, locale);
    checkNames(elements, names, { neverOffered });

    // Same order as the "boxes" column: entry 0 is the name of Text1, entry 1 that of Text4, and
    // so on. A row may not hold more entries than this array, because the loop runs over the row.
    const char *boxNames[] = { "Text1", "Text4", "Text2", "Text3", "Text5" };
    for (qsizetype index = 0; index < boxes.size(); ++index) {
        auto *box = dialog.findChild<QLineEdit *>(QLatin1String(boxNames[index]));
        // Asks for the name a screen reader would speak. An edit box shows no caption of its own,
        // so the name has to come from its label.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), boxes.at(index));
    }
    // the picture kind's folder box takes the caption over
    dialog.findChild<QAbstractButton *>(QStringLiteral("Option1"))->click();
    auto *pictureFolder = dialog.findChild<QLineEdit *>(QStringLiteral("Text6"));
    // Makes sure that the click has switched the kind; the name of a box still hidden would prove
    // little.
    QVERIFY(pictureFolder->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(pictureFolder)->text(QAccessible::Name),
        boxes.first());
    // The tree is taken anew, since the first list describes the text kind.
    checkElements(tree(&dialog), locale);
}

// Follows the focus chain once around, keeps the widgets the Tab key would stop at, and then
// checks that the landmarks appear among them in the given order.
void tst_Accessibility::settingsTabOrderFollowsLayout()
{
    SettingsDialog &dialog = makeSettingsDialog();
    dialog.findChild<QAbstractButton *>(QStringLiteral("Option2"))->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList order;
    QWidget *widget = &dialog;
    do {
        // The chain is a ring, so starting at the dialog and going on until it comes up again
        // meets each widget once. The step comes before the test, hence do and not while.
        widget = widget->nextInFocusChain();
        // The chain also holds hidden widgets, widgets that take no focus by Tab, and possibly
        // those of other windows. The & binds tighter than &&, so the policy is masked before the
        // conditions are joined.
        if (widget->isVisible() && widget->focusPolicy() & Qt::TabFocus
            && widget->window() == &dialog)
            order.append(widget->objectName());
    } while (widget != &dialog);
    // top to bottom: the foot of the first size comes before the frame that lies below it
    const QStringList landmarks = { QStringLiteral("Option1"), QStringLiteral("Text1"),
        QStringLiteral("Command1"), QStringLiteral("Option9"), QStringLiteral("Text4"),
        QStringLiteral("Option11"), QStringLiteral("Label5"), QStringLiteral("Label7"),
        QStringLiteral("Label8"), QStringLiteral("Command2"), QStringLiteral("Command3"),
        QStringLiteral("Option3"), QStringLiteral("Text2"), QStringLiteral("Text3"),
        QStringLiteral("Option5"), QStringLiteral("Text5") };
    // Starts at -1 so that position 0 passes. A landmark missing from order gives -1 as well,
    // which is never greater than last, so the same check catches it. Other widgets may lie
    // between: positions 0, 2, 5 pass, while 0, 5, 2 fails at the third.
    qsizetype last = -1;
    for (const QString &name : landmarks) {
        const qsizetype at = order.indexOf(name);
        QVERIFY2(
            at > last, qPrintable(name + QStringLiteral(" out of order: ") + order.join(u' ')));
        last = at;
    }
}

void tst_Accessibility::linksAnswerTheKeyboard()
{
    // Declared before the window because the callback below writes to it by reference; the slot
    // waits at its end until the window is gone.
    QList<QUrl> opened;
    // Starts from the real dependencies and replaces two: the version is asked of a local address,
    // and links are recorded instead of opened in a browser.
    AboutWindow::Dependencies dependencies = AboutWindow::Dependencies::real();
    dependencies.versionUrl = QUrl(QStringLiteral("http://127.0.0.1:1/new.txt"));
    dependencies.openUrl = [&opened](const QUrl &url) {
        opened.append(url);
        return true;
    };
    QPointer<AboutWindow> window = AboutWindow::open(nullptr, dependencies);
    // Waits for the active window, not just an exposed one, since keyboard focus goes to a widget
    // of the active window.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *home = window->findChild<QLabel *>(QStringLiteral("Label3"));
    QVERIFY(home->focusPolicy() & Qt::TabFocus);
    home->setFocus();
    QTest::keyClick(home, Qt::Key_Return);
    QTest::keyClick(home, Qt::Key_Space);
    // One for Return and one for Space: a key that did nothing, or opened the page twice, would
    // change the sum.
    QCOMPARE(opened.size(), 2);
    // and a screen reader presses it as a link
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(home);
    QCOMPARE(link->role(), QAccessible::Link);
    // Goes through the accessibility interface without a key event, and has to end in the same
    // callback.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened.size(), 3);
    window->close();
    // The window deletes itself some time after close(), which the QPointer shows by turning null.
    QTRY_VERIFY(window.isNull());
}

void tst_Accessibility::aboutWindow_data()
{
    // The last name in each row is the result of a failed version check, so the slot has to wait
    // for that result before it takes the tree.
    addLocaleColumns();
    QTest::newRow("C")
        << QStringLiteral("C")
        << QStringList{ QStringLiteral("About Tolvane Download          V ") + version(),
               QStringLiteral("Tolvane Download"), QStringLiteral("Version ") + version(),
               QStringLiteral("Clike here kestrup"), QStringLiteral("Home"), QStringLiteral("FAQ"),
               QStringLiteral("Could not check for a new version") };
    QTest::newRow("en_US")
        << QStringLiteral("en_US")
        << QStringList{ QStringLiteral("About Tolvane Download, version ") + version(),
               QStringLiteral("Tolvane Download"), QStringLiteral("Version ") + version(),
               QStringLiteral("Click here to update"), QStringLiteral("Home"),
               QStringLiteral("FAQ"), QStringLiteral("Could not check for a new version") };
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                           << QStringList{ QStringLiteral("关于 Tolvane 下载，版本 ") + version(),
                                  QStringLiteral("Tolvane 下载"),
                                  QStringLiteral("版本 ") + version(),
                                  QStringLiteral("点击这里更新"), QStringLiteral("主页"),
                                  QStringLiteral("问答"), QStringLiteral("无法检查新版本") };
}

void tst_Accessibility::aboutWindow()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    AboutWindow::Dependencies dependencies = AboutWindow::Dependencies::real();
    // refused at once: the check's result is shown without waiting for a time-out
    dependencies.versionUrl = QUrl(QStringLiteral("http://127.0.0.1:1/new.txt"));
    dependencies.openUrl = [](const QUrl &) { return true; };
    QPointer<AboutWindow> window = AboutWindow::open(nullptr, dependencies);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *result = window->findChild<QLabel *>(QStringLiteral("Label666"));
    // 30 seconds is the upper bound; the wait ends as soon as the label has text. Without it the
    // label could still be empty and the names incomplete.
    QTRY_VERIFY_WITH_TIMEOUT(!result->text().isEmpty(), 30000);
    const QList<Element> elements = tree(window);
    checkElements(elements, locale);
    checkNames(elements, names);
    window->close();
    QTRY_VERIFY(window.isNull());
}

void tst_Accessibility::updater_data()
{
    // The text of the refusal is not in these rows; the slot adds it from the window itself.
    addLocaleColumns();
    QTest::newRow("C") << QStringLiteral("C")
                       << QStringList{ QStringLiteral("pellory kestrup"), QStringLiteral("Update"),
                              QStringLiteral("Pause"), QStringLiteral("Stop"),
                              QStringLiteral("Exit"), QStringLiteral("Download progress") };
    QTest::newRow("en_US") << QStringLiteral("en_US")
                           << QStringList{ QStringLiteral("pellory kestrup"),
                                  QStringLiteral("Update"), QStringLiteral("Pause"),
                                  QStringLiteral("Stop"), QStringLiteral("Exit"),
                                  QStringLiteral("Download progress") };
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN")
                           << QStringList{ QStringLiteral("pellory kestrup 更新程序"),
                                  QStringLiteral("更新"), QStringLiteral("暂停"),
                                  QStringLiteral("停止"), QStringLiteral("退出"),
                                  QStringLiteral("下载进度") };
}

void tst_Accessibility::updater()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    // The window lives on the stack and ends with the slot, so no close() is needed. The callback
    // at the end does nothing but report success.
    UpdaterWindow window({ QUrl(QStringLiteral("http://127.0.0.1:1/config.txt")), 5s, m_dir.path(),
        QByteArray(), QStringLiteral("1.0"), [](const QString &) { return true; } });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // the refusal, in the main text, once the site has not answered
    auto *mainText = window.findChild<QLabel *>(QStringLiteral("v"));
    QTRY_VERIFY_WITH_TIMEOUT(!mainText->text().isEmpty(), 30000);
    const QList<Element> elements = tree(&window);
    checkElements(elements, locale);
    // Reading the text from the label makes the check independent of its wording: what counts is
    // that the tree exposes what the window shows. Its language has been checked by
    // checkElements() already.
    checkNames(elements, names + QStringList{ mainText->text() });

    // the drawn bar is a progress bar that tells its value
    const auto isBar
        = [](const Element &element) { return element.role == QAccessible::ProgressBar; };
    QVERIFY(std::any_of(elements.begin(), elements.end(), isBar));
    auto *progress = window.findChild<ProgressBar *>(QStringLiteral("ProgressBar1"));
    // The value is set on the widget and read back through the accessibility interface, so a bar
    // that only draws its value would fail. With a maximum of 100, the value 42 must be told as
    // "42%".
    progress->setValue(42);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(progress);
    // Null for an element that offers no value, so it is checked before the calls below use it.
    QVERIFY(bar->valueInterface());
    QCOMPARE(bar->valueInterface()->currentValue().toDouble(), 42.0);
    QCOMPARE(bar->valueInterface()->maximumValue().toDouble(), 100.0);
    QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("42%"));
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
