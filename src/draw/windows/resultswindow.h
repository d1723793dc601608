#pragma once
// The two small windows of the public display: the results (leading and fewest-points cards)
// and the blinking winner alert.

#include "draw/verification.h"
#include <QDialog>

class QLabel;
class QTabWidget;
class QTableView;
class QTimer;

namespace orb::draw {

// Over the public display, on its screen, wherever that screen is and however small: `d` is
// centred on the free area of the screen of `parent`'s window and cut down to it.
void placeOverDisplay(QDialog* d, QWidget* parent);

class TForm_resultados : public QDialog {
    Q_OBJECT
public:
    // `fromAlert`: opened by F7 on the winner alert.
    TForm_resultados(Verification* conf, bool fromAlert, QWidget* parent = nullptr);

    QLabel* LBL_NOMERESULTADOS;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QTableView* DBGrid1;
    QTableView* DBGrid2;
    QLabel* LBL_PEDRAS1;
    QLabel* LBL_PONTOS1;
    QLabel* LBL_CARTELAS1;
    QLabel* LBL_PEDRAS2;
    QLabel* LBL_PONTOS2;
    QLabel* LBL_CARTELAS2;

    void FormShow();

private:
    Verification* m_conf;
    bool m_fromAlert;
};

class TForm_cs : public QDialog {
    Q_OBJECT
public:
    TForm_cs(Verification* conf, QWidget* parent = nullptr);

    QLabel* Label1;   // "JÁ EXISTE GANHADOR..."
    QLabel* Label2;   // "Verifique se foi Paga!"
    QLabel* Label3;   // "F7 [ Mostra Tela Resultados ]"
    QTimer* Timer1;

    void Timer1Timer();
    void F7();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Verification* m_conf;
};

} // namespace orb::draw
