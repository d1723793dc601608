// Backup into "BackupBingo5.zip" and restoration, without their window: failures that must
// not report success, archives that must be refused without touching the event, and a
// failed copy that must leave every table as it was.

#include "app/manager/backup.h"
#include "backuptestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

// The default event of a fresh program folder, as the backup sees it.
struct Event {
    TestServices services;
    ProgramFolder folder;
    Database db{QStringLiteral("BingoVx")};
    Event() { db.setFolder(folder.path()); }
};

// Restores `archive` into the default event, as the window does after the operator's Yes.
QString restore(Event& ev, const QString& archive)
{
    const BackupRestore r = restoreEvent(ev.db, ev.folder.path(), ev.folder.path(), archive);
    return r.notices.isEmpty() ? QString() : r.notices.last().text;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void backupFailureNeverReportsSuccess_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("chosen folder missing") << true;
        QTest::newRow("listed file vanished") << false;
    }

    void backupFailureNeverReportsSuccess()
    {
        QFETCH(bool, missingFolder);
        Event ev;
        writeFile(ev.folder.file("notas.txt"), "x");
        writeZip(ev.folder.file("BackupBingo5.zip"), {{"velho.txt", "x"}});
        const QByteArray previous = readFile(ev.folder.file("BackupBingo5.zip"));
        QTemporaryDir out;
        const QStringList listed = backupFileList(ev.folder.path());
        QCOMPARE(listed, QStringList({"bingo.db", "notas.txt"}));
        if (!missingFolder)
            QFile::remove(ev.folder.file("notas.txt"));
        // The window's two steps: the copy to the chosen folder follows a complete archive only.
        EventBackup backup(ev.db, ev.folder.path(), ev.folder.path());
        BackupOutcome r = backup.writeArchive(listed);
        if (r.done)
            r = backup.copyTo(missingFolder ? QDir(out.path()).filePath("nao/existe") : out.path());
        QVERIFY(!r.done);

        const QStringList texts = orb::test::texts(r.notices);
        QVERIFY(!texts.contains(QStringLiteral("Backup Concluído com Sucesso!")));
        if (missingFolder) {
            QVERIFY2(texts.last().startsWith("FALHA! O Backup NÃO pôde ser gravado em"), qPrintable(texts.last()));
        } else {
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts.first(), QStringLiteral("FALHA! O arquivo") + ev.folder.file("notas.txt")
                                        + QStringLiteral(", Não pode ser copiado corretamente, se persistir, tente copiá-lo "
                                                         "manualmente ou contate o fornecedor do Software."));
            QVERIFY(texts.last().startsWith("FALHA! O Backup NÃO foi concluído"));
            // A partial archive never replaces the previous one, nor reaches the chosen folder.
            QCOMPARE(readFile(ev.folder.file("BackupBingo5.zip")), previous);
            QVERIFY(!QFileInfo::exists(QDir(out.path()).filePath("BackupBingo5.zip")));
        }
    }

    void refusedArchivesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"parent entry", "absolute entry", "entry in a folder", "unknown name", "link entry",
                              "truncated", "damaged data", "no database", "not a database", "incomplete database"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void refusedArchivesChangeNothing()
    {
        QFETCH(QString, kind);
        Event ev;
        Database& db = ev.db;
        QTemporaryDir out;
        const QString snapshotFile = QDir(out.path()).filePath("snap.db");
        snapshotTo(db, snapshotFile);
        const QByteArray snap = readFile(snapshotFile);
        writeFile(ev.folder.file("notas.txt"), "original");
        // The event moves on after the snapshot, so a restore would show.
        db.exec("UPDATE identifica SET TITULO='ATUAL'");
        db.exec("UPDATE cartelas SET PONTOS=5");
        const QByteArray before = fingerprint(db);

        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        if (kind == "parent entry") {
            writeZip(archive, {{"bingo.db", snap}, {"../evil.txt", "x"}});
        } else if (kind == "absolute entry") {
            writeZip(archive, {{"bingo.db", snap}, {QDir(out.path()).filePath("evil.txt"), "x"}});
        } else if (kind == "entry in a folder") {
            writeZip(archive, {{"bingo.db", snap}, {"Public/evil.txt", "x"}});
        } else if (kind == "unknown name") {
            writeZip(archive, {{"bingo.db", snap}, {"evil.sh", "x"}});
        } else if (kind == "link entry") {
            writeZip(archive, {{"bingo.db", snap}, {"notas.txt", "/etc/passwd", true}});
        } else if (kind == "truncated" || kind == "damaged data") {
            writeZip(archive, {{"bingo.db", snap}, {"notas.txt", "novo"}});
            QByteArray bytes = readFile(archive);
            if (kind == "truncated") {
                bytes.truncate(bytes.size() * 6 / 10);
            } else {
                for (int i = 200; i < 260; ++i)
                    bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            }
            writeFile(archive, bytes);
        } else if (kind == "no database") {
            writeZip(archive, {{"notas.txt", "novo"}});
        } else if (kind == "not a database") {
            writeZip(archive, {{"bingo.db", QByteArray(8192, 'z')}, {"notas.txt", "novo"}});
        } else if (kind == "incomplete database") {
            Database s(QStringLiteral("snap"));
            s.setFolder(out.path());
            QFile::copy(snapshotFile, QDir(out.path()).filePath("bingo.db"));
            s.exec("DROP TABLE cartelas");
            s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            s.close();
            writeZip(archive, {{"bingo.db", readFile(QDir(out.path()).filePath("bingo.db"))}});
        }

        const QString msg = restore(ev, archive);
        QVERIFY2(msg.startsWith("Problemas no arquivo compactado!"), qPrintable(msg));
        QVERIFY(msg.endsWith("Nenhum dado do evento foi alterado."));
        // Told in Portuguese; a library's own words only as the technical detail.
        const QStringList parts = msg.split("\n\n");
        QVERIFY2(parts.at(1).startsWith("O "), qPrintable(msg));
        QVERIFY2(parts.size() == 3 || (parts.size() == 4 && parts.at(2).startsWith("(Detalhe técnico: ")), qPrintable(msg));
        QCOMPARE(fingerprint(db), before);
        QCOMPARE(readFile(ev.folder.file("notas.txt")), QByteArray("original"));
        QDirIterator it(QDir(ev.folder.path()).filePath(".."), {"evil*"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
        QVERIFY(!QFileInfo::exists(QDir(out.path()).filePath("evil.txt")));
    }

    void failedCopyRollsBackEveryTable()
    {
        Event ev;
        Database& db = ev.db;
        QTemporaryDir out;
        // A snapshot whose card table carries an index named like one the event still has:
        // the copy fails after identifica was already replaced inside the transaction.
        Database s(QStringLiteral("snap"));
        s.setFolder(out.path());
        snapshotTo(db, QDir(out.path()).filePath("bingo.db"));
        s.exec("UPDATE identifica SET TITULO='DO BACKUP'");
        s.exec("DROP INDEX CodVend_idx");
        s.exec("CREATE INDEX CodVend_idx ON cartelas (A1)");
        s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        s.close();
        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        writeZip(archive, {{"bingo.db", readFile(QDir(out.path()).filePath("bingo.db"))}});
        db.exec("UPDATE identifica SET TITULO='ATUAL'");
        // A rolled-back transaction may still bump the file's change counter: compare rows here.
        const Dump before = eventDump(db);

        const QString msg = restore(ev, archive);
        QVERIFY2(msg.startsWith("Detalhe da Falha\n\n"), qPrintable(msg));
        QVERIFY(msg.endsWith("Nenhum dado do evento foi alterado."));
        QCOMPARE(eventDump(db), before);
        QCOMPARE(db.scalar("SELECT TITULO FROM identifica").toString(), QStringLiteral("ATUAL"));
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
