/*
 * Rebuilds and inspects RifaBase, the table of ticket numbers. rebuild() either clears one partner
 * column of a large base or empties the base and refills it with 0..N-1. Then, inside the same
 * transaction, writePartners() fills the block's partner column of the first H rows with
 * shuffledPartners(). holds() counts the numbers and partners in a range so printing knows whether
 * the base covers it. checkMissing() compares a slice of the older Rifa_edy table with the numbers
 * it should hold. Progress goes to an optional callback every thousand steps and at the last one.
 */
#include "raffle/ticketbase.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "raffle/raffleblocks.h"
#include "app/tables.h"

#include <utility>

using namespace orb::platform;

namespace orb::raffle {

namespace {

constexpr int ProgressStep = 1000;

const QString EmptyingFailed = QStringLiteral(
    "Falha na Abertura Exclusiva da Tabela (Tab_rifabase). Favor, se persistir o erro, feche o Programa e "
    "Reinicie a máquiina!\n\n");

// Rifa_edy rows 3,972 to 4,999 are compared with 8,972 to 9,999.
constexpr int CheckFirstRow = 3972;
constexpr int CheckFirstNumber = 8972;
constexpr int CheckLastNumber = 9999;

void report(const RebuildProgressFn& progress, RebuildProgress::Phase phase, int done, int total)
{
    // With a total of 1,500 the callback runs at 0, 1,000 and 1,500.
    if (progress && (done % ProgressStep == 0 || done == total))
        progress({phase, done, total});
}

} // namespace

TicketBase::TicketBase(Database& db) : m_db(db) {}

int TicketBase::rowCount()
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM RifaBase")).toInt();
}

QList<int> TicketBase::shuffledPartners(int half, RandomSource& random)
{
    QList<int> values(half);
    for (int i = 0; i < half; ++i)
        values[i] = half + i;
    // Each i swaps with a position from 0..i drawn by random.below(i + 1); the loop stops at 1
    // because position 0 could only swap with itself.
    for (int i = half - 1; i > 0; --i)
        std::swap(values[i], values[random.below(i + 1)]);
    return values;
}

void TicketBase::writePartners(int blockIndex, RandomSource& random, const RebuildProgressFn& progress)
{
    // rebuild passes the index of a block it has already resolved.
    const Block& b = *blockAt(blockIndex);
    const QList<int> partners = shuffledPartners(b.half, random);
    QList<qint64> rowids;
    rowids.reserve(b.half);
    // Takes the rowids of the first H rows in rowid order, so the r-th row from the top receives
    // partners[r-1].
    QSqlQuery first = m_db.exec(QStringLiteral("SELECT rowid FROM RifaBase ORDER BY rowid LIMIT ?"), {b.half});
    while (first.next())
        rowids.append(first.value(0).toLongLong());
    Statement update(
        m_db, QStringLiteral("UPDATE RifaBase SET %1=? WHERE rowid=?").arg(quoteName(QLatin1String(b.partnerColumn))));
    report(progress, RebuildProgress::Partners, 0, b.half);
    for (int r = 0; r < rowids.size(); ++r) {
        update.exec({partners.at(r), rowids.at(r)});
        report(progress, RebuildProgress::Partners, r + 1, b.half);
    }
}

RebuildResult TicketBase::rebuild(int blockIndex, RandomSource& random, const RebuildProgressFn& progress)
{
    RebuildResult result;
    // The row count before the rebuild is what every refusal or failure reports.
    const int before = rowCount();
    const Block* block = blockAt(blockIndex);
    const bool reuse = before > ReuseAbove;
    // With no block chosen the current row count is only reported.
    if (!block) {
        result.rows = before;
        result.notices << plainNotice(QString::number(before));
        return result;
    }
    // A base above 90,000 rows already holds the largest block: with 100,000 rows and a block of
    // 100,000 numbers, nothing is rebuilt.
    if (reuse && block->numbers > ReuseAbove) {
        result.rows = before;
        result.notices << plainNotice(
            QStringLiteral("A Base de dados para até 100.000 rifas já existe e não precisa apagar, para recriar"));
        return result;
    }
    try {
        Transaction tx(m_db);
        const QString column = quoteName(QLatin1String(block->partnerColumn));
        // In a reused base only this block's partner column is cleared; the numbers stay, and
        // writePartners refills the first H rows.
        if (reuse) {
            report(progress, RebuildProgress::Clear, 0, 1);
            m_db.exec(QStringLiteral("UPDATE RifaBase SET %1=NULL").arg(column));
            report(progress, RebuildProgress::Clear, 1, 1);
        } else {
            try {
                // Otherwise the base is emptied and refilled for the block's N numbers.
                m_db.exec(QStringLiteral("DELETE FROM RifaBase"));
            } catch (const DbError& e) {
                result.rows = before;
                result.notices << boxNotice(TitleOrbalume5, EmptyingFailed + e.message(), MsgIcon::Error);
                return result;
            }
            Statement append(m_db, QStringLiteral("INSERT INTO RifaBase (rowid, Numero1) VALUES (?, ?)"));
            report(progress, RebuildProgress::Fill, 0, block->numbers);
            for (int n = 0; n < block->numbers; ++n) {
                // rowid n+1 holds number n, so row 1 holds 0 and row N holds N-1.
                append.exec({n + 1, n});
                report(progress, RebuildProgress::Fill, n + 1, block->numbers);
            }
        }
        writePartners(block->index, random, progress);
        // The commit comes after the partners are written, so numbers and partners are stored
        // together.
        tx.commit();
    } catch (const DbError& e) {
        result.rows = before;
        result.notices << errorNotice(e.message());
        return result;
    }
    result.changed = true;
    // Counted again after the commit.
    result.rows = rowCount();
    result.notices << plainNotice(QString::number(result.rows));
    return result;
}

bool TicketBase::holds(int blockIndex, bool twoNumbers, int from, int to)
{
    const Block* b = blockAt(blockIndex);
    // A negative start or a reversed range is never held.
    if (!b || from < 0 || to < from)
        return false;
    const QString column = quoteName(QLatin1String(b->partnerColumn));
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT count(DISTINCT Numero1), count(%1) FROM RifaBase WHERE Numero1>=? AND Numero1<=?").arg(column),
        {from, to});
    if (!q.next())
        return false;
    // Range 10..19 wants 10 distinct numbers and, for two-number tickets, at least 10 non-null
    // partners in those rows.
    const int wanted = to - from + 1;
    return q.value(0).toInt() == wanted && (!twoNumbers || q.value(1).toInt() >= wanted);
}

QList<Notice> TicketBase::checkMissing()
{
    const int wanted = CheckLastNumber - CheckFirstNumber + 1;
    QList<QVariant> values;
    // A missing table leaves the values empty, which leads to the nothing-to-check notice.
    if (m_db.tableExists(app::tables::rifaEdy())) {
        // OFFSET 3,971 starts at the 3,972nd row; LIMIT 1,028 is 9,999 - 8,972 + 1.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT Num9999 FROM Rifa_edy ORDER BY rowid LIMIT ? OFFSET ?"),
                                {wanted, CheckFirstRow - 1});
        while (q.next())
            values.append(q.value(0));
    }
    if (values.size() < wanted)
        return {plainNotice(QStringLiteral("Não há o que conferir: a lista antiga de números (Rifa_edy) não existe "
                                           "neste evento ou não chega aos números de 8972 a 9999."))};
    QList<Notice> notices;
    for (int i = 0; i < wanted; ++i) {
        const int n = CheckFirstNumber + i;
        const QVariant& v = values.at(i);
        // Compared as a number, so a stored 8972.0 matches 8,972; row i of the slice must hold
        // 8,972 + i.
        if (v.isNull() || v.toDouble() != n)
            notices << plainNotice(QStringLiteral("Número que falta... ") + QString::number(n));
    }
    // The closing notice is added even when nothing is missing.
    notices << plainNotice(QStringLiteral("encerrou!"));
    return notices;
}

} // namespace orb::raffle
