#include "cards/cardgenerator.h"
#include "platform/storage/database.h"
#include "platform/storage/directstatement.h"

#include <optional>
#include <vector>

using namespace orb::platform;

namespace orb::cards {

namespace {

QString stopMessage(int done)
{
    return QStringLiteral("Ainda foram geradas...:") + QString::number(done) + QStringLiteral(" Cartelas com Sucesso!");
}

QString fieldList(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << quoteName(f);
    return quoted.join(QLatin1Char(','));
}

// cardBarcode() without a string per card: the number with six digits at least.
int barcodeDigits(int card, char* out)
{
    char reversed[12];
    int n = 0;
    unsigned v = unsigned(std::max(card, 0));
    do {
        reversed[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n < 6)
        reversed[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// How many numbers of each column the slots from..to-1 hold.
std::array<int, 5> halfShape(const CardModel& m, int from, int to)
{
    std::array<int, 5> perColumn{};
    for (int slot = from; slot < to; ++slot)
        ++perColumn[size_t(slot / m.perColumn)];
    return perColumn;
}

// A run appends rows it never reads again. The connection's large page cache (for reading whole
// banks) would only fill with them: a million cards take a quarter longer with 64 MB than with
// the engine's default 2 MB. The run writes with the default and gives the size back.
class WriteCache {
public:
    explicit WriteCache(Database& db) : m_db(db)
    {
        m_size = db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        if (m_size != EngineDefault)
            db.exec(QStringLiteral("PRAGMA cache_size=%1").arg(EngineDefault));
    }
    ~WriteCache()
    {
        if (m_size == EngineDefault)
            return;
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size=%1").arg(m_size));
        } catch (const DbError&) {
            // Only the cache's size is at stake, never a row.
        }
    }
    WriteCache(const WriteCache&) = delete;
    WriteCache& operator=(const WriteCache&) = delete;

private:
    static constexpr qint64 EngineDefault = -2000;
    Database& m_db;
    qint64 m_size = EngineDefault;
};

} // namespace

Notice stopQuestion()
{
    return question(QStringLiteral("Orbalume 5.0"), QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"),
                    MsgIcon::Error, No);
}

std::optional<QString> cardLimitRefusal(int lastCard, int count)
{
    if (lastCard + qint64(count) <= MaxCardNumber)
        return std::nullopt;
    return QStringLiteral("O banco de cartelas comporta no máximo 999999 cartelas, pois o número da cartela tem 6 dígitos. "
                          "A numeração atual vai até %1: é possível acrescentar no máximo %2 cartelas. "
                          "Nenhuma cartela foi gerada.")
        .arg(lastCard)
        .arg(std::max(0, MaxCardNumber - lastCard));
}

CardGenerator::CardGenerator(Database& db, const Table& table, RandomSource* random)
    : m_db(db), m_table(table), m_random(random ? random : services().random)
{
}

bool CardGenerator::stopConfirmed() const
{
    // A stop with no one to ask simply stops.
    return !m_control.ask || m_control.ask(stopQuestion()) == Yes;
}

GenerationResult CardGenerator::generate20(quint8 chance, int start, int count)
{
    return run(*CardModel::forModel(20), chance, start, count);
}

GenerationResult CardGenerator::generate25(quint8 chance, int start, int count)
{
    return run(*CardModel::forModel(25), chance, start, count);
}

GenerationResult CardGenerator::generate15(quint8 chance, int start, int count)
{
    return run(*CardModel::forModel(15), chance, start, count);
}

int CardGenerator::drawNumber20(int low, int high, int slot)
{
    return drawNumber(*m_random, low, high, slot, 4);
}

int CardGenerator::drawNumber25(int low, int high, int slot)
{
    return drawNumber(*m_random, low, high, slot, 5);
}

int CardGenerator::drawNumber15(int low, int high, int slot)
{
    return drawNumber(*m_random, low, high, slot, 3);
}

template <class Random>
int CardGenerator::drawNumber(Random& random, int low, int high, int slot, int perColumn)
{
    const int s = std::clamp(slot, 1, perColumn) - 1;
    for (;;) {
        const int v = low + 1 + random.below(high - low);
        bool clash = false;
        for (int k = 0; k < s; ++k)
            clash = clash || m_columnDraws[k] == v;
        if (!clash) {
            m_columnDraws[s] = v;
            return v;
        }
    }
}

// The same numbers drawNumber() gives slot after slot, kept as the column's bits: a repeat is one
// test, and the column comes out sorted from its bits.
template <class Random>
void CardGenerator::drawColumn(Random& random, const CardModel& m, int column)
{
    const SlotDraw* draw = m_slotDraws.data() + column * m.perColumn;
    const int first = column * 15 + 1;   // bit 0 of the column
    std::uint32_t used = 0;
    for (int s = 0; s < m.perColumn; ++s) {
        std::uint32_t bit;
        do
            bit = std::uint32_t(1) << (draw[s].base + random.below(draw[s].range) - first);
        while (used & bit);
        used |= bit;
    }
    m_columnMasks[size_t(column)] = used;
    int* out = m_grid.data() + column * m.perColumn;
    for (; used != 0; used &= used - 1)
        *out++ = first + std::countr_zero(used);
}

template <class Random>
void CardGenerator::drawBatch(Random& random, const CardModel& m, int batch)
{
    const int from = batch == 1 ? 0 : m.batch1Columns;
    const int to = batch == 1 ? m.batch1Columns : 5;
    for (int c = from; c < to; ++c)
        drawColumn(random, m, c);
    // A half's bit is a miss in memory for nearly every card; where the first batch holds the
    // whole first half, its bit loads while the second batch is drawn.
    if (batch == 1 && m.firstHalfEnd <= m.batch1Slots())
        m_firstHalves.prefetch(halfMask(m_firstHalfColumns));
}

// A slot's bounds low < v <= high become base = low + 1 and range = high - low; a half's slots
// become, per column, how many of its sorted numbers to skip and to take.
void CardGenerator::planRun(const CardModel& m)
{
    for (int c = 0; c < 5; ++c)
        for (int s = 1; s <= m.perColumn; ++s) {
            const SlotBounds b = m.bounds(c, s);
            m_slotDraws[size_t(c * m.perColumn + s - 1)] = {b.low + 1, b.high - b.low};
        }
    auto plan = [&m](int from, int to) {
        std::array<HalfColumn, 5> half{};
        for (int c = 0; c < 5; ++c) {
            const int lo = std::max(from, c * m.perColumn);
            const int hi = std::min(to, (c + 1) * m.perColumn);
            if (lo < hi)
                half[size_t(c)] = {lo - c * m.perColumn, hi - lo, hi - lo == m.perColumn};
        }
        return half;
    };
    m_firstHalfColumns = plan(0, m.firstHalfEnd);
    m_secondHalfColumns = plan(m.firstHalfEnd, m.secondHalfEnd);
}

GridMask CardGenerator::halfMask(const std::array<HalfColumn, 5>& half) const
{
    std::array<std::uint32_t, 5> columns{};
    for (int c = 0; c < 5; ++c) {
        const HalfColumn h = half[size_t(c)];
        std::uint32_t bits = m_columnMasks[size_t(c)];
        if (!h.whole) {
            for (int k = 0; k < h.skip; ++k)
                bits &= bits - 1;
            std::uint32_t kept = 0;
            for (int k = 0; k < h.take; ++k) {
                kept |= bits & (0u - bits);
                bits &= bits - 1;
            }
            bits = kept;
        }
        columns[size_t(c)] = bits;
    }
    return gridMask(columns);
}

void CardGenerator::loadMasks(const CardModel& m, int chance, bool halves, bool whole)
{
    // SQLite folds each part of a grid into an integer mask, so a row arrives as three
    // numbers instead of n: first half (numbers up to 45, bit v-1), second half and the
    // slots after it (numbers from 31, bit v-31).
    const QStringList fields = numberFields(m.n, chance);
    auto part = [&](int from, int to, int offset) {
        if (from >= to)
            return QStringLiteral("0");
        QStringList bits;
        for (int i = from; i < to; ++i)
            bits << QStringLiteral("(1<<(%1-%2))").arg(quoteName(fields[i])).arg(offset);
        return bits.join(QLatin1Char('|'));
    };
    Statement q(m_db, QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5>0")
                          .arg(part(0, m.firstHalfEnd, 1), part(m.firstHalfEnd, m.secondHalfEnd, 31),
                               part(m.secondHalfEnd, m.n, 31), m_table.quoted(), quoteName(fields.first())));
    q.exec();
    while (q.next()) {
        const GridMask first = GridMask(q.value(0).toULongLong());
        const GridMask second = GridMask(q.value(1).toULongLong()) << 30;
        if (halves) {
            m_firstHalves.insert(first);
            m_secondHalves.insert(second);
        }
        if (whole)
            m_otherGrids.insert(first | second | (GridMask(q.value(2).toULongLong()) << 30));
    }
}

void CardGenerator::loadSets(const CardModel& m, int chance)
{
    m_firstHalves = HalfSet(halfShape(m, 0, m.firstHalfEnd));
    m_secondHalves = HalfSet(halfShape(m, m.firstHalfEnd, m.secondHalfEnd));
    m_otherGrids.clear();
    loadMasks(m, chance, true, false);
    m_crossCheck = chance != 1 || m_workMode == 2;
    if (m_crossCheck)
        for (int other = 1; other <= 3; ++other)
            if (other != chance)
                loadMasks(m, other, false, true);
}

// One run's cards and how far its writes have got, shared by the steps of run().
struct CardGenerator::Run {
    const CardModel& model;
    quint8 chance;
    int start;
    int count;
    std::vector<int> targets;   // chance 2 or 3: the cards that receive the grids, in number order
    int done = 0;               // grids written, committed or not
    int committed = 0;
    std::optional<Transaction> tx;
    GridMask first = 0;         // halves of the grid about to be written
    GridMask second = 0;
    // The card's Cod_barra, bound in place to the write and rewritten per card.
    char barcode[12] = {};
    int barcodeBound = 0;       // the length bound, 0 before the first card

    // The card that receives the index-th grid of the run (0-based).
    int cardAt(int index) const { return chance == 1 ? start + index + 1 : targets[size_t(index)]; }

    void commitBatch()
    {
        if (tx) {
            tx->commit();
            tx.reset();
            committed = done;
        }
    }
};

GenerationResult CardGenerator::run(const CardModel& m, quint8 chance, int start, int count)
{
    GenerationResult r;
    if (chance < 1 || chance > 3 || start < 0) {
        r.outcome = RunOutcome::Refused;
        return r;
    }
    if (count <= 0)
        return r;
    Run run{m, chance, start, count};
    if (!prepareRun(run, r))
        return r;
    writeGrids(run, r);
    tellWritten(run, r);
    return r;
}

// Everything that can refuse the run, or fail while reading, comes before the first write: such
// a run leaves the bank as it was.
bool CardGenerator::prepareRun(Run& run, GenerationResult& r)
{
    try {
        if (!chooseCards(run, r))
            return false;
        loadSets(run.model, run.chance);
    } catch (const DbError& e) {
        r.outcome = RunOutcome::Failed;
        r.error = e.message();
        return false;
    }
    planRun(run.model);
    m_firstHalves.reserve(m_firstHalves.size() + run.count);
    m_secondHalves.reserve(m_secondHalves.size() + run.count);
    return true;
}

// Which cards receive the grids, and the refusals that must come before any write.
bool CardGenerator::chooseCards(Run& run, GenerationResult& r)
{
    if (run.chance == 1) {
        if (const auto refusal = cardLimitRefusal(run.start, run.count)) {
            r.outcome = RunOutcome::Refused;
            r.notices << plainNotice(*refusal);
            return false;
        }
        return true;
    }
    // The a-th card in number order receives the a-th grid of the chance.
    Statement q(m_db, QStringLiteral("SELECT Cartela, A1C2 FROM %1 ORDER BY Cartela LIMIT ? OFFSET ?").arg(m_table.quoted()));
    q.exec({run.count, run.start});
    int withChance2 = 0;
    while (q.next()) {
        run.targets.push_back(q.value(0).toInt());
        if (q.value(1).toInt() > 0)
            ++withChance2;
    }
    const int available = int(run.targets.size());
    if (available < run.count || (run.chance == 3 && withChance2 < run.count)) {
        r.outcome = RunOutcome::Refused;
        r.notices << plainNotice(
            QStringLiteral("O banco tem apenas %1 cartelas que podem receber a Chance %2, e foram pedidas %3. "
                           "Nenhuma cartela foi gerada.")
                .arg(run.chance == 3 ? std::min(available, withChance2) : available)
                .arg(run.chance)
                .arg(run.count));
        return false;
    }
    return true;
}

// Chance 1 appends its cards; chances 2 and 3 fill their grid on cards already there.
QString CardGenerator::writeStatement(const CardModel& m, int chance) const
{
    const QStringList fields = numberFields(m.n, chance);
    if (chance == 1)
        return QStringLiteral("INSERT INTO %1 (Cartela,Cod_barra,%2) VALUES (?,?%3)")
            .arg(m_table.quoted(), fieldList(fields), QStringLiteral(",?").repeated(m.n));
    QStringList sets;
    for (const QString& f : fields)
        sets << quoteName(f) + QStringLiteral("=?");
    return QStringLiteral("UPDATE %1 SET Cod_barra=?,%2 WHERE Cartela=?").arg(m_table.quoted(), sets.join(QLatin1Char(',')));
}

// The grids go in batches of m_batchSize cards, one transaction each: a crash loses at most the
// open batch, and a stop, an exhausted chance or a failed write commits what the batch holds first.
void CardGenerator::writeGrids(Run& run, GenerationResult& r)
{
    // The same source and the same numbers either way; only the call per number differs.
    if (auto* mt = dynamic_cast<MtRandom*>(m_random))
        writeGridsWith(*mt, run, r);
    else
        writeGridsWith(*m_random, run, r);
}

template <class Random>
void CardGenerator::writeGridsWith(Random& random, Run& run, GenerationResult& r)
{
    try {
        const WriteCache cache(m_db);
        DirectStatement write(m_db, writeStatement(run.model, run.chance));
        while (run.done < run.count) {
            if (!drawNewGrid(random, run, r)) {
                run.commitBatch();
                r.outcome = RunOutcome::Exhausted;
                r.notices << plainNotice(
                    QStringLiteral("O modelo chegou ao limite de combinações diferentes de números para a Chance %1: "
                                   "não é possível criar mais cartelas sem repetir. Foram geradas...:%2 Cartelas com Sucesso!")
                        .arg(run.chance)
                        .arg(run.committed));
                return;
            }
            writeGrid(run, write);
            if (m_control.progress)
                m_control.progress(run.done, run.count);
            if (stopConfirmedAfterCard(run, r))
                break;
        }
        run.commitBatch();
    } catch (const DbError& e) {
        // What was written before the failing statement is kept, as the posts before it were.
        try {
            run.commitBatch();
        } catch (const DbError&) {
            run.tx.reset();
        }
        r.outcome = RunOutcome::Failed;
        r.error = e.message();
        if (run.done > 0)
            run.committed = committedInTable(run);
    }
}

// Draws the whole grid, then redraws what a rule rejects and checks every rule again:
// a repeated first half redraws the whole grid, a repeated second half the second batch,
// a grid equal to one of another chance the first batch. False when the redraws pass the
// bound before a grid passes every rule: the chance has no new grid left to give.
template <class Random>
bool CardGenerator::drawNewGrid(Random& random, Run& run, GenerationResult& r)
{
    const CardModel& m = run.model;
    drawBatch(random, m, 1);
    drawBatch(random, m, 2);
    qint64 redraws = 0;
    for (;;) {
        run.first = halfMask(m_firstHalfColumns);
        run.second = halfMask(m_secondHalfColumns);
        m_secondHalves.prefetch(run.second);   // loads while the first half is checked
        if (m_firstHalves.contains(run.first)) {
            drawBatch(random, m, 1);
            drawBatch(random, m, 2);
        } else if (m_secondHalves.contains(run.second)) {
            drawBatch(random, m, 2);
        } else if (m_crossCheck && m_otherGrids.contains(gridMask(m_columnMasks))) {
            drawBatch(random, m, 1);
        } else {
            break;
        }
        if (++redraws > m_redrawLimit) {
            r.redraws += redraws;
            return false;
        }
    }
    r.redraws += redraws;
    return true;
}

// The grid drawn goes to its card inside the open batch, and its halves join the sets so the
// next cards of the run are checked against it too.
void CardGenerator::writeGrid(Run& run, DirectStatement& write)
{
    const int card = run.cardAt(run.done);
    if (!run.tx)
        run.tx.emplace(m_db);
    int b = 0;
    if (run.chance == 1)
        write.bind(b++, card);
    const int digits = barcodeDigits(card, run.barcode);
    if (digits != run.barcodeBound) {
        write.bindTextInPlace(b, run.barcode, digits);
        run.barcodeBound = digits;
    }
    ++b;
    for (int i = 0; i < run.model.n; ++i)
        write.bind(b++, m_grid[size_t(i)]);
    if (run.chance != 1)
        write.bind(b++, card);
    write.run();
    m_firstHalves.insert(run.first);
    m_secondHalves.insert(run.second);
    ++run.done;
    if (run.done % m_batchSize == 0)
        run.commitBatch();
}

// A stop keeps every card written so far: the open batch is committed before the run ends.
bool CardGenerator::stopConfirmedAfterCard(Run& run, GenerationResult& r)
{
    if (!m_control.stopRequested || !m_control.stopRequested() || !stopConfirmed())
        return false;
    run.commitBatch();
    r.outcome = RunOutcome::Stopped;
    r.notices << plainNotice(stopMessage(run.done));
    return true;
}

// After a failed write: a commit that failed (a full disk) may have taken its batch with it, or
// a retry may have seemed to pass, so the count told is what the table holds.
int CardGenerator::committedInTable(const Run& run)
{
    try {
        const QString written = run.chance == 1 ? QStringLiteral("1")
                                                : quoteName(numberFields(run.model.n, run.chance).value(0)) + QStringLiteral(">0");
        const int inTable = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2")
                                            .arg(m_table.quoted(), written),
                                        {run.cardAt(0), run.cardAt(run.done - 1)})
                                .toInt();
        return std::min(run.committed, inTable);
    } catch (const DbError&) {
        return 0;   // nothing can be told as written that cannot be read back
    }
}

// Only committed grids are told as made, and the first and last cards are theirs.
void CardGenerator::tellWritten(const Run& run, GenerationResult& r)
{
    r.made = run.committed;
    if (run.committed > 0) {
        r.firstCard = run.cardAt(0);
        r.lastCard = run.cardAt(run.committed - 1);
    }
}

} // namespace orb::cards
