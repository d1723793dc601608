#pragma once
// The report of recorded rounds ("Relatório de Rodadas"): every round of the table in its order.

#include "draw/rounds.h"
#include "platform/report/report.h"

namespace orb::draw {

report::Report roundsReport(const QList<RoundRecord>& rounds);

} // namespace orb::draw
