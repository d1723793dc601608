#pragma once
// Cards printed at the positions of the layout records: one card per sheet, or two A5 cards on
// one A4 sheet. One builder serves the three card models; the model gives the numbers per
// column, the cells of a grid, the items of the check line and the suffix of the two-per-sheet
// items. Every print is built afresh from its request: nothing of one print reaches the next.

#include "designer/printrequest.h"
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

// The two pages of a holder: `QRP_IMPRI_POS` and `QRP_IMPRI_POS2FOLHAS`.
enum class Page { OneCard, TwoPerSheet };
constexpr int OneCardSlots = 15;
constexpr int TwoPerSheetSlots = 6;
int slotsOf(Page page);

extern const QString ReportTitle;   // "Visualização de Cartelas"

using designer::PrintRequest;

// What one grid slot prints.
struct SlotPlan {
    bool placed = false;        // false: the slot prints nothing
    int prize = 0;
    int chance = 0;             // 1..3
    QString set;                // CONJ_PR of its record: "C0" .. "C3"
    QString suffix;             // of its number fields: "", "C2", "C3"
    bool operator==(const SlotPlan&) const = default;
};
// Slots 1..slotCount (index 0 is slot 1). One card per sheet runs the slots chance by chance:
// prizes 1..P of the first grid, then of the second, then of the third; two per sheet prints
// the first grid of prizes 1..6.
QList<SlotPlan> slotPlan(int chanceType, int prizeCount, int slotCount, Page page);

// Item names: "P3_C2_A7", "P3_C2_A7_2P" ("_P2" on the 75x25), "L_A7", "L_A7_2P", ...
QString pageSuffix(int model, Page page);
QString cellName(int model, Page page, int slot, int cell);
QString checkName(Page page, int cell);
QString itemName(const char* base, Page page);   // DB_CART1, cod_barra_cab, ...

// Sheet, band and background boxes (pixels of 96 to the inch) of a page for the choices.
struct PageGeometry {
    report::PageSetup setup;
    QSizeF band;                        // the detail band
    QRectF backgroundA4, backgroundA5;  // one card per sheet
    QRectF backgroundTwoPerSheet;       // two per sheet
};
PageGeometry pageGeometry(int orientation, const QString& paper, bool twoPerSheet);

// The fields of a layout record that place items, read as whole numbers.
struct LayoutRecord {
    int fontSize = 0, colour = 0;
    std::array<int, 6> col{}, row{};   // 1..5
    int headerLeft = 0, headerTop = 0, footerLeft = 0, footerTop = 0;
    int headerFontSize = 0, footerFontSize = 0, cardNumberColour = 0;
    std::array<int, 3> barcodeLeft{}, barcodeTop{}, barcodeHeight{};   // 1..2
    int checkTop = 0, checkLeft = 0, lineStyle = 0, checkSpacing = 0, checkFontSize = 0;
};
// Every record of a combination (prize count, paper, chance type), by prize and chance set,
// read in one statement with bound keys.
using LayoutRecords = QHash<QString, LayoutRecord>;
QString recordKey(int prize, const QString& set);
LayoutRecords readLayoutRecords(platform::Database& db, int model, int prizeCount, const QString& paper, int chanceType);

struct PrintOutcome {
    QList<platform::Notice> notices;   // why nothing printed
    bool printed = false;              // `report` is ready for the preview
    int cards = 0;
    report::Report report;
};

// One holder's state: which slots of each page print (`enableSlots`), and the print.
class PositionedPrint {
public:
    explicit PositionedPrint(int model);
    int model() const { return m_model; }
    int perColumn() const { return m_perColumn; }
    int cellsPerSlot() const { return 5 * m_perColumn; }

    // Slots 1..count of the page `twoPerSheet` selects print or not; slots past the page's last
    // are skipped and the other page stays as it is.
    void enableSlots(bool enable, int count, bool twoPerSheet);
    bool slotEnabled(Page page, int slot) const;

    // The report of a print: the layout records, the prepared cards of the range in card
    // order, the page set-up. Refusals and database errors come back as notices.
    PrintOutcome build(platform::Database& db, const PrintRequest& request) const;

private:
    int m_model;
    int m_perColumn;
    std::array<std::array<bool, OneCardSlots + 1>, 2> m_enabled{};
};

} // namespace orb::posprint
