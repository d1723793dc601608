#pragma once
// The three blocks of ticket numbers, the ticket types, and what the raffle window remembers
// from one opening to the next.

#include <QString>
#include <QStringList>
#include <optional>

namespace orb::raffle {

// Captions of the raffle boxes, as the operator knows them.
inline const QString TitleOrbalume5 = QStringLiteral("Orbalume 5");
inline const QString TitleOrbalume50 = QStringLiteral("Orbalume 5.0");
inline const QString TitleOrbalume5Caps = QStringLiteral("ORBALUME 5");
inline const QString TitleOrbalume = QStringLiteral("Orbalume");

// `Tipo` of a raffle: its place in the "Tipo" list (None when nothing is chosen).
enum class TicketType { None = -1, One = 0, Two = 1 };
QStringList ticketTypeItems();                 // "1 Número", "2 Números"
TicketType ticketTypeOf(const QString& storedType);  // a stored `Tipo`
TicketType ticketTypeAt(int index);            // an index of the type list
// Only "1 Número" prints one number a ticket; no type counts as two, as the ticket count does.
inline bool twoNumbers(TicketType t) { return t != TicketType::One; }

struct Block {
    int index;               // its place in the "BLOCO DE BILHETES" and "TOTAL A CRIAR" lists
    int numbers;             // N: 1,000, 10,000 or 100,000
    int half;                // H = N / 2: tickets of two numbers
    const char* partnerColumn;
    const char* mask;        // display format of the block's numbers
    const char* itemText;
    int top() const { return numbers - 1; }
    int ticketsOf(TicketType t) const { return twoNumbers(t) ? half : numbers; }
    // The last ticket number a range may ask for: every number of the block, or the lower half
    // whose numbers carry a partner.
    int lastTicket(TicketType t) const { return ticketsOf(t) - 1; }
};

// nullptr for no block (-1) or an index out of range.
const Block* blockAt(int index);
QStringList blockItems();
// Display format of a partner column ("Num999" -> "#000").
QString maskOfColumn(const QString& column);

// The ticket count of a block for a type; nothing without a block.
std::optional<int> ticketCount(int blockIndex, TicketType type);

// A number typed as digits only (nine at most, so it fits the engine's integers); nothing else.
std::optional<int> wholeNumber(const QString& text);

// What the raffle window remembers between its openings; whoever registers the window holds
// one for the run and builds every raffle window with it.
struct RaffleMemory {
    QString lastListFile;         // the list file loaded last: "Gravar Lista" starts there
};

} // namespace orb::raffle
