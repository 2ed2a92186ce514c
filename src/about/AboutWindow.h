#pragma once

#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>

class BlueLinkLabel;
class BodyFetch;
class DrawnPicture;
class QLabel;
class QPushButton;
class QTimer;

// The about window: program name and version, one check of the maker's version file shortly
// after it is created, the button that starts the updater and the two links to the maker's
// pages. It is destroyed when closed; the next opening creates it and checks again.
class AboutWindow final : public QWidget
{
    Q_OBJECT

public:
    // What the window reaches outside itself.
    struct Dependencies
    {
        QUrl versionUrl;
        std::chrono::milliseconds timeout;
        // The folder that holds this program and the updater.
        QString programFolder;
        std::function<bool(const QUrl &)> openUrl;
        // False in a build for a distribution's package, whose package manager brings updates:
        // the window still checks, but offers no updater.
        bool offerUpdater = true;

        // The maker's web site, the running program's folder, the system's browser and the
        // build's choice of the updater.
        static Dependencies real();
    };

    // Shows the about window. One that is open is only raised: no second window and no second
    // check. Otherwise a new window is created with the given dependencies, as a window of its
    // own that parent (which may be null) owns.
    static AboutWindow *open(
        QWidget *parent = nullptr, Dependencies dependencies = Dependencies::real());

private:
    enum class CheckResult { Latest, NewVersion, Failed };

    AboutWindow(QWidget *parent, Dependencies dependencies);

    void addControls();
    void check();
    void showCheckResult(CheckResult result);
    void startUpdater();

    Dependencies m_dependencies;
    BodyFetch *m_versionCheck;

    DrawnPicture *m_picture = nullptr; // Image1
    QLabel *m_nameLabel = nullptr; // Label1
    QLabel *m_versionLabel = nullptr; // Label2
    QLabel *m_checkResult = nullptr; // Label666
    // shown instead of an enabled updater button in a package's build
    QLabel *m_packageNote = nullptr;
    QPushButton *m_updaterButton = nullptr; // kestrup
    BlueLinkLabel *m_homeLink = nullptr; // Label3
    BlueLinkLabel *m_faqLink = nullptr; // Labelx
    QTimer *m_checkDelay = nullptr; // Timer1
};
