// Reliability of backup and restore when the program dies mid-way. A child process restores
// (or backs up) a large event and is killed with SIGKILL at a random moment of the work; the
// parent then checks the event: PRAGMA integrity_check, and whether it holds all the old rows
// or all the new ones (never a mix), and that an archive left in the program folder is whole.
//
//   bench_event_kill [rounds=20] [cards=60000]

#include "app/manager/backup.h"
#include "app/programfolder.h"
#include "platform/storage/database.h"
#include "platform/zip/zipfile.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>

using namespace orb::platform;
using namespace orb::app;


using namespace orb;

namespace {

// Child side, run as `--child MODE ARCHIVE`. It prints START once the database is open, then after
// the work prints COPY (restore only) and WORK lines, which runChild parses. It exits with 0 on
// success and 1 otherwise.
int childMain(const QString& mode, const QString& archive)
{
    Database db(QStringLiteral("BingoVx"));
    db.setFolder(programFolder());
    db.open();
    // The flush is needed because stdout is a pipe and so fully buffered. Without it the parent
    // would not see START until the child exits, and could not time its kill.
    std::printf("START\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    bool ok = false;
    if (mode == QLatin1String("restore")) {
        // The last step reported before the tables are replaced marks the start of the transaction.
        qint64 lastStep = 0;
        // The callback overwrites lastStep on each progress call, so after the call it holds the
        // elapsed time of the last one. It stays 0 if the callback never runs.
        ok = restoreEvent(db, programFolder(), programFolder(), archive, [&] { lastStep = t.elapsed(); }).status
            == RestoreStatus::Restored;
        // COPY is printed whether or not the restore succeeded.
        std::printf("COPY %lld\n", static_cast<long long>(lastStep));
    } else {
        EventBackup b(db, programFolder(), programFolder());
        ok = b.writeArchive(backupFileList(programFolder())).done;
    }
    // WORK carries the elapsed milliseconds and 1 or 0 for success.
    std::printf("WORK %lld %d\n", static_cast<long long>(t.elapsed()), ok ? 1 : 0);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// One snapshot of the event, which classify compares against the old and new counts taken during
// setup.
struct State {
    QString integrity;
    QString titulo;
    int cards = 0;
    int sellers = 0;
};

// Opens a separate connection after the child has exited or been killed, so it sees what the child
// left on disk.
State readState()
{
    Database db(QStringLiteral("check"));
    db.setFolder(programFolder());
    State s;
    // An undamaged database answers the single value "ok"; classify calls anything else corrupt,
    // whatever the counts.
    s.integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    s.titulo = db.scalar(QStringLiteral("SELECT TITULO FROM identifica")).toString();
    s.cards = db.scalar(QStringLiteral("SELECT count(*) FROM cartelas")).toInt();
    s.sellers = db.scalar(QStringLiteral("SELECT count(*) FROM cadVendedor")).toInt();
    return s;
}

// Runs the child; kills it `fraction` of the way through its work (negative: never).
// Returns the work time the child reported, or -1 when killed.
qint64 g_copyStart = -1;

// When unkilled, it waits without a timeout and reads the child's whole output. A COPY line also
// overwrites g_copyStart, so the global holds the value from the latest unkilled restore.
qint64 runChild(const QString& mode, const QString& archive, double fraction, qint64 expectedMs)
{
    QProcess p;
    p.setProgram(QGuiApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--child"), mode, archive});
    p.start();
    p.waitForStarted();
    // Waits for the START line, or for the child to exit first, so the kill delay is measured from
    // the start of the work and not from process startup.
    while (!p.canReadLine() && p.state() == QProcess::Running)
        p.waitForReadyRead(50);
    p.readLine(); // START
    if (fraction >= 0) {
        // Example: fraction 0.5 and expectedMs 4000 give 2,000,000 µs, so SIGKILL lands about 2 s
        // after START.
        QThread::usleep(static_cast<unsigned long>(fraction * expectedMs * 1000.0));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        return -1;
    }
    // Passing -1 removes the default 30 s limit, which a large restore or backup could exceed.
    p.waitForFinished(-1);
    qint64 work = -1;
    // trimmed() strips any trailing "\r" so "WORK" and the numbers compare and parse cleanly.
    for (const QByteArray& line : p.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() >= 2 && parts.at(0) == "WORK")
            work = parts.at(1).toLongLong();
        if (parts.size() >= 2 && parts.at(0) == "COPY")
            g_copyStart = parts.at(1).toLongLong();
    }
    return work;
}

// True only when the zip opens, every entry extracts into a temporary folder, and there is at
// least one entry; an archive with no entries counts as not whole.
bool archiveWhole(const QString& path)
{
    ZipReader r;
    if (!r.open(path))
        return false;
    QTemporaryDir tmp;
    for (int i = 0; i < r.entries().size(); ++i)
        if (!r.extract(i, QDir(tmp.path()).filePath(QStringLiteral("e%1").arg(i))))
            return false;
    return !r.entries().isEmpty();
}

} // namespace

// One executable plays both roles. As parent it builds an old and a new archive, times unkilled
// runs, then kills children. It returns 1 if setup fails, 2 if any run leaves a corrupt or mixed
// event, and 0 otherwise.
int main(int argc, char** argv)
{
    // The installation paints a few pictures, which needs a GUI application (no display).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // This check must come first: for a child, args.at(1) is "--child" and would otherwise be read
    // as the round count.
    if (args.size() >= 4 && args.at(1) == QLatin1String("--child"))
        return childMain(args.at(2), args.at(3));

    const int rounds = args.size() > 1 ? args.at(1).toInt() : 20;
    const int cards = args.size() > 2 ? args.at(2).toInt() : 60000;
    QTemporaryDir home;
    // Set before any child starts, so every child inherits the variable through QProcess's default
    // environment.
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    QString error;
    if (!installProgramFolder(home.path(), &error)) {
        std::fprintf(stderr, "install failed: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir work;
    const QString oldArchive = QDir(work.path()).filePath(QStringLiteral("BackupBingoOld.zip"));
    const QString newArchive = QDir(work.path()).filePath(QStringLiteral("BackupBingoNew.zip"));
    const QString programArchive = QDir(home.path()).filePath(QString::fromLatin1(BackupArchiveName));
    int oldCards = 0;
    int newCards = 0;
    {
        Database db(QStringLiteral("setup"));
        db.setFolder(home.path());
        // A large card bank: copies of the shipped cards under new numbers.
        {
            Transaction tx(db);
            QStringList grid, grid2;
            for (int k = 1; k <= 20; ++k) {
                grid << QStringLiteral("A%1").arg(k);
                grid2 << QStringLiteral("A%1C2").arg(k);
            }
            // The recursive CTE yields v = 1..cards. Crossed with one existing row, each v becomes
            // a card numbered v + 1000 with a six-digit barcode. Both grid column sets take the
            // A1..A20 values. Example: cards 60000 adds cards 1001 to 61000.
            db.exec(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM n WHERE v < ?) "
                                   "INSERT INTO cartelas (Cartela, %1, PONTOS, %2, PONTOS_C2, PONTOS_C3, Codigo_cab, "
                                   "Identifica, Cod_barra, Pontos_Total_Maior, Pontos_Total_Menor) "
                                   "SELECT v + 1000, %1, 0, %1, 0, 0, 1, 'Comprador', printf('%06d', v + 1000), 0, 0 "
                                   "FROM n, (SELECT * FROM cartelas LIMIT 1)")
                        .arg(grid.join(QLatin1Char(',')), grid2.join(QLatin1Char(','))),
                    {cards});
            tx.commit();
        }
        // The new state, saved as an archive.
        db.exec(QStringLiteral("UPDATE identifica SET TITULO='NOVO'"));
        db.exec(QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome) VALUES (1, 'Novo')"));
        newCards = db.scalar(QStringLiteral("SELECT count(*) FROM cartelas")).toInt();
        EventBackup b(db, home.path(), home.path());
        // The new archive is moved out of the program folder, so the next writeArchive creates a
        // fresh file there.
        if (!b.writeArchive(backupFileList(home.path())).done || !QFile::rename(programArchive, newArchive))
            return 1;
        // The old state, also saved, to return to before each round.
        db.exec(QStringLiteral("UPDATE identifica SET TITULO='ANTIGO'"));
        db.exec(QStringLiteral("DELETE FROM cadVendedor"));
        // Removing every third card makes the old count differ from the new one, so classify can
        // tell the two states apart by count as well as by title and sellers.
        db.exec(QStringLiteral("DELETE FROM cartelas WHERE Cartela % 3 = 0"));
        oldCards = db.scalar(QStringLiteral("SELECT count(*) FROM cartelas")).toInt();
        if (!b.writeArchive(backupFileList(home.path())).done || !QFile::copy(programArchive, oldArchive))
            return 1;
        db.close();
    }
    // Any state that is neither exactly old nor exactly new is reported as "mixed".
    auto classify = [&](const State& s) -> QString {
        if (s.integrity != QLatin1String("ok"))
            return QStringLiteral("corrupt");
        if (s.titulo == QLatin1String("ANTIGO") && s.cards == oldCards && s.sellers == 0)
            return QStringLiteral("old");
        if (s.titulo == QLatin1String("NOVO") && s.cards == newCards && s.sellers == 1)
            return QStringLiteral("new");
        return QStringLiteral("mixed");
    };

    // This unkilled restore sets the timing baseline and copyStart, and checks that the new
    // archive restores correctly at all.
    const qint64 restoreMs = runChild(QStringLiteral("restore"), newArchive, -1, 0);
    const qint64 copyStart = g_copyStart;
    if (classify(readState()) != QLatin1String("new"))
        return 1;
    // Returns to the old state, so the timed backup archives the same data the kill rounds will
    // use.
    runChild(QStringLiteral("restore"), oldArchive, -1, 0);
    const qint64 backupMs = runChild(QStringLiteral("backup"), QString(), -1, 0);
    std::printf("event: %d cards old, %d new; bingo.db %.1f MB; archive %.1f MB\n", oldCards, newCards,
                QFileInfo(QDir(home.path()).filePath(QStringLiteral("bingo.db"))).size() / 1048576.0,
                QFileInfo(newArchive).size() / 1048576.0);
    std::printf("unkilled: restore %lld ms (checks and extraction %lld ms, then the table copy in one transaction), "
                "backup %lld ms\n", static_cast<long long>(restoreMs), static_cast<long long>(copyStart),
                static_cast<long long>(backupMs));

    // A fixed seed makes the kill points repeat from run to run.
    QRandomGenerator rnd(20260115);
    QMap<QString, int> restoreOutcomes;
    int inCopy = 0;
    for (int i = 0; i < rounds; ++i) {
        runChild(QStringLiteral("restore"), oldArchive, -1, 0);
        // f falls in [0.02, 0.98), so no kill lands right at the start or the end.
        const double f = 0.02 + 0.96 * rnd.generateDouble();
        // Estimated from the unkilled timings. Example: restoreMs 5000, copyStart 3000 and f 0.7
        // give 3500 ≥ 3000, so the round counts as killed during the copy.
        if (f * restoreMs >= copyStart)
            ++inCopy;
        // Each round restores the new archive over the old state; a kill may only leave one of the
        // two.
        runChild(QStringLiteral("restore"), newArchive, f, restoreMs);
        ++restoreOutcomes[classify(readState())];
    }
    runChild(QStringLiteral("restore"), oldArchive, -1, 0);
    QFile::remove(programArchive);
    // A whole old archive is put in the program folder, so archiveWhole can check that a killed
    // backup leaves it readable.
    QFile::copy(oldArchive, programArchive);
    QMap<QString, int> backupOutcomes;
    int archivesWhole = 0;
    for (int i = 0; i < rounds; ++i) {
        const double f = 0.02 + 0.96 * rnd.generateDouble();
        runChild(QStringLiteral("backup"), QString(), f, backupMs);
        // A backup does not change the event, so every round is expected to classify as "old".
        ++backupOutcomes[classify(readState())];
        if (archiveWhole(programArchive))
            ++archivesWhole;
    }
    // Counts files matching the archive name with a suffix in the home folder, and folders under
    // tmp, that killed runs left behind.
    QStringList leftovers = QDir(home.path()).entryList({QStringLiteral("BackupBingo5.zip.*")}, QDir::Files);
    QStringList sideFolders = QDir(QDir(home.path()).filePath(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    auto show = [](const QMap<QString, int>& m) {
        QStringList parts;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        return parts.join(QStringLiteral(", "));
    };
    std::printf("restore killed %d times at 2-98%% of its work (%d of them during the table copy): %s\n", rounds, inCopy,
                qPrintable(show(restoreOutcomes)));
    std::printf("backup killed %d times at 2-98%% of its work: event %s; archive in program folder whole %d/%d\n",
                rounds, qPrintable(show(backupOutcomes)), archivesWhole, rounds);
    std::printf("left behind: %lld partial archive file(s), %lld side folder(s) under tmp/\n",
                static_cast<long long>(leftovers.size()), static_cast<long long>(sideFolders.size()));
    // Only corrupt or mixed outcomes fail the run; archives that are not whole and leftover files
    // are reported but do not affect the exit status.
    return (restoreOutcomes.value(QStringLiteral("corrupt")) + restoreOutcomes.value(QStringLiteral("mixed"))
            + backupOutcomes.value(QStringLiteral("corrupt")) + backupOutcomes.value(QStringLiteral("mixed"))) == 0
        ? 0 : 2;
}
