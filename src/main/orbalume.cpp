#include "app/startup.h"
#include "app/tform1.h"
#include "platform/services/services.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orb::installRealServices();
    orb::registerSharedWindows();
    const orb::StartedManager started = orb::startManager(app);
    started.mainWindow->show();
    return app.exec();
}
