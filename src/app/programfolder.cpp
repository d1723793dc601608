#include "app/programfolder.h"
#include "app/installmedia.h"
#include "app/tables.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>
#include <map>
#include <memory>

using namespace orb::platform;

namespace orb::app {

QString programFolder()
{
    const QString home = qEnvironmentVariable("ORBALUME_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // The folder's name is fixed: operators' data already lives there, so a later version
    // (or another name of the application) must find the same folder.
    return QDir::cleanPath(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("Orbalume 5.0")));
}

QString eventFolder(const QString& folderName)
{
    if (folderName.isEmpty())
        return programFolder();
    return QDir(programFolder()).filePath(folderName);
}

bool isSharedTable(const Table& table)
{
    return table == tables::eventGer() || table == tables::anot() || table == tables::cadCx() || table == tables::caixa();
}

bool lockProgramFolder(const QString& folder)
{
    // Released as the process ends; a lock whose folder is already gone has nothing to remove.
    struct Held {
        std::map<QString, QLockFile*> locks;
        ~Held()
        {
            for (auto& [folder, lock] : locks)
                if (QFileInfo::exists(lock->fileName()))
                    delete lock;
        }
    };
    static Held heldLocks;
    auto& held = heldLocks.locks;
    const QString key = QDir::cleanPath(QDir(folder).absolutePath());
    if (held.count(key))
        return true;
    QDir().mkpath(key);
    auto lock = std::make_unique<QLockFile>(QDir(key).filePath(QStringLiteral("Orbalume.lock")));
    // A copy may run for days: only a holder that no longer runs makes the lock stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        // A folder the lock cannot be written in cannot hold the data either; the
        // installation check reports that in its own words.
        return true;
    }
    held.emplace(key, lock.release());
    return true;
}

QString programAlreadyOpenText(const QString& folder)
{
    return QStringLiteral("O programa já está aberto nesta pasta de dados (%1). Use a cópia que já está aberta: duas "
                          "cópias ao mesmo tempo podem gravar as mesmas cartelas duas vezes. Esta cópia será encerrada.")
        .arg(QDir::toNativeSeparators(folder));
}

namespace {

// Removes a leftover entry: a link as a link, a folder with its contents, a file.
void removeEntry(const QFileInfo& fi)
{
    if (fi.isSymLink() || !fi.isDir())
        QFile::remove(fi.filePath());
    else
        QDir(fi.filePath()).removeRecursively();
}

void removeMatching(const QDir& dir, const QStringList& patterns)
{
    const QFileInfoList found =
        dir.entryInfoList(patterns, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : found)
        removeEntry(fi);
}

} // namespace

void clearInterruptedWork(const QString& folder)
{
    const QDir program(folder);
    // libzip writes the archive beside the real one under a six-character suffix.
    static const QRegularExpression partial(QStringLiteral("^BackupBingo5\\.zip\\.[A-Za-z0-9]{6}$"));
    for (const QFileInfo& fi : program.entryInfoList({QStringLiteral("BackupBingo5.zip.*")}, QDir::Files | QDir::Hidden))
        if (partial.match(fi.fileName()).hasMatch())
            QFile::remove(fi.filePath());
    const QDir tmp(program.filePath(QStringLiteral("tmp")));
    removeMatching(tmp, {QStringLiteral("backup-*"), QStringLiteral("restauracao-*"), QStringLiteral("excluindo_*"),
                         QStringLiteral("install"), QStringLiteral(".copia_*")});
    // The card bank of each event stages its safety copy in the event's own "tmp".
    for (const QString& event : program.entryList({QStringLiteral("BINGO_*")}, QDir::Dirs | QDir::NoSymLinks))
        removeMatching(QDir(program.filePath(event + QStringLiteral("/tmp"))), {QStringLiteral(".copia_*")});
}

static QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Splits a script on semicolons at the end of a line; the shipped scripts keep to that.
static QStringList statements(const QString& script)
{
    QStringList out;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            out << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

static bool runScript(Database& db, const QString& resource, QString* error)
{
    try {
        Transaction tx(db);
        for (const QString& s : statements(readResource(resource)))
            db.exec(s);
        tx.commit();
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

QList<ExpectedTable> expectedTables(DataRole role)
{
    // The schema as this program creates it, read once into a database in memory.
    static const QList<ExpectedTable> schema = [] {
        QList<ExpectedTable> all;
        const QString name = QStringLiteral("schema#reference");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(db);
                for (const QString& s : statements(readResource(QStringLiteral(":/data/schema.sql"))))
                    q.exec(s);
                QStringList names;
                q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
                while (q.next())
                    names << q.value(0).toString();
                for (const QString& t : names) {
                    ExpectedTable e{t, {}, true};
                    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
                    q.addBindValue(t);
                    q.exec();
                    while (q.next())
                        e.columns.append({q.value(0).toString(), q.value(1).toString()});
                    all << e;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return all;
    }();
    QList<ExpectedTable> out = schema;
    for (ExpectedTable& t : out) {
        switch (role) {
        case DataRole::ProgramFolder:
            break;
        case DataRole::Event:
        case DataRole::Package:
            t.required = Table(t.name) == tables::identifica();
            break;
        }
    }
    return out;
}

std::optional<DbError> dataFileProblem(const QString& folder, DataRole role)
{
    return inspectDatabaseFile(QDir(folder).filePath(QString::fromLatin1(Database::FileName)), expectedTables(role));
}

bool installProgramFolder(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1").arg(folder);
        return false;
    }
    for (const char* sub : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num", "Rifa", "mod", "tmp"})
        dir.mkpath(QString::fromLatin1(sub));

    // Shipped files: sounds, help pages, pictures and the display settings.
    QDirIterator it(QStringLiteral(":/install"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        if (it.fileInfo().isDir())
            continue;
        const QString rel = src.mid(QStringLiteral(":/install/").size());
        const QString dst = dir.filePath(rel);
        if (QFileInfo::exists(dst))
            continue;
        dir.mkpath(QFileInfo(rel).path());
        QFile::copy(src, dst);
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    writeShippedMedia(folder);
    const QString ini = dir.filePath(QStringLiteral("Public/img_tmp.ini"));
    if (!QFileInfo::exists(ini)) {
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text))
            f.write("[TEMPO_IMAGEM]\r\nTEMPO=5\r\n");
    }

    if (QFileInfo::exists(dir.filePath(QString::fromLatin1(Database::FileName))))
        return true;
    // Build in a side file and move it in whole, so a failed set-up leaves no half database.
    const QString staging = dir.filePath(QStringLiteral("tmp/install"));
    QDir(staging).removeRecursively();
    try {
        Database::createFile(staging);
        Database db(QStringLiteral("install"));
        db.setFolder(staging);
        if (!runScript(db, QStringLiteral(":/data/schema.sql"), error)
            || !runScript(db, QStringLiteral(":/data/shipped_rows.sql"), error))
            return false;
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    // A journal left without its database would be replayed onto the new one.
    const QString target = dir.filePath(QString::fromLatin1(Database::FileName));
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(suffix));
    const bool moved = QFile::rename(QDir(staging).filePath(QString::fromLatin1(Database::FileName)), target);
    QDir(staging).removeRecursively();
    if (!moved && error)
        *error = QStringLiteral("Não foi possível gravar o banco de dados em %1").arg(folder);
    return moved;
}

} // namespace orb::app
