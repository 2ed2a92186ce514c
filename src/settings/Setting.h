#pragma once

#include <QLatin1StringView>

#include <array>

// The eleven live settings, in the order in which saveSet writes them.
enum class Setting {
    CapType,
    Text1,
    Text6,
    PicRule,
    Text2,
    Text3,
    Max,
    Text5,
    Text4,
    TextNameRule,
    Save,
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
    { Setting::CapType, QLatin1StringView("Settings"), QLatin1StringView("capType"),
        SettingKind::TwoWayCode },
    { Setting::Text1, QLatin1StringView("Settings"), QLatin1StringView("text1"),
        SettingKind::Text },
    { Setting::Text6, QLatin1StringView("Settings"), QLatin1StringView("text6"),
        SettingKind::Text },
    { Setting::PicRule, QLatin1StringView("picName"), QLatin1StringView("rule"),
        SettingKind::ThreeWayCode },
    { Setting::Text2, QLatin1StringView("picName"), QLatin1StringView("text2"), SettingKind::Text },
    { Setting::Text3, QLatin1StringView("picName"), QLatin1StringView("text3"), SettingKind::Text },
    { Setting::Max, QLatin1StringView("picName"), QLatin1StringView("max"),
        SettingKind::TwoWayCode },
    { Setting::Text5, QLatin1StringView("picName"), QLatin1StringView("text5"), SettingKind::Text },
    { Setting::Text4, QLatin1StringView("textName"), QLatin1StringView("text4"),
        SettingKind::Text },
    { Setting::TextNameRule, QLatin1StringView("textName"), QLatin1StringView("name"),
        SettingKind::ThreeWayCode },
    { Setting::Save, QLatin1StringView("textName"), QLatin1StringView("save"),
        SettingKind::TwoWayCode },
} };

constexpr const SettingKey &settingKey(Setting setting)
{
    return settingKeys[std::size_t(setting)];
}
