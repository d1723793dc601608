// A grid of records from the keyboard: Tab and Shift+Tab leave it for the controls around it,
// the arrows, Page Up/Down, Home and End move from record to record inside it, in the same
// column.
#include "platform/widgets/grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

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
        QWidget window;
        auto* search = new QLineEdit(&window);
        search->setObjectName(QStringLiteral("Procurar"));
        QStandardItemModel model(200, 3);
        for (int r = 0; r < 200; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        QTableView* grid = orb::widgets::makeGrid(&window, "grade", QStringLiteral("Cartelas"), {0, 30, 300, 200}, &model);
        auto* close = new QPushButton(QStringLiteral("Fechar"), &window);
        close->setObjectName(QStringLiteral("Fechar"));
        close->move(0, 240);
        window.resize(320, 280);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        grid->setCurrentIndex(model.index(10, 1));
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
        QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
