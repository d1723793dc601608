// The sales, hand-out and cash reports as printed: groups with sums that start again,
// order, totals in cents, the empty report on one page, one seller or register by code.

#include "../sales/salesfixture.h"
#include "platform/report/renderer.h"
#include "sales/salesreports.h"
#include "sales/settlement.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::sales;
using namespace orb::test;

namespace {
// Short names for the two ways SettlementList can search.
constexpr auto ByCode = SettlementCriteria::SearchBy::Code;
constexpr auto ByName = SettlementCriteria::SearchBy::Name;

// The lines of a page that hold text, trimmed.
QStringList lines(const QString& page)
{
    // Drops blank lines and trims the rest, so an offset from a found line counts only printed
    // lines.
    QStringList out;
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

// Index of the first line containing `text` from `from`, -1 when none.
int find(const QStringList& ls, const QString& text, int from = 0)
{
    for (int i = from; i < ls.size(); ++i)
        if (ls.at(i).contains(text))
            return i;
    return -1;
}
} // namespace

class TestSalesReports : public QObject {
    Q_OBJECT

private:
    // One temporary folder holds the PDFs for the test object's lifetime, and QTemporaryDir
    // removes it afterwards by default.
    QTemporaryDir m_dir;
    QString pdf(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }

    // The seeded figures trace to the report's amounts. Seller 2 gets 10 cards at a commission of
    // 100, all sold and none paid, so 1000 is due. Seller 1 has 30 sold at 50 (due 1500, paid
    // 1000, 500 missing), 20 sold at 50 (due 1000, fully paid), and 40 cards not yet settled.
    static void twoSellers(SalesEvent& e)
    {
        e.db().exec("UPDATE identifica SET TITULO=?", {"GRANDE BINGO D'OESTE"});
        e.seller(2, "Bruno");
        e.seller(1, "Joana D'Arc");
        // Out of order on purpose: the report sorts by code, then hand-out.
        e.handOut(2, 10, 100, 10, 0);
        e.handOut(1, 50, 50, 30, 1000);
        e.handOut(1, 20, 50, 20, 1000);
        e.handOut(1, 40, 50); // not settled yet
    }

private slots:
    void salesReport()
    {
        SalesEvent e;
        twoSellers(e);
        // The search asks for all sellers, with code 0 and no name.
        const QStringList pages = reportText(sales::salesReport(e.db(), {SettlementSearch::Kind::AllSellers, 0, {}}), pdf("vendas.pdf"));
        QCOMPARE(pages.size(), 1);
        const QStringList ls = lines(pages.first());
        QVERIFY2(find(ls, "RELATÓRIO GERAL DE VENDAS DE CARTELAS") >= 0, qPrintable(pages.first()));
        QVERIFY(find(ls, "GRANDE BINGO D'OESTE") >= 0);
        QVERIFY(find(ls, "Cod. Data Entrega Cart. Vendidas Comis.P/Cart. Comissão Paga Falta Receber") >= 0);
        // Seller 1 first, his hand-outs in order, his sums; then seller 2 with sums of his own.
        const int joana = find(ls, "Joana D'Arc");
        QVERIFY(joana >= 0);
        // Each line shows date, sold, commission per card, paid and missing. Here 30 × 0,50 =
        // 15,00 due and 10,00 paid, which leaves 5,00.
        QCOMPARE(ls.at(joana + 1), QStringLiteral("10/01/26 30 R$ 0,50 10,00 5,00"));
        QCOMPARE(ls.at(joana + 2), QStringLiteral("10/01/26 20 R$ 0,50 10,00 0,00"));
        // The unsettled hand-out prints no sold count and shows 0,00 still to receive.
        QCOMPARE(ls.at(joana + 3), QStringLiteral("10/01/26 R$ 0,50 0,00"));
        // Joana's sums are 30 + 20 sold, 10,00 + 10,00 paid and 5,00 missing. Bruno's sums start
        // again from zero: 10 sold, 0,00 paid, 10,00 missing.
        QCOMPARE(ls.at(joana + 4), QStringLiteral("Total do Vendedor...: 50 20,00 5,00"));
        const int bruno = find(ls, "Bruno", joana);
        // Bruno's name follows right after Joana's total line.
        QCOMPARE(bruno, joana + 5);
        QCOMPARE(ls.at(bruno + 2), QStringLiteral("Total do Vendedor...: 10 0,00 10,00"));
        // The grand total runs across sellers: 60 sold, 20,00 paid and 15,00 missing.
        QCOMPARE(ls.at(find(ls, "Total Geral")), QStringLiteral("Total Geral...: 60 20,00 15,00"));
        QVERIFY(find(ls, "SOFTWARE GERADOR: Orbalume Versão 5.00") >= 0);
        QVERIFY(find(ls, "Página: 1") >= 0);
        // Zero amounts print as 0,00, never with a minus sign.
        QVERIFY(!pages.first().contains("-0,00"));
    }

    // The report follows the search on screen: after "Todos", a code prints that seller only.
    void salesReportFollowsTheSearch()
    {
        SalesEvent e;
        twoSellers(e);
        SettlementList list(e.db());
        // The search takes a mode, the typed text and the name chosen from the list.
        SettlementSearchResult r = list.search({ByName, {}, AllSellers});
        QCOMPARE(r.heading, QStringLiteral("Todos os Vendedores"));
        // A code search wins over the list's "all sellers" choice, and the returned search is what
        // the report is built from.
        r = list.search({ByCode, "2", AllSellers}); // the hidden name list still reads "Todos"
        QCOMPARE(r.heading, QStringLiteral("Bruno"));
        QCOMPARE(r.search.kind, SettlementSearch::Kind::Code);
        QString text = reportText(sales::salesReport(e.db(), r.search), pdf("um.pdf")).join("\f");
        QVERIFY(text.contains("Bruno"));
        QVERIFY(!text.contains("Joana"));
        r = list.search({ByName, {}, "Joana D'Arc"});
        text = reportText(sales::salesReport(e.db(), r.search), pdf("nome.pdf")).join("\f");
        QVERIFY(text.contains("Joana D'Arc"));
        QVERIFY(!text.contains("Bruno"));
    }

    void handOutReport_data()
    {
        QTest::addColumn<bool>("oneSeller");
        QTest::newRow("one seller") << true;
        QTest::newRow("every seller") << false;
    }
    void handOutReport()
    {
        QFETCH(bool, oneSeller);
        SalesEvent e;
        e.seller(7, "Joana D'Arc");
        e.seller(8, "Bruno");
        // Bruno has the lower row id but the higher code. Joana's hand-outs come to 50 × 0,40 =
        // 20,00 and 30 × 0,40 = 12,00, and Bruno's to 10 × 1,00 = 10,00.
        e.handOut(8, 10, 100);
        e.handOut(7, 50, 40);
        e.handOut(7, 30, 40);
        const QStringList pages =
            reportText(sales::handOutReport(e.db(), oneSeller ? std::optional<int>(7) : std::nullopt), pdf("entregas.pdf"));
        QCOMPARE(pages.size(), 1);
        const QStringList ls = lines(pages.first());
        QVERIFY2(find(ls, "RELATÓRIO DE ENTREGA DE CARTELAS") >= 0, qPrintable(pages.first()));
        QVERIFY(find(ls, "Cod. Vendedor Data Entrega Quant. Comis.P/Cart. Comissão Total") >= 0);
        // The code prints zero-padded to three digits, and seller 7 comes first.
        const int first = find(ls, "007 Joana D'Arc");
        QCOMPARE(ls.at(first), QStringLiteral("007 Joana D'Arc 10/01/26 50 R$ 0,40 20,00"));
        QCOMPARE(ls.at(first + 1), QStringLiteral("007 Joana D'Arc 10/01/26 30 R$ 0,40 12,00"));
        if (oneSeller) {
            QCOMPARE(find(ls, "Bruno"), -1);
            // For one seller the total is 80 cards and 32,00. For every seller it is 90 cards and
            // 42,00.
            QCOMPARE(ls.at(first + 2), QStringLiteral("Total Geral........: 80 R$ 32,00"));
        } else {
            QCOMPARE(ls.at(first + 2), QStringLiteral("008 Bruno 10/01/26 10 R$ 1,00 10,00"));
            QCOMPARE(ls.at(first + 3), QStringLiteral("Total Geral........: 90 R$ 42,00"));
        }
        QVERIFY(find(ls, "SOFTWARE GERADOR: Orbalume Versão 5.0 Página: 1") >= 0);
    }

    void cashReport()
    {
        SalesEvent e;
        const int reg = e.cashRegister("Bingo d'Oeste");
        // A second register with the same name; only the code passed to the report decides which
        // entries print.
        const int other = e.cashRegister("Bingo d'Oeste");
        e.entry(reg, "Venda de Cartelas", "cartelas lote 1", 10000, true);
        e.entry(reg, "Diversos", "lanche", 1250, false);
        e.entry(reg, "Venda de Cartelas", "cartelas lote 2", 5000, true);
        e.entry(reg, "Diversos", "som", 20000, false);
        e.entry(other, "Diversos", "de outro caixa", 777, false);
        const QStringList pages = reportText(sales::cashReport(e.cash(), reg, "Bingo d'Oeste"), pdf("caixa.pdf"));
        QCOMPARE(pages.size(), 1);
        const QStringList ls = lines(pages.first());
        QVERIFY2(find(ls, "RELATÓRIO DE DESPESAS X RECEITAS DO BINGO") >= 0, qPrintable(pages.first()));
        QVERIFY(find(ls, "Bingo d'Oeste") >= 0);
        QVERIFY(find(ls, "DESCRIÇÃO DESPESAS RECEITAS DATA") >= 0);
        // Diversos prints before Venda de Cartelas, although a card sale was booked first.
        const int miscellaneous = find(ls, "CATEGORIA: Diversos");
        const int cardSales = find(ls, "CATEGORIA: Venda de Cartelas");
        QVERIFY(miscellaneous >= 0 && cardSales > miscellaneous);
        QCOMPARE(ls.at(miscellaneous + 1), QStringLiteral("lanche R$ 12,50 12/01/26"));
        QCOMPARE(ls.at(miscellaneous + 2), QStringLiteral("som R$ 200,00 12/01/26"));
        // Debits come to 12,50 + 200,00 = 212,50. Credits come to 100,00 + 50,00 = 150,00, so the
        // balance is 150,00 − 212,50 = −62,50.
        QCOMPARE(ls.at(miscellaneous + 3), QStringLiteral("Total.....: R$ 212,50 R$ 0,00"));
        QCOMPARE(ls.at(cardSales + 1), QStringLiteral("cartelas lote 1 R$ 100,00 12/01/26"));
        // The offset 3 skips the "cartelas lote 2" line.
        QCOMPARE(ls.at(cardSales + 3), QStringLiteral("Total.....: R$ 0,00 R$ 150,00"));
        QCOMPARE(ls.at(find(ls, "Total geral")), QStringLiteral("Total geral.....: R$ 212,50 R$ 150,00"));
        QCOMPARE(ls.at(find(ls, "Saldo")), QStringLiteral("Saldo..............: R$ -62,50"));
        QVERIFY(find(ls, "de outro caixa") < 0);
        QCOMPARE(ls.last(), QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.0 1"));
    }

    // No rows: one page with the header, the captions, zero totals and the footer.
    void emptyReports_data()
    {
        // `which` picks the report: 0 is sales, 1 is hand-outs and 2 is cash.
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sales") << 0 << QStringList{"Falta Receber", "Total Geral...: 0 0,00 0,00", "Página: 1"};
        QTest::newRow("hand-outs") << 1 << QStringList{"Comissão Total", "Total Geral........: 0 R$ 0,00", "Página: 1"};
        QTest::newRow("cash") << 2 << QStringList{"RECEITAS", "Total geral.....: R$ 0,00 R$ 0,00", "Saldo..............: R$ 0,00"};
    }
    void emptyReports()
    {
        QFETCH(int, which);
        QFETCH(QStringList, expected);
        SalesEvent e;
        e.seller(1, "Ana");
        // The sales report uses a default search, the hand-out report asks for seller 1 who has no
        // hand-outs, and the cash report uses register 0 with no name.
        const report::Report r = which == 0   ? sales::salesReport(e.db(), {})
                                 : which == 1 ? sales::handOutReport(e.db(), 1)
                                              : sales::cashReport(e.cash(), 0, QString());
        QCOMPARE(r.page.paper, report::Paper::A4);
        QCOMPARE(r.page.leftMargin, report::mm(10));
        QCOMPARE(r.page.bottomMargin, report::mm(10));
        // The renderer's own page count agrees with the PDF before any text is read.
        QCOMPARE(report::ReportRenderer(r).pageCount(), 1);
        const QStringList pages = reportText(r, pdf("vazio.pdf"));
        QCOMPARE(pages.size(), 1);
        for (const QString& text : expected)
            QVERIFY2(find(lines(pages.first()), text) >= 0, qPrintable(text + " in\n" + pages.first()));
    }

    // Many rows: the frame repeats on every page and the numbers run on.
    void pagesRepeatTheFrame()
    {
        SalesEvent e;
        e.seller(1, "Ana");
        // There are 120 settled hand-outs, each with 10 sold at 10 and 100 paid, so each is fully
        // paid. The totals come to 1200 cards, 120,00 paid and 0,00 missing.
        for (int i = 0; i < 120; ++i)
            e.handOut(1, 10, 10, 10, 100);
        const QStringList pages = reportText(sales::salesReport(e.db(), {SettlementSearch::Kind::Code, 1, {}}), pdf("longo.pdf"));
        QVERIFY(pages.size() >= 3);
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages.at(p).contains("RELATÓRIO GERAL DE VENDAS DE CARTELAS"));
            // Page numbers run on from 1 across the whole report.
            QVERIFY(pages.at(p).contains(QStringLiteral("Página: %1").arg(p + 1)));
        }
        QVERIFY2(pages.last().contains("Total Geral...: 1200 120,00 0,00"), qPrintable(pages.last()));
    }
};

QTEST_MAIN(TestSalesReports)
#include "tst_salesreports.moc"
