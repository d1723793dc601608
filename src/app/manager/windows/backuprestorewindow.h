#pragma once
// Backup of the connected event into "BackupBingo5.zip", copied to a folder the operator
// picks, and restoration of a chosen "BackupBingo*.zip" into the connected event.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orb::app {

class TForm_backRest : public QDialog {
    Q_OBJECT
public:
    explicit TForm_backRest(QWidget* parent = nullptr);
    ~TForm_backRest() override;

    QLabel* LBL_GERENC_EVENTO;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QFrame* Panel3;
    QListWidget* files;
    QLineEdit* diretorio;
    QPushButton* btn_diretorio;
    QPushButton* BitBtn3;
    QProgressBar* ProgressBar1;
    QFrame* Panel4;
    QListWidget* Files_rest;
    QLineEdit* Directory_rest;
    QPushButton* btn_directory_rest;
    QPushButton* BitBtn5;
    QLabel* LBL_EVENTO_REST;
    QLabel* LBL_importante;

    void FormCreate();
    void FormShow();
    void RadioButton1Click();
    void RadioButton2Click();
    void btn_diretorioClick();
    void btn_directory_restClick();
    void BitBtn3Click();
    void BitBtn5Click();

    // Lists the archives of a folder ("BackupBingo*.zip") and selects `selected` when listed.
    void listarBackups(const QString& folder, const QString& selected = {});
    void listarArquivos();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void reabrirTabelasPrincipais();
    void keepAlive();
    bool m_shown = false;
    bool m_busy = false;
};

} // namespace orb::app
