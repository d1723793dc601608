#pragma once
// The print module's start-up: the shared windows with the module's options, on the one
// package folder it is given.

#include "app/windows/startup.h"

class QApplication;

namespace orb::printmodule {

// Registers the windows the module carries, each with its module options, working on `folder`.
void registerModuleWindows(const QString& folder);

// The main window's options on a package folder.
app::MainWindowOptions mainWindowOptions(const QString& folder);

// Checks that `folder` is a print package and runs the shared start-up on it: title, splash
// with the module's line, session, main window on the package and the report windows.
// A folder that is no package is told and nothing is made or written (`refused`).
app::StartedManager startModule(QApplication& app, const QString& folder, bool showSplash = true);

} // namespace orb::printmodule
