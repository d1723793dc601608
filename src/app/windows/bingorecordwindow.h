#pragma once
// The bingo record editor with its prize panel.
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace orb::platform {
class Dataset;
}

namespace orb::app {


// The print module's editor: what travels in a package was printed already, so some of it
// cannot change there.
struct BingoRecordOptions {
    // Title, promoter, date, model and number of prizes are shown but cannot be edited.
    bool lockIdentity = false;
    // The price shows as a plain number instead of "R$ ...".
    bool plainPrice = false;
    // Told every time before the prize panel opens; empty tells nothing.
    QString prizesNotice;
    // The prize panel's "FECHAR" hides it without asking (its texts stay for "GRAVAR DADOS").
    bool closePrizesWithoutAsking = false;
};

class TForm_cadastro : public QDialog {
    Q_OBJECT
public:
    explicit TForm_cadastro(QWidget* parent = nullptr, const BingoRecordOptions& options = {});
    ~TForm_cadastro() override;

    platform::Dataset* ds_ident; // the main window's bingo record
    QWidget* Panel_dados;        // the record's controls, all under the prize panel when it opens
    QLineEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEDIT4, *DBEdit5, *DBDateEdit1, *DBEdit6, *RxDBCalcEdit1, *DBEdit7;
    QToolButton* DBDateEdit1Calendario; // the date box's calendar
    QComboBox* DBComboBox1;
    int DBComboBox1Tag = 0; // model chosen in this window (20, 25, 15; 0 until chosen)
    QLabel* LBL_FORMATO;
    QLabel* LBL_TOTAL_PREMIOS;
    QPushButton* BitBtn1;
    QPushButton* BTN_GRAVARDADOS;
    QFrame* Panel_premios;
    QComboBox* CMB_TOTALPREMIO;
    QLineEdit* campo[10];
    QLabel* LBL_[10];
    QFrame* Shp[10];
    QPushButton* btn_salvarpremios;
    QPushButton* BitBtn3;
    QLabel* LBL_TEXTO_EXPLICA_1P_4EM1;
    QLabel* Label53;
    QLabel* LBL_MODELO; // caption of DBComboBox1

    void FormShow();
    void DBComboBox1Change();
    void BTN_GRAVARDADOSClick();
    void BitBtn1Click();
    void CMB_TOTALPREMIOSelect();
    void btn_salvarpremiosClick();
    void BitBtn3Click();
    // The date box's calendar: a chosen day goes into the box as if typed.
    void abrirCalendario();
    // The close question; false keeps the window open.
    bool FormClose();

    void reject() override { close(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void mostrarLinhasPremio(int n);
    QString storedPrizeCount(const QString& modelo) const;
    void lockIdentity();
    bool m_shown = false;
    BingoRecordOptions m_options;
};

} // namespace orb::app
