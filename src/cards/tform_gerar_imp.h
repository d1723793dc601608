#pragma once
// The generate-and-print window. This file and tform_gerar_imp.cpp hold the card bank
// side: the counts, generation with its stop button, the deletions, the work mode, the
// recreation panel with its safety copy and F12 restore, and the preparation and release
// of cards for the active bingo. The printing side lives in the container Panel_impressao
// and in its own source file.

#include "cards/cardbank.h"
#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace orb {

class ImageButton;

class TForm_gerar_imp : public QDialog {
    Q_OBJECT
public:
    explicit TForm_gerar_imp(QWidget* parent = nullptr);
    ~TForm_gerar_imp() override;

    QLabel* Lbl_titulo;  // "Gerar e Imprimir Cartelas"

    // ---- card bank ("BANCO DE CARTELAS ATUAIS") ----
    QFrame* Panel_banco;
    QLineEdit* ED_SALDOATUAL;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLabel* LBL_TRAD;
    QLabel* LBL_CH_UNICA;
    QLabel* LBL_CH_DUPLA;
    QLabel* LBL_CH_TRIPLA;
    QLabel* LBL_TOTAL_C1;
    QLabel* LBL_TOTAL_C2;
    QLabel* LBL_TOTAL_C3;
    QLineEdit* Edit2;
    QPushButton* bt_gerar;
    QPushButton* btn_parar;
    QPushButton* bt_Excluir;
    QPushButton* BTN_RECRIAR;
    QProgressBar* prog_g;
    QLabel* Label27;
    QLabel* lbl_faltam;
    QProgressBar* Prog_D;
    QMenu* Pop_apagar_chance1;
    QMenu* Pop_apagar_chance2;
    QMenu* Pop_apagar_chance3;

    // Deletion of one chance's grids; its tag holds the chance.
    QFrame* Panel_zerar;
    int Panel_zerarTag = 0;
    QLabel* Label26;
    QProgressBar* Progress_zerar;
    QPushButton* Button8;
    QPushButton* Button9;

    // Work mode.
    QFrame* Panel_aviso_tipo;
    QLabel* Label29;
    QRadioButton* RDB_TIPO1;
    QRadioButton* RDB_TIPO2;
    QLabel* Label55;
    QLabel* Label56;
    QPushButton* Button7;
    ImageButton* Image4;

    // ---- preparation for the active bingo ----
    QFrame* Panel_preparar;
    QLabel* Label39;
    QLabel* Lbl_totalCart;   // prepared total of the model (read by printing and the designer)
    QLabel* Label45;
    QLabel* Lbl_Ativo;       // "Bingo Ativo" or "Inativo"
    QLabel* Label48;
    QLabel* Lbl_TotalPremio; // number of prizes (read by printing and the designer)
    QLabel* Label112;
    QLineEdit* Edit7;        // cards to prepare now
    QPushButton* Btn_preparar;
    QPushButton* Btn_zerar;
    QLabel* Label47;
    QProgressBar* Prog_prepara;
    QProgressBar* Prog_zerar;

    // ---- recreation ----
    QFrame* Panel_recriar;
    QLabel* Label31;
    QLabel* Label32;
    QTextBrowser* RichEdit1;
    QLabel* Label46;
    QLabel* LBL_SALDO_RECRIAR;
    QPushButton* BitBtn1;
    QLabel* LBL_CHANCE;
    QProgressBar* prog_g2;
    QLabel* lbl_faltam2;
    QLabel* DBText1;
    QFrame* Panel20;
    QFrame* Panel25;
    QFrame* Panel15;
    QComboBox* ComboBox1;
    QWidget* DBNavigator1;
    QPushButton* btn_backup;
    int btn_backupTag = 0;   // 1 once the new bank was backed up
    ImageButton* Image7;
    QLabel* Label49;

    // ---- printing: an empty container the printing side fills ----
    QWidget* Panel_impressao;

    // Picture files printing offers, rebuilt at every show for the active model:
    // headers 0..18, covers 0..25, borders 1..10 (entry 0 empty).
    QStringList ArquivosCabecalho;
    QStringList ArquivosCapa;
    QStringList ArquivosBorda;

    // The card bank of the active model in the connected event.
    CardBank cardBank() const;
    // A generation, recreation, deletion or preparation is under way.
    bool emTrabalho() const { return m_trabalho != Trabalho::Nenhum; }

    void FormShow();
    void MostrarSaldoDivido();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Button7Click();
    void Image4Click();
    void bt_gerarClick();
    void btn_pararClick();
    void bt_ExcluirClick();
    void MenuItem1Click();                               // delete chance 1 (refused)
    void ApagarTodasasCartelasChancesDupla1Click();      // delete chance 2
    void ApagarTodasasCartelasChancesDupla2Click();      // delete chance 3
    void Button8Click();
    void Button9Click();
    void ApagarDuplaTripla(quint8 chance);

    void BTN_RECRIARClick();
    void BASEDADOS(const QString& sufixo = {});
    void MostrarDados(const QString& sufixo);
    void ComboBox1Select();
    void BitBtn1Click();
    void Image7Click();
    void btn_backupClick();

    void Btn_prepararClick();
    void Btn_zerarClick();

    // Keys the window takes before its controls; true when handled (F12: restore the bank).
    bool FormKeyDown(int key);
    // The window's close: false keeps it open (a panel was closed instead).
    bool FormClose();

    void reject() override { close(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    enum class Trabalho { Nenhum, Geracao, Recriacao, Exclusao, Preparacao };

    void buildBank();
    void buildWorkModePanel();
    void buildDeletePanel();
    void buildPreparation();
    void buildRecreatePanel();
    QFrame* buildGrid(const char* name, int modelo);
    void mostrarZerar(int chance);
    void atualizarGrade();
    void restaurarBase();
    void encerrarPrograma();
    GeneratorControl controleDaGeracao(bool recriacao);
    ProgressFn progressoEm(QProgressBar* bar);
    void iniciarTrabalho(Trabalho t, QList<QWidget*> manterAtivos = {});
    void terminarTrabalho();
    void atualizarCadastroPrincipal();

    Trabalho m_trabalho = Trabalho::Nenhum;
    QList<QPair<QWidget*, bool>> m_estadoAntes;  // enabled states saved for the run
    bool m_shown = false;
    bool m_novaBase = false;         // a recreation finished since the panel opened
    bool m_fecharPainelAoParar = false;
    QString m_sufixoGrade;
    QList<QLabel*> m_grade[3];       // texts of Panel20, Panel25, Panel15 by slot
};

} // namespace orb
