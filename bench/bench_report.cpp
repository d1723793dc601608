// Report engine figures: 1,000 cards, each a full A4 page of about 100 texts and three stretched
// pictures. Prints the time to write the PDF, the peak memory, and the time the preview takes to
// show its first page. Run with QT_QPA_PLATFORM=offscreen. An argument keeps the PDF there.

#include "platform/report/output.h"
#include "platform/widgets/reportpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"

using namespace orb::widgets;


using namespace orb::report;

namespace {

// Writes a JPEG at quality 85 and returns its path for direct use. The colour runs from a lighter
// tint to the tint, with 400 ellipses from seed 7. p.end() finishes painting before the save.
QString makeJpeg(const QString& path, int w, int h, QColor tint)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, tint.lighter(170));
    g.setColorAt(1, tint);
    p.fillRect(img.rect(), g);
    QRandomGenerator rnd(7);
    for (int i = 0; i < 400; ++i) {
        p.setPen(QPen(QColor::fromHsv(rnd.bounded(360), 80, 230), 3));
        p.drawEllipse(QPoint(rnd.bounded(w), rnd.bounded(h)), rnd.bounded(10, 80), rnd.bounded(10, 80));
    }
    p.end();
    img.save(path, "JPEG", 85);
    return path;
}

// Builds one data row per card and a separate one-row source named tab_cab for the header values.
Report cardReport(const QString& header, const QString& border, const QString& prize, int cards)
{
    auto data = std::make_shared<MemoryData>();
    QRandomGenerator rnd(42);
    for (int c = 0; c < cards; ++c) {
        const int row = data->addRow(QVariantList());
        // The barcode is zero-padded to six digits, so card 1 gives "000001".
        data->setValue(row, QStringLiteral("Cod_barra"), QStringLiteral("%1").arg(c + 1, 6, 10, QLatin1Char('0')));
        for (int n = 1; n <= 20; ++n)
            data->setValue(row, QStringLiteral("A%1").arg(n), ((n - 1) / 4) * 15 + rnd.bounded(1, 16));
    }
    auto head = std::make_shared<MemoryData>(QStringList{"TITULO", "PROMOVIDO", "Local", "REALIZAR", "Valor", "Serie", "pri"});
    head->addRow(QVariantList{"GRANDE BINGO BENEFICENTE", "Associação dos Moradores", "Salão Paroquial, Rua das Flores 100",
                              "2026-03-14", 1000, "A", "Uma moto 0 km"});

    Report r;
    r.caption = QStringLiteral("Visualização de Cartelas");
    r.page.leftMargin = mm(10);
    r.page.topMargin = mm(5);
    r.data = data;
    r.sources.insert(QStringLiteral("tab_cab"), head);

    const QFont text = font("Times New Roman", 11);
    r.pageHeader.height = mm(26.2);
    r.pageHeader.add(imageFile(mmRect(0, 0.5, 189.4, 25.7), header));
    // Like field, but the item reads tab_cab instead of the card rows.
    auto headField = [&](QRectF rect, const QString& f, const QString& fmt, QFont fn, Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop) {
        Item i = field(rect, f, fmt, fn, a);
        i.source = QStringLiteral("tab_cab");
        return i;
    };
    r.pageHeader.add(headField(mmRect(23.3, 3.7, 139.7, 6.1), "TITULO", {}, font("Bookman Old Style", 14, true), Qt::AlignHCenter | Qt::AlignTop));
    r.pageHeader.add(label(mmRect(4.8, 10.8, 36, 5), "PROMOVIDO POR:", font("Arial", 11, true)));
    r.pageHeader.add(headField(mmRect(41.3, 11.1, 113.5, 5), "PROMOVIDO", {}, text));
    r.pageHeader.add(label(mmRect(4.8, 17.2, 14.6, 5), "LOCAL:", font("Arial", 11, true)));
    r.pageHeader.add(headField(mmRect(20.1, 17.5, 134.7, 5), "Local", {}, text));
    r.pageHeader.add(label(mmRect(157.2, 10.8, 11.6, 5), "DATA:", font("Arial", 11, true)));
    r.pageHeader.add(headField(mmRect(169.6, 10.8, 16.4, 5), "REALIZAR", "dd/mm/yy", text));

    Band& d = r.detail;
    d.height = mm(255.9);
    d.add(label(mmRect(2.4, 1.6, 15, 5), "SÉRIE:", font("Arial", 12)));
    d.add(headField(mmRect(17.7, 1.6, 20, 5), "Serie", {}, font("Times New Roman", 12)));
    d.add(label(mmRect(72.2, 1.6, 22, 5), "CARTELA:", font("Arial", 12)));
    d.add(field(mmRect(94.2, 1.6, 25, 5), "Cod_barra", {}, font("Arial", 12, true)));
    d.add(label(mmRect(148.4, 1.6, 21, 5), "VALOR:R$", font("Arial", 12)));
    Item value = headField(mmRect(169.6, 1.6, 20, 5), "Valor", "#,##0.00", font("Arial", 12, true));
    value.cents = true;
    d.add(value);
    d.add(imageFile(mmRect(0, 8, 189.4, 214.8), border));
    d.add(imageFile(mmRect(57.1, 67.7, 70.1, 65.9), prize));
    const qreal cols[] = {59.8, 73.6, 85.7, 99.7, 113.8};
    const qreal rows[] = {83.9, 96.8, 110.1, 122.8};
    // Item A(c*4+rr+1) puts A1 to A4 down the first column, matching the data. The first two
    // columns are 9 mm wide and the rest 13 mm.
    for (int c = 0; c < 5; ++c)
        for (int rr = 0; rr < 4; ++rr)
            d.add(field(mmRect(cols[c], rows[rr], c < 2 ? 9 : 13, 8.7), QStringLiteral("A%1").arg(c * 4 + rr + 1), "0#",
                        font("Arial", 20), Qt::AlignHCenter | Qt::AlignTop));
    d.add(label(mmRect(56.9, 133.6, 5.6, 5), "1º)", font("Arial", 12, true)));
    d.add(headField(mmRect(63.2, 133.9, 64, 5), "pri", {}, font("Arial", 12)));
    // Filler texts up to about a hundred per card: rules, the stub and small print.
    for (int i = 0; i < 70; ++i) {
        // Labels alternate between x = 4 and 99 mm, two per line, stepping 2.4 mm down from 140.
        // The last one, i = 69, sits at 140 + 34 x 2.4 = 221.6 mm.
        const qreal x = 4 + (i % 2) * 95, y = 140 + (i / 2) * 2.4;
        d.add(label(mmRect(x, y, 90, 2.4), QStringLiteral("Regra %1: a cartela só vale com o canhoto destacado e o número legível.").arg(i + 1),
                    font("Arial", 5)));
    }
    d.add(shape(mmRect(1.1, 235.2, 187.6, 1), ShapeKind::HorizontalLine, px96(1), Qt::DotLine));
    d.add(label(mmRect(0.8, 242.1, 149.2, 5), "COMPRADOR:______________________________________ FONE:____________", font("Arial", 11)));
    d.add(label(mmRect(151.1, 241.8, 18.8, 5), "Nº Cartela:", font("Arial", 8)));
    d.add(field(mmRect(170.4, 242.1, 18.5, 5), "Cod_barra", {}, font("Arial", 11), Qt::AlignHCenter | Qt::AlignTop));
    d.add(label(mmRect(0.8, 249.8, 186.3, 5), "ENDEREÇO:________________________________________ CIDADE:_________________", font("Arial", 11)));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The three pictures live in the temporary directory and go with it.
    const QString header = makeJpeg(dir.filePath("cab.jpg"), 1800, 250, QColor(30, 90, 160));
    const QString border = makeJpeg(dir.filePath("borda.jpg"), 1600, 1900, QColor(200, 150, 40));
    const QString prize = makeJpeg(dir.filePath("capa.jpg"), 800, 750, QColor(160, 40, 60));
    const int cards = 1000;
    const Report report = cardReport(header, border, prize, cards);
    int items = report.pageHeader.items.size() + report.detail.items.size();

    std::printf("report bench: %d cards, %d items per page (3 stretched JPEGs), A4\n", cards, items);
    std::printf("peak memory before: %ld kB\n", peakKb());

    QElapsedTimer t;
    t.start();
    // Constructing the renderer is the timed pagination, and the PDF timer starts only afterwards.
    ReportRenderer renderer(report);
    const qint64 paginate = t.nsecsElapsed();
    std::printf("pagination: %d pages in %.2f ms\n", renderer.pageCount(), paginate / 1e6);

    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("cards.pdf");
    t.restart();
    QString error;
    if (!writePdf(renderer, pdf, &error)) {
        std::printf("PDF failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfNs = t.nsecsElapsed();
    std::printf("PDF: %.2f s for %d pages (%.2f ms a page), %.1f MB\n", pdfNs / 1e9, renderer.pageCount(),
                pdfNs / 1e6 / renderer.pageCount(), QFileInfo(pdf).size() / 1048576.0);
    std::printf("peak memory after PDF (VmHWM): %ld kB\n", peakKb());

    t.restart();
    // The preview gets the report rather than the renderer, so its first-page time includes its
    // own pagination, as the printed line says.
    ReportPreview preview(report);
    preview.resize(1000, 800);
    preview.show();
    const QImage first = preview.currentImage();
    const qint64 firstNs = t.nsecsElapsed();
    std::printf("preview: first page shown in %.1f ms (%dx%d px, pagination included)\n", firstNs / 1e6, first.width(), first.height());

    t.restart();
    const int flips = 20;
    // Pages 500 to 519 are each rendered once at fit zoom, and the total is averaged over the 20
    // flips.
    for (int i = 0; i < flips; ++i) {
        preview.setPage(500 + i);
        preview.currentImage();
    }
    std::printf("preview: next pages %.1f ms each (fit)\n", t.nsecsElapsed() / 1e6 / flips);
    // Switching to actual size and rendering once gives the cost of a page at 100%.
    preview.setZoom(ReportPreview::Zoom::Actual);
    t.restart();
    const QImage actual = preview.currentImage();
    std::printf("preview: page at 100%% %.1f ms (%dx%d px)\n", t.nsecsElapsed() / 1e6, actual.width(), actual.height());
    std::printf("peak memory at end (VmHWM): %ld kB\n", peakKb());
    return 0;
}
