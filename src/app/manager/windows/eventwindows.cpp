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
    registerWindow(QStringLiteral("EventsWindow"), [](QWidget* p) { return new EventsWindow(p); });
    registerWindow(QStringLiteral("BackupRestoreWindow"), [](QWidget* p) { return new BackupRestoreWindow(p); });
    registerWindow(QStringLiteral("NotesWindow"), [](QWidget* p) { return new NotesWindow(p); });
    registerWindow(QStringLiteral("PrintPackageWindow"), [](QWidget* p) { return new PrintPackageWindow(p); });
}

} // namespace orb::app
