// The scoring engine against the verification's statements run literally on a copy of the bank
// (filters per field, UPDATEs in their order, the label loops, the quina queries), after every
// step of random games; then the edge cases the scoring must get right.

#include "cards/cardmodel.h"
#include "draw/cardstore.h"
#include "draw/scoring.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <climits>
#include <numeric>
#include <random>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

// Field names of the twelve lines in the same order as the rows of LineCells, so index l names the
// table field of line l.
const char* const LineNames[12] = {"C1", "C2", "C3", "C4", "C5", "L1", "L2", "L3", "L4", "L5", "CRZ1", "CRZ2"};
// The cells (1-based slots of chance 1) of each line of a 75x25 grid: five columns, five rows,
// the two diagonals.
const int LineCells[12][5] = {{1, 2, 3, 4, 5},     {6, 7, 8, 9, 10},    {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20},
                              {21, 22, 23, 24, 25}, {1, 6, 11, 16, 21},  {2, 7, 12, 17, 22},   {3, 8, 13, 18, 23},
                              {4, 9, 14, 19, 24},   {5, 10, 15, 20, 25}, {1, 7, 13, 19, 25},   {5, 9, 13, 17, 21}};

// A NULL field reads as 0, and values go through double and are rounded, so an INTEGER 5 and a
// REAL 5.0 compare equal.
int num(const QVariant& v) { return v.isNull() ? 0 : qRound(v.toDouble()); }

// The verification's statements run one by one, literally, on a table of the test database: the
// reference the in-memory scoring must agree with.
struct Reference {
    // Reference runs the statements on this connection against the copy table, never on the card
    // table the engine writes.
    Database& db;
    QString table;        // quoted
    // Provides perColumn for each slot's column, n for the label threshold, and modelNumber to
    // switch the line counters on for 75x25.
    const cards::CardModel& model;
    int chances = 1;
    // Adds VALIDADO='Sim' to every search, and Valid_tipo filters for chances 2 and 3.
    bool onlyValidated = false;
    // Line counters are kept only when this is set and the model is 75x25.
    bool quina = false;
    // PONTOS_TOTAL_MENOR and the lowest ranking are only computed while this is set; differential
    // toggles it between steps.
    bool fewest = false;
    ScoringTotals totals;
    // Card numbers in Cartela order, as select() returns rows.
    QList<int> leaders, fewestRanked;

    // Only rows with Codigo_cab=1 are scored. makeBank leaves some rows NULL or 2, and those must
    // keep their old values.
    QString prepared() const { return QStringLiteral("Codigo_cab=1"); }

    // Zeroes points and totals of every prepared row and clears both labels. On 75x25 the 14 line
    // fields become NULL, which compareMemory expects as ScoringEngine::Null.
    void start()
    {
        QString sets = QStringLiteral("PONTOS=0,PONTOS_C2=0,PONTOS_C3=0,PONTOS_TOTAL_MAIOR=0,PONTOS_TOTAL_MENOR=0,"
                                      "Tipo_ganha_maior=NULL,Tipo_ganha_menor=NULL");
        if (model.modelNumber == 25)
            for (const char* f : {"C1", "C2", "C3", "C4", "C5", "L1", "L2", "L3", "L4", "L5", "UV", "TQ", "CRZ1", "CRZ2"})
                sets += QStringLiteral(",%1=NULL").arg(QString::fromLatin1(f));
        // One UPDATE over all prepared rows, compared against zeroPreparedCards on the card table
        // at the start of differential.
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets, prepared()));
        leaders.clear();
        fewestRanked.clear();
    }

    void score(int n, bool include)
    {
        // The number's column, from 0 to 4: for n=33, (33-1)/15 = 2. Only slots of that column are
        // searched.
        const int column = (n - 1) / 15;
        const int d = include ? 1 : -1;
        // Every chance up to the configured count is searched, each with its own points field.
        for (int c = 1; c <= chances; ++c) {
            // Slots of the column in each chance: on 75x20 (perColumn 4), n=33 searches slots
            // 9..12.
            for (int s = column * model.perColumn + 1; s <= (column + 1) * model.perColumn; ++s) {
                const QString f = cards::numberField(s, c);
                // Matches cards whose slot s in chance c holds n, among prepared rows only.
                QString where = QStringLiteral("%1=%2 and %3").arg(f).arg(n).arg(prepared());
                if (onlyValidated)
                    where += QStringLiteral(" and VALIDADO='Sim'");
                // Each matching card gains (or loses) the point of its grid.
                if (c == 1) {
                    // Line counters move only for chance 1 on 75x25. The matching cards are read
                    // in Cartela order before the points change, and each has the lines through
                    // cell s moved.
                    if (quina && model.modelNumber == 25) {
                        QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela FROM %1 WHERE %2 ORDER BY Cartela").arg(table, where));
                        QList<int> matched;
                        while (q.next())
                            matched << q.value(0).toInt();
                        for (int card : matched)
                            lines(card, s, d);
                    }
                    // coalesce treats a NULL points field as 0, so the first hit gives 1.
                    update(QStringLiteral(" set PONTOS=coalesce(PONTOS,0)+%1 where %2").arg(d).arg(where));
                } else if (c == 2) {
                    // With only validated cards, chance 2 also needs Valid_tipo Ch2 or Ch3.
                    update(QStringLiteral(" set PONTOS_C2=coalesce(PONTOS_C2,0)+%1 where %2%3").arg(d).arg(where,
                           onlyValidated ? QStringLiteral(" and (Valid_tipo='Ch2' or Valid_tipo='Ch3')") : QString()));
                } else {
                    // With only validated cards, chance 3 also needs Valid_tipo Ch3.
                    update(QStringLiteral(" set PONTOS_C3=coalesce(PONTOS_C3,0)+%1 where %2%3").arg(d).arg(where,
                           onlyValidated ? QStringLiteral(" and Valid_tipo='Ch3'") : QString()));
                }
            }
        }
        // The ranking is redone after every number, since the test compares totals and leaders
        // after each step.
        rank();
    }

    // Writes one field of one card with bound values, used for the line counters.
    void set(int card, const QString& field, const QVariant& v)
    {
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE Cartela=?").arg(table, field), {v, card});
    }

    // For each line that passes through cell, it stores line+d and sets UV to that same new count.
    // TQ holds the highest line count: on a take-back it drops only when the line that fell held
    // the top alone. Cell 13 lies on C3, L3, CRZ1 and CRZ2, so it moves four lines.
    void lines(int card, int cell, int d)
    {
        for (int l = 0; l < 12; ++l) {
            if (!std::count(std::begin(LineCells[l]), std::end(LineCells[l]), cell))
                continue;
            // Re-read for each line, so counters written for an earlier line of the same cell are
            // seen.
            QSqlQuery q = db.exec(QStringLiteral("SELECT C1,C2,C3,C4,C5,L1,L2,L3,L4,L5,CRZ1,CRZ2,TQ FROM %1 WHERE Cartela=?").arg(table), {card});
            q.next();
            // A NULL line reads as 0, so a line's first number makes it 1.
            const int old = num(q.value(QString::fromLatin1(LineNames[l])));
            const int tq = num(q.value(QStringLiteral("TQ")));
            const int now = old + d;
            set(card, QString::fromLatin1(LineNames[l]), now);
            set(card, QStringLiteral("UV"), now);
            if (d > 0) {
                // On include, TQ only rises: a line going from 4 to 5 with TQ at 4 makes TQ 5.
                if (now > tq)
                    set(card, QStringLiteral("TQ"), now);
            } else if (old == tq) {
                bool other = false;
                for (int o = 0; o < 12; ++o)
                    if (o != l && num(q.value(QString::fromLatin1(LineNames[o]))) == tq)
                        other = true;
                if (!other)
                    set(card, QStringLiteral("TQ"), now);
            }
        }
    }

    // tail begins with " set", so this composes "update <table> set ...".
    void update(const QString& tail)
    {
        db.exec(QStringLiteral("update %1%2").arg(table, tail));
    }

    // Rows come back in Cartela order, which is the order leaders and fewestRanked are compared
    // in.
    QList<QSqlRecord> select(const QString& what, const QString& where)
    {
        QSqlQuery q = db.exec(QStringLiteral("Select %1 from %2 where %3 ORDER BY Cartela").arg(what, table, where));
        QList<QSqlRecord> out;
        while (q.next())
            out << q.record();
        return out;
    }

    // The "\x01" marker means no chance has the given points, and the caller then leaves the label
    // field as it was. Later checks override earlier ones, so a chance 1 and chance 2 tie gives
    // "Chance 2", and chance 3 beats both. "Única" needs an empty Valid_tipo and a single chance.
    QString label(const QSqlRecord& r, int points) const
    {
        QString l = QStringLiteral("\x01keep");
        if (num(r.value(QStringLiteral("Pontos"))) == points)
            l = (r.value(QStringLiteral("Valid_tipo")).toString().isEmpty() && chances == 1) ? QStringLiteral("Única")
                                                                                          : QStringLiteral("Chance 1");
        if (num(r.value(QStringLiteral("Pontos_c2"))) == points)
            l = QStringLiteral("Chance 2");
        if (num(r.value(QStringLiteral("Pontos_c3"))) == points)
            l = QStringLiteral("Chance 3");
        return l;
    }

    // Statements in this order pick the best chance, with ties going to the later one. For the
    // fewest total, only chances at 1 point or more are taken; a row that no statement matches
    // keeps its previous PONTOS_TOTAL_MENOR. PlainScoring::worst follows the same rule.
    void rank()
    {
        if (chances == 1) {
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos where codigo_cab=1"));
            if (fewest)
                update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos where codigo_cab=1 and pontos>=1"));
        } else if (chances == 2) {
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos where Pontos>Pontos_c2 and codigo_cab=1"));
            // Pontos_c2>=Pontos makes an equal chance 2 win over chance 1, so equal points read as
            // chance 2.
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos_c2 where Pontos_c2>=Pontos and codigo_cab=1"));
            if (fewest) {
                update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos where Pontos<Pontos_c2 and codigo_cab=1 and pontos>=1"));
                update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos_c2 where Pontos_c2<=Pontos and codigo_cab=1 and pontos_c2>=1"));
            }
        } else {
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos where Pontos>Pontos_c2 and Pontos>Pontos_c3 and codigo_cab=1"));
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos_c2 where Pontos_c2>=Pontos and Pontos_c2>Pontos_c3 and codigo_cab=1"));
            update(QStringLiteral(" set PONTOS_TOTAL_MAIOR=Pontos_c3 where Pontos_c3>=Pontos and Pontos_c3>=Pontos_c2 and codigo_cab=1"));
            if (fewest) {
                // With only validated cards, the first two statements drop the strict comparison
                // with the later chances, as PlainScoring::worst does with its all flag.
                if (!onlyValidated) {
                    update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos where Pontos<Pontos_c2 and Pontos<Pontos_c3 and codigo_cab=1 and pontos>=1"));
                    update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos_c2 where Pontos_c2<=Pontos and Pontos_c2<Pontos_c3 and codigo_cab=1 and pontos_c2>=1"));
                } else {
                    update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos WHERE codigo_cab=1 and pontos>=1"));
                    update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos_c2 where Pontos_c2<=Pontos AND codigo_cab=1 and pontos_c2>=1"));
                }
                update(QStringLiteral(" set PONTOS_TOTAL_MENOR=Pontos_c3 where Pontos_c3<=Pontos and Pontos_c3<=Pontos_c2 and codigo_cab=1 and pontos_c3>=1"));
            }
        }
        // Only totals of 1 or more count. A NULL max, when no card has a point, reads as 0 through
        // num().
        const QVariant mx = db.scalar(QStringLiteral("Select max(pontos_total_maior) from %1 where codigo_cab=1 AND pontos_total_maior>=1").arg(table));
        totals.highest = num(mx);
        // The leaders are every prepared card at the highest total. At a highest of 0, the >=1
        // filter returns none.
        const auto lead = select(QStringLiteral("Cartela,Pontos,Pontos_c2,Pontos_c3,Valid_tipo"), QStringLiteral("PONTOS_TOTAL_MAIOR=%1 AND Codigo_cab=1 and PONTOS_TOTAL_MAIOR>=1").arg(totals.highest));
        totals.highestCount = int(lead.size());
        leaders.clear();
        for (const auto& r : lead)
            leaders << r.value(QStringLiteral("Cartela")).toInt();
        // Labels start at n-2 points: on 75x20 that is from 18, as winnerAndLabels expects.
        const int threshold = model.n - 2;
        if (totals.highest >= threshold)
            for (const auto& r : lead) {
                const QString l = label(r, totals.highest);
                // The card's label is only rewritten when one of its chances holds the highest
                // total, so a label written earlier stays when the card falls behind.
                if (!l.startsWith(QLatin1Char('\x01')))
                    db.exec(QStringLiteral("update %1 set Tipo_ganha_maior=? where PONTOS_TOTAL_MAIOR=? and Cartela=? and codigo_cab=1").arg(table),
                            {l, totals.highest, r.value(QStringLiteral("Cartela"))});
            }
        if (fewest) {
            totals.lowest = num(db.scalar(QStringLiteral("Select min(pontos_total_menor) from %1 where codigo_cab=1 AND pontos_total_menor>=1").arg(table)));
            const auto low = select(QStringLiteral("Cartela,Pontos,Pontos_c2,Pontos_c3,Valid_tipo"), QStringLiteral("PONTOS_TOTAL_MENOR=%1 AND Codigo_cab=1 and PONTOS_TOTAL_MENOR>=1").arg(totals.lowest));
            totals.lowestCount = int(low.size());
            fewestRanked.clear();
            for (const auto& r : low)
                fewestRanked << r.value(QStringLiteral("Cartela")).toInt();
            // Lowest labels are gated by the highest total reaching the threshold, not by the
            // lowest one.
            if (totals.highest >= threshold)
                for (const auto& r : low) {
                    const QString l = label(r, totals.lowest);
                    if (!l.startsWith(QLatin1Char('\x01')))
                        db.exec(QStringLiteral("update %1 set Tipo_ganha_menor=? where PONTOS_TOTAL_MENOR=? and Cartela=? and codigo_cab=1").arg(table),
                                {l, totals.lowest, r.value(QStringLiteral("Cartela"))});
                }
        }
    }

    // Only TQ goes back to 0, and only where it reached 5. The line counters themselves stay, so
    // L3 can still read 5 after a reset.
    void resetQuina()
    {
        db.exec(QStringLiteral("UPDATE %1 SET TQ=0 WHERE Codigo_cab=1 AND TQ=5").arg(table));
    }

    // Empty unless some prepared card has TQ at 5. Otherwise it lists those cards in card order.
    QList<int> quinaCards()
    {
        QList<int> out;
        if (num(db.scalar(QStringLiteral("Select max(TQ) from %1 where Codigo_cab=1").arg(table))) != 5)
            return out;
        QSqlQuery q = db.exec(QStringLiteral("Select Cartela from %1 where TQ='5' and Codigo_cab=1 ORDER BY Cartela").arg(table));
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
};

// Engine rankings return card indices, so these are mapped to card numbers to compare with the
// Reference lists.
QList<int> cardNumbers(const ScoringEngine& e, const std::vector<int>& indices)
{
    QList<int> out;
    for (int i : indices)
        out << e.card(i);
    return out;
}

// Every column of every row, as text, in card order; numbers compare by value (REAL 5 is 5).
QStringList tableRows(Database& db, const QString& quotedTable)
{
    // Every column of every row, unprepared rows included, so stale values that must not change
    // are compared too.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Cartela").arg(quotedTable));
    QStringList out;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant x = q.value(i);
            // NULL, text and numbers each get a distinct form, so the text "5" never equals the
            // number 5. Numbers print with 12 significant digits, so 5 and 5.0 match.
            if (x.isNull())
                v << QStringLiteral("null");
            else if (x.typeId() == QMetaType::QString)
                v << QLatin1Char('"') + x.toString() + QLatin1Char('"');
            else
                v << QString::number(x.toDouble(), 'g', 12);
        }
        out << v.join(QLatin1Char('|'));
    }
    return out;
}

// A random grid: k distinct numbers per column, ascending, or shuffled within each column.
std::vector<int> randomGrid(std::mt19937& rng, int perColumn, bool shuffled)
{
    // Builds a grid column by column, each from that column's 15 numbers: column 2 draws from
    // 31..45. Slot s therefore belongs to column (s-1)/perColumn, the range Reference::score
    // searches.
    std::vector<int> g;
    for (int col = 0; col < 5; ++col) {
        std::vector<int> pool(15);
        std::iota(pool.begin(), pool.end(), col * 15 + 1);
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<int> pick(pool.begin(), pool.begin() + perColumn);
        // Shuffled grids keep the same numbers per column but in slot order that is not ascending.
        if (!shuffled)
            std::sort(pick.begin(), pick.end());
        g.insert(g.end(), pick.begin(), pick.end());
    }
    return g;
}

// A chance-1 grid's mask from its numbers.
GridMask maskOf(std::initializer_list<int> numbers)
{
    // The mask of a chance-1 grid is the OR of each number's bit, and repeated numbers change
    // nothing.
    GridMask m = 0;
    for (int n : numbers)
        m |= cards::numberBit(n);
    return m;
}

// 75x25 grid whose column c holds c*15+1 .. c*15+5: A3, A8, A13, A18, A23 are 3, 18, 33, 48, 63.
GridMask firstFiveOfEachColumn()
{
    GridMask m = 0;
    for (int col = 0; col < 5; ++col)
        for (int k = 1; k <= 5; ++k)
            m |= cards::numberBit(col * 15 + k);
    return m;
}

// Card 7's chance-1 grid on 75x20 (20 numbers) and another card's.
const std::initializer_list<int> Card7 = {1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 46, 47, 48, 49, 61, 62, 63, 64};
// Card8 shares no number with Card7, so calling Card7's numbers leaves card 8 at 0 points.
const std::initializer_list<int> Card8 = {5, 6, 7, 8, 20, 21, 22, 23, 35, 36, 37, 38, 50, 51, 52, 53, 65, 66, 67, 68};

// Chance-1 and chance-2 masks plus the validation. Line counters start as Null, as the NULL line
// fields of a zeroed 75x25 table do.
ScoringEngine::Card card(int card, GridMask g1, GridMask g2 = 0, bool validated = false, ValidationKind kind = ValidationKind::Empty)
{
    ScoringEngine::Card c;
    c.card = card;
    c.grid[0] = g1;
    c.grid[1] = g2;
    c.validated = validated;
    c.validationKind = kind;
    c.lines.fill(ScoringEngine::Null);
    return c;
}

using Kind = ScoringEngine::StepKind;

// A game up to every number called: mostly numbers, some taken back, quina resets on 75x25, and
// both settings switched now and then.
std::vector<ScoringEngine::Step> randomGame(std::mt19937& rng, int model)
{
    // Runs until all 75 numbers are called, so every game ends with every number called, which
    // replayAgainstSteps relies on. Each step records the settings current at that moment.
    std::vector<ScoringEngine::Step> game;
    std::uniform_int_distribution<int> pct(0, 99);
    QList<int> called;
    bool quina = false, fewest = false;
    while (called.size() < 75) {
        // About 8% of steps flip the fewest-points setting, and on 75x25 about 6% flip the quina
        // setting.
        if (pct(rng) < 8)
            fewest = !fewest;
        if (model == 25 && pct(rng) < 6)
            quina = !quina;
        const int roll = pct(rng);
        // On 75x25, rolls under 6 reset the quina. Rolls under 25 take back a random called number
        // when there is one, and everything else calls a new number.
        if (model == 25 && roll < 6) {
            game.push_back({Kind::ResetQuina, 0, quina, fewest});
        } else if (roll < 25 && !called.isEmpty()) {
            // The number leaves the called list, so it can be called again later in the game.
            const int n = called.takeAt(std::uniform_int_distribution<int>(0, int(called.size()) - 1)(rng));
            game.push_back({Kind::TakeBack, std::uint8_t(n), quina, fewest});
        } else {
            int n;
            do
                n = std::uniform_int_distribution<int>(1, 75)(rng);
            while (called.contains(n));
            called << n;
            game.push_back({Kind::Include, std::uint8_t(n), quina, fewest});
        }
    }
    return game;
}

// Settings are applied before every step, so the engine sees the same settings whether the step is
// taken alone or inside replay().
void takeStep(ScoringEngine& e, const ScoringEngine::Step& s)
{
    e.setFewestPointsOn(s.fewestPointsOn);
    e.setQuina(s.quina);
    if (s.kind == Kind::Include)
        e.include(s.number);
    else if (s.kind == Kind::TakeBack)
        e.takeBack(s.number);
    else
        e.resetQuina();
}


// The scoring pass as it was written before the vector pass, one card at a time: points,
// totals, the ranking and its labels. The engine's pass must agree with it after every step.
struct PlainScoring {
    // One card's state: per-chance grids, the eligible bits (bit k when chance k+1 may score),
    // points per chance, the cached best and fewest totals, and the two labels.
    struct Row {
        GridMask grid[3];
        unsigned eligible;
        ValidationKind kind;
        int points[3];
        int most, fewest;
        std::uint8_t mostLabel, fewestLabel;
    };
    int model;
    ChanceType chances;
    bool validatedOnly;
    std::vector<Row> rows;
    bool full = true;
    bool fewestOn = false;
    ScoringTotals totals;
    std::vector<int> leaders, fewestRanked;

    // Starts from chance 1 and lets later chances take over on ties, mirroring the rank()
    // statements. With Triple and points 4, 6, 6, the third statement picks p3.
    int best(int p1, int p2, int p3) const
    {
        int b = p1;
        if (chances == ChanceType::Double) {
            b = p1 > p2 ? p1 : b;
            b = p2 >= p1 ? p2 : b;
        } else if (chances == ChanceType::Triple) {
            b = ((p1 > p2) & (p1 > p3)) ? p1 : b;
            b = ((p2 >= p1) & (p2 > p3)) ? p2 : b;
            b = ((p3 >= p1) & (p3 >= p2)) ? p3 : b;
        }
        return b;
    }
    // w is the previous fewest total and is kept when no condition holds. With Double and points 3
    // and 0, neither p1<p2 nor p2>=1 holds, so the old value stays.
    int worst(int p1, int p2, int p3, int w) const
    {
        if (chances == ChanceType::Single) {
            w = p1 >= 1 ? p1 : w;
        } else if (chances == ChanceType::Double) {
            w = ((p1 < p2) & (p1 >= 1)) ? p1 : w;
            w = ((p2 <= p1) & (p2 >= 1)) ? p2 : w;
        } else {
            // With only validated cards on three chances, chance 1 and chance 2 stop needing to be
            // below the later chances, mirroring Reference::rank's alternate statements.
            const bool all = validatedOnly;
            w = ((p1 >= 1) & (all | ((p1 < p2) & (p1 < p3)))) ? p1 : w;
            w = ((p2 <= p1) & (p2 >= 1) & (all | (p2 < p3))) ? p2 : w;
            w = ((p3 <= p1) & (p3 <= p2) & (p3 >= 1)) ? p3 : w;
        }
        return w;
    }
    // Same rule as Reference::label: l is the current label and comes back unchanged when no
    // chance has the given points.
    std::uint8_t label(const Row& r, int points, std::uint8_t l) const
    {
        if (r.points[0] == points)
            l = (r.kind == ValidationKind::Empty && chances == ChanceType::Single) ? ScoringEngine::LabelSingle
                                                                                   : ScoringEngine::LabelChance1;
        if (r.points[1] == points)
            l = ScoringEngine::LabelChance2;
        if (r.points[2] == points)
            l = ScoringEngine::LabelChance3;
        return l;
    }

    void step(const ScoringEngine::Step& s)
    {
        // Turning the fewest-points ranking on forces every row to be recomputed on this step,
        // since fewest totals are not kept up to date while it is off.
        if (s.fewestPointsOn && !fewestOn)
            full = true;
        fewestOn = s.fewestPointsOn;
        // A quina reset changes no points, so the ranking and totals from the previous step stay.
        // The settings above still take effect.
        if (s.kind == Kind::ResetQuina)
            return;
        const int delta = s.kind == Kind::Include ? 1 : -1;
        int runMax = 0, runMin = INT_MAX;
        for (Row& r : rows) {
            bool any = false;
            for (int k = 0; k < 3; ++k) {
                // A chance scores only when it is eligible and its grid holds the number.
                const bool h = (r.eligible >> k & 1u) && (r.grid[k] & cards::numberBit(s.number));
                r.points[k] = std::int16_t(r.points[k] + (h ? delta : 0));
                any = any || h;
            }
            // Cached totals are recomputed only for rows whose points moved, or for every row on a
            // full pass.
            const bool redo = full || any;
            if (redo)
                r.most = best(r.points[0], r.points[1], r.points[2]);
            // The maximum runs over all rows, including those whose cached totals did not change.
            runMax = std::max(runMax, r.most);
            if (fewestOn) {
                if (redo)
                    r.fewest = worst(r.points[0], r.points[1], r.points[2], r.fewest);
                // Only fewest totals of 1 or more compete for the lowest.
                if (r.fewest >= 1)
                    runMin = std::min(runMin, r.fewest);
            }
        }
        full = false;
        leaders.clear();
        // No leaders while the highest is 0. Otherwise it holds the indices of all rows at the
        // maximum, in row order.
        for (size_t i = 0; i < rows.size() && runMax >= 1; ++i)
            if (rows[i].most == runMax)
                leaders.push_back(int(i));
        totals.highest = runMax;
        totals.highestCount = int(leaders.size());
        if (fewestOn) {
            fewestRanked.clear();
            for (size_t i = 0; i < rows.size() && runMin != INT_MAX; ++i)
                if (rows[i].fewest == runMin)
                    fewestRanked.push_back(int(i));
            // The lowest reads 0 when no row has a fewest total of 1 or more.
            totals.lowest = runMin == INT_MAX ? 0 : runMin;
            totals.lowestCount = int(fewestRanked.size());
        }
        // No label is written below the model's threshold, for the lowest either, so both depend
        // on the highest total.
        if (totals.highest < labelThreshold(model))
            return;
        for (int i : leaders)
            rows[size_t(i)].mostLabel = label(rows[size_t(i)], totals.highest, rows[size_t(i)].mostLabel);
        if (fewestOn)
            for (int i : fewestRanked)
                rows[size_t(i)].fewestLabel = label(rows[size_t(i)], totals.lowest, rows[size_t(i)].fewestLabel);
    }
};

} // namespace

class TestScoring : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServices> m_services;
    // A single program folder and database serve all tests. Each test clears the tables it uses.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<Database> m_db;

    // A small bank mixing chances, validations and rows that are not prepared.
    void makeBank(const cards::CardModel& m, int cards, std::mt19937& rng)
    {
        // The model's card table, quoted for use in statements.
        const QString t = m.cardTable().quoted();
        m_db->exec(QStringLiteral("DELETE FROM %1").arg(t));
        std::uniform_int_distribution<int> pct(0, 99);
        // The inserts run in one transaction, committed after the last card.
        Transaction tx(*m_db);
        for (int card = 1; card <= cards; ++card) {
            QStringList fields{QStringLiteral("Cartela"), QStringLiteral("Cod_barra")};
            QVariantList values{card, cards::cardBarcode(card)};
            // About 35% of cards get three chances, about 39% two (0.65 x 0.6) and about 26% one.
            const int chancesOnCard = pct(rng) < 35 ? 3 : pct(rng) < 60 ? 2 : 1;
            for (int c = 1; c <= chancesOnCard; ++c) {
                // Only chance 1 may be shuffled within its columns, in about 10% of cards.
                const auto g = randomGrid(rng, m.perColumn, c == 1 && pct(rng) < 10);
                for (int s = 1; s <= m.n; ++s) {
                    fields << cards::numberField(s, c);
                    values << g[size_t(s - 1)];
                }
            }
            // About 85% of rows are prepared (Codigo_cab 1), 8% have NULL and 7% have 2, which
            // makes the engine and the reference skip them.
            const int prepared = pct(rng);
            fields << QStringLiteral("Codigo_cab");
            values << (prepared < 85 ? QVariant(1) : prepared < 93 ? QVariant() : QVariant(2));
            // About 55% of rows are validated. Among those, Valid_tipo is Unc, Ch2, Ch3 or NULL at
            // roughly 40/30/20/10; other rows have both fields NULL.
            const bool validated = pct(rng) < 55;
            fields << QStringLiteral("Validado") << QStringLiteral("Valid_tipo");
            values << (validated ? QVariant(QStringLiteral("Sim")) : QVariant());
            const int kind = pct(rng);
            values << (validated ? (kind < 40 ? QVariant(QStringLiteral("Unc")) : kind < 70 ? QVariant(QStringLiteral("Ch2"))
                                                                            : kind < 90 ? QVariant(QStringLiteral("Ch3")) : QVariant())
                                 : QVariant());
            // Stale scores on every row: unprepared rows must keep them.
            fields << QStringLiteral("PONTOS") << QStringLiteral("Pontos_Total_Maior") << QStringLiteral("Tipo_ganha_maior");
            // Points 7, total 7 and "Chance 1" stand on every row. On 75x25, TQ 5 and C1 3 are
            // added too, so unprepared rows show that these values survive.
            values << 7 << 7 << QStringLiteral("Chance 1");
            if (m.modelNumber == 25) {
                fields << QStringLiteral("TQ") << QStringLiteral("C1");
                values << 5 << 3;
            }
            // One placeholder per field, since the number of fields depends on the chances and the
            // model.
            QStringList marks;
            for (int i = 0; i < fields.size(); ++i)
                marks << QStringLiteral("?");
            m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), values);
        }
        tx.commit();
        // ref is a full copy of the card table. Reference scores the copy, the engine writes back
        // to the card table, and compareTables checks that the two agree.
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS ref"));
        m_db->exec(QStringLiteral("CREATE TABLE ref AS SELECT * FROM %1").arg(t));
    }

    // The engine's values of every prepared card against the reference table.
    void compareMemory(const ScoringEngine& e, const cards::CardModel& m, const QString& step)
    {
        QString columns = QStringLiteral("Cartela,PONTOS,PONTOS_C2,PONTOS_C3,Pontos_Total_Maior,Pontos_Total_Menor,"
                                         "Tipo_ganha_maior,Tipo_ganha_menor");
        if (m.modelNumber == 25)
            for (int f = 0; f < ScoringEngine::LineFieldCount; ++f)
                columns += QLatin1Char(',') + QString::fromLatin1(ScoringEngine::lineFieldName(f));
        // Prepared rows in card order, the same order in which the engine indexes its cards, as
        // the card-number compare checks.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT %1 FROM ref WHERE Codigo_cab=1 ORDER BY Cartela").arg(columns));
        int i = 0;
        while (q.next()) {
            const QString where = step + QStringLiteral(" card %1").arg(q.value(QStringLiteral("Cartela")).toInt());
            QVERIFY2(i < e.size(), qPrintable(where));
            QCOMPARE(e.card(i), q.value(QStringLiteral("Cartela")).toInt());
            QVERIFY2(e.points(i, 1) == num(q.value(QStringLiteral("PONTOS"))), qPrintable(where));
            QVERIFY2(e.points(i, 2) == num(q.value(QStringLiteral("PONTOS_C2"))), qPrintable(where));
            QVERIFY2(e.points(i, 3) == num(q.value(QStringLiteral("PONTOS_C3"))), qPrintable(where));
            QVERIFY2(e.mostTotal(i) == num(q.value(QStringLiteral("Pontos_Total_Maior"))), qPrintable(where));
            QVERIFY2(e.fewestTotal(i) == num(q.value(QStringLiteral("Pontos_Total_Menor"))), qPrintable(where));
            // A NULL label reads as an empty string through toString, which must match the
            // engine's text for no label.
            QVERIFY2(e.labelText(e.mostLabel(i)) == q.value(QStringLiteral("Tipo_ganha_maior")).toString(), qPrintable(where));
            QVERIFY2(e.labelText(e.fewestLabel(i)) == q.value(QStringLiteral("Tipo_ganha_menor")).toString(), qPrintable(where));
            if (m.modelNumber == 25)
                for (int f = 0; f < ScoringEngine::LineFieldCount; ++f) {
                    const QVariant v = q.value(QString::fromLatin1(ScoringEngine::lineFieldName(f)));
                    const int mine = e.line(i, f);
                    // A NULL line field must be the engine's Null, and any other value must equal
                    // the engine's count.
                    QVERIFY2(v.isNull() ? mine == ScoringEngine::Null : mine == num(v),
                             qPrintable(where + QLatin1Char(' ') + QString::fromLatin1(ScoringEngine::lineFieldName(f))));
                }
            ++i;
        }
        // The engine must hold no card beyond the prepared rows.
        QCOMPARE(i, e.size());
    }

    // `one` takes the game step by step, `all` its first `before` steps so and the rest in one
    // replay; then both take a step more and undo two.
    void replayAgainstSteps(ScoringEngine& one, ScoringEngine& all, const std::vector<ScoringEngine::Step>& game, size_t before)
    {
        // one takes every step. all takes only the first `before` steps singly, and the rest come
        // from replay().
        for (size_t k = 0; k < game.size(); ++k) {
            takeStep(one, game[k]);
            if (k < before)
                takeStep(all, game[k]);
        }
        all.replay(std::vector<ScoringEngine::Step>(game.begin() + long(before), game.end()));
        compareEngines(one, all, QStringLiteral("after the game"));
        // Number 1 is always called by the end of the game, so both engines can take it back.
        for (ScoringEngine* e : {&one, &all})
            e->takeBack(1);   // every number is called at the end of the game
        compareEngines(one, all, QStringLiteral("a step later"));
        // Both undo twice from their own history: first the take-back, then a step that for all
        // came from the replay. The state an undo starts from must therefore match too.
        for (ScoringEngine* e : {&one, &all}) {
            e->undoLast();
            e->undoLast();
        }
        compareEngines(one, all, QStringLiteral("two steps undone"));
    }

    // Two engines over the same cards hold the same state and ranking.
    void compareEngines(const ScoringEngine& a, const ScoringEngine& b, const QString& when)
    {
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            const QString where = when + QStringLiteral(", card %1").arg(a.card(i));
            QVERIFY2(a.points(i, 1) == b.points(i, 1) && a.points(i, 2) == b.points(i, 2) && a.points(i, 3) == b.points(i, 3),
                     qPrintable(where));
            QVERIFY2(a.mostTotal(i) == b.mostTotal(i) && a.fewestTotal(i) == b.fewestTotal(i), qPrintable(where));
            QVERIFY2(a.mostLabel(i) == b.mostLabel(i) && a.fewestLabel(i) == b.fewestLabel(i), qPrintable(where));
            if (a.hasLines())
                for (int f = 0; f < ScoringEngine::LineFieldCount; ++f)
                    QVERIFY2(a.line(i, f) == b.line(i, f),
                             qPrintable(where + QLatin1Char(' ') + QString::fromLatin1(ScoringEngine::lineFieldName(f))));
        }
        QVERIFY2(a.totals() == b.totals(), qPrintable(when));
        QCOMPARE(a.leaders(), b.leaders());
        QCOMPARE(a.fewestRanked(), b.fewestRanked());
        QCOMPARE(a.quinaCards(), b.quinaCards());
        QCOMPARE(a.fewestPointsOn(), b.fewestPointsOn());
        QCOMPARE(a.quina(), b.quina());
        // Step counters and the changed-card count are compared as well, so a replay leaves the
        // same bookkeeping as single steps.
        QCOMPARE(a.stepsSinceBase(), b.stepsSinceBase());
        QCOMPARE(a.changedCount(), b.changedCount());
    }

    void compareTables(const cards::CardModel& m, const QString& step)
    {
        // Both tables are read in full through tableRows, unprepared rows included.
        const QStringList mine = tableRows(*m_db, m.cardTable().quoted());
        const QStringList ref = tableRows(*m_db, QStringLiteral("ref"));
        QCOMPARE(mine.size(), ref.size());
        for (int i = 0; i < mine.size(); ++i)
            QVERIFY2(mine.at(i) == ref.at(i), qPrintable(step + QStringLiteral("\n  engine: ") + mine.at(i) + QStringLiteral("\n  ref:    ") + ref.at(i)));
    }

private slots:
    void initTestCase()
    {
        m_services = std::make_unique<TestServices>();
        m_folder = std::make_unique<ProgramFolder>();
        // One connection named "BingoVx" for all tests, placed in the program folder.
        m_db = std::make_unique<Database>(QStringLiteral("BingoVx"));
        m_db->setFolder(m_folder->path());
        // The reference writes row by row; durability is not what this test is about.
        m_db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        m_db->exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    }

    // Card 7 of 75x20, single chance, all cards: its 20 numbers make it the winner, labelled
    // from 18 points on, "Única" unless it was validated.
    void winnerAndLabels_data()
    {
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QString>("label");
        QTest::newRow("not validated") << false << QStringLiteral("Única");
        QTest::newRow("validated") << true << QStringLiteral("Chance 1");
    }

    void winnerAndLabels()
    {
        QFETCH(bool, validated);
        QFETCH(QString, label);
        // 75x20, 20 numbers per grid. Card 7 is index 0 and card 8 is index 1.
        ScoringEngine e(20);
        e.addCard(card(7, maskOf(Card7), 0, validated, validated ? ValidationKind::Unc : ValidationKind::Empty));
        e.addCard(card(8, maskOf(Card8)));
        e.finishLoad();
        e.setOptions(ChanceType::Single, false);
        e.zero();
        int called = 0;
        // Each of Card7's numbers raises the highest total by one. The label stays empty until 18
        // (n-2) and there is no winner before all 20.
        for (int n : Card7) {
            e.include(n);
            ++called;
            QCOMPARE(e.totals().highest, called);
            QCOMPARE(e.labelText(e.mostLabel(0)), called >= 18 ? label : QString());
            QCOMPARE(e.hasWinner(), called == 20);
        }
        QCOMPARE(e.points(0, 1), 20);
        QCOMPARE(e.mostTotal(0), 20);
        // Only card 7 leads, since card 8 holds none of Card7's numbers.
        QCOMPARE(cardNumbers(e, e.leaders()), QList<int>{7});
    }

    // A label written past the threshold stays when its card falls behind; a tie between
    // chance 1 and chance 2 takes "Chance 2"; a number nobody holds changes nothing.
    void labelsKeptAndTies()
    {
        ScoringEngine e(20);
        // Card 7 has Card7 as chance 1 and Card8 as chance 2. Card 9 has Card8 as chance 1, so it
        // shares card 7's chance-2 numbers.
        e.addCard(card(7, maskOf(Card7), maskOf(Card8)));
        e.addCard(card(9, maskOf(Card8)));
        e.finishLoad();
        e.setOptions(ChanceType::Double, false);
        e.zero();
        const QList<int> c7(Card7), c8(Card8);
        for (int k = 0; k < 19; ++k) {
            e.include(c7[k]);
            e.include(c8[k]);
        }
        // Card 7: chance 1 and chance 2 both at 19; card 9 at 19 too.
        QCOMPARE(e.mostTotal(0), 19);
        // Card 7's chances tie at 19, and the later chance takes the label.
        QCOMPARE(e.labelText(e.mostLabel(0)), QStringLiteral("Chance 2"));
        // Card 9 is not validated but the game has two chances, so it gets "Chance 1", not
        // "Única".
        QCOMPARE(e.labelText(e.mostLabel(1)), QStringLiteral("Chance 1"));
        const ScoringTotals before = e.totals();
        e.include(75); // on no card
        QCOMPARE(e.totals(), before);
        // No mark as clean has happened since zero(), so the count is the two cards changed so
        // far, and 75 adds none.
        QCOMPARE(e.changedCount(), 2);
        // Card 9 wins alone; card 7 falls behind its chance-2 tie and keeps its label.
        e.takeBack(c7[0]);
        e.include(c8[19]);
        QCOMPARE(cardNumbers(e, e.leaders()), QList<int>({7, 9}));
        // 5 is on both Card8 grids: both cards fall to 19 and come back to 20, and the winner is
        // there again.
        e.takeBack(c8[0]);
        e.include(c8[0]);
        QVERIFY(e.hasWinner());

        // This engine is never given options. Card 7 reaches 18, the threshold, and is labelled;
        // card 8 then leads with 19, and card 7 keeps its label.
        ScoringEngine g(20);
        g.addCard(card(7, maskOf(Card7)));
        g.addCard(card(8, maskOf(Card8)));
        g.finishLoad();
        g.zero();
        for (int k = 0; k < 18; ++k)
            g.include(c7[k]);
        for (int k = 0; k < 19; ++k)
            g.include(c8[k]);
        QCOMPARE(cardNumbers(g, g.leaders()), QList<int>{8});
        QCOMPARE(g.labelText(g.mostLabel(0)), QStringLiteral("Única"));
    }

    // The grids are read as plain fields and turned into masks by the program: a number counts
    // only in its own column's range, as the table's searches count it.
    void loadedGridMasks_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("numbers");  // the chance-1 grid as loaded, slot 1 changed
        // The loaded grid's numbers without slot 1's value of 1.
        const QList<int> rest = {2, 3, 4, 5, 16, 17, 18, 19, 20, 31, 32, 33, 34, 35, 46, 47, 48, 49, 50, 61, 62, 63, 64, 75};
        QTest::newRow("in its column") << 1 << QVariant(1) << (QList<int>{1} + rest);
        // 30 lies in column 2's range (16..30), not slot 1's column (1..15), so it does not count.
        QTest::newRow("outside its column") << 1 << QVariant(30) << rest;
        QTest::newRow("empty field") << 1 << QVariant() << rest;
        QTest::newRow("text") << 1 << QVariant(QStringLiteral("x")) << rest;
        // Slot 23 is in the fifth column (61..75). There 65 replaces 63 and counts.
        QTest::newRow("a number of the high word") << 23 << QVariant(65) << (QList<int>{1} + rest.mid(0, 21) + QList<int>{65, 64, 75});
    }

    void loadedGridMasks()
    {
        QFETCH(int, slot);
        QFETCH(QVariant, value);
        QFETCH(QList<int>, numbers);
        const cards::CardModel& m = *cards::CardModel::forModel(25);
        const QString t = m.cardTable().quoted();
        m_db->exec(QStringLiteral("DELETE FROM %1").arg(t));
        const QList<int> grid = {1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 31, 32, 33, 34, 35, 46, 47, 48, 49, 50, 61, 62, 63, 64, 75};
        QStringList fields{QStringLiteral("Cartela"), QStringLiteral("Codigo_cab")};
        QVariantList values{1, 1};
        // Slots 1..25 of chance 1 with their grid numbers, except that the tested slot gets the
        // row's value.
        for (int s = 1; s <= 25; ++s) {
            fields << cards::numberField(s, 1);
            values << (s == slot ? value : QVariant(grid.at(s - 1)));
        }
        // The first "?" and then ",?" once for each remaining field give one placeholder per
        // field.
        m_db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)").arg(t, fields.join(QLatin1Char(',')),
                                                                          QStringLiteral(",?").repeated(fields.size() - 1)), values);
        ScoringEngine e(25);
        // Reads the prepared rows of the card table into the engine, turning the slot fields into
        // masks.
        loadPreparedCards(*m_db, m.cardTable().file(), e);
        QCOMPARE(e.size(), 1);
        GridMask expected = 0;
        for (int n : numbers)
            expected |= cards::numberBit(n);
        QVERIFY(e.grid(0, 1) == expected);
        // No chance-2 fields were written, so that mask is empty.
        QVERIFY(e.grid(0, 2) == 0);
        // The table is cleared again so later tests start from an empty table.
        m_db->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // Each card keeps the labels its row holds, whatever the card before it held: the chances
    // in any order, runs of the same one, empty fields and a text of the table's own, apart for
    // the highest and the lowest points.
    void loadedLabels()
    {
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        const QString t = m.cardTable().quoted();
        m_db->exec(QStringLiteral("DELETE FROM %1").arg(t));
        const QVariant none;
        const QVariant single(QStringLiteral("Única")), c1(QStringLiteral("Chance 1")), c2(QStringLiteral("Chance 2")),
            c3(QStringLiteral("Chance 3")), own(QStringLiteral("Quadra"));
        // Neighbouring cards hold different labels, and each card's two columns differ, so no
        // value can leak from one card or column to the next. "Quadra" is not one of the engine's
        // labels and must still come back as its own text.
        const QVariantList highest = {none, c1, c1, c2, single, c3, none, own, c1};
        const QVariantList lowest = {c3, none, c2, c2, c1, single, c1, none, own};
        for (int i = 0; i < highest.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO %1 (Cartela,Codigo_cab,Tipo_ganha_maior,Tipo_ganha_menor) VALUES (?,1,?,?)").arg(t),
                       {i + 1, highest.at(i), lowest.at(i)});
        ScoringEngine e(20);
        loadPreparedCards(*m_db, m.cardTable().file(), e);
        QCOMPARE(e.size(), int(highest.size()));
        QStringList loadedHighest, loadedLowest, expectedHighest, expectedLowest;
        for (int i = 0; i < e.size(); ++i) {
            loadedHighest << e.labelText(e.mostLabel(i));
            loadedLowest << e.labelText(e.fewestLabel(i));
            expectedHighest << highest.at(i).toString();
            expectedLowest << lowest.at(i).toString();
        }
        QCOMPARE(loadedHighest, expectedHighest);
        QCOMPARE(loadedLowest, expectedLowest);
        // Known texts load as the engine's label constants, not only as equal strings.
        QCOMPARE(e.mostLabel(1), std::uint8_t(ScoringEngine::LabelChance1));
        QCOMPARE(e.mostLabel(3), std::uint8_t(ScoringEngine::LabelChance2));
        QCOMPARE(e.mostLabel(4), std::uint8_t(ScoringEngine::LabelSingle));
        QCOMPARE(e.mostLabel(5), std::uint8_t(ScoringEngine::LabelChance3));
        m_db->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // Condition "VALIDADAS", double chance: a card validated "Unc" scores chance 1 only, a card
    // not validated nothing; a take-back leaves the "Unc" card's chance 2 at 0.
    void validatedOnly()
    {
        ScoringEngine e(20);
        // All three cards hold Card7 in both chances. Calling 1 scores card 1 (Unc) on chance 1
        // only, card 2 (not validated) on neither, and card 3 (Ch2) on both.
        e.addCard(card(1, maskOf(Card7), maskOf(Card7), true, ValidationKind::Unc));
        e.addCard(card(2, maskOf(Card7), maskOf(Card7), false));
        e.addCard(card(3, maskOf(Card7), maskOf(Card7), true, ValidationKind::Ch2));
        e.finishLoad();
        e.setOptions(ChanceType::Double, true);
        e.zero();
        e.include(1);
        QCOMPARE(QList<int>({e.points(0, 1), e.points(0, 2), e.points(1, 1), e.points(1, 2), e.points(2, 1), e.points(2, 2)}),
                 QList<int>({1, 0, 0, 0, 1, 1}));
        // Card 1's chance 2 never scored, so the take-back must leave it at 0.
        e.takeBack(1);
        QCOMPARE(QList<int>({e.points(0, 1), e.points(0, 2), e.points(2, 2)}), QList<int>({0, 0, 0}));
    }

    // 75x25 with the quina box: the five numbers of L3 make a quina that alerts after every
    // later number until reset; a take-back lowers TQ only when no other line holds it.
    void quinaLines()
    {
        ScoringEngine e(25);
        // Slots 3, 8, 13, 18 and 23 of this card hold 3, 18, 33, 48 and 63, the whole of line L3.
        e.addCard(card(4, firstFiveOfEachColumn()));
        e.finishLoad();
        e.setOptions(ChanceType::Single, false);
        e.setQuina(true);
        e.zero();
        for (int n : {3, 18, 33, 48})
            e.include(n);
        // Four numbers put L3 at 4, which is not yet a quina.
        QVERIFY(e.quinaCards().empty());
        e.include(63);
        QCOMPARE(e.line(0, ScoringEngine::L3), 5);
        QCOMPARE(e.line(0, ScoringEngine::TQ), 5);
        // Only 33 of C3's numbers (31..35) is called. CRZ1 and CRZ2 also pass through its cell, so
        // each reads 1.
        QCOMPARE(e.line(0, ScoringEngine::C3), 1);
        QCOMPARE(e.line(0, ScoringEngine::CRZ1), 1); // A13 moves four lines
        QCOMPARE(e.line(0, ScoringEngine::CRZ2), 1);
        // No called number lies on L1, so it was never touched and stays Null.
        QCOMPARE(e.line(0, ScoringEngine::L1), ScoringEngine::Null);
        QCOMPARE(cardNumbers(e, e.quinaCards()), QList<int>{4});
        // 75 is not on this card (its fifth column holds 61..65), yet card 4 is still reported
        // while TQ stays at 5.
        e.include(75);
        QCOMPARE(cardNumbers(e, e.quinaCards()), QList<int>{4});
        e.resetQuina();
        QVERIFY(e.quinaCards().empty());
        // The reset clears only TQ. L3 still holds 5.
        QCOMPARE(e.line(0, ScoringEngine::TQ), 0);

        ScoringEngine f(25);
        f.addCard(card(5, firstFiveOfEachColumn()));
        f.finishLoad();
        f.setQuina(true);
        f.zero();
        // 2..5 fill slots 2..5 of C1, and 16, 31, 46 and 61 are the first slot of the other
        // columns, which together with 1's slot make up L1.
        for (int n : {2, 3, 4, 5, 16, 31, 46, 61}) // C1 and L1 at 4 each
            f.include(n);
        QCOMPARE(f.line(0, ScoringEngine::TQ), 4);
        f.takeBack(2); // in C1, not in L1
        QCOMPARE(f.line(0, ScoringEngine::C1), 3);
        QCOMPARE(f.line(0, ScoringEngine::UV), 0); // L2 came last
        // L1 still holds 4, so TQ does not drop although C1 fell from it.
        QCOMPARE(f.line(0, ScoringEngine::TQ), 4);
        f.takeBack(16); // L1 held 4 alone now
        QCOMPARE(f.line(0, ScoringEngine::TQ), 3);
    }

    void differential_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chances");
        QTest::addColumn<bool>("onlyValidated");
        QTest::addColumn<bool>("quina");
        QTest::addColumn<bool>("fewest");
        // Quina rows exist only for 75x25, as the line counters exist only there.
        for (int model : {20, 25, 15})
            for (int chances : {1, 2, 3})
                for (bool onlyValidated : {false, true})
                    for (bool quina : {false, true})
                        for (bool fewest : {false, true}) {
                            if (quina && model != 25)
                                continue;
                            QTest::addRow("75x%d %s %s%s%s", model, chances == 1 ? "unica" : chances == 2 ? "dupla" : "tripla",
                                          onlyValidated ? "validadas" : "todas", quina ? " quina" : "", fewest ? " menos" : "")
                                << model << chances << onlyValidated << quina << fewest;
                        }
    }

    // Random games with take-backs of any called number, quina resets, the fewest-points
    // setting switched between numbers, undone steps and writes at random moments.
    void differential()
    {
        QFETCH(int, model);
        QFETCH(int, chances);
        QFETCH(bool, onlyValidated);
        QFETCH(bool, quina);
        QFETCH(bool, fewest);
        const cards::CardModel& m = *cards::CardModel::forModel(model);
        // The seed comes from the row's parameters, so each row runs its own reproducible game.
        std::mt19937 rng(uint32_t(model * 1000 + chances * 100 + onlyValidated * 10 + quina * 5 + fewest));
        makeBank(m, 50, rng);

        // The reference starts with the same settings the engine gets just below.
        Reference ref{*m_db, QStringLiteral("ref"), m, chances, onlyValidated, quina, fewest};
        ScoringEngine e(model);
        loadPreparedCards(*m_db, m.cardTable().file(), e);
        // Start: the table's statement, then the engine.
        zeroPreparedCards(*m_db, m.cardTable().file(), model);
        ref.start();
        e.setOptions(ChanceType(chances), onlyValidated);
        e.setQuina(quina);
        e.setFewestPointsOn(fewest);
        e.zero();
        compareTables(m, QStringLiteral("start"));

        QList<int> called;
        std::uniform_int_distribution<int> pct(0, 99);
        for (int stepNo = 0; stepNo < 100; ++stepNo) {
            const int roll = pct(rng);
            QString what;
            // About 8% of steps only flip the fewest-points setting. Nothing is compared after
            // them.
            if (roll < 8) {
                ref.fewest = !ref.fewest;
                e.setFewestPointsOn(ref.fewest);
                what = QStringLiteral("menos %1").arg(ref.fewest);
                continue; // takes effect at the next ranking, as a new showing of the window
            }
            // About 6% of steps reset the quina when it is on.
            if (quina && roll < 14) {
                ref.resetQuina();
                e.resetQuina();
                what = QStringLiteral("quina reset");
            } else if (roll < 40 && !called.isEmpty()) {
                const int n = called.takeAt(std::uniform_int_distribution<int>(0, int(called.size()) - 1)(rng));
                ref.score(n, false);
                e.takeBack(n);
                what = QStringLiteral("take back %1").arg(n);
            } else if (called.size() < 75) {
                int n;
                do
                    n = std::uniform_int_distribution<int>(1, 75)(rng);
                while (called.contains(n));
                called << n;
                // Now and then a step is undone first: the state must come back exactly.
                if (pct(rng) < 10) {
                    e.include(n);
                    e.undoLast();
                }
                // The reference scores first, then the engine takes the same number.
                ref.score(n, true);
                e.include(n);
                what = QStringLiteral("include %1").arg(n);
            } else {
                continue;
            }
            const QString step = QStringLiteral("step %1 (%2)").arg(stepNo).arg(what);
            // The first failing step ends the test, since every later step would fail with it.
            compareMemory(e, m, step);
            if (QTest::currentTestFailed())
                return;
            // Reference::resetQuina does not re-rank, so the ranking is compared only after other
            // steps.
            if (what != QLatin1String("quina reset")) {
                QVERIFY2(e.totals().highest == ref.totals.highest && e.totals().highestCount == ref.totals.highestCount, qPrintable(step));
                QCOMPARE(cardNumbers(e, e.leaders()), ref.leaders);
                // With the fewest-points ranking off, both keep what it gave last.
                QVERIFY2(e.totals().lowest == ref.totals.lowest && e.totals().lowestCount == ref.totals.lowestCount, qPrintable(step));
                QCOMPARE(cardNumbers(e, e.fewestRanked()), ref.fewestRanked);
            }
            if (quina)
                QCOMPARE(cardNumbers(e, e.quinaCards()), ref.quinaCards());
            // About 15% of steps write the changed cards and mark the engine clean. The card table
            // must then equal ref at that moment, not only at the end.
            if (pct(rng) < 15) {
                Transaction tx(*m_db);
                writeChangedCards(*m_db, m.cardTable().file(), e);
                tx.commit();
                e.markClean();
                compareTables(m, step);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // A last write at the end, after which no card may still count as changed.
        Transaction tx(*m_db);
        writeChangedCards(*m_db, m.cardTable().file(), e);
        tx.commit();
        e.markClean();
        compareTables(m, QStringLiteral("end"));
        QCOMPARE(e.changedCount(), 0);
    }

    // A game replayed in one go (a recovery) leaves what its steps taken one by one leave: every
    // card's points, totals, labels and line counters, the ranking, and the state the next
    // step and an undo start from. The game mixes take-backs, quina resets and both settings
    // switched between steps, from zeroed cards or from the stale scores a table holds.
    // Seeded games on banks whose size leaves the vector pass a tail (or none, or nothing but
    // one), scored by the engine and by the plain pass: every figure after every step.
    void passMatchesPlainReference_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chances");
        QTest::addColumn<bool>("validatedOnly");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("seed");
        QTest::newRow("75x15, chance 1") << 15 << 1 << false << 203 << 1;
        QTest::newRow("75x15, chances 1-3, validated") << 15 << 3 << true << 203 << 2;
        QTest::newRow("75x20, chances 1-2") << 20 << 2 << false << 203 << 3;
        QTest::newRow("75x20, chances 1-3, no tail") << 20 << 3 << false << 64 << 4;
        QTest::newRow("75x25, chances 1-3") << 25 << 3 << false << 203 << 5;
        QTest::newRow("75x25, chances 1-2, validated") << 25 << 2 << true << 203 << 6;
        QTest::newRow("75x25, chance 1, validated, tail only") << 25 << 1 << true << 7 << 7;
    }
    void passMatchesPlainReference()
    {
        QFETCH(int, model);
        QFETCH(int, chances);
        QFETCH(bool, validatedOnly);
        QFETCH(int, cards);
        QFETCH(int, seed);
        std::mt19937 rng{unsigned(seed)};
        // fullCount(model) numbers spread evenly over the five columns.
        const int perColumn = fullCount(model) / 5;
        // Grids here are masks only, drawn from the same rng as the rest of the test, so the seed
        // fixes the whole bank.
        const auto randomGrid = [&] {
            GridMask g = 0;
            for (int column = 0; column < 5; ++column) {
                std::vector<int> numbers(15);
                std::iota(numbers.begin(), numbers.end(), column * 15 + 1);
                std::shuffle(numbers.begin(), numbers.end(), rng);
                for (int k = 0; k < perColumn; ++k)
                    g |= cards::numberBit(numbers[size_t(k)]);
            }
            return g;
        };
        const ValidationKind kinds[] = {ValidationKind::Empty, ValidationKind::Unc, ValidationKind::Ch2, ValidationKind::Ch3};
        ScoringEngine engine(model);
        PlainScoring plain{model, ChanceType(chances), validatedOnly, {}};
        for (int i = 0; i < cards; ++i) {
            // The validation kind is drawn per card, and a card counts as validated whenever its
            // kind is not Empty.
            const ValidationKind kind = kinds[rng() % 4];
            const bool validated = kind != ValidationKind::Empty;
            ScoringEngine::Card c = card(1000 + i, randomGrid(), randomGrid(), validated, kind);
            // card() takes only two grids, so chance 3's mask is set afterwards.
            c.grid[2] = randomGrid();
            engine.addCard(c);
            unsigned eligible = 0;
            // Eligibility mirrors Reference's filters: with only validated cards, chance 1 needs
            // validation, chance 2 needs Ch2 or Ch3 and chance 3 needs Ch3. Chances beyond the
            // configured count never score.
            for (int k = 1; k <= chances; ++k) {
                const bool ok = !validatedOnly || (k == 1 ? validated
                                                   : k == 2 ? (kind == ValidationKind::Ch2 || kind == ValidationKind::Ch3)
                                                            : kind == ValidationKind::Ch3);
                eligible |= ok ? 1u << (k - 1) : 0u;
            }
            // Rows start at zero points, totals and labels. The engine gets no zero() call, so it
            // must start from the same state after finishLoad and setOptions.
            plain.rows.push_back({{c.grid[0], c.grid[1], c.grid[2]}, eligible, kind, {0, 0, 0}, 0, 0, 0, 0});
        }
        engine.finishLoad();
        engine.setOptions(ChanceType(chances), validatedOnly);
        const auto game = randomGame(rng, model);
        for (size_t s = 0; s < game.size(); ++s) {
            takeStep(engine, game[s]);
            plain.step(game[s]);
            const QString at = QStringLiteral("step %1 (number %2)").arg(s).arg(game[s].number);
            // Per-card figures are compared after every step, quina resets included.
            for (int i = 0; i < cards; ++i) {
                const auto& r = plain.rows[size_t(i)];
                for (int k = 1; k <= 3; ++k)
                    QVERIFY2(engine.points(i, k) == r.points[k - 1], qPrintable(at + QStringLiteral(", card %1").arg(i)));
                QVERIFY2(engine.mostTotal(i) == r.most && engine.fewestTotal(i) == r.fewest,
                         qPrintable(at + QStringLiteral(", totals of card %1").arg(i)));
                QVERIFY2(engine.mostLabel(i) == r.mostLabel && engine.fewestLabel(i) == r.fewestLabel,
                         qPrintable(at + QStringLiteral(", labels of card %1").arg(i)));
            }
            // PlainScoring::step returns before ranking on a quina reset, so the totals and
            // ranking are not compared then.
            if (game[s].kind == Kind::ResetQuina)
                continue;
            QVERIFY2(engine.totals() == plain.totals, qPrintable(at));
            QVERIFY2(engine.leaders() == plain.leaders, qPrintable(at));
            QVERIFY2(engine.fewestRanked() == plain.fewestRanked, qPrintable(at));
        }
    }

    void replayMatchesSteps_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chances");
        QTest::addColumn<bool>("onlyValidated");
        QTest::addColumn<bool>("zeroed");
        for (int model : {20, 25, 15})
            for (int chances : {1, 2, 3})
                for (bool onlyValidated : {false, true})
                    for (bool zeroed : {true, false})
                        QTest::addRow("75x%d %s %s %s", model, chances == 1 ? "unica" : chances == 2 ? "dupla" : "tripla",
                                      onlyValidated ? "validadas" : "todas", zeroed ? "zeroed" : "stale scores")
                            << model << chances << onlyValidated << zeroed;
    }

    void replayMatchesSteps()
    {
        QFETCH(int, model);
        QFETCH(int, chances);
        QFETCH(bool, onlyValidated);
        QFETCH(bool, zeroed);
        const cards::CardModel& m = *cards::CardModel::forModel(model);
        std::mt19937 rng(uint32_t(7 + model * 100 + chances * 10 + onlyValidated * 2 + zeroed));
        // Sixty cards from makeBank, with stale scores on every row.
        makeBank(m, 60, rng);
        ScoringEngine one(model), all(model);
        for (ScoringEngine* e : {&one, &all}) {
            loadPreparedCards(*m_db, m.cardTable().file(), *e);
            e->setOptions(ChanceType(chances), onlyValidated);
            // Both engines start with the fewest-points setting off, and the game's steps turn it
            // on and off.
            e->setFewestPointsOn(false);
            // Without zero(), both engines start from whatever loadPreparedCards read from the
            // rows makeBank wrote.
            if (zeroed)
                e->zero();
        }

        const std::vector<ScoringEngine::Step> game = randomGame(rng, model);
        // A few steps one by one on both first: the replay starts from a ranking in progress.
        replayAgainstSteps(one, all, game, size_t(std::uniform_int_distribution<int>(0, 10)(rng)));
    }

    // A bank large enough to be replayed in ranges of cards side by side. Only the last cards are
    // validated, so the highest and lowest totals of each step come from the last range alone.
    void replayInRanges()
    {
        // A fixed seed makes the 24,000-card bank and its game the same on every run.
        std::mt19937 rng(2026);
        ScoringEngine one(25), all(25);
        for (int number = 1; number <= 24000; ++number) {
            // Starts with empty grids. Each of the three chances then gets five numbers from each
            // column, 25 in all.
            ScoringEngine::Card c = card(number, 0);
            for (int k = 0; k < 3; ++k)
                for (int n : randomGrid(rng, 5, false))
                    c.grid[k] |= cards::numberBit(n);
            // Only cards above 20,000 are validated, with Ch3, so only they score under the
            // validated-only setting below.
            c.validated = number > 20000;
            c.validationKind = c.validated ? ValidationKind::Ch3 : ValidationKind::Empty;
            one.addCard(c);
            all.addCard(c);
        }
        for (ScoringEngine* e : {&one, &all}) {
            e->finishLoad();
            e->setOptions(ChanceType::Triple, true);
            e->zero();
        }
        replayAgainstSteps(one, all, randomGame(rng, 25), 0);
        // Card n is index n-1, so an index of 20,000 or more is a card above 20,000, among the
        // validated ones.
        QVERIFY(!one.leaders().empty() && one.leaders().front() >= 20000);
    }
};

QTEST_MAIN(TestScoring)
#include "tst_scoring.moc"
