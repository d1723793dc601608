#pragma once
// The programs' start-up: installation check, splash, session, main window and the
// report windows that live for the whole run.
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include <QList>
#include <QString>
#include <functional>

class QApplication;
class QWidget;

namespace orb::app {

class Session;
class MainWindow;
class SplashWindow;

// Report windows made at start-up register here with the gauge value that follows them.
void registerStartupWindow(int gauge, const QString& name, WindowFactory factory);
// The start-up windows registered so far, in gauge order, and one of them made by name
// (nullptr when none has that name).
QStringList startupWindowNames();
QWidget* createStartupWindow(const QString& name, Session& session, QWidget* parent);

// What a program adds to its session before the main window opens any data.
using SessionPreparation = std::function<void(Session&)>;

struct StartedManager {
    Session* session = nullptr;
    MainWindow* mainWindow = nullptr;
    QList<int> gaugeSteps;
    // Another copy already works on the program folder (nothing was opened or shown), or the
    // program folder cannot be written (its message was shown): the program ends.
    bool refused = false;
};

// Runs every start-up step up to the message loop; the caller shows nothing else.
StartedManager startManager(QApplication& app, bool showSplash = true, const SessionPreparation& prepare = {});
// The steps both programs share, in this order: splash, session (gauge 10) with `prepare`,
// main window (30) and the report windows registered for the start-up (40 to 100).
// `splashLine` replaces the splash's version line when given.
StartedManager startWindows(QApplication& app, bool showSplash, const MainWindowOptions& options,
                            const QString& splashLine = {}, const SessionPreparation& prepare = {});
// Windows shared by both programs (the bingo record editor, the about box, ...).
void registerSharedWindows();

} // namespace orb::app
