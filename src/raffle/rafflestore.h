#pragma once
// The raffle tables as this subsystem reaches them: their names and the prepared statements of
// the hot loops. Every statement of the subsystem is written in the .cpp file of the class that
// runs it, with its values bound.

#include "platform/storage/database.h"
#include <QSqlQuery>

namespace orb::raffle::store {

inline const QString RaffleTable = QStringLiteral("Rifa_cad.DB");
inline const QString BaseTable = QStringLiteral("RifaBase.db");
inline const QString ListTable = QStringLiteral("Rifa_rep.DB");
inline const QString CheckTable = QStringLiteral("Rifa_edy.DB");

// A statement prepared once for a loop of binds and runs.
QSqlQuery prepared(platform::Database& db, const QString& statement);
// Runs a prepared statement with its values bound; throws DbError on failure.
void run(QSqlQuery& query, const QVariantList& values);

} // namespace orb::raffle::store
