/*
 * Backs up an event folder into a zip archive in the program folder, copies that archive to
 * another folder, and restores an event from such an archive. EventBackup::writeArchive opens the
 * event database and adds each named file, taking the database itself from a consistent snapshot;
 * if any file fails, the whole archive is discarded. copyTo copies the archive through QSaveFile,
 * so a failed copy leaves the target as it was. restoreEvent checks every archive entry and the
 * extracted database before anything in the event changes. It then moves the other files in,
 * keeping the old ones aside for undo, and copies the chosen tables last. Every restore result
 * carries exactly one notice describing it.
 */
#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "platform/services/technicaldetail.h"
#include "platform/zip/zipfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>

using namespace orb::platform;

namespace orb::app {

namespace {

// Appended only to the BadArchive and Failed restore notices, never to the Restored or
// EmptyArchive ones.
const QString NothingChanged = QStringLiteral("\n\nNenhum dado do evento foi alterado.");

BackupOutcome backupFailed(const QString& why)
{
    // The detail section is added only when a reason text exists.
    return {false, {plainNotice(QStringLiteral("FALHA! O Backup NÃO foi concluído e nenhuma cópia foi gravada.")
                                + (why.isEmpty() ? QString() : QStringLiteral("\n\nDetalhe da Falha\n\n") + why))}};
}

// A side folder under the program folder's "tmp", so moves into the event folder stay on one disk.
std::unique_ptr<QTemporaryDir> sideFolder(const QString& programFolder, const QString& prefix)
{
    QDir(programFolder).mkpath(QStringLiteral("tmp"));
    auto dir = std::make_unique<QTemporaryDir>(QDir(programFolder).filePath(QStringLiteral("tmp/") + prefix + QStringLiteral("-XXXXXX")));
    // When the folder under tmp cannot be made, the system temporary folder is used instead, which
    // may lie on another disk. The folder and its contents are removed when the returned pointer
    // is destroyed.
    if (!dir->isValid())
        dir = std::make_unique<QTemporaryDir>();
    return dir;
}

QStringList userTables(Database& db)
{
    QStringList names;
    // The escape makes the underscore literal. Without it, 'sqlite_%' would also hide a user table
    // such as "sqlites", because an unescaped _ matches any one character.
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool containsNoCase(const QStringList& list, const QString& name)
{
    // Table names are compared case-insensitively, as SQLite itself compares them.
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

QStringList backupNameFilters()
{
    // The same patterns choose the files to back up and accept archive entry names on restore.
    return QString::fromLatin1("*.db;*.px;*.xg0;*.yg0;*.txt;*.MB").split(QLatin1Char(';'));
}

QStringList backupFileList(const QString& eventFolder)
{
    QStringList names;
    const QFileInfoList infos = QDir(eventFolder).entryInfoList(backupNameFilters(), QDir::Files | QDir::NoSymLinks,
                                                                QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : infos)
        if (isBackupEntryName(fi.fileName()))
            names << fi.fileName();
    return names;
}

bool isBackupEntryName(const QString& name)
{
    // The character checks below reject control characters and path separators, so a name joined
    // to a folder stays inside it. Example: "../a.db" fails on the leading dot, and "C:x.db" fails
    // on the colon.
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    for (const QString& f : backupNameFilters()) {
        // wildcardToRegularExpression anchors the whole name, so "EVENT.DB" matches "*.db" but
        // "a.db.bak" matches no pattern.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(f),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

EventBackup::EventBackup(Database& eventDb, const QString& eventFolder, const QString& programFolder)
    : m_db(eventDb), m_eventFolder(eventFolder), m_programFolder(programFolder)
{
}

QString EventBackup::archivePath() const
{
    return QDir(m_programFolder).filePath(QString::fromLatin1(BackupArchiveName));
}

BackupOutcome EventBackup::writeArchive(const QStringList& names)
{
    // Any std::exception from opening the database or writing becomes a failed outcome carrying
    // its what() text.
    try {
        m_db.open();
        return writeOpened(names);
    } catch (const std::exception& e) {
        return backupFailed(QString::fromStdString(e.what()));
    }
}

BackupOutcome EventBackup::writeOpened(const QStringList& names)
{
    clearInterruptedWork(m_programFolder);
    auto side = sideFolder(m_programFolder, QStringLiteral("backup"));
    ZipWriter writer(archivePath());
    QString why;
    // The archive is opened before any file is read; if opening fails, nothing is added.
    if (!writer.open(&why))
        return backupFailed(why);
    QList<Notice> failedFiles;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // onFile is called with the index and name before each file, including files that then
        // fail.
        if (onFile)
            onFile(i, name);
        const QString path = QDir(m_eventFolder).filePath(name);
        bool added = false;
        // A name that fails the check is never read and counts as a failed file.
        if (isBackupEntryName(name)) {
            if (name == QLatin1String(Database::FileName)) {
                // The live file may be mid-transaction in its journal; the snapshot is consistent.
                const QString snapshot = QDir(side->path()).filePath(name);
                try {
                    // The snapshot lies in the side folder and is removed with it when this method
                    // returns.
                    snapshotTo(m_db, snapshot);
                    added = writer.addFile(name, snapshot, &why);
                } catch (const DbError& e) {
                    why = e.message();
                }
            } else {
                added = writer.addFile(name, path, &why);
            }
        }
        // Each failed file gets its own notice, but why keeps only the last failure's text.
        // Example: two failures give three notices, the two file notices and then the general
        // failure with the last detail.
        if (!added)
            failedFiles << plainNotice(QStringLiteral("FALHA! O arquivo") + QDir::toNativeSeparators(path)
                                       + QStringLiteral(", Não pode ser copiado corretamente, se persistir, tente "
                                                        "copiá-lo manualmente ou contate o fornecedor do Software."));
    }
    if (!failedFiles.isEmpty()) {
        // One failed file abandons the whole archive rather than committing it with files missing.
        writer.discard();
        BackupOutcome r = backupFailed(why);
        r.notices = failedFiles + r.notices;
        return r;
    }
    if (!writer.commit(onProgress, &why))
        return backupFailed(why);
    // Success carries no notice here; copyTo supplies the success text.
    return {true, {}};
}

BackupOutcome EventBackup::copyTo(const QString& folder)
{
    auto failed = [&](const QString& why) {
        return BackupOutcome{false,
                             {plainNotice(QStringLiteral("FALHA! O Backup NÃO pôde ser gravado em ")
                                          + QDir::toNativeSeparators(folder)
                                          + QStringLiteral(". Escolha outro local e tente novamente.\n\nDetalhe da "
                                                           "Falha\n\n")
                                          + why)}};
    };
    const BackupOutcome done{true, {plainNotice(QStringLiteral("Backup Concluído com Sucesso!"))}};
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(QStringLiteral("pasta não encontrada: %1").arg(folder));
    const QString source = archivePath();
    const QString target = QDir(folder).filePath(QString::fromLatin1(BackupArchiveName));
    const QFileInfo targetInfo(target);
    // When the chosen folder reaches the same file as the archive, for example the program folder
    // itself, the archive is already there and success is returned without copying.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return done;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    // 64 KiB chunks; the buffer stays uninitialized because each write uses only the bytes the
    // read returned.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const QString why = in.errorString();
            // After cancelWriting, commit discards the temporary file and the target keeps its old
            // content.
            out.cancelWriting();
            out.commit();
            return failed(why);
        }
        if (n == 0)
            break;
        // A short write is treated as a failure, like a write error.
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            out.commit();
            return failed(why);
        }
    }
    // The copied content replaces the target only here, when the whole file has been written.
    if (!out.commit())
        return failed(out.errorString());
    return done;
}

// ---------------------------------------------------------------------------

namespace {

BackupRestore restoreInto(Database& eventDb, const QString& eventFolder, const QString& programFolder,
                          const QString& archive, const std::function<void()>& keepAlive)
{
    // keepAlive runs between long steps and before each extraction, giving the caller control
    // during the restore.
    auto alive = [&] {
        if (keepAlive)
            keepAlive();
    };
    auto bad = [](const QString& reason, const QString& detail = {}) {
        return BackupRestore{RestoreStatus::BadArchive, reason, detail, {}, {}};
    };
    auto failed = [](const QString& reason, const QString& detail = {}) {
        return BackupRestore{RestoreStatus::Failed, reason, detail, {}, {}};
    };
    // Both paths are compared canonically, so the same folder reached by another spelling or link
    // still counts as the default event; this decides whether shared tables are replaced below.
    const bool defaultEvent = QFileInfo(eventFolder).canonicalFilePath() == QFileInfo(programFolder).canonicalFilePath();
    clearInterruptedWork(programFolder);

    ZipReader zip;
    QString why;
    if (!zip.open(archive, &why))
        return bad(QStringLiteral("O arquivo não é um backup válido: não pôde ser lido como arquivo compactado."), why);
    const QList<ZipEntry> entries = zip.entries(); // a copy: the reader is closed before the files move
    // An archive without entries changes nothing and gets its own status.
    if (entries.isEmpty())
        return {RestoreStatus::EmptyArchive, {}, {}, {}, {}};

    // Every entry is checked before anything is extracted.
    QSet<QString> seen;
    bool hasDatabase = false;
    qint64 declared = 0;
    for (const ZipEntry& e : entries) {
        // Directories, symlinks, encrypted entries and names that a backup would never write are
        // refused, so no extracted path can leave the staging folder.
        if (e.directory || e.symlink || e.encrypted || !isBackupEntryName(e.name))
            return bad(QStringLiteral("O arquivo não é um backup válido: contém \"%1\", que um backup não grava.").arg(e.name));
        // Duplicates are compared in lower case, so "A.db" and "a.DB" are refused together; on a
        // case-insensitive disk they would be one file.
        if (seen.contains(e.name.toLower()))
            return bad(QStringLiteral("O arquivo não é um backup válido: \"%1\" aparece mais de uma vez.").arg(e.name));
        seen.insert(e.name.toLower());
        // The database must match its file name exactly, including case.
        hasDatabase = hasDatabase || e.name == QLatin1String(Database::FileName);
        // Declared sizes are the sum of the entries' sizes, with negative values counted as 0.
        declared += std::max<qint64>(e.size, 0);
    }
    if (!hasDatabase)
        return bad(QStringLiteral("O arquivo não é um backup válido: não contém o banco de dados (%1).")
                       .arg(QLatin1String(Database::FileName)));

    auto side = sideFolder(programFolder, QStringLiteral("restauracao"));
    const QStorageInfo storage(side->path());
    // Checked only when the disk reports free space. Example: 500 MB declared against 200 MB free
    // fails before anything is extracted.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && declared > storage.bytesAvailable())
        return failed(QStringLiteral("Não há espaço suficiente em disco para extrair o backup."));
    const QDir staged(side->path());
    for (int i = 0; i < entries.size(); ++i) {
        alive();
        if (!zip.extract(i, staged.filePath(entries.at(i).name), &why))
            return bad(QStringLiteral("O arquivo do backup está danificado ou incompleto: \"%1\" não pôde ser extraído.")
                           .arg(entries.at(i).name),
                       why);
    }
    zip.close();
    alive();

    // The snapshot must be a sound database holding the event's tables.
    QStringList snapshotTables;
    try {
        Database snapshot(QStringLiteral("Restauracao"));
        snapshot.setFolder(side->path());
        const QString check = snapshot.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        // A sound database answers a single "ok"; any other text becomes the detail of the notice.
        if (check != QLatin1String("ok"))
            return bad(QStringLiteral("O banco de dados do backup está danificado."), check);
        snapshotTables = userTables(snapshot);
        const QStringList current = userTables(eventDb);
        // A failure needs an event table that exists in the event now but not in the snapshot; a
        // table missing from both is accepted.
        for (const Table& t : eventTables()) {
            if (containsNoCase(current, t.name()) && !containsNoCase(snapshotTables, t.name()))
                return bad(QStringLiteral("O backup está incompleto: falta a tabela %1.").arg(t.name()));
        }
        // Only tables and their indexes come back: nothing from the archive may run later.
        QStringList drops;
        // The names are collected first and dropped afterwards, each quoted with quoteName.
        QSqlQuery q = snapshot.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger','view')"));
        while (q.next())
            drops << QStringLiteral("DROP %1 IF EXISTS %2").arg(q.value(0).toString().toUpper(), quoteName(q.value(1).toString()));
        for (const QString& d : drops)
            snapshot.exec(d);
        // Folds any write-ahead log into the main file before closing, so the staged database file
        // alone holds everything copyTables reads.
        snapshot.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        snapshot.close();
    } catch (const DbError& e) {
        return bad(QStringLiteral("O arquivo não é um backup válido: o banco de dados dele não pôde ser lido."), e.detail());
    }
    alive();

    // The tables to replace, named from the event's database, never from the archive. The
    // shared ones live in the default event's database: only its own backup brings them back,
    // and the list of events never, so that it keeps naming the folders that exist.
    Tables tables;
    QStringList tableNames;
    try {
        // Example: a table present in the event but not in the snapshot is left as it is, and
        // eventGer is never replaced.
        for (const QString& t : userTables(eventDb)) {
            const Table table(t);
            if (table == tables::eventGer() || (isSharedTable(table) && !defaultEvent))
                continue;
            if (containsNoCase(snapshotTables, t)) {
                tables << table;
                tableNames << t;
            }
        }
    } catch (const DbError& e) {
        return failed(QStringLiteral("Não foi possível ler as tabelas do evento."), e.detail());
    }

    // The other files first, each old one kept aside so a failure puts it back.
    struct Moved {
        QString target;
        QString keptOld; // empty when there was no old file
    };
    QList<Moved> moved;
    // Undoes in reverse order: each new file is removed and the kept old file, if any, goes back
    // under its name.
    auto undoFiles = [&] {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            QFile::remove(it->target);
            if (!it->keptOld.isEmpty())
                QDir().rename(it->keptOld, it->target);
        }
    };
    const QDir event(eventFolder);
    for (const ZipEntry& e : entries) {
        // The database file is not moved; its tables come in through copyTables.
        if (e.name == QLatin1String(Database::FileName))
            continue;
        Moved m{event.filePath(e.name), {}};
        // isSymLink is checked as well because exists() is false for a dangling link, which would
        // otherwise block the rename.
        if (QFileInfo(m.target).exists() || QFileInfo(m.target).isSymLink()) {
            staged.mkpath(QStringLiteral("anteriores"));
            // Old files are kept under anteriores in the staging folder; after success they are
            // removed along with it.
            m.keptOld = staged.filePath(QStringLiteral("anteriores/") + e.name);
            if (!QDir().rename(m.target, m.keptOld)) {
                undoFiles();
                return failed(QStringLiteral("Não foi possível substituir o arquivo %1.").arg(QDir::toNativeSeparators(m.target)));
            }
        }
        if (!QDir().rename(staged.filePath(e.name), m.target)) {
            // The current file's old copy is put back first, because this entry has not yet been
            // added to moved.
            if (!m.keptOld.isEmpty())
                QDir().rename(m.keptOld, m.target);
            undoFiles();
            return failed(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(m.target)));
        }
        moved << m;
    }
    alive();

    try {
        // Tables are copied last; if this fails, the files already moved are put back.
        copyTables(eventDb, staged.filePath(QString::fromLatin1(Database::FileName)), tables);
    } catch (const DbError& e) {
        undoFiles();
        return failed(QStringLiteral("Não foi possível gravar as tabelas do backup no evento."), e.detail());
    }
    // The names of the replaced tables go back to the caller.
    return {RestoreStatus::Restored, {}, {}, tableNames, {}};
}

QString reasonAndDetail(const BackupRestore& r)
{
    // The technical detail is added only when there is one.
    return r.detail.isEmpty() ? r.reason : platform::withTechnicalDetail(r.reason, r.detail);
}

Notice restoreNotice(const BackupRestore& r)
{
    // Failed has no case text of its own and falls through to the general failure text after the
    // switch.
    switch (r.status) {
    case RestoreStatus::Restored:
        return plainNotice(QStringLiteral("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o "
                                          "programa Novamente!"));
    case RestoreStatus::EmptyArchive:
        return plainNotice(QStringLiteral("Não há arquivos no zip no meio informado!"));
    case RestoreStatus::BadArchive:
        return plainNotice(QStringLiteral("Problemas no arquivo compactado!\n\n") + reasonAndDetail(r) + NothingChanged);
    case RestoreStatus::Failed:
        break;
    }
    return plainNotice(QStringLiteral("Detalhe da Falha\n\n") + reasonAndDetail(r) + NothingChanged);
}

} // namespace

Notice restoreQuestion(bool defaultEvent)
{
    QString text = QStringLiteral("Deseja fazer restauração da base de dados atual pela do Backup? Lembre-se que esta "
                                  "operação não pode se desfeita, todos os dados atuais serão substituido pelos do Bakcup. "
                                  "Mesmo assim, deseja restaurar?");
    // Only the default event's restore also replaces the shared tables, so only its question says
    // so.
    if (defaultEvent)
        text += QStringLiteral("\n\nNo Evento Padrão, as Anotações e o Controle de Caixa também voltam a ser os do Backup. "
                               "Somente a lista de Eventos (Gerenciar mais de um Bingo) não é alterada, para continuar de "
                               "acordo com as pastas dos eventos.");
    return question(QStringLiteral("Restauração de dados"), text, MsgIcon::Question);
}

BackupRestore restoreEvent(Database& eventDb, const QString& eventFolder, const QString& programFolder,
                           const QString& archive, const std::function<void()>& keepAlive)
{
    BackupRestore r;
    // If the database cannot be opened or any other std::exception escapes, the outcome is Failed
    // with that exception's text.
    try {
        eventDb.open();
        r = restoreInto(eventDb, eventFolder, programFolder, archive, keepAlive);
    } catch (const std::exception& e) {
        r = {RestoreStatus::Failed, QStringLiteral("Não foi possível abrir o banco de dados do evento."),
             QString::fromStdString(e.what()), {}, {}};
    }
    // Every result from restoreInto has an empty notice list, so the caller receives exactly this
    // one notice.
    r.notices << restoreNotice(r);
    return r;
}

} // namespace orb::app
