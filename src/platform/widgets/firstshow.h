#pragma once
// A window does its start-up work (reading its records, filling its lists) once, when it is
// first shown, not on every show. Every window's showEvent calls this with its own flag: the
// work runs on the first show only, and a failure inside it is shown as an error message
// instead of escaping into the event loop.

#include <QString>
#include <functional>

namespace orb::widgets {

void runOnFirstShow(bool& shown, const std::function<void()>& work, const QString& errorTitle = {});

} // namespace orb::widgets
