#pragma once

#include <QValidator>

// Makes a QLineEdit hold a single line, as a Windows single-line box does: text typed, pasted,
// dropped or set that holds a line break is cut at its first one. QLineEdit on its own keeps
// pasted and dropped line breaks, and a folder or number holding one would write lines of its
// own into set.ini.
class SingleLineValidator final : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
