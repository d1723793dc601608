#pragma once
// The layout tables of the positioned prints: which record holds a grid or the card-level
// items, and the values as the design surface shows them. The surface shows column lefts 4
// to the right of the stored value and some tops 6 higher; the conversion lives here only.

#include "platform/storage/table.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace orb::platform {
class Database;
class Dataset;
}

namespace orb::designer {

// Surface offsets: shown = stored + ColumnShift for column lefts, stored - TopShift for the
// grid rows and the tops of the card numbers and barcodes.
constexpr int ColumnShift = 4;
constexpr int TopShift = 6;
inline int shownColumn(int stored) { return stored + ColumnShift; }
inline int storedColumn(int shown) { return shown - ColumnShift; }
inline int shownTop(int stored) { return stored - TopShift; }
inline int storedTop(int shown) { return shown + TopShift; }

// A stored layout field as a whole number. A record from another computer may hold anything
// SQLite stores (a huge integer, a huge real, text): beyond a page's size many times over it
// means nothing, and kept within that the shifts and sums placing an item never overflow.
constexpr int LayoutNumberLimit = 1'000'000;
int layoutNumber(const QVariant& stored);
// A stored colour, whole: a colour is a value, never added to a position, so only what does
// not fit a whole number at all is cut (to the nearest end), and blue stays blue.
int layoutColour(const QVariant& stored);

// "UNICA", "DUPLA", "TRIPLA" for the chance type index 0, 1, 2.
QString chanceTypeWord(int chanceType);

// The five key fields of a layout record.
struct LayoutKey {
    int prizeCount = 0;
    int prize = 0;
    QString paper;       // "A4", "A5"
    QString chanceType;  // "UNICA", "DUPLA", "TRIPLA"
    QString chanceSet;   // "C0" .. "C3"
    bool operator==(const LayoutKey&) const = default;
    // How a message names the record.
    QString describe() const;
};

// The record of the card-level items: prize 1, "C0" for single chance, "C1" otherwise.
LayoutKey cardLevelKey(int prizeCount, const QString& paper, int chanceType);
// The record of one grid (FiltrarPremio): the chance set is "CONJ_1".."CONJ_3" for double and
// triple chance. Nothing when no case applies (no type, or a set the type does not have).
std::optional<LayoutKey> prizeKey(int prizeCount, int prize, const QString& paper, int chanceType,
                                  const QString& chanceSet);

// The prize of a prize-list entry: "3" 3, "10" 10, "3D"/"3T" 3, anything else 0.
int prizeNumber(const QString& entry);
// The prize list: 1..N, then 1D..ND for double chance, then 1T..NT for triple chance.
QStringList prizeEntries(int prizeCount, int chanceType);
// The chance set of an entry for double and triple chance; single chance keeps `previous`.
QString chanceSetOf(const QString& entry, int chanceType, const QString& previous);

// Values as the surface shows them.
struct GridLayout {
    int fontSize = 0;
    std::array<int, 6> col{};  // 1..5
    std::array<int, 6> row{};  // 1..5
    int colour = 0;
};
struct CardLevel {
    std::optional<int> headerLeft, footerLeft;   // empty field: the edit keeps its text
    int headerTop = 0, footerTop = 0;
    std::optional<int> headerFontSize, footerFontSize;
    int cardNumberColour = 0;
    QString backgroundFile, backgroundMode;
};
struct BarcodePlace {
    int col = 0, row = 0;  // row: the top as shown
    int height = 0;        // 33, 25; 0 = not used
};
struct CheckLine {
    int lineStyle = 0;
    int top = 0, left = 0, spacing = 0, fontSize = 0;
};

// The designer's table over the active model's layout table (`dataset`). Records are found by
// the five key fields with bound values; none is ever appended or deleted.
class LayoutTable {
public:
    LayoutTable(platform::Database& db, int model, QObject* owner = nullptr);
    platform::Dataset* dataset() const { return m_tab; }
    int model() const { return m_model; }

    // Selects the record of the key; false when the table holds none.
    bool select(const LayoutKey& key);

    std::optional<GridLayout> readGrid(const LayoutKey& key);
    std::optional<CardLevel> readCard(const LayoutKey& key);
    std::optional<std::array<BarcodePlace, 2>> readBarcodes(const LayoutKey& key);
    std::optional<CheckLine> readCheckLine(const LayoutKey& key);

    // Each writes its fields into the record of the key; false when there is none. LINHA4 is
    // written for 20 numbers or more, LINHA5 for 25 only.
    bool writeGrid(const LayoutKey& key, const GridLayout& g);
    bool writeCard(const LayoutKey& key, const CardLevel& c, bool withBackgroundPath = true);
    bool writeBarcode(const LayoutKey& key, int which, const BarcodePlace& b);
    bool writeCheckLine(const LayoutKey& key, const CheckLine& c);

private:
    platform::Dataset* m_tab;
    int m_model;
};

} // namespace orb::designer
