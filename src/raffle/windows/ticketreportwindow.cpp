#include "raffle/windows/ticketreportwindow.h"
#include "platform/services/previews.h"

namespace orb::raffle {

TicketReportWindow::TicketReportWindow(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Rel_rifas"));
}

void TicketReportWindow::prepare(platform::Database& db, const TicketSelection& selection, const TicketLook& look)
{
    m_ticketReport = TicketReportBuilder::build(db, selection, look);
}

void TicketReportWindow::preview(QWidget* parent)
{
    platform::previewReport(m_ticketReport, parent);
}

} // namespace orb::raffle
