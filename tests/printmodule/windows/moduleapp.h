#pragma once
// The print module as it stands after start-up: recording services, an empty program folder
// the module must leave alone, a package folder, the module's windows registered and its
// main window shown once on the package.

#include "../packagefixture.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "printmodule/windows/modulestart.h"

namespace orb::test {

struct ModuleApp {
    TestServices services;
    ProgramFolder templateFolder;        // definitions for the package; ORBALUME_HOME for now
    PackageFolder package;
    ProgramFolder program{false};        // ORBALUME_HOME while the module runs: stays empty
    app::Session session;
    app::MainWindow form;

    explicit ModuleApp(const PackageSpec& spec = {})
        : package(templateFolder.path(), spec), form(session, nullptr, printmodule::mainWindowOptions(package.path()))
    {
        printmodule::registerModuleWindows(package.path());
        form.openBingo();
    }
};

} // namespace orb::test
