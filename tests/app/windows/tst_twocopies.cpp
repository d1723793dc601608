// The program and other programs on one program folder. A copy of the program runs in a
// child process (this executable with "--copia"): it starts as the program does, restores a
// backup into the default event through the backup window after looking for the archive with
// the file chooser, and posts. Another process reads the file in between, as the sqlite3 tool
// or a second copy would; the copy is then killed with SIGKILL. What it reported as saved
// must be on disk. While it runs, a second start on the same folder is refused.

#include "app/manager/backup.h"
#include "app/manager/windows/backuprestorewindow.h"
#include "app/manager/windows/eventwindows.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/realservices.h"
#include "windowsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <string>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QString hear()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    return QString::fromStdString(line);
}

// The copy of the program, driven line by line through its standard input.
int copyMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::TestServices services;
    registerEventWindows();
    const StartedManager started = startManager(app, false);
    if (started.refused) {
        say("REFUSED");
        return 2;
    }
    say("STARTED");
    const QString command = hear();
    if (!command.startsWith(QLatin1String("RESTORE ")))
        return 3;
    const QString archive = command.mid(8);
    {
        BackupRestoreWindow w(*started.session);
        test::find<QRadioButton>(&w, "restoreChoice")->setChecked(true);
        w.show();
        // The operator first looks for the archive in the program folder.
        auto chooser = widgets::fileDialog(&w, QStringLiteral("Arquivo backup a ser usado..."), programFolder(),
                                           QStringLiteral("Backup (BackupBingo*.zip)"), QFileDialog::ExistingFile);
        auto* model = chooser->findChild<QFileSystemModel*>();
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        chooser->show();
        loaded.wait(5000);
        QTest::qWait(300); // icons and types come after the listing
        chooser->close();
        w.listArchives(QFileInfo(archive).absolutePath(), archive);
        services.dialogs.answers = {Yes};
        w.restoreArchive();
        if (!services.dialogs.lastText().startsWith(QStringLiteral("Arquivos do Backup foram extraídos com sucesso"))) {
            std::fprintf(stderr, "%s\n", qPrintable(services.dialogs.texts().join(QLatin1Char('|'))));
            return 4;
        }
    }
    Dataset* record = started.session->bingoRecord;
    Dataset notes(started.session->programDatabase);
    notes.setTable(tables::anot());
    notes.open();
    auto post = [&](const char* field, const char* value, const char* note) {
        record->edit();
        record->setValue(QString::fromLatin1(field), QString::fromLatin1(value));
        record->post();
        notes.edit();
        notes.setValue(QStringLiteral("Notas"), QString::fromLatin1(note));
        notes.post();
    };
    post("TITULO", "GRAVADO DEPOIS DA RESTAURACAO", "nota depois da restauracao");
    say("POSTED");
    if (hear() != QLatin1String("AGAIN"))
        return 5;
    post("Local", "GRAVADO DEPOIS DO OUTRO PROGRAMA", "nota depois do outro programa");
    say("POSTED AGAIN");
    while (!hear().isNull()) {
    }
    return 0;
}

// Another program: a fresh connection that reads and closes, as the sqlite3 tool does.
int readMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    int rc = 1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("bingo.db")));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT i.TITULO, i.Local, i.Serie, a.Notas, (SELECT integrity_check FROM "
                                      "pragma_integrity_check) FROM identifica i, anot a"))
                && q.next()) {
                for (int i = 0; i < 5; ++i)
                    std::printf("%s\n", q.value(i).toString().toUtf8().constData());
                rc = 0;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    return rc;
}

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT

    static bool waitForLine(QProcess& p, const QByteArray& expected)
    {
        // No deadline of its own: a busy machine may take long, CTest's time limit still holds.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning && !p.canReadLine()) {
                qWarning() << "copy ended with" << p.exitCode() << p.readAllStandardError().right(2000);
                return false;
            }
        const QByteArray line = p.readLine().trimmed();
        if (line != expected)
            qWarning() << "copy said" << line << "instead of" << expected << p.readAllStandardError();
        return line == expected;
    }

    // TITULO, Local, Serie, the note and the integrity check, read by another process.
    static QStringList readByAnotherProgram(const QString& folder)
    {
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ler"), folder});
        if (!test::finishProcess(reader) || reader.exitCode() != 0)
            return {QStringLiteral("<leitura falhou>")};
        return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void restoreThenPostSurvivesAnotherProgramAndAKill()
    {
        test::TestServices services;
        test::ProgramFolder folder;
        QTemporaryDir out;
        {
            Database db(QStringLiteral("BingoVx"));
            db.setFolder(folder.path());
            db.exec("UPDATE identifica SET Serie='DO BACKUP', Local='LOCAL DO BACKUP'");
            EventBackup backup(db, folder.path(), folder.path());
            QVERIFY(backup.writeArchive(backupFileList(folder.path())).done);
            QVERIFY(backup.copyTo(out.path()).done);
            db.exec("UPDATE identifica SET Serie='ANTES'");
        }
        const QString archive = QDir(out.path()).filePath("BackupBingo5.zip");
        // A restore killed midway left its side folder behind.
        const QString leftover = folder.file("tmp/restauracao-Ab12Cd");
        QVERIFY(QDir().mkpath(leftover));
        QFile(QDir(leftover).filePath("bingo.db")).open(QIODevice::WriteOnly);

        QProcess copy;
        copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--copia")});
        QVERIFY(waitForLine(copy, "STARTED"));
        QVERIFY2(!QFileInfo::exists(leftover), "start-up clears what a killed restore left");

        // A second copy on the same folder says so and ends before it opens anything.
        const StartedManager second = startManager(*qApp, false);
        QVERIFY(second.refused);
        QVERIFY(!second.mainWindow && !second.session);
        QCOMPARE(services.dialogs.lastText(), programAlreadyOpenText(folder.path()));

        copy.write(QStringLiteral("RESTORE %1\n").arg(archive).toUtf8());
        QVERIFY(waitForLine(copy, "POSTED"));
        QCOMPARE(readByAnotherProgram(folder.path()),
                 (QStringList{"GRAVADO DEPOIS DA RESTAURACAO", "LOCAL DO BACKUP", "DO BACKUP",
                              "nota depois da restauracao", "ok"}));

        // After the other program has come and gone, the copy saves again and is killed.
        copy.write("AGAIN\n");
        QVERIFY(waitForLine(copy, "POSTED AGAIN"));
        copy.kill();
        test::finishProcess(copy);
        QCOMPARE(readByAnotherProgram(folder.path()),
                 (QStringList{"GRAVADO DEPOIS DA RESTAURACAO", "GRAVADO DEPOIS DO OUTRO PROGRAMA", "DO BACKUP",
                              "nota depois do outro programa", "ok"}));
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--copia") == 0)
        return copyMain(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--ler") == 0)
        return readMain(argc, argv);
    QApplication app(argc, argv);
    TestTwoCopies t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_twocopies.moc"
