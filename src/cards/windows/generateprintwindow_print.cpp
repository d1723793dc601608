// The printing side of the generate-and-print window: the print choices in their container,
// the model panel with the art pickers, the card mock-ups and the range, and the print menus.
// Every handler hands the controls' choices to PrintSide, tells the operator what it returns
// and applies the rest; a print's report is previewed here. The window keeps only the placing
// of widgets.

#include "app/session.h"
#include "app/windows/cardbankwarning.h"
#include "app/windows/windowregistry.h"
#include "cards/covergeometry.h"
#include "cards/windows/readymodelwindows.h"
#include "cards/windows/generateprintwindow.h"
#include "cards/windows/generateprintstyle.h"
#include "cards/windows/printchoicestaker.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/valuelabel.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace orb::cards {

using namespace generateprint;

namespace {

// Light fill and thin border for every picture label made by picture(), so an empty picture still
// shows as a framed box on the panel and the mock-ups.
const char* const StylePicture = "background: #e8eef5; border: 1px solid #b8c4d0;";
// Dark filled look with a bold white glyph, shared by the four picker arrows made by arrow().
const char* const StyleArrow =
    "background: #0b3d6e; color: white; font: bold 13pt 'Arial'; border-radius: 4px;";

// The model panel sits 8 pixels above the window's top, as the window is raised by 8 when it opens.
constexpr int ModelPanelTop = -8;
// Window height given back by fecharPainelModelo when the model panel closes.
constexpr int HeightNormal = 560;
// Window height set by openModelPanel; the panel itself is made HeightModelPanel - ModelPanelTop =
// 698 tall, so from its top at -8 it reaches exactly 690, the window's bottom.
constexpr int HeightModelPanel = 690;
// The mock-up of the card, to the scale of an A4 card (190 mm wide).
constexpr int MockLeft = 405;
constexpr int MockTop = 15;
constexpr int MockWidth = 445;
constexpr int MockHeight = 660;
// Height of the header picture at the mock-up's top; the border picture starts right under it, and
// the SÉRIE/CARTELA/VALOR line sits 4 pixels below it at 65.
constexpr int MockHeaderHeight = 61;
const QRect PrizeArea(35, 100, 375, 440);  // where the prize thumbnails go on the mock-up
constexpr int PrizeLine = 12;                 // room under a thumbnail for its prize line

// Makes a named child label that stretches its pixmap to its geometry; prize thumbnails are made
// with an empty rect and get their real place later from placePrizeCovers.
QLabel* picture(QWidget* parent, const QString& name, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setScaledContents(true);
    l->setStyleSheet(QString::fromLatin1(StylePicture));
    return l;
}

// The arrow shows its glyph as centred text with the shared arrow style and a tooltip; geometry is
// fixed by the caller.
ImageButton* arrow(QWidget* parent, const char* name, const QString& glyph, const QRect& r, const QString& tip)
{
    auto* a = new ImageButton(parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(glyph);
    a->setAlignment(Qt::AlignCenter);
    a->setGeometry(r);
    a->setStyleSheet(QString::fromLatin1(StyleArrow));
    a->setToolTip(tip);
    return a;
}

// Takes an already built combo so a subclass such as CloseUpCombo can be passed in, reparents it
// and fills it; the index is set to -1 so nothing shows as chosen until the operator picks, and
// callers wanting a default set it afterwards, as the border list does with 0.
QComboBox* list(QWidget* parent, QComboBox* c, const char* name, const QStringList& items, const QRect& r)
{
    c->setParent(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setGeometry(r);
    return c;
}

// A count shown in a label, none when it holds no number.
std::optional<int> labelNumber(const QLabel* l)
{
    // Trimmed text, so " 12 " gives 12, while an empty label or any non-digit text gives no value;
    // choices() turns no value into 0 for the prepared total but keeps it empty for the prize
    // count.
    bool ok = false;
    const int v = l->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A picture shown stretched; an empty path empties it.
void showPicture(QLabel* l, const QString& path)
{
    // The pixmap is loaded from the file on every call; nothing is cached between calls.
    if (path.isEmpty())
        l->clear();
    else
        l->setPixmap(QPixmap(path));
}

// Loads the file once and shares the one pixmap among all labels; an empty path, or a file that
// fails to load, leaves a null pixmap and clears every label.
void showPicture(const QList<QLabel*>& labels, const QString& path)
{
    const QPixmap pm = path.isEmpty() ? QPixmap() : QPixmap(path);
    for (QLabel* l : labels) {
        if (pm.isNull())
            l->clear();
        else
            l->setPixmap(pm);
    }
}

// The paper list's close-up: the choice is made after the list closes, so the handler runs
// on the next turn of the event loop, when the text is the one chosen.
class CloseUpCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called after each close of the popup, whether or not the choice changed; may be left empty,
    // which is checked before the call.
    std::function<void()> closedUp;

    // The zero-delay timer defers the call to the next event-loop turn, and with this as its
    // context Qt drops the call if the combo is destroyed first. A mouse choice also changes the
    // index, so choosePaperFormat is reached both through currentIndexChanged and through
    // closedUp.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, [this] {
            if (closedUp)
                closedUp();
        });
    }
};

// Keys of one control, seen before the control handles them.
class KeyHook : public QObject {
public:
    // Parented to the control it watches, so it is deleted together with that control; the handler
    // gets the key code and returns true to swallow the key.
    KeyHook(QObject* parent, std::function<bool(int)> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    // Only key presses are offered to the handler; when it returns true the event stops here and
    // the control never sees that key, and every other event goes on to the default filter.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && m_handler(static_cast<QKeyEvent*>(e)->key()))
            return true;
        return QObject::eventFilter(watched, e);
    }

private:
    // Decides per key whether it is consumed; run on every key press of the watched control.
    std::function<bool(int)> m_handler;
};

// Places units of one size in rows centred in the area, each with room for its prize line
// under it; diagonal: one unit per column, stepping down from the top left.
QList<QRect> arrange(const QRect& area, const QList<int>& rows, bool diagonal, const QSize& size, int gap)
{
    // Rects come out row by row, left to right; placePrizeCovers relies on that order to find row
    // k / p for unit k. Each unit takes its height plus PrizeLine vertically.
    QList<QRect> out;
    const int unitH = size.height() + PrizeLine;
    // Diagonal example with 3 units of 100x90 and gap 10 in PrizeArea: width 320, x0 = 35 + 55/2 =
    // 62, unit height 102, step = (440 - 102) / 2 = 169, so tops 100, 269 and 438, and the last
    // unit with its prize line ends at 540, the area's bottom.
    if (diagonal) {
        const int n = rows.size();
        const int width = n * size.width() + (n - 1) * gap;
        const int x0 = area.left() + (area.width() - width) / 2;
        // A single unit has no step and sits at the area's top; the horizontal centring still
        // applies.
        const int step = n > 1 ? (area.height() - unitH) / (n - 1) : 0;
        for (int i = 0; i < n; ++i)
            out << QRect(x0 + i * (size.width() + gap), area.top() + i * step, size.width(), size.height());
        return out;
    }
    // Row example with rows {2, 1, 2}, units 100x80, gap 10: unit height 92, total 3*92 + 20 =
    // 296, first top 100 + 144/2 = 172; the first row is 210 wide and starts at 35 + 165/2 = 117,
    // and the rows follow at 102-pixel steps.
    const int down = rows.size();
    const int height = down * unitH + (down - 1) * gap;
    // The vertical offset is clamped at 0 so an overfull block starts at the area's top;
    // horizontal centring has no clamp, so a row wider than the area starts left of it.
    int y = area.top() + std::max(0, (area.height() - height) / 2);
    for (int k : rows) {
        const int width = k * size.width() + (k - 1) * gap;
        const int x0 = area.left() + (area.width() - width) / 2;
        for (int i = 0; i < k; ++i)
            out << QRect(x0 + i * (size.width() + gap), y, size.width(), size.height());
        y += unitH + gap;
    }
    return out;
}

// The largest unit of the cover's shape that fits the rows in the area.
QSize fit(const QRect& area, const QList<int>& rows, bool diagonal, double aspect, int gap, int maxWidth)
{
    // Needs at least one row: across and down are divisors, and max_element is dereferenced.
    // Diagonal units all count as one line across and never stack, so down is 1.
    const int across = diagonal ? int(rows.size()) : *std::max_element(rows.begin(), rows.end());
    const int down = diagonal ? 1 : int(rows.size());
    // byHeight turns the height left per row, minus the prize line, into a width through the
    // cover's aspect (width over height, as the returned height w / aspect shows).
    const int byWidth = (area.width() - (across - 1) * gap) / across;
    const int byHeight = int(((area.height() - (down - 1) * gap) / down - PrizeLine) * aspect);
    // Diagonal layouts take byWidth twice, so height never limits them. Example for rows {3, 3,
    // 3}, gap 10, aspect 1.0: byWidth = 355/3 = 118, byHeight = (420/3 - 12) * 1.0 = 128, and with
    // maxWidth 164 the unit is 118x118.
    const int w = std::min({maxWidth, byWidth, diagonal ? byWidth : byHeight});
    return {w, int(w / aspect)};
}

} // namespace

// ---------------------------------------------------------------------------
// Building

void GeneratePrintWindow::buildPrintSide()
{
    // Builds into the existing print panel. The stylesheet's id selector only matches if that
    // panel's object name is printPanel, and WA_StyledBackground makes a plain QWidget paint that
    // stylesheet background.
    QWidget* p = m_printPanel;
    p->setAttribute(Qt::WA_StyledBackground);
    p->setStyleSheet(QStringLiteral("QWidget#printPanel { background: #f4f1e6; border: 2px solid #0b3d6e; }"));
    auto* head = label(p, QStringLiteral("I M P R E S S Ã O"), {2, 2, 490, 24}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    label(p, QStringLiteral("Modelo do Bingo Ativo:"), {16, 52, 170, 24}, "font: bold 10pt 'Arial';");
    m_bingoModel = label(p, QString(), {190, 48, 160, 32}, "font: bold 16pt 'Arial'; color: #a40000;", "bingoModel");

    // Card type, page layout and paper format are grouped in one frame; their current indices are
    // read back by choices().
    QFrame* choices = group(p, "printChoices", {12, 100, 470, 186});
    label(choices, QStringLiteral("Tipo da Cartela:"), {14, 28, 170, 22}, StyleCaptionLarge);
    // Index 0, 1 and 2 stand for single, double and triple chance; mockupOnShow and
    // placePrizeCovers choose the mock-up and its prize layout by this same index.
    m_cardType = list(choices, new QComboBox, "cardType",
                    {QStringLiteral("Tradicional"), QStringLiteral("Chance Dupla"), QStringLiteral("Chance Tripla")},
                    {190, 24, 250, 30});
    label(choices, QStringLiteral("Disposição da Página:"), {14, 82, 170, 22}, StyleCaptionLarge);
    m_orientation = list(choices, new QComboBox, "orientation", {QStringLiteral("Vertical"), QStringLiteral("Horizontal")},
                          {190, 78, 250, 30});
    label(choices, QStringLiteral("Formato do Papel:"), {14, 136, 170, 22}, StyleCaptionLarge);
    // Only the paper list is a CloseUpCombo; list() reparents it into the choices frame, which
    // then owns it. Until a card type refills it, it offers only A4.
    auto* formato = new CloseUpCombo;
    m_paperFormat = list(choices, formato, "paperFormat", {QStringLiteral("A4")}, {190, 132, 250, 30});
    formato->closedUp = [this] { choosePaperFormat(); };
    // A keyboard choice changes the format without a close-up: the paper follows every change.
    connect(m_paperFormat, &QComboBox::currentIndexChanged, this, [this] { choosePaperFormat(); });
    widgets::speakCaption(m_cardType, QStringLiteral("Tipo da Cartela"));
    widgets::speakCaption(m_orientation, QStringLiteral("Disposição da Página"));
    widgets::speakCaption(m_paperFormat, QStringLiteral("Formato do Papel"));

    const char* bigButton = "QPushButton { font: bold 11pt 'Arial'; color: #0b3d6e; }"
                            "QPushButton:disabled { color: #9aa4ae; }";
    // The two large buttons choose between the ready-made models panel and the designer;
    // startPrintSide may later disable the designer button.
    m_readyModelsButton = button(p, "readyModelsButton", QStringLiteral("Modelos Pré-prontos"), {12, 314, 228, 76});
    m_readyModelsButton->setStyleSheet(QString::fromLatin1(bigButton));
    m_designerButton = button(p, "designerButton", QStringLiteral("Personalizador"), {254, 314, 228, 76});
    m_designerButton->setStyleSheet(QString::fromLatin1(bigButton));
    auto* modeNote = label(p, QStringLiteral("Cartelas em modelos prontos, A4 ou A5, com a Art de Cabeçalho, Capa e Borda "
                                             "que você escolher."),
                           {14, 398, 224, 48}, "font: 8pt 'Arial'; color: #404040;");
    modeNote->setWordWrap(true);
    auto* personNote = label(p, QStringLiteral("Você define a posição, as fontes e as cores de cada item da cartela."),
                             {256, 398, 224, 48}, "font: 8pt 'Arial'; color: #404040;");
    personNote->setWordWrap(true);

    // The model panel is built as a child of the window rather than of the print panel, so it can
    // cover the whole window when opened; the menus are built after it, before any signal is
    // wired.
    buildModelPanel();
    buildPopups();

    // activated fires only on the operator's own choice, so chooseCardType's own reset of this
    // list to index 0 does not call it again.
    connect(m_cardType, &QComboBox::activated, this, &GeneratePrintWindow::chooseCardType);
    connect(m_readyModelsButton, &QPushButton::clicked, this, &GeneratePrintWindow::openModelPanel);
    connect(m_designerButton, &QPushButton::clicked, this, &GeneratePrintWindow::openDesigner);
}

// Builds one of three identical card mock-ups, returning its header and border pictures through
// the reference arguments. The frame starts hidden; openModelPanel shows the one that matches the
// card type.
QFrame* GeneratePrintWindow::buildMockup(const char* name, QLabel*& header, const char* headerName, QLabel*& border,
                                     const char* borderName)
{
    auto* m = new QFrame(m_modelPanel);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(MockLeft, MockTop, MockWidth, MockHeight);
    m->setAutoFillBackground(true);
    // The id selector keeps the white fill and border on this frame alone; a bare QFrame rule
    // would also reach every child QLabel, since QLabel is a QFrame.
    m->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #8090a0; }").arg(QString::fromLatin1(name)));

    header = picture(m, QString::fromLatin1(headerName), {0, 0, MockWidth, MockHeaderHeight});
    // The border picture runs from 61 down to 583, leaving the area below it for the organiser and
    // footer lines and the cut-off stub.
    border = picture(m, QString::fromLatin1(borderName), {0, MockHeaderHeight, MockWidth, 522});
    const char* small = "background: transparent; border: none; font: bold 7pt 'Arial'; color: #202020;";
    label(m, QStringLiteral("SÉRIE: A"), {8, MockHeaderHeight + 4, 120, 14}, small);
    label(m, QStringLiteral("CARTELA: 000001"), {170, MockHeaderHeight + 4, 120, 14}, small);
    label(m, QStringLiteral("VALOR:R$ 0,00"), {348, MockHeaderHeight + 4, 94, 14}, small);
    const char* foot = "background: transparent; border: none; font: 7pt 'Arial'; color: #202020;";
    label(m, QStringLiteral("ORGANIZAÇÃO"), {4, 586, 437, 13}, foot);
    label(m, QStringLiteral("RODAPÉ"), {4, 600, 360, 12}, foot);
    label(m, QStringLiteral("[Soft: Orbalume 5.0]"), {366, 600, 76, 12},
          "background: transparent; border: none; font: 5pt 'Arial'; color: #202020;");
    // A dashed line at 614 marks where the buyer's stub is cut from the card; the two stub lines
    // sit below it.
    auto* cut = new QFrame(m);
    cut->setGeometry(3, 614, MockWidth - 6, 2);
    cut->setStyleSheet(QStringLiteral("border: none; border-top: 1px dashed #404040;"));
    label(m, QStringLiteral("COMPRADOR: ____________________________ FONE: ____________   Nº Cartela: 000001"),
          {4, 624, 437, 14}, foot);
    label(m, QStringLiteral("ENDEREÇO: _____________________________________ CIDADE: __________________"),
          {4, 642, 437, 14}, foot);
    m->hide();
    return m;
}

void GeneratePrintWindow::buildModelPanel()
{
    // Placed at ModelPanelTop with width 1000: the pickers take the left column up to 395, the
    // mock-ups take 405 to 850, and the hint notes start at 860.
    m_modelPanel = new QFrame(this);
    m_modelPanel->setObjectName(QStringLiteral("modelPanel"));
    m_modelPanel->setGeometry(0, ModelPanelTop, 1000, HeightModelPanel - ModelPanelTop);
    m_modelPanel->setAutoFillBackground(true);
    m_modelPanel->setStyleSheet(QStringLiteral("QFrame#modelPanel { background: #dfe6ee; }"));
    QWidget* p = m_modelPanel;

    auto* head = label(p, QStringLiteral("MODELOS PRÉ-PRONTOS"), {10, 15, 385, 26}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    // Header picker.
    QFrame* cab = group(p, "headerPicker", {10, 48, 385, 134});
    label(cab, QStringLiteral("ART DO CABEÇALHO"), {10, 6, 200, 18}, StyleCaptionLarge);
    m_headerArt = picture(cab, QStringLiteral("headerArt"), {10, 28, 365, 50});
    m_previousHeader =
        arrow(cab, "previousHeader", QStringLiteral("◀"), {10, 90, 36, 32}, QStringLiteral("Cabeçalho anterior"));
    m_headerNumber = label(cab, QStringLiteral("1"), {50, 90, 48, 32}, "font: bold 14pt 'Arial'; color: #a40000;",
                           "headerNumber");
    widgets::speakValue(m_headerNumber, QStringLiteral("Art do cabeçalho"));
    m_headerNumber->setAlignment(Qt::AlignCenter);
    m_nextHeader =
        arrow(cab, "nextHeader", QStringLiteral("▶"), {102, 90, 36, 32}, QStringLiteral("Próximo cabeçalho"));
    m_useHeaderButton = button(cab, "useHeaderButton", QStringLiteral("Usar Esse Modelo"), {200, 89, 175, 34});

    // Cover picker.
    QFrame* capa = group(p, "coverPicker", {10, 190, 385, 232});
    label(capa, QStringLiteral("CAPA DOS PRÊMIOS"), {10, 6, 200, 18}, StyleCaptionLarge);
    // The picker thumbnail takes its shape from coverGeometry(20) whatever the session's model,
    // while placePrizeCovers uses the session's own model for the mock-up thumbnails.
    const double aspect = coverGeometry(20).aspect;
    m_coverArt = picture(capa, QStringLiteral("coverArt"), {10, 28, 190, int(190 / aspect)});
    m_previousCover =
        arrow(capa, "previousCover", QStringLiteral("◀"), {216, 60, 36, 32}, QStringLiteral("Capa anterior"));
    m_coverNumber = label(capa, QStringLiteral("1"), {256, 60, 60, 32}, "font: bold 14pt 'Arial'; color: #a40000;",
                            "coverNumber");
    widgets::speakValue(m_coverNumber, QStringLiteral("Capa dos prêmios"));
    m_coverNumber->setAlignment(Qt::AlignCenter);
    m_nextCover = arrow(capa, "nextCover", QStringLiteral("▶"), {320, 60, 36, 32}, QStringLiteral("Próxima capa"));
    m_useCoverButton = button(capa, "useCoverButton", QStringLiteral("Usar Esse Modelo"), {216, 112, 159, 34});

    // Border.
    QFrame* borda = group(p, "borderPicker", {10, 430, 385, 66});
    label(borda, QStringLiteral("BORDA DA CARTELA"), {10, 6, 200, 18}, StyleCaptionLarge);
    // Index 0 is no border, 1 to 10 are Borda1 to Borda10, and 11 is the operator's own picture,
    // the index chooseBorder tests for the file dialog.
    QStringList bordas{QStringLiteral("Nenhum")};
    for (int i = 1; i <= 10; ++i)
        bordas << QStringLiteral("Borda%1").arg(i);
    bordas << QStringLiteral("Borda Personalizada");
    m_cardBorder = list(borda, new QComboBox, "cardBorder", bordas, {10, 28, 365, 28});
    // Unlike the other lists, this one starts on a choice, 0, no border.
    m_cardBorder->setCurrentIndex(0);
    widgets::speakCaption(m_cardBorder, QStringLiteral("Borda da cartela"));

    // Range and print.
    QFrame* range = group(p, "printRangePanel", {10, 504, 385, 170});
    label(range, QStringLiteral("IMPRIMIR AS CARTELAS"), {10, 6, 220, 18}, StyleCaptionLarge);
    label(range, QStringLiteral("De:"), {10, 36, 34, 26}, StyleCaptionLarge);
    // The range fields hold free text; choices() passes their text to PrintSide as it stands,
    // unparsed. They start at 1 and 50.
    m_rangeFrom = new QLineEdit(QStringLiteral("1"), range);
    m_rangeFrom->setObjectName(QStringLiteral("rangeFrom"));
    m_rangeFrom->setGeometry(44, 34, 110, 28);
    m_rangeFrom->setAlignment(Qt::AlignRight);
    m_rangeFrom->setAccessibleName(QStringLiteral("Imprimir as cartelas De"));
    label(range, QStringLiteral("Até:"), {176, 36, 36, 26}, StyleCaptionLarge);
    m_rangeTo = new QLineEdit(QStringLiteral("50"), range);
    m_rangeTo->setObjectName(QStringLiteral("rangeTo"));
    m_rangeTo->setGeometry(214, 34, 110, 28);
    m_rangeTo->setAlignment(Qt::AlignRight);
    m_rangeTo->setAccessibleName(QStringLiteral("Imprimir as cartelas Até"));
    label(range, QStringLiteral("Formato Escolhido:"), {10, 76, 150, 26}, StyleCaptionLarge);
    m_chosenFormat =
        label(range, QString(), {160, 72, 80, 30}, "font: bold 14pt 'Arial'; color: #a40000;", "chosenFormat");
    m_printButton = button(range, "printButton", QStringLiteral("Visualizar/Imprimir"), {10, 116, 365, 42});
    widgets::watchMenuButton(m_printButton);
    m_printButton->setStyleSheet(QStringLiteral("QPushButton { font: bold 11pt 'Arial'; color: #0b3d6e; }"));

    // Mock-ups; their prize thumbnails are placed by placePrizeCovers.
    m_singleMockup = buildMockup("singleMockup", m_singleMockupHeader, "singleMockupHeader", m_singleMockupBorder,
                                 "singleMockupBorder");
    m_doubleMockup = buildMockup("doubleMockup", m_doubleMockupHeader, "doubleMockupHeader", m_doubleMockupBorder,
                                 "doubleMockupBorder");
    m_tripleMockup = buildMockup("tripleMockup", m_tripleMockupHeader, "tripleMockupHeader", m_tripleMockupBorder,
                                 "tripleMockupBorder");
    // Ten singles cover up to 10 prizes, ten doubles cover 2 chances of 5, fifteen triples cover 3
    // chances of 5; placePrizeCovers caps the prize count at 10 and 5 so its indices stay within
    // these lists.
    for (int i = 1; i <= 10; ++i)
        m_singlePrizes << picture(m_singleMockup, QStringLiteral("singlePrize%1").arg(i), {});
    for (int i = 1; i <= 10; ++i)
        m_doublePrizes << picture(m_doubleMockup, QStringLiteral("doublePrize%1").arg(i), {});
    for (int i = 1; i <= 15; ++i)
        m_triplePrizes << picture(m_tripleMockup, QStringLiteral("triplePrize%1").arg(i), {});
    // One caption per chance of the triple mock-up, placed above each row by placePrizeCovers; the
    // object name is set after label() creates it.
    for (int i = 1; i <= 3; ++i) {
        m_tripleChanceLabels << label(m_tripleMockup, QStringLiteral("Chance %1").arg(i), {0, 0, 80, 14},
                            "background: transparent; border: none; font: bold 8pt 'Arial'; color: #0b3d6e;");
        m_tripleChanceLabels.last()->setObjectName(QStringLiteral("tripleMockupChance%1").arg(i));
    }
    // Every thumbnail starts hidden; only placePrizeCovers shows them.
    for (QLabel* t : m_singlePrizes + m_doublePrizes + m_triplePrizes)
        t->hide();

    auto* back = label(p, QStringLiteral("Feche esta tela para voltar às escolhas de Tipo, Disposição e Formato."),
                       {860, 20, 132, 80}, "font: 8pt 'Arial'; color: #404040;");
    back->setWordWrap(true);
    auto* pack = label(p, QStringLiteral("F5: Pacote para o Módulo de Impressão."), {860, 110, 132, 40},
                       "font: 8pt 'Arial'; color: #404040;");
    pack->setWordWrap(true);
    m_packageKeyHint = pack;
    m_modelPanel->hide();

    // The hook lets F7 in the De field reach rangeFromKey before the line edit handles it.
    m_rangeFrom->installEventFilter(new KeyHook(m_rangeFrom, [this](int key) { return rangeFromKey(key); }));
    connect(m_nextHeader, &ImageButton::clicked, this, &GeneratePrintWindow::showNextHeader);
    connect(m_previousHeader, &ImageButton::clicked, this, &GeneratePrintWindow::showPreviousHeader);
    connect(m_nextCover, &ImageButton::clicked, this, &GeneratePrintWindow::showNextCover);
    connect(m_previousCover, &ImageButton::clicked, this, &GeneratePrintWindow::showPreviousCover);
    connect(m_useHeaderButton, &QPushButton::clicked, this, &GeneratePrintWindow::useHeader);
    connect(m_useCoverButton, &QPushButton::clicked, this, &GeneratePrintWindow::useCover);
    connect(m_cardBorder, &QComboBox::activated, this, &GeneratePrintWindow::chooseBorder);
    connect(m_printButton, &QPushButton::clicked, this, &GeneratePrintWindow::previewOrPrint);
}

// item() adds a named action to a menu and wires its trigger to a window handler. The first,
// disabled entry of each menu serves as its title; previewOrPrint pops up one of the two menus
// when PrintSide asks for it.
void GeneratePrintWindow::buildPopups()
{
    auto item = [this](QMenu* menu, const char* name, const QString& text, void (GeneratePrintWindow::*handler)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    m_onePrizeMenu = new QMenu(this);
    m_onePrizeMenu->setObjectName(QStringLiteral("onePrizeMenu"));
    m_onePrizeMenu->addAction(QStringLiteral("*** RECURSOS DISPONÍVEIS APENAS EM CASO DE 1 PREMIO ***"))->setEnabled(false);
    m_onePrizeMenu->addSeparator();
    item(m_onePrizeMenu, "printStandardAction", QStringLiteral("IMPRIMIR O MODELO PREPARADO PADRÃO"),
         &GeneratePrintWindow::printStandard);
    QMenu* mini = m_onePrizeMenu->addMenu(QStringLiteral("IMPRIMIR 4 MINI CARTELAS EM 1"));
    mini->setObjectName(QStringLiteral("miniCardsMenu"));
    item(mini, "miniCardsWithArtAction", QStringLiteral("Com a Art Preparada no Modelo"),
         &GeneratePrintWindow::printMiniCardsWithArt);
    item(mini, "miniCardsNumbersOnlyAction", QStringLiteral("Só os Números ( Art por fora )"),
         &GeneratePrintWindow::printMiniCardsNumbersOnly);

    m_multiChanceMenu = new QMenu(this);
    m_multiChanceMenu->setObjectName(QStringLiteral("multiChanceMenu"));
    m_multiChanceMenu->addAction(QStringLiteral("MODELOS EM A4 P/ DUPLA/TRIPLA CHANCE"))->setEnabled(false);
    m_multiChanceMenu->addSeparator();
    item(m_multiChanceMenu, "printModelIAction", QStringLiteral("IMPRIMIR CARTELAS NO MODELO I"),
         &GeneratePrintWindow::printModelI);
    item(m_multiChanceMenu, "printModelIIAction", QStringLiteral("IMPRIMIR CARTELAS NO MODEMO II"),
         &GeneratePrintWindow::printModelII);
}

// ---------------------------------------------------------------------------
// Create, choices, closing, keys

void GeneratePrintWindow::startPrintSide()
{
    // A fresh PrintSide: the art indices, the variant and the F7 flag start afresh with every opening.
    m_print = std::make_unique<PrintSide>(m_session, *m_session.eventDatabase, m_options.print);
    // Only 25 and 15 have their own caption; any other model shows 75 X 20.
    const int modelo = m_session.cardModel;
    m_bingoModel->setText(modelo == 25 ? QStringLiteral("75 X 25") : modelo == 15 ? QStringLiteral("75 X 15")
                                                                                    : QStringLiteral("75 X 20"));
    // The pickers' numbers come from the new PrintSide's state, so they show its starting indices.
    m_headerNumber->setText(QString::number(m_print->state.IndiceCabecalho));
    m_coverNumber->setText(QString::number(m_print->state.IndiceCapa));
    // The designer comes with its own part; until this program carries it the button stays off.
    const bool designer = isWindowRegistered(QStringLiteral("CardLayoutDesigner"));
    // The tooltip is set only when the button is off.
    m_designerButton->setEnabled(designer);
    if (!designer)
        m_designerButton->setToolTip(QStringLiteral("O Personalizador não está disponível nesta versão."));
    // A package carries the card table it prints; there is no bank to warn about.
    if (!m_options.bankInert)
        app::warnIfCardBankMissing(m_session);
}

// A fresh snapshot on every call: each handler reads the controls at the moment it runs. A paper
// list with no choice (-1) gives PaperFormat::None rather than going through paperFormatOf.
PrintChoices GeneratePrintWindow::choices() const
{
    PrintChoices c;
    c.modelo = m_session.cardModel;
    c.tabela = m_session.cardTableFile;
    c.tipo = m_cardType->currentIndex();
    c.disposicao = m_orientation->currentIndex();
    c.formato = m_paperFormat->currentIndex() < 0 ? PaperFormat::None : paperFormatOf(m_paperFormat->currentText());
    c.totalCart = labelNumber(m_preparedTotal).value_or(0);
    // The prize count stays empty when its label holds no number, whereas the prepared total falls
    // back to 0.
    c.totalPremio = labelNumber(m_prizeCount);
    // Any situation text other than exactly Inativo counts as an active bingo, an empty text
    // included.
    c.bingoAtivo = m_situation->text() != QLatin1String("Inativo");
    c.de = m_rangeFrom->text();
    c.ate = m_rangeTo->text();
    return c;
}

// Returns false, doing nothing, when the panel is not shown; isVisibleTo judges the panel against
// this window alone, so the answer does not depend on whether the window itself is on screen.
bool GeneratePrintWindow::fecharPainelModelo()
{
    if (!m_modelPanel->isVisibleTo(this))
        return false;
    m_modelPanel->hide();
    // Restores each control to the enabled state recorded when the panel opened rather than
    // enabling all of them; clearing the record means a second close cannot apply it again.
    for (const auto& [c, enabled] : m_sobPainel)
        c->setEnabled(enabled);
    m_sobPainel.clear();
    resize(width(), HeightNormal);
    // Re-centres on the outermost window only when that is another, visible window: its centre
    // minus half this window's frame size.
    if (QWidget* main = outermostWindow(this); main != this && main->isVisible())
        move(main->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    // A database failure while storing the chosen art only raises a notice; the panel stays closed
    // and the call still returns true.
    try {
        m_print->storeArt(m_cardBorder->currentIndex());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a Art escolhida: ") + e.message()));
    }
    return true;
}

void GeneratePrintWindow::fecharImpressao()
{
    // PrintSide decides whether the on-demand ready-model windows, made by openModelPanel through
    // createOnDemandReadyWindows, are freed for this card model.
    if (m_print->windowClosing(choices()))
        freeOnDemandReadyWindows(m_session.cardModel);
}

bool GeneratePrintWindow::abrirPacoteImpressao()
{
    // F5 opens the print package window only while the model panel is shown and the window is not
    // working from a package; false tells the caller the key was not handled.
    if (m_options.bankInert || !m_modelPanel->isVisibleTo(this))
        return false;
    launchWindow(QStringLiteral("PrintPackageWindow"), m_session, outermostWindow(this));
    return true;
}

bool GeneratePrintWindow::rangeFromKey(int key)
{
    // Any key other than F7 returns false and reaches the line edit as usual; F7 never does.
    if (key != Qt::Key_F7)
        return false;
    showNotices(m_print->leaveStubNumberOut(choices()).notices);
    return true;
}

// ---------------------------------------------------------------------------
// Choices

void GeneratePrintWindow::chooseCardType()
{
    // On a database failure the controls stay as the operator left them and only the notice is
    // shown.
    TipoChoice r;
    try {
        r = m_print->chooseType(choices());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível ler o banco de cartelas: ") + e.message()));
        return;
    }
    showNotices(r.notices);
    // Back to Tradicional: the list is reset with its signals blocked and the method returns, so
    // no format or layout change is applied in that case.
    if (r.tipoBackToTradicional) {
        const QSignalBlocker block(m_cardType);
        m_cardType->setCurrentIndex(0);
        return;
    }
    if (r.formatsChanged) {
        // Refilled with signals blocked so the clear and the new items do not call
        // choosePaperFormat through currentIndexChanged; the index is then left at -1, so the
        // operator must pick a format again.
        const QSignalBlocker block(m_paperFormat);
        m_paperFormat->clear();
        m_paperFormat->addItems(r.formatos);
        m_paperFormat->setCurrentIndex(-1);
    }
    if (r.clearDisposicao)
        m_orientation->setCurrentIndex(-1);
}

void GeneratePrintWindow::choosePaperFormat()
{
    // Passes only the format; the other choices are gathered but not used here.
    m_print->chooseFormat(choices().formato);
}

void GeneratePrintWindow::openDesigner()
{
    // PrintSide decides whether the designer opens and which control should take the focus when it
    // does not.
    const DesignerOpening d = m_print->openDesigner(choices());
    showNotices(d.notices);
    if (d.focusFormato)
        m_paperFormat->setFocus();
    if (d.focusPrepareQuantity)
        m_prepareQuantity->setFocus();
    if (!d.open)
        return;
    // The choices are copied into the launch callback by value, so later changes in this window do
    // not reach a designer already open.
    const PrintChoices c = choices();
    // The module's designer gives the default cursor back once it shows.
    if (m_options.print.isModule() && services().cursor)
        services().cursor->setBusy(true);
    // A launched window that is not a PrintChoicesTaker gets no choices.
    launchWindow(QStringLiteral("CardLayoutDesigner"), m_session, outermostWindow(this), [c](QWidget* w) {
        // The designer takes the print choices as values instead of reading this window's controls.
        if (auto* taker = dynamic_cast<PrintChoicesTaker*>(w))
            taker->setChoices(c);
    });
}

// ---------------------------------------------------------------------------
// The model panel

QFrame* GeneratePrintWindow::mockupOnShow() const
{
    // A card type list with no choice gives no mock-up.
    switch (m_cardType->currentIndex()) {
    case 0: return m_singleMockup;
    case 1: return m_doubleMockup;
    case 2: return m_tripleMockup;
    default: return nullptr;
    }
}

void GeneratePrintWindow::openModelPanel()
{
    // Nothing happens while emTrabalho() reports true.
    if (emTrabalho())
        return;
    ModelPanel p;
    try {
        p = m_print->openModelPanel(choices());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível ler o cadastro do bingo: ") + e.message()));
        return;
    }
    showNotices(p.notices);
    if (p.focusPrepareQuantity)
        m_prepareQuantity->setFocus();
    // The window is left as it was when PrintSide refuses; only the notices and the focus change
    // apply.
    if (!p.open)
        return;
    if (p.createWindows)
        createOnDemandReadyWindows(m_session.cardModel, this);

    m_chosenFormat->setText(p.formatCaption);
    for (QFrame* m : {m_singleMockup, m_doubleMockup, m_tripleMockup})
        m->hide();
    // The enabled states are recorded only on the first opening: recording again while the panel
    // is up would store the disabled states as originals and leave the controls off after closing.
    // Only direct children count, skipping the panel and separate windows.
    if (!m_modelPanel->isVisibleTo(this)) {
        m_sobPainel.clear();
        for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c == m_modelPanel || c->isWindow())
                continue;
            m_sobPainel.append({c, c->isEnabled()});
            c->setEnabled(false);
        }
    }
    m_modelPanel->move(0, ModelPanelTop);
    m_modelPanel->show();
    m_modelPanel->raise();
    resize(width(), HeightModelPanel);
    const QFrame* mock = nullptr;
    // p.mockup only decides whether a mock-up is shown; which one comes from the card type list
    // through mockupOnShow.
    if (p.mockup >= 0) {
        QFrame* m = mockupOnShow();
        m->move(MockLeft, MockTop);
        m->show();
        mock = m;
    }
    // Centred on the desktop and raised 8 pixels, never above the desktop's top.
    if (QScreen* s = screen()) {
        const QRect desk = s->availableGeometry();
        const QRect frame = frameGeometry();
        // Example: a 1040-high desktop starting at 0 and a 730-high frame give top 155 - 8 = 147;
        // a frame taller than the desktop would go above its top, so the max keeps it at the
        // desktop's top.
        const int top = std::max(desk.top(), desk.top() + (desk.height() - frame.height()) / 2 - 8);
        move(desk.left() + (desk.width() - frame.width()) / 2, top);
    }
    // The picker numbers are refreshed even when no mock-up is shown.
    m_headerNumber->setText(QString::number(m_print->state.IndiceCabecalho));
    m_coverNumber->setText(QString::number(m_print->state.IndiceCapa));
    if (!mock)
        return;

    showPicture(m_headerArt, p.cabThumb);
    showPicture(m_coverArt, p.capaThumb);
    // An empty path here keeps the pictures already shown, unlike showPicture itself, which would
    // clear them.
    if (!p.mockHeader.isEmpty())
        showPicture({m_singleMockupHeader, m_doubleMockupHeader, m_tripleMockupHeader}, p.mockHeader);
    if (!p.mockBorder.isEmpty())
        showPicture({m_singleMockupBorder, m_doubleMockupBorder, m_tripleMockupBorder}, p.mockBorder);
    {
        // Only shows the stored border in the list; no handler runs and the border is not applied
        // again.
        const QSignalBlocker block(m_cardBorder);
        m_cardBorder->setCurrentIndex(p.bordaIndex);
    }
    // All 35 thumbnails get the same cover picture; placePrizeCovers decides which of them show
    // and where.
    if (!p.prizeThumbs.isEmpty())
        showPicture(m_singlePrizes + m_doublePrizes + m_triplePrizes, p.prizeThumbs);
    placePrizeCovers();
}

// Five prizes on a triple card use 67x63 so five fit across PrizeArea: 5*67 + 4*10 = 375, its
// exact width; otherwise 85x75, where four take 370.
void GeneratePrintWindow::fitTriplePrizeCovers()
{
    const bool five = m_prizeCount->text().trimmed() == QLatin1String("5") && m_cardType->currentIndex() == 2;
    const QSize size = five ? QSize(67, 63) : QSize(85, 75);
    for (QLabel* t : m_triplePrizes)
        t->resize(size);
}

void GeneratePrintWindow::placePrizeCovers()
{
    // Everything is hidden first so thumbnails and captions left from another card type or prize
    // count do not stay on screen.
    for (QLabel* t : m_singlePrizes + m_doublePrizes + m_triplePrizes)
        t->hide();
    fitTriplePrizeCovers();
    for (QLabel* l : m_tripleChanceLabels)
        l->hide();

    bool ok = false;
    const int premios = m_prizeCount->text().trimmed().toInt(&ok);
    const int tipo = m_cardType->currentIndex();
    // No number in the prize label, fewer than one prize, or no card type leaves the mock-up with
    // no thumbnails.
    if (!ok || premios < 1 || tipo < 0)
        return;
    const double aspect = coverGeometry(m_session.cardModel).aspect;
    constexpr int gap = 10;

    if (tipo == 0) {
        // The arrangement of the A4 layouts: blocks per row for 1 to 10 prizes.
        static const QList<QList<int>> rows = {{}, {1}, {1, 1}, {1, 1, 1}, {2, 2}, {2, 1, 2}, {2, 2, 2},
                                               {3, 1, 3}, {3, 2, 3}, {3, 3, 3}, {3, 2, 2, 3}};
        const int p = std::min(premios, 10);
        // Three prizes are the only layout that steps diagonally.
        const bool diagonal = p == 3;
        const QSize size = fit(PrizeArea, rows[p], diagonal, aspect, gap, 164);
        QList<QRect> at = arrange(PrizeArea, rows[p], diagonal, size, gap);
        // The top 61 + 159 = 220 is in mock-up coordinates, replacing the top the area's vertical
        // centring would give.
        if (p == 1) // the one block stands in the upper half of the card, as it prints
            at[0].moveTop(MockHeaderHeight + 159);
        for (int i = 0; i < p; ++i) {
            m_singlePrizes[i]->setGeometry(at[i]);
            m_singlePrizes[i]->show();
        }
        return;
    }

    // Double and triple: one row of prizes per chance.
    const int p = std::min(premios, 5);
    const int chances = tipo == 1 ? 2 : 3;
    const QList<QLabel*>& thumbs = tipo == 1 ? m_doublePrizes : m_triplePrizes;
    const QList<int> rows(chances, p);
    // Triple thumbnails keep the fixed size set by fitTriplePrizeCovers earlier in this method;
    // only double thumbnails are fitted to the area.
    const QSize size = tipo == 1 ? fit(PrizeArea, rows, false, aspect, gap, 164) : m_triplePrizes.first()->size();
    // In the triple mock-up each row carries its chance's label above it.
    const int labelH = tipo == 2 ? 16 : 0;
    // Each unit is made taller by the caption height and the thumbnail placed under it. Example,
    // triple with 5 prizes: unit 67x79, step 91, block 3*91 + 20 = 293, first top 100 + 147/2 =
    // 173, row width 375 so x starts at 35; the first caption sits at (35, 173) and its thumbnail
    // at (35, 189).
    const QList<QRect> at =
        arrange(PrizeArea, rows, false, QSize(size.width(), size.height() + labelH), gap);
    for (int k = 0; k < chances * p; ++k) {
        const QRect r = at[k];
        thumbs[k]->setGeometry(r.x(), r.y() + labelH, size.width(), size.height());
        thumbs[k]->show();
        // The first unit of each row, k % p == 0, carries that row's caption, and k / p gives the
        // chance.
        if (tipo == 2 && k % p == 0) {
            QLabel* l = m_tripleChanceLabels[k / p];
            l->move(r.x(), r.y());
            l->show();
            l->raise();
        }
    }
}

// ---------------------------------------------------------------------------
// Art pickers

namespace {

// A step that did not move changes nothing. When it did, the number is always updated, while an
// empty thumbnail path keeps the picture shown before.
void applyStep(const PickerStep& s, QLabel* number, QLabel* thumbnail)
{
    if (!s.moved)
        return;
    number->setText(QString::number(s.index));
    if (!s.thumbnail.isEmpty())
        showPicture(thumbnail, s.thumbnail);
}

} // namespace

// Each arrow asks PrintSide for the next or previous index and applies the step to its own number
// and picture.
void GeneratePrintWindow::showNextHeader() { applyStep(m_print->nextHeader(), m_headerNumber, m_headerArt); }
void GeneratePrintWindow::showPreviousHeader() { applyStep(m_print->previousHeader(), m_headerNumber, m_headerArt); }
void GeneratePrintWindow::showNextCover() { applyStep(m_print->nextCover(), m_coverNumber, m_coverArt); }
void GeneratePrintWindow::showPreviousCover() { applyStep(m_print->previousCover(), m_coverNumber, m_coverArt); }

void GeneratePrintWindow::useHeader()
{
    // PrintSide decides whether the header is applied and gives the picture to show.
    const ArtApplied a = m_print->applyHeaderArt();
    showNotices(a.notices);
    if (!a.applied)
        return;
    const QList<QLabel*> headers{m_singleMockupHeader, m_doubleMockupHeader, m_tripleMockupHeader};
    const int tipo = m_cardType->currentIndex();
    // Only the current card type's mock-up header changes; the other two keep theirs, while
    // openModelPanel sets all three.
    if (tipo >= 0 && tipo <= 2)
        showPicture(headers[tipo], a.picture);
}

void GeneratePrintWindow::useCover()
{
    const ArtApplied a = m_print->applyCoverArt();
    showNotices(a.notices);
    if (!a.applied)
        return;
    // The thumbnails are placed again before the new picture is set, so the shown ones match the
    // current prize count and card type.
    placePrizeCovers();
    // The single thumbnails always get the picture; the current type's own thumbnails are added
    // when the type is double or triple.
    QList<QLabel*> thumbs = m_singlePrizes;
    if (m_cardType->currentIndex() == 1)
        thumbs += m_doublePrizes;
    else if (m_cardType->currentIndex() == 2)
        thumbs += m_triplePrizes;
    showPicture(thumbs, a.picture);
}

void GeneratePrintWindow::chooseBorder()
{
    // Index 11 asks the operator for a JPG file; every other index passes an empty path to
    // PrintSide.
    const int index = m_cardBorder->currentIndex();
    // "Borda Personalizada": the operator's own picture.
    const QString chosen = index == 11 ? services().dialogs->chooseOpenFile(QString(), QString(),
                                                                            QStringLiteral("Imagens em JPG (*.JPG *.jpg)"))
                                       : QString();
    const ArtApplied a = m_print->applyBorder(index, chosen);
    showNotices(a.notices);
    if (!a.applied)
        return;
    // PrintSide says whether the border goes on all three mock-ups or on the single one alone.
    if (a.allMockups)
        showPicture({m_singleMockupBorder, m_doubleMockupBorder, m_tripleMockupBorder}, a.picture);
    else
        showPicture(m_singleMockupBorder, a.picture);
}

// ---------------------------------------------------------------------------
// Printing

void GeneratePrintWindow::imprimir(const std::function<PrintOutcome()>& routine)
{
    // Runs the print routine, shows its notices and previews its report only when something was
    // printed; a database failure ends it with a notice and no preview.
    PrintOutcome out;
    try {
        out = routine();
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível ler as cartelas para a impressão: ") + e.message()));
        return;
    }
    showNotices(out.notices);
    if (out.printed)
        ReadyModelWindow::preview(out.report, this);
}

void GeneratePrintWindow::previewOrPrint()
{
    // The routine may pop up one of the two menus instead of printing; their items start their own
    // print through imprimir. Whatever v.print holds is shown as the outcome.
    imprimir([this] {
        const VisualizarResult v = m_print->visualizar(choices());
        switch (v.acao) {
        case VisualizarAcao::MenuUmPremio: widgets::popupFromButton(m_printButton, m_onePrizeMenu); break;
        case VisualizarAcao::MenuVariante: widgets::popupFromButton(m_printButton, m_multiChanceMenu); break;
        case VisualizarAcao::Imprimir: break;
        }
        return v.print;
    });
}

void GeneratePrintWindow::printStandard()
{
    imprimir([this] { return m_print->printStandard(choices()); });
}

void GeneratePrintWindow::printModelI()
{
    imprimir([this] { return m_print->printVariant(choices(), 1); });
}

void GeneratePrintWindow::printModelII()
{
    imprimir([this] { return m_print->printVariant(choices(), 2); });
}

void GeneratePrintWindow::printMiniCardsWithArt()
{
    // true prints the mini cards with the model's art, false prints only the numbers.
    imprimir([this] { return m_print->printMiniCards(choices(), true); });
}

void GeneratePrintWindow::printMiniCardsNumbersOnly()
{
    imprimir([this] { return m_print->printMiniCards(choices(), false); });
}

} // namespace orb::cards
