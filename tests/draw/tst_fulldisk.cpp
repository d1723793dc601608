// A disk that fills up in the middle of the night: the program folder on a small file system
// made by the test (a size-limited tmpfs), filled to its last byte while a game and a card
// generation run. Every failed write is told in Portuguese naming the file, nothing the screen
// showed as done is lost, the game goes on once space is freed, and what a kill leaves after
// the failed write reopens as the state the screen showed.

#include "drawfixture.h"
#include "app/programfolder.h"
#include "cards/cardbank.h"
#include "draw/balldraw.h"
#include "draw/rounds.h"
#include "draw/validation.h"
#include "draw/verification.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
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

// Another program holding the file with a write of its own, as long as it lives.
class OtherWriter {
public:
    explicit OtherWriter(const QString& file)
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        holder.setDatabaseName(file);
        QVERIFY(holder.open());
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    ~OtherWriter()
    {
        {
            QSqlDatabase holder = QSqlDatabase::database(m_name, false);
            QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

private:
    const QString m_name = QStringLiteral("outroPrograma");
};

// Steps a drawn ball until it stops; returns what the steps said.
QList<Notice> land(BallDraw& d)
{
    QList<Notice> said;
    for (int i = 0; i < 10 && d.view().fallInterval != 0; ++i)
        said << d.fallStep().notices;
    return said;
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

    // A ball the database refuses, drawn by the globe (alone or linked to the verification) or
    // typed, says as a validation does what did not happen and what to do; the engine's words
    // and the file wait behind the details. Nothing changed: the screen, the record and what a
    // kill leaves are as before the ball, and once the cause is gone the ball goes in.
    void refusedBallSaysItWasNotDrawn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("told");
        const QString busy = QStringLiteral("O banco de dados está em uso por outro programa: a pedra não foi %1 e nada mudou. "
                                            "Feche o outro programa e %2 a pedra de novo.");
        const QString full = QStringLiteral("Não há espaço em disco: a pedra não foi %1 e nada mudou. Libere espaço no disco e "
                                            "%2 a pedra de novo.");
        for (const char* kind : {"drawn", "drawn linked", "typed"}) {
            const bool typed = QByteArray(kind) == "typed";
            const QString undone = typed ? QStringLiteral("registrada") : QStringLiteral("sorteada");
            const QString again = typed ? QStringLiteral("registre") : QStringLiteral("sorteie");
            QTest::addRow("%s, database in use", kind) << QString::fromLatin1(kind) << false << busy.arg(undone, again);
            QTest::addRow("%s, disk full", kind) << QString::fromLatin1(kind) << true << full.arg(undone, again);
        }
    }
    void refusedBallSaysItWasNotDrawn()
    {
        QFETCH(QString, kind);
        QFETCH(bool, full);
        QFETCH(QString, told);
        std::unique_ptr<SmallDisk> disk;
        QTemporaryDir plain;
        if (full) {
            disk = std::make_unique<SmallDisk>();
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here (mount -t tmpfs: %1)").arg(disk->error())));
        }
        QTemporaryDir elsewhere;
        Night night(full ? disk->path() : plain.path());
        night.services->random.secrets = {QByteArray(32, '\x5a')};
        RunningRound round;
        Verification v(*night.bingo, *night.db, kind == QLatin1String("drawn linked") ? &round : nullptr);
        v.readCardCounts();
        v.prepareShow(false);
        BallDraw d(*night.bingo, elsewhere.path(), round);
        const auto answerYes = [](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); };
        if (kind == QLatin1String("drawn linked")) {
            QVERIFY(d.linkOn().showVerification);
            v.chooseChance(1);
            v.chooseCondition(2);
            QVERIFY(d.afterOptions(false).done);
        } else if (kind == QLatin1String("typed")) {
            v.chooseChance(1);
            v.chooseCondition(2);
            QVERIFY(v.startOrZero(answerYes).done);
        }
        // Two balls in, then the third refused.
        const auto ball = [&](const QString& typed) {
            if (kind == QLatin1String("typed"))
                return v.callNumber(typed).notices;
            QList<Notice> said = d.turnKnob(answerYes).notices;
            return said << land(d);
        };
        ball(QStringLiteral("5"));
        ball(QStringLiteral("17"));
        QCOMPARE(kind == QLatin1String("typed") ? v.view().calledNumbers.size() : d.view().drawnBalls.size(), 2);
        if (kind == QLatin1String("drawn linked"))
            QCOMPARE(v.view().calledNumbers.size(), 2);
        v.writePending();
        night.settle();
        const QStringList drawn = d.view().drawnBalls;
        const QStringList called = v.view().calledNumbers;
        const QStringList scores = cardScores(*night.db);
        const int entries = night.db->scalar(QStringLiteral("SELECT count(*) FROM Sorteio_Registro")).toInt();

        QList<Notice> said;
        {
            std::unique_ptr<OtherWriter> other;
            if (full)
                disk->fill();
            else
                other = std::make_unique<OtherWriter>(night.db->filePath());
            said = ball(QStringLiteral("48"));
            QCOMPARE(afterAKill(*night.db, elsewhere.filePath(QStringLiteral("morto"))), scores);
        }
        if (full)
            disk->free();
        QCOMPARE(said.size(), 1);
        showNotice(said.first());
        const ScriptedDialogs::Shown& box = night.services->dialogs.shown.last();
        QCOMPARE(box.text, told);
        QCOMPARE(box.icon, MsgIcon::Error);
        QVERIFY2(box.details.contains(QDir::toNativeSeparators(night.db->filePath())), qPrintable(box.details));
        QVERIFY2(box.details.contains(full ? QStringLiteral("full") : QStringLiteral("locked")), qPrintable(box.details));
        if (kind != QLatin1String("typed")) {
            QCOMPARE(d.view().drawnBalls, drawn);
            QCOMPARE(d.view().drawnCount, QString::number(drawn.size()));
            QVERIFY(!d.view().fallingBallVisible && d.view().fallInterval == 0);
        }
        QCOMPARE(v.view().calledNumbers, called);
        QCOMPARE(night.db->scalar(QStringLiteral("SELECT count(*) FROM Sorteio_Registro")).toInt(), entries);

        QVERIFY(ball(QStringLiteral("48")).isEmpty());
        if (kind == QLatin1String("typed")) {
            QCOMPARE(v.view().calledNumbers, called + QStringList{"48"});
        } else {
            QCOMPARE(d.view().drawnBalls.size(), drawn.size() + 1);
            QCOMPARE(d.view().drawnCount, QString::number(drawn.size() + 1));
        }
        if (kind == QLatin1String("drawn linked"))
            QCOMPARE(v.view().calledNumbers.size(), called.size() + 1);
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
