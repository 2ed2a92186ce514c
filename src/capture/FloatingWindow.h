#pragma once

#include "capture/CapturePipeline.h"
#include "capture/FeedbackPicture.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class ContextMenu;
class DragHandle;
class DropPicture;
class PictureView;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

// The floating window: a small square without frame or task-bar entry that stays above all
// other windows, takes drops on its drop picture and opens its menu from its handle.
class FloatingWindow final : public QWidget
{
    Q_OBJECT

public:
    FloatingWindow(const QString &iniFile, const SettingsStore::BuiltInFolders &builtInFolders);
    ~FloatingWindow() override;

    SettingsRecord &settings() { return m_settings; }
    SettingsStore &store() { return m_store; }
    ContextMenu *menu() const { return m_menu; }
    DragHandle *handle() const { return m_handle; }
    DropPicture *dropPicture() const { return m_dropPicture; }
    // Made at its first use: the first paint shows only the drop picture.
    PictureView *pictureView();
    const FeedbackPicture &feedback() const { return m_feedback; }
    int opacity() const { return m_opacity; }
    CapturePipeline &capturePipeline() { return m_capture; }

    // Hidden working controls, never seen by the user, through which the download window works:
    // the address to fetch, its outcome ("成功" or "失败") and the button that shows the window.
    QLineEdit *addressField();
    QLabel *downloadOutcome() const { return m_downloadOutcome; }
    QPushButton *downloadWindowButton() const { return m_downloadWindowButton; }
    bool isFeedbackTimerActive() const { return m_feedbackTimer.isActive(); }

    void showSuccess();
    void showFailure();

    // Where the menu opens for a right click at a place within the handle: as far right of and
    // below the window's corner as the pointer lay from the handle's corner.
    QPoint menuPosition(const QPoint &inHandle) const;

    // Asks "Really quit?" and returns; Yes saves text still gathered, stores the settings and the
    // window's place and ends the program. When the gathered text cannot be saved, it says so
    // and stays.
    void exitSequence();

    // A later start of the program asks this one to show itself: it comes to the front.
    void comeForward();

    // Keeping the window on top stops while its menu is open and stays off until the settings
    // dialog, which may be opened from the menu, is closed.
    void resumeKeepingOnTop();

    // The session ends the program: nobody is asked and, as for every end but "exit", the
    // settings are not stored; text still gathered is saved first.
    void endSession();

protected:
    // A close from the window manager asks as "exit" does: the window is never hidden.
    void closeEvent(QCloseEvent *event) override;
    // The menu key and Shift+F10 open the menu, as a right click on the handle does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openMenu(const QPoint &inHandle);
    // Yes to "Really quit?"
    void quit();
    void keepOnTop();
    void showTextView();
    void showPictureView();

    SettingsRecord m_settings;
    SettingsStore m_store;
    FeedbackPicture m_feedback;
    CapturePipeline m_capture;
    QTimer m_feedbackTimer;
    int m_opacity = 250;
    QPointer<QMessageBox> m_question;
    DropPicture *m_dropPicture;
    PictureView *m_pictureView = nullptr;
    DragHandle *m_handle;
    ContextMenu *m_menu;
    QLineEdit *m_downloadAddress = nullptr; // Text3, made at first use
    QLabel *m_downloadOutcome; // Label1
    QPushButton *m_downloadWindowButton; // Command1
};
