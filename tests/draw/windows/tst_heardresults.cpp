// What an operator who cannot see the screen hears of a game: each result told on the control
// in use, with no other control claiming the focus; the boards, the ranking rows and the
// single-card check saying in words what their colours show.

#include "drawapp.h"
#include "app/windows/windowregistry.h"
#include "draw/cardcheck.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/verificationwindow.h"
#include "heardevents.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace orb;
using namespace orb::draw;
using orb::test::leadingCard;
using orb::test::onModal;
using namespace orb::platform;
using namespace orb::app;

namespace {

using test::find;
using App = test::DrawApp;

// Message boxes that run `onBox` while the next one is open, as the event loop of a real box
// would run the window's timers.
struct BoxDialogs : ScriptedDialogs {
    std::function<void()> onBox;
    int ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton) override
    {
        if (onBox)
            std::exchange(onBox, {})();
        return ScriptedDialogs::ask(title, text, icon, buttons, defaultButton);
    }
};

void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A modal window comes to the front as a window manager brings it.
void activateModal(QWidget* w)
{
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w);
}

std::unique_ptr<DrawWindow> openDraw(App& app)
{
    std::unique_ptr<DrawWindow> w(static_cast<DrawWindow*>(createWindow(QStringLiteral("DrawWindow"), app.session, &app.form)));
    activate(w.get());
    return w;
}

// One ball by the keyboard on the knob; the animation's steps by hand.
void drawBall(DrawWindow* w)
{
    find<widgets::ImageButton>(w, "drawButton")->setFocus();
    QTest::keyClick(find<widgets::ImageButton>(w, "drawButton"), Qt::Key_Space);
    for (int i = 0; i < 6 && find<QTimer>(w, "fallTimer")->isActive(); ++i)
        w->stepFall();
}

void takeBack(App& app, DrawWindow* w, int row)
{
    find<QPushButton>(w, "takeBackButton")->setFocus();
    find<QListWidget>(w, "drawnBalls")->setCurrentRow(row);
    app.services.dialogs.answers = {Yes};
    QTest::keyClick(find<QPushButton>(w, "takeBackButton"), Qt::Key_Space);
}

// The verification running on chance 1, all cards competing.
std::unique_ptr<VerificationWindow> openVerification(App& app)
{
    std::unique_ptr<VerificationWindow> w(static_cast<VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
    activate(w.get());
    find<QRadioButton>(w.get(), "singleChance")->click();
    find<QRadioButton>(w.get(), "allCards")->click();
    app.services.dialogs.answers = {Yes};
    find<QPushButton>(w.get(), "startButton")->click();
    return w;
}

// A number typed into "Pedra" and Enter, as the operator does.
void typeNumber(VerificationWindow* w, int n)
{
    find<QLineEdit>(w, "numberEdit")->setFocus();
    QTest::keyClicks(find<QLineEdit>(w, "numberEdit"), QString::number(n));
    QTest::keyClick(find<QLineEdit>(w, "numberEdit"), Qt::Key_Return);
}

// The numbers of card `card` on chance 1, as the check reads them.
QList<int> cardNumbers(VerificationWindow* v, int card)
{
    Verification* verification = v->verification();
    const CardCheck c = checkCard(verification->database(), verification->tableFile(), 20, card, 1, verification->view().board);
    return QList<int>(c.numbers.begin(), c.numbers.begin() + c.n);
}

QString spokenName(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

class TestHeardResults : public QObject {
    Q_OBJECT

    // The seed the tests hand the system's generator: the README's test vector, 00 01 … 1f.
    static QByteArray vectorSeed()
    {
        QByteArray s;
        for (int i = 0; i < 32; ++i)
            s += char(i);
        return s;
    }

private slots:
    void initTestCase() { registerDrawWindows(); }

    // Each action's result is told for the control the keyboard is on; the same words again
    // are told again; nothing else claims the focus.
    void heardOnTheFocusedControl_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("heard");
        // The draw's balls come from the night's rule: with the README's test vector as the seed
        // they are 70, then 12; with its last byte 0x83, the first ball taken back comes out
        // again as the second (62).
        QTest::newRow("knob draws a ball") << "draw" << QStringList{"Pedra sorteada: 12. Pedras sorteadas: 2"};
        QTest::newRow("Voltar Pedra takes one back") << "takeBack" << QStringList{"Pedra retirada: 12. Pedras sorteadas: 1"};
        QTest::newRow("Voltar Pedra names the ball chosen, not the newest")
            << "takeBackOlder" << QStringList{"Pedra retirada: 70. Pedras sorteadas: 1"};
        QTest::newRow("the same ball twice is told twice")
            << "sameTwice" << QStringList{"Pedra sorteada: 62. Pedras sorteadas: 1", "Pedra sorteada: 62. Pedras sorteadas: 1"};
        QTest::newRow("a number typed in the verification")
            << "verification" << QStringList{"Pedra 05. Nº de pontos: 1. Nº de Cartelas com essa Pontuação: %1. Nº de Pedras Já Chamadas: 1"};
        QTest::newRow("the verification's winner")
            << "winner"
            << QStringList{"Pedra %2. Nº de pontos: 20. Nº de Cartelas com essa Pontuação: 1. Nº de Pedras Já Chamadas: 20. "
                           "JÁ EXISTE GANHADOR..."};
        QTest::newRow("Excluir Pedra says the typed number in two digits")
            << "takeBackTyped"
            << QStringList{"Pedra retirada: 06. Nº de pontos: 1. Nº de Cartelas com essa Pontuação: %1. Nº de Pedras Já Chamadas: 1"};
        QTest::newRow("Esc takes back where the operator is, in Pedra")
            << "takeBackEsc"
            << QStringList{"Pedra retirada: 06. Nº de pontos: 1. Nº de Cartelas com essa Pontuação: %1. Nº de Pedras Já Chamadas: 1"};
        QTest::newRow("the single-card check opens") << "check" << QStringList{"Cartela Nº: 000001. Pedras que faltam: 17"};
    }

    void heardOnTheFocusedControl()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, heard);
        App app;
        std::optional<test::HeardEvents> events;
        QWidget* focused = nullptr;
        std::unique_ptr<DrawWindow> draw;
        std::unique_ptr<VerificationWindow> verification;

        const bool inTheDraw = QStringList{"draw", "takeBack", "takeBackOlder", "sameTwice"}.contains(action);
        if (inTheDraw) {
            QByteArray seed = vectorSeed();
            if (action == QLatin1String("sameTwice"))
                seed[31] = char(0x83);
            app.services.random.secrets = {seed};
            draw = openDraw(app);
            if (action == QLatin1String("sameTwice")) {
                events.emplace();
                drawBall(draw.get());
                // Taken back with the mouse: the keyboard stays on the knob.
                app.services.dialogs.answers = {Yes};
                find<QPushButton>(draw.get(), "takeBackButton")->click();
                QCOMPARE(find<QListWidget>(draw.get(), "drawnBalls")->count(), 0);
            } else {
                drawBall(draw.get());
                events.emplace();
            }
            drawBall(draw.get());
            QCOMPARE(find<QLabel>(draw.get(), "lastBall")->text(), action == QLatin1String("sameTwice") ? QStringLiteral("62") : QStringLiteral("12"));
            focused = find<widgets::ImageButton>(draw.get(), "drawButton");
            if (action.startsWith(QLatin1String("takeBack"))) {
                events->clear();
                // The older ball chosen, the newest still on the knob's display.
                takeBack(app, draw.get(), action == QLatin1String("takeBackOlder") ? 0 : 1);
                QCOMPARE(find<QListWidget>(draw.get(), "drawnBalls")->count(), 1);
                focused = find<QPushButton>(draw.get(), "takeBackButton");
            }
        } else {
            verification = openVerification(app);
            if (action == QLatin1String("verification")) {
                events.emplace();
                typeNumber(verification.get(), 5);
                heard[0] = heard[0].arg(verification->verification()->figures().highestCount);
                QVERIFY(verification->verification()->figures().highestCount > 0);
            } else if (action == QLatin1String("takeBackTyped") || action == QLatin1String("takeBackEsc")) {
                typeNumber(verification.get(), 5);
                typeNumber(verification.get(), 6);
                events.emplace();
                app.services.dialogs.answers = {Yes};
                if (action == QLatin1String("takeBackTyped")) {
                    find<QLineEdit>(verification.get(), "numberEdit")->setText(QStringLiteral("6"));
                    find<QPushButton>(verification.get(), "takeBackButton")->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(find<QPushButton>(verification.get(), "takeBackButton"), Qt::Key_Space);
                } else {
                    find<QLineEdit>(verification.get(), "numberEdit")->setFocus(Qt::TabFocusReason);
                    find<QLineEdit>(verification.get(), "numberEdit")->clear();
                    QTest::keyClicks(find<QLineEdit>(verification.get(), "numberEdit"), QStringLiteral("6"));
                    QTest::keyClick(find<QLineEdit>(verification.get(), "numberEdit"), Qt::Key_Escape);
                }
                QCOMPARE(verification->verification()->view().calledCount, QStringLiteral("1"));
                heard[0] = heard[0].arg(verification->verification()->figures().highestCount);
                if (action == QLatin1String("takeBackTyped")) {
                    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QPushButton>(verification.get(), "takeBackButton")));
                    QCOMPARE(events->descriptionsOf(find<QPushButton>(verification.get(), "takeBackButton")), heard);
                    QCOMPARE(events->focusClaimedBesides(find<QPushButton>(verification.get(), "takeBackButton")), QStringList());
                    app.services.dialogs.answers = {Yes};
                    verification->close();
                    return;
                }
            } else if (action == QLatin1String("winner")) {
                const QList<int> card = cardNumbers(verification.get(), 1);
                for (int i = 0; i < card.size() - 1; ++i)
                    typeNumber(verification.get(), card[i]);
                events.emplace();
                typeNumber(verification.get(), card.last());
                heard[0] = heard[0].arg(two(card.last()));
                heard[0] = heard[0].replace(QStringLiteral("Pontuação: 1."),
                                            QStringLiteral("Pontuação: %1.").arg(verification->verification()->figures().highestCount));
            } else {
                // Three numbers of card 1: it leads the ranking, 17 numbers short.
                const QList<int> card = cardNumbers(verification.get(), 1);
                for (int i = 0; i < 3; ++i)
                    typeNumber(verification.get(), card[i]);
                QCOMPARE(leadingCard(verification.get()), 1);
                events.emplace();
                bool ran = false;
                QStringList told, others;
                onModal<CardCheckWindow>(ran, [&](CardCheckWindow* c) {
                    activateModal(c);
                    QCOMPARE(QApplication::focusWidget(), c->numbersGrid());
                    // The window opens on the numbers: they say the card as they get the focus.
                    told = QStringList{QAccessible::queryAccessibleInterface(c->numbersGrid())->text(QAccessible::Description)};
                    others = events->focusClaimedBesides(c->numbersGrid());
                });
                find<widgets::ImageButton>(verification.get(), "cardCheckButton")->clicked();
                QVERIFY(ran);
                QCOMPARE(told, heard);
                QCOMPARE(others, QStringList());
                return;
            }
            focused = find<QLineEdit>(verification.get(), "numberEdit");
        }
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(events->descriptionsOf(focused), heard);
        QCOMPARE(events->focusClaimedBesides(focused), QStringList());
        if (draw) {
            app.services.dialogs.answers = {Yes};
            find<QPushButton>(draw.get(), "zeroButton")->click();
        }
    }

    // A ball that lands while a box is open is told once the box is closed, not over it.
    void nothingToldOverABox()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        BoxDialogs boxes;
        Dialogs* const previous = services().dialogs;
        services().dialogs = &boxes;
        test::HeardEvents events;
        QStringList toldWhileOpen{"(box never opened)"};
        boxes.onBox = [&] {
            for (int i = 0; i < 6 && find<QTimer>(w.get(), "fallTimer")->isActive(); ++i)
                w->stepFall();
            toldWhileOpen = events.descriptionsOf(find<widgets::ImageButton>(w.get(), "drawButton"));
        };
        find<widgets::ImageButton>(w.get(), "drawButton")->setFocus();
        QTest::keyClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::Key_Space);
        // A second press while the ball falls: "Calma!!!" opens, and the ball lands under it.
        QTest::keyClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::Key_Space);
        services().dialogs = previous;
        QCOMPARE(boxes.lastText(), QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
        QCOMPARE(find<QLabel>(w.get(), "lastBall")->text(), QStringLiteral("70"));
        QCOMPARE(toldWhileOpen, QStringList());
        QCOMPARE(events.descriptionsOf(find<widgets::ImageButton>(w.get(), "drawButton")), QStringList{"Pedra sorteada: 70. Pedras sorteadas: 1"});
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // The lucky-card spin: its opening box says what it is in a sentence, the explanation
    // behind its details; the card it stops on and whether it was paid are told where the
    // operator pressed "S O R T E A R".
    void luckySpinTold_data()
    {
        // The card comes from the night's rule: every card is paid, or none is.
        QTest::addColumn<bool>("allPaid");
        QTest::addColumn<QString>("paidWord");
        QTest::newRow("a paid card") << true << "Sim";
        QTest::newRow("a card not paid") << false << "Não";
    }
    void luckySpinTold()
    {
        QFETCH(bool, allPaid);
        QFETCH(QString, paidWord);
        App app;
        if (allPaid)
            app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim'"));
        auto w = openDraw(app);
        find<QPushButton>(w.get(), "luckyPanelButton")->setFocus();
        QTest::keyClick(find<QPushButton>(w.get(), "luckyPanelButton"), Qt::Key_Space);
        const ScriptedDialogs::Shown box = app.services.dialogs.shown.last();
        QCOMPARE(box.text, QStringLiteral("Giro da Sorte: sorteia o número de uma cartela comprada para um prêmio extra."));
        QVERIFY(box.text.split(QLatin1Char(' ')).size() <= 25);
        QVERIFY2(box.details.contains(QStringLiteral("PRÊMIO EXTRA DO GIRO DA SORTE")), qPrintable(box.details));
        QCOMPARE(spokenName(find<QFrame>(w.get(), "luckyPanel")), QStringLiteral("Giro da Sorte"));
        QPushButton* spin = find<QPushButton>(w.get(), "spinButton");
        test::HeardEvents events;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Space);
        for (int i = 0; i < 50 && find<QTimer>(w.get(), "spinTimer")->isActive(); ++i)
            w->stepSpin();
        QVERIFY(!find<QTimer>(w.get(), "spinTimer")->isActive());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(spin));
        const int card = find<QLabel>(w.get(), "luckyCard")->text().toInt();
        QVERIFY2(card > 0, qPrintable(find<QLabel>(w.get(), "luckyCard")->text()));
        const QString heard = QStringLiteral("Cartela sorteada no giro: %1. Pago: %2")
                                  .arg(card, 6, 10, QLatin1Char('0')).arg(paidWord);
        QCOMPARE(events.descriptionsOf(spin), QStringList{heard});
        QCOMPARE(events.focusClaimedBesides(spin), QStringList());
        w->close();
    }

    // "Zerar Sorteio" says the count is back to nothing, on the button pressed.
    void zeroingTold()
    {
        App app;
        app.services.random.script = {0, 3};
        auto w = openDraw(app);
        drawBall(w.get());
        drawBall(w.get());
        find<QPushButton>(w.get(), "zeroButton")->setFocus();
        test::HeardEvents events;
        app.services.dialogs.answers = {Yes};
        QTest::keyClick(find<QPushButton>(w.get(), "zeroButton"), Qt::Key_Space);
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 0);
        QCOMPARE(events.descriptionsOf(find<QPushButton>(w.get(), "zeroButton")), QStringList{"Pedras sorteadas: 00"});
        // Not zeroed when the operator says no: nothing told.
        drawBall(w.get());
        find<QPushButton>(w.get(), "zeroButton")->setFocus();
        events.clear();
        app.services.dialogs.answers = {No};
        QTest::keyClick(find<QPushButton>(w.get(), "zeroButton"), Qt::Key_Space);
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 1);
        QCOMPARE(events.descriptionsOf(find<QPushButton>(w.get(), "zeroButton")), QStringList());
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // With the draw linked to the verification, its winner banner names the winning cards by
    // their numbers, as the ranking does, and says nothing of their buyers.
    void drawBannerNamesTheWinner()
    {
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Identifica='Ana'"));
        auto w = openDraw(app);
        QTimer::singleShot(0, [] {
            auto* v = qobject_cast<VerificationWindow*>(QApplication::activeModalWidget());
            QVERIFY(v);
            QTimer::singleShot(2000, v, &QDialog::reject);
            find<QRadioButton>(v, "allCards")->click();
            find<QRadioButton>(v, "singleChance")->click();
        });
        find<QCheckBox>(w.get(), "linkBox")->click();
        QVERIFY(w->verification());
        Verification* verification = w->verification()->verification();
        QCOMPARE(find<QLabel>(w.get(), "winnerBanner")->text(), QStringLiteral("Já Há Ganhador..."));
        // The balls come from the night's rule: the knob turns until a card is full.
        for (int i = 0; i < 75 && verification->view().scoreHeading != QStringLiteral("JÁ EXISTE GANHADOR..."); ++i)
            drawBall(w.get());
        QCOMPARE(verification->view().scoreHeading, QStringLiteral("JÁ EXISTE GANHADOR..."));
        QVERIFY(find<QLabel>(w.get(), "winnerBanner")->isVisible());
        const QString banner = find<QLabel>(w.get(), "winnerBanner")->text();
        QVERIFY2(banner.startsWith(QStringLiteral("Já Há Ganhador: Cartela")), qPrintable(banner));
        const std::vector<int> leaders = verification->engine().leaders();
        QVERIFY(!leaders.empty());
        for (int i : leaders)
            QVERIFY2(banner.contains(QStringLiteral("%1").arg(verification->engine().card(i), 6, 10, QLatin1Char('0'))),
                     qPrintable(banner));
        QVERIFY(!banner.contains(QStringLiteral("Ana")));
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        find<QCheckBox>(w.get(), "linkBox")->click();
        w->close();
    }

    // In the verification Esc takes a number back: the window says so the first time it
    // opens, on the field, and not at each later opening.
    void escapeMeaningToldOnce()
    {
        App app;
        test::HeardEvents events;
        auto v = openVerification(app);
        const QStringList hint{QStringLiteral("Nesta janela, Esc retira a pedra digitada; Alt+F4 fecha a janela.")};
        QTRY_COMPARE(events.descriptionsOf(find<QLineEdit>(v.get(), "numberEdit")), hint);
        v->hide();
        activate(v.get());
        QTest::qWait(50);
        QCOMPARE(events.descriptionsOf(find<QLineEdit>(v.get(), "numberEdit")), hint);
        app.services.dialogs.answers = {Yes};
        v->close();
    }

    // The single-card check: its numbers are reached from the keyboard, arrows inside and Tab
    // out and back, and each says its number and "sorteada" exactly when it was called.
    void cardCheckHeardWhole()
    {
        App app;
        auto v = openVerification(app);
        const QList<int> card = cardNumbers(v.get(), 1);
        // Two of card 1's numbers: it leads the ranking, first of the cards that hold both.
        for (int n : {card[0], card[5]})
            typeNumber(v.get(), n);
        QCOMPARE(leadingCard(v.get()), 1);
        bool ran = false;
        onModal<CardCheckWindow>(ran, [&](CardCheckWindow* c) {
            activateModal(c);
            QTableView* grid = c->numbersGrid();
            QVERIFY(grid);
            QCOMPARE(QApplication::focusWidget(), grid);
            QAccessibleInterface* g = QAccessible::queryAccessibleInterface(grid);
            QCOMPARE(g->text(QAccessible::Description), QStringLiteral("Cartela Nº: 000001. Pedras que faltam: 18"));
            // No table interface: with one, a screen reader reads the whole row of five at each
            // move up or down. The cells still tell their place.
            QVERIFY(!g->tableInterface());
            const auto cellAt = [g](int row, int column) -> QAccessibleInterface* {
                for (int i = 0; i < g->childCount(); ++i)
                    if (QAccessibleInterface* c = g->child(i); c && c->tableCellInterface() && c->role() == QAccessible::Cell
                                                              && c->tableCellInterface()->rowIndex() == row
                                                              && c->tableCellInterface()->columnIndex() == column)
                        return c;
                return nullptr;
            };
            // Four numbers down each of the five columns, the labels filled down the columns.
            QVERIFY(cellAt(3, 4) && !cellAt(4, 0));
            QStringList spoken, expected;
            for (int i = 0; i < 20; ++i) {
                QAccessibleInterface* cell = cellAt(i % 4, i / 4);
                spoken << (cell ? cell->text(QAccessible::Name) : QStringLiteral("(none)"));
                const int n = find<QLabel>(c, qPrintable(QStringLiteral("number20_%1").arg(i + 1)))->text().toInt();
                QCOMPARE(n, card[i]);
                expected << (i == 0 || i == 5 ? two(n) + QStringLiteral(", sorteada") : two(n));
            }
            QCOMPARE(spoken, expected);

            // The arrows move inside the card and say where they are.
            test::HeardEvents events;
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(grid->currentIndex(), grid->model()->index(1, 1));
            QCOMPARE(QApplication::focusWidget(), grid);
            if (!qEnvironmentVariableIsEmpty("ORB_SHOT_CHECK_FOCUS"))
                c->grab().save(qEnvironmentVariable("ORB_SHOT_CHECK_FOCUS"));
            QAccessibleInterface* cell = cellAt(1, 1);
            QCOMPARE(cell->text(QAccessible::Name), two(card[5]) + QStringLiteral(", sorteada"));
            // Tab leaves the numbers for the chance box, and comes back; nothing else is
            // focused on the way, the box's own list least of all.
            events.clear();
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QComboBox>(c, "chanceBox")));
            QTest::keyClick(find<QComboBox>(c, "chanceBox"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), grid);
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QComboBox>(c, "chanceBox")));
            QStringList strangers;
            for (const auto& h : events.all())
                if (h.type == QAccessible::Focus && h.object != grid && h.object != find<QComboBox>(c, "chanceBox"))
                    strangers << QString::fromLatin1(h.object ? h.object->metaObject()->className() : "?") + QLatin1Char(' ') + h.name;
            QCOMPARE(strangers, QStringList());
        });
        find<widgets::ImageButton>(v.get(), "cardCheckButton")->clicked();
        QVERIFY(ran);
    }

    // A number of a board says whether it was called, as its colour shows it.
    void boardCellsSayCalled_data()
    {
        QTest::addColumn<bool>("display");
        QTest::newRow("verification") << false;
        QTest::newRow("public display") << true;
    }

    void boardCellsSayCalled()
    {
        QFETCH(bool, display);
        App app;
        auto v = openVerification(app);
        typeNumber(v.get(), 5);
        typeNumber(v.get(), 6);
        std::unique_ptr<PublicDisplayWindow> publicDisplay;
        QWidget* board = v.get();
        if (display) {
            publicDisplay.reset(new PublicDisplayWindow(v->round(), v.get()));
            publicDisplay->show();
            board = publicDisplay.get();
        }
        const auto cell = [board](int n) { return spokenName(find<QLabel>(board, qPrintable(QStringLiteral("ballNumber%1").arg(n)))); };
        QCOMPARE(cell(5), QStringLiteral("Pedra 05, sorteada"));
        QCOMPARE(cell(6), QStringLiteral("Pedra 06, sorteada por último"));
        QCOMPARE(cell(7), QStringLiteral("Pedra 07"));
        // Taken back, a number is no longer called.
        find<QLineEdit>(v.get(), "numberEdit")->setText(QStringLiteral("6"));
        app.services.dialogs.answers = {Yes};
        v->takeBackNumber();
        QCOMPARE(cell(6), QStringLiteral("Pedra 06"));
        QCOMPARE(cell(5), QStringLiteral("Pedra 05, sorteada por último"));
        if (display)
            publicDisplay->close();
        app.services.dialogs.answers = {Yes};
        v->close();
    }

    // A row of a ranking grid says its card and the points its list holds: one "ponto", more
    // "pontos"; the fewest-points list its own score, not the leaders'.
    void rankingRowSaysCardAndPoints_data()
    {
        QTest::addColumn<bool>("fewest");
        QTest::addColumn<int>("numbers");   // of card 1 typed; -N: numbers from 1 up until the fewest is N
        QTest::addColumn<QString>("points");
        QTest::newRow("MAIS PONTOS, one point") << false << 1 << "1 ponto";
        QTest::newRow("MAIS PONTOS, three points") << false << 3 << "3 pontos";
        QTest::newRow("MENOS PONTOS, one point, its own") << true << 3 << "1 ponto";
        QTest::newRow("MENOS PONTOS, two points, its own") << true << -2 << "2 pontos";
    }

    void rankingRowSaysCardAndPoints()
    {
        QFETCH(bool, fewest);
        QFETCH(int, numbers);
        QFETCH(QString, points);
        App app;
        auto v = openVerification(app);
        Verification* verification = v->verification();
        if (numbers > 0) {
            const QList<int> card = cardNumbers(v.get(), 1);
            for (int i = 0; i < numbers; ++i)
                typeNumber(v.get(), card[i]);
            QCOMPARE(leadingCard(v.get()), 1);
        } else {
            // One number more scores at most one more on each card: the first time the fewest
            // reaches N, it is N.
            for (int n = 1; n <= 75 && verification->figures().lowestScore < -numbers; ++n)
                typeNumber(v.get(), n);
            QCOMPARE(verification->figures().lowestScore, -numbers);
        }
        // The two lists' scores differ, or a list saying the other's would go unnoticed.
        if (fewest)
            QVERIFY(verification->figures().highestScore != verification->figures().lowestScore);
        QTableView* grid = fewest ? find<QTableView>(v.get(), "fewestPointsGrid") : find<QTableView>(v.get(), "mostPointsGrid");
        QAccessibleInterface* g = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(g && g->tableInterface());
        QVERIFY(grid->model()->rowCount() > 0);
        QAccessibleInterface* first = g->tableInterface()->cellAt(0, 0);
        QVERIFY(first);
        const QString shown = grid->model()->index(0, 0).data().toString();
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Cartela %1, %2").arg(shown, points));
        // The other cells say what they show.
        QAccessibleInterface* paid = g->tableInterface()->cellAt(0, 2);
        QCOMPARE(paid->text(QAccessible::Name), grid->model()->index(0, 2).data().toString());
        app.services.dialogs.answers = {Yes};
        v->close();
    }

    // Another chance chosen in the single-card check is told on the chance box, where the
    // operator is, with what the card still misses on it: one key, one announcement.
    void cardCheckChanceToldOnTheBox()
    {
        App app(20, 20, 10);
        auto v = openVerification(app);
        const QList<int> card = cardNumbers(v.get(), 1);
        for (int n : {card[0], card[5]})
            typeNumber(v.get(), n);
        QCOMPARE(leadingCard(v.get()), 1);
        bool ran = false;
        onModal<CardCheckWindow>(ran, [&](CardCheckWindow* c) {
            activateModal(c);
            QCOMPARE(find<QComboBox>(c, "chanceBox")->currentIndex(), 0);
            find<QComboBox>(c, "chanceBox")->setFocus(Qt::TabFocusReason);
            test::HeardEvents events;
            QTest::keyClick(find<QComboBox>(c, "chanceBox"), Qt::Key_Down);
            QCOMPARE(find<QComboBox>(c, "chanceBox")->currentIndex(), 1);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QComboBox>(c, "chanceBox")));
            QVERIFY(find<QLabel>(c, "missingCount")->isVisible());
            QCOMPARE(events.descriptionsOf(find<QComboBox>(c, "chanceBox")),
                     QStringList{QStringLiteral("Conferir em: CHANCE 2. Cartela Nº: 000001. Pedras que faltam: ")
                                 + find<QLabel>(c, "missingCount")->text()});
            QCOMPARE(events.descriptionsOf(c->numbersGrid()), QStringList());
        });
        find<widgets::ImageButton>(v.get(), "cardCheckButton")->clicked();
        QVERIFY(ran);
        app.services.dialogs.answers = {Yes};
        v->close();
    }
};

QTEST_MAIN(TestHeardResults)
#include "tst_heardresults.moc"
