#pragma once
// The events window: the list of events, creation, connection and deletion; reduced to its
// panel Panel_GER it is the chooser that start-up shows when there are several events.
#include "app/manager/events.h"
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace orb::platform {
class Dataset;
}

namespace orb::app {


class TForm_Gerencia : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Gerencia(QWidget* parent = nullptr);
    ~TForm_Gerencia() override;

    platform::Dataset* DS_GER; // Tdm::TAB_GER
    QLineEdit* DBEdit1;
    QLineEdit* DBDateEdit1;
    QWidget* DBNavigator1;
    QToolButton* navButtons[4]; // first, prior, next, last
    QPushButton* BTN_NOVO;
    QPushButton* BTN_EXCLUIR;
    QPushButton* btn_conectar;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* Memo1;
    QFrame* Panel_GER;
    QLabel* Label_GER;
    QTableView* DBGrid1;
    QPushButton* Button1;

    enum NavButton { NbFirst, NbPrior, NbNext, NbLast };

    void FormShow();
    void DBNavigator1Click(NavButton button);
    void btn_conectarClick();
    void BTN_NOVOClick();
    void BTN_EXCLUIRClick();
    void DBGrid1DblClick() { btn_conectarClick(); }
    // Builds the event folder PastaNovoEvento (copies and reset) with the progress bar, then
    // writes the new record naming it.
    EventOutcome CriarEvento();

    QString PastaNovoEvento; // folder of the event being created

    // The reduced form start-up shows: left only by connecting an event.
    bool isChooser() const;
    bool connected() const { return m_connected; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    void aplicarRegraEdicao();
    void estadoNavegacao();
    void estadoGravacao();
    void syncGrid();
    bool m_shown = false;
    bool m_connected = false;
    bool m_busy = false;
};

} // namespace orb::app
