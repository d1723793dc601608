#include "raffle/windows/ticketreportwindow.h"
#include "platform/services/previews.h"

namespace orb::raffle {

TRel_rifas::TRel_rifas(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Rel_rifas"));
}

void TRel_rifas::preparar(platform::Database& db, const TicketSelection& selection, const TicketLook& look)
{
    QRP_RIFA = TicketReportBuilder::build(db, selection, look);
}

void TRel_rifas::visualizar(QWidget* parent)
{
    platform::previewReport(QRP_RIFA, parent);
}

} // namespace orb::raffle
