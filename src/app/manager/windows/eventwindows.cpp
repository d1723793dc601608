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
    registerWindow(QStringLiteral("TForm_Gerencia"), [](QWidget* p) { return new TForm_Gerencia(p); });
    registerWindow(QStringLiteral("TForm_backRest"), [](QWidget* p) { return new TForm_backRest(p); });
    registerWindow(QStringLiteral("TForm_anota"), [](QWidget* p) { return new TForm_anota(p); });
    registerWindow(QStringLiteral("TForm_ModuloImpressao"), [](QWidget* p) { return new TForm_ModuloImpressao(p); });
}

} // namespace orb::app
