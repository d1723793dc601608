#pragma once
// The public display: the board of 75 numbers for the players, full screen on the players'
// screen (with a second screen attached, not the verification window's), with the enlarged
// number, the sponsor pictures and the help panel.
// The state lives in draw/publicdisplay.h; numbers go to the verification through its logic.

#include "draw/displaylayout.h"
#include "draw/publicdisplay.h"
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <array>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScreen;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class HallBoard;

class PublicDisplayWindow : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    // `parent` is the verification window when it opens the display; the display shows the
    // verification of `round`, which outlives the window.
    // `hallBoard`: the session's board on the network, whose address the display shows.
    explicit PublicDisplayWindow(RunningRound& round, QWidget* parent = nullptr, HallBoard* hallBoard = nullptr);
    ~PublicDisplayWindow() override;

    PublicDisplay& display() { return m_display; }

    // Lays the display out for a screen of this rectangle: the board as large as it fits, the
    // sponsor panels in the margins beside it. The window's screen calls it when it changes.
    void layOutFor(const QRect& screenRect);
    const DisplayLayout& layout() const { return m_layout; }
    // Goes full screen on the players' screen among `attached` (see draw/playersscreen.h),
    // laid out for it. Screens attached or removed call it with the screens then attached.
    void followScreens(const QList<QScreen*>& attached);

    // What the display does as it shows and as the operator uses it.
    void prepareShow();
    // The display made active: the sponsors' folders read again, full screen again, and the
    // winner alert shown if one is due.
    void refreshOnActivation();
    void closeDisplay();
    void callNumber();
    void takeBackNumber();
    void startOrZero();
    void switchSponsors();
    // One second of the display's clock.
    void tick();
    // A click on the enlarged number's panel closes it; one on the number hides the number.
    void closeEnlarged();
    void hideEnlargedNumber();
    void showHelp();
    void hideHelp();
    // F7: the results.
    void showResults();

    // VerificationListener
    void verificationChanged() override;
    void progressChanged(int value, int maximum) override;
    void numberEditCleared() override;
    void winnerNotice() override;
    void beep() override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // ---- the board and its controls ----
    QFrame* m_boardPanel;
    std::array<QLabel*, 76> m_balls{};       // indexed by number
    std::array<QLabel*, 76> m_ballNumbers{}; // the number on each ball
    QLabel* m_programName;
    QLabel* m_numberCaption;                 // "Pedra Chamada:"
    QLineEdit* m_numberEdit;
    QPushButton* m_callButton;               // "Incluir"
    QPushButton* m_takeBackButton;           // "Excluir"
    QPushButton* m_startButton;              // "Iniciar" / "Zerar"
    QCheckBox* m_sponsorsCheck;              // "Ativar Publicidades"
    widgets::ImageButton* m_helpLink;        // "[ Ajuda...leia]"
    QLabel* m_resultsHint;                   // "F7 [ Mostra Tela Resultados ]"
    QProgressBar* m_scoringProgress;
    widgets::ImageButton* m_closeButton;
    // ---- the enlarged number ----
    widgets::ImageButton* m_enlargedPanel;
    QLabel* m_enlargedBall;
    widgets::ImageButton* m_enlargedNumber;
    widgets::ImageButton* m_enlargedPicture; // a sponsor's picture under the number
    // ---- the help and the sponsors ----
    QFrame* m_helpPanel;
    QTextBrowser* m_helpText;
    QPushButton* m_helpOkButton;
    QFrame* m_leftSponsors;
    QFrame* m_rightSponsors;
    QLabel* m_leftSponsorPicture;
    QLabel* m_rightSponsorPicture;
    QTimer* m_secondsTimer;                  // the display's clock: pictures and the enlarged number
    // The live board's main address and its QR code, in the corner under the controls.
    QLabel* m_boardQrCode;
    QLabel* m_boardAddress;
    QLabel* m_recordLine;                    // C's first 16 hex digits and the newest hash's first 8
    void buildUi();
    void syncBoard();
    void paintState();
    void placePanels();
    void showWinnerAlert();
    // Shows or hides the live board's address as the board runs.
    void showBoardAddress();
    bool windowKey(int key);
    // Every control of the board and of the sponsor panels with its design rectangle and
    // font, so a layout always starts from the design and never from the last layout.
    struct Placed {
        QWidget* widget;
        QRect design;
        QFont font;    // pixel size at the design size; none keeps the widget's
        QString style; // with "%1" for the font's pixel size, when the style sheet sets it
        bool onSponsor;
    };
    void place(QWidget* w, const QRect& design, const QFont& font = {}, const QString& style = {}, bool onSponsor = false);
    void applyLayout(const DisplayLayout& l, bool sponsors);
    void showRecordLine(const QString& text);
    void fitRecordLine();
    bool sponsorRoom() const;
    void followScreen(QScreen* s);
    void moveToScreen(QScreen* s);
    std::vector<Placed> m_placed;
    DisplayLayout m_layout;
    bool m_layoutSponsors = false;
    bool m_laidOut = false;
    bool m_screenHooked = false;
    QPointer<QScreen> m_followed;
    RunningRound& m_round;
    Verification* m_verification;
    HallBoard* m_hallBoard;
    PublicDisplay m_display;
    QString m_shownSponsor;
    QString m_shownEnlarged;
    bool m_alertOpen = false;
};

} // namespace orb::draw
