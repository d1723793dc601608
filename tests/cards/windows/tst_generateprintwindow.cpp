// The card bank side of the generate-and-print window, driven through its controls:
// generation with the counts, the stop button, the deletions, preparation and release,
// and the recreation with its safety copy, forced backup, end of the program and F12.

#include "app/scrambler.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/cardbank.h"
#include "cards/windows/cardwindows.h"
#include "cards/windows/generateprintwindow.h"
#include "platform/widgets/cover.h"
#include "platform/widgets/imagebutton.h"
#include "cardtestutil.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;
using namespace orb::cards;
using namespace orb::test;

namespace {

int g_backupsShown = 0;

// The name rows() is given to count the card table, either whole or with a filter such as
// "A1C2>0", which counts only the cards that have a chance-2 grid.
const QString Cards = QStringLiteral("cartelas.DB");

} // namespace

// Each test builds its own App, so it gets a fresh session and form. The bank state that the
// windows share lives in m_bankState, and most tests reset it before they build a window.
class TestGeneratePrintWindow : public QObject {
    Q_OBJECT

    struct App : ManagerApp {
        // Deleting every row means the counts each test checks start at zero. Showing the form
        // lets the recreation tests treat a hidden form as the end of the program.
        App()
        {
            // The installation ships a bank; each test starts from an empty one.
            session.eventDatabase->exec(QStringLiteral("DELETE FROM cartelas"));
            form.show();
        }
        Database& db() { return *session.eventDatabase; }
    };

    // Reads the whole bank, ordered by card number, as one comma-joined string per card, so two
    // snapshots can be compared row by row to tell whether a recreation changed the bank or a
    // restore brought it back.
    static QStringList snapshot(Database& db)
    {
        QStringList fields;
        // Collects the number columns that numberFields(20, c) names for each chance c, from 1 to
        // 3, so one query reads every grid of every card.
        for (int c = 1; c <= 3; ++c)
            fields << numberFields(20, c);
        QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela, %1 FROM cartelas ORDER BY Cartela").arg(fields.join(',')));
        QStringList out;
        while (q.next()) {
            QStringList v;
            // The bound is inclusive because column 0 is Cartela. A row with n number fields
            // therefore has n + 1 values, read at indexes 0 to n.
            for (int i = 0; i <= fields.size(); ++i)
                v << q.value(i).toString();
            out << v.join(',');
        }
        return out;
    }

    template <typename T = QWidget>
    static T* find(QObject* w, const char* name)
    {
        // qFatal stops the whole run as soon as a control is missing, so a renamed control is
        // reported by its name at the point of lookup.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    static void click(QObject* w, const char* name) { find<QAbstractButton>(w, name)->click(); }
    // Reads a QLabel's text, and any other control is read as a QLineEdit, which is what the tests
    // pass here.
    static QString text(QObject* w, const char* name)
    {
        QWidget* c = find(w, name);
        if (auto* l = qobject_cast<QLabel*>(c))
            return l->text();
        return qobject_cast<QLineEdit*>(c)->text();
    }
    // Sets the field's text directly, with no key events, before the button that reads the field
    // is pressed.
    static void type(QObject* w, const char* name, const QString& value) { find<QLineEdit>(w, name)->setText(value); }

    // What the manager's windows share between openings; each test starts it afresh.
    std::shared_ptr<CardBankState> m_bankState = std::make_shared<CardBankState>();
    // Windows built directly with this binding get the same shared state and handlers that the
    // registry-made ones use, so m_bankState shows their work too.
    BankBinding bank() const { return {m_bankState, &attachBankHandlers}; }

private slots:
    // Card windows are registered once, all with the same state. The backup window is replaced by
    // a ClosingDialog that counts its openings in g_backupsShown, so a forced backup does not hold
    // up the test.
    void initTestCase()
    {
        registerCardWindows(m_bankState);
        registerWindow(QStringLiteral("BackupRestoreWindow"), [](app::Session&, QWidget* p) { return new ClosingDialog(&g_backupsShown, p); });
    }

    void generateUpdatesCounts()
    {
        App app;
        *m_bankState = {};
        // The window is made through the registry, as the program makes it, so it reports into
        // m_bankState.
        std::unique_ptr<QWidget> w(createWindow(QStringLiteral("GeneratePrintWindow"), app.session, &app.form));
        QVERIFY(w);
        w->show();
        ScriptedDialogs& d = app.services.dialogs;
        // The bank balance starts at 0 because App emptied the table.
        QCOMPARE(text(w.get(), "bankBalance"), QStringLiteral("0"));

        // No chance type is chosen yet, so the press only asks for one.
        click(w.get(), "generateButton");
        QCOMPARE(d.lastText(), QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));

        // The traditional type asks for the work mode every time.
        click(w.get(), "singleChance");
        // Choosing the traditional type opens the work-mode panel. Confirming with no mode picked
        // is refused, and the panel stays open.
        QVERIFY(find(w.get(), "workModePanel")->isVisible());
        click(w.get(), "confirmWorkModeButton");
        QCOMPARE(d.lastText(), QStringLiteral("Escolha uma das Opções de Tipo a se Trabalhar!"));
        click(w.get(), "multiChanceMode");
        click(w.get(), "confirmWorkModeButton");
        QVERIFY(!find(w.get(), "workModePanel")->isVisible());
        // multiChanceMode is stored as work mode 2.
        QCOMPARE(int(m_bankState->workMode), 2);

        // Text that is not a number is refused with the same message as a quantity that is not
        // above zero.
        type(w.get(), "generateQuantity", QStringLiteral("abc"));
        click(w.get(), "generateButton");
        QCOMPARE(d.lastText(), QStringLiteral("Por favor, preencha o campo 'ACrescentar'! com um valor maior que zero(0)"));
        // More than any number the field holds is more than the bank takes, and told as such.
        type(w.get(), "generateQuantity", QStringLiteral("99999999999"));
        click(w.get(), "generateButton");
        QCOMPARE(d.lastText(), QStringLiteral("O banco de cartelas comporta no máximo 999999 cartelas, pois o número da cartela tem 6 "
                                              "dígitos. A numeração atual vai até 0: é possível acrescentar no máximo 999999 cartelas. "
                                              "Nenhuma cartela foi gerada."));

        // A valid count of 60 fills the bank and refreshes every figure. The quantity field goes
        // back to "0", and the free-for-preparation field takes the new total.
        type(w.get(), "generateQuantity", QStringLiteral("60"));
        click(w.get(), "generateButton");
        QCOMPARE(rows(app.db(), Cards), 60);
        QCOMPARE(text(w.get(), "singleChanceCount"), QStringLiteral("60"));
        QCOMPARE(text(w.get(), "bankBalance"), QStringLiteral("60"));
        QCOMPARE(text(w.get(), "generateQuantity"), QStringLiteral("0"));
        QCOMPARE(text(w.get(), "prepareQuantity"), QStringLiteral("60"));  // free for preparation
        QCOMPARE(find<QProgressBar>(w.get(), "generationGauge")->value(), 60);
        QVERIFY(d.lastText().startsWith(QStringLiteral("Cartelas geradas com Sucesso.")));
        // Once the run has ended, the stop button is off and the start and delete buttons are on
        // again.
        QVERIFY(!find(w.get(), "stopButton")->isEnabled());
        QVERIFY(find(w.get(), "generateButton")->isEnabled() && find(w.get(), "deleteAllButton")->isEnabled());

        // Chance 2 may not outgrow chance 1.
        click(w.get(), "doubleChance");
        // 61 chance-2 cards would outnumber the 60 chance-1 cards. The request is refused, and no
        // chance-2 grid is written.
        type(w.get(), "generateQuantity", QStringLiteral("61"));
        click(w.get(), "generateButton");
        QVERIFY(d.lastText().startsWith(QStringLiteral("A Chance Dupla deverá ter")));
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1C2>0")), 0);
        // 40 is within the 60 available, so all 40 get chance-2 grids, and the double-chance count
        // shows 40.
        type(w.get(), "generateQuantity", QStringLiteral("40"));
        click(w.get(), "generateButton");
        QCOMPARE(text(w.get(), "doubleChanceCount"), QStringLiteral("40"));
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1C2>0")), 40);
    }

    // The answer is given to the second question: whether to cancel the generation after asking to
    // stop.
    void stopButton_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes keeps the cards made") << int(Yes);
        QTest::newRow("No goes on to the end") << int(No);
    }

    // Each row starts a 3000-card generation and presses stop during it. "Yes" to both questions
    // keeps what was made, while "No" to the second lets the run finish.
    void stopButton()
    {
        QFETCH(int, answer);
        App app;
        *m_bankState = {};
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        click(&w, "singleChance");
        // Emitting the close button's signal closes the work-mode panel without choosing a mode.
        find<ImageButton>(&w, "workModeClose")->clicked();
        // 3000 cards make the run long enough that it lets events through before it ends.
        type(&w, "generateQuantity", QStringLiteral("3000"));
        ScriptedDialogs& d = app.services.dialogs;
        // Answers are given in order. The first Yes answers "Deseja PARAR...", and the second
        // answers "Deseja cancelar...".
        d.answers = {Yes, answer};
        // The stop button is pressed while the run lets events through.
        QTimer::singleShot(0, &w, [&w] {
            QVERIFY(find(&w, "stopButton")->isEnabled());
            QVERIFY(!find(&w, "generateButton")->isEnabled());
            find<QAbstractButton>(&w, "stopButton")->click();
        });
        click(&w, "generateButton");

        const QStringList texts = d.texts();
        QVERIFY(texts.contains(QStringLiteral("Deseja PARAR o processo de Criação das cartelas?")));
        QVERIFY(texts.contains(QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?")));
        const int made = rows(app.db(), Cards);
        if (answer == Yes) {
            // Stopping keeps the cards already written, so the count lies strictly between 0 and
            // 3000, and the closing message gives that exact count.
            QVERIFY(made > 0 && made < 3000);
            QVERIFY(texts.contains(QStringLiteral("Ainda foram geradas...:%1 Cartelas com Sucesso!").arg(made)));
        } else {
            QCOMPARE(made, 3000);
            // Saying No to the cancellation clears the stop request, so the run completes all
            // 3000.
            QVERIFY(!m_bankState->stopRequested);
        }
        // Whichever way the run ends, the balance matches the rows written, and the buttons go
        // back to their idle states.
        QCOMPARE(text(&w, "bankBalance"), QString::number(made));
        QVERIFY(!find(&w, "stopButton")->isEnabled());
        QVERIFY(find(&w, "generateButton")->isEnabled());
    }

    // There are two ways to choose the traditional type without the mouse: an arrow key, or a
    // screen reader's toggle action.
    void keyboardChoiceOpensTheWorkModePanel_data()
    {
        QTest::addColumn<bool>("assistive");
        QTest::newRow("arrow key") << false;
        QTest::newRow("screen reader toggle") << true;
    }

    void keyboardChoiceOpensTheWorkModePanel()
    {
        QFETCH(bool, assistive);
        App app;
        // The bank holds 100 cards, 60 of them with chance-2 grids and 30 with chance-3 grids, as
        // the deletions test counts.
        QVERIFY(generateBank(app.db(), 20, 100, 60, 30));
        *m_bankState = {};
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        auto* traditional = find<QRadioButton>(&w, "singleChance");
        QWidget* panel = find(&w, "workModePanel");
        if (assistive) {
            QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(traditional);
            QCOMPARE(radio->text(QAccessible::Name), QStringLiteral("Tipo Tradicional ( Chance única )"));
            // The toggle action checks the radio button the same way a click would, so the panel
            // opens.
            radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        } else {
            auto* doubleRadio = find<QRadioButton>(&w, "doubleChance");
            w.activateWindow();
            // The window must be active for the key press and the focus checks to reach its
            // controls.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            doubleRadio->click();
            doubleRadio->setFocus();
            // Listening starts only now, so the announcements checked are the ones made by the key
            // press.
            test::HeardEvents heard;
            // Up from the double chance checks the traditional chance, which opens the panel.
            QTest::keyClick(doubleRadio, Qt::Key_Up);
            // The panel covers the chances: the operator is taken into it and told what it asks.
            auto* first = find<QRadioButton>(&w, "singleChanceMode");
            QTRY_COMPARE(QApplication::focusWidget(), first);
            QCOMPARE(heard.descriptionsOf(first), QStringList{QStringLiteral("DEFINIÇÃO DE TRABALHO DO USO DOS TIPOS")});
            // Each choice is heard in a sentence; F1 on it tells the whole text the panel shows.
            for (const char* name : {"singleChanceMode", "multiChanceMode"}) {
                auto* choice = find<QRadioButton>(&w, name);
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(choice);
                // Each choice's accessible name is kept to at most 15 words. The failure prints
                // the name that was too long.
                QVERIFY2(i->text(QAccessible::Name).split(QLatin1Char(' ')).size() <= 15, qPrintable(i->text(QAccessible::Name)));
                QCOMPARE(i->text(QAccessible::Description), QStringLiteral("F1: explicação completa"));
            }
            QCOMPARE(QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name),
                     QStringLiteral("Somente Chance Única (modelo tradicional), até 150.000 cartelas"));
            heard.clear();
            // F1 announces the label's full text, with whitespace collapsed, on the same control.
            QTest::keyClick(first, Qt::Key_F1);
            QCOMPARE(heard.descriptionsOf(first), QStringList{find<QLabel>(&w, "singleChanceModeText")->text().simplified()});
            QVERIFY(heard.descriptionsOf(first).first().contains(QStringLiteral("150.000 Disponível")));
        }
        QVERIFY(traditional->isChecked());
        // Either path records chance 1 as the chosen type and leaves the panel open.
        QCOMPARE(m_bankState->chosenChance, 1);
        QVERIFY(panel->isVisible());
    }

    // On opening, the figures the window shows are told: prepared, prizes, double, triple.
    void openingFiguresTold()
    {
        App app;
        QVERIFY(generateBank(app.db(), 20, 100, 60, 30));
        test::HeardEvents heard;
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Told in this window, whichever of its controls the keyboard is on.
        const auto told = [&heard, &w] {
            QStringList words;
            for (const auto& h : heard.all())
                if (auto* c = qobject_cast<QWidget*>(h.announcedFor.data()); h.type == QAccessible::ObjectShow && c && c->window() == &w)
                    words << h.name;
            return words;
        };
        // The prepared total and prize count are read from the window itself, so the expected
        // sentence matches whatever the bank holds.
        const QString prepared = find<QLabel>(&w, "preparedTotal")->text();
        const QString prizes = find<QLabel>(&w, "prizeCount")->text();
        QVERIFY(!prepared.isEmpty() && !prizes.isEmpty());
        // QTRY lets the opening announcement arrive through the event loop after the window is
        // shown.
        QTRY_COMPARE(told(), QStringList{QStringLiteral("Cartelas Preparadas para esse Bingo: %1. Nº de Prêmios: %2. "
                                                        "Tipo Chance Dupla: 60. Tipo Chance Tripla: 30")
                                             .arg(prepared, prizes)});
    }

    // The work-mode and deletion panels hide what lies under them whole, and it is disabled
    // while they show (the keyboard cannot reach it); it comes back as it was.
    void panelsOverTheBankCoverWhatTheyDisable_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("work mode") << QStringLiteral("workModePanel");
        QTest::newRow("deletion") << QStringLiteral("deletePanel");
    }

    void panelsOverTheBankCoverWhatTheyDisable()
    {
        QFETCH(QString, panel);
        App app;
        QVERIFY(generateBank(app.db(), 20, 100, 60, 30));
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        // These controls lie under both panels. All of them start enabled.
        const QStringList under{"generateQuantity", "generateButton", "deleteAllButton", "recreateButton", "prepareQuantity", "prepareButton", "releaseButton"};
        for (const QString& c : under)
            QVERIFY2(find(&w, c.toLatin1())->isEnabled(), qPrintable(c));
        QWidget* p = find(&w, panel.toLatin1());
        // Each panel is opened the way the window offers: the traditional chance opens the
        // work-mode panel, and the chance-2 menu entry opens the deletion panel.
        if (panel == QLatin1String("workModePanel"))
            click(&w, "singleChance");
        else
            find<QAction>(&w, "deleteChance2Action")->trigger();
        QVERIFY(p->isVisible());
        // No control may be partly covered by the panel, and none that it covers may still be
        // enabled.
        QCOMPARE(controlsCutBy(p), QList<QWidget*>());
        QCOMPARE(enabledControlsUnder(p), QList<QWidget*>());
        for (const QString& c : under)
            QVERIFY2(!find(&w, c.toLatin1())->isEnabled(), qPrintable(c));
        // Closing the panel by its own button must re-enable every control that showing it
        // disabled.
        if (panel == QLatin1String("workModePanel"))
            find<ImageButton>(&w, "workModeClose")->clicked();
        else
            click(&w, "cancelDeleteButton");
        QVERIFY(!p->isVisible());
        for (const QString& c : under)
            QVERIFY2(find(&w, c.toLatin1())->isEnabled(), qPrintable(c));
    }

    void deletions()
    {
        App app;
        QVERIFY(generateBank(app.db(), 20, 100, 60, 30));
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(text(&w, "doubleChanceCount"), QStringLiteral("60"));

        // Chance 2 through its popup entry; No first, then Yes.
        find<QAction>(&w, "deleteChance2Action")->trigger();
        QVERIFY(find(&w, "deletePanel")->isVisible());
        QCOMPARE(text(&w, "deleteTitle"), QStringLiteral("APAGANDO CARTELAS BASE (Chance 2)"));
        // Answering No cancels the deletion but keeps the panel open, and all 60 chance-2 grids
        // remain.
        d.answers = {No};
        click(&w, "confirmDeleteButton");
        QCOMPARE(d.lastText(), QStringLiteral("Processo Cancelado!"));
        QVERIFY(find(&w, "deletePanel")->isVisible());
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1C2>0")), 60);
        // Answering Yes clears only the chance-2 grids, so the 30 chance-3 grids stay. The count
        // is shown padded to three digits as "000", and the panel closes.
        d.answers = {Yes};
        click(&w, "confirmDeleteButton");
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1C2>0")), 0);
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1C3>0")), 30);
        QCOMPARE(text(&w, "doubleChanceCount"), QStringLiteral("000"));
        QVERIFY(!find(&w, "deletePanel")->isVisible());
        QVERIFY(d.lastText().startsWith(QStringLiteral("Processo concluído com sucesso.")));

        // Chance 1 only points to the other ways.
        find<QAction>(&w, "deleteChance1Action")->trigger();
        d.answers = {Yes};
        click(&w, "confirmDeleteButton");
        QVERIFY(d.lastText().startsWith(QStringLiteral("Para apagar Cartelas Base, Tipo Chance 1")));
        QCOMPARE(rows(app.db(), Cards), 100);

        // Delete all follows the same confirmation: No keeps the 100 cards, and Yes removes every
        // row.
        d.answers = {No};
        click(&w, "deleteAllButton");
        QCOMPARE(d.lastText(), QStringLiteral("Exclusão cancelada"));
        QCOMPARE(rows(app.db(), Cards), 100);
        d.answers = {Yes};
        click(&w, "deleteAllButton");
        QCOMPARE(rows(app.db(), Cards), 0);
        QCOMPARE(text(&w, "bankBalance"), QStringLiteral("0"));
        // The balance falls to 0, but the traditional count still shows 100 until the window is
        // opened again.
        QCOMPARE(text(&w, "singleChanceCount"), QStringLiteral("100"));  // until the window opens again
        QCOMPARE(d.lastText(), QStringLiteral("Todas as cartelas foram excluídas com sucesso!"));
    }

    void preparationAndRelease()
    {
        App app;
        QVERIFY(generateBank(app.db(), 20, 100));
        // The bingo is set up with 5 prizes, no prepared cards and an inactive situation.
        // refresh() then reloads the record so the window opens with these values.
        app.db().exec(QStringLiteral("UPDATE identifica SET Total_premio=?, Total_cart=?, Situacao='Inativo'"),
                      {storedCount(5), storedCount(0)});
        app.session.bingoRecord->refresh();
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(text(&w, "prizeCount"), QStringLiteral("5"));

        // A negative quantity is refused as if none had been given, and no card is marked.
        type(&w, "prepareQuantity", QStringLiteral("-5"));
        click(&w, "prepareButton");
        QCOMPARE(d.lastText(), QStringLiteral("Favor, informe uma quantidade de cartelas a ser preparada."));
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab=1")), 0);

        // Preparing 40 marks cards 1 to 40 with Codigo_cab=1 and no others. It also sets the
        // situation to "Bingo Ativo", empties the field and stores 40 in Total_cart.
        type(&w, "prepareQuantity", QStringLiteral("40"));
        click(&w, "prepareButton");
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab=1 AND Cartela<=40")), 40);
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab=1")), 40);
        QCOMPARE(text(&w, "preparedTotal"), QStringLiteral("40"));
        QCOMPARE(text(&w, "alreadyPrepared"), QStringLiteral("40"));
        QCOMPARE(text(&w, "situation"), QStringLiteral("Bingo Ativo"));
        QCOMPARE(text(&w, "prepareQuantity"), QString());
        QCOMPARE(app.session.bingoRecord->text(QStringLiteral("Total_cart")), storedCount(40));

        // With 100 cards and 40 prepared, 61 is more than the 60 left, so the request is refused
        // and the count stays at 40.
        type(&w, "prepareQuantity", QStringLiteral("61"));
        click(&w, "prepareButton");
        QVERIFY(d.lastText().startsWith(QStringLiteral("Você informou uma quantidade superior")));
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab=1")), 40);

        // Release asks first: No keeps the 40 prepared, and Yes clears Codigo_cab on every card
        // and sets the situation back to "Inativo".
        d.answers = {No};
        click(&w, "releaseButton");
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab=1")), 40);
        d.answers = {Yes};
        click(&w, "releaseButton");
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("Codigo_cab IS NOT NULL")), 0);
        QCOMPARE(text(&w, "preparedTotal"), QStringLiteral("0"));
        QCOMPARE(text(&w, "situation"), QStringLiteral("Inativo"));

        // The window's close hands the prepared total to the main window.
        app.session.preparedTotal = QStringLiteral("stale");
        w.close();
        QCOMPARE(app.session.preparedTotal, QStringLiteral("0"));
    }

    void recreationForcesBackupAndEndsProgram()
    {
        App app;
        // A 30-card bank is used, and its snapshot is kept so the test can tell whether the
        // recreation changed it.
        QVERIFY(generateBank(app.db(), 20, 30));
        const QStringList old = snapshot(app.db());
        g_backupsShown = 0;
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        ScriptedDialogs& d = app.services.dialogs;

        click(&w, "recreateButton");
        QVERIFY(find(&w, "recreatePanel")->isVisible());
        QVERIFY(find<QTextBrowser>(&w, "recreateRules")->toPlainText().contains(QStringLiteral("IMPORTANTE LER AS REGRAS")));
        // The recreation limit equals the bank balance, which is 30 here.
        QCOMPARE(text(&w, "recreateLimit"), QStringLiteral("30"));
        // A backup before any recreation is refused, because there is no new base to save yet.
        click(&w, "backupButton");
        QVERIFY(d.lastText().startsWith(QStringLiteral("Não detectamos Nova Base Recriada")));

        // Answering No to the start leaves every grid exactly as it was.
        d.answers = {No};
        click(&w, "startRecreationButton");
        QCOMPARE(d.lastText(), QStringLiteral("Processo Cancelado!"));
        QCOMPARE(snapshot(app.db()), old);

        // Answering Yes renumbers all 30 cards with grids for all three chances. It also writes
        // tmp/bingo.txt in the app folder and leaves the gauge at 30, with chance 3 shown as the
        // last one made.
        d.answers = {Yes};
        click(&w, "startRecreationButton");
        QVERIFY(d.lastText().startsWith(QStringLiteral("Processo Concluído com Sucesso.")));
        QCOMPARE(rows(app.db(), Cards, QStringLiteral("A1>0 AND A1C2>0 AND A1C3>0")), 30);
        QVERIFY(snapshot(app.db()) != old);
        QVERIFY(QFile::exists(app.folder.file(QStringLiteral("tmp/bingo.txt"))));
        QCOMPARE(text(&w, "recreatingChance"), QStringLiteral("Chance 3"));
        QCOMPARE(find<QProgressBar>(&w, "recreationGauge")->value(), 30);
        QCOMPARE(text(&w, "tripleChanceCount"), QStringLiteral("30"));
        // The new bank can be browsed: card 1, then its chance 2.
        const QList<int> card1 = {app.db().scalar("SELECT A1 FROM cartelas WHERE Cartela=1").toInt(),
                                  app.db().scalar("SELECT A1C2 FROM cartelas WHERE Cartela=1").toInt()};
        // The card number is shown with six digits.
        QCOMPARE(text(&w, "cardNumber"), QStringLiteral("000001"));
        QCOMPARE(text(&w, "grid20Number1").toInt(), card1[0]);
        // Index 1 is chance 2. chooseAnalysedChance is called directly after the index change, and
        // the grid then shows the chance-2 number.
        find<QComboBox>(&w, "analysedChance")->setCurrentIndex(1);
        w.chooseAnalysedChance();
        QCOMPARE(text(&w, "grid20Number1").toInt(), card1[1]);

        // Leaving the panel without a backup forces one, then ends the program.
        w.closeRecreatePanel();
        QCOMPARE(g_backupsShown, 1);
        QVERIFY(d.texts().contains(QStringLiteral(
            "Você Precisa fazer um Backup dessa Nova Base Criada, de preferência em um Pen-Drive...pois caso você tenha "
            "problemas em seu HD, e o bingo esteja em Andamento, terá que restaurar com essa Base que nao é a Padrão do "
            "Programa, para dá continuidade!")));
        QVERIFY(!app.form.isVisible());
        QVERIFY(!w.isVisible());
    }

    void backupThenF12Restores()
    {
        App app;
        QVERIFY(generateBank(app.db(), 20, 30));
        const QStringList old = snapshot(app.db());
        g_backupsShown = 0;
        GeneratePrintWindow w(app.session, &app.form, {}, bank());
        w.show();
        ScriptedDialogs& d = app.services.dialogs;

        click(&w, "recreateButton");
        // The recreation is run with Yes, and its snapshot is kept so the test can compare it
        // against the restore.
        d.answers = {Yes};
        click(&w, "startRecreationButton");
        const QStringList recreated = snapshot(app.db());
        QVERIFY(recreated != old);
        // Backing up after the recreation opens the backup window once. Closing the panel
        // afterwards leaves the form visible.
        click(&w, "backupButton");
        QCOMPARE(g_backupsShown, 1);
        w.closeRecreatePanel();  // backed up: the panel only closes
        QVERIFY(!find(&w, "recreatePanel")->isVisible());
        QVERIFY(app.form.isVisible());

        // F12 with cards in the bank and the panel closed does nothing.
        const int shown = d.shown.size();
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(d.shown.size(), shown);

        // F12 acts once the recreation panel is open. Answering No cancels it, and the recreated
        // bank stays as it was.
        click(&w, "recreateButton");
        d.answers = {No};
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(d.lastText(), QStringLiteral("Processo Cancelado!"));
        QCOMPARE(snapshot(app.db()), recreated);

        // Answering Yes brings back the snapshot taken before the recreation and ends the program
        // by hiding the form.
        d.answers = {Yes};
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(d.lastText(),
                 QStringLiteral("Base anterior restaurada...o programa será ENCERRADO para que você reabra e testar se ficou OK!"));
        QVERIFY(!app.form.isVisible());
        QCOMPARE(snapshot(app.db()), old);
    }
};

QTEST_MAIN(TestGeneratePrintWindow)
#include "tst_generateprintwindow.moc"
