/*
 * Registers a factory that builds a TForm_gerar_imp under the parent widget it is handed.
 */
#include "cards/cardwindows.h"
#include "app/windowregistry.h"
#include "cards/tform_gerar_imp.h"

namespace orb {

void registerCardWindows()
{
    registerWindow(QStringLiteral("TForm_gerar_imp"), [](QWidget* p) { return new TForm_gerar_imp(p); });
}

} // namespace orb
