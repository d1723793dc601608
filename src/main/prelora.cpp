#include "app/windows/mainwindow.h"
#include "printmodule/windows/modulestart.h"
#include "platform/widgets/realservices.h"

#include <QApplication>

// The print module: it works on the package folder it was copied into, and reads no command line.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orb::widgets::installPortugueseTexts(app);
    orb::widgets::installRealServices();
    const QString folder = QCoreApplication::applicationDirPath();
    orb::printmodule::registerModuleWindows(folder);
    const orb::app::StartedManager started = orb::printmodule::startModule(app, folder);
    if (started.refused)
        return 1;
    started.mainWindow->show();
    return app.exec();
}
