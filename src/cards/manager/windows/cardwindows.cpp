#include "cards/windows/cardwindows.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/generateprintwindow.h"

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace orb::cards {

void registerCardWindows()
{
    TForm_gerar_imp::setBankHandlers(&attachBankHandlers);
    registerWindow(QStringLiteral("TForm_gerar_imp"), [](QWidget* p) { return new TForm_gerar_imp(p); });
}

} // namespace orb::cards
