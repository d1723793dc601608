#pragma once
// The raffle window: the raffle records with a live preview of one ticket on the left, the
// block, the list of numbers to print again and printing on the right, and the hidden panel
// that rebuilds the base of ticket numbers (F10).

#include "platform/widgets/readonlyfield.h"
#include "raffle/numberlist.h"
#include <QDialog>
#include <QImage>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace orb::platform {
class Database;
class Dataset;
} // namespace orb::platform

namespace orb::widgets {
class DataLink;
class ImageButton;
} // namespace orb::widgets

namespace orb::raffle {

struct TicketLook;

// The print module's raffle window: the raffles arrive written in the package, so it makes
// and deletes none and edits only the picture, its mode and the price.
struct RaffleWindowOptions {
    // The package folder; empty for the manager. Set: pictures are found through the package
    // (a bare name in the folder, any case), there is no default picture, a picture picked
    // inside the folder is stored by bare name and the file dialogs start there.
    QString packageFolder;
    // "Novo" and "Excluir" refuse; the name, text, font, size and type are locked and the
    // ticket preview is off (so backgrounds always print stretched); F5 does nothing.
    bool recordsLocked = false;
    bool isModule() const { return !packageFolder.isEmpty(); }
};

class TForm_rifa : public QDialog {
    Q_OBJECT
public:
    explicit TForm_rifa(QWidget* parent = nullptr, RaffleWindowOptions options = {});
    ~TForm_rifa() override;

    platform::Dataset* Tab_cadrifa;

    // ---- the raffle record ----
    QLineEdit* DBEdit1;
    QTextEdit* DBRichEdit1;
    QFrame* Shape6;                 // frame of the text tools
    QComboBox* cmb_fonte;
    QComboBox* cmb_tam;
    QComboBox* ColorBox1;
    widgets::ImageButton* Img_negrito;
    widgets::ImageButton* img_negrito_acende;
    widgets::ImageButton* img_sublinhado;
    widgets::ImageButton* img_sublinhado_amarelo;
    QLineEdit* DBEdit3;
    QComboBox* DBC_TIPO;
    QLineEdit* DBEdit2;
    QLineEdit* DBEdit4;             // `Data_rifa`, hidden
    QToolButton* Image2;
    QComboBox* CMB_IMAGEM;
    QPushButton* Button6;
    QWidget* DBNavigator1;
    QPushButton* btn_novo;
    QPushButton* btn_gravar;
    QPushButton* btn_loc;
    QPushButton* btn_exc;

    // ---- the ticket preview ----
    QFrame* Panel_rifa;
    QLabel* LBL_NUMCANH1;
    QLabel* LBL_NUMCANH2;
    QLabel* LBL_NOME_CANH;
    QLabel* LBL_FONE_CANH;
    QFrame* Shp_linha1;
    QFrame* Shp_linha2;
    QFrame* Shp_linha3;
    QFrame* Shp_linha4;
    QFrame* Shp_linha5;
    QTextEdit* DBRichEdit2;
    widgets::ImageButton* img_fundobasica;
    QLabel* LBL_NUMCAB1;
    QLabel* LBL_NUMCAB2;
    QFrame* Panel_data_valor;
    QLabel* LBL_VALOR_RIFA;
    QLabel* LBL_DATA;
    QLabel* img_fundoSemCanhoto;
    QLabel* img_fundoTotal;
    QMenu* Pop_ModoImagem;

    // ---- printing ----
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLabel* Label17;
    QLabel* LBL_TOTAL_BIL;
    QFrame* Panel_impressao;
    QLabel* Label19;
    QRadioButton* RDB_1;
    QLabel* Label32;
    QRadioButton* RDB_2;
    QLabel* Label30;
    QPushButton* BTN_PREPARAR;
    QProgressBar* Gauge1;
    QLabel* LBL_PROGRESSO_LISTA;
    QLabel* Label23;
    QLineEdit* ED_INI;
    QLabel* Label24;
    QLineEdit* ED_FIM;
    QPushButton* BitBtn1;
    QLabel* Label33;

    // ---- the list of numbers to print again ----
    QFrame* Panel_repetir;
    QLabel* Label27;
    QLineEdit* Ed_pedra_inc;
    QLineEdit* Ed_pedra_inc2;
    QPushButton* BTN_INCLURPEDRA;
    QListWidget* ListBox1;
    QMenu* PopupMenu1;
    QLabel* Label11;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button1;
    QLabel* LBL_TOTAL_REP;

    // ---- the base of ticket numbers ----
    QFrame* Panel_criarbanco;
    QLabel* Label18;
    QToolButton* Image3;
    QComboBox* ComboBox3;
    QProgressBar* Gauge2;
    widgets::ReadOnlyField* ED_QT;
    QPushButton* Button5;
    QLabel* Label26;
    QPushButton* BitBtn2;

    // Handlers and routines, by their names.
    void FormShow();
    void FormActivate();
    bool FormKeyDown(int key);
    void btn_novoClick();
    void btn_gravarClick();
    void btn_excClick();
    void btn_locClick();
    void Image2Click();
    void OpenPicCanClose(const QString& file);
    void CMB_IMAGEMSelect();
    void DBC_TIPOChange();
    void cmb_fonteSelect();
    void cmb_tamSelect();
    void ColorBox1Select();
    void img_negrito_acendeClick();
    void img_sublinhado_amareloClick();
    void UsarImagememModoNormal1Click();
    void UsarImagememModoExtendido1Click();
    void Button6Click();
    void Tab_cadrifaAfterScroll();
    void AtivaBotao(const QString& estado);
    void Ativa_image(int mode);
    void Ativa_tipo(int typeIndex);
    void MostrarCamposNoForm(bool canhoto, bool texto);

    void Total_bilhetes();
    void Button5Click();
    void BitBtn2Click();
    void Image3Click();

    void MostrarCamposNum();
    void BTN_INCLURPEDRAClick();
    void ExcluirNmero1Click();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    bool prepara_repetidos(bool setRangeEnd);
    void BTN_PREPARARClick();

    void ComboBox1Select();
    void ComboBox2Select();
    void RDB_1Click();
    void RDB_2Click();
    void BitBtn1Click();

    // The list as the window holds it.
    const NumberList& lista() const { return m_list; }
    // What a ticket of the current raffle prints, as the preview shows it.
    TicketLook ticketLook() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    void buildRecordSide();
    void buildPreview();
    void buildPrintingSide();
    void buildListPanel();
    void buildBasePanel();
    void connectAll();
    void entrarEdicao();
    void mostrarPreco();
    void checkRdb1();
    void setOption(QRadioButton* option, bool on);
    void listaAlterada();
    void refillListBox();
    TicketType tipoAtual() const;
    void setPreviewStretch(bool stretched);
    platform::Database& db() const;
    void lockRecords();
    // The picture file shown for a stored path (empty: none).
    QString pictureFile(const QString& stored) const;
    QString dialogFolder(const QString& managerFolder) const;
    RaffleWindowOptions m_options;

    QList<widgets::DataLink*> m_links;
    NumberList m_list;
    QImage m_picture;          // the picture Ativa_image loaded (null: none)
    int m_pictureMode = -1;    // the mode it was loaded for
    bool m_stretched = true;   // the background previews fill their frames
    bool m_shown = false;
    bool m_busy = false;       // a rebuild or preparation is running
};

} // namespace orb::raffle
