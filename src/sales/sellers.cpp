/*
 * Parses and formats seller codes, finds and saves sellers through the Dataset the window shows,
 * and keeps the sellers' hand-outs through statements run directly on the event's Database. The
 * free functions work on that sellers Dataset. Sellers holds one piece of state: the `Itens` of
 * the hand-out that openHandOut loaded. While that value is above 0, addHandOut rewrites that row
 * instead of appending. A written addHandOut, deleting that hand-out, or deleting a seller whose
 * deletion took it, each set it back to 0.
 */
#include "sales/sellers.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"

#include <QRegularExpression>
#include <limits>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::sales {

namespace {
// Every statement on the sellers' tables, in one place.
const QString SqlHighestCode = QStringLiteral("SELECT max(\"Codvend\") FROM \"cadVendedor\"");
// Code order here makes the name search pick the lowest code among sellers whose names share a
// prefix.
const QString SqlNames = QStringLiteral("SELECT \"Codvend\", \"Nome\" FROM \"cadVendedor\" ORDER BY \"Codvend\"");
// `Itens` is not listed: the database assigns it, and addHandOut reads it back through the last
// insert id.
const QString SqlInsertHandOut = QStringLiteral(
    "INSERT INTO \"cart_entre\" (\"Codvend\", \"DataEntrega\", \"Total_cart\", \"Comissao\") VALUES (?, ?, ?, ?)");
const QString SqlRewriteHandOut = QStringLiteral(
    "UPDATE \"cart_entre\" SET \"DataEntrega\"=?, \"Total_cart\"=?, \"Comissao\"=? WHERE \"Itens\"=?");
const QString SqlReadHandOut = QStringLiteral(
    "SELECT \"Itens\", \"Total_cart\", \"Comissao\" FROM \"cart_entre\" WHERE \"Itens\"=?");
const QString SqlDeleteHandOut = QStringLiteral("DELETE FROM \"cart_entre\" WHERE \"Itens\"=?");
const QString SqlDeleteHandOutsOfSeller = QStringLiteral("DELETE FROM \"cart_entre\" WHERE \"Codvend\"=?");
const QString SqlDeleteSeller = QStringLiteral("DELETE FROM \"cadVendedor\" WHERE \"Codvend\"=?");

const QString MsgAdded = QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!");
const QString MsgNoSeller = QStringLiteral("Cadastre e grave um Vendedor antes de incluir cartelas!");
const QString MsgQuantity = QStringLiteral("Informe a quantidade de cartelas em números inteiros!");
const QString MsgCommission = QStringLiteral("Informe a comissão por cartela em reais, por exemplo 0,50!");
const QString MsgDate = QStringLiteral("Informe uma data válida (dd/mm/aa)!");
} // namespace

std::optional<int> parseWholeNumber(const QString& text)
{
    // Blanks are allowed only before the sign and none after the digits, so "  -42" gives -42
    // while "42 " and "" are refused.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d+)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = m.captured(2).toLongLong(&ok);
    // More than 10 digits is refused even with leading zeros, and the magnitude is capped at
    // INT_MAX, so "-2147483648" is refused although an int could hold it.
    if (!ok || m.captured(2).size() > 10 || v > std::numeric_limits<int>::max())
        return std::nullopt;
    // The sign is applied only after the magnitude check, so negation never overflows.
    return m.captured(1) == QLatin1String("-") ? -int(v) : int(v);
}

QString formatSellerCode(int code)
{
    // The sign goes before the padding: -5 becomes "-005", 7 becomes "007", and 1234 keeps its
    // four digits because the width is a minimum.
    if (code < 0)
        return QLatin1Char('-') + formatSellerCode(-code);
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

int nextSellerCode(Database& db)
{
    // An empty table gives a null maximum, which toInt turns into 0, so the first seller gets 1.
    // With codes 1, 2 and 9 the next code is 10; gaps are never refilled.
    return db.scalar(SqlHighestCode).toInt() + 1;
}

void startNewSeller(Dataset& sellers)
{
    sellers.open();
    // The code is read before insert(), so the unsaved row never takes part in the maximum.
    const int code = nextSellerCode(*sellers.database());
    sellers.last();
    sellers.insert();
    sellers.setValue(QStringLiteral("Codvend"), code);
}

SellerSave saveSeller(Dataset& sellers)
{
    SellerSave r;
    try {
        // On failure the notice is the database's own message and done stays false.
        sellers.post();
    } catch (const DbError& e) {
        r.notices << plainNotice(e.message());
        return r;
    }
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados de Vendas e Entregas Gravados."));
    return r;
}

void cancelSeller(Dataset& sellers)
{
    sellers.cancel();
}

QList<Notice> findSeller(Dataset& sellers, const QString& answer)
{
    sellers.open();
    // Only an answer that parses whole goes by code: " 12" looks up code 12, while "12a" is
    // searched as a name.
    if (const auto code = parseWholeNumber(answer)) {
        sellers.locate(QStringLiteral("Codvend"), *code); // none: the current seller stays, silently
        return {};
    }
    // An empty answer is no number, and every name starts with it, so it goes to the lowest-coded
    // seller.
    QSqlQuery q = sellers.database()->exec(SqlNames);
    while (q.next()) {
        // Folded in Qt, not in SQL: the engine folds only ASCII letters ("JOÃO" and "joão").
        if (q.value(1).toString().startsWith(answer, Qt::CaseInsensitive)) {
            sellers.locate(QStringLiteral("Codvend"), q.value(0));
            return {};
        }
    }
    return {plainNotice(QStringLiteral("Vendedor não encontrado"))};
}

HandOutResult Sellers::addHandOut(std::optional<int> seller, const HandOutInput& input)
{
    HandOutResult r;
    // Rewrite mode comes from the state alone; `seller` is then needed only as a fallback.
    const bool rewrite = m_openedHandOut > 0;
    if (!rewrite && !seller) {
        r.notices << plainNotice(MsgNoSeller);
        return r;
    }
    const auto quantity = parseWholeNumber(input.quantity);
    // Zero cards pass; a negative count or a non-number is refused before anything is written.
    if (!quantity || *quantity < 0) {
        r.notices << plainNotice(MsgQuantity);
        return r;
    }
    qint64 commission = 0;
    // A blank commission is stored as 0 cents; parseMoney is applied only to typed text.
    if (!input.commission.trimmed().isEmpty()) {
        const auto c = parseMoney(input.commission);
        if (!c) {
            r.notices << plainNotice(MsgCommission);
            return r;
        }
        commission = *c;
    }
    if (!input.date.isValid()) {
        r.notices << plainNotice(MsgDate);
        return r;
    }
    // The date is stored as ISO text, yyyy-MM-dd, the form settlement's isoDate reads back.
    const QString date = input.date.toString(Qt::ISODate);
    bool rewritten = false;
    if (rewrite) {
        QSqlQuery q = m_db.exec(SqlRewriteHandOut, {date, *quantity, commission, m_openedHandOut});
        // No affected row means the opened hand-out is gone. The code then falls through to an
        // append for the current seller.
        rewritten = q.numRowsAffected() > 0;
        r.handOut = m_openedHandOut;
    }
    if (!rewritten) {
        if (!seller) { // the opened hand-out is gone and there is no seller to append for
            startAppending();
            r.notices << plainNotice(MsgNoSeller);
            return r;
        }
        QSqlQuery q = m_db.exec(SqlInsertHandOut, {*seller, date, *quantity, commission});
        r.handOut = q.lastInsertId().toInt();
    }
    // Both paths leave rewrite mode, so a second "Incluir" adds a new hand-out.
    startAppending();
    r.done = true;
    r.notices << plainNotice(MsgAdded);
    return r;
}

std::optional<OpenedHandOut> Sellers::openHandOut(int handOut)
{
    QSqlQuery q = m_db.exec(SqlReadHandOut, {handOut});
    if (!q.next())
        return std::nullopt;
    // Column order follows SqlReadHandOut: Itens, Total_cart, Comissao.
    OpenedHandOut o{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toLongLong()};
    // Only a row that exists enters rewrite mode; a missing one leaves the state as it was.
    m_openedHandOut = o.handOut;
    return o;
}

bool Sellers::deleteHandOut(int handOut)
{
    QSqlQuery q = m_db.exec(SqlDeleteHandOut, {handOut});
    // The state is reset even when no row was deleted, because the id it held no longer names a
    // row either way.
    if (handOut == m_openedHandOut)
        startAppending(); // nothing left to rewrite
    return q.numRowsAffected() > 0;
}

SellerDeletion Sellers::deleteSeller(int seller, const Ask& ask)
{
    SellerDeletion r;
    // No is the default answer, so anything but an explicit Yes leaves everything in place.
    if (ask(question(QStringLiteral("Exclusão de Vendedor"), QStringLiteral("Deseja Excluir o Vendedor e suas Cartelas?"),
                     MsgIcon::Question, No)) != Yes)
        return r;
    try {
        // Hand-outs are deleted before their seller inside one transaction, and commit is reached
        // only when both statements ran.
        Transaction tx(m_db);
        m_db.exec(SqlDeleteHandOutsOfSeller, {seller});
        m_db.exec(SqlDeleteSeller, {seller});
        tx.commit();
    } catch (const DbError&) {
        r.notices << plainNotice(QStringLiteral("Erro na exclusão dos dados da Aquisição"));
        return r;
    }
    // The opened hand-out may have belonged to this seller. When it no longer reads back, rewrite
    // mode is dropped so the next "Incluir" appends.
    if (m_openedHandOut > 0 && !m_db.scalar(SqlReadHandOut, {m_openedHandOut}).isValid())
        startAppending();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados excluídos com Sucesso!"));
    return r;
}

} // namespace orb::sales
