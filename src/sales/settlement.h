#pragma once
// Settlement of hand-outs: the search that fills the session's settlement list with
// what each hand-out still owes, and the settlement of one hand-out (sold, returned,
// commission due and paid) with one bound UPDATE.

#include "platform/services/notice.h"
#include <QDate>
#include <QList>
#include <QString>

namespace orb::platform {
class Database;
class Dataset;
}
namespace orb::app {
class Session;
}

namespace orb::sales {

// The name list's entry that lists every seller.
extern const QString Todos;

// What the list on screen shows: the heading and the sales report follow it.
struct BaixaSearch {
    enum class Kind { Nenhuma, Codigo, Nome, Todos };
    Kind kind = Kind::Nenhuma;
    int codigo = 0;
    QString nome;
};

// The search as the operator left it: "BAIXAR POR:", the code typed, the seller's name chosen.
struct BaixaCriteria {
    int modo = 0;           // 0 "Código Vendedor", 1 "Nome Vendedor"
    QString codigo;
    QString nome;
};

struct BaixaResult {
    bool ran = false;        // false: nothing to search, or refused; the screen stays as it was
    bool listed = false;     // the list holds the search's rows (maybe none)
    BaixaSearch search;      // what the list now shows
    QString heading;         // the line above the list
    qint64 owed = 0;         // the commission still owed under the list, cents; meaningful when listed
    QList<platform::Notice> notices;
};

// "&Consultar": fills Session::settlements; its current row is then its last row.
BaixaResult pesquisarBaixa(app::Session& tdm, const BaixaCriteria& criteria);

// Sum of `saldo_dev` over the list as loaded, in cents.
qint64 saldoDevedor(const platform::Dataset& baixa);

// "#,##0.00"
QString formatOwed(qint64 cents);

// A hand-out as the settlement dialog opens it (the list's current row).
struct Settlement {
    int itens = 0;
    int totalCart = 0;
    QDate dataEntrega;
    int totalVend = 0;
    QDate dataDev;          // today when empty
    qint64 comisPaga = 0;   // cents
    QDate dataPagto;        // today when empty
    qint64 comissao = 0;    // per card, cents
};
Settlement lerAcerto(const platform::Dataset& baixa, const QDate& today);

// Leaving "QUANTAS VENDEU": the commission paid proposed, sold × commission per card.
qint64 comissaoProposta(int vendidas, qint64 comissaoPorCartela);

struct SettlementInput {
    QString vendidas;       // "QUANTAS VENDEU" as typed
    QDate dataDev;
    QString comisPaga;      // "COMISSÃO PAGA" as typed
    QDate dataPagto;
};

struct SettlementResult {
    bool done = false;
    QList<platform::Notice> notices;
};

// "Con&firma": a whole number sold from 0 to the cards handed out, then the UPDATE.
SettlementResult gravarBaixa(platform::Database& db, const Settlement& handOut, const SettlementInput& input);

} // namespace orb::sales
