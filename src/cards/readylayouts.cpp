#include "cards/readylayouts.h"
#include "cards/covergeometry.h"
#include "platform/report/format.h"
#include "platform/report/renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <mutex>


namespace orb::cards {

using namespace report;

// ---- what differs between the three card models ----

namespace {

// The cells of a grid on a cover picture: left edge and width per column, top per row, in mm.
struct GridCells {
    QList<qreal> left, width;
    QList<qreal> top;
    qreal height = 0;
};

struct ModelSheet {
    int modelNumber;
    QString windowPrefix;              // the report windows' class names start with it
    std::array<QString, 4> captions;   // the report windows' captions, by ReadyKind
    // The one-prize A4 card as measured on its sheet: the cover and the prize line; the numbers
    // print in the cover's cells. The cover's height is also the largest any block of the model takes.
    QRectF single;
    qreal singlePrizeLine;
};

const std::array<ModelSheet, 3>& modelSheets()
{
    static const std::array<ModelSheet, 3> sheets = {{
        {20,
         QStringLiteral("TFORM"),
         {QStringLiteral("CARTELAS PRONTAS MODELO A4 CHANCE 1"), QStringLiteral("CARTELAS MODELOS PRONTOS A5 CHANCE 1"),
          QStringLiteral("CARTELAS MODELOS PRONTOS A4 E A5...CHANCE 2"),
          QStringLiteral("CARTELAS MODELOS PRONTOS A4 E A5...CHANCE 3")},
         QRectF(57.1, 67.7, 70.1, 65.9),
         133.6},
        {25,
         QStringLiteral("TFORM25"),
         {QStringLiteral("FORM25_IMP_MOD_A4C1"), QStringLiteral("FORM25_IMP_MOD_A5C1"),
          QStringLiteral("CARTELAS MODELOS [ 25X75  ] PRONTOS A4 E A5...CHANCE 2"),
          QStringLiteral("CARTELAS MODELOS 25 PRONTOS A4 E A5...CHANCE 3")},
         QRectF(62.7, 79.6, 63.8, 71.2),
         151.3},
        {15,
         QStringLiteral("TFORM15"),
         {QStringLiteral("CARTELAS PRONTAS MODELO A4 CHANCE 1 - 15 NUM"),
          QStringLiteral("CARTELAS MODELOS PRONTOS A5 CHANCE 1 - 15 NÚMEROS"),
          QStringLiteral("CARTELAS MODELOS [ 75X15  ] PRONTOS A4 E A5...CHANCE 2 - 15 Números"),
          QStringLiteral("CARTELAS MODELOS PRONTOS A4 E A5...CHANCE 3  -  15 NÚMEROS")},
         QRectF(58.5, 72.0, 72.0, 57.4),
         129.4},
    }};
    return sheets;
}

// The table's row of a model, -1 for a model that has none.
int sheetIndex(int modelNumber)
{
    const auto& sheets = modelSheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].modelNumber == modelNumber)
            return int(i);
    return -1;
}

// The sheet of a model; anything else prints as the 75x20.
const ModelSheet& sheetOf(int modelNumber)
{
    return modelSheets()[size_t(qMax(0, sheetIndex(modelNumber)))];
}

} // namespace

// ---- windows ----

static QString kindName(ReadyKind kind)
{
    switch (kind) {
    case ReadyKind::A4C1: return QStringLiteral("A4C1");
    case ReadyKind::A5C1: return QStringLiteral("A5C1");
    case ReadyKind::A4C2: return QStringLiteral("A4C2");
    case ReadyKind::A4C3: return QStringLiteral("A4C3");
    }
    return {};
}

QString readyWindowClass(int modelNumber, ReadyKind kind)
{
    return sheetOf(modelNumber).windowPrefix + QStringLiteral("_IMP_MOD_") + kindName(kind);
}

QString readyWindowCaption(int modelNumber, ReadyKind kind)
{
    return sheetOf(modelNumber).captions[size_t(kind)];
}

// ---- catalogue ----

static QList<ReadyLayout> catalogue(int m)
{
    using F = ReadyLayout::Family;
    QList<ReadyLayout> out;
    auto add = [&](QString name, ReadyKind kind, F family, Paper paper, int prizes, int chances, int variant,
                   QList<int> rows, bool diagonal = false, Orientation o = Orientation::Portrait) {
        ReadyLayout l;
        l.name = std::move(name);
        l.modelNumber = m;
        l.kind = kind;
        l.family = family;
        l.paper = paper;
        l.orientation = o;
        l.prizes = prizes;
        l.chances = chances;
        l.variant = variant;
        l.rows = std::move(rows);
        l.diagonal = diagonal;
        out << l;
    };
    const int n = m == 25 ? 9 : 10; // the 75x25 card has no room for ten prizes

    // A4, one chance: blocks per row by number of prizes.
    static const QList<QList<int>> a4 = {{}, {1}, {1, 1}, {1, 1, 1}, {2, 2}, {2, 1, 2}, {2, 2, 2},
                                         {3, 1, 3}, {3, 2, 3}, {3, 3, 3}, {3, 2, 2, 3}};
    for (int p = 1; p <= n; ++p)
        add(QStringLiteral("QR_IMP_COLOR_A%1").arg(p), ReadyKind::A4C1, F::Cards, Paper::A4, p, 1, 0,
            m == 25 && p == 6 ? QList<int>{3, 3} : a4[p], p == 3);
    add(QStringLiteral("QRP_MINE_1P"), ReadyKind::A4C1, F::Mini, Paper::A4, 1, 1, 0, {1});
    add(QStringLiteral("QRP_MINE_1P_SN"), ReadyKind::A4C1, F::MiniNumbers, Paper::A4, 1, 1, 0, {1});

    // A5, one chance.
    static const QList<QList<int>> a5 = {{}, {1}, {1, 1}, {2, 1}, {2, 2}, {2, 1, 2}, {2, 2, 2}};
    for (int p = 1; p <= 6; ++p)
        add(QStringLiteral("QR_IMP_COLOR2_A%1").arg(p), ReadyKind::A5C1, F::Cards, Paper::A5, p, 1, 0, a5[p]);

    // Chance sections: the prizes of one chance in a row (four and five in two rows).
    auto section2 = [](int p) { return p <= 3 ? QList<int>{p} : p == 4 ? QList<int>{2, 2} : QList<int>{3, 2}; };
    for (int p = 1; p <= 5; ++p)
        add(QStringLiteral("QR_IMP_C2_A4_%1").arg(p), ReadyKind::A4C2, F::Sections, Paper::A4, p, 2, 1, section2(p));
    for (int p = 1; p <= 5; ++p)
        add(QStringLiteral("QR_IMP_C2_A5_%1").arg(p), ReadyKind::A4C2, F::Sections, Paper::A5, p, 2, 0, section2(p));
    for (int p = 1; p <= 5; ++p) {
        const QString name = m == 25 && p <= 3 ? QStringLiteral("QR_IMP_C2_A4_%1_mod2").arg(p)
                                               : QStringLiteral("QR_IMP_C2_A4_%1_MOD2").arg(p);
        if (p <= 3)
            add(name, ReadyKind::A4C2, F::Groups, Paper::A4, p, 2, 2, p == 3 ? QList<int>{1, 1, 1} : QList<int>{p}, p == 3);
        else if (m == 25)
            add(name, ReadyKind::A4C2, F::Groups, Paper::A4, p, 2, 2, {p}, false, Orientation::Landscape);
        else
            add(name, ReadyKind::A4C2, F::Groups, Paper::A4, p, 2, 2, p == 4 ? QList<int>{2, 2} : QList<int>{3, 2});
    }

    for (int p = 1; p <= 5; ++p)
        add(QStringLiteral("QR_IMP_C3_A4_%1").arg(p), ReadyKind::A4C3, F::Sections, Paper::A4, p, 3, 1, {p});
    for (int p = 1; p <= 4; ++p)
        add(QStringLiteral("QR_IMP_C3_A5_%1").arg(p), ReadyKind::A4C3, F::Sections, Paper::A5, p, 3, 0, {p});
    for (int p = 1; p <= 5; ++p) {
        const QString name = QStringLiteral("QR_IMP_C3_A4_%1_MOD2").arg(p);
        if (p <= 2 || (p == 3 && m == 25))
            add(name, ReadyKind::A4C3, F::Groups, Paper::A4, p, 3, 2, {p});
        else if (p == 3)
            add(name, ReadyKind::A4C3, F::Groups, Paper::A4, p, 3, 2, {1, 1, 1}, true);
        else
            add(name, ReadyKind::A4C3, F::Groups, Paper::A4, p, 3, 2, {p}, false, Orientation::Landscape);
    }
    return out;
}

const QList<ReadyLayout>& readyLayouts(int modelNumber)
{
    static std::once_flag once;
    static std::array<QList<ReadyLayout>, 3> all;
    std::call_once(once, [] {
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = catalogue(modelSheets()[i].modelNumber);
    });
    return all[size_t(qMax(0, sheetIndex(modelNumber)))];
}

QList<ReadyLayout> readyLayouts(int modelNumber, ReadyKind kind)
{
    QList<ReadyLayout> out;
    for (const ReadyLayout& l : readyLayouts(modelNumber))
        if (l.kind == kind)
            out << l;
    return out;
}

const ReadyLayout* findReadyLayout(int modelNumber, const QString& name)
{
    if (sheetIndex(modelNumber) < 0)
        return nullptr;
    for (const ReadyLayout& l : readyLayouts(modelNumber))
        if (l.name == name)
            return &l;
    return nullptr;
}

QString gridCellField(int column, int row, int rows, int chance)
{
    const QString suffix = chance == 2 ? QStringLiteral("C2") : chance == 3 ? QStringLiteral("C3") : QString();
    return QStringLiteral("A%1%2").arg((column - 1) * rows + row).arg(suffix);
}

// ---- building blocks ----

namespace {

const char* const PrizeFields[] = {"pri", "seg", "ter", "qua", "qui", "sex", "Set", "Oit", "Nono", "Dez"};

QFont arial(qreal pt, bool bold = false) { return font(QStringLiteral("Arial"), pt, bold); }
QFont times(qreal pt, bool bold = false) { return font(QStringLiteral("Times New Roman"), pt, bold); }

// Width of a text in millimetres, measured as the renderer lays it out.
qreal textWidth(const QString& text, const QFont& f)
{
    installFontSubstitutions();
    QFont s(f);
    s.setPixelSize(qMax(1, qRound(f.pointSizeF() * 254.0 / 72.0 * 10.0))); // hundredths of a millimetre
    return QFontMetricsF(s).horizontalAdvance(text) / 100.0;
}

// Height of one line of a font, in millimetres.
qreal lineHeight(qreal pt) { return pt * 25.4 / 72.0 * 1.2; }

// The top of a text in font `f` that puts it on the baseline of a caption in font `caption`
// whose top is `captionTop`, in millimetres.
qreal onBaselineOf(qreal captionTop, const QFont& caption, const QFont& f)
{
    installFontSubstitutions();
    auto ascent = [](const QFont& font) {
        QFont s(font);
        s.setPixelSize(qMax(1, qRound(font.pointSizeF() * 254.0 / 72.0 * 10.0)));
        return QFontMetricsF(s).ascent() / 100.0;
    };
    return captionTop + ascent(caption) - ascent(f);
}

Item text(qreal x, qreal y, qreal w, qreal h, const QString& caption, const QFont& f,
          Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop)
{
    return label(mmRect(x, y, w, h), caption, f, a);
}

Item cardField(qreal x, qreal y, qreal w, qreal h, const QString& name, const QFont& f,
               Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop)
{
    Item i = field(mmRect(x, y, w, h), name, {}, f, a);
    i.name = name;
    return i;
}

Item recordField(qreal x, qreal y, qreal w, qreal h, const QString& name, const QFont& f,
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, const QString& format = {})
{
    Item i = field(mmRect(x, y, w, h), name, format, f, a);
    i.source = QString::fromLatin1(HeaderSource);
    i.name = name;
    return i;
}

// How a text is fitted to its box: its size, what of it shows and how far it drops to keep the
// baseline of its full size.
struct Fit {
    int pixelSize = 1;
    QString shown;
    qreal drop = 0;
};

Fit fitText(const QString& value, const QRectF& r, const QFont& f, Qt::Alignment a, bool wrap, int flags)
{
    const qreal px = f.pointSizeF() * 254.0 / 72.0 * 10.0;
    Fit fit;
    QFont s(f);
    s.setPixelSize(qMax(1, qRound(px)));
    const qreal fullAscent = QFontMetricsF(s).ascent();
    fit.shown = value;
    for (qreal k = 1.0; k >= 0.699; k -= 0.05) {
        s.setPixelSize(qMax(1, qRound(px * k)));
        const QRectF need = QFontMetricsF(s).boundingRect(r, flags, value);
        if (need.width() <= r.width() + 1 && (!wrap || need.height() <= r.height() + 1))
            break;
    }
    fit.pixelSize = s.pixelSize();
    if (!wrap) {
        const QFontMetricsF m(s);
        fit.shown = m.elidedText(value, Qt::ElideRight, r.width());
        // A shrunk line keeps the baseline of its full size, level with the caption beside it.
        if (a & Qt::AlignTop)
            fit.drop = fullAscent - m.ascent();
    }
    return fit;
}

// The last fit of an item: its value is the same record field on every page.
struct LastFit {
    std::mutex mutex;
    bool known = false;
    QString value;
    QSizeF size;
    Fit fit;
};

// A text made from the record that keeps to its box however long the operator typed it: it
// shrinks down to 70 % of its size, and what still does not fit is cut at the box's edge.
Item fittedText(qreal x, qreal y, qreal w, qreal h, std::function<QString(const ItemContext&)> textOf, const QFont& f,
                Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, bool wrap = false)
{
    auto last = std::make_shared<LastFit>();
    Item i = custom(mmRect(x, y, w, h), [textOf, f, a, wrap, last](QPainter& p, const QRectF& box, const ItemContext& ctx) {
        const QString value = textOf(ctx);
        if (value.isEmpty())
            return;
        p.setClipRect(box, Qt::IntersectClip);
        p.scale(0.1, 0.1); // hundredths of a millimetre, as the report lays out text
        const QRectF r(box.topLeft() * 10, box.size() * 10);
        const int flags = int(a) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        Fit fit;
        {
            std::lock_guard lock(last->mutex);
            if (!last->known || last->value != value || last->size != r.size()) {
                last->fit = fitText(value, r, f, a, wrap, flags);
                last->known = true;
                last->value = value;
                last->size = r.size();
            }
            fit = last->fit;
        }
        QFont s(f);
        s.setPixelSize(fit.pixelSize);
        p.setFont(s);
        p.setPen(Qt::black);
        QRectF at = r;
        at.translate(0, fit.drop);
        ctx.drawText(p, at, flags, fit.shown);
    });
    i.font = f;
    i.alignment = a;
    i.wordWrap = wrap;
    return i;
}

// A record field as fittedText prints it.
Item fittedField(qreal x, qreal y, qreal w, qreal h, const QString& name, const QFont& f,
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, bool wrap = false)
{
    const QString source = QString::fromLatin1(HeaderSource);
    Item i = fittedText(x, y, w, h, [name, source](const ItemContext& ctx) { return formatValue(ctx.value(name, source)); },
                        f, a, wrap);
    i.name = name;
    i.field = name;
    i.source = source;
    return i;
}

// The date and the time of the bingo as the record holds them; a blank one is empty.
const QString DateMask = QStringLiteral("dd/mm/yy");
const QString TimeMask = QStringLiteral("hh:nn");

Item picture(const QRectF& mmBox, const QImage& img, const QString& name)
{
    Item i = image(mmRect(mmBox.x(), mmBox.y(), mmBox.width(), mmBox.height()), img);
    i.name = name;
    i.visible = !img.isNull();
    return i;
}

Item hline(qreal x, qreal y, qreal w, qreal penMm = 0.2, Qt::PenStyle style = Qt::SolidLine)
{
    Item i = shape(mmRect(x, y - 0.5, w, 1.0), ShapeKind::HorizontalLine, mm(penMm), style);
    return i;
}

// A label followed by a blank line up to `end`.
void blank(Band& b, qreal x, qreal y, qreal end, const QString& caption, const QFont& f)
{
    const qreal w = textWidth(caption, f);
    b.add(text(x, y, w + 0.5, lineHeight(f.pointSizeF()), caption, f));
    b.add(hline(x + w + 1, y + lineHeight(f.pointSizeF()) * 0.82, qMax(1.0, end - x - w - 1), 0.15));
}

// A coloured tab that names a chance; upright beside a section, flat above a grid.
Item chanceMarker(const QRectF& mmBox, int chance, bool vertical)
{
    static const QColor colours[] = {QColor(30, 90, 200), QColor(200, 45, 45), QColor(25, 140, 70)};
    const QColor colour = colours[qBound(1, chance, 3) - 1];
    Item i = custom(mmRect(mmBox.x(), mmBox.y(), mmBox.width(), mmBox.height()),
                    [colour, chance, vertical](QPainter& p, const QRectF& box, const ItemContext&) {
                        p.setPen(Qt::NoPen);
                        p.setBrush(colour);
                        const qreal radius = qMin(box.width(), box.height()) / 2.5;
                        p.drawRoundedRect(box, radius, radius);
                        const QString caption = QStringLiteral("CHANCE %1").arg(chance);
                        // Text in hundredths of a millimetre, as the report lays out its own.
                        p.translate(box.center());
                        if (vertical)
                            p.rotate(-90);
                        p.scale(0.1, 0.1);
                        const qreal along = (vertical ? box.height() : box.width()) * 10;
                        const qreal across = (vertical ? box.width() : box.height()) * 10;
                        QFont f(QStringLiteral("Arial"));
                        f.setBold(true);
                        f.setLetterSpacing(QFont::PercentageSpacing, 110);
                        f.setPixelSize(qMax(1, qRound(across * 0.62)));
                        p.setFont(f);
                        p.setPen(Qt::white);
                        p.drawText(QRectF(-along / 2, -across / 2, along, across), Qt::AlignCenter, caption);
                    });
    i.name = QStringLiteral("marker_ch%1").arg(chance);
    return i;
}

// The cells of a grid on a cover picture, by the cover plan of the model.
GridCells cellsOn(const QRectF& pic, int modelNumber)
{
    const CoverGeometry g = coverGeometry(modelNumber);
    GridCells c;
    const qreal colW = pic.width() / 5;
    const qreal rowH = pic.height() * (1 - g.headerFraction) / g.rows;
    for (int col = 0; col < 5; ++col) {
        c.left << pic.x() + col * colW;
        c.width << colW;
    }
    for (int r = 0; r < g.rows; ++r)
        c.top << pic.y() + pic.height() * g.headerFraction + r * rowH;
    c.height = rowH;
    return c;
}

void addGrid(Band& b, const GridCells& cells, int modelNumber, int chance, qreal pt, const QString& prefix)
{
    const int rows = coverGeometry(modelNumber).rows;
    const QFont f = arial(pt);
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= rows; ++r) {
            Item i = field(mmRect(cells.left[c - 1], cells.top[r - 1], cells.width[c - 1], cells.height),
                           gridCellField(c, r, rows, chance), QStringLiteral("0#"), f, Qt::AlignCenter);
            i.name = QStringLiteral("%1_c%2_r%3").arg(prefix).arg(c).arg(r);
            b.add(i);
        }
    }
}

// Half the width and half the height of the box a two-digit number takes, as shares of the
// font size: its advance across, and its digits' ink around the middle of the line the report
// centres in the cell.
struct NumberBox {
    qreal halfWidth = 0, halfHeight = 0, line = 0; // line: ascent and descent
};

const NumberBox& numberBox()
{
    static const NumberBox box = [] {
        installFontSubstitutions();
        QFont f = arial(12);
        f.setPixelSize(10000);
        const QFontMetricsF m(f);
        qreal advance = 0, top = 0, bottom = 0;
        for (int n = 0; n <= 99; ++n) {
            const QString s = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const QRectF ink = m.tightBoundingRect(s);
            advance = qMax(advance, m.horizontalAdvance(s));
            top = qMax(top, -ink.top());
            bottom = qMax(bottom, ink.bottom());
        }
        const qreal middle = (m.ascent() - m.descent()) / 2; // above the baseline
        return NumberBox{advance / 2 / 10000, qMax(top - middle, bottom + middle) / 10000,
                         (m.ascent() + m.descent()) / 10000};
    }();
    return box;
}

// Number size of a grid: the largest, up to `largest` points, whose numbers stay inside the light
// ellipse of their cells with a margin, and whose lines stay inside the cells.
qreal gridPoints(const GridCells& cells, qreal largest)
{
    const NumberBox& n = numberBox();
    const qreal w = *std::min_element(cells.width.begin(), cells.width.end());
    const qreal h = cells.height;
    const qreal a0 = w * CellFill / 2, b0 = h * CellFill / 2;
    const qreal margin = 0.3 + 0.04 * qMin(a0, b0);
    const qreal a = a0 - margin, b = b0 - margin;
    if (a <= 0 || b <= 0)
        return 4;
    qreal em = 1 / std::sqrt(std::pow(n.halfWidth / a, 2) + std::pow(n.halfHeight / b, 2)); // millimetres
    em = qMin(em, (h - 2 * margin) / n.line);
    em = qMin(em, (w - 2 * margin) / (2 * n.halfWidth));
    const qreal pt = std::floor(em / 25.4 * 72.0 * 2) / 2;
    return qBound(4.0, pt, largest);
}

QString ordinal(const ReadyLayout& l, int prize)
{
    if (l.chances == 3 && l.modelNumber != 20)
        return l.paper == Paper::A5 ? QStringLiteral("%1º) PREMIO").arg(prize) : QStringLiteral("%1º PRÊMIO").arg(prize);
    return QStringLiteral("%1º)").arg(prize);
}

// The ordinal label and the prize text under a block, `width` wide.
void addPrizeLine(Band& b, qreal x, qreal y, qreal width, const QString& caption, int prize, qreal pt, bool twoLines)
{
    const QFont bold = arial(pt, true);
    const qreal w = textWidth(caption, bold) + 0.6;
    const qreal h = lineHeight(pt) * (twoLines ? 2 : 1);
    Item o = text(x, y, w, lineHeight(pt), caption, bold);
    o.name = QStringLiteral("ordinal_%1").arg(prize);
    b.add(o);
    Item t = fittedField(x + w + 0.4, y, qMax(1.0, width - w - 0.4), h, QString::fromLatin1(PrizeFields[prize - 1]),
                         arial(pt), Qt::AlignLeft | Qt::AlignTop, twoLines);
    t.name = QStringLiteral("prize_text_%1").arg(prize);
    b.add(t);
}

// ---- paper frames ----

struct Frame {
    qreal width = 190;         // the bands' width
    qreal headerHeight = 26.2;
    qreal cardHeight = 255.9;
    qreal borderHeight = 222.8;
    QRectF area;               // where the prize blocks go
    bool a5 = false;
};

Frame frameOf(const ReadyLayout& l)
{
    Frame f;
    if (l.paper == Paper::A5) {
        f.a5 = true;
        f.width = 132;
        f.headerHeight = 22.2;
        f.cardHeight = 172;
        f.borderHeight = 146;
    } else if (l.orientation == Orientation::Landscape) {
        f.width = 280;
        f.cardHeight = 170;
        f.borderHeight = 170 - 33.1;
    }
    // The blocks go inside the border's band and under its top strip, clear of its lines.
    const BorderGeometry& g = borderGeometry;
    const qreal w = f.width - 0.6, h = f.borderHeight, pad = 0.8;
    f.area = QRectF(w * g.side + pad, h * g.top + pad, w * (1 - 2 * g.side) - 2 * pad, h * (1 - g.top - g.bottom) - 2 * pad);
    return f;
}

void addPageHeader(Report& r, const Frame& f, const ReadyArt& art)
{
    Band& b = r.pageHeader;
    b.height = mm(f.headerHeight);
    const qreal W = f.width;
    if (f.a5) {
        b.add(picture(QRectF(0, 0.4, W - 0.4, 21.5), art.header, QStringLiteral("header")));
        b.add(fittedField(10, 2.3, W - 20, 5.6, QStringLiteral("TITULO"), font(QStringLiteral("Bookman Old Style"), 12, true),
                          Qt::AlignHCenter | Qt::AlignTop));
        const QFont lf = arial(8.5, true);
        const qreal lw = textWidth(QStringLiteral("PROMOVIDO POR:"), lf) + 1;
        b.add(text(3.5, 8.9, lw, 4.2, QStringLiteral("PROMOVIDO POR:"), lf));
        b.add(fittedField(3.5 + lw, onBaselineOf(8.9, lf, times(9)), 96 - 3.5 - lw, 4.2, QStringLiteral("PROMOVIDO"), times(9)));
        const qreal lw2 = textWidth(QStringLiteral("LOCAL:"), lf) + 1;
        b.add(text(3.5, 14.3, lw2, 4.2, QStringLiteral("LOCAL:"), lf));
        b.add(fittedField(3.5 + lw2, onBaselineOf(14.3, lf, times(9)), 96 - 3.5 - lw2, 4.2, QStringLiteral("Local"), times(9)));
        b.add(text(98, 8.9, 10, 4.2, QStringLiteral("DATA:"), lf));
        b.add(recordField(108.5, onBaselineOf(8.9, lf, times(9)), 20.5, 4.2, QStringLiteral("REALIZAR"), times(9), Qt::AlignLeft | Qt::AlignTop, DateMask));
        b.add(text(98, 14.3, 10, 4.2, QStringLiteral("HORA:"), lf));
        b.add(recordField(108.5, onBaselineOf(14.3, lf, times(9)), 20.5, 4.2, QStringLiteral("HORARIO"), times(9), Qt::AlignLeft | Qt::AlignTop, TimeMask));
        return;
    }
    // A4, portrait or landscape: the right-hand items keep their distance from the right edge.
    b.add(picture(QRectF(0, 0.5, W - 0.6, 25.7), art.header, QStringLiteral("header")));
    b.add(fittedField(23.3, 3.7, W - 50.3, 6.1, QStringLiteral("TITULO"), font(QStringLiteral("Bookman Old Style"), 14, true),
                      Qt::AlignHCenter | Qt::AlignTop));
    const QFont lf = arial(11, true);
    b.add(text(4.8, 10.8, 36.0, 5.2, QStringLiteral("PROMOVIDO POR:"), lf));
    b.add(fittedField(41.3, onBaselineOf(10.8, lf, times(11)), W - 76.5, 5.2, QStringLiteral("PROMOVIDO"), times(11)));
    b.add(text(4.8, 17.2, 14.6, 5.2, QStringLiteral("LOCAL:"), lf));
    b.add(fittedField(20.1, onBaselineOf(17.2, lf, times(11)), W - 55.3, 5.2, QStringLiteral("Local"), times(11)));
    b.add(text(W - 32.8, 10.8, 11.6, 5.2, QStringLiteral("DATA:"), lf));
    b.add(recordField(W - 20.4, onBaselineOf(10.8, lf, times(11)), 16.4, 5.2, QStringLiteral("REALIZAR"), times(11), Qt::AlignLeft | Qt::AlignTop, DateMask));
    b.add(text(W - 32.6, 17.7, 12.7, 5.2, QStringLiteral("HORA:"), lf));
    b.add(recordField(W - 19.9, onBaselineOf(17.7, lf, times(11)), 15.9, 5.2, QStringLiteral("HORARIO"), times(11), Qt::AlignLeft | Qt::AlignTop, TimeMask));
}

void addTopLine(Band& b, const Frame& f)
{
    const qreal W = f.width;
    if (f.a5) {
        const QFont lf = arial(10);
        const qreal y = 1.3, h = 4.5;
        const qreal serialLabel = textWidth(QStringLiteral("SÉRIE:"), lf) + 1;
        b.add(text(2.2, y, serialLabel, h, QStringLiteral("SÉRIE:"), lf));
        b.add(recordField(2.2 + serialLabel, onBaselineOf(y, lf, times(10)), 42 - serialLabel, h, QStringLiteral("Serie"), times(10)));
        const qreal cardLabel = textWidth(QStringLiteral("CARTELA:"), lf) + 1;
        b.add(text(45, y, cardLabel, h, QStringLiteral("CARTELA:"), lf));
        b.add(cardField(45 + cardLabel, y, 18, h, QStringLiteral("Cod_barra"), arial(10, true)));
        const qreal valueLabel = textWidth(QStringLiteral("VALOR:R$"), lf) + 1;
        b.add(text(W - 22.5 - valueLabel, y, valueLabel, h, QStringLiteral("VALOR:R$"), lf));
        b.add(recordField(W - 22.5, y, 20.5, h, QStringLiteral("Valor"), arial(10, true), Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("#,##0.00")));
        b.items.last().cents = true;
        return;
    }
    const QFont lf = arial(12);
    const qreal y = 1.6, h = 5.0;
    b.add(text(2.4, y, 15.0, h, QStringLiteral("SÉRIE:"), lf));
    b.add(recordField(17.7, onBaselineOf(y, lf, times(12)), 52, h, QStringLiteral("Serie"), times(12)));
    b.add(text(W / 2 - 22.8, y, 22.0, h, QStringLiteral("CARTELA:"), lf));
    b.add(cardField(W / 2 - 0.8, y, 25, h, QStringLiteral("Cod_barra"), lf));
    b.add(text(W - 41.6, y, 21.2, h, QStringLiteral("VALOR:R$"), lf));
    b.add(recordField(W - 20.4, y, 19.8, h, QStringLiteral("Valor"), arial(12, true), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("#,##0.00")));
    b.items.last().cents = true;
}

void addFooterAndStub(Band& b, const Frame& f)
{
    const qreal W = f.width;
    const qreal y0 = f.borderHeight;
    if (f.a5) {
        b.add(fittedField(1.2, y0 + 1.3, W - 2.4, 4.2, QStringLiteral("ORGANIZAÇÃO"), times(9)));
        b.add(fittedField(1.4, y0 + 5.7, W - 26, 3.8, QStringLiteral("RODAPÉ"), arial(8)));
        b.add(text(W - 23.5, y0 + 6.1, 22.5, 3.0, QStringLiteral("[Soft: Orbalume 5.0]"), arial(6), Qt::AlignRight | Qt::AlignTop));
        b.add(hline(1, y0 + 10.0, W - 2, 0.25, Qt::DotLine));
        const QFont sf = arial(8.5, true);
        const qreal r1 = y0 + 12.6, r2 = y0 + 19.2;
        blank(b, 1, r1, 72, QStringLiteral("Comprador:"), sf);
        blank(b, 74, r1, 99, QStringLiteral("Tel:"), sf);
        const qreal cw = textWidth(QStringLiteral("Cart.:"), sf) + 0.8;
        b.add(text(100.5, r1, cw, 4.2, QStringLiteral("Cart.:"), sf));
        Item n = cardField(100.5 + cw, onBaselineOf(r1, sf, arial(9, true)), W - 101 - cw, 4.2, QStringLiteral("Cod_barra"),
                           arial(9, true));
        n.name = QStringLiteral("stub_number");
        b.add(n);
        blank(b, 1, r2, 86, QStringLiteral("End:"), sf);
        blank(b, 88, r2, W - 1, QStringLiteral("Cidade:"), sf);
        return;
    }
    b.add(fittedField(1.3, y0 + 1.6, W - 2.4, 5.5, QStringLiteral("ORGANIZAÇÃO"), times(11)));
    b.add(fittedField(1.6, y0 + 7.9, W - 29.7, 4.4, QStringLiteral("RODAPÉ"), arial(9)));
    b.add(text(W - 27.3, y0 + 8.2, 26.2, 3.5, QStringLiteral("[Soft: Orbalume 5.0]"), arial(7), Qt::AlignRight | Qt::AlignTop));
    b.add(hline(1.1, y0 + 12.4, W - 2.4, 0.3, Qt::DotLine));
    const QFont sf = arial(10, true);
    const qreal r1 = y0 + 19.3, r2 = y0 + 27.0;
    const qreal phoneColumn = W * 0.59;
    blank(b, 0.8, r1, phoneColumn - 2, QStringLiteral("COMPRADOR:"), sf);
    blank(b, phoneColumn, r1, W - 40.0, QStringLiteral("FONE:"), sf);
    // The caption and the number on one baseline: one font, one top.
    b.add(text(W - 38.9, r1, 18.8, 5.0, QStringLiteral("Nº Cartela:"), arial(11)));
    Item n = cardField(W - 19.6, r1, 18.5, 5.0, QStringLiteral("Cod_barra"), arial(11), Qt::AlignHCenter | Qt::AlignTop);
    n.name = QStringLiteral("stub_number");
    b.add(n);
    const qreal cityColumn = W * 0.70;
    blank(b, 0.8, r2, cityColumn - 2, QStringLiteral("ENDEREÇO:"), sf);
    blank(b, cityColumn, r2, W - 2.9, QStringLiteral("CIDADE:"), sf);
}

// ---- arranging blocks ----

// Places `count` units of the same size in the area: rows of units centred in their row, or,
// diagonal, one unit per column stepping down from the top left to the bottom right. A unit is
// `aspect` * h wide and h * `stack` + `extra` high, stretched as MaxWider and MaxTaller allow.
struct Placement {
    QList<QPointF> origins;
    qreal pictureHeight = 0;
    qreal pictureWidth = 0;
    qreal unitHeight = 0;
};

// How far a cover may be stretched from its shape: wider when the height holds the blocks back
// (two digits are wider than high, so wider cells take larger numbers), a little taller when the
// width does, so the card's height is used.
constexpr qreal MaxWider = 1.5;
constexpr qreal MaxTaller = 1.2;

Placement arrange(const QRectF& area, const QList<int>& rows, bool diagonal, qreal aspect, int stack, qreal extra,
                  qreal maxPicture, qreal gap)
{
    Placement pl;
    int count = 0;
    for (int n : rows)
        count += n;
    const int across = diagonal ? count : *std::max_element(rows.begin(), rows.end());
    const int down = diagonal ? 1 : int(rows.size());
    const qreal widest = (area.width() - (across + 1) * gap) / across;
    const qreal highest = ((area.height() - (down + 1) * gap) / down - extra) / stack;
    qreal h = qMin(widest / aspect, highest);
    const bool capped = h >= maxPicture;
    h = qMin(h, maxPicture);
    pl.pictureHeight = h;
    pl.pictureWidth = h * aspect;
    if (!capped) {
        if (highest < widest / aspect)
            pl.pictureWidth = qMin(h * aspect * MaxWider, widest);
        else
            pl.pictureHeight = std::min({h * MaxTaller, highest, maxPicture});
    }
    h = pl.pictureHeight;
    pl.unitHeight = h * stack + extra;
    const qreal w = pl.pictureWidth, uh = pl.unitHeight;
    if (diagonal) {
        const qreal sx = (area.width() - count * w) / (count + 1);
        const qreal stepY = count > 1 ? (area.height() - 2 * gap - uh) / (count - 1) : 0;
        for (int i = 0; i < count; ++i)
            pl.origins << QPointF(area.x() + sx * (i + 1) + w * i, area.y() + gap + stepY * i);
        return pl;
    }
    const qreal sy = (area.height() - down * uh) / (down + 1);
    for (int r = 0; r < down; ++r) {
        const int k = rows[r];
        const qreal sx = (area.width() - k * w) / (k + 1);
        for (int j = 0; j < k; ++j)
            pl.origins << QPointF(area.x() + sx * (j + 1) + w * j, area.y() + sy * (r + 1) + uh * r);
    }
    return pl;
}

// The largest picture a block takes: the one-prize A4 card's.
qreal maxPictureHeight(int modelNumber, bool a5)
{
    const qreal h = sheetOf(modelNumber).single.height();
    return a5 ? h * 0.72 : h;
}

qreal prizePoints(qreal blockWidth, bool a5)
{
    if (blockWidth >= 60)
        return a5 ? 10 : 12;
    if (blockWidth >= 42)
        return a5 ? 9 : 11;
    return blockWidth >= 30 ? 8 : 7;
}

// Blocks arranged with room for their prize lines under them, and the size of their numbers.
struct Blocks {
    Placement placement;
    qreal prizePoints = 11;
    bool twoLines = false;      // the prize text may take two lines
    qreal numberPoints = 12;
};

// A block narrower than 42 mm gives its prize text a second line when that costs its numbers
// nothing (its size is held by the width); otherwise the text shrinks to one line. `above` is
// the height a unit takes besides its pictures and its prize line.
Blocks placeBlocks(const QRectF& area, const ReadyLayout& l, int stack, qreal above, qreal maxPicture, qreal gap,
                   bool a5, qreal largestNumber)
{
    const qreal aspect = coverGeometry(l.modelNumber).aspect;
    auto withLines = [&](qreal pt, int lines) {
        Blocks b;
        b.placement = arrange(area, l.rows, l.diagonal, aspect, stack, above + lineHeight(pt) * lines + 0.6, maxPicture, gap);
        b.prizePoints = pt;
        b.twoLines = lines == 2;
        const QSizeF picture(b.placement.pictureWidth, b.placement.pictureHeight);
        b.numberPoints = gridPoints(cellsOn(QRectF(QPointF(), picture), l.modelNumber), largestNumber);
        return b;
    };
    const qreal ppt = prizePoints(withLines(a5 ? 9 : 11, 1).placement.pictureWidth, a5);
    const Blocks one = withLines(ppt, 1);
    if (one.placement.pictureWidth >= 42)
        return one;
    const Blocks two = withLines(ppt, 2);
    return two.numberPoints >= one.numberPoints ? two : one;
}

// A cover picture with its grid and, when asked, the prize line under it.
void addBlock(Band& b, const ReadyLayout& l, const ReadyArt& art, const QRectF& pic, int prize, int chance, qreal pt)
{
    const QString tag = QStringLiteral("p%1_ch%2").arg(prize).arg(chance);
    b.add(picture(pic, art.prize, QStringLiteral("prize_") + tag));
    addGrid(b, cellsOn(pic, l.modelNumber), l.modelNumber, chance, pt, QStringLiteral("grid_") + tag);
}

// QR_IMP_COLOR_A1 and its twins: the one block at its measured place.
void addSingleBlock(Band& b, const ReadyLayout& l, const ReadyArt& art)
{
    const ModelSheet& sheet = sheetOf(l.modelNumber);
    const QRectF pic = sheet.single;
    const GridCells cells = cellsOn(pic, l.modelNumber);
    const qreal prizeLine = sheet.singlePrizeLine;
    b.add(picture(pic, art.prize, QStringLiteral("prize_p1_ch1")));
    addGrid(b, cells, l.modelNumber, 1, gridPoints(cells, 20), QStringLiteral("grid_p1_ch1"));
    Item o = text(pic.x() - 0.2, prizeLine, 5.6, 5.0, ordinal(l, 1), arial(12, true));
    o.name = QStringLiteral("ordinal_1");
    b.add(o);
    Item t = fittedField(pic.x() + 6.1, prizeLine + 0.3, 64.0, 5.0, QStringLiteral("pri"), arial(12));
    t.name = QStringLiteral("prize_text_1");
    b.add(t);
}

void addCardBlocks(Band& b, const ReadyLayout& l, const ReadyArt& art, const Frame& f)
{
    if (l.kind == ReadyKind::A4C1 && l.prizes == 1) {
        addSingleBlock(b, l, art);
        return;
    }
    const qreal gap = f.a5 ? 2.5 : 4;
    const Blocks blocks = placeBlocks(f.area, l, 1, 0, maxPictureHeight(l.modelNumber, f.a5), gap, f.a5,
                                      l.kind == ReadyKind::A4C1 ? 14 : 16);
    const Placement& pl = blocks.placement;
    for (int k = 0; k < pl.origins.size(); ++k) {
        const QRectF pic(pl.origins[k], QSizeF(pl.pictureWidth, pl.pictureHeight));
        addBlock(b, l, art, pic, k + 1, 1, blocks.numberPoints);
        addPrizeLine(b, pic.x() - 0.2, pic.bottom() + 0.5, pic.width() + 0.4, ordinal(l, k + 1), k + 1, blocks.prizePoints,
                     blocks.twoLines);
    }
}

// Variant I and A5: one section per chance, top to bottom, each marked on its left.
void addSectionBlocks(Band& b, const ReadyLayout& l, const ReadyArt& art, const Frame& f)
{
    const qreal gap = f.a5 ? 1.8 : 3;
    const qreal marker = f.a5 ? 4.0 : 5.0;
    const qreal sectionGap = f.a5 ? 1.2 : 2;
    const qreal sectionHeight = (f.area.height() - (l.chances - 1) * sectionGap) / l.chances;
    const QRectF first(f.area.x() + marker + 1, f.area.y(), f.area.width() - marker - 1, sectionHeight);
    const Blocks blocks = placeBlocks(first, l, 1, 0, maxPictureHeight(l.modelNumber, f.a5), gap, f.a5, 16);
    const Placement& pl = blocks.placement;
    for (int s = 1; s <= l.chances; ++s) {
        const qreal dy = (s - 1) * (sectionHeight + sectionGap);
        // The marker spans the section's blocks.
        qreal top = 1e9, bottom = -1e9;
        for (const QPointF& o : pl.origins) {
            top = qMin(top, o.y());
            bottom = qMax(bottom, o.y() + pl.unitHeight);
        }
        b.add(chanceMarker(QRectF(f.area.x(), top + dy, marker, bottom - top), s, true));
        for (int k = 0; k < pl.origins.size(); ++k) {
            const QRectF pic(pl.origins[k] + QPointF(0, dy), QSizeF(pl.pictureWidth, pl.pictureHeight));
            addBlock(b, l, art, pic, k + 1, s, blocks.numberPoints);
            addPrizeLine(b, pic.x() - 0.2, pic.bottom() + 0.5, pic.width() + 0.4, ordinal(l, k + 1), k + 1,
                         blocks.prizePoints, blocks.twoLines);
        }
    }
}

// Variant II: per prize, its chances one under the other, the second and third marked.
void addGroupBlocks(Band& b, const ReadyLayout& l, const ReadyArt& art, const Frame& f)
{
    const qreal gap = 4;
    const qreal markerH = 4.2;
    const qreal between = markerH + 1.2;
    const Blocks blocks = placeBlocks(f.area, l, l.chances, (l.chances - 1) * between, maxPictureHeight(l.modelNumber, false),
                                      gap, false, 16);
    const Placement& pl = blocks.placement;
    for (int k = 0; k < pl.origins.size(); ++k) {
        qreal y = pl.origins[k].y();
        const qreal x = pl.origins[k].x();
        for (int s = 1; s <= l.chances; ++s) {
            if (s > 1) {
                b.add(chanceMarker(QRectF(x + pl.pictureWidth * 0.2, y + 0.3, pl.pictureWidth * 0.6, markerH), s, false));
                y += between;
            }
            const QRectF pic(x, y, pl.pictureWidth, pl.pictureHeight);
            addBlock(b, l, art, pic, k + 1, s, blocks.numberPoints);
            y += pl.pictureHeight;
        }
        addPrizeLine(b, x - 0.2, y + 0.5, pl.pictureWidth + 0.4, ordinal(l, k + 1), k + 1, blocks.prizePoints,
                     blocks.twoLines);
    }
}

void buildCardPage(Report& r, const ReadyLayout& l, const ReadyArt& art)
{
    const Frame f = frameOf(l);
    r.page.paper = l.paper;
    r.page.orientation = l.orientation;
    r.page.leftMargin = mm(f.a5 ? 8 : 10);
    r.page.topMargin = mm(5);
    addPageHeader(r, f, art);

    Band& d = r.detail;
    d.height = mm(f.cardHeight);
    d.newPage = true;
    d.add(picture(QRectF(0, 0, f.width - 0.6, f.borderHeight), art.border, QStringLiteral("border")));
    addTopLine(d, f);
    switch (l.family) {
    case ReadyLayout::Family::Sections:
        addSectionBlocks(d, l, art, f);
        break;
    case ReadyLayout::Family::Groups:
        addGroupBlocks(d, l, art, f);
        break;
    default:
        addCardBlocks(d, l, art, f);
        break;
    }
    addFooterAndStub(d, f);
}

// Four cards per sheet, two columns of two, each card with its own header.
void buildMini(Report& r, const ReadyLayout& l, const ReadyArt& art, const ReadyReportOptions& options)
{
    const bool withArt = l.family == ReadyLayout::Family::Mini;
    r.page.paper = Paper::A4;
    r.page.leftMargin = mm(5);
    r.page.rightMargin = mm(5);
    r.page.topMargin = mm(9.7);
    r.page.columns = 2;
    r.page.columnSpacing = mm(210 - 10 - 2 * 97.1);
    Band& d = r.detail;
    d.height = mm(138.6);
    const qreal W = 97.1;

    // The grid's picture: the largest of the model's shape within 66 x 60 mm, centred.
    const qreal aspect = coverGeometry(l.modelNumber).aspect;
    qreal ph = 60, pw = ph * aspect;
    if (pw > 66) {
        pw = 66;
        ph = pw / aspect;
    }
    const QRectF pic((W - pw) / 2, 87.0 - ph, pw, ph);
    // The header's five rows keep to the plain panel of the header picture (0.3 to 23.1).
    const qreal numberRow = 18.1, stubRow = 125.0;

    if (withArt) {
        d.add(picture(QRectF(0.25, 0.3, 96.6, 22.8), art.header, QStringLiteral("IMG_CAB_MINI_1")));
        d.add(fittedField(3, 2.0, W - 6, 4.6, QStringLiteral("TITULO"), font(QStringLiteral("Bookman Old Style"), 10, true),
                          Qt::AlignHCenter | Qt::AlignTop));
        d.add(fittedField(3, 7.0, W - 6, 3.6, QStringLiteral("PROMOVIDO"), arial(8), Qt::AlignHCenter | Qt::AlignTop));
        const QFont lf = arial(7, true);
        const qreal lw = textWidth(QStringLiteral("LOCAL:"), lf) + 0.8;
        d.add(text(3.5, 10.9, lw, 3.2, QStringLiteral("LOCAL:"), lf));
        d.add(fittedField(3.5 + lw, 10.9, W - 7 - lw, 3.2, QStringLiteral("Local"), arial(7)));
        // "às" belongs to the time: with no time the date stands alone.
        const QString source = QString::fromLatin1(HeaderSource);
        Item when = fittedText(3.5, 14.3, 31, 3.4, [source](const ItemContext& ctx) {
            const QString date = formatValue(ctx.value(QStringLiteral("REALIZAR"), source), DateMask);
            const QString time = formatValue(ctx.value(QStringLiteral("HORARIO"), source), TimeMask);
            return time.isEmpty() ? date : date.isEmpty() ? QStringLiteral("às ") + time : date + QStringLiteral(" às ") + time;
        }, arial(7.5));
        when.name = QStringLiteral("REALIZAR_HORARIO");
        d.add(when);
        const QFont nf = arial(7.5, true);
        const qreal cw = textWidth(QStringLiteral("Cartela Nº"), nf) + 1;
        d.add(text(3.5, numberRow, cw, 3.4, QStringLiteral("Cartela Nº"), nf));
        // Framed price at the right.
        Item frame = shape(mmRect(W - 36.5, 14.0, 33.0, 6.6), ShapeKind::RoundedRectangle, mm(0.25));
        frame.brush = QColor(255, 255, 255);
        frame.radius = mm(1.2);
        d.add(frame);
        const QFont vf = arial(8.5, true);
        const qreal vw = textWidth(QStringLiteral("Valor R$"), vf) + 1;
        d.add(text(W - 35, 15.6, vw, 3.6, QStringLiteral("Valor R$"), vf));
        d.add(recordField(W - 35 + vw, 15.6, 31 - vw, 3.6, QStringLiteral("Valor"), vf, Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("#,##0.00")));
        d.items.last().cents = true;
        d.add(picture(QRectF(0.25, 23.5, 96.6, 89.4), art.border, QStringLiteral("IMG_BORDA_MINI_1")));
        d.add(picture(pic, art.prize, QStringLiteral("IMG_QR1")));
    }
    // The card number at the top: after its label on the art card, at the same place on the bare one.
    const qreal numberX = 3.5 + textWidth(QStringLiteral("Cartela Nº"), arial(7.5, true)) + 1;
    d.add(cardField(numberX, numberRow, 16, 3.4, QStringLiteral("Cod_barra"), arial(7.5, true)));
    addGrid(d, cellsOn(pic, l.modelNumber), l.modelNumber, 1, gridPoints(cellsOn(pic, l.modelNumber), 18), QStringLiteral("grid_p1_ch1"));

    const QFont sf = arial(8, true);
    if (withArt) {
        const qreal ow = textWidth(ordinal(l, 1), arial(9, true)) + 0.6;
        d.add(text(pic.x(), 87.8, ow, 4, ordinal(l, 1), arial(9, true)));
        d.add(fittedField(pic.x() + ow + 0.4, 87.8, pic.width() - ow, 4, QStringLiteral("pri"), arial(9)));
        d.add(fittedField(4.5, 93.2, W - 9, 6.8, QStringLiteral("ORGANIZAÇÃO"), times(8), Qt::AlignHCenter | Qt::AlignTop, true));
        d.add(fittedField(4.5, 100.4, W - 9, 6.0, QStringLiteral("RODAPÉ"), arial(7), Qt::AlignHCenter | Qt::AlignTop, true));
        d.add(text(4.5, 107.2, W - 9, 3, QStringLiteral("Soft: Orbalume 5.0"), arial(5.5), Qt::AlignRight | Qt::AlignTop));
        d.add(hline(1, 115.6, W - 2, 0.25, Qt::DotLine));
        blank(d, 1.5, 118.4, W - 1.5, QStringLiteral("COMPRADOR:"), sf);
        blank(d, 1.5, stubRow, 68, QStringLiteral("END.:"), sf);
        d.add(text(70, stubRow, 5, 4, QStringLiteral("Nº"), sf));
    }
    Item stub = cardField(75.5, onBaselineOf(stubRow, sf, arial(9, true)), 20, 4.2, QStringLiteral("Cod_barra"), arial(9, true));
    stub.name = QStringLiteral("QRDB_NUM_CANHOTO");
    stub.visible = withArt || options.stubNumber;
    d.add(stub);
}

} // namespace

Report buildReadyReport(const ReadyLayout& layout, const ReadyArt& art, std::shared_ptr<const ReportData> cards,
                        std::shared_ptr<const ReportData> bingoRecord, const ReadyReportOptions& options)
{
    Report r;
    r.caption = options.caption.isEmpty() ? readyWindowCaption(layout.modelNumber, layout.kind) : options.caption;
    r.data = std::move(cards);
    if (bingoRecord)
        r.sources.insert(QString::fromLatin1(HeaderSource), std::move(bingoRecord));
    r.pageHeaderOnFirstPage = true;
    r.pageFooterOnLastPage = true;
    if (layout.family == ReadyLayout::Family::Mini || layout.family == ReadyLayout::Family::MiniNumbers)
        buildMini(r, layout, art, options);
    else
        buildCardPage(r, layout, art);
    if (options.stubNumberCentred && layout.modelNumber == 15 && layout.kind == ReadyKind::A5C1)
        for (Item& item : r.detail.items)
            if (item.name == QLatin1String("stub_number"))
                item.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return r;
}

} // namespace orb::cards
