// Ready-model printing figures: 1,000 prepared cards of the 75x20 model, 5 prizes, single
// chance, A4, with the shipped header, cover and border art. Prints the installation time of a
// fresh program folder (which copies the art), the time from "Visualizar/Imprimir" to the report,
// the time to write its PDF and the processor time that took, the peak memory, and the time the
// preview takes to show its first page. Run with QT_QPA_PLATFORM=offscreen.
//
//   bench_print                 the figures
//   bench_print --keep FILE     also keeps the PDF
//   bench_print --look DIR      writes two cards of every layout of every model to DIR/<model>_<layout>.pdf

#include "app/session.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "cards/cardbank.h"
#include "cards/cardmodel.h"
#include "cards/readyprint.h"
#include "cards/windows/readymodelwindows.h"
#include "platform/report/output.h"
#include "platform/widgets/reportpreview.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "peakmemory.h"
#include "benchsupport.h"

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;
using namespace orb::cards;


using namespace orb;

namespace {

// Processor time of this process so far, user and system, in milliseconds: on a loaded machine
// it moves far less than the wall time.
qint64 cpuMs()
{
    // Both user and system times come as whole seconds plus microseconds; the parts are summed
    // separately, so 1 s 250000 us of user time and 0 s 500000 us of system time give 1000 + 750 =
    // 1750 ms.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// Cards 1..count of a model with all three chances, the first `prepared` of them prepared.
void fillCards(Database& db, int modelo, int count, int prepared)
{
    // The model is dereferenced without a check, so modelo must be one CardModel knows; this file
    // uses 20, 25 and 15.
    const CardModel& m = *CardModel::forModel(modelo);
    const QString table = m.cardTable().quoted();
    // The delete and every insert run inside one transaction that is committed only after the last
    // card.
    Transaction tx(db);
    // Emptying the table first lets look call this once per model without earlier cards remaining.
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    // Columns are the card number, barcode and prepared mark, then the number fields of chances 1
    // to 3 in the order numberFields gives them.
    QStringList fields{QStringLiteral("\"Cartela\""), QStringLiteral("\"Cod_barra\""), QStringLiteral("\"Codigo_cab\"")};
    for (int chance = 1; chance <= 3; ++chance)
        for (const QString& f : numberFields(m.n, chance))
            fields << quoteName(f);
    // There is one placeholder per column, so each row must bind exactly fields.size() values.
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(','), marks.join(','));
    const int rows = m.perColumn;
    // Values are appended chance by chance, column by column and row by row, which must match the
    // field order above. Each column stays inside its own block of 15: with 4 rows, card 1, chance
    // 1, column 1 gives (3+1+2)%12 = 6, so 7, 8, 9 and 10.
    for (int card = 1; card <= count; ++card) {
        // Codigo_cab is 1 for the first `prepared` cards and an empty QVariant, bound as SQL NULL,
        // for the rest.
        QVariantList v{card, cardBarcode(card), card <= prepared ? QVariant(1) : QVariant()};
        for (int chance = 1; chance <= 3; ++chance)
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= rows; ++r)
                    v << (c - 1) * 15 + (card * 3 + c + chance * 2) % (16 - rows) + r;
        db.exec(sql, v);
    }
    tx.commit();
}

// Makes the event record an active game of model 75x<modelo> with `premios` prizes and art paths
// under folder/mod, posts it, and then has the session take up that model.
void setRecord(Session& b, int modelo, int premios, const QString& folder)
{
    Dataset* t = b.bingoRecord;
    if (!t->isActive())
        t->open();
    t->edit();
    t->setValue(QStringLiteral("ModeloB"), QStringLiteral("75x%1").arg(modelo));
    t->setValue(QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo"));
    t->setValue(QStringLiteral("Situacao25"), QStringLiteral("Bingo Ativo"));
    t->setValue(QStringLiteral("Situacao15"), QStringLiteral("Bingo Ativo"));
    t->setValue(QStringLiteral("REALIZAR"), QStringLiteral("2026-03-14"));
    t->setValue(QStringLiteral("HORARIO"), QStringLiteral("19:30"));
    t->setValue(QStringLiteral("Total_premio"), storedCount(premios));
    const QDir mod(QDir(folder).filePath(QStringLiteral("mod")));
    t->setValue(QStringLiteral("Art_cab"), mod.filePath(QStringLiteral("cab3.jpg")));
    // The cover path depends on the model: modelo 20 gives mod/IMG_CAPA_20/Capa5.jpg.
    t->setValue(QStringLiteral("Art_capa"), mod.filePath(QStringLiteral("IMG_CAPA_%1/Capa5.jpg").arg(modelo)));
    t->setValue(QStringLiteral("Art_borda"), mod.filePath(QStringLiteral("borda2.jpg")));
    t->post();
    b.activateRecordModel();
}

// Builds the print choices for cards de..ate out of total, with the model and table taken from the
// session and disposicao fixed at 0.
PrintChoices choicesFor(Session& b, int premios, int tipo, const QString& formato, int de, int ate, int total)
{
    PrintChoices c;
    c.modelo = b.cardModel;
    c.tabela = b.cardTableFile;
    c.tipo = tipo;
    c.disposicao = 0;
    c.formato = paperFormatOf(formato);
    c.totalCart = total;
    c.totalPremio = premios;
    c.bingoAtivo = true;
    c.de = QString::number(de);
    c.ate = QString::number(ate);
    return c;
}

// For each of the three models, this refills three prepared cards and sets a one-prize record. It
// then writes cards 1 and 2 of every ready layout to outDir/<model>_<layout>.pdf. A missing window
// or a failed PDF is only printed, and the loop goes on, so the function returns 0 in every case.
int look(const QString& outDir, Session& session, Session& bingo, const QString& folder)
{
    QDir().mkpath(outDir);
    for (int modelo : {20, 25, 15}) {
        fillCards(*session.eventDatabase, modelo, 3, 3);
        setRecord(bingo, modelo, 1, folder);
        // The windows exist for the whole layout loop and are freed only after the model's last
        // PDF.
        createOnDemandReadyWindows(modelo, nullptr);
        for (const ReadyLayout& l : readyLayouts(modelo)) {
            if (!readyModelWindow(modelo, l.kind))
                std::printf("no window for %s\n", qPrintable(l.name));
            ReadyArt art;
            // The art is loaded from the paths setRecord just stored, so each model gets its own
            // cover.
            art.header.load(bingo.bingoRecord->text(QStringLiteral("Art_cab")));
            art.border.load(bingo.bingoRecord->text(QStringLiteral("Art_borda")));
            art.prize.load(bingo.bingoRecord->text(QStringLiteral("Art_capa")));
            QSqlQuery cardRows = session.eventDatabase->exec(cardRangeStatement(bingo.cardTableFile), cardRangeParams(CardRange{1, 2}));
            QSqlQuery record = session.eventDatabase->exec(QStringLiteral("SELECT * FROM identifica"));
            auto cards = report::MemoryData::fromQuery(cardRows);
            auto head = report::MemoryData::fromQuery(record);
            const report::Report r = buildReadyReport(l, art, cards, head);
            QString error;
            // For example, model 25 and a layout named x give 25_x.pdf.
            const QString file = QDir(outDir).filePath(QStringLiteral("%1_%2.pdf").arg(modelo).arg(l.name));
            if (!report::writePdf(r, file, &error))
                std::printf("%s\n", qPrintable(error));
        }
        freeOnDemandReadyWindows(modelo);
    }
    std::printf("layouts written to %s\n", qPrintable(outDir));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString keep, lookDir;
    // Options are read as pairs. A last option with no value is ignored, and a repeated option
    // keeps its last value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--keep") == 0)
            keep = QString::fromLocal8Bit(argv[i + 1]);
        if (qstrcmp(argv[i], "--look") == 0)
            lookDir = QString::fromLocal8Bit(argv[i + 1]);
    }

    const bench::BenchServices benchServices;

    // The program folder is a temporary directory that is removed when dir goes out of scope, and
    // the variable points at it before installing.
    QTemporaryDir dir;
    const QString folder = dir.path();
    qputenv("ORBALUME_HOME", folder.toLocal8Bit());
    QElapsedTimer t;
    t.start();
    QString error;
    if (!installProgramFolder(folder, &error)) {
        std::printf("installation failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 installMs = t.elapsed();
    // The share of the shipped card art in it: the same copy into an empty folder.
    QTemporaryDir artDir;
    t.restart();
    int artFiles = 0;
    // The installed art is copied again from the resource tree, keeping the path below
    // ":/install/". For example, ":/install/mod/cab3.jpg" goes to artDir/mod/cab3.jpg. Directories
    // are skipped, and copies that fail are not counted.
    for (QDirIterator it(QStringLiteral(":/install/mod"), QDirIterator::Subdirectories); it.hasNext();) {
        const QString src = it.next();
        if (it.fileInfo().isDir())
            continue;
        const QString dst = QDir(artDir.path()).filePath(src.mid(QStringLiteral(":/install/").size()));
        // QFile::copy does not create missing directories, so the parent path is made first.
        QDir().mkpath(QFileInfo(dst).path());
        artFiles += QFile::copy(src, dst) ? 1 : 0;
    }
    const qint64 artMs = t.elapsed();

    Session session;
    Session::connectDatabase(session.eventDatabase, folder);
    // bingo is another name for the same session, so the record and the cards share one database.
    Session& bingo = session;
    if (!lookDir.isEmpty())
        return look(lookDir, session, bingo, folder);

    constexpr int Cards = 1000;
    fillCards(*session.eventDatabase, 20, Cards, Cards);
    setRecord(bingo, 20, 5, folder);

    // The art lists and stored art are read before the timer restarts, so buildMs leaves them out.
    PrintSide side(bingo, *session.eventDatabase);
    side.art = artFileLists(folder, 20);
    side.readStoredArt();

    t.restart();
    const VisualizarResult v = side.visualizar(choicesFor(bingo, 5, 0, QStringLiteral("A4"), 1, Cards, Cards));
    const qint64 buildMs = t.elapsed();
    const report::Report& captured = v.print.report;
    // The run ends with 1 unless visualizar chose Imprimir, printed, and captured exactly 1000
    // rows. The notices, joined with " | ", tell what stopped it.
    if (v.acao != VisualizarAcao::Imprimir || !v.print.printed || !captured.data || captured.data->rowCount() != Cards) {
        QStringList told;
        for (const Notice& n : v.print.notices)
            told << n.text;
        std::printf("the print did not reach the preview (%s)\n", qPrintable(told.join(" | ")));
        return 1;
    }

    // Without --keep, the PDF lands in the temporary folder and is removed with it.
    const QString pdf = keep.isEmpty() ? QDir(folder).filePath(QStringLiteral("cards.pdf")) : keep;
    t.restart();
    // Processor time is read around writePdf alone, so it can be compared with the wall time
    // pdfMs.
    const qint64 cpuBefore = cpuMs();
    if (!report::writePdf(captured, pdf, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = t.elapsed();
    const qint64 pdfCpuMs = cpuMs() - cpuBefore;
    const qint64 pdfBytes = QFileInfo(pdf).size();

    // The preview is destroyed at the closing brace before elapsed() is read, so previewMs
    // includes its construction, first page and teardown.
    t.restart();
    {
        widgets::ReportPreview preview(captured);
        preview.resize(900, 1000);
        preview.show();
        const QImage first = preview.currentImage();
        if (first.isNull())
            std::printf("the preview showed no page\n");
    }
    const qint64 previewMs = t.elapsed();

    std::printf("installation of a fresh program folder (art included): %lld ms\n", installMs);
    std::printf("of which copying the %d shipped art files: %lld ms\n", artFiles, artMs);
    std::printf("cards: %d prepared, 5 prizes, single chance, A4, header+cover+border art\n", Cards);
    std::printf("checks, card query and report: %lld ms\n", buildMs);
    std::printf("PDF written: %lld ms, %.1f MB, %d pages\n", pdfMs, pdfBytes / 1048576.0,
                report::ReportRenderer(captured).pageCount());
    std::printf("of which processor time (user+system): %lld ms\n", pdfCpuMs);
    std::printf("preview first page: %lld ms\n", previewMs);
    std::printf("peak memory (VmHWM): %.1f MB\n", peakKb() / 1024.0);
    return 0;
}
