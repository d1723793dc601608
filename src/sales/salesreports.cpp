/*
 * Builds the three printed report definitions: sales of cards per seller, cards handed out, and a
 * cash register's expenses against receipts. Each function runs its query into an in-memory data
 * set and then lays out bands with the helpers below. pageFrame sets the shared A4 frame, title
 * bar and footer first, and each report adds its column captions, detail row, optional group with
 * header and footer totals, and a closing summary. Column positions all come from a Columns built
 * from millimetre widths, so captions, cells and totals line up on the same x positions.
 */
#include "sales/salesreports.h"
#include "platform/storage/database.h"

#include <QSqlQuery>

using namespace orb::platform;
using namespace orb::report;

namespace orb::sales {

namespace {
// Every statement of the reports, in one place. Sums and balances come out in whole cents.
const QString SqlEventTitle = QStringLiteral(
    "SELECT \"Valor\" AS valor, \"TITULO\" AS titulo FROM \"identifica\" ORDER BY \"N_Bing\" LIMIT 1");
// %1 takes the caller's WHERE clause, or nothing for every seller. SaldoDevedor is sold cards
// times commission less commission paid, with NULLs read as 0. Ordering by Codvend keeps each
// seller's rows together for the seller group.
const QString SqlSales = QStringLiteral(
    "SELECT C.*, V.\"Nome\" AS nome, V.\"Codvend\" AS Codvend_1, "
    "coalesce(C.\"Total_vend\",0)*coalesce(C.\"Comissao\",0) - coalesce(C.\"Comis_paga\",0) AS SaldoDevedor "
    "FROM \"cart_entre\" C JOIN \"cadVendedor\" V ON C.\"Codvend\"=V.\"Codvend\"%1 "
    "ORDER BY C.\"Codvend\", C.\"Itens\"");
// Same shape as the sales query, but the commission due is cards handed out times commission, with
// nothing subtracted.
const QString SqlHandOuts = QStringLiteral(
    "SELECT C.*, V.\"Nome\" AS nome, V.\"Codvend\" AS Codvend_1, "
    "coalesce(C.\"Total_cart\",0)*coalesce(C.\"Comissao\",0) AS SaldoApagarComis "
    "FROM \"cart_entre\" C JOIN \"cadVendedor\" V ON C.\"Codvend\"=V.\"Codvend\"%1 "
    "ORDER BY C.\"Codvend\", C.\"Itens\"");
// Ordering by Categoria first keeps each category's entries together for the category group, and
// Cod_desp orders them within it.
const QString SqlCashEntries = QStringLiteral(
    "SELECT * FROM \"Caixa\" WHERE \"Cod_evento\"=? ORDER BY \"Categoria\", \"Cod_desp\"");

// Each report's column widths add up to this: 15+30+30+35+40+40, 15+57+28+20+30+40 and 80+40+40+30
// are all 190.
constexpr qreal PageWidth = mm(190); // A4 less two margins of 10 mm
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;

QFont arial(qreal size = 10, bool bold = false, bool underline = false)
{
    return report::font(QStringLiteral("Arial"), size, bold, false, underline);
}

// Runs the statement with its bound parameters and copies every result row into memory for the
// report.
std::shared_ptr<MemoryData> rows(Database& db, const QString& statement, const QVariantList& params)
{
    QSqlQuery q = db.exec(statement, params);
    return MemoryData::fromQuery(q);
}

// Column positions from widths in millimetres.
struct Columns {
    QList<qreal> x, w;
    // Widths accumulate into left edges: {15, 30, 30} gives x of 0, 15 and 45 mm with widths 15,
    // 30 and 30 mm.
    explicit Columns(std::initializer_list<qreal> widths)
    {
        qreal at = 0;
        for (qreal width : widths) {
            x << mm(at);
            w << mm(width);
            at += width;
        }
    }
    // The cell is inset by pad on both sides; with the default 1 mm, column 1 of {15, 30} spans 16
    // to 44 mm.
    QRectF cell(int i, qreal top, qreal height, qreal pad = mm(1)) const
    {
        return QRectF(x.at(i) + pad, top, w.at(i) - 2 * pad, height);
    }
};

Item text(const QRectF& r, const QString& s, const QFont& f = arial(), Qt::Alignment a = Left)
{
    return label(r, s, f, a);
}

// Money items are a plain field or, with expression set, a computed one, always right-aligned and
// flagged cents so the values are read as whole cents.
Item money(const QRectF& r, const QString& fieldName, const QString& mask, bool expression = false,
           const QFont& f = arial())
{
    Item i = expression ? report::expression(r, fieldName, mask, f, Right) : field(r, fieldName, mask, f, Right);
    i.cents = true;
    return i;
}

Item hline(qreal x, qreal y, qreal width)
{
    // A horizontal rule one pixel high at 96 dpi.
    return shape(QRectF(x, y, width, px96(1)), ShapeKind::HorizontalLine);
}

// Bold captions, each in its own box, side by side.
void boxedCaptions(Band& band, const Columns& c, const QStringList& captions)
{
    // Each caption box is 6 mm high, 0.5 mm from the top of the 7 mm band, across its column's
    // full width without padding.
    band.height = mm(7);
    for (int i = 0; i < captions.size(); ++i) {
        Item box = text(QRectF(c.x.at(i), mm(0.5), c.w.at(i), mm(6)), captions.at(i), arial(10, true), Centre);
        box.frame = true;
        band.add(box);
    }
}

// The frame every page shares: the black title bar (with `below` under it) and the footer.
void pageFrame(Report& r, const QString& title, const QString& footer, bool pageCaption, qreal headerHeight)
{
    // The title is both the report caption and the text of the black bar at the top of every page
    // header.
    r.caption = title;
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.setMargins(mm(10));
    // Both flags are set so the header appears on page one and the footer on the last page too.
    r.pageHeaderOnFirstPage = true;
    r.pageFooterOnLastPage = true;

    // The caller's height leaves room under the 10 mm bar for what it adds there.
    r.pageHeader.height = headerHeight;
    Item bar = text(QRectF(0, 0, PageWidth, mm(10)), title, arial(16, true), Centre);
    bar.background = Qt::black;
    bar.color = Qt::white;
    bar.name = QStringLiteral("Titulo");
    r.pageHeader.add(bar);

    r.pageFooter.height = mm(9);
    r.pageFooter.add(hline(0, mm(1), PageWidth));
    r.pageFooter.add(text(QRectF(0, mm(2), mm(120), mm(6)), footer, arial(8)));
    // The "Página:" caption is optional, and the page number is always added, in the last 11 mm
    // ending at the right margin.
    if (pageCaption)
        r.pageFooter.add(text(QRectF(mm(150), mm(2), mm(28), mm(6)), QStringLiteral("Página:"), arial(8), Right));
    r.pageFooter.add(report::expression(QRectF(mm(179), mm(2), mm(11), mm(6)), QStringLiteral("PAGENUMBER"), {}, arial(8),
                                        Right));
}
} // namespace

Report salesReport(Database& db, const SettlementSearch& search)
{
    QString where;
    QVariantList params;
    switch (search.kind) {
    case SettlementSearch::Kind::AllSellers:
        break;
    case SettlementSearch::Kind::Name:
        where = QStringLiteral(" WHERE V.\"Nome\"=?");
        params << search.name;
        break;
    case SettlementSearch::Kind::Code:
    // A search of kind None binds its code exactly like a code search.
    case SettlementSearch::Kind::None:
        // Nothing searched yet: code 0, which no seller has.
        where = QStringLiteral(" WHERE C.\"Codvend\"=?");
        params << search.code;
        break;
    }
    Report r;
    r.data = rows(db, SqlSales.arg(where), params);
    // A second source, read once, from which the header's event title is taken.
    r.sources.insert(QStringLiteral("Identifica"), rows(db, SqlEventTitle, {}));

    pageFrame(r, QStringLiteral("RELATÓRIO GERAL DE VENDAS DE CARTELAS"),
              QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.00"), true, mm(19));
    // A rectangle around the header's upper 18 mm, put first among the header items ahead of the
    // title bar.
    Item box = shape(QRectF(0, 0, PageWidth, mm(18)), ShapeKind::Rectangle);
    r.pageHeader.items.prepend(box);
    Item title = field(QRectF(mm(2), mm(11), PageWidth - mm(4), mm(6)), QStringLiteral("titulo"), {}, arial(11, true),
                        Centre);
    // Read from the Identifica source's titulo column rather than from the sales rows.
    title.source = QStringLiteral("Identifica");
    r.pageHeader.add(title);

    const Columns c{15, 30, 30, 35, 40, 40};
    boxedCaptions(r.columnHeader, c,
                  {QStringLiteral("Cod."), QStringLiteral("Data Entrega"), QStringLiteral("Cart. Vendidas"),
                   QStringLiteral("Comis.P/Cart."), QStringLiteral("Comissão Paga"), QStringLiteral("Falta Receber")});

    // One group per seller code; its header shows the code and the seller's name underlined.
    Group seller;
    seller.field = QStringLiteral("Codvend");
    seller.header.height = mm(7);
    seller.header.add(field(c.cell(0, mm(1), mm(5)), QStringLiteral("Codvend"), {}, arial(10, true), Left));
    seller.header.add(field(QRectF(c.x.at(1) + mm(1), mm(1), mm(150), mm(5)), QStringLiteral("nome"), {},
                            arial(10, true, true), Left));

    r.detail.height = mm(5);
    r.detail.add(field(c.cell(1, 0, mm(5)), QStringLiteral("DataEntrega"), {}, arial(), Centre));
    r.detail.add(field(c.cell(2, 0, mm(5)), QStringLiteral("Total_vend"), {}, arial(), Right));
    r.detail.add(money(c.cell(3, 0, mm(5)), QStringLiteral("Comissao"), {}));
    r.detail.add(money(c.cell(4, 0, mm(5)), QStringLiteral("Comis_paga"), QStringLiteral(",#0.00")));
    r.detail.add(money(c.cell(5, 0, mm(5)), QStringLiteral("SaldoDevedor"), QStringLiteral(",#0.00")));

    // Captions end 1 mm before column 2, and the sums go under sold cards, commission paid and the
    // balance still owed; column 3, the commission per card, has no total.
    auto totals = [&](Band& band, const QString& caption, qreal top) {
        band.add(text(QRectF(0, top, c.x.at(2) - mm(1), mm(5)), caption, arial(10, true), Right));
        band.add(report::expression(c.cell(2, top, mm(5)), QStringLiteral("SUM(QRY_Vend.Total_vend)"), {}, arial(10, true),
                                    Right));
        band.add(money(c.cell(4, top, mm(5)), QStringLiteral("SUM(QRY_Vend.Comis_paga)"), QStringLiteral("#,##0.00"), true,
                       arial(10, true)));
        band.add(money(c.cell(5, top, mm(5)), QStringLiteral("SUM(QRY_Vend.SaldoDevedor)"), QStringLiteral("#,##0.00"),
                       true, arial(10, true)));
    };
    seller.footer.height = mm(8);
    // The rule starts at column 2 and runs to the right margin, over the columns that are summed.
    seller.footer.add(hline(c.x.at(2), mm(0.5), PageWidth - c.x.at(2)));
    totals(seller.footer, QStringLiteral("Total do Vendedor...:"), mm(1.5));
    r.groups << seller;

    r.summary.height = mm(10);
    r.summary.add(hline(0, mm(1), PageWidth));
    // The same three sums as each seller's footer, here over every row of the report.
    totals(r.summary, QStringLiteral("Total Geral...:"), mm(3));
    return r;
}

Report handOutReport(Database& db, std::optional<int> seller)
{
    QString where;
    QVariantList params;
    // Without a seller the query has no WHERE clause and lists every seller.
    if (seller) {
        where = QStringLiteral(" WHERE C.\"Codvend\"=?");
        params << *seller;
    }
    Report r;
    r.data = rows(db, SqlHandOuts.arg(where), params);
    pageFrame(r, QStringLiteral("RELATÓRIO DE ENTREGA DE CARTELAS"), QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.0"),
              true, mm(12));

    // The seller's name is a column of its own here and there is no group, so every hand-out is
    // one detail row.
    const Columns c{15, 57, 28, 20, 30, 40};
    boxedCaptions(r.columnHeader, c,
                  {QStringLiteral("Cod."), QStringLiteral("Vendedor"), QStringLiteral("Data Entrega"),
                   QStringLiteral("Quant."), QStringLiteral("Comis.P/Cart."), QStringLiteral("Comissão Total")});

    r.detail.height = mm(5);
    r.detail.add(field(c.cell(0, 0, mm(5)), QStringLiteral("Codvend"), QStringLiteral("000"), arial(), Centre));
    r.detail.add(field(c.cell(1, 0, mm(5)), QStringLiteral("nome"), {}, arial(), Left));
    r.detail.add(field(c.cell(2, 0, mm(5)), QStringLiteral("DataEntrega"), {}, arial(), Centre));
    r.detail.add(field(c.cell(3, 0, mm(5)), QStringLiteral("Total_cart"), {}, arial(), Right));
    r.detail.add(money(c.cell(4, 0, mm(5)), QStringLiteral("Comissao"), {}));
    r.detail.add(money(c.cell(5, 0, mm(5)), QStringLiteral("SaldoApagarComis"), QStringLiteral(",#0.00")));

    r.summary.height = mm(10);
    r.summary.add(hline(0, mm(1), PageWidth));
    // The caption ends 1 mm before column 3, the quantity column, whose sum follows it; commission
    // per card is not summed.
    r.summary.add(text(QRectF(0, mm(3), c.x.at(3) - mm(1), mm(5)), QStringLiteral("Total Geral........:"), arial(10, true),
                       Right));
    r.summary.add(report::expression(c.cell(3, mm(3), mm(5)), QStringLiteral("SUM(QRY_Vend.Total_cart)"), {},
                                     arial(10, true), Right));
    r.summary.add(money(c.cell(5, mm(3), mm(5)), QStringLiteral("SUM(QRY_Vend.SaldoApagarComis)"),
                        QStringLiteral("R$ #,##0.00"), true, arial(10, true)));
    return r;
}

Report cashReport(Database& db, int cashRegister, const QString& registerName)
{
    Report r;
    r.data = rows(db, SqlCashEntries, {cashRegister});
    pageFrame(r, QStringLiteral("RELATÓRIO DE DESPESAS X RECEITAS DO BINGO"),
              QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.0"), false, mm(18));
    // The register name comes from the caller, not from the database, and is placed under the
    // title bar.
    Item registerTitle = text(QRectF(0, mm(11), PageWidth, mm(6)), registerName, arial(11, true), Centre);
    registerTitle.name = QStringLiteral("QRL_EVENTO");
    r.pageHeader.add(registerTitle);

    const Columns c{80, 40, 40, 30};
    r.columnHeader.height = mm(7);
    // One rectangle frames the whole caption row, and the captions inside it have no boxes of
    // their own.
    Item box = shape(QRectF(0, mm(0.5), PageWidth, mm(6)), ShapeKind::Rectangle);
    r.columnHeader.add(box);
    const QStringList captions{QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESPESAS"), QStringLiteral("RECEITAS"),
                               QStringLiteral("DATA")};
    for (int i = 0; i < captions.size(); ++i)
        r.columnHeader.add(text(c.cell(i, mm(0.5), mm(6)), captions.at(i), arial(10, true), i == 0 ? Left : Centre));

    Group category;
    category.field = QStringLiteral("Categoria");
    category.header.height = mm(7);
    category.header.add(text(QRectF(mm(1), mm(1), mm(25), mm(5)), QStringLiteral("CATEGORIA:"), arial(10, true, true)));
    category.header.add(field(QRectF(mm(27), mm(1), mm(150), mm(5)), QStringLiteral("Categoria"), {}, arial(10, true)));

    r.detail.height = mm(5);
    r.detail.add(field(c.cell(0, 0, mm(5)), QStringLiteral("Descricao"), {}, arial(), Left));
    r.detail.add(money(c.cell(1, 0, mm(5)), QStringLiteral("Despesas"), QStringLiteral("R$ #,##0.00")));
    r.detail.add(money(c.cell(2, 0, mm(5)), QStringLiteral("Receita"), QStringLiteral("R$ #,##0.00")));
    r.detail.add(field(c.cell(3, 0, mm(5)), QStringLiteral("Data"), {}, arial(), Centre));

    // Both sums use the same columns as the detail row: expenses in column 1, receipts in column
    // 2.
    auto sums = [&](Band& band, const QString& caption, qreal top) {
        band.add(text(QRectF(0, top, c.x.at(1) - mm(1), mm(5)), caption, arial(10, true), Right));
        band.add(money(c.cell(1, top, mm(5)), QStringLiteral("SUM(QRY_desp.Despesas)"), QStringLiteral("R$ #,##0.00"), true,
                       arial(10, true)));
        band.add(money(c.cell(2, top, mm(5)), QStringLiteral("SUM(QRY_desp.Receita)"), QStringLiteral("R$ #,##0.00"), true,
                       arial(10, true)));
    };
    category.footer.height = mm(8);
    // The rule covers just the two money columns, from 80 to 160 mm.
    category.footer.add(hline(c.x.at(1), mm(0.5), c.w.at(1) + c.w.at(2)));
    sums(category.footer, QStringLiteral("Total.....:"), mm(1.5));
    r.groups << category;

    // 18 mm holds the total row at 3 mm and the balance row at 11 mm.
    r.summary.height = mm(18);
    r.summary.add(hline(0, mm(1), PageWidth));
    sums(r.summary, QStringLiteral("Total geral.....:"), mm(3));
    r.summary.add(hline(c.x.at(1), mm(9), c.w.at(1) + c.w.at(2)));
    r.summary.add(text(QRectF(0, mm(11), c.x.at(1) - mm(1), mm(5)), QStringLiteral("Saldo..............:"), arial(10, true),
                       Right));
    // The balance is receipts less expenses and sits under the receipts column: receipts of 150,00
    // against expenses of 40,00 print 110,00.
    r.summary.add(money(c.cell(2, mm(11), mm(5)), QStringLiteral("SUM(QRY_desp.Receita)- SUM(QRY_desp.Despesas)"),
                        QStringLiteral("R$ #,##0.00"), true, arial(10, true)));
    return r;
}

} // namespace orb::sales
