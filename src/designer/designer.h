#pragma once
// The layout designer's state and algorithms without its widgets: the prize list and the
// records behind it, the positions of the grid being edited and the two choosers, the
// highlight pair, saving, the reset to the top of the page, two per sheet, the print range,
// the background picture, the barcodes and the check line. The window binds widgets to it
// and shows what it returns.

#include "designer/layout.h"
#include "platform/services/notice.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace orb::cards {
struct PrintChoices;
}

namespace orb::designer {

// What the generate-and-print window hands the designer.
struct DesignerSetup {
    int model = 20;         // 20, 25 or 15
    int chanceType = 0;     // 0 single, 1 double, 2 triple chance
    int orientation = 0;    // 0 portrait, 1 landscape
    QString paper;          // Session::paperFormat: "A4" or "A5"
    int preparedCards = 0;  // cards prepared for the bingo
    int prizeCount = 0;     // prizes of the event
    // Set in the print module: background pictures are the package's, found by the stored
    // bare name (empty: none, and nothing is told), and the stored name is never rewritten.
    std::function<QString(const QString& bareName)> backgroundFile;
};
DesignerSetup setupFrom(const cards::PrintChoices& choices, const QString& currentPaper);

// The colour the highlighted numbers take: red, or maroon when the numbers are red.
int highlightColour(int numberColour);
constexpr int Red = 255;
constexpr int Maroon = 128;
constexpr int Navy = 0x800000;
// The 16 standard colours as stored, 0x00BBGGRR, in the colour boxes' order, and their names.
const std::array<int, 16>& standardColours();
const QStringList& standardColourNames();

// The grid frame around a grid (first = column 1 row 1, last = column 5 last row) and the
// selection frame around a column or a row.
QRect gridFrame(const QRect& first, const QRect& last);
QRect selectionFrame(const QRect& first, const QRect& last);

// The rows the model uses: 3 (75x15), 4 (75x20), 5 (75x25).
int rowsOfModel(int model);

// One chooser: the item shown (0-based; the last item is "TD") and its Tag.
struct Chooser {
    int item = 0;
    int tag = 0;
};

struct Saved {
    QList<platform::Notice> notices;
    bool ok = false;
};

struct PrizeLoad {
    QList<platform::Notice> notices;
    bool loaded = false;
    std::optional<CardLevel> card;                          // first load only
    std::optional<std::array<BarcodePlace, 2>> barcodes;    // first load only
    std::optional<GridLayout> grid;
};

struct TwoPerSheet {
    QList<platform::Notice> notices;
    bool ticked = false;       // the box's tick after the press
    bool warnLabel = false;    // the "por Folha" caption turns colour 2306607
};

struct PictureChoice {
    QList<platform::Notice> notices;
    bool taken = false;        // the picture was read and is now the layout's
    QString picture;           // the file to show (empty: none)
};

struct BarcodeChoice {
    bool used = false;
    bool height33 = false, height25 = false;
    QString top, left;         // the edits' texts as shown
};

class Designer {
public:
    Designer(platform::Database& db, const DesignerSetup& setup, QObject* owner = nullptr);

    const DesignerSetup& setup() const { return m_setup; }
    LayoutTable& table() { return m_table; }
    int rows() const { return rowsOfModel(m_setup.model); }
    const QStringList& entries() const { return m_entries; }

    // ---- state of the window ----
    int currentIndex = -1;             // the grid chosen, by its place in the grid list
    int gridCount = 0;
    QString chanceSet;
    QString backgroundFile, backgroundMode;
    int twoPerSheet = 0;
    std::array<int, 6> columnPositions{};  // 1..5
    std::array<int, 6> rowPositions{};     // 1..5
    int highlightedGrid = 0;
    int highlightedGridColour = -1;
    Chooser col, row;   // the column ("B-1".."O-5", "TD") and row ("1".., "TD") chosen
    bool allColumns() const { return col.item == 5; }
    bool allRows() const { return row.item == rows(); }

    QString currentEntry() const;
    int prizeNumber() const;
    int prizeIndex() const { return currentIndex + 1; }

    // Creation: the background picture of the card-level record. A missing or unreadable file
    // keeps its stored path and mode and is named in a notice.
    PictureChoice openBackground();

    // A grid chosen: the chance set, and the records of the entry.
    PrizeLoad selectPrize(int index, bool firstUse);
    // The settings' two per sheet for this event: single chance on A5 with the same prize count.
    int twoPerSheetFromSettings() const;

    // The save: card-level and grid records in one transaction, or nothing when one is missing.
    Saved save(const CardLevel& card, int fontSize, int colour);

    // F10: the grid back to the top left of the page; the choosers to "TD".
    void resetToTopLeft();

    // A column or row position typed; returns where its arrows stand (held within 0..1200).
    int applyColumnEdit(int value);
    int applyRowEdit(int value);
    // A column or row chosen; returns the position its field then shows.
    int chooseColumn(int item);
    int chooseRow(int item);

    // The two-per-sheet box pressed while it shows `ticked`.
    TwoPerSheet pressTwoPerSheet(bool ticked);

    // The print button's checks: the range typed against the prepared cards.
    QList<platform::Notice> checkPrintRange(const QString& from, const QString& to) const;

    // A picture chosen through the file chooser: read before it is stored.
    PictureChoice takePicture(const QString& path);

    // The barcode panel's save: both barcodes checked, then both written.
    Saved saveBarcodes(const std::array<BarcodeChoice, 2>& b, bool silent);
    // The check line's save (single chance only).
    Saved saveCheckLine(const CheckLine& c);

    LayoutKey cardKey() const;
    std::optional<LayoutKey> gridKey(int prize) const;

private:
    DesignerSetup m_setup;
    LayoutTable m_table;
    QStringList m_entries;
};

// Messages the operator reads.
extern const QString SavedMessage;   // "Dados gravados com sucesso!"
extern const QString ResetMessage;
// Two per sheet asked with double or triple chance.
extern const QString TwoPerSheetChancesMessage;

} // namespace orb::designer
