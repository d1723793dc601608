// Raffle figures: rebuilding the ticket base (the 9,999 block's partners on the shipped base of
// 100,000 numbers, and the 99,999 block from an empty base), the preview's first page for 50,000
// two-number tickets, and the PDF of 1,000 tickets with rich text and a 2,400 x 1,350 picture
// with the peak memory. Run with QT_QPA_PLATFORM=offscreen. An argument keeps the PDF there.

#include "app/programfolder.h"
#include "platform/report/output.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/widgets/reportpreview.h"
#include "raffle/ticketbase.h"
#include "raffle/ticketreport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;

namespace {

// Draws a gradient and 300 outlined ellipses from a generator seeded with 7, so every run makes
// the same picture.
QImage picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(250, 220, 150));
    g.setColorAt(1, QColor(200, 90, 40));
    p.fillRect(img.rect(), g);
    QRandomGenerator rnd(7);
    for (int i = 0; i < 300; ++i) {
        p.setPen(QPen(QColor::fromHsv(rnd.bounded(360), 90, 230), 4));
        p.drawEllipse(QPoint(rnd.bounded(w), rnd.bounded(h)), rnd.bounded(20, 160), rnd.bounded(20, 160));
    }
    return img;
}

const QString RichText = QStringLiteral(
    "<p><span style=\"font-size:14pt; font-weight:700; color:#0000ff;\">GRANDE RIFA DA ESCOLA</span></p>"
    "<p><b>1º prêmio:</b> uma bicicleta aro 26 &nbsp; <b>2º prêmio:</b> uma cesta de Natal</p>"
    "<p><u>Sorteio pela Loteria Federal</u> de 20/12/2026. Ajude a reformar a quadra!</p>");

// Seconds since the last start or restart, taken from the nanosecond count.
double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    if (!app::installProgramFolder(dir.path(), &error)) {
        std::printf("installation failed: %s\n", qPrintable(error));
        return 1;
    }
    Database db(QStringLiteral("BingoVx"));
    db.setFolder(dir.path());
    // The fixed seed makes both rebuilds draw the same numbers on every run.
    MtRandom random(2026);
    TicketBase base(db);
    QElapsedTimer t;

    std::printf("raffle bench\n");
    t.start();
    RebuildResult r = base.rebuild(1, random);
    // value(0) yields a default notice, with empty text, when the rebuild reports nothing.
    std::printf("9,999 block's partners on the shipped base (%d rows): %.3f s, message \"%s\"\n", r.rows, seconds(t),
                qPrintable(r.notices.value(0).text));

    // The base is emptied so the second rebuild starts from no rows.
    db.exec(QStringLiteral("DELETE FROM RifaBase"));
    t.restart();
    r = base.rebuild(2, random);
    std::printf("99,999 block from an empty base: %.3f s, %d rows, message \"%s\"\n", seconds(t), r.rows,
                qPrintable(r.notices.value(0).text));

    TicketLook look;
    look.html = RichText;
    look.priceShown = true;
    look.price = QStringLiteral("R$ 5,00");
    look.pictureMode = 2;
    look.picture = picture(2400, 1350);
    // Peak memory is read before the report is built and again after the PDF, so the pair shows
    // what building and writing added.
    const long before = peakKb();
    t.restart();
    const report::Report thousand = TicketReportBuilder::build(db, {false, 2, true, 0, 999}, look);
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bilhetes.pdf"));
    if (!report::writePdf(thousand, pdf, &error)) {
        std::printf("PDF failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("PDF of 1,000 tickets (rich text, 2,400 x 1,350 picture): %.3f s, %.1f MB\n", seconds(t),
                QFileInfo(pdf).size() / 1048576.0);
    std::printf("peak memory (VmHWM): %ld kB before the PDF, %ld kB after it\n", before, peakKb());

    t.restart();
    // This differs from the 1,000-ticket call only in its last value, and the timer keeps running
    // into the preview, so the second printed figure covers both build and first page.
    const report::Report many = TicketReportBuilder::build(db, {false, 2, true, 0, 49999}, look);
    const double built = seconds(t);
    widgets::ReportPreview preview(many);
    preview.resize(1000, 800);
    preview.show();
    // The image is discarded; the call only forces the first page to be rendered inside the timed
    // span.
    preview.currentImage();
    std::printf("50,000 two-number tickets: report %.3f s, preview's first page %.3f s in all (%d pages)\n", built,
                seconds(t), preview.pageCount());
    return 0;
}
