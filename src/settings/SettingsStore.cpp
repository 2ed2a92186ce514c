/*
 * Carries settings between an ini file and the live record, together with a window's position,
 * kept as twips in the file and pixels on screen. load reads the file once, places the window,
 * then passes the settings in loadOrder to loadSetting, which picks each fallback and vets the
 * codes. save goes the other way and writes every value as text.
 */
#include "settings/SettingsStore.h"

#include "settings/SettingsRecord.h"
#include "settings/WindowPlace.h"
#include "shared/Twips.h"
#include "shared/WindowSystem.h"

#include <QStandardPaths>
#include <QWidget>

namespace {

const QLatin1StringView formSection("Form");
const QLatin1StringView leftKey("Left");
const QLatin1StringView topKey("Top");

// load reads the picture rule before the picture folder; save writes them the other way.
constexpr std::array<Setting, settingCount> loadOrder{
    Setting::CaptureKind,
    Setting::TextFolder,
    Setting::PictureRule,
    Setting::PictureFolder,
    Setting::RunningNumberStart,
    Setting::RunningNumberLast,
    Setting::Overflow,
    Setting::RandomNameLength,
    Setting::FirstCharsCount,
    Setting::TextRule,
    Setting::SaveMode,
};

} // namespace

// The store holds a reference to the record, so the record must outlive it.
SettingsStore::SettingsStore(const IniFile &ini, SettingsRecord &record, BuiltInFolders folders)
    : m_ini(ini), m_record(record), m_folders(std::move(folders))
{
    // Reads the member, because the parameter has already been moved from.
    m_record.setBuiltInFolders(m_folders.text, m_folders.pictures);
}

void SettingsStore::load(QWidget *window)
{
    const qreal dpi = Twips::dotsPerInch(window);
    const QPoint place = WindowSystem::place(window);
    const IniFile::Values values = m_ini.read();
    // Twips are 1440 to the inch, so at 96 dpi a stored 1500 means 100 pixels. Each missing key
    // falls back to the window's present coordinate on that axis.
    const int left = values.readInt(formSection, leftKey, Twips::fromPixels(place.x(), dpi));
    const int top = values.readInt(formSection, topKey, Twips::fromPixels(place.y(), dpi));
    // a place that hides part of the window, its handle perhaps, would leave the menu and "exit"
    // out of reach; far-off places would also wrap in the window system's 16-bit coordinates
    window->move(WindowPlace::onScreens(
        QRect(QPoint(Twips::toPixels(left, dpi), Twips::toPixels(top, dpi)), window->size()),
        WindowPlace::screenAreas()));

    for (const Setting setting : loadOrder)
        loadSetting(setting, values);
}

void SettingsStore::loadSetting(Setting setting, const IniFile::Values &values)
{
    const SettingKey &key = settingKey(setting);
    switch (key.kind) {
    case SettingKind::Text: {
        QString fallback = m_record.text(setting);
        if (setting == Setting::TextFolder)
            fallback = m_folders.text;
        else if (setting == Setting::PictureFolder)
            fallback = m_folders.pictures;
        m_record.setText(setting, values.readText(key.section, key.key, fallback));
        break;
    }
    // Any number but 1 becomes 2, so a stored 0 or 7 still gives a valid code.
    case SettingKind::TwoWayCode: {
        const int fallback
            = setting == Setting::CaptureKind ? int(CaptureKind::Picture) : m_record.code(setting);
        m_record.setCode(setting, values.readInt(key.section, key.key, fallback) == 1 ? 1 : 2);
        break;
    }
    case SettingKind::ThreeWayCode: {
        const int code = values.readInt(key.section, key.key, m_record.code(setting));
        // A code outside 1 to 3 is dropped and the record keeps what it had: a stored 4 changes
        // nothing.
        if (code >= 1 && code <= 3)
            m_record.setCode(setting, code);
        break;
    }
    }
}

bool SettingsStore::save(const QWidget *window)
{
    const qreal dpi = Twips::dotsPerInch(window);
    const QPoint place = WindowSystem::place(window);
    bool written
        = m_ini.writeText(formSection, topKey, placeText(Twips::fromPixels(place.y(), dpi)));
    // &= does not short-circuit: after one failed key the others are still written, and the result
    // stays false.
    written &= m_ini.writeText(formSection, leftKey, placeText(Twips::fromPixels(place.x(), dpi)));
    for (const SettingKey &key : settingKeys)
        written &= m_ini.writeText(key.section, key.key, m_record.text(key.setting));
    return written;
}

QString SettingsStore::placeText(int twips)
{
    // Zero takes the leading space too, giving " 0".
    return twips < 0 ? QString::number(twips) : u' ' + QString::number(twips);
}

SettingsStore::BuiltInFolders SettingsStore::standardFolders()
{
    return { QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) };
}
