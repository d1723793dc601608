#pragma once
// How the engine's own words (English, and the statement it refused) travel inside a message
// until a box shows it: after our words, as "\n\n(Detalhe técnico: …)", the form DbError gives
// every engine failure. A box shows our words and keeps those behind its details button; a log
// or a command line prints the message whole.

#include <QString>

namespace orb::platform {

QString withTechnicalDetail(const QString& text, const QString& detail);

// The text without its technical details, and those details (each on its own, in order; empty
// when there are none).
struct TechnicalSplit {
    QString text;
    QString details;
};
TechnicalSplit splitTechnicalDetails(const QString& text);

} // namespace orb::platform
