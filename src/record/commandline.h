#pragma once
// `--draw-record FILE` and `--verify-draw FILE`: the night's draw record, without a window.

#include "app/programidentity.h"

#include <QStringList>
#include <optional>

namespace orb::record {

// The command line starts with one of the record's options (so it needs no display).
bool asksForRecord(const QStringList& arguments);
// What the option does and says; nothing when the command line asks for something else.
std::optional<app::CommandLine> recordCommand(const QStringList& arguments);

} // namespace orb::record
