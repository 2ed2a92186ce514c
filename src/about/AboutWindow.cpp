/*
 * Builds the about window and runs its version check. The constructor lays out the controls,
 * connects the fetch, the button and the links, and starts a timer; its time-out starts the fetch,
 * whose outcome reaches showCheckResult as one of three results. That sets the text and decides
 * whether the updater can be started. The version address, time-out, program folder and browser
 * call come from m_dependencies.
 */
#include "about/AboutWindow.h"

#include "about/AboutDecoration.h"
#include "about/VersionCheck.h"
#include "about/WrappingButton.h"
#include "shared/BlueLinkLabel.h"
#include "shared/BodyFetch.h"
#include "shared/BuildInfo.h"
#include "shared/DrawnPicture.h"
#include "shared/EscapeKey.h"
#include "shared/MakerSite.h"
#include "shared/ShownAccessible.h"
#include "shared/Twips.h"
#include "shared/WindowSystem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {

// the picture is a decoration, and the check's result is read once it says something
[[maybe_unused]] const bool accessible = ShownAccessible::use("AboutWindow", QAccessible::Window);

} // namespace

AboutWindow::Dependencies AboutWindow::Dependencies::real()
{
    // The values follow the order of the struct's fields, so a field moved or inserted there has
    // to be matched here.
    return { VersionCheck::siteUrl(), BodyFetch::defaultTimeout,
        QCoreApplication::applicationDirPath(), &QDesktopServices::openUrl, BuildInfo::selfUpdate };
}

AboutWindow *AboutWindow::open(QWidget *parent, Dependencies dependencies)
{
    // Turns null by itself when the window is destroyed. The lambda below moves dependencies out,
    // so it may run only once per call.
    static QPointer<AboutWindow> window;
    return &WindowSystem::openOnce(
        window, [&] { return new AboutWindow(parent, std::move(dependencies)); });
}

// m_dependencies is declared before m_versionCheck and so is filled first; the fetch takes its
// address from the member because the parameter has been moved from by then.
AboutWindow::AboutWindow(QWidget *parent, Dependencies dependencies)
    : QWidget(parent, Qt::Window)
    , m_dependencies(std::move(dependencies))
    , m_versionCheck(new BodyFetch(m_dependencies.versionUrl, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(
        tr("About Tolvane Download          V %1").arg(QLatin1String(BuildInfo::version)));
    // Set before addControls, which copies this font and enlarges it for the program's name.
    setFont(QFont(QStringLiteral("Arial"), 9));
    addControls();
    leaveOnEscape(*this);
    m_checkDelay = new QTimer(this);
    m_checkDelay->setObjectName(QStringLiteral("Timer1"));

    m_versionCheck->setTimeout(m_dependencies.timeout);
    // An unreadable body counts as a failed fetch: a portal's page of 2000 bytes exceeds judge's
    // limit of 64, gives Unreadable and shows Failed, not a new version.
    connect(m_versionCheck, &BodyFetch::fetched, this, [this](const QByteArray &body) {
        switch (VersionCheck::judge(body, QLatin1String(BuildInfo::version))) {
        case VersionCheck::Verdict::Newer:
            showCheckResult(CheckResult::NewVersion);
            return;
        case VersionCheck::Verdict::NotNewer:
            showCheckResult(CheckResult::Latest);
            return;
        case VersionCheck::Verdict::Unreadable:
            showCheckResult(CheckResult::Failed);
            return;
        }
    });
    connect(
        m_versionCheck, &BodyFetch::failed, this, [this] { showCheckResult(CheckResult::Failed); });
    connect(m_updaterButton, &QPushButton::clicked, this, &AboutWindow::startUpdater);
    connect(m_homeLink, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::homePage()); });
    connect(m_faqLink, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::faqPage()); });

    // Started last, once the connections that its time-out leads to are in place. It would fire
    // every 600 ms if check did not stop it.
    m_checkDelay->setInterval(600);
    connect(m_checkDelay, &QTimer::timeout, this, &AboutWindow::check);
    m_checkDelay->start();
}

void AboutWindow::addControls()
{
    const qreal dpi = Twips::dotsPerInch(this);
    resize(Twips::toPixels(4605, dpi), Twips::toPixels(2580, dpi));

    m_picture = new DrawnPicture(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setDrawing(&aboutDecoration);
    m_picture->setScaledContents(true);
    // 720 twips are half an inch, 48 pixels at 96 dots per inch, which is the decoration's own
    // size.
    Twips::place(m_picture, { 360, 120, 720, 720 });

    m_nameLabel = Twips::addControl<QLabel>(
        this, "Label1", tr("Tolvane Download"), { 1200, 240, 2655, 495 });
    QFont nameFont = font();
    nameFont.setPointSizeF(14.25);
    m_nameLabel->setFont(nameFont);
    m_versionLabel = Twips::addControl<QLabel>(this, "Label2",
        tr("Version %1").arg(QLatin1String(BuildInfo::version)), { 480, 1080, 3735, 255 });
    m_checkResult
        = Twips::addControl<QLabel>(this, "Label666", QString(), { 360, 1560, 2895, 375 });
    m_checkResult->setAutoFillBackground(true);
    QPalette resultPalette = m_checkResult->palette();
    resultPalette.setColor(QPalette::Window, QColor(192, 231, 228));
    m_checkResult->setPalette(resultPalette);
    m_updaterButton = Twips::addControl<WrappingButton>(
        this, "kestrup", tr("Clike here kestrup"), { 3360, 1560, 1215, 615 });
    m_homeLink
        = Twips::addControl<BlueLinkLabel>(this, "Label3", tr("Home"), { 360, 2280, 615, 255 });
    m_faqLink
        = Twips::addControl<BlueLinkLabel>(this, "Labelx", tr("FAQ"), { 1080, 2280, 495, 255 });

    if (!m_dependencies.offerUpdater) {
        // a line of its own below the links
        resize(width(), Twips::toPixels(2955, dpi));
        // The note reaches from 2580 to 2835 twips, below the usual window height of 2580, hence
        // the resize to 2955.
        m_packageNote = Twips::addControl<QLabel>(this, "packageNote",
            tr("Updates come through the package manager"), { 360, 2580, 4215, 255 });
        m_updaterButton->setEnabled(false);
    }
}

void AboutWindow::check()
{
    // Stopped before the fetch, which may take up to its time-out: one check per window.
    m_checkDelay->stop();
    m_versionCheck->start();
}

void AboutWindow::showCheckResult(CheckResult result)
{
    switch (result) {
    case CheckResult::Latest:
        m_checkResult->setText(tr("your version is the latest version"));
        break;
    case CheckResult::NewVersion:
        m_checkResult->setText(tr("Found a new version"));
        break;
    case CheckResult::Failed:
        // an offline user is not told that a new version is out; the updater may still know
        m_checkResult->setText(tr("Could not check for a new version"));
        break;
    }
    // offerUpdater is tested again because enabling the button on the result alone would undo what
    // addControls disabled. With an updater on offer, NewVersion and Failed enable it and Latest
    // disables it.
    m_updaterButton->setEnabled(m_dependencies.offerUpdater && result != CheckResult::Latest);
}

void AboutWindow::startUpdater()
{
    const QString program = QDir(m_dependencies.programFolder).filePath(QStringLiteral("kestrup"));
    if (QProcess::startDetached(program, {}))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Tolvane Download"),
        tr("The updater could not be started:\n%1").arg(QDir::toNativeSeparators(program)),
        QMessageBox::Ok, this);
    // The box is opened without waiting, so it lives on the heap and deletes itself when closed;
    // as the window's child it also goes if the window is destroyed first.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
