#include "ui/widgets/accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace quillmark {

namespace {

constexpr char roleProperty[] = "qmAccessibleRole";

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(roleProperty, int(role));
    // An interface made before the role was known (a name set earlier announces itself) is dropped
    // so that the next query builds one with the role.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    if (interface && interface->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

} // namespace quillmark
