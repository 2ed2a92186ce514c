/*
 * Runs the updater's window from the first fetch to the start of the new program. A timer fetches
 * the configuration, its arrival fetches the signature, and UpdateOffer::check() then either fills
 * the labels and m_release or gives a reason that is shown with the update button disabled. A
 * click on that button hands the signed size and digest to the ResumableDownload, whose signals
 * bring progress and states back to the labels. When it finishes, UpdateLaunch compares the file
 * with m_release and starts it, and the window closes. No download begins until an accepted offer
 * has set m_release.
 */
#include "updater/UpdaterWindow.h"

#include "shared/BodyFetch.h"
#include "shared/BuildInfo.h"
#include "shared/EscapeKey.h"
#include "shared/MakerSite.h"
#include "shared/ProgramFolder.h"
#include "shared/ShownAccessible.h"
#include "shared/TopAndOpacity.h"
#include "shared/Twips.h"
#include "updater/ProgressBar.h"
#include "updater/UpdateConfig.h"
#include "updater/UpdateOffer.h"
#include "updater/UpdaterPictures.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// the background picture is a decoration, and the texts are read once the site's have come
[[maybe_unused]] const bool accessible = ShownAccessible::use("UpdaterWindow", QAccessible::Window);

// Beside the configuration file, as the maker's kestrup-sign writes it.
QUrl signatureUrl(const QUrl &configUrl)
{
    // Only the path grows, so a query stays behind it: /up/config.txt?x=1 becomes
    // /up/config.txt.sig?x=1.
    QUrl url = configUrl;
    url.setPath(configUrl.path() + QStringLiteral(".sig"));
    return url;
}

// The site's texts are never markup: rich text would let the network lay out anything, down to
// tables nested deep enough to overflow the stack.
QLabel *plainLabel(QWidget *parent, const char *objectName, const QRect &twips)
{
    auto *label = Twips::addControl<QLabel>(parent, objectName, {}, twips);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *labelWithBackground(
    QWidget *parent, const char *objectName, const QRect &twips, const QColor &colour)
{
    auto *label = plainLabel(parent, objectName, twips);
    // Without this the label would not paint its Window colour and the background picture would
    // show through.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

UpdaterWindow::Dependencies UpdaterWindow::Dependencies::real()
{
    // The values are matched by position, so their order must stay that of the members.
    // startDetached() lets the new program live on after this one closes, and takes the path
    // whole, so spaces in it do not split it.
    return { MakerSite::updaterConfig(), BodyFetch::defaultTimeout,
        programOrUserFolder(QStandardPaths::DownloadLocation), QByteArray(BuildInfo::publicKey),
        QString::fromLatin1(BuildInfo::version),
        [](const QString &program) { return QProcess::startDetached(program, {}); } };
}

QString UpdaterWindow::stateTextFor(ResumableDownload::State state)
{
    using State = ResumableDownload::State;
    switch (state) {
    case State::SendingRequest:
        return tr("发送请求...");
    case State::ReadingFileInfo:
        return tr("获取远程文件信息...");
    case State::ReceivingData:
        return tr("开始接收数据...");
    case State::Aborted:
        return tr("下载被终止...");
    case State::Stopped:
        return tr("停止下载");
    case State::Paused:
        return tr("暂停下载");
    case State::ConnectFailed:
        return tr("连接服务器失败");
    case State::SendFailed:
        return tr("发送请求失败");
    case State::Finished:
        return tr("下载完毕");
    case State::SavePathError:
        return tr("保存路径出错");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

QString UpdaterWindow::stateTextFor(int code)
{
    const auto state = ResumableDownload::stateForCode(code);
    return state ? stateTextFor(*state) : QString();
}

// m_launch and the two fetches read m_dependencies, not the moved-from parameter, so the class
// must declare m_dependencies before them. Sibling widgets stack in the order of their creation,
// so m_background likewise has to come before the controls that lie on it.
UpdaterWindow::UpdaterWindow(Dependencies dependencies, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_dependencies(std::move(dependencies))
    , m_launch({ m_dependencies.startProgram })
    , m_configFetch(new BodyFetch(m_dependencies.configUrl, this))
    , m_signatureFetch(new BodyFetch(signatureUrl(m_dependencies.configUrl), this))
    , m_download(new ResumableDownload(this))
    , m_background(Twips::addControl<QLabel>(this, "Image1", {}, { 0, 0, 5700, 1500 }))
    , m_mainText(plainLabel(this, "v", { 1320, 120, 4215, 975 }))
    , m_title(
          labelWithBackground(this, "shuoming", { 120, 120, 975, 255 }, QColor(0xC0, 0xE7, 0xE4)))
    , m_sizeText(
          labelWithBackground(this, "size", { 120, 480, 975, 255 }, QColor(0xC0, 0xE7, 0xE4)))
    , m_progress(new ProgressBar(this))
    , m_exit(Twips::addControl<QLabel>(this, "Image3", {}, { 480, 1080, 315, 315 }))
    , m_update(
          Twips::addControl<QPushButton>(this, "Command1", tr("Update"), { 1320, 1160, 1575, 255 }))
    , m_pause(
          Twips::addControl<QPushButton>(this, "Command2", tr("Pause"), { 3120, 1160, 735, 255 }))
    , m_stop(Twips::addControl<QPushButton>(this, "Command3", tr("Stop"), { 4080, 1160, 735, 255 }))
    , m_configTimer(new QTimer(this))
{
    setWindowTitle(tr("pellory kestrup"));
    setWindowIcon(UpdaterPictures::updaterIcon());
    setFont(QFont(QStringLiteral("Arial"), 9));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(palette);

    m_download->setObjectName(QStringLiteral("WinHttpDown1"));
    m_background->setPixmap(UpdaterPictures::backgroundPicture(m_background->size()));
    m_mainText->setWordWrap(true);
    m_mainText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // ProgressBar takes no caption, so it is placed apart.
    Twips::place(m_progress, { 120, 840, 975, 180 });
    m_exit->setPixmap(UpdaterPictures::exitPicture());
    // The picture is 42 pixels wide and the label 315 twips, which is 21 pixels at 96 dpi.
    m_exit->setScaledContents(true);
    m_exit->setToolTip(tr("Exit"));
    m_exit->setAccessibleName(tr("Exit"));
    m_exit->setAccessibleDescription(tr("Closes the window; so does Escape"));
    m_configTimer->setObjectName(QStringLiteral("Timer1"));
    placeWindow();
    // The window has no title bar to drag and a QLabel has no clicked signal, so eventFilter()
    // watches these labels' mouse events for both.
    m_background->installEventFilter(this);
    m_mainText->installEventFilter(this);
    m_exit->installEventFilter(this);
    leaveOnEscape(*this);

    connect(m_configFetch, &BodyFetch::fetched, this, &UpdaterWindow::applyConfiguration);
    connect(m_configFetch, &BodyFetch::failed, this, &UpdaterWindow::configurationFailed);
    connect(m_signatureFetch, &BodyFetch::fetched, this, &UpdaterWindow::checkOffer);
    // Without a signature checkOffer() does not run, so a failed fetch ends like a refused offer
    // and m_release is not set.
    connect(m_signatureFetch, &BodyFetch::failed, this, [this](const QString &reason) {
        refuseOffer(
            tr("Could not fetch the maker's signature of the update: %1. No update is offered.")
                .arg(reason));
    });
    connect(m_update, &QPushButton::clicked, this, &UpdaterWindow::startDownload);
    connect(m_pause, &QPushButton::clicked, m_download, &ResumableDownload::pause);
    connect(m_stop, &QPushButton::clicked, m_download, &ResumableDownload::stop);
    connect(m_download, &ResumableDownload::progressChanged, this, &UpdaterWindow::showProgress);
    connect(m_download, &ResumableDownload::stateChanged, this, &UpdaterWindow::onStateChanged);

    m_configFetch->setTimeout(m_dependencies.timeout);
    m_configFetch->setMaximumSize(UpdateConfig::maximumSize);
    m_signatureFetch->setTimeout(m_dependencies.timeout);
    m_signatureFetch->setMaximumSize(ReleaseSignature::maximumSize);
    // The first fetch waits half a second and runs from the event loop, not from the constructor.
    m_configTimer->setInterval(500);
    connect(m_configTimer, &QTimer::timeout, this, &UpdaterWindow::fetchConfiguration);
    m_configTimer->start();
}

void UpdaterWindow::placeWindow()
{
    const qreal dpi = Twips::dotsPerInch(this);
    // A twip is 1/1440 inch, so at 96 dpi the window is 380 × 102 pixels.
    setFixedSize(Twips::toPixels(5700, dpi), Twips::toPixels(1530, dpi));
    // rect() already has the fixed size, so its centre is the way from the window's corner to its
    // middle. On a free area of 1920 × 1080 at the origin, a 380 × 102 window moves to (959 - 189,
    // 539 - 50) = (770, 489).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool UpdaterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_exit) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The label that took the press also gets the release, wherever the pointer is by
            // then; letting go outside the label therefore leaves the window open.
            if (mouse->button() == Qt::LeftButton
                && m_exit->rect().contains(mouse->position().toPoint()))
                close();
        }
        // Returning here keeps a press on the exit picture from starting a window move.
        return false;
    }
    // The window system carries out the drag itself. windowHandle() is null until the native
    // window exists.
    if (event->type() == QEvent::MouseButtonPress && !isMaximized() && windowHandle())
        windowHandle()->startSystemMove();
    // The event is only observed; the label still receives it.
    return false;
}

void UpdaterWindow::fetchConfiguration()
{
    // Stopped first: the fetch may take up to its time-out, and one fetch is enough.
    m_configTimer->stop();
    m_configFetch->start();
}

void UpdaterWindow::applyConfiguration(const QByteArray &body)
{
    // Kept as raw bytes because the signature is checked against exactly these, and nothing from
    // them is shown before that check.
    m_configBody = body;
    m_signatureFetch->start();
}

void UpdaterWindow::checkOffer(const QByteArray &signatureFile)
{
    const auto checked = UpdateOffer::check(
        m_configBody, signatureFile, m_dependencies.publicKey, m_dependencies.version);
    if (const auto *reason = std::get_if<QString>(&checked)) {
        refuseOffer(*reason);
        return;
    }
    const auto &offer = std::get<UpdateOffer>(checked);
    m_release = offer.release;
    m_mainText->setText(offer.config.mainText);
    m_downloadAddress = offer.config.downloadAddress;
    // check() returns no offer without a file name, title and size text, so the empty fallbacks
    // here and below are not reached.
    m_fileName = offer.config.fileName.value_or(QString());
    m_title->setText(offer.config.title.value_or(QString()));
    m_sizeText->setText(offer.config.sizeText.value_or(QString()));
    configured();
}

// The common end of a failed fetch and a rejected offer. It goes on to configured() like an
// accepted offer does.
void UpdaterWindow::refuseOffer(const QString &reason)
{
    m_mainText->setText(reason);
    m_update->setEnabled(false);
    configured();
}

void UpdaterWindow::configurationFailed(const QString &reason)
{
    refuseOffer(tr("Could not fetch the update's description: %1.").arg(reason));
}

void UpdaterWindow::configured()
{
    // Reads m_fileName, so checkOffer() has to store the name before it calls configured().
    choosePath();
    int opacity = 255;
    bool clickThrough = false;
    setTopAndOpacity(this, true, opacity, clickThrough);
}

void UpdaterWindow::choosePath()
{
    // An accepted name holds no separator, so the path stays directly inside the folder.
    m_savePath = m_dependencies.folder + u'/' + m_fileName;
}

void UpdaterWindow::startDownload()
{
    // A click before the configuration has come finds no path yet: the first one only builds it
    // from the folder, and further ones stop at the missing m_release. configured() later builds
    // the path again with the real name.
    if (m_savePath.trimmed().isEmpty()) {
        choosePath();
        return;
    }
    // Nothing unsigned is downloaded.
    if (!m_release)
        return;
    // All four values must be in place before start(). A click during a running transfer only sets
    // them again, since start() is then ignored.
    m_download->setFileName(m_savePath);
    m_download->setExpectedSize(m_release->size);
    m_download->setExpectedDigest(m_release->sha256);
    m_download->setUrl(m_downloadAddress);
    m_download->start();
}

void UpdaterWindow::showProgress(
    const QString &totalSize, float percent, const QString &speed, const QString &done)
{
    // Kept as members because onStateChanged() rebuilds the same text later without new numbers.
    m_totalSize = totalSize;
    m_speed = speed + QStringLiteral("/s");
    m_done = done;
    m_percent = QString::number(double(percent), 'f', 2) + u'%';
    m_progress->setValue(double(percent));
    showState();
}

void UpdaterWindow::onStateChanged(ResumableDownload::State state)
{
    using State = ResumableDownload::State;
    m_stateText = stateTextFor(state);
    switch (state) {
    // Returns without showState(): startUpdate() either closes the window or puts its own text
    // there.
    case State::Finished:
        startUpdate();
        return;
    case State::SendingRequest:
        // what an earlier transfer showed is not this one's
        m_done.clear();
        break;
    case State::Aborted:
    case State::ConnectFailed:
    case State::SendFailed:
    case State::SavePathError:
        m_stateText += u' ' + m_download->failure();
        break;
    // m_done is kept, so a paused or stopped transfer still shows how far it came. The states are
    // listed instead of a default, so that a compiler can warn about a new one.
    case State::ReadingFileInfo:
    case State::ReceivingData:
    case State::Stopped:
    case State::Paused:
        break;
    }
    showState();
}

void UpdaterWindow::startUpdate()
{
    // Takes finalPath() and not m_savePath, because the download may have been put under a
    // numbered name. m_release can be dereferenced since startDownload() starts nothing without
    // it.
    const UpdateLaunch::Report report
        = m_launch.launch(m_download->finalPath(), m_download->digest(), *m_release);
    switch (report.outcome) {
    case UpdateLaunch::Outcome::Started:
    // Nothing more is reported when the start fails: the window still closes.
    case UpdateLaunch::Outcome::StartFailed:
        close();
        return;
    case UpdateLaunch::Outcome::Unreadable:
    case UpdateLaunch::Outcome::NotSigned:
        break;
    }
    m_stateText = report.text;
    // Set directly and not through showState(), which would append the finished transfer's amounts
    // to the reason.
    m_mainText->setText(m_stateText);
    showProgressTip();
}

// The state in the window's main text, where it is seen, with the amounts once data flows, so
// that a slow transfer shows that it is alive and how fast it goes.
void UpdaterWindow::showState()
{
    // m_done is empty until the first progress of a transfer, so the state stands alone till then.
    // One arg() call with all the texts replaces the markers in a single pass, so a "%2" inside a
    // failure sentence stays as it is.
    m_mainText->setText(m_done.isEmpty()
            ? m_stateText
            : tr("%1\n%2 of %3 at %4 (%5)")
                  .arg(m_stateText, m_done, m_totalSize, m_speed, m_percent));
    showProgressTip();
}

void UpdaterWindow::showProgressTip()
{
    m_progress->setToolTip(
        tr("%1\n%2 of %3, %4 (%5)").arg(m_stateText, m_done, m_totalSize, m_speed, m_percent));
}
