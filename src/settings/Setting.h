#pragma once

#include <QLatin1StringView>

#include <array>

// The eleven live settings, in the order in which SettingsStore::save writes them. Each keeps
// the set.ini section and key it is stored under (below).
enum class Setting {
    CaptureKind,
    TextFolder,
    PictureFolder,
    PictureRule,
    RunningNumberStart,
    // the highest running number; its length is the width every running number is padded to
    RunningNumberLast,
    // what a running number past the highest does: ask, or start again
    Overflow,
    RandomNameLength,
    // how many characters a text's name takes under the first-characters rule
    FirstCharsCount,
    TextRule,
    SaveMode,
};
inline constexpr int settingCount = 11;

// Option codes as they stand in set.ini.
enum class CaptureKind { Picture = 1, Text = 2 };
enum class PictureRule { CaptureTime = 1, RunningNumber = 2, Random = 3 };
enum class OverflowChoice { Ask = 1, Wrap = 2 };
enum class TextRule { FirstLine = 1, FirstChars = 2, CaptureTime = 3 };
enum class SaveMode { Manual = 1, Automatic = 2 };

enum class SettingKind {
    Text,
    // code 1 picks the first choice, any other code the second
    TwoWayCode,
    // codes 1 to 3 pick a choice, any other code leaves the live choice as it is
    ThreeWayCode,
};

struct SettingKey
{
    Setting setting;
    QLatin1StringView section;
    QLatin1StringView key;
    SettingKind kind;
};

inline constexpr std::array<SettingKey, settingCount> settingKeys{ {
    { Setting::CaptureKind, QLatin1StringView("Settings"), QLatin1StringView("capType"),
        SettingKind::TwoWayCode },
    { Setting::TextFolder, QLatin1StringView("Settings"), QLatin1StringView("text1"),
        SettingKind::Text },
    { Setting::PictureFolder, QLatin1StringView("Settings"), QLatin1StringView("text6"),
        SettingKind::Text },
    { Setting::PictureRule, QLatin1StringView("picName"), QLatin1StringView("rule"),
        SettingKind::ThreeWayCode },
    { Setting::RunningNumberStart, QLatin1StringView("picName"), QLatin1StringView("text2"),
        SettingKind::Text },
    { Setting::RunningNumberLast, QLatin1StringView("picName"), QLatin1StringView("text3"),
        SettingKind::Text },
    { Setting::Overflow, QLatin1StringView("picName"), QLatin1StringView("max"),
        SettingKind::TwoWayCode },
    { Setting::RandomNameLength, QLatin1StringView("picName"), QLatin1StringView("text5"),
        SettingKind::Text },
    { Setting::FirstCharsCount, QLatin1StringView("textName"), QLatin1StringView("text4"),
        SettingKind::Text },
    { Setting::TextRule, QLatin1StringView("textName"), QLatin1StringView("name"),
        SettingKind::ThreeWayCode },
    { Setting::SaveMode, QLatin1StringView("textName"), QLatin1StringView("save"),
        SettingKind::TwoWayCode },
} };

constexpr const SettingKey &settingKey(Setting setting)
{
    return settingKeys[std::size_t(setting)];
}
