/*
 * Checks one card against the numbers already called. It reads the card's grid for one chance
 * straight from the card table, colours each number blue if called and silver if not, and counts
 * the ones still missing to choose the caption. A missing card, or a chance with no numbers, gives
 * a notice, an all-zero grid and no count. presetChance picks the chance box value from a ranking
 * row's score.
 */
#include "draw/cardcheck.h"
#include "cards/cardmodel.h"
#include "platform/storage/database.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::draw {

CardCheck checkCard(Database& db, const QString& tableFile, int model, int card, int chance,
                    const std::array<BoardColour, 76>& board)
{
    CardCheck c;
    const cards::CardModel* m = cards::CardModel::forModel(model);
    if (!m)
        m = cards::CardModel::forModel(20);
    // Out-of-range chances are clamped: 0 becomes 1 and 5 becomes 3.
    chance = std::clamp(chance, 1, 3);
    c.n = m->n;
    c.cardText = cards::cardBarcode(card);

    // Straight on the connection: a statement through the database would write the pending
    // scores of a running verification first, and the grid columns are never among them.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE Cartela=?")
                            .arg(cards::numberFields(m->n, chance).join(QLatin1Char(',')), Table(tableFile).quoted());
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    q.addBindValue(card);
    if (!q.exec())
        throw DbError(q.lastError().text());
    bool found = q.next();
    // The chance counts as present only if some field is positive. Otherwise the grid is cleared,
    // so no negative or stray value is shown.
    if (found) {
        bool any = false;
        for (int i = 0; i < m->n; ++i) {
            c.numbers[size_t(i)] = q.value(i).toInt();
            any = any || c.numbers[size_t(i)] > 0;
        }
        if (!any) {
            c.numbers.fill(0);
            c.notice = plainNotice(QStringLiteral("Esta cartela não tem a CHANCE %1!").arg(chance));
        }
    } else {
        c.notice = plainNotice(QStringLiteral("Cartela não existente!"));
    }

    c.missing = m->n;
    // Zero and out-of-range values are never counted as called, so with a notice every cell is
    // silver and missing stays n.
    for (int i = 0; i < m->n; ++i) {
        const int v = c.numbers[size_t(i)];
        // The board is indexed by the number itself, 1 to 75; Grey means not yet called.
        const bool called = v >= 1 && v <= 75 && board[size_t(v)] != BoardColour::Grey;
        c.colours[size_t(i)] = called ? CheckColour::Blue : CheckColour::Silver;
        if (called)
            --c.missing;
    }
    if (c.notice) {
        // Nothing to count on a card or chance that is not there.
        c.countVisible = false;
        return c;
    }
    // One missing gives the singular caption; two or more give the plural with the count; zero
    // marks a winning card with no count.
    if (c.missing == 1) {
        c.missingCaption = QStringLiteral("FALTA");
        c.missingText = QStringLiteral("PEDRA PARA BATER");
        c.missingCount = QStringLiteral("1");
        c.countVisible = true;
    } else if (c.missing >= 2) {
        c.missingCaption = QStringLiteral("FALTAM");
        c.missingText = QStringLiteral("PEDRAS PARA BATER");
        c.missingCount = QString::number(c.missing);
        c.countVisible = true;
    } else {
        c.missingCaption.clear();
        c.missingText = QStringLiteral("Cartela Ganhadora");
        c.countVisible = false;
    }
    return c;
}

int presetChance(const ScoringEngine& engine, int index, int score)
{
    int item = 0;
    if (index < 0 || index >= engine.size())
        return item;
    // The last match wins: with points 3, 5, 3 and score 3, chance 3 matches last, so the result
    // is 2.
    for (int chance = 1; chance <= 3; ++chance)
        if (engine.points(index, chance) == score)
            item = chance - 1;
    return item;
}

} // namespace orb::draw
