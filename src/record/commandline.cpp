#include "record/commandline.h"
#include "app/programfolder.h"
#include "record/ledger.h"
#include "record/record.h"

namespace orb::record {

namespace {

const QString DrawRecordOption = QStringLiteral("--draw-record");
const QString VerifyDrawOption = QStringLiteral("--verify-draw");

} // namespace

bool asksForRecord(const QStringList& arguments)
{
    return arguments.size() > 1 && (arguments.at(1).startsWith(DrawRecordOption) || arguments.at(1).startsWith(VerifyDrawOption));
}

std::optional<app::CommandLine> recordCommand(const QStringList& arguments)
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
    app::CommandLine line;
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
        const FileVerdict v = verifyFile(file);
        line.exitCode = v.exitCode;
        (v.exitCode == 0 ? line.out : line.err) = v.message + QLatin1Char('\n');
        return line;
    }
    // The event the manager opens at start-up.
    const ExportOutcome out = exportRecordFile(app::eventFolder(QString()), file);
    line.exitCode = out.exitCode;
    (out.exitCode == 0 ? line.out : line.err) = out.message + QLatin1Char('\n');
    return line;
}

} // namespace orb::record
