#include "app/programfolder.h"
#include "app/programidentity.h"
#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "main/managerwindows.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/wavesounds.h"
#include "record/commandline.h"

#include <QApplication>
#include <QCoreApplication>
#include <optional>

int main(int argc, char** argv)
{
    // Read before the application exists: "--version" needs no display, and no folder or
    // setting is touched by a command line that only asks.
    const orb::app::ProgramName program{
        QStringLiteral("orbalume"), QStringLiteral("Orbalume"), QStringLiteral("gerenciador de bingos e rifas."),
        QStringLiteral("      --draw-record ARQUIVO  Grava em ARQUIVO o registro do sorteio do evento.\n"
                       "      --verify-draw ARQUIVO  Confere um registro do sorteio e diz a primeira entrada que falha.\n")};
    const QStringList arguments = orb::app::argumentsOf(argc, argv);
    if (orb::record::asksForRecord(arguments)) {
        QCoreApplication app(argc, argv);
        if (const auto line = orb::record::recordCommand(arguments))
            return orb::app::endWithCommandLine(*line);
    }
    const orb::app::CommandLine line = orb::app::readCommandLine(program, arguments);
    if (!line.start)
        return orb::app::endWithCommandLine(line);

    QApplication app(argc, argv);
    orb::app::nameApplication(program);
    orb::widgets::installPortugueseTexts(app);
    orb::widgets::installRealServices();
    orb::widgets::installWaveSounds();
    orb::registerManagerWindows();
    const orb::app::StartedManager started = orb::app::startManager(app, true, orb::prepareManagerSession);
    if (started.refused)
        return 1;
    started.mainWindow->show();
    return app.exec();
}
