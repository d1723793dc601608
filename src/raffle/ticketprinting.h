#pragma once
// "Imprimir": the checks of the printing side, in their order, up to the selection of the
// tickets to print.

#include "platform/services/notice.h"
#include "raffle/raffleblocks.h"
#include "raffle/ticketreport.h"
#include <QList>
#include <QString>

namespace orb::platform {
class Database;
}

namespace orb::raffle {

class NumberList;

// What the printing side shows when "Imprimir" is pressed.
struct PrintForm {
    bool editing = false;           // "Gravar Dados" enabled
    int block = -1;                 // `ComboBox1`
    int mode = -1;                  // `ComboBox2`
    bool listPanelVisible = false;  // `Panel_repetir`
    bool blockOption = false;       // `RDB_1`
    bool listOption = false;        // `RDB_2`
    QString start;                  // `ED_INI`
    QString end;                    // `ED_FIM`
    TicketType type = TicketType::None;
};

struct PrintPlan {
    bool go = false;                // print `selection`
    bool needsPreparation = false;  // list option on a list not yet prepared
    TicketSelection selection;
    QList<platform::Notice> notices;
    enum class Focus { None, Start, End } focus = Focus::None;
};

class TicketPrinting {
public:
    explicit TicketPrinting(platform::Database& db) : m_db(db) {}

    // Each refusal ends the plan with its box; ranges are whole numbers from 0, the start not
    // above the end, the end not above the last ticket of the block (or the list's count).
    PrintPlan plan(const PrintForm& form, const NumberList& list, bool listPrepared);

private:
    platform::Database& m_db;
};

} // namespace orb::raffle
