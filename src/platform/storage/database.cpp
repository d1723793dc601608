#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/storage/directstatement.h"
#include "platform/storage/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace orb::platform {

namespace {

// The page cache every connection of this process draws from, in one block of as many pages as
// one connection's cache may hold (see applyPragmas). A night's opening writes a hundred thousand
// entries, some six thousand new pages, in one transaction; taking each page from the heap and
// faulting it in took a third of that opening. The engine lays its free list through the whole
// block at its first open, so the block is memory from then on: in huge pages that costs a few
// milliseconds, in small ones sixteen thousand faults (a quarter of a second on a virtual
// machine), so without huge pages the engine keeps taking its pages from the heap. So does a
// page larger than a slot (a file made with bigger pages).
constexpr int SharedCachePages = 16384;
constexpr std::size_t HugePage = std::size_t(2) << 20;

bool kernelGivesHugePages()
{
    FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f)
        return false;
    char modes[128] = {};
    const bool read = std::fgets(modes, sizeof modes, f) != nullptr;
    std::fclose(f);
    return read && (std::strstr(modes, "[always]") || std::strstr(modes, "[madvise]"));
}

bool giveEngineSharedCache()
{
    int header = 0;
    if (!kernelGivesHugePages() || sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK)
        return false;
    const int slot = (4096 + header + 7) & ~7;
    const std::size_t bytes = std::size_t(slot) * SharedCachePages;
    void* mapped = mmap(nullptr, bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    void* block = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(mapped) + HugePage - 1) & ~(HugePage - 1));
    if (madvise(block, bytes, MADV_HUGEPAGE) != 0
        || sqlite3_config(SQLITE_CONFIG_PAGECACHE, block, slot, SharedCachePages) != SQLITE_OK) {
        munmap(mapped, bytes + HugePage);
        return false;
    }
    return true;
}

// Before main, so before the engine starts. No count of the engine's memory, which the program
// never asks for and which costs a global lock around every allocation the engine makes (a card
// bank's writes take a tenth longer with it); any threading mode allows this. Then the shared
// page cache.
[[maybe_unused]] const bool engineConfigured = [] {
    const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    return giveEngineSharedCache() && uncounted;
}();
std::atomic<int> connectionCounter{0};
// How long an opening or a write waits for another program that holds the file.
constexpr int BusyTimeoutMs = 1500;

// Files a connection of this process holds open: their WAL is live, written by us, and is
// not judged again when a second alias opens the same file.
QHash<QString, int>& openFiles()
{
    static QHash<QString, int> files;
    return files;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// True when the statement names the table as a word of its own ("cartelas" is not "cartelas25").
bool namesTable(const QString& statement, const QString& table)
{
    for (qsizetype at = statement.indexOf(table, 0, Qt::CaseInsensitive); at >= 0;
         at = statement.indexOf(table, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + table.size();
        if ((at == 0 || !isNameChar(statement.at(at - 1))) && (end >= statement.size() || !isNameChar(statement.at(end))))
            return true;
    }
    return false;
}


// The engine's handle behind a connection of Qt's driver; null when there is none.
sqlite3* engineHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The key a file is counted under: one file reached by two paths (a link to its folder) is
// one file.
QString fileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void applyPragmas(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // WAL lets the two aliases share the program folder's file; FULL makes a commit durable.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // A round's start reads every prepared card twice (zeroing, then the sales as they stand) and
    // the record's check reads the whole night: with SQLite's 2 MB default each pass reads a
    // hundred thousand cards from the file again. 64 MB holds such a bank; its pages come from
    // the block every connection shares.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
}
} // namespace

// The engine speaks English; the operator reads what happened in Portuguese, with the
// engine's own words kept as a technical detail for whoever must fix it.
DbError engineError(const QSqlError& error, const QString& file, const QString& statement)
{
    return engineError(error.nativeErrorCode().toInt(), error.text(), file, statement);
}

DbError engineError(int nativeCode, const QString& engineText, const QString& file, const QString& statement)
{
    QString lead;
    DbError::Fault fault = DbError::Fault::Other;
    switch (nativeCode & 0xff) {
    case 26: // not a database
        lead = QStringLiteral("O arquivo %1 não é um banco de dados válido.");
        break;
    case 11: // corrupt
        lead = QStringLiteral("O banco de dados %1 está danificado.");
        break;
    case 14: // cannot open
        lead = QStringLiteral("Não foi possível abrir o banco de dados %1.");
        break;
    case 13: // full
        lead = QStringLiteral("Não há espaço em disco para gravar no banco de dados %1.");
        fault = DbError::Fault::DiskFull;
        break;
    case 8: // read only
        lead = QStringLiteral("O banco de dados %1 não pode ser alterado (somente leitura).");
        fault = DbError::Fault::ReadOnly;
        break;
    case 5: // busy
    case 6: // locked
        lead = QStringLiteral("O banco de dados %1 está em uso por outro programa.");
        fault = DbError::Fault::Busy;
        break;
    case 19: // constraint: a repeated key, a missing value or a trigger's refusal
        lead = QStringLiteral("O banco de dados %1 recusou a alteração.");
        break;
    default:
        lead = QStringLiteral("Erro ao acessar o banco de dados %1.");
    }
    QString detail = engineText;
    if (!statement.isEmpty())
        detail += QStringLiteral(" [") + statement + QLatin1Char(']');
    return DbError(lead.arg(QDir::toNativeSeparators(file)), detail).withFault(fault);
}

namespace {

quint32 bigEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

} // namespace

FileLook::FileLook(const QString& file) : m_name(QStringLiteral("look#%1").arg(++connectionCounter))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

FileLook::~FileLook()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase FileLook::db() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {
// The engine's own file under a connection: it opens the file as the connection opens.
sqlite3_file* engineFile(const QSqlDatabase& db)
{
    sqlite3* h = engineHandle(db);
    sqlite3_file* file = nullptr;
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}
} // namespace

qint64 FileLook::size() const
{
    sqlite3_file* file = m_open ? engineFile(db()) : nullptr;
    sqlite3_int64 bytes = 0;
    if (!file || file->pMethods->xFileSize(file, &bytes) != SQLITE_OK)
        return -1;
    return bytes;
}

QByteArray FileLook::read(qint64 offset, qint64 bytes) const
{
    sqlite3_file* file = m_open ? engineFile(db()) : nullptr;
    const qint64 size = this->size();
    if (!file || size < 0 || offset < 0 || bytes <= 0 || bytes > INT_MAX)
        return {};
    QByteArray out(int(std::min(bytes, std::max<qint64>(size - offset, 0))), Qt::Uninitialized);
    if (out.isEmpty())
        return out;
    const int rc = file->pMethods->xRead(file, out.data(), int(out.size()), offset);
    if (rc != SQLITE_OK)
        return {};
    return out;
}

bool heldByThisProcess(const QString& file)
{
    return openFiles().value(fileKey(file)) > 0;
}

bool heldByAnotherProcess(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // SQLite's lock bytes: the pending byte, the reserved byte and the shared range after them.
    // A connection in WAL mode holds a shared lock there for as long as it is open.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 2 + 510;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::optional<DbError> inspectDatabaseFile(const QString& file, const QList<ExpectedTable>& expected)
{
    const QString shown = QDir::toNativeSeparators(file);
    const QFileInfo info(file);
    if (!info.isFile())
        return DbError(QStringLiteral("O banco de dados %1 não foi encontrado.").arg(shown));
    FileLook look(file);
    const qint64 size = look.isOpen() ? look.size() : -1;
    if (size < 0)
        return DbError(QStringLiteral("Não foi possível ler o banco de dados %1.").arg(shown),
                       look.isOpen() ? QStringLiteral("size unknown") : look.openError());
    if (size == 0)
        return DbError(QStringLiteral("O arquivo %1 está vazio: não é um banco de dados.").arg(shown));
    const QByteArray header = look.read(0, 100);
    if (header.isEmpty())
        return DbError(QStringLiteral("Não foi possível ler o banco de dados %1.").arg(shown), QStringLiteral("read failed"));
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return DbError(QStringLiteral("O arquivo %1 não é um banco de dados válido.").arg(shown),
                       QStringLiteral("file is not a database"));   // SQLite's words for it
    if (!info.isWritable())
        return DbError(QStringLiteral("O banco de dados %1 não pode ser alterado (somente leitura). Verifique as permissões "
                                      "do arquivo.")
                           .arg(shown))
            .withFault(DbError::Fault::ReadOnly);
    // SQLite writes its journal beside the file: a folder that takes no new file keeps every
    // change out as surely as a read-only file.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return DbError(QStringLiteral("A pasta %1 não pode ser alterada (somente leitura), e com ela o banco de dados %2. "
                                      "Verifique as permissões da pasta.")
                           .arg(QDir::toNativeSeparators(info.absolutePath()), shown))
            .withFault(DbError::Fault::ReadOnly);
    // A rollback journal beside the file is never replayed (the program writes through its WAL
    // only; the opening sets such a journal aside), so the file is judged as it is.
    const QString cut = QStringLiteral("O banco de dados %1 está danificado: o arquivo está incompleto (cortado).").arg(shown);
    if (header.size() < 100)
        return DbError(cut);
    qint64 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return DbError(QStringLiteral("O banco de dados %1 está danificado.").arg(shown), QStringLiteral("page size %1").arg(pageSize));
    // The page count in the header holds when it was written by the same change as the rest.
    const quint32 pages = bigEndian(header, 28, 4);
    if (bigEndian(header, 24, 4) == bigEndian(header, 92, 4) && pages > 0 && size < qint64(pages) * pageSize)
        return DbError(cut, QStringLiteral("%1 bytes of %2").arg(size).arg(qint64(pages) * pageSize));
    if (size % pageSize != 0)
        return DbError(cut, QStringLiteral("%1 bytes, pages of %2").arg(size).arg(pageSize));

    QSqlQuery check(look.db());
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return engineError(check.lastError(), file);
    QStringList problems;
    while (check.next())
        problems << check.value(0).toString();
    if (problems != QStringList{QStringLiteral("ok")})
        return DbError(QStringLiteral("O banco de dados %1 está danificado.").arg(shown), problems.mid(0, 5).join(QStringLiteral("; ")));

    for (const ExpectedTable& t : expected) {
        QSqlQuery cols(look.db());
        cols.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        cols.addBindValue(t.name);
        if (!cols.exec())
            return engineError(cols.lastError(), file);
        QHash<QString, QString> found;   // by lower-case name: SQLite matches names without case
        while (cols.next())
            found.insert(cols.value(0).toString().toLower(), cols.value(1).toString());
        if (found.isEmpty()) {
            if (t.required)
                return DbError(QStringLiteral("O banco de dados %1 está incompleto: falta a tabela %2.").arg(shown, t.name));
            continue;
        }
        for (const auto& [name, type] : t.columns) {
            const auto it = found.constFind(name.toLower());
            if (it == found.constEnd())
                return DbError(QStringLiteral("O banco de dados %1 está incompleto: falta a coluna %2 na tabela %3.")
                                   .arg(shown, name, t.name));
            if (it->compare(type, Qt::CaseInsensitive) != 0)
                return DbError(QStringLiteral("O banco de dados %1 não é deste programa: a coluna %2 da tabela %3 é do tipo "
                                              "%4 em vez de %5.")
                                   .arg(shown, name, t.name, it->isEmpty() ? QStringLiteral("(nenhum)") : *it, type));
        }
    }
    return std::nullopt;
}

namespace {

// A copy of the WAL taken while the program was open, put back after the program went on,
// would replay that older state over the later one, and SQLite's change counter does not tell
// them apart: in WAL mode it moves once per opening that changes the file, not per change. So
// the program moves a mark of its own on page 1 (user_version) as it opens a database, and as
// it closes one it changed, in the last commit before the closing checkpoint: a WAL copied
// during an opening holds that opening's mark on page 1, and every state the file reaches after
// a close carries a higher one, which the journal's judge compares. Skipped, and harmless to
// skip, when the file is busy (never waited for), full or read-only, or not in WAL mode.
void moveStateMark(QSqlDatabase& db, bool onlyAfterChanges)
{
    sqlite3* h = engineHandle(db);
    if (!h || (onlyAfterChanges && sqlite3_total_changes(h) == 0) || !sqlite3_get_autocommit(h)
        || sqlite3_db_readonly(h, "main") != 0)
        return;
    // The first column of the statement's first row, as text; empty when it fails.
    const auto first = [h](const char* sql) {
        sqlite3_stmt* st = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return value;
    };
    if (first("PRAGMA journal_mode") != "wal")
        return;   // a file being handed over in rollback mode: no WAL to guard against
    sqlite3_busy_timeout(h, 0);
    if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        bool read = false;
        const int mark = first("PRAGMA user_version").toInt(&read);
        const QByteArray moved = "PRAGMA user_version=" + QByteArray::number(mark < INT_MAX ? mark + 1 : mark);
        if (!read || sqlite3_exec(h, moved.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(h, BusyTimeoutMs);
}

} // namespace

Database::Database(const QString& aliasName, QObject* parent)
    : QObject(parent), m_alias(aliasName)
{
    m_connectionName = QStringLiteral("%1#%2").arg(aliasName).arg(++connectionCounter);
}

Database::~Database()
{
    const auto datasets = m_datasets;
    for (Dataset* ds : datasets)
        ds->setDatabase(nullptr);
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::filePath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(FileName));
}

void Database::setFolder(const QString& folder)
{
    close();
    m_folder = QDir::cleanPath(folder);
    emit folderChanged(m_folder);
}

void Database::open()
{
    if (isOpen())
        return;
    if (m_folder.isEmpty())
        throw DbError(QStringLiteral("Alias %1: nenhuma pasta definida").arg(m_alias));
    if (!QFileInfo::exists(filePath()))
        throw DbError(QStringLiteral("Pasta de dados não encontrada ou sem tabelas: %1").arg(m_folder));
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    const QString file = fileKey(filePath());
    // Judges nothing for a file another alias of ours already holds: its WAL is live, ours.
    const std::optional<QString> setAside = setAsideForeignJournal(file);
    db.setDatabaseName(filePath());
    // Another program holding the file is told within moments: a window waiting out a long
    // timeout looks frozen, and the answer after it is the same.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open())
        throw engineError(db.lastError(), filePath());
    ++openFiles()[file];
    m_countedFile = file;
    applyPragmas(db);
    moveStateMark(db, false);
    if (setAside)
        emit journalSetAside(*setAside);
    emit opened();
}

void Database::setPendingWriter(const Table& table, std::function<void()> write)
{
    m_pendingTable = write ? table.name() : QString();
    m_pendingWrite = std::move(write);
}

void Database::writePendingFor(const QString& statement)
{
    if (!m_pendingWrite || m_writingPending || !namesTable(statement, m_pendingTable))
        return;
    m_writingPending = true;
    const auto write = m_pendingWrite;
    try {
        write();
    } catch (...) {
        m_writingPending = false;
        throw;
    }
    m_writingPending = false;
}

void Database::close()
{
    emit closing();
    const auto datasets = m_datasets;
    for (Dataset* ds : datasets)
        ds->close();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            moveStateMark(db, true);
        db.close();
    }
    if (!m_countedFile.isEmpty()) {
        if (--openFiles()[m_countedFile] <= 0)
            openFiles().remove(m_countedFile);
        m_countedFile.clear();
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
        && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Database::sql()
{
    open();
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::tableExists(const Table& table)
{
    if (!QFileInfo::exists(filePath()))
        return false;
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table.name()}).toInt() > 0;
}

QStringList Database::fieldNames(const Table& table)
{
    QStringList names;
    QSqlQuery q = exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name()});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QSqlQuery Database::exec(const QString& statement, const QVariantList& params)
{
    writePendingFor(statement);
    QSqlQuery q(sql());
    if (!q.prepare(statement))
        throw engineError(q.lastError(), filePath(), statement);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw engineError(q.lastError(), filePath(), statement);
    return q;
}

QVariant Database::scalar(const QString& statement, const QVariantList& params)
{
    QSqlQuery q = exec(statement, params);
    if (q.next())
        return q.value(0);
    return {};
}

void Database::createFile(const QString& folder)
{
    QDir().mkpath(folder);
    const QString name = QStringLiteral("create#%1").arg(++connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(folder).filePath(QString::fromLatin1(FileName)));
        if (!db.open())
            throw engineError(db.lastError(), db.databaseName());
        applyPragmas(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void Database::attachDataset(Dataset* ds)
{
    if (!m_datasets.contains(ds))
        m_datasets.append(ds);
}

void Database::detachDataset(Dataset* ds)
{
    m_datasets.removeAll(ds);
}

// ---------------------------------------------------------------------------

Statement::Statement(Database& db, const QString& sql) : m_query(db.sql()), m_sql(sql), m_file(db.filePath())
{
    // Rows are read once, in order: nothing is cached behind the cursor.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw engineError(m_query.lastError(), m_file, m_sql);
}

Statement& Statement::bind(int position, const QVariant& value)
{
    m_query.bindValue(position, value);
    return *this;
}

Statement& Statement::exec()
{
    if (!m_query.exec())
        throw engineError(m_query.lastError(), m_file, m_sql);
    return *this;
}

Statement& Statement::exec(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    return exec();
}

bool Statement::next()
{
    return m_query.next();
}

QVariant Statement::value(int column) const
{
    return m_query.value(column);
}

int Statement::rowsAffected() const
{
    return m_query.numRowsAffected();
}

void Statement::reset()
{
    m_query.finish();
}

// ---------------------------------------------------------------------------

Transaction::Transaction(Database& db) : m_db(db)
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("sp%1").arg(++counter);
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
    } catch (const DbError&) {
        // The connection is gone; SQLite has rolled back already.
    }
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

// ---------------------------------------------------------------------------

void copyTables(Database& destination, const QString& sourceFile, const Tables& tables)
{
    QList<TableCopy> all;
    for (const Table& t : tables)
        all << TableCopy{t, {}};
    copyTables(destination, sourceFile, all);
}

void copyTables(Database& destination, const QString& sourceFile, const QList<TableCopy>& tables)
{
    if (!QFileInfo::exists(sourceFile))
        throw DbError(QStringLiteral("Arquivo não encontrado: %1").arg(sourceFile));
    destination.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {sourceFile});
    try {
        Transaction tx(destination);
        for (const auto& [table, where] : tables) {
            QSqlQuery defs = destination.exec(
                QStringLiteral("SELECT type, name, sql FROM src.sqlite_master WHERE tbl_name=? COLLATE NOCASE "
                               "AND sql IS NOT NULL ORDER BY type='index'"), {table.name()});
            QStringList statements;
            QString realName;
            while (defs.next()) {
                if (defs.value(0).toString() == QLatin1String("table"))
                    realName = defs.value(1).toString();
                statements << defs.value(2).toString();
            }
            if (realName.isEmpty())
                continue; // a missing source is skipped, as the file copies skip it
            destination.exec(QStringLiteral("DROP TABLE IF EXISTS main.") + quoteName(realName));
            for (const QString& s : statements)
                destination.exec(s);
            destination.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(quoteName(realName))
                             + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        }
        tx.commit();
    } catch (...) {
        try { destination.exec(QStringLiteral("DETACH DATABASE src")); } catch (...) {}
        throw;
    }
    destination.exec(QStringLiteral("DETACH DATABASE src"));
}

void snapshotTo(Database& db, const QString& targetFile)
{
    QFile::remove(targetFile);
    db.exec(QStringLiteral("VACUUM INTO ?"), {targetFile});
}

} // namespace orb::platform
