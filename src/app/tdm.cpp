/*
 * Provides the run's data module: two database connections, the event list on the program
 * database, one reusable ad-hoc query and the settlement query on the event database. The first
 * Tdm built becomes the process-wide module returned by dm(), unless setDm replaces it; destroying
 * that module clears the pointer. consultar and abrirBaixa each close their dataset, replace its
 * statement and reopen it, so earlier results of that dataset are gone after each call.
 */
#include "app/tdm.h"
#include "app/programfolder.h"
#include "app/tables.h"

#include "platform/storage/fieldwidths.h"

#include <QDir>
#include <QFile>

using namespace orb::platform;

namespace orb::app {

// Never owns the module; it only points at one that its QObject parent keeps.
static Tdm* g_dm = nullptr;

Tdm* dm() { return g_dm; }
void setDm(Tdm* module) { g_dm = module; }

// The balance is computed in whole cents so that it never shows "-0,00".
const char* const Tdm::BaixaSql =
    "SELECT C.*, (coalesce(C.\"Total_comiss\",0) - coalesce(C.\"Comis_paga\",0)) AS saldo_dev, V.\"Nome\" "
    "FROM cart_entre C, cadVendedor V WHERE C.\"Codvend\"=V.\"Codvend\"";

// The static flag reads the schema once per process, on the first Tdm built.
Tdm::Tdm(QObject* parent) : QObject(parent)
{
    // The widths the fields of the shipped tables have, as the schema gives them.
    static const bool widthsRead = [] {
        QFile schema(QStringLiteral(":/data/schema.sql"));
        if (schema.open(QIODevice::ReadOnly))
            setFieldWidths(FieldWidths::fromSchema(QString::fromUtf8(schema.readAll())));
        return true;
    }();
    (void)widthsRead;
    Database1 = new Database(QStringLiteral("BingoVx"), this);
    Database2 = new Database(QStringLiteral("BingoVx2"), this);
    TAB_GER = new Dataset(Database2, this);
    TAB_GER->setObjectName(QStringLiteral("TAB_GER"));
    TAB_GER->setTable(tables::eventGer());
    Qy_consultas = new Dataset(Database1, this);
    Qy_consultas->setObjectName(QStringLiteral("Qy_consultas"));
    QY_BAIXA = new Dataset(Database1, this);
    QY_BAIXA->setObjectName(QStringLiteral("QY_BAIXA"));
    QY_BAIXA->setSql(QString::fromUtf8(BaixaSql));
    // A second Tdm does not take over; setDm is the way to switch modules.
    if (!g_dm)
        g_dm = this;
}

Tdm::~Tdm()
{
    // Only the module currently registered clears the pointer, so destroying another Tdm leaves
    // dm() intact.
    if (g_dm == this)
        g_dm = nullptr;
}

QString Tdm::eventFolderPath() const
{
    return eventFolder(PastaEvento);
}

QString Tdm::eventFile(const QString& name) const
{
    return QDir(eventFolderPath()).filePath(name);
}

void Tdm::connectTo(Database* db, const QString& folder)
{
    db->setFolder(folder);
    db->open();
}

// Every caller shares this dataset: the one returned is replaced on the next call.
Dataset* Tdm::consultar(const QString& statement, const QVariantList& params)
{
    Qy_consultas->close();
    Qy_consultas->setSql(statement, params);
    Qy_consultas->open();
    return Qy_consultas;
}

void Tdm::abrirBaixa(const QString& where, const QVariantList& params)
{
    QY_BAIXA->close();
    QString sql = QString::fromUtf8(BaixaSql);
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (") + where + QLatin1Char(')');
    QY_BAIXA->setSql(sql, params);
    QY_BAIXA->open();
}

} // namespace orb::app
