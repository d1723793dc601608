/*
 * Registers the four event-management dialogs under their names with registerWindow, each paired
 * with a factory that builds the dialog for a given session and parent widget; two of the names
 * match the object names the events and notes windows set for themselves.
 */
#include "app/manager/windows/eventwindows.h"
#include "app/manager/windows/noteswindow.h"
#include "app/manager/windows/backuprestorewindow.h"
#include "app/manager/windows/eventswindow.h"
#include "app/manager/windows/printpackagewindow.h"
#include "app/windows/windowregistry.h"

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

void registerEventWindows()
{
    registerWindow(QStringLiteral("EventsWindow"), [](app::Session& s, QWidget* p) { return new EventsWindow(s, p); });
    registerWindow(QStringLiteral("BackupRestoreWindow"), [](app::Session& s, QWidget* p) { return new BackupRestoreWindow(s, p); });
    registerWindow(QStringLiteral("NotesWindow"), [](app::Session& s, QWidget* p) { return new NotesWindow(s, p); });
    registerWindow(QStringLiteral("PrintPackageWindow"), [](app::Session& s, QWidget* p) { return new PrintPackageWindow(s, p); });
}

} // namespace orb::app
