#pragma once
// The electronic ball draw and its lucky-card spin, without a widget. The draw window binds its
// controls to `view()` and calls these steps; its timers only call `fallStep` and
// `spinTick`, so a test steps the animation and the spin by hand.
//
// While the draw is linked, the one verification (`runningVerification()`) hears every ball:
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
class BingoState;
}

namespace orb::draw {

class ScoringEngine;

// What the draw window shows.
struct DrawView {
    QStringList drawnBalls;             // `ListBox1`: "     07", in drawing order
    int selected = -1;                  // the selected item of drawnBalls
    QString drawnCount = QStringLiteral("00");   // `Label106`
    QString ball;                       // `Lbl_pedra`: the ball drawn last
    bool ballVisible = false;
    QString fallingBall;                // `Lbl_pedra0`: the ball on its way down
    bool fallingBallVisible = false;
    bool fall1 = false, fall2 = false, fall3 = false;   // the falling pictures `cai1`..`cai3`
    bool ballLanded = false;            // `cai_pedra`
    bool knobTurned = false;            // `image15`
    bool knobHighlighted = false;       // `Image11`
    bool enlargedShown = false;         // `Img_amplia`, `Lbl_pedra_MAIOR` and `btn_ok`
    QString enlargedBall;               // `Lbl_pedra_MAIOR`
    bool enlargeOn = false;             // `Check_amplia`
    int fallInterval = 0;               // `Timer1`: 300 while a ball falls
    // The link to the verification.
    bool linked = false;                // `CheckBox1` ticked
    bool linkEnabled = true;            // `CheckBox1` enabled
    int optionsChosenOnLink = 0;        // 1 once the options were chosen right after a link
    QString controlType = QStringLiteral("---");  // `LBL_TIPO_CONF`
    bool controlTypeVisible = false;
    bool verificationButtonVisible = false;       // `btn_confer`
    bool progressVisible = false;       // `Progresso_pontosSorteio`
    int linkPanelHeight = 35;           // `Shape2`
    bool winnerBannerVisible = false;   // `Lbl_Avisa_ganha`
    QString modelText;                  // `LBL_MODELOBINGO`
};

struct DrawOutcome {
    bool done = false;
    QList<platform::Notice> notices;    // to show, in order
    bool showVerification = false;      // show the linked verification modally for its options
};

// The texts of the verification's control types, as `LBL_CONF1`..`LBL_CONF3` read.
QString controlTypeCaption(int chance);

// The ball draw owns the balls drawn and left, the fall of each ball, the enlarged ball and the
// link to the running verification.
class BallDraw {
public:
    // `soundFolder` holds "Click.WAV", "Sortear.WAV" and "TirarPedra.WAV".
    BallDraw(app::BingoState& bingo, const QString& soundFolder);

    const DrawView& view() const { return m_view; }
    bool marked(int ball) const { return m_marca[size_t(ball)] == 'S'; }
    bool falling() const;

    // The window shows: the card model.
    void prepareShow();
    // The knob: draws the next ball (the pick comes two steps later).
    DrawOutcome turnKnob(const platform::Ask& ask);
    void highlightKnob() { m_view.knobHighlighted = true; }
    // One step of the fall.
    DrawOutcome fallStep();
    void select(int row) { m_view.selected = row; }
    // Takes the selected ball back after asking (`B_sorteio`).
    DrawOutcome takeBackSelected(const platform::Ask& ask);
    // Zeroes the draw after asking, the linked verification with it (`B_exc_sorteio`).
    DrawOutcome zeroDraw(const platform::Ask& ask);
    // Each ball shows enlarged once it lands, or no more (`Check_amplia`).
    DrawOutcome setEnlarge(bool on);
    void closeEnlarged() { m_view.enlargedShown = false; }   // `btn_ok`

    // ---- the link ----
    // The window has just created the verification it links to.
    DrawOutcome linkOn();
    // After the verification was shown for its options (a link or "Ver Conferência").
    DrawOutcome afterOptions(bool fromVerificationButton);
    // The window is about to free the verification.
    void linkOff();
    void winnerShown(bool visible) { m_view.winnerBannerVisible = visible; }

    // True when the window may close (a running fall stops).
    bool mayClose(QList<platform::Notice>& notices);

private:
    void play(const char* wave);
    void land();
    DrawOutcome calma() const;

    app::BingoState& m_bingo;
    QString m_soundFolder;
    DrawView m_view;
    std::array<char, 76> m_marca{};
    int m_rememberedChance = 0;         // the options of an earlier link, handed to the next
    int m_rememberedCondition = 0;
};

// ---- the lucky-card spin ----

struct SpinView {
    bool panelVisible = false;          // `Panel17`
    QString toggleCaption = QStringLiteral("GIRO DA SORTE");   // `BitBtn22`
    QString cardNumber = QStringLiteral("0");                  // `Label65`: the card the spin shows
    QString paidText;                   // `Label67`: "Sim" or "Não" for the card picked
    int spinInterval = 0;               // `Timer3`: 50 while spinning
    bool fullPanel = false;             // `Panel_ampliar_sort` shows, the window has no border
};

// The lucky-card spin owns its panel, the spin's steps and the judging of the card it stops on.
class LuckySpin {
public:
    LuckySpin(app::BingoState& bingo, platform::Database& db);
    ~LuckySpin();
    LuckySpin(const LuckySpin&) = delete;
    LuckySpin& operator=(const LuckySpin&) = delete;

    const SpinView& view() const { return m_view; }
    int step() const { return m_step; }               // ticks since the spin (re)started
    int limit() const { return m_limit; }             // the tick that judges the card shown
    int preparedCount() const { return m_prepared; }  // the cards the spin picks among

    DrawOutcome togglePanel();                  // shows or hides the panel (`BitBtn22`)
    DrawOutcome startSpin(bool paidOnly);       // `BitBtn23`; `paidOnly`: stops on a paid card only
    DrawOutcome spinTick(bool paidOnly);        // one tick, judging included
    void enlargePanel() { m_view.fullPanel = true; }   // `Image2`
    // The close picture of the full panel: true when the close only folds the panel back.
    bool foldPanel();

private:
    // 1 paid, 0 not paid (or no prepared card of that number).
    bool paid(int cartela);
    int paidCount();
    void stop() { m_view.spinInterval = 0; }

    app::BingoState& m_bingo;
    platform::Database& m_db;
    SpinView m_view;
    int m_step = 0;
    int m_limit = 50;
    int m_prepared = 0;
    struct Judge;
    std::unique_ptr<Judge> m_judge;
};

} // namespace orb::draw
