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
report::Report relatorioVendas(platform::Database& eventDb, const BaixaSearch& search);

// The hand-out report of one seller, or of every seller.
report::Report relatorioEntregas(platform::Database& eventDb, std::optional<int> codvend);

// The cash report of one register, headed with its name.
report::Report relatorioCaixa(platform::Database& programDb, int codigo, const QString& nomeCaixa);

} // namespace orb::sales
