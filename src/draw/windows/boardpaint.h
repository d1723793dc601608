#pragma once
// How the board of numbers looks wherever it is shown: the verification window and the
// public display paint the same balls and the same three states.
#include "draw/verification.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRadialGradient>

namespace orb::draw {

// Grey: not called; lime: called; yellow: the last number called.
inline QColor boardColour(BoardColour c)
{
    return c == BoardColour::Yellow ? QColor(255, 255, 0) : c == BoardColour::Lime ? QColor(0, 255, 0) : QColor(128, 128, 128);
}

inline void setColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A round ball lit from the upper left, behind a number of the board.
inline QPixmap boardBallPixmap(int size, const QColor& light, const QColor& dark, const QColor& rim)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size * 0.35, size * 0.3, size * 0.75);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return pm;
}

} // namespace orb::draw
