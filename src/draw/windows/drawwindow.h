#pragma once
// The electronic ball draw with its lucky-card spin. The window binds its controls to the draw
// (draw/balldraw.h) and calls it; its timers only step it.

#include "app/session.h"
#include "draw/balldraw.h"
#include "draw/verification.h"
#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class BoardGrid;
class CommitmentField;
class VerificationWindow;

class DrawWindow : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    // `round` is where the draw finds its verification, and where the one it links to scores;
    // it outlives the window.
    DrawWindow(app::Session& session, RunningRound& round, QWidget* parent = nullptr);
    ~DrawWindow() override;

    BallDraw& draw() { return *m_draw; }
    LuckySpin& spin() { return *m_spin; }
    RunningRound& round() const { return m_round; }
    // The linked verification window, nullptr while unlinked.
    VerificationWindow* verification() const { return m_verification; }

    void drawBall();            // the knob
    void highlightKnob();       // the mouse over the knob
    void stepFall();            // one step of the ball's fall
    void takeBackBall();        // the ball selected in the list
    void zeroDraw();
    void closeNight();          // asks, then closes the night's draw
    void toggleLink();
    void showVerification();    // the linked verification, for its options
    void toggleEnlarged();
    void closeEnlarged();
    void toggleLuckyPanel();
    void spinLuckyCard();       // on the panel or on the whole window
    void stepSpin();            // one tick of the spin
    void enlargeLuckyPanel();   // the panel over the whole window
    void closeFullLuckyPanel(); // folds the whole-window panel back
    void prepareOnShow();       // the first time the window shows

    // VerificationListener
    void progressChanged(int value, int maximum) override;
    void winnerBanner(bool blinking) override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // ---- the globe: the knob, the ball on its way down and the ball that landed ----
    widgets::ImageButton* m_drawButton;
    QLabel* m_litKnob;
    QLabel* m_turnedKnob;
    QLabel* m_fallingBall1;
    QLabel* m_fallingBall2;
    QLabel* m_fallingBall3;
    QLabel* m_fallingNumber;
    QLabel* m_landedBall;
    QLabel* m_lastBall;
    QTimer* m_fallTimer;
    // ---- the balls drawn ----
    QListWidget* m_drawnBalls;
    QLabel* m_drawnCount;
    QLabel* m_cardModel;
    QPushButton* m_takeBackButton;
    QPushButton* m_zeroButton;
    BoardGrid* m_board;
    // ---- the link to the verification ----
    QFrame* m_linkFrame;
    QCheckBox* m_linkBox;
    QPushButton* m_verificationButton;
    QLabel* m_controlType;
    QProgressBar* m_verificationProgress;
    QLabel* m_winnerBanner;
    // ---- the enlarged ball ----
    QCheckBox* m_enlargeBox;
    QPushButton* m_closeNightButton;   // "Encerrar Noite": closes the night, revealing the seed still kept
    CommitmentField* m_commitment;     // the commitment C (version 2: the round's C_r), read-only
    QLabel* m_enlargedBallPicture;
    QLabel* m_enlargedBall;
    QPushButton* m_enlargedOkButton;
    // ---- the lucky-card spin, on its panel and on the whole window ----
    QPushButton* m_luckyPanelButton;
    QFrame* m_luckyPanel;
    QLabel* m_luckyCard;
    QLabel* m_luckyCardPaid;
    QPushButton* m_spinButton;
    widgets::ImageButton* m_enlargeLuckyButton;
    QCheckBox* m_paidOnlyBox;
    QFrame* m_fullLuckyPanel;
    QLabel* m_fullLuckyCard;
    QLabel* m_fullLuckyCardPaid;
    QPushButton* m_fullSpinButton;
    widgets::ImageButton* m_closeFullPanelButton;
    QTimer* m_spinTimer;
    app::Session& m_session;
    void buildUi();
    // The parts of the window, built in this order: the order of creation is the order a
    // screen reader reviews them in.
    void buildGlobe();
    void buildDrawnBalls();
    void buildDrawButtons();
    void buildVerificationLink();
    void buildEnlargeSwitch();
    void buildNightRecord();
    void buildLuckyPanel();
    void buildEnlargedBall();
    void buildFullLuckyPanel();
    void buildBoard();
    void buildTimers();
    void setUpKeyboard();
    void connectActions();
    void sync();
    void syncSpin();
    void tell(const DrawOutcome& o);
    // Every box of the window opens here, so what a screen reader is told waits for it.
    void showBoxes(const QList<platform::Notice>& notices);
    // Tells a screen reader, on `control`, what it did: once the outcome's boxes are closed
    // (`tell`), and no other box is open.
    void say(QWidget* control, const QString& words);
    void sayPending();
    void unlink();
    void setFullPanel(bool on);

    RunningRound& m_round;
    std::unique_ptr<BallDraw> m_draw;
    std::unique_ptr<LuckySpin> m_spin;
    VerificationWindow* m_verification = nullptr;
    QTimer* m_blinkTimer;
    bool m_shown = false;
    int m_boxesOpen = 0;
    struct Words {
        QPointer<QWidget> control;
        QString words;
    };
    Words m_pending;
};

} // namespace orb::draw
