#pragma once
// The single-card check without a widget: a card's grid for one chance against the numbers
// called on the verification's board, giving each number's colour and how many are missing.

#include "draw/verification.h"
#include "platform/services/notice.h"
#include <QString>
#include <array>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::draw {

enum class CheckColour : std::uint8_t { Silver, Blue };   // not called; called (128, 128, 255)

struct CardCheck {
    QString cardText;                        // "CARTELA Nº": six digits
    int n = 0;                               // numbers in the grid (15, 20 or 25)
    std::array<int, 25> numbers{};           // label i+1 shows numbers[i]; 0 when none
    std::array<CheckColour, 25> colours{};
    int missing = 0;
    QString missingCaption;                  // "FALTAM", "FALTA" or empty
    QString missingCount;                    // how many numbers the card still misses
    bool countVisible = false;               // that count shows
    QString missingText;                     // "PEDRAS PARA BATER", or the winner's text
    std::optional<platform::Notice> notice;  // no such card, or no such chance
};

// The grid of `card` for `chance` (1..3) of the model's card table. The grid columns never
// change during a game, so they are read without writing the verification's pending scores.
CardCheck checkCard(platform::Database& db, const QString& tableFile, int model, int card, int chance,
                    const std::array<BoardColour, 76>& board);

// The chance box preset from a ranking row: the chance whose points equal the list's score,
// the last match winning; 0 (chance 1) when none matches.
int presetChance(const ScoringEngine& engine, int index, int score);

} // namespace orb::draw
