#pragma once

#include <QPushButton>

// A command button whose caption wraps onto further lines when it is wider than the button.
class WrappingButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit WrappingButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
