#pragma once
// The operator's texts are written in the source as UTF-8 `const char*` (accented Portuguese);
// they become QStrings through this one spelling, so no accent is ever read as Latin-1.
#include <QString>

namespace orb::platform {

inline QString t(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace orb::platform
