/*
 * Checks the report engine end to end: ReportRenderer's pagination, column flow and band placement
 * for given page and band sizes, its evaluation of COUNT, SUM, PAGENUMBER and RECNO at group
 * footers, summaries and page footers, formatValue's masks for numbers, money, dates and times,
 * formatCents against formatMoney, repeatable page rendering, writePdf stopped from its progress
 * callback, and the TextLayouts cache against QPainter::drawText. Report sizes are in tenths of a
 * millimetre, so an A4 page is 2970 high. The text-layout cases draw the same text once through
 * QPainter and once through kept layouts, both into a PDF and onto a picture, and compare the
 * results byte for byte.
 */
#include "platform/report/format.h"
#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "platform/report/textlayouts.h"
#include "reportdata.h"
#include "platform/text/money.h"
#include "testsupport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::report;
using orb::test::numberedRows;
using orb::test::sales;

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void pagination_data();
    void pagination();
    void columnsFillDownFirst();
    void summaryMovesToNewPageWhenFull();
    void format_data();
    void format();
    void moneyMaskMatchesFormatMoney();
    void groupsCountsSumsAndPageNumbers();
    void renderingIsStable();
    void stoppedPdfLeavesNoFile_data();
    void stoppedPdfLeavesNoFile();
    void keptTextLayoutsPrintAsQPainter_data();
    void keptTextLayoutsPrintAsQPainter();
    void keptTextLayoutsAreBounded();
};

void TestReport::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("paper");        // 4 = A4, 5 = A5
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<qreal>("margin");      // top and bottom
    QTest::addColumn<qreal>("header");      // page header height
    QTest::addColumn<qreal>("footer");      // page footer height
    QTest::addColumn<qreal>("detail");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("newPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("perFirstPage");
    QTest::addColumn<int>("onLastPage");

    // A ready-made card: header 26.2 mm and a 255.9 mm card on A4, top margin 5 mm.
    QTest::newRow("one card per A4 sheet") << 12 << 4 << false << 50.0 << 262.0 << 0.0 << 2559.0 << 1 << false << 12 << 1 << 1;
    // Tickets of 33.3 mm between 10 mm margins: eight to a page.
    QTest::newRow("eight tickets per page") << 50 << 4 << false << 100.0 << 0.0 << 0.0 << 333.0 << 1 << false << 7 << 8 << 2;
    // 297 fits ten times in A4's 2970 with no margins, so 20 rows fill exactly 2 pages of 10.
    QTest::newRow("bands fill the page exactly") << 20 << 4 << false << 0.0 << 0.0 << 0.0 << 297.0 << 1 << false << 2 << 10 << 10;
    // 2970 − 200 − 100 leaves 2670, room for 26 bands of 100; 60 rows give pages of 26, 26 and 8.
    QTest::newRow("header and footer take room") << 60 << 4 << false << 0.0 << 200.0 << 100.0 << 100.0 << 1 << false << 3 << 26 << 8;
    // Landscape A4 is 2100 high, so each 2098.15 card takes a whole column and two columns hold 2
    // a page: 5 rows make 3 pages.
    QTest::newRow("two A5 cards on landscape A4") << 5 << 4 << true << 0.0 << 0.0 << 0.0 << 2098.15 << 2 << false << 3 << 2 << 1;
    // After margins of 100 each column holds 2770 / 50 = 55 bands, 165 a page across three
    // columns, leaving 35 of the 200 for page 2.
    QTest::newRow("three columns") << 200 << 4 << false << 100.0 << 0.0 << 0.0 << 50.0 << 3 << false << 2 << 165 << 35;
    // A5 is 2100 high, room for 3 bands of 700: 10 rows make 4 pages, the last with 1.
    QTest::newRow("A5 page") << 10 << 5 << false << 0.0 << 0.0 << 0.0 << 700.0 << 1 << false << 4 << 3 << 1;
    QTest::newRow("new page for every record") << 3 << 4 << false << 0.0 << 0.0 << 0.0 << 500.0 << 1 << true << 3 << 1 << 1;
    // With no rows the renderer still yields one page, holding the header and no records.
    QTest::newRow("empty data prints one page") << 0 << 4 << false << 0.0 << 100.0 << 0.0 << 500.0 << 1 << false << 1 << 0 << 0;
    // 2968.62 is taller than A5's 2100, so each band gets a page to itself and the spill check
    // below skips it.
    QTest::newRow("band taller than the page") << 2 << 5 << false << 0.0 << 0.0 << 0.0 << 2968.62 << 1 << false << 2 << 1 << 1;
}

void TestReport::pagination()
{
    QFETCH(int, rows);
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(qreal, margin);
    QFETCH(qreal, header);
    QFETCH(qreal, footer);
    QFETCH(qreal, detail);
    QFETCH(int, columns);
    QFETCH(bool, newPage);
    QFETCH(int, pages);
    QFETCH(int, perFirstPage);
    QFETCH(int, onLastPage);

    Report r;
    r.page.paper = paper == 5 ? Paper::A5 : Paper::A4;
    r.page.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
    r.page.topMargin = r.page.bottomMargin = margin;
    r.page.columns = columns;
    r.pageHeader.height = header;
    r.pageFooter.height = footer;
    r.detail.height = detail;
    r.detail.newPage = newPage;
    r.data = numberedRows(rows);

    ReportRenderer renderer(r);
    QCOMPARE(renderer.pageCount(), pages);
    QCOMPARE(renderer.page(0).records(), perFirstPage);
    QCOMPARE(renderer.page(pages - 1).records(), onLastPage);
    int total = 0;
    for (int i = 0; i < pages; ++i) {
        const PageLayout& page = renderer.page(i);
        total += page.records();
        // Bands taller than the page are exempt; every other detail band must end above the bottom
        // margin and the footer, with 0.01 allowed for rounding.
        for (const BandPlacement& b : page.bands)
            if (b.kind == BandKind::Detail && detail <= renderer.pageSize().height())
                QVERIFY2(b.pos.y() + detail <= renderer.pageSize().height() - margin - footer + 0.01, "a band spills over the footer");
    }
    // Summing records over all pages shows no row was lost or printed twice.
    QCOMPARE(total, rows);
}

void TestReport::columnsFillDownFirst()
{
    Report r;
    r.page.columns = 2;
    r.page.columnSpacing = 100;
    r.columnHeader.height = 100;
    r.detail.height = 1000;
    r.data = numberedRows(3);
    ReportRenderer renderer(r);
    QCOMPARE(renderer.pageCount(), 1);

    QList<QPointF> details;
    int headers = 0;
    for (const BandPlacement& b : renderer.page(0).bands) {
        if (b.kind == BandKind::Detail)
            details << b.pos;
        headers += b.kind == BandKind::ColumnHeader;
    }
    QCOMPARE(headers, 2); // captions over every column
    // With the default page each column is (2100 − 100) / 2 = 1000 wide, so column 2 starts at
    // 1000 + 100; under the 100 header two bands of 1000 reach 2100, and a third would end at
    // 3100, past 2970, so it starts column 2.
    QCOMPARE(details, (QList<QPointF>{{0, 100}, {0, 1100}, {1100, 100}}));
}

void TestReport::summaryMovesToNewPageWhenFull()
{
    Report r;
    r.detail.height = 1000;
    r.summary.height = 200;
    r.pageFooter.height = 100;
    r.data = numberedRows(2); // 2000 of 2870 used: the summary fits
    QCOMPARE(ReportRenderer(r).pageCount(), 1);

    // 2000 + 200 fits in 2870, but 2000 + 900 = 2900 does not, so the summary opens page 2 at y 0
    // and the page footer still closes that page.
    r.summary.height = 900; // no longer fits under the records
    ReportRenderer renderer(r);
    QCOMPARE(renderer.pageCount(), 2);
    const auto& last = renderer.page(1).bands;
    QCOMPARE(last.first().kind, BandKind::Summary);
    QCOMPARE(last.first().pos.y(), 0.0);
    QCOMPARE(last.last().kind, BandKind::PageFooter);
}

void TestReport::format_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("cents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0# pads a unit") << QVariant(5) << "0#" << false << "05";
    QTest::newRow("0# keeps two digits") << QVariant(45) << "0#" << false << "45";
    QTest::newRow("00") << QVariant(7) << "00" << false << "07";
    QTest::newRow("000000 card number") << QVariant(12) << "000000" << false << "000012";
    QTest::newRow("000000 from text") << QVariant(QStringLiteral("12")) << "000000" << false << "000012";
    QTest::newRow("#000 seller code") << QVariant(7) << "#000" << false << "007";
    // With cents set the value is in cents: 123450 prints as 1.234,50, a dot grouping thousands
    // and a comma before the decimals.
    QTest::newRow("money") << QVariant(123450) << "R$ #,##0.00" << true << "R$ 1.234,50";
    QTest::newRow("money zero") << QVariant(0) << "R$ #,##0.00" << true << "R$ 0,00";
    QTest::newRow("money minus zero") << QVariant(-0.0) << "R$ #,##0.00" << true << "R$ 0,00";
    // -0.004 rounds to zero at two decimals and prints with no minus sign, like the -0.0 above.
    QTest::newRow("fraction rounding to minus zero") << QVariant(-0.004) << "R$ #,##0.00" << false << "R$ 0,00";
    QTest::newRow("money negative") << QVariant(-123450) << "R$ #,##0.00" << true << "R$ -1.234,50";
    QTest::newRow("money millions") << QVariant(qint64(123456789)) << "R$ #,##0.00" << true << "R$ 1.234.567,89";
    QTest::newRow("money without grouping") << QVariant(123456789) << "R$ ##0.00" << true << "R$ 1234567,89";
    QTest::newRow("money from text") << QVariant(QStringLiteral("5025")) << "R$ #,##0.00" << true << "R$ 50,25";
    // An empty mask with cents set falls back to the money form of the rows above.
    QTest::newRow("money without mask") << QVariant(123450) << "" << true << "R$ 1.234,50";
    QTest::newRow("grouping comma in front") << QVariant(1234.5) << ",#0.00" << false << "1.234,50";
    // 5 cents is 0.05, which rounds away from zero to 0,1 at one decimal, and -5 to -0,1.
    QTest::newRow("one decimal rounds half away") << QVariant(5) << "#,##0.0" << true << "0,1";
    QTest::newRow("one decimal negative") << QVariant(-5) << "#,##0.0" << true << "-0,1";
    QTest::newRow("float without mask") << QVariant(2.5) << "" << false << "2,5";
    // Text that is not a number passes through a number mask unchanged.
    QTest::newRow("text under a number mask") << QVariant(QStringLiteral("abc")) << "0#" << false << "abc";
    QTest::newRow("null prints nothing") << QVariant() << "R$ #,##0.00" << true << "";
    // In these masks mm is the month and nn, further down, the minutes.
    QTest::newRow("date dd/mm/yy") << QVariant(QDate(2026, 1, 5)) << "dd/mm/yy" << false << "05/01/26";
    QTest::newRow("date dd/mm/yyyy") << QVariant(QDate(2026, 1, 5)) << "dd/mm/yyyy" << false << "05/01/2026";
    // Text in ISO form is read as a date and, with no mask, printed as dd/mm/yy.
    QTest::newRow("ISO text is a date") << QVariant(QStringLiteral("2026-01-05")) << "" << false << "05/01/26";
    QTest::newRow("ISO text under a mask") << QVariant(QStringLiteral("2026-12-31")) << "dd/mm/yyyy" << false << "31/12/2026";
    QTest::newRow("time hh:nn") << QVariant(QTime(20, 5)) << "hh:nn" << false << "20:05";
    QTest::newRow("time as text") << QVariant(QStringLiteral("19:30")) << "hh:nn" << false << "19:30";
    // A time or date holding only its separators counts as blank and prints nothing, while a lone
    // colon with no mask prints as it is.
    QTest::newRow("blank time kept as a colon") << QVariant(QStringLiteral(":")) << "hh:nn" << false << "";
    QTest::newRow("blank masked date") << QVariant(QStringLiteral("  /  /    ")) << "dd/mm/yy" << false << "";
    QTest::newRow("colon without a mask stays") << QVariant(QStringLiteral(":")) << "" << false << ":";
    // mmmm gives the month's name in Portuguese and quoted text is copied as it stands.
    QTest::newRow("month name and literal") << QVariant(QDate(2026, 1, 5)) << "dd 'de' mmmm" << false << "05 de janeiro";
}

void TestReport::format()
{
    QFETCH(QVariant, value);
    QFETCH(QString, mask);
    QFETCH(bool, cents);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(value, mask, cents), expected);
}

// The amounts run through zero, one cent either side, the first whole real and a large negative
// that needs several groups.
void TestReport::moneyMaskMatchesFormatMoney()
{
    // Reports and windows must show the same amount the same way.
    for (qint64 cents : {0LL, 1LL, -1LL, 99LL, 100LL, 123450LL, -123450LL, 100000000LL, -99999999999LL})
        QCOMPARE(formatCents(cents, QStringLiteral("R$ #,##0.00")), orb::platform::formatMoney(cents));
}

void TestReport::groupsCountsSumsAndPageNumbers()
{
    Report r;
    r.data = sales();
    r.detail.height = 1300; // two records to a page
    Group g;
    g.field = QStringLiteral("Codvend");
    g.header.height = 50;
    g.footer.height = 50;
    r.groups << g;
    r.summary.height = 50;
    r.pageFooter.height = 50;
    ReportRenderer renderer(r);

    // Ana's two hand-outs with her header and footer do not fit with Bruno's on page 1, and
    // Bruno's header goes with his record to page 2.
    QCOMPARE(renderer.pageCount(), 2);
    // Two records of 1300 with a group header and footer of 50 take 2700 of the 2920 above the
    // page footer, so the next header and its record need 1350 and move together to page 2.
    QCOMPARE(renderer.page(1).bands.first().kind, BandKind::GroupHeader);
    QList<BandPlacement> footers, summaries, pageFooters;
    for (int p = 0; p < renderer.pageCount(); ++p)
        for (const BandPlacement& b : renderer.page(p).bands) {
            if (b.kind == BandKind::GroupFooter)
                footers << b;
            if (b.kind == BandKind::Summary)
                summaries << b;
            if (b.kind == BandKind::PageFooter)
                pageFooters << b;
        }
    QCOMPARE(footers.size(), 2);
    // evaluate takes the expression, a band placement and the index of the page that holds it; at
    // a group footer the aggregates cover that group's records only.
    QCOMPARE(renderer.evaluate("COUNT", footers[0], 0).toInt(), 2);
    // A table-qualified field name sums the same column as the bare name.
    QCOMPARE(renderer.evaluate("SUM(QRY_Vend.Total_vend)", footers[0], 0).toInt(), 50);
    QCOMPARE(renderer.evaluate("SUM(Comis_paga)", footers[0], 0).toLongLong(), 2000);
    QCOMPARE(renderer.evaluate("COUNT", footers[1], 1).toInt(), 1); // sums start again per seller
    QCOMPARE(renderer.evaluate("SUM(Total_vend)", footers[1], 1).toInt(), 5);
    QCOMPARE(summaries.size(), 1);
    // The summary sums over all 3 records of the report, not over the last group.
    QCOMPARE(renderer.evaluate("SUM(Comis_paga)", summaries[0], 1).toLongLong(), 125450);
    QCOMPARE(renderer.evaluate("COUNT", summaries[0], 1).toInt(), 3);
    // Balance as the cash report writes it: income minus expenses, negative when expenses are higher.
    QCOMPARE(renderer.evaluate("SUM(Total_vend) - SUM(Comis_paga)", summaries[0], 1).toLongLong(), 55 - 125450);
    // 55 − 125450 = −125395 cents, printed with the money mask as R$ -1.253,95.
    QCOMPARE(formatValue(renderer.evaluate("SUM(Total_vend)-SUM(Comis_paga)", summaries[0], 1), "R$ #,##0.00", true),
             QStringLiteral("R$ -1.253,95"));
    QCOMPARE(pageFooters.size(), 2);
    // Both pages get a page footer, and PAGENUMBER counts pages from 1.
    QCOMPARE(renderer.evaluate("PAGENUMBER", pageFooters[1], 1).toInt(), 2);
    // RECNO counts records from 1 across groups, so the second group's footer sees record 3.
    QCOMPARE(renderer.evaluate("RECNO", footers[1], 1).toInt(), 3);
}

void TestReport::renderingIsStable()
{
    Report r;
    r.page.paper = Paper::A5;
    r.data = numberedRows(40);
    r.detail.height = mm(20);
    r.detail.add(field(mmRect(5, 2, 30, 8), "n", "000000", font("Arial", 14, true)));
    r.detail.add(shape(mmRect(0, 0, 140, 19), ShapeKind::RoundedRectangle));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    r.detail.add(image(mmRect(100, 2, 30, 15), picture));
    Item stamp = label(mmRect(50, 2, 30, 8), {});
    stamp.name = "stamp";
    r.detail.add(stamp);
    // beforePrint edits the band per row, so a page renders the same only if edits made for rows
    // drawn earlier do not carry over.
    r.detail.beforePrint = [](Band& band, int row) { band.item("stamp")->text = row % 2 ? "ímpar" : "par"; };
    r.pageFooter.height = mm(10);
    r.pageFooter.add(expression(mmRect(5, 0, 30, 8), "PAGENUMBER"));
    ReportRenderer renderer(r);
    QVERIFY(renderer.pageCount() > 2);

    const QImage first = renderer.renderPage(1, 72);
    renderer.renderPage(2, 72); // other pages between must not leak into page 2
    renderer.renderPage(0, 72);
    // QImage comparison is pixel by pixel, so page 1 must come out identical after pages 2 and 0
    // were drawn.
    QCOMPARE(renderer.renderPage(1, 72), first);
    // Page 2 has other rows and another page number, so it must differ.
    QVERIFY(renderer.renderPage(2, 72) != first);
}

void TestReport::stoppedPdfLeavesNoFile_data()
{
    QTest::addColumn<int>("stopAt");       // the page after which the progress says stop; 0: never
    QTest::addColumn<bool>("olderFile");   // a file of that name is there before
    QTest::newRow("stopped after the first page") << 1 << false;
    QTest::newRow("stopped midway over an older file") << 12 << true;
    QTest::newRow("written whole") << 0 << true;
}

void TestReport::stoppedPdfLeavesNoFile()
{
    QFETCH(int, stopAt);
    QFETCH(bool, olderFile);
    Report r;
    r.data = numberedRows(30);
    r.detail.height = mm(297);
    r.detail.add(field(mmRect(10, 10, 50, 10), "n", "000000", font("Arial", 20)));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cartelas.pdf"));
    const QByteArray older("an earlier PDF");
    if (olderFile) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
    QList<int> told;
    QString error = QStringLiteral("not cleared");
    // The callback gets pages done and the total and returns false to stop; done counts from 1, as
    // the checks below expect, so a stopAt of 0 never stops.
    const bool written = writePdf(r, file, &error, [&](int done, int total) {
        told << done;
        return total == 30 && done != stopAt;
    });
    // A stop is not an error: the message is cleared either way.
    QVERIFY(error.isEmpty());
    QCOMPARE(written, stopAt == 0);
    // Stopping after page n means n calls; a whole run reports each of the 30 pages.
    QCOMPARE(told.size(), stopAt == 0 ? 30 : stopAt);
    QCOMPARE(told.last(), told.size());
    // Nothing but the finished file (or the older one) is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (olderFile || written ? QStringList{"cartelas.pdf"} : QStringList()));
    if (written) {
        QCOMPARE(orb::test::pdfPages(file, false).size(), 30);
    } else if (olderFile) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), older);
    }
}

namespace {

// The text drawn three times, at two places, the way the renderer sets up a PDF page: either by
// QPainter itself or through kept layouts. `image`: on a picture instead, as the preview draws.
using DrawText = std::function<void(QPainter&, const QRectF&, int, const QString&)>;

void paintTexts(QPainter& p, qreal scale, const QFont& font, const QRectF& box, int flags, const QString& text,
                const DrawText& draw)
{
    p.scale(scale, scale);
    p.scale(0.1, 0.1); // hundredths of a millimetre, as items lay out text
    p.setFont(font);
    p.setPen(Qt::black);
    draw(p, box, flags, text);
    // The second draw sits at a fractional offset and the third repeats the first, so a kept
    // layout is reused both at a new place and at its first one.
    draw(p, box.translated(1234.5, 3210.25), flags, text);
    draw(p, box, flags, text);
}

// Every stream of a PDF made in memory, uncompressed, in order: the pages' content and the fonts.
QList<QByteArray> pdfStreams(const QFont& font, const QRectF& box, int flags, const QString& text, const DrawText& draw)
{
    QByteArray pdf;
    {
        // The writer and painter live in this block so the PDF is finished in the buffer before it
        // is parsed.
        QBuffer out(&pdf);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setResolution(600);
        QPainter p(&writer);
        // At 600 dpi a millimetre is 600 / 25.4 ≈ 23.6 pixels, and 2.36 × 0.1 = 0.236 pixels per
        // unit, so one unit is a hundredth of a millimetre.
        paintTexts(p, 2.36, font, box, flags, text, draw);
    }
    QList<QByteArray> streams;
    const QByteArray start("/Filter /FlateDecode\n>>\nstream\n");
    // Each FlateDecode stream is cut out between its header and the endstream that follows it.
    for (qsizetype at = pdf.indexOf(start); at >= 0; at = pdf.indexOf(start, at)) {
        at += start.size();
        const qsizetype end = pdf.indexOf("\nendstream", at);
        // qUncompress expects four bytes giving the output's size before the zlib data, so a fixed
        // size is put in front of each stream.
        streams << qUncompress(QByteArray("\x00\x10\x00\x00", 4) + pdf.mid(at, end - at));
    }
    return streams;
}

QImage pictureOf(const QFont& font, const QRectF& box, int flags, const QString& text, const DrawText& draw)
{
    QImage img(1240, 1754, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // 0.59 × 0.1 = 0.059 pixels per unit is 5.9 per millimetre, about 150 dpi, at which 1240 ×
    // 1754 covers an A4 page.
    paintTexts(p, 0.59, font, box, flags, text, draw);
    return img;
}

QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    // A pixel size, unlike a point size, does not depend on the device's resolution, so the PDF
    // and the picture get the same font size in painter units.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

void TestReport::keptTextLayoutsPrintAsQPainter_data()
{
    installFontSubstitutions();
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    const QString longText = QStringLiteral("Bingo beneficente da paróquia com prêmios em dinheiro e brindes para toda a família");
    const QFont arial = pixelFont("Arial", 423), bold = pixelFont("Arial", 635, true);
    QTest::newRow("number centred in its cell") << arial << QRectF(1000.3, 2000.7, 1100, 700) << int(Qt::AlignCenter) << "07";
    QTest::newRow("caption at the top left") << bold << QRectF(512.25, 300.5, 4000, 800) << int(Qt::AlignLeft | Qt::AlignTop)
                                             << "Cartela Nº";
    QTest::newRow("right and bottom, trailing blanks") << arial << QRectF(300, 400, 5000, 900)
                                                       << int(Qt::AlignRight | Qt::AlignBottom) << "PRÊMIO  ";
    QTest::newRow("no alignment given") << pixelFont("Times New Roman", 388) << QRectF(3.1, 7.9, 5000, 2000) << 0
                                        << "R$ 1.253,95";
    QTest::newRow("wrapped over lines, centred") << pixelFont("Times New Roman", 388) << QRectF(200, 200, 9000, 3000)
                                                 << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap) << longText;
    QTest::newRow("wrapped past the box, cut") << arial << QRectF(200, 200, 6000, 1000)
                                               << int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap) << longText;
    QTest::newRow("one line wider than the box, cut") << bold << QRectF(100, 100, 3000, 800)
                                                      << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine) << longText;
    QTest::newRow("one line that may spill") << arial << QRectF(100, 100, 3000, 300)
                                             << int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip) << longText;
    QTest::newRow("synthetic bold") << pixelFont("Bookman Old Style", 494, true) << QRectF(786.2, 205.5, 3298, 144)
                                    << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine) << "BINGO DA PARÓQUIA";
    QTest::newRow("line break, left to QPainter") << arial << QRectF(100, 100, 6000, 3000) << int(Qt::AlignLeft)
                                                  << "COMPRADOR:\nENDEREÇO:";
}

void TestReport::keptTextLayoutsPrintAsQPainter()
{
    QFETCH(QFont, font);
    QFETCH(QRectF, box);
    QFETCH(int, flags);
    QFETCH(QString, text);
    const DrawText byQPainter = [](QPainter& p, const QRectF& r, int f, const QString& t) { p.drawText(r, f, t); };
    TextLayouts kept;
    const DrawText byKept = [&kept](QPainter& p, const QRectF& r, int f, const QString& t) { kept.draw(p, r, f, t); };

    const QList<QByteArray> expected = pdfStreams(font, box, flags, text, byQPainter);
    // At least the page's content stream and one font stream must be found, or the comparison
    // below would prove nothing.
    QVERIFY(expected.size() >= 2); // the page and a font
    // The content streams and the embedded fonts must match byte for byte, not only look alike.
    QCOMPARE(pdfStreams(font, box, flags, text, byKept), expected);
    QCOMPARE(pictureOf(font, box, flags, text, byKept), pictureOf(font, box, flags, text, byQPainter));
}

void TestReport::keptTextLayoutsAreBounded()
{
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    TextLayouts kept;
    const QRectF box(0, 0, 50, 20);
    // Drawing the same three texts twice must add layouts only the first time.
    for (int twice = 0; twice < 2; ++twice)
        for (const char* t : {"07", "75", "Cartela Nº"})
            kept.draw(p, box, Qt::AlignCenter, QString::fromUtf8(t));
    QCOMPARE(kept.kept(), 3);
    kept.draw(p, box.adjusted(0, 0, 1, 0), Qt::AlignCenter, QStringLiteral("07")); // another box is another layout
    // Other flags also make another layout, bringing the count to 5.
    kept.draw(p, box, Qt::AlignLeft, QStringLiteral("07"));
    QCOMPARE(kept.kept(), 5);
    // MaxKept new texts push the cache past its limit; it must still keep some and never more than
    // MaxKept.
    for (int n = 0; n < TextLayouts::MaxKept; ++n)
        kept.draw(p, box, Qt::AlignCenter, QString::number(1000 + n));
    QVERIFY(kept.kept() > 0);
    QVERIFY(kept.kept() <= TextLayouts::MaxKept);
}

// Text layout and font rendering need a QGuiApplication, which QTEST_MAIN creates, unlike the
// GUI-less main of the other tests.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
