#pragma once
// Every statement of the verification on the active card table: reading the prepared cards
// into the scoring engine, writing back the cards that changed, the start/zero reset, the
// counts the window shows and the buyer of a card for the grids.

#include "draw/scoring.h"
#include <QString>
#include <functional>

namespace orb::platform {
class Database;
}

namespace orb::draw {

using LoadProgress = std::function<void(int done, int total)>;

// Reads the prepared cards (`Codigo_cab` 1) of the table into the engine, in card order, and
// ends the load.
void loadPreparedCards(platform::Database& db, const QString& tableFile, ScoringEngine& engine,
                       const LoadProgress& progress = {});

// The engine's validated cards as the round's record froze them: the table's sales, except
// `heldBack` (cards sold after the open round began), which play from the next round.
void freezeValidations(platform::Database& db, const QString& tableFile, ScoringEngine& engine, const QList<int>& heldBack);

// Writes the cards whose scoring columns changed since the engine's base, with one prepared
// statement, inside the caller's transaction. The engine is not marked clean here.
int writeChangedCards(platform::Database& db, const QString& tableFile, const ScoringEngine& engine);

// Start or zero: one statement over every prepared card.
void zeroPreparedCards(platform::Database& db, const QString& tableFile, int model);

// Counts the verification window shows and checks.
int countPrepared(platform::Database& db, const QString& tableFile);
int countValidated(platform::Database& db, const QString& tableFile);   // `Validado` "Sim"
int countValidationKind(platform::Database& db, const QString& tableFile, const QString& kind);

// The sale data of one card, as the grids show it. These columns never wait for the scoring,
// so they are read without writing the pending scores first.
struct Buyer {
    QString identification;
    QString address;
    QString city;
    QString phone;
    QString validated;
};
Buyer readBuyer(platform::Database& db, const QString& tableFile, int card);

} // namespace orb::draw
