#pragma once
// The print side of the generate-and-print window, without its widgets: the print choices
// and their checks, the art pickers, the layout choice and the ready-made print itself.
// Each routine shows its own boxes through services() and returns what the window must do
// with its controls; the report windows are reached through ReadyModelHost.

#include "cards/cardbank.h"
#include "cards/readylayouts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orb::platform {
class Database;
class Dataset;
}

namespace orb::app {
class BingoState;
}

namespace orb::cards {

// The choices as the window's controls hold them.
struct PrintChoices {
    int modelo = 20;            // TForm1.ModeloCartela
    QString tabela;             // TForm1.TabelaCartelas: "cartelas.DB", "cartelas25.DB", "cartelas15.DB"
    int tipo = -1;              // CMB_TIPO: 0 "Tradicional", 1 "Chance Dupla", 2 "Chance Tripla", -1 none
    int disposicao = -1;        // CMB_DISPOSICAO: 0 "Vertical", 1 "Horizontal", -1 none
    int formatoIndex = -1;      // Cmb_formato's selection
    QString formato;            // Cmb_formato's text: "A4", "A5" or empty
    QString totalCart;          // Lbl_totalCart: cards prepared
    QString totalPremio;        // Lbl_TotalPremio: prizes of the event
    QString ativo;              // Lbl_Ativo: "Bingo Ativo" or "Inativo"
    QString de = QStringLiteral("1");    // Edit3
    QString ate = QStringLiteral("50");  // Edit4
};

// A range of card numbers, both ends included.
struct CardRange {
    qint64 de = 0;
    qint64 ate = 0;
};

// The card range query: the prepared cards of the active card table in a range, in card order.
// Values bind as cardRangeParams(); the table comes from the fixed list of card tables.
QString cardRangeStatement(const QString& tabela);
QVariantList cardRangeParams(const CardRange& range);

// The layout for a combination, or the refusal that tells the operator there is none.
struct LayoutChoice {
    bool found = false;
    ReadyKind kind = ReadyKind::A4C1;
    QString layout;             // the report's name in its window
    QString refusal;            // the text shown when nothing fits
};
LayoutChoice chooseReadyLayout(int modelo, const QString& formato, int premios, int tipo, int variante);

// The paper formats offered after a type choice ("A4", or "A4" and "A5").
QStringList formatosOferecidos(int tipo, int premios);

// A report window of the ready models as the print routines use it.
class ReadyModelHost {
public:
    virtual ~ReadyModelHost() = default;
    virtual platform::Dataset* headerTable() = 0;  // `tab_cab`
    virtual platform::Dataset* cardQuery() = 0;    // `QR_CART`
    // Shows the report's preview; returns when the operator closes it.
    virtual void preview(const report::Report& report) = 0;
};
// The window of a model and kind; nullptr when it does not exist.
using ReadyHostFinder = std::function<ReadyModelHost*(int modelo, ReadyKind kind)>;

// Sets the bingo record of the window's model on `tab_cab` and the card range on `QR_CART`,
// and opens both.
void Mostrar_cartela2(platform::Dataset& tab_cab, platform::Dataset& QR_CART, int modelo, const QString& tabela, const CardRange& range);

// The state the print side keeps while the window is open.
struct PrintSideState {
    int IndiceCabecalho = 1;     // header picture shown, 0..18
    int IndiceCapa = 1;          // cover picture shown, 0..25
    int VarianteModelo = 0;      // 1 model I, 2 model II
    int Pop_opcao_1P_Tag = 0;    // 1 after F7: the numbers-only mini cards leave the stub number out
    int Panel_modelo_Tag = 0;    // 1 while the on-demand report windows exist
};

// What the window does after the model button.
struct ModelPanel {
    bool open = false;             // show `Panel_modelo` (height 690, centred, raised 8)
    bool focusEdit7 = false;
    bool createWindows = false;    // create A5C1, A4C2 and A4C3 of the model now (hourglass)
    int mockup = -1;               // `Panel_apoio_m`, `_dupla`, `_tripla` for 0, 1, 2; -1 none
    QString label98;               // the format chosen
    // Pictures, empty when there is none to load.
    QString cabThumb;              // `img_CabArt`
    QString capaThumb;             // `img_CapaArt`
    QString mockHeader;            // `img_artcab`, `img_artcab_C2`, `img_artcab_C3`
    QString mockBorder;            // `Img_borda`, `Img_borda_C2`, `Img_borda_C3`
    QString prizeThumbs;           // every prize thumbnail, laid out by `Mostrar_capas`
    int bordaIndex = 0;            // `cmb_borda`, set without running its handler
};

// A picker step: the index and the thumbnail to load (empty when the file is missing).
struct PickerStep {
    bool moved = false;
    int index = 0;
    QString thumbnail;
};

// A picture applied to the mock-up.
struct ArtApplied {
    bool applied = false;          // false: nothing stored
    QString picture;               // the picture to load; empty clears it
};

struct TipoChoice {
    bool formatsChanged = false;   // `Cmb_formato` gets `formatos` and loses its selection
    QStringList formatos;
    bool clearDisposicao = false;  // `CMB_DISPOSICAO` loses its selection
    bool tipoBackToTradicional = false;
};

struct DesignerOpening {
    bool open = false;             // create `TForm_pos` and show it modally
    bool focusFormato = false;
    bool focusEdit7 = false;
    QString LBL_DISP, LBL_FORMATO, LBL_TIPOCHANCE;
};

// What "Visualizar/Imprimir" leads to.
enum class VisualizarAcao {
    MenuUmPremio,   // pop `Pop_opcao_1P` up at the mouse
    MenuVariante,   // pop `Pop_opcao_MOD2` up at the mouse
    Imprimir,       // print at once (already done by Button1Click)
};

struct PrintOutcome {
    bool printed = false;          // a preview opened
    ReadyKind kind = ReadyKind::A4C1;
    QString layout;
    int cards = 0;
};

class PrintSide {
public:
    // `bingo` holds the bingo record (`tabIdent`), the model and the card table's name.
    PrintSide(app::BingoState& bingo, platform::Database& db, ReadyHostFinder hosts);

    PrintSideState state;
    ArtLists art;                  // filled when the window shows

    // ---- choices ----
    TipoChoice CMB_TIPOSelect(const PrintChoices& c);
    void Cmb_formatoCloseUp(const QString& formato);
    DesignerOpening BTN_PERSONClick(const PrintChoices& c);
    ModelPanel BTN_MODEClick(const PrintChoices& c);
    // F7 in `Edit3`; true when the numbers-only mini cards now leave the stub number out.
    bool Edit3KeyDownF7(const PrintChoices& c);

    // ---- pickers ----
    PickerStep img_avanca_cab();
    PickerStep img_retro_cab();
    PickerStep Image18Click();     // next cover
    PickerStep Image17Click();     // previous cover
    ArtApplied Button3Click();     // apply the header shown
    ArtApplied Button4Click();     // apply the cover shown
    // `cmb_borda` select; index 11 asks for a file through the open dialog.
    // `threePictures`: the border goes to all three mock-ups (false: `Img_borda` only).
    ArtApplied cmb_bordaSelect(int index, bool* threePictures = nullptr);
    // Reads the stored art into the pickers; the model panel runs it each time it opens.
    ModelPanel Num_art_gravada(ModelPanel panel = {});

    // ---- closing ----
    // Close with the model panel open: posts the art; `bordaIndex` is `cmb_borda`'s.
    void fecharPainelModelo(int bordaIndex);
    // Close in the normal shape; true when the on-demand report windows must be freed now.
    bool FormClose(const PrintChoices& c);

    // ---- printing ----
    VisualizarAcao Button1Click(const PrintChoices& c);
    PrintOutcome IMPRIMIROMODELOCRIADO1Click(const PrintChoices& c);
    PrintOutcome MenuItem5Click(const PrintChoices& c);   // model I
    PrintOutcome MenuItem6Click(const PrintChoices& c);   // model II
    PrintOutcome C1Click(const PrintChoices& c);          // four mini cards with the art
    PrintOutcome SemNdaCartelanoCanhoto1Click(const PrintChoices& c);  // numbers only

    // The range when De and Até are whole numbers with Até >= De; otherwise shows why.
    std::optional<CardRange> ChecagemImpre(const PrintChoices& c);
    PrintOutcome IniciarImpre_mod(const PrintChoices& c);
    PrintOutcome Imp_ModelPronto(const PrintChoices& c);
    PrintOutcome Imp_ModelPronto25(const PrintChoices& c);
    PrintOutcome Imp_ModelPronto15(const PrintChoices& c);

private:
    PrintOutcome imprimirModelo(const PrintChoices& c, int modelo);
    PrintOutcome imprimirMini(const PrintChoices& c, bool withArt);
    QString artField(const char* field) const;
    void setArtField(const char* field, const QVariant& value);
    PickerStep stepCab(int delta);
    PickerStep stepCapa(int delta);

    app::BingoState& m_bingo;
    platform::Database& m_db;
    ReadyHostFinder m_hosts;
};

} // namespace orb::cards
