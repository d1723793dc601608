#include "sales/sellers.h"
#include "sales/salesstate.h"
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
const QString SqlMaiorCodigo = QStringLiteral("SELECT max(\"Codvend\") FROM \"cadVendedor\"");
const QString SqlNomes = QStringLiteral("SELECT \"Codvend\", \"Nome\" FROM \"cadVendedor\" ORDER BY \"Codvend\"");
const QString SqlInserirEntrega = QStringLiteral(
    "INSERT INTO \"cart_entre\" (\"Codvend\", \"DataEntrega\", \"Total_cart\", \"Comissao\") VALUES (?, ?, ?, ?)");
const QString SqlReescreverEntrega = QStringLiteral(
    "UPDATE \"cart_entre\" SET \"DataEntrega\"=?, \"Total_cart\"=?, \"Comissao\"=? WHERE \"Itens\"=?");
const QString SqlLerEntrega = QStringLiteral(
    "SELECT \"Itens\", \"Total_cart\", \"Comissao\" FROM \"cart_entre\" WHERE \"Itens\"=?");
const QString SqlExcluirEntrega = QStringLiteral("DELETE FROM \"cart_entre\" WHERE \"Itens\"=?");
const QString SqlExcluirEntregasDoVendedor = QStringLiteral("DELETE FROM \"cart_entre\" WHERE \"Codvend\"=?");
const QString SqlExcluirVendedor = QStringLiteral("DELETE FROM \"cadVendedor\" WHERE \"Codvend\"=?");

const QString MsgIncluida = QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!");
const QString MsgSemVendedor = QStringLiteral("Cadastre e grave um Vendedor antes de incluir cartelas!");
const QString MsgQuantidade = QStringLiteral("Informe a quantidade de cartelas em números inteiros!");
const QString MsgComissao = QStringLiteral("Informe a comissão por cartela em reais, por exemplo 0,50!");
const QString MsgData = QStringLiteral("Informe uma data válida (dd/mm/aa)!");
} // namespace

std::optional<int> parseWholeNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d+)$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = m.captured(2).toLongLong(&ok);
    if (!ok || m.captured(2).size() > 10 || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -int(v) : int(v);
}

QString formatSellerCode(int code)
{
    if (code < 0)
        return QLatin1Char('-') + formatSellerCode(-code);
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

int nextSellerCode(Database& db)
{
    return db.scalar(SqlMaiorCodigo).toInt() + 1;
}

void novoVendedor(Dataset& tabVend)
{
    tabVend.open();
    const int code = nextSellerCode(*tabVend.database());
    tabVend.last();
    tabVend.insert();
    tabVend.setValue(QStringLiteral("Codvend"), code);
}

QList<Notice> localizarVendedor(Dataset& tabVend, const QString& answer)
{
    tabVend.open();
    if (const auto code = parseWholeNumber(answer)) {
        tabVend.locate(QStringLiteral("Codvend"), *code); // none: the current seller stays, silently
        return {};
    }
    QSqlQuery q = tabVend.database()->exec(SqlNomes);
    while (q.next()) {
        // Folded in Qt, not in SQL: the engine folds only ASCII letters ("JOÃO" and "joão").
        if (q.value(1).toString().startsWith(answer, Qt::CaseInsensitive)) {
            tabVend.locate(QStringLiteral("Codvend"), q.value(0));
            return {};
        }
    }
    return {plainNotice(QStringLiteral("Vendedor não encontrado"))};
}

void iniciarEntregas()
{
    salesState().IncluindoEntrega = true;
    salesState().EntregaAberta = 0;
}

HandOutResult incluirEntrega(Database& db, std::optional<int> vendedor, const HandOutInput& input)
{
    HandOutResult r;
    SalesState& state = salesState();
    const bool reescrever = !state.IncluindoEntrega && state.EntregaAberta > 0;
    if (!reescrever && !vendedor) {
        r.notices << plainNotice(MsgSemVendedor);
        return r;
    }
    const auto quantidade = parseWholeNumber(input.quantidade);
    if (!quantidade || *quantidade < 0) {
        r.notices << plainNotice(MsgQuantidade);
        return r;
    }
    qint64 comissao = 0;
    if (!input.comissao.trimmed().isEmpty()) {
        const auto c = parseMoney(input.comissao);
        if (!c) {
            r.notices << plainNotice(MsgComissao);
            return r;
        }
        comissao = *c;
    }
    if (!input.data.isValid()) {
        r.notices << plainNotice(MsgData);
        return r;
    }
    const QString data = input.data.toString(Qt::ISODate);
    bool reescrito = false;
    if (reescrever) {
        QSqlQuery q = db.exec(SqlReescreverEntrega, {data, *quantidade, comissao, state.EntregaAberta});
        reescrito = q.numRowsAffected() > 0;
        r.itens = state.EntregaAberta;
    }
    if (!reescrito) {
        if (!vendedor) { // the opened hand-out is gone and there is no seller to append for
            iniciarEntregas();
            r.notices << plainNotice(MsgSemVendedor);
            return r;
        }
        QSqlQuery q = db.exec(SqlInserirEntrega, {*vendedor, data, *quantidade, comissao});
        r.itens = q.lastInsertId().toInt();
    }
    iniciarEntregas();
    r.done = true;
    r.notices << plainNotice(MsgIncluida);
    return r;
}

std::optional<OpenedHandOut> alterarEntrega(Database& db, int itens)
{
    QSqlQuery q = db.exec(SqlLerEntrega, {itens});
    if (!q.next())
        return std::nullopt;
    OpenedHandOut o{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toLongLong()};
    salesState().IncluindoEntrega = false;
    salesState().EntregaAberta = o.itens;
    return o;
}

bool excluirEntrega(Database& db, int itens)
{
    QSqlQuery q = db.exec(SqlExcluirEntrega, {itens});
    if (itens == salesState().EntregaAberta)
        iniciarEntregas(); // nothing left to rewrite
    return q.numRowsAffected() > 0;
}

SellerDeletion excluirVendedor(Database& db, int codvend, const Ask& ask)
{
    SellerDeletion r;
    if (ask(question(QStringLiteral("Exclusão de Vendedor"), QStringLiteral("Deseja Excluir o Vendedor e suas Cartelas?"),
                     MsgIcon::Question, No)) != Yes)
        return r;
    try {
        Transaction tx(db);
        db.exec(SqlExcluirEntregasDoVendedor, {codvend});
        db.exec(SqlExcluirVendedor, {codvend});
        tx.commit();
    } catch (const DbError&) {
        r.notices << plainNotice(QStringLiteral("Erro na exclusão dos dados da Aquisição"));
        return r;
    }
    if (salesState().EntregaAberta > 0 && !db.scalar(SqlLerEntrega, {salesState().EntregaAberta}).isValid())
        iniciarEntregas();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados excluídos com Sucesso!"));
    return r;
}

} // namespace orb::sales
