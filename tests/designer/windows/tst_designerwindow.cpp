// The layout designer window: opening, prize selection, placement, highlight, F10, two per
// sheet, barcodes, help and closing, driven by objectName as the operator would.

#include "app/session.h"
#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "cards/windows/printchoicestaker.h"
#include "designer/windows/designercontrols.h"
#include "designer/windows/designerwindow.h"
#include "platform/storage/database.h"
#include "platform/widgets/richtext.h"
#include "main/managerwindows.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QApplication>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QtTest>

using namespace orb;
using namespace orb::designer;
using namespace orb::platform;

namespace {

struct Open : test::ManagerApp {
    std::unique_ptr<CardLayoutDesigner> w;
    explicit Open(int chanceType = 1, int prizeCount = 3, const QString& paper = QStringLiteral("A4"), int model = 20)
    {
        session.cardModel = quint8(model);
        session.paperFormat = paper;
        cards::PrintChoices c;
        c.modelNumber = model;
        c.type = chanceType;
        c.orientation = 0;
        c.format = cards::paperFormatOf(paper);
        c.preparedTotal = 50;
        c.prizeTotal = prizeCount;
        w = std::make_unique<CardLayoutDesigner>(session);
        w->setChoices(c);
    }
    template <typename T = QWidget>
    T* find(const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    void pick(int index)
    {
        auto* cmb = find<QComboBox>("gridBox");
        cmb->setCurrentIndex(index);
        emit cmb->activated(index);
    }
    QStringList table(const QString& name)
    {
        QSqlQuery q = session.eventDatabase->exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
        QStringList rows;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << q.value(i).toString();
            rows << v.join(QLatin1Char('|'));
        }
        return rows;
    }
    QColor colour(int g, int k, int r) { return w->gridLabel(g, k, r)->palette().color(QPalette::WindowText); }
};

} // namespace

// What an assistive tool does to choose an option: a toggle, no click.
static void toggleAccessibly(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    QVERIFY(face && face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

class TestDesignerWindow : public QObject {
    Q_OBJECT
private slots:
    // The generate-and-print window opens the designer by this name and hands it its choices
    // through cards::PrintChoicesTaker, knowing nothing more of it: the window made under the
    // name takes them that way.
    void registered()
    {
        test::ManagerApp app;
        orb::registerManagerWindows();
        QVERIFY(app::isWindowRegistered(QStringLiteral("CardLayoutDesigner")));
        app.session.cardModel = 20;
        app.session.paperFormat = QStringLiteral("A4");
        std::unique_ptr<QWidget> w(app::createWindow(QStringLiteral("CardLayoutDesigner"), app.session, nullptr));
        auto* taker = dynamic_cast<cards::PrintChoicesTaker*>(w.get());
        QVERIFY(taker);
        cards::PrintChoices c;
        c.modelNumber = 20;
        c.type = 1;
        c.orientation = 0;
        c.format = cards::PaperFormat::A4;
        c.preparedTotal = 50;
        c.prizeTotal = 3;
        taker->setChoices(c);
        QCOMPARE(test::find<QComboBox>(w.get(), "gridBox")->count(), 6);   // three prizes, two chances
    }

    void openingThreePrizesDouble()
    {
        Open d(1, 3);
        const QStringList before = d.table("pos");
        d.w->show();
        QCOMPARE(d.w->windowTitle(), QStringLiteral("PERSONALIZADOR ORBALUME 5.0"));
        auto* cmb = d.find<QComboBox>("gridBox");
        QStringList entries;
        for (int i = 0; i < cmb->count(); ++i)
            entries << cmb->itemText(i);
        QCOMPARE(entries, (QStringList{"1", "2", "3", "1D", "2D", "3D"}));
        for (int g = 1; g <= 6; ++g)
            QVERIFY2(d.w->gridLabel(g, 1, 1)->isVisibleTo(d.w.get()), qPrintable(QString::number(g)));
        QVERIFY(!d.w->gridLabel(7, 1, 1)->isVisibleTo(d.w.get()));
        QVERIFY(!d.w->gridLabel(1, 1, 5)->isVisibleTo(d.w.get()));   // 75x20: four rows
        QVERIFY(!d.find<QPushButton>("saveButton")->isEnabled());
        QCOMPARE(d.w->designer()->gridCount, 6);
        QCOMPARE(d.table("pos"), before);
        QVERIFY(d.services.dialogs.shown.isEmpty());

        d.pick(4);
        QCOMPARE(d.w->designer()->chanceSet, QStringLiteral("CONJ_2"));
        QCOMPARE(d.find<QLabel>("gridCaption")->text(), QStringLiteral("2º Prêmio-Chance 2"));
        // The label sits 13 pixels above the grid frame.
        QCOMPARE(d.find<QLabel>("gridCaption")->y(), d.find("gridFrame")->y() - 13);
    }

    // Colours are kept whole (blue is 16711680, past any position's bound), and looking at a
    // layout, through its grids, writes nothing.
    void blueStaysBlueAndOpeningWritesNothing()
    {
        Open d(1, 3);
        d.session.eventDatabase->exec(QStringLiteral("UPDATE pos SET COR=16711680, COR_CR=16711680"));
        const QStringList before = d.table("pos");
        d.w->show();
        QCOMPARE(d.colour(1, 1, 1), QColor(Qt::blue));
        d.pick(4);
        d.pick(0);
        QCOMPARE(d.colour(4, 1, 1), QColor(Qt::blue));
        d.w->close();
        QCOMPARE(d.table("pos"), before);
        QCOMPARE(d.session.eventDatabase->scalar(QStringLiteral("SELECT count(*) FROM pos WHERE COR<>16711680 OR COR_CR<>16711680")).toInt(), 0);
    }

    // A grid moved and then left for another prize by keyboard keeps its move.
    void movesSurviveAnotherPrize()
    {
        Open d(0, 2);
        d.w->show();
        auto* edCol = d.find<QLineEdit>("columnPosition");
        const int before = d.w->gridLabel(1, 1, 1)->x();
        edCol->setText(QString::number(before + 25));
        QCOMPARE(d.w->gridLabel(1, 1, 1)->x(), before + 25);
        QVERIFY(d.find<QPushButton>("saveButton")->isEnabled());
        d.pick(1);
        const int stored = d.session.eventDatabase->scalar(
            QStringLiteral("SELECT COL1 FROM pos WHERE TOTAL_PREMIO=2 AND PREMIO=1 AND FORMATO='A4' AND TIPO='UNICA'")).toInt();
        QCOMPARE(stored, before + 25 - 4);
    }

    void highlightOneColumnAtATime()
    {
        Open d(0, 1);
        d.w->show();
        auto* col = d.find<QComboBox>("columnBox");
        const QColor number = fromBgr(d.find<ColorBox>("numberColour")->colour());
        const QColor highlight = fromBgr(highlightColour(d.find<ColorBox>("numberColour")->colour()));
        col->setCurrentIndex(0);
        emit col->activated(0);
        QCOMPARE(d.colour(1, 1, 2), highlight);
        col->setCurrentIndex(1);
        emit col->activated(1);
        QCOMPARE(d.colour(1, 1, 2), number);
        QCOMPARE(d.colour(1, 2, 3), highlight);
        // The selection frame is 30 wide around the column.
        QCOMPARE(d.find("selectionFrame")->width(), 30);
        QCOMPARE(d.find("selectionFrame")->x(), d.w->gridLabel(1, 2, 1)->x());
    }

    // A right press on the grid frame, then a drag: the whole grid follows pixel for pixel.
    void rightDragMovesTheWholeGrid()
    {
        Open d(0, 1);
        d.w->show();
        auto* row = d.find<QComboBox>("rowBox");
        row->setCurrentIndex(2);
        emit row->activated(2);
        QWidget* frame = d.find("gridFrame");
        const QPoint start = d.w->gridLabel(1, 3, 2)->pos();
        // The cursor's places in the window; the frame moves under it, so its local point changes.
        const QPoint origin = frame->mapTo(d.w.get(), QPoint(0, 0));
        auto send = [frame, &d, origin](QEvent::Type type, QPoint cursor, Qt::MouseButton b, Qt::MouseButtons bs) {
            const QPoint at = frame->mapFrom(d.w.get(), origin + cursor);
            QMouseEvent e(type, QPointF(at), frame->mapToGlobal(QPointF(at)), b, bs, Qt::NoModifier);
            QApplication::sendEvent(frame, &e);
        };
        send(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        QCOMPARE(d.find<QComboBox>("columnBox")->currentText(), QStringLiteral("TD"));
        QCOMPARE(row->currentText(), QStringLiteral("TD"));
        send(QEvent::MouseMove, {9, 7}, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseMove, {15, 10}, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, {15, 10}, Qt::RightButton, Qt::NoButton);
        QCOMPARE(d.w->gridLabel(1, 3, 2)->pos(), start + QPoint(10, 5));
        QVERIFY(d.find<QPushButton>("saveButton")->isEnabled());
    }

    void f10ResetsWithoutSaving()
    {
        Open d(0, 1, QStringLiteral("A4"), 25);
        d.w->show();
        const QStringList before = d.table("pos25");
        d.services.dialogs.shown.clear();
        QTest::keyClick(d.w.get(), Qt::Key_F10);
        QCOMPARE(d.services.dialogs.lastText(), ResetMessage);
        QList<int> rows, cols;
        for (int r = 1; r <= 5; ++r)
            rows << d.w->gridLabel(1, 1, r)->y();
        for (int k = 1; k <= 5; ++k)
            cols << d.w->gridLabel(1, k, 1)->x();
        QCOMPARE(rows, (QList<int>{18, 54, 90, 126, 162}));
        QCOMPARE(cols, (QList<int>{18, 64, 100, 136, 172}));
        QCOMPARE(d.find<QComboBox>("columnBox")->currentText(), QStringLiteral("TD"));
        QCOMPARE(d.table("pos25"), before);
    }

    void twoPerSheetRefusedForDouble()
    {
        Open d(1, 2, QStringLiteral("A5"));
        d.w->show();
        d.find<QAbstractButton>("printButton")->click();
        QVERIFY(d.find("printPanel")->isVisible());
        auto* box = d.find<QCheckBox>("twoPagesCheck");
        box->click();
        QVERIFY(!box->isChecked());
        QVERIFY(d.services.dialogs.lastText().startsWith(QStringLiteral("Você está usando impressão em Dupla")));
        QCOMPARE(d.w->designer()->twoPerSheet, 0);
    }

    void printRangeRefused()
    {
        Open d(0, 1);
        d.w->show();
        d.find<QAbstractButton>("printButton")->click();
        d.find<QLineEdit>("printFrom")->setText("5");
        d.find<QLineEdit>("printTo")->setText("4");
        d.find<QPushButton>("previewButton")->click();
        QCOMPARE(d.services.dialogs.lastText(),
                 QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:"));
        QVERIFY(d.find("printPanel")->isVisible());
    }

    void barcodePanelSaves()
    {
        Open d(0, 3);
        d.w->show();
        d.w->openBarcodePanel();
        QVERIFY(d.find("barcodePanel")->isVisible());
        auto* check = d.find<QCheckBox>("useBarcode1");
        if (!check->isChecked())
            check->click();
        d.find<QRadioButton>("barcode1Height25")->click();
        // An assistive tool chooses the height by toggling, without a click.
        toggleAccessibly(d.find<QRadioButton>("barcode1Height33"));
        QCOMPARE(d.find("barcode1Picture")->height(), 33);
        toggleAccessibly(d.find<QRadioButton>("barcode1Height25"));
        d.find<QLineEdit>("barcode1Top")->setText("100");
        d.find<QLineEdit>("barcode1Left")->setText("40");
        QCOMPARE(d.find("barcode1Picture")->geometry(), QRect(40, 100, 66, 25));
        if (d.find<QCheckBox>("useBarcode2")->isChecked())
            d.find<QCheckBox>("useBarcode2")->click();
        d.find<QPushButton>("saveBarcodesButton")->click();
        QCOMPARE(d.services.dialogs.lastText(), SavedMessage);
        QVERIFY(!d.find("barcodePanel")->isVisible());
        QSqlQuery q = d.session.eventDatabase->exec(QStringLiteral(
            "SELECT Nbarra1, Codbarra1_Lin, Codbarra1_Col, Nbarra2 FROM pos WHERE TOTAL_PREMIO=3 AND PREMIO=1 AND "
            "FORMATO='A4' AND TIPO='UNICA' AND CONJ_PR='C0'"));
        QVERIFY(q.next());
        QCOMPARE((QList<int>{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}),
                 (QList<int>{25, 106, 40, 0}));
    }

    void checkLineChosenWithoutAClick()
    {
        Open d(0, 3);
        d.w->show();
        d.w->openCheckLinePanel();
        QVERIFY(d.find("checkLinePanel")->isVisible());
        toggleAccessibly(d.find<QRadioButton>("useCheckLine"));
        QVERIFY(d.find("checkLineNumber1")->isVisible());
        QVERIFY(d.find("saveCheckLineButton")->isEnabled());
        toggleAccessibly(d.find<QRadioButton>("noCheckLine"));
        QVERIFY(!d.find("checkLineNumber1")->isVisible());
    }

    void missingHelpNamesTheFile()
    {
        Open d(0, 1);
        d.w->show();
        QFile::remove(d.folder.file(QStringLiteral("Ajuda_per2.html")));
        d.w->showHelp(QStringLiteral("Ajuda_per2.html"));
        QCOMPARE(d.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
        QVERIFY(d.services.dialogs.lastText().endsWith(QStringLiteral("Ajuda_per2.html")));
        QVERIFY(d.find("helpPanel")->isVisible());
    }

    void hidingTheGridIsRemembered()
    {
        Open d(0, 1);
        d.w->show();
        QVERIFY(d.find("gridColumnLine1")->isVisible());
        d.w->toggleDesignGrid();
        QVERIFY(!d.find("gridColumnLine1")->isVisible());
        QCOMPARE(d.services.settings.value("Grade").toBool(), false);
    }

    // The designer's colour boxes name the colours as the notes pad and the raffle window do,
    // while keeping the numbers the layouts already store.
    void colourNames_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stored");
        const std::pair<const char*, int> rows[] = {
            {"Preto", 0x000000},    {"Marrom", 0x000080},        {"Verde", 0x008000},   {"Oliva", 0x008080},
            {"Azul-marinho", 0x800000}, {"Roxo", 0x800080},      {"Azul-petróleo", 0x808000}, {"Cinza", 0x808080},
            {"Prata", 0xC0C0C0},    {"Vermelho", 0x0000FF},      {"Verde-limão", 0x00FF00}, {"Amarelo", 0x00FFFF},
            {"Azul", 0xFF0000},     {"Fúcsia", 0xFF00FF},        {"Água", 0xFFFF00},    {"Branco", 0xFFFFFF}};
        int item = 0;
        for (const auto& [name, stored] : rows) {
            QTest::newRow(name) << item << QString::fromUtf8(name) << stored;
            ++item;
        }
    }
    void colourNames()
    {
        QFETCH(int, item);
        QFETCH(QString, name);
        QFETCH(int, stored);
        ColorBox designerBox(nullptr, "numberColour");
        QCOMPARE(designerBox.itemText(item), name);
        QCOMPARE(designerBox.itemData(item).toInt(), stored);
        designerBox.setCurrentIndex(item);
        QCOMPARE(designerBox.colour(), stored);
        // Closed, the narrow box shows the colour; the tooltip and the list give the whole name.
        QCOMPARE(designerBox.toolTip(), name);
        QVERIFY(designerBox.view()->minimumWidth() > designerBox.view()->fontMetrics().horizontalAdvance(name));
        for (bool withWindowColours : {false, true}) {   // the notes pad; the raffle window
            QComboBox textBox;
            widgets::fillColourBox(&textBox, withWindowColours);
            QCOMPARE(textBox.itemText(item), name);
            QCOMPARE(textBox.itemData(item).value<QColor>(), fromBgr(stored));
        }
    }

    // "Opções" pressed from the keyboard opens its menu under the button with the first item
    // current, so the arrows work at once and a screen reader has the menu and the item to read;
    // that item holds a submenu, which stays shut until asked for, or Down would move inside it.
    // Clicked, the menu opens where the mouse is.
    void optionsMenuFromTheKeyboard()
    {
        Open d(0, 1);
        d.w->show();
        d.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.w.get()));
        auto* button = d.find<QPushButton>("optionsButton");
        auto* menu = d.find<QMenu>("optionsMenu");
        QVERIFY(button->isEnabled());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTRY_VERIFY(menu->isVisible());
        // Under the button; the screen may push it sideways to fit.
        QCOMPARE(menu->y(), button->mapToGlobal(QPoint(0, button->height())).y());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(spoken);
        QCOMPARE(spoken->role(), QAccessible::PopupMenu);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Opções"));
        QVERIFY(!spoken->state().invisible);
        QStringList items;
        for (int i = 0; i < spoken->childCount(); ++i)
            items << spoken->child(i)->text(QAccessible::Name);
        QVERIFY2(items.contains(QStringLiteral("Transferir Impressão p/ Outro Computador")), qPrintable(items.join('|')));
        QVERIFY2(items.contains(QStringLiteral("Sair")), qPrintable(items.join('|')));
        QList<QAction*> usable;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                usable << a;
        QVERIFY(usable.size() >= 2);
        QVERIFY(usable.first()->menu());
        QCOMPARE(menu->activeAction(), usable.first());
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Art de Fundo ( Imagem convertida em JPG )"));
        QAccessibleInterface* first = spoken->child(0);
        QCOMPARE(first->text(QAccessible::Name), menu->activeAction()->text());
        QVERIFY(first->state().focused);
        // A submenu opened along with its item may show only once the event loop turns.
        QTest::qWait(100);
        QCOMPARE(QApplication::activePopupWidget(), menu);
        for (QMenu* sub : menu->findChildren<QMenu*>())
            QVERIFY2(!sub->isVisible(), qPrintable(sub->title()));
        // The arrows move from there and Escape closes the menu, not the window.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), usable.at(1));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(d.w->isVisible());

        // With the mouse it opens at the cursor, as before.
        QCursor::setPos(button->mapToGlobal(QPoint(10, 10)));
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->y(), QCursor::pos().y());
        menu->hide();
    }

    void closingAsksWithChanges()
    {
        Open d(0, 1);
        d.w->show();
        d.find<QLineEdit>("rowPosition")->setText("300");
        d.services.dialogs.answers << No;
        d.w->close();
        const auto& q = d.services.dialogs.shown.last();
        QCOMPARE(q.title, QStringLiteral("Orbalume 5.0"));
        QCOMPARE(q.text, QStringLiteral("Você fez alterações na personalização da cartela e não salvou, deseja salvar agora?"));
        QCOMPARE(q.buttons, Yes | No);
    }
    // The horizontal guide pulled out of the top ruler by mouse follows the cursor and the
    // markers; the vertical one comes out of the page cover by keyboard, moves and goes away.
    void guidesByMouseAndKeyboard()
    {
        Open d(0, 1);
        d.w->show();
        d.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.w.get()));
        QWidget* ruler = d.find("topRulerCover");
        QWidget* page = d.find("pageCover");
        QWidget* horizontal = d.find("horizontalGuide");
        QWidget* vertical = d.find("verticalGuide");
        QVERIFY(!horizontal->isVisible() && !vertical->isVisible());
        // The cursor's places in the window; each event goes to the control holding the mouse.
        auto send = [&d](QWidget* to, QEvent::Type type, QPoint cursor, Qt::MouseButtons held) {
            const QPoint at = to->mapFrom(d.w.get(), cursor);
            const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), to->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
            QApplication::sendEvent(to, &e);
        };
        send(ruler, QEvent::MouseButtonPress, {300, 66}, Qt::LeftButton);
        QVERIFY(horizontal->isVisible());
        send(ruler, QEvent::MouseMove, {320, 240}, Qt::LeftButton);
        QCOMPARE(horizontal->y(), 240);
        QCOMPARE(d.find("topMarker")->x(), 320);
        send(ruler, QEvent::MouseButtonRelease, {320, 240}, Qt::NoButton);
        QVERIFY(horizontal->isVisible());
        // Pushed back onto the ruler it goes away.
        send(horizontal, QEvent::MouseButtonPress, {320, 241}, Qt::LeftButton);
        send(horizontal, QEvent::MouseMove, {320, 300}, Qt::LeftButton);
        send(horizontal, QEvent::MouseMove, {320, 50}, Qt::LeftButton);
        send(horizontal, QEvent::MouseButtonRelease, {320, 50}, Qt::NoButton);
        QVERIFY(!horizontal->isVisible());
        // Hovering the page: the left marker takes the height on the surface.
        const QPoint onPage = page->mapTo(d.w.get(), QPoint(200, 150));
        send(page, QEvent::MouseMove, onPage, Qt::NoButton);
        QCOMPARE(d.find("leftMarker")->y(), 150);
        QCOMPARE(d.find("topMarker")->x(), onPage.x());

        page->setFocus();
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(vertical->isVisible());
        QVERIFY(vertical->hasFocus());
        QCOMPARE(vertical->x(), 38);
        QTest::keyClick(vertical, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(vertical, Qt::Key_Left);
        QCOMPARE(vertical->x(), 47);
        QTest::keyClick(vertical, Qt::Key_Delete);
        QVERIFY(!vertical->isVisible());
        QVERIFY(page->hasFocus());
        QCOMPARE(vertical->accessibleName(), QStringLiteral("Linha guia vertical"));
    }
};

QTEST_MAIN(TestDesignerWindow)
#include "tst_designerwindow.moc"
