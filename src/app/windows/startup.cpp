/*
 * Runs program start-up in order. startManager locks and installs the program folder and clears
 * interrupted work, then calls startWindows. startWindows shows the optional splash, creates the
 * session parented to the application, runs `prepare`, builds the main window, and then builds the
 * registered start-up windows in a fixed gauge order as hidden children of the main window.
 * Start-up registrations sit in a static map keyed by gauge. registerSharedWindows feeds the
 * general window registry instead. Outcomes, including refusal, come back in StartedManager.
 */
#include "app/windows/startup.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "app/windows/bingorecordwindow.h"
#include "app/windows/aboutwindow.h"
#include "app/windows/splashwindow.h"
#include "app/windows/windowregistry.h"
#include "platform/services/services.h"

#include <QApplication>
#include <map>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {
struct StartupWindow {
    QString name;
    WindowFactory factory;
};
std::map<int, StartupWindow>& startupWindows()
{
    // The map is built on first use, so registrations made while other files initialise find it
    // ready; std::map keeps the keys sorted, which gives startupWindowNames its gauge order.
    static std::map<int, StartupWindow> m;
    return m;
}
} // namespace

void registerStartupWindow(int gauge, const QString& name, WindowFactory factory)
{
    // A second registration under the same gauge replaces the first.
    startupWindows()[gauge] = {name, std::move(factory)};
}

QStringList startupWindowNames()
{
    QStringList names;
    for (const auto& [gauge, window] : startupWindows())
        names << window.name;
    return names;
}

QWidget* createStartupWindow(const QString& name, Session& session, QWidget* parent)
{
    // Entries without a factory are skipped; if two gauges share a name, the lower gauge wins.
    for (const auto& [gauge, window] : startupWindows())
        if (window.name == name && window.factory) {
            QWidget* w = window.factory(session, parent);
            if (w)
                w->setObjectName(name);
            return w;
        }
    return nullptr;
}

void registerSharedWindows()
{
    registerWindow(QStringLiteral("BingoRecordWindow"), [](app::Session& s, QWidget* p) { return new BingoRecordWindow(s, p); });
    registerWindow(QStringLiteral("AboutWindow"), [](app::Session&, QWidget* p) { return new AboutWindow(p); });
}

StartedManager startManager(QApplication& app, bool showSplash, const SessionPreparation& prepare)
{
    StartedManager started;
    Dialogs::setApplicationTitle(QStringLiteral("Orbalume 5.0"));
    const QString folder = programFolder();
    // Before anything opens the data: a second copy ends here, untouched.
    if (!lockProgramFolder(folder)) {
        services().dialogs->showMessage(programAlreadyOpenText(folder));
        started.refused = true;
        return started;
    }
    QString error;
    // A failed installation only shows its message; start-up still goes on.
    if (!installProgramFolder(folder, &error))
        services().dialogs->showMessage(error);
    clearInterruptedWork(folder);
    // startManager always uses default main-window options and keeps the splash's own version
    // line.
    return startWindows(app, showSplash, {}, {}, prepare);
}

StartedManager startWindows(QApplication& app, bool showSplash, const MainWindowOptions& options, const QString& splashLine,
                            const SessionPreparation& prepare)
{
    StartedManager started;
    auto* splash = new SplashWindow;
    if (!splashLine.isEmpty())
        splash->setVersionLine(splashLine);
    if (showSplash) {
        splash->show();
        splash->repaint();
        // Lets the splash paint before the slow session and main window construction blocks the
        // loop.
        app.processEvents();
    }
    started.session = new Session(&app);
    if (prepare)
        prepare(*started.session);
    splash->setProgress(10);
    started.mainWindow = new MainWindow(*started.session, nullptr, options);
    // On refusal the splash and main window are deleted; the session stays, owned by the
    // application.
    if (started.mainWindow->dataRefused()) {
        delete splash;
        delete started.mainWindow;
        started.mainWindow = nullptr;
        started.refused = true;
        return started;
    }
    splash->setProgress(30);
    // Positioned-print and ready-model report windows, made once and hidden for the run.
    for (int gauge : {40, 50, 60, 80, 90, 100}) {
        const auto it = startupWindows().find(gauge);
        if (it != startupWindows().end() && it->second.factory) {
            QWidget* w = it->second.factory(*started.session, started.mainWindow);
            if (w) {
                w->setObjectName(it->second.name);
                w->hide();
            }
        }
        splash->setProgress(gauge);
        if (showSplash)
            app.processEvents();
    }
    // Copied before the splash, which owns the list, is deleted.
    started.gaugeSteps = splash->progressSteps;
    delete splash;
    return started;
}

} // namespace orb::app
