// A grid of records from the keyboard: Tab and Shift+Tab leave it for the controls around it,
// the arrows, Page Up/Down, Home and End move from record to record inside it, in the same
// column; reached, or read again, it is on a record chosen whole.
#include "platform/widgets/grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// A list of `rows` records of three fields that is read again whole, as the program's lists are.
class Records : public QAbstractTableModel {
public:
    explicit Records(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1/%2").arg(index.row()).arg(index.column())) : QVariant();
    }
    void reload(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    int m_rows;
};

// A search field, the grid of 200 records and a close button, in that order of Tab.
struct Form {
    Records model{200};
    QWidget window;
    QLineEdit* search = new QLineEdit(&window);
    QTableView* grid = orb::widgets::makeGrid(&window, "grade", QStringLiteral("Cartelas"), {0, 30, 300, 200}, &model);
    QPushButton* close = new QPushButton(QStringLiteral("Fechar"), &window);

    Form()
    {
        search->setObjectName(QStringLiteral("Procurar"));
        close->setObjectName(QStringLiteral("Fechar"));
        close->move(0, 240);
        window.resize(320, 280);
    }
    // Whether the window came up active, so that the keyboard reaches it.
    bool shown()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    bool chosenWhole(int row) const { return grid->selectionModel()->isRowSelected(row, QModelIndex()); }
};

} // namespace

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("row");          // the current record after the key, from record 10
        QTest::addColumn<int>("column");       // and the field the cursor is on, from the middle one
        QTest::addColumn<QString>("focus");    // where the keyboard is then
        QTest::addColumn<bool>("middleHidden"); // the cursor's field is not shown
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 10 << 1 << "Fechar" << false;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 10 << 1 << "Procurar" << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 11 << 1 << "grade" << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << 9 << 1 << "grade" << false;
        QTest::newRow("Home keeps the column") << int(Qt::Key_Home) << int(Qt::NoModifier) << 0 << 1 << "grade" << false;
        QTest::newRow("End keeps the column") << int(Qt::Key_End) << int(Qt::NoModifier) << 199 << 1 << "grade" << false;
        QTest::newRow("Ctrl+End keeps the column") << int(Qt::Key_End) << int(Qt::ControlModifier) << 199 << 1 << "grade" << false;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << int(Qt::NoModifier) << -1 << 1 << "grade" << false;
        QTest::newRow("Right stays on the record") << int(Qt::Key_Right) << int(Qt::NoModifier) << 10 << 2 << "grade" << false;
        // A field hidden (a code the list needs but does not show) is never kept: the cursor
        // lands on a field that is shown, as Qt's own Home and End put it.
        QTest::newRow("Home from a hidden field") << int(Qt::Key_Home) << int(Qt::NoModifier) << 0 << 0 << "grade" << true;
        QTest::newRow("End from a hidden field") << int(Qt::Key_End) << int(Qt::NoModifier) << 199 << 2 << "grade" << true;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, focus);
        QFETCH(bool, middleHidden);
        Form form;
        QVERIFY(form.shown());
        QTableView* grid = form.grid;
        grid->setFocus();
        grid->setCurrentIndex(form.model.index(10, 1));
        if (middleHidden)
            grid->hideColumn(1);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        if (row >= 0)
            QCOMPARE(grid->currentIndex().row(), row);
        else
            QVERIFY(grid->currentIndex().row() > 11);
        QCOMPARE(grid->currentIndex().column(), column);
        // The record the keyboard is on is the one chosen, whole.
        QVERIFY(form.chosenWhole(grid->currentIndex().row()));
    }

    // Reached with Tab or Shift+Tab, a grid on no record yet is on the first one and has it
    // chosen, so the operator acts on the record the screen reader says; a record the program
    // chose before is kept.
    void reachedByKeyboard_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("chosenBefore"); // -1: none
        QTest::addColumn<bool>("takenBack");   // and then no record current again
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("Tab, none chosen") << "Procurar" << -1 << false << 0 << 0;
        QTest::newRow("Shift+Tab, none chosen") << "Fechar" << -1 << false << 0 << 0;
        QTest::newRow("Tab, one chosen") << "Procurar" << 42 << false << 42 << 1;
        QTest::newRow("Tab, the choice taken back") << "Procurar" << 42 << true << 0 << 0;
    }

    void reachedByKeyboard()
    {
        QFETCH(QString, from);
        QFETCH(int, chosenBefore);
        QFETCH(bool, takenBack);
        QFETCH(int, row);
        QFETCH(int, column);
        Form form;
        QVERIFY(form.shown());
        if (chosenBefore >= 0)
            form.grid->setCurrentIndex(form.model.index(chosenBefore, 1));
        if (takenBack)
            form.grid->setCurrentIndex(QModelIndex());
        QWidget* before = from == QLatin1String("Procurar") ? static_cast<QWidget*>(form.search) : form.close;
        before->setFocus();
        QTest::keyClick(before, from == QLatin1String("Procurar") ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.grid);
        QCOMPARE(form.grid->currentIndex().row(), row);
        QCOMPARE(form.grid->currentIndex().column(), column);
        QVERIFY(form.chosenWhole(row));
        QCOMPARE(form.grid->selectionModel()->selectedRows().size(), 1);
    }

    // Reached with the mouse, the grid takes the record clicked, and none for a click under
    // the last record: the first is not chosen for the operator.
    void reachedByMouse()
    {
        Form form;
        QVERIFY(form.shown());
        form.model.reload(3);
        form.search->setFocus();
        const int below = form.grid->rowViewportPosition(2) + form.grid->rowHeight(2) + 10;
        QVERIFY(below < form.grid->viewport()->height());
        QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {}, QPoint(20, below));
        QCOMPARE(QApplication::focusWidget(), form.grid);
        QVERIFY(!form.grid->currentIndex().isValid());
        QCOMPARE(form.grid->selectionModel()->selectedRows().size(), 0);
        QTest::mouseClick(form.grid->viewport(), Qt::LeftButton, {},
                          QPoint(20, form.grid->rowViewportPosition(1) + form.grid->rowHeight(1) / 2));
        QCOMPARE(form.grid->currentIndex().row(), 1);
        QVERIFY(form.chosenWhole(1));
    }

    // A list read again keeps the operator on the same row and field; a shorter list puts
    // them on its last record, an empty one on none.
    void keptAcrossAReload_data()
    {
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("row"); // after the reload, from record 10; -1: none
        QTest::newRow("as long") << 200 << 10;
        QTest::newRow("shorter, the row still in it") << 11 << 10;
        QTest::newRow("shorter than the row") << 4 << 3;
        QTest::newRow("empty") << 0 << -1;
    }

    void keptAcrossAReload()
    {
        QFETCH(int, rowsAfter);
        QFETCH(int, row);
        Form form;
        QVERIFY(form.shown());
        form.grid->setFocus();
        form.grid->setCurrentIndex(form.model.index(10, 2));
        form.model.reload(rowsAfter);
        if (row < 0) {
            QVERIFY(!form.grid->currentIndex().isValid());
            return;
        }
        QCOMPARE(form.grid->currentIndex().row(), row);
        QCOMPARE(form.grid->currentIndex().column(), 2);
        QVERIFY(form.chosenWhole(row));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
