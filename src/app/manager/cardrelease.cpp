/*
 * Clears the sale, validation and scoring columns of one card table for a range of card numbers in
 * a single UPDATE, and returns the row count the query reports.
 */
#include "app/manager/cardrelease.h"
#include "platform/storage/database.h"
#include "platform/storage/table.h"

#include <QSqlQuery>

namespace orb::app {

int releaseCards(platform::Database& db, const platform::Table& cards, qint64 after, qint64 upTo)
{
    // The range excludes `after` and includes `upTo`: after=10 and upTo=20 release cards 11 to 20.
    return db.exec(QStringLiteral("UPDATE %1 SET Codigo_cab=NULL, PONTOS=0, PONTOS_C2=0, PONTOS_C3=0, "
                                  "Pontos_Total_Maior=0, Pontos_Total_Menor=0, Pago=NULL, Validado=NULL, "
                                  "Identifica=NULL, Endereco=NULL, Cidade=NULL, Fone=NULL, Tipo_ganha_maior=NULL, "
                                  "Tipo_ganha_menor=NULL, Valid_tipo=NULL WHERE Cartela>? AND Cartela<=?")
                       .arg(cards.quoted()),
                   {after, upTo})
        .numRowsAffected();
}

} // namespace orb::app
