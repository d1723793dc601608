/*
 * Checks how Database treats a journal found beside its file when it opens: its own WAL is
 * replayed, while a WAL of another database, of an older state or with a cut header, and a
 * rollback journal, is renamed to a .estranho-* name and reported through the journalSetAside
 * signal. RawDb builds each case's files straight through the QSQLITE driver with automatic
 * checkpoints off, so the test decides which commits sit in the main file and which only in the
 * WAL, and copyAsKilled snapshots both files as a killed process leaves them. Two more tests cover
 * a file another process holds locked, whose journal heldByAnotherProcess and
 * setAsideForeignJournal must leave alone, and a second Database on a file already open, which
 * must keep the live WAL.
 */
#include "platform/storage/database.h"
#include "platform/storage/journal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb::platform;

// A database in WAL mode, driven straight through SQLite so the test decides when a
// checkpoint happens: none until `checkpoint()` is asked for.
class RawDb {
public:
    // QSqlDatabase connections are looked up by name, and the "other" case keeps two RawDb open at
    // once, so each instance takes a fresh number from the shared counter.
    explicit RawDb(const QString& folder) : m_name(QStringLiteral("raw#%1").arg(++counter()))
    {
        QDir().mkpath(folder);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("bingo.db")));
        // qFatal aborts the whole test run, not only the current case.
        if (!db.open())
            qFatal("cannot open %s", qPrintable(db.databaseName()));
        run(QStringLiteral("PRAGMA journal_mode=WAL"));
        // With automatic checkpoints off, committed pages stay in the WAL and reach the main file
        // only through checkpoint().
        run(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    }
    ~RawDb()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void run(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    // TRUNCATE copies every WAL frame into the main file and then cuts the WAL to zero bytes.
    void checkpoint() { run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }
    // Rows of `sorteio` from `from` to `to`, each with a page-sized blob so the file grows.
    void insert(int from, int to)
    {
        // All rows go in one transaction, so the WAL holds them as a single commit; cutting into
        // its end loses every row of that call, which is why the own-cut case keeps only the 3
        // checkpointed rows.
        run(QStringLiteral("BEGIN"));
        for (int n = from; n <= to; ++n)
            run(QStringLiteral("INSERT INTO sorteio VALUES (%1, randomblob(3000))").arg(n));
        run(QStringLiteral("COMMIT"));
    }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    QString m_name;
};

// A missing or unreadable file gives an empty array, which the test checks for before opening.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class TestJournal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every case works in its own subfolder of the temporary directory, which goes away with the
    // test object.
    QString folder(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    static QString file(const QString& folder) { return QDir(folder).filePath(QStringLiteral("bingo.db")); }

    // The files as a kill leaves them: the database as far as its last checkpoint, and the
    // WAL with every commit since.
    static void copyAsKilled(const QString& from, const QString& to)
    {
        // QFile::copy does not overwrite, so each target folder must be fresh; only the database
        // and its WAL are copied, no -shm file.
        QDir().mkpath(to);
        QFile::copy(file(from), file(to));
        QFile::copy(file(from) + QStringLiteral("-wal"), file(to) + QStringLiteral("-wal"));
    }

private slots:
    void foreignJournalIsSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<int>("rows");   // rows of sorteio once opened
        QTest::addColumn<QString>("says");   // what the operator is told the journal is

        const QString none;
        const QString another = QStringLiteral("é o registro de alterações (-wal) de outro banco de dados, não do banco de dados");
        const QString older = QStringLiteral("guarda um estado do banco de dados");
        const QString unreadable = QStringLiteral("não pertence ao banco de dados");
        const QString rollback = QStringLiteral("não foi gravado por este programa");
        // Rows 1 to 3 are in the file after the checkpoint and 4 to 6 only in the WAL, so
        // replaying gives 6.
        QTest::newRow("own WAL after a kill: replayed") << "own" << false << 6 << none;
        QTest::newRow("own WAL cut inside its last commit: the commits before it kept") << "own-cut" << false << 3 << none;
        // In these cases the main file holds 3 or 9 rows by itself, so the count shows the
        // set-aside WAL added nothing.
        QTest::newRow("WAL of another database") << "other" << true << 3 << another;
        QTest::newRow("WAL of an older copy of the same database") << "older" << true << 9 << older;
        QTest::newRow("WAL of a state before a table was made") << "older-schema" << true << 9 << older;
        QTest::newRow("WAL cut inside its header") << "cut-header" << true << 3 << unreadable;
        // A rollback journal beside the file, whatever it holds: the program never writes one.
        QTest::newRow("rollback journal of another page size") << "journal-other-size" << true << 6 << rollback;
        QTest::newRow("rollback journal without its mark") << "journal-unmarked" << true << 6 << rollback;
    }

    void foreignJournalIsSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, setAside);
        QFETCH(int, rows);
        QFETCH(QString, says);

        const QString source = folder(kind + QStringLiteral("-source"));
        const QString target = folder(kind);
        {
            RawDb db(source);
            db.run(QStringLiteral("CREATE TABLE sorteio (n INTEGER PRIMARY KEY, bola BLOB)"));
            db.run(QStringLiteral("CREATE TABLE identifica (nome TEXT)"));
            db.insert(1, 3);
            db.checkpoint();
            db.insert(4, 6);
            // These kinds take the files right after rows 4 to 6 were committed and before any
            // checkpoint.
            if (kind == QLatin1String("own") || kind == QLatin1String("own-cut") || kind == QLatin1String("cut-header")
                || kind.startsWith(QLatin1String("journal-")))
                copyAsKilled(source, target);
            if (kind.startsWith(QLatin1String("journal-"))) {
                // The header SQLite writes: its mark, then at byte 24 the page size (1024 here,
                // where the file's pages are 4096).
                QByteArray journal(512, '\0');
                if (kind == QLatin1String("journal-other-size")) {
                    journal.replace(0, 8, QByteArrayLiteral("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7"));
                    journal.replace(24, 4, QByteArrayLiteral("\x00\x00\x04\x00"));
                } else {
                    journal.fill('x');
                }
                writeAll(file(target) + QStringLiteral("-journal"), journal);
            }
            if (kind == QLatin1String("own-cut")) {
                const QByteArray wal = readAll(file(target) + QStringLiteral("-wal"));
                // Dropping the last 100 bytes lands inside the final frame, so recovery stops
                // before the commit of rows 4 to 6.
                writeAll(file(target) + QStringLiteral("-wal"), wal.left(wal.size() - 100));
            }
            if (kind == QLatin1String("cut-header"))
                writeAll(file(target) + QStringLiteral("-wal"), readAll(file(target) + QStringLiteral("-wal")).left(20));
            if (kind == QLatin1String("other")) {
                QDir().mkpath(target);
                QFile::copy(file(source), file(target));   // as far as the checkpoint: rows 1 to 3
                // This database is checkpointed after its first table, so the WAL copied below
                // holds only what came later: a new table and a blob spanning several pages.
                RawDb other(folder(QStringLiteral("elsewhere")));
                other.run(QStringLiteral("CREATE TABLE cadastro (x INTEGER, y TEXT)"));
                other.checkpoint();
                other.run(QStringLiteral("CREATE TABLE outra (z BLOB)"));
                other.run(QStringLiteral("INSERT INTO outra VALUES (randomblob(9000))"));
                QFile::copy(file(folder(QStringLiteral("elsewhere"))) + QStringLiteral("-wal"), file(target) + QStringLiteral("-wal"));
            }
            if (kind == QLatin1String("older") || kind == QLatin1String("older-schema")) {
                // Read before the checkpoint, this WAL holds the commit of rows 4 to 6; the target
                // then gets the main file after rows 7 to 9 were checkpointed too, so the journal
                // is older than the file it sits beside.
                const QByteArray oldWal = readAll(file(source) + QStringLiteral("-wal"));
                db.checkpoint();
                if (kind == QLatin1String("older-schema"))
                    db.run(QStringLiteral("CREATE TABLE nova (x INTEGER)"));
                db.insert(7, 9);
                db.checkpoint();
                QDir().mkpath(target);
                QFile::copy(file(source), file(target));
                writeAll(file(target) + QStringLiteral("-wal"), oldWal);
            }
        }
        const QString suffix = kind.startsWith(QLatin1String("journal-")) ? QStringLiteral("-journal") : QStringLiteral("-wal");
        const QString wal = file(target) + suffix;
        const QByteArray walBytes = readAll(wal);
        // Making sure the journal exists before opening means a case without a set-aside proves it
        // was kept or replayed, not that it was never there.
        QVERIFY(!walBytes.isEmpty());

        Database db(QStringLiteral("test"));
        // The spy is attached before setFolder and open so a signal emitted while opening is
        // counted.
        QSignalSpy told(&db, &Database::journalSetAside);
        db.setFolder(target);
        db.open();

        QCOMPARE(told.count(), setAside ? 1 : 0);
        const QStringList aside = QDir(target).entryList({QStringLiteral("bingo.db") + suffix + QStringLiteral(".estranho-*")}, QDir::Files);
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        if (setAside) {
            const QString message = told.first().first().toString();
            // The message names the journal and the database file with the platform's native
            // separators, and also the name the journal was given.
            QVERIFY2(message.contains(QDir::toNativeSeparators(wal)) && message.contains(QStringLiteral("banco de dados ") + QDir::toNativeSeparators(file(target))),
                     qPrintable(message));
            QVERIFY(message.contains(aside.first()));
            QVERIFY2(message.contains(says), qPrintable(message));
            // Renamed, never deleted: the bytes are all there.
            QCOMPARE(readAll(QDir(target).filePath(aside.first())), walBytes);
        }
        // Whatever happened to the journal, the database opens whole, with both tables made before
        // the first checkpoint.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('sorteio', 'identifica')")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sorteio")).toInt(), rows);
    }

    // A journal beside a file another program has open is that program's live one: judged by the
    // program while the other writes, a half-written frame could pass for a foreign journal.
    void journalOfAFileHeldElsewhereIsLeftAlone()
    {
        const QString target = folder(QStringLiteral("held"));
        {
            RawDb db(target);
            db.run(QStringLiteral("CREATE TABLE sorteio (n INTEGER PRIMARY KEY, bola BLOB)"));
            db.insert(1, 3);
        }
        const QString wal = file(target) + QStringLiteral("-wal");
        // Twenty bytes of 'x' make a journal the judge sets aside once nothing holds the file, as
        // the end of this test shows.
        writeAll(wal, QByteArray(20, 'x'));   // one the judge would set aside
        QProcess holder;   // a shared lock where SQLite takes it, as an open connection holds it
        // The script needs python3 on the path; it takes a shared fcntl lock on the database file,
        // prints held and then blocks reading stdin, so the lock lasts until stdin is closed.
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QStringLiteral("import fcntl, os, sys\n"
                                                          "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
                                                          "fcntl.lockf(fd, fcntl.LOCK_SH, 510, 0x40000002)\n"
                                                          "print('held', flush=True)\n"
                                                          "sys.stdin.read()\n"),
                      file(target)});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(30000));
        QVERIFY(holder.readAllStandardOutput().startsWith("held"));
        QVERIFY(heldByAnotherProcess(file(target)));
        QVERIFY(!setAsideForeignJournal(file(target)));
        QCOMPARE(readAll(wal), QByteArray(20, 'x'));
        // Closing stdin ends the read, the script exits and its lock goes with the process.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QVERIFY(!heldByAnotherProcess(file(target)));
        // With the lock gone the same call renames the journal, so the old path no longer exists.
        QVERIFY(setAsideForeignJournal(file(target)));
        QVERIFY(!QFileInfo::exists(wal));
    }

    // Two aliases on one file share its live WAL: the second opening must leave it alone.
    void secondConnectionKeepsTheLiveWal()
    {
        const QString target = folder(QStringLiteral("shared"));
        Database::createFile(target);
        Database first(QStringLiteral("first"));
        first.setFolder(target);
        // With automatic checkpoints off the row stays in the WAL, so the second opening finds a
        // live, non-empty WAL beside the file.
        first.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        first.exec(QStringLiteral("CREATE TABLE sorteio (n INTEGER)"));
        first.exec(QStringLiteral("INSERT INTO sorteio VALUES (1)"));
        Database second(QStringLiteral("second"));
        QSignalSpy told(&second, &Database::journalSetAside);
        second.setFolder(target);
        // A count of 1 shows the second connection read the row through the WAL rather than losing
        // it.
        QCOMPARE(second.scalar(QStringLiteral("SELECT count(*) FROM sorteio")).toInt(), 1);
        QCOMPARE(told.count(), 0);
        QVERIFY(QFileInfo::exists(file(target) + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
