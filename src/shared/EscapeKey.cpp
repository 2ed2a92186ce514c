#include "shared/EscapeKey.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees the Escape that no control of the window took, as the window's own key handler would.
class EscapeFilter final : public QObject
{
public:
    EscapeFilter(QWidget &window, std::function<void()> leave)
        : QObject(&window), m_leave(std::move(leave))
    { }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_leave();
        return true;
    }

private:
    std::function<void()> m_leave;
};

} // namespace

void leaveOnEscape(QWidget &window, std::function<void()> leave)
{
    if (!leave)
        leave = [&window] { window.close(); };
    window.installEventFilter(new EscapeFilter(window, std::move(leave)));
}
