#pragma once
// The recorded rounds of the verification: listed, printed, deleted one by one or all at
// once, the numbers of one round shown, and the last round resumed.

#include "draw/rounds.h"
#include <QAbstractTableModel>
#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

class HallBoard;

class Verification;

// `TAB_CONF_GRAV` as the grid shows it.
class RoundsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RoundsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setRounds(QList<RoundRecord> rounds);
    const QList<RoundRecord>& rounds() const { return m_rounds; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<RoundRecord> m_rounds;
};

class RecordedRoundsWindow : public QDialog {
    Q_OBJECT
public:
    // `hallBoard`: the session's board, whose address the minutes print; none prints none.
    RecordedRoundsWindow(Verification* verification, QWidget* parent = nullptr, HallBoard* hallBoard = nullptr);

    void printRounds();
    // The last ten rounds, newest first: balls in the order called and winners.
    void showLastRounds();
    void closeLastRounds();
    // The draw's minutes of the night's record, previewed to print or save as PDF.
    void printMinutes();
    void deleteRound();
    void deleteAllRounds();
    // The selected round's numbers in a list.
    void showNumbers();
    void closeNumbers();
    // The selected round taken up again where it stopped.
    void resumeRound();
    // The selected round, or nothing on an empty table.
    const RoundRecord* selected() const;
    void reload();

private:
    QTableView* m_roundsGrid;
    RoundsModel* m_roundsModel;
    QMenu* m_roundsMenu;
    QAction* m_deleteRoundAction;
    QAction* m_showNumbersAction;
    QPushButton* m_deleteAllButton;        // "Zerar Dados"
    QPushButton* m_resumeButton;           // "Reativar Conferência *"
    QPushButton* m_printButton;
    QPushButton* m_lastRoundsButton;       // "Últimas 10 Rodadas"
    QPushButton* m_minutesButton;          // "Ata do Sorteio"
    QFrame* m_lastRoundsPanel;             // the last ten rounds, over the grid
    QPlainTextEdit* m_lastRoundsText;
    QPushButton* m_closeLastRoundsButton;
    QFrame* m_numbersPanel;                // the selected round's numbers, over the grid
    QListWidget* m_calledNumbers;
    widgets::ImageButton* m_closeNumbersButton;
    Verification* m_verification;
    HallBoard* m_hallBoard = nullptr;
};

} // namespace orb::draw
