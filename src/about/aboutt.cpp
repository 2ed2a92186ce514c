#include "aboutt.h"

#include "AboutDecoration.h"
#include "BlueLinkLabel.h"
#include "BodyFetch.h"
#include "BuildInfo.h"
#include "DrawnPicture.h"
#include "MakerSite.h"
#include "Twips.h"
#include "VersionCheck.h"
#include "WrappingButton.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

aboutt::Dependencies aboutt::Dependencies::real()
{
    return { VersionCheck::siteUrl(), BodyFetch::defaultTimeout,
        QCoreApplication::applicationDirPath(), &QDesktopServices::openUrl };
}

aboutt *aboutt::open(QWidget *parent, Dependencies dependencies)
{
    static QPointer<aboutt> window;
    // A closed window is hidden at once but deleted only when control returns to the event loop.
    if (!window || window->isHidden())
        window = new aboutt(parent, std::move(dependencies));
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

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
    Label666->setAutoFillBackground(true);
    QPalette resultPalette = Label666->palette();
    resultPalette.setColor(QPalette::Window, QColor(192, 231, 228));
    Label666->setPalette(resultPalette);
    kestrup->setObjectName(QStringLiteral("kestrup"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Labelx->setObjectName(QStringLiteral("Labelx"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    placeControls();

    m_versionCheck->setTimeout(m_dependencies.timeout);
    connect(m_versionCheck, &BodyFetch::fetched, this, [this](const QByteArray &body) {
        vnew = VersionCheck::announced(body);
        showCheckResult();
    });
    // A failed fetch leaves vnew empty, so it reads as a new version.
    connect(m_versionCheck, &BodyFetch::failed, this, &aboutt::showCheckResult);
    connect(kestrup, &QPushButton::clicked, this, &aboutt::startUpdater);
    connect(Label3, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::homePage()); });
    connect(Labelx, &BlueLinkLabel::clicked, this,
        [this] { m_dependencies.openUrl(MakerSite::faqPage()); });

    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &aboutt::check);
    Timer1->start();
}

void aboutt::placeControls()
{
    const qreal dpi = Twips::dotsPerInch(this);
    resize(Twips::toPixels(4605, dpi), Twips::toPixels(2580, dpi));
    Twips::place(Image1, { 360, 120, 720, 720 });
    Twips::place(Label1, { 1200, 240, 2655, 495 });
    Twips::place(Label2, { 480, 1080, 3735, 255 });
    Twips::place(Label666, { 360, 1560, 2895, 375 });
    Twips::place(kestrup, { 3360, 1560, 1215, 615 });
    Twips::place(Label3, { 360, 2280, 615, 255 });
    Twips::place(Labelx, { 1080, 2280, 495, 255 });
}

void aboutt::check()
{
    // Stopped before the fetch, which may take up to its time-out: one check per window.
    Timer1->stop();
    m_versionCheck->start();
}

void aboutt::showCheckResult()
{
    const bool latest = VersionCheck::isLatest(vnew, vold);
    Label666->setText(latest ? QStringLiteral("your version is the latest version")
                             : QStringLiteral("Found a new version"));
    kestrup->setEnabled(!latest);
}

void aboutt::startUpdater()
{
    const QString program = QDir(m_dependencies.programFolder).filePath(QStringLiteral("kestrup"));
    if (QProcess::startDetached(program, {}))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tolvane Download"),
        QStringLiteral("The updater could not be started:\n%1")
            .arg(QDir::toNativeSeparators(program)),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
