#include "platform/widgets/grid.h"

#include <QTableView>

namespace orb::widgets {

namespace {

// Rows are chosen whole: Home and End go to the first and last record, not to the first and
// last cell of the row. The cursor keeps its column, so a screen reader reads the same field
// of the record it lands on (the card number, not an empty cell at the far end).
class RecordGrid : public QTableView {
public:
    using QTableView::QTableView;

    // Qt tells a screen reader that the new current record has the focus even when the grid
    // has not (a record the program chose while the operator is on a button): only the grid
    // in use says so.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QTableView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action != MoveHome && action != MoveEnd)
            return QTableView::moveCursor(action, modifiers);
        // Ctrl finds the first or last record that can be reached; the column stays.
        const QModelIndex record = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
        const QModelIndex here = currentIndex();
        if (!record.isValid() || !here.isValid() || isColumnHidden(here.column()))
            return record;
        return model()->index(record.row(), here.column(), rootIndex());
    }
};

} // namespace

QTableView* makeGrid(QWidget* parent, const char* name, const QString& spokenName, const QRect& r,
                     QAbstractItemModel* model)
{
    auto* g = new RecordGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(spokenName);
    g->setGeometry(r);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTabKeyNavigation(false);
    return g;
}

} // namespace orb::widgets
