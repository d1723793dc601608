#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/programfolder.h"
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

const QString NadaAlterado = QStringLiteral("\n\nNenhum dado do evento foi alterado.");

BackupOutcome backupFailed(const QString& why)
{
    return {false, {plainNotice(QStringLiteral("FALHA! O Backup NÃO foi concluído e nenhuma cópia foi gravada.")
                                + (why.isEmpty() ? QString() : QStringLiteral("\n\nDetalhe da Falha\n\n") + why))}};
}

// A side folder under the program folder's "tmp", so moves into the event folder stay on one disk.
std::unique_ptr<QTemporaryDir> sideFolder(const QString& programFolder, const QString& prefix)
{
    QDir(programFolder).mkpath(QStringLiteral("tmp"));
    auto dir = std::make_unique<QTemporaryDir>(QDir(programFolder).filePath(QStringLiteral("tmp/") + prefix + QStringLiteral("-XXXXXX")));
    if (!dir->isValid())
        dir = std::make_unique<QTemporaryDir>();
    return dir;
}

QStringList userTables(Database& db)
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool containsNoCase(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

// Work interrupted by a crash leaves its side folder, or libzip's half-written archive beside
// the real one; only one program runs on a program folder, so the next run clears them.
void removeLeftovers(const QString& programFolder)
{
    const QDir program(programFolder);
    static const QRegularExpression partial(QStringLiteral("^BackupBingo5\\.zip\\.[A-Za-z0-9]{6}$"));
    for (const QString& f : program.entryList({QStringLiteral("BackupBingo5.zip.*")}, QDir::Files | QDir::Hidden))
        if (partial.match(f).hasMatch())
            QFile::remove(program.filePath(f));
    const QDir tmp(program.filePath(QStringLiteral("tmp")));
    for (const QString& d : tmp.entryList({QStringLiteral("backup-*"), QStringLiteral("restauracao-*")},
                                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(tmp.filePath(d)).removeRecursively();
}

} // namespace

QStringList backupNameFilters()
{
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
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    for (const QString& f : backupNameFilters()) {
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
    try {
        m_db.open();
        return writeOpened(names);
    } catch (const std::exception& e) {
        return backupFailed(QString::fromStdString(e.what()));
    }
}

BackupOutcome EventBackup::writeOpened(const QStringList& names)
{
    removeLeftovers(m_programFolder);
    auto side = sideFolder(m_programFolder, QStringLiteral("backup"));
    ZipWriter writer(archivePath());
    QString why;
    if (!writer.open(&why))
        return backupFailed(why);
    QList<Notice> failedFiles;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (onFile)
            onFile(i, name);
        const QString path = QDir(m_eventFolder).filePath(name);
        bool added = false;
        if (isBackupEntryName(name)) {
            if (name == QLatin1String(Database::FileName)) {
                // The live file may be mid-transaction in its journal; the snapshot is consistent.
                const QString snapshot = QDir(side->path()).filePath(name);
                try {
                    snapshotTo(m_db, snapshot);
                    added = writer.addFile(name, snapshot, &why);
                } catch (const DbError& e) {
                    why = e.message();
                }
            } else {
                added = writer.addFile(name, path, &why);
            }
        }
        if (!added)
            failedFiles << plainNotice(QStringLiteral("FALHA! O arquivo") + QDir::toNativeSeparators(path)
                                       + QStringLiteral(", Não pode ser copiado corretamente, se persistir, tente "
                                                        "copiá-lo manualmente ou contate o fornecedor do Software."));
    }
    if (!failedFiles.isEmpty()) {
        writer.discard();
        BackupOutcome r = backupFailed(why);
        r.notices = failedFiles + r.notices;
        return r;
    }
    if (!writer.commit(onProgress, &why))
        return backupFailed(why);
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
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return done;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const QString why = in.errorString();
            out.cancelWriting();
            out.commit();
            return failed(why);
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            out.commit();
            return failed(why);
        }
    }
    if (!out.commit())
        return failed(out.errorString());
    return done;
}

// ---------------------------------------------------------------------------

namespace {

BackupRestore restoreInto(Database& eventDb, const QString& eventFolder, const QString& programFolder,
                          const QString& archive, const std::function<void()>& keepAlive)
{
    auto alive = [&] {
        if (keepAlive)
            keepAlive();
    };
    auto bad = [](const QString& detail) { return BackupRestore{RestoreStatus::BadArchive, detail, {}}; };
    removeLeftovers(programFolder);

    ZipReader zip;
    QString why;
    if (!zip.open(archive, &why))
        return bad(why);
    const QList<ZipEntry> entries = zip.entries(); // a copy: the reader is closed before the files move
    if (entries.isEmpty())
        return {RestoreStatus::EmptyArchive, {}, {}};

    // Every entry is checked before anything is extracted.
    QSet<QString> seen;
    bool hasDatabase = false;
    qint64 declared = 0;
    for (const ZipEntry& e : entries) {
        if (e.directory || e.symlink || e.encrypted || !isBackupEntryName(e.name))
            return bad(QStringLiteral("entrada não aceita: \"%1\"").arg(e.name));
        if (seen.contains(e.name.toLower()))
            return bad(QStringLiteral("entrada repetida: \"%1\"").arg(e.name));
        seen.insert(e.name.toLower());
        hasDatabase = hasDatabase || e.name == QLatin1String(Database::FileName);
        declared += std::max<qint64>(e.size, 0);
    }
    if (!hasDatabase)
        return bad(QStringLiteral("o arquivo não contém %1").arg(QLatin1String(Database::FileName)));

    auto side = sideFolder(programFolder, QStringLiteral("restauracao"));
    const QStorageInfo storage(side->path());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && declared > storage.bytesAvailable())
        return {RestoreStatus::Failed, QStringLiteral("espaço insuficiente em disco"), {}};
    const QDir staged(side->path());
    for (int i = 0; i < entries.size(); ++i) {
        alive();
        if (!zip.extract(i, staged.filePath(entries.at(i).name), &why))
            return bad(QStringLiteral("%1: %2").arg(entries.at(i).name, why));
    }
    zip.close();
    alive();

    // The snapshot must be a sound database holding the event's tables.
    QStringList snapshotTables;
    try {
        Database snapshot(QStringLiteral("Restauracao"));
        snapshot.setFolder(side->path());
        const QString check = snapshot.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (check != QLatin1String("ok"))
            return bad(QStringLiteral("banco de dados danificado: %1").arg(check));
        snapshotTables = userTables(snapshot);
        const QStringList current = userTables(eventDb);
        for (const Table& t : eventTables()) {
            if (containsNoCase(current, t.name()) && !containsNoCase(snapshotTables, t.name()))
                return bad(QStringLiteral("cópia incompleta: falta a tabela %1").arg(t.name()));
        }
        // Only tables and their indexes come back: nothing from the archive may run later.
        QStringList drops;
        QSqlQuery q = snapshot.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger','view')"));
        while (q.next())
            drops << QStringLiteral("DROP %1 IF EXISTS %2").arg(q.value(0).toString().toUpper(), quoteName(q.value(1).toString()));
        for (const QString& d : drops)
            snapshot.exec(d);
        snapshot.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        snapshot.close();
    } catch (const DbError& e) {
        return bad(e.message());
    }
    alive();

    // The event's own tables, named from the event's database, never from the archive.
    Tables tables;
    QStringList tableNames;
    try {
        for (const QString& t : userTables(eventDb))
            if (!isSharedTable(Table(t)) && containsNoCase(snapshotTables, t)) {
                tables << Table(t);
                tableNames << t;
            }
    } catch (const DbError& e) {
        return {RestoreStatus::Failed, e.message(), {}};
    }

    // The other files first, each old one kept aside so a failure puts it back.
    struct Moved {
        QString target;
        QString keptOld; // empty when there was no old file
    };
    QList<Moved> moved;
    auto undoFiles = [&] {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            QFile::remove(it->target);
            if (!it->keptOld.isEmpty())
                QDir().rename(it->keptOld, it->target);
        }
    };
    const QDir event(eventFolder);
    for (const ZipEntry& e : entries) {
        if (e.name == QLatin1String(Database::FileName))
            continue;
        Moved m{event.filePath(e.name), {}};
        if (QFileInfo(m.target).exists() || QFileInfo(m.target).isSymLink()) {
            staged.mkpath(QStringLiteral("anteriores"));
            m.keptOld = staged.filePath(QStringLiteral("anteriores/") + e.name);
            if (!QDir().rename(m.target, m.keptOld)) {
                undoFiles();
                return {RestoreStatus::Failed, QStringLiteral("não foi possível substituir %1").arg(m.target), {}};
            }
        }
        if (!QDir().rename(staged.filePath(e.name), m.target)) {
            if (!m.keptOld.isEmpty())
                QDir().rename(m.keptOld, m.target);
            undoFiles();
            return {RestoreStatus::Failed, QStringLiteral("não foi possível gravar %1").arg(m.target), {}};
        }
        moved << m;
    }
    alive();

    try {
        copyTables(eventDb, staged.filePath(QString::fromLatin1(Database::FileName)), tables);
    } catch (const DbError& e) {
        undoFiles();
        return {RestoreStatus::Failed, e.message(), {}};
    }
    return {RestoreStatus::Restored, {}, tableNames};
}

Notice restoreNotice(const BackupRestore& r)
{
    switch (r.status) {
    case RestoreStatus::Restored:
        return plainNotice(QStringLiteral("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o "
                                          "programa Novamente!"));
    case RestoreStatus::EmptyArchive:
        return plainNotice(QStringLiteral("Não há arquivos no zip no meio informado!"));
    case RestoreStatus::BadArchive:
        return plainNotice(QStringLiteral("Problemas no arquivo compactado!\n\n") + r.detail + NadaAlterado);
    case RestoreStatus::Failed:
        break;
    }
    return plainNotice(QStringLiteral("Detalhe da Falha\n\n") + r.detail + NadaAlterado);
}

} // namespace

BackupRestore restoreEvent(Database& eventDb, const QString& eventFolder, const QString& programFolder,
                           const QString& archive, const std::function<void()>& keepAlive)
{
    BackupRestore r;
    try {
        eventDb.open();
        r = restoreInto(eventDb, eventFolder, programFolder, archive, keepAlive);
    } catch (const std::exception& e) {
        r = {RestoreStatus::Failed, QString::fromStdString(e.what()), {}, {}};
    }
    r.notices << restoreNotice(r);
    return r;
}

} // namespace orb::app
