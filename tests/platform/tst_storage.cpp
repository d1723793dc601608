/*
 * Tests the storage layer against real SQLite files in temporary folders: Database connections,
 * Dataset browsing and editing, Table name parsing and quoting, Statement and DirectStatement,
 * nested Transaction, table copies and snapshots, and how engine errors become notices. Qt Test
 * runs init before each test function and each data row, and runs cleanup after it. So every case
 * starts from a freshly created file holding the five-row pessoas table built by makeTable, on a
 * new shared connection. Several cases open a second connection to the same file to tell committed
 * data from pending data. Notices are captured by test::TestServices, whose dialogs record the
 * text and details of each box shown.
 */
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/storage/directstatement.h"
#include "platform/services/notice.h"
#include "platform/services/technicaldetail.h"
#include "testsupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace orb;
using namespace orb::platform;


using namespace orb;

class TestStorage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The connection most cases use; init replaces it and cleanup drops it, so no case inherits
    // another's connection.
    std::unique_ptr<Database> db;

    void makeTable()
    {
        // Codigo is the integer primary key, so Dataset and ORDER BY see rows in code order
        // whatever order they were inserted in.
        db->exec(QStringLiteral("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)"));
        // Inserts codes 50, 40, 30, 20, 10 in that order, with names P5 to P1; odd i gives Cidade
        // A (codes 10, 30, 50) and even i gives B (20, 40), the counts the filter and statement
        // cases expect.
        for (int i = 5; i >= 1; --i)
            db->exec(QStringLiteral("INSERT INTO pessoas VALUES (?, ?, ?)"),
                     {i * 10, QStringLiteral("P%1").arg(i), i % 2 ? QStringLiteral("A") : QStringLiteral("B")});
    }

private slots:
    void init()
    {
        // The temporary folder belongs to the whole test object, so each case wipes the previous
        // case's file and recreates the empty folder.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        // The file must exist before the connection is pointed at the folder;
        // missingFolderFailsToOpen shows a folder without one fails to open.
        Database::createFile(dir.path());
        db = std::make_unique<Database>(QStringLiteral("test"));
        db->setFolder(dir.path());
        makeTable();
    }

    void cleanup() { db.reset(); }

    void browsesInKeyOrderAndPostsAtOnce()
    {
        Dataset ds(db.get());
        // The table is given as a file name with its extension; Table reduces it to the bare name
        // pessoas.
        ds.setTable(Table(QStringLiteral("pessoas.DB")));
        ds.open();
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.integer("Codigo"), 10); // key order, not insertion order
        // Last moves to code 50, and the test expects eof to be true while positioned on that
        // final record.
        ds.last();
        QCOMPARE(ds.integer("codigo"), 50); // field names ignore case
        QVERIFY(ds.eof());

        // Before edit the dataset is browsing, so setValue throws DbError instead of changing the
        // row.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue("Nome", "X")); // browse state refuses writes
        QSignalSpy posted(&ds, &Dataset::afterPost);
        QSignalSpy edited(&ds, &Dataset::afterEdit);
        // edit, setValue, post is the write sequence; each of afterEdit and afterPost must fire
        // exactly once for it.
        ds.edit();
        ds.setValue("Nome", "Novo");
        ds.post();
        QCOMPARE(edited.count(), 1);
        QCOMPARE(posted.count(), 1);
        // Another connection sees the post: it is committed, not pending.
        Database other(QStringLiteral("other"));
        other.setFolder(dir.path());
        QCOMPARE(other.scalar("SELECT Nome FROM pessoas WHERE Codigo=50").toString(), QStringLiteral("Novo"));
    }

    void cancelDiscardsAndInsertPositionsOnNewRow()
    {
        Dataset ds(db.get());
        ds.setTable(Table(QStringLiteral("pessoas")));
        ds.open();
        // Record numbers start at 1: record 2 is code 20, named P2, which is what cancel must
        // restore.
        ds.setRecNo(2);
        ds.edit();
        ds.setValue("Nome", "Descartar");
        ds.cancel();
        QCOMPARE(ds.text("Nome"), QStringLiteral("P2"));
        QCOMPARE(db->scalar("SELECT Nome FROM pessoas WHERE Codigo=20").toString(), QStringLiteral("P2"));

        // The new row gets code 25, between 20 and 30, so after post it sits at record 3 in key
        // order and the dataset stays on it.
        ds.insert();
        ds.setValue("Codigo", 25);
        ds.setValue("Nome", "Meio");
        ds.post();
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(ds.recNo(), 3);
        QCOMPARE(ds.text("Nome"), QStringLiteral("Meio"));

        // Removing the current row (code 25) leaves 5 rows and moves the cursor to the following
        // one, code 30.
        ds.remove();
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.integer("Codigo"), 30);
    }

    void filterAndLocate()
    {
        Dataset ds(db.get());
        ds.setTable(Table(QStringLiteral("pessoas")));
        // The filter carries a placeholder and its value separately; Cidade A matches codes 10, 30
        // and 50, so 3 records.
        ds.setFilter(QStringLiteral("\"Cidade\"=?"), {QStringLiteral("A")});
        ds.setFiltered(true);
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        // P3 is code 30, the second of the three filtered rows, hence record 2.
        QVERIFY(ds.locate("Nome", "P3"));
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(!ds.locate("Nome", "P2")); // outside the filter
        // Values that look like SQL stay values.
        ds.setFilter(QStringLiteral("\"Cidade\"=?"), {QStringLiteral("A' OR '1'='1")});
        QCOMPARE(ds.recordCount(), 0);
        // Turning the filter off brings back all five rows without reopening.
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
    }

    void movingTheConnectionClosesDatasetsAndReopensOnDemand()
    {
        QTemporaryDir second;
        // A second file with one row, written through a connection that is destroyed at the end of
        // the block before db moves to that folder.
        Database::createFile(second.path());
        {
            Database other(QStringLiteral("x"));
            other.setFolder(second.path());
            other.exec("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)");
            other.exec("INSERT INTO pessoas VALUES (1, 'Outro', 'C')");
        }
        Dataset ds(db.get());
        ds.setTable(Table(QStringLiteral("pessoas")));
        ds.open();
        QSignalSpy closed(&ds, &Dataset::afterClose);
        // Moving the connection's folder closes its open datasets: afterClose fires once and the
        // dataset goes inactive until opened again.
        db->setFolder(second.path());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!ds.isActive());
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.text("Nome"), QStringLiteral("Outro"));
    }

    void missingFolderFailsToOpen()
    {
        Database missing(QStringLiteral("m"));
        missing.setFolder(dir.path() + QStringLiteral("/nao_existe"));
        // A folder without a database file makes open throw rather than create one.
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open());
        Dataset ds(db.get());
        ds.setTable(Table(QStringLiteral("naoexiste.DB")));
        // A dataset over a table the file lacks throws when opened, not when its table is set.
        QVERIFY_THROWS_EXCEPTION(DbError, ds.open());
    }

    void tableNamesAndQuoting_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        // Each row gives the name as passed, the expected bare name with folder and .db or .DB
        // stripped, and its quoted form.
        QTest::newRow("file name") << "cartelas.DB" << "cartelas" << "\"cartelas\"";
        QTest::newRow("lower-case extension") << "Event_ger.db" << "Event_ger" << "\"Event_ger\"";
        QTest::newRow("bare name") << "cartelas25" << "cartelas25" << "\"cartelas25\"";
        QTest::newRow("with its folder") << "dados/pos15.DB" << "pos15" << "\"pos15\"";
        QTest::newRow("with a Windows folder") << "C:\\Bingo\\anot.db" << "anot" << "\"anot\"";
        // A double quote inside the name is doubled inside the surrounding quotes, as SQL
        // identifiers require.
        QTest::newRow("quote inside") << "a\"b.DB" << "a\"b" << "\"a\"\"b\"";
    }

    void tableNamesAndQuoting()
    {
        QFETCH(QString, given);
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        const Table t(given);
        // file keeps the text exactly as given; only name and quoted are reduced.
        QCOMPARE(t.file(), given);
        QCOMPARE(t.name(), name);
        QCOMPARE(t.quoted(), quoted);
        QCOMPARE(quoteName(name), quoted);
        // Equality ignores case and extension: cartelas.DB equals CARTELAS.db.
        QVERIFY(t == Table(name.toUpper() + QStringLiteral(".db")));
        // A different bare name is unequal even when one name is a prefix of the other.
        QVERIFY(!(t == Table(name + QStringLiteral("x"))));
    }

    void quotedNamesReachTheirTable()
    {
        // A name with double quotes, spaces and an accented letter only reaches its table through
        // quoted.
        const Table odd(QStringLiteral("com \"aspas\" e espaço.DB"));
        db->exec(QStringLiteral("CREATE TABLE %1 (\"Valor\" INTEGER)").arg(odd.quoted()));
        db->exec(QStringLiteral("INSERT INTO %1 VALUES (3)").arg(odd.quoted()));
        QVERIFY(db->tableExists(odd));
        QCOMPARE(db->fieldNames(odd), QStringList{"Valor"});
        Dataset ds(db.get());
        ds.setTable(odd);
        ds.open();
        QCOMPARE(ds.integer("Valor"), 3);
        // A name lacking the quote characters is a different table, so quoting keeps every
        // character of the name.
        QVERIFY(!db->tableExists(Table(QStringLiteral("com aspas.DB"))));
    }

    void statementIsPreparedOnceAndRunAgain()
    {
        // Prepared once here; each bind and exec below reuses it, and bind returns the statement
        // so calls chain.
        Statement insert(*db, QStringLiteral("INSERT INTO pessoas (\"Codigo\", \"Nome\") VALUES (?, ?)"));
        {
            Transaction tx(*db);
            for (int i = 100; i < 1100; ++i)
                QCOMPARE(insert.bind(0, i).bind(1, QStringLiteral("N%1").arg(i)).exec().rowsAffected(), 1);
            tx.commit();
        }
        // 5 original rows plus 1000 inserted gives 1005.
        QCOMPARE(db->scalar("SELECT count(*) FROM pessoas").toInt(), 1005);

        Statement byCity(*db, QStringLiteral("SELECT \"Codigo\", \"Nome\" FROM pessoas WHERE \"Cidade\"=? ORDER BY 1"));
        QList<int> codes;
        // The inserted rows left Cidade null, so city B still gives only codes 20 and 40, in key
        // order.
        byCity.exec({QStringLiteral("B")});
        while (byCity.next())
            codes << byCity.value(0).toInt();
        QCOMPARE(codes, QList<int>({20, 40}));
        // The same statement runs again with a new value; the first row for city A is code 10, P1.
        byCity.exec({QStringLiteral("A")});
        QVERIFY(byCity.next());
        QCOMPARE(byCity.value(1).toString(), QStringLiteral("P1"));

        // A refused row fails its run only: the statement keeps working.
        QVERIFY_THROWS_EXCEPTION(DbError, insert.exec({100, QStringLiteral("repetido")}));
        QCOMPARE(insert.exec({2000, QStringLiteral("depois")}).rowsAffected(), 1);
        QCOMPARE(db->scalar("SELECT \"Nome\" FROM pessoas WHERE \"Codigo\"=2000").toString(), QStringLiteral("depois"));
        // Preparing against a missing table throws from the constructor.
        QVERIFY_THROWS_EXCEPTION(DbError, Statement(*db, QStringLiteral("SELECT * FROM naoexiste")));
    }

    void directStatementWritesAndReadsWhatStatementDoes_data()
    {
        QTest::addColumn<QVariant>("value");
        // Rows cover an integer wider than 32 bits, zero, non-ASCII text, empty text and null.
        QTest::newRow("integer") << QVariant(qint64(-1234567890123));
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("accented text") << QVariant(QStringLiteral("Única ção"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("null") << QVariant();
    }

    void directStatementWritesAndReadsWhatStatementDoes()
    {
        // A row written each way reads back the same through both.
        QFETCH(QVariant, value);
        // V has no declared type, so each value keeps the storage class it was written with and
        // typeof can compare the two writes.
        db->exec(QStringLiteral("CREATE TEMP TABLE valores (\"Id\" INTEGER PRIMARY KEY, \"V\")"));
        Statement viaQt(*db, QStringLiteral("INSERT INTO valores VALUES (?, ?)"));
        viaQt.exec({1, value});
        DirectStatement direct(*db, QStringLiteral("INSERT INTO valores VALUES (?, ?)"));
        // DirectStatement counts parameters from 0, like Statement.
        direct.bind(0, 2);
        // Null binds as null, a string as text and anything else as a 64-bit integer; the int 0
        // row takes the integer branch.
        if (value.isNull())
            direct.bindNull(1);
        else if (value.typeId() == QMetaType::QString)
            direct.bindText(1, value.toString());
        else
            direct.bind(1, value.toLongLong());
        direct.run();
        QCOMPARE(direct.rowsAffected(), 1);

        // typeof reports the storage class of each value, so the second column shows how each
        // write stored it.
        DirectStatement read(*db, QStringLiteral("SELECT \"V\", typeof(\"V\") FROM valores ORDER BY 1"));
        QStringList kinds;
        for (int row = 0; row < 2; ++row) {
            QVERIFY(read.next());
            QCOMPARE(read.isNull(0), value.isNull());
            if (value.typeId() == QMetaType::QString)
                QCOMPARE(read.text(0), value.toString());
            else if (!value.isNull())
                QCOMPARE(read.integer(0), value.toLongLong());
            kinds << read.text(1);
        }
        // After the two rows the read is exhausted and next returns false.
        QVERIFY(!read.next());
        // Both writes must have stored the same storage class, not just equal-looking values.
        QCOMPARE(kinds.at(0), kinds.at(1));
        // The test expects next on an exhausted statement to start it over and yield the first row
        // again.
        QVERIFY(read.next());  // ready to run again
        read.reset();
        db->exec(QStringLiteral("DROP TABLE temp.valores"));
    }

    void directStatementFailsAsStatementDoes()
    {
        // Preparing against a missing table throws, as Statement's constructor does.
        QVERIFY_THROWS_EXCEPTION(DbError, DirectStatement(*db, QStringLiteral("SELECT * FROM naoexiste")));
        DirectStatement insert(*db, QStringLiteral("INSERT INTO pessoas (\"Codigo\", \"Nome\") VALUES (?, ?)"));
        // Code 10 already exists, so running this must fail on the primary key.
        insert.bind(0, 10).bindText(1, QStringLiteral("repetido"));
        try {
            insert.run();
            QFAIL("a repeated key was accepted");
        } catch (const DbError& e) {
            // The lead a refused change gets, with the engine's words kept.
            QVERIFY(e.message().contains(QStringLiteral("recusou a alteração")));
            QVERIFY(e.detail().contains(QStringLiteral("UNIQUE")));
        }
        // A refused row fails its run only.
        insert.bind(0, 3000).run();
        QCOMPARE(db->scalar("SELECT \"Nome\" FROM pessoas WHERE \"Codigo\"=3000").toString(), QStringLiteral("repetido"));
    }

    void resetLetsGoOfAnUnfinishedRead()
    {
        Database reader(QStringLiteral("reader"));
        reader.setFolder(dir.path());
        // A separate connection whose statement is left mid-read after one row keeps its read
        // open.
        Statement all(reader, QStringLiteral("SELECT \"Codigo\" FROM pessoas"));
        all.exec();
        QVERIFY(all.next());
        db->exec("INSERT INTO pessoas VALUES (60, 'P6', 'A')");
        // The reader's open snapshot keeps the new pages from reaching the database file.
        auto checkpoint = [&] {
            QSqlQuery q = db->exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            q.next();
            return q.value(1).toInt() - q.value(2).toInt();  // frames not yet copied back
        };
        // The inserted row's frames stay in the log while the reader still reads.
        QVERIFY(checkpoint() > 0);
        // reset ends the unfinished read, so the next checkpoint copies every frame back and the
        // difference falls to 0.
        all.reset();
        QCOMPARE(checkpoint(), 0);
        // And it runs again, seeing the new row.
        int rows = 0;
        for (all.exec(); all.next();)
            ++rows;
        // 5 original rows plus code 60 gives 6.
        QCOMPARE(rows, 6);
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            Transaction tx(*db);
            db->exec("DELETE FROM pessoas");
            {
                // The inner commit does not reach the file; the outer transaction still decides.
                Transaction inner(*db);
                db->exec("INSERT INTO pessoas VALUES (99, 'x', 'y')");
                inner.commit();
            }
        }
        // The outer transaction ends without commit, so both the delete and the inner insert are
        // undone and the 5 rows remain.
        QCOMPARE(db->scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        {
            Transaction tx(*db);
            db->exec("DELETE FROM pessoas WHERE Codigo=10");
            tx.commit();
        }
        // Committed, the delete of code 10 stays: 4 rows.
        QCOMPARE(db->scalar("SELECT count(*) FROM pessoas").toInt(), 4);
    }

    // Where the kernel gives huge pages, a connection's pages come from the block handed to the
    // engine before it started. Pages from the heap instead mean the block was never taken
    // (something started the engine first) or its slots are too small for a page.
    void pagesComeFromTheSharedCache()
    {
        QFile modes(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        // The case is skipped when the mode file cannot be read or marks never as selected.
        if (!modes.open(QIODevice::ReadOnly) || modes.readAll().contains("[never]"))
            QSKIP("no huge pages here: the engine takes its pages from the heap");
        sqlite3_int64 usedBefore = 0, overflowBefore = 0, highest = 0;
        // sqlite3_status64 reports current and highest values across the process; the final 0
        // leaves the highest mark unreset. Only the current values are compared.
        sqlite3_status64(SQLITE_STATUS_PAGECACHE_USED, &usedBefore, &highest, 0);
        sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &overflowBefore, &highest, 0);
        {
            Transaction tx(*db);
            // 2000 rows of 300 characters need far more pages than the table had, so slots in use
            // should rise by at least 100.
            const QString text(300, QLatin1Char('x'));
            for (int i = 1000; i < 3000; ++i)
                db->exec(QStringLiteral("INSERT INTO pessoas VALUES (?, ?, 'C')"), {i, text});
            tx.commit();
        }
        sqlite3_int64 used = 0, overflow = 0;
        sqlite3_status64(SQLITE_STATUS_PAGECACHE_USED, &used, &highest, 0);
        sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &overflow, &highest, 0);
        QVERIFY2(used >= usedBefore + 100, qPrintable(QStringLiteral("%1 slots in use, %2 before").arg(used).arg(usedBefore)));
        // Unchanged overflow means no page went to the heap during the inserts.
        QCOMPARE(overflow, overflowBefore);
    }

    void copyAndSnapshot()
    {
        QTemporaryDir target;
        Database::createFile(target.path());
        Database dst(QStringLiteral("dst"));
        dst.setFolder(target.path());
        dst.exec("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)");
        // Row 7 exists only in the target; the count of 5 after the copy shows the target's table
        // is replaced, not merged.
        dst.exec("INSERT INTO pessoas VALUES (7, 'antigo', 'z')");
        // The index is created in the source so the copy can be checked to bring it along.
        db->exec("CREATE INDEX pessoas_cidade ON pessoas(\"Cidade\")");
        // ausente.db is in neither file; the test expects the copy to pass over it without
        // throwing.
        copyTables(dst, db->filePath(), {Table(QStringLiteral("pessoas.DB")), Table(QStringLiteral("ausente.db"))});
        QCOMPARE(dst.scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        QCOMPARE(dst.scalar("SELECT count(*) FROM sqlite_master WHERE name='pessoas_cidade'").toInt(), 1);

        const QString snap = target.filePath(QStringLiteral("snap.db"));
        snapshotTo(*db, snap);
        Database check(QStringLiteral("chk"));
        // The snapshot ends up as bingo.db inside folder s, the file a connection set to that
        // folder opens.
        QVERIFY(QFile::rename(snap, target.filePath(QStringLiteral("bingo2.db"))));
        QDir(target.path()).mkdir(QStringLiteral("s"));
        QVERIFY(QFile::rename(target.filePath(QStringLiteral("bingo2.db")), target.filePath(QStringLiteral("s/bingo.db"))));
        check.setFolder(target.filePath(QStringLiteral("s")));
        QCOMPARE(check.scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        // The copy must hold all five rows and pass SQLite's integrity check.
        QCOMPARE(check.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // Whatever a message picked up on its way (a lead before, a sentence after, the engine's
    // words quoting a statement with its own parentheses), a box shows our words and keeps the
    // engine's behind its details.
    void engineWordsGoBehindTheDetails_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        const QString lead = QStringLiteral("O banco de dados /x/bingo.db está em uso por outro programa.");
        const QString create = QStringLiteral("CREATE TABLE \"Sorteio_Noite\" (\"Noite\" INTEGER, \"Nome\" TEXT DEFAULT '(')");
        // withTechnicalDetail attaches the engine's words to our lead; the expected text is the
        // lead alone and the details are the engine's words.
        QTest::newRow("a statement with parentheses") << withTechnicalDetail(lead, QStringLiteral("database is locked [") + create + "]")
                                                      << lead << QStringLiteral("database is locked [") + create + "]";
        QTest::newRow("a statement on several lines")
            << withTechnicalDetail(lead, QStringLiteral("disk is full [INSERT INTO t (a,\n  b)\nVALUES (?, ?)]")) << lead
            << QStringLiteral("disk is full [INSERT INTO t (a,\n  b)\nVALUES (?, ?)]");
        QTest::newRow("the engine quoting a lone parenthesis")
            << withTechnicalDetail(lead, QStringLiteral("near \"(\": syntax error [SELECT (]")) << lead
            << QStringLiteral("near \"(\": syntax error [SELECT (]");
        QTest::newRow("a lead before, our sentence after")
            << QStringLiteral("Não foi possível gravar: ") + withTechnicalDetail(lead, QStringLiteral("locked [RELEASE sp13]"))
                   + QStringLiteral("\n\nFeche o outro programa.")
            << QStringLiteral("Não foi possível gravar: ") + lead + QStringLiteral("\n\nFeche o outro programa.")
            << QStringLiteral("locked [RELEASE sp13]");
        // Two wrapped failures keep both leads in the text, and their details are joined by a
        // blank line.
        QTest::newRow("two failures") << withTechnicalDetail(lead, QStringLiteral("a")) + "\n" + withTechnicalDetail(lead, QStringLiteral("b (c)"))
                                      << lead + "\n" + lead << QStringLiteral("a\n\nb (c)");
        // The engine quoting a parenthesis of either kind, with our words after the detail.
        const QString after = QStringLiteral("\n\nFeche o outro programa (o leitor) e tente de novo.");
        QTest::newRow("the engine quoting a name with a parenthesis, a sentence after")
            << withTechnicalDetail(lead, QStringLiteral("no such column: \"a)b\" [SELECT \"a)b\" FROM t]")) + after << lead + after
            << QStringLiteral("no such column: \"a)b\" [SELECT \"a)b\" FROM t]");
        QTest::newRow("the engine quoting an opening parenthesis, a sentence after")
            << withTechnicalDetail(lead, QStringLiteral("near \"(\": syntax error")) + after << lead + after
            << QStringLiteral("near \"(\": syntax error");
        QTest::newRow("a literal holding a parenthesis, a sentence after")
            << withTechnicalDetail(lead, QStringLiteral("locked [UPDATE t SET a=')' WHERE b IN (1, 2)]")) + after << lead + after
            << QStringLiteral("locked [UPDATE t SET a=')' WHERE b IN (1, 2)]");
        // An apostrophe that opens no quote: a folder's name.
        QTest::newRow("a lone apostrophe, a sentence after")
            << withTechnicalDetail(lead, QStringLiteral("unable to open database file /home/d'avila/bingo.db")) + after
            << lead + after << QStringLiteral("unable to open database file /home/d'avila/bingo.db");
        QTest::newRow("a lone apostrophe, then a second failure")
            << withTechnicalDetail(lead, QStringLiteral("can't write")) + "\n" + withTechnicalDetail(lead, QStringLiteral("b (c)"))
            << lead + "\n" + lead << QStringLiteral("can't write\n\nb (c)");
        // With no wrapped detail the text passes through unchanged and the details stay empty.
        QTest::newRow("nothing technical") << lead << lead << QString();
    }
    void engineWordsGoBehindTheDetails()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, details);
        test::TestServices services;
        // errorNotice splits the message; showNotice hands the notice to the test services, whose
        // dialogs record each box shown.
        showNotice(errorNotice(message));
        QCOMPARE(services.dialogs.shown.size(), 1);
        QCOMPARE(services.dialogs.shown.first().text, text);
        QCOMPARE(services.dialogs.shown.first().details, details);
        // Details of the notice's own come first.
        services.dialogs.shown.clear();
        // A notice with details of its own puts them first, then a blank line, then the engine's
        // details taken from the message.
        showNotice(detailedNotice(QString(), message, QStringLiteral("da caixa"), MsgIcon::Error));
        QCOMPARE(services.dialogs.shown.first().text, text);
        QCOMPARE(services.dialogs.shown.first().details,
                 details.isEmpty() ? QStringLiteral("da caixa") : QStringLiteral("da caixa\n\n") + details);
    }

    // The engine's refusal of a write while another program holds the file: the operator reads
    // which file and why in Portuguese; the engine's English and the statement only on request.
    void lockedWriteIsToldInPortuguese()
    {
        // A plain Qt SQLite connection outside Database, on the same file.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        other.setDatabaseName(db->filePath());
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // BEGIN IMMEDIATE takes the write lock at once, so the insert through db is refused as
        // locked.
        QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
        test::TestServices services;
        try {
            db->exec(QStringLiteral("INSERT INTO pessoas VALUES (?, ?, ?)"), {99, QStringLiteral("X"), QStringLiteral("Y")});
            QFAIL("the write went through a held lock");
        } catch (const DbError& e) {
            showNotice(errorNotice(e.message()));
        }
        // The lock and the Qt connection are released before the checks, and the handle is emptied
        // before removeDatabase so no copy of the connection is still held.
        hold.exec(QStringLiteral("ROLLBACK"));
        hold.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        QCOMPARE(services.dialogs.texts(),
                 QStringList{QStringLiteral("O banco de dados %1 está em uso por outro programa.").arg(QDir::toNativeSeparators(db->filePath()))});
        const QString details = services.dialogs.shown.first().details;
        // The engine's English wording stays in the details, ending with the refused statement in
        // brackets.
        QVERIFY2(details.contains(QStringLiteral("database is locked")) && details.endsWith(QStringLiteral("[INSERT INTO pessoas VALUES (?, ?, ?)]")),
                 qPrintable(details));
    }
};

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
