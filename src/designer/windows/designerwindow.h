#pragma once
// The layout designer window `TForm_pos`: the page at print scale with one grid of sample
// numbers for every prize grid of the sheet, the card numbers, barcodes, check line and
// background picture, and the panels that print, save barcodes and the check line.
// The state and the algorithms live in Designer; this window binds the widgets to them.

#include "designer/designer.h"
#include "designer/guides.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextBrowser;
class QToolButton;
class QGroupBox;
class QCheckBox;

namespace orb::cards {
struct PrintChoices;
}
namespace orb::posprint {
struct PrintRequest;
}

namespace orb::designer {

class UpDown;
class Shape;
class DragLabel;
class ColorBox;
class PressCheckBox;
class TCJVBarCode;
class Ruler;

// The positioned-print window of a model, as the print button uses it.
class PositionedPrinter {
public:
    virtual ~PositionedPrinter() = default;
    // Slots 1..count of the page `usar2P` selects print (enable) or not.
    virtual void Exibir_quadros(bool enable, int count, bool usar2P) = 0;
    // Places everything from the request and previews it; returns when the preview closes.
    virtual void Imprimir_cart(const posprint::PrintRequest& request) = 0;
};
// How the print button finds the positioned-print window of a model (nullptr: none here).
using PositionedPrintFinder = std::function<PositionedPrinter*(int modelo)>;
void setPositionedPrintFinder(PositionedPrintFinder finder);

// The print module's designer: it edits a package's layouts whose background pictures travel
// with the package and stay as written.
struct DesignerOptions {
    QString caption = QStringLiteral("PERSONALIZADOR ORBALUME 5.0");
    // Set: backgrounds are the package's pictures by bare name and are never replaced,
    // removed or rewritten; the help, video and package items are off or gone; the window has
    // no keys, no card-table warning, and gives back the default cursor when it shows.
    std::function<QString(const QString& bareName)> packageFile;
    bool isModule() const { return bool(packageFile); }
};

class TForm_pos : public QDialog {
    Q_OBJECT
public:
    explicit TForm_pos(QWidget* parent = nullptr, DesignerOptions options = {});
    ~TForm_pos() override;

    // What the generate-and-print window hands over before the showing; creates the
    // designer's state (FormCreate). Without it the showing takes the active bingo's defaults.
    void setChoices(const cards::PrintChoices& choices);
    Designer* designer() const { return m_d.get(); }

    // ---- handlers with their given names ----
    void FormCreate();
    void FormShow();
    void FormKeyDown(int key);
    void CMB_PREMIOCloseUp();
    void CMB_PREMIOSelect();
    void CMB_PREMIOEnter();
    void BTn_SALVARClick();
    void ColorBox1Select();
    void ColorBox2Select();
    void CMB_FONTESelect();
    void cmb_fontecabSelect();
    void cmb_fonterodSelect();
    void CMB_COLSelect();
    void CMB_LINSelect();
    void ED_COLChange();
    void ED_LINChange();
    void UpDown1Click();
    void UpDown2Click();
    void Ativa_np1();
    void MoverQuadro2(int g);
    void Ativar_cor_col(int g);
    void Ativar_cor_lin(int g);
    void Cor_padrao(int colour);
    void PosicaoNomeTipo();
    void Ativa_cab_rod();
    void Mostrar_grade(bool show);
    void OcultarGrades1Click();
    void Image58Click();
    void Image55Click();
    void BitBtn10Click();
    void check_2PMouseDown();
    void ObterImagem1Click();
    void EmModoNormal1Click();
    void EmModoExtendido1Click();
    void RemoverImagem1Click();
    void UsarCdigodeBarras1Click();
    void BTN_SALVAR_BARRAClick();
    void Image56Click();
    void UsarLinhadeConferncia1Click();
    void Ativa_conf(int spacing, int top, int left, bool visible, int size);
    void btn_salvarconfClick();
    void Image57Click();
    void showHelp(const QString& file);
    // Guide lines and markers; points in window coordinates.
    void SH_QUADRO_PONTEMouseDown(QPoint at);
    void SH_QUADRO_PONTEMouseMove(QPoint at);
    void SH_QUADRO_PONTEMouseUp(QPoint at);
    void SH_VERTICALMouseDown(QPoint at);
    void SH_VERTICALMouseMove(QPoint at);
    void SH_VERTICALMouseUp(QPoint at);
    void SH_COBERTURA_MOVER_LINHAGUIAMouseDown(QPoint at);
    void SH_COBERTURA_MOVER_LINHAGUIAMouseMove(QPoint at);
    void SH_COBERTURA_MOVER_LINHAGUIAMouseUp(QPoint at);
    void SH_HORIZONTAL2MouseDown(QPoint at);
    void SH_HORIZONTAL2MouseMove(QPoint at);
    void SH_HORIZONTAL2MouseUp(QPoint at);
    const Guides& guias() const { return m_guias; }

    bool salvarPendente() const;
    // What the print button hands the positioned print for the range typed.
    posprint::PrintRequest printRequest() const;
    // The label of column k, row r of grid g (1-based), for tests.
    QLabel* gridLabel(int g, int k, int r) const { return m_labels[size_t(g)][size_t(k)][size_t(r)]; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DesignerOptions m_options;
    void moduleMenu();
    void buildToolbar();
    void buildSurface();
    void buildGuides();
    void buildPanels();
    void Ativa_guias();
    void guideEvent(void (Guides::*handler)(QPoint), QPoint at);
    void guideMove(QWidget* control, void (Guides::*handler)(QPoint), QPoint at);
    bool guideKey(QObject* watched, QKeyEvent* e);
    void buildMenu();
    void AtivaPos_Disposicao();
    void applySetup();
    void placeBackground(const QString& file);
    void setBackgroundStretched(bool stretched);
    void primeColumnTD();
    void primeRowTD();
    void recordHighlight();
    void MoverPremio(QPoint at);
    void MoverPremio2(QPoint at);
    void enableSave();
    std::optional<CardLevel> cardValues();
    void setEditText(QLineEdit* e, int value);
    int fontSize() const;
    void paintGrid(int g, int colour);
    void loadCheckLine(bool showPanel);

    std::unique_ptr<Designer> m_d;
    bool m_shown = false;
    bool m_closing = false;
    int m_arrastandoQuadro = 0;
    int m_arrastandoCab = 0, m_arrastandoRod = 0;
    QPoint m_mouseAnterior;
    bool m_barraSilenciosa = false;   // Image56's Tag
    Guides m_guias;

public:
    // Controls by their design names.
    QFrame* Panel1;
    QLabel *LBL_PREMIO, *LBL_DISP, *LBL_FORMATO, *LBL_TIPOCHANCE, *LBL_NOMETIPO;
    QComboBox *CMB_PREMIO, *CMB_COL, *CMB_LIN, *cmb_fonte, *cmb_fontecab, *cmb_fonterod;
    ColorBox *ColorBox1, *ColorBox2;
    QLineEdit *ED_COL, *ED_LIN, *ED_POS_CAB_LIN, *ED_POS_CAB_COL, *ED_POS_ROD_LIN, *ED_POS_ROD_COL;
    UpDown *UpDown1, *UpDown2, *up_cab, *up_cab2, *up_rod, *UP_ROD2;
    QPushButton *BTn_SALVAR, *btn_opcao;
    QToolButton *Image58, *Image54;
    // Built after the toolbar, whose boxes the event filter already watches.
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* Panel3;
    Shape *shp_quadroC, *shp_quadroC2;
    DragLabel *Cartela_cab, *Cartela_rod;
    QLabel *IMG_FUNDOA4, *img_fundoA5, *IMG_CODBARRA1, *IMG_CODBARRA2, *gradeNota;
    Shape *Shape_linha1, *shape_linha2, *ShapeFundo_dir, *ShapeFundo_inf, *Shape_limite_regua_a4Hor;
    QList<QWidget*> gradeLinhas;
    // Rulers, markers, mouse covers and guides.
    Ruler *Regua_hor, *Regua_ver;
    Shape *sh_ponte, *sv_ponte, *SH_COBERTURA_MOVER_LINHAGUIA, *SH_QUADRO_PONTE, *SH_VERTICAL, *SH_HORIZONTAL2;
    std::array<QLabel*, 26> L_A{};   // 1..25
    QMenu* Pop;
    QAction *OcultarGrades1, *ObterImagem1, *EmModoNormal1, *EmModoExtendido1, *RemoverImagem1;
    // Print panel.
    QFrame* Panel_impre_pos;
    QLineEdit *Edit_DE, *Edit_ATE;
    QPushButton* BitBtn10;
    PressCheckBox* check_2P;
    QLabel* Label_2P;
    QToolButton* Image55;
    // Help panel.
    QFrame* Panel_ajuda;
    QTextBrowser* RichEdit1;
    QToolButton* Image50;
    // Barcode panel.
    QFrame* PANEL_CODBARRA;
    QGroupBox *GroupBox1, *GroupBox2;
    QCheckBox *CheckBox1, *CheckBox2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit *ed_barra1_1, *ed_barra1_2, *ed_barra2_1, *ed_barra2_2;
    UpDown *Up_barra1_1, *Up_barra1_2, *Up_barra2_1, *Up_barra2_2;
    std::array<TCJVBarCode*, 5> CJVBarCode{};   // 1..4
    QPushButton* BTN_SALVAR_BARRA;
    QToolButton* Image56;
    // Check-line panel.
    QFrame* Panel_conferencia;
    QRadioButton *RadioButton5, *RadioButton7;
    QLineEdit *Ed_Linha_top, *Ed_Linha_left, *Ed_esp_linha;
    UpDown *UpDown3, *UpDown4, *UpDown6;
    QComboBox* cmb_fontepos;
    QPushButton* btn_salvarconf;
    QToolButton* Image57;
    bool Panel_conferenciaTag = false;

private:
    std::array<std::array<std::array<QLabel*, 6>, 6>, 16> m_labels{};
};

// Registers "TForm_pos" with the launcher.
void registerDesignerWindows();

} // namespace orb::designer
