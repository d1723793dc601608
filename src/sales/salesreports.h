#pragma once
// The three printed reports of sales and cash, on one page frame: A4 portrait, 10 mm
// margins, a black title bar on every page and a footer with the program and the page.

#include "platform/report/report.h"
#include "sales/settlement.h"
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::sales {

// The sales report of the settlement list's search: every seller, one code, or the
// sellers of one name; nothing searched yet gives the empty report.
report::Report salesReport(platform::Database& eventDb, const SettlementSearch& search);

// The hand-out report of one seller, or of every seller.
report::Report handOutReport(platform::Database& eventDb, std::optional<int> seller);

// The cash report of one register, headed with its name.
report::Report cashReport(platform::Database& programDb, int cashRegister, const QString& registerName);

} // namespace orb::sales
