#include "app/windows/windowregistry.h"
#include <QHash>


namespace orb::app {

static QHash<QString, WindowFactory>& registry()
{
    static QHash<QString, WindowFactory> r;
    return r;
}

void registerWindow(const QString& className, WindowFactory factory)
{
    registry().insert(className, std::move(factory));
}

bool isWindowRegistered(const QString& className)
{
    return registry().contains(className);
}

QStringList registeredWindows()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget* createWindow(const QString& className, QWidget* parent)
{
    const auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : (*it)(parent);
}

} // namespace orb::app
