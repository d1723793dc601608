#pragma once
// The two small windows of the public display: the results (leading and fewest-points cards)
// and the blinking winner alert.

#include "draw/verification.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace orb::draw {

// Over the public display, on its screen, wherever that screen is and however small: `d` is
// centred on the free area of the screen of `parent`'s window and cut down to it.
void placeOverDisplay(QDialog* d, QWidget* parent);

class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // `fromAlert`: opened by F7 on the winner alert.
    ResultsWindow(Verification* verification, bool fromAlert, QWidget* parent = nullptr);

    // The lists and their counters as the verification stands.
    void showFigures();
    // The shown list's counters in their captions' words.
    QString spokenFigures() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_heading;
    QTabWidget* m_rankingTabs;
    QWidget* m_mostPointsTab;
    QWidget* m_fewestPointsTab;
    QTableView* m_mostPointsGrid;
    QTableView* m_fewestPointsGrid;
    QLabel* m_mostPointsCalled;
    QLabel* m_mostPointsScore;
    QLabel* m_mostPointsCards;
    QLabel* m_fewestPointsCalled;
    QLabel* m_fewestPointsScore;
    QLabel* m_fewestPointsCards;
    Verification* m_verification;
    bool m_fromAlert;
};

class WinnerAlert : public QDialog {
    Q_OBJECT
public:
    WinnerAlert(Verification* verification, QWidget* parent = nullptr);

    void blink();
    // F7: the results.
    void showResults();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_winnerCaption;    // "JÁ EXISTE GANHADOR...", blinking
    QLabel* m_checkPaidCaption; // "Verifique se foi Paga!"
    QLabel* m_winningCards;     // "Cartela 000054"
    QPushButton* m_closeButton;
    QTimer* m_blinkTimer;
    Verification* m_verification;
};

} // namespace orb::draw
