#pragma once
// The generate-and-print window. This file and generateprintwindow.cpp hold the card bank
// side: the counts, generation with its stop button, the deletions, the work mode, the
// recreation panel with its safety copy and F12 restore, and the preparation and release
// of cards for the active bingo; the handlers that write to the bank sit in the manager's
// generateprintbank.cpp. The printing side lives in the container Panel_impressao
// and the model panel, and in its own source file (generateprintwindow_print.cpp).

#include "cards/cardbank.h"
#include "cards/readyprint.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace orb::widgets {
class ImageButton;
}

namespace orb::cards {

class TForm_gerar_imp;
// Binds the card bank's buttons and F12 of a manager's window to their handlers; defined in
// the manager's library (src/cards/manager/windows/generateprintbank.cpp).
void attachBankHandlers(TForm_gerar_imp* w);

// The print module's window: it prints a package's prepared cards and keeps no card bank.
struct GeneratePrintOptions {
    QString caption = QStringLiteral("ORBALUME [Gerar/Imprimir]");
    // The card bank side is on the screen but does nothing: its counts stay as built, its
    // buttons are off or deaf, the art pickers are inert, and the recreation panel, its
    // hints and the keys F5 and F12 are gone.
    bool bankInert = false;
    // The prepared count and prizes show only while the model's bingo is active ("0" and
    // "Inativo" otherwise); the manager shows the record's counts whatever the situation.
    bool countsOnlyWhenActive = false;
    PrintSideOptions print;
};

class TForm_gerar_imp : public QDialog {
    Q_OBJECT
public:
    explicit TForm_gerar_imp(QWidget* parent = nullptr, GeneratePrintOptions options = {});
    ~TForm_gerar_imp() override;

    // The card bank's handlers (generation, deletion, recreation, F12 restore, preparation and
    // release) are defined in the manager's library only, so a use from the print module fails
    // to link. The manager installs the routine that binds them (see registerCardWindows); every
    // window made without bankInert afterwards gets them.
    using BankHandlers = void (*)(TForm_gerar_imp*);
    static void setBankHandlers(BankHandlers attach);

    // Tags the handlers keep: the chance whose grids `Panel_zerar` deletes, and 1 once the
    // recreated bank was backed up.
    int Panel_zerarTag = 0;
    int btn_backupTag = 0;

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

    // =======================================================================
    // ---- printing ("I M P R E S S Ã O"): generateprintwindow_print.cpp ----
    // The print choices and their routines; made by FormCreate.
    PrintSide& print() { return *m_print; }
    // The choices as the controls hold them now.
    PrintChoices choices() const;

    void FormCreate();
    void CMB_TIPOSelect();
    void Cmb_formatoCloseUp();
    void BTN_PERSONClick();
    void BTN_MODEClick();
    void img_avanca_cabClick();
    void img_retro_cabClick();
    void Button3Click();
    void Image18Click();
    void Image17Click();
    void Button4Click();
    void cmb_bordaSelect();
    // Keys of the range edit; true when handled (F7).
    bool Edit3KeyDown(int key);
    void Button1Click();
    void IMPRIMIROMODELOCRIADO1Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void C1Click();
    void SemNdaCartelanoCanhoto1Click();
    void Mostrar_capas();
    void Ajuste_tam_quadro_5p();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    // Controls, named as the design names them; other windows and tests find them by that name.
    QLabel* Lbl_titulo;  // "Gerar e Imprimir Cartelas"

    // ---- card bank ("BANCO DE CARTELAS ATUAIS") ----
    QFrame* Panel_banco;
    // The bank's controls below the chance rows, with the preparation: the work-mode and
    // deletion panels open over them and cover them whole.
    QWidget* Panel_acoes;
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
    widgets::ImageButton* Image4;
    QLabel* LBL_F5 = nullptr; // the package key's hint on the model panel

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
    widgets::ImageButton* Image7;
    QLabel* Label49;

    // ---- printing: an empty container the printing side fills ----
    QWidget* Panel_impressao;

    // ---- printing ----
    // The choices below are read by the designer and the positioned-print windows by name:
    // CMB_TIPO, CMB_DISPOSICAO, Cmb_formato (with Lbl_totalCart and Lbl_TotalPremio above).
    QLabel* LBL_MOD_BINGO;        // "75 X 20", "75 X 25", "75 X 15"
    QComboBox* CMB_TIPO;          // "Tradicional", "Chance Dupla", "Chance Tripla"
    QComboBox* CMB_DISPOSICAO;    // "Vertical", "Horizontal"
    QComboBox* Cmb_formato;       // "A4", or "A4" and "A5"
    QPushButton* BTN_MODE;        // "Modelos Pré-prontos"
    QPushButton* BTN_PERSON;      // "Personalizador"

    // The model panel: covers the whole window while it is open.
    QFrame* Panel_modelo;
    widgets::ImageButton* img_retro_cab;
    widgets::ImageButton* img_avanca_cab;
    QLabel* LBL_NUM_ARTCAB;
    QLabel* img_CabArt;
    QPushButton* Button3;         // "Usar Esse Modelo" (header)
    widgets::ImageButton* Image17;
    widgets::ImageButton* Image18;
    QLabel* LBL_NUM_ARTCAPA;
    QLabel* img_CapaArt;
    QPushButton* Button4;         // "Usar Esse Modelo" (cover)
    QComboBox* cmb_borda;         // "Nenhum", "Borda1".."Borda10", "Borda Personalizada"
    // Mock-ups of a single, double and triple chance card.
    QFrame* Panel_apoio_m;
    QFrame* Panel_apoio_m_dupla;
    QFrame* Panel_apoio_m_tripla;
    QLabel* img_artcab;
    QLabel* img_artcab_C2;
    QLabel* img_artcab_C3;
    QLabel* Img_borda;
    QLabel* Img_borda_C2;
    QLabel* Img_borda_C3;
    QList<QLabel*> img_p;         // img_p1..img_p10
    QList<QLabel*> img_p_c2;      // img_p1_c2..img_p10_c2
    QList<QLabel*> img_p_c3;      // img_p1_c3..img_p15_c3
    QList<QLabel*> Lbl_chance;    // "Chance 1".."Chance 3" of the triple mock-up
    // The range and the print button.
    QFrame* Panel_imp_modelo;
    QLineEdit* Edit3;             // "De"
    QLineEdit* Edit4;             // "Até"
    QLabel* Label98;              // the format chosen
    QPushButton* Button1;         // "Visualizar/Imprimir"
    QMenu* Pop_opcao_1P;
    QMenu* Pop_opcao_MOD2;

    enum class Trabalho { Nenhum, Geracao, Recriacao, Exclusao, Preparacao };

    friend void attachBankHandlers(TForm_gerar_imp* w);
    static inline BankHandlers s_bankHandlers = nullptr;
    // F12's restore, bound with the other bank handlers.
    std::function<void()> m_restaurarBase;

    GeneratePrintOptions m_options;
    void makeBankInert();
    void mostrarContagensSeAtivo();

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
    // Disables or enables one control, the focus staying where it is.
    void ligar(QWidget* w, bool enabled);
    // Hides a panel over the bank; the focus, when it was in the panel, goes to `destino`.
    void fecharPainelFocando(QWidget* painel, QWidget* destino);
    // Tells the screen reader the result of `feito`'s work on the control the operator is on.
    void anunciar(QWidget* feito, const QString& words);
    void atualizarCadastroPrincipal();

    // ---- printing (generateprintwindow_print.cpp) ----
    void buildPrintSide();
    void buildModelPanel();
    QFrame* buildMockup(const char* name, QLabel*& header, const char* headerName, QLabel*& border,
                        const char* borderName);
    void buildPopups();
    // The model panel's own close; true when it was open (the window stays).
    bool fecharPainelModelo();
    // The print side's part of a close in the normal shape.
    void fecharImpressao();
    // F5: the print package window while the model panel is open.
    bool abrirPacoteImpressao();
    QFrame* mockupOnShow() const;
    // Runs one print routine, tells its notices and previews what it printed; a database
    // failure is told, not thrown through the event loop.
    void imprimir(const std::function<PrintOutcome()>& routine);

    std::unique_ptr<PrintSide> m_print;
    // What the model panel covers is also kept from the keyboard while it is open.
    QList<QPair<QWidget*, bool>> m_sobPainel;

    Trabalho m_trabalho = Trabalho::Nenhum;
    QList<QPair<QWidget*, bool>> m_estadoAntes;  // enabled states saved for the run
    QPointer<QWidget> m_focoAntes;               // the control that started the run
    bool m_shown = false;
    bool m_novaBase = false;         // a recreation finished since the panel opened
    bool m_fecharPainelAoParar = false;
    QString m_sufixoGrade;
    QList<QLabel*> m_grade[3];       // texts of Panel20, Panel25, Panel15 by slot
};

} // namespace orb::cards
