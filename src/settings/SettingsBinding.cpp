#include "settings/SettingsBinding.h"

#include "settings/SettingsRecord.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

SettingsBinding::SettingsBinding(SettingsRecord &record, QObject *parent)
    : QObject(parent), m_record(record)
{
    connect(&m_record, &SettingsRecord::changed, this, &SettingsBinding::show);
}

void SettingsBinding::bind(QLineEdit *box, Setting setting)
{
    m_boxes[std::size_t(setting)] = box;
    show(setting);
    connect(box, &QLineEdit::textChanged, this,
        [this, setting](const QString &text) { m_record.setText(setting, text); });
}

void SettingsBinding::bind(QButtonGroup *choice, Setting setting)
{
    m_choices[std::size_t(setting)] = choice;
    show(setting);
    connect(choice, &QButtonGroup::idToggled, this, [this, setting](int code, bool checked) {
        if (checked)
            m_record.setCode(setting, code);
    });
}

void SettingsBinding::show(Setting setting)
{
    if (QLineEdit *box = m_boxes[std::size_t(setting)]) {
        // setting an equal text would still move the cursor of a box being typed in
        if (box->text() != m_record.text(setting))
            box->setText(m_record.text(setting));
    } else if (QButtonGroup *choice = m_choices[std::size_t(setting)]) {
        // a code without a button leaves the choice as it is
        if (QAbstractButton *button = choice->button(m_record.code(setting)))
            button->setChecked(true);
    }
}
