/*
 * The full manager's program entry. It first handles the draw-record commands and the plain
 * command line. It then builds the Qt application with Portuguese texts, real services and wave
 * sounds, registers every manager window, and starts the manager with the session preparation.
 * Unless the start is refused, it shows the main window and runs the event loop.
 */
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
        QStringLiteral("      --draw-record ARQUIVO [EVENTO]\n"
                       "                             Grava em ARQUIVO o registro do sorteio do evento (o evento\n"
                       "                             padrão, ou o EVENTO com o nome da lista de eventos).\n"
                       "      --verify-draw ARQUIVO  Confere um registro do sorteio e diz a primeira entrada que falha.\n"
                       "                             Sai com 0 quando todas as rodadas foram conferidas, 1 quando\n"
                       "                             uma entrada falha, 2 quando o arquivo não é um registro legível\n"
                       "                             e 3 quando nada falha, mas alguma rodada não pôde ser conferida\n"
                       "                             (rodada ainda em andamento, noite da versão 1 não encerrada,\n"
                       "                             ou noite de um modelo sem cartelas no arquivo).\n")};
    const QStringList arguments = orb::app::argumentsOf(argc, argv);
    // A record command runs under a bare QCoreApplication, so it needs no display. That
    // application lives only in this block, so it is gone before the QApplication below is built.
    // If recordCommand gives no line, control falls through to the ordinary command line.
    if (orb::record::asksForRecord(arguments)) {
        QCoreApplication app(argc, argv);
        if (const auto line = orb::record::recordCommand(arguments))
            return orb::app::endWithCommandLine(*line);
    }
    const orb::app::CommandLine line = orb::app::readCommandLine(program, arguments);
    // A line that does not ask to start ends here with its own exit, before any display is opened.
    if (!line.start)
        return orb::app::endWithCommandLine(line);

    QApplication app(argc, argv);
    orb::app::nameApplication(program);
    orb::widgets::installPortugueseTexts(app);
    orb::widgets::installRealServices();
    orb::widgets::installWaveSounds();
    orb::registerManagerWindows();
    // Passing prepareManagerSession lets the session get its board and draw following before any
    // data opens. A refused start exits with 1.
    const orb::app::StartedManager started = orb::app::startManager(app, true, orb::prepareManagerSession);
    if (started.refused)
        return 1;
    started.mainWindow->show();
    return app.exec();
}
