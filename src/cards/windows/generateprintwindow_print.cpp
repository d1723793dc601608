// The printing side of the generate-and-print window: the print choices in Panel_impressao,
// the model panel with the art pickers, the card mock-ups and the range, and the print menus.
// Every handler hands the controls' choices to PrintSide, tells the operator what it returns
// and applies the rest; a print's report is previewed here. The window keeps only the placing
// of widgets.

#include "app/bingostate.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/covergeometry.h"
#include "cards/windows/readymodelwindows.h"
#include "cards/windows/generateprintwindow.h"
#include "cards/windows/generateprintstyle.h"
#include "designer/windows/designerwindow.h"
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

const char* const StylePicture = "background: #e8eef5; border: 1px solid #b8c4d0;";
const char* const StyleArrow =
    "background: #0b3d6e; color: white; font: bold 13pt 'Arial'; border-radius: 4px;";

// Panel_modelo sits 8 pixels above the window's top, as the window is raised by 8 when it opens.
constexpr int ModelPanelTop = -8;
constexpr int HeightNormal = 560;
constexpr int HeightModelPanel = 690;
// The mock-up of the card, to the scale of an A4 card (190 mm wide).
constexpr int MockLeft = 405;
constexpr int MockTop = 15;
constexpr int MockWidth = 445;
constexpr int MockHeight = 660;
constexpr int MockHeaderHeight = 61;
const QRect PrizeArea(35, 100, 375, 440);  // where the prize thumbnails go on the mock-up
constexpr int PrizeLine = 12;                 // room under a thumbnail for its prize line

QLabel* picture(QWidget* parent, const QString& name, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setScaledContents(true);
    l->setStyleSheet(QString::fromLatin1(StylePicture));
    return l;
}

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
    bool ok = false;
    const int v = l->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A picture shown stretched; an empty path empties it.
void showPicture(QLabel* l, const QString& path)
{
    if (path.isEmpty())
        l->clear();
    else
        l->setPixmap(QPixmap(path));
}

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
    std::function<void()> closedUp;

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
    KeyHook(QObject* parent, std::function<bool(int)> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && m_handler(static_cast<QKeyEvent*>(e)->key()))
            return true;
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(int)> m_handler;
};

// Opens another part's window modally and frees it; false when this program has no such window.
bool openModal(QWidget* owner, const QString& className, const std::function<void(QWidget*)>& before = {})
{
    if (!isWindowRegistered(className))
        return false;
    if (MainWindow* main = mainWindow())
        return main->launch(className, before);
    QPointer<QWidget> w = createWindow(className, owner);
    if (!w)
        return false;
    if (before)
        before(w);
    if (auto* dlg = qobject_cast<QDialog*>(w.data()))
        dlg->exec();
    delete w.data();
    return true;
}

// Places units of one size in rows centred in the area, each with room for its prize line
// under it; diagonal: one unit per column, stepping down from the top left.
QList<QRect> arrange(const QRect& area, const QList<int>& rows, bool diagonal, const QSize& size, int gap)
{
    QList<QRect> out;
    const int unitH = size.height() + PrizeLine;
    if (diagonal) {
        const int n = rows.size();
        const int width = n * size.width() + (n - 1) * gap;
        const int x0 = area.left() + (area.width() - width) / 2;
        const int step = n > 1 ? (area.height() - unitH) / (n - 1) : 0;
        for (int i = 0; i < n; ++i)
            out << QRect(x0 + i * (size.width() + gap), area.top() + i * step, size.width(), size.height());
        return out;
    }
    const int down = rows.size();
    const int height = down * unitH + (down - 1) * gap;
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
    const int across = diagonal ? int(rows.size()) : *std::max_element(rows.begin(), rows.end());
    const int down = diagonal ? 1 : int(rows.size());
    const int byWidth = (area.width() - (across - 1) * gap) / across;
    const int byHeight = int(((area.height() - (down - 1) * gap) / down - PrizeLine) * aspect);
    const int w = std::min({maxWidth, byWidth, diagonal ? byWidth : byHeight});
    return {w, int(w / aspect)};
}

} // namespace

// ---------------------------------------------------------------------------
// Building

void TForm_gerar_imp::buildPrintSide()
{
    QWidget* p = Panel_impressao;
    p->setAttribute(Qt::WA_StyledBackground);
    p->setStyleSheet(QStringLiteral("QWidget#Panel_impressao { background: #f4f1e6; border: 2px solid #0b3d6e; }"));
    auto* head = label(p, QStringLiteral("I M P R E S S Ã O"), {2, 2, 490, 24}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    label(p, QStringLiteral("Modelo do Bingo Ativo:"), {16, 52, 170, 24}, "font: bold 10pt 'Arial';");
    LBL_MOD_BINGO = label(p, QString(), {190, 48, 160, 32}, "font: bold 16pt 'Arial'; color: #a40000;", "LBL_MOD_BINGO");

    QFrame* choices = group(p, "Panel_opcoes", {12, 100, 470, 186});
    label(choices, QStringLiteral("Tipo da Cartela:"), {14, 28, 170, 22}, StyleCaptionLarge);
    CMB_TIPO = list(choices, new QComboBox, "CMB_TIPO",
                    {QStringLiteral("Tradicional"), QStringLiteral("Chance Dupla"), QStringLiteral("Chance Tripla")},
                    {190, 24, 250, 30});
    label(choices, QStringLiteral("Disposição da Página:"), {14, 82, 170, 22}, StyleCaptionLarge);
    CMB_DISPOSICAO = list(choices, new QComboBox, "CMB_DISPOSICAO", {QStringLiteral("Vertical"), QStringLiteral("Horizontal")},
                          {190, 78, 250, 30});
    label(choices, QStringLiteral("Formato do Papel:"), {14, 136, 170, 22}, StyleCaptionLarge);
    auto* formato = new CloseUpCombo;
    Cmb_formato = list(choices, formato, "Cmb_formato", {QStringLiteral("A4")}, {190, 132, 250, 30});
    formato->closedUp = [this] { Cmb_formatoCloseUp(); };
    // A keyboard choice changes the format without a close-up: the paper follows every change.
    connect(Cmb_formato, &QComboBox::currentIndexChanged, this, [this] { Cmb_formatoCloseUp(); });
    widgets::speakCaption(CMB_TIPO, QStringLiteral("Tipo da Cartela"));
    widgets::speakCaption(CMB_DISPOSICAO, QStringLiteral("Disposição da Página"));
    widgets::speakCaption(Cmb_formato, QStringLiteral("Formato do Papel"));

    const char* bigButton = "QPushButton { font: bold 11pt 'Arial'; color: #0b3d6e; }"
                            "QPushButton:disabled { color: #9aa4ae; }";
    BTN_MODE = button(p, "BTN_MODE", QStringLiteral("Modelos Pré-prontos"), {12, 314, 228, 76});
    BTN_MODE->setStyleSheet(QString::fromLatin1(bigButton));
    BTN_PERSON = button(p, "BTN_PERSON", QStringLiteral("Personalizador"), {254, 314, 228, 76});
    BTN_PERSON->setStyleSheet(QString::fromLatin1(bigButton));
    auto* modeNote = label(p, QStringLiteral("Cartelas em modelos prontos, A4 ou A5, com a Art de Cabeçalho, Capa e Borda "
                                             "que você escolher."),
                           {14, 398, 224, 48}, "font: 8pt 'Arial'; color: #404040;");
    modeNote->setWordWrap(true);
    auto* personNote = label(p, QStringLiteral("Você define a posição, as fontes e as cores de cada item da cartela."),
                             {256, 398, 224, 48}, "font: 8pt 'Arial'; color: #404040;");
    personNote->setWordWrap(true);

    buildModelPanel();
    buildPopups();

    connect(CMB_TIPO, &QComboBox::activated, this, &TForm_gerar_imp::CMB_TIPOSelect);
    connect(BTN_MODE, &QPushButton::clicked, this, &TForm_gerar_imp::BTN_MODEClick);
    connect(BTN_PERSON, &QPushButton::clicked, this, &TForm_gerar_imp::BTN_PERSONClick);
}

QFrame* TForm_gerar_imp::buildMockup(const char* name, QLabel*& header, const char* headerName, QLabel*& border,
                                     const char* borderName)
{
    auto* m = new QFrame(Panel_modelo);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(MockLeft, MockTop, MockWidth, MockHeight);
    m->setAutoFillBackground(true);
    m->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #8090a0; }").arg(QString::fromLatin1(name)));

    header = picture(m, QString::fromLatin1(headerName), {0, 0, MockWidth, MockHeaderHeight});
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

void TForm_gerar_imp::buildModelPanel()
{
    Panel_modelo = new QFrame(this);
    Panel_modelo->setObjectName(QStringLiteral("Panel_modelo"));
    Panel_modelo->setGeometry(0, ModelPanelTop, 1000, HeightModelPanel - ModelPanelTop);
    Panel_modelo->setAutoFillBackground(true);
    Panel_modelo->setStyleSheet(QStringLiteral("QFrame#Panel_modelo { background: #dfe6ee; }"));
    QWidget* p = Panel_modelo;

    auto* head = label(p, QStringLiteral("MODELOS PRÉ-PRONTOS"), {10, 15, 385, 26}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    // Header picker.
    QFrame* cab = group(p, "Panel_cabecalho", {10, 48, 385, 134});
    label(cab, QStringLiteral("ART DO CABEÇALHO"), {10, 6, 200, 18}, StyleCaptionLarge);
    img_CabArt = picture(cab, QStringLiteral("img_CabArt"), {10, 28, 365, 50});
    img_retro_cab = arrow(cab, "img_retro_cab", QStringLiteral("◀"), {10, 90, 36, 32}, QStringLiteral("Cabeçalho anterior"));
    LBL_NUM_ARTCAB = label(cab, QStringLiteral("1"), {50, 90, 48, 32}, "font: bold 14pt 'Arial'; color: #a40000;",
                           "LBL_NUM_ARTCAB");
    widgets::speakValue(LBL_NUM_ARTCAB, QStringLiteral("Art do cabeçalho"));
    LBL_NUM_ARTCAB->setAlignment(Qt::AlignCenter);
    img_avanca_cab = arrow(cab, "img_avanca_cab", QStringLiteral("▶"), {102, 90, 36, 32}, QStringLiteral("Próximo cabeçalho"));
    Button3 = button(cab, "Button3", QStringLiteral("Usar Esse Modelo"), {200, 89, 175, 34});

    // Cover picker.
    QFrame* capa = group(p, "Panel_capa", {10, 190, 385, 232});
    label(capa, QStringLiteral("CAPA DOS PRÊMIOS"), {10, 6, 200, 18}, StyleCaptionLarge);
    const double aspect = coverGeometry(20).aspect;
    img_CapaArt = picture(capa, QStringLiteral("img_CapaArt"), {10, 28, 190, int(190 / aspect)});
    Image17 = arrow(capa, "Image17", QStringLiteral("◀"), {216, 60, 36, 32}, QStringLiteral("Capa anterior"));
    LBL_NUM_ARTCAPA = label(capa, QStringLiteral("1"), {256, 60, 60, 32}, "font: bold 14pt 'Arial'; color: #a40000;",
                            "LBL_NUM_ARTCAPA");
    widgets::speakValue(LBL_NUM_ARTCAPA, QStringLiteral("Capa dos prêmios"));
    LBL_NUM_ARTCAPA->setAlignment(Qt::AlignCenter);
    Image18 = arrow(capa, "Image18", QStringLiteral("▶"), {320, 60, 36, 32}, QStringLiteral("Próxima capa"));
    Button4 = button(capa, "Button4", QStringLiteral("Usar Esse Modelo"), {216, 112, 159, 34});

    // Border.
    QFrame* borda = group(p, "Panel_borda", {10, 430, 385, 66});
    label(borda, QStringLiteral("BORDA DA CARTELA"), {10, 6, 200, 18}, StyleCaptionLarge);
    QStringList bordas{QStringLiteral("Nenhum")};
    for (int i = 1; i <= 10; ++i)
        bordas << QStringLiteral("Borda%1").arg(i);
    bordas << QStringLiteral("Borda Personalizada");
    cmb_borda = list(borda, new QComboBox, "cmb_borda", bordas, {10, 28, 365, 28});
    cmb_borda->setCurrentIndex(0);
    widgets::speakCaption(cmb_borda, QStringLiteral("Borda da cartela"));

    // Range and print.
    Panel_imp_modelo = group(p, "Panel_imp_modelo", {10, 504, 385, 170});
    label(Panel_imp_modelo, QStringLiteral("IMPRIMIR AS CARTELAS"), {10, 6, 220, 18}, StyleCaptionLarge);
    label(Panel_imp_modelo, QStringLiteral("De:"), {10, 36, 34, 26}, StyleCaptionLarge);
    Edit3 = new QLineEdit(QStringLiteral("1"), Panel_imp_modelo);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setGeometry(44, 34, 110, 28);
    Edit3->setAlignment(Qt::AlignRight);
    Edit3->setAccessibleName(QStringLiteral("Imprimir as cartelas De"));
    label(Panel_imp_modelo, QStringLiteral("Até:"), {176, 36, 36, 26}, StyleCaptionLarge);
    Edit4 = new QLineEdit(QStringLiteral("50"), Panel_imp_modelo);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(214, 34, 110, 28);
    Edit4->setAlignment(Qt::AlignRight);
    Edit4->setAccessibleName(QStringLiteral("Imprimir as cartelas Até"));
    label(Panel_imp_modelo, QStringLiteral("Formato Escolhido:"), {10, 76, 150, 26}, StyleCaptionLarge);
    Label98 = label(Panel_imp_modelo, QString(), {160, 72, 80, 30}, "font: bold 14pt 'Arial'; color: #a40000;", "Label98");
    Button1 = button(Panel_imp_modelo, "Button1", QStringLiteral("Visualizar/Imprimir"), {10, 116, 365, 42});
    widgets::watchMenuButton(Button1);
    Button1->setStyleSheet(QStringLiteral("QPushButton { font: bold 11pt 'Arial'; color: #0b3d6e; }"));

    // Mock-ups; their prize thumbnails are placed by Mostrar_capas.
    Panel_apoio_m = buildMockup("Panel_apoio_m", img_artcab, "img_artcab", Img_borda, "Img_borda");
    Panel_apoio_m_dupla = buildMockup("Panel_apoio_m_dupla", img_artcab_C2, "img_artcab_C2", Img_borda_C2, "Img_borda_C2");
    Panel_apoio_m_tripla = buildMockup("Panel_apoio_m_tripla", img_artcab_C3, "img_artcab_C3", Img_borda_C3, "Img_borda_C3");
    for (int i = 1; i <= 10; ++i)
        img_p << picture(Panel_apoio_m, QStringLiteral("img_p%1").arg(i), {});
    for (int i = 1; i <= 10; ++i)
        img_p_c2 << picture(Panel_apoio_m_dupla, QStringLiteral("img_p%1_c2").arg(i), {});
    for (int i = 1; i <= 15; ++i)
        img_p_c3 << picture(Panel_apoio_m_tripla, QStringLiteral("img_p%1_c3").arg(i), {});
    for (int i = 1; i <= 3; ++i) {
        Lbl_chance << label(Panel_apoio_m_tripla, QStringLiteral("Chance %1").arg(i), {0, 0, 80, 14},
                            "background: transparent; border: none; font: bold 8pt 'Arial'; color: #0b3d6e;");
        Lbl_chance.last()->setObjectName(QStringLiteral("Lbl_chance%1").arg(i));
    }
    for (QLabel* t : img_p + img_p_c2 + img_p_c3)
        t->hide();

    auto* back = label(p, QStringLiteral("Feche esta tela para voltar às escolhas de Tipo, Disposição e Formato."),
                       {860, 20, 132, 80}, "font: 8pt 'Arial'; color: #404040;");
    back->setWordWrap(true);
    auto* pack = label(p, QStringLiteral("F5: Pacote para o Módulo de Impressão."), {860, 110, 132, 40},
                       "font: 8pt 'Arial'; color: #404040;");
    pack->setWordWrap(true);
    LBL_F5 = pack;
    Panel_modelo->hide();

    Edit3->installEventFilter(new KeyHook(Edit3, [this](int key) { return Edit3KeyDown(key); }));
    connect(img_avanca_cab, &ImageButton::clicked, this, &TForm_gerar_imp::img_avanca_cabClick);
    connect(img_retro_cab, &ImageButton::clicked, this, &TForm_gerar_imp::img_retro_cabClick);
    connect(Image18, &ImageButton::clicked, this, &TForm_gerar_imp::Image18Click);
    connect(Image17, &ImageButton::clicked, this, &TForm_gerar_imp::Image17Click);
    connect(Button3, &QPushButton::clicked, this, &TForm_gerar_imp::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm_gerar_imp::Button4Click);
    connect(cmb_borda, &QComboBox::activated, this, &TForm_gerar_imp::cmb_bordaSelect);
    connect(Button1, &QPushButton::clicked, this, &TForm_gerar_imp::Button1Click);
}

void TForm_gerar_imp::buildPopups()
{
    auto item = [this](QMenu* menu, const char* name, const QString& text, void (TForm_gerar_imp::*handler)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    Pop_opcao_1P = new QMenu(this);
    Pop_opcao_1P->setObjectName(QStringLiteral("Pop_opcao_1P"));
    Pop_opcao_1P->addAction(QStringLiteral("*** RECURSOS DISPONÍVEIS APENAS EM CASO DE 1 PREMIO ***"))->setEnabled(false);
    Pop_opcao_1P->addSeparator();
    item(Pop_opcao_1P, "IMPRIMIROMODELOCRIADO1", QStringLiteral("IMPRIMIR O MODELO PREPARADO PADRÃO"),
         &TForm_gerar_imp::IMPRIMIROMODELOCRIADO1Click);
    QMenu* mini = Pop_opcao_1P->addMenu(QStringLiteral("IMPRIMIR 4 MINI CARTELAS EM 1"));
    mini->setObjectName(QStringLiteral("IMPRIMIR4MINICARTELASEM11"));
    item(mini, "C1", QStringLiteral("Com a Art Preparada no Modelo"), &TForm_gerar_imp::C1Click);
    item(mini, "SemNdaCartelanoCanhoto1", QStringLiteral("Só os Números ( Art por fora )"),
         &TForm_gerar_imp::SemNdaCartelanoCanhoto1Click);

    Pop_opcao_MOD2 = new QMenu(this);
    Pop_opcao_MOD2->setObjectName(QStringLiteral("Pop_opcao_MOD2"));
    Pop_opcao_MOD2->addAction(QStringLiteral("MODELOS EM A4 P/ DUPLA/TRIPLA CHANCE"))->setEnabled(false);
    Pop_opcao_MOD2->addSeparator();
    item(Pop_opcao_MOD2, "MenuItem5", QStringLiteral("IMPRIMIR CARTELAS NO MODELO I"), &TForm_gerar_imp::MenuItem5Click);
    item(Pop_opcao_MOD2, "MenuItem6", QStringLiteral("IMPRIMIR CARTELAS NO MODEMO II"), &TForm_gerar_imp::MenuItem6Click);
}

// ---------------------------------------------------------------------------
// Create, choices, closing, keys

void TForm_gerar_imp::FormCreate()
{
    // A fresh PrintSide: the art indices, the variant and the F7 flag start afresh with every opening.
    m_print = std::make_unique<PrintSide>(*bingo(), *dm()->Database1, m_options.print);
    const int modelo = bingo()->ModeloCartela;
    LBL_MOD_BINGO->setText(modelo == 25 ? QStringLiteral("75 X 25") : modelo == 15 ? QStringLiteral("75 X 15")
                                                                                    : QStringLiteral("75 X 20"));
    LBL_NUM_ARTCAB->setText(QString::number(m_print->state.IndiceCabecalho));
    LBL_NUM_ARTCAPA->setText(QString::number(m_print->state.IndiceCapa));
    // The designer comes with its own part; until this program carries it the button stays off.
    const bool designer = isWindowRegistered(QStringLiteral("CardLayoutDesigner"));
    BTN_PERSON->setEnabled(designer);
    if (!designer)
        BTN_PERSON->setToolTip(QStringLiteral("O Personalizador não está disponível nesta versão."));
    // A package carries the card table it prints; there is no bank to warn about.
    if (!m_options.bankInert)
        bingo()->VerificarBaseCartelas();
}

PrintChoices TForm_gerar_imp::choices() const
{
    PrintChoices c;
    c.modelo = bingo()->ModeloCartela;
    c.tabela = bingo()->TabelaCartelas;
    c.tipo = CMB_TIPO->currentIndex();
    c.disposicao = CMB_DISPOSICAO->currentIndex();
    c.formato = Cmb_formato->currentIndex() < 0 ? PaperFormat::None : paperFormatOf(Cmb_formato->currentText());
    c.totalCart = labelNumber(Lbl_totalCart).value_or(0);
    c.totalPremio = labelNumber(Lbl_TotalPremio);
    c.bingoAtivo = Lbl_Ativo->text() != QLatin1String("Inativo");
    c.de = Edit3->text();
    c.ate = Edit4->text();
    return c;
}

bool TForm_gerar_imp::fecharPainelModelo()
{
    if (!Panel_modelo->isVisibleTo(this))
        return false;
    Panel_modelo->hide();
    for (const auto& [c, enabled] : m_sobPainel)
        c->setEnabled(enabled);
    m_sobPainel.clear();
    resize(width(), HeightNormal);
    if (MainWindow* main = mainWindow(); main && main->isVisible())
        move(main->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    try {
        m_print->storeArt(cmb_borda->currentIndex());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a Art escolhida: ") + e.message()));
    }
    return true;
}

void TForm_gerar_imp::fecharImpressao()
{
    if (m_print->windowClosing(choices()))
        freeOnDemandReadyWindows(bingo()->ModeloCartela);
}

bool TForm_gerar_imp::abrirPacoteImpressao()
{
    if (m_options.bankInert || !Panel_modelo->isVisibleTo(this))
        return false;
    openModal(this, QStringLiteral("PrintPackageWindow"));
    return true;
}

bool TForm_gerar_imp::Edit3KeyDown(int key)
{
    if (key != Qt::Key_F7)
        return false;
    showNotices(m_print->leaveStubNumberOut(choices()).notices);
    return true;
}

// ---------------------------------------------------------------------------
// Choices

void TForm_gerar_imp::CMB_TIPOSelect()
{
    TipoChoice r;
    try {
        r = m_print->chooseType(choices());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível ler o banco de cartelas: ") + e.message()));
        return;
    }
    showNotices(r.notices);
    if (r.tipoBackToTradicional) {
        const QSignalBlocker block(CMB_TIPO);
        CMB_TIPO->setCurrentIndex(0);
        return;
    }
    if (r.formatsChanged) {
        const QSignalBlocker block(Cmb_formato);
        Cmb_formato->clear();
        Cmb_formato->addItems(r.formatos);
        Cmb_formato->setCurrentIndex(-1);
    }
    if (r.clearDisposicao)
        CMB_DISPOSICAO->setCurrentIndex(-1);
}

void TForm_gerar_imp::Cmb_formatoCloseUp()
{
    m_print->chooseFormat(choices().formato);
}

void TForm_gerar_imp::BTN_PERSONClick()
{
    const DesignerOpening d = m_print->openDesigner(choices());
    showNotices(d.notices);
    if (d.focusFormato)
        Cmb_formato->setFocus();
    if (d.focusEdit7)
        Edit7->setFocus();
    if (!d.open)
        return;
    const PrintChoices c = choices();
    // The module's designer gives the default cursor back once it shows.
    if (m_options.print.isModule() && services().cursor)
        services().cursor->setBusy(true);
    openModal(this, QStringLiteral("CardLayoutDesigner"), [d, c](QWidget* w) {
        // The designer takes the print choices as values instead of reading this window's controls.
        if (auto* pos = qobject_cast<designer::CardLayoutDesigner*>(w))
            pos->setChoices(c);
        const std::pair<const char*, QString> captions[] = {
            {"LBL_DISP", d.LBL_DISP}, {"LBL_FORMATO", d.LBL_FORMATO}, {"LBL_TIPOCHANCE", d.LBL_TIPOCHANCE}};
        for (const auto& [name, text] : captions)
            if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
                l->setText(text);
    });
}

// ---------------------------------------------------------------------------
// The model panel

QFrame* TForm_gerar_imp::mockupOnShow() const
{
    switch (CMB_TIPO->currentIndex()) {
    case 0: return Panel_apoio_m;
    case 1: return Panel_apoio_m_dupla;
    case 2: return Panel_apoio_m_tripla;
    default: return nullptr;
    }
}

void TForm_gerar_imp::BTN_MODEClick()
{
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
    if (p.focusEdit7)
        Edit7->setFocus();
    if (!p.open)
        return;
    if (p.createWindows)
        createOnDemandReadyWindows(bingo()->ModeloCartela, this);

    Label98->setText(p.label98);
    for (QFrame* m : {Panel_apoio_m, Panel_apoio_m_dupla, Panel_apoio_m_tripla})
        m->hide();
    if (!Panel_modelo->isVisibleTo(this)) {
        m_sobPainel.clear();
        for (QWidget* c : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c == Panel_modelo || c->isWindow())
                continue;
            m_sobPainel.append({c, c->isEnabled()});
            c->setEnabled(false);
        }
    }
    Panel_modelo->move(0, ModelPanelTop);
    Panel_modelo->show();
    Panel_modelo->raise();
    resize(width(), HeightModelPanel);
    const QFrame* mock = nullptr;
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
        const int top = std::max(desk.top(), desk.top() + (desk.height() - frame.height()) / 2 - 8);
        move(desk.left() + (desk.width() - frame.width()) / 2, top);
    }
    LBL_NUM_ARTCAB->setText(QString::number(m_print->state.IndiceCabecalho));
    LBL_NUM_ARTCAPA->setText(QString::number(m_print->state.IndiceCapa));
    if (!mock)
        return;

    showPicture(img_CabArt, p.cabThumb);
    showPicture(img_CapaArt, p.capaThumb);
    if (!p.mockHeader.isEmpty())
        showPicture({img_artcab, img_artcab_C2, img_artcab_C3}, p.mockHeader);
    if (!p.mockBorder.isEmpty())
        showPicture({Img_borda, Img_borda_C2, Img_borda_C3}, p.mockBorder);
    {
        const QSignalBlocker block(cmb_borda);
        cmb_borda->setCurrentIndex(p.bordaIndex);
    }
    if (!p.prizeThumbs.isEmpty())
        showPicture(img_p + img_p_c2 + img_p_c3, p.prizeThumbs);
    Mostrar_capas();
}

void TForm_gerar_imp::Ajuste_tam_quadro_5p()
{
    const bool five = Lbl_TotalPremio->text().trimmed() == QLatin1String("5") && CMB_TIPO->currentIndex() == 2;
    const QSize size = five ? QSize(67, 63) : QSize(85, 75);
    for (QLabel* t : img_p_c3)
        t->resize(size);
}

void TForm_gerar_imp::Mostrar_capas()
{
    for (QLabel* t : img_p + img_p_c2 + img_p_c3)
        t->hide();
    Ajuste_tam_quadro_5p();
    for (QLabel* l : Lbl_chance)
        l->hide();

    bool ok = false;
    const int premios = Lbl_TotalPremio->text().trimmed().toInt(&ok);
    const int tipo = CMB_TIPO->currentIndex();
    if (!ok || premios < 1 || tipo < 0)
        return;
    const double aspect = coverGeometry(bingo()->ModeloCartela).aspect;
    constexpr int gap = 10;

    if (tipo == 0) {
        // The arrangement of the A4 layouts: blocks per row for 1 to 10 prizes.
        static const QList<QList<int>> rows = {{}, {1}, {1, 1}, {1, 1, 1}, {2, 2}, {2, 1, 2}, {2, 2, 2},
                                               {3, 1, 3}, {3, 2, 3}, {3, 3, 3}, {3, 2, 2, 3}};
        const int p = std::min(premios, 10);
        const bool diagonal = p == 3;
        const QSize size = fit(PrizeArea, rows[p], diagonal, aspect, gap, 164);
        QList<QRect> at = arrange(PrizeArea, rows[p], diagonal, size, gap);
        if (p == 1) // the one block stands in the upper half of the card, as it prints
            at[0].moveTop(MockHeaderHeight + 159);
        for (int i = 0; i < p; ++i) {
            img_p[i]->setGeometry(at[i]);
            img_p[i]->show();
        }
        return;
    }

    // Double and triple: one row of prizes per chance.
    const int p = std::min(premios, 5);
    const int chances = tipo == 1 ? 2 : 3;
    const QList<QLabel*>& thumbs = tipo == 1 ? img_p_c2 : img_p_c3;
    const QList<int> rows(chances, p);
    const QSize size = tipo == 1 ? fit(PrizeArea, rows, false, aspect, gap, 164) : img_p_c3.first()->size();
    // In the triple mock-up each row carries its chance's label above it.
    const int labelH = tipo == 2 ? 16 : 0;
    const QList<QRect> at =
        arrange(PrizeArea, rows, false, QSize(size.width(), size.height() + labelH), gap);
    for (int k = 0; k < chances * p; ++k) {
        const QRect r = at[k];
        thumbs[k]->setGeometry(r.x(), r.y() + labelH, size.width(), size.height());
        thumbs[k]->show();
        if (tipo == 2 && k % p == 0) {
            QLabel* l = Lbl_chance[k / p];
            l->move(r.x(), r.y());
            l->show();
            l->raise();
        }
    }
}

// ---------------------------------------------------------------------------
// Art pickers

namespace {

void applyStep(const PickerStep& s, QLabel* number, QLabel* thumbnail)
{
    if (!s.moved)
        return;
    number->setText(QString::number(s.index));
    if (!s.thumbnail.isEmpty())
        showPicture(thumbnail, s.thumbnail);
}

} // namespace

void TForm_gerar_imp::img_avanca_cabClick() { applyStep(m_print->nextHeader(), LBL_NUM_ARTCAB, img_CabArt); }
void TForm_gerar_imp::img_retro_cabClick() { applyStep(m_print->previousHeader(), LBL_NUM_ARTCAB, img_CabArt); }
void TForm_gerar_imp::Image18Click() { applyStep(m_print->nextCover(), LBL_NUM_ARTCAPA, img_CapaArt); }
void TForm_gerar_imp::Image17Click() { applyStep(m_print->previousCover(), LBL_NUM_ARTCAPA, img_CapaArt); }

void TForm_gerar_imp::Button3Click()
{
    const ArtApplied a = m_print->applyHeaderArt();
    showNotices(a.notices);
    if (!a.applied)
        return;
    const QList<QLabel*> headers{img_artcab, img_artcab_C2, img_artcab_C3};
    const int tipo = CMB_TIPO->currentIndex();
    if (tipo >= 0 && tipo <= 2)
        showPicture(headers[tipo], a.picture);
}

void TForm_gerar_imp::Button4Click()
{
    const ArtApplied a = m_print->applyCoverArt();
    showNotices(a.notices);
    if (!a.applied)
        return;
    Mostrar_capas();
    QList<QLabel*> thumbs = img_p;
    if (CMB_TIPO->currentIndex() == 1)
        thumbs += img_p_c2;
    else if (CMB_TIPO->currentIndex() == 2)
        thumbs += img_p_c3;
    showPicture(thumbs, a.picture);
}

void TForm_gerar_imp::cmb_bordaSelect()
{
    const int index = cmb_borda->currentIndex();
    // "Borda Personalizada": the operator's own picture.
    const QString chosen = index == 11 ? services().dialogs->chooseOpenFile(QString(), QString(),
                                                                            QStringLiteral("Imagens em JPG (*.JPG *.jpg)"))
                                       : QString();
    const ArtApplied a = m_print->applyBorder(index, chosen);
    showNotices(a.notices);
    if (!a.applied)
        return;
    if (a.allMockups)
        showPicture({Img_borda, Img_borda_C2, Img_borda_C3}, a.picture);
    else
        showPicture(Img_borda, a.picture);
}

// ---------------------------------------------------------------------------
// Printing

void TForm_gerar_imp::imprimir(const std::function<PrintOutcome()>& routine)
{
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

void TForm_gerar_imp::Button1Click()
{
    imprimir([this] {
        const VisualizarResult v = m_print->visualizar(choices());
        switch (v.acao) {
        case VisualizarAcao::MenuUmPremio: widgets::popupFromButton(Button1, Pop_opcao_1P); break;
        case VisualizarAcao::MenuVariante: widgets::popupFromButton(Button1, Pop_opcao_MOD2); break;
        case VisualizarAcao::Imprimir: break;
        }
        return v.print;
    });
}

void TForm_gerar_imp::IMPRIMIROMODELOCRIADO1Click()
{
    imprimir([this] { return m_print->printStandard(choices()); });
}

void TForm_gerar_imp::MenuItem5Click()
{
    imprimir([this] { return m_print->printVariant(choices(), 1); });
}

void TForm_gerar_imp::MenuItem6Click()
{
    imprimir([this] { return m_print->printVariant(choices(), 2); });
}

void TForm_gerar_imp::C1Click()
{
    imprimir([this] { return m_print->printMiniCards(choices(), true); });
}

void TForm_gerar_imp::SemNdaCartelanoCanhoto1Click()
{
    imprimir([this] { return m_print->printMiniCards(choices(), false); });
}

} // namespace orb::cards
