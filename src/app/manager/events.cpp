/*
 * Creates, connects and deletes events on disk and in the event list. Creation runs
 * buildEventFolder: it makes a BINGO_NN folder and a new database file there, copies the default
 * event's tables group by group, resets them with resetNewEvent, and then adds the Public
 * sub-folders and img_tmp.ini. Only then does createEvent post the list record. Deletion moves the
 * folder aside before removing the record, so the two can be rolled back together. Connection
 * swaps the session's event database and falls back to the previous folder on failure. The public
 * functions turn exceptions into notices, while the anonymous-namespace helpers throw.
 */
#include "app/manager/events.h"
#include "app/manager/cardrelease.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "app/tables.h"
#include "platform/storage/dataset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::app {

namespace {

QString detailOf(const std::exception& e)
{
    // Puts the library's own text under a heading, after two blank lines, at the end of a failure
    // message.
    return QStringLiteral("\n\nDetalhe da Falha\n\n") + QString::fromStdString(e.what());
}

Notice creationFailure(const std::exception& e)
{
    return boxNotice(EventsTitle, QStringLiteral("FALHA na Criação do Evento! Nenhum evento foi criado.") + detailOf(e),
                     MsgIcon::Error);
}

void report(const EventProgress& progress, int position, int maximum = 100)
{
    // An empty callback is skipped. The maximum defaults to 100.
    if (progress)
        progress(position, maximum);
}

// The card tables in the order of the prepared counts: 75x20, 75x15, 75x25.
Tables cardTables()
{
    // This order must match the counts resetNewEvent returns, which fill Total_cart, Total_cart15
    // and Total_cart25 by index 0, 1 and 2.
    return {tables::cardTable(20), tables::cardTable(15), tables::cardTable(25)};
}

// Groups copied together, with the progress position reached after each.
struct CopyGroup {
    Tables tables;
    int position;
};

const QList<CopyGroup>& copyGroups()
{
    // Positions rise from 30 to 100 as the copy advances; buildEventFolder reports 10 before it.
    // resetNewEvent then reports its own run from 0 on the same callback.
    static const QList<CopyGroup> groups = {
        {{tables::cardTable(20)}, 30},
        {{tables::cardTable(15)}, 40},
        {{tables::cardTable(25)}, 50},
        {{tables::pos()}, 60},
        {{tables::pos15()}, 65},
        {{tables::pos25()}, 70},
        {{tables::cadVendedor(), tables::cartEntre()}, 75},
        {{tables::identifica()}, 80},
        {{tables::rifaCad()}, 85},
        {{tables::rifaRep()}, 90},
        {{tables::rifaBase(), tables::confGrav()}, 100},
    };
    return groups;
}

} // namespace

Tables eventTables()
{
    // Built from the copy groups, so this list always matches the copy order: the three card
    // tables first, and rifaBase with confGrav last.
    Tables all;
    for (const CopyGroup& g : copyGroups())
        all << g.tables;
    return all;
}

bool isEventFolderName(const QString& folderName)
{
    // Case-sensitive and digits only, so "bingo_3", "BINGO_" and any name with a slash or ".." are
    // refused before being joined to the program folder.
    static const QRegularExpression re(QStringLiteral("^BINGO_[0-9]+$"));
    return re.match(folderName).hasMatch();
}

QString freeEventFolder(const QStringList& listedFolders, const QString& programFolder)
{
    // This match ignores case and padding, and names are trimmed first, so "bingo_7" and
    // "BINGO_007" both mark 7 as taken.
    static const QRegularExpression numbered(QStringLiteral("^BINGO_([0-9]+)$"), QRegularExpression::CaseInsensitiveOption);
    QSet<qint64> taken;
    auto mark = [&](const QString& name) {
        const QRegularExpressionMatch m = numbered.match(name.trimmed());
        if (m.hasMatch()) {
            bool ok = false;
            const qint64 n = m.captured(1).toLongLong(&ok);
            if (ok)
                taken.insert(n);
        }
    };
    for (const QString& f : listedFolders)
        mark(f);
    const QDir dir(programFolder);
    // Every entry of the program folder counts, files and hidden entries included, not only
    // directories.
    for (const QString& f : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        mark(f);
    // Numbering starts at 2 and pads to two digits: with 02 and 03 taken the result is BINGO_04,
    // and from 100 on the name simply grows. A number is also skipped when its exact padded path
    // exists, even as a dangling link.
    for (qint64 n = 2;; ++n) {
        const QString name = QStringLiteral("BINGO_%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(n) && !QFileInfo(dir.filePath(name)).exists() && !QFileInfo(dir.filePath(name)).isSymLink())
            return name;
    }
}

QList<int> resetNewEvent(Database& db, const EventProgress& progress)
{
    QList<int> prepared;
    // All steps below run inside this transaction, and the commit is the last database step.
    Transaction tx(db);
    int position = 0;
    report(progress, position);
    for (const Table& t : cardTables()) {
        int count = 0;
        // A missing card table counts 0 prepared and is skipped.
        if (db.tableExists(t)) {
            releaseCards(db, t);
            // Marks the NewEventPreparedCards lowest card numbers with Codigo_cab=1. A table of 45
            // rows gets 45, and numRowsAffected carries that count into the totals below.
            QSqlQuery upd = db.exec(QStringLiteral("UPDATE %1 SET \"Codigo_cab\"=1 WHERE \"Cartela\" IN "
                                                   "(SELECT \"Cartela\" FROM %1 ORDER BY \"Cartela\" LIMIT ?)").arg(t.quoted()),
                                    {NewEventPreparedCards});
            count = upd.numRowsAffected();
        }
        prepared << count;
        report(progress, position += 10);
    }
    for (const Table& t : {tables::pos(), tables::pos15(), tables::pos25()}) {
        if (db.tableExists(t))
            db.exec(QStringLiteral("UPDATE %1 SET \"Imagem_fundo\"=NULL, \"Modo_imagem\"=NULL").arg(t.quoted()));
        // The position reaches 10, 20 and 30 after the card tables, then 35, 40 and 45 after the
        // layouts.
        report(progress, position += 5);
    }

    // The bingo record's first row in key order, as the record window shows it.
    Dataset record(&db);
    // Only the first row in key order is edited; any other rows of the table keep their values.
    record.setTable(tables::identifica());
    record.open();
    record.first();
    record.edit();
    const QString organisation =
        QStringLiteral("Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )");
    const QList<QPair<QString, QVariant>> fresh = {
        {QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo")},
        {QStringLiteral("TITULO"), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR")},
        {QStringLiteral("PROMOVIDO"), QStringLiteral("DIRETORIA DA ENTIDADE")},
        {QStringLiteral("Local"), QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000")},
        {QStringLiteral("ORGANIZAÇÃO"), organisation},
        {QStringLiteral("RODAPÉ"), organisation},
        {QStringLiteral("Valor"), 1000},
        {QStringLiteral("Serie"), QStringLiteral("1256-B")},
        {QStringLiteral("Total_premio"), storedCount(5)},
        {QStringLiteral("ModeloB"), QStringLiteral("75x20")},
        {QStringLiteral("pri"), QStringLiteral("1 GELADEIRA DUPLEX")},
        {QStringLiteral("seg"), QStringLiteral("1 TV LED 32\"")},
        {QStringLiteral("ter"), QStringLiteral("1 MOTO BIZ 100")},
        {QStringLiteral("qua"), QStringLiteral("1 GARROTE")},
        {QStringLiteral("qui"), QStringLiteral("1 BICICLETA")},
        {QStringLiteral("sex"), QStringLiteral("1 MINI-SISTEM")},
        {QStringLiteral("Set"), QStringLiteral("1 MOTO 125")},
        {QStringLiteral("Oit"), QStringLiteral("1 MOTO 150")},
        {QStringLiteral("Nono"), QStringLiteral("1 FREEZER")},
        {QStringLiteral("Dez"), QStringLiteral("1 CARRO ZERO KM")},
        {QStringLiteral("Art_cab"), QVariant()},
        {QStringLiteral("Art_capa"), QVariant()},
        {QStringLiteral("Art_borda"), QVariant()},
        // The stored totals are the rows actually prepared, so preparation later agrees with them.
        {QStringLiteral("Total_cart"), storedCount(prepared.at(0))},
        {QStringLiteral("Total_cart15"), storedCount(prepared.at(1))},
        {QStringLiteral("Total_cart25"), storedCount(prepared.at(2))},
    };
    // Each field is set by name, then the row is posted once.
    for (const auto& [field, value] : fresh)
        record.setValue(field, value);
    record.post();
    record.close();
    report(progress, 70);

    // The hand-out and raffle rows copied from the default event are removed, so the new event
    // starts with them empty.
    for (const Table& t : {tables::cartEntre(), tables::rifaCad()})
        if (db.tableExists(t))
            db.exec(QStringLiteral("DELETE FROM %1").arg(t.quoted()));
    tx.commit();
    report(progress, 100);
    return prepared;
}

namespace {

// Throws DbError with the reason; leaves nothing behind.
void buildEventFolder(const QString& folderName, const EventProgress& progress)
{
    // The name is checked before it is joined to the program folder.
    if (!isEventFolderName(folderName))
        throw DbError(QStringLiteral("Nome de pasta de evento inválido: %1").arg(folderName));
    const QDir program(programFolder());
    const QString folder = program.filePath(folderName);
    const QFileInfo info(folder);
    // An existing entry or a link of that name is refused, not reused, so an existing folder is
    // not written into.
    if (info.exists() || info.isSymLink())
        throw DbError(QStringLiteral("A pasta %1 já existe").arg(folder));
    if (!program.mkdir(folderName))
        throw DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    // From here on, any failure removes the folder just made and rethrows the exception.
    try {
        report(progress, 10);
        Database::createFile(folder);
        {
            // This connection lives only inside the block and is closed before the sub-folders are
            // made.
            Database db(QStringLiteral("NovoEvento"));
            db.setFolder(folder);
            const QString source = program.filePath(QString::fromLatin1(Database::FileName));
            for (const CopyGroup& g : copyGroups()) {
                copyTables(db, source, g.tables);
                report(progress, g.position);
            }
            resetNewEvent(db, progress);
            // The SQLite checkpoint writes the write-ahead log back into the database file before
            // closing.
            db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            db.close();
        }
        const QDir event(folder);
        for (const char* sub : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num"})
            if (!event.mkpath(QString::fromLatin1(sub)))
                throw DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(event.filePath(QString::fromLatin1(sub))));
        const QString ini = program.filePath(QStringLiteral("Public/img_tmp.ini"));
        const QString iniCopy = event.filePath(QStringLiteral("Public/img_tmp.ini"));
        // img_tmp.ini is copied only when the program folder has one. An old copy is removed first
        // because QFile::copy does not overwrite.
        if (QFileInfo::exists(ini)) {
            QFile::remove(iniCopy);
            if (!QFile::copy(ini, iniCopy))
                throw DbError(QStringLiteral("Não foi possível copiar %1").arg(ini));
        }
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
}

void removeEvent(Dataset& eventList, const QString& programFolder)
{
    // A pending edit is dropped so the removal acts on the stored record.
    if (eventList.isEditing())
        eventList.cancel();
    const QString folderName = eventList.text(QStringLiteral("CAMINHO_BD"));
    if (!isEventFolderName(folderName))
        throw DbError(QStringLiteral("O evento não indica uma pasta de evento válida: \"%1\"").arg(folderName));
    QDir program(programFolder);
    const QString folder = program.filePath(folderName);
    // Another record naming the same folder still needs it.
    const int holders = eventList.database()
                            ->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE \"CAMINHO_BD\"=?").arg(tables::eventGer().quoted()),
                                     {folderName})
                            .toInt();
    // Folders a crash left half-removed are no event's any more.
    const QDir tmp(program.filePath(QStringLiteral("tmp")));
    // Only real directories matching excluindo_* are swept; links are left.
    for (const QString& d : tmp.entryList({QStringLiteral("excluindo_*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(tmp.filePath(d)).removeRecursively();
    QString moved;
    const QFileInfo info(folder);
    // The folder is moved only when no other record names it. If two records share BINGO_05,
    // deleting one leaves the folder in place.
    if (holders <= 1 && (info.exists() || info.isSymLink())) {
        program.mkpath(QStringLiteral("tmp"));
        // The millisecond suffix keeps two deletions of the same folder name from colliding in
        // tmp.
        moved = program.filePath(QStringLiteral("tmp/excluindo_%1_%2").arg(folderName).arg(QDateTime::currentMSecsSinceEpoch()));
        if (!program.rename(folder, moved))
            throw DbError(QStringLiteral("Não foi possível excluir a pasta %1").arg(folder));
    }
    try {
        eventList.remove();
    } catch (...) {
        if (!moved.isEmpty())
            program.rename(moved, folder);
        throw;
    }
    // The moved folder is removed only after the record is gone.
    if (!moved.isEmpty()) {
        // A link is removed as a link: nothing it points to is touched.
        if (QFileInfo(moved).isSymLink())
            QFile::remove(moved);
        else
            QDir(moved).removeRecursively();
    }
}

void attachEvent(Session& session, const QString& folderName)
{
    // An empty name means the default event in the program folder itself; any other name must
    // match BINGO_ and digits.
    if (!folderName.isEmpty() && !isEventFolderName(folderName))
        throw DbError(QStringLiteral("O evento não indica uma pasta de evento válida: \"%1\"").arg(folderName));
    // The previous folder is kept so that a failed attach can reconnect it.
    const QString previous = session.eventFolderName;
    auto attach = [&](const QString& p) {
        // A damaged or foreign database is told before anything opens it, so nothing is
        // written to it.
        if (const auto problem = dataFileProblem(eventFolder(p), p.isEmpty() ? DataRole::ProgramFolder : DataRole::Event))
            throw *problem;
        // The folder name is set before connecting. The bingo record is reopened only after
        // identifica is found in the newly connected database.
        session.eventFolderName = p;
        Session::connectDatabase(session.eventDatabase, eventFolder(p));
        if (!session.eventDatabase->tableExists(tables::identifica()))
            throw DbError(QStringLiteral("Tabela não encontrada: %1").arg(tables::identifica().file()));
        session.bingoRecord->close();
        session.bingoRecord->open();
        session.activateRecordModel();
    };
    try {
        attach(folderName);
    } catch (...) {
        // Reattaching the previous event is best effort: its own failure is swallowed, so the
        // first error is the one rethrown.
        try {
            attach(previous);
        } catch (...) {
        }
        throw;
    }
}

} // namespace

EventFolderChoice chooseEventFolder(Database& programDb, const QString& programFolder)
{
    QStringList listed;
    try {
        // Every listed folder name is read, so freeEventFolder skips numbers that a listed event
        // already uses.
        QSqlQuery q = programDb.exec(QStringLiteral("SELECT \"CAMINHO_BD\" FROM %1").arg(tables::eventGer().quoted()));
        while (q.next())
            listed << q.value(0).toString();
    } catch (const DbError& e) {
        // On a read failure the folder name is empty, which checkNewEvent treats as a refusal.
        return {{}, {boxNotice(EventsTitle, e.message(), MsgIcon::Error)}};
    }
    return {freeEventFolder(listed, programFolder), {}};
}

EventOutcome createEventFolder(const QString& folderName, const EventProgress& progress)
{
    try {
        buildEventFolder(folderName, progress);
    } catch (const std::exception& e) {
        // Builds the same folder as createEvent, but no list record is posted or cancelled.
        return {false, {creationFailure(e)}};
    }
    return {true, {}};
}

EventOutcome createEvent(Dataset& eventList, const QString& folderName, const EventProgress& progress)
{
    // folderMade tells a failure in the build, which has already cleaned up after itself, from a
    // failure while posting, where the finished folder must be removed here.
    bool folderMade = false;
    try {
        buildEventFolder(folderName, progress);
        folderMade = true;
        eventList.setValue(QStringLiteral("CAMINHO_BD"), folderName);
        eventList.post();
    } catch (const std::exception& e) {
        // The pending record is cancelled only while it is still being inserted.
        if (eventList.state() == Dataset::Insert)
            eventList.cancel();
        if (folderMade)
            QDir(eventFolder(folderName)).removeRecursively();
        return {false, {creationFailure(e)}};
    }
    // Three notices, in order: two plain messages and a warning box.
    return {true,
            {plainNotice(QStringLiteral(
                 "Processo Concluído com Sucesso. Para usar Esse evento, basta clicar no botão CONECTAR AGORA.")),
             plainNotice(QStringLiteral(
                 "Processo Concluído com Sucesso. \n\n- Caso queira se conectar ao Novo Evento Criado, click em CONECTAR "
                 "AGORA. \n- Você terá que ZERAR as cartelas que vieram da base padrão, MAS... antes de Zerar, apenas altere "
                 "o Título do Bingo, e ALTERNE entre os eventos criados, se conectando ao bingo anterior e voltando a esse "
                 "criado, para ter Segurança que serão eventos com Base Diferentes mesmo.")),
             boxNotice(EventsTitle,
                       QStringLiteral("Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e REABRÍ-LO."),
                       MsgIcon::Warning)}};
}

EventOutcome confirmEventDeletion(const Dataset& eventList, const QString& connectedFolder, const Ask& ask)
{
    // Deletion goes ahead only while the default event is connected, whose folder name is empty.
    if (!connectedFolder.isEmpty())
        return {false,
                {boxNotice(EventsTitle,
                           QStringLiteral("Para excluir um Evento, você precisa está Conectado com a Base de Evento PADRÃO, "
                                          "assim Conecte à Base Padrão, saia dessa Tela, volte e poderá Excuir outras!"),
                           MsgIcon::Warning)}};
    // The question is asked before the default-event check, so the operator answers even when the
    // default event is then refused.
    if (ask(question(EventsTitle, QStringLiteral("Deseja Excluir o Evento atual?"), MsgIcon::Error)) != Yes)
        return {false, {plainNotice(QStringLiteral("Processo Cancelado com Sucesso!"))}};
    if (eventList.recNo() == 1)
        return {false, {plainNotice(QStringLiteral("Não é permitido excluir o Evento Padrão!"))}};
    // An empty or foreign folder name would point the deletion at the program folder or outside it.
    if (!isEventFolderName(eventList.text(QStringLiteral("CAMINHO_BD"))))
        return {false,
                {boxNotice(EventsTitle,
                           QStringLiteral("Este Evento não indica uma pasta de evento válida (BINGO_ e um número). "
                                          "Nada foi excluído!"),
                           MsgIcon::Warning)}};
    return {true, {}};
}

EventOutcome deleteEvent(Dataset& eventList, const QString& programFolder)
{
    try {
        removeEvent(eventList, programFolder);
    } catch (const std::exception& e) {
        return {false,
                {boxNotice(EventsTitle, QStringLiteral("Não foi possível excluir o Evento. Nada foi excluído.") + detailOf(e),
                           MsgIcon::Error)}};
    }
    return {true, {boxNotice(EventsTitle, QStringLiteral("Evento Excluído com Sucesso!"), MsgIcon::Error)}};
}

EventOutcome connectEvent(Session& session, const QString& folderName, const QString& eventName)
{
    try {
        attachEvent(session, folderName);
    } catch (const std::exception& e) {
        // The notice quotes the event name and the exception's text. attachEvent has already tried
        // to reconnect the previous event.
        return {false,
                {boxNotice(EventsTitle,
                           QStringLiteral("Não foi possível conectar com o evento [ %1 ].\n\n%2\n\nO evento anterior "
                                          "continua conectado.")
                               .arg(eventName, QString::fromStdString(e.what())),
                           MsgIcon::Error)}};
    }
    // The success notice quotes the event name; connectCurrent then has the session tell it.
    return {true, {plainNotice(QStringLiteral("Conexão com Base[ ") + eventName + QStringLiteral(" ] Feita com Sucesso!"))}};
}

} // namespace orb::app
