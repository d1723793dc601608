// The ball draw and the lucky-card spin stepped by hand: every ball once, the messages at the
// end of the globe, take-back and redraw, the count's text, presses during a fall, closing,
// and the link that keeps the verification in step with the draw.

#include "draw/balldraw.h"
#include "draw/verification.h"
#include "drawfixture.h"

#include <QSet>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

QStringList texts(const QList<Notice>& notices)
{
    QStringList out;
    for (const Notice& n : notices)
        out << n.text;
    return out;
}

// Answers from a script (the default button when it runs out) and keeps every question.
struct Answers {
    QList<int> answers;
    QStringList asked;
    Ask ask()
    {
        return [this](const Notice& n) {
            asked << n.text;
            if (n.buttons == Ok)
                return int(Ok);
            return answers.isEmpty() ? n.defaultButton : answers.takeFirst();
        };
    }
};

// Steps the animation until it stops; returns what the steps said.
QStringList land(BallDraw& d)
{
    QStringList said;
    for (int i = 0; i < 10 && d.view().fallInterval != 0; ++i)
        said << texts(d.fallStep().notices);
    return said;
}

int lastBall(const BallDraw& d) { return d.view().drawnBalls.isEmpty() ? 0 : d.view().drawnBalls.last().trimmed().toInt(); }

const QString Calma = QStringLiteral("Calma!!! Aguarde a pedra aparecer.");

} // namespace

class TestBallDraw : public QObject {
    Q_OBJECT

    static std::unique_ptr<Verification> verification(DrawFixture& f)
    {
        auto c = std::make_unique<Verification>(*f.bingo, *f.db);
        c->readCardCounts();
        c->prepareShow(false);
        return c;
    }

    // A draw linked to a fresh verification whose options were chosen in its window.
    static void link(BallDraw& d, Verification& c, int chance = 1, int condition = 2)
    {
        const DrawOutcome on = d.linkOn();
        QVERIFY(on.showVerification);
        c.chooseChance(chance);
        c.chooseCondition(condition);
        QVERIFY(d.afterOptions(false).done);
    }

private slots:
    // 75 presses draw every ball once, in the order the scripted generator picks among the
    // balls left; the 75th landing and the 76th press say the globe is empty.
    void everyBallOnce()
    {
        DrawFixture f;
        // Index 74 of 75 balls left is 75; index 0 of the 74 left is 1; index 72 of 73 is 74.
        f.services->random.script = {74, 0, 72};
        BallDraw d(*f.bingo, f.folder.path());
        QStringList said;
        QSet<int> seen;
        for (int press = 1; press <= 75; ++press) {
            QVERIFY(d.turnKnob({}).done);
            QCOMPARE(d.view().drawnCount, QString::number(press));
            said = land(d);
            QVERIFY(!seen.contains(lastBall(d)));
            seen.insert(lastBall(d));
            QCOMPARE(d.view().drawnBalls.last(), QStringLiteral("     %1").arg(lastBall(d), 2, 10, QLatin1Char('0')));
        }
        QCOMPARE(d.view().drawnBalls.mid(0, 3), (QStringList{"     75", "     01", "     74"}));
        QCOMPARE(seen.size(), 75);
        QCOMPARE(said, QStringList{"Todas as pedras já foram sorteadas. Sorteio Encerrado"});
        const DrawOutcome more = d.turnKnob({});
        QVERIFY(!more.done);
        QCOMPARE(texts(more.notices),
                 QStringList{"Não existe mais pedras a serem sorteadas. Bingo Encerrado com 75 Pedras já Sorteadas"});
        QCOMPARE(d.view().fallInterval, 0);
        // Sounds: the knob, the pick and the landing of every ball.
        QCOMPARE(f.services->sounds.played.count(QDir(f.folder.path()).filePath("Sortear.WAV")), 75);
        QCOMPARE(f.services->sounds.played.first(), QDir(f.folder.path()).filePath("Click.WAV"));
    }

    // The animation's steps: picked at step 2, the number on the third frame at step 4, landed
    // at step 5; with the enlargement on, shown large one step later.
    void animationSteps()
    {
        DrawFixture f;
        f.services->random.script = {6};
        BallDraw d(*f.bingo, f.folder.path());
        d.setEnlarge(true);
        d.turnKnob({});
        QCOMPARE(d.view().fallInterval, 300);
        QVERIFY(d.view().knobTurned);
        d.fallStep();
        QCOMPARE(f.bingo->PedraSorteada, 0);
        d.fallStep();
        QCOMPARE(f.bingo->PedraSorteada, 7);
        QVERIFY(d.marked(7) && d.view().fall1 && !d.view().knobTurned);
        d.fallStep();
        d.fallStep();
        QVERIFY(d.view().fall3 && d.view().fallingBallVisible);
        QCOMPARE(d.view().fallingBall, QStringLiteral("07"));
        d.fallStep();
        QVERIFY(d.view().ballLanded && d.view().ballVisible && !d.view().enlargedShown);
        QCOMPARE(d.view().fallInterval, 300);
        d.fallStep();
        QCOMPARE(d.view().fallInterval, 0);
        QVERIFY(d.view().enlargedShown);
        QCOMPARE(d.view().enlargedBall, QStringLiteral("07"));
    }

    // A press, a take-back or a zeroing while a ball falls waits, with the enlargement on or off.
    void pressDuringFall_data()
    {
        QTest::addColumn<bool>("amplia");
        QTest::addColumn<int>("steps");
        QTest::newRow("plain, before the pick") << false << 1;
        QTest::newRow("plain, on the third frame") << false << 4;
        QTest::newRow("enlarged, on the third frame") << true << 4;
        QTest::newRow("enlarged, landed, not yet large") << true << 5;
    }
    void pressDuringFall()
    {
        QFETCH(bool, amplia);
        QFETCH(int, steps);
        DrawFixture f;
        BallDraw d(*f.bingo, f.folder.path());
        d.setEnlarge(amplia);
        d.turnKnob({});
        land(d);
        d.select(0);
        d.turnKnob({});
        for (int i = 0; i < steps; ++i)
            d.fallStep();
        Answers a{{Yes, Yes}};
        QCOMPARE(texts(d.turnKnob(a.ask()).notices), QStringList{Calma});
        QCOMPARE(texts(d.takeBackSelected(a.ask()).notices), QStringList{Calma});
        QCOMPARE(texts(d.zeroDraw(a.ask()).notices), QStringList{Calma});
        QVERIFY(a.asked.isEmpty());
        QCOMPARE(d.view().drawnCount, QStringLiteral("2"));
        land(d);
        QCOMPARE(d.view().drawnBalls.size(), 2);
    }

    // Taking a ball back: refused without a selection, asked, then the ball is in the globe again
    // and the count reads "0" (not "00") after the only ball went back.
    void takeBackAndRedraw()
    {
        DrawFixture f;
        f.services->random.script = {11, 0, 11};
        BallDraw d(*f.bingo, f.folder.path());
        d.turnKnob({});
        land(d);
        QCOMPARE(lastBall(d), 12);
        d.select(-1);
        QCOMPARE(texts(d.takeBackSelected({}).notices), QStringList{"Clique antes na pedra sorteada a ser excluída."});
        d.select(0);
        Answers no{{No}};
        QVERIFY(!d.takeBackSelected(no.ask()).done);
        QCOMPARE(no.asked, QStringList{"Deseja retirar a pedra sorteada?"});
        QCOMPARE(d.view().drawnBalls.size(), 1);
        Answers yes{{Yes}};
        QVERIFY(d.takeBackSelected(yes.ask()).done);
        QVERIFY(d.view().drawnBalls.isEmpty());
        QVERIFY(!d.marked(12));
        QCOMPARE(d.view().drawnCount, QStringLiteral("0"));
        // Index 0 among 75 is 1, then index 11 among the 74 left is 13: 12 came back into the globe.
        d.turnKnob({});
        land(d);
        d.turnKnob({});
        land(d);
        QCOMPARE(d.view().drawnBalls, (QStringList{"     01", "     13"}));
        QCOMPARE(d.view().drawnCount, QStringLiteral("2"));
    }

    // Closing is refused while balls are listed; zeroing asks, and only its Yes frees the link box.
    void closeAndZero()
    {
        DrawFixture f;
        BallDraw d(*f.bingo, f.folder.path());
        QList<Notice> notices;
        QVERIFY(d.mayClose(notices));
        d.turnKnob({});
        QVERIFY(!d.mayClose(notices));
        QCOMPARE(texts(notices), QStringList{Calma});
        land(d);
        notices.clear();
        QVERIFY(!d.mayClose(notices));
        QCOMPARE(notices.first().title, QStringLiteral("ORBALUME 5"));
        QCOMPARE(notices.first().text, QStringLiteral("Você está com um Sorteio em Andamento e não poderá Sair. Caso queira Sair "
                                                      "Realmente,terá clicar no botão ZERAR SORTEIO."));
        QVERIFY(!d.view().linkEnabled);
        Answers no{{No}};
        QVERIFY(!d.zeroDraw(no.ask()).done);
        QCOMPARE(no.asked, QStringList{"Deseja zerar sorteio para começar um Novo?"});
        QVERIFY(!d.view().linkEnabled);
        QCOMPARE(d.view().drawnBalls.size(), 1);
        Answers yes{{Yes}};
        QVERIFY(d.zeroDraw(yes.ask()).done);
        QVERIFY(d.view().linkEnabled);
        QVERIFY(d.view().drawnBalls.isEmpty());
        QCOMPARE(d.view().drawnCount, QStringLiteral("00"));
        QVERIFY(!f.bingo->SorteioIniciado);
        QVERIFY(d.mayClose(notices));
    }

    // Linked: the first press starts the verification, every ball reaches it, a take-back of
    // every ball leaves it running (the next ball is taken, not refused), and zeroing the draw
    // zeroes it to idle, started again by the next press.
    void linkKeepsStep()
    {
        DrawFixture f;
        auto c = verification(f);
        BallDraw d(*f.bingo, f.folder.path());
        f.services->random.script = {6, 6};
        link(d, *c);
        QCOMPARE(d.view().controlType, QStringLiteral("Conferir só Chance Única"));
        QCOMPARE(d.view().optionsChosenOnLink, 1);
        QCOMPARE(c->view().startCaption, QStringLiteral("INICIAR"));

        Answers a;
        QVERIFY(d.turnKnob(a.ask()).done);
        QCOMPARE(c->view().startCaption, QStringLiteral("ZERAR"));
        QVERIFY(!a.asked.contains(QStringLiteral("Deseja iniciar Conferência do Sorteio atual?")));
        land(d);
        QCOMPARE(c->view().calledNumbers, QStringList{"07"});
        QCOMPARE(f.bingo->PedrasConferidas, 1);

        d.select(0);
        Answers yes{{Yes}};
        d.takeBackSelected(yes.ask());
        QVERIFY(c->view().calledNumbers.isEmpty());
        QCOMPARE(c->view().board[7], BoardColour::Grey);
        QCOMPARE(c->view().startCaption, QStringLiteral("ZERAR"));

        QVERIFY(d.turnKnob(a.ask()).done);
        QStringList said = land(d);
        QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
        QCOMPARE(c->view().calledNumbers, QStringList{"07"});
        QCOMPARE(c->view().startCaption, QStringLiteral("ZERAR"));

        Answers zero{{Yes}};
        QVERIFY(d.zeroDraw(zero.ask()).done);
        QCOMPARE(zero.asked, QStringList{"Deseja zerar sorteio para começar um Novo?"});
        QCOMPARE(c->view().startCaption, QStringLiteral("INICIAR"));
        QVERIFY(c->view().calledNumbers.isEmpty());
        QCOMPARE(f.bingo->PedrasConferidas, 0);
        QVERIFY(d.turnKnob(a.ask()).done);
        land(d);
        QCOMPARE(c->view().startCaption, QStringLiteral("ZERAR"));
        QCOMPARE(c->view().calledNumbers.size(), 1);
    }

    // While linked, the verification takes numbers, starts and zeroings from the draw only.
    void verificationFollowsDrawOnly()
    {
        DrawFixture f;
        auto c = verification(f);
        BallDraw d(*f.bingo, f.folder.path());
        link(d, *c);
        QVERIFY(!c->startOrZero({}).done);
        QCOMPARE(c->view().startCaption, QStringLiteral("INICIAR"));
        d.turnKnob({});
        land(d);
        QVERIFY(!c->callNumber(QStringLiteral("70")).done);
        QVERIFY(!c->takeBackNumber(c->view().calledNumbers.first(), {}).done);
        QVERIFY(!c->startOrZeroUnchecked({}).done);
        QCOMPARE(c->view().calledNumbers.size(), 1);
        d.linkOff();
        QVERIFY(!c->linked());
    }

    // A start the verification refuses draws nothing; a link without a control type refuses the
    // knob; a second link hands the earlier options to the new verification without showing it.
    void linkRefusals()
    {
        DrawFixture f;
        auto c = verification(f);
        BallDraw d(*f.bingo, f.folder.path());
        QVERIFY(d.linkOn().showVerification);
        DrawOutcome none = d.afterOptions(false);
        QCOMPARE(none.notices.first().text, QStringLiteral("ATENÇÃO... você deve marcar o tipo de CONTROLE DE CONFERÊNCIA... "
                                                           "volte à tela clicando no botão VER TELA"));
        QCOMPARE(none.notices.last().text, QStringLiteral("ATENÇÃO... você deve marcar A CONDIÇÃO DE CONFERÊNCIA... volte à tela "
                                                          "clicando no botão VER TELA"));
        QCOMPARE(d.turnKnob({}).notices.first().title, QStringLiteral("Orbalume 5"));
        QCOMPARE(d.view().drawnCount, QStringLiteral("00"));

        // Only validated cards compete, and none is validated.
        c->chooseChance(1);
        c->chooseCondition(1);
        QVERIFY(d.afterOptions(true).done);
        const DrawOutcome refused = d.turnKnob({});
        QVERIFY(!refused.done);
        QVERIFY(texts(refused.notices).join('|').contains("SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO"));
        QCOMPARE(d.view().fallInterval, 0);
        QCOMPARE(d.view().drawnCount, QStringLiteral("00"));
        QCOMPARE(c->view().startCaption, QStringLiteral("INICIAR"));
        QVERIFY(d.view().linkEnabled);

        d.linkOff();
        c.reset();
        auto again = verification(f);
        const DrawOutcome relink = d.linkOn();
        QVERIFY(!relink.showVerification);
        QCOMPARE(again->view().chance, 1);
        QCOMPARE(again->view().condition, 1);
        QCOMPARE(d.view().controlType, QStringLiteral("Conferir só Chance Única"));
    }

    // The spin: 50 ticks, then the card on show is judged; "Só Cartelas Pagas" goes on in
    // stretches of ten ticks until a paid card, and refuses to start when none is paid.
    void spin_data()
    {
        QTest::addColumn<int>("validated");   // cards 1..validated are paid
        QTest::addColumn<bool>("pagas");
        QTest::addColumn<QList<int>>("judged"); // the random indices at each judgement
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("label65");
        QTest::addColumn<QString>("label67");
        QTest::addColumn<QString>("message");
        QTest::newRow("paid") << 5 << false << QList<int>{2} << 50 << "000003" << "Sim" << "";
        QTest::newRow("not paid") << 5 << false << QList<int>{9} << 50 << "000010" << "Não" << "";
        QTest::newRow("no prepared card") << 5 << true << QList<int>{44, 1} << 60 << "000002" << "Sim" << "";
        QTest::newRow("only paid, third stretch") << 5 << true << QList<int>{20, 30, 4} << 70 << "000005" << "Sim" << "";
        QTest::newRow("only paid, none paid") << 0 << true << QList<int>{} << 0 << "0" << ""
                                              << "Não existe Cartela Paga (Validada) para o Giro da Sorte!";
    }
    void spin()
    {
        QFETCH(int, validated);
        QFETCH(bool, pagas);
        QFETCH(QList<int>, judged);
        QFETCH(int, ticks);
        QFETCH(QString, label65);
        QFETCH(QString, label67);
        QFETCH(QString, message);
        // 40 cards prepared, the record says 45: a number above 40 finds no prepared card.
        DrawFixture f(20, 60, 40);
        f.db->exec(QStringLiteral("UPDATE identifica SET Total_cart=?"), {app::storedCount(45)});
        f.validate(1, validated);
        QList<int> script;
        for (int i = 0; i < judged.size(); ++i) {
            for (int k = 0; k < (i == 0 ? 49 : 9); ++k)
                script << 0;
            script << judged[i];
        }
        f.services->random.script = script;
        LuckySpin s(*f.bingo, *f.db);
        QCOMPARE(s.togglePanel().notices.first().title, QStringLiteral("Orbalume 5"));
        QVERIFY(s.view().panelVisible);
        QCOMPARE(s.view().toggleCaption, QStringLiteral("OCULTAR"));
        const DrawOutcome started = s.startSpin(pagas);
        QCOMPARE(texts(started.notices).join('|'), message);
        int count = 0;
        while (s.view().spinInterval == 50 && count < 200) {
            s.spinTick(pagas);
            ++count;
            QVERIFY(s.view().cardNumber != QLatin1String("0"));
        }
        QCOMPARE(count, ticks);
        QCOMPARE(s.view().cardNumber, label65);
        QCOMPARE(s.view().paidText, label67);
        QCOMPARE(s.preparedCount(), 45);
        s.togglePanel();
        QCOMPARE(s.view().cardNumber, QStringLiteral("0"));
        QVERIFY(!s.view().panelVisible);
    }

    // No prepared total in the record: no spin. With a verification loaded, the judging reads
    // its cards: a paid card is found with the pending scores left unwritten.
    void spinSources()
    {
        DrawFixture f(20, 60, 40);
        f.db->exec(QStringLiteral("UPDATE identifica SET Total_cart='p'"));
        LuckySpin s(*f.bingo, *f.db);
        const DrawOutcome none = s.startSpin(false);
        QVERIFY(!none.done);
        QVERIFY(none.notices.first().text.startsWith("Você não tem Cartelas Preparadas para Efetuar o Sorteio"));
        QCOMPARE(s.view().spinInterval, 0);

        f.db->exec(QStringLiteral("UPDATE identifica SET Total_cart=?"), {app::storedCount(40)});
        f.validate(8, 8);
        auto c = verification(f);
        c->chooseChance(1);
        c->chooseCondition(2);
        c->startOrZero([](const Notice&) { return int(Yes); });
        c->callNumber(QStringLiteral("1"));
        QVERIFY(!c->engine().clean());
        QList<int> script(49, 0);
        script << 7;
        f.services->random.script = script;
        QVERIFY(s.startSpin(true).done);
        for (int i = 0; i < 50; ++i)
            s.spinTick(true);
        QCOMPARE(s.view().cardNumber, QStringLiteral("000008"));
        QCOMPARE(s.view().paidText, QStringLiteral("Sim"));
        QVERIFY(!c->engine().clean());
    }
};

QTEST_MAIN(TestBallDraw)
#include "tst_balldraw.moc"
