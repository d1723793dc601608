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
    w->m_drawButton->setFocus();
    QTest::keyClick(w->m_drawButton, Qt::Key_Space);
    for (int i = 0; i < 6 && w->m_fallTimer->isActive(); ++i)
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
        QVERIFY(app.form.m_drawLauncher->isEnabled());
        QVERIFY(app.form.m_validationLauncher->isEnabled());
    }

    void drawTakeBackZeroClose()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ SORTEIO ]"));
        QCOMPARE(w->m_cardModel->text(), QStringLiteral("75 x 20"));
        QCOMPARE(w->m_drawnCount->text(), QStringLiteral("00"));
        QVERIFY(!w->m_lastBall->isVisible());

        w->m_drawButton->setFocus();
        QTest::keyClick(w->m_drawButton, Qt::Key_Return);
        QVERIFY(w->m_fallTimer->isActive());
        QCOMPARE(w->m_fallTimer->interval(), 300);
        QCOMPARE(w->m_drawnCount->text(), QStringLiteral("1"));
        // A second press while the ball falls waits.
        QTest::mouseClick(w->m_drawButton, Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
        for (int i = 0; i < 5; ++i)
            w->stepFall();
        QVERIFY(!w->m_fallTimer->isActive());
        QCOMPARE(w->m_drawnBalls->count(), 1);
        // The night's rule, with the README's test vector as the seed: 70, then 12.
        QCOMPARE(w->m_drawnBalls->item(0)->text(), QStringLiteral("     70"));
        QCOMPARE(w->m_drawnBalls->currentRow(), 0);
        QVERIFY(w->m_lastBall->isVisible());
        QCOMPARE(w->m_lastBall->text(), QStringLiteral("70"));
        QVERIFY(!w->m_linkBox->isEnabled());

        drawBall(w.get());
        QCOMPARE(w->m_drawnBalls->item(1)->text(), QStringLiteral("     12"));

        // Closing with balls listed is refused.
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(d.shown.last().title, QStringLiteral("ORBALUME 5"));
        QVERIFY(d.lastText().startsWith(QStringLiteral("Você está com um Sorteio em Andamento e não poderá Sair.")));

        // Take back the first ball by selecting it.
        w->m_drawnBalls->setCurrentRow(0);
        d.answers = {Yes};
        w->m_takeBackButton->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja retirar a pedra sorteada?"));
        QCOMPARE(w->m_drawnBalls->count(), 1);
        QCOMPARE(w->m_drawnBalls->item(0)->text(), QStringLiteral("     12"));
        QCOMPARE(w->m_drawnCount->text(), QStringLiteral("1"));

        d.answers = {Yes};
        w->m_zeroButton->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja zerar sorteio para começar um Novo?"));
        QCOMPARE(w->m_drawnBalls->count(), 0);
        QCOMPARE(w->m_drawnCount->text(), QStringLiteral("00"));
        QVERIFY(w->m_linkBox->isEnabled());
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
        QVERIFY(w->m_commitment->text().contains(QStringLiteral("a noite ainda não foi aberta")));
        drawBall(w.get());
        QCOMPARE(w->m_commitment->text(),
                 QStringLiteral("Noite 1. Compromisso (C): 928c8ea2b5be6f972658270770b7f84365f35da1ee7541b613cff258d2fd7821"));
        QCOMPARE(w->m_commitment->accessibleName(), QStringLiteral("Compromisso do sorteio"));
        QVERIFY(w->m_commitment->isReadOnly());
        QVERIFY(w->m_commitment->focusPolicy() & Qt::TabFocus);
        const QString seed = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
        for (QWidget* child : w->findChildren<QWidget*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child);
            const QString spoken = a ? a->text(QAccessible::Name) + a->text(QAccessible::Description) + a->text(QAccessible::Value) : QString();
            QVERIFY2(!spoken.contains(seed, Qt::CaseInsensitive), qPrintable(child->objectName()));
        }

        d.answers = {No};
        w->m_closeNightButton->click();
        QVERIFY(d.lastText().startsWith(QStringLiteral("Encerrar a noite 1 do sorteio?")));
        QVERIFY(w->m_commitment->text().startsWith(QStringLiteral("Noite 1. ")));
        d.answers = {Yes};
        w->m_closeNightButton->click();
        QVERIFY(w->m_commitment->text().startsWith(QStringLiteral("Noite 1 encerrada.")));
        QTest::mouseClick(w->m_drawButton, Qt::LeftButton);
        QVERIFY(!w->m_fallTimer->isActive());
        QVERIFY(d.lastText().contains(QStringLiteral("noite do sorteio foi encerrada")));
        QCOMPARE(w->m_drawnBalls->count(), 1);
        d.answers = {Yes};
        w->m_zeroButton->click();
        drawBall(w.get());
        QVERIFY(w->m_commitment->text().startsWith(QStringLiteral("Noite 2. ")));
        d.answers = {Yes};
        w->m_zeroButton->click();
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
        auto ball = [&](int row) { return w->m_drawnBalls->item(row)->text().trimmed().toInt(); };
        auto said = [&](int n) { return w->m_board->number(n)->accessibleName(); };
        auto words = [](int n, const char* state) {
            return QStringLiteral("Pedra %1%2").arg(n, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(state));
        };
        drawBall(w.get());
        drawBall(w.get());
        const int first = ball(0), second = ball(1);
        QCOMPARE(said(first), words(first, ", sorteada"));
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        QCOMPARE(w->m_board->number(second)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // Picked, still falling: not told before it lands.
        QTest::keyClick(w->m_drawButton, Qt::Key_Return);
        w->stepFall();
        w->stepFall();
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        int called = 0;
        for (int n = 1; n <= 75; ++n)
            called += said(n).contains(QStringLiteral("sorteada"));
        QCOMPARE(called, 2);
        for (int i = 0; i < 4 && w->m_fallTimer->isActive(); ++i)
            w->stepFall();
        const int third = ball(2);
        QCOMPARE(said(third), words(third, ", sorteada por último"));
        QCOMPARE(said(second), words(second, ", sorteada"));

        w->m_drawnBalls->setFocus();
        test::HeardEvents recorder;
        QTest::keyClick(w->m_drawnBalls, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->m_board);
        QCOMPARE(w->m_board->columns(), 25);
        // From 1, down the rows and along to the third ball.
        for (int i = 0; i < (third - 1) / 25; ++i)
            QTest::keyClick(w->m_board, Qt::Key_Down);
        for (int i = 0; i < (third - 1) % 25; ++i)
            QTest::keyClick(w->m_board, Qt::Key_Right);
        QTRY_COMPARE(w->m_board->current(), third);
        QTRY_VERIFY(!recorder.all().isEmpty() && recorder.all().last().type == QAccessible::Focus);
        QCOMPARE(recorder.all().last().name, words(third, ", sorteada por último"));
        QTest::keyClick(w->m_board, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w->m_drawnBalls);
        app.services.dialogs.answers = {Yes};
        w->m_zeroButton->click();
        QCOMPARE(said(third), words(third, ""));
    }

    void enlargement()
    {
        App app;
        app.services.random.secrets = {vectorSeed()};
        auto w = openDraw(app);
        w->m_enlargeBox->click();
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Ao sortear um número, a partir de agora, irá aparecer em fonte bem Apliada... faça o Sorteio!"));
        drawBall(w.get());
        QVERIFY(w->m_enlargedBallPicture->isVisible());
        QCOMPARE(w->m_enlargedBall->text(), QStringLiteral("70"));
        QCOMPARE(w->m_enlargedBallPicture->pos(), QPoint(357, 67));
        QCOMPARE(w->m_enlargedOkButton->pos(), QPoint(475, 295));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_AMPLIA"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_AMPLIA"));
        w->m_enlargedOkButton->click();
        QVERIFY(!w->m_enlargedBallPicture->isVisible());
        app.services.dialogs.answers = {Yes};
        w->m_zeroButton->click();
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
            QVERIFY(!v->m_numberEdit->isEnabled());
            QVERIFY(!v->m_startButton->isEnabled());
            v->m_allCards->click();
            v->m_singleChance->click();
            chosen = !v->isVisible();
        });
        w->m_linkBox->click();
        QVERIFY(chosen);
        QCOMPARE(d.shown.first().text,
                 QStringLiteral("A Tela de Conferência será aberta para que você marque O CONTROLE e a CONDIÇÃO DA CONFERÊNCIA"));
        QVERIFY(w->verification());
        QVERIFY(w->m_verificationButton->isVisible());
        QVERIFY(w->m_verificationProgress->isVisible());
        QCOMPARE(w->m_linkFrame->height(), 91);
        QCOMPARE(w->m_controlType->text(), QStringLiteral("Conferir só Chance Única"));

        drawBall(w.get());
        Verification* conf = w->verification()->verification();
        QCOMPARE(conf->view().startCaption, QStringLiteral("ZERAR"));
        QCOMPARE(conf->view().calledNumbers, QStringList{"70"});
        QCOMPARE(w->verification()->m_ballNumbers[70]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QVERIFY(!w->m_winnerBanner->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LINK")) {
            // The next ball caught on the third frame, with the link on.
            QTest::mouseClick(w->m_drawButton, Qt::LeftButton);
            for (int i = 0; i < 4; ++i)
                w->stepFall();
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LINK"));
            w->stepFall();
        }

        d.answers = {Yes};
        w->m_zeroButton->click();
        QCOMPARE(conf->view().startCaption, QStringLiteral("INICIAR"));
        w->m_linkBox->click();
        QVERIFY(!w->verification());
        QVERIFY(!w->m_verificationButton->isVisible());
        QCOMPARE(w->m_linkFrame->height(), 35);
        QVERIFY(!runningVerification());
        w->close();
        QVERIFY(!w->isVisible());
    }

    void luckySpin()
    {
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim' WHERE Cartela=12"));
        auto w = openDraw(app);
        QVERIFY(!w->m_luckyPanel->isVisible());
        w->m_luckyPanelButton->click();
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("Orbalume 5"));
        QVERIFY(w->m_luckyPanel->isVisible());
        QCOMPARE(w->m_luckyPanelButton->text(), QStringLiteral("OCULTAR"));
        // Among the paid cards only, card 12 is the one the rule can give.
        w->m_paidOnlyBox->click();
        w->m_spinButton->click();
        QVERIFY(w->m_spinTimer->isActive());
        QCOMPARE(w->m_spinTimer->interval(), 50);
        w->m_enlargeLuckyButton->clicked();
        QVERIFY(w->m_fullLuckyPanel->isVisible());
        for (int i = 0; i < 50; ++i)
            w->stepSpin();
        QVERIFY(!w->m_spinTimer->isActive());
        QCOMPARE(w->m_luckyCard->text(), QStringLiteral("000012"));
        QCOMPARE(w->m_luckyCardPaid->text(), QStringLiteral("Sim"));
        QCOMPARE(w->m_fullLuckyCard->text(), QStringLiteral("000012"));
        QCOMPARE(w->m_fullLuckyCardPaid->text(), QStringLiteral("Sim"));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_SPIN"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_SPIN"));
        // The first close only folds the panel back.
        w->m_closeFullPanelButton->clicked();
        QVERIFY(w->isVisible());
        QVERIFY(!w->m_fullLuckyPanel->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        w->m_luckyPanelButton->click();
        QCOMPARE(w->m_luckyCard->text(), QStringLiteral("0"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestDrawWindow)
#include "tst_drawwindow.moc"
