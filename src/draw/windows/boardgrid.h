#pragma once
// The board of the 75 numbers as one control: balls in rows, painted in their three states,
// and for the keyboard a grid that Tab reaches and leaves at once. The arrows walk it, Home
// and End go to the ends of a row, Ctrl+Home and Ctrl+End to 1 and 75; a screen reader hears
// the number under the cursor in the board's words ("Pedra 07, sorteada"), so an operator who
// cannot see the colours can still ask whether a number was called.
#include "draw/verification.h"

#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;

namespace orb::draw {

class BoardGrid : public QWidget {
    Q_OBJECT
public:
    // `columns` balls to a row, numbered along the rows from 1; `spokenName` is what a screen
    // reader calls the grid.
    BoardGrid(QWidget* parent, int columns, const QString& spokenName);

    // Every ball `size` pixels wide, `step` pixels from the next, the number on it in `font`;
    // the grid takes the size its rows need.
    void arrange(int size, int step, const QPixmap& ball, const QFont& font);
    // Or each ball where a layout of its own puts it (`r` in the grid's coordinates), all
    // with the same picture and type.
    void placeBall(int n, const QRect& r);
    void setPictures(const QPixmap& ball, const QFont& font);

    // The picture of number `n` and the label with its number on it.
    QLabel* ball(int n) const { return m_balls[size_t(n)]; }
    QLabel* number(int n) const { return m_numbers[size_t(n)]; }

    // Paints every number in its state and names it for it.
    void showBoard(const std::array<BoardColour, 76>& board);

    int columns() const { return m_columns; }
    int rows() const { return (75 + m_columns - 1) / m_columns; }
    // The number under the keyboard cursor.
    int current() const { return m_current; }
    void setCurrent(int n);
    // Whether `n` is where a screen reader is told the focus is: the grid has the focus and
    // its cursor is on `n`.
    bool isFocusedCell(int n) const { return hasFocus() && n == m_current; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void placeCursor();
    void tellCurrent();

    int m_columns;
    int m_current = 1;
    std::array<QLabel*, 76> m_balls{};
    std::array<QLabel*, 76> m_numbers{};
    QPixmap m_ball;
};

} // namespace orb::draw
