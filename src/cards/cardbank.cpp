/*
 * Builds the picture file lists for printing, reads operator-typed quantities, and gives CardBank
 * its counts over the model's card table and its read of the bingo record. CardBank keeps the
 * model it was built with, falling back to 75x20, and each count or read is one query against the
 * connected database.
 */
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

ArtLists artFileLists(const QString& programFolder, int modelNumber)
{
    ArtLists a;
    const QDir artFolder(QDir(programFolder).filePath(QStringLiteral("mod")));
    for (int i = 0; i <= 18; ++i)
        a.headerFiles << artFolder.filePath(QStringLiteral("cab%1.jpg").arg(i));
    // Models 25 and 15 have their own cover folders; any other number uses the 75x20 folder.
    const QString cover = modelNumber == 25 ? QStringLiteral("IMG_CAPA_25") : modelNumber == 15 ? QStringLiteral("IMG_CAPA_15")
                                                                                      : QStringLiteral("IMG_CAPA_20");
    for (int i = 0; i <= 25; ++i)
        a.coverFiles << artFolder.filePath(cover + QStringLiteral("/Capa%1.jpg").arg(i));
    // The empty first entry puts border i at index i, so border 0 means no border.
    a.borderFiles << QString();
    for (int i = 1; i <= 10; ++i)
        a.borderFiles << artFolder.filePath(QStringLiteral("borda%1.jpg").arg(i));
    return a;
}

std::optional<int> parseQuantity(const QString& text)
{
    const QString t = text.trimmed();
    // Only digits may remain after trimming, so "+5", "-3" and "1 2" give nothing even where toInt
    // would accept them.
    for (const QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // An empty or overflowing text fails toInt, and zero is refused; "007" gives 7.
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

CardBank::CardBank(Database& db, int modelNumber) : m_db(db), m_model(CardModel::forModel(modelNumber))
{
    // With this fallback m_model is never null, which model() and table() rely on.
    if (!m_model)
        m_model = CardModel::forModel(20);
}

int CardBank::countWhere(const QString& where)
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table(), where)).toInt();
}

BankCounts CardBank::counts()
{
    BankCounts c;
    c.cards = countWhere(QStringLiteral("Cartela>0"));
    c.chance2 = countWhere(QStringLiteral("A1C2>0"));
    c.chance3 = countWhere(QStringLiteral("A1C3>0"));
    // Counts every row, including those whose Cartela is 0.
    c.records = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table())).toInt();
    return c;
}

int CardBank::countPrepared()
{
    return countWhere(QStringLiteral("Codigo_cab=1"));
}

// ---------------------------------------------------------------------------
// Bingo record

ModelRecord CardBank::readRecord()
{
    ModelRecord m;
    const RecordFields f = recordFields(m_model->modelNumber);
    try {
        QSqlQuery rec = m_db.exec(QStringLiteral("SELECT %1,%2,%3 FROM %4 WHERE rowid=%5")
                                      .arg(q(f.total), q(f.situation), q(f.prize), tables::identifica().quoted(),
                                           firstRecord()));
        if (rec.next()) {
            // A stored count that cannot be read shows as "0", while an unreadable prize count
            // leaves the text empty.
            m.preparedTotal = QString::number(readStoredCount(rec.value(0).toString()).value_or(0));
            m.situation = rec.value(1).toString();
            const auto prizes = readStoredCount(rec.value(2).toString());
            m.prizeTotal = prizes ? QString::number(*prizes) : QString();
        }
    } catch (const DbError&) {
        // On a database error only the prepared total is set; the other fields keep their
        // defaults.
        m.preparedTotal = QStringLiteral("0");
    }
    return m;
}

} // namespace orb::cards
