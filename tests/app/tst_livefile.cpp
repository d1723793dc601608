// Every path that replaces or rewrites a database file keeps the program's open connections
// on the live file with their locks: a lock dropped by a stray open and close of the file lets
// another program remove our journal, and later saves go nowhere.

#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/programfolder.h"
#include "cards/cardbank.h"
#include "testsupport.h"

#include <QDir>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

class TestLiveFile : public QObject {
    Q_OBJECT

private slots:
    void rewritesKeepTheLiveConnectionsLocks_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p : {"backup", "restore into the default event", "new event", "card bank safety copy",
                              "card bank back from its safety copy", "program folder check at start"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }

    void rewritesKeepTheLiveConnectionsLocks()
    {
        QFETCH(QString, path);
        TestServices services;
        ProgramFolder folder;
        // The program folder's connection that stays open all along, as the event list's does.
        Database live(QStringLiteral("BingoVx2"));
        live.setFolder(folder.path());
        live.exec("UPDATE anot SET Notas='antes'");
        const QString file = live.filePath();
        const int held = locksHeldOn(file);
        QVERIFY2(held > 0, "SQLite holds no lock to lose; the check would prove nothing");

        QTemporaryDir out;
        {
            Database event(QStringLiteral("BingoVx"));
            event.setFolder(folder.path());
            EventBackup backup(event, folder.path(), folder.path());
            if (path == "backup" || path.startsWith("restore")) {
                QVERIFY(backup.writeArchive(backupFileList(folder.path())).done);
                QVERIFY(backup.copyTo(out.path()).done);
            }
            if (path.startsWith("restore")) {
                const BackupRestore r =
                    restoreEvent(event, folder.path(), folder.path(), QDir(out.path()).filePath("BackupBingo5.zip"));
                QCOMPARE(r.status, RestoreStatus::Restored);
            } else if (path == "new event") {
                QVERIFY(createEventFolder(QStringLiteral("BINGO_02")).done);
            } else if (path.startsWith("card bank")) {
                cards::CardBank bank(event, 20);
                bank.ensureSafetyCopy();
                if (path.contains("back"))
                    QVERIFY(bank.restoreSafetyCopy().restored);
            } else if (path.startsWith("program folder")) {
                QVERIFY(installProgramFolder(folder.path()));
                clearInterruptedWork(folder.path());
            }
        }
        // A stray close drops every lock the process holds on the file; how SQLite's own locks
        // fall into ranges at a given moment varies, so only their presence is compared.
        QVERIFY2(locksHeldOn(file) > 0, "the program's locks on its database were dropped");
        live.exec("UPDATE anot SET Notas='depois'");
        QCOMPARE(live.scalar("SELECT Notas FROM anot").toString(), QStringLiteral("depois"));
    }

    void installIgnoresAJournalLeftWithoutItsDatabase()
    {
        TestServices services;
        ProgramFolder folder;
        const QString file = folder.file("bingo.db");
        QByteArray journal;
        {
            Database db(QStringLiteral("BingoVx"));
            db.setFolder(folder.path());
            db.exec("UPDATE identifica SET TITULO='SO NO DIARIO'");
            QFile wal(file + "-wal");
            QVERIFY(wal.open(QIODevice::ReadOnly));
            journal = wal.readAll();
        }
        QVERIFY(!journal.isEmpty());
        // The database went, its journal stayed: the next start installs a fresh one.
        QVERIFY(QFile::remove(file));
        QFile wal(file + "-wal");
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write(journal);
        wal.close();
        QVERIFY(installProgramFolder(folder.path()));
        Database db(QStringLiteral("BingoVx"));
        db.setFolder(folder.path());
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(db.scalar("SELECT TITULO FROM identifica").toString(), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
    }
};

QTEST_MAIN(TestLiveFile)
#include "tst_livefile.moc"
