#include "draw/scoring.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>

namespace orb::draw {

namespace {

int popcount128(GridMask m)
{
    return __builtin_popcountll(std::uint64_t(m)) + __builtin_popcountll(std::uint64_t(m >> 64));
}

// Numbers below n in n's column.
GridMask belowInColumn(int n)
{
    const int first = ((n - 1) / 15) * 15 + 1;
    GridMask m = 0;
    for (int k = first; k < n; ++k)
        m |= cards::numberBit(k);
    return m;
}

inline int val(std::int8_t v) { return v == ScoringEngine::Null ? 0 : v; }

// A loaded figure as the engine keeps it: a game adds or takes at most 25 from it, so bounded
// by 100 it never leaves a byte.
inline std::int8_t score(int v)
{
    return std::int8_t(std::clamp(v, -100, 100));
}

} // namespace

int fullCount(int model)
{
    return model == 25 ? 25 : model == 15 ? 15 : 20;
}

int labelThreshold(int model)
{
    return fullCount(model) - 2;
}

const char* ScoringEngine::lineFieldName(int field)
{
    static const char* const names[LineFieldCount] = {"C1", "C2", "C3", "C4", "C5", "L1", "L2",
                                                      "L3", "L4", "L5", "CRZ1", "CRZ2", "UV", "TQ"};
    return names[field];
}

ScoringEngine::ScoringEngine(int model) : m_model(model)
{
    m_labels << QString() << QStringLiteral("Única") << QStringLiteral("Chance 1") << QStringLiteral("Chance 2")
             << QStringLiteral("Chance 3");
}

void ScoringEngine::clear()
{
    m_cardNumbers.clear();
    for (int k = 0; k < 3; ++k) {
        m_gridLo[k].clear();
        m_gridHi[k].clear();
    }
    m_validated.clear();
    m_validationKind.clear();
    m_eligible.clear();
    m_holds.clear();
    m_cells.clear();
    m_state = State();
    m_base = State();
    m_rank = Rank();
    m_baseRank = Rank();
    m_steps.clear();
    m_allDirty = false;
}

void ScoringEngine::reserve(int cards)
{
    const size_t n = size_t(std::max(cards, 0));
    m_cardNumbers.reserve(n);
    for (int k = 0; k < 3; ++k) {
        m_gridLo[k].reserve(n);
        m_gridHi[k].reserve(n);
    }
    m_validated.reserve(n);
    m_validationKind.reserve(n);
    for (auto& p : m_state.points)
        p.reserve(n);
    m_state.mostTotal.reserve(n);
    m_state.fewestTotal.reserve(n);
    m_state.mostLabel.reserve(n);
    m_state.fewestLabel.reserve(n);
    if (hasLines())
        for (auto& l : m_state.lines)
            l.reserve(n);
}

void ScoringEngine::addCard(const Card& c)
{
    m_cardNumbers.push_back(c.card);
    for (int k = 0; k < 3; ++k) {
        m_gridLo[k].push_back(std::uint64_t(c.grid[k]));
        m_gridHi[k].push_back(std::uint64_t(c.grid[k] >> 64));
        m_state.points[k].push_back(score(c.points[k]));
    }
    m_validated.push_back(c.validated ? 1 : 0);
    m_validationKind.push_back(std::uint8_t(c.validationKind));
    m_state.mostTotal.push_back(score(c.mostTotal));
    m_state.fewestTotal.push_back(score(c.fewestTotal));
    m_state.mostLabel.push_back(c.mostLabel);
    m_state.fewestLabel.push_back(c.fewestLabel);
    if (hasLines())
        for (int f = 0; f < LineFieldCount; ++f)
            m_state.lines[f].push_back(c.lines[size_t(f)]);
}

void ScoringEngine::setChance1Cells(int index, const std::array<std::uint8_t, 25>& cells)
{
    m_cells.emplace_back(index, cells);
}

std::uint8_t ScoringEngine::labelCode(const QString& text)
{
    if (text.isEmpty())
        return NoLabel;
    const qsizetype at = m_labels.indexOf(text);
    if (at >= 0)
        return std::uint8_t(at);
    if (m_labels.size() >= 255)
        return NoLabel;
    m_labels << text;
    return std::uint8_t(m_labels.size() - 1);
}

QString ScoringEngine::labelText(std::uint8_t code) const
{
    return code < m_labels.size() ? m_labels.at(code) : QString();
}

void ScoringEngine::finishLoad()
{
    std::sort(m_cells.begin(), m_cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    buildHolds();
    eligibility();
    m_rank = Rank();
    m_rank.fullPass = true;
    // The ranking lists can hold every card. Their pages are touched here, once: a number that
    // first lengthens a list would otherwise wait for fresh pages in the middle of its step.
    const size_t n = m_cardNumbers.size();
    m_rank.leaders.resize(n);
    m_rank.leaders.clear();
    m_rank.fewestRanked.resize(n);
    m_rank.fewestRanked.clear();
    m_scratch.resize(n);
    markClean();
}

void ScoringEngine::setValidations(const std::vector<std::tuple<int, bool, ValidationKind>>& changes)
{
    if (changes.empty())
        return;
    for (const auto& [i, validated, kind] : changes) {
        m_validated[size_t(i)] = validated ? 1 : 0;
        m_validationKind[size_t(i)] = std::uint8_t(kind);
    }
    m_rank.fullPass = true;
    eligibility();
}

void ScoringEngine::setOptions(ChanceType chances, bool validatedOnly)
{
    if (chances != m_chances || validatedOnly != m_validatedOnly)
        m_rank.fullPass = true;
    m_chances = chances;
    m_validatedOnly = validatedOnly;
    eligibility();
}

void ScoringEngine::setFewestPointsOn(bool on)
{
    // Cards that changed while the fewest-points ranking was off never had its statements run.
    if (on && !m_fewestPointsOn)
        m_rank.fullPass = true;
    m_fewestPointsOn = on;
}

void ScoringEngine::buildHolds()
{
    const size_t n = m_cardNumbers.size();
    m_holds.assign(76 * n, 0);
    for (int k = 0; k < 3; ++k)
        for (size_t i = 0; i < n; ++i)
            for (int w = 0; w < 2; ++w)
                for (std::uint64_t bits = w == 0 ? m_gridLo[k][i] : m_gridHi[k][i]; bits != 0; bits &= bits - 1) {
                    const int number = w * 64 + __builtin_ctzll(bits) + 1;
                    if (number <= 75)
                        m_holds[size_t(number) * n + i] |= std::uint8_t(1u << k);
                }
}

void ScoringEngine::eligibility()
{
    const int scored = int(m_chances);
    m_eligible.assign(m_cardNumbers.size(), 0);
    for (size_t i = 0; i < m_cardNumbers.size(); ++i) {
        std::uint8_t e = 0;
        const bool v = m_validated[i] != 0;
        const auto t = ValidationKind(m_validationKind[i]);
        for (int c = 1; c <= scored; ++c) {
            bool ok = true;
            if (m_validatedOnly) {
                if (c == 1)
                    ok = v;
                else if (c == 2)
                    ok = v && (t == ValidationKind::Ch2 || t == ValidationKind::Ch3);
                else
                    ok = v && t == ValidationKind::Ch3;
            }
            if (ok)
                e |= std::uint8_t(1u << (c - 1));
        }
        m_eligible[i] = e;
    }
}

int ScoringEngine::indexOf(int card) const
{
    const auto it = std::lower_bound(m_cardNumbers.begin(), m_cardNumbers.end(), card);
    return (it != m_cardNumbers.end() && *it == card) ? int(it - m_cardNumbers.begin()) : -1;
}

void ScoringEngine::zero()
{
    const size_t n = m_cardNumbers.size();
    for (auto& p : m_state.points)
        p.assign(n, 0);
    m_state.mostTotal.assign(n, 0);
    m_state.fewestTotal.assign(n, 0);
    m_state.mostLabel.assign(n, NoLabel);
    m_state.fewestLabel.assign(n, NoLabel);
    if (hasLines())
        for (auto& l : m_state.lines)
            l.assign(n, Null);
    // The lists keep their room (see finishLoad).
    m_rank.totals = ScoringTotals();
    m_rank.leaders.clear();
    m_rank.fewestRanked.clear();
    m_rank.fullPass = false;
    markClean();
}

void ScoringEngine::step(StepKind kind, int number)
{
    const Step s{kind, std::uint8_t(number), m_quina, m_fewestPointsOn};
    apply(s);
    m_steps.push_back(s);
}

void ScoringEngine::apply(const Step& s)
{
    setFewestPointsOn(s.fewestPointsOn);
    m_quina = s.quina;
    switch (s.kind) {
    case StepKind::Include:
        scorePass(s.number, +1);
        break;
    case StepKind::TakeBack:
        scorePass(s.number, -1);
        break;
    case StepKind::ResetQuina:
        if (hasLines()) {
            auto& tq = m_state.lines[TQ];
            for (auto& v : tq)
                if (val(v) == 5)
                    v = 0;
        }
        break;
    }
}

void ScoringEngine::undoLast()
{
    if (m_steps.empty())
        return;
    const bool fewest = m_fewestPointsOn;
    const bool quina = m_quina;
    m_steps.pop_back();
    m_state = m_base;
    m_rank = m_baseRank;
    m_fewestPointsOn = m_baseFewest;
    for (const Step& s : m_steps)
        apply(s);
    setFewestPointsOn(fewest);
    m_quina = quina;
}

int ScoringEngine::chance1Cell(int i, int number) const
{
    const int column = (number - 1) / 15;
    if (!m_cells.empty()) {
        const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), i,
                                         [](const auto& e, int index) { return e.first < index; });
        if (it != m_cells.end() && it->first == i) {
            for (int s = column * 5; s < column * 5 + 5; ++s)
                if (it->second[size_t(s)] == number)
                    return s;
            return -1;
        }
    }
    static const auto below = [] {
        std::array<GridMask, 76> b{};
        for (int n = 1; n <= 75; ++n)
            b[size_t(n)] = belowInColumn(n);
        return b;
    }();
    return column * 5 + popcount128(grid(i, 1) & below[size_t(number)]);
}

void ScoringEngine::updateLines(int i, int number, int delta)
{
    const int cell = chance1Cell(i, number);
    if (cell < 0)
        return;
    const int column = cell / 5;
    const int row = cell % 5;
    int visit[4];
    int count = 0;
    visit[count++] = C1 + column;
    visit[count++] = L1 + row;
    if (column == row)
        visit[count++] = CRZ1;
    if (column + row == 4)
        visit[count++] = CRZ2;
    const size_t k = size_t(i);
    auto& L = m_state.lines;
    for (int v = 0; v < count; ++v) {
        const int field = visit[v];
        const int old = val(L[size_t(field)][k]);
        const int now = old + delta;
        L[size_t(field)][k] = std::int8_t(now);
        L[UV][k] = std::int8_t(now);
        const int tq = val(L[TQ][k]);
        if (delta > 0) {
            if (now > tq)
                L[TQ][k] = std::int8_t(now);
        } else if (old == tq) {
            bool other = false;
            for (int f = C1; f <= CRZ2 && !other; ++f)
                other = f != field && val(L[size_t(f)][k]) == tq;
            if (!other)
                L[TQ][k] = std::int8_t(now);
        }
    }
}

namespace {

// A card's totals from its points, as the table's statements give them: each statement a select
// rather than a branch, so a card costs the same whatever its points.
// The best chance: the statements in their order; a later match wins.
// The conditions are joined with `&`, not `&&`: both sides are plain comparisons, and joined
// without a jump the compiler makes the whole statement a select.
template <ChanceType Chances>
inline int bestOf(int p1, int p2, int p3)
{
    int best = p1;
    if constexpr (Chances == ChanceType::Double) {
        best = p1 > p2 ? p1 : best;
        best = p2 >= p1 ? p2 : best;
    } else if constexpr (Chances == ChanceType::Triple) {
        best = ((p1 > p2) & (p1 > p3)) ? p1 : best;
        best = ((p2 >= p1) & (p2 > p3)) ? p2 : best;
        best = ((p3 >= p1) & (p3 >= p2)) ? p3 : best;
    }
    return best;
}

// The worst chance with a point; where no statement matches the last value stays.
template <ChanceType Chances>
inline int worstOf(int p1, int p2, int p3, int worst, bool validatedOnly)
{
    if constexpr (Chances == ChanceType::Single) {
        worst = p1 >= 1 ? p1 : worst;
    } else if constexpr (Chances == ChanceType::Double) {
        worst = ((p1 < p2) & (p1 >= 1)) ? p1 : worst;
        worst = ((p2 <= p1) & (p2 >= 1)) ? p2 : worst;
    } else {
        const bool all = validatedOnly;
        const bool first = (p1 >= 1) & (all | ((p1 < p2) & (p1 < p3)));
        worst = first ? p1 : worst;
        const bool second = (p2 <= p1) & (p2 >= 1) & (all | (p2 < p3));
        worst = second ? p2 : worst;
        worst = ((p3 <= p1) & (p3 <= p2) & (p3 >= 1)) ? p3 : worst;
    }
    return worst;
}

} // namespace

namespace {

// Sixteen cards a step in the vector unit: byte lanes, as the points are stored. SSE2 (plain
// x86-64) has the signed byte compares; the compiler builds each select from them.
constexpr size_t Lanes = 16;
typedef std::int8_t Lane __attribute__((vector_size(16)));

template <typename T> inline Lane load(const T* p)
{
    static_assert(sizeof(T) == 1);
    Lane v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Lane splat(int value) { return Lane{} + std::int8_t(value); }

inline void store(std::int8_t* p, Lane v) { std::memcpy(p, &v, sizeof v); }

// A ranking's cards are checked this many at a time: most blocks of a large bank hold none.
constexpr size_t Block = 64;

// The cards at `value`, in card order, into `out`; returns their count. A block of 64 cards is
// compared in the vector unit and skipped when none of its cards is there.
int cardsAt(const std::int8_t* values, size_t n, int value, int* out)
{
    int count = 0;
    size_t i = 0;
    const Lane v = splat(value);
    for (; i + Block <= n; i += Block) {
        Lane any{};
        for (size_t k = 0; k < Block; k += Lanes)
            any |= load(values + i + k) == v;
        std::uint64_t w[2];
        std::memcpy(w, &any, sizeof w);
        if ((w[0] | w[1]) == 0)
            continue;
        for (size_t k = i; k < i + Block; ++k) {
            out[count] = int(k);
            count += values[k] == value;
        }
    }
    for (; i < n; ++i) {
        out[count] = int(i);
        count += values[i] == value;
    }
    return count;
}

} // namespace

// One pass over the cards, sixteen at a time: the number's hold bytes say which grids hold it,
// and every card's points and totals are computed with the same selects as one card's (bestOf
// and worstOf); the scalar tail is those selects themselves.
template <ChanceType Chances, bool Fewest>
void ScoringEngine::scoreCards(int number, int delta)
{
    const bool full = m_rank.fullPass;
    const bool onlyValidated = m_validatedOnly;
    const size_t n = m_cardNumbers.size();
    // Chances that are not scored have no eligible bit: their points never move.
    constexpr bool Two = Chances != ChanceType::Single;
    constexpr bool Three = Chances == ChanceType::Triple;
    Score* P0 = m_state.points[0].data();
    Score* P1 = m_state.points[1].data();
    Score* P2 = m_state.points[2].data();
    const std::uint8_t* H = m_holds.data() + size_t(number) * n;
    const std::uint8_t* E = m_eligible.data();
    Score* highest = m_state.mostTotal.data();
    Score* lowest = m_state.fewestTotal.data();

    // First the points and totals of every card, with the highest and the lowest total;
    // then the cards that hold them, in card order.
    int runMax = 0;
    int runMin = INT_MAX;
    size_t i = 0;
    {
        const Lane zero{};
        const Lane one = zero + 1;
        const Lane d = splat(delta);
        const Lane redoAll = splat(full ? -1 : 0);
        const Lane all = splat(onlyValidated ? -1 : 0);
        // The highest starts at 0, as the scalar pass's; the lowest at the largest byte, with
        // lowSeen telling a lane that found one from a lane that found none.
        Lane top = zero;
        Lane low = splat(INT8_MAX);
        Lane lowSeen = zero;
        for (; i + Lanes <= n; i += Lanes) {
            const Lane h = load(H + i) & load(E + i);
            const Lane a = load(P0 + i) + (((h & 1) != zero) & d);
            store(P0 + i, a);
            Lane b = zero, c = zero;
            if constexpr (Two) {
                b = load(P1 + i) + (((h & 2) != zero) & d);
                store(P1 + i, b);
            }
            if constexpr (Three) {
                c = load(P2 + i) + (((h & 4) != zero) & d);
                store(P2 + i, c);
            }
            const Lane redo = (h != zero) | redoAll;
            Lane best = a;
            if constexpr (Two)
                best = b > best ? b : best;
            if constexpr (Three)
                best = c > best ? c : best;
            const Lane mx = redo ? best : load(highest + i);
            store(highest + i, mx);
            top = mx > top ? mx : top;
            if constexpr (Fewest) {
                const Lane old = load(lowest + i);
                Lane w = old;
                if constexpr (Chances == ChanceType::Single) {
                    w = a >= one ? a : w;
                } else if constexpr (Chances == ChanceType::Double) {
                    w = ((a < b) & (a >= one)) ? a : w;
                    w = ((b <= a) & (b >= one)) ? b : w;
                } else {
                    w = ((a >= one) & (all | ((a < b) & (a < c)))) ? a : w;
                    w = ((b <= a) & (b >= one) & (all | (b < c))) ? b : w;
                    w = ((c <= a) & (c <= b) & (c >= one)) ? c : w;
                }
                const Lane mn = redo ? w : old;
                store(lowest + i, mn);
                const Lane counted = mn >= one;
                low = (counted & (mn < low)) ? mn : low;
                lowSeen |= counted;
            }
        }
        for (size_t k = 0; k < Lanes; ++k) {
            runMax = std::max(runMax, int(top[k]));
            if (lowSeen[k])
                runMin = std::min(runMin, int(low[k]));
        }
    }
    for (; i < n; ++i) {
        const unsigned h = H[i] & E[i];
        const unsigned h0 = h & 1u;
        const unsigned h1 = (h >> 1) & 1u;
        const unsigned h2 = (h >> 2) & 1u;
        const int p1 = P0[i] + delta * int(h0);
        const int p2 = P1[i] + delta * int(h1);
        const int p3 = P2[i] + delta * int(h2);
        P0[i] = Score(p1);
        P1[i] = Score(p2);
        P2[i] = Score(p3);
        const bool redo = full || h != 0;
        const int v = redo ? bestOf<Chances>(p1, p2, p3) : highest[i];
        highest[i] = Score(v);
        runMax = v > runMax ? v : runMax;
        if constexpr (Fewest) {
            const int old = lowest[i];
            const int w = redo ? worstOf<Chances>(p1, p2, p3, old, onlyValidated) : old;
            lowest[i] = Score(w);
            runMin = (w >= 1 && w < runMin) ? w : runMin;
        }
    }
    // The quina's line counters follow chance 1 only, card by card, after the points.
    if (m_quina && hasLines())
        for (size_t k = 0; k < n; ++k)
            if (H[k] & E[k] & 1u)
                updateLines(int(k), number, delta);

    int* buffer = m_scratch.data();
    const int count = runMax >= 1 ? cardsAt(highest, n, runMax, buffer) : 0;
    m_rank.leaders.assign(buffer, buffer + count);
    m_rank.fullPass = false;
    m_rank.totals.highest = runMax;
    m_rank.totals.highestCount = count;
    if constexpr (Fewest) {
        const int fewestCount = runMin != INT_MAX ? cardsAt(lowest, n, runMin, buffer) : 0;
        m_rank.fewestRanked.assign(buffer, buffer + fewestCount);
        m_rank.totals.lowest = runMin == INT_MAX ? 0 : runMin;
        m_rank.totals.lowestCount = fewestCount;
    }
}

void ScoringEngine::scorePass(int number, int delta)
{
    m_scratch.resize(m_cardNumbers.size());
    switch (m_chances) {
    case ChanceType::Single:
        m_fewestPointsOn ? scoreCards<ChanceType::Single, true>(number, delta) : scoreCards<ChanceType::Single, false>(number, delta);
        break;
    case ChanceType::Double:
        m_fewestPointsOn ? scoreCards<ChanceType::Double, true>(number, delta) : scoreCards<ChanceType::Double, false>(number, delta);
        break;
    case ChanceType::Triple:
        m_fewestPointsOn ? scoreCards<ChanceType::Triple, true>(number, delta) : scoreCards<ChanceType::Triple, false>(number, delta);
        break;
    }
    rankLabels();
}

void ScoringEngine::rankLabels()
{
    if (m_rank.totals.highest < labelThreshold(m_model))
        return;
    const bool single = m_chances == ChanceType::Single;
    auto label = [&](int i, int points, std::uint8_t current) {
        const size_t k = size_t(i);
        std::uint8_t l = current;
        if (m_state.points[0][k] == points)
            l = (ValidationKind(m_validationKind[k]) == ValidationKind::Empty && single) ? LabelSingle : LabelChance1;
        if (m_state.points[1][k] == points)
            l = LabelChance2;
        if (m_state.points[2][k] == points)
            l = LabelChance3;
        return l;
    };
    for (int i : m_rank.leaders)
        m_state.mostLabel[size_t(i)] = label(i, m_rank.totals.highest, m_state.mostLabel[size_t(i)]);
    if (m_fewestPointsOn)
        for (int i : m_rank.fewestRanked)
            m_state.fewestLabel[size_t(i)] = label(i, m_rank.totals.lowest, m_state.fewestLabel[size_t(i)]);
}

// ---- replay ----

namespace {

// A replay visits each card on its own, so a large bank is split into ranges of cards replayed
// side by side; a small one is not worth a thread.
size_t rangeCount(size_t cards)
{
    if (cards < 20000)
        return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

template <typename F> void forEachRange(size_t cards, size_t parts, const F& work)
{
    std::vector<std::thread> threads;
    for (size_t part = 1; part < parts; ++part)
        threads.emplace_back([&work, cards, parts, part] { work(cards * part / parts, cards * (part + 1) / parts, part); });
    work(0, cards / parts, 0);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

// What a replay knows of each step before it visits the cards, and what its first pass finds.
struct ScoringEngine::ReplayPlan {
    std::vector<std::uint8_t> full;  // the step recomputes every card's totals
    std::vector<int> runMax;         // the step's highest total
    std::vector<int> runMin;         // its lowest total of at least one point (INT_MAX: none)
    int lastScored = -1;             // the last step that scores
    int lastFewest = -1;              // the last step that ranks the fewest points too
    bool fullPassAfter = false;
};

void ScoringEngine::replay(const std::vector<Step>& steps)
{
    if (steps.empty())
        return;
    ReplayPlan plan;
    const size_t count = steps.size();
    plan.full.assign(count, 0);
    plan.runMax.assign(count, 0);
    plan.runMin.assign(count, INT_MAX);
    // The settings as apply() would leave them step by step.
    bool full = m_rank.fullPass;
    bool fewest = m_fewestPointsOn;
    for (size_t s = 0; s < count; ++s) {
        if (steps[s].fewestPointsOn && !fewest)
            full = true;
        fewest = steps[s].fewestPointsOn;
        if (steps[s].kind == StepKind::ResetQuina)
            continue;
        plan.full[s] = full ? 1 : 0;
        full = false;
        plan.lastScored = int(s);
        if (fewest)
            plan.lastFewest = int(s);
    }
    plan.fullPassAfter = full;
    switch (m_chances) {
    case ChanceType::Single: replayCards<ChanceType::Single>(steps, plan); break;
    case ChanceType::Double: replayCards<ChanceType::Double>(steps, plan); break;
    case ChanceType::Triple: replayCards<ChanceType::Triple>(steps, plan); break;
    }
    rankAfterReplay(plan);
    m_fewestPointsOn = steps.back().fewestPointsOn;
    m_quina = steps.back().quina;
    m_steps.insert(m_steps.end(), steps.begin(), steps.end());
}

void ScoringEngine::catchUp(const std::vector<Step>& steps, ChanceType chances, bool validatedOnly)
{
    const ChanceType loadedChances = m_chances;
    const bool loadedValidatedOnly = m_validatedOnly;
    const bool loadedFewest = m_fewestPointsOn;
    const bool loadedQuina = m_quina;
    setOptions(chances, validatedOnly);
    replay(steps);
    m_chances = loadedChances;
    m_validatedOnly = loadedValidatedOnly;
    m_fewestPointsOn = loadedFewest;
    m_quina = loadedQuina;
    eligibility();
    m_rank.totals = ScoringTotals();
    m_rank.leaders.clear();
    m_rank.fewestRanked.clear();
    m_rank.fullPass = true;
}

// Each card goes through all the steps at once. A label depends on the step's highest and lowest
// totals over every card, so the first pass finds those and the second, from the same start,
// writes the points, totals, line counters and labels. The passes select rather than branch:
// whether a card holds a number is as good as random.
template <ChanceType Chances>
void ScoringEngine::replayCards(const std::vector<Step>& steps, ReplayPlan& plan)
{
    struct Visit {
        std::uint64_t bit;   // the number's bit in its grid word
        int delta;
        std::uint8_t high;   // numbers above 64 are in the high word
        bool full;
        bool fewest;
        bool lines;
        bool reset;
        std::uint8_t number;
        int step;            // the step's place in the run
    };
    std::vector<Visit> visits;    // every step
    std::vector<Visit> scoring;   // the steps that score
    for (size_t s = 0; s < steps.size(); ++s) {
        const Step& st = steps[s];
        Visit v{};
        v.step = int(s);
        v.number = st.number;
        v.reset = st.kind == StepKind::ResetQuina;
        if (!v.reset) {
            v.high = st.number > 64 ? 1 : 0;
            v.bit = std::uint64_t(1) << (st.number > 64 ? st.number - 65 : st.number - 1);
            v.delta = st.kind == StepKind::Include ? 1 : -1;
            v.full = plan.full[s] != 0;
            v.fewest = st.fewestPointsOn;
            v.lines = st.quina && hasLines();
            scoring.push_back(v);
        }
        visits.push_back(v);
    }
    const size_t n = m_cardNumbers.size();
    const bool onlyValidated = m_validatedOnly;
    const int threshold = labelThreshold(m_model);
    const bool single = m_chances == ChanceType::Single;
    auto& P = m_state.points;
    auto& highest = m_state.mostTotal;
    auto& lowest = m_state.fewestTotal;

    struct Card {
        std::uint64_t g[2][3];
        unsigned e[3];
        int p1, p2, p3, mx, mn;
    };
    const auto start = [&](size_t i) {
        Card c;
        for (int k = 0; k < 3; ++k) {
            c.g[0][k] = m_gridLo[k][i];
            c.g[1][k] = m_gridHi[k][i];
            c.e[k] = (m_eligible[i] >> k) & 1u;
        }
        c.p1 = P[0][i];
        c.p2 = P[1][i];
        c.p3 = P[2][i];
        c.mx = highest[i];
        c.mn = lowest[i];
        return c;
    };
    // One step on one card; true when it recomputed the card's totals.
    const auto score = [&](Card& c, const Visit& v, unsigned& h0) {
        const std::uint64_t* w = c.g[v.high];
        h0 = unsigned((w[0] & v.bit) != 0) & c.e[0];
        const unsigned h1 = unsigned((w[1] & v.bit) != 0) & c.e[1];
        const unsigned h2 = unsigned((w[2] & v.bit) != 0) & c.e[2];
        // Kept as bytes between steps, as the step-by-step scoring stores them.
        c.p1 = Score(c.p1 + v.delta * int(h0));
        c.p2 = Score(c.p2 + v.delta * int(h1));
        c.p3 = Score(c.p3 + v.delta * int(h2));
        const bool redo = v.full | ((h0 | h1 | h2) != 0);
        const int best = bestOf<Chances>(c.p1, c.p2, c.p3);
        const int worst = worstOf<Chances>(c.p1, c.p2, c.p3, c.mn, onlyValidated);
        c.mx = redo ? best : c.mx;
        c.mn = (redo & v.fewest) ? worst : c.mn;
    };

    // First pass: each scoring step's highest total and lowest total of at least one point,
    // per range of cards, then over all of them.
    const size_t parts = rangeCount(n);
    std::vector<std::vector<int>> tops(parts, std::vector<int>(scoring.size(), 0));
    std::vector<std::vector<int>> lows(parts, std::vector<int>(scoring.size(), INT_MAX));
    forEachRange(n, parts, [&](size_t begin, size_t end, size_t part) {
        int* top = tops[part].data();
        int* low = lows[part].data();
        for (size_t i = begin; i < end; ++i) {
            Card c = start(i);
            for (size_t k = 0; k < scoring.size(); ++k) {
                const Visit& v = scoring[k];
                unsigned h0;
                score(c, v, h0);
                top[k] = c.mx > top[k] ? c.mx : top[k];
                low[k] = (v.fewest & (c.mn >= 1) & (c.mn < low[k])) ? c.mn : low[k];
            }
        }
    });
    for (size_t k = 0; k < scoring.size(); ++k) {
        int top = 0, low = INT_MAX;
        for (size_t part = 0; part < parts; ++part) {
            top = std::max(top, tops[part][k]);
            low = std::min(low, lows[part][k]);
        }
        plan.runMax[size_t(scoring[k].step)] = top;
        plan.runMin[size_t(scoring[k].step)] = low;
    }

    // Second pass: the same steps, written, with the line counters and the labels.
    const int* runMax = plan.runMax.data();
    const int* runMin = plan.runMin.data();
    forEachRange(n, parts, [&](size_t begin, size_t end, size_t) {
    for (size_t i = begin; i < end; ++i) {
        Card c = start(i);
        std::uint8_t mostLabel = m_state.mostLabel[i];
        std::uint8_t fewestLabel = m_state.fewestLabel[i];
        // The label of a card holding `points`, as the ranking writes it.
        const auto label = [&](int points, std::uint8_t current) {
            std::uint8_t l = current;
            if (c.p1 == points)
                l = (ValidationKind(m_validationKind[i]) == ValidationKind::Empty && single) ? LabelSingle : LabelChance1;
            if (c.p2 == points)
                l = LabelChance2;
            if (c.p3 == points)
                l = LabelChance3;
            return l;
        };
        for (const Visit& v : visits) {
            if (v.reset) {
                if (hasLines() && val(m_state.lines[TQ][i]) == 5)
                    m_state.lines[TQ][i] = 0;
                continue;
            }
            unsigned h0;
            score(c, v, h0);
            if (v.lines && h0)
                updateLines(int(i), v.number, v.delta);
            const int best = runMax[v.step];
            if (best >= threshold) {
                if (c.mx == best)
                    mostLabel = label(best, mostLabel);
                if (v.fewest && runMin[v.step] != INT_MAX && c.mn == runMin[v.step])
                    fewestLabel = label(runMin[v.step], fewestLabel);
            }
        }
        P[0][i] = Score(c.p1);
        P[1][i] = Score(c.p2);
        P[2][i] = Score(c.p3);
        highest[i] = Score(c.mx);
        lowest[i] = Score(c.mn);
        m_state.mostLabel[i] = mostLabel;
        m_state.fewestLabel[i] = fewestLabel;
    }
    });
}

// The ranking the last step leaves: its leaders, and the fewest points of the last step that
// ranked them (no later step changes the totals they were taken from).
void ScoringEngine::rankAfterReplay(const ReplayPlan& plan)
{
    const size_t n = m_cardNumbers.size();
    if (plan.lastScored >= 0) {
        const int top = plan.runMax[size_t(plan.lastScored)];
        m_rank.leaders.clear();
        if (top >= 1)
            for (size_t i = 0; i < n; ++i)
                if (m_state.mostTotal[i] == top)
                    m_rank.leaders.push_back(int(i));
        m_rank.totals.highest = top;
        m_rank.totals.highestCount = int(m_rank.leaders.size());
    }
    if (plan.lastFewest >= 0) {
        const int low = plan.runMin[size_t(plan.lastFewest)];
        m_rank.fewestRanked.clear();
        if (low != INT_MAX)
            for (size_t i = 0; i < n; ++i)
                if (m_state.fewestTotal[i] == low)
                    m_rank.fewestRanked.push_back(int(i));
        m_rank.totals.lowest = low == INT_MAX ? 0 : low;
        m_rank.totals.lowestCount = int(m_rank.fewestRanked.size());
    }
    m_rank.fullPass = plan.fullPassAfter;
}

void ScoringEngine::rankStored()
{
    const auto& highest = m_state.mostTotal;
    const auto& lowest = m_state.fewestTotal;
    int runMax = 0;
    int runMin = INT_MAX;
    m_rank.leaders.clear();
    m_rank.fewestRanked.clear();
    for (size_t i = 0; i < highest.size(); ++i) {
        const int v = highest[i];
        if (v >= 1 && v >= runMax) {
            if (v > runMax) {
                runMax = v;
                m_rank.leaders.clear();
            }
            m_rank.leaders.push_back(int(i));
        }
        const int w = lowest[i];
        if (w >= 1 && w <= runMin) {
            if (w < runMin) {
                runMin = w;
                m_rank.fewestRanked.clear();
            }
            m_rank.fewestRanked.push_back(int(i));
        }
    }
    m_rank.totals = {runMax, int(m_rank.leaders.size()), runMin == INT_MAX ? 0 : runMin, int(m_rank.fewestRanked.size())};
}

std::vector<int> ScoringEngine::quinaCards() const
{
    std::vector<int> out;
    if (!hasLines())
        return out;
    const auto& tq = m_state.lines[TQ];
    for (size_t i = 0; i < tq.size(); ++i)
        if (val(tq[i]) == 5)
            out.push_back(int(i));
    return out;
}

bool ScoringEngine::changed(int i) const
{
    const size_t k = size_t(i);
    const State& a = m_state;
    const State& b = m_base;
    if (a.points[0][k] != b.points[0][k] || a.points[1][k] != b.points[1][k] || a.points[2][k] != b.points[2][k]
        || a.mostTotal[k] != b.mostTotal[k] || a.fewestTotal[k] != b.fewestTotal[k] || a.mostLabel[k] != b.mostLabel[k]
        || a.fewestLabel[k] != b.fewestLabel[k])
        return true;
    if (hasLines())
        for (int f = 0; f < LineFieldCount; ++f)
            if (a.lines[f][k] != b.lines[f][k])
                return true;
    return false;
}

int ScoringEngine::changedCount() const
{
    int count = 0;
    forEachChanged([&](int) { ++count; });
    return count;
}

void ScoringEngine::markClean()
{
    m_base = m_state;
    m_baseRank = m_rank;
    m_baseFewest = m_fewestPointsOn;
    m_steps.clear();
    m_allDirty = false;
}

} // namespace orb::draw
