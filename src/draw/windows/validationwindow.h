#pragma once
// Validation of sold cards: the card, barcode or batch, the type, the buyer, F7 removal, the
// default city and the list of validated cards with its filter and report. The window binds
// its controls to the validation (draw/validation.h) and calls it.

#include "draw/validation.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace orb::widgets {
class ImageButton;
}

namespace orb::draw {

// The list of validated cards as a grid.
class ValidatedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setList(ValidatedList list);
    const ValidatedList& list() const { return m_list; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    ValidatedList m_list;
};

class TForm_validar : public QDialog {
    Q_OBJECT
public:
    explicit TForm_validar(QWidget* parent = nullptr);
    ~TForm_validar() override;

    Validation& validation() { return *m_val; }

    QLabel* Label58;
    QLineEdit* ED_CARTELA;
    QComboBox* CMB_TIPO;
    QFrame* Panel_apoio_tipo;
    widgets::ImageButton* Image2;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2_1;
    QLineEdit* DateEdit1;
    QCheckBox* CheckBox2;
    QLineEdit* ed_comprador;
    QLineEdit* ed_telefone;
    QLineEdit* ed_endereco;
    QLineEdit* ed_cidade;
    QPushButton* Button7;
    QPushButton* Btn_ver;
    QLabel* LBL_ULTIMA_VALID;
    QFrame* Panel8;
    QTableView* DBGrid3;
    QLabel* Lbl_N_Total;
    QLabel* Lbl_TotalVend;
    QPushButton* Button5;
    QPushButton* Button2;
    widgets::ImageButton* Image4;
    QFrame* Panel_FiltroValidar;
    QComboBox* cmb_PesqValidada;
    QLineEdit* Ed_CidVal;
    QDateEdit* date_valid1;
    QDateEdit* date_valid2;
    QPushButton* BitBtn1;
    widgets::ImageButton* Image3;
    QFrame* Panel_CidPadrao;
    QLineEdit* ed_cidpadrao;
    QPushButton* Button3;
    widgets::ImageButton* Img_x_baixo;
    ValidatedModel* Qy_consulta_validada;

    // What the window's controls, timers and keys call, each named for its control and event.
    void FormShow();
    void ED_CARTELAChange();
    void ED_CARTELAExit();
    void Button7Click();
    void Ativa_campos_extra(bool on);
    void CheckBox2MouseUp();
    void Image2Click();
    void Btn_verClick();
    void Button2Click();
    void cmb_PesqValidadaCloseUp();
    void BitBtn1Click();
    void Button5Click();
    void Button3Click();
    void Img_x_baixoClick();
    void F7();
    void F9();
    void F10();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void showCount();
    void lockType();
    QDate dateOf(const QLineEdit* edit) const;
    ListFilter currentFilter() const;

    std::unique_ptr<Validation> m_val;
    bool m_shown = false;
    bool m_exitRan = false;
    bool m_closing = false;
};

} // namespace orb::draw
