// Validation and spin figures: validating the batch "1-N" and removing it, the list of N
// validated cards with its count and sum, and a lucky-card spin tick with its judging, from
// the card table and from a loaded verification.
//
//   bench_validation [cards=100000] [runs=5]

#include "app/session.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "cards/cardmodel.h"
#include "draw/balldraw.h"
#include "draw/validation.h"
#include "draw/verification.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"
#include "timing.h"
#include "benchsupport.h"

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

// The verification counts the fewest points too, as the operator's setting says by default.
struct BenchServices : bench::BenchServices {
    BenchServices() { settings.values.insert(QStringLiteral("MENOSPONTOS"), 1); }
};

// `cards` prepared cards of 75x20 with three chances each.
void makeBank(Database& db, int cards)
{
    // m.n is the count of numbers per chance, and m.perColumn is the count per column used below.
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    // `fields` and `values` are parallel lists: each value is an SQL expression in the sequence
    // number k for the column at the same place.
    QStringList fields{QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("Codigo_cab"), QStringLiteral("PONTOS"),
                       QStringLiteral("PONTOS_C2"), QStringLiteral("PONTOS_C3"), QStringLiteral("Pontos_Total_Maior"),
                       QStringLiteral("Pontos_Total_Menor")};
    QStringList values{QStringLiteral("k"), QStringLiteral("printf('%06d',k)"), QStringLiteral("1"), QStringLiteral("0"),
                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (int c = 1; c <= 3; ++c)
        for (int s = 1; s <= m.n; ++s) {
            fields << cards::numberField(s, c);
            // Number s of chance c is its column's base (column*15+1), plus a k-dependent offset
            // modulo 16-perColumn, plus its row. This keeps a column's numbers rising and inside
            // its 15-number range. Example with perColumn 4, s=6, c=1, k=10: 16 + (81 % 12 = 9) +
            // 1 = 26, and the largest possible is 16 + 11 + 3 = 30. The doubled %% leaves "%4" as
            // the placeholder, after a literal %.
            values << QStringLiteral("%1+((k*%2+%3)%%4)+%5")
                          .arg(((s - 1) / m.perColumn) * 15 + 1)
                          .arg(c * 7 + 1)
                          .arg(c)
                          .arg(16 - m.perColumn)
                          .arg((s - 1) % m.perColumn);
        }
    Transaction tx(db);
    // The table is emptied first so it ends with exactly `cards` rows.
    db.exec(QStringLiteral("DELETE FROM cartelas"));
    // A recursive CTE generates k from 1 to cards, so a single INSERT builds the whole bank.
    db.exec(QStringLiteral("INSERT INTO cartelas (%1) WITH RECURSIVE seq(k) AS (SELECT 1 UNION ALL SELECT k+1 FROM seq WHERE "
                           "k<%2) SELECT %3 FROM seq")
                .arg(fields.join(QLatin1Char(',')))
                .arg(cards)
                .arg(values.join(QLatin1Char(','))));
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB='75x20', TITULO='BENCH', Total_cart=?"), {app::storedCount(cards)});
    tx.commit();
    // The checkpoint moves the WAL into the database file and truncates the WAL before anything is
    // timed.
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication qapp(argc, argv);
    // The arguments are parsed with toInt, so a non-numeric argument yields 0.
    const int cards = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    BenchServices svc;
    QTemporaryDir dir;
    qputenv("ORBALUME_HOME", dir.path().toUtf8());
    if (!app::installProgramFolder(dir.path())) {
        std::fprintf(stderr, "cannot install the program folder\n");
        return 2;
    }
    app::Session session;
    app::Session::connectDatabase(session.eventDatabase, dir.path());
    Database& db = *session.eventDatabase;
    makeBank(db, cards);
    // `bingo` is the same session under another name.
    app::Session& bingo = session;
    bingo.bingoRecord->open();
    bingo.activateRecordModel();
    bingo.preparedTotal = QString::number(cards);

    Validation v(bingo, db);
    // activeTitle's result is not used.
    v.activeTitle();
    const QString batch = QStringLiteral("1-%1").arg(cards);
    bool ok = true;
    QList<double> validate, remove;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // && short-circuits: after the first failure every later step is skipped, but times are
        // still recorded. The write validates with 3 and true and the buyer fields.
        ok = ok && v.check(batch).done && v.write(3, true, {QDate(2026, 5, 1), QStringLiteral("COMPRADOR"), QStringLiteral("9999"),
                                                            QStringLiteral("RUA"), QStringLiteral("CIDADE")})
                                              .done;
        // nsecsElapsed gives sub-millisecond resolution.
        validate << t.nsecsElapsed() / 1e6;
        t.restart();
        // Removing the batch returns the cards to unvalidated, so the next run validates the same
        // batch again.
        ok = ok && v.remove(batch).done;
        remove << t.nsecsElapsed() / 1e6;
    }
    // After sorting, size/2 is the median (index 2 of 5 runs) and last() is the maximum.
    std::sort(validate.begin(), validate.end());
    std::sort(remove.begin(), remove.end());
    std::printf("cards %d, runs %d%s\n", cards, runs, ok ? "" : "  (A STEP FAILED)");
    std::printf("validate batch 1-%d (check + write, extra fields): median %.1f ms, max %.1f ms\n", cards,
                validate.at(validate.size() / 2), validate.last());
    std::printf("remove batch 1-%d: median %.1f ms, max %.1f ms\n", cards, remove.at(remove.size() / 2), remove.last());

    // The batch is validated once more without extra fields and left in place for the list.
    v.check(batch);
    v.write(1, false, {});
    ValidatedList list;
    // The list is rebuilt `runs` times, and the last result supplies the count and sum.
    const double listMs = medianMs(runs, [&] { list = v.list(); });
    std::printf("list of %d validated cards with count and sum: median %.1f ms (count %d, sum %lld cents)\n", cards, listMs,
                list.count(), static_cast<long long>(list.total));

    // A spin: every tick draws a number, the 50th judges it.
    auto spinTicks = [&](const char* source) {
        LuckySpin s(bingo, db);
        QList<double> ticks;
        double judging = 0;
        for (int r = 0; r < runs; ++r) {
            // Each run restarts the spin before its 50 ticks. judging keeps the worst 50th tick
            // over all runs.
            s.startSpin(false);
            for (int i = 0; i < 50; ++i) {
                QElapsedTimer t;
                t.start();
                s.spinTick(false);
                const double ms = t.nsecsElapsed() / 1e6;
                ticks << ms;
                if (i == 49)
                    judging = std::max(judging, ms);
            }
        }
        std::sort(ticks.begin(), ticks.end());
        std::printf("spin tick (%s): median %.3f ms, max %.3f ms, judging tick max %.3f ms\n", source, ticks.at(ticks.size() / 2),
                    ticks.last(), judging);
    };
    spinTicks("card table");
    {
        // This verification lives only for the second spin figure. It picks chance 3 and condition
        // 2, marks the draw started, starts and zeroes, then calls 7 so a number is pending.
        Verification conf(bingo, db);
        conf.readCardCounts();
        conf.prepareShow(false);
        conf.chooseChance(3);
        conf.chooseCondition(2);
        bingo.draw.drawStarted = true;
        // The callback answers every Notice with Yes, so start/zero goes ahead without a prompt.
        conf.startOrZero([](const Notice&) { return int(Yes); });
        conf.callNumber(QStringLiteral("7"));
        spinTicks("loaded verification, a number pending");
    }
    std::printf("peak memory %.1f MB\n", peakKb() / 1024.0);
    // The exit code is 1 when any validation step failed.
    return ok ? 0 : 1;
}
