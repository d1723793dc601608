// Backup and restoration through their window: the round trip as the operator runs it, and
// a restoration with no archive, or an empty one, to restore.

#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/manager/windows/backuprestorewindow.h"
#include "app/manager/windows/eventwindows.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "../backuptestutil.h"
#include "windowsupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

using App = test::ManagerApp;

// Restores `archive` through the window, answering Yes.
void restoreThroughWindow(App& app, const QString& archive)
{
    // Follows the same flow as the other window's helper, but finds the widgets by object name.
    // restoreChoice must show restorePanel and hide backupPanel before chooseArchive takes the
    // stubbed path and restoreArchive takes the queued Yes.
    BackupRestoreWindow w(app.session);
    test::find<QRadioButton>(&w, "restoreChoice")->setChecked(true);
    w.show();
    QVERIFY(test::find<QFrame>(&w, "restorePanel")->isVisible());
    QVERIFY(!test::find<QFrame>(&w, "backupPanel")->isVisible());
    app.services.dialogs.openFiles = {archive};
    w.chooseArchive();
    QVERIFY(test::find<QListWidget>(&w, "archives")->currentItem());
    QCOMPARE(test::find<QListWidget>(&w, "archives")->currentItem()->text(), QFileInfo(archive).fileName());
    app.services.dialogs.answers = {Yes};
    w.restoreArchive();
}

} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT

private slots:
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
        if (!event.isEmpty()) {
            // Event creation and connection return outcomes; checking `done` stops the test early
            // instead of running against the default event.
            QVERIFY(createEventFolder(event).done);
            app.session.programDatabase->exec("INSERT INTO Event_ger (EVENTO_GER, CAMINHO_BD) VALUES ('Outro', ?)", {event});
            QVERIFY(connectEvent(app.session, event).done);
        }
        Database& db = *app.session.eventDatabase;
        const QDir eventDir(app.session.eventFolderPath());
        db.exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (7, 'Vera')");
        db.exec("UPDATE cartelas SET PONTOS=3, Identifica='Comprador' WHERE Cartela < 10");
        writeFile(eventDir.filePath("notas.txt"), "antes");
        // An older archive with an entry this backup does not write.
        writeZip(app.folder.file("BackupBingo5.zip"), {{"velho.txt", "x"}});
        // Changed before the backup, so the archive carries 'notas do backup'. That value is how
        // the test tells whether the notes were restored.
        app.session.programDatabase->exec("UPDATE anot SET Notas='notas do backup'");
        const Dump before = eventDump(db);
        // The shared tables as the backup sees them, compared after the restore for the default
        // event.
        const Dump sharedBefore = sharedDump(*app.session.programDatabase);

        QTemporaryDir out;
        {
            BackupRestoreWindow w(app.session);
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("Backup e Restauração de Dados"));
            QStringList listed;
            for (int i = 0; i < test::find<QListWidget>(&w, "backupFiles")->count(); ++i)
                listed << test::find<QListWidget>(&w, "backupFiles")->item(i)->text();
            QCOMPARE(listed, QStringList({"bingo.db", "notas.txt"}));
            app.services.dialogs.folders = {out.path()};
            // chooseBackupFolder takes the stubbed folder; startBackup then writes the archive and
            // reports.
            w.chooseBackupFolder();
            w.startBackup();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Backup Concluído com Sucesso!"));
        }
        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        QCOMPARE(entryNames(archive), QStringList({"bingo.db", "notas.txt"}));
        QCOMPARE(entryNames(app.folder.file("BackupBingo5.zip")), QStringList({"bingo.db", "notas.txt"}));
        QVERIFY(unzipTests(archive));
        // The session's bingo record must still be open after the backup.
        QVERIFY(app.session.bingoRecord->isActive());

        // Work after the backup, in the event and in the shared tables.
        db.exec("UPDATE cartelas SET PONTOS=99");
        db.exec("DELETE FROM cadVendedor");
        db.exec("INSERT INTO cart_entre (Codvend, Total_cart) VALUES (7, 30)");
        db.exec("UPDATE identifica SET TITULO='DEPOIS DO BACKUP', ModeloB='75x15'");
        writeFile(eventDir.filePath("notas.txt"), "depois");
        app.session.programDatabase->exec("INSERT INTO Event_ger (EVENTO_GER, CAMINHO_BD) VALUES ('Criado depois', 'BINGO_09')");
        app.session.programDatabase->exec("UPDATE anot SET Notas='notas novas'");
        app.session.programDatabase->exec("INSERT INTO Caixa (Descricao, Receita) VALUES ('Venda', 500)");
        // The shared tables after the later work; another event's restore must leave them exactly
        // like this.
        const Dump sharedAfter = sharedDump(*app.session.programDatabase);
        QVERIFY(eventDump(db) != before);

        restoreThroughWindow(app, archive);
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o programa Novamente!"));
        QCOMPARE(eventDump(db), before);
        QCOMPARE(readFile(eventDir.filePath("notas.txt")), QByteArray("antes"));
        // The default event's backup brings back the notes and the cash book; the list of
        // events never goes back, and another event's backup touches none of them.
        const QString asked = app.services.dialogs.shown.at(app.services.dialogs.shown.size() - 2).text;
        const Dump shared = sharedDump(*app.session.programDatabase);
        // Event_ger keeps the event added after the backup, whichever event is restored.
        QCOMPARE(shared["Event_ger"], sharedAfter["Event_ger"]);
        // For the default event, the notes and cash tables go back to their backup-time rows. The
        // notes also differ from the post-backup rows, which proves the restore actually ran.
        if (event.isEmpty()) {
            QVERIFY2(asked.contains("Somente a lista de Eventos (Gerenciar mais de um Bingo) não é alterada"), qPrintable(asked));
            for (const char* t : {"anot", "Cad_cx", "Caixa"})
                QCOMPARE(shared[t], sharedBefore[t]);
            QVERIFY(shared["anot"] != sharedAfter["anot"]);
        } else {
            // Another event's restore neither mentions the notes in its question nor changes any
            // shared table.
            QVERIFY(!asked.contains("Anotações"));
            QCOMPARE(shared, sharedAfter);
        }
        QCOMPARE(app.session.bingoRecord->text("TITULO"), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        QCOMPARE(int(app.session.cardModel), 20);
        QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    void restoreWithoutArchive()
    {
        App app;
        QTemporaryDir out;
        {
            BackupRestoreWindow w(app.session);
            test::find<QRadioButton>(&w, "restoreChoice")->setChecked(true);
            w.show();
            // Lists an empty folder: the No answer must cancel, and the later Yes finds nothing to
            // restore.
            w.listArchives(out.path());
            app.services.dialogs.answers = {No};
            w.restoreArchive();
            QCOMPARE(app.services.dialogs.shown.last().text,
                     QStringLiteral("Restauração cancelada. Preferencialmente, feche o programa e reabra!"));
            app.services.dialogs.answers = {Yes};
            w.restoreArchive();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Não há arquivo backup a ser restaurado, na local informado."));
        }
        // An archive without entries: the bare end-of-directory record.
        const QString empty = QDir(out.path()).filePath("BackupBingo5.zip");
        // An archive holding only the bare end-of-directory record, with no entries to restore.
        writeFile(empty, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
        restoreThroughWindow(app, empty);
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Não há arquivos no zip no meio informado!"));
    }
};

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
