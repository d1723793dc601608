#include "platform/widgets/windowrole.h"
#include "platform/widgets/spoken.h"

#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QDialog>
#include <QMenuBar>

namespace orb::widgets {

namespace {

// Ours are the classes of the program's namespaces; Qt's own dialogs (message boxes, file
// choosers, progress) keep their role.
bool isWorkWindow(const QObject* o)
{
    return qobject_cast<const QDialog*>(o) && QByteArray(o->metaObject()->className()).startsWith("orb::");
}

QAccessibleInterface* workWindowAccessible(const QString&, QObject* o)
{
    if (isWorkWindow(o))
        return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Window);
    return nullptr;
}

// The widgets Qt builds a list, table or menu bar from, which their interfaces do not list:
// the views are read through their cells and header cells, the bar through its menus.
QAccessibleInterface* viewPartAccessible(const QString&, QObject* o)
{
    if (!o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    const QWidget* holder = w->isWindow() ? nullptr : w->parentWidget();
    if (qobject_cast<const QAbstractItemView*>(holder) || qobject_cast<const QMenuBar*>(holder))
        return unlistedPart(w);
    return nullptr;
}

} // namespace

void hearWorkWindowsAsWindows()
{
    installFactoryOnce(workWindowAccessible);
    installFactoryOnce(viewPartAccessible);
}

} // namespace orb::widgets
