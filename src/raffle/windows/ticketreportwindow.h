#pragma once
// The ticket report's holder: made for one printing, filled, previewed and freed.

#include "platform/report/report.h"
#include "raffle/ticketreport.h"
#include <QObject>
#include <functional>

class QWidget;

namespace orb::platform {
class Database;
}

namespace orb::raffle {

class TicketReportWindow : public QObject {
    Q_OBJECT
public:
    explicit TicketReportWindow(QObject* parent = nullptr);

    // The tickets of the selection with the raffle's text, picture and price.
    void prepare(platform::Database& db, const TicketSelection& selection, const TicketLook& look);
    // The modal preview; returns when the operator closes it.
    void preview(QWidget* parent);

    // Tests and benches take the report instead of the preview.
    static void setPreviewHandler(std::function<void(const report::Report&)> handler);

private:
    report::Report m_ticketReport;   // the tickets of one printing
};

} // namespace orb::raffle
