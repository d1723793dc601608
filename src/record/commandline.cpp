/*
 * Turns the draw record's two command-line options into an app::CommandLine result, with no
 * window. recordCommand reads the option and its file, either joined by '=' or as the next
 * argument. --verify-draw hands the file to verifyFile. --draw-record exports the event's record
 * through exportRecordFile, and after the file it may take an event name, which is looked up in
 * the program folder's events list. Exit code 1 marks a usage error, 2 an event name that cannot
 * be used; otherwise the code is the one the verify or export step returns.
 */
#include "record/commandline.h"
#include "app/programfolder.h"
#include "record/ledger.h"
#include "record/record.h"
#include "app/tables.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace orb::record {

namespace {

const QString DrawRecordOption = QStringLiteral("--draw-record");
const QString VerifyDrawOption = QStringLiteral("--verify-draw");

// The folder of the event the events list calls `name`: empty for the default event (the
// list's first row, whatever its folder field holds). Nothing when no event has that name.
struct NamedEvent {
    std::optional<QString> folder;
    QString message;
};

// "BINGO_" and digits, as the events window names a folder: nothing outside the program folder.
bool isEventFolderName(const QString& folderName)
{
    // "BINGO_12" matches; "BINGO_", "bingo_3" or any path with a separator does not.
    static const QRegularExpression name(QStringLiteral("^BINGO_[0-9]+$"));
    return name.match(folderName).hasMatch();
}

NamedEvent findEvent(const QString& name)
{
    using platform::t;
    NamedEvent out;
    const QString programFolder = app::eventFolder(QString());
    // Without the program folder's database there is no events list to search, so only the message
    // is set and the folder stays empty.
    if (!QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(platform::Database::FileName)))) {
        out.message = t("Nenhum evento encontrado em %1").arg(programFolder);
        return out;
    }
    try {
        platform::Database db(QStringLiteral("DrawRecordEvents"));
        db.setFolder(programFolder);
        db.open();
        // Rows come in rowid order so that the first one read is the default event, whose folder
        // field is ignored.
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"EVENTO_GER\", \"CAMINHO_BD\" FROM %1 ORDER BY rowid").arg(app::tables::eventGer().quoted()));
        bool first = true;
        while (q.next()) {
            // Both names are trimmed, so " Noite " finds "Noite".
            if (q.value(0).toString().trimmed() == name.trimmed()) {
                out.folder = first ? QString() : q.value(1).toString();
                break;
            }
            first = false;
        }
        db.close();
    } catch (const platform::DbError& e) {
        out.message = e.message();
        return out;
    }
    // A missing name and a listed folder that fails the name check both end with no folder, so the
    // caller refuses either one the same way.
    if (!out.folder)
        out.message = t("Nenhum evento se chama \"%1\" na lista de eventos.").arg(name);
    else if (!out.folder->isEmpty() && !isEventFolderName(*out.folder)) {
        out.message = t("O evento \"%1\" não indica uma pasta de evento válida: \"%2\"").arg(name, *out.folder);
        out.folder.reset();
    }
    return out;
}

} // namespace

bool asksForRecord(const QStringList& arguments)
{
    // startsWith also accepts the joined form "--draw-record=FILE".
    return arguments.size() > 1 && (arguments.at(1).startsWith(DrawRecordOption) || arguments.at(1).startsWith(VerifyDrawOption));
}

std::optional<app::CommandLine> recordCommand(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    QString option = arguments.at(1);
    QString file;
    int next = 2;
    // "--draw-record=noite.txt" gives option "--draw-record" and file "noite.txt"; the file came
    // from the option itself, so extra arguments start at index 2.
    if (option.contains(QLatin1Char('='))) {
        file = option.section(QLatin1Char('='), 1);
        option = option.section(QLatin1Char('='), 0, 0);
    } else if (arguments.size() > 2) {
        file = arguments.at(2);
        next = 3;
    }
    // asksForRecord only checks the prefix, so "--draw-records" reaches this point and is turned
    // away here.
    if (option != DrawRecordOption && option != VerifyDrawOption)
        return std::nullopt;
    app::CommandLine line;
    line.start = false;
    // Every usage error below keeps this exit code 1.
    line.exitCode = 1;
    const QString help = QStringLiteral("\nUse --help para ver as opções.\n");
    if (file.isEmpty()) {
        line.err = QStringLiteral("orbalume: Falta o arquivo da opção %1.").arg(option) + help;
        return line;
    }
    // --draw-record may name the event, as the events list names it.
    QString eventName;
    // Only --draw-record takes an event name; any argument after the name, or after the file for
    // --verify-draw, is rejected as unknown.
    if (option == DrawRecordOption && arguments.size() > next) {
        eventName = arguments.at(next);
        ++next;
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
    // Without a name, the event the manager opens at start-up.
    QString folder;
    if (!eventName.isEmpty()) {
        const NamedEvent named = findEvent(eventName);
        if (!named.folder) {
            // An event that cannot be found or used gets exit code 2, apart from usage errors.
            line.exitCode = 2;
            line.err = QStringLiteral("orbalume: ") + named.message + QLatin1Char('\n');
            return line;
        }
        folder = *named.folder;
    }
    // An empty folder makes app::eventFolder give the folder of the default event.
    const ExportOutcome out = exportRecordFile(app::eventFolder(folder), file);
    line.exitCode = out.exitCode;
    (out.exitCode == 0 ? line.out : line.err) = out.message + QLatin1Char('\n');
    return line;
}

} // namespace orb::record
