#pragma once
// The three card models: how many numbers a grid holds, which numbers each slot may
// draw, how a grid splits into the batches drawn together and the two halves that
// must never repeat within a chance, and the names of the card table's fields.

#include "platform/storage/table.h"

#include <QString>
#include <QStringList>

namespace orb::cards {

// The bank holds at most this many cards: `Cod_barra` carries six digits.
constexpr int MaxCardNumber = 999999;

// A slot draws a number v with low < v <= high.
struct SlotBounds {
    int low = 0;
    int high = 0;
    bool operator==(const SlotBounds&) const = default;
};

struct CardModel {
    int modelNumber = 0;          // 20, 25 or 15
    int n = 0;               // numbers per grid
    int perColumn = 0;       // numbers per column (B, I, N, G, O)
    int batch1Columns = 0;   // columns drawn in the first batch; the rest form the second
    int firstHalfEnd = 0;    // the first half is slots 1..firstHalfEnd
    int secondHalfEnd = 0;   // the second half is slots firstHalfEnd+1..secondHalfEnd
    const char* tableFile = nullptr;  // "cartelas.DB" and its twins

    // column 0..4 (B..O), slotInColumn 1..perColumn.
    SlotBounds bounds(int column, int slotInColumn) const;
    int batch1Slots() const { return batch1Columns * perColumn; }
    platform::Table cardTable() const { return platform::Table(QString::fromLatin1(tableFile)); }

    // nullptr for anything but 20, 25 and 15.
    static const CardModel* forModel(int modelNumber);
    // By table file or table name, any case ("cartelas25.DB", "cartelas25").
    static const CardModel* forTable(const QString& tableFile);
};

// "", "C2" or "C3".
QString chanceSuffix(int chance);
// The field of a slot (1-based) of a chance: numberField(9, 2) == "A9C2".
QString numberField(int slot, int chance);
// The n fields of a chance in slot order.
QStringList numberFields(int n, int chance);
// The card number as `Cod_barra` holds it: six digits with leading zeros.
QString cardBarcode(int card);

} // namespace orb::cards
