// The barcode encoders: check digits, symbol values, module counts and widths, the drawing,
// and what a reader makes of the symbols, on screen pictures and in a printed PDF.

#include "designer/barcode.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::designer;

Q_DECLARE_METATYPE(orb::designer::BarcodeKind)

namespace {

// What zbarimg reads from a picture file, one line per symbol.
QStringList readSymbols(const QString& file, const QStringList& symbologyArgs = {})
{
    // Gets the reader's raw decoded text, one line per symbol, quietly. Lines are trimmed and
    // sorted, so callers can compare or search them whatever order the reader reports symbols in.
    const QString out = test::runTool(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")}
                                                                      + symbologyArgs + QStringList{file});
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines)
        l = l.trimmed();
    lines.sort();
    return lines;
}

// Bars as drawn: a picture with the symbol at module width 2, tall enough to read.
QImage drawn(const BarcodeProperties& p)
{
    // A wide white canvas, 40 rows taller than the bars. drawBarcode returns the width it used,
    // and the copy keeps that width plus 40 columns of white, so the reader has blank space past
    // the last bar.
    QImage img(2000, p.height + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    const qreal width = drawBarcode(painter, p, img.height());
    painter.end();
    return img.copy(0, 0, int(width) + 40, img.height());
}

} // namespace

// Checks the encoders against worked values, the pixels drawBarcode paints, and external readers
// (zbarimg, pdftoppm) on saved pictures and a printed PDF.
class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void checkDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("check");
        QTest::newRow("ean13 sample") << "789786260021" << 8;
        // Worked check with the EAN weighting of 1 and 3: digits 4,0,3,1,3,9 in odd places sum to
        // 20, digits 0,6,8,3,3,3 in even places sum to 23, and 20 + 3×23 = 89, so the check is 10
        // − 9 = 1.
        QTest::newRow("ean13 known") << "400638133393" << 1;
        QTest::newRow("ean8 known") << "9638507" << 4;
        QTest::newRow("upca known") << "03600029145" << 2;
        // A sum of 0 must give check 0, not 10.
        QTest::newRow("sum a multiple of ten") << "000000000000" << 0;
    }
    void checkDigits()
    {
        QFETCH(QString, digits);
        QFETCH(int, check);
        QCOMPARE(eanCheckDigit(digits), check);
    }

    void eanFamily_data()
    {
        QTest::addColumn<BarcodeKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("legend");
        QTest::addColumn<int>("modules");
        QTest::newRow("ean13 appends") << BarcodeKind::Ean13 << "789786260021" << "7897862600218" << 95;
        // A 13th digit is dropped and recomputed: the 9 becomes the correct 8.
        QTest::newRow("ean13 13th replaced") << BarcodeKind::Ean13 << "7897862600219" << "7897862600218" << 95;
        // Non-digits are removed and the rest is padded on the left with zeros: a12b becomes
        // 000000000012. Its weighted sum is 1 + 3×2 = 7, so the check is 3.
        QTest::newRow("ean13 letters removed, padded") << BarcodeKind::Ean13 << "a12b" << "0000000000123" << 95;
        QTest::newRow("ean13 empty: zeros") << BarcodeKind::Ean13 << "" << "0000000000000" << 95;
        // EAN-8 keeps the first seven digits and appends their check. Its 67 modules are 3 + 4×7 +
        // 5 + 4×7 + 3, against 95 for the twelve data digits of EAN-13 and UPC-A.
        QTest::newRow("ean8") << BarcodeKind::Ean8 << "96385071234" << "96385074" << 67;
        QTest::newRow("upca") << BarcodeKind::UpcA << "03600029145" << "036000291452" << 95;
    }
    void eanFamily()
    {
        QFETCH(BarcodeKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, legend);
        QFETCH(int, modules);
        const BarcodeSymbol s = encodeBarcode(kind, text);
        QCOMPARE(s.legend, legend);
        QCOMPARE(s.width(), modules);
        // Every symbol of the family starts and ends with the 101 guard pattern.
        QVERIFY(s.modules.startsWith(QLatin1String("101")) && s.modules.endsWith(QLatin1String("101")));
        QCOMPARE(s.guard.count(true), kind == BarcodeKind::Ean8 ? 10 : 11);
    }

    void code128Values_data()
    {
        QTest::addColumn<BarcodeKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        // 12345 in set C: pairs 12 and 34, then the odd last digit in set B ("5" is 21).
        QTest::newRow("C odd") << BarcodeKind::Code128C << "12345" << QList<int>{105, 12, 34, 100, 21, 54};
        // After the letter is dropped, 1234 fits set C exactly, so no switch to set B is needed.
        // The check is (105 + 12 + 2×34) mod 103 = 82.
        QTest::newRow("C even, letters dropped") << BarcodeKind::Code128C << "12a34" << QList<int>{105, 12, 34, 82};
        // The last value is the modulo-103 check: 104 + 1×65 + 2×63 + 3×66 = 493, and 493 mod 103
        // = 81. The C odd row follows the same sum: 105 + 12 + 68 + 300 + 84 = 569, giving 54.
        QTest::newRow("B a_b") << BarcodeKind::Code128B << "a_b" << QList<int>{104, 65, 63, 66, 81};
        // Set A cannot hold lower case: it is left out instead of reading back as control codes.
        QTest::newRow("A skips lower case") << BarcodeKind::Code128A << "AbC" << QList<int>{103, 33, 35, 0};
        // An empty text still yields a start and a check. 103 mod 103 is 0, as is 103 + 33 + 2×35
        // = 206 for AbC.
        QTest::newRow("A empty") << BarcodeKind::Code128A << "" << QList<int>{103, 0};
    }
    void code128Values()
    {
        QFETCH(BarcodeKind, kind);
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        QList<int> got;
        // The values come back through the out pointer. The module string uses P for a dark
        // module, as the pixel check in drawingWidthAndBars confirms.
        const QString modules = code128Modules(kind, text, &got);
        QCOMPARE(got, values);
        // 11 modules a symbol, 13 for the stop; starts with a bar, ends with one.
        QCOMPARE(modules.size(), values.size() * 11 + 13);
        // The stop pattern ends in a two-module bar, hence the final PP.
        QVERIFY(modules.startsWith(QLatin1Char('P')) && modules.endsWith(QLatin1String("PP")));
    }

    void code39()
    {
        // "*", A, "*" (encoded as itself), "*"; lower case skipped; 17 modules a character.
        const QString m = code39Modules(QStringLiteral("A*a"));
        QCOMPARE(m.size(), 4 * 17);
        // Characters 0, 2 and 3 are the start asterisk, the encoded asterisk and the stop
        // asterisk, so all three must be identical.
        QCOMPARE(m.mid(0, 17), m.mid(34, 17));
        QCOMPARE(m.mid(0, 17), m.mid(51, 17));
        // "*" is narrow, wide, narrow, narrow, wide, narrow, wide, narrow, narrow.
        QCOMPARE(m.mid(0, 17), QStringLiteral("BPBBBPBPPPBPPPBPB"));
        // Each 17-module character is framed by a light module on each side. Its five bars count
        // one module each, and each wide bar (PPP) adds two more. For the asterisk that is 5 + 2×2
        // = 9 dark modules.
        for (int c = 0; c < 4; ++c) {
            const QString ch = m.mid(c * 17, 17);
            QCOMPARE(ch.front(), QLatin1Char('B'));
            QCOMPARE(ch.back(), QLatin1Char('B'));
            QCOMPARE(ch.count(QLatin1Char('P')), 5 + 2 * ch.mid(1, 15).count(QLatin1String("PPP")));
        }
    }

    void interleaved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encodedAs");
        QTest::addColumn<QString>("legend");
        QTest::newRow("000123") << "000123" << "000123" << "000123";
        // The leading zero is only for encoding, since the digits go in pairs. The legend keeps
        // the digits as given, without the added zero.
        QTest::newRow("odd count gets a leading zero") << "12345" << "012345" << "12345";
        QTest::newRow("letters removed") << "1a2" << "12" << "12";
    }
    void interleaved()
    {
        QFETCH(QString, text);
        QFETCH(QString, encodedAs);
        QFETCH(QString, legend);
        const BarcodeSymbol s = encodeBarcode(BarcodeKind::Interleaved2of5, text);
        // The symbol must equal what the low-level encoder makes of the normalised digits, so
        // encodeBarcode only filters and pads before delegating.
        QCOMPARE(s.modules, interleaved25Modules(encodedAs));
        QCOMPARE(s.legend, legend);
        // start 4, stop 5, nine modules a digit (two wide elements of three).
        QCOMPARE(s.width(), 4 + 5 + 9 * int(encodedAs.size()));
        // The start is narrow bar, space, bar, space (PBPB). The stop is a wide bar, a narrow
        // space and a narrow bar (PPPBP).
        QVERIFY(s.modules.startsWith(QLatin1String("PBPB")) && s.modules.endsWith(QLatin1String("PPPBP")));
    }

    void drawingWidthAndBars()
    {
        // 123456 in 2 of 5: 63 modules from x 2, bars 26 high, the control 67 wide.
        BarcodeProperties p;
        p.text = QStringLiteral("123456");
        p.setKind(BarcodeKind::Interleaved2of5);
        p.left = 2;
        p.top = 0;
        p.height = 26;
        QImage img(200, 40, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QPainter painter(&img);
        // The returned width is 67, beyond the 2 + 63 = 65 columns where the bars end.
        QCOMPARE(drawBarcode(painter, p, 40), 67.0);
        painter.end();
        const QString modules = encodeBarcode(p.kind, p.text).modules;
        QCOMPARE(modules.size(), 63);
        // Without a module width set, module i is drawn at pixel column 2 + i, one pixel per
        // module.
        for (int i = 0; i < 63; ++i) {
            const bool black = modules.at(i) == QLatin1Char('P');
            // Rows 0 and 25 are the first and last rows of bars 26 high drawn from top 0.
            QCOMPARE(qGray(img.pixel(2 + i, 0)) < 128, black);
            QCOMPARE(qGray(img.pixel(2 + i, 25)) < 128, black);
            QCOMPARE(qGray(img.pixel(2 + i, 26)), 255);   // below the bars: the white background
        }
        // The image was filled grey, yet columns 0 and 66 read white. So drawBarcode paints the
        // whole 67-wide area white before drawing the bars.
        QCOMPARE(qGray(img.pixel(0, 10)), 255);
        QCOMPARE(qGray(img.pixel(66, 10)), 255);
    }

    void legendFollowsTheKind()
    {
        BarcodeProperties p;
        p.left = 7;
        p.setKind(BarcodeKind::UpcA);
        // setKind recomputes legendLeft from the kind. With left 7, UPC-A puts the legend at 2
        // while Code 39 puts it at 7.
        QCOMPARE(p.legendLeft, 2);
        p.setKind(BarcodeKind::Code39);
        QCOMPARE(p.legendLeft, 7);
    }

    // The symbols as a reader sees them: every kind, drawn at two pixels a module.
    void readerDecodes_data()
    {
        QTest::addColumn<BarcodeKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("128A") << BarcodeKind::Code128A << "ORBALUME-5" << "ORBALUME-5";
        QTest::newRow("128B") << BarcodeKind::Code128B << "Bingo a_b 42" << "Bingo a_b 42";
        QTest::newRow("128C even") << BarcodeKind::Code128C << "123456" << "123456";
        QTest::newRow("128C odd") << BarcodeKind::Code128C << "12345" << "12345";
        QTest::newRow("39") << BarcodeKind::Code39 << "CARTELA 07" << "CARTELA 07";
        QTest::newRow("EAN13") << BarcodeKind::Ean13 << "789786260021" << "7897862600218";
        QTest::newRow("EAN8") << BarcodeKind::Ean8 << "9638507" << "96385074";
        QTest::newRow("UPCA") << BarcodeKind::UpcA << "03600029145" << "036000291452";
        QTest::newRow("I25") << BarcodeKind::Interleaved2of5 << "000123" << "000123";
    }
    void readerDecodes()
    {
        QFETCH(BarcodeKind, kind);
        QFETCH(QString, text);
        QFETCH(QString, read);
        BarcodeProperties p;
        p.text = text;
        p.setKind(kind);
        // Two pixels per module, a 30-pixel margin and 90-pixel bars give the reader a clear
        // picture of every kind.
        p.moduleWidth = 2;
        p.left = 30;
        p.height = 90;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bars.png"));
        QVERIFY(drawn(p).save(file));
        QStringList args;
        // For interleaved 2 of 5, the reader is told to disable everything and enable only i25.
        // UPC-A reading is enabled explicitly, so the expected text is looked for in that
        // symbology's form.
        if (kind == BarcodeKind::Interleaved2of5)
            args = {QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable")};
        if (kind == BarcodeKind::UpcA)
            args = {QStringLiteral("-Supca.enable")};
        const QStringList got = readSymbols(file, args);
        // On failure the message lists everything the reader did find, separated by |.
        QVERIFY2(got.contains(read), qPrintable(got.join(QLatin1Char('|'))));
    }

    // The report item over a dark striped background, printed to PDF at 96 to the inch: a
    // reader finds exactly the card numbers, at both bar heights.
    void reportItemReadsOverArt_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("33") << 33;
        QTest::newRow("25") << 25;
    }
    void reportItemReadsOverArt()
    {
        QFETCH(int, height);
        // The four numbers cover the lowest and highest six-digit values. They are already in
        // sorted order, so they compare directly with the sorted list read back.
        const QStringList numbers = {QStringLiteral("000001"), QStringLiteral("000123"), QStringLiteral("100000"),
                                     QStringLiteral("999999")};
        auto data = std::make_shared<report::MemoryData>(QStringList{QStringLiteral("Cod_barra")});
        for (const QString& n : numbers)
            data->addRow(QVariantList{n});
        QImage art(200, 200, QImage::Format_RGB32);
        // Alternating 3-pixel vertical stripes of two dark colours, drawn behind the bars as
        // background art.
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                art.setPixel(x, y, (x / 3) % 2 ? qRgb(20, 20, 60) : qRgb(90, 40, 40));

        report::Report r;
        r.data = data;
        // Each detail band is 300 px at 96 to the inch with a page break. All rendered pages are
        // read, and together they must give exactly the four numbers.
        r.detail.height = report::px96(300);
        r.detail.newPage = true;
        r.detail.add(report::image(report::pxRect(0, 0, 400, 200), art));
        BarcodeItem bar;
        bar.left = 100;
        bar.top = 80;
        bar.setBarHeight(height);
        const report::Item item = bar.item();
        // Ten white modules each side of the 63 of six digits.
        QCOMPARE(bar.widthFor(QStringLiteral("123456")), 83);
        // The item's rectangle is in report units: left 100 and the bar height are converted with
        // px96.
        QCOMPARE(item.rect.left(), report::px96(100));
        QCOMPARE(item.rect.height(), report::px96(height));
        r.detail.add(item);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
        QString error;
        QVERIFY2(report::writePdf(r, pdf, &error), qPrintable(error));
        // The PDF is rendered at 300 dpi into files starting with page. They are listed by name,
        // and each one is read with only interleaved 2 of 5 enabled.
        test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                                   dir.filePath(QStringLiteral("page"))});
        QStringList got;
        for (const QString& png : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
            got << readSymbols(dir.filePath(png), {QStringLiteral("-Sdisable"), QStringLiteral("-Si25.enable")});
        got.sort();
        QCOMPARE(got, numbers);
    }

    void emptyTextPrintsNothing()
    {
        auto data = std::make_shared<report::MemoryData>(QStringList{QStringLiteral("Cod_barra")});
        data->addRow(QVariantList{QStringLiteral("   ")});
        report::Report r;
        r.data = data;
        r.detail.height = report::px96(100);
        BarcodeItem bar;
        r.detail.add(bar.item());
        QImage page(300, 300, QImage::Format_RGB32);
        page.fill(Qt::red);
        QPainter painter(&page);
        report::ItemContext c;
        // Row 0 is the single data row, the one holding the blank text.
        c.row = 0;
        r.detail.items.first().paint(painter, QRectF(0, 0, 100, 30), c);
        painter.end();
        QCOMPARE(page.pixel(10, 10), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"
