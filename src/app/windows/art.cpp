/*
 * Paints the program's pictures on transparent or filled pixmaps with QPainter, so nothing binary
 * ships for them. The launcher tile is a gradient card holding a shaded white ball with a glyph
 * and a word-wrapped title. The background is a dark gradient with translucent circles and a gold
 * heading. The close button is a red disc with a white cross, and the splash is a row of five
 * numbered balls. Each function takes the size to paint, returns a new pixmap and keeps no state.
 */
#include "app/windows/art.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>


namespace orb::app {

QPixmap launcherPixmap(const QString& title, const QString& glyph, QColor colour, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The card sits 4 pixels in from every edge so its 2-pixel outline is not clipped: the default
    // 180x150 gives a 172x142 card at (4, 4).
    const QRectF r(4, 4, size.width() - 8, size.height() - 8);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(160));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.drawRoundedRect(r, 16, 16);
    // A ball with the glyph, the emblem of every launcher.
    const QRectF ball(r.center().x() - 32, r.top() + 12, 64, 64);
    // The gradient's centre is 10 pixels up and left of the ball's centre, which lights the ball's
    // upper-left side.
    QRadialGradient bg(ball.center() - QPointF(10, 10), 40);
    bg.setColorAt(0, Qt::white);
    bg.setColorAt(1, QColor(220, 220, 220));
    p.setBrush(bg);
    p.setPen(QPen(colour.darker(200), 2));
    p.drawEllipse(ball);
    QFont f(QStringLiteral("Liberation Sans"), 20, QFont::Bold);
    p.setFont(f);
    p.setPen(colour.darker(220));
    p.drawText(ball, Qt::AlignCenter, glyph);
    f.setPointSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    // The title takes the card below the ball. With the default size the ball ends at y 80, so the
    // text box starts at y 86 and is 164 wide and 56 high.
    p.drawText(QRectF(r.left() + 4, ball.bottom() + 6, r.width() - 8, r.bottom() - ball.bottom() - 10),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    return pm;
}

QPixmap backgroundPixmap(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(10, 20, 60));
    g.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    // Places, radii and hues come from fixed multiples taken modulo, so the background is the same
    // on every run. For i = 2 the radius is 30 + 74 % 60 = 44 and the hue is 94.
    for (int i = 0; i < 14; ++i) {
        const int d = 30 + (i * 37) % 60;
        const QColor c = QColor::fromHsv((i * 47) % 360, 160, 200, 40);
        p.setBrush(c);
        p.drawEllipse(QPointF((i * 173) % size.width(), (i * 97) % size.height()), d, d);
    }
    QFont f(QStringLiteral("Liberation Sans"), 34, QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(255, 215, 0));
    p.drawText(QRect(0, 10, size.width(), 60), Qt::AlignCenter, QStringLiteral("ORBALUME 5.0"));
    return pm;
}

QPixmap closePixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(190, 30, 30));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(2, 2, size.width() - 4, size.height() - 4));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // The cross keeps 30% of the width clear on each side. At the default 40x40, m is 12 and the
    // strokes run from 12 to 28.
    const qreal m = size.width() * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
    p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    return pm;
}

QPixmap splashPixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Five balls 28 pixels apart from x 20 are numbered 7 + i * 15, that is 7, 22, 37, 52 and 67.
    // Each gradient centre sits 6 pixels above its ball's centre.
    for (int i = 0; i < 5; ++i) {
        const QColor c = QColor::fromHsv(i * 70, 200, 230);
        QRadialGradient g(QPointF(20 + i * 28, size.height() / 2.0 - 6), 16);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, c);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(20 + i * 28, size.height() / 2.0), 13, 13);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold));
        p.drawText(QRectF(7 + i * 28, size.height() / 2.0 - 13, 26, 26), Qt::AlignCenter, QString::number(7 + i * 15));
    }
    return pm;
}

} // namespace orb::app
