#pragma once
// Paginates a report once, from band heights alone, and paints any page on demand on any
// QPainter: the preview, a printer and PDF files all go through paintPage().

#include "platform/report/report.h"
#include "platform/report/textlayouts.h"

#include <QPointF>
#include <QRectF>
#include <mutex>

namespace orb::report {

// Where one band prints on a page.
struct BandPlacement {
    BandKind kind = BandKind::Detail;
    int group = -1;           // GroupHeader / GroupFooter: index into Report::groups
    int row = -1;             // the record the band's fields show (-1: none)
    int firstRow = 0;         // COUNT and SUM cover rows firstRow..lastRow
    int lastRow = -1;
    QPointF pos;              // top left on the page, tenths of a millimetre
    qreal width = 0;
};

struct PageLayout {
    QList<BandPlacement> bands;
    int firstRecord = -1;     // rows of the Detail bands on the page (-1: none)
    int lastRecord = -1;
    int records() const { return firstRecord < 0 ? 0 : lastRecord - firstRecord + 1; }
};

class ReportRenderer {
public:
    explicit ReportRenderer(Report report);
    ReportRenderer(const ReportRenderer&) = delete;
    ReportRenderer& operator=(const ReportRenderer&) = delete;

    const Report& report() const { return m_report; }
    int pageCount() const { return int(m_pages.size()); }
    const PageLayout& page(int index) const { return m_pages.at(index); }
    QSizeF pageSize() const { return m_report.page.size(); } // tenths of a millimetre

    // Paints page `index` (0-based) into `target`, a rect in the painter's current coordinates
    // (device pixels of a printer or PDF writer, pixels of an image). Paints no page background.
    void paintPage(int index, QPainter& painter, const QRectF& target) const;
    // The page on white at `dpi` dots per inch.
    QImage renderPage(int index, qreal dpi) const;
    // The words page `index` prints, as a reader goes down it: one line for the texts of a band
    // that stand side by side, left to right. Pictures, shapes and barcodes print no words.
    QString pageText(int index) const;

    // Text as QPainter::drawText(rect, flags, text) prints it, laid out once for all the pages
    // that repeat it (see TextLayouts).
    void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text) const;

    // Values as items see them.
    QVariant fieldValue(const QString& field, const QString& source, int row) const;
    QVariant evaluate(const QString& expression, const BandPlacement& placement, int page) const;

private:
    void paginate();
    void paintBand(QPainter& p, const Band& band, const BandPlacement& placement, int page) const;
    void paintItem(QPainter& p, const Item& item, const QRectF& box, const BandPlacement& placement, int page) const;
    void bandText(QStringList& lines, const Band& band, const BandPlacement& placement, int page) const;
    QString itemText(const Item& item, const BandPlacement& placement, int page) const;
    QImage imageOf(const Item& item) const;
    double sum(const QString& field, int first, int last) const;

    Report m_report;
    QList<PageLayout> m_pages;
    // Filled lazily while painting; painting is const, the caches are not.
    mutable std::mutex m_cacheMutex;
    mutable QHash<QString, QList<double>> m_prefixSums;   // lower-case field -> running sums
    mutable QHash<QString, QImage> m_files;
    mutable TextLayouts m_texts;
};

// Makes the families the layouts name ("Arial", "Times New Roman", "Courier New",
// "Bookman Old Style") print with the metric-compatible fonts installed. Idempotent.
void installFontSubstitutions();

} // namespace orb::report
