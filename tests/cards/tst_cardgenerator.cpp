// Card generation: slot ranges, the redraw rules, the sets of halves, the properties of generated
// banks, the same cards from any random source, numbering, stop, the card-number limit and the bound on redraws.

#include "cards/cardgenerator.h"
#include "cardtestutil.h"
#include "testsupport.h"

#include <QSet>
#include <QtTest>
#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <random>

using namespace orb;
using namespace orb::platform;
using namespace orb::cards;


using namespace orb;
using namespace orb::test;

namespace {

// Reachable number sets of one column, by variant; each model draws its own ranges.
Grid columnSet(int modelNumber, int column, int variant)
{
    // Keyed by model number, each entry lists that model's column variants as numbers of the first
    // column (1 to 15). Each variant holds perColumn numbers: four for 75x20, five for 75x25 and
    // three for 75x15. Which variant a grid uses per column decides which of its halves match
    // another grid's. std::map::at throws for a model that is not listed, and the variant must be
    // below that model's vector size.
    static const std::map<int, std::vector<Grid>> sets = {
        {20, {{1, 2, 14, 15}, {3, 4, 12, 13}, {5, 6, 10, 11}, {7, 8, 9, 10}, {3, 4, 14, 15}}},
        {25, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {1, 3, 5, 7, 9}}},
        {15, {{1, 2, 15}, {3, 4, 14}, {5, 6, 13}, {7, 8, 12}}},
    };
    Grid g = sets.at(modelNumber)[size_t(variant)];
    // Moves the variant into column `column`, whose numbers run from column*15+1 to column*15+15;
    // for example, columnSet(20, 2, 1) gives {33, 34, 42, 43}.
    for (int& v : g)
        v += column * 15;
    return g;
}

// A grid from the variants of its five columns.
Grid grid(int modelNumber, std::array<int, 5> variants)
{
    // Concatenates the five columns in column order, so the grid holds 5*perColumn numbers (20, 25
    // or 15) in the slot layout the generator writes; grid(15, {0,0,0,0,0}) starts 1, 2, 15, 16,
    // 17, 30.
    Grid g;
    for (int c = 0; c < 5; ++c)
        for (int v : columnSet(modelNumber, c, variants[size_t(c)]))
            g.push_back(v);
    return g;
}

// The random answers that make the generator draw the columns of one batch (0: both) of g.
QList<int> scriptFor(const CardModel& m, const Grid& g, int batch)
{
    // For each column of the chosen batch, searches the orderings of its numbers for one in which
    // every slot's number lies within (low, high] of that slot's bounds. It then emits number -
    // low - 1 per slot, the below() answer that makes the draw routine return low + 1 + answer, as
    // slotRanges checks.
    QList<int> out;
    // Batch 1 covers columns [0, batch1Columns) and batch 2 covers [batch1Columns, 5); batch 0
    // spans all five, as when a whole grid is drawn.
    const int from = batch == 2 ? m.batch1Columns : 0;
    const int to = batch == 1 ? m.batch1Columns : 5;
    for (int c = from; c < to; ++c) {
        Grid col(g.begin() + c * m.perColumn, g.begin() + (c + 1) * m.perColumn);
        // std::next_permutation visits every ordering only when it starts from the ascending one,
        // so the sort is needed before the loop.
        std::sort(col.begin(), col.end());
        bool found = false;
        do {
            bool fits = true;
            for (int s = 1; s <= m.perColumn; ++s) {
                const SlotBounds b = m.bounds(c, s);
                fits = fits && col[size_t(s - 1)] > b.low && col[size_t(s - 1)] <= b.high;
            }
            if (fits) {
                for (int s = 1; s <= m.perColumn; ++s)
                    out << col[size_t(s - 1)] - m.bounds(c, s).low - 1;
                found = true;
                break;
            }
        } while (std::next_permutation(col.begin(), col.end()));
        // qFatal stops the whole test process, so a grid whose columns fit no slot ordering is
        // caught while the case is being built.
        if (!found)
            qFatal("column %d of the test grid cannot be drawn", c);
    }
    return out;
}

// A source that is not MtRandom's type, drawing MtRandom's numbers: the generator takes it
// through RandomSource, one call per number, as it takes any source but MtRandom.
class ForwardingRandom : public RandomSource {
public:
    // Seeded with the same number as an MtRandom, it yields MtRandom's sequence, so only the
    // generator's path to the numbers differs.
    explicit ForwardingRandom(unsigned seed) : m_inner(seed) {}
    // Each call is forwarded as it comes, with one inner draw per request and no buffering.
    int below(int n) override { return m_inner.below(n); }

private:
    MtRandom m_inner;
};

// Every grid of chance 1 in the model's table, in card order.
std::vector<Grid> chanceOneGrids(Database& db, const CardModel& m)
{
    // Reads the chance-1 number fields, which numberFields(m.n, 1) lists in slot order, with rows
    // sorted by Cartela; value i of each row is slot i, so two banks compare slot for slot.
    std::vector<Grid> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Cartela")
                              .arg(numberFields(m.n, 1).join(QLatin1Char(',')), m.cardTable().quoted()));
    while (q.next()) {
        Grid g;
        for (int i = 0; i < m.n; ++i)
            g.push_back(q.value(i).toInt());
        out.push_back(g);
    }
    return out;
}

// A half's mask: `count[c]` numbers of column c, drawn from the column's first `pool` numbers
// (a small pool makes the same half come back often).
GridMask randomHalf(std::mt19937& gen, const std::array<int, 5>& count, int pool)
{
    // The inner loop advances k only when the bit is new, so a repeated value is drawn again; pool
    // must be at least the largest count or the loop never ends.
    GridMask m = 0;
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < count[size_t(c)];) {
            // The value lies in c*15+1 to c*15+pool. With pool 7 and count 4, column B takes four
            // of 1 to 7, so halves repeat often.
            const int v = c * 15 + 1 + int(gen() % unsigned(pool));
            if (!(m & numberBit(v))) {
                m |= numberBit(v);
                ++k;
            }
        }
    return m;
}

// A grid written into the bank before the run, at card `card` under chance `chance`.
struct Existing {
    int card;
    int chance;
    Grid grid;
};
// One scripted draw of the generator. scriptFor turns it into below() answers for the columns that
// batch covers.
struct Attempt {
    Grid grid;
    int batch;  // 0: both batches drawn, 1 or 2: that batch only
};
// One redraw scenario: the bank's contents, the scripted draws in order, and where the single card
// made must land. By default a case runs chance 1 in work mode 1 from start 0.
struct PathCase {
    int chance = 1;
    int mode = 1;
    QList<Existing> existing;
    QList<Attempt> attempts;
    int start = 0;
    int card = 0;     // the card that receives the grid
    Grid expected;
};

// Builds the scenario named by `name`. X takes variant 0 and C variant 1 in every column, so X and
// C share no half. Each attempt after the first redraws only the part that the case's rule
// rejects, and the last attempt is the expected grid.
PathCase makeCase(int modelNumber, const QString& name)
{
    PathCase p;
    const Grid X = grid(modelNumber, {0, 0, 0, 0, 0});
    const Grid C = grid(modelNumber, {1, 1, 1, 1, 1});
    // In 75x15 the first batch reaches column N, so a first-batch redraw there also changes N.
    // Elsewhere N keeps the rejected grid's variant 1, so the batch-2 columns stay those of C.
    const int nb1 = modelNumber == 15 ? 2 : 1;  // N belongs to batch 1 in 75x15 only
    if (name == "first half repeated: whole grid drawn again") {
        p.existing = {{1, 1, X}};
        p.attempts = {{grid(modelNumber, {0, 0, 0, 1, 0}), 0}, {grid(modelNumber, {1, 1, 1, 1, 1}), 0}};
        p.start = 1;
        p.card = 2;
        p.expected = grid(modelNumber, {1, 1, 1, 1, 1});
    } else if (name == "second half repeated: second batch drawn again") {
        // Columns N, G and O at variant 0 give X's second half (N's last two slots, G and O in
        // 75x20; N and G in 75x25; G and O in 75x15). Only batch 2 is redrawn, and column B's
        // variant 1 survives into the result.
        p.existing = {{1, 1, X}};
        p.attempts = {{grid(modelNumber, {1, 0, 0, 0, 0}), 0}, {grid(modelNumber, {1, 0, 0, 2, 0}), 2}};
        p.start = 1;
        p.card = 2;
        p.expected = grid(modelNumber, {1, 0, 0, 2, 0});
    } else if (name == "second-batch redraw meets a first half: checked again") {
        // 75x20: slots 9 and 10 belong to the first half but are drawn with the second batch.
        const Grid W = grid(modelNumber, {1, 0, 4, 2, 2});
        p.existing = {{1, 1, X}, {2, 1, W}};
        p.attempts = {{grid(modelNumber, {1, 0, 0, 0, 0}), 0}, {grid(modelNumber, {1, 0, 4, 3, 0}), 2},
                      {grid(modelNumber, {2, 2, 2, 1, 1}), 0}};
        p.start = 2;
        p.card = 3;
        p.expected = grid(modelNumber, {2, 2, 2, 1, 1});
    } else if (name == "mode 1: chance-1 grid equal to a chance-2 grid accepted") {
        // Card 1 already holds X as chance 1 and C as chance 2; in mode 1 a chance-1 grid equal to
        // any chance-2 grid is kept, so one attempt suffices.
        p.existing = {{1, 1, X}, {1, 2, C}};
        p.attempts = {{C, 0}};
        p.start = 1;
        p.card = 2;
        p.expected = C;
    } else if (name == "mode 2: chance-1 grid equal to a chance-2 grid: first batch drawn again") {
        // Work mode 2 refuses C because card 1 holds it as chance 2. Only the first batch is
        // redrawn, so T2 keeps C's variant 1 in the batch-2 columns.
        p.mode = 2;
        p.existing = {{1, 1, X}, {1, 2, C}};
        const Grid T2 = grid(modelNumber, {2, 2, nb1 == 2 ? 2 : 1, 1, 1});
        p.attempts = {{C, 0}, {T2, 1}};
        p.start = 1;
        p.card = 2;
        p.expected = T2;
    } else if (name == "chance 2 equal to the chance-1 grid: first batch drawn again") {
        // Chance 2 from start 0 fills card 1, whose chance-1 grid is X. The first draw equals X
        // and is refused; variant 3 in the first batch makes it differ from both X and the stored
        // halves.
        p.chance = 2;
        p.existing = {{1, 1, X}};
        const Grid T2 = grid(modelNumber, {3, 3, nb1 == 2 ? 3 : 0, 0, 0});
        p.attempts = {{X, 0}, {T2, 1}};
        p.start = 0;
        p.card = 1;
        p.expected = T2;
    } else if (name == "first-batch redraw meets a first half: checked again") {
        // The first-batch redraw after refusing C produces W's first half, which card 2 already
        // holds as chance 1. It must be checked again, and the whole grid is redrawn with variants
        // that match nothing.
        p.mode = 2;
        const Grid W = grid(modelNumber, {2, 2, nb1 == 2 ? 2 : 1, 3, 3});
        p.existing = {{1, 1, X}, {1, 2, C}, {2, 1, W}};
        p.attempts = {{C, 0}, {grid(modelNumber, {2, 2, nb1 == 2 ? 2 : 1, 1, 1}), 1}, {grid(modelNumber, {3, 3, 3, 2, 2}), 0}};
        p.start = 2;
        p.card = 3;
        p.expected = grid(modelNumber, {3, 3, 3, 2, 2});
    } else {
        // An unmatched name aborts the test process rather than running an empty case.
        qFatal("unknown case");
    }
    return p;
}

} // namespace

// Each test starts from emptied card tables of all three models and a fresh TestServices whose
// scripted random answers and dialog replies the tests set. Generators built without an explicit
// source consume that script, as the emptied scripts in these tests show.
class TestCardGenerator : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<Database> m_db;

    // Empties the card tables of all three models. init runs it before each test, and
    // sourcesDrawTheSameCards runs it between its two runs so both start from an empty bank.
    void clearTables()
    {
        for (int modelNumber : {20, 25, 15})
            m_db->exec(QStringLiteral("DELETE FROM ") + CardModel::forModel(modelNumber)->cardTable().quoted());
    }

private slots:
    // The database is opened once for all tests; the check confirms that the 75x20 card table
    // exists in the folder before any test writes to it.
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_db = std::make_unique<Database>(QStringLiteral("BingoVx"));
        m_db->setFolder(m_folder->path());
        QVERIFY(m_db->tableExists(Table(QStringLiteral("cartelas.DB"))));
    }

    void init()
    {
        // A new TestServices per test leaves no unused scripted answers or recorded dialogs behind
        // from an earlier test.
        m_services = std::make_unique<TestServices>();
        clearTables();
    }

    void cleanup() { m_services.reset(); }

    void slotRanges_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("75x20 B slot 1") << 20 << 0 << 1 << 0 << 10;
        QTest::newRow("75x20 B slot 2") << 20 << 0 << 2 << 0 << 10;
        QTest::newRow("75x20 B slot 3") << 20 << 0 << 3 << 5 << 15;
        QTest::newRow("75x20 B slot 4") << 20 << 0 << 4 << 5 << 15;
        QTest::newRow("75x20 N slot 1") << 20 << 2 << 1 << 30 << 40;
        QTest::newRow("75x20 O slot 1") << 20 << 4 << 1 << 60 << 70;
        QTest::newRow("75x20 O slot 4") << 20 << 4 << 4 << 65 << 75;
        QTest::newRow("75x25 B slot 1") << 25 << 0 << 1 << 0 << 15;
        QTest::newRow("75x25 G slot 5") << 25 << 3 << 5 << 45 << 60;
        QTest::newRow("75x25 O slot 3") << 25 << 4 << 3 << 60 << 75;
        QTest::newRow("75x15 I slot 1") << 15 << 1 << 1 << 15 << 24;
        QTest::newRow("75x15 I slot 2") << 15 << 1 << 2 << 15 << 27;
        QTest::newRow("75x15 I slot 3") << 15 << 1 << 3 << 20 << 30;
        QTest::newRow("75x15 O slot 3") << 15 << 4 << 3 << 65 << 75;
    }

    void slotRanges()
    {
        QFETCH(int, modelNumber);
        QFETCH(int, column);
        QFETCH(int, slot);
        QFETCH(int, low);
        QFETCH(int, high);
        const CardModel& m = *CardModel::forModel(modelNumber);
        QCOMPARE(m.bounds(column, slot), (SlotBounds{low, high}));

        // The drawing routine of the model reaches both ends of the range and nothing beyond.
        CardGenerator g(*m_db, m.cardTable());
        // Each model has its own draw routine; this picks the one for the row's model so the same
        // three answers test all of them.
        auto draw = [&](int s) {
            return modelNumber == 20 ? g.drawNumber20(low, high, s) : modelNumber == 25 ? g.drawNumber25(low, high, s)
                                                                             : g.drawNumber15(low, high, s);
        };
        // Answer 0 gives low+1 and answer high-low-1 gives high; for 75x20 B slot 1, (0, 10],
        // these are 1 and 10. Answer high-low lies outside below(high-low), so it wraps to 0 and
        // gives low+1 again.
        m_services->random.script = {0, high - low - 1, high - low};
        QCOMPARE(draw(1), low + 1);
        QCOMPARE(draw(1), high);
        QCOMPARE(draw(1), low + 1);  // below() wraps: the range is never left
    }

    void modelShape_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("batch1");
        QTest::addColumn<int>("firstHalfEnd");
        QTest::addColumn<int>("secondHalfEnd");
        QTest::addColumn<QString>("table");
        // batch1 is the number of slots drawn in the first batch. A half ends at firstHalfEnd or
        // secondHalfEnd as a slot index; in 75x25 the five slots from 20 to 25 (column O) belong
        // to neither half.
        QTest::newRow("75x20") << 20 << 20 << 8 << 10 << 20 << "cartelas.DB";
        QTest::newRow("75x25") << 25 << 25 << 10 << 10 << 20 << "cartelas25.DB";
        QTest::newRow("75x15") << 15 << 15 << 9 << 9 << 15 << "cartelas15.DB";
    }

    void modelShape()
    {
        QFETCH(int, modelNumber);
        const CardModel& m = *CardModel::forModel(modelNumber);
        QTEST(m.n, "n");
        QTEST(m.batch1Slots(), "batch1");
        QTEST(m.firstHalfEnd, "firstHalfEnd");
        QTEST(m.secondHalfEnd, "secondHalfEnd");
        QTEST(m.cardTable().file(), "table");
        // The table file name is looked up in lower case and must return the same model object,
        // which the pointer comparison checks.
        QCOMPARE(CardModel::forTable(m.cardTable().file().toLower()), &m);
        QCOMPARE(numberField(9, 2), QStringLiteral("A9C2"));
        // A model number outside 20, 25 and 15 yields a null pointer.
        QVERIFY(!CardModel::forModel(30));
    }

    void columnDrawsDistinctNumbers()
    {
        // A value already in the column is drawn again: 75x20 B slot 2 after slot 1 drew 1.
        CardGenerator g(*m_db, Table(QStringLiteral("cartelas.DB")));
        // Slot 1 takes answer 0 and draws 1. Slot 2 takes 0 twice more, drawing 1 each time, which
        // the column already holds, and then 3, which draws 4. An empty script proves that all
        // four answers were used.
        m_services->random.script = {0, 0, 0, 3};
        QCOMPARE(g.drawNumber20(0, 10, 1), 1);
        QCOMPARE(g.drawNumber20(0, 10, 2), 4);
        QVERIFY(m_services->random.script.isEmpty());
    }

    void redrawPaths_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::addColumn<QString>("path");
        const QStringList paths = {
            "first half repeated: whole grid drawn again",
            "second half repeated: second batch drawn again",
            "mode 1: chance-1 grid equal to a chance-2 grid accepted",
            "mode 2: chance-1 grid equal to a chance-2 grid: first batch drawn again",
            "chance 2 equal to the chance-1 grid: first batch drawn again",
            "first-batch redraw meets a first half: checked again",
        };
        // The six shared paths run for every model. The second-batch case runs only for 75x20, the
        // one model whose second batch draws slots of the first half.
        for (int modelNumber : {20, 25, 15})
            for (const QString& p : paths)
                QTest::newRow(qPrintable(QStringLiteral("75x%1 %2").arg(modelNumber).arg(p))) << modelNumber << p;
        QTest::newRow("75x20 second-batch redraw meets a first half: checked again")
            << 20 << QStringLiteral("second-batch redraw meets a first half: checked again");
    }

    void redrawPaths()
    {
        QFETCH(int, modelNumber);
        QFETCH(QString, path);
        const CardModel& m = *CardModel::forModel(modelNumber);
        const PathCase p = makeCase(modelNumber, path);
        // The stored grids must be in place before the generator starts, because its checks run
        // against the bank's existing halves and grids.
        for (const Existing& e : p.existing)
            putGrid(*m_db, m, e.card, e.chance, e.grid);
        QList<int> script;
        // The attempts' answers are concatenated in order, so each rejection must consume exactly
        // the columns that the next attempt scripts.
        for (const Attempt& a : p.attempts)
            script << scriptFor(m, a.grid, a.batch);
        m_services->random.script = script;

        CardGenerator g(*m_db, m.cardTable());
        g.setWorkMode(p.mode);
        // The arguments are chance, start and count, so one card is made at card start + 1.
        const GenerationResult r = g.run(m, quint8(p.chance), p.start, 1);
        QCOMPARE(r.outcome, RunOutcome::Completed);
        QCOMPARE(r.made, 1);
        QCOMPARE(gridOf(*m_db, m, p.card, p.chance), p.expected);
        // Every scripted draw was used: the rejected parts, and only they, were drawn again.
        QCOMPARE(m_services->random.script.size(), 0);
        // Each rejected attempt counts one redraw: three attempts give two redraws.
        QCOMPARE(r.redraws, qint64(p.attempts.size() - 1));
    }

    void halfSetAgreesWithMaskSet_data()
    {
        QTest::addColumn<QList<int>>("shape");
        QTest::newRow("75x25 first half, bits") << QList<int>{5, 5, 0, 0, 0};
        QTest::newRow("75x25 second half, bits") << QList<int>{0, 0, 5, 5, 0};
        QTest::newRow("75x15 second half, bits") << QList<int>{0, 0, 0, 3, 3};
        QTest::newRow("75x20 first half, table of masks") << QList<int>{4, 4, 2, 0, 0};
    }

    void halfSetAgreesWithMaskSet()
    {
        // count stays zero past shape's end; the std::array is value-initialized.
        QFETCH(QList<int>, shape);
        std::array<int, 5> count{};
        std::copy(shape.begin(), shape.end(), count.begin());
        HalfSet halves(count);
        MaskSet masks;

        // Every combination of one column, the others fixed: each is a half of its own.
        std::mt19937 gen(5);
        // pool 15 lets every number of a column appear, so the base half can be any half of this
        // shape.
        const GridMask base = randomHalf(gen, count, 15);
        for (int c = 0; c < 5; ++c) {
            if (count[size_t(c)] == 0)
                continue;
            // Clears column c of the base so that each enumerated column can be ORed in without
            // overlap.
            GridMask others = base;
            for (int v = c * 15 + 1; v <= c * 15 + 15; ++v)
                others &= ~numberBit(v);
            // Runs through every 15-bit column with the shape's popcount, C(15, 5) = 3003 masks
            // for a count of 5, shifted into column c's bit range. HalfSet must answer each insert
            // as the reference MaskSet does.
            for (GridMask column = 0; column < (GridMask(1) << 15); ++column)
                if (std::popcount(unsigned(column)) == count[size_t(c)]) {
                    const GridMask half = others | (column << (15 * c));
                    QCOMPARE(halves.insert(half), masks.insert(half));
                }
        }
        QCOMPARE(halves.size(), masks.size());

        // Halves drawn from a small pool, so that most come back; and masks of another shape (a
        // column one number short or over, a bit past 75), as a bank written elsewhere may hold.
        for (int i = 0; i < 20000; ++i) {
            // 20000 rounds drawn from a pool of 7 per column repeat often, which exercises the
            // duplicate answers.
            GridMask m = randomHalf(gen, count, 7);
            // On every seventh round, one bit among numbers 1 to 75 is flipped, so a column has
            // one number too few or too many.
            if (i % 7 == 0)
                m ^= numberBit(int(gen() % 75) + 1);
            // On every eleventh round, a bit from 75 to 114 is set, lying beyond the 75 numbers of
            // any card.
            if (i % 11 == 0)
                m |= GridMask(1) << (75 + gen() % 40);
            // contains is checked before insert so the lookup is tested on both new and repeated
            // masks.
            QCOMPARE(halves.contains(m), masks.contains(m));
            QCOMPARE(halves.insert(m), masks.insert(m));
        }
        QCOMPARE(halves.size(), masks.size());
        // The empty mask is refused by insert and never reported as contained.
        QVERIFY(!halves.insert(0) && !halves.contains(0));
        halves.clear();
        // clear must drop every half, including the base added first, and reset the size.
        QVERIFY(!halves.contains(base) && halves.size() == 0);
    }

    void repeatsWithinOneRun_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::newRow("75x20") << 20;
        QTest::newRow("75x25") << 25;
        QTest::newRow("75x15") << 15;
    }

    void repeatsWithinOneRun()
    {
        // The second card of a run draws the first card's first half, then its second half: both
        // are refused from the halves the run itself wrote, and the third draw is kept.
        QFETCH(int, modelNumber);
        // Card 2's three draws check the run's own halves: sameFirstHalf keeps columns B to N at
        // variant 0, which is X's first half in every model; sameSecondHalf keeps X's second-half
        // columns.
        const CardModel& m = *CardModel::forModel(modelNumber);
        const Grid X = grid(modelNumber, {0, 0, 0, 0, 0});
        const Grid sameFirstHalf = grid(modelNumber, {0, 0, 0, 1, 1});
        // In 75x15 column N belongs to the first batch, so it must already be variant 1 when only
        // batch 2 is redrawn into `kept`.
        const Grid sameSecondHalf = grid(modelNumber, {1, 1, modelNumber == 15 ? 1 : 0, 0, 0});
        const Grid kept = grid(modelNumber, {1, 1, 1, 1, 1});
        // kept is scripted as batch 2 only, because the second refusal redraws just that batch.
        m_services->random.script = scriptFor(m, X, 0) + scriptFor(m, sameFirstHalf, 0) + scriptFor(m, sameSecondHalf, 0)
                                    + scriptFor(m, kept, 2);
        CardGenerator g(*m_db, m.cardTable());
        // Chance 1 from start 0 for two cards: card 1 takes X in one draw, and card 2 takes kept
        // after two redraws.
        const GenerationResult r = g.run(m, 1, 0, 2);
        QCOMPARE(r.made, 2);
        QCOMPARE(r.redraws, qint64(2));
        QCOMPARE(gridOf(*m_db, m, 1, 1), X);
        QCOMPARE(gridOf(*m_db, m, 2, 1), kept);
        QVERIFY(m_services->random.script.isEmpty());
    }

    void sourcesDrawTheSameCards_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::newRow("75x20") << 20;
        QTest::newRow("75x25") << 25;
        QTest::newRow("75x15") << 15;
    }

    void sourcesDrawTheSameCards()
    {
        // MtRandom is drawn by its own type, any other source through RandomSource: the same
        // numbers must make the same cards, redraws included.
        QFETCH(int, modelNumber);
        // Both sources use seed 31 and 1500 cards, enough for repeats to force redraws, which the
        // equal redraw counts must then match.
        const CardModel& m = *CardModel::forModel(modelNumber);
        MtRandom direct(31);
        ForwardingRandom forwarded(31);
        const GenerationResult a = CardGenerator(*m_db, m.cardTable(), &direct).run(m, 1, 0, 1500);
        const std::vector<Grid> viaDirect = chanceOneGrids(*m_db, m);
        // The first bank is emptied so the second run starts from the same empty table and the
        // same card numbers.
        clearTables();
        const GenerationResult b = CardGenerator(*m_db, m.cardTable(), &forwarded).run(m, 1, 0, 1500);
        QCOMPARE(a.made, 1500);
        QCOMPARE(b.made, 1500);
        QCOMPARE(a.redraws, b.redraws);
        QVERIFY(chanceOneGrids(*m_db, m) == viaDirect);
    }

    void mtRandomDrawsTheStandardNumbers_data()
    {
        QTest::addColumn<QList<int>>("ranges");
        QTest::addColumn<bool>("fromSequence");   // seeded as the program seeds it, or by one number
        QTest::newRow("the slots' ranges in turn") << QList<int>{15, 10, 9, 12, 2, 75} << true;
        QTest::newRow("one-number seed") << QList<int>{15, 10, 9, 12, 2, 75} << false;
        QTest::newRow("a range that refuses a quarter of the outputs") << QList<int>{1610612736} << true;
        QTest::newRow("the widest range") << QList<int>{std::numeric_limits<int>::max()} << false;
    }

    void mtRandomDrawsTheStandardNumbers()
    {
        // MtRandom keeps its own engine and reduces its outputs itself; seeded as std::mt19937 is,
        // it must give the library distribution's numbers one for one, rejections and the
        // engine's regenerated blocks included.
        QFETCH(QList<int>, ranges);
        // Both engines are seeded from the same eight words, or from the same single number, so
        // their outputs match when the reductions match.
        QFETCH(bool, fromSequence);
        const std::array<std::uint32_t, 8> words = {0x243F6A88u, 0x85A308D3u, 0x13198A2Eu, 0x03707344u,
                                                    0xA4093822u, 0x299F31D0u, 0x082EFA98u, 0xEC4E6C89u};
        std::seed_seq seq1(words.begin(), words.end());
        std::seed_seq seq2(words.begin(), words.end());
        // Two seed sequences are made from the same words, one per engine.
        MtRandom random = fromSequence ? MtRandom(seq1) : MtRandom(2024u);
        std::mt19937 engine = fromSequence ? std::mt19937(seq2) : std::mt19937(2024u);
        // 20000 draws run well past std::mt19937's 624-word state, so the engine regenerates its
        // state many times. For the range 1610612736, 2^32 holds two whole multiples, 3221225472
        // values, so a quarter of the 32-bit outputs are rejected and drawn again.
        for (int i = 0; i < 20000; ++i) {
            const int n = ranges[i % ranges.size()];
            QCOMPARE(random.below(n), std::uniform_int_distribution<int>(0, n - 1)(engine));
        }
        // below(1) has only the answer 0. The next comparison shows that it took no engine output,
        // since MtRandom and the engine stay in step.
        QCOMPARE(random.below(1), 0);
        QCOMPARE(random.below(2), std::uniform_int_distribution<int>(0, 1)(engine));  // below(1) took nothing
    }

    void generatedBank_data()
    {
        QTest::addColumn<int>("modelNumber");
        QTest::newRow("75x20") << 20;
        QTest::newRow("75x25") << 25;
        QTest::newRow("75x15") << 15;
    }

    void generatedBank()
    {
        QFETCH(int, modelNumber);
        const CardModel& m = *CardModel::forModel(modelNumber);
        // MtRandom with seed 7 makes the run repeat exactly, so any failure recurs with the same
        // cards.
        MtRandom random(7);
        CardGenerator g(*m_db, m.cardTable(), &random);
        // With 700 cards per batch, the 3000-card run is four full batches plus 200 cards, and the
        // 2500-card run is three plus 400.
        g.setBatchSize(700);  // several commits per run
        // A run writes with a small page cache; the connection's own size comes back after it.
        const QVariant cacheSize = m_db->scalar(QStringLiteral("PRAGMA cache_size"));
        QVERIFY(cacheSize.toInt() != -2000);
        QCOMPARE(g.run(m, 1, 0, 3000).made, 3000);
        QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA cache_size")), cacheSize);
        QCOMPARE(g.run(m, 2, 0, 2500).made, 2500);
        QCOMPARE(g.run(m, 3, 0, 2000).made, 2000);
        g.setWorkMode(2);
        // Start 3000 places these cards at 3001 to 3500. In mode 2 they must avoid the chance-2
        // and chance-3 grids written above.
        QCOMPARE(g.run(m, 1, 3000, 500).made, 500);  // chance 1 that must avoid chances 2 and 3

        const QString t = m.cardTable().quoted();
        // 3500 rows: 3000 from the first run plus the 500 from the mode-2 run; the chance 2 and 3
        // runs fill existing cards.
        QCOMPARE(rows(*m_db, m.cardTable().file()), 3500);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT min(Cartela)||'-'||max(Cartela) FROM %1").arg(t)).toString(),
                 QStringLiteral("1-3500"));
        // Cod_barra must be the card number zero-padded to six digits. IS NOT also counts a NULL
        // code as a mismatch.
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("Cod_barra IS NOT printf('%06d', Cartela)")), 0);
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("A1C2>0")), 2500);
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("A1C3>0")), 2000);
        // Chance 3 appears only on cards 1 to 2000, all of which also carry chance 2.
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("A1C3>0 AND (A1C2 IS NULL OR Cartela>2000)")), 0);

        // halves[chance-1][0] and [1] hold the first and second half keys seen so far for each
        // chance; wholes holds complete grids per chance.
        QSet<QString> halves[3][2];
        QSet<QString> wholes[3];
        QStringList fields;
        for (int chance = 1; chance <= 3; ++chance)
            fields << numberFields(m.n, chance);
        // Row layout: Cartela at index 0, then n fields for each chance 1 to 3, so slot i of a
        // chance is at 1 + (chance-1)*n + i.
        QSqlQuery all = m_db->exec(QStringLiteral("SELECT Cartela,%1 FROM %2 ORDER BY Cartela").arg(fields.join(QLatin1Char(',')), t));
        while (all.next()) {
            const int card = all.value(0).toInt();
            for (int chance = 1; chance <= 3; ++chance) {
                Grid gr;
                for (int i = 0; i < m.n; ++i)
                    if (!all.value(1 + (chance - 1) * m.n + i).isNull())
                        gr.push_back(all.value(1 + (chance - 1) * m.n + i).toInt());
                // A chance the card does not carry has NULL fields and yields an empty grid, which
                // is skipped.
                if (gr.empty())
                    continue;
                QCOMPARE(int(gr.size()), m.n);
                for (int c = 0; c < 5; ++c) {
                    // Column range, ascending order, and a set the slot bounds can produce.
                    int lowSlots = 0;
                    for (int s = 0; s < m.perColumn; ++s) {
                        const int v = gr[size_t(c * m.perColumn + s)];
                        QVERIFY2(v > c * 15 && v <= c * 15 + 15, qPrintable(QStringLiteral("card %1").arg(card)));
                        if (s > 0)
                            QVERIFY(v > gr[size_t(c * m.perColumn + s - 1)]);
                        if (v <= m.bounds(c, 1).high)
                            ++lowSlots;
                    }
                    if (modelNumber == 20)
                        QVERIFY(lowSlots >= 2 && gr[size_t(c * 4 + 2)] > c * 15 + 5);
                    // In 75x15, slot 1 of column c is at most c*15+9 and slot 3 is above c*15+5,
                    // matching slot bounds like I's (15, 24] and (20, 30].
                    if (modelNumber == 15)
                        QVERIFY(gr[size_t(c * 3)] <= c * 15 + 9 && gr[size_t(c * 3 + 2)] > c * 15 + 5);
                }
                // Joins the numbers of slots [from, to) with commas, so equal halves give equal
                // keys regardless of which card holds them.
                auto key = [&](int from, int to) {
                    QStringList s;
                    for (int i = from; i < to; ++i)
                        s << QString::number(gr[size_t(i)]);
                    return s.join(QLatin1Char(','));
                };
                // A half key already seen under the same chance means the generator wrote a
                // repeated half; the half is recorded only after the check.
                QVERIFY2(!halves[chance - 1][0].contains(key(0, m.firstHalfEnd)), "repeated first half");
                QVERIFY2(!halves[chance - 1][1].contains(key(m.firstHalfEnd, m.secondHalfEnd)), "repeated second half");
                halves[chance - 1][0].insert(key(0, m.firstHalfEnd));
                halves[chance - 1][1].insert(key(m.firstHalfEnd, m.secondHalfEnd));
                wholes[chance - 1].insert(key(0, m.n));
            }
        }
        // Chances 2 and 3 never repeat a grid of another chance; nor do the chance-1 cards made in mode 2.
        for (const QString& w : wholes[1])
            QVERIFY(!wholes[0].contains(w) && !wholes[2].contains(w));
        // Chance 3 grids are checked against chance 1, and together with the loop above, each pair
        // of chances is covered.
        for (const QString& w : wholes[2])
            QVERIFY(!wholes[0].contains(w));
    }

    void numberingContinuesAfterStart()
    {
        // Generators built without a source draw from the scripted random with an empty script, so
        // these cards come from the wrapping answers.
        const CardModel& m = *CardModel::forModel(20);
        CardGenerator g(*m_db, m.cardTable());
        QCOMPARE(g.generate20(1, 0, 120).made, 120);
        // Start 120 continues after the 120 cards above, giving cards 121 to 125 and the matching
        // six-digit codes.
        const GenerationResult r = g.generate20(1, 120, 5);
        QCOMPARE(r.made, 5);
        QCOMPARE(r.firstCard, 121);
        QCOMPARE(r.lastCard, 125);
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT Cartela, Cod_barra FROM cartelas WHERE Cartela>120 ORDER BY Cartela"));
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        QCOMPARE(got, QStringList({"121=000121", "122=000122", "123=000123", "124=000124", "125=000125"}));

        // A chance-2 run with start 40 fills the 41st to 50th cards.
        QCOMPARE(g.generate20(2, 40, 10).made, 10);
        // Chance 2 with start 40 and count 10 fills cards 41 to 50 and leaves every other card
        // without chance 2.
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("A1C2>0")), 10);
        QCOMPARE(rows(*m_db, m.cardTable().file(), QStringLiteral("A1C2>0 AND Cartela BETWEEN 41 AND 50")), 10);
    }

    void stopAfterSeventhCard()
    {
        // The first stop request is answered No and the run goes on; Yes after the 7th card ends it.
        CardGenerator g(*m_db, Table(QStringLiteral("cartelas25.DB")));
        // progress records each reported done count; every report must carry the total of 20.
        QList<int> progress;
        int polls = 0;
        GeneratorControl c;
        c.progress = [&](int done, int total) { progress << done; QCOMPARE(total, 20); };
        // Returns true on polls 3 and 7 only. The first request meets the scripted No and the run
        // goes on; the second meets Yes, and progress stopping at 7 shows it came after the
        // seventh card.
        c.stopRequested = [&] { ++polls; return polls == 3 || polls == 7; };
        c.ask = askThroughDialogs();
        g.setControl(c);
        m_services->dialogs.answers = {No, Yes};
        const GenerationResult r = g.generate25(1, 0, 20);
        QCOMPARE(r.outcome, RunOutcome::Stopped);
        QCOMPARE(r.made, 7);
        // Stopping keeps the cards already made: the table holds exactly the 7 reported.
        QCOMPARE(rows(*m_db, QStringLiteral("cartelas25.DB")), 7);
        QCOMPARE(progress, QList<int>({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(r.notices, QList<Notice>({plainNotice(QStringLiteral("Ainda foram geradas...:7 Cartelas com Sucesso!"))}));
        // Two confirmation dialogs were shown, one per stop request, and the first is checked for
        // its title, text and icon.
        QCOMPARE(m_services->dialogs.shown.size(), 2);
        QCOMPARE(m_services->dialogs.shown[0].title, QStringLiteral("Orbalume 5.0"));
        QCOMPARE(m_services->dialogs.shown[0].text, QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"));
        QCOMPARE(m_services->dialogs.shown[0].icon, MsgIcon::Error);
    }

    void cardNumberLimit()
    {
        // Start 999994 with five cards reaches 999999, the last card whose code fits in six
        // digits.
        CardGenerator g(*m_db, Table(QStringLiteral("cartelas15.DB")));
        GenerationResult r = g.generate15(1, 999994, 5);
        QCOMPARE(r.made, 5);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Cod_barra FROM cartelas15 WHERE Cartela=999999")).toString(),
                 QStringLiteral("999999"));
        m_db->exec(QStringLiteral("DELETE FROM cartelas15"));
        // Six cards would need card 1000000, so the run is refused before anything is written and
        // the notice gives 5 as the most allowed.
        r = g.generate15(1, 999994, 6);
        QCOMPARE(r.outcome, RunOutcome::Refused);
        QCOMPARE(r.made, 0);
        QVERIFY(r.notices.value(0).text.contains(QStringLiteral("no máximo 5 cartelas")));
        QCOMPARE(rows(*m_db, QStringLiteral("cartelas15.DB")), 0);
    }

    void chanceOnTooSmallBankRefused()
    {
        CardGenerator g(*m_db, Table(QStringLiteral("cartelas.DB")));
        // 30 chance-1 cards, then chance 2 on cards 1 to 20.
        QCOMPARE(g.generate20(1, 0, 30).made, 30);
        QCOMPARE(g.generate20(2, 0, 20).made, 20);
        // Start 20 plus 11 cards would reach card 31 beyond the bank's 30, so the run is refused
        // and no chance 2 is added.
        GenerationResult r = g.generate20(2, 20, 11);
        QCOMPARE(r.outcome, RunOutcome::Refused);
        QCOMPARE(rows(*m_db, QStringLiteral("cartelas.DB"), QStringLiteral("A1C2>0")), 20);
        // Chance 3 needs cards that carry chance 2. Only 20 do, so a request for 21 is refused in
        // full and the notice names both counts.
        r = g.generate20(3, 0, 21);  // only 20 cards carry chance 2
        QCOMPARE(r.outcome, RunOutcome::Refused);
        QCOMPARE(r.notices.value(0).text,
                 QStringLiteral("O banco tem apenas 20 cartelas que podem receber a Chance 3, e foram pedidas 21. "
                                "Nenhuma cartela foi gerada."));
        QCOMPARE(rows(*m_db, QStringLiteral("cartelas.DB"), QStringLiteral("A1C3>0")), 0);
    }

    void redrawsAreBounded()
    {
        // 75x15 near its limit: every second half drawn for the next card is taken already.
        const CardModel& m = *CardModel::forModel(15);
        // Card 1 holds X. The first draw, {1,1,1,0,0}, has X's second half in G and O, and each of
        // the 50 scripted batch-2 redraws repeats X's second half again.
        const Grid X = grid(15, {0, 0, 0, 0, 0});
        putGrid(*m_db, m, 1, 1, X);
        QList<int> script = scriptFor(m, grid(15, {1, 1, 1, 0, 0}), 0);
        for (int i = 0; i < 50; ++i)
            script << scriptFor(m, X, 2);
        m_services->random.script = script;
        CardGenerator g(*m_db, m.cardTable());
        // The limit of 40 is below the 50 scripted repeats, so the run ends as Exhausted while
        // answers remain in the script.
        g.setRedrawLimit(40);
        const GenerationResult r = g.generate15(1, 1, 3);
        QCOMPARE(r.outcome, RunOutcome::Exhausted);
        QCOMPARE(r.made, 0);
        QVERIFY(r.notices.value(0).text.endsWith(QStringLiteral("Foram geradas...:0 Cartelas com Sucesso!")));
        // The exhausted card is not written; only card 1, stored before the run, remains.
        QCOMPARE(rows(*m_db, m.cardTable().file()), 1);
    }

    void failureKeepsCardsWrittenBefore()
    {
        // A card the engine refuses ends the run; the cards before it stay, also those of the open batch.
        m_db->exec(QStringLiteral("CREATE TEMP TRIGGER refuse_8 BEFORE INSERT ON cartelas WHEN NEW.Cartela=8 "
                                  "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        // The temporary trigger aborts the insert of card 8 only. With 5 cards per batch, cards 1
        // to 5 form the first batch and cards 6 and 7 sit in the open second batch when 8 fails.
        CardGenerator g(*m_db, Table(QStringLiteral("cartelas.DB")));
        g.setBatchSize(5);
        const GenerationResult r = g.generate20(1, 0, 20);
        // The trigger is dropped right after the run so later tests can write card 8.
        m_db->exec(QStringLiteral("DROP TRIGGER temp.refuse_8"));
        QCOMPARE(r.outcome, RunOutcome::Failed);
        QVERIFY(r.error.contains(QStringLiteral("disco cheio")));
        // All seven cards before the refused one are reported and remain in the table, including
        // the two of the unfinished batch.
        QCOMPARE(r.made, 7);
        QCOMPARE(rows(*m_db, QStringLiteral("cartelas.DB")), 7);
    }
};

// Generates the main function that runs every private slot of TestCardGenerator, with init and
// cleanup around each test.
QTEST_MAIN(TestCardGenerator)
#include "tst_cardgenerator.moc"
