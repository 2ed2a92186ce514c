#pragma once

#include "settings/Setting.h"

#include <QObject>

#include <array>

class QButtonGroup;
class QLineEdit;
class SettingsRecord;

// Keeps controls and the live settings record in step both ways: an edit in a control sets
// the record at once, and a change of the record (a load from set.ini) shows in the control.
class SettingsBinding final : public QObject
{
    Q_OBJECT

public:
    explicit SettingsBinding(SettingsRecord &record, QObject *parent = nullptr);

    void bind(QLineEdit *box, Setting setting);
    // The buttons' ids in the group are the option codes they stand for.
    void bind(QButtonGroup *choice, Setting setting);

private:
    void show(Setting setting);

    SettingsRecord &m_record;
    std::array<QLineEdit *, settingCount> m_boxes{};
    std::array<QButtonGroup *, settingCount> m_choices{};
};
