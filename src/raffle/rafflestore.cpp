/*
 * Prepares and runs the subsystem's statements on the Database's connection, and turns each
 * failure into a DbError holding the driver's message and the statement text.
 */
#include "raffle/rafflestore.h"

#include <QSqlError>

using namespace orb::platform;

namespace orb::raffle::store {

QSqlQuery prepared(Database& db, const QString& statement)
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw DbError(q.lastError().text() + QStringLiteral(" [") + statement + QLatin1Char(']'));
    return q;
}

void run(QSqlQuery& query, const QVariantList& values)
{
    // Values bind by position, in list order.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DbError(query.lastError().text() + QStringLiteral(" [") + query.lastQuery() + QLatin1Char(']'));
}

} // namespace orb::raffle::store
