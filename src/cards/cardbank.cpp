#include "cards/cardbank.h"
#include "app/scrambler.h"
#include "cards/cardbankrecord.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QSqlQuery>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

using namespace bankrecord;

ArtLists artFileLists(const QString& programFolder, int modelo)
{
    ArtLists a;
    const QDir mod(QDir(programFolder).filePath(QStringLiteral("mod")));
    for (int i = 0; i <= 18; ++i)
        a.ArquivosCabecalho << mod.filePath(QStringLiteral("cab%1.jpg").arg(i));
    const QString capa = modelo == 25 ? QStringLiteral("IMG_CAPA_25") : modelo == 15 ? QStringLiteral("IMG_CAPA_15")
                                                                                      : QStringLiteral("IMG_CAPA_20");
    for (int i = 0; i <= 25; ++i)
        a.ArquivosCapa << mod.filePath(capa + QStringLiteral("/Capa%1.jpg").arg(i));
    a.ArquivosBorda << QString();
    for (int i = 1; i <= 10; ++i)
        a.ArquivosBorda << mod.filePath(QStringLiteral("borda%1.jpg").arg(i));
    return a;
}

std::optional<int> parseQuantity(const QString& text)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

CardBank::CardBank(Database& db, int modelo) : m_db(db), m_model(CardModel::forModel(modelo))
{
    if (!m_model)
        m_model = CardModel::forModel(20);
}

int CardBank::countWhere(const QString& where)
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table(), where)).toInt();
}

BankCounts CardBank::MostrarSaldoDivido()
{
    BankCounts c;
    c.cards = countWhere(QStringLiteral("Cartela>0"));
    c.chance2 = countWhere(QStringLiteral("A1C2>0"));
    c.chance3 = countWhere(QStringLiteral("A1C3>0"));
    c.records = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table())).toInt();
    return c;
}

int CardBank::countPrepared()
{
    return countWhere(QStringLiteral("Codigo_cab=1"));
}

// ---------------------------------------------------------------------------
// Bingo record

ModelRecord CardBank::lerCadastro()
{
    ModelRecord m;
    const RecordFields f = recordFields(m_model->modelo);
    try {
        QSqlQuery rec = m_db.exec(QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE rowid=%5")
                                      .arg(q(f.total), q(f.situacao), q(f.premio), tables::identifica().quoted(),
                                           firstRecord()));
        if (rec.next()) {
            m.totalCart = QString::number(readStoredCount(rec.value(0).toString()).value_or(0));
            m.situacao = rec.value(1).toString();
            const auto premios = readStoredCount(rec.value(2).toString());
            m.totalPremio = premios ? QString::number(*premios) : QString();
        }
    } catch (const DbError&) {
        m.totalCart = QStringLiteral("0");
    }
    return m;
}

} // namespace orb::cards
