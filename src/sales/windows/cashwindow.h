#pragma once
// The cash window: registers shared by every event, their entries and totals.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace orb::platform {
class Dataset;
}

namespace orb::sales {

class SalesGridModel;

class TForm_caixa : public QDialog {
    Q_OBJECT
public:
    explicit TForm_caixa(QWidget* parent = nullptr);

    platform::Dataset* Tab_caixa;   // Caixa, filtered on the open register

    QComboBox* cmb_evento;          // each register item carries its code
    QPushButton* BTN_NOVOCAIXA;
    QPushButton* BTN_EXCLUIR;
    QFrame* Panel_criar;
    QLineEdit* Ed_nome_evento;
    QPushButton* BTN_GRAVAR_EVENTO;
    QLineEdit* ed_descr;
    QLineEdit* ed_valor;
    QComboBox* cmb_tipo;
    QComboBox* CMB_CATEGORIA;
    QPushButton* BitBtn1;
    QTableView* DBGrid4;
    QMenu* PopupMenu1;
    QLabel* LBL_CRE;
    QLabel* LBL_DEB;
    QLabel* LBL_SALDO_TOTAL;
    QPushButton* BitBtn18;

    void FormShow();
    void cmb_eventoSelect(int index);
    void BTN_NOVOCAIXAClick();
    void BTN_GRAVAR_EVENTOClick();
    void Ativar_evento(int codigo);
    void BitBtn1Click();
    void Alterar1Click();
    void Excluir1Click();
    void BTN_EXCLUIRClick();
    void BitBtn18Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void limparLancamento();
    void mostrarTotais(qint64 credito, qint64 debito);
    // The three totals as the screen shows them, for a screen reader.
    QString totais() const;
    bool novoPendente() const;
    int lancamentoSelecionado() const;
    SalesGridModel* m_grid = nullptr;
    int m_posicaoNovo = -1;  // where "NOVO CAIXA..." was chosen
    bool m_shown = false;
};

} // namespace orb::sales
