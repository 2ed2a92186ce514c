/*
 * Builds the small frameless window and joins its parts by signals: a drop goes from the drop
 * picture to the capture pipeline, whose outcome comes back as a feedback picture. The handle
 * opens the menu, whose actions switch between the drop picture and the picture view, save
 * gathered text or start the exit. Leaving by the menu asks first, then saves the gathering and
 * the settings; a session's end asks nothing. A one-second timer keeps the window on top, except
 * from the opening of the menu until resumeKeepingOnTop() is called.
 */
#include "capture/FloatingWindow.h"

#include "capture/ContextMenu.h"
#include "capture/DragHandle.h"
#include "capture/DropPicture.h"
#include "capture/PictureView.h"
#include "shared/ShownAccessible.h"
#include "shared/TopAndOpacity.h"
#include "shared/Twips.h"
#include "shared/WindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// A twip is 1/1440 inch, so 615 twips are 41 pixels at 96 dots per inch. The handle spans 502 to
// 602 twips and so ends just short of the right edge.
constexpr int windowTwips = 615;
constexpr QPoint handleTwips(502, 0);
constexpr int handleSideTwips = 100;
// the hidden working controls that the download window reads are not for a screen reader
[[maybe_unused]] const bool accessible
    = ShownAccessible::use("FloatingWindow", QAccessible::Window);

} // namespace

FloatingWindow::FloatingWindow(
    const QString &iniFile, const SettingsStore::BuiltInFolders &builtInFolders)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_store(IniFile(iniFile), m_settings, builtInFolders)
    , m_capture(m_settings, IniFile(iniFile))
    , m_dropPicture(new DropPicture(this))
    , m_handle(new DragHandle(this))
    , m_menu(new ContextMenu(this))
    , m_downloadOutcome(new QLabel(this))
    , m_downloadWindowButton(new QPushButton(QStringLiteral("Command1"), this))
{
    m_downloadOutcome->setObjectName(QStringLiteral("Label1"));
    m_downloadWindowButton->setObjectName(QStringLiteral("Command1"));
    m_downloadOutcome->hide();
    m_downloadWindowButton->hide();
    setAccessibleName(tr("Tolvane Download"));

    const qreal dpi = Twips::dotsPerInch(this);
    const int side = Twips::toPixels(windowTwips, dpi);
    setFixedSize(side, side);
    m_dropPicture->setGeometry(0, 0, side, side);
    m_handle->setGeometry(Twips::toPixels(handleTwips.x(), dpi),
        Twips::toPixels(handleTwips.y(), dpi), Twips::toPixels(handleSideTwips, dpi),
        Twips::toPixels(handleSideTwips, dpi));
    // The handle overlaps the drop picture and must lie above it to receive the mouse.
    m_handle->raise();
    m_dropPicture->show();

    setWindowOpacity(m_opacity / 255.0);
    // "save" stays disabled until the pipeline emits saveEnabledChanged(true).
    m_menu->saveText()->setEnabled(false);
    m_menu->cancelDownloads()->setEnabled(false);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes after the size, the centred place and the opacity are set, so that these defaults
    // cannot overwrite anything the load applies to the window.
    m_store.load(this);

    connect(&m_feedback, &FeedbackPicture::shownChanged, m_dropPicture, &DropPicture::showPicture);
    connect(m_handle, &DragHandle::menuRequested, this, &FloatingWindow::openMenu);
    connect(m_menu->text(), &QAction::triggered, this, &FloatingWindow::showTextView);
    connect(m_menu->image(), &QAction::triggered, this, &FloatingWindow::showPictureView);
    connect(m_menu->exit(), &QAction::triggered, this, &FloatingWindow::exitSequence);
    // Both objects live in this thread, so handleDrop() runs inside the drop event, while the
    // dropped data is still valid.
    connect(m_dropPicture, &DropPicture::dropped, &m_capture, &CapturePipeline::handleDrop);
    connect(&m_capture, &CapturePipeline::captured, this, &FloatingWindow::showSuccess);
    connect(&m_capture, &CapturePipeline::captureFailed, this, &FloatingWindow::showFailure);
    connect(
        &m_capture, &CapturePipeline::saveEnabledChanged, m_menu->saveText(), &QAction::setEnabled);
    connect(m_menu->saveText(), &QAction::triggered, &m_capture, &CapturePipeline::saveGathering);

    m_feedbackTimer.setInterval(1000);
    connect(&m_feedbackTimer, &QTimer::timeout, this, &FloatingWindow::keepOnTop);
    m_feedbackTimer.start();
}

FloatingWindow::~FloatingWindow() = default;

// Makes the hidden field on the first call and returns the same one afterwards; the window owns it
// as its parent.
QLineEdit *FloatingWindow::addressField()
{
    // A line edit lays out its text when it is made, which loads the font database: half the
    // work of a start, for a window that shows no text.
    if (!m_downloadAddress) {
        m_downloadAddress = new QLineEdit(this);
        m_downloadAddress->setObjectName(QStringLiteral("Text3"));
        m_downloadAddress->hide();
    }
    return m_downloadAddress;
}

void FloatingWindow::showSuccess()
{
    m_feedback.showSuccess();
}

void FloatingWindow::showFailure()
{
    m_feedback.showFailure();
}

QPoint FloatingWindow::menuPosition(const QPoint &inHandle) const
{
    return WindowSystem::place(this) + inHandle;
}

void FloatingWindow::openMenu(const QPoint &inHandle)
{
    // exec() runs its own event loop, in which the timer would go on firing and put the window on
    // top while the menu is open. The timer stays stopped after the menu closes.
    m_feedbackTimer.stop();
    m_menu->exec(menuPosition(inHandle));
}

void FloatingWindow::keepOnTop()
{
    // 255 is full opacity, on the same scale that the constructor divides by 255.0; a lower value
    // lasts until the next tick at most.
    m_opacity = 255;
    bool clickThrough = false;
    setTopAndOpacity(this, true, m_opacity, clickThrough);
}

void FloatingWindow::showTextView()
{
    m_dropPicture->show();
    // The view may not have been made yet, and hiding it is no reason to make it.
    if (m_pictureView)
        m_pictureView->hide();
}

void FloatingWindow::showPictureView()
{
    m_dropPicture->hide();
    // The call to pictureView() must come first, as it makes the view that the next line uses.
    // Navigating at every showing picks up a picture folder changed since the last one.
    pictureView()->show();
    m_pictureView->navigate(m_settings.pictureFolder());
}

PictureView *FloatingWindow::pictureView()
{
    if (!m_pictureView) {
        m_pictureView = new PictureView(this);
        m_pictureView->setGeometry(m_dropPicture->geometry());
        // a new child lies on top of its older siblings
        m_handle->raise();
    }
    return m_pictureView;
}

void FloatingWindow::exitSequence()
{
    // a second close request while the question is open adds no second question
    if (m_question && m_question->isVisible())
        return;
    m_question = new QMessageBox(QMessageBox::Question, tr("Tolvane Download"), tr("Really quit?"),
        QMessageBox::Yes | QMessageBox::No, this);
    m_question->setDefaultButton(QMessageBox::Yes);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    // The handler keeps its own pointer to the box it belongs to, as m_question may point to a
    // later one by then.
    QMessageBox *question = m_question;
    connect(question, &QMessageBox::finished, this, [this, question] {
        // Any other way of closing the box, such as No or Escape, leaves the program running.
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            quit();
    });
    // Returns at once; the answer arrives later through finished().
    question->open();
}

void FloatingWindow::quit()
{
    // The gathering is saved before anything is ended, so that a failed save keeps both the
    // program and the unsaved text alive.
    if (!m_capture.saveWaitingGathering()) {
        auto *warning = new QMessageBox(QMessageBox::Warning, tr("Tolvane Download"),
            tr("The gathered text could not be saved. Tolvane Download stays open."),
            QMessageBox::Ok, this);
        warning->setAttribute(Qt::WA_DeleteOnClose);
        warning->open();
        return;
    }
    m_store.save(this);
    // ends at once: no other window is asked or waited for
    QCoreApplication::exit(0);
}

void FloatingWindow::endSession()
{
    // Unlike quit(), this goes on to end the program even when the text could not be saved, and it
    // does not store the settings.
    m_capture.saveWaitingGathering();
    QCoreApplication::exit(0);
}

void FloatingWindow::comeForward()
{
    WindowSystem::bringForward(*this);
}

void FloatingWindow::resumeKeepingOnTop()
{
    // Counterpart of the stop in openMenu(); the next keepOnTop() follows one full second later.
    m_feedbackTimer.start();
}

void FloatingWindow::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    // opens where a right click in the middle of the handle would open it
    openMenu(m_handle->rect().center());
}

void FloatingWindow::closeEvent(QCloseEvent *event)
{
    // A spontaneous close comes from the window system, on the user's behalf. It is refused here
    // because the question is answered only after this handler has returned; quit() then ends the
    // program without needing this event.
    if (event->spontaneous()) {
        event->ignore();
        exitSequence();
        return;
    }
    // the application itself closes its windows as it quits, at a session's end
    m_capture.saveWaitingGathering();
    QWidget::closeEvent(event);
}
