#pragma once
// Helpers the event tests share: a table's rows as text, a count, and a record of the
// event list written straight into Event_ger.

#include "app/session.h"
#include "platform/storage/database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace orb::test {

using namespace orb::platform;

// The rows of a table in insertion order, one text each with the columns joined by '|'.
inline QStringList tableRows(Database& db, const QString& table, const QString& where = {})
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 %2 ORDER BY rowid").arg(quoteName(table), where));
    const int columns = q.record().count();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < columns; ++i)
            cols << q.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

inline int count(Database& db, const QString& statement, const QVariantList& params = {})
{
    return db.scalar(statement, params).toInt();
}

inline void addEventRecord(app::Session& session, const QString& name, const QVariant& folder)
{
    session.programDatabase->exec(QStringLiteral("INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES (?, '2026-01-10', ?)"),
                        {name, folder});
}

} // namespace orb::test
