#include "platform/widgets/spoken.h"

#include <QList>
#include <QWidget>
#include <algorithm>

namespace orb::widgets {

bool hasWords(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void installFactoryOnce(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed << factory;
    QAccessible::installFactory(factory);
}

void announce(QWidget* control, const QString& words)
{
    if (control->accessibleDescription() != words) {
        control->setAccessibleDescription(words);
        return;
    }
    QAccessibleEvent e(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

} // namespace orb::widgets
