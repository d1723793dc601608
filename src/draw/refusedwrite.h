#pragma once
// A write the database refused for a cause the operator can remove (another program holding
// the file, a full disk, a read-only folder): told as what did not happen and what to do
// before trying again. Each fault has its own words: the next step differs, and what was
// typed was not at fault.

#include "platform/services/notice.h"
#include <QString>

namespace orb::platform {
class DbError;
}

namespace orb::draw {

// `undone` says what did not happen ("a validação não foi gravada"), `again` the step once the
// cause is gone ("tente de novo"). Empty for a fault without words of its own.
QString refusedWriteText(const platform::DbError& e, const QString& undone, const QString& again);

// A ball the database refused, drawn by the globe or typed by the operator: nothing of it was
// kept, and the operator learns why and what to do; the engine's words (and the file) stay
// behind the details. Any other failure is told as the engine's message.
platform::Notice ballRefused(const platform::DbError& e, bool typed);

} // namespace orb::draw
