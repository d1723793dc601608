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
    int block = -1;                 // "BLOCO DE BILHETES" chosen
    int mode = -1;                  // "MODO DE IMPRESSÃO" chosen
    bool listPanelVisible = false;  // the list of numbers to repeat shows
    bool blockOption = false;       // "Imprimir Bloco de Bilhetes" chosen
    bool listOption = false;        // "Imprimir só a Lista de Repetidos" chosen
    QString start;                  // "Do Bilhete"
    QString end;                    // "ATÉ"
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
