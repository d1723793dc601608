/*
 * Lists hand-outs joined to their sellers, with the commission still owed on each, and settles one
 * hand-out at a time. SettlementList owns a Dataset whose SQL open() rebuilds from the fixed join
 * plus an optional bound filter. search() turns the operator's criteria into that filter, opens
 * the list, totals what is owed and leaves the last row current. readSettlement then reads the
 * current row into a Settlement, and saveSettlement checks the operator's figures against it and
 * writes them with one UPDATE.
 */
#include "sales/settlement.h"
#include "sales/sellers.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"

#include <QSqlQuery>
#include <algorithm>

using namespace orb::platform;

namespace orb::sales {

const QString AllSellers = QStringLiteral("Todos");

namespace {
// The balance is computed in whole cents so that it never shows "-0,00".
const QString SqlSettlements = QStringLiteral(
    "SELECT C.*, (coalesce(C.\"Total_comiss\",0) - coalesce(C.\"Comis_paga\",0)) AS saldo_dev, V.\"Nome\" "
    "FROM cart_entre C, cadVendedor V WHERE C.\"Codvend\"=V.\"Codvend\"");
const QString SqlSellerNames = QStringLiteral("SELECT \"Nome\" FROM \"cadVendedor\" ORDER BY \"Codvend\"");
// Filters are bound with ?, so the typed code or the chosen name never becomes SQL text.
const QString WhereCode = QStringLiteral("C.\"Codvend\"=?");
const QString WhereName = QStringLiteral("V.\"Nome\"=?");
// `Itens` picks a single hand-out; the six other columns come from the dialog.
const QString SqlSettle = QStringLiteral(
    "UPDATE \"cart_entre\" SET \"Total_vend\"=?, \"Total_comiss\"=?, \"Devolucao\"=?, \"Data_dev\"=?, "
    "\"Data_pag_comis\"=?, \"Comis_paga\"=? WHERE \"Itens\"=?");

const QString MsgFailed = QStringLiteral("Falha na pesquisa, veja o que foi informado.");
const QString MsgCode = QStringLiteral("Informe o código do Vendedor em números inteiros!");
const QString MsgDate = QStringLiteral("Informe uma data válida (dd/mm/aa)!");
const QString MsgCommission = QStringLiteral("Informe a comissão paga em reais, por exemplo 15,00!");

QDate isoDate(const QVariant& v)
{
    // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a stored value with a
    // time still reads. NULL gives an invalid date, which readSettlement replaces with today.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

QStringList settlementNames(Database& eventDb)
{
    QStringList names;
    QSqlQuery q = eventDb.exec(SqlSellerNames);
    while (q.next())
        names << q.value(0).toString();
    names << AllSellers;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

QString formatOwed(qint64 cents)
{
    return formatMoneyPlain(cents);
}

qint64 owedTotal(const Dataset& list)
{
    qint64 sum = 0;
    const int rows = list.recordCount();
    // Rows are numbered from 1 to recordCount; an empty list sums to 0.
    for (int row = 1; row <= rows; ++row)
        sum += list.valueAt(row, QStringLiteral("saldo_dev")).toLongLong();
    return sum;
}

SettlementList::SettlementList(Database& eventDb) : m_rows(std::make_unique<Dataset>(&eventDb))
{
    m_rows->setObjectName(QStringLiteral("settlements"));
    // The constructor only sets the SQL; no rows are read until open().
    m_rows->setSql(SqlSettlements);
}

SettlementList::~SettlementList() = default;

void SettlementList::open(const QString& where, const QVariantList& params)
{
    // The dataset is closed first because its SQL changes under it.
    m_rows->close();
    QString sql = SqlSettlements;
    // The filter is put in parentheses after AND so it cannot loosen the join: WhereCode gives
    // "... WHERE C."Codvend"=V."Codvend" AND (C."Codvend"=?)".
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (") + where + QLatin1Char(')');
    m_rows->setSql(sql, params);
    m_rows->open();
}

SettlementSearchResult SettlementList::search(const SettlementCriteria& criteria)
{
    SettlementSearchResult r;
    QString where;
    QVariantList params;
    if (criteria.searchBy == SettlementCriteria::SearchBy::Code) {
        // A blank field is no search: ran stays false and no notice is shown.
        if (criteria.code.trimmed().isEmpty())
            return r;
        const auto code = parseWholeNumber(criteria.code.trimmed());
        if (!code) {
            r.notices << plainNotice(MsgCode);
            return r;
        }
        // The search is recorded before the query runs; if the query fails, it is reset to None
        // below.
        r.search = {SettlementSearch::Kind::Code, *code, {}};
        where = WhereCode;
        params << *code;
    } else {
        if (criteria.name.trimmed().isEmpty())
            return r;
        if (criteria.name == AllSellers) {
            r.search = {SettlementSearch::Kind::AllSellers, 0, {}};
        } else {
            r.search = {SettlementSearch::Kind::Name, 0, criteria.name};
            where = WhereName;
            params << criteria.name;
        }
    }
    r.ran = true;
    Dataset& list = *m_rows;
    try {
        open(where, params);
        // Otherwise the heading is the seller's name from the row current right after opening; a
        // search with no rows leaves it empty.
        if (r.search.kind == SettlementSearch::Kind::AllSellers)
            r.heading = QStringLiteral("Todos os Vendedores");
        else
            r.heading = list.isEmpty() ? QString() : list.text(QStringLiteral("Nome"));
    } catch (const DbError&) {
        // On a failed query the list is closed and the search reset, so no stale rows stay under
        // the old heading.
        list.close();
        r.search = {};
        r.notices << plainNotice(MsgFailed);
        return r;
    }
    // An empty result still counts as listed, with 0 owed and a notice.
    if (list.isEmpty())
        r.notices << plainNotice(QStringLiteral("Vendedor não cadastrado"));
    r.listed = true;
    r.owed = owedTotal(list);
    // The last row becomes the one a double-click settles.
    if (!list.isEmpty())
        list.last();
    return r;
}

Settlement readSettlement(const Dataset& list, const QDate& today)
{
    Settlement s;
    s.handOut = list.value(QStringLiteral("Itens")).toInt();
    s.cards = list.value(QStringLiteral("Total_cart")).toInt();
    s.handOutDate = isoDate(list.value(QStringLiteral("DataEntrega")));
    s.sold = list.value(QStringLiteral("Total_vend")).toInt();
    s.returnDate = isoDate(list.value(QStringLiteral("Data_dev")));
    // An empty return or payment date opens as today, so the dialog always starts with valid
    // dates.
    if (!s.returnDate.isValid())
        s.returnDate = today;
    s.commissionPaid = list.value(QStringLiteral("Comis_paga")).toLongLong();
    s.paymentDate = isoDate(list.value(QStringLiteral("Data_pag_comis")));
    if (!s.paymentDate.isValid())
        s.paymentDate = today;
    // `Comissao` is the per-card rate in cents; the total due, `Total_comiss`, is not read here.
    s.commission = list.value(QStringLiteral("Comissao")).toLongLong();
    return s;
}

qint64 proposedCommission(int sold, qint64 commissionPerCard)
{
    // The count is widened before multiplying: 12 sold at 50 cents gives 600 cents, and large
    // products cannot overflow int.
    return qint64(sold) * commissionPerCard;
}

SettlementResult saveSettlement(Database& db, const Settlement& h, const SettlementInput& in)
{
    SettlementResult r;
    const auto sold = parseWholeNumber(in.sold);
    // Sold must lie between 0 and the cards handed out: with 30 cards, "31" and "-1" are refused,
    // and the notice names 30.
    if (!sold || *sold < 0 || *sold > h.cards) {
        r.notices << plainNotice(QStringLiteral("Informe quantas cartelas foram vendidas: um número inteiro de 0 a %1!")
                                     .arg(h.cards));
        return r;
    }
    // A blank payment counts as 0 cents; any typed text must parse as money.
    const auto paid = in.commissionPaid.trimmed().isEmpty() ? std::optional<qint64>(0) : parseMoney(in.commissionPaid);
    if (!paid) {
        r.notices << plainNotice(MsgCommission);
        return r;
    }
    if (!in.returnDate.isValid() || !in.paymentDate.isValid()) {
        r.notices << plainNotice(MsgDate);
        return r;
    }
    try {
        // `Total_comiss` is recomputed from sold and the per-card rate, and `Devolucao` is what
        // came back. For example, 30 cards with 12 sold at 50 cents store 600 cents due and 18
        // returned; paying 400 leaves a saldo_dev of 200 in the list.
        db.exec(SqlSettle, {*sold, proposedCommission(*sold, h.commission), h.cards - *sold,
                            in.returnDate.toString(Qt::ISODate), in.paymentDate.toString(Qt::ISODate), *paid, h.handOut});
    } catch (const DbError& e) {
        r.notices << plainNotice(e.message());
        return r;
    }
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados da Baixa Gravados com Sucesso!"));
    return r;
}

} // namespace orb::sales
