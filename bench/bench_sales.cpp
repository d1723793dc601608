// Sales and cash figures: 200 sellers with 5,000 hand-outs (the settlement list of every
// seller with its owed total, the sales report's preview and PDF) and 20,000 cash entries
// over 40 registers (opening one register with its totals). Run with
// QT_QPA_PLATFORM=offscreen; each figure is the median of several runs.

#include "app/tables.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "platform/report/output.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"
#include "platform/widgets/reportpreview.h"
#include "sales/cashbook.h"
#include "sales/salesreports.h"
#include "sales/settlement.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/settlementwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "peakmemory.h"
#include "timing.h"

using namespace orb;
using namespace orb::platform;

namespace {

void fill(Database& db, Database& cash)
{
    // A fixed seed of 7 makes every run build the same rows, so figures from different runs
    // compare.
    QRandomGenerator rnd(7);
    // The 5,200 seller and hand-out inserts share this one transaction and commit together.
    Transaction tx(db);
    for (int s = 1; s <= 200; ++s)
        db.exec("INSERT INTO cadVendedor (Codvend, Nome, Cidade) VALUES (?, ?, ?)",
                {s, QStringLiteral("Vendedor %1 da Silva").arg(s, 3, 10, QLatin1Char('0')), "São Paulo/SP"});
    for (int h = 0; h < 5000; ++h) {
        // bounded(90) gives 0..89, so a hand-out has 10 to 99 cards.
        const int cards = 10 + rnd.bounded(90);
        // Commission per card is 10 to 100 in steps of 10.
        const qint64 commission = 10 * (1 + rnd.bounded(10));
        // bounded(3) gives 0, 1 or 2, so about two hand-outs in three are settled.
        const bool settled = rnd.bounded(3) > 0;
        // Sold never exceeds the cards handed out, so the returned count (cards - sold) is never
        // negative.
        const int sold = settled ? rnd.bounded(cards + 1) : 0;
        // An unsettled hand-out stores NULL (an empty QVariant) in all six settlement columns. A
        // settled one pays 0 to 49 less than it earned, which leaves an owed total. Example: 40
        // cards at 30 with 25 sold gives Total_comiss 750, Devolucao 15 and Comis_paga between 701
        // and 750.
        db.exec("INSERT INTO cart_entre (Codvend, DataEntrega, Total_cart, Comissao, Total_vend, Total_comiss, Devolucao, "
                "Data_dev, Comis_paga, Data_pag_comis) VALUES (?, '2026-01-10', ?, ?, ?, ?, ?, ?, ?, ?)",
                {1 + rnd.bounded(200), cards, commission, settled ? QVariant(sold) : QVariant(),
                 settled ? QVariant(sold * commission) : QVariant(), settled ? QVariant(cards - sold) : QVariant(),
                 settled ? QVariant("2026-01-14") : QVariant(), settled ? QVariant(sold * commission - rnd.bounded(50)) : QVariant(),
                 settled ? QVariant("2026-01-14") : QVariant()});
    }
    // The cash rows go into the second database under their own transaction.
    tx.commit();
    Transaction cx(cash);
    // Each entry takes one of these categories at random.
    const QStringList categories = sales::cashCategories();
    for (int r = 1; r <= 40; ++r)
        cash.exec("INSERT INTO Cad_cx (Nome_evento) VALUES (?)", {QStringLiteral("Bingo %1").arg(r)});
    // e % 40 spreads the entries evenly, 500 per register, which is the register size the open
    // figure reports.
    for (int e = 0; e < 20000; ++e) {
        // About half the entries are credits. An entry fills either Receita or Despesas and leaves
        // the other NULL.
        const bool credit = rnd.bounded(2) == 0;
        // Amounts run from 100 to 100,099 cents.
        const qint64 cents = 100 + rnd.bounded(100000);
        cash.exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Receita, Despesas) VALUES (?, ?, ?, '2026-01-12', ?, ?)",
                  {1 + e % 40, categories.at(rnd.bounded(categories.size())), QStringLiteral("Lançamento %1").arg(e),
                   credit ? QVariant(cents) : QVariant(), credit ? QVariant() : QVariant(cents)});
    }
    cx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // The windows shown further down need a QApplication rather than a QGuiApplication.
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    if (!app::installProgramFolder(dir.path())) {
        std::printf("installation failed\n");
        return 1;
    }
    app::Session session;
    // Both databases connect to the same temporary folder.
    app::Session::connectDatabase(session.programDatabase, dir.path());
    app::Session::connectDatabase(session.eventDatabase, dir.path());
    // The event database gets the sellers and hand-outs, and the program database gets the
    // registers and entries.
    fill(*session.eventDatabase, *session.programDatabase);
    std::printf("sales bench: 200 sellers, 5,000 hand-outs; 20,000 cash entries in 40 registers\n");

    // "Todos": the settlement list of every seller with its owed total.
    sales::SettlementList list(*session.eventDatabase);
    sales::SettlementSearchResult all;
    // Each of the 9 runs overwrites `all`, and the report below uses the last result's search.
    const double everySeller = medianMs(9, [&] {
        // Searching by name with AllSellers as the name selects every seller.
        all = list.search({sales::SettlementCriteria::SearchBy::Name, {}, sales::AllSellers});
    });
    std::printf("settlement \"Todos\": %d rows, owed %s, %.1f ms (target < 100 ms)\n", list.rows().recordCount(),
                qPrintable(sales::formatOwed(all.owed)), everySeller);

    // The sales report of every seller: statement, pagination and the preview's first page.
    int pages = 0;
    // Each run builds the report, a preview widget and its first page image, so pagination is
    // inside the time.
    const double preview = medianMs(5, [&] {
        const report::Report r = sales::salesReport(*session.eventDatabase, all.search);
        widgets::ReportPreview p(r);
        // Every run renders the preview at the same size.
        p.resize(1000, 800);
        p.show();
        p.currentImage();
        pages = p.pageCount();
    });
    std::printf("sales report preview: first page in %.1f ms, %d pages (target < 1 s)\n", preview, pages);

    const QString pdf = dir.filePath("vendas.pdf");
    // Each of the 3 runs rebuilds the report and overwrites the same file, and the size printed is
    // the last run's.
    const double pdfMs = medianMs(3, [&] {
        QString error;
        if (!report::writePdf(sales::salesReport(*session.eventDatabase, all.search), pdf, &error))
            std::printf("PDF failed: %s\n", qPrintable(error));
    });
    // The time is converted from ms to seconds and the size from bytes to MB (1,048,576 bytes).
    std::printf("sales report PDF: %.2f s, %.1f MB (target < 5 s)\n", pdfMs / 1000, QFileInfo(pdf).size() / 1048576.0);

    // A register of 500 entries opens with its totals.
    Dataset entries(session.programDatabase);
    // openRegister fills this dataset over the Caixa table.
    entries.setTable(app::tables::caixa());
    sales::CashBook book(*session.programDatabase);
    sales::CashTotals totals;
    int reg = 0;
    const double open = medianMs(9, [&] {
        // reg cycles through 1..40, so the 9 runs open registers 1 to 9 and none is opened twice.
        reg = reg % 40 + 1;
        totals = book.openRegister(entries, reg);
    });
    // The count and balance printed are those of the last register opened.
    std::printf("cash register opens: %d entries, balance %s, %.1f ms (target < 200 ms)\n", entries.recordCount(),
                qPrintable(formatMoney(totals.balance())), open);

    // The same through the windows, painted: the list and its grid, a register and its grid.
    {
        sales::SettlementWindow w(session);
        w.show();
        auto* searchBy = w.findChild<QComboBox*>(QStringLiteral("searchByBox"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's handler as a user choice would.
        searchBy->setCurrentIndex(1);
        emit searchBy->activated(1);
        auto* names = w.findChild<QComboBox*>(QStringLiteral("sellerNameBox"));
        names->setCurrentIndex(names->findText(sales::AllSellers));
        const double ms = medianMs(9, [&] {
            w.search();
            // grab paints the window into a pixmap, so the time includes painting the grid.
            w.grab();
        });
        std::printf("settlement window \"Todos\" painted: %.1f ms\n", ms);
    }
    {
        sales::CashBookWindow w(session);
        w.show();
        auto* registers = w.findChild<QComboBox*>(QStringLiteral("registerBox"));
        int index = 0;
        const double ms = medianMs(9, [&] {
            // The index advances before use, so the runs open indexes 1 to 9. activated is emitted
            // by hand, as for the settlement window.
            index = (index + 1) % 40;
            registers->setCurrentIndex(index);
            emit registers->activated(index);
            w.grab();
        });
        std::printf("cash window register opened and painted: %.1f ms\n", ms);
    }
    // VmHWM is the process's peak resident memory.
    std::printf("peak memory (VmHWM): %ld kB\n", peakKb());
    return 0;
}
