#pragma once
// How the board of numbers looks and is heard wherever it is shown: the verification window
// and the public display paint the same balls and the same three states, and say them in the
// same words.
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

// What a screen reader says for a number of the board: the colour is the only other sign
// that it was called, so the words say it too. Not called: the number alone.
inline QString boardCellName(int number, BoardColour c)
{
    const QString n = QStringLiteral("Pedra %1").arg(number, 2, 10, QLatin1Char('0'));
    if (c == BoardColour::Yellow)
        return n + QStringLiteral(", sorteada por último");
    return c == BoardColour::Lime ? n + QStringLiteral(", sorteada") : n;
}

// Paints a number of the board in its state and names it for it. A name is sent to a screen
// reader each time it is set, so only a change sets it.
inline void showBoardCell(QLabel* l, int number, BoardColour c)
{
    setColour(l, boardColour(c));
    const QString name = boardCellName(number, c);
    if (l->accessibleName() != name)
        l->setAccessibleName(name);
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
