#pragma once
// The verification's scoring in memory. The prepared cards of the active card table are read
// once (their grids as masks, their sale marks and their scoring columns); each called number
// is then scored and ranked in one pass over them, with the results the table's statements
// would give, in the order they give them. The card table is written from here only when it
// must be (see cardstore.h), so a number costs no SQL per card.
//
// Every step can be undone: the state at the last write (the base) is kept with the steps
// taken since, and an undo replays all but the last one from the base.

#include "cards/gridset.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace orb::draw {

using cards::GridMask;

// The chances a verification scores: 1 = chance 1 ("ÚNICA"), 2 = chances 1 and 2, 3 = all three.
enum class ChanceType : std::uint8_t { Single = 1, Double = 2, Triple = 3 };

// How a card was validated (`Valid_tipo`).
enum class ValidationKind : std::uint8_t { Empty, Unc, Ch2, Ch3, Other };

// Full count (the winning number of hits) and label threshold of a model.
int fullCount(int model);
int labelThreshold(int model);

struct ScoringTotals {
    int highest = 0;      // `MaiorPontuacao`
    int highestCount = 0;   // `QtdMaiorPontos`
    int lowest = 0;      // `MenorPontuacao`
    int lowestCount = 0;   // `QtdMenorPontos`
    bool operator==(const ScoringTotals&) const = default;
};

// The scoring engine owns the prepared cards' grids and scoring columns in memory, the steps
// since the last write and the ranking they give.
class ScoringEngine {
public:
    // Line counters of the 75x25 quina check, in the order they are visited, then UV and TQ.
    enum LineField : int { C1, C2, C3, C4, C5, L1, L2, L3, L4, L5, CRZ1, CRZ2, UV, TQ, LineFieldCount };
    static constexpr std::int8_t Null = -128;  // an empty line counter
    static const char* lineFieldName(int field);

    // Labels as written; codes above 4 are other texts found in the table, kept as they were.
    enum : std::uint8_t { NoLabel = 0, LabelSingle = 1, LabelChance1 = 2, LabelChance2 = 3, LabelChance3 = 4 };

    explicit ScoringEngine(int model);
    int model() const { return m_model; }
    bool hasLines() const { return m_model == 25; }

    // ---- loading (cards in ascending card number) ----
    struct Card {
        int card = 0;
        GridMask grid[3] = {0, 0, 0};
        bool validated = false;
        ValidationKind validationKind = ValidationKind::Empty;
        int points[3] = {0, 0, 0};
        int mostTotal = 0;
        int fewestTotal = 0;
        std::uint8_t mostLabel = NoLabel;
        std::uint8_t fewestLabel = NoLabel;
        std::array<std::int8_t, LineFieldCount> lines{};  // Null for empty
    };
    void clear();
    void reserve(int cards);
    void addCard(const Card& card);
    // The chance-1 numbers of a 75x25 card whose columns are not in ascending order, slot by slot.
    void setChance1Cells(int index, const std::array<std::uint8_t, 25>& cells);
    std::uint8_t labelCode(const QString& text);
    QString labelText(std::uint8_t code) const;
    // Ends a load: the table now holds exactly this state.
    void finishLoad();

    // ---- options ----
    void setOptions(ChanceType chances, bool validatedOnly);
    // The cards that play the round as its record froze them: (index, validated, kind) each.
    // A card sold after the round opened waits for the next one.
    void setValidations(const std::vector<std::tuple<int, bool, ValidationKind>>& changes);
    ChanceType chances() const { return m_chances; }
    bool validatedOnly() const { return m_validatedOnly; }
    void setQuina(bool on) { m_quina = on; }
    bool quina() const { return m_quina; }
    void setFewestPointsOn(bool on);
    bool fewestPointsOn() const { return m_fewestPointsOn; }

    // ---- steps ----
    // Start or zero: every prepared card loses its points, totals, labels and line counters.
    // The caller has made the table say the same.
    void zero();
    void include(int number) { step(StepKind::Include, number); }
    void takeBack(int number) { step(StepKind::TakeBack, number); }
    // The quina list's reset: TQ of every card at 5 becomes 0.
    void resetQuina() { step(StepKind::ResetQuina, 0); }
    // A run of steps, each under its own quina and fewest-points settings: what taking them one
    // by one with include/takeBack/resetQuina gives, in two passes over the cards rather than one
    // per step (a recovery replays a whole game).
    enum class StepKind : std::uint8_t { Include, TakeBack, ResetQuina };
    struct Step {
        StepKind kind;
        std::uint8_t number;
        bool quina;
        bool fewestPointsOn;
    };
    void replay(const std::vector<Step>& steps);
    // Steps the table has not taken yet (a journal ahead of it after a kill), under the round's
    // options: the cards take them and wait to be written, and the options and the ranking are
    // what a load of the written table would leave. A write comes before any new step.
    void catchUp(const std::vector<Step>& steps, ChanceType chances, bool validatedOnly);
    // Undoes the last step since the base.
    void undoLast();
    int stepsSinceBase() const { return int(m_steps.size()); }
    // The table holds this state: nothing happened since the base was taken.
    bool clean() const { return m_steps.empty() && !m_allDirty; }

    // ---- results of the last ranking ----
    const ScoringTotals& totals() const { return m_rank.totals; }
    const std::vector<int>& leaders() const { return m_rank.leaders; }   // indices, card order
    const std::vector<int>& fewestRanked() const { return m_rank.fewestRanked; }   // indices, card order
    bool hasWinner() const { return m_rank.totals.highest >= fullCount(m_model); }
    // Ranks what the cards hold without scoring anything (a resumed round's totals and lists).
    void rankStored();
    // Prepared cards whose TQ is 5 (the quina list), card order.
    std::vector<int> quinaCards() const;

    // ---- per card ----
    int size() const { return int(m_cardNumbers.size()); }
    int card(int i) const { return m_cardNumbers[size_t(i)]; }
    int indexOf(int card) const;  // -1 when not a prepared card
    bool validated(int i) const { return m_validated[size_t(i)] != 0; }
    ValidationKind validationKind(int i) const { return ValidationKind(m_validationKind[size_t(i)]); }
    GridMask grid(int i, int chance) const
    {
        return GridMask(m_gridLo[chance - 1][size_t(i)]) | (GridMask(m_gridHi[chance - 1][size_t(i)]) << 64);
    }
    int points(int i, int chance) const { return m_state.points[chance - 1][size_t(i)]; }
    int mostTotal(int i) const { return m_state.mostTotal[size_t(i)]; }
    int fewestTotal(int i) const { return m_state.fewestTotal[size_t(i)]; }
    std::uint8_t mostLabel(int i) const { return m_state.mostLabel[size_t(i)]; }
    std::uint8_t fewestLabel(int i) const { return m_state.fewestLabel[size_t(i)]; }
    std::int8_t line(int i, int field) const { return m_state.lines[size_t(field)][size_t(i)]; }

    // ---- writing out ----
    // Cards whose columns differ from the base (what the table holds).
    template <typename F> void forEachChanged(F&& f) const
    {
        for (int i = 0; i < size(); ++i)
            if (m_allDirty || changed(i))
                f(i);
    }
    int changedCount() const;
    // The table now holds this state.
    void markClean();
    // The table's state is not known (a write was rolled back): the next write writes every card.
    void markAllDirty() { m_allDirty = true; }

private:
    // Points and totals are bytes: a grid holds at most 25 numbers, so a game moves a card's
    // points by at most 25 from where it started, and a byte lane lets the vector unit take
    // sixteen cards a step on plain x86-64 while the state of 100,000 cards stays in the L2 cache.
    using Score = std::int8_t;
    struct State {
        std::vector<Score> points[3];
        std::vector<Score> mostTotal;
        std::vector<Score> fewestTotal;
        std::vector<std::uint8_t> mostLabel;
        std::vector<std::uint8_t> fewestLabel;
        std::vector<std::int8_t> lines[LineFieldCount];
    };
    struct Rank {
        ScoringTotals totals;
        std::vector<int> leaders;
        std::vector<int> fewestRanked;
        bool fullPass = true;       // the next ranking recomputes every card
    };

    void step(StepKind kind, int number);
    void apply(const Step& s);
    void scorePass(int number, int delta);
    template <ChanceType Chances, bool Fewest> void scoreCards(int number, int delta);
    struct ReplayPlan;
    template <ChanceType Chances> void replayCards(const std::vector<Step>& steps, ReplayPlan& plan);
    void rankAfterReplay(const ReplayPlan& plan);
    void updateLines(int i, int number, int delta);
    void rankLabels();
    int chance1Cell(int i, int number) const;
    bool changed(int i) const;
    void eligibility();
    void buildHolds();

    int m_model;
    ChanceType m_chances = ChanceType::Single;
    bool m_validatedOnly = false;
    bool m_quina = false;
    bool m_fewestPointsOn = false;

    std::vector<int> m_cardNumbers;
    // The grids' bits as two words, so a number's pass reads only the word that holds it.
    std::vector<std::uint64_t> m_gridLo[3];
    std::vector<std::uint64_t> m_gridHi[3];
    std::vector<int> m_scratch;   // the ranking lists being built, one slot per card
    std::vector<std::uint8_t> m_validated;
    std::vector<std::uint8_t> m_validationKind;
    std::vector<std::uint8_t> m_eligible;  // bit c-1: chance c is scored on this card
    // Per number, one byte per card (bit c-1: chance c's grid holds it): a number's pass reads
    // one byte a card, in a row the vector unit takes eight cards at a time.
    std::vector<std::uint8_t> m_holds;
    std::vector<std::pair<int, std::array<std::uint8_t, 25>>> m_cells;  // irregular chance-1 grids
    QStringList m_labels;

    State m_state;
    State m_base;
    Rank m_rank;
    Rank m_baseRank;
    bool m_baseFewest = false;
    std::vector<Step> m_steps;
    bool m_allDirty = false;
};

} // namespace orb::draw
