#pragma once
// The single-card check and the quina list. Both read the one verification
// (`runningVerification()`): its board tells which numbers were called, its cards which have a quina.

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

class TForm_conf : public QDialog {
    Q_OBJECT
public:
    explicit TForm_conf(QWidget* parent = nullptr);

    QLabel* LBL_CARTELACONF;
    QComboBox* CMB_TIPO;
    QLabel* Label4;
    QFrame* Shape3;
    QLabel* LBL_TL_FALTAM;
    QLabel* Label5;
    QFrame* Panel20;
    QFrame* Panel25;
    QFrame* Panel15;
    std::array<QLabel*, 20> CF_{};
    std::array<QLabel*, 25> CF25_{};
    std::array<QLabel*, 15> CF15_{};

    // Shows a card for the chance chosen in `CMB_TIPO` (chance 1 when none is chosen).
    void exibir_conf(const QString& cartela);
    void FormKeyDown();        // F7
    void CMB_TIPOCloseUp();
    // The numbers of the card on show, as the keyboard reaches them; nullptr before a card shows.
    QTableView* numbersGrid() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QFrame* panel(int modelo, const char* name, int top, int perColumn, QLabel** labels, const char* prefix);
    std::array<QTableView*, 3> m_grids{};          // models 20, 25 and 15
    std::array<CardNumbersModel*, 3> m_models{};
};

// `VerificationWindow::checkSelectedCard`: the check of the selected card of the ranking on show,
// its chance preset from the row's points.
void openCardCheck(VerificationWindow* verification);

class TForm_mostrarquina : public QDialog {
    Q_OBJECT
public:
    explicit TForm_mostrarquina(QWidget* parent = nullptr);

    QTableView* dbgrid_quina;
    QLabel* Label121;
    QPushButton* Button4;
    int Tag = 0;

    void dbgrid_quinaDblClick();
    void Button4Click();
    void done(int r) override;

private:
    QuinaModel* QRY_QUINA;
};

} // namespace orb::draw
