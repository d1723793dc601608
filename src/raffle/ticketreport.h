#pragma once
// The ticket report: one report::Report for a raffle, a block, a ticket type and a range of
// the base or of the prepared list. A4 portrait, margins 10 mm top and bottom and 8 mm left and
// right, one detail band of 33.3 mm per ticket (eight a page). Items carry the names of the
// ticket layout and print in its order, so a background picture covers what comes before it.

#include "platform/report/report.h"
#include "raffle/raffleblocks.h"
#include <QImage>
#include <QString>
#include <memory>

namespace orb::platform {
class Database;
}

namespace orb::raffle {

// What the raffle window shows of the current raffle, as the tickets print it.
struct TicketLook {
    QString html;              // `Texto_rifa` (Qt rich text)
    int pictureMode = -1;      // 0 basic, 1 background without the stub, 2 background of the whole ticket
    QImage picture;            // the mode's picture (null: none)
    bool bodyStretched = true; // stretch state of the background previews
    bool fullStretched = true;
    bool priceShown = false;   // the preview's price panel is visible
    QString price;             // `Valor_rifa` as typed
};

struct TicketSelection {
    bool fromList = false;     // Rifa_rep positions instead of numbers of the base
    int block = 0;
    bool twoNumbers = false;
    int from = 0;              // Numero1 (base) or Cod_num (list), both ends included
    int to = -1;
};

class TicketReportBuilder {
public:
    // The rows to print: Numero1 and the partner column of the base in rowid order, or
    // Cod_num, Numero1 and Numero2 of the list in Cod_num order.
    static std::shared_ptr<report::MemoryData> select(platform::Database& db, const TicketSelection& selection);

    // The tickets' report over rows as select() gives them.
    static report::Report build(std::shared_ptr<const report::ReportData> rows, const TicketSelection& selection,
                                const TicketLook& look);
    static report::Report build(platform::Database& db, const TicketSelection& selection, const TicketLook& look);

    // Field names of the numbers.
    static QString firstField() { return QStringLiteral("Numero1"); }
    static QString secondField(const TicketSelection& selection);

    static constexpr qreal TicketHeightMm = 33.3;
};

} // namespace orb::raffle
