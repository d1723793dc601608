// Verification figures: loading the prepared cards when the window opens, start/zero, each
// number of a 75-number game with take-backs (scoring, ranking and the committed journal),
// writing the cards after the game and the recovery of a game cut short; peak memory.
//
//   bench_verification [cards=100000] [model=20|25|15] [chances=3] [quina=0]
//   bench_verification kill [rounds=20] [cards=100000]
//
// The kill mode runs a child that registers numbers and kills it with SIGKILL at a random
// moment; the parent recovers the event and checks PRAGMA integrity_check and that the card
// table and the round record equal a reference built from the committed journal.

#include "app/session.h"
#include "app/programfolder.h"
#include "cards/cardmodel.h"
#include "draw/cardstore.h"
#include "draw/rounds.h"
#include "draw/verification.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <numeric>
#include <random>
#include <sys/resource.h>

#include "benchsupport.h"
#include "peakmemory.h"
#include "perfphase.h"

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

// The verification counts the fewest points too, as the operator's setting says by default.
struct BenchServices : bench::BenchServices {
    BenchServices() { settings.values.insert(QStringLiteral("MENOSPONTOS"), 1); }
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// Pages the process has been given so far: on a virtual machine each first touch of a page can
// cost more than the work done on it.
long pageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The CPU the process used, in ms (every thread of it): on a shared machine it tells the work
// from the waiting.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A bank of `cards` prepared cards with all three chances, half of them validated "Ch3". The
// grids come from a pool of 100,000 distinct random grids, each chance picking its own.
void makeBank(Database& db, int modelo, int cards)
{
    const cards::CardModel& m = *cards::CardModel::forModel(modelo);
    const QString t = m.cardTable().quoted();
    std::mt19937 rng(42);
    const int pool = std::min(cards, 100000);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    bench::makeGridPool(db, m, pool, rng);
    QStringList cols, vals;
    for (int c = 1; c <= 3; ++c) {
        for (int s = 1; s <= m.n; ++s) {
            cols << cards::numberField(s, c);
            vals << QStringLiteral("g%1.A%2").arg(c).arg(s);
        }
    }
    db.exec(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM n WHERE v < %1) "
                           "INSERT INTO %2 (Cartela, Cod_barra, Codigo_cab, PONTOS, PONTOS_C2, PONTOS_C3, Pontos_Total_Maior, "
                           "Pontos_Total_Menor, Validado, Valid_tipo, %3) "
                           "SELECT v, printf('%06d', v), 1, 0, 0, 0, 0, 0, CASE WHEN (v & 1)=0 THEN 'Sim' END, "
                           "CASE WHEN (v & 1)=0 THEN 'Ch3' END, %4 FROM n "
                           "JOIN bench_grids g1 ON g1.id = v % %5 JOIN bench_grids g2 ON g2.id = (v*7+3) % %5 "
                           "JOIN bench_grids g3 ON g3.id = (v*13+5) % %5")
                .arg(cards).arg(t, cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))).arg(pool));
    db.exec(QStringLiteral("DROP TABLE bench_grids"));
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB=?, TITULO='BENCH'"), {QStringLiteral("75x%1").arg(modelo)});
    tx.commit();
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

using Session = bench::DrawSession;

// The game: 75 numbers in a random order, with a take-back (and a new registration later)
// of a random called number after every seventh one.
struct Step {
    bool include;
    int number;
};
std::vector<Step> gameSteps(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<int> order(75);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<Step> steps;
    std::vector<int> called;
    std::vector<int> pending(order.begin(), order.end());
    int sinceBack = 0;
    while (!pending.empty()) {
        const int n = pending.front();
        pending.erase(pending.begin());
        steps.push_back({true, n});
        called.push_back(n);
        if (++sinceBack == 7 && pending.size() > 3) {
            sinceBack = 0;
            const size_t k = std::uniform_int_distribution<size_t>(0, called.size() - 1)(rng);
            const int back = called[k];
            called.erase(called.begin() + long(k));
            steps.push_back({false, back});
            pending.insert(pending.begin() + 3, back);
        }
    }
    return steps;
}

int benchMain(int cards, int modelo, int chances, bool quina)
{
    BenchServices svc;
    QTemporaryDir home;
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    QString error;
    if (!app::installProgramFolder(home.path(), &error)) {
        std::fprintf(stderr, "install failed: %s\n", qPrintable(error));
        return 1;
    }
    {
        Database db(QStringLiteral("setup"));
        db.setFolder(home.path());
        QElapsedTimer t;
        t.start();
        makeBank(db, modelo, cards);
        std::printf("bank: %d prepared cards of 75x%d, three chances (%.1f s to build)\n", cards, modelo, t.elapsed() / 1000.0);
        db.close();
    }
    const long before = peakKb();
    Session s(home.path());
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    long faults = pageFaults();
    std::unique_ptr<Verification> c;
    {
        bench::PerfPhase phase("load");
        c = std::make_unique<Verification>(s.bingo, *s.session.eventDatabase);
        c->readCardCounts();
        c->prepareShow(true);
    }
    const double loadMs = ms(t.nsecsElapsed());
    const double loadCpuMs = cpuMs() - cpu;
    const long loadFaults = pageFaults() - faults;
    c->chooseChance(chances);
    c->chooseCondition(2);
    if (quina)
        c->chooseQuina(true);
    t.restart();
    if (!c->startOrZero({}).done)
        return 2;
    const double startMs = ms(t.nsecsElapsed());

    std::vector<double> times, cpuTimes;
    std::vector<long> stepFaults;
    {
        bench::PerfPhase phase("numbers");
        for (const Step& step : gameSteps(7)) {
            const QString n = QString::number(step.number);
            t.restart();
            const double before = cpuMs();
            const long faultsBefore = pageFaults();
            const Outcome o = step.include ? c->callNumber(n) : c->takeBackNumber(n, {});
            times.push_back(ms(t.nsecsElapsed()));
            cpuTimes.push_back(cpuMs() - before);
            stepFaults.push_back(pageFaults() - faultsBefore);
            if (!o.done)
                return 3;
        }
    }
    if (qEnvironmentVariableIsSet("ORB_BENCH_STEPS")) {
        const std::vector<Step> steps = gameSteps(7);
        for (size_t k = 0; k < times.size(); ++k)
            std::printf("    step %zu (%s %d): %.2f ms, CPU %.2f ms, %ld page faults\n", k + 1,
                        steps[k].include ? "call" : "take back", steps[k].number, times[k], cpuTimes[k], stepFaults[k]);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const int changed = c->engine().changedCount();
    t.restart();
    c->writePending();
    const double flushMs = ms(t.nsecsElapsed());
    c.reset();

    // The same game on the engine alone, to tell the scoring from the journal's commit.
    std::vector<double> engineTimes;
    {
        ScoringEngine e(modelo);
        loadPreparedCards(*s.session.eventDatabase, cards::CardModel::forModel(modelo)->cardTable().file(), e);
        e.setOptions(ChanceType(chances), false);
        e.setQuina(quina);
        e.setMenosPontos(true);
        e.zero();
        for (const Step& step : gameSteps(7)) {
            t.restart();
            if (step.include)
                e.include(step.number);
            else
                e.takeBack(step.number);
            engineTimes.push_back(ms(t.nsecsElapsed()));
        }
        std::sort(engineTimes.begin(), engineTimes.end());
    }
    // The same game replayed in one go, as a recovery replays it.
    double replayMs = 0;
    {
        ScoringEngine e(modelo);
        loadPreparedCards(*s.session.eventDatabase, cards::CardModel::forModel(modelo)->cardTable().file(), e);
        e.setOptions(ChanceType(chances), false);
        e.setMenosPontos(true);
        e.zero();
        std::vector<ScoringEngine::Step> game;
        for (const Step& step : gameSteps(7))
            game.push_back({step.include ? ScoringEngine::StepKind::Include : ScoringEngine::StepKind::TakeBack,
                            std::uint8_t(step.number), quina, true});
        t.restart();
        bench::PerfPhase phase("replay");
        e.replay(game);
        replayMs = ms(t.nsecsElapsed());
    }

    // After a kill: the cards as the last write left them, a journal of the whole game ahead.
    Database& db = *s.session.eventDatabase;
    const QString table = cards::CardModel::forModel(modelo)->cardTable().file();
    const int gameRound = RoundStore(db).marker()->codGrav;
    const auto cutShort = [&] {
        db.exec(QStringLiteral("UPDATE Conf_Passo SET COD_GRAV=?, PASSO=0"), {gameRound});
        zeroPreparedCards(db, table, modelo);
    };
    // Reopened: the event's database opens (the journal is only looked at) and the verification
    // window's load takes the journal over; the cards are written later, when the window closes
    // or another reader needs them.
    cutShort();
    t.restart();
    cpu = cpuMs();
    faults = pageFaults();
    int replayed = 0;
    double reopenMs = 0, reopenCpuMs = 0, laterWriteMs = 0;
    long reopenFaults = 0;
    {
        bench::PerfPhase phase("reopen");
        recoverJournalWhenRead(db);
        replayed = int(journalAhead(db)->steps.size());
        Verification reopened(s.bingo, db);
        reopened.readCardCounts();
        reopened.prepareShow(true);
        reopenMs = ms(t.nsecsElapsed());
        reopenCpuMs = cpuMs() - cpu;
        reopenFaults = pageFaults() - faults;
        t.restart();
        reopened.writePending();
        laterWriteMs = ms(t.nsecsElapsed());
    }
    // Recovered and written at once, as a reader of the cards that comes first has it done.
    cutShort();
    t.restart();
    {
        bench::PerfPhase phase("recovery");
        recoverJournal(db);
    }
    const double recoverMs = ms(t.nsecsElapsed());

    std::printf("75x%d, %s, all cards, fewest points on%s\n", modelo,
                chances == 1 ? "single chance" : chances == 2 ? "double chance" : "triple chance", quina ? ", quina" : "");
    std::printf("  load at window open      %9.1f ms  (CPU %.1f ms, %ld page faults)\n", loadMs, loadCpuMs, loadFaults);
    std::printf("  start/zero               %9.1f ms\n", startMs);
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("  per number (%zu steps)    median %6.2f ms   worst %6.2f ms   (CPU median %.2f ms, worst %.2f ms)\n", times.size(),
                sorted[sorted.size() / 2], sorted.back(), cpuTimes[cpuTimes.size() / 2], cpuTimes.back());
    std::printf("  of which scoring/ranking median %6.2f ms   worst %6.2f ms\n", engineTimes[engineTimes.size() / 2],
                engineTimes.back());
    std::printf("  replay of the game       %9.1f ms  (engine alone, in one go; one by one %.1f ms)\n", replayMs,
                std::accumulate(engineTimes.begin(), engineTimes.end(), 0.0));
    std::printf("  write after the game     %9.1f ms  (%d cards)\n", flushMs, changed);
    std::printf("  reopening after a kill   %9.1f ms  (%d steps, CPU %.1f ms, %ld page faults; the cards written later in %.1f ms)\n",
                reopenMs, replayed, reopenCpuMs, reopenFaults, laterWriteMs);
    std::printf("  recovery written at once %9.1f ms\n", recoverMs);
    std::printf("  peak memory              %9.1f MB  (before opening %.1f MB)\n", peakKb() / 1024.0, before / 1024.0);
    return 0;
}

// ---- kill test ----

int childMain(const QString& folder, unsigned seed)
{
    BenchServices svc;
    Session s(folder);
    Verification c(s.bingo, *s.session.eventDatabase);
    c.readCardCounts();
    c.prepareShow(false);
    c.chooseChance(3);
    c.chooseCondition(2);
    if (!c.startOrZero({}).done)
        return 2;
    std::printf("START\n");
    std::fflush(stdout);
    std::mt19937 rng(seed);
    int k = 0;
    for (const Step& step : gameSteps(seed)) {
        const QString n = QString::number(step.number);
        const Outcome o = step.include ? c.callNumber(n) : c.takeBackNumber(n, {});
        if (!o.done)
            return 3;
        // Now and then the cards are written mid-game, as another reader of the table does.
        if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
            c.writePending();
        std::printf("STEP %d\n", ++k);
        std::fflush(stdout);
    }
    std::printf("DONE\n");
    std::fflush(stdout);
    QThread::sleep(60); // killed before it ends
    return 0;
}

QStringList scores(Database& db, const QString& table)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela,PONTOS,PONTOS_C2,PONTOS_C3,Pontos_Total_Maior,Pontos_Total_Menor,"
                                         "Tipo_ganha_maior,Tipo_ganha_menor FROM %1 ORDER BY Cartela").arg(table));
    QStringList out;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < 8; ++i)
            v << q.value(i).toString();
        out << v.join(QLatin1Char(','));
    }
    return out;
}

int killMain(int rounds, int cards)
{
    BenchServices svc;
    QTemporaryDir home;
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    if (!app::installProgramFolder(home.path()))
        return 1;
    const QString dbFile = QDir(home.path()).filePath(QStringLiteral("bingo.db"));
    const QString pristine = QDir(home.path()).filePath(QStringLiteral("pristine.db"));
    {
        Database db(QStringLiteral("setup"));
        db.setFolder(home.path());
        makeBank(db, 20, cards);
        RoundStore(db).ensureJournal();
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QFile::copy(dbFile, pristine);
    std::mt19937 rng(99);
    int ok = 0, failed = 0;
    qint64 gameMs = 0;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(dbFile);
        QFile::remove(dbFile + QStringLiteral("-wal"));
        QFile::remove(dbFile + QStringLiteral("-shm"));
        QFile::copy(pristine, dbFile);
        const unsigned seed = 1000 + unsigned(round);
        QProcess p;
        p.setProgram(QGuiApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--child"), home.path(), QString::number(seed)});
        p.start();
        p.waitForStarted();
        QByteArray out;
        while (!out.contains("START") && p.state() == QProcess::Running && p.waitForReadyRead(30000))
            out += p.readAll();
        QElapsedTimer t;
        t.start();
        if (gameMs == 0) {
            // The first round runs a whole game.
            while (!out.contains("DONE") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
                out += p.readAll();
            gameMs = std::max<qint64>(t.elapsed(), 1);
        } else {
            // Later rounds die at a random moment: some way into a random step (its scoring,
            // its commit, or a write of the cards).
            const int target = std::uniform_int_distribution<int>(0, 96)(rng);
            const QByteArray mark = "STEP " + QByteArray::number(target) + '\n';
            while (target > 0 && !out.contains(mark) && p.state() == QProcess::Running && p.waitForReadyRead(60000))
                out += p.readAll();
            QThread::usleep(std::uniform_int_distribution<unsigned>(0, 30000)(rng));
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        out += p.readAll();

        // The reference: the committed journal replayed on the bank as it was before the game.
        Database ref(QStringLiteral("ref"));
        const QString refFolder = QDir(home.path()).filePath(QStringLiteral("ref%1").arg(round));
        QDir().mkpath(refFolder);
        QFile::copy(pristine, refFolder + QStringLiteral("/bingo.db"));
        ref.setFolder(refFolder);

        Database db(QStringLiteral("BingoVx"));
        db.setFolder(home.path());
        const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        recoverJournal(db);
        const QString integrityAfter = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        RoundStore store(db);
        const QList<RoundRecord> all = store.all();
        bool good = integrity == QLatin1String("ok") && integrityAfter == QLatin1String("ok") && all.size() <= 1;
        QString why;
        if (!good)
            why = QStringLiteral("integrity %1/%2, %3 rounds").arg(integrity, integrityAfter).arg(all.size());
        if (good) {
            const QList<JournalStep> journal = all.isEmpty() ? QList<JournalStep>() : parseJournal(all.first().passos);
            // The journal is the game's prefix, and the record's numbers follow it.
            const std::vector<Step> planned = gameSteps(seed);
            QStringList called;
            for (qsizetype k = 0; k < journal.size() && good; ++k) {
                const Step& s = planned[size_t(k)];
                const JournalStep& j = journal[k];
                good = (j.kind == JournalStep::Include) == s.include && j.number == s.number;
                const QString two = QStringLiteral("%1").arg(j.number, 2, 10, QLatin1Char('0'));
                if (j.kind == JournalStep::Include)
                    called << two;
                else
                    called.removeOne(two);
            }
            if (!good)
                why = QStringLiteral("journal is not the game's prefix");
            if (good && !all.isEmpty()) {
                good = all.first().pedrasCham == called.join(QLatin1Char('-')) && all.first().numPedraCham == called.size();
                if (!good)
                    why = QStringLiteral("round record %1 / %2 against %3").arg(all.first().pedrasCham).arg(all.first().numPedraCham)
                              .arg(called.join(QLatin1Char('-')));
            }
            if (good) {
                ScoringEngine e(20);
                loadPreparedCards(ref, QStringLiteral("cartelas.DB"), e);
                e.setOptions(ChanceType::Triple, false);
                e.zero();
                for (const JournalStep& j : journal)
                    applyStep(e, j);
                {
                    Transaction tx(ref);
                    zeroPreparedCards(ref, QStringLiteral("cartelas.DB"), 20);
                    e.markAllDirty();
                    writeChangedCards(ref, QStringLiteral("cartelas.DB"), e);
                    tx.commit();
                }
                good = scores(db, QStringLiteral("cartelas")) == scores(ref, QStringLiteral("cartelas"));
                if (!good)
                    why = QStringLiteral("card table differs from the reference after %1 steps").arg(journal.size());
            }
            std::printf("round %2d: killed after %3lld steps reported, %3lld committed: %s %s\n", round + 1,
                        static_cast<long long>(out.count("STEP")), static_cast<long long>(journal.size()), good ? "ok" : "FAILED",
                        qPrintable(why));
        } else {
            std::printf("round %2d: FAILED %s\n", round + 1, qPrintable(why));
        }
        std::fflush(stdout);
        db.close();
        ref.close();
        QDir(refFolder).removeRecursively();
        (good ? ok : failed)++;
    }
    std::printf("kill test: %d rounds, %d passed, %d failed (a game takes %lld ms)\n", rounds, ok, failed,
                static_cast<long long>(gameMs));
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--child"))
        return childMain(args.at(2), args.at(3).toUInt());
    if (args.size() >= 2 && args.at(1) == QLatin1String("kill"))
        return killMain(args.size() > 2 ? args.at(2).toInt() : 20, args.size() > 3 ? args.at(3).toInt() : 100000);
    const int cards = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int modelo = args.size() > 2 ? args.at(2).toInt() : 20;
    const int chances = args.size() > 3 ? args.at(3).toInt() : 3;
    const bool quina = args.size() > 4 && args.at(4).toInt() != 0;
    return benchMain(cards, modelo, chances, quina);
}
