/*
 * Builds the report of recorded rounds. Each RoundRecord is flattened into a row of a MemoryData
 * source, whose field names the report items refer to. The layout is A4 portrait with 10 mm
 * margins. A black banner heads each page, and a band of boxed headings sits above the six
 * columns. Each round gets a 27 mm detail band: the six column fields, then a box each for its
 * called numbers and its winning cards. A footer carries the program line and the page number.
 */
#include "draw/roundsreport.h"

using namespace orb::report;

namespace orb::draw {

namespace {

// A frame of one pixel at 96 dpi around an item.
Item boxed(Item item)
{
    item.frame = true;
    item.penWidth = px96(1);
    return item;
}

} // namespace

Report roundsReport(const QList<RoundRecord>& rounds)
{
    auto data = std::make_shared<MemoryData>(QStringList{
        QStringLiteral("NOME_EVENTO"), QStringLiteral("RODADA"), QStringLiteral("DATA_HORA"), QStringLiteral("NUM_PEDRA_CHAM"),
        QStringLiteral("TIPO_CHANCE"), QStringLiteral("COND_CONF"), QStringLiteral("PEDRAS_CHAM"), QStringLiteral("CART_GANHA")});
    for (const RoundRecord& r : rounds)
        data->addRow(QVariantList{r.eventName, r.round, r.recordedDate.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') + r.startTime,
                                  r.calledCount, r.chanceKind, r.condition, r.calledBalls, r.winningCards});

    Report rep;
    rep.caption = QStringLiteral("Relatório de Rodadas");
    rep.page.paper = Paper::A4;
    rep.page.orientation = Orientation::Portrait;
    rep.page.setMargins(mm(10));
    rep.data = data;

    // Columns across the 190 mm between the margins.
    struct Column {
        const char* heading;
        const char* field;
        qreal x, w;
    };
    // Each x is the previous x plus its width: 0+70, +18, +32, +20, +24, +26 ends at 190, the
    // width between the margins.
    const Column columns[] = {{"NOME DO EVENTO", "NOME_EVENTO", 0, 70},   {"RODADA", "RODADA", 70, 18},
                              {"DATA/HORA", "DATA_HORA", 88, 32},         {"Nº PEDRAS", "NUM_PEDRA_CHAM", 120, 20},
                              {"CHANCE", "TIPO_CHANCE", 140, 24},          {"CONDIÇÃO", "COND_CONF", 164, 26}};
    const QFont heading = font(QStringLiteral("Arial"), 8, true);
    const QFont body = font(QStringLiteral("Arial"), 8);

    rep.pageHeader.height = mm(12);
    Item banner = label(mmRect(0, 1, 190, 9), QStringLiteral("RELATÓRIO DE RODADAS GRAVADAS"), font(QStringLiteral("Arial"), 12, true),
                        Qt::AlignCenter);
    banner.background = Qt::black;
    banner.color = Qt::white;
    rep.pageHeader.add(banner);

    rep.title.height = mm(8);
    for (const Column& c : columns)
        rep.title.add(boxed(label(mmRect(c.x, 1, c.w, 6), QString::fromUtf8(c.heading), heading, Qt::AlignCenter)));

    rep.detail.height = mm(27);
    for (const Column& c : columns)
        rep.detail.add(field(mmRect(c.x + 1, 1, c.w - 2, 5), QString::fromLatin1(c.field), {}, body,
                             c.x == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter));
    rep.detail.add(label(mmRect(0, 7, 60, 4), QStringLiteral("PEDRAS CHAMADAS"), heading));
    // The boxes hold their text a millimetre in from the frame.
    rep.detail.add(shape(mmRect(0, 11, 190, 6), ShapeKind::Rectangle));
    Item balls = field(mmRect(1, 11, 188, 6), QStringLiteral("PEDRAS_CHAM"), {}, body, Qt::AlignLeft | Qt::AlignVCenter);
    // A long list of numbers wraps inside the 6 mm box rather than running past it.
    balls.wordWrap = true;
    rep.detail.add(balls);
    rep.detail.add(label(mmRect(0, 18, 80, 4), QStringLiteral("CARTELA(S) GANHADORA(S)"), heading));
    rep.detail.add(shape(mmRect(0, 22, 190, 4.5), ShapeKind::Rectangle));
    rep.detail.add(field(mmRect(1, 22, 188, 4.5), QStringLiteral("CART_GANHA"), {}, body, Qt::AlignLeft | Qt::AlignVCenter));
    // A hairline at 26.8 mm, just inside the 27 mm band, separates one round from the next.
    rep.detail.add(shape(mmRect(0, 26.8, 190, 0.1), ShapeKind::HorizontalLine));

    rep.pageFooter.height = mm(8);
    rep.pageFooter.add(label(mmRect(0, 2, 120, 5), QStringLiteral("SOFTWARE GERADOR: Orbalume Versão 5.0"), body));
    // The page number is right-aligned to end at 190 mm, the right margin.
    rep.pageFooter.add(expression(mmRect(150, 2, 40, 5), QStringLiteral("PAGENUMBER"), {}, body, Qt::AlignRight));
    return rep;
}

} // namespace orb::draw
