#include "platform/storage/journal.h"
#include "platform/storage/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>

namespace orb::platform {

namespace {

std::atomic<int> judgeCounter{0};

quint32 bigEndian(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// What page 1 says of the state it belongs to. Each only grows along one database's life: the
// change counter with each opening that changes the file, the schema cookie with each change of
// a table's definition, the size with each page added (the program never shrinks a file in
// place: its copies are made with VACUUM INTO), and the mark this program moves each time it
// closes a database it changed (see Database::close).
struct Header {
    qint64 pageSize = 0;
    quint32 changeCounter = 0;
    quint32 pages = 0;
    bool pagesKnown = false;   // the size field holds when written by the change that wrote the counter
    quint32 schemaCookie = 0;
    quint32 mark = 0;          // user_version
};

std::optional<Header> readHeader(const QByteArray& page)
{
    if (page.size() < 100 || !page.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::nullopt;
    Header h;
    h.pageSize = (quint8(page.at(16)) << 8) | quint8(page.at(17));
    if (h.pageSize == 1)
        h.pageSize = 65536;
    h.changeCounter = bigEndian(page.constData() + 24);
    h.pages = bigEndian(page.constData() + 28);
    h.pagesKnown = h.pages > 0 && h.changeCounter == bigEndian(page.constData() + 92);
    h.schemaCookie = bigEndian(page.constData() + 40);
    h.mark = bigEndian(page.constData() + 60);
    return h;
}

// True when the state `wal` ends in is older than the one `file` holds by any of the measures
// that only grow.
bool isOlder(const Header& wal, const Header& file)
{
    return wal.changeCounter < file.changeCounter || wal.schemaCookie < file.schemaCookie || wal.mark < file.mark
        || (wal.pagesKnown && file.pagesKnown && wal.pages < file.pages);
}

// What SQLite would take from a WAL: its header must be whole and sum right, and frames
// count up to the last commit whose running checksum and salts hold, as SQLite reads it.
struct WalReading {
    bool readable = false;
    qint64 pageSize = 0;
    int committedFrames = 0;
    quint32 committedPages = 0;   // the database's size in pages after the last commit
    std::optional<Header> pageOne; // page 1 as the last commit that wrote it left it
};

WalReading readWal(const QString& path)
{
    WalReading r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        return r;
    const quint32 magic = bigEndian(head.constData());
    if ((magic & 0xfffffffe) != 0x377f0682 || bigEndian(head.constData() + 4) != 3007000)
        return r;
    const bool bigEndianSums = magic & 1;
    auto word = [bigEndianSums](const char* p) {
        if (bigEndianSums)
            return bigEndian(p);
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        return (quint32(u[3]) << 24) | (quint32(u[2]) << 16) | (quint32(u[1]) << 8) | quint32(u[0]);
    };
    quint32 s0 = 0, s1 = 0;
    auto sum = [&](const char* p, qint64 bytes) {
        for (qint64 i = 0; i + 8 <= bytes; i += 8) {
            s0 += word(p + i) + s1;
            s1 += word(p + i + 4) + s0;
        }
    };
    sum(head.constData(), 24);
    if (s0 != bigEndian(head.constData() + 24) || s1 != bigEndian(head.constData() + 28))
        return r;
    r.pageSize = bigEndian(head.constData() + 8);
    if (r.pageSize < 512 || r.pageSize > 65536 || (r.pageSize & (r.pageSize - 1)) != 0)
        return r;
    r.readable = true;
    const QByteArray salts = head.mid(16, 8);
    std::optional<Header> pageOneInCommit;   // the latest page 1 of the commit being read
    for (int frame = 1;; ++frame) {
        const QByteArray fh = f.read(24);
        const QByteArray data = f.read(r.pageSize);
        if (fh.size() < 24 || data.size() < r.pageSize || fh.mid(8, 8) != salts)
            break;
        sum(fh.constData(), 8);
        sum(data.constData(), r.pageSize);
        if (s0 != bigEndian(fh.constData() + 16) || s1 != bigEndian(fh.constData() + 20))
            break;
        if (bigEndian(fh.constData()) == 1)
            pageOneInCommit = readHeader(data);
        if (const quint32 pages = bigEndian(fh.constData() + 4); pages != 0) {   // a commit: what came before it counts
            r.committedFrames = frame;
            r.committedPages = pages;
            if (pageOneInCommit)
                r.pageOne = pageOneInCommit;
            pageOneInCommit.reset();
        }
    }
    return r;
}

// Opens a file of the temporary copy, runs SQLite's own check and lists the tables. The
// opening is where SQLite replays the journal beside the copy.
struct CopyReading {
    bool sane = false;
    bool tablesRead = false;
    QSet<QString> tables;
};

CopyReading readCopy(const QString& file)
{
    CopyReading out;
    const QString name = QStringLiteral("journal#%1").arg(++judgeCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
                out.sane = q.value(0).toString() == QStringLiteral("ok") && !q.next();
            // Read even when the check fails: a replay that brings in another database's
            // tables tells what the journal is.
            if (q.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type='table'"))) {
                out.tablesRead = true;
                while (q.next())
                    out.tables.insert(q.value(0).toString());
            } else {
                out.sane = false;
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

enum class Verdict { Own, Foreign, Unrelated, Older, Rollback };

bool copyThroughEngine(const FileLook& look, qint64 size, const QString& copy)
{
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr qint64 Chunk = qint64(1) << 20;
    for (qint64 at = 0; at < size; at += Chunk) {
        const QByteArray part = look.read(at, std::min(Chunk, size - at));
        if (part.size() != std::min(Chunk, size - at) || out.write(part) != part.size())
            return false;
    }
    return true;
}

// Whether replaying the WAL into `file` would harm it. Both are only read: a replay happens on
// a copy of the pair in a temporary folder.
Verdict judgeWal(const QString& file, const QString& journal)
{
    // Read through the engine, as every look at a database file is (see FileLook).
    const FileLook look(file);
    const qint64 fileSize = look.size();
    const auto header = readHeader(look.read(0, 100));
    if (!header || fileSize < 0)
        return Verdict::Own;   // the opening itself will tell what is wrong with the file

    const WalReading wal = readWal(journal);
    // SQLite would throw away a WAL it cannot read: set aside, it harms nothing and keeps
    // what was there for whoever looks.
    if (!wal.readable || wal.pageSize != header->pageSize)
        return Verdict::Foreign;
    if (wal.committedFrames == 0)
        return Verdict::Own;   // nothing of it would be replayed
    // The file holds what was checkpointed and its own WAL only goes further: a WAL that ends
    // in fewer pages than the file has, or whose page 1 is behind the file's, is an older
    // state's, and would put old pages back among new ones.
    const bool older = qint64(wal.committedPages) * wal.pageSize < fileSize
        || (header->pagesKnown && wal.committedPages < header->pages) || (wal.pageOne && isOlder(*wal.pageOne, *header));
    // Still replayed on a copy: a WAL of another database also looks older, and the operator is
    // told which of the two it is.
    const Verdict unreplayed = older ? Verdict::Older : Verdict::Own;
    QTemporaryDir temp;
    if (!temp.isValid())
        return unreplayed;
    const QString copy = QDir(temp.path()).filePath(QFileInfo(file).fileName());
    if (!copyThroughEngine(look, fileSize, copy))
        return unreplayed;
    const CopyReading alone = readCopy(copy);
    if (!alone.sane)
        return unreplayed;   // the file is damaged by itself: the program's own check tells that
    QFile::remove(copy + QStringLiteral("-wal"));
    if (!QFile::copy(journal, copy + QStringLiteral("-wal")))
        return unreplayed;
    const CopyReading merged = readCopy(copy);
    // A WAL of another database brings that database's tables in place of all of these; one of
    // an older state of this one may lack only the tables made since.
    const bool keepsAll = std::all_of(alone.tables.cbegin(), alone.tables.cend(),
                                      [&merged](const QString& t) { return merged.tables.contains(t); });
    const bool keepsNone = std::none_of(alone.tables.cbegin(), alone.tables.cend(),
                                        [&merged](const QString& t) { return merged.tables.contains(t); });
    if (merged.tablesRead && !alone.tables.isEmpty() && keepsNone)
        return Verdict::Unrelated;
    if (older)
        return Verdict::Older;
    return merged.sane && keepsAll ? Verdict::Own : Verdict::Foreign;
}

} // namespace

std::optional<QString> setAsideForeignJournal(const QString& file)
{
    // A journal of a file this process holds is its own, live.
    if (heldByThisProcess(file))
        return std::nullopt;
    QStringList told;
    for (const bool isWal : {true, false}) {
        const QString journal = file + (isWal ? QStringLiteral("-wal") : QStringLiteral("-journal"));
        const QFileInfo info(journal);
        if (!info.isFile() || info.size() == 0 || !QFileInfo(file).isFile())
            continue;
        // Another program has the file open: the journal is its live one, whatever it holds.
        if (heldByAnotherProcess(file))
            break;
        // The program writes every folder's database through its WAL and never through a
        // rollback journal: one beside the file was left by something else, and rolling it
        // back would put back pages of another time or another file.
        const Verdict verdict = isWal ? judgeWal(file, journal) : Verdict::Rollback;
        if (verdict == Verdict::Own)
            continue;
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = journal + QStringLiteral(".estranho-") + stamp;
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = journal + QStringLiteral(".estranho-%1-%2").arg(stamp).arg(n);
        const QString shownJournal = QDir::toNativeSeparators(journal);
        const QString shownFile = QDir::toNativeSeparators(file);
        // Opening with the journal still there would replay it: better not open at all.
        if (!QFile::rename(journal, aside))
            throw DbError(QStringLiteral("O arquivo %1 não pertence ao banco de dados %2 e não pôde ser posto de lado. "
                                         "Mova esse arquivo para outra pasta e abra o programa de novo.")
                              .arg(shownJournal, shownFile));
        QString why;
        switch (verdict) {
        case Verdict::Older:
            why = QStringLiteral("O arquivo %1 guarda um estado do banco de dados %2 anterior ao que o banco já tem: uni-lo "
                                 "ao banco desfaria o que foi gravado depois dele.");
            break;
        case Verdict::Unrelated:
            why = QStringLiteral("O arquivo %1 é o registro de alterações (-wal) de outro banco de dados, não do banco de dados "
                                 "%2: uni-lo ao banco poria as tabelas do outro banco no lugar das dele.");
            break;
        case Verdict::Rollback:
            why = QStringLiteral("O arquivo %1 não foi gravado por este programa, que grava o banco de dados %2 somente "
                                 "pelo arquivo -wal: uni-lo ao banco poria de volta dados antigos ou de outro banco.");
            break;
        default:
            why = QStringLiteral("O arquivo %1 não pertence ao banco de dados %2: uni-lo ao banco o deixaria danificado ou "
                                 "com dados antigos.");
        }
        told << why.arg(shownJournal, shownFile)
                    + QStringLiteral(" Ele foi renomeado para %1, sem apagar nada, e o banco de dados foi aberto como estava.")
                          .arg(QDir::toNativeSeparators(aside));
    }
    if (told.isEmpty())
        return std::nullopt;
    return told.join(QStringLiteral("\n\n"));
}

} // namespace orb::platform
