// Backup into "BackupBingo5.zip" and restoration: the round trip, failures that must not
// report success, and archives that must be refused without touching the event.

#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/manager/windows/eventwindows.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/manager/windows/backuprestorewindow.h"
#include "platform/zip/zipfile.h"
#include "windowsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>
#include <zip.h>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;


using namespace orb;

namespace {

using App = test::ManagerApp;

using Dump = QMap<QString, QStringList>;

// The table's rows as one text, built by SQLite: the dumps run often and must be cheap.
QStringList rows(Database& db, const QString& table)
{
    QStringList cols;
    QSqlQuery info = db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (info.next())
        cols << QStringLiteral("quote(%1)").arg(quoteName(info.value(0).toString()));
    const QString text = db.scalar(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM %2 ORDER BY rowid)")
                                       .arg(cols.join(QStringLiteral("||'|'||")), quoteName(table))).toString();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Collects the rows of every table that eventTables() yields, keyed by table name, so one QMap
// comparison checks the whole event at once.
Dump eventDump(Database& db)
{
    Dump d;
    for (const Table& t : eventTables())
        d[t.name()] = rows(db, t.name());
    return d;
}

// Dumps four fixed tables of the program database: the list of events, the notes and the two cash
// tables. The tests compare this dump before and after a restore.
Dump sharedDump(Database& db)
{
    Dump d;
    for (const char* t : {"Event_ger", "anot", "Cad_cx", "Caixa"})
        d[QString::fromLatin1(t)] = rows(db, QString::fromLatin1(t));
    return d;
}

// The checkpointed database file's digest: equal digests mean not one committed change.
QByteArray fingerprint(Database& db)
{
    // A TRUNCATE checkpoint moves the WAL's pages into the main file first, so the hashed bytes
    // hold every committed change. Without it, a change still in the WAL would leave the digest
    // unchanged.
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile f(db.filePath());
    // An unreadable file yields an empty digest rather than a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList entryNames(const QString& archive)
{
    // Names are sorted so comparisons ignore entry order. An archive that cannot be opened gives
    // the single name "<unreadable>", which matches no expected list.
    ZipReader r;
    if (!r.open(archive))
        return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (const ZipEntry& e : r.entries())
        names << e.name;
    names.sort();
    return names;
}

bool unzipTests(const QString& archive)
{
    // With no unzip tool on the PATH the check passes. Otherwise `-tqq` tests every entry quietly,
    // and only exit status 0 counts as sound.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        return true;
    return QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}) == 0;
}

// One entry of a hand-made archive. When `symlink` is set, `data` is the link's target rather than
// file content.
struct Crafted {
    QString name;
    QByteArray data;
    bool symlink = false;
};

void writeZip(const QString& path, const QList<Crafted>& entries)
{
    // Removing the old file and passing ZIP_TRUNCATE together make sure no earlier entry survives
    // into the new archive.
    QFile::remove(path);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // A failed QVERIFY here returns from this helper only. The test is marked failed, but its
    // caller goes on running.
    QVERIFY(za);
    for (const Crafted& e : entries) {
        // freep is 0, so libzip does not take ownership of the buffer. The bytes are read at
        // zip_close, and `entries` keeps them alive until then.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY2(i >= 0, zip_strerror(za));
        // Entries are stored uncompressed, so the archive's bytes carry the data as given. The
        // truncation and byte flipping in refusedArchivesChangeNothing therefore hit the raw
        // content.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    // libzip writes the archive only here; a failure at this point leaves no archive behind.
    QVERIFY(zip_close(za) == 0);
}

// A missing or unreadable file reads as empty bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Restores `archive` through the window, answering Yes.
void restoreThroughWindow(App& app, const QString& archive)
{
    // Checking RadioButton2 before show() must bring up the restore panel (Panel4) and hide the
    // backup panel (Panel3). The stubbed file dialog then hands `archive` to
    // btn_directory_restClick, and the queued Yes answers BitBtn5Click's confirmation.
    TForm_backRest w;
    w.RadioButton2->setChecked(true);
    w.show();
    QVERIFY(w.Panel4->isVisible());
    QVERIFY(!w.Panel3->isVisible());
    app.services.dialogs.openFiles = {archive};
    w.btn_directory_restClick();
    QVERIFY(w.Files_rest->currentItem());
    QCOMPARE(w.Files_rest->currentItem()->text(), QFileInfo(archive).fileName());
    app.services.dialogs.answers = {Yes};
    w.BitBtn5Click();
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // Registers the event windows once, before any test builds a window.
    void initTestCase() { registerEventWindows(); }

    void backupThenRestoreGivesBackTheRows_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("default event") << QString();
        QTest::newRow("created event") << QStringLiteral("BINGO_02");
    }

    void backupThenRestoreGivesBackTheRows()
    {
        QFETCH(QString, event);
        App app;
        // For the created event, the folder is made, listed in Event_ger as 'Outro' and connected.
        // Database1 then points to that event's database instead of the default one.
        if (!event.isEmpty()) {
            createEventFolder(event);
            app.tdm.Database2->exec("INSERT INTO Event_ger (EVENTO_GER, CAMINHO_BD) VALUES ('Outro', ?)", {event});
            connectEvent(app.tdm, &app.form, event);
        }
        Database& db = *app.tdm.Database1;
        const QDir eventDir(app.tdm.eventFolderPath());
        db.exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (7, 'Vera')");
        // Marks cards 1 to 9 as sold, so the event holds rows that differ from a fresh one.
        db.exec("UPDATE cartelas SET PONTOS=3, Identifica='Comprador' WHERE Cartela < 10");
        writeFile(eventDir.filePath("notas.txt"), "antes");
        // An older archive with an entry this backup does not write.
        writeZip(app.folder.file("BackupBingo5.zip"), {{"velho.txt", "x"}});
        // Taken after the setup changes and before the backup: this is the state the restore must
        // bring back.
        const Dump before = eventDump(db);

        QTemporaryDir out;
        {
            TForm_backRest w;
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("Backup e Restauração de Dados"));
            QStringList listed;
            for (int i = 0; i < w.files->count(); ++i)
                listed << w.files->item(i)->text();
            QCOMPARE(listed, QStringList({"bingo.db", "notas.txt"}));
            // The stubbed folder dialog returns the temporary folder for btn_diretorioClick;
            // BitBtn3Click then runs the backup.
            app.services.dialogs.folders = {out.path()};
            w.btn_diretorioClick();
            w.BitBtn3Click();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Backup Concluído com Sucesso!"));
        }
        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        // Both the chosen folder and the program folder end up with exactly the two listed files;
        // velho.txt is gone.
        QCOMPARE(entryNames(archive), QStringList({"bingo.db", "notas.txt"}));
        QCOMPARE(entryNames(app.folder.file("BackupBingo5.zip")), QStringList({"bingo.db", "notas.txt"}));
        QVERIFY(unzipTests(archive));
        // The backup must leave the form's bingo record open.
        QVERIFY(app.form.tabIdent->isActive());

        // Work after the backup, in the event and in the shared tables.
        db.exec("UPDATE cartelas SET PONTOS=99");
        // Each later change would show in the dump if the restore skipped it: rows deleted, rows
        // inserted, the title and card model changed, and the notes file rewritten.
        db.exec("DELETE FROM cadVendedor");
        db.exec("INSERT INTO cart_entre (Codvend, Total_cart) VALUES (7, 30)");
        db.exec("UPDATE identifica SET TITULO='DEPOIS DO BACKUP', ModeloB='75x15'");
        writeFile(eventDir.filePath("notas.txt"), "depois");
        app.tdm.Database2->exec("INSERT INTO Event_ger (EVENTO_GER, CAMINHO_BD) VALUES ('Criado depois', 'BINGO_09')");
        app.tdm.Database2->exec("UPDATE anot SET Notas='notas novas'");
        app.tdm.Database2->exec("INSERT INTO Caixa (Descricao, Receita) VALUES ('Venda', 500)");
        // Taken after the later work in the shared tables, so the restore is checked for leaving
        // them as they now are.
        const Dump sharedAfter = sharedDump(*app.tdm.Database2);
        // Makes sure the later work really changed the event, so the equality after the restore
        // proves something.
        QVERIFY(eventDump(db) != before);

        restoreThroughWindow(app, archive);
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o programa Novamente!"));
        QCOMPARE(eventDump(db), before);
        QCOMPARE(readFile(eventDir.filePath("notas.txt")), QByteArray("antes"));
        // The list of events and the other shared tables never go back.
        QCOMPARE(sharedDump(*app.tdm.Database2), sharedAfter);
        // The form reloads from the restored rows, so the title and card model are no longer
        // 'DEPOIS DO BACKUP' and the model behind '75x15'.
        QCOMPARE(app.form.tabIdent->text("TITULO"), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        QCOMPARE(int(app.form.ModeloCartela), 20);
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    void backupFailureNeverReportsSuccess_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("chosen folder missing") << true;
        QTest::newRow("listed file vanished") << false;
    }

    // Two failures: a folder that does not exist, or notas.txt deleted after the window listed it
    // and before the backup runs.
    void backupFailureNeverReportsSuccess()
    {
        QFETCH(bool, missingFolder);
        App app;
        // Written before the window opens, so the file is in the backup list.
        writeFile(app.folder.file("notas.txt"), "x");
        writeZip(app.folder.file("BackupBingo5.zip"), {{"velho.txt", "x"}});
        // The bytes of the previous archive, used to prove it is untouched.
        const QByteArray previous = readFile(app.folder.file("BackupBingo5.zip"));
        QTemporaryDir out;
        TForm_backRest w;
        w.show();
        app.services.dialogs.folders = {missingFolder ? QDir(out.path()).filePath("nao/existe") : out.path()};
        w.btn_diretorioClick();
        // Deleted only after btn_diretorioClick, so the listing still names the file.
        if (!missingFolder)
            QFile::remove(app.folder.file("notas.txt"));
        w.BitBtn3Click();

        const QStringList texts = app.services.dialogs.texts();
        QVERIFY(!texts.contains(QStringLiteral("Backup Concluído com Sucesso!")));
        if (missingFolder) {
            QVERIFY2(texts.last().startsWith("FALHA! O Backup NÃO pôde ser gravado em"), qPrintable(texts.last()));
        } else {
            // Exactly two messages: one naming the file that could not be copied, then the overall
            // failure.
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts.first(), QStringLiteral("FALHA! O arquivo") + app.folder.file("notas.txt")
                                        + QStringLiteral(", Não pode ser copiado corretamente, se persistir, tente copiá-lo "
                                                         "manualmente ou contate o fornecedor do Software."));
            QVERIFY(texts.last().startsWith("FALHA! O Backup NÃO foi concluído"));
            // A partial archive never replaces the previous one, nor reaches the chosen folder.
            QCOMPARE(readFile(app.folder.file("BackupBingo5.zip")), previous);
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
        App app;
        Database& db = *app.tdm.Database1;
        QTemporaryDir out;
        const QString snapshotFile = QDir(out.path()).filePath("snap.db");
        // The snapshot is a sound older copy of the event's database. Each crafted archive is
        // built around it, so only the flaw under test makes it unacceptable.
        snapshotTo(db, snapshotFile);
        const QByteArray snap = readFile(snapshotFile);
        writeFile(app.folder.file("notas.txt"), "original");
        // The event moves on after the snapshot, so a restore would show.
        db.exec("UPDATE identifica SET TITULO='ATUAL'");
        db.exec("UPDATE cartelas SET PONTOS=5");
        // Taken after the post-snapshot updates: a restore of any kind would change this digest.
        const QByteArray before = fingerprint(db);

        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        if (kind == "parent entry") {
            // Each branch pairs a valid database with one unacceptable entry: a parent path, an
            // absolute path, a subfolder, a name the backup never writes, or a link named like the
            // notes file pointing outside.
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
                // Keeps 60% of the bytes. For example, a 10,000-byte archive keeps 6,000, which
                // cuts off the directory at the end of the archive.
                bytes.truncate(bytes.size() * 6 / 10);
            } else {
                // Flips the bits of bytes 200 to 259. The archive keeps its full length and its
                // directory, so only the entry data is damaged.
                for (int i = 200; i < 260; ++i)
                    bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            }
            writeFile(archive, bytes);
        } else if (kind == "no database") {
            writeZip(archive, {{"notas.txt", "novo"}});
        } else if (kind == "not a database") {
            writeZip(archive, {{"bingo.db", QByteArray(8192, 'z')}, {"notas.txt", "novo"}});
        } else if (kind == "incomplete database") {
            // A copy of the snapshot named bingo.db in the temporary folder loses its cartelas
            // table through `s`. The checkpoint makes the file alone carry the drop before it is
            // zipped.
            Database s(QStringLiteral("snap"));
            s.setFolder(out.path());
            QFile::copy(snapshotFile, QDir(out.path()).filePath("bingo.db"));
            s.exec("DROP TABLE cartelas");
            s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            s.close();
            writeZip(archive, {{"bingo.db", readFile(QDir(out.path()).filePath("bingo.db"))}});
        }

        restoreThroughWindow(app, archive);
        const QString msg = app.services.dialogs.lastText();
        QVERIFY2(msg.startsWith("Problemas no arquivo compactado!"), qPrintable(msg));
        QVERIFY(msg.endsWith("Nenhum dado do evento foi alterado."));
        QCOMPARE(fingerprint(db), before);
        QCOMPARE(readFile(app.folder.file("notas.txt")), QByteArray("original"));
        // Searches the program folder's parent and all its subfolders for any extracted evil*
        // file, wherever the entry's path might have pointed.
        QDirIterator it(QDir(app.folder.path()).filePath(".."), {"evil*"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
        QVERIFY(!QFileInfo::exists(QDir(out.path()).filePath("evil.txt")));
    }

    void failedCopyRollsBackEveryTable()
    {
        App app;
        Database& db = *app.tdm.Database1;
        QTemporaryDir out;
        // A snapshot whose card table carries an index named like one the event still has:
        // the copy fails after identifica was already replaced inside the transaction.
        Database s(QStringLiteral("snap"));
        s.setFolder(out.path());
        snapshotTo(db, QDir(out.path()).filePath("bingo.db"));
        // The snapshot's title differs from both the current and default ones, so a partly applied
        // restore would show as 'DO BACKUP'.
        s.exec("UPDATE identifica SET TITULO='DO BACKUP'");
        s.exec("DROP INDEX CodVend_idx");
        s.exec("CREATE INDEX CodVend_idx ON cartelas (A1)");
        s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        s.close();
        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        writeZip(archive, {{"bingo.db", readFile(QDir(out.path()).filePath("bingo.db"))}});
        // Set after the archive was built, so only a full rollback keeps 'ATUAL'.
        db.exec("UPDATE identifica SET TITULO='ATUAL'");
        // A rolled-back transaction may still bump the file's change counter: compare rows here.
        const Dump before = eventDump(db);

        restoreThroughWindow(app, archive);
        const QString msg = app.services.dialogs.lastText();
        QVERIFY2(msg.startsWith("Detalhe da Falha\n\n"), qPrintable(msg));
        QVERIFY(msg.endsWith("Nenhum dado do evento foi alterado."));
        QCOMPARE(eventDump(db), before);
        // Confirms identifica, which was replaced before the failing copy, went back with the
        // rest.
        QCOMPARE(db.scalar("SELECT TITULO FROM identifica").toString(), QStringLiteral("ATUAL"));
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    void restoreWithoutArchive()
    {
        App app;
        QTemporaryDir out;
        {
            TForm_backRest w;
            w.RadioButton2->setChecked(true);
            w.show();
            // The temporary folder is empty, so nothing is listed. The first attempt is declined
            // with No and must show the cancel message; the second, answered Yes, finds no
            // archive.
            w.listarBackups(out.path());
            app.services.dialogs.answers = {No};
            w.BitBtn5Click();
            QCOMPARE(app.services.dialogs.shown.last().text,
                     QStringLiteral("Restauração cancelada. Preferencialmente, feche o programa e reabra!"));
            app.services.dialogs.answers = {Yes};
            w.BitBtn5Click();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Não há arquivo backup a ser restaurado, na local informado."));
        }
        // An archive without entries: the bare end-of-directory record.
        const QString empty = QDir(out.path()).filePath("BackupBingo5.zip");
        // Just the end-of-directory record: a 4-byte signature followed by 18 zero bytes.
        writeFile(empty, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        restoreThroughWindow(app, empty);
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Não há arquivos no zip no meio informado!"));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
