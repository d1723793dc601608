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
void novoVendedor(platform::Dataset& tabVend);

// "Localizar": a whole number goes to that code (silently stays when there is none); any
// other answer goes to the first seller, in code order, whose name starts with it, any case.
QList<platform::Notice> localizarVendedor(platform::Dataset& tabVend, const QString& answer);

struct HandOutInput {
    QDate data;             // "DATA"
    QString quantidade;     // "QUANT" as typed
    QString comissao;       // "COMISSÃO" as typed
};

struct HandOutResult {
    bool done = false;      // false: refused, nothing written
    int itens = 0;          // the hand-out written
    QList<platform::Notice> notices;
};

// "Incluir": appends a hand-out for `vendedor`, or, after "ALTERAR", rewrites the hand-out
// that was opened (whichever seller or row is current now). Appending resumes afterwards.
HandOutResult incluirEntrega(platform::Database& db, std::optional<int> vendedor, const HandOutInput& input);

struct OpenedHandOut {
    int itens = 0;
    int totalCart = 0;
    qint64 comissao = 0;    // cents
};

// "ALTERAR": the next "Incluir" rewrites this hand-out; returns its figures for the line.
std::optional<OpenedHandOut> alterarEntrega(platform::Database& db, int itens);

// "EXCLUIR" on the hand-out list: deletes it at once. False when there is no such row.
bool excluirEntrega(platform::Database& db, int itens);

struct SellerDeletion {
    bool done = false;
    QList<platform::Notice> notices;
};

// "Excluir": asks, then deletes the seller and every hand-out of his, all or nothing.
SellerDeletion excluirVendedor(platform::Database& db, int codvend, const platform::Ask& ask);

// Window opening: appending again.
void iniciarEntregas();

} // namespace orb::sales
