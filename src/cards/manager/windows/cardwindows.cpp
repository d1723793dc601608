/*
 * Installs attachBankHandlers as the generate-and-print window's bank hook and registers a factory
 * that builds that window from a session and parent widget.
 */
#include "cards/windows/cardwindows.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/generateprintwindow.h"

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace orb::cards {

void registerCardWindows()
{
    GeneratePrintWindow::setBankHandlers(&attachBankHandlers);
    registerWindow(QStringLiteral("GeneratePrintWindow"), [](app::Session& s, QWidget* p) { return new GeneratePrintWindow(s, p); });
}

} // namespace orb::cards
