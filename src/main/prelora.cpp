#include "app/programidentity.h"
#include "app/windows/mainwindow.h"
#include "printmodule/windows/modulestart.h"
#include "platform/widgets/realservices.h"

#include <QApplication>

// The print module: it works on the package folder it was copied into. Its command line only
// asks for the help or the version.
int main(int argc, char** argv)
{
    const orb::app::ProgramName program{
        QStringLiteral("prelora"), QStringLiteral("Prelora"),
        QStringLiteral("módulo compacto de impressão do Orbalume; execute-o dentro da pasta Orbalume_Print.")};
    const orb::app::CommandLine line = orb::app::readCommandLine(program, orb::app::argumentsOf(argc, argv));
    if (!line.start)
        return orb::app::endWithCommandLine(line);

    QApplication app(argc, argv);
    // Its windows belong to the manager's entry and icon: it is the manager's print module.
    orb::app::nameApplication(program);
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
