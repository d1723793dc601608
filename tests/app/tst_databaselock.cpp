// The program keeps its lock on a database it holds, whatever else it does with the folder.
// A file's POSIX locks belong to the process and go with the close of any of its descriptors:
// one look at the file by a descriptor of ours would leave the next program that opens and closes
// it (sqlite3, a second copy of the program writing a record) as the last one, and that program
// deletes the live WAL. Each row runs one of the program's paths over a held database in a child
// process; the test, another process, then opens and closes the file as sqlite3 does, asks the
// lock with F_GETLK, lets the child commit once more and kills it as a power cut would.

#include "app/manager/backup.h"
#include "app/manager/events.h"
#include "app/manager/printpackage.h"
#include "app/session.h"
#include "cards/cardbank.h"
#include "platform/storage/database.h"
#include "printmodule/package.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace orb;
using namespace orb::platform;
using namespace orb::test;

namespace {

constexpr const char* ChildVariable = "ORB_LOCK_CHILD";

// What the program does with a database its own connection holds.
void takePath(const QString& path, app::Session& session, const QString& folder)
{
    Database& db = *session.eventDatabase;
    const QString file = db.filePath();
    if (path == QLatin1String("inspecao")) {
        inspectDatabaseFile(file);
    } else if (path == QLatin1String("evento-padrao")) {
        app::connectEvent(session, QString());
    } else if (path == QLatin1String("segunda-conexao")) {
        Database other(QStringLiteral("outra"));
        other.setFolder(folder);
        other.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        other.close();
    } else if (path == QLatin1String("backup") || path == QLatin1String("restauracao")) {
        app::EventBackup backup(db, folder, folder);
        backup.writeArchive(app::backupFileList(folder));
        if (path == QLatin1String("restauracao"))
            app::restoreEvent(db, folder, folder, backup.archivePath());
    } else if (path == QLatin1String("pacote")) {
        const QString out = QDir(folder).filePath(QStringLiteral("tmp/pacote"));
        QDir().mkpath(out);
        const QString module = QDir(folder).filePath(QStringLiteral("tmp/prelora"));
        QFile m(module);
        m.open(QIODevice::WriteOnly);
        m.write("#!/bin/sh\n");
        m.close();
        app::PrintPackage package(db, 20);
        package.moduleProgram = module;
        package.runnableCheck = [](const QString&) { return true; };
        package.build(out, [](const Notice& n) { return n.defaultButton; });
    } else if (path == QLatin1String("copia-de-seguranca")) {
        cards::CardBank(db, 20).ensureSafetyCopy();
    } else if (path == QLatin1String("modulo")) {
        printmodule::packageProblem(folder);
    }
}

void mark(Database& db, int n)
{
    db.exec(QStringLiteral("INSERT INTO trava (n) VALUES (?)"), {n});
}

// The child: holds the folder's database as the manager does, writes, takes the path, and on
// each line it reads commits one row more.
int holdAndWrite(const QString& folder, const QString& path)
{
    TestServices services;
    app::Session session;
    app::Session::connectDatabase(session.programDatabase, folder);
    app::Session::connectDatabase(session.eventDatabase, folder);
    Database& db = *session.eventDatabase;
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS trava (n INTEGER)"));
    mark(db, 1);
    session.programDatabase->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    takePath(path, session, folder);
    std::printf("pronto\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        mark(*session.eventDatabase, std::stoi(line));
        std::printf("gravado %s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// The pid of a process other than this one that holds a lock on SQLite's lock bytes, or 0.
pid_t lockHolder(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return 0;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    const bool asked = ::fcntl(fd, F_GETLK, &lock) == 0;
    ::close(fd);
    return asked && lock.l_type != F_UNLCK ? lock.l_pid : 0;
}

bool waitForLine(QProcess& child, const QByteArray& line)
{
    QByteArray seen;
    while (!seen.contains(line)) {
        if (!child.waitForReadyRead(60000))
            return false;
        seen += child.readAllStandardOutput();
    }
    return true;
}

} // namespace

class TestDatabaseLock : public QObject {
    Q_OBJECT

private slots:
    void lockHeldThroughEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("inspecting the file") << QStringLiteral("inspecao");
        QTest::newRow("connecting the default event") << QStringLiteral("evento-padrao");
        QTest::newRow("a second connection and its journal check") << QStringLiteral("segunda-conexao");
        QTest::newRow("a backup") << QStringLiteral("backup");
        QTest::newRow("a backup restored") << QStringLiteral("restauracao");
        QTest::newRow("the print package") << QStringLiteral("pacote");
        QTest::newRow("the card bank's safety copy") << QStringLiteral("copia-de-seguranca");
        QTest::newRow("the print module's package check") << QStringLiteral("modulo");
    }

    void lockHeldThroughEveryPath()
    {
        QFETCH(QString, path);
        TestServices services;
        ProgramFolder folder;
        const QString file = folder.file(QStringLiteral("bingo.db"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), folder.path() + QLatin1Char('\n') + path);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const auto endChild = qScopeGuard([&child] {
            child.kill();
            child.waitForFinished();
        });
        QVERIFY2(waitForLine(child, "pronto"), "the child did not take the path");

        // Another program opens and closes the file, as sqlite3 does.
        QProcess reader;
        reader.start(QStringLiteral("sqlite3"), {file, QStringLiteral("SELECT count(*) FROM trava;")});
        QVERIFY(finishProcess(reader));
        QCOMPARE(reader.exitCode(), 0);
        QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray("1"));

        QVERIFY2(QFileInfo::exists(file + QStringLiteral("-wal")), "the live WAL was deleted");
        QCOMPARE(lockHolder(file), pid_t(child.processId()));

        child.write("2\n");
        QVERIFY(waitForLine(child, "gravado 2"));
        child.kill();   // a power cut: nothing closes
        QVERIFY(child.waitForFinished());

        Database db(QStringLiteral("depois"));
        db.setFolder(folder.path());
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(n) FROM trava")).toString(), QStringLiteral("1,2"));
    }
};

int main(int argc, char** argv)
{
    const QString child = qEnvironmentVariable(ChildVariable);
    if (!child.isEmpty()) {
        QGuiApplication app(argc, argv);
        const QStringList parts = child.split(QLatin1Char('\n'));
        return holdAndWrite(parts.value(0), parts.value(1));
    }
    QGuiApplication app(argc, argv);
    TestDatabaseLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databaselock.moc"
