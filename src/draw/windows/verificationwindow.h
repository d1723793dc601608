#pragma once
// The verification window: the board of 75 numbers, the options, the counters and the two
// ranking grids. It binds its controls to the verification (draw/verification.h) and calls it;
// nothing is decided here.

#include "app/session.h"
#include "draw/verification.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScreen;
class QTabWidget;
class QTableView;
class QTimer;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class HallBoard;
class CommitmentField;

class BoardGrid;

// A ranking list of the verification (most or fewest points) as a grid. The scores come from
// the verification; the buyer's data of a row is read when the row is shown.
class RankingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RankingModel(Verification* verification, bool fewest, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload();
    // The verification goes away before the grids do.
    void detach();
    int card(int row) const;

private:
    const std::vector<int>& rows() const;
    Verification* m_verification;
    bool m_fewest;
    mutable QHash<int, Buyer> m_buyers;
};

class VerificationWindow : public QDialog, public VerificationListener {
    Q_OBJECT
public:
    // The verification made here scores `round` unless another one already does; `round`
    // outlives the window.
    VerificationWindow(app::Session& session, RunningRound& round, QWidget* parent = nullptr);
    ~VerificationWindow() override;

    Verification* verification() const { return m_verification.get(); }
    app::Session& session() { return m_session; }
    RunningRound& round() const { return m_round; }

    // What the operator does here.
    void startOrZero();
    void closeNight();
    void callNumber();
    void takeBackNumber();
    void chooseChance(int chance);
    // The chance chosen is confirmed (or refused) once the click is over.
    void confirmChance();
    void chooseCondition(int condition);
    void chooseQuina();
    void showMixedChancesHelp();
    void showMostPoints();
    void showFewestPoints();
    void openFewestPointsTab();
    void showFewestPointsSettingHelp();
    // The single-card check of the card selected in the list on show.
    void checkSelectedCard();
    void openPublicDisplay();
    void publishResults();
    void blinkScoreHeading();
    // What is done as the window shows: the cards checked, the options read, the board back on.
    void prepareShow();
    // F10: the recorded rounds.
    void showRecordedRounds();
    void choosePlayersScreen(int index);
    // "Placar na rede" ticked or unticked.
    void switchBoard(bool on);
    // The choice and the addresses as the board runs.
    void showBoard();
    // Lists `attached` in the players' screen box, the rule's pick chosen; the box shows only
    // with more than one screen. Screens attached or removed call it with the screens then
    // attached.
    void listScreens(const QList<QScreen*>& attached);

    // VerificationListener
    void verificationChanged() override;
    void progressChanged(int value, int maximum) override;
    void numberEditCleared() override;
    void winnerBanner(bool blinking) override;
    void beep() override;
    void focusNumber() override;
    void closeRequested() override;
    void quinaAlert(const QList<int>& cardNumbers) override;

    void done(int r) override;

    // What is told after a number: `number`, then the score counters beside the field in their
    // captions' words, and a winner as the banner says it. The public display tells its own
    // field's numbers in these words too.
    QString scoreWords(const QString& number) const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The card check opens on the card selected in the ranking list on show.
    friend void openCardCheck(VerificationWindow* verification);
    // ---- the board and the number field ----
    BoardGrid* m_board;
    QLineEdit* m_numberEdit;                  // "Pedra"
    QPushButton* m_callButton;                // "INCLUIR"
    QPushButton* m_takeBackButton;            // "Excluir Pedra"
    QPushButton* m_startButton;               // "INICIAR" / "ZERAR"
    // ---- the chance and the condition ----
    QRadioButton* m_singleChance;
    QRadioButton* m_doubleChance;
    QRadioButton* m_tripleChance;
    QLabel* m_singleChanceCaption;
    QLabel* m_doubleChanceCaption;
    QLabel* m_tripleChanceCaption;
    QRadioButton* m_validatedOnly;            // only validated cards compete
    QRadioButton* m_allCards;                 // every card competes
    QLabel* m_validatedOnlyCaption;
    QLabel* m_allCardsCaption;
    QLabel* m_allCardsNote;                   // "( Validas ou Não )"
    widgets::ImageButton* m_mixedChancesHelpLink; // "Leia..."
    QCheckBox* m_quinaCheck;
    QFrame* m_quinaFrame;
    // ---- the score counters ----
    QLabel* m_scoreHeading;                   // "PONTUAÇÃO DAS CARTELAS", or the winner banner
    QFrame* m_scorePanel;
    QLabel* m_topScore;
    QLabel* m_scoredCards;
    QLabel* m_calledCount;
    QLabel* m_progressCaption;
    QProgressBar* m_scoringProgress;
    QLabel* m_bingoModel;
    QLabel* m_preparedCount;
    QLabel* m_validatedCount;
    QListWidget* m_calledNumbers;             // hidden: the numbers in the order called
    QTimer* m_blinkTimer;                     // blinks the winner banner
    // ---- the ranking lists ----
    QTabWidget* m_rankingTabs;
    QWidget* m_mostPointsTab;
    QWidget* m_fewestPointsTab;
    QTableView* m_mostPointsGrid;
    QTableView* m_fewestPointsGrid;
    RankingModel* m_mostPoints;
    RankingModel* m_fewestPoints;
    QFrame* m_fewestPointsOff;                // covers the fewest-points list while the setting is off
    widgets::ImageButton* m_fewestPointsSettingButton;
    widgets::ImageButton* m_fewestPointsTabCover; // greys the fewest-points tab out
    // ---- the tools and the players' screen ----
    widgets::ImageButton* m_cardCheckButton;
    widgets::ImageButton* m_resultPageButton;
    widgets::ImageButton* m_publicDisplayButton;
    widgets::ImageButton* m_publicDisplayLink; // "Tela Cheia"
    QLabel* m_playersScreenCaption;           // "Tela dos jogadores"
    QComboBox* m_playersScreenBox;
    QCheckBox* m_boardCheck;                  // "Placar na rede"
    QLabel* m_boardAddresses;                 // the addresses to open while it runs
    CommitmentField* m_commitment = nullptr;   // the night's commitment C, read-only
    QPushButton* m_closeNightButton = nullptr; // "Encerrar Noite"
    app::Session& m_session;
    HallBoard* m_hallBoard;   // the session's board on the network, if it has one
    void buildUi();
    // The parts of the window, built in this order: the order of creation is the order a
    // screen reader reviews them in.
    void buildBoard();
    void buildOptions();
    void buildQuinaCheck();
    void buildCardCounts();
    void buildLaunchers();
    void buildPlayersScreenChoice();
    void buildNightRecord();
    void buildNumberField();
    void buildScoreCounters();
    void buildRankingLists();
    void buildHiddenParts();
    void setUpKeyboard();
    void connectActions();
    void watchScreens();
    void markUnavailableLaunchers();
    void sync();
    void tell(const Outcome& o);
    // The number typed in the number field registered or taken back; what it did is told on
    // `control`, where the operator is.
    void callTyped(QWidget* control);
    void takeBackTyped(QWidget* control);
    RunningRound& m_round;
    std::unique_ptr<Verification> m_verification;
    bool m_syncing = false;
    // A chance being chosen: the operator stays on the choice, as in any group of choices.
    bool m_choosingChance = false;
    bool m_listingScreens = false;
    std::function<void()> m_screensChanged;
    bool m_screenHooked = false;
    bool m_escapeTold = false;
    QList<QPointer<QScreen>> m_listedScreens;
};

} // namespace orb::draw
