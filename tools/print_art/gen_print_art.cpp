// Draws the card art the installation ships under "mod": headers cab0..cab18, covers
// Capa0..Capa25 for each card model and borders borda1..borda10, and writes the resource
// list that carries them. Run it from anywhere with the repository's root as argument:
//
//   cmake -S tools/print_art -B build-art && make -C build-art && build-art/gen_print_art .
//
// The pictures are plain or light where the cards print over them (src/cards/covergeometry.h):
// the header's panel holds the bingo's title and data, a cover's cells hold the numbers, and a
// border keeps a plain strip along its top for the card's top line and leaves the inside white.

#include "cards/covergeometry.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTextStream>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// JPEG quality passed to QImage::save for every picture written.
constexpr int JpegQuality = 82;

// Hues of the series, chosen to read well both as pastel and as strong colour.
const int Hues[] = {210, 0, 130, 35, 280, 185, 330, 55, 240, 15, 160, 300, 95};
// Count of Hues, used to wrap series indices: header i takes Hues[(i - 1) % 13], so header 14
// reuses header 1's hue.
constexpr int HueCount = int(sizeof(Hues) / sizeof(Hues[0]));

// The hue is wrapped into 0..359 for negative or large input: h = -20 gives ((-20 % 360) + 360) %
// 360 = 340, and h = 400 gives 40.
QColor hsv(int h, int s, int v, int a = 255) { return QColor::fromHsv(((h % 360) + 360) % 360, s, v, a); }

QFont sans(qreal px, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The pixel size is rounded and kept at least 1, so tiny radii still give a usable font.
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    return f;
}

// The star has 2 * points vertices that alternate between r and 0.45 r, starting straight up at
// -π/2 and stepping π/points; 5 points give 10 vertices 36° apart.
void star(QPainter& p, QPointF c, qreal r, int points = 5)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal rr = i % 2 ? r * 0.45 : r;
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(c.x() + rr * qCos(a), c.y() + rr * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// A bingo ball: a coloured sphere with a white disc and its number.
void ball(QPainter& p, QPointF c, qreal r, const QColor& colour, const QString& number)
{
    // The gradient's focus sits up and to the left of the centre and reaches 1.3 r, so one side is
    // lighter and the far rim darker.
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // The nearly opaque white disc is 0.58 r; the number uses a 0.62 r font centred in the ball's
    // square. An empty number leaves only the disc, as for the corner and border balls.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(c, r * 0.58, r * 0.58);
    if (!number.isEmpty()) {
        p.setPen(QColor(40, 40, 40));
        p.setFont(sans(r * 0.62));
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, number);
    }
}

bool save(const QImage& img, const QString& path)
{
    // The parent folder is made first, so paths such as IMG_CAPA_20/Capa3.jpg can be written into
    // a fresh tree; a failed write is reported and returned as false.
    QDir().mkpath(QFileInfo(path).path());
    if (!img.save(path, "JPEG", JpegQuality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage canvas(int w, int h, const QColor& fill = Qt::white)
{
    // RGB32 has no alpha, and the fill leaves every unpainted pixel in the given colour, white by
    // default.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// ---- headers: 189.4 x 25.7 mm ----

QImage header(int index)
{
    // 1400 x 190 px keeps the header's 189.4 x 25.7 mm proportion: 1400 / 190 ≈ 7.37 and 189.4 /
    // 25.7 ≈ 7.37.
    const int W = 1400, H = 190;
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Index 0 is the placeholder, a dashed grey outline with a label; no hue, style or frame is
    // drawn for it.
    if (index == 0) {
        p.setPen(QPen(QColor(170, 170, 170), 4, Qt::DashLine));
        p.drawRoundedRect(QRectF(6, 6, W - 12, H - 12), 18, 18);
        p.setPen(QColor(150, 150, 150));
        p.setFont(sans(46));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("SEM ARTE DE CABEÇALHO"));
        return img;
    }
    // Hue and style cycle separately, hue every 13 indices and style every 6; index 8 gives
    // Hues[7] = 55 with style 1.
    const int hue = Hues[(index - 1) % HueCount];
    const int style = (index - 1) % 6;
    // The seed is fixed per index, so each run draws the same scattered balls, confetti and stars
    // for a given header.
    QRandomGenerator rnd(1000 + index);

    // A pale wash, whiter in the middle where the title prints.
    QLinearGradient wash(0, 0, W, 0);
    wash.setColorAt(0, hsv(hue, 60, 255));
    wash.setColorAt(0.5, hsv(hue, 12, 255));
    wash.setColorAt(1, hsv(hue + 25, 60, 255));
    p.fillRect(img.rect(), wash);

    p.setPen(Qt::NoPen);
    switch (style) {
    case 0: { // waves along the top and bottom edges
        for (int edge = 0; edge < 2; ++edge) {
            QPainterPath path;
            // Each wave sits 8 ± 4 px from its edge, downward from the top (dir 1) and upward from
            // the bottom (dir -1); the phase is shifted by the edge number.
            const qreal base = edge == 0 ? 0 : H;
            const qreal dir = edge == 0 ? 1 : -1;
            path.moveTo(0, base);
            for (int x = 0; x <= W; x += 10)
                path.lineTo(x, base + dir * (8 + 4 * qSin(x / 55.0 + edge)));
            path.lineTo(W, base);
            path.closeSubpath();
            p.setBrush(hsv(hue + edge * 20, 110, 235));
            p.drawPath(path);
        }
        break;
    }
    case 1: // faint bingo balls across the strip
        for (int i = 0; i < 26; ++i) {
            const QPointF c(rnd.bounded(W), rnd.bounded(H));
            // bounded(14, 30) gives radii from 14 to 29; the alpha of 110 keeps the balls faint.
            const qreal r = rnd.bounded(14, 30);
            p.setBrush(hsv(hue + rnd.bounded(-40, 40), 70, 250, 110));
            p.drawEllipse(c, r, r);
        }
        break;
    case 2: // confetti
        for (int i = 0; i < 160; ++i) {
            p.save();
            p.translate(rnd.bounded(W), rnd.bounded(H));
            p.rotate(rnd.bounded(180));
            p.setBrush(hsv(rnd.bounded(360), 90, 250, 150));
            p.drawRect(QRectF(-7, -3, 14, 6));
            p.restore();
        }
        break;
    case 3: // stars
        for (int i = 0; i < 40; ++i) {
            p.setBrush(hsv(hue + 40, 90, 255, 140));
            star(p, QPointF(rnd.bounded(W), rnd.bounded(H)), rnd.bounded(6, 16));
        }
        break;
    case 4: { // light diagonal stripes
        p.setPen(QPen(hsv(hue, 45, 250), 14));
        // Each line runs at 45° from (x, H) to (x + H, 0); starting at -H and running past W + H
        // fills both corners. The fade that follows whitens the middle most (alpha 200).
        for (int x = -H; x < W + H; x += 48)
            p.drawLine(QPointF(x, H), QPointF(x + H, 0));
        p.setPen(Qt::NoPen);
        QLinearGradient fade(0, 0, W, 0);
        fade.setColorAt(0, QColor(255, 255, 255, 40));
        fade.setColorAt(0.5, QColor(255, 255, 255, 200));
        fade.setColorAt(1, QColor(255, 255, 255, 40));
        p.fillRect(img.rect(), fade);
        break;
    }
    case 5: { // scallops along the edges
        p.setBrush(hsv(hue, 80, 245));
        // The ellipses are centred on the top and bottom edges, so only their inner halves show;
        // the bottom row is shifted by half the 36 px step.
        for (int x = 0; x <= W; x += 36) {
            p.drawEllipse(QPointF(x, 0), 18, 14);
            p.drawEllipse(QPointF(x + 18, H), 18, 14);
        }
        break;
    }
    }

    // The texts print on a plain panel: the wash alone, the decoration only on the rim.
    const orb::cards::HeaderGeometry hg = orb::cards::headerGeometry;
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    // The insets are fractions of the image: side * W from each side and edge * H from top and
    // bottom. Painting the wash again over this rectangle covers whatever the style drew there.
    p.drawRoundedRect(QRectF(hg.side * W, hg.edge * H, W - 2 * hg.side * W, H - 2 * hg.edge * H), 10, 10);

    // Frame: a strong outer line, a thin inner one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hsv(hue, 200, 170), 6));
    p.drawRoundedRect(QRectF(3, 3, W - 6, H - 6), 16, 16);
    p.setPen(QPen(hsv(hue, 140, 200), 2));
    p.drawRoundedRect(QRectF(12, 12, W - 24, H - 24), 10, 10);
    // Small balls in the corners, on the rim.
    const QColor ends[] = {QColor(30, 90, 200), QColor(210, 40, 40), QColor(30, 150, 60), QColor(235, 170, 20)};
    // The corner colours are taken from the four-colour list starting at index % 4, so
    // neighbouring headers start the sequence at a different colour.
    ball(p, QPointF(16, 16), 8, ends[index % 4], {});
    ball(p, QPointF(W - 16, 16), 8, ends[(index + 1) % 4], {});
    ball(p, QPointF(16, H - 16), 8, ends[(index + 2) % 4], {});
    ball(p, QPointF(W - 16, H - 16), 8, ends[(index + 3) % 4], {});
    return img;
}

// ---- covers: the prize picture, numbers printed over its cells ----

QImage cover(int modelo, int index)
{
    // The model's geometry supplies the aspect ratio, the row count and the letter strip's share
    // of the height; the width is fixed at 480 and the height follows, so an aspect of 0.8 gives H
    // = 600.
    const orb::cards::CoverGeometry g = orb::cards::coverGeometry(modelo);
    const int W = 480;
    const int H = qRound(W / g.aspect);
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal strip = g.headerFraction * H;
    // Five columns, one per letter of BINGO; the rows share the height left below the letter
    // strip.
    const qreal colW = W / 5.0;
    const qreal rowH = (H - strip) / g.rows;
    const QString letters = QStringLiteral("BINGO");

    // Index 0 is the placeholder, drawn before any hue, style or seed is chosen.
    if (index == 0) {
        p.setPen(QPen(QColor(170, 170, 170), 4, Qt::DashLine));
        p.drawRect(QRectF(4, 4, W - 8, H - 8));
        p.setPen(QColor(150, 150, 150));
        p.setFont(sans(40));
        p.drawText(QRectF(0, 0, W, H), Qt::AlignCenter, QStringLiteral("SEM CAPA"));
        return img;
    }

    // index * 5 mod 13 spreads consecutive covers over distant hues: covers 1, 2 and 3 take
    // Hues[5], Hues[10] and Hues[2], which are 185, 160 and 130.
    const int hue = Hues[(index * 5) % HueCount];
    const int style = (index - 1) % 5;
    // The seed mixes the index and the model, so the random stars of style 4 differ between models
    // for the same cover number.
    QRandomGenerator rnd(7000 + index * 31 + modelo);

    // Background.
    QLinearGradient bg(0, 0, W, H);
    bg.setColorAt(0, hsv(hue, 150, 235));
    bg.setColorAt(1, hsv(hue + 30, 200, 175));
    p.fillRect(img.rect(), bg);
    p.setPen(Qt::NoPen);
    switch (style) {
    case 0:
        break;
    case 1: { // rays from the letters
        p.save();
        // The rays are centred on the middle of the letter strip; eighteen turns of 20° go full
        // circle.
        p.translate(W / 2.0, strip / 2);
        p.setBrush(QColor(255, 255, 255, 38));
        for (int i = 0; i < 18; ++i) {
            p.rotate(20);
            QPolygonF ray;
            ray << QPointF(0, 0) << QPointF(W, -40) << QPointF(W, 40);
            p.drawPolygon(ray);
        }
        p.restore();
        break;
    }
    case 2: // stripes
        p.setPen(QPen(QColor(255, 255, 255, 45), 12));
        for (int x = -H; x < W + H; x += 34)
            p.drawLine(QPointF(x, H), QPointF(x + H, 0));
        p.setPen(Qt::NoPen);
        break;
    case 3: // dots
        p.setBrush(QColor(255, 255, 255, 55));
        for (int y = 8; y < H; y += 22)
            for (int x = (y / 22) % 2 ? 8 : 19; x < W; x += 22)
                p.drawEllipse(QPointF(x, y), 4, 4);
        break;
    case 4: // stars
        for (int i = 0; i < 30; ++i) {
            p.setBrush(QColor(255, 255, 220, 70));
            star(p, QPointF(rnd.bounded(W), rnd.bounded(H)), rnd.bounded(5, 13));
        }
        break;
    }

    // Letter strip.
    QLinearGradient band(0, 0, 0, strip);
    band.setColorAt(0, hsv(hue + 180, 170, 120));
    band.setColorAt(1, hsv(hue + 180, 200, 80));
    p.setBrush(band);
    p.drawRect(QRectF(0, 0, W, strip));
    const QColor letterBalls[] = {QColor(30, 90, 200), QColor(210, 40, 40), QColor(245, 245, 245),
                                  QColor(30, 150, 60), QColor(235, 170, 20)};
    for (int c = 0; c < 5; ++c) {
        const QPointF centre((c + 0.5) * colW, strip / 2);
        // The ball radius is 40% of the smaller of column width and strip height, so the ball
        // stays inside its slot in the strip.
        const qreal r = qMin(colW, strip) * 0.40;
        // Even styles put each letter on a coloured ball. Odd styles draw a large white letter
        // over a translucent copy shifted by 3 px as its shadow.
        if (style % 2 == 0) {
            ball(p, centre, r, letterBalls[c], {});
            p.setPen(QColor(30, 30, 30));
            p.setFont(sans(r * 0.95));
            p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, letters.mid(c, 1));
        } else {
            p.setFont(sans(strip * 0.72));
            p.setPen(QColor(0, 0, 0, 90));
            p.drawText(QRectF(c * colW + 3, 3, colW, strip), Qt::AlignCenter, letters.mid(c, 1));
            p.setPen(Qt::white);
            p.drawText(QRectF(c * colW, 0, colW, strip), Qt::AlignCenter, letters.mid(c, 1));
        }
        p.setPen(Qt::NoPen);
    }

    // Number cells: near white, so black numbers read on any cover; discs follow their cells.
    const qreal cw = colW * orb::cards::CellFill, ch = rowH * orb::cards::CellFill;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < g.rows; ++r) {
            const QPointF centre((c + 0.5) * colW, strip + (r + 0.5) * rowH);
            const QRectF cell(centre.x() - cw / 2, centre.y() - ch / 2, cw, ch);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 50));
            // Styles 1 and 4 give round cells, style 3 square ones, and styles 0 and 2 rounded
            // rectangles. Each first draws a translucent copy 2 px right and 3 px down as its
            // shadow.
            switch (style) {
            case 1:
            case 4:
                p.drawEllipse(cell.translated(2, 3));
                p.setBrush(QColor(255, 255, 255));
                p.setPen(QPen(hsv(hue + 180, 150, 150), 3));
                p.drawEllipse(cell);
                break;
            case 3:
                p.drawRect(cell.translated(2, 3));
                p.setBrush(QColor(255, 255, 255));
                p.setPen(QPen(hsv(hue, 220, 120), 3));
                p.drawRect(cell);
                break;
            default:
                p.drawRoundedRect(cell.translated(2, 3), 10, 10);
                p.setBrush(QColor(255, 255, 255));
                p.setPen(QPen(hsv(hue, 120, 255), 2));
                p.drawRoundedRect(cell, 10, 10);
                break;
            }
        }
    }
    p.setPen(QPen(hsv(hue, 230, 90), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, W - 4, H - 4));
    return img;
}

// ---- borders: the card's frame, white inside ----

QImage border(int index)
{
    // The frame is 850 x 1000 px; borderGeometry gives the side, top and bottom band widths as
    // fractions of those sizes.
    const int W = 850, H = 1000;
    const orb::cards::BorderGeometry bg = orb::cards::borderGeometry;
    const qreal side = bg.side * W, top = bg.top * H, bottom = bg.bottom * H;
    QImage img = canvas(W, H);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int hue = Hues[(index * 3) % HueCount];
    const QColor light = hsv(hue, 55, 255);
    const QColor mid = hsv(hue, 130, 230);
    const QColor dark = hsv(hue, 200, 150);
    const QRectF outer(0, 0, W, H);
    const QRectF inner(side, top, W - 2 * side, H - top - bottom);

    // The band is pale; the strip along the top stays plain, for the card's top line prints on it.
    QPainterPath ring;
    // Two nested rectangles in one path fill, with the default odd-even rule, as a ring: the band
    // around the white inside.
    ring.addRect(outer);
    ring.addRect(inner);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(ring);
    QPainterPath decorated;
    // decorated is the ring without the top strip: the outer rectangle shortened by top, minus the
    // inner rectangle. Clipping to it keeps every pattern off the top strip and out of the inside.
    decorated.addRect(outer.adjusted(0, top, 0, 0));
    decorated = decorated.subtracted([&] { QPainterPath in; in.addRect(inner); return in; }());

    // Centre lines of the decorated sides and bottom.
    const qreal mx = side / 2, my = H - bottom / 2;
    // alongBand places a mark every step along the bottom centre line, then up both side centre
    // lines from one step above the bottom. The last marks may reach half a step above top, where
    // the clip trims them.
    auto alongBand = [&](qreal step, const std::function<void(QPointF)>& draw) {
        for (qreal x = mx; x <= W - mx; x += step)
            draw(QPointF(x, my));
        for (qreal y = my - step; y >= top - step / 2; y -= step) {
            draw(QPointF(mx, y));
            draw(QPointF(W - mx, y));
        }
    };

    p.save();
    p.setClipPath(decorated);
    // main draws indices 1 to 10, which map to patterns 0 to 9.
    switch ((index - 1) % 10) {
    case 0: // pearls
        p.setBrush(mid);
        alongBand(18, [&](QPointF c) { p.drawEllipse(c, 5, 5); });
        break;
    case 1: // double line
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mid, 3));
        p.drawRect(outer.adjusted(6, 6, -6, -6));
        p.drawRect(inner.adjusted(-6, -6, 6, 6));
        break;
    case 2: // stars
        p.setBrush(mid);
        alongBand(26, [&](QPointF c) { star(p, c, 8); });
        break;
    case 3: { // checkers
        p.setBrush(mid);
        // The checker squares are half a side band wide; the loops tile the whole image and the
        // clip keeps only the squares inside the band.
        const qreal s = side / 2;
        for (qreal x = 0; x < W; x += s)
            for (qreal y = 0; y < H; y += s)
                if ((int(x / s) + int(y / s)) % 2 == 0)
                    p.drawRect(QRectF(x, y, s, s));
        break;
    }
    case 4: { // rope
        p.setPen(QPen(mid, 5, Qt::SolidLine, Qt::RoundCap));
        for (qreal x = 0; x < W; x += 12)
            p.drawLine(QPointF(x, my - 6), QPointF(x + 9, my + 6));
        for (qreal y = top; y < H; y += 12) {
            p.drawLine(QPointF(mx - 6, y), QPointF(mx + 6, y + 9));
            p.drawLine(QPointF(W - mx - 6, y), QPointF(W - mx + 6, y + 9));
        }
        break;
    }
    case 5: // small bingo balls
        alongBand(30, [&](QPointF c) {
            static const QColor colours[] = {QColor(30, 90, 200), QColor(210, 40, 40), QColor(30, 150, 60),
                                             QColor(235, 170, 20)};
            // Marks on a line are 30 apart, so int(x + y) / 30 rises by one from mark to mark and
            // neighbouring balls take consecutive colours of the four.
            ball(p, c, 8, colours[int(c.x() + c.y()) / 30 % 4], {});
        });
        break;
    case 6: { // zigzag
        p.setPen(QPen(mid, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath bottomLine, left, right;
        bottomLine.moveTo(0, my);
        for (qreal x = 0; x <= W; x += 10)
            bottomLine.lineTo(x, my + (int(x / 10) % 2 ? 6 : -6));
        left.moveTo(mx, top);
        right.moveTo(W - mx, top);
        for (qreal y = top; y <= H; y += 10) {
            const qreal d = (int(y / 10) % 2 ? 6 : -6);
            left.lineTo(mx + d, y);
            right.lineTo(W - mx + d, y);
        }
        p.drawPath(bottomLine);
        p.drawPath(left);
        p.drawPath(right);
        break;
    }
    case 7: // dashes
        p.setPen(QPen(mid, 8, Qt::DashLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // The dashed rectangle runs left and right at mx and along the bottom at my, on the centre
        // lines of those bands.
        p.drawRect(QRectF(mx, mx, W - 2 * mx, my - mx));
        break;
    case 8: { // ribbon gradient
        QLinearGradient g(0, 0, W, H);
        g.setColorAt(0, hsv(hue, 90, 250));
        g.setColorAt(0.5, hsv(hue + 60, 90, 250));
        g.setColorAt(1, hsv(hue + 120, 90, 250));
        // The gradient fills the whole image, but the clip limits it to the decorated band.
        p.fillRect(outer, g);
        break;
    }
    case 9: // diamonds
        p.setBrush(mid);
        alongBand(22, [&](QPointF c) {
            QPolygonF d;
            d << c + QPointF(0, -7) << c + QPointF(7, 0) << c + QPointF(0, 7) << c + QPointF(-7, 0);
            p.drawPolygon(d);
        });
        break;
    }
    p.restore();

    // Lines on both sides of the band.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, 4));
    // These lines are drawn after restore, so they are not clipped and also cross the top strip.
    p.drawRect(outer.adjusted(2, 2, -2, -2));
    p.setPen(QPen(dark, 2));
    p.drawRect(inner);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The repository root comes from the first argument, or else the working directory.
    const QDir root(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const QDir mod(root.filePath(QStringLiteral("resources/install/mod")));
    QStringList files;
    bool ok = true;
    // Headers cab0 to cab18 make nineteen files, with cab0 the placeholder.
    for (int i = 0; i <= 18; ++i) {
        const QString name = QStringLiteral("cab%1.jpg").arg(i);
        // &= keeps the loop going after a failed save, so every picture is tried and the exit code
        // still reports the failure.
        ok &= save(header(i), mod.filePath(name));
        files << name;
    }
    // Each card model, 20, 25 and 15, gets its own folder of 26 covers, with Capa0 the
    // placeholder.
    for (int modelo : {20, 25, 15}) {
        for (int i = 0; i <= 25; ++i) {
            const QString name = QStringLiteral("IMG_CAPA_%1/Capa%2.jpg").arg(modelo).arg(i);
            ok &= save(cover(modelo, i), mod.filePath(name));
            files << name;
        }
    }
    for (int i = 1; i <= 10; ++i) {
        const QString name = QStringLiteral("borda%1.jpg").arg(i);
        ok &= save(border(i), mod.filePath(name));
        files << name;
    }

    // The resource list is written from the names collected above, so it names every file this run
    // tried to write, including any whose save failed.
    QFile qrc(root.filePath(QStringLiteral("resources/print_art.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    QTextStream out(&qrc);
    out << "<!-- The card art shipped under \"mod\"; written by tools/print_art/gen_print_art. -->\n";
    out << "<RCC>\n  <qresource prefix=\"/install\">\n";
    for (const QString& f : files)
        out << "    <file alias=\"mod/" << f << "\">install/mod/" << f << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return ok ? 0 : 1;
}
