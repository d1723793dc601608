#pragma once
// What the parts of the layout designer window share: a whole number read from what a field
// shows, and how the print button finds the positioned print of a model.
#include "designer/windows/designerwindow.h"

#include <QString>
#include <optional>

namespace orb::designer::windowparts {

// The number a field shows, trimmed; nothing when it is not a whole number (a lone minus sign).
std::optional<int> number(const QString& text);

} // namespace orb::designer::windowparts
