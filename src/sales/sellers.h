#pragma once
// Sellers and the cards handed out to them, in the connected event's database: codes,
// the search, hand-outs appended or rewritten, and the deletion of a seller with his
// hand-outs. Results carry what the operator must be told.

#include "platform/services/notice.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orb::platform {
class Database;
class Dataset;
}

namespace orb::sales {

// A whole number as the operator types it: leading blanks, an optional sign, digits.
std::optional<int> parseWholeNumber(const QString& text);

// The code shown for a seller: "#000".
QString formatSellerCode(int code);

// The code a new seller gets: the highest code plus one (1 with no seller).
int nextSellerCode(platform::Database& db);

// "Novo": opens the sellers table when closed and inserts a row carrying the next code.
void startNewSeller(platform::Dataset& sellers);

struct SellerSave {
    bool done = false;      // false: the row stays in editing, nothing written
    QList<platform::Notice> notices;
};

// "Gravar": writes the seller being typed.
SellerSave saveSeller(platform::Dataset& sellers);

// "Cancelar", or closing the window: the seller being typed is dropped, new or changed, and
// the current row shows what is stored. Nothing happens when no seller is being typed.
void cancelSeller(platform::Dataset& sellers);

// "Localizar": a whole number goes to that code (silently stays when there is none); any
// other answer goes to the first seller, in code order, whose name starts with it, any case.
QList<platform::Notice> findSeller(platform::Dataset& sellers, const QString& answer);

struct HandOutInput {
    QDate date;             // "DATA"
    QString quantity;       // "QUANT" as typed
    QString commission;     // "COMISSÃO" as typed
};

struct HandOutResult {
    bool done = false;      // false: refused, nothing written
    int handOut = 0;        // `Itens` of the hand-out written
    QList<platform::Notice> notices;
};

struct OpenedHandOut {
    int handOut = 0;        // `Itens`
    int cards = 0;
    qint64 commission = 0;  // per card, cents
};

struct SellerDeletion {
    bool done = false;
    QList<platform::Notice> notices;
};

// The hand-outs of the event's sellers, and the one "ALTERAR" opened: until the next
// "Incluir" writes it, that hand-out is rewritten instead of a new one appended. The sellers
// window holds one while it is open; a new opening starts by appending.
class Sellers {
public:
    explicit Sellers(platform::Database& eventDb) : m_db(eventDb) {}

    // "Incluir": appends a hand-out for `seller`, or, after "ALTERAR", rewrites the hand-out
    // that was opened (whichever seller or row is current now). Appending resumes afterwards.
    HandOutResult addHandOut(std::optional<int> seller, const HandOutInput& input);

    // "ALTERAR": the next "Incluir" rewrites this hand-out; returns its figures for the line.
    std::optional<OpenedHandOut> openHandOut(int handOut);

    // "EXCLUIR" on the hand-out list: deletes it at once. False when there is no such row.
    bool deleteHandOut(int handOut);

    // "Excluir": asks, then deletes the seller and every hand-out of his, all or nothing.
    SellerDeletion deleteSeller(int seller, const platform::Ask& ask);

    // `Itens` of the hand-out the next "Incluir" rewrites; 0 while appending.
    int openedHandOut() const { return m_openedHandOut; }

private:
    void startAppending() { m_openedHandOut = 0; }

    platform::Database& m_db;
    int m_openedHandOut = 0;
};

} // namespace orb::sales
