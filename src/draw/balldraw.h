#pragma once
// The electronic ball draw and its lucky-card spin, without a widget. The draw window binds its
// controls to `view()` and calls these steps; its timers only call `fallStep` and
// `spinTick`, so a test steps the animation and the spin by hand.
//
// While the draw is linked, the round's verification (`RunningRound`) hears every ball:
// the draw makes sure it runs before the first ball and never draws a ball it would refuse.

#include "platform/services/notice.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace orb::platform {
class Database;
}
namespace orb::app {
class Session;
}

namespace orb::record {
class Ledger;
}

namespace orb::draw {

class ScoringEngine;
class RunningRound;
class Verification;

// What the draw window shows.
struct DrawView {
    QStringList drawnBalls;             // the list of balls drawn: "     07", in drawing order
    int selected = -1;                  // the selected item of drawnBalls
    QString drawnCount = QStringLiteral("00");   // how many balls are drawn
    QString ball;                       // the number on the ball drawn last
    bool ballVisible = false;
    QString fallingBall;                // the number on the ball on its way down
    bool fallingBallVisible = false;
    bool fall1 = false, fall2 = false, fall3 = false;   // the ball at each of its three places down the tube
    bool ballLanded = false;            // the ball at the foot of the tube
    bool knobTurned = false;            // the knob shows turned
    bool knobHighlighted = false;       // the knob shows lit, the mouse over it
    bool enlargedShown = false;         // the big ball over the list, with its "OK!"
    QString enlargedBall;               // the number on the big ball
    bool enlargeOn = false;             // "Ampliar Nº Sorteado" ticked
    int fallInterval = 0;               // the fall's step in ms: 300 while a ball falls
    // The link to the verification.
    bool linked = false;                // "Fazer Conferência" ticked
    bool linkEnabled = true;            // "Fazer Conferência" may be ticked
    int optionsChosenOnLink = 0;        // 1 once the options were chosen right after a link
    QString controlType = QStringLiteral("---");  // the verification's control type, under the link
    bool controlTypeVisible = false;
    bool verificationButtonVisible = false;       // "Ver Conferência"
    bool progressVisible = false;       // the progress of the verification
    int linkPanelHeight = 35;           // the frame around the link
    bool winnerBannerVisible = false;   // "Já Há Ganhador..."
    QString modelText;                  // the card model, after "Modelo:"
};

struct DrawOutcome {
    bool done = false;
    QList<platform::Notice> notices;    // to show, in order
    bool showVerification = false;      // show the linked verification modally for its options
};

// The texts of the verification's control types, as the verification shows them beside its chances.
QString controlTypeCaption(int chance);

// The ball draw owns the balls drawn and left, the fall of each ball, the enlarged ball and the
// link to the running verification.
class BallDraw {
public:
    // `soundFolder` holds "Click.WAV", "Sortear.WAV" and "TirarPedra.WAV".
    // The balls are recorded in the event's database (the session's event database).
    // `round` is where the draw finds the verification it links to; it outlives the draw.
    BallDraw(app::Session& session, const QString& soundFolder, RunningRound& round);
    ~BallDraw();
    BallDraw(const BallDraw&) = delete;
    BallDraw& operator=(const BallDraw&) = delete;

    const DrawView& view() const { return m_view; }
    bool marked(int ball) const { return m_marks[size_t(ball)] == 'S'; }
    bool falling() const;

    // The window shows: the card model, and the night's round as recorded when the draw ran
    // without a verification and the program stopped in the middle of it.
    void prepareShow();
    // The night's record, which picks every electronic ball.
    record::Ledger& ledger();
    // The knob: draws the next ball (the pick comes two steps later).
    DrawOutcome turnKnob(const platform::Ask& ask);
    void highlightKnob() { m_view.knobHighlighted = true; }
    // One step of the fall.
    DrawOutcome fallStep();
    void select(int row) { m_view.selected = row; }
    // Takes the selected ball back after asking ("Voltar Pedra").
    DrawOutcome takeBackSelected(const platform::Ask& ask);
    // Zeroes the draw after asking, the linked verification with it ("Zerar Sorteio").
    DrawOutcome zeroDraw(const platform::Ask& ask);
    // Each ball shows enlarged once it lands, or no more ("Ampliar Nº Sorteado").
    DrawOutcome setEnlarge(bool on);
    void closeEnlarged() { m_view.enlargedShown = false; }   // "OK!" on the big ball

    // ---- the link ----
    // The window has just created the verification it links to. With balls listed (the round
    // the record holds, after the program started again) the verification takes that round up;
    // not done, and unlinked, when it cannot (the notices say why and what to do).
    DrawOutcome linkOn();
    // After the verification was shown for its options (a link or "Ver Conferência").
    DrawOutcome afterOptions(bool fromVerificationButton);
    // The window is about to free the verification.
    void linkOff();
    void winnerShown(bool visible) { m_view.winnerBannerVisible = visible; }

    // True when the window may close: with no ball listed, or once the night is closed (the
    // round's counts then end with the window).
    bool mayClose(QList<platform::Notice>& notices);

private:
    void play(const char* wave);
    void land();
    DrawOutcome calmDown() const;
    void restoreRound();
    DrawOutcome linkRound(Verification& verification);

    std::unique_ptr<record::Ledger> m_ledger;
    app::Session& m_session;
    RunningRound& m_round;
    QString m_soundFolder;
    DrawView m_view;
    std::array<char, 76> m_marks{};
    int m_rememberedChance = 0;         // the options of an earlier link, handed to the next
    int m_rememberedCondition = 0;
};

// ---- the lucky-card spin ----

struct SpinView {
    bool panelVisible = false;          // the lucky-card panel
    // The caption of the button that shows and hides the panel: "GIRO DA SORTE" or "OCULTAR".
    QString toggleCaption() const;
    QString cardNumber = QStringLiteral("0");                  // the card the spin shows
    QString paidText;                   // "Pago:" "Sim" or "Não" for the card picked
    int spinInterval = 0;               // the spin's tick in ms: 50 while spinning
    bool fullPanel = false;             // the panel fills the window, which has no border
};

// The lucky-card spin owns its panel, the spin's steps and the judging of the card it stops on.
class LuckySpin {
public:
    LuckySpin(app::Session& session, platform::Database& db);
    ~LuckySpin();
    LuckySpin(const LuckySpin&) = delete;
    LuckySpin& operator=(const LuckySpin&) = delete;
    record::Ledger& ledger();

    const SpinView& view() const { return m_view; }
    int step() const { return m_step; }               // ticks since the spin (re)started
    int limit() const { return m_limit; }             // the tick that judges the card shown
    int preparedCount() const { return m_prepared; }  // the cards the spin picks among

    DrawOutcome togglePanel();                  // shows or hides the panel ("GIRO DA SORTE")
    DrawOutcome startSpin(bool paidOnly);       // "S O R T E A R"; `paidOnly`: stops on a paid card only
    DrawOutcome spinTick(bool paidOnly);        // one tick, judging included
    void enlargePanel() { m_view.fullPanel = true; }   // "Ampliar" on the panel
    // The close picture of the full panel: true when the close only folds the panel back.
    bool foldPanel();

private:
    // The paid (validated) prepared cards, as the card table says now.
    int paidCount();
    // The cards the spin picks among, ascending: the prepared ones, or only the paid ones.
    QList<int> spinCards(bool paidOnly);
    std::unique_ptr<record::Ledger> m_ledger;
    void stop() { m_view.spinInterval = 0; }

    app::Session& m_session;
    platform::Database& m_db;
    SpinView m_view;
    int m_step = 0;
    int m_limit = 50;
    int m_prepared = 0;
};

} // namespace orb::draw
