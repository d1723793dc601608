// A disk that fills up in the middle of the night: the program folder on a small file system
// made by the test (a size-limited tmpfs), filled to its last byte while a game and a card
// generation run. Every failed write is told in Portuguese naming the file, nothing the screen
// showed as done is lost, the game goes on once space is freed, and what a kill leaves after
// the failed write reopens as the state the screen showed.

#include "drawfixture.h"
#include "app/programfolder.h"
#include "cards/cardbank.h"
#include "draw/rounds.h"
#include "draw/validation.h"
#include "draw/verification.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using orb::test::texts;

namespace {

// A size-limited tmpfs on a folder of its own, unmounted when it goes.
class SmallDisk {
public:
    SmallDisk()
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=24m"), QStringLiteral("tmpfs"), m_dir.path()});
        m_mounted = test::finishProcess(mount) && mount.exitCode() == 0;
        m_error = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filler() const { return QDir(m_dir.path()).filePath(QStringLiteral("enchimento")); }

    // Writes one file until the file system has no byte left.
    void fill() const
    {
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        QVERIFY(fd >= 0);
        std::vector<char> block(1 << 20, 'x');
        for (size_t chunk = block.size(); chunk >= 1;) {
            if (::write(fd, block.data(), chunk) <= 0)
                chunk /= 2;
        }
        ::close(fd);
    }
    void free() const { QFile::remove(filler()); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

// The program folder on the small disk, with an event of 400 prepared cards.
struct Night {
    std::unique_ptr<test::TestServices> services = std::make_unique<test::TestServices>();
    QByteArray previousHome = qgetenv("ORBALUME_HOME");
    app::Session session;
    app::Session* bingo = nullptr;
    Database* db = nullptr;

    explicit Night(const QString& folder)
    {
        qputenv("ORBALUME_HOME", QFile::encodeName(folder));
        QString error;
        if (!app::installProgramFolder(folder, &error))
            qWarning() << error;
        app::Session::connectDatabase(session.eventDatabase, folder);
        db = session.eventDatabase;
        test::makeBank(*db, 20, 400, 400);
        bingo = &session;
        bingo->bingoRecord->open();
        bingo->activateRecordModel();
        bingo->preparedTotal = QStringLiteral("400");
        services->settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
    ~Night()
    {
        session.eventDatabase->close();
        session.programDatabase->close();
        qputenv("ORBALUME_HOME", previousHome);
    }
    // Everything committed moved into the file and the log emptied: the next write needs new space.
    void settle() { db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }
};

QStringList cardScores(Database& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela,PONTOS,Pontos_Total_Maior,Pontos_Total_Menor FROM cartelas ORDER BY Cartela"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1,%2,%3,%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                 q.value(3).toString());
    return out;
}

// What a kill leaves at this moment, reopened: the journal replayed into the cards.
QStringList afterAKill(Database& db, const QString& where)
{
    QDir(where).removeRecursively();
    QDir().mkpath(where);
    snapshotTo(db, QDir(where).filePath(QStringLiteral("bingo.db")));
    Database reopened(QStringLiteral("reaberto"));
    reopened.setFolder(where);
    recoverJournal(reopened);
    return cardScores(reopened);
}

QString joined(const QList<Notice>& notices)
{
    return texts(notices).join(QLatin1Char('\n'));
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void gameGoesOnAfterTheDiskFills()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (mount -t tmpfs: %1)").arg(disk.error())));
        QTemporaryDir elsewhere;
        {
            Night night(disk.path());
            Verification v(*night.bingo, *night.db);
            v.readCardCounts();
            v.prepareShow(false);
            v.chooseChance(1);
            v.chooseCondition(2);
            QVERIFY(v.startOrZero([](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); }).done);
            for (const char* n : {"5", "17", "33"})
                QVERIFY(v.callNumber(QString::fromLatin1(n)).done);
            v.writePending();
            night.settle();
            const QStringList shown = cardScores(*night.db);

            disk.fill();
            const Outcome failed = v.callNumber(QStringLiteral("48"));
            QVERIFY(!failed.done);
            const QString told = joined(failed.notices);
            QVERIFY2(told.contains(QStringLiteral("Não há espaço em disco")), qPrintable(told));
            QVERIFY2(told.contains(QDir::toNativeSeparators(night.db->filePath())), qPrintable(told));
            // The screen shows the three numbers it had, and a kill now finds exactly them.
            QCOMPARE(v.view().calledCount, QStringLiteral("3"));
            QCOMPARE(afterAKill(*night.db, elsewhere.filePath(QStringLiteral("morto1"))), shown);

            disk.free();
            QVERIFY(v.callNumber(QStringLiteral("48")).done);
            QVERIFY(v.callNumber(QStringLiteral("61")).done);
            QCOMPARE(v.view().calledCount, QStringLiteral("5"));
            // A kill after the game went on: the journal brings the cards to the five numbers.
            const QStringList killed = afterAKill(*night.db, elsewhere.filePath(QStringLiteral("morto2")));
            v.writePending();
            QCOMPARE(killed, cardScores(*night.db));
            QVERIFY(killed != shown);
        }
    }

    // A validation on a full disk says so, not that the typing was wrong, and writes nothing.
    void validationSaysTheDiskIsFull()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (mount -t tmpfs: %1)").arg(disk.error())));
        Night night(disk.path());
        Validation v(*night.bingo, *night.db);
        v.activeTitle();
        QVERIFY(v.check(QStringLiteral("1-300")).done);
        night.settle();
        disk.fill();
        const ValidationOutcome failed = v.write(1, false, {});
        disk.free();
        QVERIFY(!failed.done);
        QCOMPARE(texts(failed.notices),
                 QStringList{"Não há espaço em disco: a validação não foi gravada. Libere espaço no disco e tente de novo."});
        QCOMPARE(night.db->scalar(QStringLiteral("SELECT count(*) FROM cartelas WHERE Validado='Sim'")).toInt(), 0);
    }

    void generationStopsAndResumesOnAFullDisk()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (mount -t tmpfs: %1)").arg(disk.error())));
        Night night(disk.path());
        night.db->exec(QStringLiteral("DELETE FROM cartelas"));
        night.settle();
        cards::CardBank bank(*night.db, 20);
        QCOMPARE(bank.generate(1, 100, 1, {}).made, 100);
        night.settle();

        disk.fill();
        const cards::GenerationResult r = bank.generate(1, 20000, 1, {});
        QCOMPARE(r.outcome, cards::RunOutcome::Failed);
        const QString told = joined(r.notices);
        QVERIFY2(told.contains(QStringLiteral("Não há espaço em disco")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(night.db->filePath())), qPrintable(told));
        // What the run reported written is there, and no more.
        const int afterFailure = night.db->scalar(QStringLiteral("SELECT count(*) FROM cartelas")).toInt();
        QCOMPARE(afterFailure, 100 + r.made);

        disk.free();
        const cards::GenerationResult more = bank.generate(1, 200, 1, {});
        QCOMPARE(more.outcome, cards::RunOutcome::Completed);
        QCOMPARE(night.db->scalar(QStringLiteral("SELECT count(*) FROM cartelas")).toInt(), afterFailure + 200);
        QCOMPARE(night.db->scalar(QStringLiteral("SELECT max(Cartela) FROM cartelas")).toInt(), afterFailure + 200);
        QCOMPARE(night.db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
