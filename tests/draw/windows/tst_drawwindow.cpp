// The draw window as the operator drives it: the knob and the hand-stepped animation, the
// list and the count, take-back and zeroing, closing mid-draw, the link that opens the
// verification for its options, and the lucky-card spin on its full-window panel.

#include "drawapp.h"
#include "app/windows/windowregistry.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/verificationwindow.h"
#include "heardevents.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

namespace {

using test::find;

using App = test::DrawApp;

std::unique_ptr<DrawWindow> openDraw(App& app)
{
    std::unique_ptr<DrawWindow> w(static_cast<DrawWindow*>(createWindow(QStringLiteral("DrawWindow"), app.session, &app.form)));
    w->show();
    return w;
}

// One ball: the knob by keyboard, then the timer's steps by hand.
void drawBall(DrawWindow* w)
{
    find<widgets::ImageButton>(w, "drawButton")->setFocus();
    QTest::keyClick(find<widgets::ImageButton>(w, "drawButton"), Qt::Key_Space);
    for (int i = 0; i < 6 && find<QTimer>(w, "fallTimer")->isActive(); ++i)
        w->stepFall();
}

} // namespace

class TestDrawWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDrawWindows(); }

    // The seed the tests hand the system's generator: the README's test vector, 00 01 … 1f.
    static QByteArray vectorSeed()
    {
        QByteArray s;
        for (int i = 0; i < 32; ++i)
            s += char(i);
        return s;
    }

    void launchersEnabled()
    {
        App app;
        app.form.refreshLaunchers();
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "drawLauncher")->isEnabled());
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "validationLauncher")->isEnabled());
    }

    void drawTakeBackZeroClose()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ SORTEIO ]"));
        QCOMPARE(find<QLabel>(w.get(), "cardModel")->text(), QStringLiteral("75 x 20"));
        QCOMPARE(find<QLabel>(w.get(), "drawnCount")->text(), QStringLiteral("00"));
        QVERIFY(!find<QLabel>(w.get(), "lastBall")->isVisible());

        find<widgets::ImageButton>(w.get(), "drawButton")->setFocus();
        QTest::keyClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::Key_Return);
        QVERIFY(find<QTimer>(w.get(), "fallTimer")->isActive());
        QCOMPARE(find<QTimer>(w.get(), "fallTimer")->interval(), 300);
        QCOMPARE(find<QLabel>(w.get(), "drawnCount")->text(), QStringLiteral("1"));
        // A second press while the ball falls waits.
        QTest::mouseClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
        for (int i = 0; i < 5; ++i)
            w->stepFall();
        QVERIFY(!find<QTimer>(w.get(), "fallTimer")->isActive());
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 1);
        // The night's rule, with the README's test vector as the seed: 70, then 12.
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->item(0)->text(), QStringLiteral("     70"));
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->currentRow(), 0);
        QVERIFY(find<QLabel>(w.get(), "lastBall")->isVisible());
        QCOMPARE(find<QLabel>(w.get(), "lastBall")->text(), QStringLiteral("70"));
        QVERIFY(!find<QCheckBox>(w.get(), "linkBox")->isEnabled());

        drawBall(w.get());
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->item(1)->text(), QStringLiteral("     12"));

        // Closing with balls listed is refused.
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(d.shown.last().title, QStringLiteral("ORBALUME 5"));
        QVERIFY(d.lastText().startsWith(QStringLiteral("Você está com um Sorteio em Andamento e não poderá Sair.")));

        // Take back the first ball by selecting it.
        find<QListWidget>(w.get(), "drawnBalls")->setCurrentRow(0);
        d.answers = {Yes};
        find<QPushButton>(w.get(), "takeBackButton")->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja retirar a pedra sorteada?"));
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 1);
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->item(0)->text(), QStringLiteral("     12"));
        QCOMPARE(find<QLabel>(w.get(), "drawnCount")->text(), QStringLiteral("1"));

        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja zerar sorteio para começar um Novo?"));
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 0);
        QCOMPARE(find<QLabel>(w.get(), "drawnCount")->text(), QStringLiteral("00"));
        QVERIFY(find<QCheckBox>(w.get(), "linkBox")->isEnabled());
        w->close();
        QVERIFY(!w->isVisible());
    }

    // C shows once the night opens, in a read-only field the keyboard and a screen reader reach;
    // nothing shown holds S. The close asks first; after it the knob refuses.
    void commitmentAndClose()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().contains(QStringLiteral("a noite ainda não foi aberta")));
        test::HeardEvents heard;
        drawBall(w.get());
        // The round's first ball publishes its C: told once, the next ball tells nothing of it.
        drawBall(w.get());
        QTest::qWait(50);
        QCOMPARE(heard.descriptionsOf(find<QLineEdit>(w.get(), "commitment")), QStringList{QStringLiteral("Compromisso da rodada 1 publicado")});
        QCOMPARE(find<QLineEdit>(w.get(), "commitment")->text(),
                 QStringLiteral("Noite 1, rodada 1. Compromisso da rodada (C): efc03f5fa86bcd25345bdfe89a1fd9cfa8bd7f410c937094a483925be301fdc2"));
        QCOMPARE(find<QLineEdit>(w.get(), "commitment")->accessibleName(), QStringLiteral("Compromisso do sorteio"));
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->isReadOnly());
        QVERIFY(QAccessible::queryAccessibleInterface(find<QLineEdit>(w.get(), "commitment"))->state().readOnly);
        QVERIFY(!QAccessible::queryAccessibleInterface(find<QLineEdit>(w.get(), "commitment"))->state().editable);
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->focusPolicy() & Qt::TabFocus);
        const QString seed = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
        for (QWidget* child : w->findChildren<QWidget*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child);
            const QString spoken = a ? a->text(QAccessible::Name) + a->text(QAccessible::Description) + a->text(QAccessible::Value) : QString();
            QVERIFY2(!spoken.contains(seed, Qt::CaseInsensitive), qPrintable(child->objectName()));
        }

        d.answers = {No};
        find<QPushButton>(w.get(), "closeNightButton")->click();
        QVERIFY(d.lastText().startsWith(QStringLiteral("Encerrar a noite 1 do sorteio?")));
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 1, rodada 1. ")));
        d.answers = {Yes};
        find<QPushButton>(w.get(), "closeNightButton")->click();
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 1 encerrada.")));
        QTest::mouseClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::LeftButton);
        QVERIFY(!find<QTimer>(w.get(), "fallTimer")->isActive());
        QVERIFY(d.lastText().contains(QStringLiteral("noite do sorteio foi encerrada")));
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 2);
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        drawBall(w.get());
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 2, rodada 1. ")));
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // A record changed outside the program: the knob draws nothing and says which entry broke,
    // until the night is closed; the next night draws.
    void brokenRecordDrawsNothing()
    {
        App app;
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        drawBall(w.get());
        drawBall(w.get());
        Database& db = *app.session.eventDatabase;
        const int newest = db.scalar(QStringLiteral("SELECT max(SEQ) FROM Sorteio_Registro")).toInt();
        db.exec(QStringLiteral("DELETE FROM Sorteio_Registro WHERE SEQ=?"), {newest});
        // The event opened again.
        db.close();
        db.open();
        QTest::mouseClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::LeftButton);
        QVERIFY(!find<QTimer>(w.get(), "fallTimer")->isActive());
        QVERIFY2(d.lastText().startsWith(QStringLiteral("Falha na entrada %1 (pedra)").arg(newest)), qPrintable(d.lastText()));
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT max(SEQ) FROM Sorteio_Registro")).toInt(), newest - 1);
        d.answers = {Yes};
        find<QPushButton>(w.get(), "closeNightButton")->click();
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        drawBall(w.get());
        QCOMPARE(find<QListWidget>(w.get(), "drawnBalls")->count(), 1);
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 2, rodada 1. ")));
    }

    // The draw has the verification's board, read-only: one Tab stop after the list of drawn
    // balls, each landed ball called, the last landed the last called; a ball still falling
    // is not on it yet. The arrows walk it and each move is told.
    void boardOfTheDraw()
    {
        App app;
        auto w = openDraw(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto ball = [&](int row) { return find<QListWidget>(w.get(), "drawnBalls")->item(row)->text().trimmed().toInt(); };
        auto said = [&](int n) { return find<BoardGrid>(w.get(), "board")->number(n)->accessibleName(); };
        auto words = [](int n, const char* state) {
            return QStringLiteral("Pedra %1%2").arg(n, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(state));
        };
        drawBall(w.get());
        drawBall(w.get());
        const int first = ball(0), second = ball(1);
        QCOMPARE(said(first), words(first, ", sorteada"));
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        QCOMPARE(find<BoardGrid>(w.get(), "board")->number(second)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // Picked, still falling: not told before it lands.
        QTest::keyClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::Key_Return);
        w->stepFall();
        w->stepFall();
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        int called = 0;
        for (int n = 1; n <= 75; ++n)
            called += said(n).contains(QStringLiteral("sorteada"));
        QCOMPARE(called, 2);
        for (int i = 0; i < 4 && find<QTimer>(w.get(), "fallTimer")->isActive(); ++i)
            w->stepFall();
        const int third = ball(2);
        QCOMPARE(said(third), words(third, ", sorteada por último"));
        QCOMPARE(said(second), words(second, ", sorteada"));

        find<QListWidget>(w.get(), "drawnBalls")->setFocus();
        test::HeardEvents recorder;
        QTest::keyClick(find<QListWidget>(w.get(), "drawnBalls"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find<BoardGrid>(w.get(), "board"));
        QCOMPARE(find<BoardGrid>(w.get(), "board")->columns(), 25);
        // From 1, down the rows and along to the third ball.
        for (int i = 0; i < (third - 1) / 25; ++i)
            QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Down);
        for (int i = 0; i < (third - 1) % 25; ++i)
            QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Right);
        QTRY_COMPARE(find<BoardGrid>(w.get(), "board")->current(), third);
        QTRY_VERIFY(!recorder.all().isEmpty() && recorder.all().last().type == QAccessible::Focus);
        QCOMPARE(recorder.all().last().name, words(third, ", sorteada por último"));
        QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), find<QListWidget>(w.get(), "drawnBalls"));
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        QCOMPARE(said(third), words(third, ""));
    }

    void enlargement()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        find<QCheckBox>(w.get(), "enlargeBox")->click();
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Ao sortear um número, a partir de agora, irá aparecer em fonte bem Apliada... faça o Sorteio!"));
        drawBall(w.get());
        QVERIFY(find<QLabel>(w.get(), "enlargedBallPicture")->isVisible());
        QCOMPARE(find<QLabel>(w.get(), "enlargedBall")->text(), QStringLiteral("70"));
        QCOMPARE(find<QLabel>(w.get(), "enlargedBallPicture")->pos(), QPoint(357, 67));
        QCOMPARE(find<QPushButton>(w.get(), "enlargedOkButton")->pos(), QPoint(475, 295));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_AMPLIA"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_AMPLIA"));
        find<QPushButton>(w.get(), "enlargedOkButton")->click();
        QVERIFY(!find<QLabel>(w.get(), "enlargedBallPicture")->isVisible());
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // The link: the verification opens for its options and closes itself once they are
    // chosen; the knob starts it and every ball reaches it; its own number controls are off.
    void linkToVerification()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<VerificationWindow*>(QApplication::activeModalWidget());
            QVERIFY(v);
            QTimer::singleShot(2000, v, &QDialog::reject);
            QVERIFY(!find<QLineEdit>(v, "numberEdit")->isEnabled());
            QVERIFY(!find<QPushButton>(v, "startButton")->isEnabled());
            find<QRadioButton>(v, "allCards")->click();
            find<QRadioButton>(v, "singleChance")->click();
            chosen = !v->isVisible();
        });
        find<QCheckBox>(w.get(), "linkBox")->click();
        QVERIFY(chosen);
        QCOMPARE(d.shown.first().text,
                 QStringLiteral("A Tela de Conferência será aberta para que você marque O CONTROLE e a CONDIÇÃO DA CONFERÊNCIA"));
        QVERIFY(w->verification());
        QVERIFY(find<QPushButton>(w.get(), "verificationButton")->isVisible());
        QVERIFY(find<QProgressBar>(w.get(), "verificationProgress")->isVisible());
        QCOMPARE(find<QFrame>(w.get(), "linkFrame")->height(), 91);
        QCOMPARE(find<QLabel>(w.get(), "controlType")->text(), QStringLiteral("Conferir só Chance Única"));

        drawBall(w.get());
        Verification* verification = w->verification()->verification();
        QCOMPARE(verification->view().phase, RoundPhase::Running);
        QCOMPARE(verification->view().calledNumbers, QStringList{"70"});
        QCOMPARE(find<QLabel>(w->verification(), "ballNumber70")->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QVERIFY(!find<QLabel>(w.get(), "winnerBanner")->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LINK")) {
            // The next ball caught on the third frame, with the link on.
            QTest::mouseClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::LeftButton);
            for (int i = 0; i < 4; ++i)
                w->stepFall();
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LINK"));
            w->stepFall();
        }

        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        QCOMPARE(verification->view().phase, RoundPhase::Waiting);
        find<QCheckBox>(w.get(), "linkBox")->click();
        QVERIFY(!w->verification());
        QVERIFY(!find<QPushButton>(w.get(), "verificationButton")->isVisible());
        QCOMPARE(find<QFrame>(w.get(), "linkFrame")->height(), 35);
        QVERIFY(!w->round().verification());
        w->close();
        QVERIFY(!w->isVisible());
    }

    void luckySpin()
    {
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim' WHERE Cartela=12"));
        auto w = openDraw(app);
        QVERIFY(!find<QFrame>(w.get(), "luckyPanel")->isVisible());
        find<QPushButton>(w.get(), "luckyPanelButton")->click();
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("Orbalume 5"));
        QVERIFY(find<QFrame>(w.get(), "luckyPanel")->isVisible());
        QCOMPARE(find<QPushButton>(w.get(), "luckyPanelButton")->text(), QStringLiteral("OCULTAR"));
        // The card shown before any spin is heard on the button that spins.
        QCOMPARE(find<QPushButton>(w.get(), "spinButton")->accessibleDescription(), QStringLiteral("Cartela sorteada no giro: 0"));
        // Among the paid cards only, card 12 is the one the rule can give.
        find<QCheckBox>(w.get(), "paidOnlyBox")->click();
        find<QPushButton>(w.get(), "spinButton")->click();
        QVERIFY(find<QTimer>(w.get(), "spinTimer")->isActive());
        QCOMPARE(find<QTimer>(w.get(), "spinTimer")->interval(), 50);
        find<widgets::ImageButton>(w.get(), "enlargeLuckyButton")->clicked();
        QVERIFY(find<QFrame>(w.get(), "fullLuckyPanel")->isVisible());
        for (int i = 0; i < 50; ++i)
            w->stepSpin();
        QVERIFY(!find<QTimer>(w.get(), "spinTimer")->isActive());
        QCOMPARE(find<QLabel>(w.get(), "luckyCard")->text(), QStringLiteral("000012"));
        QCOMPARE(find<QLabel>(w.get(), "luckyCardPaid")->text(), QStringLiteral("Sim"));
        QCOMPARE(find<QLabel>(w.get(), "fullLuckyCard")->text(), QStringLiteral("000012"));
        QCOMPARE(find<QLabel>(w.get(), "fullLuckyCardPaid")->text(), QStringLiteral("Sim"));
        QCOMPARE(find<QPushButton>(w.get(), "fullSpinButton")->accessibleDescription(), QStringLiteral("Cartela Sorteada: 000012"));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_SPIN"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_SPIN"));
        // The first close only folds the panel back.
        find<widgets::ImageButton>(w.get(), "closeFullPanelButton")->clicked();
        QVERIFY(w->isVisible());
        QVERIFY(!find<QFrame>(w.get(), "fullLuckyPanel")->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        // OCULTAR hides the panel and stays in focus as "GIRO DA SORTE": what happened is told.
        test::HeardEvents heard;
        find<QPushButton>(w.get(), "luckyPanelButton")->click();
        QCOMPARE(find<QLabel>(w.get(), "luckyCard")->text(), QStringLiteral("0"));
        QTest::qWait(50);
        QCOMPARE(heard.descriptionsOf(find<QPushButton>(w.get(), "luckyPanelButton")), QStringList{QStringLiteral("Giro da Sorte ocultado")});
        QCOMPARE(find<QPushButton>(w.get(), "spinButton")->accessibleDescription(), QStringLiteral("Cartela sorteada no giro: 0"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestDrawWindow)
#include "tst_drawwindow.moc"
