#include "app/startup.h"
#include "app/tform1.h"
#include "main/programwindows.h"
#include "platform/services/services.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orb::installRealServices();
    orb::registerManagerWindows();
    const orb::StartedManager started = orb::startManager(app);
    started.mainWindow->show();
    return app.exec();
}
