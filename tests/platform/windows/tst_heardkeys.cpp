// Keys a screen reader would meet with silence: an arrow that moves nothing at the end of a
// list, a choice box, a text, a group of choices or a row of tabs; Tab in a window with one
// control; a grid read cell by cell reached with Tab. Each is told, once, on the control in use,
// and a key that does move is left to what the control says of itself.
#include "heardevents.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>

using namespace orb;

namespace {

class Cells : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1/%2").arg(index.row()).arg(index.column())) : QVariant();
    }
};

bool shownActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// What was told for `control` once the notifications have shown.
QStringList toldFor(const test::HeardEvents& heard, QWidget* control)
{
    QTest::qWait(50);
    return heard.descriptionsOf(control);
}

} // namespace

class TestHeardKeys : public QObject {
    Q_OBJECT
private slots:
    // Each kind of control, on its first or last place or in the middle, and the key pressed.
    void edgeTold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("at");  // the place the control is on before the key
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("told");
        const QStringList none;
        QTest::newRow("grid, Down on the last row") << "grid" << 2 << int(Qt::Key_Down) << QStringList{"fim da lista"};
        QTest::newRow("grid, Page Down on the last row") << "grid" << 2 << int(Qt::Key_PageDown) << QStringList{"fim da lista"};
        QTest::newRow("grid, Up on the first row") << "grid" << 0 << int(Qt::Key_Up) << QStringList{"início da lista"};
        QTest::newRow("grid, Down in the middle") << "grid" << 1 << int(Qt::Key_Down) << none;
        QTest::newRow("grid, Right on the last row moves a column") << "grid" << 2 << int(Qt::Key_Right) << none;
        QTest::newRow("grid, End on the last row") << "grid" << 2 << int(Qt::Key_End) << QStringList{"fim da lista"};
        QTest::newRow("grid, Home on the first row") << "grid" << 0 << int(Qt::Key_Home) << QStringList{"início da lista"};
        QTest::newRow("grid, End to the last row") << "grid" << 0 << int(Qt::Key_End) << none;
        // A grid read cell by cell (a card's numbers), at row*10+column.
        QTest::newRow("cells, Right on the last column") << "cells" << 4 << int(Qt::Key_Right) << QStringList{"fim da lista"};
        QTest::newRow("cells, Left on the first column") << "cells" << 10 << int(Qt::Key_Left) << QStringList{"início da lista"};
        QTest::newRow("cells, Down on the last row") << "cells" << 21 << int(Qt::Key_Down) << QStringList{"fim da lista"};
        QTest::newRow("cells, Right in the row") << "cells" << 12 << int(Qt::Key_Right) << none;
        QTest::newRow("cells, Down in the column") << "cells" << 12 << int(Qt::Key_Down) << none;
        QTest::newRow("choice box, Down on the last choice") << "combo" << 1 << int(Qt::Key_Down) << QStringList{"fim da lista"};
        QTest::newRow("choice box, Up on the first choice") << "combo" << 0 << int(Qt::Key_Up) << QStringList{"início da lista"};
        QTest::newRow("choice box, Down to the last choice") << "combo" << 0 << int(Qt::Key_Down) << QStringList{"Tipo: D"};
        QTest::newRow("text, Down on the last line") << "text" << 2 << int(Qt::Key_Down) << QStringList{"fim do texto"};
        QTest::newRow("text, Up on the first line") << "text" << 0 << int(Qt::Key_Up) << QStringList{"início do texto"};
        QTest::newRow("text, Down in the middle") << "text" << 1 << int(Qt::Key_Down) << none;
        QTest::newRow("choices, Down on the last") << "radio" << 1 << int(Qt::Key_Down) << QStringList{"última opção"};
        QTest::newRow("choices, Right on the last") << "radio" << 1 << int(Qt::Key_Right) << QStringList{"última opção"};
        QTest::newRow("choices, Left on the first") << "radio" << 0 << int(Qt::Key_Left) << QStringList{"primeira opção"};
        QTest::newRow("choices, Right to the last") << "radio" << 0 << int(Qt::Key_Right) << none;
        QTest::newRow("tabs, Down") << "tabs" << 0 << int(Qt::Key_Down) << QStringList{"Guia MAIS PONTOS, 1 de 2"};
        QTest::newRow("tabs, Right on the last") << "tabs" << 1 << int(Qt::Key_Right) << QStringList{"Guia MENOS PONTOS, 2 de 2"};
        QTest::newRow("tabs, Right to the last") << "tabs" << 0 << int(Qt::Key_Right) << none;
        // The middle tab hidden: the arrows pass over it to the next tab shown.
        QTest::newRow("tabs with one hidden, Right over it") << "hidden tab" << 0 << int(Qt::Key_Right) << none;
        QTest::newRow("tabs with one hidden, Left over it") << "hidden tab" << 2 << int(Qt::Key_Left) << none;
    }
    void edgeTold()
    {
        QFETCH(QString, kind);
        QFETCH(int, at);
        QFETCH(int, key);
        QWidget window;
        window.resize(400, 300);
        Cells cells;
        QWidget* control = nullptr;
        if (kind == QLatin1String("grid")) {
            QTableView* grid = widgets::makeGrid(&window, "grade", QStringLiteral("Ranking"), {0, 0, 380, 200}, &cells);
            grid->setCurrentIndex(cells.index(at, 1));
            control = grid;
        } else if (kind == QLatin1String("cells")) {
            auto* grid = new QTableView(&window);
            grid->resize(380, 200);
            grid->setModel(&cells);
            grid->setSelectionMode(QAbstractItemView::NoSelection);
            widgets::readCellByCell(grid);
            widgets::tellEdges(grid);
            grid->setCurrentIndex(cells.index(at / 10, at % 10));
            control = grid;
        } else if (kind == QLatin1String("combo")) {
            auto* box = new QComboBox(&window);
            box->addItems({QStringLiteral("C"), QStringLiteral("D")});
            widgets::speakCaption(box, QStringLiteral("Tipo"));
            box->setCurrentIndex(at);
            control = box;
        } else if (kind == QLatin1String("text")) {
            auto* text = new QPlainTextEdit(&window);
            text->setPlainText(QStringLiteral("Rodada 3\nRodada 2\nRodada 1"));
            text->setReadOnly(true);
            text->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
            text->resize(380, 200);
            QTextCursor c(text->document()->findBlockByNumber(at));
            text->setTextCursor(c);
            widgets::tellEdges(text);
            control = text;
        } else if (kind == QLatin1String("radio")) {
            auto* group = new QWidget(&window);
            auto* yes = new QRadioButton(QStringLiteral("Sim"), group);
            auto* no = new QRadioButton(QStringLiteral("Não"), group);
            no->move(80, 0);
            (at ? no : yes)->setChecked(true);
            widgets::tellEdges(yes);
            widgets::tellEdges(no);
            control = at ? no : yes;
        } else {
            auto* bar = new QTabBar(&window);
            const bool middle = kind == QLatin1String("hidden tab");
            bar->addTab(QStringLiteral("MAIS PONTOS"));
            bar->addTab(middle ? QStringLiteral("OCULTA") : QStringLiteral("MENOS PONTOS"));
            bar->addTab(middle ? QStringLiteral("MENOS PONTOS") : QStringLiteral("OCULTA"));
            bar->setTabVisible(middle ? 1 : 2, false);
            bar->setCurrentIndex(at);
            widgets::tellEdges(bar);
            control = bar;
        }
        QVERIFY(shownActive(window));
        control->setFocus();
        test::HeardEvents heard;
        QTest::keyClick(control, Qt::Key(key));
        QTEST(toldFor(heard, control), "told");
        // The arrows never land on a hidden tab (Qt's own would, showing a list the window hides).
        if (auto* bar = qobject_cast<QTabBar*>(control)) {
            QVERIFY(bar->isTabVisible(bar->currentIndex()));
            if (kind == QLatin1String("hidden tab"))
                QCOMPARE(bar->currentIndex(), at == 0 ? 2 : 0);
        }
    }

    // The open list of a choice box moves on its own rows; the closed box's keys are its own.
    void openListLeftAlone()
    {
        QWidget window;
        auto* box = new QComboBox(&window);
        box->addItems({QStringLiteral("C"), QStringLiteral("D")});
        widgets::speakCaption(box, QStringLiteral("Tipo"));
        box->setCurrentIndex(1);
        QVERIFY(shownActive(window));
        box->setFocus();
        box->showPopup();
        test::HeardEvents heard;
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(toldFor(heard, box).isEmpty());
        box->hidePopup();
    }

    // Tab in a window whose only control has the focus: the control's name again; with a second
    // control, Tab moves and the focus speaks.
    void tabInPlace_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("alone, Tab") << true << int(Qt::Key_Tab) << QStringList{"Fechar"};
        QTest::newRow("alone, Shift+Tab") << true << int(Qt::Key_Backtab) << QStringList{"Fechar"};
        QTest::newRow("with another, Tab") << false << int(Qt::Key_Tab) << QStringList{};
    }
    void tabInPlace()
    {
        QFETCH(bool, alone);
        QFETCH(int, key);
        QWidget window;
        auto* close = new QPushButton(QStringLiteral("Fechar (Esc)"), &window);
        close->setAccessibleName(QStringLiteral("Fechar"));
        if (!alone)
            (new QPushButton(QStringLiteral("Resultados"), &window))->move(0, 40);
        widgets::tellTabInPlace(close);
        QVERIFY(shownActive(window));
        close->setFocus();
        test::HeardEvents heard;
        QTest::keyClick(close, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTEST(toldFor(heard, close), "told");
        QCOMPARE(QApplication::focusWidget() == close, alone);
    }

    // Reached with Tab, a grid read cell by cell is on its first cell, which is told as the
    // focus after the grid: the first Right then reads the second cell alone.
    void cellByCellLandsOnTheFirstCell()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        Cells cells;
        auto* grid = new QTableView(&window);
        grid->setModel(&cells);
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setTabKeyNavigation(false);
        grid->move(0, 40);
        widgets::readCellByCell(grid);
        QVERIFY(shownActive(window));
        before->setFocus();
        test::HeardEvents heard;
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex(), cells.index(0, 0));
        QTest::qWait(50);
        // The last focus told is the first cell's, alone: its words, not the table's.
        QString lastFocus;
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.type == QAccessible::Focus)
                lastFocus = h.name;
        QCOMPARE(lastFocus, QStringLiteral("0/0"));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex(), cells.index(0, 1));
    }
};

QTEST_MAIN(TestHeardKeys)
#include "tst_heardkeys.moc"
