/*
 * Holds a fixed table of three ticket blocks, indexed 0 to 2 in the same order as blockItems, and
 * the mapping of ticket types from their stored text or combo index. All lookups read this
 * constant table.
 */
#include "raffle/raffleblocks.h"

namespace orb::raffle {

namespace {
constexpr Block Blocks[] = {
    {0, 1000, 500, "Num999", "#000", "DE 0 À 999"},
    {1, 10000, 5000, "Num9999", "#0000", "DE 0 À 9.999"},
    {2, 100000, 50000, "Num99999", "#00000", "DE 0 À 99.999"},
};
} // namespace

QStringList ticketTypeItems()
{
    return {QStringLiteral("1 Número"), QStringLiteral("2 Números")};
}

TicketType ticketTypeOf(const QString& storedType)
{
    // indexOf gives -1 for unknown text, which ticketTypeAt turns into None; "2 Números" gives
    // index 1 and so Two.
    return ticketTypeAt(int(ticketTypeItems().indexOf(storedType)));
}

TicketType ticketTypeAt(int index)
{
    switch (index) {
    case 0: return TicketType::One;
    case 1: return TicketType::Two;
    default: return TicketType::None;
    }
}

const Block* blockAt(int index)
{
    // An out-of-range index gives nullptr; makeEntry and prepare then skip their range checks.
    if (index < 0 || index >= int(std::size(Blocks)))
        return nullptr;
    return &Blocks[index];
}

QStringList blockItems()
{
    QStringList items;
    for (const Block& b : Blocks)
        items << QString::fromUtf8(b.itemText);
    return items;
}

QString maskOfColumn(const QString& column)
{
    // Matching ignores case, so "num9999" gives "#0000". Unknown columns give an empty mask.
    for (const Block& b : Blocks)
        if (column.compare(QLatin1String(b.partnerColumn), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(b.mask);
    return {};
}

std::optional<int> ticketCount(int blockIndex, TicketType type)
{
    const Block* b = blockAt(blockIndex);
    if (!b)
        return std::nullopt;
    return b->ticketsOf(type);
}

std::optional<int> wholeNumber(const QString& text)
{
    // Only the digits 0 to 9 are accepted, with no sign and at most nine, which keeps the value
    // within int; "" and "-5" give nothing.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toInt();
}

} // namespace orb::raffle
