#pragma once
// The sellers window: one seller at a time above, his hand-outs below with the line that
// appends or rewrites one.
#include <QDialog>
#include <optional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace orb::platform {
class Dataset;
}

namespace orb::sales {

class SalesGridModel;

class TForm_vendedor : public QDialog {
    Q_OBJECT
public:
    explicit TForm_vendedor(QWidget* parent = nullptr);
    ~TForm_vendedor() override;

    platform::Dataset* tab_vend;     // cadVendedor, key order
    platform::Dataset* tab_entrega;  // cart_entre, the current seller's hand-outs

    QLineEdit* dbcod;
    QLineEdit* dbnome;
    QLineEdit* dbdocumento;
    QLineEdit* dbfone;
    QLineEdit* dbende;
    QLineEdit* dbbairro;
    QLineEdit* dbcidade;
    QWidget* DBNavigator2;
    QToolButton* navButtons[4];     // first, prior, next, last
    QPushButton* Btn_novo;
    QPushButton* btn_gravar;
    QPushButton* btn_cancelar;
    QPushButton* btn_localizar;
    QPushButton* btn_excluir;
    QPushButton* BitBtn19;
    QMenu* Pop_impressao;
    QTableView* DBGrid2;
    QMenu* PopupMenu1;
    QLineEdit* DateEdit1;
    QLineEdit* QUANT;
    QLineEdit* Curr_comissao;
    QPushButton* BTN_INCLUIRCART;

    void FormShow();
    void Btn_novoClick();
    void btn_gravarClick();
    void btn_cancelarClick();
    void btn_excluirClick();
    void btn_localizarClick();
    void BTN_INCLUIRCARTClick();
    void ALTERAR1Click();
    void EXCLUIR1Click();
    void BitBtn19Click();
    void ImprimirCadastroAtual1Click();
    void ImprimirDadosdeTodososVendedore1Click();
    // Gravar and Cancelar take `editando`; Novo, Excluir and Localizar take `navegando`.
    void LigarB2(bool editando, bool navegando);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void sincronizarEntregas();
    void imprimirEntregas(std::optional<int> codvend);
    int vendedorAtual() const;       // 0 when none
    int entregaSelecionada() const;  // Itens of the selected hand-out, 0 when none
    SalesGridModel* m_grid = nullptr;
    bool m_shown = false;
};

} // namespace orb::sales
