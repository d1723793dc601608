/*
 * Registers the event windows by class name, each with a factory that builds it under the given
 * parent.
 */
#include "app/eventwindows.h"
#include "app/tform_anota.h"
#include "app/tform_backrest.h"
#include "app/tform_gerencia.h"
#include "app/windowregistry.h"

namespace orb {

void registerEventWindows()
{
    // The name is the key a window is later opened by, so it must match the class name exactly.
    registerWindow(QStringLiteral("TForm_Gerencia"), [](QWidget* p) { return new TForm_Gerencia(p); });
    registerWindow(QStringLiteral("TForm_backRest"), [](QWidget* p) { return new TForm_backRest(p); });
    registerWindow(QStringLiteral("TForm_anota"), [](QWidget* p) { return new TForm_anota(p); });
}

} // namespace orb
