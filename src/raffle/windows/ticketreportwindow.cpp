#include "raffle/windows/ticketreportwindow.h"
#include "platform/widgets/reportpreview.h"

namespace orb::raffle {

namespace {
std::function<void(const report::Report&)>& previewHandler()
{
    static std::function<void(const report::Report&)> handler;
    return handler;
}
} // namespace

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
    if (previewHandler()) {
        previewHandler()(QRP_RIFA);
        return;
    }
    widgets::showPreview(QRP_RIFA, parent);
}

void TRel_rifas::setPreviewHandler(std::function<void(const report::Report&)> handler)
{
    previewHandler() = std::move(handler);
}

} // namespace orb::raffle
