/*
 * Registers the shared windows with the print module's options, all working on one normalised
 * package folder. startModule checks the folder with packageProblem before anything else is made.
 * A folder that fails this check gets its notice and a StartedManager marked refused, and
 * startWindows is never called. When the check passes, the shared start-up runs with the module's
 * title, line and main-window options.
 */
#include "printmodule/windows/modulestart.h"
#include "app/packagefiles.h"
#include "app/windows/bingorecordwindow.h"
#include "app/windows/aboutwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/generateprintwindow.h"
#include "cards/windows/readymodelwindows.h"
#include "designer/windows/designerwindow.h"
#include "posprint/windows/positionedprintwindow.h"
#include "printmodule/package.h"
#include "raffle/windows/rafflewindow.h"

#include <QApplication>

using namespace orb::platform;

namespace orb::printmodule {

void registerModuleWindows(const QString& folder)
{
    // moduleFolder makes the path absolute, cleans it and adds a trailing '/', so every file
    // joined by packageFile stays inside the package.
    const QString f = moduleFolder(folder);
    app::BingoRecordOptions record;
    record.lockIdentity = true;
    record.plainPrice = true;
    record.prizesNotice = QStringLiteral("No Módulo de Impressão só os textos dos prêmios podem ser alterados.");
    record.closePrizesWithoutAsking = true;
    // The lambda captures the options by value, so each record window built later gets its own
    // copy of these settings.
    app::registerWindow(QStringLiteral("BingoRecordWindow"), [record](app::Session& s, QWidget* p) { return new app::BingoRecordWindow(s, p, record); });
    app::registerWindow(QStringLiteral("AboutWindow"), [](app::Session&, QWidget* p) {
        return new app::AboutWindow(p, {QStringLiteral("ORBALUME 5.0.0"), QStringLiteral("ORBALUME 5.0")});
    });
    // The generate-print window and the designer share this lambda, and both resolve bare file
    // names against the same normalised folder f.
    const auto packageFile = [f](const QString& name) { return app::packageFile(f, name); };
    cards::GeneratePrintOptions print;
    print.caption = QStringLiteral("ORBALUME [Gerar/Imprimir] - MÓDULO COMPACTO DE IMPRESSÃO");
    print.bankInert = true;
    print.countsOnlyWhenActive = true;
    print.print.packageFile = packageFile;
    app::registerWindow(QStringLiteral("GeneratePrintWindow"), [print](app::Session& s, QWidget* p) { return new cards::GeneratePrintWindow(s, p, print); });
    raffle::RaffleWindowOptions raffles{f, true};
    // A single RaffleMemory is created here; each copy of raffles holds the same shared_ptr, so
    // every RaffleWindow made from this registration shares one memory.
    raffles.memory = std::make_shared<raffle::RaffleMemory>();
    app::registerWindow(QStringLiteral("RaffleWindow"), [raffles](app::Session& s, QWidget* p) { return new raffle::RaffleWindow(s, p, raffles); });
    designer::DesignerOptions layouts;
    layouts.caption = QStringLiteral("PROGRAMA ORBALUME 5.0 - Personalizador [ Módulo Compacto de Impressão ] - Contato ")
                    + contactPhone();
    layouts.packageFile = packageFile;
    app::registerWindow(QStringLiteral("CardLayoutDesigner"), [layouts](app::Session& s, QWidget* p) { return new designer::CardLayoutDesigner(s, p, layouts); });
    posprint::registerPositionedPrintWindows();
    cards::registerReadyModelWindows();
}

app::MainWindowOptions mainWindowOptions(const QString& folder)
{
    return {moduleFolder(folder), QStringLiteral("Contato: ") + contactPhone()};
}

app::StartedManager startModule(QApplication& app, const QString& folder, bool showSplash)
{
    Dialogs::setApplicationTitle(moduleTitle());
    // packageProblem only reads the folder. On a refusal nothing is registered, started or written
    // here.
    if (const auto problem = packageProblem(folder)) {
        showNotice(*problem);
        app::StartedManager refused;
        refused.refused = true;
        return refused;
    }
    return app::startWindows(app, showSplash, mainWindowOptions(folder), moduleLine());
}

} // namespace orb::printmodule
