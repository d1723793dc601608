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
extern const QString NovoCaixa;
// Shown when something needs an open register.
extern const QString MsgAbraCaixa;

// The ten categories, sorted, spelt as the operators know them.
QStringList categorias();

// "Descricao" keeps 40 characters.
constexpr int DescricaoMax = 40;

struct CashRegister {
    int codigo = 0;
    QString nome;
};

// Every register, in table order.
QList<CashRegister> listarCaixas(platform::Database& db);

struct CashTotals {
    qint64 credito = 0;   // cents
    qint64 debito = 0;
    qint64 saldo() const { return credito - debito; }
};

CashTotals totaisDoCaixa(platform::Database& db, int codigo);

// Opens a register: the entries dataset filtered on it (bound), standing on its last entry,
// and its totals. CodigoEvento becomes `codigo`.
CashTotals ativarCaixa(platform::Dataset& tabCaixa, int codigo);

struct RegisterCreation {
    bool done = false;
    CashRegister caixa;
    QList<platform::Notice> notices;
};

// "GRAVAR": a new register; an empty name is refused.
RegisterCreation criarCaixa(platform::Database& db, const QString& nome);

struct EntryInput {
    QString descricao;
    QString valor;       // "Valor" as typed
    QString tipo;        // "C", "D" or empty
    QString categoria;   // empty: none chosen
};

struct BookingResult {
    bool done = false;
    QList<platform::Notice> notices;
};

// "INCLUIR": the five checks in order, then appends to CodigoEvento, or rewrites the entry
// that "ALTERAR" opened (in its own register). Appending resumes afterwards.
BookingResult lancar(platform::Database& db, bool caixaAberto, bool novoPendente, const EntryInput& input,
                     const QDate& today);

struct OpenedEntry {
    int codDesp = 0;
    QString descricao;
    QString tipo;        // "C" for a credit, "D" for a debit
    QString categoria;
    qint64 valor = 0;    // cents, signed as stored
};

// "ALTERAR": the next "INCLUIR" rewrites this entry; returns what the entry line shows.
std::optional<OpenedEntry> alterarLancamento(platform::Database& db, int codDesp);

// "EXCLUIR" on the entries: asks, then deletes. done when the entry was deleted.
BookingResult excluirLancamento(platform::Database& db, int codDesp, const platform::Ask& ask);

struct RegisterDeletion {
    bool done = false;
    QList<platform::Notice> notices;
};

// "Excluir Caixa": asks, then deletes the register and its entries, all or nothing.
RegisterDeletion excluirCaixa(platform::Database& db, int codigo, bool novoPendente, const platform::Ask& ask);

// Window opening: appending again.
void iniciarLancamentos();

} // namespace orb::sales
