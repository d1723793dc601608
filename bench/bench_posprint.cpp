// Positioned printing figures, each case in a process of its own so its peak memory is its own:
//   1. 1,000 prepared cards of the 75x25 model, triple chance, 5 prizes (375 numbers a sheet),
//      both barcodes, a background JPEG, one card per A4 sheet;
//   2. 1,000 prepared cards of the 75x20 model, 6 prizes, two A5 cards per A4 sheet, both
//      barcodes, a background JPEG.
// Prints the time from the request to the report, to the first preview page, the time to write
// the PDF and the peak memory. Run with QT_QPA_PLATFORM=offscreen.
//
//   bench_posprint              both cases
//   bench_posprint --case N     one case in this process
//   bench_posprint --keep FILE  with --case: also keeps the PDF

#include "app/programfolder.h"
#include "app/session.h"
#include "app/tables.h"
#include "cards/cardmodel.h"
#include "designer/layout.h"
#include "platform/report/output.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/widgets/reportpreview.h"
#include "posprint/positionedprint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"
#include "benchsupport.h"

using namespace orb;
using namespace orb::platform;

namespace {

// The same count sets the print range, the card fill and the expected card total checked after the
// build.
constexpr int Cards = 1000;

// Fills the model's card table as the package bench does, except that every card is marked
// prepared (Codigo_cab 1) and each row's values go to exec as one list.
void fillCards(Database& db, int model, int count)
{
    const cards::CardModel& m = *cards::CardModel::forModel(model);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(m.cardTable().quoted()));
    QStringList fields{QStringLiteral("\"Cartela\""), QStringLiteral("\"Cod_barra\""), QStringLiteral("\"Codigo_cab\"")};
    for (int chance = 1; chance <= 3; ++chance)
        for (const QString& f : cards::numberFields(m.n, chance))
            fields << quoteName(f);
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(m.cardTable().quoted(), fields.join(','), marks.join(',')));
    for (int card = 1; card <= count; ++card) {
        // Cartela, barcode, and Codigo_cab 1; the numbers for all three chances follow, in field
        // order.
        QVariantList v{card, cards::cardBarcode(card), 1};
        for (int chance = 1; chance <= 3; ++chance)
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= m.perColumn; ++r)
                    v << (c - 1) * 15 + (card * 3 + c + chance * 2) % (16 - m.perColumn) + r;
        insert.exec(v);
    }
    tx.commit();
}

// Draws a diagonal gradient from dark blue to light blue. The file name carries the width, so the
// two paper sizes write separate files.
QString backgroundJpeg(const QString& folder, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(30, 60, 120));
    g.setColorAt(1, QColor(200, 220, 250));
    p.fillRect(img.rect(), g);
    p.end();
    const QString file = QDir(folder).filePath(QStringLiteral("fundo_%1.jpg").arg(size.width()));
    img.save(file, "JPG", 90);
    return file;
}

// Runs one case in a fresh temporary home and returns 1 if installation, the build, the card count
// or the PDF write fails.
int runCase(int which, const QString& keep)
{
    const bench::BenchServices benchServices;
    QTemporaryDir dir;
    const QString folder = dir.path();
    qputenv("ORBALUME_HOME", folder.toLocal8Bit());
    QString error;
    if (!app::installProgramFolder(folder, &error)) {
        std::printf("installation failed: %s\n", qPrintable(error));
        return 1;
    }
    // db refers to the session's event database, so the session must outlive every use of db here.
    app::Session session;
    app::Session::connectDatabase(session.eventDatabase, folder);
    Database& db = *session.eventDatabase;

    // Both cases print every card with background mode E; the block below sets the model, prizes,
    // paper and background for each case. Any nonzero case other than 1 takes the second case's
    // settings.
    posprint::PrintRequest r;
    r.range = {1, Cards};
    r.orientation = 0;
    r.backgroundMode = QStringLiteral("E");
    if (which == 1) {
        r.model = 25;
        r.chanceType = 2;
        r.prizeCount = 5;
        r.slotCount = 15;
        r.paper = QStringLiteral("A4");
        r.backgroundA4 = backgroundJpeg(folder, QSize(794, 1123));
    } else {
        r.model = 20;
        r.chanceType = 0;
        r.prizeCount = 6;
        r.slotCount = 6;
        r.twoPerSheet = true;
        r.paper = QStringLiteral("A5");
        r.backgroundA5 = backgroundJpeg(folder, QSize(559, 794));
    }
    fillCards(db, r.model, Cards);
    // The key names the card-level layout row for this prize count, paper and chance type. Setting
    // Nbarra1 and Nbarra2 on that row is what gives the print both barcodes.
    const designer::LayoutKey card = designer::cardLevelKey(r.prizeCount, r.paper, r.chanceType);
    db.exec(QStringLiteral("UPDATE %1 SET Nbarra1=33, Nbarra2=33 WHERE TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?")
                .arg(app::tables::layoutTable(r.model).quoted()),
            {card.prizeCount, card.prize, card.paper, card.chanceType, card.chanceSet});

    posprint::PositionedPrint holder(r.model);
    QElapsedTimer t;
    // The timer starts before the slots are enabled, so the build time includes enabling them.
    t.start();
    holder.enableSlots(false, 15, r.twoPerSheet);
    holder.enableSlots(true, r.slotCount, r.twoPerSheet);
    const posprint::PrintOutcome out = holder.build(db, r);
    const qint64 buildMs = t.elapsed();
    // A build counts only if it printed and produced exactly Cards cards; otherwise all of its
    // notices are printed joined by " | ".
    if (!out.printed || out.cards != Cards) {
        QStringList told;
        for (const Notice& n : out.notices)
            told << n.text;
        std::printf("the print did not reach the preview (%s)\n", qPrintable(told.join(" | ")));
        return 1;
    }
    qint64 previewMs = 0;
    int pages = 0;
    {
        widgets::ReportPreview preview(out.report);
        preview.resize(900, 1000);
        preview.show();
        const QImage first = preview.currentImage();
        previewMs = t.elapsed();
        pages = preview.pageCount();
        if (first.isNull())
            std::printf("the preview showed no page\n");
    }
    // Without --keep, the PDF goes into the temporary home and is deleted with it.
    const QString pdf = keep.isEmpty() ? QDir(folder).filePath(QStringLiteral("cartelas.pdf")) : keep;
    t.restart();
    if (!report::writePdf(out.report, pdf, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = t.elapsed();

    if (which == 1)
        std::printf("case 1: %d cards of 75x25, triple chance, 5 prizes, one card per A4 sheet, both barcodes, background JPEG\n", Cards);
    else
        std::printf("case 2: %d cards of 75x20, 6 prizes, two A5 cards per A4 sheet, both barcodes, background JPEG\n", Cards);
    std::printf("  request to report (records, card query, items): %lld ms\n", buildMs);
    std::printf("  request to first preview page: %lld ms\n", previewMs);
    std::printf("  PDF written: %lld ms, %.1f MB, %d pages\n", pdfMs, QFileInfo(pdf).size() / 1048576.0, pages);
    // peakKb reports the peak of the whole process, which belongs to this case alone when it runs
    // under --case.
    std::printf("  peak memory (VmHWM): %.1f MB\n", peakKb() / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int which = 0;
    QString keep;
    // A flag is read only when a value follows it, because the loop stops one short of argc. A
    // --case value that is not a number parses as 0, and 0 runs both cases.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--case") == 0)
            which = QString::fromLocal8Bit(argv[i + 1]).toInt();
        if (qstrcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (which)
        return runCase(which, keep);
    int failed = 0;
    // Each case runs as a child process of this same program. Forwarded channels let its output
    // appear here, -1 waits with no timeout, and the exit code counts the failed cases (0 to 2).
    // --keep is not passed to the children.
    for (int c : {1, 2}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::number(c)});
        p.waitForFinished(-1);
        failed += p.exitCode() != 0;
    }
    return failed;
}
