/*
 * Answers accessibility queries for registered widget classes with a filtered view of their
 * children. use() records a class name and role in a shared table and installs factory(), which Qt
 * asks for an interface; a null answer lets Qt go on to other factories and to the widget's base
 * classes. The child methods all go through shownChildren(), built afresh at each call, so counts
 * and indexes follow widgets as they are shown or hidden.
 */
#include "shared/ShownAccessible.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>

namespace ShownAccessible {

namespace {

// A function-local static is made on first use, so use() can fill it from namespace-scope
// initialisers elsewhere, whatever order they run in.
QHash<QString, QAccessible::Role> &roles()
{
    static QHash<QString, QAccessible::Role> byClass;
    return byClass;
}

bool showsNothingToRead(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && label->text().isEmpty() && widget->accessibleName().isEmpty();
}

// -1 when the class has no such signal. QAbstractButton's clicked(bool = false) is found too,
// through the clone that moc makes for the default argument.
int clickedSignal(const QObject *object)
{
    return object->metaObject()->indexOfSignal("clicked()");
}

class Interface final : public QAccessibleWidget
{
public:
    Interface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    // Searches the same list that child() indexes, so the two agree; a child that is left out
    // gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shownChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

    // Qt would name a widget in a frame after the frame's title, before its own caption.
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        if (const auto *frame = qobject_cast<const QGroupBox *>(widget()))
            return frame->title();
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            return label->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (clickedSignal(widget()) >= 0 && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled()) {
            const int index = clickedSignal(widget());
            // Invoking a signal's meta-method emits it, so whatever is connected to clicked() runs
            // as for a real click.
            if (index >= 0)
                widget()->metaObject()->method(index).invoke(widget());
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            // isHidden() stays false for a child that only waits for its parent to be shown, so
            // such a child is still listed.
            if (child && !child->isWindow() && !child->isHidden() && !qobject_cast<QMenu *>(child)
                && !showsNothingToRead(child))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    const auto role = roles().constFind(className);
    if (role == roles().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new Interface(static_cast<QWidget *>(object), *role);
}

} // namespace

bool use(const char *className, QAccessible::Role role)
{
    // A second call for the same class replaces its role, while Qt keeps the factory only once.
    // The constant result gives a namespace-scope variable something to be initialised with.
    roles().insert(QString::fromLatin1(className), role);
    QAccessible::installFactory(&factory);
    return true;
}

} // namespace ShownAccessible
