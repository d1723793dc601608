// What an operator who cannot see the screen hears of the card work, the validation, the
// events list, the cash book and the raffle's base: each press, made from the keyboard, tells its result on the control the operator
// is on, and no other control claims the focus meanwhile, however many the work disables.

#include "../../draw/drawfixture.h"
#include "../../app/eventtestutil.h"
#include "app/manager/windows/eventswindow.h"
#include "app/scrambler.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/cardwindows.h"
#include "cards/windows/generateprintwindow.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/validationwindow.h"
#include "heardevents.h"
#include "raffle/raffleblocks.h"
#include "raffle/windows/rafflewindow.h"
#include "raffle/windows/rafflewindows.h"
#include "sales/windows/cashwindow.h"
#include "windowsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;
using namespace orb::test;

namespace {

// A bank of 400 cards, 50 of them with chance-2 grids (and `chance3` with chance-3 grids), the
// first 100 prepared for an active bingo with prizes, and a second event in the list.
struct App : ManagerApp {
    // The bank has 400 cards, and the first 100 are prepared. Tests that need chance-3 grids pass
    // a non-zero chance3.
    explicit App(int chance3 = 0)
    {
        makeBank(*session.eventDatabase, 20, 400, 100, 50, chance3);
        // The bingo gets 5 prizes and an active situation. The record is then closed and opened
        // again so it reads these values before any window is built.
        session.eventDatabase->exec(QStringLiteral("UPDATE identifica SET Total_premio=?, Situacao='Bingo Ativo'"), {storedCount(5)});
        session.bingoRecord->close();
        session.bingoRecord->open();
        session.activateRecordModel();
        // This fixes the creation date that the events list shows for the first event.
        session.programDatabase->exec(QStringLiteral("UPDATE Event_ger SET DATA_CR='2026-01-05'"));
        addEventRecord(session, QStringLiteral("Festa Junina"), QStringLiteral("BINGO_02"));
    }
};

// A window made ready for one press: the control pressed, and the one the operator is on after;
// `press` when Space on it is not how the keyboard does it (a menu's item).
struct Press {
    // Owns the window, so each test row deletes it when its Press goes out of scope.
    std::unique_ptr<QWidget> window;
    // The control that gets the focus and the press.
    QWidget* start = nullptr;
    // The control whose announcements are checked, and which must hold the focus after the press.
    QWidget* end = nullptr;
    // When empty, the press is Space on start.
    std::function<void()> press;
};

// The manager's window, bound to the bank's handlers as the program makes it.
GeneratePrintWindow* bankWindow(App& app)
{
    // The cast relies on the registry making a GeneratePrintWindow for this name.
    return static_cast<GeneratePrintWindow*>(createWindow(QStringLiteral("GeneratePrintWindow"), app.session, &app.form));
}

// Asks for 200 more on top of the 100 already prepared, so the heard total is 300. The result is
// told on the quantity field.
Press prepareCards(App& app)
{
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "prepareButton"), find(w, "prepareQuantity")};
    w->show();
    find<QLineEdit>(w, "prepareQuantity")->setText(QStringLiteral("200"));
    return p;
}

// Chooses the traditional type in multi-chance mode and adds 60 cards to the 400, so both the
// balance and the traditional count become 460.
Press generateCards(App& app)
{
    registerCardWindows();
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "generateButton"), find(w, "generateButton")};
    w->show();
    find<QRadioButton>(w, "singleChance")->click();
    find<QRadioButton>(w, "multiChanceMode")->click();
    find<QPushButton>(w, "confirmWorkModeButton")->click();
    find<QLineEdit>(w, "generateQuantity")->setText(QStringLiteral("60"));
    return p;
}

// The Yes answers the release confirmation, after which the prepared total heard is 0.
Press releaseCards(App& app)
{
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "releaseButton"), find(w, "releaseButton")};
    w->show();
    app.services.dialogs.answers = {Yes};
    return p;
}

// The Yes answers the delete-all confirmation, and the heard balance is 0.
Press deleteAllCards(App& app)
{
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "deleteAllButton"), find(w, "deleteAllButton")};
    w->show();
    app.services.dialogs.answers = {Yes};
    return p;
}

// The deletion panel opens from the chance's menu and closes after its work: the operator is
// back on that chance.
Press deleteChance2(App& app)
{
    // The panel is opened from the menu before the press. After CONFIRMAR, the focus and the "000"
    // count belong to the double chance.
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "confirmDeleteButton"), find(w, "doubleChance")};
    w->show();
    find<QAction>(w, "deleteChance2Action")->trigger();
    app.services.dialogs.answers = {Yes};
    return p;
}

// Built only with chance-3 grids present. The App gets 20 of them for this action in the test.
Press deleteChance3(App& app)
{
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "confirmDeleteButton"), find(w, "tripleChance")};
    w->show();
    find<QAction>(w, "deleteChance3Action")->trigger();
    app.services.dialogs.answers = {Yes};
    return p;
}

// "Recriar Nova Numeração das Cartelas" opens its panel, which says how many it may recreate.
Press openRecreation(App& app)
{
    // Space on the button opens the panel. The limit heard is the 400-card balance.
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "recreateButton"), find(w, "recreateButton")};
    w->show();
    return p;
}

// The recreation itself, from its panel.
Press recreateCards(App& app)
{
    // The panel is opened here, and enough Yes answers are queued for the confirmations the run
    // asks. Every chance ends with 400 grids.
    auto* w = bankWindow(app);
    Press p{std::unique_ptr<QWidget>(w), find(w, "startRecreationButton"), find(w, "startRecreationButton")};
    w->show();
    find<QPushButton>(w, "recreateButton")->click();
    app.services.dialogs.answers = {Yes, Yes, Yes, Yes};
    return p;
}

// The card field is left empty when the focus moves to the validate button, so nothing is checked
// on leaving it. check() is then called directly, which makes the "10-12" batch ready for the
// press to write.
Press validateBatch(App& app)
{
    auto* w = static_cast<draw::ValidationWindow*>(createWindow(QStringLiteral("ValidationWindow"), app.session, &app.form));
    auto* validate = find<QPushButton>(w, "validateButton");
    auto* cardField = find<QLineEdit>(w, "cardField");
    Press p{std::unique_ptr<QWidget>(w), validate, cardField};
    w->show();
    find<QComboBox>(w, "typeBox")->setCurrentIndex(0);
    // Leaving an empty card field checks nothing; the batch is then made ready as the check
    // makes it, for "Validar" to write.
    validate->setFocus();
    cardField->setText(QStringLiteral("10-12"));
    w->validation().check(cardField->text());
    return p;
}

// `button` is the navigator's "nbFirst", "nbPrior", "nbNext" or "nbLast"; the move starts
// from row `from` of the event list.
Press moveEvents(App& app, const char* button, int from)
{
    // from is a 1-based row number, so index from - 1 is selected before the move.
    auto* w = new EventsWindow(app.session);
    auto* move = find<QToolButton>(w, button);
    Press p{std::unique_ptr<QWidget>(w), move, move};
    w->show();
    auto* list = find<QTableView>(w, "eventList");
    list->setCurrentIndex(list->model()->index(from - 1, 0));
    return p;
}

// Adds a register named Quermesse and selects it. activated is emitted by hand because
// setCurrentIndex alone does not emit it. A debit of 12,50 with no credit gives a balance of R$
// -12,50.
Press bookCashEntry(App& app)
{
    app.session.programDatabase->exec(QStringLiteral("INSERT INTO Cad_cx (Nome_evento) VALUES ('Quermesse')"));
    auto* w = new sales::CashBookWindow(app.session);
    auto* description = find<QLineEdit>(w, "description");
    auto* registerBox = find<QComboBox>(w, "registerBox");
    auto* typeBox = find<QComboBox>(w, "typeBox");
    auto* categoryBox = find<QComboBox>(w, "categoryBox");
    Press p{std::unique_ptr<QWidget>(w), find<QPushButton>(w, "addEntryButton"), description};
    w->show();
    registerBox->setCurrentIndex(0);
    emit registerBox->activated(0);
    description->setText(QStringLiteral("lanche"));
    find<QLineEdit>(w, "amount")->setText(QStringLiteral("12,50"));
    typeBox->setCurrentIndex(typeBox->findText(QStringLiteral("D")));
    categoryBox->setCurrentIndex(categoryBox->findText(QStringLiteral("Diversos")));
    return p;
}

// The entry chosen in the list and deleted with its menu's EXCLUIR, as the menu key opens it.
Press deleteCashEntry(App& app)
{
    // The entry is booked first, and the list then becomes both start and end. The press triggers
    // the menu's delete action, after which all totals are heard as zero.
    Press p = bookCashEntry(app);
    QWidget* w = p.window.get();
    p.window->show();
    find<QPushButton>(w, "addEntryButton")->click();
    auto* entryList = find<QTableView>(w, "entryList");
    p.start = p.end = entryList;
    entryList->setCurrentIndex(entryList->model()->index(0, 0));
    app.services.dialogs.answers = {Yes};
    p.press = [w] { find<QAction>(w, "deleteEntry")->trigger(); };
    return p;
}

// RECRIAR disables itself for the run.
Press rebuildRaffleBase(App& app)
{
    // Cuts the raffle base down to its first 10000 rows before the window opens.
    app.session.eventDatabase->exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > 10000"));
    auto* w = new raffle::RaffleWindow(app.session, &app.form);
    Press p{std::unique_ptr<QWidget>(w), find<QPushButton>(w, "rebuildBaseButton"), find<QPushButton>(w, "rebuildBaseButton")};
    w->show();
    // F10 is pressed in the raffle name field, and the first base size is then chosen with
    // activated emitted by hand.
    QTest::keyClick(find<QLineEdit>(w, "raffleName"), Qt::Key_F10);
    find<QComboBox>(w, "baseSizeBox")->setCurrentIndex(0);
    emit find<QComboBox>(w, "baseSizeBox")->activated(0);
    return p;
}

} // namespace

class TestHeardCardWork : public QObject {
    Q_OBJECT

    static void activate(QWidget* w)
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private slots:
    void initTestCase()
    {
        registerCardWindows();
        draw::registerDrawWindows();
        raffle::registerRaffleWindows();
    }

    // Each row pairs an action with the last sentence that must be heard on the end control.
    void resultIsHeardWhereTheOperatorIs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("words");
        QTest::newRow("Preparar") << "prepare"
                                  << "Cartelas Preparadas para esse Bingo: 300. Deseja preparar mais quantas ?";
        QTest::newRow("+ Gerar mais Cartelas +") << "generate"
                                                 << "Saldo Atual: 460. Tipo Tradicional ( Chance única ): 460";
        QTest::newRow("Zerar") << "release"
                               << "Cartelas Preparadas para esse Bingo: 0";
        QTest::newRow("Excluir Todas") << "delete all"
                                       << "Saldo Atual: 0";
        QTest::newRow("CONFIRMAR deleting chance 2") << "delete chance 2"
                                                     << "Tipo Chance Dupla: 000";
        QTest::newRow("CONFIRMAR deleting chance 3") << "delete chance 3"
                                                     << "Tipo Chance Tripla: 000";
        QTest::newRow("Recriar Nova Numeração: the limit") << "open recreation"
                                                           << "O Limite é até seu Saldo Atual: 400";
        QTest::newRow("Recriar: the counts after") << "recreate"
                                                   << "Tipo Tradicional ( Chance única ): 400. Tipo Chance Dupla: 400. "
                                                      "Tipo Chance Tripla: 400";
        QTest::newRow("Validar a batch") << "validate"
                                         << "Última Validada: 10-12";
        QTest::newRow("events: next") << "next event"
                                      << "Evento para o Cliente: Festa Junina. Data da Criação: 10/01/26";
        QTest::newRow("events: prior") << "prior event"
                                       << "Evento para o Cliente: Evento Bingo Padrão. Data da Criação: 05/01/26";
        QTest::newRow("events: last") << "last event"
                                      << "Evento para o Cliente: Festa Junina. Data da Criação: 10/01/26";
        QTest::newRow("cash book INCLUIR") << "book"
                                           << "Total de Crédito: R$ 0,00. Total de Débito: R$ 12,50. "
                                              "Saldo caixa total: R$ -12,50";
        QTest::newRow("cash book EXCLUIR") << "delete cash entry"
                                           << "Total de Crédito: R$ 0,00. Total de Débito: R$ 0,00. "
                                              "Saldo caixa total: R$ 0,00";
        QTest::newRow("raffle base RECRIAR") << "raffle base"
                                             << "Contador: 1000";
    }

    void resultIsHeardWhereTheOperatorIs()
    {
        QFETCH(QString, action);
        QFETCH(QString, words);
        // Only the chance-3 deletion and the recreation need chance-3 grids, so only they get 20.
        App app(action == QLatin1String("delete chance 3") || action == QLatin1String("recreate") ? 20 : 0);
        Press p;
        if (action == QLatin1String("prepare"))
            p = prepareCards(app);
        else if (action == QLatin1String("generate"))
            p = generateCards(app);
        else if (action == QLatin1String("release"))
            p = releaseCards(app);
        else if (action == QLatin1String("delete all"))
            p = deleteAllCards(app);
        else if (action == QLatin1String("delete chance 2"))
            p = deleteChance2(app);
        else if (action == QLatin1String("delete chance 3"))
            p = deleteChance3(app);
        else if (action == QLatin1String("open recreation"))
            p = openRecreation(app);
        else if (action == QLatin1String("recreate"))
            p = recreateCards(app);
        else if (action == QLatin1String("delete cash entry"))
            p = deleteCashEntry(app);
        else if (action == QLatin1String("validate"))
            p = validateBatch(app);
        else if (action == QLatin1String("next event"))
            p = moveEvents(app, "nbNext", 1);
        else if (action == QLatin1String("prior event"))
            p = moveEvents(app, "nbPrior", 2);
        else if (action == QLatin1String("book"))
            p = bookCashEntry(app);
        else if (action == QLatin1String("raffle base"))
            p = rebuildRaffleBase(app);
        else
            p = moveEvents(app, "nbLast", 1);
        activate(p.window.get());
        // TabFocusReason gives the start control the focus as the keyboard would.
        p.start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), p.start);

        // Listening starts after the setup, so only the press's announcements are checked.
        HeardEvents heard;
        if (p.press)
            p.press();
        else
            QTest::keyClick(p.start, Qt::Key_Space);

        const QStringList told = heard.descriptionsOf(p.end);
        // On failure, the dialog texts shown are printed, which is where the result went if it was
        // not heard.
        QVERIFY2(!told.isEmpty(), qPrintable(app.services.dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(told.last(), words);
        // No other control may claim the focus during the work, even while the work disables
        // controls.
        const QStringList others = heard.focusClaimedBesides(p.end);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
        QCOMPARE(QApplication::focusWidget(), p.end);
    }

    // The work-mode and deletion panels close over the bank: the focus stays by the work, not
    // carried on to the next control in the window's chain (the print side's first choice).
    void panelClosedFromTheKeyboardLeavesTheFocusByTheWork_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("work mode CONFIRMAR: the quantity to generate") << "workModePanel"
                                                                       << "confirmWorkModeButton"
                                                                       << "generateQuantity";
        QTest::newRow("work mode closed without a choice: the chance it came from") << "workModePanel"
                                                                                     << "workModeClose"
                                                                                     << "singleChance";
        QTest::newRow("deletion CANCELAR: the chance it came from") << "deletePanel"
                                                                    << "cancelDeleteButton"
                                                                    << "doubleChance";
    }

    void panelClosedFromTheKeyboardLeavesTheFocusByTheWork()
    {
        QFETCH(QString, panel);
        QFETCH(QString, pressed);
        QFETCH(QString, landsOn);
        App app;
        // The work-mode row picks a mode before the press, so CONFIRMAR is accepted. The close
        // button leaves without using that choice.
        registerCardWindows();
        std::unique_ptr<GeneratePrintWindow> window(bankWindow(app));
        GeneratePrintWindow& w = *window;
        w.show();
        activate(&w);
        if (panel == QLatin1String("workModePanel")) {
            find<QRadioButton>(&w, "singleChance")->click();
            find<QRadioButton>(&w, "singleChanceMode")->click();
        } else {
            find<QAction>(&w, "deleteChance2Action")->trigger();
        }
        QWidget* button = find(&w, pressed.toLatin1());
        QWidget* target = find(&w, landsOn.toLatin1());
        button->setFocus(Qt::TabFocusReason);

        HeardEvents heard;
        // After Space the panel is hidden, and the focus lands on the expected control with no
        // other control claiming it.
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!find(&w, panel.toLatin1())->isVisible());
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(heard.focusClaimedBesides(target), QStringList());
    }

    // Making an event disables the window's buttons for the run: "Gravar Evento" keeps the
    // focus through it, and no control it disables is heard.
    void eventCreationKeepsTheFocusOnItsButton()
    {
        App app;
        EventsWindow w(app.session);
        w.show();
        activate(&w);
        auto* newButton = find<QPushButton>(&w, "newButton");
        auto* eventName = find<QLineEdit>(&w, "eventName");
        newButton->setFocus(Qt::TabFocusReason);
        // The first press opens the event name field. After the name is typed, the second press
        // saves the event.
        QTest::keyClick(newButton, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), eventName);
        QTest::keyClicks(eventName, QStringLiteral("Quermesse"));
        newButton->setFocus(Qt::TabFocusReason);

        HeardEvents heard;
        QTest::keyClick(newButton, Qt::Key_Space);
        // Once saved, the button shows "CRIAR NOVO" again, stays enabled, and keeps the focus,
        // with no other control heard.
        QCOMPARE(newButton->text(), QStringLiteral("CRIAR NOVO"));
        QVERIFY(newButton->isEnabled());
        QCOMPARE(QApplication::focusWidget(), newButton);
        const QStringList others = heard.focusClaimedBesides(newButton);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral(", "))));
    }

    // Work that holds the focus lets it go when it ends: after two runs Tab still moves on.
    void tabMovesOnAfterTwoRuns()
    {
        App app;
        Press p = rebuildRaffleBase(app);
        activate(p.window.get());
        p.start->setFocus(Qt::TabFocusReason);
        // Each run must end with the focus back on the button.
        for (int run = 0; run < 2; ++run) {
            QTest::keyClick(p.start, Qt::Key_Space);
            QCOMPARE(QApplication::focusWidget(), p.start);
        }
        // Tab leaves the button, and Backtab comes back to it, so the focus chain still holds it
        // after the runs.
        QTest::keyClick(p.start, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != p.start);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p.start);
    }

    // PARAR pressed during a generation is disabled when the run ends: the focus goes back to
    // the button that started the run, the only control heard.
    void stoppedGenerationGivesTheFocusBackToItsStart()
    {
        App app;
        registerCardWindows();
        std::unique_ptr<GeneratePrintWindow> window(bankWindow(app));
        GeneratePrintWindow& w = *window;
        w.show();
        find<QRadioButton>(&w, "singleChance")->click();
        find<QRadioButton>(&w, "multiChanceMode")->click();
        find<QPushButton>(&w, "confirmWorkModeButton")->click();
        find<QLineEdit>(&w, "generateQuantity")->setText(QStringLiteral("3000"));
        activate(&w);
        auto* generate = find<QPushButton>(&w, "generateButton");
        auto* stop = find<QPushButton>(&w, "stopButton");
        generate->setFocus(Qt::TabFocusReason);
        // The two Yes answers stop the run and confirm the cancellation.
        app.services.dialogs.answers = {Yes, Yes};

        HeardEvents heard;
        // The timer fires inside the generation. It moves the focus to PARAR and presses it from
        // the keyboard.
        QTimer::singleShot(0, &w, [stop] {
            stop->setFocus(Qt::TabFocusReason);
            QTest::keyClick(stop, Qt::Key_Space);
        });
        QTest::keyClick(generate, Qt::Key_Space);
        QVERIFY(app.services.dialogs.texts().contains(QStringLiteral("Deseja PARAR o processo de Criação das cartelas?")));
        QVERIFY(!stop->isEnabled());
        QCOMPARE(QApplication::focusWidget(), generate);
        // PARAR is the only control heard besides the start button. The last thing told on the
        // start button is the new balance.
        QCOMPARE(heard.focusClaimedBesides(generate), QStringList{QStringLiteral("QPushButton «PARAR»")});
        QVERIFY(heard.descriptionsOf(generate).last().startsWith(QStringLiteral("Saldo Atual: ")));
    }
};

QTEST_MAIN(TestHeardCardWork)
#include "tst_heardcardwork.moc"
