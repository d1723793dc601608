// The verification window driven as the operator drives it: options, start, numbers typed
// with Enter and taken back with Esc, the fewest-points cover, closing mid-game, and the
// recorded rounds window with its resume, its last ten rounds and the draw's minutes.

#include "app/windows/windowregistry.h"
#include "draw/verification.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/recordedroundswindow.h"
#include "draw/windows/verificationwindow.h"
#include "heardevents.h"
#include "platform/storage/database.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

namespace {

using test::find;

QString text(QObject* w, const char* name) { return find<QLabel>(w, name)->text(); }

QColor colourOf(QObject* w, int number)
{
    return find<QLabel>(w, qPrintable(QStringLiteral("ballNumber%1").arg(number)))->palette().color(QPalette::WindowText);
}

void typeNumber(QWidget* w, const QString& digits, int key = Qt::Key_Return)
{
    auto* edit = find<QLineEdit>(w, "numberEdit");
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, digits);
    QTest::keyClick(edit, Qt::Key(key));
}

// The words of the last object told focused, as a screen reader would say them.
QString lastFocusHeard(const test::HeardEvents& heard)
{
    for (auto it = heard.all().crbegin(); it != heard.all().crend(); ++it)
        if (it->type == QAccessible::Focus)
            return it->name;
    return {};
}

struct App : test::ManagerApp {
    App()
    {
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1, PONTOS=0, PONTOS_C2=0, PONTOS_C3=0, "
                                           "Pontos_Total_Maior=0, Pontos_Total_Menor=0 WHERE Cartela<=60"));
        session.preparedTotal = QStringLiteral("500");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
};

} // namespace

class TestVerificationWindow : public QObject {
    Q_OBJECT

    static std::unique_ptr<VerificationWindow> openWindow(App& app)
    {
        std::unique_ptr<VerificationWindow> w(static_cast<VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
        w->show();
        return w;
    }

    static void start(App& app, VerificationWindow* w, const char* chance = "singleChance", const char* condition = "allCards")
    {
        find<QRadioButton>(w, chance)->click();
        find<QRadioButton>(w, condition)->click();
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w, "startButton")->click();
    }

    // The window active, a single-chance game on all cards started, 7 then 12 called (12 last);
    // nullptr when the window never became active.
    static std::unique_ptr<VerificationWindow> openWithSevenAndTwelveCalled(App& app)
    {
        auto w = openWindow(app);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        start(app, w.get());
        typeNumber(w.get(), QStringLiteral("7"));
        typeNumber(w.get(), QStringLiteral("12"));
        return w;
    }

private slots:
    void initTestCase() { registerDrawWindows(); }

    void launcherEnabled()
    {
        App app;
        app.form.refreshLaunchers();
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "verificationLauncher")->isEnabled());
    }

    // The night's commitment is there to be read and copied, never typed into: a screen reader
    // must tell it as read-only, under its name, with the commitment as its text, in groups of
    // four characters, the 16 the public display shows first. INICIAR publishes it: told once.
    void commitmentToldReadOnly()
    {
        App app;
        auto w = openWindow(app);
        auto* field = find<QLineEdit>(w.get(), "commitment");
        test::HeardEvents heard;
        start(app, w.get());
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(field);
        QVERIFY(told);
        QVERIFY(told->state().readOnly);
        QVERIFY(!told->state().editable);
        QCOMPARE(told->text(QAccessible::Name), QStringLiteral("Compromisso do sorteio"));
        const QString shown = field->text();
        const QString lead = QStringLiteral("Compromisso da rodada (C): ");
        QVERIFY2(shown.contains(lead), qPrintable(shown));
        const QString c = shown.mid(shown.indexOf(lead) + lead.size());
        QCOMPARE(c.size(), 64);
        QStringList fours;
        for (int i = 0; i < 64; i += 4)
            fours << c.mid(i, 4);
        QCOMPARE(told->textInterface()->text(0, told->textInterface()->characterCount()),
                 shown.left(shown.indexOf(lead) + lead.size()) + QStringLiteral("início ") + fours.mid(0, 4).join(QLatin1Char(' '))
                     + QStringLiteral(". Completo: ") + fours.join(QLatin1Char(' ')));
        QTest::qWait(50);
        QCOMPARE(heard.descriptionsOf(field),
                 QStringList{QStringLiteral("Compromisso da rodada 1 publicado, início ") + fours.mid(0, 4).join(QLatin1Char(' '))});
        heard.clear();
        typeNumber(w.get(), QStringLiteral("5"));
        QTest::qWait(50);
        QVERIFY(heard.descriptionsOf(field).isEmpty());
    }

    // Tab runs from the number box through its buttons, down the control column, then to the lists.
    void tabRunsDownTheControls()
    {
        App app;
        auto w = openWindow(app);
        QStringList order;
        QWidget* at = find(w.get(), "numberEdit");
        for (int i = 0; i < 10; ++i) {
            order << at->objectName();
            at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible() || !at->isEnabled())
                at = at->nextInFocusChain();
        }
        QCOMPARE(order, (QStringList{"numberEdit", "callButton", "startButton", "singleChance", "doubleChance", "tripleChance",
                                     "validatedOnly", "allCards", "mixedChancesHelpLink", "rankingTabs"}));
    }

    // A chance chosen from the keyboard keeps the operator on it, as any group of choices
    // does; the number box is one Tab away.
    void chanceChosenKeepsTheFocus()
    {
        App app;
        auto w = openWindow(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* single = find<QRadioButton>(w.get(), "singleChance");
        single->setFocus(Qt::TabFocusReason);
        QTest::keyClick(single, Qt::Key_Space);
        QVERIFY(single->isChecked());
        QCOMPARE(QApplication::focusWidget(), single);
    }

    // Esc takes numbers back here, so the window is left from the keyboard by its "Fechar"
    // button: Tab reaches it, Enter or Space presses it, and Esc on it still closes nothing.
    void closedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void closedFromTheKeyboard()
    {
        QFETCH(int, key);
        App app;
        auto w = openWindow(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* close = find<QPushButton>(w.get(), "btn_fechar");
        QCOMPARE(close->text(), QStringLiteral("Fechar"));
        QCOMPARE(close->accessibleName(), QStringLiteral("Fechar"));
        QVERIFY(test::tabTo(find(w.get(), "numberEdit"), close, 40));
        QTest::keyClick(close, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::keyClick(close, Qt::Key(key));
        QVERIFY(!w->isVisible());
    }

    void startTypeAndTakeBack()
    {
        App app;
        auto w = openWindow(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(text(w.get(), "bingoModel"), QStringLiteral("75 x 20"));
        QCOMPARE(text(w.get(), "preparedCount"), QStringLiteral("60"));
        QVERIFY(!find(w.get(), "takeBackButton")->isEnabled());
        QVERIFY(!find(w.get(), "quinaCheck")->isVisible());
        QVERIFY(find(w.get(), "publicDisplayButton")->isEnabled());

        typeNumber(w.get(), QStringLiteral("7"));
        QCOMPARE(d.shown.last().title, QStringLiteral("Orbalume 5.0"));
        QVERIFY(d.lastText().startsWith(QStringLiteral("Favor, click no botão Iniciar para Começar a Conferência.")));

        start(app, w.get());
        QCOMPARE(d.shown.at(d.shown.size() - 2).text, QStringLiteral("Deseja iniciar Conferência do Sorteio atual?"));
        QCOMPARE(d.lastText(), QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
        QCOMPARE(find<QPushButton>(w.get(), "startButton")->text(), QStringLiteral("ZERAR"));
        QVERIFY(!find(w.get(), "doubleChance")->isEnabled());
        QCOMPARE(find<QLabel>(w.get(), "singleChanceCaption")->palette().color(QPalette::WindowText), QColor(Qt::red));

        // Letters never reach the edit; Enter registers.
        typeNumber(w.get(), QStringLiteral("a7"));
        QCOMPARE(colourOf(w.get(), 7), QColor(255, 255, 0));
        QCOMPARE(find<QListWidget>(w.get(), "calledNumbers")->item(0)->text(), QStringLiteral("07"));
        QCOMPARE(text(w.get(), "calledCount"), QStringLiteral("1"));
        QVERIFY(find<QLineEdit>(w.get(), "numberEdit")->text().isEmpty());
        typeNumber(w.get(), QStringLiteral("12"));
        QCOMPARE(colourOf(w.get(), 7), QColor(0, 255, 0));
        QCOMPARE(colourOf(w.get(), 12), QColor(255, 255, 0));
        typeNumber(w.get(), QStringLiteral("99"));
        QCOMPARE(d.lastText(), QStringLiteral("Pedra inválida, fora da grade(1..75)!"));

        // Esc takes back the number in the edit.
        d.answers = {Yes};
        typeNumber(w.get(), QStringLiteral("12"), Qt::Key_Escape);
        QCOMPARE(d.shown.last().text, QStringLiteral("Deseja Excluir a pedra informada[ 12 ]?"));
        QCOMPARE(colourOf(w.get(), 12), QColor(128, 128, 128));
        QCOMPARE(colourOf(w.get(), 7), QColor(255, 255, 0));
        QCOMPARE(text(w.get(), "calledCount"), QStringLiteral("1"));

        // Closing mid-game asks once, saying what Yes does (no box first that says the program
        // will not close); No, the default, keeps the window.
        const qsizetype shownBefore = d.shown.size();
        d.answers = {No};
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(d.shown.size(), shownBefore + 1);
        QCOMPARE(d.lastText(), QStringLiteral("ATENÇÃO...\n\nVocê está com um sorteio em andamento. As pedras chamadas ficam gravadas.\n\n"
                                              "Deseja Realmente paralisar essa conferência e Sair?"));
        QCOMPARE(d.shown.last().icon, MsgIcon::Warning);
        QCOMPARE(d.shown.last().buttons, int(Yes | No));
        d.answers = {Yes};
        w->close();
        QVERIFY(!w->isVisible());
        // The scores are in the card table once the window is gone.
        w.reset();
        QVERIFY(app.session.eventDatabase->scalar(QStringLiteral("SELECT max(PONTOS) FROM cartelas")).toInt() >= 0);
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT PEDRAS_CHAM FROM Conf_Grav")).toString(), QStringLiteral("07"));
    }

    // A ball called already stays in the field, selected: the next number typed replaces it
    // (the field holds two digits, so without the selection the next one would never enter) and
    // is called, with nothing told twice. A number off the board empties the field.
    void refusedNumberIsReplaced_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("kept");
        QTest::newRow("called already") << "12" << QStringLiteral("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!")
                                        << "12";
        QTest::newRow("off the board") << "99" << QStringLiteral("Pedra inválida, fora da grade(1..75)!") << "";
    }

    void refusedNumberIsReplaced()
    {
        QFETCH(QString, refused);
        QFETCH(QString, told);
        QFETCH(QString, kept);
        App app;
        auto w = openWithSevenAndTwelveCalled(app);
        QVERIFY(w);
        // A result's notification may have taken the activation meanwhile.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        ScriptedDialogs& d = app.services.dialogs;
        auto* edit = find<QLineEdit>(w.get(), "numberEdit");
        const qsizetype shown = d.shown.size();
        typeNumber(w.get(), refused);
        QCOMPARE(d.shown.size(), shown + 1);
        QCOMPARE(d.lastText(), told);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(edit->text(), kept);
        QCOMPARE(edit->selectedText(), kept);
        QTest::keyClicks(edit, QStringLiteral("45"));
        QCOMPARE(edit->text(), QStringLiteral("45"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(d.shown.size(), shown + 1);
        QCOMPARE(find<QListWidget>(w.get(), "calledNumbers")->item(2)->text(), QStringLiteral("45"));
        QVERIFY(edit->text().isEmpty());
    }

    // The board is one stop of Tab, just before the number box; inside it the arrows, Home,
    // End and Ctrl+Home/End move, and each move is told as the board words it.
    void boardByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("heard");
        QTest::newRow("reached") << QList<int>{} << QStringLiteral("Pedra 01");
        QTest::newRow("right to a called one") << QList<int>(6, Qt::Key_Right) << QStringLiteral("Pedra 07, sorteada");
        QTest::newRow("the last called") << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}
                                         << QStringLiteral("Pedra 12, sorteada por último");
        QTest::newRow("down a row") << QList<int>{Qt::Key_Down, Qt::Key_Down} << QStringLiteral("Pedra 31");
        QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << QStringLiteral("Pedra 01");
        QTest::newRow("home of the row") << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Home}
                                         << QStringLiteral("Pedra 16");
        QTest::newRow("ctrl+end") << QList<int>{(Qt::ControlModifier | Qt::Key_End).toCombined()} << QStringLiteral("Pedra 75");
        QTest::newRow("ctrl+home") << QList<int>{Qt::Key_PageDown, (Qt::ControlModifier | Qt::Key_Home).toCombined()}
                                   << QStringLiteral("Pedra 01");
    }
    void boardByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, heard);
        App app;
        auto w = openWithSevenAndTwelveCalled(app);
        QVERIFY(w);

        // A result's notification may have taken the activation meanwhile.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        find<QLineEdit>(w.get(), "numberEdit")->setFocus();
        test::HeardEvents recorder;
        QTest::keyClick(find<QLineEdit>(w.get(), "numberEdit"), Qt::Key_Backtab);
        QCOMPARE(w->focusWidget(), find<BoardGrid>(w.get(), "board"));
        for (int combined : keys) {
            const QKeyCombination k = QKeyCombination::fromCombined(combined);
            QTest::keyClick(find<BoardGrid>(w.get(), "board"), k.key(), k.keyboardModifiers());
        }
        QTRY_COMPARE(lastFocusHeard(recorder), heard);
        // Tab leaves the board at once.
        QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), find<QLineEdit>(w.get(), "numberEdit"));
    }

    // A screen reader sees a table of 75 cells, each in the board's words and only the one
    // under the cursor focused. It offers no table interface: with one, a screen reader reads
    // the fifteen numbers of a row at each move up or down.
    void boardAsATable()
    {
        App app;
        auto w = openWithSevenAndTwelveCalled(app);
        QVERIFY(w);
        find<BoardGrid>(w.get(), "board")->setFocus();
        find<BoardGrid>(w.get(), "board")->setCurrent(12);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(find<BoardGrid>(w.get(), "board"));
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Quadro de pedras"));
        QCOMPARE(board->childCount(), 75);
        QVERIFY(!board->tableInterface());
        QAccessibleInterface* seven = board->child(6);
        QCOMPARE(seven->text(QAccessible::Name), QStringLiteral("Pedra 07, sorteada"));
        QCOMPARE(seven->role(), QAccessible::Cell);
        QCOMPARE(seven->parent()->object(), find<BoardGrid>(w.get(), "board"));
        QCOMPARE(board->indexOfChild(seven), 6);
        QVERIFY(!seven->state().focused);
        QVERIFY(!seven->tableCellInterface());
        QAccessibleInterface* twelve = board->child(11);
        QCOMPARE(twelve->text(QAccessible::Name), QStringLiteral("Pedra 12, sorteada por último"));
        QVERIFY(twelve->state().focused);
        QCOMPARE(board->child(74)->text(QAccessible::Name), QStringLiteral("Pedra 75"));
        QCOMPARE(board->childAt(twelve->rect().center().x(), twelve->rect().center().y()), twelve);
    }

    // The ranking grid, reached, says the card it is on, not the bare table; Up, Down, Home
    // and End move along the cards and say each; a list scored again keeps the place.
    void rankingSaysItsRow()
    {
        App app;
        auto w = openWindow(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        start(app, w.get());
        for (const char* n : {"5", "20", "33", "48", "61"})
            typeNumber(w.get(), QString::fromLatin1(n));
        QAbstractItemModel* m = find<QTableView>(w.get(), "mostPointsGrid")->model();
        const int rows = m->rowCount();
        QVERIFY(rows >= 3);
        auto said = [m](int row) { return m->index(row, 0).data(Qt::AccessibleTextRole).toString(); };
        QVERIFY2(said(0).contains(QRegularExpression(QStringLiteral("^Cartela \\d{6}, \\d+ pontos?$"))), qPrintable(said(0)));

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        test::HeardEvents recorder;
        find<QTableView>(w.get(), "mostPointsGrid")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(lastFocusHeard(recorder), said(0));
        const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 1}, {Qt::Key_End, rows - 1}, {Qt::Key_Home, 0},
                                                 {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
        for (const auto& [key, row] : moves) {
            QTest::keyClick(find<QTableView>(w.get(), "mostPointsGrid"), key);
            QCOMPARE(find<QTableView>(w.get(), "mostPointsGrid")->currentIndex().row(), row);
            QCOMPARE(lastFocusHeard(recorder), said(row));
        }
        w->verificationChanged();
        QCOMPARE(find<QTableView>(w.get(), "mostPointsGrid")->currentIndex().row(), 1);
        QCOMPARE(find<QTableView>(w.get(), "mostPointsGrid")->currentIndex().column(), 0);
    }

    void fewestPointsCovered()
    {
        App app;
        app.services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 0);
        auto w = openWindow(app);
        QVERIFY(find(w.get(), "fewestPointsOff")->isVisibleTo(find(w.get(), "fewestPointsTab")));
        QVERIFY(!find(w.get(), "fewestPointsGrid")->isEnabled());
        auto* cover = find<QLabel>(w.get(), "fewestPointsTabCover");
        QVERIFY(cover->isVisible());
        QTest::mouseClick(cover, Qt::LeftButton);
        QCOMPARE(find<QTabWidget>(w.get(), "rankingTabs")->currentIndex(), 1);
        QVERIFY(!find(w.get(), "scorePanel")->palette().color(QPalette::Window).operator==(QColor(Qt::white)));
    }

    void roundsWindowResumes()
    {
        App app;
        {
            auto w = openWindow(app);
            start(app, w.get(), "doubleChance");
            for (const char* n : {"5", "20", "33"})
                typeNumber(w.get(), QString::fromLatin1(n));
            app.services.dialogs.answers = {Yes};
            w->close();
        }
        auto w = openWindow(app);
        ScriptedDialogs& d = app.services.dialogs;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* rounds = qobject_cast<RecordedRoundsWindow*>(QApplication::activeModalWidget());
            QVERIFY(rounds);
            // Whatever happens below, the modal window goes away so the test goes on.
            QTimer::singleShot(2000, rounds, &QDialog::reject);
            QCOMPARE(find<QTableView>(rounds, "roundsGrid")->model()->rowCount(), 1);
            find<QAction>(rounds, "showNumbersAction")->trigger();
            QVERIFY(find<QFrame>(rounds, "numbersPanel")->isVisible());
            QCOMPARE(find<QListWidget>(rounds, "calledNumbers")->count(), 3);
            QCOMPARE(find<QListWidget>(rounds, "calledNumbers")->item(2)->text(), QStringLiteral("33"));
            if (!qEnvironmentVariableIsEmpty("ORB_SHOT_ROUNDS"))
                rounds->grab().save(qEnvironmentVariable("ORB_SHOT_ROUNDS"));
            d.answers = {Yes};
            find<QPushButton>(rounds, "resumeButton")->click();
            QVERIFY(d.shown.at(d.shown.size() - 2).text.startsWith(QStringLiteral("Foi detectado uma rodada anterior")));
            QCOMPARE(d.lastText(), QStringLiteral("Processo concluido com Sucesso!"));
            QVERIFY(!rounds->isVisible());
            checked = true;
        });
        QTest::keyClick(w.get(), Qt::Key_F10);
        QVERIFY(checked);
        QCOMPARE(colourOf(w.get(), 33), QColor(255, 255, 0));
        QCOMPARE(text(w.get(), "calledCount"), QStringLiteral("3"));
        QVERIFY(find<QRadioButton>(w.get(), "doubleChance")->isChecked());
        QVERIFY(!find(w.get(), "singleChance")->isEnabled());
        QCOMPARE(find<QPushButton>(w.get(), "startButton")->text(), QStringLiteral("ZERAR"));
        typeNumber(w.get(), QStringLiteral("61"));
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT PEDRAS_CHAM FROM Conf_Grav")).toString(), QStringLiteral("05-20-33-61"));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        app.services.dialogs.answers = {Yes};
        w->close();
    }

    // The recorded rounds window recalls the last rounds (newest first, balls in the order called,
    // a ball taken back left out) and opens the draw's minutes of a record, both from the keyboard.
    void roundsWindowRecallsRoundsAndMinutes()
    {
        App app;
        auto w = openWindow(app);
        start(app, w.get());
        for (const char* n : {"5", "20", "33"})
            typeNumber(w.get(), QString::fromLatin1(n));
        app.services.dialogs.answers = {Yes};
        typeNumber(w.get(), QStringLiteral("20"), Qt::Key_Escape);
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "startButton")->click();
        QCOMPARE(find<QPushButton>(w.get(), "startButton")->text(), QStringLiteral("INICIAR"));
        start(app, w.get());
        typeNumber(w.get(), QStringLiteral("61"));
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT count(*) FROM Conf_Grav")).toInt(), 2);

        bool checked = false;
        QString recalled, minutesCaption;
        QStringList minutes;
        QTimer::singleShot(0, [&] {
            auto* rounds = qobject_cast<RecordedRoundsWindow*>(QApplication::activeModalWidget());
            QVERIFY(rounds);
            QTimer::singleShot(3000, rounds, &QDialog::reject);
            // Both controls follow "Imprimir" in the Tab order.
            QCOMPARE(find<QPushButton>(rounds, "printButton")->nextInFocusChain(), find<QPushButton>(rounds, "lastRoundsButton"));
            QCOMPARE(find<QPushButton>(rounds, "lastRoundsButton")->nextInFocusChain(), find<QPushButton>(rounds, "minutesButton"));
            QVERIFY(find<QPushButton>(rounds, "minutesButton")->focusPolicy() & Qt::TabFocus);
            QTest::keyClick(find<QPushButton>(rounds, "lastRoundsButton"), Qt::Key_Space);
            QVERIFY(find<QFrame>(rounds, "lastRoundsPanel")->isVisible());
            recalled = find<QPlainTextEdit>(rounds, "lastRoundsText")->toPlainText();
            find<QPushButton>(rounds, "closeLastRoundsButton")->click();
            QVERIFY(!find<QFrame>(rounds, "lastRoundsPanel")->isVisible());
            QTest::keyClick(find<QPushButton>(rounds, "minutesButton"), Qt::Key_Space);
            QCOMPARE(app.services.previews.reports.size(), 1);
            const report::Report& rep = app.services.previews.reports.last();
            minutesCaption = rep.caption;
            for (int row = 0; row < rep.data->rowCount(); ++row)
                minutes << rep.data->value(row, QStringLiteral("TEXTO")).toString();
            checked = true;
            rounds->reject();
        });
        QTest::keyClick(w.get(), Qt::Key_F10);
        QVERIFY(checked);
        const QStringList blocks = recalled.split(QStringLiteral("\n\n"));
        QCOMPARE(blocks.size(), 2);
        QVERIFY2(blocks.at(0).startsWith(QStringLiteral("Rodada 2 ")), qPrintable(recalled));
        QVERIFY2(blocks.at(0).contains(QStringLiteral("Pedras (1): 61")), qPrintable(recalled));
        QVERIFY2(blocks.at(1).contains(QStringLiteral("Pedras (2): 05 33")), qPrintable(recalled));
        // The minutes of the night this game opened, from the event's own record.
        QCOMPARE(minutesCaption, QStringLiteral("Ata do Sorteio"));
        QVERIFY(minutes.contains(QStringLiteral("Evento: ") + app.session.bingoRecord->text(QStringLiteral("TITULO")).trimmed()));
        // The running program's hash, of its file's exact bytes, as `sha256sum` gives it.
        {
            QFile program(QCoreApplication::applicationFilePath());
            QVERIFY(program.open(QIODevice::ReadOnly));
            const QByteArray bytes = program.readAll();
            QVERIFY(bytes.size() % (1 << 20) != 0);
            QVERIFY2(minutes.contains(QStringLiteral("SHA-256 do programa: ")
                                      + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())),
                     qPrintable(minutes.join(QLatin1Char('\n'))));
        }
        const QString all = minutes.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("Pedras na ordem chamada (3)")) && all.contains(QStringLiteral("Pedra retirada: 20, ")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Pedras na ordem chamada (1)")));
        // The zeroed round's seed is revealed at once; the open round's stays hidden.
        QCOMPARE(all.count(QStringLiteral("S = ")), 1);
        QVERIFY(all.contains(QStringLiteral("Rodada zerada sem ganhador, depois de feita a sua semente.")));
        QVERIFY(all.contains(QStringLiteral("S: a rodada ainda está aberta")));
        QVERIFY(all.contains(QStringLiteral("Encerramento: a noite ainda não foi encerrada")));
        app.services.dialogs.answers = {Yes};
        w->close();
    }
};

QTEST_MAIN(TestVerificationWindow)
#include "tst_verificationwindow.moc"
