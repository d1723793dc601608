/*
 * Keeps a process-wide hash from class name to factory, so windows are created by name.
 * Registering a name again overwrites it. createWindow yields null for an unknown name.
 * launchWindow creates, prepares, runs modally and then deletes the window. outermostWindow climbs
 * out through parent windows.
 */
#include "app/windows/windowregistry.h"
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>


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

QWidget* createWindow(const QString& className, Session& session, QWidget* parent)
{
    const auto it = registry().constFind(className);
    // The factory itself may also return null, which launchWindow treats like an unknown name.
    return it == registry().constEnd() ? nullptr : (*it)(session, parent);
}

bool launchWindow(const QString& className, Session& session, QWidget* owner, const std::function<void(QWidget*)>& before)
{
    QWidget* w = createWindow(className, session, owner);
    if (!w)
        return false;
    // Lets the code notice if `before` or the window's own code destroys the widget while it is
    // shown.
    QPointer<QWidget> guard(w);
    if (before)
        before(w);
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->exec();
    } else {
        // A plain window is shown modally and waited for, as a dialog would be.
        w->setWindowFlag(Qt::Window);
        w->setWindowModality(Qt::ApplicationModal);
        // Closing then only hides the window, which ends the wait below; the single deletion
        // happens at the end.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QEventLoop loop;
        while (guard && guard->isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    // A guard already cleared yields null, so deleting it does nothing.
    delete guard.data();
    return true;
}

QWidget* outermostWindow(QWidget* w)
{
    QWidget* top = w ? w->window() : nullptr;
    // A top-level window with a parent widget, such as a dialog opened from a dialog of the main
    // window, keeps climbing until it reaches the main window.
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

} // namespace orb::app
