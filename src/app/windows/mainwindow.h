#pragma once
// The main window: a borderless launcher that owns the datasets every feature window uses.

#include "app/bingostate.h"
#include "platform/widgets/imagebutton.h"
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace orb::app {

class Tdm;

// What the print module's main window does otherwise than the manager's.
struct MainWindowOptions {
    // Empty for the manager (program folder, events, maintenance menu). Otherwise the print
    // package folder, the only data the window connects: no second database, no events,
    // an inert "Manutenção", "Sobre" alone in the help menu and the contact line.
    QString moduleFolder;
    // The contact line at the bottom left (module only).
    QString contactLine;
    bool isModule() const { return !moduleFolder.isEmpty(); }
};

class TForm1 : public QWidget, public BingoState {
    Q_OBJECT
public:
    explicit TForm1(Tdm* tdm, QWidget* parent = nullptr, MainWindowOptions options = {});
    ~TForm1() override;

    QLabel* IMG_FUNDO;
    QWidget* Panel1_fundo;
    widgets::ImageButton* img_cadastro;
    widgets::ImageButton* img_gerar;
    widgets::ImageButton* img_confe;
    widgets::ImageButton* img_validar;
    widgets::ImageButton* img_baixa;
    widgets::ImageButton* img_caixa;
    widgets::ImageButton* img_vendedores;
    widgets::ImageButton* img_sorteio;
    widgets::ImageButton* img_anota;
    widgets::ImageButton* img_rifa;
    QWidget* Panel18;
    widgets::ImageButton* IMG_FECHAR;
    widgets::ImageButton* LBL_MANUT;
    widgets::ImageButton* LBL_AJUDA;
    widgets::ShapeFrame* sh_lbl_manu;
    widgets::ShapeFrame* Shape13;
    widgets::ShapeFrame* Shape15;
    QLabel* LBL_GER;
    QLabel* Label1;
    QLabel* LBL_CONTATO = nullptr; // print module only
    QMenu* RxPopupMenu1;
    QMenu* RxPopupMenu3;
    QAction* DesabilitarusodeMenosPontos1;

    static constexpr QRgb HoverColour = qRgb(255, 255, 128);
    static constexpr QRgb InertMenuColour = qRgb(44, 44, 44);
    const MainWindowOptions& options() const { return m_options; }

    // Start-up: connect the program folder and the default event; show the chooser when needed.
    void FormCreate();
    void FormShow();

    void img_cadastroClick();
    void img_gerarClick();
    void img_confeClick();
    void img_validarClick();
    void img_baixaClick();
    void img_caixaClick();
    void img_vendedoresClick();
    void img_sorteioClick();
    void img_anotaClick();
    void img_rifaClick();
    void IMG_FECHARClick();
    void LBL_MANUTClick();
    void LBL_AJUDAClick();
    void LBL_MANUTMouseMove();
    void LBL_AJUDAMouseMove();
    void RestaurarCorMenus();
    void BackupRestaurao1Click();
    void EfetuarRestauraoViacpiaSeguro1Click();
    void DesabilitarusodeMenosPontos1Click();
    void GerenciarmaisdeumBingo1Click();
    void Sair1Click() { IMG_FECHARClick(); }
    void Comousar1Click();
    void BaixarVideoAulas1Click();
    void Sobre1Click();

    // Shows avisoBaseCartelas() when the active model's card table is missing.
    void VerificarBaseCartelas() override;

    void tabIdentAfterPost();
    void tabIdentAfterEdit();
    // The editor's date box text becomes REALIZAR; false (after "Data inválida!") when it is no date.
    bool tabIdentREALIZARSetText();
    void tab_vendBeforeScroll();
    void Query1AfterPost();
    void Query1EditError();
    void tab_entregaAfterDelete();

    // Shows a registered window modally and frees it; false when the window is not part of this program.
    bool launch(const QString& className, const std::function<void(QWidget*)>& before = {});
    void refreshLaunchers();

    static QString menosPontosCaption(bool enabled);

    // Set by the closing window of another part (the generate-and-print window after a recreation).
    void closeProgram();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Whether a press on `hit` (nullptr: the window itself) is a press on the window's bare
    // background, the one place that drags it.
    bool isBackground(const QWidget* hit) const;
    void buildUi();
    void buildModuleVariant();
    void connectModuleFolder();
    MainWindowOptions m_options;
    void setLabelColour(QLabel* label, QColor c);
    bool m_shown = false;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

TForm1* Form1();

} // namespace orb::app
