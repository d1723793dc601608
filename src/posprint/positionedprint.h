#pragma once
// Cards printed at the positions of the layout records: one card per sheet, or two A5 cards on
// one A4 sheet. One builder serves the three card models; the model gives the numbers per
// column, the cells of a grid, the items of the check line and the suffix of the two-per-sheet
// items. Every print is built afresh from its request: nothing of one print reaches the next.

#include "cards/readyprint.h"
#include "platform/report/report.h"
#include "platform/services/notice.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>

namespace orb::platform {
class Database;
}

namespace orb::posprint {

// The two pages a holder prints: one card to the sheet, or two cards to the sheet.
enum class Page { OneCard, TwoPerSheet };
constexpr int OneCardSlots = 15;
constexpr int TwoPerSheetSlots = 6;
int slotsOf(Page page);

extern const QString ReportTitle;   // "Visualização de Cartelas"

// What the designer's print button hands over; the print reads nothing else of the designer
// or of the generate-and-print window.
struct PrintRequest {
    int modelo = 20;            // 20, 25 or 15: the card table and the numbers per column
    int quadros = 0;            // grid slots of the sheet, one per prize-list entry
    bool usar2P = false;        // two A5 cards on one A4 sheet
    int premios = 0;            // prizes of the event
    int tipo = 0;               // 0 single, 1 double, 2 triple chance
    int disposicao = 0;         // 0 portrait, 1 landscape
    QString formato;            // "A4" or "A5": the paper and the layout records
    cards::CardRange range;
    // The background pictures the designer shows (empty: none) and its picture mode ("E": stretched).
    QString fundoA4, fundoA5;
    QString modoImagem;
};

// What one grid slot prints.
struct SlotPlan {
    bool placed = false;        // false: the slot prints nothing
    int prize = 0;
    int chance = 0;             // 1..3
    QString set;                // CONJ_PR of its record: "C0" .. "C3"
    QString suffix;             // of its number fields: "", "C2", "C3"
    bool operator==(const SlotPlan&) const = default;
};
// Slots 1..quadros (index 0 is slot 1). One card per sheet runs the slots chance by chance:
// prizes 1..P of the first grid, then of the second, then of the third; two per sheet prints
// the first grid of prizes 1..6.
QList<SlotPlan> slotPlan(int tipo, int premios, int quadros, Page page);

// Item names: "P3_C2_A7", "P3_C2_A7_2P" ("_P2" on the 75x25), "L_A7", "L_A7_2P", ...
QString pageSuffix(int modelo, Page page);
QString cellName(int modelo, Page page, int slot, int cell);
QString checkName(Page page, int cell);
QString itemName(const char* base, Page page);   // DB_CART1, cod_barra_cab, ...

// Sheet, band and background boxes (pixels of 96 to the inch) of a page for the choices.
struct PageGeometry {
    report::PageSetup setup;
    QSizeF band;                // the detail band
    QRectF fundoA4, fundoA5;    // one card per sheet
    QRectF fundo2P;             // two per sheet
};
PageGeometry pageGeometry(int disposicao, const QString& formato, bool usar2P);

// The fields of a layout record that place items, read as whole numbers.
struct LayoutRecord {
    int fonte = 0, cor = 0;
    std::array<int, 6> col{}, linha{};     // 1..5
    int cabCol = 0, cabLin = 0, rodCol = 0, rodLin = 0, tfonte = 0, tfonte2 = 0, corCr = 0;
    std::array<int, 3> barraCol{}, barraLin{}, nbarra{};   // 1..2
    int posCT = 0, posLL = 0, tipoLinha = 0, dl = 0, fonteConf = 0;
};
// Every record of a combination (prize count, paper, chance type), by prize and chance set,
// read in one statement with bound keys.
using LayoutRecords = QHash<QString, LayoutRecord>;
QString recordKey(int prize, const QString& set);
LayoutRecords readLayoutRecords(platform::Database& db, int modelo, int premios, const QString& formato, int tipo);

struct PrintOutcome {
    QList<platform::Notice> notices;   // why nothing printed
    bool printed = false;              // `report` is ready for the preview
    int cards = 0;
    report::Report report;
};

// One holder's state: which slots of each page print (`enableSlots`), and the print.
class PositionedPrint {
public:
    explicit PositionedPrint(int modelo);
    int modelo() const { return m_modelo; }
    int perColumn() const { return m_perColumn; }
    int cellsPerSlot() const { return 5 * m_perColumn; }

    // Slots 1..count of the page `usar2P` selects print or not; slots past the page's last
    // are skipped and the other page stays as it is.
    void enableSlots(bool enable, int count, bool usar2P);
    bool slotEnabled(Page page, int slot) const;

    // The report of a print: the layout records, the prepared cards of the range in card
    // order, the page set-up. Refusals and database errors come back as notices.
    PrintOutcome build(platform::Database& db, const PrintRequest& request) const;

private:
    int m_modelo;
    int m_perColumn;
    std::array<std::array<bool, OneCardSlots + 1>, 2> m_enabled{};
};

} // namespace orb::posprint
