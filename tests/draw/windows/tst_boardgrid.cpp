// The board of the 75 numbers from the keyboard, on its own: where each key takes the cursor
// from cells all over the board, in the rows of the verification (15 numbers) and of the draw
// (25); that every key is heard, one that cannot move too; that the ring is on the ball under
// the cursor alone, and only while the board has the focus, as its cell is the focused one.
#include "draw/windows/boardgrid.h"
#include "draw/windows/boardpaint.h"
#include "heardevents.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace orb;
using namespace orb::draw;

namespace {

// A number box before the board, the board after it, the balls 20 pixels wide.
struct Board {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    BoardGrid* grid;
    QPixmap ball = boardBallPixmap(20, QColor(90, 90, 110), QColor(10, 10, 25), QColor(60, 60, 80));

    explicit Board(int columns) : grid(new BoardGrid(&window, columns, QStringLiteral("Quadro de pedras")))
    {
        grid->move(0, 30);
        grid->arrange(20, 22, ball, QFont());
        window.resize(grid->width(), grid->y() + grid->height());
    }
    // The board with the focus, its cursor on `n`, and what reaching it said already told.
    bool focusedOn(int n)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrent(n);
        QCoreApplication::processEvents();
        return grid->hasFocus();
    }
    // The numbers whose ball wears the ring: it is drawn over the ball's own picture.
    QList<int> ringed() const
    {
        const QImage plain = ball.toImage();
        QList<int> found;
        for (int n = 1; n <= 75; ++n)
            if (grid->ball(n)->pixmap().toImage() != plain)
                found << n;
        return found;
    }
    // The numbers whose cell a screen reader is told is focused.
    QList<int> focusedCells() const
    {
        QList<int> found;
        for (int n = 1; n <= 75; ++n)
            if (QAccessible::queryAccessibleInterface(grid->number(n))->state().focused)
                found << n;
        return found;
    }
};

// The words of the last object told focused, and which number's cell it was (0: none of them).
std::pair<QString, int> lastFocusHeard(const test::HeardEvents& heard, const BoardGrid* grid)
{
    for (auto it = heard.all().crbegin(); it != heard.all().crend(); ++it)
        if (it->type == QAccessible::Focus) {
            for (int n = 1; n <= 75; ++n)
                if (it->object == grid->number(n))
                    return {it->name, n};
            return {it->name, 0};
        }
    return {};
}

} // namespace

class TestBoardGrid : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key"); // with its modifiers
        QTest::addColumn<int>("to");
        const int ctrlHome = (Qt::ControlModifier | Qt::Key_Home).toCombined();
        const int ctrlEnd = (Qt::ControlModifier | Qt::Key_End).toCombined();
        // Rows of 15: 1-15, 16-30, 31-45, 46-60, 61-75.
        QTest::newRow("15: Page Down from the top row") << 15 << 3 << int(Qt::Key_PageDown) << 63;
        QTest::newRow("15: Page Down from the middle") << 15 << 38 << int(Qt::Key_PageDown) << 68;
        QTest::newRow("15: Page Down on the bottom row") << 15 << 70 << int(Qt::Key_PageDown) << 70;
        QTest::newRow("15: Page Up") << 15 << 68 << int(Qt::Key_PageUp) << 8;
        QTest::newRow("15: Down") << 15 << 23 << int(Qt::Key_Down) << 38;
        QTest::newRow("15: Down to 75") << 15 << 60 << int(Qt::Key_Down) << 75;
        QTest::newRow("15: Down on the bottom row") << 15 << 61 << int(Qt::Key_Down) << 61;
        QTest::newRow("15: Up") << 15 << 38 << int(Qt::Key_Up) << 23;
        QTest::newRow("15: Up on the top row") << 15 << 9 << int(Qt::Key_Up) << 9;
        QTest::newRow("15: Up at the end of the top row") << 15 << 15 << int(Qt::Key_Up) << 15;
        QTest::newRow("15: Home of the row") << 15 << 38 << int(Qt::Key_Home) << 31;
        QTest::newRow("15: Home at the start of the row") << 15 << 31 << int(Qt::Key_Home) << 31;
        QTest::newRow("15: End of the row") << 15 << 38 << int(Qt::Key_End) << 45;
        QTest::newRow("15: End at the end of the row") << 15 << 45 << int(Qt::Key_End) << 45;
        QTest::newRow("15: Ctrl+Home") << 15 << 38 << ctrlHome << 1;
        QTest::newRow("15: Ctrl+End") << 15 << 38 << ctrlEnd << 75;
        QTest::newRow("15: Left into the row above") << 15 << 16 << int(Qt::Key_Left) << 15;
        QTest::newRow("15: Right into the row below") << 15 << 15 << int(Qt::Key_Right) << 16;
        QTest::newRow("15: Left at 1") << 15 << 1 << int(Qt::Key_Left) << 1;
        QTest::newRow("15: Right at 75") << 15 << 75 << int(Qt::Key_Right) << 75;
        // Rows of 25: 1-25, 26-50, 51-75.
        QTest::newRow("25: Page Down") << 25 << 7 << int(Qt::Key_PageDown) << 57;
        QTest::newRow("25: Page Up") << 25 << 74 << int(Qt::Key_PageUp) << 24;
        QTest::newRow("25: Down to 75") << 25 << 50 << int(Qt::Key_Down) << 75;
        QTest::newRow("25: Up on the top row") << 25 << 20 << int(Qt::Key_Up) << 20;
        QTest::newRow("25: End of the row") << 25 << 30 << int(Qt::Key_End) << 50;
    }

    // Each key lands where it says and the number landed on is heard, in the board's words;
    // a key that cannot move the cursor tells the edge, as the lists do (the same number told
    // focused again is not said at all); the ring moves with the cursor.
    void keys()
    {
        QFETCH(int, columns);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Board b(columns);
        QVERIFY(b.focusedOn(from));
        test::HeardEvents heard;
        const QKeyCombination k = QKeyCombination::fromCombined(key);
        QTest::keyClick(b.grid, k.key(), k.keyboardModifiers());
        QCOMPARE(b.grid->current(), to);
        if (from == to) {
            const bool forward = k.key() == Qt::Key_Right || k.key() == Qt::Key_Down || k.key() == Qt::Key_End
                                 || k.key() == Qt::Key_PageDown;
            QTRY_COMPARE(heard.descriptionsOf(b.grid),
                         QStringList{forward ? QStringLiteral("fim da lista") : QStringLiteral("início da lista")});
        } else {
            QCOMPARE(lastFocusHeard(heard, b.grid), std::make_pair(boardCellName(to, BoardColour::Grey), to));
            QVERIFY(heard.descriptionsOf(b.grid).isEmpty());
        }
        QCOMPARE(b.ringed(), QList<int>{to});
        QCOMPARE(b.focusedCells(), QList<int>{to});
    }

    // Away from the board no cell is focused and no ball ringed, and a cursor moved by the
    // program meanwhile is not told; back on it, the cell under the cursor is both again.
    void focusedOnlyWithTheBoard()
    {
        Board b(15);
        QVERIFY(b.focusedOn(12));
        QCOMPARE(b.focusedCells(), QList<int>{12});
        QCOMPARE(b.ringed(), QList<int>{12});
        QTest::keyClick(b.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b.before);
        QCOMPARE(b.focusedCells(), QList<int>());
        QCOMPARE(b.ringed(), QList<int>());

        test::HeardEvents heard;
        b.grid->setCurrent(40);
        QCOMPARE(lastFocusHeard(heard, b.grid).second, 0);
        QCOMPARE(b.ringed(), QList<int>());
        QTest::keyClick(b.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b.grid);
        QTRY_COMPARE(lastFocusHeard(heard, b.grid), std::make_pair(boardCellName(40, BoardColour::Grey), 40));
        QCOMPARE(b.focusedCells(), QList<int>{40});
        QCOMPARE(b.ringed(), QList<int>{40});
    }
};

QTEST_MAIN(TestBoardGrid)
#include "tst_boardgrid.moc"
