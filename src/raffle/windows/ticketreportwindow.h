#pragma once
// The ticket report's holder: made for one printing, filled, previewed and freed.

#include "platform/report/report.h"
#include "raffle/ticketreport.h"
#include <QObject>

class QWidget;

namespace orb::platform {
class Database;
}

namespace orb::raffle {

class TRel_rifas : public QObject {
    Q_OBJECT
public:
    explicit TRel_rifas(QObject* parent = nullptr);

    report::Report QRP_RIFA;

    // The tickets of the selection with the raffle's text, picture and price.
    void preparar(platform::Database& db, const TicketSelection& selection, const TicketLook& look);
    // The modal preview; returns when the operator closes it.
    void visualizar(QWidget* parent);
};

} // namespace orb::raffle
