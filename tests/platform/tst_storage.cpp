#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "testsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::platform;


using namespace orb;

class TestStorage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    void makeTable()
    {
        db->exec(QStringLiteral("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)"));
        for (int i = 5; i >= 1; --i)
            db->exec(QStringLiteral("INSERT INTO pessoas VALUES (?, ?, ?)"),
                     {i * 10, QStringLiteral("P%1").arg(i), i % 2 ? QStringLiteral("A") : QStringLiteral("B")});
    }

private slots:
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        Database::createFile(dir.path());
        db = std::make_unique<Database>(QStringLiteral("test"));
        db->setFolder(dir.path());
        makeTable();
    }

    void cleanup() { db.reset(); }

    void browsesInKeyOrderAndPostsAtOnce()
    {
        Dataset ds(db.get());
        ds.setTableName(QStringLiteral("pessoas.DB"));
        ds.open();
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.integer("Codigo"), 10); // key order, not insertion order
        ds.last();
        QCOMPARE(ds.integer("codigo"), 50); // field names ignore case
        QVERIFY(ds.eof());

        QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue("Nome", "X")); // browse state refuses writes
        QSignalSpy posted(&ds, &Dataset::afterPost);
        QSignalSpy edited(&ds, &Dataset::afterEdit);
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
        ds.setTableName(QStringLiteral("pessoas"));
        ds.open();
        ds.setRecNo(2);
        ds.edit();
        ds.setValue("Nome", "Descartar");
        ds.cancel();
        QCOMPARE(ds.text("Nome"), QStringLiteral("P2"));
        QCOMPARE(db->scalar("SELECT Nome FROM pessoas WHERE Codigo=20").toString(), QStringLiteral("P2"));

        ds.insert();
        ds.setValue("Codigo", 25);
        ds.setValue("Nome", "Meio");
        ds.post();
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(ds.recNo(), 3);
        QCOMPARE(ds.text("Nome"), QStringLiteral("Meio"));

        ds.remove();
        QCOMPARE(ds.recordCount(), 5);
        QCOMPARE(ds.integer("Codigo"), 30);
    }

    void filterAndLocate()
    {
        Dataset ds(db.get());
        ds.setTableName(QStringLiteral("pessoas"));
        ds.setFilter(QStringLiteral("\"Cidade\"=?"), {QStringLiteral("A")});
        ds.setFiltered(true);
        ds.open();
        QCOMPARE(ds.recordCount(), 3);
        QVERIFY(ds.locate("Nome", "P3"));
        QCOMPARE(ds.recNo(), 2);
        QVERIFY(!ds.locate("Nome", "P2")); // outside the filter
        // Values that look like SQL stay values.
        ds.setFilter(QStringLiteral("\"Cidade\"=?"), {QStringLiteral("A' OR '1'='1")});
        QCOMPARE(ds.recordCount(), 0);
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
    }

    void movingTheConnectionClosesDatasetsAndReopensOnDemand()
    {
        QTemporaryDir second;
        Database::createFile(second.path());
        {
            Database other(QStringLiteral("x"));
            other.setFolder(second.path());
            other.exec("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)");
            other.exec("INSERT INTO pessoas VALUES (1, 'Outro', 'C')");
        }
        Dataset ds(db.get());
        ds.setTableName(QStringLiteral("pessoas"));
        ds.open();
        QSignalSpy closed(&ds, &Dataset::afterClose);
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
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open());
        Dataset ds(db.get());
        ds.setTableName(QStringLiteral("naoexiste.DB"));
        QVERIFY_THROWS_EXCEPTION(DbError, ds.open());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            Transaction tx(*db);
            db->exec("DELETE FROM pessoas");
            {
                Transaction inner(*db);
                db->exec("INSERT INTO pessoas VALUES (99, 'x', 'y')");
                inner.commit();
            }
        }
        QCOMPARE(db->scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        {
            Transaction tx(*db);
            db->exec("DELETE FROM pessoas WHERE Codigo=10");
            tx.commit();
        }
        QCOMPARE(db->scalar("SELECT count(*) FROM pessoas").toInt(), 4);
    }

    void copyAndSnapshot()
    {
        QTemporaryDir target;
        Database::createFile(target.path());
        Database dst(QStringLiteral("dst"));
        dst.setFolder(target.path());
        dst.exec("CREATE TABLE pessoas (\"Codigo\" INTEGER PRIMARY KEY, \"Nome\" TEXT, \"Cidade\" TEXT)");
        dst.exec("INSERT INTO pessoas VALUES (7, 'antigo', 'z')");
        db->exec("CREATE INDEX pessoas_cidade ON pessoas(\"Cidade\")");
        copyTables(dst, db->filePath(), {QStringLiteral("pessoas.DB"), QStringLiteral("ausente.db")});
        QCOMPARE(dst.scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        QCOMPARE(dst.scalar("SELECT count(*) FROM sqlite_master WHERE name='pessoas_cidade'").toInt(), 1);

        const QString snap = target.filePath(QStringLiteral("snap.db"));
        snapshotTo(*db, snap);
        Database check(QStringLiteral("chk"));
        QVERIFY(QFile::rename(snap, target.filePath(QStringLiteral("bingo2.db"))));
        QDir(target.path()).mkdir(QStringLiteral("s"));
        QVERIFY(QFile::rename(target.filePath(QStringLiteral("bingo2.db")), target.filePath(QStringLiteral("s/bingo.db"))));
        check.setFolder(target.filePath(QStringLiteral("s")));
        QCOMPARE(check.scalar("SELECT count(*) FROM pessoas").toInt(), 5);
        QCOMPARE(check.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
