#pragma once
// The single-card check and the quina list. Both read the one verification
// (`runningVerification()`): its board tells which numbers were called, its cards which have a quina.

#include "app/session.h"
#include "draw/cardcheck.h"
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
    explicit CardCheckWindow(app::Session& session, QWidget* parent = nullptr);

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

    // Shows a card for the chance chosen in `m_chanceBox` (chance 1 when none is chosen).
    void showCard(const QString& cartela);
    void askCard();             // F7: any card, by its number
    void chooseChance();
    // The numbers of the card on show, as the keyboard reaches them; nullptr before a card shows.
    QTableView* numbersGrid() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    app::Session& m_session;
    QFrame* panel(int modelo, const char* name, int top, int perColumn, QLabel** labels, const char* prefix);
    std::array<QTableView*, 3> m_grids{};          // models 20, 25 and 15
    std::array<CardNumbersModel*, 3> m_models{};
};

// `VerificationWindow::checkSelectedCard`: the check of the selected card of the ranking on show,
// its chance preset from the row's points.
void openCardCheck(VerificationWindow* verification);

class QuinaListWindow : public QDialog {
    Q_OBJECT
public:
    QuinaListWindow(app::Session& session, QWidget* parent = nullptr);

    QTableView* m_quinaGrid;
    QLabel* m_quinaCount;
    QPushButton* m_continueButton;
    bool m_continued = false;   // "Prosseguir Sorteio" confirmed: only then the list closes

    void checkSelectedCard();   // a double click on a row
    void continueDraw();
    void done(int r) override;

private:
    app::Session& m_session;
    QuinaModel* m_quinas;
};

} // namespace orb::draw
