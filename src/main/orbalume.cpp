#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "main/managerwindows.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/wavesounds.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orb::widgets::installPortugueseTexts(app);
    orb::widgets::installRealServices();
    orb::widgets::installWaveSounds();
    orb::registerManagerWindows();
    const orb::app::StartedManager started = orb::app::startManager(app);
    if (started.refused)
        return 1;
    started.mainWindow->show();
    return app.exec();
}
