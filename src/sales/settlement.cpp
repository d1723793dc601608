#include "sales/settlement.h"
#include "sales/sellers.h"
#include "app/session.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"

#include <QSqlQuery>

using namespace orb::platform;

namespace orb::sales {

const QString Todos = QStringLiteral("Todos");

namespace {
const QString WhereCodigo = QStringLiteral("C.\"Codvend\"=?");
const QString WhereNome = QStringLiteral("V.\"Nome\"=?");
const QString SqlAtualizar = QStringLiteral(
    "UPDATE \"cart_entre\" SET \"Total_vend\"=?, \"Total_comiss\"=?, \"Devolucao\"=?, \"Data_dev\"=?, "
    "\"Data_pag_comis\"=?, \"Comis_paga\"=? WHERE \"Itens\"=?");

const QString MsgFalha = QStringLiteral("Falha na pesquisa, veja o que foi informado.");
const QString MsgCodigo = QStringLiteral("Informe o código do Vendedor em números inteiros!");
const QString MsgData = QStringLiteral("Informe uma data válida (dd/mm/aa)!");
const QString MsgComissao = QStringLiteral("Informe a comissão paga em reais, por exemplo 15,00!");

QDate isoDate(const QVariant& v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

QString formatOwed(qint64 cents)
{
    return formatMoneyPlain(cents);
}

qint64 saldoDevedor(const Dataset& baixa)
{
    qint64 sum = 0;
    const int rows = baixa.recordCount();
    for (int row = 1; row <= rows; ++row)
        sum += baixa.valueAt(row, QStringLiteral("saldo_dev")).toLongLong();
    return sum;
}

BaixaResult pesquisarBaixa(app::Session& tdm, const BaixaCriteria& criteria)
{
    BaixaResult r;
    QString where;
    QVariantList params;
    if (criteria.modo == 0) {
        if (criteria.codigo.trimmed().isEmpty())
            return r;
        const auto codigo = parseWholeNumber(criteria.codigo.trimmed());
        if (!codigo) {
            r.notices << plainNotice(MsgCodigo);
            return r;
        }
        r.search = {BaixaSearch::Kind::Codigo, *codigo, {}};
        where = WhereCodigo;
        params << *codigo;
    } else {
        if (criteria.nome.trimmed().isEmpty())
            return r;
        if (criteria.nome == Todos) {
            r.search = {BaixaSearch::Kind::Todos, 0, {}};
        } else {
            r.search = {BaixaSearch::Kind::Nome, 0, criteria.nome};
            where = WhereNome;
            params << criteria.nome;
        }
    }
    r.ran = true;
    Dataset* list = tdm.settlements;
    try {
        tdm.openSettlements(where, params);
        if (r.search.kind == BaixaSearch::Kind::Todos)
            r.heading = QStringLiteral("Todos os Vendedores");
        else
            r.heading = list->isEmpty() ? QString() : list->text(QStringLiteral("Nome"));
    } catch (const DbError&) {
        list->close();
        r.search = {};
        r.notices << plainNotice(MsgFalha);
        return r;
    }
    if (list->isEmpty())
        r.notices << plainNotice(QStringLiteral("Vendedor não cadastrado"));
    r.listed = true;
    r.owed = saldoDevedor(*list);
    if (!list->isEmpty())
        list->last();
    return r;
}

Settlement lerAcerto(const Dataset& baixa, const QDate& today)
{
    Settlement s;
    s.itens = baixa.value(QStringLiteral("Itens")).toInt();
    s.totalCart = baixa.value(QStringLiteral("Total_cart")).toInt();
    s.dataEntrega = isoDate(baixa.value(QStringLiteral("DataEntrega")));
    s.totalVend = baixa.value(QStringLiteral("Total_vend")).toInt();
    s.dataDev = isoDate(baixa.value(QStringLiteral("Data_dev")));
    if (!s.dataDev.isValid())
        s.dataDev = today;
    s.comisPaga = baixa.value(QStringLiteral("Comis_paga")).toLongLong();
    s.dataPagto = isoDate(baixa.value(QStringLiteral("Data_pag_comis")));
    if (!s.dataPagto.isValid())
        s.dataPagto = today;
    s.comissao = baixa.value(QStringLiteral("Comissao")).toLongLong();
    return s;
}

qint64 comissaoProposta(int vendidas, qint64 comissaoPorCartela)
{
    return qint64(vendidas) * comissaoPorCartela;
}

SettlementResult gravarBaixa(Database& db, const Settlement& h, const SettlementInput& in)
{
    SettlementResult r;
    const auto vendidas = parseWholeNumber(in.vendidas);
    if (!vendidas || *vendidas < 0 || *vendidas > h.totalCart) {
        r.notices << plainNotice(QStringLiteral("Informe quantas cartelas foram vendidas: um número inteiro de 0 a %1!")
                                     .arg(h.totalCart));
        return r;
    }
    const auto paga = in.comisPaga.trimmed().isEmpty() ? std::optional<qint64>(0) : parseMoney(in.comisPaga);
    if (!paga) {
        r.notices << plainNotice(MsgComissao);
        return r;
    }
    if (!in.dataDev.isValid() || !in.dataPagto.isValid()) {
        r.notices << plainNotice(MsgData);
        return r;
    }
    try {
        db.exec(SqlAtualizar, {*vendidas, comissaoProposta(*vendidas, h.comissao), h.totalCart - *vendidas,
                               in.dataDev.toString(Qt::ISODate), in.dataPagto.toString(Qt::ISODate), *paga, h.itens});
    } catch (const DbError& e) {
        r.notices << plainNotice(e.message());
        return r;
    }
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados da Baixa Gravados com Sucesso!"));
    return r;
}

} // namespace orb::sales
