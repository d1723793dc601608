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

std::unique_ptr<TForm_sorteio> openDraw(App& app)
{
    std::unique_ptr<TForm_sorteio> w(static_cast<TForm_sorteio*>(createWindow(QStringLiteral("TForm_sorteio"), &app.form)));
    w->show();
    return w;
}

// One ball: the knob by keyboard, then the timer's steps by hand.
void drawBall(TForm_sorteio* w)
{
    w->Lbl_liga->setFocus();
    QTest::keyClick(w->Lbl_liga, Qt::Key_Space);
    for (int i = 0; i < 6 && w->Timer1->isActive(); ++i)
        w->Timer1Timer();
}

} // namespace

class TestDrawWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDrawWindows(); }

    void launchersEnabled()
    {
        App app;
        app.form.refreshLaunchers();
        QVERIFY(app.form.img_sorteio->isEnabled());
        QVERIFY(app.form.img_validar->isEnabled());
    }

    void drawTakeBackZeroClose()
    {
        App app;
        app.services.random.script = {4, 0};
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ SORTEIO ]"));
        QCOMPARE(w->LBL_MODELOBINGO->text(), QStringLiteral("75 x 20"));
        QCOMPARE(w->Label106->text(), QStringLiteral("00"));
        QVERIFY(!w->Lbl_pedra->isVisible());

        w->Lbl_liga->setFocus();
        QTest::keyClick(w->Lbl_liga, Qt::Key_Return);
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->Timer1->interval(), 300);
        QCOMPARE(w->Label106->text(), QStringLiteral("1"));
        // A second press while the ball falls waits.
        QTest::mouseClick(w->Lbl_liga, Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
        for (int i = 0; i < 5; ++i)
            w->Timer1Timer();
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->ListBox1->count(), 1);
        QCOMPARE(w->ListBox1->item(0)->text(), QStringLiteral("     05"));
        QCOMPARE(w->ListBox1->currentRow(), 0);
        QVERIFY(w->Lbl_pedra->isVisible());
        QCOMPARE(w->Lbl_pedra->text(), QStringLiteral("05"));
        QVERIFY(!w->CheckBox1->isEnabled());

        drawBall(w.get());
        QCOMPARE(w->ListBox1->item(1)->text(), QStringLiteral("     01"));

        // Closing with balls listed is refused.
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(d.shown.last().title, QStringLiteral("ORBALUME 5"));
        QVERIFY(d.lastText().startsWith(QStringLiteral("Você está com um Sorteio em Andamento e não poderá Sair.")));

        // Take back the first ball by selecting it.
        w->ListBox1->setCurrentRow(0);
        d.answers = {Yes};
        w->B_sorteio->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja retirar a pedra sorteada?"));
        QCOMPARE(w->ListBox1->count(), 1);
        QCOMPARE(w->ListBox1->item(0)->text(), QStringLiteral("     01"));
        QCOMPARE(w->Label106->text(), QStringLiteral("1"));

        d.answers = {Yes};
        w->B_exc_sorteio->click();
        QCOMPARE(d.lastText(), QStringLiteral("Deseja zerar sorteio para começar um Novo?"));
        QCOMPARE(w->ListBox1->count(), 0);
        QCOMPARE(w->Label106->text(), QStringLiteral("00"));
        QVERIFY(w->CheckBox1->isEnabled());
        w->close();
        QVERIFY(!w->isVisible());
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
        auto ball = [&](int row) { return w->ListBox1->item(row)->text().trimmed().toInt(); };
        auto said = [&](int n) { return w->Board->number(n)->accessibleName(); };
        auto words = [](int n, const char* state) {
            return QStringLiteral("Pedra %1%2").arg(n, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(state));
        };
        drawBall(w.get());
        drawBall(w.get());
        const int first = ball(0), second = ball(1);
        QCOMPARE(said(first), words(first, ", sorteada"));
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        QCOMPARE(w->Board->number(second)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // Picked, still falling: not told before it lands.
        QTest::keyClick(w->Lbl_liga, Qt::Key_Return);
        w->Timer1Timer();
        w->Timer1Timer();
        QCOMPARE(said(second), words(second, ", sorteada por último"));
        int called = 0;
        for (int n = 1; n <= 75; ++n)
            called += said(n).contains(QStringLiteral("sorteada"));
        QCOMPARE(called, 2);
        for (int i = 0; i < 4 && w->Timer1->isActive(); ++i)
            w->Timer1Timer();
        const int third = ball(2);
        QCOMPARE(said(third), words(third, ", sorteada por último"));
        QCOMPARE(said(second), words(second, ", sorteada"));

        w->ListBox1->setFocus();
        test::HeardEvents recorder;
        QTest::keyClick(w->ListBox1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Board);
        QCOMPARE(w->Board->columns(), 25);
        // From 1, down the rows and along to the third ball.
        for (int i = 0; i < (third - 1) / 25; ++i)
            QTest::keyClick(w->Board, Qt::Key_Down);
        for (int i = 0; i < (third - 1) % 25; ++i)
            QTest::keyClick(w->Board, Qt::Key_Right);
        QTRY_COMPARE(w->Board->current(), third);
        QTRY_VERIFY(!recorder.all().isEmpty() && recorder.all().last().type == QAccessible::Focus);
        QCOMPARE(recorder.all().last().name, words(third, ", sorteada por último"));
        QTest::keyClick(w->Board, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w->ListBox1);
        app.services.dialogs.answers = {Yes};
        w->B_exc_sorteio->click();
        QCOMPARE(said(third), words(third, ""));
    }

    void enlargement()
    {
        App app;
        app.services.random.script = {40};
        auto w = openDraw(app);
        w->Check_amplia->click();
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Ao sortear um número, a partir de agora, irá aparecer em fonte bem Apliada... faça o Sorteio!"));
        drawBall(w.get());
        QVERIFY(w->Img_amplia->isVisible());
        QCOMPARE(w->Lbl_pedra_MAIOR->text(), QStringLiteral("41"));
        QCOMPARE(w->Img_amplia->pos(), QPoint(357, 67));
        QCOMPARE(w->btn_ok->pos(), QPoint(475, 295));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_AMPLIA"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_AMPLIA"));
        w->btn_ok->click();
        QVERIFY(!w->Img_amplia->isVisible());
        app.services.dialogs.answers = {Yes};
        w->B_exc_sorteio->click();
    }

    // The link: the verification opens for its options and closes itself once they are
    // chosen; the knob starts it and every ball reaches it; its own number controls are off.
    void linkToVerification()
    {
        App app;
        app.services.random.script = {6};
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
        w->CheckBox1->click();
        QVERIFY(chosen);
        QCOMPARE(d.shown.first().text,
                 QStringLiteral("A Tela de Conferência será aberta para que você marque O CONTROLE e a CONDIÇÃO DA CONFERÊNCIA"));
        QVERIFY(w->verification());
        QVERIFY(w->btn_confer->isVisible());
        QVERIFY(w->Progresso_pontosSorteio->isVisible());
        QCOMPARE(w->Shape2->height(), 91);
        QCOMPARE(w->LBL_TIPO_CONF->text(), QStringLiteral("Conferir só Chance Única"));

        drawBall(w.get());
        Verification* conf = w->verification()->verification();
        QCOMPARE(conf->view().startCaption, QStringLiteral("ZERAR"));
        QCOMPARE(conf->view().calledNumbers, QStringList{"07"});
        QCOMPARE(w->verification()->m_ballNumbers[7]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QVERIFY(!w->Lbl_Avisa_ganha->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LINK")) {
            // The next ball caught on the third frame, with the link on.
            QTest::mouseClick(w->Lbl_liga, Qt::LeftButton);
            for (int i = 0; i < 4; ++i)
                w->Timer1Timer();
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LINK"));
            w->Timer1Timer();
        }

        d.answers = {Yes};
        w->B_exc_sorteio->click();
        QCOMPARE(conf->view().startCaption, QStringLiteral("INICIAR"));
        w->CheckBox1->click();
        QVERIFY(!w->verification());
        QVERIFY(!w->btn_confer->isVisible());
        QCOMPARE(w->Shape2->height(), 35);
        QVERIFY(!runningVerification());
        w->close();
        QVERIFY(!w->isVisible());
    }

    void luckySpin()
    {
        App app;
        app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim' WHERE Cartela=12"));
        QList<int> script(49, 0);
        script << 11;
        app.services.random.script = script;
        auto w = openDraw(app);
        QVERIFY(!w->Panel17->isVisible());
        w->BitBtn22->click();
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("Orbalume 5"));
        QVERIFY(w->Panel17->isVisible());
        QCOMPARE(w->BitBtn22->text(), QStringLiteral("OCULTAR"));
        w->BitBtn23->click();
        QVERIFY(w->Timer3->isActive());
        QCOMPARE(w->Timer3->interval(), 50);
        w->Image2->clicked();
        QVERIFY(w->Panel_ampliar_sort->isVisible());
        for (int i = 0; i < 50; ++i)
            w->Timer3Timer();
        QVERIFY(!w->Timer3->isActive());
        QCOMPARE(w->Label65->text(), QStringLiteral("000012"));
        QCOMPARE(w->Label67->text(), QStringLiteral("Sim"));
        QCOMPARE(w->LBL_NUM_SORT_AMPLIAR->text(), QStringLiteral("000012"));
        QCOMPARE(w->LBL_PAGO_AMPLI->text(), QStringLiteral("Sim"));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_SPIN"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_SPIN"));
        // The first close only folds the panel back.
        w->Image3->clicked();
        QVERIFY(w->isVisible());
        QVERIFY(!w->Panel_ampliar_sort->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        w->BitBtn22->click();
        QCOMPARE(w->Label65->text(), QStringLiteral("0"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestDrawWindow)
#include "tst_drawwindow.moc"
