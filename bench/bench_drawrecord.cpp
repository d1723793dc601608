// The night's draw record: what it costs and whether its rule is fair.
//
//   bench_drawrecord ball [cards=100000]      per ball: the verification's step with the record,
//                                            and the record's own cost per entry
//   bench_drawrecord verify [rounds=20] [cards=100000] [file]
//                                            writes a night of that many rounds with every card
//                                            validated and times the check of the file
//   bench_drawrecord spins [cards=20000] [spins=20000] [file]
//                                            the same with one round and that many lucky-card
//                                            spins after it, half of them among the paid cards
//   bench_drawrecord churn [cards=10000] [spins|rounds] [file]
//                                            version 2: every card validated, then cards/2 times a
//                                            validation taken back and a paid-only spin (or a
//                                            round opened, zeroed and revealed); the check's CPU
//                                            time, which grows with the file, not its square
//   bench_drawrecord lines [MB=20] [file]    a record of that many MB of 2-byte lines; the
//                                            check's peak memory (run `orbalume --verify-draw`
//                                            on the file under /usr/bin/time -v for the program's)
//   bench_drawrecord stats [rounds=1000000] [threads=4]
//                                            simulated rounds of 75 balls: chi-square of ball by
//                                            position (75 x 75) and of the first ball, p-values

#include "perfphase.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/verification.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "record/ledger.h"
#include "record/record.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <thread>

#include "benchsupport.h"
#include "peakmemory.h"

#include <ctime>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A bank of `cards` prepared cards of 75x20 with three chances, every card validated.
void makeBank(Database& db, int cards)
{
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    std::mt19937 rng(42);
    const int pool = std::min(cards, 100000);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(m.cardTable().quoted()));
    bench::makeGridPool(db, m, pool, rng);
    QStringList cols, vals;
    for (int c = 1; c <= 3; ++c)
        for (int s = 1; s <= m.n; ++s) {
            cols << cards::numberField(s, c);
            vals << QStringLiteral("g%1.A%2").arg(c).arg(s);
        }
    db.exec(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM n WHERE v < %1) "
                           "INSERT INTO %2 (Cartela, Cod_barra, Codigo_cab, PONTOS, PONTOS_C2, PONTOS_C3, Pontos_Total_Maior, "
                           "Pontos_Total_Menor, Validado, Valid_tipo, %3) "
                           "SELECT v, printf('%06d', v), 1, 0, 0, 0, 0, 0, 'Sim', 'Ch3', %4 FROM n "
                           "JOIN bench_grids g1 ON g1.id = v % %5 JOIN bench_grids g2 ON g2.id = (v*7+3) % %5 "
                           "JOIN bench_grids g3 ON g3.id = (v*13+5) % %5")
                .arg(cards)
                .arg(m.cardTable().quoted(), cols.join(QLatin1Char(',')), vals.join(QLatin1Char(',')))
                .arg(pool));
    db.exec(QStringLiteral("DROP TABLE bench_grids"));
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB='75x20', TITULO='BENCH'"));
    tx.commit();
}

// ---- per ball ----

int ballMain(int cards)
{
    bench::BenchServices svc;
    svc.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    QTemporaryDir home;
    if (!bench::installFilled(home.path(), [cards](Database& db) { makeBank(db, cards); }))
        return 1;
    bench::DrawSession s(home.path());
    Database& db = *s.session.eventDatabase;
    auto c = std::make_unique<Verification>(s.bingo, db, &s.round);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(3);
    c->chooseCondition(2);
    QElapsedTimer t;
    // What happens before the night's first ball, where it happens: R made and kept with the
    // card table (the preparation's or the first sale's work), then the night opened by the first
    // sale with every card validated so far (as a sale of the whole bank at once would).
    const QString tableFile = cards::CardModel::forModel(20)->cardTable().file();
    double keptMs = 0, openedMs = 0, keptAgainMs = 0;
    {
        Transaction tx(db);
        t.start();
        record::keptCards(db, tableFile);
        keptMs = t.nsecsElapsed() / 1e6;
        t.restart();
        record::keptCards(db, tableFile);
        keptAgainMs = t.nsecsElapsed() / 1e6;
        t.restart();
        bench::PerfPhase phase("opening");
        record::Ledger(db).openNight(tableFile, 20);
        tx.commit();
        openedMs = t.nsecsElapsed() / 1e6;
    }
    t.restart();
    if (!c->startOrZero({}).done)
        return 2;
    const double startMs = t.nsecsElapsed() / 1e6;
    std::printf("bank: %d prepared cards of 75x20, three chances, all validated\n", cards);
    std::printf("  R made and kept with the card table (preparation or first sale)          %8.1f ms\n", keptMs);
    std::printf("  R read back while the cards are unchanged                                %8.3f ms\n", keptAgainMs);
    std::printf("  the night opened by the first sale (R kept, %d validada entries)     %8.1f ms\n", cards, openedMs);
    std::printf("  start, the night's first round opened (S_r, C_r, V_r over %d cards)  %8.1f ms\n", cards, startMs);

    // A game of 75 balls, typed, each one a step of the verification with its record entries.
    std::mt19937 rng(7);
    std::vector<int> order(75);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<double> steps;
    for (int b : order) {
        t.restart();
        if (!c->callNumber(QString::number(b)).done)
            return 3;
        steps.push_back(t.nsecsElapsed() / 1e6);
    }
    c.reset();

    // The record's own work per ball, as the step does it inside its transaction: the night's
    // row read, the newest entry read, the entry and the row written, the winners compared.
    record::Ledger ledger(db);
    {
        Transaction tx(db);
        ledger.roundZeroed();
        tx.commit();
    }
    std::vector<double> entries;
    std::vector<double> opens;
    std::vector<double> checks;
    // The program's own check of the night: whole at the event's opening, then before each
    // round from the entry it last checked (inside the opening timed below as well).
    t.restart();
    const bool whole = !ledger.checkNight();
    const double wholeCheck = t.nsecsElapsed() / 1e6;
    for (int round = 0; round < 4; ++round) {
        t.restart();
        if (ledger.checkBeforeRound())
            return 4;
        checks.push_back(t.nsecsElapsed() / 1e6);
        Transaction tx(db);
        // The round's opening: S_r, C_r, and V_r over every validated card.
        t.restart();
        ledger.openRound(3);
        opens.push_back(t.nsecsElapsed() / 1e6);
        for (int k = 0; k < 75; ++k) {
            const int b = ledger.nextElectronicBall();
            t.restart();
            ledger.ballCalled(b, true, 3);
            ledger.winnersShown({});
            entries.push_back(t.nsecsElapsed() / 1e6);
        }
        ledger.roundZeroed();
        tx.commit();
    }
    {
        Transaction tx(db);
        ledger.openRound(3);
        tx.commit();
    }
    std::vector<double> picks;
    for (int k = 0; k < 300; ++k) {
        t.restart();
        volatile int b = ledger.nextElectronicBall();
        (void)b;
        picks.push_back(t.nsecsElapsed() / 1e6);
    }
    const double step = median(steps);
    const double entry = median(entries);
    std::printf("  per ball, the verification's step with the record (commit included)  median %7.3f ms  worst %7.3f ms\n", step,
                *std::max_element(steps.begin(), steps.end()));
    std::printf("  the record's own work per ball (one entry, inside the step's transaction)  median %7.3f ms\n", entry);
    std::printf("  a round opened (S_r, C_r, V_r over %d validated cards)                 median %7.3f ms\n", cards, median(opens));
    std::printf("  the record's own check, the whole night (%d entries, as the event opens)  %7.3f ms%s\n", ledger.entryCount(),
                wholeCheck, whole ? "" : " BROKEN");
    std::printf("  the record's own check before a round (since its last check)           median %7.3f ms\n", median(checks));
    std::printf("  the electronic pick by the rule (night read, HMAC)                      median %7.3f ms\n", median(picks));
    std::printf("  the record's share of a ball: %.1f%% (without it a ball would take %.3f ms)\n", 100.0 * entry / step, step - entry);
    return 0;
}

// ---- the check of a big night ----

int verifyMain(int rounds, int cards, QString file, int spins = 0)
{
    QTemporaryDir dir;
    if (file.isEmpty())
        file = dir.filePath(QStringLiteral("noite.txt"));
    std::mt19937 rng(2026);
    // Cards: three grids of 20 numbers, four from each column, as the model holds them.
    QList<QByteArray> lines;
    std::vector<std::array<std::array<std::uint8_t, 20>, 3>> grids(static_cast<size_t>(cards));
    for (int k = 0; k < cards; ++k) {
        QList<QList<int>> g;
        for (int c = 0; c < 3; ++c) {
            QList<int> numbers;
            for (int col = 0; col < 5; ++col) {
                std::vector<int> column(15);
                std::iota(column.begin(), column.end(), col * 15 + 1);
                std::shuffle(column.begin(), column.end(), rng);
                std::sort(column.begin(), column.begin() + 4);
                for (int i = 0; i < 4; ++i)
                    numbers << column[size_t(i)];
            }
            for (int i = 0; i < 20; ++i)
                grids[size_t(k)][size_t(c)][size_t(i)] = std::uint8_t(numbers[i]);
            g << numbers;
        }
        lines << record::cardLine(k + 1, g);
    }
    // Which grids hold each ball: card k's grid c is k * 3 + c.
    std::vector<std::vector<int>> byBall(76);
    for (int k = 0; k < cards; ++k)
        for (int c = 0; c < 3; ++c)
            for (std::uint8_t n : grids[size_t(k)][size_t(c)])
                byBall[n].push_back(k * 3 + c);
    const QByteArray seed(32, char(0x5a));
    const record::Derivation rule(seed);
    QByteArray out = QByteArray(record::Header) + '\n';
    QByteArray prev = record::zeroHash();
    int seq = 0;
    const QString time = QStringLiteral("2026-12-14T20:00:00-03:00");
    auto add = [&](const char* kind, const QString& data) {
        const QByteArray line = record::entryLine(++seq, time, QString::fromLatin1(kind), data, prev);
        prev = record::hex(record::sha256(line));
        out += line;
        out += '\n';
    };
    add("compromisso", QStringLiteral("noite=1 C=%1 R=%2 modelo=20 cartelas=%3")
                           .arg(QString::fromLatin1(record::hex(record::commitment(seed))),
                                QString::fromLatin1(record::hex(record::cardsHash(lines))))
                           .arg(cards));
    for (int k = 1; k <= cards; ++k)
        add("validada", QStringLiteral("cartela=%1 tipo=CH3").arg(k));
    int d = 0, winners = 0;
    for (int r = 1; r <= rounds; ++r) {
        add("rodada", QStringLiteral("r=%1 chances=3").arg(r));
        std::array<bool, 76> called{};
        std::vector<std::uint8_t> hits(size_t(cards) * 3, 0);
        int count = 0;
        bool won = false;
        while (!won && count < 75) {
            const int b = rule.ball(quint32(r), quint32(++d), called);
            called[size_t(b)] = true;
            ++count;
            add("pedra", QStringLiteral("r=%1 d=%2 pedra=%3 origem=eletrônica").arg(r).arg(d).arg(b));
            for (int kc : byBall[size_t(b)])
                if (++hits[size_t(kc)] == 20 && !won) {
                    add("ganhador", QStringLiteral("r=%1 cartela=%2 chance=%3 pedras=%4").arg(r).arg(kc / 3 + 1).arg(kc % 3 + 1).arg(count));
                    won = true;
                    ++winners;
                }
        }
        add("zerada", QStringLiteral("r=%1").arg(r));
    }
    // Every card is validated, so the paid spins pick among the same cards as the others.
    for (int g = 1; g <= spins; ++g) {
        const quint32 i = rule.index("sorte", quint32(rounds), quint32(g), quint32(cards));
        add("giro", QStringLiteral("r=%1 g=%2 cartela=%3 pagas=%4").arg(rounds).arg(g).arg(i + 1).arg(g % 2));
    }
    add("encerramento", QStringLiteral("noite=1 S=%1").arg(QString::fromLatin1(record::hex(seed))));
    out += "CARTELAS 20 " + QByteArray::number(cards) + '\n';
    for (const QByteArray& l : lines) {
        out += l;
        out += '\n';
    }
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size())
        return 1;
    f.close();
    std::printf("night: %d rounds, %d balls, %d winners, %d validated cards, %d spins; %d entries, %.1f MB in %s\n", rounds, d, winners,
                cards, spins, seq, out.size() / 1e6, qPrintable(file));
    std::vector<double> runs;
    record::FileVerdict v;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        v = record::verifyFile(file);
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  the check (read, parse, chain, C, R, every ball, every winner): median %.0f ms of 5 (exit %d)\n", median(runs),
                v.exitCode);
    std::printf("  %s\n", qPrintable(v.message.left(160)));
    return v.exitCode;
}

// ---- a validated set that changes between spins or rounds ----

int churnMain(int cards, bool rounds, QString file)
{
    QTemporaryDir dir;
    if (file.isEmpty())
        file = dir.filePath(QStringLiteral("churn.txt"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    std::mt19937 rng(2026);
    QList<QByteArray> lines;
    for (int k = 1; k <= cards; ++k) {
        QList<QList<int>> g;
        for (int c = 0; c < 3; ++c) {
            QList<int> numbers;
            for (int col = 0; col < 5; ++col) {
                std::vector<int> column(15);
                std::iota(column.begin(), column.end(), col * 15 + 1);
                std::shuffle(column.begin(), column.end(), rng);
                std::sort(column.begin(), column.begin() + 4);
                numbers.append(QList<int>(column.begin(), column.begin() + 4));
            }
            g << numbers;
        }
        lines << record::cardLine(k, g);
    }
    QByteArray out = QByteArray(record::HeaderV2) + '\n';
    QByteArray prev = record::zeroHash();
    int seq = 0;
    const QString time = QStringLiteral("2026-12-14T20:00:00-03:00");
    auto add = [&](const char* kind, const QString& data) {
        const QByteArray line = record::entryLine(++seq, time, QString::fromLatin1(kind), data, prev);
        prev = record::hex(record::sha256(line));
        out += line;
        out += '\n';
    };
    const auto rootHex = [](record::CardTree& t) {
        QByteArray h(64, '0');
        record::hexInto(t.root(), h.data());
        return QString::fromLatin1(h);
    };
    add("compromisso", QStringLiteral("noite=1 versao=2 R=%1 modelo=20 cartelas=%2")
                           .arg(QString::fromLatin1(record::hex(record::cardsHash(lines))))
                           .arg(cards));
    record::CardTree kinds, paid;
    for (int k = 1; k <= cards; ++k) {
        add("validada", QStringLiteral("cartela=%1 tipo=CH3").arg(k));
        kinds.set(k, 3);
        paid.set(k, 1);
    }
    // The cards are taken back from the top, so the k-th of those left is card k + 1.
    int left = cards;
    for (int i = 1; i <= cards / 2; ++i) {
        // A card in the middle of the set, so each change reaches a new path of the tree.
        add("invalidada", QStringLiteral("cartela=%1").arg(left));
        kinds.set(left, 0);
        paid.set(left, 0);
        --left;
        const QByteArray seed = record::sha256("giro" + QByteArray::number(i));
        if (rounds) {
            add("rodada", QStringLiteral("r=%1 chances=1 C=%2 V=%3 validadas=%4")
                              .arg(i)
                              .arg(QString::fromLatin1(record::hex(record::roundCommitment(seed))), rootHex(kinds))
                              .arg(left));
            add("zerada", QStringLiteral("r=%1").arg(i));
            add("semente", QStringLiteral("r=%1 S=%2").arg(i).arg(QString::fromLatin1(record::hex(seed))));
        } else {
            const quint32 k = record::Derivation(seed).index("sorte", 0, quint32(i), quint32(left));
            add("giro", QStringLiteral("r=0 g=%1 cartela=%2 pagas=1 conjunto=%3 cartelas=%4 S=%5")
                            .arg(i)
                            .arg(k + 1)
                            .arg(rootHex(paid))
                            .arg(left)
                            .arg(QString::fromLatin1(record::hex(seed))));
        }
    }
    add("encerramento", QStringLiteral("noite=1"));
    out += "CARTELAS 20 " + QByteArray::number(cards) + '\n';
    for (const QByteArray& l : lines) {
        out += l;
        out += '\n';
    }
    if (f.write(out) != out.size())
        return 1;
    f.close();
    std::printf("version 2: %d cards validated, then %d x (invalidada + %s); %d entries, %.1f MB in %s\n", cards, cards / 2,
                rounds ? "rodada, zerada, semente" : "giro among the paid", seq, out.size() / 1e6, qPrintable(file));
    const std::clock_t cpu = std::clock();
    QElapsedTimer t;
    t.start();
    const record::FileVerdict v = record::verifyFile(file);
    std::printf("  the check: %.2f s of CPU, %.2f s (exit %d)\n", double(std::clock() - cpu) / CLOCKS_PER_SEC, t.nsecsElapsed() / 1e9,
                v.exitCode);
    std::printf("  %s\n", qPrintable(v.message.left(160)));
    return v.exitCode;
}

// ---- a file of short lines ----

int linesMain(int megabytes, QString file)
{
    QTemporaryDir dir;
    if (file.isEmpty())
        file = dir.filePath(QStringLiteral("linhas.txt"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QByteArray(record::Header) + '\n');
        // Written a megabyte at a time: the bench's own memory stays out of the figure.
        QByteArray block;
        for (int i = 0; i < 500000; ++i)
            block += "x\n";
        for (int m = 0; m < megabytes; ++m)
            f.write(block);
        f.write("CARTELAS 20 0\n");
    }
    const long before = peakKb();
    const std::clock_t cpu = std::clock();
    const record::FileVerdict v = record::verifyFile(file);
    std::printf("%d MB of 2-byte lines in %s: exit %d, %.2f s of CPU\n", megabytes, qPrintable(file), v.exitCode,
                double(std::clock() - cpu) / CLOCKS_PER_SEC);
    std::printf("  peak resident memory (VmHWM): %ld kB before the check, %ld kB after\n", before, peakKb());
    std::printf("  %s\n", qPrintable(v.message.left(160)));
    return 0;
}

// ---- fairness ----

// Q(a, x), the regularized upper incomplete gamma: the p-value of a chi-square with 2a degrees
// of freedom at 2x.
double upperGamma(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double lnPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double sum = 1.0 / a, term = sum;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (term < sum * 1e-15)
                break;
        }
        return 1.0 - sum * std::exp(lnPrefix);
    }
    // Lentz's continued fraction.
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < 1e-300)
            d = 1e-300;
        c = b + an / c;
        if (std::fabs(c) < 1e-300)
            c = 1e-300;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return std::exp(lnPrefix) * h;
}

double chiSquarePValue(double chi2, int dof) { return upperGamma(dof / 2.0, chi2 / 2.0); }

int statsMain(long rounds, int threads)
{
    // One night's seed from the system's generator, as a night takes it.
    const QByteArray seed = systemRandomBytes(record::SeedSize);
    std::vector<std::array<std::array<long, 76>, 76>> counts(static_cast<size_t>(threads));
    std::atomic<long> next{1};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w)
        pool.emplace_back([&, w] {
            const record::Derivation rule(seed);
            auto& mine = counts[size_t(w)];
            for (auto& row : mine)
                row.fill(0);
            for (;;) {
                const long r = next.fetch_add(1);
                if (r > rounds)
                    break;
                std::array<bool, 76> called{};
                for (int pos = 1; pos <= 75; ++pos) {
                    // d runs on across the night's rounds, as in a hall.
                    const int b = rule.ball(quint32(r), quint32((r - 1) * 75 + pos), called);
                    called[size_t(b)] = true;
                    ++mine[size_t(pos)][size_t(b)];
                }
            }
        });
    for (std::thread& th : pool)
        th.join();
    std::array<std::array<long, 76>, 76> total{};
    for (const auto& c : counts)
        for (int p = 1; p <= 75; ++p)
            for (int b = 1; b <= 75; ++b)
                total[size_t(p)][size_t(b)] += c[size_t(p)][size_t(b)];
    const double expected = double(rounds) / 75.0;
    double chiAll = 0, chiFirst = 0;
    for (int p = 1; p <= 75; ++p)
        for (int b = 1; b <= 75; ++b) {
            const double o = double(total[size_t(p)][size_t(b)]);
            chiAll += (o - expected) * (o - expected) / expected;
            if (p == 1)
                chiFirst += (o - expected) * (o - expected) / expected;
        }
    // Every round is a permutation: each position's row and each ball's column sum to the
    // rounds, so the table has 74 x 74 free cells; the first ball alone has 74.
    const int dofAll = 74 * 74, dofFirst = 74;
    std::printf("rounds: %ld of 75 balls by the rule (one seed from the system), %d threads, %.1f s\n", rounds, threads,
                t.nsecsElapsed() / 1e9);
    std::printf("  ball x position (75 x 75): chi-square %.1f, %d degrees of freedom, p = %.4f\n", chiAll, dofAll,
                chiSquarePValue(chiAll, dofAll));
    std::printf("  first ball (75 cells):     chi-square %.1f, %d degrees of freedom, p = %.4f\n", chiFirst, dofFirst,
                chiSquarePValue(chiFirst, dofFirst));
    // The p-value's own check: a chi-square at its degrees of freedom sits near p = 0.5.
    std::printf("  (sanity: p(chi2 = dof) is %.3f for %d and %.3f for %d)\n", chiSquarePValue(dofAll, dofAll), dofAll,
                chiSquarePValue(dofFirst, dofFirst), dofFirst);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString mode = a.value(1, QStringLiteral("ball"));
    if (mode == QLatin1String("ball"))
        return ballMain(a.value(2, QStringLiteral("100000")).toInt());
    if (mode == QLatin1String("verify"))
        return verifyMain(a.value(2, QStringLiteral("20")).toInt(), a.value(3, QStringLiteral("100000")).toInt(), a.value(4));
    if (mode == QLatin1String("spins"))
        return verifyMain(1, a.value(2, QStringLiteral("20000")).toInt(), a.value(4), a.value(3, QStringLiteral("20000")).toInt());
    if (mode == QLatin1String("churn"))
        return churnMain(a.value(2, QStringLiteral("10000")).toInt(), a.value(3) == QLatin1String("rounds"), a.value(4));
    if (mode == QLatin1String("lines"))
        return linesMain(a.value(2, QStringLiteral("20")).toInt(), a.value(3));
    if (mode == QLatin1String("stats"))
        return statsMain(a.value(2, QStringLiteral("1000000")).toLong(), a.value(3, QStringLiteral("4")).toInt());
    std::fprintf(stderr, "usage: bench_drawrecord ball|verify|spins|churn|lines|stats ...\n");
    return 1;
}
