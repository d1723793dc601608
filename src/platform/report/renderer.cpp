/*
 * Lays a report's bands out on pages once, at construction, and then paints any page, renders it
 * to an image or extracts its text on demand. paginate flows the group headers, detail and group
 * footers of each data row down columns and pages, and records each band's position, current row
 * and row range as a BandPlacement. Painting looks up the band for each placement, lets its
 * beforePrint hook adjust a copy, and draws the items. Item text comes from fieldValue or evaluate
 * and then formatValue. Column sums are cached as prefix sums and picture files as images under
 * one mutex, so const calls can fill them.
 */
#include "platform/report/renderer.h"
#include "platform/report/format.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace orb::report {

namespace {

// Text is laid out in hundredths of a millimetre with fonts sized in that unit, so its metrics
// are the same on every device and at every zoom: what fits in a box on the preview fits on paper.
constexpr qreal TextScale = 10.0;

// Converts points to hundredths of a millimetre: pt × 254 / 72 gives tenths, and TextScale gives
// hundredths. 10 pt becomes 10 × 254 / 72 × 10 = 352.8, so 353 pixels. A font sized in pixels is
// read as 96 dpi, and the result is at least one pixel.
QFont layoutFont(const QFont& f)
{
    QFont s(f);
    qreal pt = f.pointSizeF();
    if (pt <= 0)
        pt = f.pixelSize() * 72.0 / 96.0;
    s.setPixelSize(qMax(1, qRound(pt * 254.0 / 72.0 * TextScale)));
    return s;
}

// A device of 2540 dots to the inch: one dot is a hundredth of a millimetre. Rich text measures
// point sizes against it.
QPaintDevice* layoutDevice()
{
    // One shared 1×1 image: 100000 dots per metre is 2540 dots per inch.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(100000);
        img.setDotsPerMeterY(100000);
        return img;
    }();
    return &device;
}

// A recursive-descent reader for sums and differences of terms. A term is a parenthesised
// expression, a unary minus, a number, a SUM or COUNT call, a record-number keyword or a field
// name. Whole operands stay qint64 and anything else becomes a double.
class ExpressionParser {
public:
    ExpressionParser(const QString& text, const ReportRenderer& r, const BandPlacement& pl, int page)
        : s(text), renderer(r), placement(pl), pageIndex(page) {}

    // Any text left after the expression makes the whole result invalid: "A * B" stops at "*" and
    // prints nothing.
    QVariant parse()
    {
        QVariant v = expr();
        skip();
        return i < s.size() ? QVariant() : v;
    }

private:
    // The dot counts as part of a name, so "QRY.Field" is read as one name.
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }
    void skip() { while (i < s.size() && s.at(i).isSpace()) ++i; }

    // Whole results below 9e15 become qint64, so later additions stay exact and integer formatting
    // applies.
    static QVariant number(double v)
    {
        if (std::floor(v) == v && std::fabs(v) < 9e15)
            return QVariant(qint64(v));
        return QVariant(v);
    }
    static bool isWhole(const QVariant& v)
    {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
    }

    QVariant expr()
    {
        QVariant v = term();
        for (;;) {
            skip();
            if (i >= s.size() || (s.at(i) != QLatin1Char('+') && s.at(i) != QLatin1Char('-')))
                return v;
            const bool minus = s.at(i++) == QLatin1Char('-');
            const QVariant rhs = term();
            // Both sides whole gives exact qint64 arithmetic. Otherwise an empty side counts as
            // 0.0 and the result goes back through number(): "1 +" yields 1.
            if (isWhole(v) && isWhole(rhs)) {
                v = minus ? v.toLongLong() - rhs.toLongLong() : v.toLongLong() + rhs.toLongLong();
            } else {
                const double l = v.toDouble(); // empty counts as 0
                const double r = rhs.toDouble();
                v = number(minus ? l - r : l + r);
            }
        }
    }

    QVariant term()
    {
        skip();
        if (i >= s.size())
            return {};
        const QChar c = s.at(i);
        if (c == QLatin1Char('(')) {
            ++i;
            QVariant v = expr();
            skip();
            // A missing ")" is accepted as if it were there.
            if (i < s.size() && s.at(i) == QLatin1Char(')'))
                ++i;
            return v;
        }
        if (c == QLatin1Char('-')) {
            ++i;
            const QVariant v = term();
            return isWhole(v) ? QVariant(-v.toLongLong()) : number(-v.toDouble());
        }
        if (c.isDigit()) {
            const int start = i;
            while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            return number(s.mid(start, i - start).toDouble());
        }
        // An unexpected character yields an empty value and is not consumed, so parse() finds text
        // left over.
        if (!isIdentChar(c))
            return {};
        const int start = i;
        while (i < s.size() && isIdentChar(s.at(i)))
            ++i;
        const QString name = s.mid(start, i - start);
        const QString upper = name.toUpper();
        skip();
        if (i < s.size() && s.at(i) == QLatin1Char('(')) {
            ++i;
            skip();
            const int argStart = i;
            // The argument runs to the first ")" after the name.
            while (i < s.size() && s.at(i) != QLatin1Char(')'))
                ++i;
            QString arg = s.mid(argStart, i - argStart).trimmed();
            if (i < s.size())
                ++i;
            // "SUM(QRY_Vend.Total_vend)": the query's name plays no part.
            arg = arg.mid(arg.lastIndexOf(QLatin1Char('.')) + 1);
            // SUM covers the placement's row range: a group's rows for group bands, the page's
            // records for page bands, and all rows for the summary.
            if (upper == QLatin1String("SUM"))
                return renderer.evaluate(QStringLiteral("SUM(%1)").arg(arg), placement, pageIndex);
            // COUNT ignores its argument and counts the placement's row range. Any other function
            // name gives an empty value.
            if (upper == QLatin1String("COUNT"))
                return qint64(qMax(0, placement.lastRow - placement.firstRow + 1));
            return {};
        }
        if (upper == QLatin1String("PAGENUMBER"))
            return qint64(pageIndex + 1);
        if (upper == QLatin1String("COUNT"))
            return qint64(qMax(0, placement.lastRow - placement.firstRow + 1));
        // Record numbers start at 1. A band placed without a row yields an empty value.
        if (upper == QLatin1String("RECNO") || upper == QLatin1String("RECORDNUMBER") || upper == QLatin1String("DETAILNO"))
            return placement.row >= 0 ? QVariant(qint64(placement.row + 1)) : QVariant();
        // Any other name is a field of the current row, read with its query prefix dropped.
        return renderer.fieldValue(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1), QString(), placement.row);
    }

    const QString& s;
    const ReportRenderer& renderer;
    const BandPlacement& placement;
    int pageIndex;
    int i = 0;
};

} // namespace

// Registered once per process. Qt uses these substitute families when a layout's font family is
// not installed.
void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("Bookman Old Style"), {QStringLiteral("URW Bookman"), QStringLiteral("URW Bookman L")});
        QFont::insertSubstitutions(QStringLiteral("Bookman"), {QStringLiteral("URW Bookman"), QStringLiteral("URW Bookman L")});
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

// With no renderer an item has no data, so every field is empty.
QVariant ItemContext::value(const QString& field, const QString& source) const
{
    return renderer ? renderer->fieldValue(field, source, row) : QVariant();
}

void ItemContext::drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text) const
{
    // Without a renderer, text is drawn straight through the painter.
    if (renderer)
        renderer->drawText(painter, rect, flags, text);
    else
        painter.drawText(rect, flags, text);
}

ReportRenderer::ReportRenderer(Report report) : m_report(std::move(report))
{
    installFontSubstitutions();
    // Pagination runs in the constructor, so page count and placements are fixed from here on.
    paginate();
}

// ---- pagination ----

void ReportRenderer::paginate()
{
    const Report& r = m_report;
    const PageSetup& ps = r.page;
    const QSizeF size = ps.size();
    const int rows = r.data ? r.data->rowCount() : 0;
    // At least one column. Width 1900 with 2 columns and spacing 100 gives (1900 - 100) / 2 = 900
    // per column.
    const int columns = qMax(1, ps.columns);
    const qreal left = ps.leftMargin;
    const qreal width = size.width() - ps.leftMargin - ps.rightMargin;
    const qreal colWidth = (width - (columns - 1) * ps.columnSpacing) / columns;
    const qreal bottom = size.height() - ps.bottomMargin;
    const qreal footerHeight = r.pageFooter.present() ? r.pageFooter.height : 0;
    // Flowing bands stop above the page footer's height on every page, including a last page where
    // the footer is not printed.
    const qreal flowBottom = bottom - footerHeight;
    constexpr qreal slack = 0.01; // heights summed from decimals must not spill a band

    // Group ranges: for every row and level, the rows of its group.
    const int levels = int(r.groups.size());
    // Row r of level g maps to the first and last rows of its group. A level breaks whenever its
    // field or any outer level's field changes, so inner groups end with outer ones. Values x, x,
    // y give {0,1}, {0,1}, {2,2}.
    QList<QList<QPair<int, int>>> groupOf(levels);
    for (int g = 0; g < levels; ++g) {
        QList<QPair<int, int>>& ranges = groupOf[g];
        ranges.resize(rows);
        int start = 0;
        // The loop runs one past the last row so that the final group gets closed.
        for (int row = 0; row <= rows; ++row) {
            bool brk = row == rows;
            if (!brk && row > 0) {
                for (int outer = 0; outer <= g && !brk; ++outer)
                    brk = r.data->value(row, r.groups[outer].field) != r.data->value(row - 1, r.groups[outer].field);
            }
            if (brk && row > 0) {
                for (int k = start; k < row; ++k)
                    ranges[k] = {start, row - 1};
                start = row;
            }
        }
    }

    // y is the next free position, columnTop the top of the flow area under the headers, and
    // pageMaxY the lowest point reached in any column, which the summary uses.
    PageLayout cur;
    int column = 0;
    qreal columnTop = 0, y = 0, pageMaxY = 0;
    bool columnHasFlow = false, pageHasFlow = false;

    auto add = [&](BandKind kind, int group, int row, int first, int last, QPointF pos, qreal w) {
        cur.bands.append(BandPlacement{kind, group, row, first, last, pos, w});
    };
    auto columnX = [&](int c) { return left + c * (colWidth + ps.columnSpacing); };

    auto startPage = [&] {
        cur = PageLayout();
        y = ps.topMargin;
        const bool first = m_pages.isEmpty();
        // The page header skips the first page unless pageHeaderOnFirstPage is set. The title
        // appears only on the first page and spans every row.
        if (r.pageHeader.present() && (!first || r.pageHeaderOnFirstPage)) {
            add(BandKind::PageHeader, -1, -1, 0, -1, QPointF(left, y), width);
            y += r.pageHeader.height;
        }
        if (first && r.title.present()) {
            add(BandKind::Title, -1, rows > 0 ? 0 : -1, 0, rows - 1, QPointF(left, y), width);
            y += r.title.height;
        }
        if (r.columnHeader.present()) {
            for (int c = 0; c < columns; ++c)
                add(BandKind::ColumnHeader, -1, -1, 0, -1, QPointF(columnX(c), y), colWidth);
            y += r.columnHeader.height;
        }
        columnTop = y;
        pageMaxY = y;
        column = 0;
        columnHasFlow = pageHasFlow = false;
    };
    // The page footer is left off the last page unless pageFooterOnLastPage is set.
    auto closePage = [&](bool last) {
        if (r.pageFooter.present() && (!last || r.pageFooterOnLastPage))
            add(BandKind::PageFooter, -1, -1, 0, -1, QPointF(left, bottom - footerHeight), width);
        // Page bands show the page's first record and count the page's records.
        for (BandPlacement& b : cur.bands) {
            if (b.kind == BandKind::PageHeader || b.kind == BandKind::ColumnHeader || b.kind == BandKind::PageFooter) {
                // Headers show the page's first record and the footer its last. firstRow falls
                // back to 0 when the page has no records.
                b.row = b.kind == BandKind::PageFooter ? cur.lastRecord : cur.firstRecord;
                b.firstRow = cur.firstRecord < 0 ? 0 : cur.firstRecord;
                b.lastRow = cur.lastRecord;
            }
        }
        m_pages.append(cur);
    };
    auto newPage = [&] {
        closePage(false);
        startPage();
    };
    auto nextColumn = [&] {
        // Moving past the last column starts a new page.
        if (++column >= columns)
            newPage();
        else
            y = columnTop;
        columnHasFlow = false;
    };
    // `keepWith`: the height of what must follow on the same column (a group header's record).
    auto flow = [&](BandKind kind, int group, const Band& band, int row, int first, int last, bool forceNewPage,
                    qreal keepWith = 0) {
        if (!band.present())
            return;
        // A forced break happens only on a page that already has flowed bands, so the first record
        // never leaves a blank page.
        if (forceNewPage && pageHasFlow)
            newPage();
        // A band taller than an empty column prints there anyway, cut at the page's edge.
        while (columnHasFlow && y + band.height + keepWith > flowBottom + slack)
            nextColumn();
        add(kind, group, row, first, last, QPointF(columnX(column), y), colWidth);
        y += band.height;
        pageMaxY = qMax(pageMaxY, y);
        columnHasFlow = pageHasFlow = true;
        // Only detail bands count as the page's records.
        if (kind == BandKind::Detail) {
            if (cur.firstRecord < 0)
                cur.firstRecord = row;
            cur.lastRecord = row;
        }
    };

    startPage();
    for (int row = 0; row < rows; ++row) {
        bool pageBroken = false;
        for (int g = 0; g < levels; ++g) {
            const auto range = groupOf[g][row];
            if (range.first != row)
                continue;
            // The space a header must leave below itself: detail 50 plus an inner header of 40
            // starting on the same row means the outer header needs its own height plus 90.
            qreal following = r.detail.present() ? r.detail.height : 0;
            for (int inner = g + 1; inner < levels; ++inner)
                if (groupOf[inner][row].first == row && r.groups[inner].header.present())
                    following += r.groups[inner].header.height;
            // A record that starts a new page takes its group headers along.
            flow(BandKind::GroupHeader, g, r.groups[g].header, row, range.first, range.second,
                 r.detail.newPage && !pageBroken, following);
            // The first present header takes the page break for its record; the later headers and
            // the detail then don't break again.
            pageBroken = pageBroken || r.groups[g].header.present();
        }
        flow(BandKind::Detail, -1, r.detail, row, 0, row, r.detail.newPage && !pageBroken);
        // Footers close from the innermost group outward.
        for (int g = levels - 1; g >= 0; --g) {
            const auto range = groupOf[g][row];
            if (range.second == row)
                flow(BandKind::GroupFooter, g, r.groups[g].footer, row, range.first, range.second, false);
        }
    }
    if (r.summary.present()) {
        // With several columns the summary goes below the lowest column. It spans the full width
        // and moves to a new page when it does not fit, unless the page is still empty.
        qreal top = columns > 1 ? pageMaxY : y;
        if (pageHasFlow && top + r.summary.height > flowBottom + slack) {
            newPage();
            top = y;
        }
        add(BandKind::Summary, -1, rows - 1, 0, rows - 1, QPointF(left, top), width);
    }
    // Marks the last page, which decides whether the footer is printed on it.
    closePage(true);
}

// ---- values ----

QVariant ReportRenderer::fieldValue(const QString& field, const QString& source, int row) const
{
    // A named source always answers from its first row; the row argument is ignored.
    if (!source.isEmpty()) {
        const auto src = m_report.sources.value(source);
        return src && src->rowCount() > 0 ? src->value(0, field) : QVariant();
    }
    const auto& data = m_report.data;
    // A row outside the data yields an empty value.
    if (!data || row < 0 || row >= data->rowCount())
        return {};
    return data->value(row, field);
}

double ReportRenderer::sum(const QString& field, int first, int last) const
{
    const auto& data = m_report.data;
    if (!data || last < first)
        return 0;
    // Prefix sums are built once per field and reused for any range. Values 2, 3 and 5 give 0, 2,
    // 5, 10, so rows 1..2 sum to 10 - 2 = 8.
    std::lock_guard lock(m_cacheMutex);
    // The cache key is the lower-cased field name; operator[] adds an empty list the first time a
    // field is asked for.
    QList<double>& prefix = m_prefixSums[field.toLower()];
    if (prefix.isEmpty()) {
        const int rows = data->rowCount();
        prefix.resize(rows + 1);
        double running = 0;
        prefix[0] = 0;
        for (int row = 0; row < rows; ++row) {
            running += data->value(row, field).toDouble(); // empty counts as 0
            prefix[row + 1] = running;
        }
    }
    // The range is clamped to existing rows, and a range that ends up empty sums to 0.
    first = qBound(0, first, int(prefix.size()) - 1);
    last = qBound(-1, last, int(prefix.size()) - 2);
    return last < first ? 0 : prefix[last + 1] - prefix[first];
}

QVariant ReportRenderer::evaluate(const QString& expression, const BandPlacement& placement, int page) const
{
    static const QString sumPrefix = QStringLiteral("SUM(");
    const QString e = expression.trimmed();
    // The fast path applies only when the whole expression is one SUM call, with its only ")" at
    // the end. "SUM(a)+SUM(b)" goes to the parser instead.
    if (e.startsWith(sumPrefix, Qt::CaseInsensitive) && e.endsWith(QLatin1Char(')'))
        && e.indexOf(QLatin1Char(')')) == e.size() - 1) {
        QString arg = e.mid(4, e.size() - 5).trimmed();
        arg = arg.mid(arg.lastIndexOf(QLatin1Char('.')) + 1);
        const double v = sum(arg, placement.firstRow, placement.lastRow);
        if (std::floor(v) == v && std::fabs(v) < 9e15)
            return QVariant(qint64(v));
        // Non-whole sums are rounded to nine decimals to drop the noise of adding doubles, so 0.1
        // + 0.2 becomes 0.3.
        return QVariant(std::round(v * 1e9) / 1e9);
    }
    return ExpressionParser(e, *this, placement, page).parse();
}

QString ReportRenderer::itemText(const Item& item, const BandPlacement& placement, int page) const
{
    // Labels print verbatim. Field and expression values go through formatValue with the item's
    // mask and cents flag, and other kinds have no text.
    switch (item.kind) {
    case ItemKind::Label:
        return item.text;
    case ItemKind::Field: {
        const QVariant v = fieldValue(item.field, item.source, placement.row);
        return formatValue(v, item.format, item.cents);
    }
    case ItemKind::Expression:
        return formatValue(evaluate(item.text, placement, page), item.format, item.cents);
    default:
        return {};
    }
}

QImage ReportRenderer::imageOf(const Item& item) const
{
    // An embedded image wins; with no file either, the null embedded image is returned.
    if (!item.image.isNull() || item.imageFile.isEmpty())
        return item.image;
    // One mutex guards both caches, the files here and the prefix sums.
    std::lock_guard lock(m_cacheMutex);
    auto it = m_files.constFind(item.imageFile);
    if (it != m_files.constEnd())
        return it.value();
    const QImage img = readPicture(item.imageFile); // a file that cannot be read prints nothing, once looked for
    m_files.insert(item.imageFile, img);
    return img;
}

// ---- painting ----

void ReportRenderer::drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text) const
{
    m_texts.draw(painter, rect, flags, text);
}

void ReportRenderer::paintPage(int index, QPainter& p, const QRectF& target) const
{
    // An index outside the pages paints nothing.
    if (index < 0 || index >= m_pages.size())
        return;
    const QSizeF size = pageSize();
    p.save();
    p.translate(target.topLeft());
    // Maps page units onto the target rectangle, so screen, image and PDF output share one drawing
    // path. The clip keeps bands cut at the page edge from spilling out.
    p.scale(target.width() / size.width(), target.height() / size.height());
    p.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const BandPlacement& pl : m_pages.at(index).bands) {
        // Bands that belong to no group carry -1, which is clamped to 0 for the lookup.
        const Band& band = m_report.band(pl.kind, qMax(0, pl.group));
        // The hook changes a per-row copy, so its edits never carry over to later rows. A copy it
        // hides is skipped.
        if (band.beforePrint) {
            Band copy = band;
            copy.beforePrint(copy, pl.row);
            if (copy.visible)
                paintBand(p, copy, pl, index);
        } else {
            paintBand(p, band, pl, index);
        }
    }
    p.restore();
}

QImage ReportRenderer::renderPage(int index, qreal dpi) const
{
    const QSizeF size = pageSize();
    // Page units are tenths of a millimetre, 254 to the inch. A width of 2100 at 96 dpi gives 2100
    // / 254 × 96 = 793.7, so 794 pixels.
    QImage img(qMax(1, qRound(size.width() / 254.0 * dpi)), qMax(1, qRound(size.height() / 254.0 * dpi)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(index, p, QRectF(img.rect()));
    return img;
}

QString ReportRenderer::pageText(int index) const
{
    // Picks the same visible bands as paintPage and yields their text instead of drawing it.
    if (index < 0 || index >= m_pages.size())
        return {};
    QStringList lines;
    for (const BandPlacement& pl : m_pages.at(index).bands) {
        const Band& band = m_report.band(pl.kind, qMax(0, pl.group));
        if (band.beforePrint) {
            Band copy = band;
            copy.beforePrint(copy, pl.row);
            if (copy.visible)
                bandText(lines, copy, pl, index);
        } else {
            bandText(lines, band, pl, index);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void ReportRenderer::bandText(QStringList& lines, const Band& band, const BandPlacement& pl, int page) const
{
    struct Piece {
        QRectF box;
        QString text;
    };
    QList<Piece> pieces;
    for (const Item& item : band.items) {
        if (!item.visible)
            continue;
        QString text;
        // Rich text contributes only its plain text.
        if (item.kind == ItemKind::RichText) {
            QTextDocument doc;
            doc.setHtml(item.text);
            text = doc.toPlainText();
        } else {
            text = itemText(item, pl, page);
        }
        // Whitespace is collapsed, and items left empty add nothing.
        text = text.simplified();
        if (!text.isEmpty())
            pieces.append({item.rect, text});
    }
    // Down the band, and left to right among the pieces that share a line: a piece whose top
    // is above the middle of the line's first piece stands beside it.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.box.top() < b.box.top(); });
    for (qsizetype i = 0; i < pieces.size();) {
        qsizetype end = i + 1;
        // Tops of 0, 30 and 80 where the first piece's middle is 50: the pieces at 0 and 30 share
        // a line, and 80 starts the next.
        while (end < pieces.size() && pieces.at(end).box.top() < pieces.at(i).box.center().y())
            ++end;
        QList<Piece> line = pieces.mid(i, end - i);
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.box.left() < b.box.left(); });
        QStringList words;
        for (const Piece& p : line)
            words << p.text;
        lines << words.join(QLatin1Char(' '));
        i = end;
    }
}

void ReportRenderer::paintBand(QPainter& p, const Band& band, const BandPlacement& pl, int page) const
{
    const QRectF bandRect(pl.pos, QSizeF(pl.width, band.height));
    // The background fills the whole band width. Item rectangles are relative to the band's
    // position.
    if (band.background.isValid())
        p.fillRect(bandRect, band.background);
    if (band.clip) {
        p.save();
        p.setClipRect(bandRect, Qt::IntersectClip);
    }
    for (const Item& item : band.items) {
        if (item.visible)
            paintItem(p, item, item.rect.translated(pl.pos), pl, page);
    }
    if (band.clip)
        p.restore();
}

void ReportRenderer::paintItem(QPainter& p, const Item& item, const QRectF& box, const BandPlacement& pl, int page) const
{
    const QPen pen(item.penColor, item.penWidth, item.penStyle);
    // Inset by half the pen width so the stroke stays inside the box.
    const qreal half = item.penWidth / 2;
    switch (item.kind) {
    case ItemKind::Label:
    case ItemKind::Field:
    case ItemKind::Expression: {
        if (item.background.isValid())
            p.fillRect(box, item.background);
        if (item.frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(half, half, -half, -half));
        }
        const QString text = itemText(item, pl, page);
        if (text.isEmpty())
            return;
        p.save();
        p.setFont(layoutFont(item.font));
        p.setPen(item.color);
        // Text is drawn in hundredths of a millimetre to match layoutFont. A box of 100 × 50
        // tenths becomes 1000 × 500 before the painter scales back down.
        p.scale(1 / TextScale, 1 / TextScale);
        const QRectF r(box.topLeft() * TextScale, box.size() * TextScale);
        drawText(p, r, int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0), text);
        p.restore();
        return;
    }
    case ItemKind::Image: {
        const QImage img = imageOf(item);
        if (img.isNull())
            return;
        if (item.fit == ImageFit::Stretch) {
            p.drawImage(box, img);
            return;
        }
        // The image keeps its px96 size, centred on the box and clipped to it.
        const QSizeF natural(px96(img.width()), px96(img.height()));
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
        p.drawImage(QRectF(box.center() - QPointF(natural.width() / 2, natural.height() / 2), natural), img);
        p.restore();
        return;
    }
    case ItemKind::Shape: {
        p.setPen(item.penWidth > 0 ? pen : QPen(Qt::NoPen));
        p.setBrush(item.brush.isValid() ? QBrush(item.brush) : QBrush(Qt::NoBrush));
        const QRectF r = box.adjusted(half, half, -half, -half);
        switch (item.shape) {
        case ShapeKind::Rectangle:
            p.drawRect(r);
            break;
        case ShapeKind::RoundedRectangle: {
            // With no radius set, corners round at a quarter of the shorter side.
            const qreal radius = item.radius > 0 ? item.radius : qMin(r.width(), r.height()) / 4;
            p.drawRoundedRect(r, radius, radius);
            break;
        }
        case ShapeKind::Ellipse:
            p.drawEllipse(r);
            break;
        case ShapeKind::HorizontalLine:
            // Lines run through the box's centre with no inset.
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            break;
        case ShapeKind::VerticalLine:
            p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
            break;
        }
        return;
    }
    case ItemKind::RichText: {
        if (item.background.isValid())
            p.fillRect(box, item.background);
        QTextDocument doc;
        // Point sizes in the HTML are measured against the 2540-dpi device, so they come out in
        // hundredths of a millimetre. The text width is given in the same unit.
        doc.documentLayout()->setPaintDevice(layoutDevice());
        doc.setDefaultFont(item.font);
        doc.setDocumentMargin(0);
        doc.setTextWidth(box.width() * TextScale);
        doc.setHtml(item.text);
        p.save();
        p.translate(box.topLeft());
        p.scale(1 / TextScale, 1 / TextScale);
        doc.drawContents(&p, QRectF(QPointF(0, 0), box.size() * TextScale));
        p.restore();
        return;
    }
    case ItemKind::Custom: {
        if (!item.paint)
            return;
        // The custom painter runs between save and restore, so whatever it changes on the painter
        // does not reach later items.
        p.save();
        ItemContext ctx{pl.row, page, this};
        item.paint(p, box, ctx);
        p.restore();
        return;
    }
    }
}

} // namespace orb::report
