#pragma once
// The print side of the generate-and-print window, without its widgets: the print choices
// and their checks, the art pickers, the layout choice and the ready-made print itself.
// Each routine returns what the operator must be told, in order, with what the window must
// do with its controls; a print returns its report, which the window previews.

#include "cards/cardbank.h"
#include "cards/readylayouts.h"
#include "platform/services/notice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::app {
class Session;
}

namespace orb::cards {

// The paper of a ready-made print, as the paper format list offers it.
enum class PaperFormat { None, A4, A5 };
// "A4", "A5"; empty for none.
QString paperFormatName(PaperFormat formato);
// "A4" and "A5"; anything else is none.
PaperFormat paperFormatOf(const QString& name);

// The choices as the window's controls hold them, read once into numbers.
struct PrintChoices {
    int modelo = 20;            // Session::cardModel
    QString tabela;             // Session::cardTableFile: "cartelas.DB", "cartelas25.DB", "cartelas15.DB"
    int tipo = -1;              // card type: 0 "Tradicional", 1 "Chance Dupla", 2 "Chance Tripla", -1 none
    int disposicao = -1;        // page layout: 0 "Vertical", 1 "Horizontal", -1 none
    PaperFormat formato = PaperFormat::None;  // paper format
    int totalCart = 0;          // cards prepared for the bingo
    std::optional<int> totalPremio;  // prizes of the event; none when the record has no count
    bool bingoAtivo = true;     // false when the situation reads "Inativo"
    QString de = QStringLiteral("1");    // the range's "De", as typed: checkRange reads it
    QString ate = QStringLiteral("50");  // the range's "Até", as typed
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

// The bingo record a model's reports print: the first record whose situation for the model
// is "Bingo Ativo". Values bind as bingoRecordParams().
QString bingoRecordStatement(int modelo);
QVariantList bingoRecordParams();

// The layout for a combination, or the refusal that tells the operator there is none.
struct LayoutChoice {
    bool found = false;
    ReadyKind kind = ReadyKind::A4C1;
    QString layout;             // the report's name in its window
    QString refusal;            // the text shown when nothing fits
};
LayoutChoice chooseReadyLayout(int modelo, PaperFormat formato, int premios, int tipo, int variante);

// The paper formats offered after a type choice ("A4", or "A4" and "A5").
QStringList formatosOferecidos(int tipo, int premios);

// The state the print side keeps while the window is open.
struct PrintSideState {
    int IndiceCabecalho = 1;     // header picture shown, 0..18
    int IndiceCapa = 1;          // cover picture shown, 0..25
    int VarianteModelo = 0;      // 1 model I, 2 model II
    int stubNumberOut = 0;       // 1 after F7: the numbers-only mini cards leave the stub number out
    int onDemandWindows = 0;     // 1 while the on-demand report windows exist
};

// What the window does after the model button.
struct ModelPanel {
    QList<platform::Notice> notices;
    bool open = false;             // show the model panel (height 690, centred, raised 8)
    bool focusPrepareQuantity = false;
    bool createWindows = false;    // create A5C1, A4C2 and A4C3 of the model now (hourglass)
    int mockup = -1;               // the single, double or triple mock-up for 0, 1, 2; -1 none
    QString formatCaption;         // the format chosen, shown by the print button
    // Pictures, empty when there is none to load.
    QString cabThumb;              // the header picker's picture
    QString capaThumb;             // the cover picker's picture
    QString mockHeader;            // the three mock-ups' header
    QString mockBorder;            // the three mock-ups' border
    QString prizeThumbs;           // every prize cover, laid out by the number of prizes
    int bordaIndex = 0;            // the border list's choice, set without running its handler
};

// A picker step: the index and the thumbnail to load (empty when the file is missing).
struct PickerStep {
    bool moved = false;
    int index = 0;
    QString thumbnail;
};

// A picture applied to the mock-up.
struct ArtApplied {
    QList<platform::Notice> notices;
    bool applied = false;          // false: nothing stored
    QString picture;               // the picture to load; empty clears it
    bool allMockups = true;        // a border goes to all three mock-ups; false: the single chance mock-up only
};

struct TipoChoice {
    QList<platform::Notice> notices;
    bool formatsChanged = false;   // the paper format list gets `formatos` and loses its selection
    QStringList formatos;
    bool clearDisposicao = false;  // the page layout list loses its selection
    bool tipoBackToTradicional = false;
};

struct DesignerOpening {
    QList<platform::Notice> notices;
    bool open = false;             // create `CardLayoutDesigner` and show it modally
    bool focusFormato = false;
    bool focusPrepareQuantity = false;
};

struct RangeCheck {
    QList<platform::Notice> notices;
    std::optional<CardRange> range;   // none: refused, and the notices say why
};

struct StubNumberChoice {
    QList<platform::Notice> notices;
    bool stubNumberOut = false;    // the numbers-only mini cards now leave the stub number out
};

// What "Visualizar/Imprimir" leads to.
enum class VisualizarAcao {
    MenuUmPremio,   // pop the one-prize menu up at the mouse
    MenuVariante,   // pop the double/triple models menu up at the mouse
    Imprimir,       // print at once (the print is in the result)
};

struct PrintOutcome {
    QList<platform::Notice> notices;  // shown before the preview
    bool printed = false;          // `report` is ready for the preview
    ReadyKind kind = ReadyKind::A4C1;
    QString layout;
    int cards = 0;
    report::Report report;
};

struct VisualizarResult {
    VisualizarAcao acao = VisualizarAcao::Imprimir;
    PrintOutcome print;            // Imprimir: the print made at once
};

// The four small cards per sheet, instead of the combination's layout.
enum class MiniCards { None, WithArt, NumbersOnly };

// One ready-made print, as numbers and choices.
struct ReadyPrintRequest {
    int modelo = 20;               // 20, 25 or 15
    QString tabela;                // the model's card table (Session::cardTableFile)
    CardRange range;
    PaperFormat formato = PaperFormat::A4;
    int tipo = 0;                  // 0 one chance, 1 double, 2 triple; -1 none chosen
    int premios = 0;
    int variante = 1;              // 2: model II of the A4 double and triple chance
    MiniCards mini = MiniCards::None;
    bool stubNumber = true;        // the numbers-only mini cards print the stub's number
    // Pictures; an empty path prints none.
    QString header;
    QString border;
    QString cover;
    // The notice that the preview takes a while; off when the caller told it already.
    bool waitNotice = true;
    bool stubNumberCentred = false;  // see ReadyReportOptions
};

// How the print module prints: on a package whose art travels as its own pictures.
struct PrintSideOptions {
    // Finds a package file by bare name ("" when missing). Set: the art is the package's
    // "Cab.jpg", "Capa.jpg" and "Borda.jpg", a missing one prints without it; the wait notice
    // comes before the range checks; the model panel makes no situation check and the
    // art pickers take no part. Empty: the manager's art, as the bingo record names it.
    std::function<QString(const QString& bareName)> packageFile;
    bool isModule() const { return bool(packageFile); }
};

class PrintSide {
public:
    // `bingo` holds the bingo record (`bingoRecord`), the model and the card table's name.
    PrintSide(app::Session& session, platform::Database& db, PrintSideOptions options = {});
    const PrintSideOptions& options() const { return m_options; }

    PrintSideState state;
    ArtLists art;                  // filled when the window shows

    // ---- choices ----
    TipoChoice chooseType(const PrintChoices& c);
    void chooseFormat(PaperFormat formato);
    DesignerOpening openDesigner(const PrintChoices& c) const;
    ModelPanel openModelPanel(const PrintChoices& c);
    // F7 in the range's "De": with one prize and the traditional type, the numbers-only mini cards
    // leave the stub number out from now on.
    StubNumberChoice leaveStubNumberOut(const PrintChoices& c);

    // ---- pickers ----
    PickerStep nextHeader();
    PickerStep previousHeader();
    PickerStep nextCover();
    PickerStep previousCover();
    ArtApplied applyHeaderArt();
    ArtApplied applyCoverArt();
    // The border list's choice: 0 none, 1..10 the shipped borders, 11 the operator's own file,
    // which the window asks for and passes in (empty: cancelled).
    ArtApplied applyBorder(int index, const QString& chosenFile = {});
    // Reads the stored art into the pickers; the model panel runs it each time it opens.
    ModelPanel readStoredArt(ModelPanel panel = {});

    // ---- closing ----
    // Close with the model panel open: posts the art; `bordaIndex` is the border list's.
    void storeArt(int bordaIndex);
    // Close in the normal shape; true when the on-demand report windows must be freed now.
    bool windowClosing(const PrintChoices& c);

    // ---- printing ----
    // "Visualizar/Imprimir": a menu to pop up, or the print made at once.
    VisualizarResult visualizar(const PrintChoices& c);
    // The standard layout of the choices, the range checked first.
    PrintOutcome printStandard(const PrintChoices& c);
    // Model I (1) or model II (2) of the A4 double and triple chance.
    PrintOutcome printVariant(const PrintChoices& c, int variante);
    // Four mini cards per sheet, with the art or the numbers only.
    PrintOutcome printMiniCards(const PrintChoices& c, bool withArt);

    // The range when De and Até are whole numbers with Até >= De; otherwise the notice why.
    RangeCheck checkRange(const PrintChoices& c) const;
    // The checks of the stored art and of the range, then the print of the choices.
    PrintOutcome printModel(const PrintChoices& c);
    // One print: the layout, its pictures, the cards of the range and the bingo record, read
    // with bound values. Refusals come back as notices with nothing printed.
    PrintOutcome print(const ReadyPrintRequest& request) const;

private:
    enum class Picker { Header, Cover };
    PickerStep step(Picker picker, int delta);
    QString artField(const char* field) const;
    void setArtField(const char* field, const QVariant& value);

    ModelPanel packageArt(ModelPanel panel) const;
    QString packageArt(const QString& bareName) const;

    app::Session& m_session;
    platform::Database& m_db;
    PrintSideOptions m_options;
};

} // namespace orb::cards
