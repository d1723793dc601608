#pragma once
// Counts of the bingo record are stored in a scrambled text form; the routine is its own inverse.
#include <QString>
#include <optional>

namespace orb::app {

// Chosen so that every digit maps to a printable ASCII letter ('0' -> 'p' ... '9' -> 'g').
constexpr quint8 ScrambleKey = 161;

QString scrambleText(const QString& text, quint8 key = ScrambleKey);

// A count in its stored form, and back; an empty or non-numeric stored text reads as nothing.
QString storedCount(int count);
std::optional<int> readStoredCount(const QString& stored);

} // namespace orb::app
