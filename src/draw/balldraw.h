#pragma once
// The electronic ball draw and its lucky-card spin, without a widget. The draw window binds its
// controls to `view()` and calls these steps; its timers only call `Timer1Timer` and
// `Timer3Timer`, so a test steps the animation and the spin by hand.
//
// While the draw is linked, the one verification (`conferencia()`) hears every ball: the draw
// makes sure it runs before the first ball and never draws a ball it would refuse.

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

// What the draw window shows, in the Part's names.
struct DrawView {
    QStringList ListBox1;               // "     07", in drawing order
    int selected = -1;                  // the selected item of ListBox1
    QString Label106 = QStringLiteral("00");
    QString Lbl_pedra;
    bool Lbl_pedraVisible = false;
    QString Lbl_pedra0;
    bool Lbl_pedra0Visible = false;
    bool cai1 = false, cai2 = false, cai3 = false, cai_pedra = false;
    bool image15 = false;               // the knob turned
    bool Image11 = false;               // the knob highlighted
    bool ampliaShown = false;           // Img_amplia, Lbl_pedra_MAIOR and btn_ok
    QString Lbl_pedra_MAIOR;
    bool Check_amplia = false;
    int Timer1Interval = 0;             // 300 while a ball falls
    // The link to the verification.
    bool CheckBox1Checked = false;
    bool CheckBox1Enabled = true;
    int CheckBox1Tag = 0;
    QString LBL_TIPO_CONF = QStringLiteral("---");
    bool LBL_TIPO_CONFVisible = false;
    bool btn_conferVisible = false;
    bool gaugeVisible = false;          // Progresso_pontosSorteio
    int Shape2Height = 35;
    bool Lbl_Avisa_ganhaVisible = false;
    QString LBL_MODELOBINGO;
};

struct DrawOutcome {
    bool done = false;
    QList<platform::Notice> notices;    // to show, in order
    bool showVerification = false;      // show the linked verification modally for its options
};

// The texts of the verification's control types, as `LBL_CONF1`..`LBL_CONF3` read.
QString controlTypeCaption(int chance);

class BallDraw {
public:
    // `soundFolder` holds "Click.WAV", "Sortear.WAV" and "TirarPedra.WAV".
    BallDraw(app::BingoState& bingo, const QString& soundFolder);

    const DrawView& view() const { return m_view; }
    bool marked(int ball) const { return m_marca[size_t(ball)] == 'S'; }
    bool falling() const;

    void FormShow();
    // The knob: draws the next ball (the pick comes two steps later).
    DrawOutcome Lbl_ligaClick(const platform::Ask& ask);
    void Lbl_ligaMouseMove() { m_view.Image11 = true; }
    // One step of the animation.
    DrawOutcome Timer1Timer();
    void select(int row) { m_view.selected = row; }
    DrawOutcome B_sorteioClick(const platform::Ask& ask);     // take the selected ball back
    DrawOutcome B_exc_sorteioClick(const platform::Ask& ask); // zero the draw
    DrawOutcome Check_ampliaMouseUp(bool on);
    void btn_okClick() { m_view.ampliaShown = false; }

    // ---- the link ----
    // The window has just created the verification it links to.
    DrawOutcome linkOn();
    // After the verification was shown for its options (a link or "Ver Conferência").
    DrawOutcome afterOptions(bool fromVerConferencia);
    // The window is about to free the verification.
    void linkOff();
    void winnerShown(bool visible) { m_view.Lbl_Avisa_ganhaVisible = visible; }

    // `FormClose`: true when the window may close (a running fall stops).
    bool FormClose(QList<platform::Notice>& notices);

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
    bool Panel17Visible = false;
    QString BitBtn22Caption = QStringLiteral("GIRO DA SORTE");
    QString Label65 = QStringLiteral("0");
    QString Label67;
    int Timer3Interval = 0;             // 50 while spinning
    bool fullPanel = false;             // Panel_ampliar_sort shows, the window has no border
};

class LuckySpin {
public:
    LuckySpin(app::BingoState& bingo, platform::Database& db);
    ~LuckySpin();
    LuckySpin(const LuckySpin&) = delete;
    LuckySpin& operator=(const LuckySpin&) = delete;

    const SpinView& view() const { return m_view; }
    int PassoGiro = 0;
    int LimiteGiro = 50;
    int QtdPreparadas = 0;

    DrawOutcome BitBtn22Click();                        // show or hide the panel
    DrawOutcome BitBtn23Click(bool somentePagas);       // start
    DrawOutcome Timer3Timer(bool somentePagas);         // one tick, judging included
    void Image2Click() { m_view.fullPanel = true; }
    // The close picture of the full panel: true when the close only folds the panel back.
    bool foldPanel();

private:
    // 1 paid, 0 not paid (or no prepared card of that number).
    bool paid(int cartela);
    int paidCount();
    void stop() { m_view.Timer3Interval = 0; }

    app::BingoState& m_bingo;
    platform::Database& m_db;
    SpinView m_view;
    struct Judge;
    std::unique_ptr<Judge> m_judge;
};

} // namespace orb::draw
