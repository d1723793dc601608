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

GridMask maskOf(const int* values, int from, int to)
{
    GridMask m = 0;
    for (int i = from; i < to; ++i)
        m |= numberBit(values[i]);
    return m;
}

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
    return drawNumber(low, high, slot, 4);
}

int CardGenerator::drawNumber25(int low, int high, int slot)
{
    return drawNumber(low, high, slot, 5);
}

int CardGenerator::drawNumber15(int low, int high, int slot)
{
    return drawNumber(low, high, slot, 3);
}

int CardGenerator::drawNumber(int low, int high, int slot, int perColumn)
{
    const int s = std::clamp(slot, 1, perColumn) - 1;
    for (;;) {
        const int v = low + 1 + m_random->below(high - low);
        bool clash = false;
        for (int k = 0; k < s; ++k)
            clash = clash || m_columnDraws[k] == v;
        if (!clash) {
            m_columnDraws[s] = v;
            return v;
        }
    }
}

void CardGenerator::drawColumn(const CardModel& m, int column)
{
    m_columnDraws.fill(0);
    int* out = m_grid.data() + column * m.perColumn;
    for (int s = 1; s <= m.perColumn; ++s) {
        const SlotBounds b = m.bounds(column, s);
        switch (m.modelNumber) {
        case 20: out[s - 1] = drawNumber20(b.low, b.high, s); break;
        case 25: out[s - 1] = drawNumber25(b.low, b.high, s); break;
        default: out[s - 1] = drawNumber15(b.low, b.high, s); break;
        }
    }
    // Slots hold each column in ascending order.
    for (int i = 1; i < m.perColumn; ++i)
        for (int j = i; j > 0 && out[j - 1] > out[j]; --j)
            std::swap(out[j - 1], out[j]);
}

void CardGenerator::drawBatch(const CardModel& m, int batch)
{
    const int from = batch == 1 ? 0 : m.batch1Columns;
    const int to = batch == 1 ? m.batch1Columns : 5;
    for (int c = from; c < to; ++c)
        drawColumn(m, c);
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
    m_firstHalves.clear();
    m_secondHalves.clear();
    m_otherGrids.clear();
    loadMasks(m, chance, true, false);
    m_crossCheck = chance != 1 || m_workMode == 2;
    if (m_crossCheck)
        for (int other = 1; other <= 3; ++other)
            if (other != chance)
                loadMasks(m, other, false, true);
}

GenerationResult CardGenerator::run(const CardModel& m, quint8 chance, int start, int count)
{
    GenerationResult r;
    if (chance < 1 || chance > 3 || start < 0) {
        r.outcome = RunOutcome::Refused;
        return r;
    }
    if (count <= 0)
        return r;
    const QString table = m_table.quoted();

    // Which cards receive the grids, and the refusals that must come before any write.
    std::vector<int> targets;
    try {
        if (chance == 1) {
            if (const auto refusal = cardLimitRefusal(start, count)) {
                r.outcome = RunOutcome::Refused;
                r.notices << plainNotice(*refusal);
                return r;
            }
        } else {
            // The a-th card in number order receives the a-th grid of the chance.
            Statement q(m_db, QStringLiteral("SELECT Cartela, A1C2 FROM %1 ORDER BY Cartela LIMIT ? OFFSET ?").arg(table));
            q.exec({count, start});
            int withChance2 = 0;
            while (q.next()) {
                targets.push_back(q.value(0).toInt());
                if (q.value(1).toInt() > 0)
                    ++withChance2;
            }
            const int available = int(targets.size());
            if (available < count || (chance == 3 && withChance2 < count)) {
                r.outcome = RunOutcome::Refused;
                r.notices << plainNotice(
                    QStringLiteral("O banco tem apenas %1 cartelas que podem receber a Chance %2, e foram pedidas %3. "
                                   "Nenhuma cartela foi gerada.")
                        .arg(chance == 3 ? std::min(available, withChance2) : available)
                        .arg(chance)
                        .arg(count));
                return r;
            }
        }
        loadSets(m, chance);
    } catch (const DbError& e) {
        r.outcome = RunOutcome::Failed;
        r.error = e.message();
        return r;
    }
    m_firstHalves.reserve(m_firstHalves.size() + count);
    m_secondHalves.reserve(m_secondHalves.size() + count);

    const QStringList fields = numberFields(m.n, chance);
    QString statement;
    if (chance == 1) {
        statement = QStringLiteral("INSERT INTO %1 (Cartela,Cod_barra,%2) VALUES (?,?%3)")
                        .arg(table, fieldList(fields), QStringLiteral(",?").repeated(m.n));
    } else {
        QStringList sets;
        for (const QString& f : fields)
            sets << quoteName(f) + QStringLiteral("=?");
        statement = QStringLiteral("UPDATE %1 SET Cod_barra=?,%2 WHERE Cartela=?").arg(table, sets.join(QLatin1Char(',')));
    }

    int done = 0;       // grids written, committed or not
    int committed = 0;
    std::optional<Transaction> tx;
    auto commitBatch = [&] {
        if (tx) {
            tx->commit();
            tx.reset();
            committed = done;
        }
    };

    try {
        DirectStatement write(m_db, statement);
        while (done < count) {
            const int card = chance == 1 ? start + done + 1 : targets[size_t(done)];

            // Draw the whole grid, then redraw what a rule rejects and check every rule again:
            // a repeated first half redraws the whole grid, a repeated second half the
            // second batch, a grid equal to one of another chance the first batch.
            drawBatch(m, 1);
            drawBatch(m, 2);
            qint64 redraws = 0;
            GridMask first, second;
            for (;;) {
                first = maskOf(m_grid.data(), 0, m.firstHalfEnd);
                second = maskOf(m_grid.data(), m.firstHalfEnd, m.secondHalfEnd);
                if (m_firstHalves.contains(first)) {
                    drawBatch(m, 1);
                    drawBatch(m, 2);
                } else if (m_secondHalves.contains(second)) {
                    drawBatch(m, 2);
                } else if (m_crossCheck && m_otherGrids.contains(maskOf(m_grid.data(), 0, m.n))) {
                    drawBatch(m, 1);
                } else {
                    break;
                }
                if (++redraws > m_redrawLimit) {
                    r.redraws += redraws;
                    commitBatch();
                    r.outcome = RunOutcome::Exhausted;
                    r.made = committed;
                    r.notices << plainNotice(
                        QStringLiteral("O modelo chegou ao limite de combinações diferentes de números para a Chance %1: "
                                       "não é possível criar mais cartelas sem repetir. Foram geradas...:%2 Cartelas com Sucesso!")
                            .arg(chance)
                            .arg(committed));
                    if (committed > 0) {
                        r.firstCard = chance == 1 ? start + 1 : targets.front();
                        r.lastCard = chance == 1 ? start + committed : targets[size_t(committed - 1)];
                    }
                    return r;
                }
            }
            r.redraws += redraws;

            if (!tx)
                tx.emplace(m_db);
            int b = 0;
            if (chance == 1)
                write.bind(b++, card);
            char barcode[12];
            write.bindText(b++, barcode, barcodeDigits(card, barcode));
            for (int i = 0; i < m.n; ++i)
                write.bind(b++, m_grid[size_t(i)]);
            if (chance != 1)
                write.bind(b++, card);
            write.run();
            m_firstHalves.insert(first);
            m_secondHalves.insert(second);
            ++done;
            if (done % m_batchSize == 0)
                commitBatch();

            if (m_control.progress)
                m_control.progress(done, count);
            if (m_control.stopRequested && m_control.stopRequested()) {
                if (stopConfirmed()) {
                    commitBatch();
                    r.outcome = RunOutcome::Stopped;
                    r.notices << plainNotice(stopMessage(done));
                    break;
                }
            }
        }
        commitBatch();
    } catch (const DbError& e) {
        // What was written before the failing statement is kept, as the posts before it were.
        try {
            commitBatch();
        } catch (const DbError&) {
            tx.reset();
        }
        r.outcome = RunOutcome::Failed;
        r.error = e.message();
        // A commit that failed (a full disk) may have taken its batch with it, or a retry may
        // have seemed to pass: the count told is what the table holds.
        if (done > 0) {
            try {
                const int last = chance == 1 ? start + done : targets[size_t(done - 1)];
                const int first = chance == 1 ? start + 1 : targets.front();
                const QString written = chance == 1 ? QStringLiteral("1")
                                                    : quoteName(numberFields(m.n, chance).value(0)) + QStringLiteral(">0");
                const int inTable = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Cartela BETWEEN ? AND ? AND %2")
                                                    .arg(table, written),
                                                {first, last})
                                        .toInt();
                committed = std::min(committed, inTable);
            } catch (const DbError&) {
                committed = 0;   // nothing can be told as written that cannot be read back
            }
        }
    }
    r.made = committed;
    if (committed > 0) {
        r.firstCard = chance == 1 ? start + 1 : targets.front();
        r.lastCard = chance == 1 ? start + committed : targets[size_t(committed - 1)];
    }
    return r;
}

} // namespace orb::cards
