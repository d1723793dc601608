// The draw window as the operator drives it: the knob and the hand-stepped animation, the
// list and the count, take-back and zeroing, closing mid-draw, the link that opens the
// verification for its options, and the lucky-card spin on its full-window panel.

#include "drawapp.h"
#include "app/windows/windowregistry.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/verificationwindow.h"
#include "draw/validation.h"
#include "heardevents.h"
#include "platform/storage/database.h"
#include "record/commandline.h"
#include "record/ledger.h"
#include "record/minutes.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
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

// The balls the draw window lists, as numbers.
QList<int> listed(DrawWindow* w)
{
    QList<int> balls;
    auto* list = find<QListWidget>(w, "drawnBalls");
    for (int i = 0; i < list->count(); ++i)
        balls << list->item(i)->text().trimmed().toInt();
    return balls;
}

// What the operator and an auditor see of a linked round at one moment: the verification's
// counters and list, the draw's winner banner, every prepared card's scores (the table, once
// the verification wrote them) and the night's record.
struct RoundSeen {
    QStringList called;
    QString topScore, scoredCards, heading, banner;
    QStringList scores;
    QByteArray record;
    bool operator==(const RoundSeen&) const = default;
};

RoundSeen seen(App& app, DrawWindow* w)
{
    RoundSeen out;
    const VerificationView& v = w->verification()->verification()->view();
    out.called = v.calledNumbers;
    out.topScore = v.topScore;
    out.scoredCards = v.scoredCards;
    out.heading = v.scoreHeading;
    out.banner = find<QLabel>(w, "winnerBanner")->text();
    Database& db = *app.session.eventDatabase;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela, PONTOS, PONTOS_C2, PONTOS_C3, Pontos_Total_Maior, Pontos_Total_Menor "
                                         "FROM %1 WHERE Codigo_cab=1 ORDER BY Cartela")
                              .arg(app.session.cardTable().quoted()));
    while (q.next())
        out.scores << QStringLiteral("%1:%2,%3,%4,%5,%6")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toInt())
                          .arg(q.value(2).toInt())
                          .arg(q.value(3).toInt())
                          .arg(q.value(4).toInt())
                          .arg(q.value(5).toInt());
    out.record = record::Ledger(db).exportText();
    return out;
}

// Ticks "Fazer Conferência" and chooses the options in the verification that opens.
void linkChoosing(DrawWindow* w, const char* chance, const char* condition)
{
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<VerificationWindow*>(QApplication::activeModalWidget());
        QVERIFY(v);
        QTimer::singleShot(2000, v, &QDialog::reject);
        find<QRadioButton>(v, condition)->click();
        find<QRadioButton>(v, chance)->click();
        chosen = !v->isVisible();
    });
    find<QCheckBox>(w, "linkBox")->click();
    QVERIFY(chosen);
}

// A card sold in the validation window's way; `kind` 1 single, 2 double, 3 triple chance.
void sell(App& app, int card, int kind = 1)
{
    Validation v(app.session, *app.session.eventDatabase);
    v.activeTitle();
    QVERIFY(v.check(QString::number(card)).done);
    QVERIFY(v.write(kind, false, {}).done);
}

// The program killed now and started again on the same folder (see reopenAfterACrash); the
// session's round goes too, as a new program has none yet.
void crashAndReopen(App& app, const std::function<void()>& drop)
{
    test::reopenAfterACrash(*app.session.eventDatabase, [&] {
        drop();
        delete app.session.findChild<QObject*>(QStringLiteral("drawRunningRound"), Qt::FindDirectChildrenOnly);
    });
    app.session.bingoRecord->close();
    app.session.bingoRecord->open();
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
        QCOMPARE(heard.descriptionsOf(find<QLineEdit>(w.get(), "commitment")), QStringList{QStringLiteral("Compromisso da rodada 1 publicado, início efc0 3f5f a86b cd25")});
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

        QCOMPARE(find<QPushButton>(w.get(), "closeNightButton")->toolTip(),
                 QStringLiteral("Encerra a noite do sorteio e revela a semente da rodada em andamento; a de cada rodada já é "
                                "revelada quando ela termina"));
        d.answers = {No};
        find<QPushButton>(w.get(), "closeNightButton")->click();
        QCOMPARE(d.lastText(), QStringLiteral("Encerrar a noite 1 do sorteio?\n\nA rodada 1 está em andamento: a semente dela será "
                                              "revelada no registro agora, para que qualquer pessoa confira as suas pedras. Depois "
                                              "disso nenhuma pedra pode mais ser registrada nesta noite: a próxima venda ou o próximo "
                                              "sorteio abre uma nova noite."));
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 1, rodada 1. ")));
        d.answers = {Yes};
        heard.clear();
        find<QPushButton>(w.get(), "closeNightButton")->click();
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 1 encerrada.")));
        // The closed night's caption is told in a sentence, with its C's short form.
        QTest::qWait(50);
        QCOMPARE(heard.descriptionsOf(find<QLineEdit>(w.get(), "commitment")),
                 QStringList{QStringLiteral("Noite 1 encerrada, compromisso início efc0 3f5f a86b cd25")});
        QTest::mouseClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::LeftButton);
        QVERIFY(!find<QTimer>(w.get(), "fallTimer")->isActive());
        QCOMPARE(d.lastText(), QStringLiteral("A noite do sorteio foi encerrada, com a semente de cada rodada revelada no registro: "
                                              "nenhuma pedra pode mais ser sorteada nesta rodada. Clique em ZERAR SORTEIO para "
                                              "começar uma nova noite."));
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
        // From 1, down the rows and along to the third ball; out to 2 and back first, so that a
        // third ball of 1 is reached by a move too.
        QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Right);
        QTest::keyClick(find<BoardGrid>(w.get(), "board"), Qt::Key_Left);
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

    // A round drawn linked, the program killed after its first winner showed, started again:
    // the draw shows the round's balls, and ticking "Fazer Conferência" opens the verification
    // on that round, scored with every ball drawn, its winner on the draw's banner, its options
    // the round's; the draw goes on linked. The scores, the winners and the night's record are
    // those of the same round drawn without the kill, also with a card sold mid-round (it plays
    // from the next round) while the journal was ahead of the cards.
    void relinkAfterACrash_data()
    {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<int>("soldMidRound");   // 0: none
        QTest::newRow("every card") << QByteArray("allCards") << 0;
        QTest::newRow("validated cards, one sold mid-round") << QByteArray("validatedOnly") << 35;
    }
    void relinkAfterACrash()
    {
        QFETCH(QByteArray, condition);
        QFETCH(int, soldMidRound);
        const int more = 3;   // balls drawn after the first winner
        int untilWinner = 0;
        RoundSeen atWinner, atEnd;
        QList<int> balls;
        {
            App app;
            app.services.random.secrets = {vectorSeed()};
            app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela<=20"));
            auto w = openDraw(app);
            linkChoosing(w.get(), "singleChance", condition.constData());
            while (!find<QLabel>(w.get(), "winnerBanner")->isVisible() && untilWinner < 75) {
                drawBall(w.get());
                if (++untilWinner == 1 && soldMidRound)
                    sell(app, soldMidRound);
            }
            QVERIFY(untilWinner < 75);
            atWinner = seen(app, w.get());
            for (int i = 0; i < more; ++i)
                drawBall(w.get());
            atEnd = seen(app, w.get());
            balls = listed(w.get());
            app.services.dialogs.answers = {Yes};
            find<QPushButton>(w.get(), "zeroButton")->click();
        }
        QVERIFY(atWinner.banner.startsWith(QStringLiteral("Já Há Ganhador: ")));
        if (soldMidRound)
            QVERIFY(atEnd.scores.contains(QStringLiteral("%1:0,0,0,0,0").arg(soldMidRound)));

        App app;
        app.services.random.secrets = {vectorSeed()};
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela<=20"));
        auto w = openDraw(app);
        linkChoosing(w.get(), "singleChance", condition.constData());
        for (int i = 0; i < untilWinner; ++i) {
            drawBall(w.get());
            if (i == 0 && soldMidRound)
                sell(app, soldMidRound);
        }
        crashAndReopen(app, [&] { w.reset(); });
        w = openDraw(app);
        QCOMPARE(listed(w.get()), balls.mid(0, untilWinner));
        QVERIFY(!w->verification());
        QVERIFY(find<QCheckBox>(w.get(), "linkBox")->isEnabled());
        ScriptedDialogs& d = app.services.dialogs;
        d.shown.clear();
        bool shown = false;
        test::onModal<VerificationWindow>(shown, [&](VerificationWindow* v) {
            QCOMPARE(v->verification()->view().phase, RoundPhase::Running);
            QCOMPARE(v->verification()->view().calledNumbers.size(), untilWinner);
            QCOMPARE(find<QLabel>(v, "calledCount")->text(), QString::number(untilWinner));
            QCOMPARE(find<QLabel>(v, "scoreHeading")->text(), QStringLiteral("JÁ EXISTE GANHADOR..."));
            QVERIFY(!find<QRadioButton>(v, "singleChance")->isEnabled());
            QVERIFY(find<QRadioButton>(v, "singleChance")->isChecked());
            QVERIFY(find<QRadioButton>(v, condition.constData())->isChecked());
            QVERIFY(!find<QPushButton>(v, "startButton")->isEnabled());
        });
        find<QCheckBox>(w.get(), "linkBox")->click();
        QVERIFY(shown);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("A Tela de Conferência será aberta na rodada em andamento, conferida com as "
                                                            "%1 pedras já sorteadas.").arg(untilWinner)});
        QVERIFY(find<QCheckBox>(w.get(), "linkBox")->isChecked());
        QVERIFY(!find<QCheckBox>(w.get(), "linkBox")->isEnabled());
        QCOMPARE(find<QLabel>(w.get(), "controlType")->text(), QStringLiteral("Conferir só Chance Única"));
        QVERIFY(find<QLabel>(w.get(), "winnerBanner")->isVisible());
        QCOMPARE(seen(app, w.get()), atWinner);
        for (int i = 0; i < more; ++i)
            drawBall(w.get());
        QCOMPARE(listed(w.get()), balls);
        const RoundSeen after = seen(app, w.get());
        QCOMPARE(after.called, atEnd.called);
        QCOMPARE(after.scores, atEnd.scores);
        QCOMPARE(after.banner, atEnd.banner);
        QCOMPARE(after.record, atEnd.record);
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // A round the draw ran without the verification cannot be taken up in its middle after a
    // restart: ticking the box says why and what to do, and leaves it unticked; the draw goes on.
    void relinkRefusedOnAnUnscoredRound()
    {
        App app;
        auto w = openDraw(app);
        drawBall(w.get());
        drawBall(w.get());
        crashAndReopen(app, [&] { w.reset(); });
        w = openDraw(app);
        QCOMPARE(listed(w.get()).size(), 2);
        ScriptedDialogs& d = app.services.dialogs;
        d.shown.clear();
        find<QCheckBox>(w.get(), "linkBox")->click();
        QCOMPARE(d.shown.size(), 1);
        QVERIFY2(d.lastText().startsWith(QStringLiteral("A rodada em andamento não foi conferida pedra a pedra")), qPrintable(d.lastText()));
        QVERIFY(d.lastText().contains(QStringLiteral("ZERAR SORTEIO")));
        QVERIFY(!find<QCheckBox>(w.get(), "linkBox")->isChecked());
        QVERIFY(!w->verification());
        QVERIFY(!w->round().verification());
        drawBall(w.get());
        QCOMPARE(listed(w.get()).size(), 3);
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // Once the night is closed the window closes without a zero, linked or not, and opens again
    // empty on the next night.
    void closedNightCloses_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("unlinked") << false;
        QTest::newRow("linked") << true;
    }
    void closedNightCloses()
    {
        QFETCH(bool, linked);
        App app;
        auto w = openDraw(app);
        ScriptedDialogs& d = app.services.dialogs;
        if (linked)
            linkChoosing(w.get(), "singleChance", "allCards");
        drawBall(w.get());
        drawBall(w.get());
        d.answers = {Yes};
        find<QPushButton>(w.get(), "closeNightButton")->click();
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 1 encerrada.")));
        d.shown.clear();
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY2(d.shown.isEmpty(), qPrintable(d.texts().join('|')));
        QVERIFY(!w->verification());
        w.reset();
        w = openDraw(app);
        QVERIFY(listed(w.get()).isEmpty());
        QVERIFY(find<QCheckBox>(w.get(), "linkBox")->isEnabled());
        drawBall(w.get());
        QCOMPARE(listed(w.get()).size(), 1);
        QVERIFY(find<QLineEdit>(w.get(), "commitment")->text().startsWith(QStringLiteral("Noite 2, rodada 1. ")));
        d.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
    }

    // Cards sold for two and three chances, a round drawn linked to winners on grids 2 and 3:
    // the record the program exports passes `--verify-draw` (the round's V values each sale by
    // its kind, its winners are judged by the chances it plays) and its ata says so.
    void chancesWonThroughTheRecord_data()
    {
        QTest::addColumn<QByteArray>("chance");
        QTest::addColumn<QList<int>>("cards");
        QTest::addColumn<QList<int>>("kinds");   // 1 single, 2 double, 3 triple chance
        QTest::addColumn<QList<int>>("grids");   // the grids the round's winners are on
        // With this seed the bank's 62nd ball completes card 12's grid 3 and card 15's grid 2
        // first (the bank's card k holds on grid 2 what card k+3 holds on grid 1, and on grid 3
        // card k+6's).
        QTest::newRow("three chances") << QByteArray("tripleChance") << QList<int>{1, 5, 12, 15} << QList<int>{3, 1, 3, 2}
                                       << QList<int>{2, 3};
        QTest::newRow("two chances") << QByteArray("doubleChance") << QList<int>{2, 5, 15} << QList<int>{2, 1, 2} << QList<int>{2};
    }
    void chancesWonThroughTheRecord()
    {
        QFETCH(QByteArray, chance);
        QFETCH(QList<int>, cards);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, grids);
        App app(20, 40, 40);
        app.services.random.secrets = {vectorSeed()};
        for (qsizetype i = 0; i < cards.size(); ++i)
            sell(app, cards[i], kinds[i]);
        auto w = openDraw(app);
        linkChoosing(w.get(), chance.constData(), "validatedOnly");
        int drawn = 0;
        while (!find<QLabel>(w.get(), "winnerBanner")->isVisible() && drawn < 75) {
            drawBall(w.get());
            ++drawn;
        }
        QCOMPARE(drawn, 62);
        app.services.dialogs.answers = {Yes};
        find<QPushButton>(w.get(), "zeroButton")->click();
        w.reset();

        const QByteArray text = record::Ledger(*app.session.eventDatabase).exportText();
        for (qsizetype i = 0; i < cards.size(); ++i)
            QVERIFY(text.contains(QStringLiteral("\tvalidada\tcartela=%1 tipo=%2\t").arg(cards[i]).arg(QStringList{"UNC", "CH2", "CH3"}[kinds[i] - 1]).toUtf8()));
        QVERIFY(text.contains(QByteArray("\trodada\tr=1 chances=") + QByteArray::number(grids.last()) + ' '));
        static const QRegularExpression winner(QStringLiteral("\tganhador\tr=1 cartela=\\d+ chance=(\\d) "));
        QList<int> won;
        for (auto it = winner.globalMatch(QString::fromUtf8(text)); it.hasNext();)
            won << it.next().captured(1).toInt();
        std::sort(won.begin(), won.end());
        QCOMPARE(won, grids);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("noite.txt"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        const auto line = record::recordCommand({QStringLiteral("orbalume"), QStringLiteral("--verify-draw"), file});
        QVERIFY(line);
        QVERIFY2(line->exitCode == 0, qPrintable(line->out + line->err));
        const record::MinutesRead read = record::readMinutes(text);
        QVERIFY2(read.minutes, qPrintable(read.error));
        QStringList lines;
        for (const record::MinutesLine& l : record::minutesLines(*read.minutes, {}))
            lines << l.text;
        const QString check = lines.filter(QStringLiteral("Conferência do registro pelo programa: ")).value(0);
        QVERIFY2(check.startsWith(QStringLiteral("Conferência do registro pelo programa: ✓ Registro conferido: ")), qPrintable(check));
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
