/*
 * Builds the printable ticket report for a raffle. select() reads the rows to print: either
 * Cod_num, Numero1 and Numero2 from the Rifa_rep list by Cod_num range, or Numero1 and the block's
 * partner column from RifaBase by Numero1 range. build() lays one detail band over those rows, one
 * band per ticket. The database overload of build() only chains select() into the rows overload.
 * The anonymous helpers wrap the report library's shape, label, field and image items and stamp
 * each with its layout name. The look's picture mode decides which of the three picture items gets
 * the image; the other two get a null QImage.
 */
#include "raffle/ticketreport.h"
#include "platform/report/renderer.h"
#include "platform/storage/database.h"

using namespace orb::platform;
using namespace orb::report;

namespace orb::raffle {

namespace {

// Ticket width in millimetres. It sets the length of both dotted cut lines and the right edge of
// the price label: 145.5 - 130.7 leaves that label 14.8 mm wide.
constexpr qreal TicketWidth = 145.5;

// Takes the item by value and returns the renamed copy, so each helper below can build and name an
// item in one expression.
Item named(Item item, const char* name)
{
    item.name = QString::fromLatin1(name);
    return item;
}

// A horizontal line is a zero-height millimetre rectangle drawn with a px96(1) pen. Callers pass
// Qt::DotLine for the two full-width cut lines; the writing lines keep the solid default.
Item line(const char* name, qreal x, qreal y, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    return named(shape(mmRect(x, y, width, 0), ShapeKind::HorizontalLine, px96(1), style), name);
}

// A fixed caption in Arial at the given point size, with boldness chosen by the caller.
Item text(const char* name, qreal x, qreal y, qreal w, qreal h, const QString& caption, qreal points, bool bold)
{
    return named(label(mmRect(x, y, w, h), caption, font(QStringLiteral("Arial"), points, bold)), name);
}

// A data-bound number, always 4.5 mm high and bold Arial. The row's fieldName value is formatted
// through mask; an empty mask comes from an unknown block.
Item number(const char* name, qreal x, qreal y, qreal w, const QString& fieldName, const QString& mask, qreal points)
{
    return named(field(mmRect(x, y, w, 4.5), fieldName, mask, font(QStringLiteral("Arial"), points, true)), name);
}

// stretched picks ImageFit::Stretch, otherwise the image is centred in rect.
Item picture(const char* name, const QRectF& rect, const QImage& image, bool stretched)
{
    return named(report::image(rect, image, stretched ? ImageFit::Stretch : ImageFit::Center), name);
}

} // namespace

// List rows always carry a Numero2 column, whatever the block. Base rows carry the block's partner
// column instead, and an unknown block gives an empty name.
QString TicketReportBuilder::secondField(const TicketSelection& selection)
{
    // The list branch answers without looking at selection.block.
    if (selection.fromList)
        return QStringLiteral("Numero2");
    const Block* b = blockAt(selection.block);
    return b ? QString::fromLatin1(b->partnerColumn) : QString();
}

// Both ranges include both ends. With the default selection (from 0, to -1), no row can satisfy
// >=0 and <=-1, so the result is empty.
std::shared_ptr<MemoryData> TicketReportBuilder::select(Database& db, const TicketSelection& s)
{
    QSqlQuery q;
    if (s.fromList) {
        q = db.exec(QStringLiteral("SELECT Cod_num, Numero1, Numero2 FROM Rifa_rep WHERE Cod_num>=? AND Cod_num<=? "
                                   "ORDER BY Cod_num"),
                    {s.from, s.to});
    } else {
        const Block* b = blockAt(s.block);
        // An unknown block runs no query: the result is a MemoryData built from just the Numero1
        // name, so build() still receives a data object.
        if (!b)
            return std::make_shared<MemoryData>(QStringList{firstField()});
        // The partner column is an identifier, so it is quoted into the text with quoteName rather
        // than bound like the two range values. Rows come back in rowid order, the order they were
        // stored in the base, not by number.
        q = db.exec(QStringLiteral("SELECT Numero1, %1 FROM RifaBase WHERE Numero1>=? AND Numero1<=? ORDER BY rowid")
                        .arg(quoteName(QLatin1String(b->partnerColumn))),
                    {s.from, s.to});
    }
    return MemoryData::fromQuery(q);
}

Report TicketReportBuilder::build(Database& db, const TicketSelection& selection, const TicketLook& look)
{
    // Convenience overload: queries with select() and then lays out over those rows.
    return build(select(db, selection), selection, look);
}

Report TicketReportBuilder::build(std::shared_ptr<const ReportData> rows, const TicketSelection& s, const TicketLook& look)
{
    // Called before any font item is created, on every build.
    installFontSubstitutions();
    const Block* block = blockAt(s.block);
    // The block's mask formats the first number. With an unknown block, both the mask and the
    // second field name are empty.
    const QString mask = block ? QString::fromLatin1(block->mask) : QString();
    const QString second = secondField(s);
    // The list's views show both numbers in the block's format; the base shows each partner
    // column in its own.
    const QString secondMask = s.fromList ? mask : maskOfColumn(second);

    Report r;
    r.caption = QStringLiteral("Visualização de Bilhetes");
    r.page.paper = Paper::A4;
    r.page.orientation = Orientation::Portrait;
    r.page.topMargin = r.page.bottomMargin = mm(10);
    r.page.leftMargin = r.page.rightMargin = mm(8);
    // The report takes over this shared reference to the rows; the caller's pointer is left empty.
    r.data = std::move(rows);

    Band& d = r.detail;
    // One band per data row, each band TicketHeightMm tall.
    d.height = mm(TicketHeightMm);
    const QImage none;
    // Gives the picture to exactly one item: mode 0 to QRI_BASICA, 1 to QRI_TOTAL_SEM_CANHOTO, 2
    // to QRI_TOTAL. The default mode -1 matches none, so no picture is shown.
    const auto modePicture = [&](int mode) { return look.pictureMode == mode ? look.picture : none; };

    d.add(line("QRShape1", 0, 0, TicketWidth, Qt::DotLine));
    // The basic picture sits 0.8 mm lower (11.4 instead of 10.6) on two-number tickets.
    d.add(picture("QRI_BASICA", mmRect(118.5, s.twoNumbers ? 11.4 : 10.6, 23.3, 13.2), modePicture(0), true));
    d.add(text("QRL_NOME", 1.6, 12.4, 9, 3.6, QStringLiteral("Nome:"), 8, false));
    d.add(line("QR_LINHA1", 10.3, 15.6, 25.1));
    // Dotted vertical line at 36.2 mm, 31 mm tall, between the stub items on its left and the body
    // text and numbers on its right.
    d.add(named(shape(mmRect(36.2, 2.1, 0, 31.0), ShapeKind::VerticalLine, px96(1), Qt::DotLine), "QR_LINHA4"));
    d.add(line("QR_LINHA2", 2.1, 21.7, 33.3));
    Item phoneCaption = text("QRL_END", 1.6, 24.1, 8, 3.6, QStringLiteral("Fone:"), 8, false);
    // Unlike the other captions, this one is given an opaque white background.
    phoneCaption.background = Qt::white;
    d.add(phoneCaption);
    d.add(line("QR_LINHA3", 9.8, 27.8, 25.1));
    d.add(line("QRShape7", 0, 32.5, TicketWidth, Qt::DotLine));
    // price is the text as typed; the label shows only when the preview's price panel was visible.
    Item price = text("QRL_VALOR", 130.7, 25.7, TicketWidth - 130.7, 4.2, look.price, 9, true);
    price.visible = look.priceShown;
    d.add(price);
    d.add(named(richText(mmRect(38.1, 1.6, 79.4, 30.4), look.html, font(QStringLiteral("Arial"), 10)), "QRDB_TEXTO"));
    Item date = text("QRL_DATA", 163.8, 4.5, 20, 4.2, QStringLiteral("00/00/0000"), 9, true);
    date.visible = false; // the date never prints
    d.add(date);
    // The background pictures are placed when printing, at the previews' pixels.
    d.add(picture("QRI_TOTAL", QRectF(px96(3), px96(6), mm(144.7), mm(30.7)), modePicture(2), look.fullStretched));
    d.add(picture("QRI_TOTAL_SEM_CANHOTO", QRectF(px96(142), px96(6), mm(107.2), mm(30.4)), modePicture(1), look.bodyStretched));
    // The body's large number, at 10 pt, is bound to Numero1 despite its item name; QRDB_NUM1
    // below is the stub's 9 pt copy. Both use the block mask.
    d.add(number("QRDB_NUM2", 126.5, 2.1, 18, firstField(), mask, 10));
    d.add(text("QRLabel1", 121.4, 2.1, 5, 4.5, QStringLiteral("Nº"), 10, true));
    d.add(number("QRDB_NUM1", 15.6, 2.9, 14, firstField(), mask, 9));
    d.add(text("QRLabel3", 10.8, 2.6, 5, 4.5, QStringLiteral("Nº"), 9, true));
    // Second numbers only on two-number tickets.
    Item stubSecondNumber = number("QRDB_NUM2_1", 15.6, 6.9, 14, second, secondMask, 9);
    // On list rows the second number is Numero2, formatted with the block mask; on base rows it is
    // the partner column with that column's own mask.
    Item bodySecondNumber = number("QRDB_NUM2_2", 126.5, 6.3, 18, second, secondMask, 10);
    Item stubSecondCaption = text("QRL_num2_1", 10.8, 6.9, 5, 4.5, QStringLiteral("Nº"), 9, true);
    Item bodySecondCaption = text("QRL_num2_2", 121.4, 6.3, 5, 4.5, QStringLiteral("Nº"), 10, true);
    // All four items are always added; only their visibility follows twoNumbers. They therefore
    // stay in the layout and keep their place in the print order on single-number tickets too.
    for (Item* i : {&stubSecondNumber, &bodySecondNumber, &stubSecondCaption, &bodySecondCaption}) {
        i->visible = s.twoNumbers;
        d.add(*i);
    }
    return r;
}

} // namespace orb::raffle
