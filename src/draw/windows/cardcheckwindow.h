#pragma once
// The single-card check and the quina list. Both read the round's verification
// (`RunningRound`): its board tells which numbers were called, its cards which have a quina.

#include "app/session.h"
#include "draw/cardcheck.h"
#include "draw/runninground.h"
#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace orb::draw {

class VerificationWindow;
class QuinaModel;
class CardNumbersModel;

class CardCheckWindow : public QDialog {
    Q_OBJECT
public:
    // `round` outlives the window.
    CardCheckWindow(app::Session& session, RunningRound& round, QWidget* parent = nullptr);

    // Shows a card for the chance chosen in `m_chanceBox` (chance 1 when none is chosen).
    void showCard(const QString& card);
    void askCard();             // F7: any card, by its number
    void chooseChance();
    // The numbers of the card on show, as the keyboard reaches them; nullptr before a card shows.
    QTableView* numbersGrid() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The card check opens on the card selected in the ranking list on show.
    friend void openCardCheck(VerificationWindow* verification);
    app::Session& m_session;
    QLabel* m_cardNumber;
    QComboBox* m_chanceBox;
    QLabel* m_missingCaption;                   // "FALTAM", "FALTA" or nothing
    QFrame* m_missingFrame;
    QLabel* m_missingCount;
    QLabel* m_missingText;
    // The card of each model, one shown at a time, and its numbers down the columns.
    QFrame* m_card20;
    QFrame* m_card25;
    QFrame* m_card15;
    std::array<QLabel*, 20> m_numbers20{};
    std::array<QLabel*, 25> m_numbers25{};
    std::array<QLabel*, 15> m_numbers15{};
    QFrame* panel(int model, const char* name, int top, int perColumn, QLabel** labels, const char* prefix);
    std::array<QTableView*, 3> m_grids{};          // models 20, 25 and 15
    std::array<CardNumbersModel*, 3> m_models{};
    RunningRound& m_round;
};

// `VerificationWindow::checkSelectedCard`: the check of the selected card of the ranking on show,
// its chance preset from the row's points.
void openCardCheck(VerificationWindow* verification);

class QuinaListWindow : public QDialog {
    Q_OBJECT
public:
    // `round` outlives the window.
    QuinaListWindow(app::Session& session, RunningRound& round, QWidget* parent = nullptr);

    void checkSelectedCard();   // a double click on a row
    void continueDraw();
    void done(int r) override;

private:
    app::Session& m_session;
    bool m_continued = false;   // "Prosseguir Sorteio" confirmed: only then the list closes
    QTableView* m_quinaGrid;
    QLabel* m_quinaCount;
    QPushButton* m_continueButton;
    RunningRound& m_round;
    QuinaModel* m_quinas;
};

} // namespace orb::draw
