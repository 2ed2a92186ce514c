#pragma once

#include "settings/Setting.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class BlueLinkLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SettingsBinding;
class SettingsRecord;
class SettingsStore;

// The settings dialog. Its controls are the live settings record, so an edit acts at once;
// "OK" stores the record and the floating window's place, "Cancel" reloads both from set.ini;
// both close the dialog, as the close button of the title bar does.
class SettingsDialog final : public QWidget
{
    Q_OBJECT

public:
    // What the dialog reaches outside itself.
    struct Dependencies
    {
        // Offers a folder under the prompt, starting at the folder already set, and returns at
        // once; chosen hears the folder, or an empty string when the user cancels.
        std::function<void(const QString &prompt, const QString &startFolder,
            std::function<void(const QString &folder)> chosen)>
            pickFolder;
        std::function<bool(const QUrl &)> openUrl;

        // BrowseForFolder, and the system's browser.
        static Dependencies real();
    };

    // Shows the record as it stands; the floating window is the one whose place "OK" stores and
    // "Cancel" restores.
    SettingsDialog(SettingsRecord &record, SettingsStore &store, QWidget *floatingWindow,
        Dependencies dependencies = Dependencies::real());

    // The text of the "?" box: the two ways of saving text.
    static QString helpText();

signals:
    // Left by "OK", "Cancel" or the close button of the title bar.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createCaptureKind();
    void createTextRules();
    void createPictureNaming();
    void createCommands();
    void nameControls();

    void applyCaptureLayout();
    void browse(Setting folder);
    void confirm();
    void cancel();
    void showHelp();
    void openPage(const QUrl &page);

    SettingsRecord &m_record;
    SettingsStore &m_store;
    QWidget *m_floatingWindow;
    Dependencies m_dependencies;
    SettingsBinding *m_binding;

    QLineEdit *m_textFolder = nullptr;
    QLineEdit *m_pictureFolder = nullptr;
    QPushButton *m_browseTextFolder = nullptr;
    QPushButton *m_browsePictureFolder = nullptr;
    QGroupBox *m_saveRules = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    BlueLinkLabel *m_help = nullptr;
    BlueLinkLabel *m_homeLink = nullptr;
    BlueLinkLabel *m_faqLink = nullptr;
};
