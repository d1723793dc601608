#pragma once
// Helpers the card bank tests share: grids written straight into a card table and read back.

#include "cards/cardmodel.h"
#include "platform/storage/database.h"
#include <QSqlQuery>
#include <QVariantList>
#include <vector>

namespace orb::test {

using namespace orb::platform;
using namespace orb::cards;

using Grid = std::vector<int>;

inline void putGrid(Database& db, const CardModel& m, int card, int chance, const Grid& g)
{
    const QString t = Database::quoted(Database::tableName(m.table()));
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (Cartela, Cod_barra) VALUES (?, ?)").arg(t), {card, cardBarcode(card)});
    QStringList sets;
    QVariantList values;
    for (int s = 1; s <= m.n; ++s) {
        sets << Database::quoted(numberField(s, chance)) + QStringLiteral("=?");
        values << g[size_t(s - 1)];
    }
    values << card;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE Cartela=?").arg(t, sets.join(QLatin1Char(','))), values);
}

// The grid of a chance on a card; empty when the card has none.
inline Grid gridOf(Database& db, const CardModel& m, int card, int chance)
{
    const QString t = Database::quoted(Database::tableName(m.table()));
    QStringList fields;
    for (int s = 1; s <= m.n; ++s)
        fields << Database::quoted(numberField(s, chance));
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Cartela=?").arg(fields.join(QLatin1Char(',')), t), {card});
    Grid g;
    if (q.next() && !q.value(0).isNull())
        for (int i = 0; i < m.n; ++i)
            g.push_back(q.value(i).toInt());
    return g;
}

inline int rows(Database& db, const QString& table, const QString& where = QStringLiteral("1"))
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(Database::quoted(Database::tableName(table)), where)).toInt();
}

} // namespace orb::test
