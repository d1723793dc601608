/*
 * Tests how reports reach the operator, on paper, in a PDF and in the preview window. Each test
 * builds a Report with a caption, data rows and bands of items placed in millimetres. PDFs are
 * checked by reading them back with the pdftotext and pdffonts tools. ReportPreview is driven
 * through its page box ("ed_pagina"), its page text ("texto_pagina") and its zoom, and the
 * progress window of a save is cancelled from inside its own event loop. One test swaps the global
 * services() for the real ones and puts the old ones back as it leaves.
 */
#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "heardevents.h"
#include "reportdata.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/reportpreview.h"
#include "windowsupport.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTimer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::report;
using orb::test::numberedRows;
using orb::test::sales;

namespace {

// A report of `pages` pages, each with its number printed large.
Report numberedPages(const QString& caption, int pages)
{
    Report r;
    r.caption = caption;
    r.data = numberedRows(pages);
    // A detail band as tall as an A4 page gives each data row a page of its own, so 3000 rows make
    // 3000 pages.
    r.detail.height = mm(297);
    // The "000000" format pads column n to six digits, so row 1 shows as 000001, which
    // previewReadByEar expects.
    r.detail.add(field(mmRect(10, 10, 50, 10), "n", "000000", font("Arial", 20)));
    return r;
}

} // namespace

// Reports as the operator gets them: on paper, in a PDF and in the preview window.
class TestReportOutput : public QObject {
    Q_OBJECT

private slots:
    void pdfHoldsTextsAndPages_data();
    void pdfHoldsTextsAndPages();
    void previewOpensLongReportOnDemand();
    void previewReadByEar();
    void programPreviewsInTheWindow();
    void cancelledSaveLeavesNoFile_data();
    void cancelledSaveLeavesNoFile();
};

// Each row sends the same report down one of the two roads to a PDF, so every check below must
// hold for both.
void TestReportOutput::pdfHoldsTextsAndPages_data()
{
    QTest::addColumn<bool>("throughPrinter");
    QTest::newRow("PDF writer") << false;
    QTest::newRow("printer to PDF") << true;
}

void TestReportOutput::pdfHoldsTextsAndPages()
{
    QFETCH(bool, throughPrinter);
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");

    Report r;
    r.caption = QStringLiteral("Relatório de teste");
    r.page.setMargins(mm(10));
    r.data = sales();
    r.pageHeader.height = mm(12);
    r.pageHeader.add(label(mmRect(0, 0, 190, 10), "RELATÓRIO GERAL DE VENDAS", font("Bookman Old Style", 16, true), Qt::AlignHCenter | Qt::AlignTop));
    r.detail.height = mm(120); // two hand-outs to a page
    r.detail.add(field(mmRect(0, 0, 20, 6), "Codvend", "#000"));
    Item name = field(mmRect(25, 0, 60, 6), "nome", {}, font("Times New Roman", 12));
    name.name = "nome";
    r.detail.add(name);
    r.detail.add(field(mmRect(90, 0, 30, 6), "Data", "dd/mm/yyyy"));
    Item paid = field(mmRect(130, 0, 50, 6), "Comis_paga", "R$ #,##0.00", font("Arial", 10), Qt::AlignRight | Qt::AlignTop);
    paid.cents = true;
    r.detail.add(paid);
    Item note = label(mmRect(0, 10, 100, 6), "nota");
    note.name = "nota";
    r.detail.add(note);
    // This runs before each record's band is printed, with a zero-based row, so the second record
    // reads "Registro 2". band.item finds items by the names set above, which is why nome and nota
    // were given names.
    r.detail.beforePrint = [](Band& band, int row) {
        band.item("nota")->text = QStringLiteral("Registro %1").arg(row + 1);
        band.item("nome")->visible = row != 1; // the second hand-out hides its name
    };
    r.summary.height = mm(10);
    r.summary.add(label(mmRect(0, 0, 40, 6), "Total Geral...:", font("Arial", 10, true)));
    r.summary.add(expression(mmRect(50, 0, 20, 6), "COUNT"));
    Item total = expression(mmRect(130, 0, 50, 6), "SUM(Comis_paga)", "R$ #,##0.00", font("Arial", 10), Qt::AlignRight | Qt::AlignTop);
    total.cents = true;
    r.summary.add(total);
    r.pageFooter.height = mm(8);
    r.pageFooter.add(label(mmRect(150, 1, 18, 6), "Página:", font("Courier New", 9)));
    // PAGENUMBER is worked out again on each page, so the footers read 1 and 2.
    r.pageFooter.add(expression(mmRect(170, 1, 10, 6), "PAGENUMBER", {}, font("Courier New", 9)));

    QString error;
    if (throughPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QVERIFY(print(r, printer));
    } else {
        QVERIFY2(writePdf(r, file, &error), qPrintable(error));
    }

    // With -layout, pdftotext keeps pieces that share a printed line on one line, and "-" sends
    // the text to standard output. Pages come out separated by form feeds.
    const QString text = orb::test::runTool("pdftotext", {"-layout", file, "-"});
    // pdftotext ends every page with a form feed, so two of them mean two pages: three records at
    // two to a page.
    QCOMPARE(text.count(QLatin1Char('\f')), 2);
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY2(pages[0].contains("RELATÓRIO GERAL DE VENDAS"), qPrintable(text));
    QVERIFY(pages[1].contains("RELATÓRIO GERAL DE VENDAS"));
    QVERIFY(pages[0].contains("Ana"));
    QVERIFY(pages[0].contains("001"));
    QVERIFY(pages[0].contains("05/01/2026"));
    QVERIFY(pages[0].contains("R$ 10,00"));
    QVERIFY(pages[0].contains("Registro 2"));
    QCOMPARE(pages[0].count("Ana"), 1);            // hidden on the second record
    QVERIFY(pages[1].contains("Bruno"));
    QVERIFY(pages[1].contains("R$ 1.234,50"));
    QVERIFY(pages[1].contains("Registro 3"));
    QVERIFY(pages[0].contains(QRegularExpression("Página:\\s+1")));
    QVERIFY(pages[1].contains(QRegularExpression("Página:\\s+2")));
    // The summary prints once, after the last record, so the count and the sum appear only on page
    // 2. The unescaped dots in "Total Geral...:" match any character.
    QVERIFY(pages[1].contains(QRegularExpression("Total Geral...:\\s+3\\s+R\\$ 1.254,50")));

    // The layouts' families print with their metric-compatible stand-ins.
    const QString fonts = orb::test::runTool("pdffonts", {file});
    QVERIFY2(fonts.contains("URWBookman"), qPrintable(fonts));
    QVERIFY(fonts.contains("LiberationSerif"));
    QVERIFY(fonts.contains("LiberationSans"));
    QVERIFY(fonts.contains("LiberationMono"));

    if (!throughPrinter) {
        // Only the PDF writer reports an error text. A folder that does not exist makes it fail,
        // and the message must name the path.
        QVERIFY(!writePdf(r, dir.filePath("missing/folder/x.pdf"), &error));
        QVERIFY(error.contains("missing/folder/x.pdf"));
    }
}

void TestReportOutput::previewOpensLongReportOnDemand()
{
    const Report r = numberedPages(QStringLiteral("Visualização de Cartelas"), 3000);

    QElapsedTimer timer;
    timer.start();
    ReportPreview preview(r);
    preview.resize(800, 600);
    preview.show();
    const QImage image = preview.currentImage();
    // This bound holds only if the preview draws just the page on show and not all 3000.
    QVERIFY2(timer.elapsed() < 3000, "the preview painted more than the page on show");
    QCOMPARE(preview.windowTitle(), r.caption);
    QCOMPARE(preview.pageCount(), 3000);
    QVERIFY(!image.isNull());
    // The page image keeps A4's proportions, 210 by 297 mm, to within 0.01.
    QVERIFY(qAbs(double(image.width()) / image.height() - 210.0 / 297.0) < 0.01);

    preview.lastPage();
    // currentPage counts from zero, so the last of 3000 pages is 2999.
    QCOMPARE(preview.currentPage(), 2999);
    preview.priorPage();
    QCOMPARE(preview.currentPage(), 2998);
    // The page box counts from one, so page index 2998 shows as 2999, and setting it to 10 leads
    // to index 9.
    QCOMPARE(preview.findChild<QSpinBox*>("ed_pagina")->value(), 2999);
    preview.findChild<QSpinBox*>("ed_pagina")->setValue(10);
    QCOMPARE(preview.currentPage(), 9);
    // The key click reaches the page box only once the window is active.
    QApplication::setActiveWindow(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QTest::keyClick(preview.findChild<QSpinBox*>("ed_pagina"), Qt::Key_PageDown); // flips, not steps by ten
    QCOMPARE(preview.currentPage(), 10);
    preview.setZoom(ReportPreview::Zoom::Actual);
    // The Actual zoom is the paper's width in inches times the screen's dots per inch: at 96 dpi
    // and a pixel ratio of 1, 210 / 25.4 × 96 ≈ 793.7, which rounds to 794 pixels.
    QCOMPARE(preview.currentImage().width(), qRound(210 / 25.4 * preview.logicalDpiX() * preview.devicePixelRatioF()));
}

// The page box says the page among how many, and the text beside the picture holds the page's
// words, line by line as printed, the pieces side by side on one line; the keyboard goes from
// the page box to the text and never to the picture.
void TestReportOutput::previewReadByEar()
{
    Report r;
    r.caption = QStringLiteral("Ata do Sorteio");
    r.data = numberedRows(3);
    r.detail.height = mm(297);
    r.detail.add(field(mmRect(60, 10, 50, 10), "n", "000000", font("Arial", 12)));
    r.detail.add(label(mmRect(10, 10, 40, 10), QStringLiteral("Cartela"), font("Arial", 12)));
    r.detail.add(label(mmRect(10, 30, 80, 10), QStringLiteral("Conferida às 21:05"), font("Arial", 12)));
    ReportPreview preview(r);
    preview.resize(1000, 700);
    preview.show();
    QApplication::setActiveWindow(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    auto* pageBox = preview.findChild<QSpinBox*>("ed_pagina");
    auto* text = preview.findChild<QPlainTextEdit*>("texto_pagina");
    QVERIFY(pageBox && text);
    QCOMPARE(pageBox->accessibleName(), QStringLiteral("Página 1 de 3"));
    QCOMPARE(text->accessibleName(), QStringLiteral("Texto da página 1 de 3"));
    // Pieces at the same height make one line, ordered from left to right: the label at 10 mm
    // comes before the field at 60 mm, even though the field was added first. The note 20 mm lower
    // is the next line.
    QCOMPARE(text->toPlainText(), QStringLiteral("Cartela 000001\nConferida às 21:05"));
    QVERIFY(text->isReadOnly());
    preview.nextPage();
    QCOMPARE(pageBox->accessibleName(), QStringLiteral("Página 2 de 3"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Cartela 000002\nConferida às 21:05"));
    // Beside the picture, not over it.
    QVERIFY(text->isVisible() && text->width() >= 200);
    QVERIFY(!text->geometry().intersects(preview.findChild<QScrollArea*>("scroll_pagina")->geometry()));
    pageBox->setFocus();
    QTest::keyClick(pageBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), text);
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pageBox);

    // Paging by keys tells the page reached where the operator is, and that there is none
    // further; Ctrl+End in the text also puts the caret at its end.
    struct Press {
        QWidget* on;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString told;
    };
    // The walk starts on page 2, left there by nextPage above. The second PageDown finds no page
    // beyond the last, and the last Down finds none before the first. An empty told means no
    // description is expected for that press.
    const Press presses[] = {
        {text, Qt::Key_PageDown, Qt::NoModifier, QStringLiteral("Página 3 de 3")},
        {text, Qt::Key_PageDown, Qt::NoModifier, QStringLiteral("Página 3 de 3, última página")},
        {text, Qt::Key_Home, Qt::ControlModifier, QStringLiteral("Página 1 de 3")},
        {text, Qt::Key_End, Qt::ControlModifier, QStringLiteral("Página 3 de 3")},
        {pageBox, Qt::Key_Up, Qt::NoModifier, QStringLiteral("Página 3 de 3, última página")},
        {pageBox, Qt::Key_Down, Qt::NoModifier, QString()},
        {text, Qt::Key_PageUp, Qt::NoModifier, QStringLiteral("Página 1 de 3")},
        {pageBox, Qt::Key_Down, Qt::NoModifier, QStringLiteral("Página 1 de 3, primeira página")},
    };
    for (const Press& p : presses) {
        p.on->setFocus();
        // A new listener for each press means only that key's descriptions are compared. The short
        // wait lets the ones sent later arrive.
        test::HeardEvents heard;
        QTest::keyClick(p.on, p.key, p.modifiers);
        QTest::qWait(50);
        QCOMPARE(heard.descriptionsOf(p.on), p.told.isEmpty() ? QStringList() : QStringList{p.told});
        if (p.key == Qt::Key_End)
            QVERIFY(text->textCursor().atEnd());
    }
}

void TestReportOutput::programPreviewsInTheWindow()
{
    // The services the program installs preview a report in the preview window, maximised over
    // the window that asked, and come back when the operator closes it.
    const Services before = services();
    // The guard puts the global services back when the test leaves, even when a failed check
    // returns early, so later tests never run with the real services.
    struct Restore { Services s; ~Restore() { services() = s; } } restore{before};
    QTemporaryDir dir;
    installRealServices(dir.filePath("settings.ini"));
    QVERIFY(services().previews);

    const Report r = numberedPages(QStringLiteral("Relação de Vendedores"), 2);
    QWidget owner;
    owner.show();
    bool shown = false, maximised = false;
    QString caption;
    QWidget* over = nullptr;
    // previewReport shows the preview as a modal window, so this zero-delay timer fires inside
    // that window's loop. Rejecting the window lets previewReport return. With no preview open,
    // shown stays false.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        shown = true;
        caption = preview->windowTitle();
        maximised = preview->windowState() & Qt::WindowMaximized;
        over = preview->parentWidget();
        preview->reject();
    });
    // This returns only after the preview has closed, so the values the timer captured are set by
    // the time they are checked.
    previewReport(r, &owner);
    QVERIFY(shown);
    QCOMPARE(caption, r.caption);
    QVERIFY(maximised);
    QCOMPARE(over, &owner);
}

void TestReportOutput::cancelledSaveLeavesNoFile_data()
{
    QTest::addColumn<bool>("throughPrinter");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Salvar PDF, cancelled") << false << true;
    QTest::newRow("Salvar PDF, let run") << false << false;
    // The printer road is tried only with a cancel.
    QTest::newRow("printing to a file, cancelled") << true << true;
}

void TestReportOutput::cancelledSaveLeavesNoFile()
{
    // "Salvar PDF" of a long report counts its pages in a window whose "Cancelar" stops it,
    // and a stopped PDF leaves nothing behind.
    QFETCH(bool, throughPrinter);
    QFETCH(bool, cancel);
    // With these test services, savePdf gets its file name from the queued saveFiles answer
    // instead of a real dialog, and dialogs.shown records every message shown.
    orb::test::TestServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath("cartelas.pdf");
    services.dialogs.saveFiles << file;
    const Report r = numberedPages(QStringLiteral("Cartelas"), 60);
    ReportPreview preview(r);
    preview.show();

    QString counted;
    // The progress window takes events between pages: the first thing it sees is the click.
    QTimer::singleShot(0, &preview, [&] {
        auto* progress = preview.findChild<QProgressDialog*>("progresso_saida");
        if (!progress)
            return;
        // The label is read at the first event the progress window handles. Only its start and its
        // " de 60" end are checked, not the page it has reached.
        counted = progress->labelText();
        if (cancel)
            progress->cancel();
    });
    if (throughPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // The window's stop() is handed to print, which returns false once a cancel stops it.
        OutputProgress progress(&preview, QStringLiteral("Imprimir"), QStringLiteral("Imprimindo"), preview.pageCount());
        QCOMPARE(print(preview.renderer(), printer, progress.stop()), !cancel);
        QCOMPARE(progress.cancelled(), cancel);
    } else {
        preview.savePdf();
    }
    QVERIFY2(counted.startsWith(throughPrinter ? "Imprimindo: página " : "Gravando o PDF: página "), qPrintable(counted));
    QVERIFY(counted.endsWith(" de 60"));
    QVERIFY(services.dialogs.shown.isEmpty()); // a cancel is not an error
    // Hidden files are listed too, so a leftover temporary file would also fail a cancelled run,
    // which must leave the folder empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), cancel ? QStringList() : QStringList{"cartelas.pdf"});
    if (!cancel)
        QCOMPARE(orb::test::pdfPages(file, false).size(), 60);
}

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
