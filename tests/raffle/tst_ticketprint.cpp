// Ticket printing: the refusals of "Imprimir" in their order, and the tickets as they come out
// of the report: numbers and pages through pdftotext, pictures and what they cover on the page.

#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "platform/storage/database.h"
#include "raffle/numberlist.h"
#include "raffle/ticketprinting.h"
#include "raffle/ticketreport.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;
using namespace orb::report;

namespace {

// Each test builds its own fixture, so changes to RifaBase never carry over from one test to the
// next.
struct Fixture {
    test::TestServices services;
    test::ProgramFolder folder;
    Database db{QStringLiteral("BingoVx")};
    Fixture() { db.setFolder(folder.path()); }
};

QStringList pdfOf(const Report& r, QTemporaryDir& dir)
{
    // The PDF goes into the caller's temporary directory, which deletes it when the directory
    // object is destroyed.
    const QString pdf = dir.filePath(QStringLiteral("bilhetes.pdf"));
    QString error;
    // On failure, the error comes back in angle brackets as the only page, so a page-count or text
    // check fails while showing why.
    if (!writePdf(r, pdf, &error))
        return {QStringLiteral("<%1>").arg(error)};
    // This returns one string per PDF page, which the checks on pages.size() rely on.
    return test::pdfPages(pdf);
}

int occurrences(const QString& text, const QString& word)
{
    // \b makes this a whole-word count, so 008 is not found inside 0080 and 500 is not found
    // inside 5000.
    return int(text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))));
}

QImage solid(QColor c)
{
    // The picture has a single colour, so every pixel it covers on the page takes exactly that
    // colour; the sampling below compares with == for that reason.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestTicketPrint : public QObject {
    Q_OBJECT

private slots:
    void refusalsInOrder_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listPanel");
        QTest::addColumn<int>("option");   // 0 none, 1 block, 2 list
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("focus");

        // Focus values are stored as ints so they fit a data column. The value says which field
        // the refusal sends the cursor to.
        const int none = int(PrintPlan::Focus::None), start = int(PrintPlan::Focus::Start), end = int(PrintPlan::Focus::End);
        const QStringList four = {"1", "2", "3", "4"};
        // Rows follow the order the checks run: each row passes every earlier check and fails the
        // next one. For example, "no mode" has a block but mode -1.
        QTest::newRow("editing") << true << -1 << -1 << false << 0 << "1" << "50" << 0 << QStringList()
                                 << "Você editou dados da Rifa mas não Gravou. Salve ou Cancele a Edição de Dados para poder "
                                    "Iniciar a Impressão!" << none;
        QTest::newRow("no block") << false << -1 << -1 << false << 0 << "1" << "50" << 0 << QStringList()
                                  << "Favor, escolha o BLOCO DE BILHETES" << none;
        QTest::newRow("no mode") << false << 0 << -1 << false << 0 << "1" << "50" << 0 << QStringList()
                                 << "Favor, escolha o MODO DE IMPRESSÃO" << none;
        // Type 1 is the two-number ticket, and "5" is a one-number entry, hence the clash. The
        // next row's "5-600" fits the format and so reaches the option check.
        QTest::newRow("list of the other format") << false << 0 << 1 << true << 0 << "1" << "50" << 1 << QStringList{"5"}
                                                  << "ATENÇÃO...Seu Bilhete é composto por 2 números e essa Lista de Números está "
                                                     "no Formato para apenas 1 Número, sendo INCOMPATÍVEL" << none;
        QTest::newRow("no option") << false << 0 << 1 << true << 0 << "1" << "50" << 1 << QStringList{"5-600"}
                                   << "Favor, marque uma das Opções: \"Imprimir Bloco de Bilhetes\" ou \"Imprimir só a Lista "
                                      "de Repetidos\" " << none;
        const QString digits = QStringLiteral("Informe o intervalo a imprimir, \"Do Bilhete:\" e \"ATÉ\", só com algarismos "
                                              "(números inteiros).");
        // Both range fields must be all digits. An empty start or a comma in the end is refused,
        // with the cursor placed on the bad field.
        QTest::newRow("empty start") << false << 0 << 0 << false << 1 << "" << "50" << 0 << QStringList() << digits << start;
        QTest::newRow("comma in the end") << false << 0 << 0 << false << 1 << "1" << "5,0" << 0 << QStringList() << digits << end;
        QTest::newRow("start above end") << false << 0 << 0 << false << 1 << "9" << "3" << 0 << QStringList()
                                         << "O Bilhete inicial (\"Do Bilhete:\") não pode ser maior que o final (\"ATÉ\")." << start;
        const QString above = QStringLiteral("Você está tentado imprimir um Bilhete ACIMA do Limite do Bloco Escolhido. Seu "
                                             "Limite para imprimir, está entre o Bilhete 0 e ");
        // The limits follow the ticket type. Block 0 runs 0..999 with one number, but only 0..499,
        // the half with partners, with two numbers.
        QTest::newRow("1000 of one number") << false << 0 << 0 << false << 1 << "1" << "1000" << 0 << QStringList() << above + "999" << end;
        QTest::newRow("500 of two numbers") << false << 0 << 0 << false << 1 << "1" << "500" << 1 << QStringList() << above + "499" << end;
        // With the list, the limit is its entry count: 1 to 4 here.
        QTest::newRow("list of four, end 5") << false << 0 << 1 << true << 2 << "1" << "5" << 0 << four
                                             << "Você está tentado imprimir um Bilhete ACIMA do Limite da Lista de Repetidos "
                                                "Digitada. Seu Limite para imprimir, está entre o Bilhete 1 e 4" << end;
        QTest::newRow("empty list") << false << 0 << 1 << true << 2 << "0" << "0" << 0 << QStringList()
                                    << "Você marcou que Deseja Imprimir a Lista de Números Extras(Repetidos), mas essa Lista "
                                       "Está Vazia!" << none;
        // Block 1 needs partners in Num9999, which the setup below clears, so even 0..3 is
        // refused.
        QTest::newRow("block the base lost") << false << 1 << 0 << false << 1 << "0" << "3" << 1 << QStringList()
                                             << "A Base de Números da Rifa não tem todos os Bilhetes desse intervalo no bloco "
                                                "\"DE 0 À 9.999\". Pressione F10 e Recrie a Base para esse bloco." << none;
        // An empty text means the plan goes ahead with no notice and no focus.
        QTest::newRow("prints") << false << 0 << 0 << false << 1 << "0" << "999" << 0 << QStringList() << "" << none;
    }

    void refusalsInOrder()
    {
        QFETCH(bool, editing);
        QFETCH(int, block);
        QFETCH(int, mode);
        QFETCH(bool, listPanel);
        QFETCH(int, option);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, type);
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(int, focus);
        Fixture f;
        // A 999 block rebuilt over the shipped base: the 9,999 block is gone.
        f.db.exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > 1000"));
        // Clearing both larger partner columns, along with trimming the rows, leaves only Num999
        // filled, as a size-0 rebuild would.
        f.db.exec(QStringLiteral("UPDATE RifaBase SET Num9999 = NULL, Num99999 = NULL"));
        // The option column becomes the two check boxes: 1 ticks the block option, 2 ticks the
        // list option, and 0 ticks neither.
        PrintForm form{editing, block, mode, listPanel, option == 1, option == 2, start, end, ticketTypeAt(type)};
        NumberList numbers;
        numbers.entries = list;
        // The last argument says whether the list is already prepared. Passing true drops
        // needsPreparation, as the next test shows.
        const PrintPlan p = TicketPrinting(f.db).plan(form, numbers, false);
        // go and the notices agree: a plan either proceeds silently or stops with exactly one
        // message.
        QCOMPARE(p.go, text.isEmpty());
        QCOMPARE(p.notices.size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty())
            QCOMPARE(p.notices.first().text, text);
        QCOMPARE(int(p.focus), focus);
    }

    void aPreparationIsAskedOnlyForAnUnpreparedList()
    {
        Fixture f;
        NumberList numbers;
        numbers.entries = {"7", "8", "9"};
        // The list panel is shown and the list option ticked, printing tickets 2 to 3 of a
        // three-entry list with one number a ticket.
        PrintForm form{false, 0, 1, true, false, true, "2", "3", TicketType::One};
        TicketPrinting printing(f.db);
        PrintPlan p = printing.plan(form, numbers, false);
        QVERIFY(p.go);
        // An unprepared list does not stop the plan; the plan comes back as go with
        // needsPreparation set.
        QVERIFY(p.needsPreparation);
        QVERIFY(p.selection.fromList);
        // The typed range passes through unchanged, as positions in the list.
        QCOMPARE(p.selection.from, 2);
        QCOMPARE(p.selection.to, 3);
        QVERIFY(!printing.plan(form, numbers, true).needsPreparation);
    }

    // Block 999, one number, 1 to 50: 001..050 once on the stub and once on the body, eight a
    // page, seven pages; with a blank price no price prints.
    void fiftyTicketsOfTheSmallBlock()
    {
        Fixture f;
        TicketLook look;
        look.html = QStringLiteral("<p>Prêmio: <b>uma bicicleta</b></p>");
        // The selection is block 0 without the list, one number, tickets 1 to 50, as the comment
        // above describes. The look sets no price.
        const Report r = TicketReportBuilder::build(f.db, {false, 0, false, 1, 50}, look);
        QCOMPARE(r.data->rowCount(), 50);
        ReportRenderer renderer(r);
        // 50 tickets at 8 a page make 6 full pages and a seventh with 2 tickets.
        QCOMPARE(renderer.pageCount(), 7);
        QCOMPARE(renderer.page(0).records(), 8);
        QTemporaryDir dir;
        const QStringList pages = pdfOf(r, dir);
        QCOMPARE(pages.size(), 7);
        const QString all = pages.join(QLatin1Char('\n'));
        for (int n = 1; n <= 50; ++n)
            QCOMPARE(occurrences(all, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))), 2);
        QCOMPARE(occurrences(all, QStringLiteral("000")), 0);
        QCOMPARE(occurrences(all, QStringLiteral("051")), 0);
        // The first page holds 001..008, so 008 appears there on both halves of its ticket.
        QCOMPARE(occurrences(pages.first(), QStringLiteral("008")), 2);
        // The look's text and the Nome: label each come once a ticket, 50 times in all.
        QCOMPARE(int(all.count(QStringLiteral("bicicleta"))), 50);
        QCOMPARE(int(all.count(QStringLiteral("Nome:"))), 50);
        QVERIFY(!all.contains(QStringLiteral("R$")));
        QVERIFY(!all.contains(QStringLiteral("00/00/0000")));
    }

    // Block 9,999, two numbers, 1 to 3: 0001..0003, each with its partner of 5000..9999 twice.
    void twoNumberTicketsCarryTheirPartners()
    {
        Fixture f;
        TicketLook look;
        look.priceShown = true;
        look.price = QStringLiteral("R$ 5,00");
        // This is block 1 with two numbers, tickets 1 to 3, and this time the price is shown.
        const Report r = TicketReportBuilder::build(f.db, {false, 1, true, 1, 3}, look);
        QCOMPARE(r.data->rowCount(), 3);
        QTemporaryDir dir;
        const QString text = pdfOf(r, dir).join(QLatin1Char('\n'));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(r.data->value(row, QStringLiteral("Numero1")).toInt(), row + 1);
            // The partner comes from Num9999 and lies in 5,000..9,999, the upper half of the
            // block.
            const int partner = r.data->value(row, QStringLiteral("Num9999")).toInt();
            QVERIFY(partner >= 5000 && partner <= 9999);
            // In this block, numbers are padded to four digits; each ticket number and each
            // partner appears twice.
            QCOMPARE(occurrences(text, QStringLiteral("%1").arg(row + 1, 4, 10, QLatin1Char('0'))), 2);
            QCOMPARE(occurrences(text, QString::number(partner)), 2);
        }
        // The price appears once a ticket. Nº appears 12 times over three tickets, which is four a
        // ticket.
        QCOMPARE(int(text.count(QStringLiteral("R$ 5,00"))), 3);
        QCOMPARE(int(text.count(QStringLiteral("Nº"))), 12);
    }

    void listTicketsInListOrder()
    {
        Fixture f;
        NumberList list;
        list.entries = {"40-900", "7-512", "3-600"};
        // The list is prepared against block 0 with two numbers before the report reads it.
        QVERIFY(list.prepare(f.db, 0, true).completed);
        // The report takes list positions 2 to 3, so the first entry, 40-900, is left out.
        const Report r = TicketReportBuilder::build(f.db, {true, 0, true, 2, 3}, TicketLook{});
        QCOMPARE(r.data->rowCount(), 2);
        QTemporaryDir dir;
        const QString text = pdfOf(r, dir).join(QLatin1Char('\n'));
        // The order is list order, not numeric order.
        QVERIFY2(text.indexOf(QStringLiteral("007")) < text.indexOf(QStringLiteral("003")), qPrintable(text));
        QCOMPARE(occurrences(text, QStringLiteral("512")), 2);
        QCOMPARE(occurrences(text, QStringLiteral("600")), 2);
        // Entry 40 lies outside the printed range, so its padded number never appears.
        QCOMPARE(occurrences(text, QStringLiteral("040")), 0);
    }

    // Each mode prints its own picture only; what prints after a background shows over it.
    void picturesCoverWhatTheModeSays_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("stubCovered");
        QTest::addColumn<bool>("bodyCovered");
        QTest::addColumn<bool>("basicShown");
        // Mode 0 shows the basic picture only, mode 1 a background over the body, and mode 2 a
        // background over both stub and body. The spot for the basic picture is covered in all
        // three modes.
        QTest::newRow("basic") << 0 << false << false << true;
        QTest::newRow("background without the stub") << 1 << false << true << true;
        QTest::newRow("background of the whole ticket") << 2 << true << true << true;
    }

    void picturesCoverWhatTheModeSays()
    {
        QFETCH(int, mode);
        QFETCH(bool, stubCovered);
        QFETCH(bool, bodyCovered);
        QFETCH(bool, basicShown);
        Fixture f;
        TicketLook look;
        look.html = QStringLiteral("<p>texto</p>");
        look.pictureMode = mode;
        look.picture = solid(Qt::red);
        // The range 0..0 on block 0 gives a single ticket, the first on page 0.
        const Report r = TicketReportBuilder::build(f.db, {false, 0, false, 0, 0}, look);
        for (const char* name : {"QRI_BASICA", "QRI_TOTAL_SEM_CANHOTO", "QRI_TOTAL"}) {
            // Only the item that matches the mode carries the picture; the other two items are
            // left empty.
            const bool own = QLatin1String(name) == QLatin1String(mode == 0 ? "QRI_BASICA" : mode == 1 ? "QRI_TOTAL_SEM_CANHOTO" : "QRI_TOTAL");
            QCOMPARE(!r.detail.item(QString::fromLatin1(name))->image.isNull(), own);
        }
        ReportRenderer renderer(r);
        const qreal dpi = 100;
        // Rendering at 100 dpi makes millimetres convert to pixels as mm / 25.4 * 100.
        const QImage page = renderer.renderPage(0, dpi);
        // Points of the first ticket, in millimetres from its corner (margins 8 and 10).
        const auto at = [&](qreal x, qreal y) {
            // Example: at(20, 20) samples pixel (28 / 25.4 * 100, 30 / 25.4 * 100), which
            // truncates to (110, 118).
            return page.pixelColor(int((8 + x) / 25.4 * dpi), int((10 + y) / 25.4 * dpi));
        };
        QCOMPARE(at(20, 20) == QColor(Qt::red), stubCovered);    // the stub's writing area
        QCOMPARE(at(60, 28) == QColor(Qt::red), bodyCovered);    // under the rich text
        QCOMPARE(at(130, 17) == QColor(Qt::red), basicShown);    // where the basic picture goes
        // The numbers print over any background: dark pixels where the body's number goes.
        bool dark = false;
        // Pure red has a lightness of 127, so a pixel below 80 is ink rather than background. The
        // 0.2 mm steps scan a small box around the body's number and stop at the first dark pixel.
        for (qreal x = 126.5; x < 134 && !dark; x += 0.2)
            for (qreal y = 2.1; y < 6.5 && !dark; y += 0.2)
                dark = at(x, y).lightness() < 80;
        QVERIFY(dark);
    }
};

QTEST_MAIN(TestTicketPrint)
#include "tst_ticketprint.moc"
