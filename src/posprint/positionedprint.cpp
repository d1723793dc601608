/*
 * Builds a report that prints a range of cards, with each number of each grid placed at pixel
 * positions stored in the model's layout table. build reads the layout records, keyed by prize and
 * chance set, and the card rows. It checks that the card-level record and the record of every
 * placed slot exist, then fills one detail band with background pictures, two barcodes, one text
 * item for each cell of every slot, and the card numbers with the check line. slotPlan decides
 * which prize and chance each slot shows, pageGeometry sizes the sheet and the band, and the
 * naming helpers give each item its name. A sheet holds one card, or two cards with their first
 * grids only.
 */
#include "posprint/positionedprint.h"

#include "app/tables.h"
#include "cards/cardmodel.h"
#include "designer/barcode.h"
#include "designer/designer.h"
#include "designer/layout.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace orb::posprint {

using namespace orb::platform;
using report::px96;
using report::pxRect;

const QString ReportTitle = QStringLiteral("Visualização de Cartelas");

namespace {

// Fixed pixel sizes of a number cell, a check-line cell and the card-number box; only their
// positions come from the layout records.
constexpr qreal CellW = 36, CellH = 33;
constexpr qreal CheckSize = 25;
constexpr qreal CardNumberW = 150;

QColor fromBgr(int bgr)
{
    // System colours (negative) and anything wider than 24 bits print in the window-text colour.
    if (bgr < 0 || bgr > 0xFFFFFF)
        return Qt::black;
    // Red sits in the low byte: 0x0000FF gives (255,0,0) and 0xFF0000 gives (0,0,255).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A text item on a card field; a font size of 0 or less shows nothing.
report::Item textItem(const QString& name, const QRectF& px, const QString& field, int size, Qt::Alignment align,
                      const QColor& colour = Qt::black)
{
    // Numbers below 10 stand only in the first column: the first five fields of a grid show two digits.
    static const QRegularExpression firstFive(QStringLiteral("^A[1-5](C[23])?$"));
    // The expression matches A1 to A5 alone or followed by C2 or C3. "A3" and "A3C2" get the
    // two-digit format; "A6" and "A3C1" do not.
    const QString format = firstFive.match(field).hasMatch() ? QStringLiteral("0#") : QString();
    // The font is built with a size of at least 1, and a size of 0 or less is hidden through
    // visible instead.
    report::Item it = report::field(pxRect(px.x(), px.y(), px.width(), px.height()), field, format,
                                    report::font(QStringLiteral("Arial"), qMax(1, size)), align);
    it.name = name;
    it.color = colour;
    it.visible = size > 0;
    return it;
}

// A column missing from the table has index -1, and QSqlQuery::value then gives an invalid
// QVariant for layoutNumber to convert.
int whole(const QSqlQuery& q, int column)
{
    return designer::layoutNumber(q.value(column));
}

Notice missingRecord(const designer::LayoutKey& key, const QString& table)
{
    return boxNotice(QStringLiteral("Orbalume 5.0"),
                     QStringLiteral("O registro de posições (%1) não existe na tabela %2. Nada foi impresso.")
                         .arg(key.describe(), table),
                     MsgIcon::Error);
}

} // namespace

int slotsOf(Page page) { return page == Page::OneCard ? OneCardSlots : TwoPerSheetSlots; }

// Returns slotCount entries, and unplaced slots are default SlotPlans, so entry i belongs to slot
// i+1. With chances, each run of prizeCount slots shares one chance. For kind 1 with 3 prizes,
// slots 1-3 are prizes 1-3 of chance 1 and slots 4-6 are prizes 1-3 of chance 2. Slots 7-9 get
// chance 3, which kind 1 lacks, so they are not placed.
QList<SlotPlan> slotPlan(int kind, int prizeCount, int slotCount, Page page)
{
    QList<SlotPlan> plan;
    const bool chances = kind == 1 || kind == 2;
    const int maxChance = kind == 2 ? 3 : kind == 1 ? 2 : 1;
    int chance = 0, counter = 0;
    QString suffix;
    for (int k = 1; k <= slotCount; ++k) {
        SlotPlan s;
        if (page == Page::TwoPerSheet) {
            // The two-per-sheet page prints the first grid of each prize (single chance only).
            s.placed = k <= TwoPerSheetSlots;
            s.prize = k;
            s.chance = 1;
            s.set = QStringLiteral("C0");
            plan << (s.placed ? s : SlotPlan{});
            continue;
        }
        if (chances) {
            if (chance == 0)
                chance = 1;
            // Past chance 3 the suffix stays as it was; such slots are never placed, since no kind
            // allows more than three chances.
            if (chance <= 3)
                suffix = cards::chanceSuffix(chance);
            s.prize = ++counter;
        } else {
            chance = 1;
            s.prize = k;
        }
        s.chance = chance;
        s.suffix = suffix;
        s.set = chances ? QStringLiteral("C%1").arg(chance) : QStringLiteral("C0");
        // A chance the type does not have has no record: such a slot prints nothing.
        s.placed = k <= OneCardSlots && chance <= maxChance;
        plan << (s.placed ? s : SlotPlan{});
        if (chances && counter == prizeCount) {
            counter = 0;
            ++chance;
        }
    }
    return plan;
}

QString pageSuffix(int model, Page page)
{
    if (page == Page::OneCard)
        return {};
    // Model 25 uses _P2 on the two-per-sheet page; every other model uses _2P.
    return model == 25 ? QStringLiteral("_P2") : QStringLiteral("_2P");
}

// The column follows from the cell number. With 5 numbers per column, cell 12 is column 3, which
// gives "P2_C3_A12" for slot 2 on the one-card page. An unknown model counts 4 per column.
QString cellName(int model, Page page, int slot, int cell)
{
    const cards::CardModel* m = cards::CardModel::forModel(model);
    const int k = m ? m->perColumn : 4;
    const int column = (cell - 1) / k + 1;
    return QStringLiteral("P%1_C%2_A%3").arg(slot).arg(column).arg(cell) + pageSuffix(model, page);
}

QString checkName(Page page, int cell)
{
    return QStringLiteral("L_A%1").arg(cell) + (page == Page::TwoPerSheet ? QStringLiteral("_2P") : QString());
}

QString itemName(const char* base, Page page)
{
    return QString::fromLatin1(base) + (page == Page::TwoPerSheet ? QStringLiteral("_2P") : QString());
}

PageGeometry pageGeometry(int orientation, const QString& paper, bool twoPerSheet)
{
    PageGeometry g;
    const bool horizontal = orientation == 1;
    g.backgroundA4 = horizontal ? QRectF(32, 34, 1052, 730) : QRectF(25, 27, 746, 1050);
    g.backgroundA5 = horizontal ? QRectF(30, 28, 730, 502) : QRectF(32, 27, 502, 722);
    // Two per sheet always prints on A4, whatever paper the request names, and landscape A4 falls
    // through to the side-by-side case.
    if (twoPerSheet) {
        g.setup.paper = report::Paper::A4;
        if (horizontal && paper != QLatin1String("A4")) {
            // Two landscape A5 cards, one above the other on a portrait sheet.
            g.setup.orientation = report::Orientation::Portrait;
            g.setup.columns = 1;
            g.band = QSizeF(794, 560);
            g.backgroundTwoPerSheet = QRectF(35, 32, 722, 501);
        } else {
            // Two portrait A5 cards side by side on a landscape sheet.
            g.setup.orientation = report::Orientation::Landscape;
            g.setup.columns = 2;
            g.band = QSizeF(561, 793);
            g.backgroundTwoPerSheet = QRectF(35, 32, 502, 722);
        }
        return g;
    }
    g.setup.paper = paper == QLatin1String("A5") ? report::Paper::A5 : report::Paper::A4;
    g.setup.orientation = horizontal ? report::Orientation::Landscape : report::Orientation::Portrait;
    g.setup.columns = 1;
    // The band is the sheet: 794 x 1123, 1123 x 794, 559 x 794 or 794 x 559 pixels.
    const QSizeF sheet = g.setup.size();
    // The factor 96/254 turns tenths of a millimetre into 96-dpi pixels: a width of 2100 gives
    // 793.7.
    g.band = QSizeF(sheet.width() * 96.0 / 254.0, sheet.height() * 96.0 / 254.0);
    return g;
}

// Prize 3 in set C2 gives "3/C2"; readLayoutRecords stores records under this key and build looks
// them up by it.
QString recordKey(int prize, const QString& set) { return QString::number(prize) + QLatin1Char('/') + set; }

LayoutRecords readLayoutRecords(Database& db, int model, int prizeCount, const QString& paper, int kind)
{
    LayoutRecords records;
    const Table table = app::tables::layoutTable(model);
    // A model with no layout table gives an empty map, which build then reports as a missing
    // card-level record.
    if (table.isNull())
        return records;
    // The table name comes from the program's table list and is quoted; the three filter values
    // are bound as parameters.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE TOTAL_PREMIO=? AND FORMATO=? AND TIPO=? ORDER BY rowid")
                              .arg(table.quoted()),
                          {prizeCount, paper, designer::chanceTypeWord(kind)});
    const QSqlRecord rec = q.record();
    const auto col = [&](const QString& name) { return rec.indexOf(name); };
    const int prize = col(QStringLiteral("PREMIO")), chanceSetColumn = col(QStringLiteral("CONJ_PR"));
    const int fontSize = col(QStringLiteral("FONTE")), colour = col(QStringLiteral("COR"));
    // Index 0 is unused, so columns and rows go from 1 to 5 as in the column names COL1 to LINHA5.
    std::array<int, 6> cols{}, rows{};
    for (int i = 1; i <= 5; ++i) {
        cols[size_t(i)] = col(QStringLiteral("COL%1").arg(i));
        rows[size_t(i)] = col(QStringLiteral("LINHA%1").arg(i));
    }
    const int headerLeft = col(QStringLiteral("CAB_COL")), headerTop = col(QStringLiteral("CAB_LIN"));
    const int footerLeft = col(QStringLiteral("ROD_COL")), footerTop = col(QStringLiteral("ROD_LIN"));
    const int tf = col(QStringLiteral("TFONTE")), tf2 = col(QStringLiteral("TFONTE2")), cardNumberColour = col(QStringLiteral("COR_CR"));
    const int b1c = col(QStringLiteral("Codbarra1_Col")), b1l = col(QStringLiteral("Codbarra1_Lin"));
    const int b2c = col(QStringLiteral("Codbarra2_Col")), b2l = col(QStringLiteral("Codbarra2_Lin"));
    const int nb1 = col(QStringLiteral("Nbarra1")), nb2 = col(QStringLiteral("Nbarra2"));
    const int ct = col(QStringLiteral("Pos_CT")), ll = col(QStringLiteral("Pos_LL")), tl = col(QStringLiteral("Tipo_linha"));
    const int checkSpacing = col(QStringLiteral("DL")), fc = col(QStringLiteral("Fonte_conf"));
    while (q.next()) {
        const QString key = recordKey(whole(q, prize), q.value(chanceSetColumn).toString());
        if (records.contains(key))
            continue;   // the first record of a key in table order, as a filter finds it
        LayoutRecord r;
        r.fontSize = whole(q, fontSize);
        r.colour = designer::layoutColour(q.value(colour));
        for (size_t i = 1; i <= 5; ++i) {
            r.col[i] = whole(q, cols[i]);
            r.row[i] = whole(q, rows[i]);
        }
        r.headerLeft = whole(q, headerLeft);
        r.headerTop = whole(q, headerTop);
        r.footerLeft = whole(q, footerLeft);
        r.footerTop = whole(q, footerTop);
        r.headerFontSize = whole(q, tf);
        r.footerFontSize = whole(q, tf2);
        r.cardNumberColour = designer::layoutColour(q.value(cardNumberColour));
        // The barcode arrays also start at 1; element 0 is a placeholder zero.
        r.barcodeLeft = {0, whole(q, b1c), whole(q, b2c)};
        r.barcodeTop = {0, whole(q, b1l), whole(q, b2l)};
        r.barcodeHeight = {0, whole(q, nb1), whole(q, nb2)};
        r.checkTop = whole(q, ct);
        r.checkLeft = whole(q, ll);
        r.lineStyle = whole(q, tl);
        // Short integers kept as unsigned bytes: only their value modulo 256 counts.
        r.checkSpacing = quint8(whole(q, checkSpacing));
        r.checkFontSize = quint8(whole(q, fc));
        records.insert(key, r);
    }
    return records;
}

// ---------------------------------------------------------------------------

PositionedPrint::PositionedPrint(int model) : m_model(model)
{
    const cards::CardModel* m = cards::CardModel::forModel(model);
    m_perColumn = m ? m->perColumn : 4;
}

// m_enabled is indexed by page, then by slot from 1. Counts past the page's capacity are cut off:
// enabling 30 slots on the two-per-sheet page sets only the first TwoPerSheetSlots.
void PositionedPrint::enableSlots(bool enable, int count, bool twoPerSheet)
{
    const Page page = twoPerSheet ? Page::TwoPerSheet : Page::OneCard;
    auto& enabled = m_enabled[size_t(page)];
    for (int k = 1; k <= qMin(count, slotsOf(page)); ++k)
        enabled[size_t(k)] = enable;
}

bool PositionedPrint::slotEnabled(Page page, int slot) const
{
    // A slot number outside 1 to the page's capacity counts as disabled instead of reading past
    // the array.
    return slot >= 1 && slot <= slotsOf(page) && m_enabled[size_t(page)][size_t(slot)];
}

namespace {

// The background pictures of the page, as the designer shows them.
void addBackgrounds(report::Band& band, Page page, const PrintRequest& request, const PageGeometry& g)
{
    // Mode "E" stretches the picture to its box; any other mode centres it.
    const report::ImageFit fit = request.backgroundMode == QLatin1String("E") ? report::ImageFit::Stretch : report::ImageFit::Center;
    const auto picture = [&](const char* name, const QString& file, const QRectF& box) {
        const QImage img = report::readPicture(file);
        report::Item it = report::image(pxRect(box.x(), box.y(), box.width(), box.height()), img, fit);
        it.name = QString::fromLatin1(name);
        // A missing or unreadable file still adds the item under its name, only hidden.
        it.visible = !img.isNull();
        band.add(it);
    };
    if (page == Page::OneCard) {
        picture("QR_IMG_FUNDOA4", request.backgroundA4, g.backgroundA4);
        picture("QR_IMG_FUNDOA5", request.backgroundA5, g.backgroundA5);
    } else {
        picture("QR_IMG_FUNDOA5_2P", request.backgroundA5, g.backgroundTwoPerSheet);
    }
}

// The two barcodes of the card number, off where the card-level record gives them no height.
void addBarcodes(report::Band& band, Page page, const LayoutRecord& card)
{
    const char* barcodeNames[3] = {nullptr, "cod_barra_cab", "cod_barra_rod"};
    for (int b = 1; b <= 2; ++b) {
        designer::BarcodeItem bar;
        bar.left = card.barcodeLeft[size_t(b)];
        bar.top = card.barcodeTop[size_t(b)];
        // The item is given a bar height of at least 1, while a height of 0 or less switches the
        // barcode off.
        bar.setBarHeight(qMax(1, card.barcodeHeight[size_t(b)]));
        bar.enabled = card.barcodeHeight[size_t(b)] > 0;
        report::Item it = bar.item();
        it.name = itemName(barcodeNames[b], page);
        band.add(it);
    }
}

// The card number at the head and the foot, and the check line of the card's first grid.
void addCardNumbersAndCheckLine(report::Band& band, Page page, const LayoutRecord& card, int cells)
{
    const bool one = page == Page::OneCard;
    // The one-card page uses the taller box and moves the header number 4 pixels left. The
    // two-per-sheet page moves the footer number 6 pixels up instead.
    const qreal numberH = one ? 41 : 37;
    band.add(textItem(itemName("DB_CART1", page), QRectF(one ? card.headerLeft - 4 : card.headerLeft, card.headerTop, CardNumberW, numberH),
                      QStringLiteral("Cod_barra"), card.headerFontSize, Qt::AlignLeft | Qt::AlignTop, fromBgr(card.cardNumberColour)));
    band.add(textItem(itemName("DB_CART2", page), QRectF(card.footerLeft, one ? card.footerTop : card.footerTop - 6, CardNumberW, numberH),
                      QStringLiteral("Cod_barra"), card.footerFontSize, Qt::AlignLeft | Qt::AlignTop, fromBgr(card.cardNumberColour)));

    // The check line shows the card's first grid.
    for (int n = 1; n <= cells; ++n) {
        // Each cell sits checkSpacing pixels right of the one before and 5 below checkTop: with
        // checkLeft 100 and spacing 30, cell 3 starts at x 160.
        report::Item it = textItem(checkName(page, n),
                                   QRectF(card.checkLeft + (n - 1) * card.checkSpacing, card.checkTop + 5, CheckSize, CheckSize),
                                   cards::numberField(n, 1), card.checkFontSize, Qt::AlignHCenter | Qt::AlignTop);
        // A line style of 0 or less hides the whole check line.
        it.visible = it.visible && card.lineStyle > 0;
        band.add(it);
    }
}

} // namespace

PrintOutcome PositionedPrint::build(Database& db, const PrintRequest& r) const
{
    PrintOutcome out;
    const Page page = r.twoPerSheet ? Page::TwoPerSheet : Page::OneCard;
    if (r.twoPerSheet && (r.chanceType == 1 || r.chanceType == 2)) {
        // The two-per-sheet page has first-grid cells only: chances would print the wrong numbers.
        out.notices << plainNotice(designer::TwoPerSheetChancesMessage);
        return out;
    }
    const cards::CardModel* model = cards::CardModel::forModel(m_model);
    if (!model)
        return out;
    // Any chance type other than 1 or 2 is printed as single chance.
    const int kind = r.chanceType == 1 || r.chanceType == 2 ? r.chanceType : 0;
    const QList<SlotPlan> plan = slotPlan(kind, r.prizeCount, r.slotCount, page);
    const designer::LayoutKey cardKey = designer::cardLevelKey(r.prizeCount, r.paper, kind);
    const QString layoutFile = app::tables::layoutTable(m_model).file();

    WaitCursor wait;
    LayoutRecords records;
    std::shared_ptr<report::MemoryData> cards;
    try {
        // Both reads share one try, so a failure in either prints nothing and gives a single
        // notice.
        records = readLayoutRecords(db, m_model, r.prizeCount, r.paper, kind);
        QSqlQuery rows = db.exec(cards::cardRangeStatement(QString::fromLatin1(model->tableFile)),
                                 cards::cardRangeParams(r.range));
        cards = report::MemoryData::fromQuery(rows);
    } catch (const DbError& e) {
        out.notices << boxNotice(QStringLiteral("Orbalume 5.0"),
                                 QStringLiteral("Não foi possível ler as posições ou as cartelas, e nada foi impresso:\n%1")
                                     .arg(e.message()),
                                 MsgIcon::Error);
        return out;
    }

    // Every record the sheet needs must exist: a missing one would put its items at the top left.
    const auto find = [&](const designer::LayoutKey& key) -> const LayoutRecord* {
        auto it = records.constFind(recordKey(key.prize, key.chanceSet));
        if (it != records.constEnd())
            return &it.value();
        // build returns at the first missing record, so at most one such notice is added.
        out.notices << missingRecord(key, layoutFile);
        return nullptr;
    };
    const LayoutRecord* card = find(cardKey);
    if (!card)
        return out;
    QList<const LayoutRecord*> slotRecords;
    for (const SlotPlan& s : plan) {
        const LayoutRecord* rec = nullptr;
        if (s.placed) {
            // Only placed slots need a record. Unplaced ones keep a null entry, so slotRecords
            // stays aligned with plan.
            rec = find({r.prizeCount, s.prize, r.paper, designer::chanceTypeWord(kind), s.set});
            if (!rec)
                return out;
        }
        slotRecords << rec;
    }

    const PageGeometry g = pageGeometry(r.orientation, r.paper, r.twoPerSheet);
    report::Report rep;
    rep.caption = ReportTitle;
    rep.page = g.setup;
    rep.data = cards;
    report::Band& band = rep.detail;
    band.height = px96(g.band.height());
    // On the one-card page each card starts a new page; on the two-per-sheet page the bands follow
    // one another.
    band.newPage = page == Page::OneCard;
    band.background = Qt::white;
    band.clip = true;

    // Backgrounds first, then the barcodes, then the texts over them.
    addBackgrounds(band, page, r, g);
    addBarcodes(band, page, *card);

    const int k = m_perColumn;
    const int cells = 5 * k;
    // Every slot the page has gets its full set of cells, even without a plan entry or record.
    // Such cells are hidden at the top left, so every item name exists on the page.
    for (int slot = 1; slot <= slotsOf(page); ++slot) {
        const int i = slot - 1;
        // plan is shorter than the page's slots when slotCount is smaller.
        const LayoutRecord* rec = i < plan.size() ? slotRecords.at(i) : nullptr;
        const bool prints = rec && slotEnabled(page, slot);
        for (int n = 1; n <= cells; ++n) {
            // Cells run down each column first: with 5 per column, cell 7 is column 2, row 2.
            const int column = (n - 1) / k + 1;
            const int row = n - k * (column - 1);
            // A printing cell reads its slot's chance; hidden cells fall back to chance 1.
            const QString field = cards::numberField(n, prints ? plan.at(i).chance : 1);
            const QRectF box = rec ? QRectF(rec->col[size_t(column)], rec->row[size_t(row)], CellW, CellH)
                                   : QRectF(0, 0, CellW, CellH);
            report::Item it = textItem(cellName(m_model, page, slot, n), box, field, rec ? rec->fontSize : 0,
                                       Qt::AlignHCenter | Qt::AlignTop, fromBgr(rec ? rec->colour : 0));
            it.visible = it.visible && prints;
            band.add(it);
        }
    }

    // The card numbers and the check line take their positions from the card-level record, not
    // from a slot's.
    addCardNumbersAndCheckLine(band, page, *card, cells);

    out.printed = true;
    // The count is the number of card rows read for the range, whichever slots show them.
    out.cards = cards->rowCount();
    out.report = std::move(rep);
    return out;
}

} // namespace orb::posprint
