#pragma once
// Settlement of hand-outs: the list of what each hand-out still owes and its search, and the
// settlement of one hand-out (sold, returned, commission due and paid) with one bound UPDATE.

#include "platform/services/notice.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace orb::platform {
class Database;
class Dataset;
}

namespace orb::sales {

// The name list's entry that lists every seller.
extern const QString AllSellers;

// What the list on screen shows: the heading and the sales report follow it.
struct SettlementSearch {
    enum class Kind { None, Code, Name, AllSellers };
    Kind kind = Kind::None;
    int code = 0;
    QString name;
};

// The search as the operator left it: "BAIXAR POR:", the code typed, the seller's name chosen.
struct SettlementCriteria {
    enum class SearchBy { Code, Name };   // the items of "BAIXAR POR:", in order
    SearchBy searchBy = SearchBy::Code;
    QString code;
    QString name;
};

struct SettlementSearchResult {
    bool ran = false;        // false: nothing to search, or refused; the screen stays as it was
    bool listed = false;     // the list holds the search's rows (maybe none)
    SettlementSearch search; // what the list now shows
    QString heading;         // the line above the list
    qint64 owed = 0;         // the commission still owed under the list, cents; meaningful when listed
    QList<platform::Notice> notices;
};

// The names "Escolha o Nome do Vendedor:" offers: every seller's, and the entry that lists
// them all, in the operator's alphabetical order.
QStringList settlementNames(platform::Database& eventDb);

// The settlement list: hand-outs with their seller's name and the commission still owed on
// each (`saldo_dev`, in cents), as the last search left it.
class SettlementList {
public:
    explicit SettlementList(platform::Database& eventDb);
    ~SettlementList();

    // The rows the list shows; the current row is the hand-out a double-click settles.
    platform::Dataset& rows() const { return *m_rows; }

    // "&Consultar": the rows of the search; the current row is then the last.
    SettlementSearchResult search(const SettlementCriteria& criteria);

    // Every hand-out, or those `where` picks with its bound `params`.
    void open(const QString& where = {}, const QVariantList& params = {});

private:
    std::unique_ptr<platform::Dataset> m_rows;
};

// Sum of `saldo_dev` over the list as loaded, in cents.
qint64 owedTotal(const platform::Dataset& list);

// "#,##0.00"
QString formatOwed(qint64 cents);

// A hand-out as the settlement dialog opens it (the list's current row).
struct Settlement {
    int handOut = 0;        // `Itens`
    int cards = 0;          // handed out
    QDate handOutDate;
    int sold = 0;
    QDate returnDate;       // today when empty
    qint64 commissionPaid = 0;   // cents
    QDate paymentDate;      // today when empty
    qint64 commission = 0;  // per card, cents
};
Settlement readSettlement(const platform::Dataset& list, const QDate& today);

// Leaving "QUANTAS VENDEU": the commission paid proposed, sold × commission per card.
qint64 proposedCommission(int sold, qint64 commissionPerCard);

struct SettlementInput {
    QString sold;           // "QUANTAS VENDEU" as typed
    QDate returnDate;
    QString commissionPaid; // "COMISSÃO PAGA" as typed
    QDate paymentDate;
};

struct SettlementResult {
    bool done = false;
    QList<platform::Notice> notices;
};

// "Con&firma": a whole number sold from 0 to the cards handed out, then the UPDATE.
SettlementResult saveSettlement(platform::Database& db, const Settlement& handOut, const SettlementInput& input);

} // namespace orb::sales
