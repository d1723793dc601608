// Start-up time from an empty program folder to the main window shown.
#include "app/windows/startup.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "main/managerwindows.h"
#include "platform/services/services.h"
#include "platform/widgets/realservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace orb::platform;
using namespace orb::app;


int main(int argc, char** argv)
{
    // `total` starts before the QApplication exists, while `t` below times only the manager start
    // and the show.
    QElapsedTimer total;
    total.start();
    QTemporaryDir home;
    // The home points at an empty temporary folder before the application starts, so the first
    // start has to install the folder.
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    orb::platform::MemorySettings settings;
    orb::widgets::installRealServices(home.filePath(QStringLiteral("settings.ini")));
    orb::registerManagerWindows();
    QElapsedTimer t;
    t.start();
    orb::app::StartedManager started = orb::app::startManager(app);
    started.mainWindow->show();
    // A zero-delay timer fires only once app.exec runs the event loop, so the first figure is read
    // after the first window's show.
    QTimer::singleShot(0, &app, [&] {
        std::printf("first start (installs the folder): main window shown after %lld ms (process %lld ms)\n",
                    static_cast<long long>(t.elapsed()), static_cast<long long>(total.elapsed()));
        started.mainWindow->close();
        delete started.mainWindow;
        QElapsedTimer t2;
        t2.start();
        // The second start finds the folder the first one installed. processEvents lets the show
        // be handled before t2 is read.
        orb::app::StartedManager again = orb::app::startManager(app);
        again.mainWindow->show();
        app.processEvents();
        std::printf("second start (folder exists): main window shown after %lld ms\n", static_cast<long long>(t2.elapsed()));
        again.mainWindow->close();
        // quit ends app.exec, whose result main returns.
        app.quit();
    });
    return app.exec();
}
