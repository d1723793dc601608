#pragma once
// A report is data: a page setup, bands and the items on them. Every length is in tenths of a
// millimetre, so layouts measured on paper carry over as they are. The same description is
// paginated once and painted on any QPainter (preview, printer, PDF) by ReportRenderer.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QPainter;
class QSqlQuery;

namespace orb::report {

class ReportRenderer;

// ---- units ----
constexpr qreal TenthsPerMm = 10.0;
inline constexpr qreal mm(qreal millimetres) { return millimetres * TenthsPerMm; }
// Layout records keep positions in pixels of 96 to the inch.
inline constexpr qreal px96(qreal pixels) { return pixels * 254.0 / 96.0; }
inline QRectF mmRect(qreal x, qreal y, qreal w, qreal h) { return QRectF(mm(x), mm(y), mm(w), mm(h)); }
inline QRectF pxRect(qreal x, qreal y, qreal w, qreal h) { return QRectF(px96(x), px96(y), px96(w), px96(h)); }

// A font as a layout names it: "Arial", "Times New Roman", "Bookman Old Style" print with
// metric-compatible free fonts.
QFont font(const QString& family, qreal pointSize, bool bold = false, bool italic = false, bool underline = false);

// ---- data ----

// The rows a report prints, decoupled from storage. Field names are matched without regard to case.
class ReportData {
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    // An invalid QVariant for an unknown field or row.
    virtual QVariant value(int row, const QString& field) const = 0;
};

class MemoryData : public ReportData {
public:
    MemoryData() = default;
    explicit MemoryData(const QStringList& fields);
    // Every row of an active query, read now (the query is positioned before its first row or anywhere).
    static std::shared_ptr<MemoryData> fromQuery(QSqlQuery& query);

    QStringList fields() const { return m_fields; }
    // Values in the order of fields(); missing values are null. Returns the new row's index.
    int addRow(const QVariantList& values);
    int addRow(const QVariantMap& values);
    // An unknown field is added as a new column.
    void setValue(int row, const QString& field, const QVariant& value);

    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    int column(const QString& field) const;
    int addField(const QString& field);
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QList<QVariantList> m_rows;
};

// ---- items ----

enum class ItemKind {
    Label,      // fixed text
    Field,      // a data field, through its display format
    Expression, // PAGENUMBER, RECNO, COUNT, SUM(field), field names, numbers, + and -
    Image,
    Shape,
    RichText,   // HTML
    Custom,     // painted by a function (barcodes)
};
enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse, HorizontalLine, VerticalLine };
enum class ImageFit {
    Stretch, // fills the box
    Center,  // natural size (96 pixels to the inch), centred and cut to the box
};

struct ItemContext {
    int row = -1;        // the record the band prints (-1: none)
    int page = 0;        // 0-based
    const ReportRenderer* renderer = nullptr;
    // The value of a field of the report's data (or of a named source) for this band.
    QVariant value(const QString& field, const QString& source = {}) const;
    // Text as QPainter::drawText prints it, through the renderer's kept layouts.
    void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text) const;
};

struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;              // for beforePrint callbacks (Band::item)
    QRectF rect;               // in the band, tenths of a millimetre
    bool visible = true;       // an item that is not visible does not print

    // Text items.
    QString text;              // Label caption, RichText HTML or Expression
    QString field;             // Field: the data field
    QString source;            // Field: a named source of Report::sources; empty = Report::data
    QString format;            // display mask: "0#", "000000", "R$ #,##0.00", "dd/mm/yy" (see format.h)
    bool cents = false;        // the numeric value is whole cents
    QFont font = report::font(QStringLiteral("Arial"), 10);
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    QColor background;         // invalid: transparent
    bool frame = false;        // a box drawn with the pen below

    // Images: `image` wins over `imageFile`; a file that cannot be read prints nothing.
    QImage image;
    QString imageFile;
    ImageFit fit = ImageFit::Stretch;

    // Shapes and frames.
    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    qreal penWidth = px96(1);  // tenths of a millimetre
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush;              // invalid: not filled
    qreal radius = 0;          // RoundedRectangle corner; 0: a quarter of the shorter side

    // Custom: the painter works in tenths of a millimetre, `box` is the item's rect on the page.
    std::function<void(QPainter& painter, const QRectF& box, const ItemContext& context)> paint;
};

// Item builders: rects in tenths of a millimetre.
Item label(const QRectF& rect, const QString& text, const QFont& f = font(QStringLiteral("Arial"), 10),
           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
Item field(const QRectF& rect, const QString& field, const QString& format = {},
           const QFont& f = font(QStringLiteral("Arial"), 10), Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
Item expression(const QRectF& rect, const QString& expression, const QString& format = {},
                const QFont& f = font(QStringLiteral("Arial"), 10), Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
Item image(const QRectF& rect, const QImage& image, ImageFit fit = ImageFit::Stretch);
Item imageFile(const QRectF& rect, const QString& path, ImageFit fit = ImageFit::Stretch);
// A picture file upright, as the camera that took it meant; a null image when there is no
// path or the file cannot be read.
QImage readPicture(const QString& path);
Item shape(const QRectF& rect, ShapeKind kind, qreal penWidth = px96(1), Qt::PenStyle style = Qt::SolidLine);
Item richText(const QRectF& rect, const QString& html, const QFont& f = font(QStringLiteral("Arial"), 10));
Item custom(const QRectF& rect, std::function<void(QPainter&, const QRectF&, const ItemContext&)> paint);

// ---- bands ----

struct Band {
    qreal height = 0;          // tenths of a millimetre; a band of height 0 is absent
    bool visible = true;
    QColor background;         // invalid: transparent
    bool newPage = false;      // Detail: every record starts a new page
    bool clip = false;         // items are cut at the band's edges (a card's part of a shared sheet)
    QList<Item> items;         // painted in order: later items print over earlier ones
    // Called on a copy of the band before it prints, with the record it prints (-1: none), so a
    // layout can change texts, visibility or pictures per record. It must give the same result
    // every time for the same row: pages are painted on demand, in any order, and again. Heights
    // are fixed by then: a band hidden here leaves its room empty.
    std::function<void(Band& band, int row)> beforePrint;

    bool present() const { return visible && height > 0; }
    Item& add(const Item& item) { items.append(item); return items.last(); }
    Item* item(const QString& name);
    const Item* item(const QString& name) const;
};

// A group starts whenever `field` changes between consecutive records; its footer's COUNT and
// SUM cover the group's records only.
struct Group {
    QString field;
    Band header;
    Band footer;
};

// ---- page and report ----

enum class Paper { A4, A5, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF customSize;         // Paper::Custom: width x height in portrait, tenths of a millimetre
    qreal leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    int columns = 1;           // detail records fill the first column, then the next
    qreal columnSpacing = 0;

    QSizeF size() const;       // the sheet as oriented, tenths of a millimetre
    QSizeF portraitSize() const;
    void setMargins(qreal all) { leftMargin = topMargin = rightMargin = bottomMargin = all; }
};

enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct Report {
    QString caption;           // the preview's caption, the print job's and the PDF's title
    PageSetup page;
    std::shared_ptr<const ReportData> data;                    // one Detail per row
    QHash<QString, std::shared_ptr<const ReportData>> sources; // named sources; items print their first row

    Band pageHeader;           // every page (see pageHeaderOnFirstPage)
    Band title;                // first page only, under the page header
    Band columnHeader;         // top of every column holding records
    QList<Group> groups;       // outermost first
    Band detail;
    Band summary;              // after the last record, across the page
    Band pageFooter;           // bottom of every page (see pageFooterOnLastPage)
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;

    Band& band(BandKind kind, int group = 0);
    const Band& band(BandKind kind, int group = 0) const;
};

} // namespace orb::report
