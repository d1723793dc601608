#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QTableView>
#include <QTimer>

namespace orb::widgets {

namespace {

// Rows are chosen whole: Home and End go to the first and last record, not to the first and
// last cell of the row. The cursor keeps its column, so a screen reader reads the same field
// of the record it lands on (the card number, not an empty cell at the far end).
class RecordGrid : public QTableView {
public:
    using QTableView::QTableView;

    void setModel(QAbstractItemModel* model) override
    {
        disconnect(m_beforeReset);
        disconnect(m_afterReset);
        QTableView::setModel(model);
        if (!model)
            return;
        // A list read again (a new ball scored) keeps the operator's place in it: the record
        // on the same row, not no record at all, which a screen reader would hear as the bare
        // table.
        m_beforeReset = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            m_keptRow = currentIndex().row();
            m_keptColumn = currentIndex().column();
        });
        m_afterReset = connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (m_keptRow < 0 || !this->model()->rowCount())
                return;
            const QModelIndex at = this->model()->index(std::min(m_keptRow, this->model()->rowCount() - 1),
                                                        std::max(0, m_keptColumn), rootIndex());
            selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        });
    }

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
    void focusInEvent(QFocusEvent* e) override
    {
        QTableView::focusInEvent(e);
        // Reached with the keyboard, the grid is on a record at once, chosen whole: the first one
        // when none was chosen yet. Qt's own handler may already have put the cursor on the first
        // record, but without choosing it.
        if (model() && model()->rowCount() && e->reason() != Qt::MouseFocusReason) {
            if (!currentIndex().isValid())
                selectionModel()->setCurrentIndex(model()->index(0, 0, rootIndex()),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else if (!selectionModel()->isRowSelected(currentIndex().row(), rootIndex()))
                selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // Qt tells a screen reader that the grid has the focus after this handler, and the
        // grid alone is heard as "table with 1 row 7 columns". The record it is on is told
        // after that, so the operator hears which card the grid is on.
        QTimer::singleShot(0, this, [this] { tellCurrent(); });
    }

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

private:
    void tellCurrent()
    {
        if (!hasFocus() || !currentIndex().isValid() || !QAccessible::isActive())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        QAccessibleInterface* cell = table && table->tableInterface()
                                         ? table->tableInterface()->cellAt(currentIndex().row(), currentIndex().column())
                                         : nullptr;
        if (!cell)
            return;
        QAccessibleEvent e(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&e);
    }

    QMetaObject::Connection m_beforeReset;
    QMetaObject::Connection m_afterReset;
    int m_keptRow = -1;
    int m_keptColumn = 0;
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
    tellEdges(g);
    return g;
}

namespace {

constexpr const char* CellByCellProperty = "orbCellByCell";

// The cell of `table` at `at`, found among its children when it offers no table interface.
QAccessibleInterface* cellOf(QAccessibleInterface* table, const QModelIndex& at)
{
    if (!table || !at.isValid())
        return nullptr;
    if (QAccessibleTableInterface* t = table->tableInterface())
        return t->cellAt(at.row(), at.column());
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* c = table->child(i);
        QAccessibleTableCellInterface* cell = c ? c->tableCellInterface() : nullptr;
        if (cell && c->role() == QAccessible::Cell && cell->rowIndex() == at.row() && cell->columnIndex() == at.column())
            return c;
    }
    return nullptr;
}

// A grid read cell by cell is offered as Qt offers it, but for its table interface: given one,
// a screen reader reads the whole row (five numbers of a card) at each move up or down, as it
// reads a record of a list. Its cells still tell their place and their words.
class CellGridAccessible : public QAccessibleInterface {
public:
    explicit CellGridAccessible(QAccessibleInterface* qt) : m_qt(qt) {}
    ~CellGridAccessible() override
    {
        if (QAccessible::uniqueId(m_qt))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_qt));
    }

    bool isValid() const override { return m_qt->isValid(); }
    QObject* object() const override { return m_qt->object(); }
    QWindow* window() const override { return m_qt->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_qt->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_qt->parent(); }
    QAccessibleInterface* child(int index) const override { return m_qt->child(index); }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_qt->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_qt->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_qt->setText(t, text); }
    QRect rect() const override { return m_qt->rect(); }
    QAccessible::Role role() const override { return m_qt->role(); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableInterface ? nullptr : m_qt->interface_cast(t);
    }

private:
    QAccessibleInterface* m_qt;
};

QAccessibleInterface* cellGridAccessible(const QString&, QObject* o)
{
    static bool askingQt = false;
    auto* grid = qobject_cast<QTableView*>(o);
    if (askingQt || !grid || !grid->property(CellByCellProperty).toBool())
        return nullptr;
    // Qt's own interface, made by the factories after this one; ours answers for the grid.
    askingQt = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(o);
    askingQt = false;
    return qt ? new CellGridAccessible(qt) : nullptr;
}

// Puts a grid read cell by cell on its first cell as the keyboard brings the focus in, and
// tells that cell as the focus once Qt has told the grid's.
class CellReader : public QObject {
public:
    explicit CellReader(QTableView* grid) : QObject(grid), m_grid(grid) { grid->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_grid || e->type() != QEvent::FocusIn
            || static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            return false;
        QAbstractItemModel* model = m_grid->model();
        if (!model || !model->rowCount(m_grid->rootIndex()) || !model->columnCount(m_grid->rootIndex()))
            return false;
        if (!m_grid->currentIndex().isValid())
            m_grid->selectionModel()->setCurrentIndex(model->index(0, 0, m_grid->rootIndex()), QItemSelectionModel::NoUpdate);
        QTimer::singleShot(0, m_grid, [grid = m_grid] {
            if (!grid->hasFocus() || !grid->currentIndex().isValid() || !QAccessible::isActive())
                return;
            QAccessibleInterface* cell = cellOf(QAccessible::queryAccessibleInterface(grid), grid->currentIndex());
            if (!cell)
                return;
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        });
        return false;
    }

private:
    QTableView* m_grid;
};

} // namespace

void readCellByCell(QTableView* grid)
{
    new CellReader(grid);
    grid->setProperty(CellByCellProperty, true);
    answerWith<CellGridAccessible>(grid, cellGridAccessible);
}

} // namespace orb::widgets
