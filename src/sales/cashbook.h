#pragma once
// The cash book: named registers shared by every event (program folder's database), and
// in each register entries of income and expenses by category, with totals in cents.

#include "platform/services/notice.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orb::platform {
class Database;
class Dataset;
}

namespace orb::sales {

// The register list's last item, which prepares a new register.
extern const QString NewRegisterItem;
// Shown when something needs an open register.
extern const QString MsgOpenRegister;

// The ten categories, sorted, spelt as the operators know them.
QStringList cashCategories();

// "Descricao" keeps 40 characters.
constexpr int DescriptionMax = 40;

struct CashRegister {
    int code = 0;
    QString name;
};

// Every register, in table order.
QList<CashRegister> cashRegisters(platform::Database& db);

struct CashTotals {
    qint64 credit = 0;   // cents
    qint64 debit = 0;
    qint64 balance() const { return credit - debit; }
};

CashTotals registerTotals(platform::Database& db, int cashRegister);

struct RegisterCreation {
    bool done = false;
    CashRegister cashRegister;
    QList<platform::Notice> notices;
};

// "GRAVAR": a new register; an empty name is refused.
RegisterCreation createRegister(platform::Database& db, const QString& name);

struct EntryInput {
    QString description;
    QString amount;      // "Valor" as typed
    QString type;        // "C", "D" or empty
    QString category;    // empty: none chosen
};

struct BookingResult {
    bool done = false;
    QList<platform::Notice> notices;
};

struct OpenedEntry {
    int entry = 0;       // `Cod_desp`
    QString description;
    QString type;        // "C" for a credit, "D" for a debit
    QString category;
    qint64 amount = 0;   // cents, signed as stored
};

struct RegisterDeletion {
    bool done = false;
    QList<platform::Notice> notices;
};

// The register open in the cash window and the entry "ALTERAR" opened in it: until the
// next "INCLUIR" writes it, that entry is rewritten instead of a new one appended. The cash
// window holds one while it is open; a new opening starts by appending.
class CashBook {
public:
    explicit CashBook(platform::Database& programDb) : m_db(programDb) {}

    // Opens a register: the entries dataset filtered on it (bound), standing on its last
    // entry, and its totals. New entries go into it from now on.
    CashTotals openRegister(platform::Dataset& entries, int cashRegister);

    // The register opened last; 0 before the first.
    int currentRegister() const { return m_register; }

    // "INCLUIR": the five checks in order, then appends to the current register, or rewrites
    // the entry that "ALTERAR" opened (in its own register). Appending resumes afterwards.
    BookingResult book(bool registerOpen, bool newRegisterPending, const EntryInput& input, const QDate& today);

    // "ALTERAR": the next "INCLUIR" rewrites this entry; returns what the entry line shows.
    std::optional<OpenedEntry> openEntry(int entry);

    // "EXCLUIR" on the entries: asks, then deletes. done when the entry was deleted.
    BookingResult deleteEntry(int entry, const platform::Ask& ask);

    // "Excluir Caixa": asks, then deletes the register and its entries, all or nothing.
    RegisterDeletion deleteRegister(int cashRegister, bool newRegisterPending, const platform::Ask& ask);

private:
    void startAppending() { m_openedEntry = 0; }

    platform::Database& m_db;
    int m_register = 0;
    int m_openedEntry = 0;
};

} // namespace orb::sales
