#include "cards/cardmodel.h"


namespace orb::cards {

namespace {
// Batches and halves differ by model: 75x20 draws B and I first and its first half
// reaches into N; 75x25 leaves its last five slots out of both halves; 75x15 draws
// B, I and N first and its halves follow the batches.
const CardModel models[] = {
    {20, 20, 4, 2, 10, 20, "cartelas.DB"},
    {25, 25, 5, 2, 10, 20, "cartelas25.DB"},
    {15, 15, 3, 3, 9, 15, "cartelas15.DB"},
};
} // namespace

SlotBounds CardModel::bounds(int column, int slotInColumn) const
{
    const int b = column * 15;
    switch (modelNumber) {
    case 20:
        return slotInColumn <= 2 ? SlotBounds{b, b + 10} : SlotBounds{b + 5, b + 15};
    case 15:
        if (slotInColumn == 1)
            return {b, b + 9};
        if (slotInColumn == 2)
            return {b, b + 12};
        return {b + 5, b + 15};
    default:
        return {b, b + 15};
    }
}

const CardModel* CardModel::forModel(int modelNumber)
{
    for (const CardModel& m : models)
        if (m.modelNumber == modelNumber)
            return &m;
    return nullptr;
}

const CardModel* CardModel::forTable(const QString& tableFile)
{
    const platform::Table wanted(tableFile.trimmed());
    for (const CardModel& m : models)
        if (m.cardTable() == wanted)
            return &m;
    return nullptr;
}

QString chanceSuffix(int chance)
{
    if (chance == 2)
        return QStringLiteral("C2");
    if (chance == 3)
        return QStringLiteral("C3");
    return {};
}

QString numberField(int slot, int chance)
{
    return QLatin1Char('A') + QString::number(slot) + chanceSuffix(chance);
}

QStringList numberFields(int n, int chance)
{
    QStringList out;
    out.reserve(n);
    for (int s = 1; s <= n; ++s)
        out << numberField(s, chance);
    return out;
}

QString cardBarcode(int card)
{
    return QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'));
}

} // namespace orb::cards
