#pragma once
// A read-only grid of records. The keyboard moves inside it with the arrows, Page Up/Down,
// Home and End (the first and last record, in the same column), and leaves it with Tab and
// Shift+Tab like any other control: a grid that walked its cells with Tab would hold a
// keyboard user for as many presses as it has cells.
#include <QRect>
#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace orb::widgets {

// Rows are chosen whole, one at a time, and never edited in place. `spokenName` is the words a
// screen reader says for the grid (its caption on screen).
QTableView* makeGrid(QWidget* parent, const char* name, const QString& spokenName, const QRect& r,
                     QAbstractItemModel* model);

// A grid read one cell a key (a card's numbers), not row by row: reached with the keyboard it
// is on its first cell (or the one it was on), and a screen reader hears that cell, alone, as
// the focus, so the first arrow key reads the next cell and not the whole row. It offers no
// table interface: with one, a screen reader reads the whole row at each move up or down.
void readCellByCell(QTableView* grid);

} // namespace orb::widgets
