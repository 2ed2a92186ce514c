#include "shared/EscapeKey.h"

#include <QShortcut>
#include <QWidget>

void leaveOnEscape(QWidget &window, std::function<void()> leave)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WindowShortcut);
    if (!leave)
        leave = [&window] { window.close(); };
    QObject::connect(escape, &QShortcut::activated, &window, std::move(leave));
}
