#pragma once
// Random generation of card grids without repeats. One run makes N grids of one chance:
// chance 1 appends N new cards, chance 2 or 3 fills that chance's grid on N existing
// cards in number order. A grid is refused, and part of it drawn again, when its first
// half (or its second half) equals the same half of another grid of its chance, and,
// for the cross-chance rule, when the whole grid equals a grid of another chance. The
// halves and grids of the bank are held in memory, loaded once per run, so a check costs
// nanoseconds however large the bank is. Cards are written in
// transactions of a few thousand: a stop or a crash keeps every card committed before it.

#include "cards/cardmodel.h"
#include "cards/gridset.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/storage/table.h"
#include <array>
#include <functional>
#include <optional>

namespace orb::platform {
class Database;
class DirectStatement;
}

namespace orb::cards {


// What the caller (the window) lends a run.
struct GeneratorControl {
    // After every card: grids written so far and grids asked for.
    std::function<void(int done, int total)> progress;
    // Polled after every card; the window lets pending events run here so its stop
    // button works, and answers whether a stop was requested.
    std::function<bool()> stopRequested;
    // Asked stopQuestion() when a stop was requested; Yes ends the run.
    platform::Ask ask;
};

enum class RunOutcome {
    Completed,  // every grid asked for was written
    Stopped,    // the operator confirmed a stop
    Exhausted,  // no new grid could be found within the redraw bound
    Refused,    // nothing was started (see the notices)
    Failed,     // an engine error ended the run (see error)
};

struct GenerationResult {
    RunOutcome outcome = RunOutcome::Completed;
    int made = 0;       // grids written and committed
    int firstCard = 0;  // card numbers of the first and last grid written (0 when none)
    int lastCard = 0;
    qint64 redraws = 0; // partial or whole redraws done to avoid repeats
    QList<platform::Notice> notices;
    QString error;      // the engine's message when Failed
};

// The question a requested stop asks.
platform::Notice stopQuestion();
// Why a chance-1 run may not append `count` cards after card `lastCard`, or nothing.
std::optional<QString> cardLimitRefusal(int lastCard, int count);

class CardGenerator {
public:
    static constexpr int DefaultBatchSize = 5000;
    // Redraws allowed for one card before the chance counts as full (75x15 holds only
    // about 158,000 distinct second halves; the other models never come near).
    static constexpr qint64 DefaultRedrawLimit = 2000000;

    // table: a model's card table, or a working table of the same fields.
    // random: the run's generator; services().random when null.
    CardGenerator(platform::Database& db, const platform::Table& table, platform::RandomSource* random = nullptr);

    // `workMode`: 2 = chance-1 grids must also differ from every chance-2 and
    // chance-3 grid; 0 or 1 = no such check.
    void setWorkMode(int workMode) { m_workMode = workMode; }
    void setControl(GeneratorControl control) { m_control = std::move(control); }
    void setBatchSize(int cards) { m_batchSize = cards > 0 ? cards : DefaultBatchSize; }
    void setRedrawLimit(qint64 redraws) { m_redrawLimit = redraws > 0 ? redraws : DefaultRedrawLimit; }

    // One run per model. chance 1, 2 or 3; start: the card number after which numbering
    // continues (chance 1), or the number of cards that already have the chance (2, 3);
    // count: N, the grids to make.
    GenerationResult generate20(quint8 chance, int start, int count);
    GenerationResult generate25(quint8 chance, int start, int count);
    GenerationResult generate15(quint8 chance, int start, int count);
    GenerationResult run(const CardModel& model, quint8 chance, int start, int count);

    // One number of the current column: v with low < v <= high, drawn as
    // low + 1 + random.below(high - low) until it differs from the numbers already
    // drawn in the column; slot is the slot within the column, 1-based.
    int drawNumber20(int low, int high, int slot);    // 75x20 (4 per column)
    int drawNumber25(int low, int high, int slot);  // 75x25 (5 per column)
    int drawNumber15(int low, int high, int slot);  // 75x15 (3 per column)

private:
    // The steps of run(), in order: the cards and the bank's sets, the draws and the writes,
    // then what the result tells. Run is one run's cards and how far its writes got.
    struct Run;
    bool prepareRun(Run& run, GenerationResult& r);
    bool chooseCards(Run& run, GenerationResult& r);
    QString writeStatement(const CardModel& m, int chance) const;
    void writeGrids(Run& run, GenerationResult& r);
    // The draws take the random source by its own type, so that MtRandom's numbers are inlined
    // (RandomSource for any other source).
    template <class Random>
    void writeGridsWith(Random& random, Run& run, GenerationResult& r);
    template <class Random>
    bool drawNewGrid(Random& random, Run& run, GenerationResult& r);
    void writeGrid(Run& run, platform::DirectStatement& write);
    bool stopConfirmedAfterCard(Run& run, GenerationResult& r);
    int committedInTable(const Run& run);
    void tellWritten(const Run& run, GenerationResult& r);
    template <class Random>
    int drawNumber(Random& random, int low, int high, int slot, int perColumn);
    template <class Random>
    void drawColumn(Random& random, const CardModel& m, int column);
    template <class Random>
    void drawBatch(Random& random, const CardModel& m, int batch);
    void loadSets(const CardModel& m, int chance);
    void loadMasks(const CardModel& m, int chance, bool halves, bool whole);
    bool stopConfirmed() const;

    platform::Database& m_db;
    platform::Table m_table;
    platform::RandomSource* m_random;
    GeneratorControl m_control;
    int m_workMode = 0;
    int m_batchSize = DefaultBatchSize;
    qint64 m_redrawLimit = DefaultRedrawLimit;

    // The run's draws per slot, from the model's bounds: a slot draws base + below(range).
    struct SlotDraw {
        int base = 0;
        int range = 0;
    };
    // Which numbers of a column a half holds: its sorted slots from `skip`, `take` of them.
    struct HalfColumn {
        int skip = 0;
        int take = 0;
        bool whole = false;   // every number of the column
    };
    void planRun(const CardModel& m);
    GridMask halfMask(const std::array<HalfColumn, 5>& half) const;

    std::array<int, 5> m_columnDraws{};  // the current column's draws (drawNumber)
    std::array<int, 25> m_grid{};    // the grid being built, sorted slot order
    std::array<SlotDraw, 25> m_slotDraws{};
    std::array<std::uint32_t, 5> m_columnMasks{};  // the grid's columns, bit v-1-15c for number v
    std::array<HalfColumn, 5> m_firstHalfColumns{};
    std::array<HalfColumn, 5> m_secondHalfColumns{};
    HalfSet m_firstHalves;           // of the chance being generated
    HalfSet m_secondHalves;
    MaskSet m_otherGrids;            // whole grids of the chances it must differ from
    bool m_crossCheck = false;
};

} // namespace orb::cards
