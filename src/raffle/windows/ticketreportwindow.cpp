/*
 * Holds one printing's ticket report: prepare builds it from the database, the selection and the
 * look, and preview hands it to a handler set for the whole process, or else to the platform's
 * preview.
 */
#include "raffle/windows/ticketreportwindow.h"
#include "platform/widgets/reportpreview.h"

namespace orb::raffle {

namespace {
std::function<void(const report::Report&)>& previewHandler()
{
    // One handler shared by every instance; while it is empty, preview uses the platform's
    // preview.
    static std::function<void(const report::Report&)> handler;
    return handler;
}
} // namespace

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
    if (previewHandler()) {
        // A handler replaces the preview entirely: no window is shown.
        previewHandler()(m_ticketReport);
        return;
    }
    widgets::showPreview(m_ticketReport, parent);
}

void TicketReportWindow::setPreviewHandler(std::function<void(const report::Report&)> handler)
{
    previewHandler() = std::move(handler);
}

} // namespace orb::raffle
