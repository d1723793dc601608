// Card bank figures: generation per model and chance, a full 75x25 bank, preparation and release.
// Usage: bench_cards [folder]   (a temporary folder when none is given)

#include "app/programfolder.h"
#include "app/scrambler.h"
#include "cards/cardbank.h"
#include "platform/storage/database.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "peakmemory.h"
#include "perfphase.h"

using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;


using namespace orb;

namespace {

// Formats the peak from peakKb for the report, printing "?" whenever it returns a negative figure:
// -1 gives "?", 5120 gives "5120 kB".
QString peakMemory()
{
    const long kb = peakKb();
    return kb < 0 ? QStringLiteral("?") : QStringLiteral("%1 kB").arg(kb);
}

// Prints one aligned row, with the label left-justified in 52 columns and the seconds
// right-aligned in 8 with two decimals, then the extra text.
void report(const char* what, double seconds, const QString& extra = {})
{
    std::printf("%-52s %8.2f s  %s\n", what, seconds, qPrintable(extra));
    // Flushed after each row, so every figure appears as soon as it is measured even when the
    // output is piped and buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The installation renders shipped pictures, which needs a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made after the platform variable is set and before the installation, which renders pictures
    // through it.
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    // The temporary directory exists in both cases but is only used when no folder argument is
    // given; it is removed when main returns.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QString error;
    if (!installProgramFolder(folder, &error)) {
        std::fprintf(stderr, "installation failed: %s\n", qPrintable(error));
        return 1;
    }
    // One database handle for the installed folder, shared by every CardBank below.
    Database db(QStringLiteral("BingoVx"));
    db.setFolder(folder);
    // One generator seeded once and shared by every generation, so the draws repeat only when the
    // whole run keeps the same order.
    MtRandom random(2024);
    QElapsedTimer t;

    // Each model's card table is emptied first, so the counts printed after its three chances
    // reflect this run alone.
    for (int modelo : {20, 25, 15}) {
        CardBank bank(db, modelo);
        db.exec(QStringLiteral("DELETE FROM ") + bank.cardTable().quoted());
        for (int chance = 1; chance <= 3; ++chance) {
            t.start();
            // Each chance asks for 100,000 grids; a shortfall stops the bench with exit code 2,
            // apart from the installation's 1.
            const GenerationResult r = bank.generate(chance, 100000, 1, {}, &random);
            const double s = t.nsecsElapsed() / 1e9;
            // Kept as a named QByteArray so the pointer passed to report stays valid for the call.
            const QByteArray label = QStringLiteral("75x%1 chance %2: 100,000 grids").arg(modelo).arg(chance).toLatin1();
            report(label.constData(), s,
                   QStringLiteral("made %1, redraws %2").arg(r.made).arg(r.redraws));
            if (r.made != 100000)
                return 2;
        }
        const BankCounts c = bank.counts();
        std::printf("    counts: %d cards, %d chance 2, %d chance 3\n", c.cards, c.chance2, c.chance3);
    }

    {
        CardBank bank(db, 20);
        // identifica's totals are set before preparing, through storedCount with 0 and 5.
        db.exec(QStringLiteral("UPDATE identifica SET Total_cart=?, Total_premio=?"), {storedCount(0), storedCount(5)});
        t.start();
        PreparationResult p = bank.prepare(QStringLiteral("100000"));
        report("75x20 prepare 100,000 cards", t.nsecsElapsed() / 1e9, QStringLiteral("total %1").arg(p.total));
        t.start();
        p = bank.releaseAll();
        report("75x20 release 100,000 cards", t.nsecsElapsed() / 1e9, QStringLiteral("total %1").arg(p.total));
        t.start();
        // The notice handler answers every Notice with Ok, so no question stops the recreation
        // midway.
        const RecreationResult rr = bank.recreate(100000, RecreationControl{{}, {}, [](const Notice&) { return int(Ok); }}, 1, &random);
        report("75x20 recreate 100,000 cards (3 chances)", t.nsecsElapsed() / 1e9,
               QStringLiteral("cards %1").arg(rr.cards));
    }

    // Empties the 75x20 and 75x15 tables, which leaves only the 75x25 cards, emptied next, to be
    // written.
    for (int modelo : {20, 15})
        db.exec(QStringLiteral("DELETE FROM ") + CardModel::forModel(modelo)->cardTable().quoted());
    {
        CardBank bank(db, 25);
        db.exec(QStringLiteral("DELETE FROM cartelas25"));
        // ORB_BENCH_STEPS: the time of every 100,000 cards and the journal's size, to tell a slow
        // stretch (a rehash, a checkpoint) from a run that is slow throughout.
        const bool steps = qEnvironmentVariableIsSet("ORB_BENCH_STEPS");
        GeneratorControl control;
        std::vector<double> marks;
        if (steps)
            control.progress = [&](int done, int) {
                // Marks are cumulative seconds since t.start below, one per 100,000th card:
                // 999,999 cards give 9 marks.
                if (done % 100000 == 0)
                    marks.push_back(t.nsecsElapsed() / 1e9);
            };
        t.start();
        GenerationResult r;
        {
            // The phase's scope holds only the generation, not the report after it.
            bench::PerfPhase phase("generate");
            r = bank.generate(1, 999999, 1, control, &random);
        }
        report("75x25 chance 1: 999,999 cards", t.nsecsElapsed() / 1e9,
               QStringLiteral("made %1, redraws %2, peak memory (VmHWM) %3").arg(r.made).arg(r.redraws).arg(peakMemory()));
        // Each line shows the running total and the difference from the previous mark; the first
        // subtracts 0.
        for (size_t k = 0; k < marks.size(); ++k)
            std::printf("    cards %7zu: %6.2f s (%.2f s for these 100,000)\n", (k + 1) * 100000, marks[k],
                        marks[k] - (k ? marks[k - 1] : 0.0));
        // The -wal file's size is read after the whole generation.
        if (steps)
            std::printf("    journal (-wal) at the end: %lld bytes\n", static_cast<long long>(QFile(db.filePath() + "-wal").size()));
    }

    {
        // What the window adds: progress after every card (the screen refreshed every 30 ms,
        // pending events run there) and the stop polled after every card.
        CardBank bank(db, 25);
        db.exec(QStringLiteral("DELETE FROM cartelas25"));
        QElapsedTimer pump;
        GeneratorControl control;
        int shown = 0;
        control.progress = [&](int done, int total) {
            // Skips a refresh when under 30 ms have passed, but never on the first call (pump not
            // yet valid) or the last card, so shown ends at total.
            if (pump.isValid() && pump.elapsed() < 30 && done < total)
                return;
            pump.restart();
            shown = done;
            QCoreApplication::processEvents();
        };
        // The stop never triggers; only the cost of polling it after every card is measured.
        control.stopRequested = [] { return false; };
        t.start();
        // The plain run uses a default control and the table is emptied between runs, so both
        // start from an empty table.
        const GenerationResult plain = bank.generate(1, 100000, 1, {}, &random);
        const double plainS = t.nsecsElapsed() / 1e9;
        db.exec(QStringLiteral("DELETE FROM cartelas25"));
        t.start();
        const GenerationResult r = bank.generate(1, 100000, 1, control, &random);
        const double controlledS = t.nsecsElapsed() / 1e9;
        report("75x25 100,000 cards without progress and stop", plainS, QStringLiteral("made %1").arg(plain.made));
        report("75x25 100,000 cards with progress and stop", controlledS,
               QStringLiteral("made %1, last progress shown at %2").arg(r.made).arg(shown));
    }
    return 0;
}
