/*
 * Shows the about window through open and deletes it after it is closed. The constructor creates,
 * names and styles the controls, has placeControls position them, then connects the signals and
 * starts Timer1. The time-out runs check, the fetch reports back, and showCheckResult turns the
 * outcome into a text and the updater button's state.
 */
#include "about/aboutt.h"

#include "about/AboutDecoration.h"
#include "about/VersionCheck.h"
#include "about/WrappingButton.h"
#include "shared/BlueLinkLabel.h"
#include "shared/BodyFetch.h"
#include "shared/BuildInfo.h"
#include "shared/DrawnPicture.h"
#include "shared/MakerSite.h"
#include "shared/Twips.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

aboutt::Dependencies aboutt::Dependencies::real()
{
    // applicationDirPath needs the application object, so this may be called only once that
    // exists.
    return { VersionCheck::siteUrl(), BodyFetch::defaultTimeout,
        QCoreApplication::applicationDirPath(), &QDesktopServices::openUrl, BuildInfo::selfUpdate };
}

aboutt *aboutt::open(QWidget *parent, Dependencies dependencies)
{
    // When a closed window is replaced below, its later deletion does not clear this pointer,
    // which by then names the new window. If a window is still showing, the dependencies passed in
    // go unused.
    static QPointer<aboutt> window;
    // A closed window is hidden at once but deleted only when control returns to the event loop.
    if (!window || window->isHidden())
        window = new aboutt(parent, std::move(dependencies));
    // Clears only the minimised bit, so a maximised window comes back maximised. A minimised
    // window does not count as hidden and so is restored here, not replaced.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Members are initialised in the order of their declaration, so m_dependencies has to be declared
// ahead of m_versionCheck, which reads its address from there.
aboutt::aboutt(QWidget *parent, Dependencies dependencies)
    : QWidget(parent, Qt::Window)
    , m_dependencies(std::move(dependencies))
    , m_versionCheck(new BodyFetch(m_dependencies.versionUrl, this))
    , Image1(new DrawnPicture(this))
    , Label1(new QLabel(QStringLiteral("Tolvane Download"), this))
    , Label2(new QLabel(QStringLiteral("Version ") + QLatin1String(BuildInfo::version), this))
    , Label666(new QLabel(this))
    , kestrup(new WrappingButton(QStringLiteral("Clike here kestrup"), this))
    , Label3(new BlueLinkLabel(QStringLiteral("Home"), this))
    , Labelx(new BlueLinkLabel(QStringLiteral("FAQ"), this))
    , Timer1(new QTimer(this))
    , vold(u'v' + QLatin1String(BuildInfo::version))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(
        QStringLiteral("About Tolvane Download          V ") + QLatin1String(BuildInfo::version));
    setFont(QFont(QStringLiteral("Arial"), 9));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setDrawing(&aboutDecoration);
    Image1->setScaledContents(true);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont nameFont = font();
    nameFont.setPointSizeF(14.25);
    Label1->setFont(nameFont);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label666->setObjectName(QStringLiteral("Label666"));
    // A label leaves its background to the parent unless told to fill it; without this the colour
    // set below would not show.
    Label666->setAutoFillBackground(true);
    QPalette resultPalette = Label666->palette();
    resultPalette.setColor(QPalette::Window, QColor(192, 231, 228));
    Label666->setPalette(resultPalette);
    kestrup->setObjectName(QStringLiteral("kestrup"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Labelx->setObjectName(QStringLiteral("Labelx"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Has to come before placeControls, which tests m_packageNote to choose the taller window.
    if (!m_dependencies.offerUpdater) {
        m_packageNote
            = new QLabel(QStringLiteral("Updates come through the package manager"), this);
        m_packageNote->setObjectName(QStringLiteral("packageNote"));
        kestrup->setEnabled(false);
    }
    placeControls();

    m_versionCheck->setTimeout(m_dependencies.timeout);
    connect(m_versionCheck, &BodyFetch::fetched, this, [this](const QByteArray &body) {
        vnew = VersionCheck::announced(body);
        showCheckResult(
            VersionCheck::isLatest(vnew, vold) ? CheckResult::Latest : CheckResult::NewVersion);
    });
    connect(
        m_versionCheck, &BodyFetch::failed, this, [this] { showCheckResult(CheckResult::Failed); });
    connect(kestrup, &QPushButton::clicked, this, &aboutt::startUpdater);
    connect(Label3, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::homePage()); });
    connect(Labelx, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::faqPage()); });

    // The timer repeats until check stops it.
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &aboutt::check);
    Timer1->start();
}

void aboutt::placeControls()
{
    const qreal dpi = Twips::dotsPerInch(this);
    // A twip is 1/1440 inch, so at 96 dots per inch 4605 × 2580 makes 307 × 172 pixels.
    resize(Twips::toPixels(4605, dpi), Twips::toPixels(2580, dpi));
    Twips::place(Image1, { 360, 120, 720, 720 });
    Twips::place(Label1, { 1200, 240, 2655, 495 });
    Twips::place(Label2, { 480, 1080, 3735, 255 });
    Twips::place(Label666, { 360, 1560, 2895, 375 });
    Twips::place(kestrup, { 3360, 1560, 1215, 615 });
    Twips::place(Label3, { 360, 2280, 615, 255 });
    Twips::place(Labelx, { 1080, 2280, 495, 255 });
    if (m_packageNote) {
        // a line of its own below the links
        resize(width(), Twips::toPixels(2955, dpi));
        Twips::place(m_packageNote, { 360, 2580, 4215, 255 });
    }
}

void aboutt::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the window; Shift+Escape, like other keys, goes on to QWidget.
    // Closing also deletes the window, but only later, so returning from here is still valid.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void aboutt::check()
{
    // Stopped before the fetch, which may take up to its time-out: one check per window.
    Timer1->stop();
    m_versionCheck->start();
}

void aboutt::showCheckResult(CheckResult result)
{
    switch (result) {
    case CheckResult::Latest:
        Label666->setText(QStringLiteral("your version is the latest version"));
        break;
    case CheckResult::NewVersion:
        Label666->setText(QStringLiteral("Found a new version"));
        break;
    case CheckResult::Failed:
        // an offline user is not told that a new version is out; the updater may still know
        Label666->setText(QStringLiteral("Could not check for a new version"));
        break;
    }
    // Until a result arrives the button keeps its state from the constructor: usable where an
    // updater is offered, disabled otherwise. A failed check leaves it usable.
    kestrup->setEnabled(m_dependencies.offerUpdater && result != CheckResult::Latest);
}

void aboutt::startUpdater()
{
    // With the absolute folder from real(), neither the working directory nor the search path
    // decides which program starts. The updater runs detached and so can outlive this program.
    const QString program = QDir(m_dependencies.programFolder).filePath(QStringLiteral("kestrup"));
    if (QProcess::startDetached(program, {}))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tolvane Download"),
        QStringLiteral("The updater could not be started:\n%1")
            .arg(QDir::toNativeSeparators(program)),
        QMessageBox::Ok, this);
    // open returns at once, so the box must outlive this method and delete itself on closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
