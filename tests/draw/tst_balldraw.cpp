// The ball draw and the lucky-card spin stepped by hand: every ball once, the messages at the
// end of the globe, take-back and redraw, the count's text, presses during a fall, closing,
// and the link that keeps the verification in step with the draw.

#include "draw/balldraw.h"
#include "draw/verification.h"
#include "record/record.h"
#include "drawfixture.h"

#include <QSet>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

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

const QString calmDown = QStringLiteral("Calma!!! Aguarde a pedra aparecer.");

// The night's seed the tests hand the system's generator: bytes 00 01 … 1f.
QByteArray vectorSeed()
{
    QByteArray s;
    for (int i = 0; i < 32; ++i)
        s += char(i);
    return s;
}

// The balls the night's rule gives for draws d = firstD, firstD+1, … of round r, each leaving
// the cage in turn.
QStringList ruleBalls(int r, int firstD, int count, std::array<bool, 76> called = {})
{
    const record::Derivation rule(vectorSeed());
    QStringList balls;
    for (int d = firstD; d < firstD + count; ++d) {
        const int b = rule.ball(quint32(r), quint32(d), called);
        called[size_t(b)] = true;
        balls << QStringLiteral("     %1").arg(b, 2, 10, QLatin1Char('0'));
    }
    return balls;
}

} // namespace

class TestBallDraw : public QObject {
    Q_OBJECT

    static std::unique_ptr<Verification> verification(DrawFixture& f)
    {
        auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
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
    // 75 presses draw every ball once, in the order the night's rule picks among the balls
    // left; the 75th landing and the 76th press say the globe is empty.
    void everyBallOnce()
    {
        DrawFixture f;
        f.services->random.secrets = {vectorSeed()};
        BallDraw d(*f.bingo, f.folder.path(), f.round);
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
        QCOMPARE(d.view().drawnBalls, ruleBalls(1, 1, 75));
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
        f.services->random.secrets = {vectorSeed()};
        const int first = ruleBalls(1, 1, 1).first().toInt();
        const QString firstText = QStringLiteral("%1").arg(first, 2, 10, QLatin1Char('0'));
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.setEnlarge(true);
        d.turnKnob({});
        QCOMPARE(d.view().fallInterval, 300);
        QVERIFY(d.view().knobTurned);
        d.fallStep();
        QCOMPARE(f.round.counters.drawnBall, 0);
        d.fallStep();
        QCOMPARE(f.round.counters.drawnBall, first);
        QVERIFY(d.marked(first) && d.view().fall1 && !d.view().knobTurned);
        d.fallStep();
        d.fallStep();
        QVERIFY(d.view().fall3 && d.view().fallingBallVisible);
        QCOMPARE(d.view().fallingBall, firstText);
        d.fallStep();
        QVERIFY(d.view().ballLanded && d.view().ballVisible && !d.view().enlargedShown);
        QCOMPARE(d.view().fallInterval, 300);
        d.fallStep();
        QCOMPARE(d.view().fallInterval, 0);
        QVERIFY(d.view().enlargedShown);
        QCOMPARE(d.view().enlargedBall, firstText);
    }

    // A press, a take-back or a zeroing while a ball falls waits, with the enlargement on or off.
    void pressDuringFall_data()
    {
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("steps");
        QTest::newRow("plain, before the pick") << false << 1;
        QTest::newRow("plain, on the third frame") << false << 4;
        QTest::newRow("enlarged, on the third frame") << true << 4;
        QTest::newRow("enlarged, landed, not yet large") << true << 5;
    }
    void pressDuringFall()
    {
        QFETCH(bool, enlarge);
        QFETCH(int, steps);
        DrawFixture f;
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.setEnlarge(enlarge);
        d.turnKnob({});
        land(d);
        d.select(0);
        d.turnKnob({});
        for (int i = 0; i < steps; ++i)
            d.fallStep();
        Answers a{{Yes, Yes}};
        QCOMPARE(texts(d.turnKnob(a.ask()).notices), QStringList{calmDown});
        QCOMPARE(texts(d.takeBackSelected(a.ask()).notices), QStringList{calmDown});
        QCOMPARE(texts(d.zeroDraw(a.ask()).notices), QStringList{calmDown});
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
        f.services->random.secrets = {vectorSeed()};
        const int first = ruleBalls(1, 1, 1).first().toInt();
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.turnKnob({});
        land(d);
        QCOMPARE(lastBall(d), first);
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
        QVERIFY(!d.marked(first));
        QCOMPARE(d.view().drawnCount, QStringLiteral("0"));
        // The ball is back in the cage, and the draw number goes on: the next two are draws 2
        // and 3 over the full cage.
        d.turnKnob({});
        land(d);
        d.turnKnob({});
        land(d);
        QCOMPARE(d.view().drawnBalls, ruleBalls(1, 2, 2));
        QCOMPARE(d.view().drawnCount, QStringLiteral("2"));
    }

    // A kill in the middle of a round: the draw opened again shows the round as recorded, and its
    // next ball is the one the rule gives, the same as without the kill. A ball picked but not
    // landed when the program died is picked again.
    void roundAfterAKill()
    {
        DrawFixture f;
        f.services->random.secrets = {vectorSeed()};
        {
            auto d = std::make_unique<BallDraw>(*f.bingo, f.folder.path(), f.round);
            d->prepareShow();
            for (int i = 0; i < 3; ++i) {
                d->turnKnob({});
                land(*d);
            }
            d->turnKnob({});
            d->fallStep();
            d->fallStep();   // the fourth ball picked, still falling: the program dies here
        }
        f.round.counters.drawStarted = false;
        f.round.counters.fallStep = 0;
        BallDraw again(*f.bingo, f.folder.path(), f.round);
        again.prepareShow();
        QCOMPARE(again.view().drawnBalls, ruleBalls(1, 1, 3));
        QCOMPARE(again.view().drawnCount, QStringLiteral("3"));
        QVERIFY(again.view().linkEnabled);
        QVERIFY(again.turnKnob({}).done);
        land(again);
        QCOMPARE(again.view().drawnBalls, ruleBalls(1, 1, 4));
    }

    // A round drawn linked, killed, opened again: the link made again takes the round up in a
    // new verification, under the round's options, with every ball; the verification's F10
    // resume is refused while linked (the draw's list and its own would part), and a resume
    // from F10 before the link leaves the round as the link takes it up. The draw goes on linked.
    void relinkAfterAKill_data()
    {
        QTest::addColumn<bool>("resumedFirst");
        QTest::newRow("linked again at once") << false;
        QTest::newRow("resumed from F10 first") << true;
    }
    void relinkAfterAKill()
    {
        QFETCH(bool, resumedFirst);
        DrawFixture f;
        f.services->random.secrets = {vectorSeed()};
        {
            auto c = verification(f);
            auto d = std::make_unique<BallDraw>(*f.bingo, f.folder.path(), f.round);
            link(*d, *c, 2, 2);
            for (int i = 0; i < 3; ++i) {
                QVERIFY(d->turnKnob({}).done);
                land(*d);
            }
            f.crashAndReopen([&] {
                d.reset();
                c.reset();
            });
        }
        if (resumedFirst) {
            auto c = verification(f);
            QVERIFY(c->resumeRound(c->rounds().all().last(), true, Answers{{Yes}}.ask()).done);
            QCOMPARE(c->view().calledNumbers.size(), 3);
            QVERIFY(c->mayClose(Answers{{Yes}}.ask()));
        }
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.prepareShow();
        auto c = verification(f);
        QVERIFY(d.view().linkEnabled);
        const DrawOutcome on = d.linkOn();
        QVERIFY(on.done);
        QVERIFY(on.showVerification);
        QVERIFY(d.view().linked);
        QVERIFY(!d.view().linkEnabled);
        QCOMPARE(d.view().controlType, QStringLiteral("Conferir Única/Dupla"));
        QCOMPARE(c->view().phase, RoundPhase::Running);
        QCOMPARE(c->view().chance, 2);
        QCOMPARE(c->view().condition, 2);
        QStringList called;
        for (const QString& b : ruleBalls(1, 1, 3))
            called << b.trimmed();
        QCOMPARE(c->view().calledNumbers, called);
        QCOMPARE(f.round.counters.checkedBalls, 3);
        Answers a{{Yes}};
        const Outcome f10 = c->resumeRound(c->rounds().all().last(), true, a.ask());
        QVERIFY(!f10.done);
        QVERIFY(texts(f10.notices).join('|').startsWith(QStringLiteral("Ligada ao Sorteio Eletrônico")));
        QCOMPARE(c->view().calledNumbers, called);
        QVERIFY(d.turnKnob({}).done);
        land(d);
        QCOMPARE(d.view().drawnBalls, ruleBalls(1, 1, 4));
        QCOMPARE(c->view().calledNumbers.size(), 4);
        QCOMPARE(c->view().calledNumbers.last(), d.view().drawnBalls.last().trimmed());
    }

    // A round drawn linked whose record and journal part: the verification went mid-round and
    // the draw went on alone, a ball drawn or taken back unscored, then a kill. The link made
    // again must not take the round up (its scores would miss or keep a ball): it says why and
    // what to do, and the draw goes on unlinked with the record's balls. The rows part the
    // lists at their end (one a prefix of the other) and in the middle with the same count.
    void relinkRefusedWhenBallsDiffer_data()
    {
        QTest::addColumn<int>("takeBack");   // the row of the ball the draw takes back alone; -1 none
        QTest::addColumn<int>("drawMore");   // balls the draw then draws alone
        QTest::newRow("one ball drawn unscored") << -1 << 1;
        QTest::newRow("the last ball taken back unscored") << 2 << 0;
        QTest::newRow("the last ball taken back, another drawn") << 2 << 1;
        QTest::newRow("the first ball taken back, another drawn") << 0 << 1;
    }
    void relinkRefusedWhenBallsDiffer()
    {
        QFETCH(int, takeBack);
        QFETCH(int, drawMore);
        DrawFixture f;
        f.services->random.secrets = {vectorSeed()};
        QStringList scored, recorded;
        {
            auto c = verification(f);
            auto d = std::make_unique<BallDraw>(*f.bingo, f.folder.path(), f.round);
            link(*d, *c, 1, 2);
            for (int i = 0; i < 3; ++i) {
                QVERIFY(d->turnKnob({}).done);
                land(*d);
            }
            scored = c->view().calledNumbers;
            QCOMPARE(scored.size(), 3);
            c.reset();
            if (takeBack >= 0) {
                d->select(takeBack);
                QVERIFY(d->takeBackSelected(Answers{{Yes}}.ask()).done);
            }
            for (int i = 0; i < drawMore; ++i) {
                QVERIFY(d->turnKnob({}).done);
                land(*d);
            }
            for (const QString& b : d->view().drawnBalls)
                recorded << b.trimmed();
            QVERIFY(recorded != scored);
            f.crashAndReopen([&] { d.reset(); });
        }
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.prepareShow();
        QStringList listed;
        for (const QString& b : d.view().drawnBalls)
            listed << b.trimmed();
        QCOMPARE(listed, recorded);
        auto c = verification(f);
        QVERIFY(d.view().linkEnabled);
        const DrawOutcome on = d.linkOn();
        QVERIFY(!on.done);
        QVERIFY(!on.showVerification);
        QCOMPARE(on.notices.size(), 1);
        QVERIFY2(on.notices.first().text.startsWith(QStringLiteral("A rodada em andamento não foi conferida pedra a pedra")),
                 qPrintable(on.notices.first().text));
        QVERIFY(!d.view().linked);
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
        QVERIFY(c->view().calledNumbers.isEmpty());
        QCOMPARE(f.round.counters.checkedBalls, 0);
        QVERIFY(d.turnKnob({}).done);
        land(d);
        QCOMPARE(d.view().drawnBalls.size(), recorded.size() + 1);
        QVERIFY(c->view().calledNumbers.isEmpty());
    }

    // A 75x25 round drawn linked with the quina box ticked, its first quina announced, then a
    // kill and the link made again. The round keeps its quina: the box still ticked, every
    // card's line counters as before the kill, the quina list showing the cards it showed (none
    // once cleared with the list's "continue"), and the balls after it announce the quinas the
    // same round announces without the kill, a cleared one not again.
    void relinkKeepsTheQuina_data()
    {
        QTest::addColumn<bool>("cleared");
        QTest::newRow("killed after the quina list was cleared") << true;
        QTest::newRow("killed with the quina list still up") << false;
    }
    void relinkKeepsTheQuina()
    {
        QFETCH(bool, cleared);
        struct QuinaHeard : VerificationListener {
            QList<QList<int>> alerts;
            void quinaAlert(const QList<int>& cards) override { alerts << cards; }
        };
        struct Played {
            QList<std::pair<int, QList<int>>> before, after;   // (ball's row, cards announced)
            std::vector<int> lines;                             // every card's line counters at the kill
            QList<int> quinaList;                               // the cards the quina list shows then
            bool boxTicked = false;
        };
        const auto lineState = [](const Verification& c) {
            std::vector<int> out;
            const ScoringEngine& e = c.engine();
            for (int i = 0; i < e.size(); ++i)
                for (int field = 0; field < ScoringEngine::LineFieldCount; ++field)
                    out.push_back(e.line(i, field));
            return out;
        };
        const auto quinaList = [](const Verification& c) {
            QList<int> cards;
            for (int i : c.engine().quinaCards())
                cards << c.engine().card(i);
            return cards;
        };
        const auto play = [&](bool kill) {
            Played p;
            DrawFixture f(25, 60, 40);
            f.services->random.secrets = {vectorSeed()};
            QuinaHeard heard;
            auto quinaVerification = [&] {
                auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
                c->readCardCounts();
                c->prepareShow(true);
                c->addListener(&heard);
                return c;
            };
            auto c = quinaVerification();
            auto d = std::make_unique<BallDraw>(*f.bingo, f.folder.path(), f.round);
            link(*d, *c, 1, 2);
            if (!c->chooseQuina(true).done)
                return p;
            // One ball, and the quina list cleared when it announced one (unless `clear` is false).
            const auto ball = [&](QList<std::pair<int, QList<int>>>& into, bool clear) {
                heard.alerts.clear();
                if (!d->turnKnob({}).done)
                    return false;
                land(*d);
                if (!heard.alerts.isEmpty()) {
                    into << std::pair{int(d->view().drawnBalls.size()), heard.alerts.last()};
                    if (clear && !c->resetQuina().done)
                        return false;
                }
                return true;
            };
            while (p.before.isEmpty() && d->view().drawnBalls.size() < 75)
                if (!ball(p.before, cleared))
                    return p;
            p.lines = lineState(*c);
            p.quinaList = quinaList(*c);
            if (kill) {
                c->removeListener(&heard);
                f.crashAndReopen([&] {
                    d.reset();
                    c.reset();
                });
                d = std::make_unique<BallDraw>(*f.bingo, f.folder.path(), f.round);
                d->prepareShow();
                c = quinaVerification();
                const DrawOutcome on = d->linkOn();
                if (!on.done || !d->view().linked)
                    return p;
                if (lineState(*c) != p.lines)
                    p.lines.clear();
                p.quinaList = quinaList(*c);
            }
            p.boxTicked = c->view().quinaChecked;
            while (d->view().drawnBalls.size() < 75)
                if (!ball(p.after, true))
                    return p;
            c->removeListener(&heard);
            return p;
        };
        const Played plain = play(false);
        QCOMPARE(plain.before.size(), 1);
        QVERIFY(!plain.after.isEmpty());
        QVERIFY(plain.boxTicked);
        QCOMPARE(plain.quinaList, cleared ? QList<int>() : plain.before.first().second);
        const Played killed = play(true);
        QCOMPARE(killed.before, plain.before);
        QVERIFY2(!killed.lines.empty(), "the cards' line counters after the link are not those before the kill");
        QCOMPARE(killed.lines, plain.lines);
        QCOMPARE(killed.quinaList, plain.quinaList);
        QVERIFY(killed.boxTicked);
        QCOMPARE(killed.after, plain.after);
    }

    // Closing is refused while balls are listed; zeroing asks, and only its Yes frees the link box.
    void closeAndZero()
    {
        DrawFixture f;
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        QList<Notice> notices;
        QVERIFY(d.mayClose(notices));
        d.turnKnob({});
        QVERIFY(!d.mayClose(notices));
        QCOMPARE(texts(notices), QStringList{calmDown});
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
        QVERIFY(!f.round.counters.drawStarted);
        QVERIFY(d.mayClose(notices));
    }

    // Linked: the first press starts the verification, every ball reaches it, a take-back of
    // every ball leaves it running (the next ball is taken, not refused), and zeroing the draw
    // zeroes it to idle, started again by the next press.
    void linkKeepsStep()
    {
        DrawFixture f;
        auto c = verification(f);
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        f.services->random.secrets = {vectorSeed()};
        const QString first = ruleBalls(1, 1, 1).first().trimmed();
        const QString second = ruleBalls(1, 2, 1).first().trimmed();
        link(d, *c);
        QCOMPARE(d.view().controlType, QStringLiteral("Conferir só Chance Única"));
        QCOMPARE(d.view().optionsChosenOnLink, 1);
        QCOMPARE(c->view().phase, RoundPhase::Waiting);

        Answers a;
        QVERIFY(d.turnKnob(a.ask()).done);
        QCOMPARE(c->view().phase, RoundPhase::Running);
        QVERIFY(!a.asked.contains(QStringLiteral("Deseja iniciar Conferência do Sorteio atual?")));
        land(d);
        QCOMPARE(c->view().calledNumbers, QStringList{first});
        QCOMPARE(f.round.counters.checkedBalls, 1);

        d.select(0);
        Answers yes{{Yes}};
        d.takeBackSelected(yes.ask());
        QVERIFY(c->view().calledNumbers.isEmpty());
        QCOMPARE(c->view().board[size_t(first.toInt())], BoardColour::Grey);
        QCOMPARE(c->view().phase, RoundPhase::Running);

        QVERIFY(d.turnKnob(a.ask()).done);
        QStringList said = land(d);
        QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
        QCOMPARE(c->view().calledNumbers, QStringList{second});
        QCOMPARE(c->view().phase, RoundPhase::Running);

        Answers zero{{Yes}};
        QVERIFY(d.zeroDraw(zero.ask()).done);
        QCOMPARE(zero.asked, QStringList{"Deseja zerar sorteio para começar um Novo?"});
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
        QVERIFY(c->view().calledNumbers.isEmpty());
        QCOMPARE(f.round.counters.checkedBalls, 0);
        QVERIFY(d.turnKnob(a.ask()).done);
        land(d);
        QCOMPARE(c->view().phase, RoundPhase::Running);
        QCOMPARE(c->view().calledNumbers.size(), 1);
    }

    // While linked, the verification takes numbers, starts and zeroings from the draw only.
    void verificationFollowsDrawOnly()
    {
        DrawFixture f;
        auto c = verification(f);
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        link(d, *c);
        QVERIFY(!c->startOrZero({}).done);
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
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
        BallDraw d(*f.bingo, f.folder.path(), f.round);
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
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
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

    // The spin: 50 ticks of passing numbers, then the card the night's rule gives among the
    // prepared cards (only the paid ones with "Só Cartelas Pagas"), recorded and judged; it
    // refuses to start when none is paid.
    void spin_data()
    {
        QTest::addColumn<int>("validated");   // cards 1..validated are paid
        QTest::addColumn<bool>("paidOnly");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("message");
        QTest::newRow("any prepared card") << 5 << false << 50 << "";
        QTest::newRow("only paid") << 5 << true << 50 << "";
        QTest::newRow("only paid, one paid") << 1 << true << 50 << "";
        QTest::newRow("only paid, none paid") << 0 << true << 0 << "Não existe Cartela Paga (Validada) para o Giro da Sorte!";
    }
    void spin()
    {
        QFETCH(int, validated);
        QFETCH(bool, paidOnly);
        QFETCH(int, ticks);
        QFETCH(QString, message);
        // 40 cards prepared, the record says 45: the spin picks among the 40 only.
        DrawFixture f(20, 60, 40);
        f.db->exec(QStringLiteral("UPDATE identifica SET Total_cart=?"), {app::storedCount(45)});
        f.validate(1, validated);
        f.services->random.secrets = {vectorSeed()};
        const int among = paidOnly ? validated : 40;
        const int card = among > 0 ? 1 + int(record::Derivation(vectorSeed()).index("sorte", 0, 1, quint32(among))) : 0;
        LuckySpin s(*f.bingo, *f.db);
        QCOMPARE(s.togglePanel().notices.first().title, QStringLiteral("Orbalume 5"));
        QVERIFY(s.view().panelVisible);
        QCOMPARE(s.view().toggleCaption(), QStringLiteral("OCULTAR"));
        const DrawOutcome started = s.startSpin(paidOnly);
        QCOMPARE(texts(started.notices).join('|'), message);
        int count = 0;
        while (s.view().spinInterval == 50 && count < 200) {
            s.spinTick(paidOnly);
            ++count;
            QVERIFY(s.view().cardNumber != QLatin1String("0"));
        }
        QCOMPARE(count, ticks);
        if (card > 0) {
            QCOMPARE(s.view().cardNumber, cards::cardBarcode(card));
            QCOMPARE(s.view().paidText, card <= validated ? QStringLiteral("Sim") : QStringLiteral("Não"));
            QCOMPARE(s.ledger().night()->spins, 1);
        }
        QCOMPARE(s.preparedCount(), 45);
        s.togglePanel();
        QCOMPARE(s.view().cardNumber, QStringLiteral("0"));
        QVERIFY(!s.view().panelVisible);
        QCOMPARE(s.view().toggleCaption(), QStringLiteral("GIRO DA SORTE"));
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
