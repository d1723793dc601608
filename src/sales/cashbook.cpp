/*
 * Keeps the cash book on the program database: named registers in Cad_cx and their income and
 * expense entries in Caixa, all read and written through the statements gathered below. Free
 * functions list the registers, sum one register's totals and create a register. CashBook
 * remembers the register opened last and the entry opened for rewriting. book, deleteEntry and
 * deleteRegister put it back to appending after they write. Failed checks and refused questions
 * come back as notices or a false done, with nothing written.
 */
#include "sales/cashbook.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"

#include <QSqlQuery>

using namespace orb::platform;

namespace orb::sales {

const QString NewRegisterItem = QStringLiteral("NOVO CAIXA...");
const QString MsgOpenRegister = QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!");

namespace {
// Every statement on the cash tables, in one place.
const QString SqlRegisters = QStringLiteral("SELECT \"Codigo\", \"Nome_evento\" FROM \"Cad_cx\" ORDER BY \"Codigo\"");
// coalesce makes a register with no entries sum to 0 and 0 rather than NULL.
const QString SqlTotals = QStringLiteral(
    "SELECT coalesce(sum(\"Receita\"),0), coalesce(sum(\"Despesas\"),0) FROM \"Caixa\" WHERE \"Cod_evento\"=?");
const QString RegisterFilter = QStringLiteral("\"Cod_evento\"=?");
const QString SqlNewRegister = QStringLiteral("INSERT INTO \"Cad_cx\" (\"Nome_evento\") VALUES (?)");
const QString SqlInsertEntry = QStringLiteral(
    "INSERT INTO \"Caixa\" (\"Cod_evento\", \"Categoria\", \"Descricao\", \"Data\", \"Receita\", \"Despesas\") "
    "VALUES (?, ?, ?, ?, ?, ?)");
// Cod_evento and Data are not set here, so a rewritten entry stays in its own register with the
// date it was first booked.
const QString SqlRewriteEntry = QStringLiteral(
    "UPDATE \"Caixa\" SET \"Categoria\"=?, \"Descricao\"=?, \"Receita\"=?, \"Despesas\"=? WHERE \"Cod_desp\"=?");
const QString SqlReadEntry = QStringLiteral(
    "SELECT \"Cod_desp\", \"Descricao\", \"Categoria\", \"Receita\", \"Despesas\" FROM \"Caixa\" WHERE \"Cod_desp\"=?");
const QString SqlDeleteEntry = QStringLiteral("DELETE FROM \"Caixa\" WHERE \"Cod_desp\"=?");
const QString SqlDeleteRegister = QStringLiteral("DELETE FROM \"Cad_cx\" WHERE \"Codigo\"=?");
const QString SqlDeleteRegisterEntries = QStringLiteral("DELETE FROM \"Caixa\" WHERE \"Cod_evento\"=?");

const QString Title = QStringLiteral("Orbalume 5");
const QString MsgNewPending = QStringLiteral(
    "Você escolheu a opção de NOVO CAIXA a ser criado, mas não o criou ainda, favor click no botão CRIAR NOVO CAIXA");
const QString MsgAmount = QStringLiteral("Informe o valor do lançamento em reais, por exemplo 12,50!");

// The engine's text without the statement the storage layer appends to it.
QString engineMessage(const DbError& e)
{
    QString m = e.message();
    // For "duplicate key [INSERT INTO ...]" the text is cut at the last " [" and leaves "duplicate
    // key"; bracket > 0 keeps a message that starts with " [" whole.
    const int bracket = m.lastIndexOf(QStringLiteral(" ["));
    if (bracket > 0 && m.endsWith(QLatin1Char(']')))
        m.truncate(bracket);
    return m;
}
} // namespace

QStringList cashCategories()
{
    return {QStringLiteral("Ajuste de Caixa"),      QStringLiteral("Combustível"),
            QStringLiteral("Diversos"),             QStringLiteral("Impressão de Cartelas"),
            QStringLiteral("Pagto de Comissão"),    QStringLiteral("Pagto de Funcionário"),
            QStringLiteral("Patrocícios/Doações"),  QStringLiteral("Publicidade do Evento"),
            QStringLiteral("Venda de Cartelas"),    QStringLiteral("Viagens")};
}

QList<CashRegister> cashRegisters(Database& db)
{
    QList<CashRegister> list;
    QSqlQuery q = db.exec(SqlRegisters);
    // Each row becomes a CashRegister of Codigo and Nome_evento, in Codigo order.
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

CashTotals registerTotals(Database& db, int cashRegister)
{
    QSqlQuery q = db.exec(SqlTotals, {cashRegister});
    CashTotals t;
    // The sums always give one row; if none came back, both totals stay 0.
    if (q.next()) {
        t.credit = q.value(0).toLongLong();
        t.debit = q.value(1).toLongLong();
    }
    return t;
}

RegisterCreation createRegister(Database& db, const QString& name)
{
    RegisterCreation r;
    // Only the check trims the name; the name is stored exactly as typed.
    if (name.trimmed().isEmpty()) {
        r.notices << plainNotice(QStringLiteral("Informe o Nome do Evento do Bingo para criar o Caixa!"));
        return r;
    }
    QSqlQuery q = db.exec(SqlNewRegister, {name});
    // The new register's code is the key the engine assigned to the inserted row.
    r.cashRegister = {q.lastInsertId().toInt(), name};
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
    return r;
}

CashTotals CashBook::openRegister(Dataset& entries, int cashRegister)
{
    // Set first, so later calls to book append to this register.
    m_register = cashRegister;
    // The dataset is closed before its filter changes and then reopened, so the new filter is what
    // it loads.
    entries.close();
    entries.setFilter(RegisterFilter, {cashRegister});
    entries.setFiltered(true);
    entries.open();
    // last() is only called on a non-empty dataset; an empty register leaves the cursor as open()
    // placed it.
    if (!entries.isEmpty())
        entries.last();
    // The totals are read through the dataset's own database, not m_db.
    return registerTotals(*entries.database(), cashRegister);
}

BookingResult CashBook::book(bool registerOpen, bool newRegisterPending, const EntryInput& in, const QDate& today)
{
    BookingResult r;
    // A blank or zero amount is one not given; anything else that does not read as money is
    // one given wrongly, and the operator is told how to write it.
    const bool noAmount = in.amount.trimmed().isEmpty();
    // A blank amount gives amount 0 through value_or, so it reaches the zero check below rather
    // than the format notice.
    const std::optional<qint64> read = parseMoney(in.amount);
    const qint64 amount = read.value_or(0);
    // The checks form one chain: only the first that fails adds a notice, and any notice stops the
    // booking before a write.
    if (!registerOpen)
        r.notices << plainNotice(MsgOpenRegister);
    else if (newRegisterPending)
        r.notices << plainNotice(MsgNewPending);
    else if (in.category.isEmpty())
        r.notices << plainNotice(QStringLiteral("Favor, informe a Categoria!"));
    else if (!noAmount && !read)
        r.notices << plainNotice(MsgAmount);
    else if (amount == 0)
        r.notices << plainNotice(QStringLiteral("Favor, Informe o Valor do Lançamento!"));
    else if (in.description.trimmed().isEmpty())
        r.notices << plainNotice(QStringLiteral("Favor, Descreva o Lançmento!"));
    if (!r.notices.isEmpty())
        return r;

    const QString description = in.description.left(DescriptionMax);
    // Any type other than "C", the empty type included, books the amount as a debit.
    const bool credit = in.type == QLatin1String("C");
    // Exactly one of Receita and Despesas gets the amount and the other is NULL, which openEntry
    // relies on to tell a credit from a debit.
    const QVariant income = credit ? QVariant(amount) : QVariant();
    const QVariant expense = credit ? QVariant() : QVariant(amount);
    bool rewritten = false;
    // When the UPDATE changes no row, for example because the opened entry has been deleted, the
    // booking falls through to an INSERT into the current register.
    if (m_openedEntry > 0) {
        QSqlQuery q = m_db.exec(SqlRewriteEntry, {in.category, description, income, expense, m_openedEntry});
        rewritten = q.numRowsAffected() > 0;
    }
    if (!rewritten)
        m_db.exec(SqlInsertEntry, {m_register, in.category, description, today.toString(Qt::ISODate), income, expense});
    // Reached after either write, so the next booking appends unless openEntry runs again.
    startAppending();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    return r;
}

std::optional<OpenedEntry> CashBook::openEntry(int entry)
{
    QSqlQuery q = m_db.exec(SqlReadEntry, {entry});
    // For an unknown entry nothing is returned and the entry opened before stays the one to
    // rewrite.
    if (!q.next())
        return std::nullopt;
    OpenedEntry e;
    e.entry = q.value(0).toInt();
    e.description = q.value(1).toString();
    e.category = q.value(2).toString();
    // An entry holds exactly one of the two; a credit is the one with Receita.
    if (!q.value(3).isNull()) {
        e.type = QStringLiteral("C");
        e.amount = q.value(3).toLongLong();
    } else {
        e.type = QStringLiteral("D");
        e.amount = q.value(4).toLongLong();
    }
    m_openedEntry = e.entry;
    return e;
}

BookingResult CashBook::deleteEntry(int entry, const Ask& ask)
{
    BookingResult r;
    // No is the default answer; any answer but Yes returns done false with no notice.
    if (ask(question(Title, QStringLiteral("Deseja Excluir esse Lançamento?"), MsgIcon::Warning, No)) != Yes)
        return r;
    m_db.exec(SqlDeleteEntry, {entry});
    // Deleting some other entry leaves the pending rewrite in place.
    if (entry == m_openedEntry)
        startAppending();
    r.done = true;
    return r;
}

RegisterDeletion CashBook::deleteRegister(int cashRegister, bool newRegisterPending, const Ask& ask)
{
    RegisterDeletion r;
    // Refused while a new register is pending, before anything is asked.
    if (newRegisterPending) {
        r.notices << plainNotice(MsgNewPending);
        return r;
    }
    if (ask(question(Title, QStringLiteral("Deseja Excluir Todos os Lançamentos do Caixa desse Evento?"), MsgIcon::Error,
                     No)) != Yes)
        return r;
    try {
        // The register row and its entries are deleted inside one transaction, which is committed
        // only after both statements.
        Transaction tx(m_db);
        m_db.exec(SqlDeleteRegister, {cashRegister});
        m_db.exec(SqlDeleteRegisterEntries, {cashRegister});
        tx.commit();
    } catch (const DbError& e) {
        r.notices << plainNotice(engineMessage(e) + QStringLiteral("\nFalha na exclusão do Evento criado na Tabela CAIXA.DB"));
        return r;
    }
    // Deleting the current register makes currentRegister report 0 again.
    if (m_register == cashRegister)
        m_register = 0;
    startAppending();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
    return r;
}

} // namespace orb::sales
