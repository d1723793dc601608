#include "sales/cashbook.h"
#include "sales/salesstate.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"

#include <QSqlQuery>

using namespace orb::platform;

namespace orb::sales {

const QString NovoCaixa = QStringLiteral("NOVO CAIXA...");
const QString MsgAbraCaixa = QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!");

namespace {
// Every statement on the cash tables, in one place.
const QString SqlCaixas = QStringLiteral("SELECT \"Codigo\", \"Nome_evento\" FROM \"Cad_cx\" ORDER BY \"Codigo\"");
const QString SqlTotais = QStringLiteral(
    "SELECT coalesce(sum(\"Receita\"),0), coalesce(sum(\"Despesas\"),0) FROM \"Caixa\" WHERE \"Cod_evento\"=?");
const QString FiltroCaixa = QStringLiteral("\"Cod_evento\"=?");
const QString SqlNovoCaixa = QStringLiteral("INSERT INTO \"Cad_cx\" (\"Nome_evento\") VALUES (?)");
const QString SqlInserir = QStringLiteral(
    "INSERT INTO \"Caixa\" (\"Cod_evento\", \"Categoria\", \"Descricao\", \"Data\", \"Receita\", \"Despesas\") "
    "VALUES (?, ?, ?, ?, ?, ?)");
const QString SqlReescrever = QStringLiteral(
    "UPDATE \"Caixa\" SET \"Categoria\"=?, \"Descricao\"=?, \"Receita\"=?, \"Despesas\"=? WHERE \"Cod_desp\"=?");
const QString SqlLer = QStringLiteral(
    "SELECT \"Cod_desp\", \"Descricao\", \"Categoria\", \"Receita\", \"Despesas\" FROM \"Caixa\" WHERE \"Cod_desp\"=?");
const QString SqlExcluirLancamento = QStringLiteral("DELETE FROM \"Caixa\" WHERE \"Cod_desp\"=?");
const QString SqlExcluirCaixa = QStringLiteral("DELETE FROM \"Cad_cx\" WHERE \"Codigo\"=?");
const QString SqlExcluirLancamentosDoCaixa = QStringLiteral("DELETE FROM \"Caixa\" WHERE \"Cod_evento\"=?");

const QString Titulo = QStringLiteral("Orbalume 5");
const QString MsgNovoPendente = QStringLiteral(
    "Você escolheu a opção de NOVO CAIXA a ser criado, mas não o criou ainda, favor click no botão CRIAR NOVO CAIXA");
const QString MsgValor = QStringLiteral("Informe o valor do lançamento em reais, por exemplo 12,50!");

// The engine's text without the statement the storage layer appends to it.
QString engineMessage(const DbError& e)
{
    QString m = e.message();
    const int bracket = m.lastIndexOf(QStringLiteral(" ["));
    if (bracket > 0 && m.endsWith(QLatin1Char(']')))
        m.truncate(bracket);
    return m;
}
} // namespace

QStringList categorias()
{
    return {QStringLiteral("Ajuste de Caixa"),      QStringLiteral("Combustível"),
            QStringLiteral("Diversos"),             QStringLiteral("Impressão de Cartelas"),
            QStringLiteral("Pagto de Comissão"),    QStringLiteral("Pagto de Funcionário"),
            QStringLiteral("Patrocícios/Doações"),  QStringLiteral("Publicidade do Evento"),
            QStringLiteral("Venda de Cartelas"),    QStringLiteral("Viagens")};
}

QList<CashRegister> listarCaixas(Database& db)
{
    QList<CashRegister> list;
    QSqlQuery q = db.exec(SqlCaixas);
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

CashTotals totaisDoCaixa(Database& db, int codigo)
{
    QSqlQuery q = db.exec(SqlTotais, {codigo});
    CashTotals t;
    if (q.next()) {
        t.credito = q.value(0).toLongLong();
        t.debito = q.value(1).toLongLong();
    }
    return t;
}

CashTotals ativarCaixa(Dataset& tabCaixa, int codigo)
{
    salesState().CodigoEvento = codigo;
    tabCaixa.close();
    tabCaixa.setFilter(FiltroCaixa, {codigo});
    tabCaixa.setFiltered(true);
    tabCaixa.open();
    if (!tabCaixa.isEmpty())
        tabCaixa.last();
    return totaisDoCaixa(*tabCaixa.database(), codigo);
}

RegisterCreation criarCaixa(Database& db, const QString& nome)
{
    RegisterCreation r;
    if (nome.trimmed().isEmpty()) {
        r.notices << plainNotice(QStringLiteral("Informe o Nome do Evento do Bingo para criar o Caixa!"));
        return r;
    }
    QSqlQuery q = db.exec(SqlNovoCaixa, {nome});
    r.caixa = {q.lastInsertId().toInt(), nome};
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
    return r;
}

void iniciarLancamentos()
{
    salesState().Incluindo = true;
    salesState().LancamentoAberto = 0;
}

BookingResult lancar(Database& db, bool caixaAberto, bool novoPendente, const EntryInput& in, const QDate& today)
{
    BookingResult r;
    SalesState& state = salesState();
    // A blank or zero amount is one not given; anything else that does not read as money is
    // one given wrongly, and the operator is told how to write it.
    const bool semValor = in.valor.trimmed().isEmpty();
    const std::optional<qint64> lido = parseMoney(in.valor);
    const qint64 valor = lido.value_or(0);
    if (!caixaAberto)
        r.notices << plainNotice(MsgAbraCaixa);
    else if (novoPendente)
        r.notices << plainNotice(MsgNovoPendente);
    else if (in.categoria.isEmpty())
        r.notices << plainNotice(QStringLiteral("Favor, informe a Categoria!"));
    else if (!semValor && !lido)
        r.notices << plainNotice(MsgValor);
    else if (valor == 0)
        r.notices << plainNotice(QStringLiteral("Favor, Informe o Valor do Lançamento!"));
    else if (in.descricao.trimmed().isEmpty())
        r.notices << plainNotice(QStringLiteral("Favor, Descreva o Lançmento!"));
    if (!r.notices.isEmpty())
        return r;

    const QString descricao = in.descricao.left(DescricaoMax);
    const bool credito = in.tipo == QLatin1String("C");
    const QVariant receita = credito ? QVariant(valor) : QVariant();
    const QVariant despesa = credito ? QVariant() : QVariant(valor);
    bool reescrito = false;
    if (!state.Incluindo && state.LancamentoAberto > 0) {
        QSqlQuery q = db.exec(SqlReescrever, {in.categoria, descricao, receita, despesa, state.LancamentoAberto});
        reescrito = q.numRowsAffected() > 0;
    }
    if (!reescrito)
        db.exec(SqlInserir, {state.CodigoEvento, in.categoria, descricao, today.toString(Qt::ISODate), receita, despesa});
    iniciarLancamentos();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    return r;
}

std::optional<OpenedEntry> alterarLancamento(Database& db, int codDesp)
{
    QSqlQuery q = db.exec(SqlLer, {codDesp});
    if (!q.next())
        return std::nullopt;
    OpenedEntry e;
    e.codDesp = q.value(0).toInt();
    e.descricao = q.value(1).toString();
    e.categoria = q.value(2).toString();
    // An entry holds exactly one of the two; a credit is the one with Receita.
    if (!q.value(3).isNull()) {
        e.tipo = QStringLiteral("C");
        e.valor = q.value(3).toLongLong();
    } else {
        e.tipo = QStringLiteral("D");
        e.valor = q.value(4).toLongLong();
    }
    salesState().Incluindo = false;
    salesState().LancamentoAberto = e.codDesp;
    return e;
}

BookingResult excluirLancamento(Database& db, int codDesp, const Ask& ask)
{
    BookingResult r;
    if (ask(question(Titulo, QStringLiteral("Deseja Excluir esse Lançamento?"), MsgIcon::Warning, No)) != Yes)
        return r;
    db.exec(SqlExcluirLancamento, {codDesp});
    if (codDesp == salesState().LancamentoAberto)
        iniciarLancamentos();
    r.done = true;
    return r;
}

RegisterDeletion excluirCaixa(Database& db, int codigo, bool novoPendente, const Ask& ask)
{
    RegisterDeletion r;
    if (novoPendente) {
        r.notices << plainNotice(MsgNovoPendente);
        return r;
    }
    if (ask(question(Titulo, QStringLiteral("Deseja Excluir Todos os Lançamentos do Caixa desse Evento?"), MsgIcon::Error,
                     No)) != Yes)
        return r;
    try {
        Transaction tx(db);
        db.exec(SqlExcluirCaixa, {codigo});
        db.exec(SqlExcluirLancamentosDoCaixa, {codigo});
        tx.commit();
    } catch (const DbError& e) {
        r.notices << plainNotice(engineMessage(e) + QStringLiteral("\nFalha na exclusão do Evento criado na Tabela CAIXA.DB"));
        return r;
    }
    if (salesState().CodigoEvento == codigo)
        salesState().CodigoEvento = 0;
    iniciarLancamentos();
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
    return r;
}

} // namespace orb::sales
