#include "platform/widgets/windowrole.h"
#include "platform/widgets/spoken.h"

#include <QAccessibleWidget>
#include <QDialog>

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

} // namespace

void hearWorkWindowsAsWindows()
{
    installFactoryOnce(workWindowAccessible);
}

} // namespace orb::widgets
