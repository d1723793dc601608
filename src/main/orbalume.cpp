#include "app/programfolder.h"
#include "app/programidentity.h"
#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "draw/drawledger.h"
#include "draw/drawrecord.h"
#include "main/managerwindows.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/wavesounds.h"

#include <QApplication>
#include <QCoreApplication>
#include <optional>

namespace {

const QString DrawRecordOption = QStringLiteral("--draw-record");
const QString VerifyDrawOption = QStringLiteral("--verify-draw");

// `--draw-record FILE` and `--verify-draw FILE`: the night's draw record, without a window.
// Nothing when the command line asks for something else.
std::optional<orb::app::CommandLine> drawRecordCommand(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    QString option = arguments.at(1);
    QString file;
    int next = 2;
    if (option.contains(QLatin1Char('='))) {
        file = option.section(QLatin1Char('='), 1);
        option = option.section(QLatin1Char('='), 0, 0);
    } else if (arguments.size() > 2) {
        file = arguments.at(2);
        next = 3;
    }
    if (option != DrawRecordOption && option != VerifyDrawOption)
        return std::nullopt;
    orb::app::CommandLine line;
    line.start = false;
    line.exitCode = 1;
    const QString help = QStringLiteral("\nUse --help para ver as opções.\n");
    if (file.isEmpty()) {
        line.err = QStringLiteral("orbalume: Falta o arquivo da opção %1.").arg(option) + help;
        return line;
    }
    if (arguments.size() > next) {
        line.err = QStringLiteral("orbalume: Argumento desconhecido: %1").arg(arguments.at(next)) + help;
        return line;
    }
    if (option == VerifyDrawOption) {
        const orb::draw::drawrecord::FileVerdict v = orb::draw::drawrecord::verifyFile(file);
        line.exitCode = v.exitCode;
        (v.exitCode == 0 ? line.out : line.err) = v.message + QLatin1Char('\n');
        return line;
    }
    // The event the manager opens at start-up.
    const orb::draw::ExportOutcome out = orb::draw::exportRecordFile(orb::app::eventFolder(QString()), file);
    line.exitCode = out.exitCode;
    (out.exitCode == 0 ? line.out : line.err) = out.message + QLatin1Char('\n');
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    // Read before the application exists: "--version" needs no display, and no folder or
    // setting is touched by a command line that only asks.
    const orb::app::ProgramName program{
        QStringLiteral("orbalume"), QStringLiteral("Orbalume"), QStringLiteral("gerenciador de bingos e rifas."),
        QStringLiteral("      --draw-record ARQUIVO  Grava em ARQUIVO o registro do sorteio do evento.\n"
                       "      --verify-draw ARQUIVO  Confere um registro do sorteio e diz a primeira entrada que falha.\n")};
    const QStringList arguments = orb::app::argumentsOf(argc, argv);
    if (arguments.size() > 1 && (arguments.at(1).startsWith(DrawRecordOption) || arguments.at(1).startsWith(VerifyDrawOption))) {
        QCoreApplication app(argc, argv);
        if (const auto line = drawRecordCommand(arguments))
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
