#include "raffle/windows/rafflewindow.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "printmodule/package.h"
#include "platform/widgets/richtext.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "raffle/rafflerecords.h"
#include "app/tables.h"
#include "raffle/ticketbase.h"
#include "raffle/ticketprinting.h"
#include "raffle/windows/ticketreportwindow.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMenu>
#include <QShortcut>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <tuple>
#include <type_traits>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::raffle {

namespace {

const QString Editing = QStringLiteral("Edicao");
const QString Browsing = QStringLiteral("Navegar");
const QString TwoNumbersNotice = QStringLiteral(
    "ATENÇÃO..\n\n\nA quantidade de Bilhete será Dividida por 2, economizando papel. Assim cada Bilhete conterá 2 "
    "números, e o 2º será aleatório, mas eles não se repetem nem Entre Si, nem com o 1º Número.");
const QString Tips = QStringLiteral(
    "Caso você queira criar uma Art em CorelDraw ou outro aplicativo, faça-o do tamanho de um Bilhete, e converta-o em "
    "imagem,e com isso, poderá usá-la aqui, definindo o TIPO como \"Imagem/Art Fundo Sem Canhoto\". Nesta imagem é ideal "
    "que já venha com todo o Texto indicando as premiações e detalhes do Canhoto, deixando apenas os espaços para o Nº "
    "DO BILHETE, que aqui o sistema coloca.");
const QString Mode1Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, exceto detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");
const QString Mode2Notice = QStringLiteral(
    "Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e descrição de tudo, Inclusive detalhes do "
    "Canhoto.\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, e exportado em .JPG");
const QString PackageNotice = QStringLiteral(
    "Se você criou LISTA DE NÚMEROS REPETIDOS, você deverá localizar esse arquivo e colocá-lo no mesmo local onde será "
    "gravado o Módulo de Impressão.");

// A control whose words are not its own text (an entry beside its caption) is given them
// here; the rest speak the text they show.
template <typename W>
W* named(W* w, const char* name, const QString& accessible = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QComboBox, W>)
        widgets::speakCaption(w, accessible);
    else if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
    return w;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const char* style = "font: bold 8pt 'Arial';")
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

QLabel* strip(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = named(new QLabel(text, parent), name, text);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: black; color: white; font: bold 9pt 'Arial';"));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    return named(widgets::makeButton(parent, name, text, r), name, text);
}

QFrame* hline(QWidget* parent, const char* name, const QRect& r)
{
    auto* f = named(new QFrame(parent), name);
    f->setGeometry(r);
    f->setStyleSheet(QStringLiteral("background: black;"));
    return f;
}

QPixmap toolPixmap(const QString& letter, bool bold, bool underline, bool lit)
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(lit ? QColor(255, 226, 110) : QColor(226, 226, 226));
    p.drawRoundedRect(QRectF(1.5, 1.5, 25, 25), 4, 4);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    f.setBold(bold);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, letter);
    return pm;
}

QValidator* digitsOnly(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), parent);
}

} // namespace

TForm_rifa::TForm_rifa(QWidget* parent, RaffleWindowOptions options) : QDialog(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("Form_rifa"));
    setWindowTitle(m_options.isModule() ? QStringLiteral("Orbalume [ Rifas ] - Módulo Compacto de Impressão")
                                        : QStringLiteral("Orbalume [ Rifas ]"));
    setFixedSize(984, 606);
    setMouseTracking(true);

    Tab_cadrifa = new Dataset(app::dm()->Database1, this);
    Tab_cadrifa->setObjectName(QStringLiteral("Tab_cadrifa"));
    Tab_cadrifa->setTable(app::tables::rifaCad());

    auto* titulo = strip(this, "Label1", QStringLiteral("ELEBORAÇÃO DE RIFA ENTRE AMIGOS"), QRect(0, 0, 984, 28));
    titulo->setStyleSheet(QStringLiteral("background: black; color: white; font: bold 13pt 'Arial';"));

    buildRecordSide();
    buildPreview();
    buildPrintingSide();
    buildListPanel();
    buildBasePanel();
    // Escape does not close this window; the keyboard's way out is this button, under the preview.
    makeCloseButton(this, QRect(462, 566, 100, 28));
    connectAll();

    EnterMovesFocus::install(this, {DBEdit1, DBEdit3, DBEdit2, Ed_pedra_inc, Ed_pedra_inc2, ED_INI, ED_FIM});
    setTabOrder(DBEdit1, DBRichEdit1);
    if (m_options.recordsLocked)
        lockRecords();
}

TForm_rifa::~TForm_rifa() = default;

void TForm_rifa::lockRecords()
{
    auto* notice = named(new QLabel(QStringLiteral("Usando esse MÓDULO DE IMPRESÃO a Edição já deve vir pronta. A maioria dos "
                                                   "campos não se permite Editar. A imagem da Rifa deverá ser Recoloda de novo."),
                                    this),
                         "LBL_AVISO_MODULO");
    notice->setWordWrap(true);
    notice->setGeometry(570, 34, 406, 44);
    notice->setStyleSheet(QStringLiteral("QLabel { color: red; font: bold 8pt 'Arial'; border: 2px solid red; "
                                         "border-radius: 8px; padding: 2px; }"));
    DBEdit1->setEnabled(false);
    DBEdit1->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: rgb(202, 202, 202); }"));
    for (QWidget* w : std::initializer_list<QWidget*>{DBRichEdit1, cmb_fonte, cmb_tam, DBC_TIPO}) {
        w->setEnabled(false);
        w->setStyleSheet(w->styleSheet() + QStringLiteral(" *:disabled { background: rgb(202, 202, 202); }"));
    }
    // The text tools are bound to nothing; the colour list still is.
    for (QObject* o : std::initializer_list<QObject*>{cmb_fonte, cmb_tam, img_negrito_acende, img_sublinhado_amarelo,
                                                      Img_negrito, img_sublinhado, img_fundobasica})
        o->disconnect(this);
    for (QShortcut* key : DBRichEdit1->findChildren<QShortcut*>())
        key->setEnabled(false);
    Panel_rifa->setEnabled(false);
    Label33->hide();
}

QString TForm_rifa::pictureFile(const QString& stored) const
{
    if (!m_options.isModule())
        return picturePathFor(stored);
    // The package's copy by bare name; a path chosen on this computer as it is; no default picture.
    const QString inPackage = printmodule::packageFile(m_options.packageFolder, stored);
    if (!inPackage.isEmpty())
        return inPackage;
    const QString path = stored.trimmed();
    return path.contains(QLatin1Char('/')) && QFileInfo(path).isFile() ? path : QString();
}

QString TForm_rifa::dialogFolder(const QString& managerFolder) const
{
    return m_options.isModule() ? m_options.packageFolder : managerFolder;
}

Database& TForm_rifa::db() const
{
    return *app::dm()->Database1;
}

// ---------------------------------------------------------------------------- building

void TForm_rifa::buildRecordSide()
{
    caption(this, QStringLiteral("Nome da Rifa"), QRect(8, 36, 200, 16));
    DBEdit1 = named(new QLineEdit(this), "DBEdit1", QStringLiteral("Nome da Rifa"));
    DBEdit1->setGeometry(8, 53, 300, 24);
    DBEdit1->setMaxLength(50);
    caption(this, QStringLiteral("( Nome usado apenas na Gravação )"), QRect(316, 57, 240, 16),
            "font: 8pt 'Arial'; color: #505050;");

    caption(this, QStringLiteral("Descrição"), QRect(8, 82, 200, 16));
    Shape6 = named(new QFrame(this), "Shape6");
    Shape6->setGeometry(8, 99, 554, 32);
    Shape6->setStyleSheet(QStringLiteral("QFrame#Shape6 { background: #3a3a3a; border-radius: 3px; }"));
    Shape6->setMouseTracking(true);
    Shape6->installEventFilter(this);

    cmb_fonte = named(new QComboBox(Shape6), "cmb_fonte", QStringLiteral("Fonte"));
    cmb_fonte->setGeometry(4, 4, 180, 24);
    cmb_tam = named(new QComboBox(Shape6), "cmb_tam", QStringLiteral("Tamanho"));
    cmb_tam->setGeometry(188, 4, 52, 24);
    for (int size : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26})
        cmb_tam->addItem(QString::number(size));
    cmb_tam->setCurrentText(QStringLiteral("12"));
    ColorBox1 = named(new QComboBox(Shape6), "ColorBox1", QStringLiteral("Cor"));
    ColorBox1->setGeometry(244, 4, 150, 24);
    fillColourBox(ColorBox1, true);
    ColorBox1->setCurrentIndex(ColorBox1->findText(QStringLiteral("Azul")));

    auto tool = [this](const char* name, const QString& letter, bool bold, bool underline, bool lit, int x, const QString& hint) {
        auto* b = named(new ImageButton(Shape6), name, hint);
        b->setPixmap(toolPixmap(letter, bold, underline, lit));
        b->setGeometry(x, 2, 28, 28);
        b->setToolTip(hint);
        b->setMouseTracking(true);
        return b;
    };
    Img_negrito = tool("Img_negrito", QStringLiteral("N"), true, false, false, 404, QStringLiteral("Negrito"));
    img_negrito_acende = tool("img_negrito_acende", QStringLiteral("N"), true, false, true, 404, QStringLiteral("Negrito"));
    img_sublinhado = tool("img_sublinhado", QStringLiteral("S"), false, true, false, 436, QStringLiteral("Sublinhado"));
    img_sublinhado_amarelo = tool("img_sublinhado_amarelo", QStringLiteral("S"), false, true, true, 436, QStringLiteral("Sublinhado"));
    img_negrito_acende->hide();
    img_sublinhado_amarelo->hide();

    DBRichEdit1 = named(new QTextEdit(this), "DBRichEdit1", QStringLiteral("Descrição"));
    DBRichEdit1->setGeometry(8, 133, 554, 110);
    DBRichEdit1->setAcceptRichText(true);
    DBRichEdit1->setTabChangesFocus(true);
    DBRichEdit1->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));

    caption(this, QStringLiteral("Valor:"), QRect(8, 253, 40, 16));
    DBEdit3 = named(new QLineEdit(this), "DBEdit3", QStringLiteral("Valor"));
    DBEdit3->setGeometry(48, 249, 90, 24);
    DBEdit3->setMaxLength(10);
    caption(this, QStringLiteral("Tipo.:"), QRect(150, 253, 40, 16));
    DBC_TIPO = named(new QComboBox(this), "DBC_TIPO", QStringLiteral("Tipo"));
    DBC_TIPO->setGeometry(190, 249, 110, 24);
    DBC_TIPO->addItems(ticketTypeItems());
    DBC_TIPO->setCurrentIndex(-1);
    DBEdit4 = named(new QLineEdit(this), "DBEdit4", QStringLiteral("Data"));
    DBEdit4->setGeometry(310, 249, 100, 24);
    DBEdit4->hide();
    Button6 = button(this, "Button6", QStringLiteral("Dicas..."), QRect(482, 248, 80, 26));

    caption(this, QStringLiteral("Caminho da Imagem a Usar"), QRect(8, 281, 250, 16));
    DBEdit2 = named(new QLineEdit(this), "DBEdit2", QStringLiteral("Caminho da Imagem a Usar"));
    DBEdit2->setGeometry(8, 298, 286, 24);
    DBEdit2->setMaxLength(250);
    Image2 = named(new QToolButton(this), "Image2", QStringLiteral("Escolher a Imagem"));
    widgets::pressOnEnter(Image2);
    Image2->setGeometry(298, 296, 28, 28);
    Image2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Image2->setToolTip(QStringLiteral("Escolher a Imagem"));
    caption(this, QStringLiteral("Posição:"), QRect(334, 281, 100, 16));
    CMB_IMAGEM = named(new QComboBox(this), "CMB_IMAGEM", QStringLiteral("Posição"));
    CMB_IMAGEM->setGeometry(334, 298, 228, 24);
    CMB_IMAGEM->addItems({QStringLiteral("Imagem/Art Básica"), QStringLiteral("Imagem/Art Fundo Sem Canhoto"),
                          QStringLiteral("Imagem/Art Fundo Com Canhoto")});
    CMB_IMAGEM->setCurrentIndex(-1);

    DBNavigator1 = named(new QWidget(this), "DBNavigator1", QStringLiteral("Navegador"));
    DBNavigator1->setGeometry(8, 332, 124, 28);
    const std::tuple<const char*, QStyle::StandardPixmap, QString, void (Dataset::*)()> nav[] = {
        {"nbFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira Rifa"), &Dataset::first},
        {"nbPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Rifa anterior"), &Dataset::prior},
        {"nbNext", QStyle::SP_MediaSeekForward, QStringLiteral("Próxima Rifa"), &Dataset::next},
        {"nbLast", QStyle::SP_MediaSkipForward, QStringLiteral("Última Rifa"), &Dataset::last},
    };
    int x = 0;
    for (const auto& [name, icon, hint, move] : nav) {
        auto* b = named(new QToolButton(DBNavigator1), name, hint);
        widgets::pressOnEnter(b);
        b->setGeometry(x, 0, 31, 28);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, [this, move = move] {
            if (!Tab_cadrifa->isActive())
                return;
            try {
                (Tab_cadrifa->*move)();
            } catch (const DbError& e) {
                showNotice({QString(), e.message(), MsgIcon::Error});
            }
        });
        x += 31;
    }
    btn_novo = button(this, "btn_novo", QStringLiteral("Novo"), QRect(140, 332, 100, 28));
    btn_gravar = button(this, "btn_gravar", QStringLiteral("Gravar Dados"), QRect(246, 332, 100, 28));
    btn_gravar->setEnabled(false);
    btn_loc = button(this, "btn_loc", QStringLiteral("Localizar"), QRect(352, 332, 100, 28));
    btn_exc = button(this, "btn_exc", QStringLiteral("Excluir"), QRect(458, 332, 100, 28));
}

void TForm_rifa::buildPreview()
{
    caption(this, QStringLiteral("Visualização do Bilhete"), QRect(8, 376, 300, 16));
    Panel_rifa = named(new QFrame(this), "Panel_rifa", QStringLiteral("Visualização do Bilhete"));
    Panel_rifa->setGeometry(6, 394, 556, 130);
    Panel_rifa->setStyleSheet(QStringLiteral("QFrame#Panel_rifa { background: rgb(220, 237, 239); }"));

    // The backgrounds lie under everything else of the ticket.
    img_fundoTotal = named(new QLabel(Panel_rifa), "img_fundoTotal", QStringLiteral("Imagem de fundo com canhoto"));
    img_fundoTotal->setGeometry(3, 7, 547, 115);
    img_fundoSemCanhoto = named(new QLabel(Panel_rifa), "img_fundoSemCanhoto", QStringLiteral("Imagem de fundo sem canhoto"));
    img_fundoSemCanhoto->setGeometry(142, 6, 405, 115);
    for (QLabel* l : {img_fundoTotal, img_fundoSemCanhoto}) {
        l->setScaledContents(true);
        l->setAlignment(Qt::AlignCenter);
        l->setFocusPolicy(Qt::TabFocus); // the popup opens from the keyboard too (menu key)
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        l->hide();
    }

    auto label = [this](const char* name, const QString& text, const QRect& r, const char* style) {
        auto* l = named(new QLabel(text, Panel_rifa), name, text);
        l->setGeometry(r);
        l->setStyleSheet(QString::fromLatin1(style));
        return l;
    };
    const char* stubNumber = "font: bold 9pt 'Arial';";
    LBL_NUMCANH1 = label("LBL_NUMCANH1", QStringLiteral("Nº 00000"), QRect(40, 8, 90, 16), stubNumber);
    LBL_NUMCANH2 = label("LBL_NUMCANH2", QStringLiteral("Nº 00000"), QRect(40, 24, 90, 16), stubNumber);
    LBL_NOME_CANH = label("LBL_NOME_CANH", QStringLiteral("Nome"), QRect(6, 46, 34, 14), "font: 8pt 'Arial';");
    LBL_FONE_CANH = label("LBL_FONE_CANH", QStringLiteral("Fone"), QRect(6, 90, 34, 14), "font: 8pt 'Arial';");
    Shp_linha1 = hline(Panel_rifa, "Shp_linha1", QRect(39, 59, 95, 1));
    Shp_linha2 = hline(Panel_rifa, "Shp_linha2", QRect(8, 82, 126, 1));
    Shp_linha3 = hline(Panel_rifa, "Shp_linha3", QRect(37, 105, 95, 1));
    Shp_linha4 = hline(Panel_rifa, "Shp_linha4", QRect(8, 120, 126, 1));
    Shp_linha5 = named(new QFrame(Panel_rifa), "Shp_linha5");
    Shp_linha5->setGeometry(137, 4, 2, 122);
    Shp_linha5->setStyleSheet(QStringLiteral("QFrame#Shp_linha5 { border: none; border-left: 1px dashed black; }"));

    DBRichEdit2 = named(new QTextEdit(Panel_rifa), "DBRichEdit2", QStringLiteral("Texto do Bilhete"));
    DBRichEdit2->setGeometry(144, 6, 300, 115);
    DBRichEdit2->setReadOnly(true);
    DBRichEdit2->setFocusPolicy(Qt::NoFocus);
    DBRichEdit2->setFrameShape(QFrame::NoFrame);
    DBRichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBRichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBRichEdit2->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: black; }"));

    img_fundobasica = named(new ImageButton(Panel_rifa), "img_fundobasica", QStringLiteral("Imagem básica"));
    img_fundobasica->setGeometry(448, 40, 88, 50);
    img_fundobasica->setScaledContents(true);

    const char* bodyNumber = "font: bold 10pt 'Arial';";
    LBL_NUMCAB1 = label("LBL_NUMCAB1", QStringLiteral("Nº 00000"), QRect(459, 6, 92, 17), bodyNumber);
    LBL_NUMCAB2 = label("LBL_NUMCAB2", QStringLiteral("Nº 00000"), QRect(459, 22, 92, 17), bodyNumber);

    Panel_data_valor = named(new QFrame(Panel_rifa), "Panel_data_valor", QStringLiteral("Valor"));
    Panel_data_valor->setGeometry(482, 94, 70, 22);
    LBL_VALOR_RIFA = named(new QLabel(QStringLiteral("R$ 0,00"), Panel_data_valor), "LBL_VALOR_RIFA");
    widgets::speakValue(LBL_VALOR_RIFA, QStringLiteral("Valor"));
    LBL_VALOR_RIFA->setGeometry(0, 2, 70, 18);
    LBL_VALOR_RIFA->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    LBL_DATA = named(new QLabel(QStringLiteral("00/00/0000"), Panel_data_valor), "LBL_DATA", QStringLiteral("Data"));
    LBL_DATA->setGeometry(0, 0, 70, 10);
    LBL_DATA->hide();

    Pop_ModoImagem = named(new QMenu(this), "Pop_ModoImagem");
    QAction* normal = Pop_ModoImagem->addAction(QStringLiteral("Usar Imagem em Modo Normal"));
    normal->setObjectName(QStringLiteral("UsarImagememModoNormal1"));
    QAction* extendido = Pop_ModoImagem->addAction(QStringLiteral("Usar Imagem em Modo Extendido"));
    extendido->setObjectName(QStringLiteral("UsarImagememModoExtendido1"));
    connect(normal, &QAction::triggered, this, &TForm_rifa::UsarImagememModoNormal1Click);
    connect(extendido, &QAction::triggered, this, &TForm_rifa::UsarImagememModoExtendido1Click);
    for (QLabel* l : {img_fundoTotal, img_fundoSemCanhoto})
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, l](const QPoint& at) { Pop_ModoImagem->popup(l->mapToGlobal(at)); });
}

void TForm_rifa::buildPrintingSide()
{
    auto* area = caption(this, QStringLiteral("ÁREA DE IMPRESSÃO"), QRect(570, 34, 405, 20),
                         "font: bold 11pt 'Arial'; color: #1e3c78;");
    area->setAlignment(Qt::AlignCenter);
    caption(this, QStringLiteral("BLOCO DE BILHETES:"), QRect(570, 66, 128, 16));
    ComboBox1 = named(new QComboBox(this), "ComboBox1", QStringLiteral("BLOCO DE BILHETES"));
    ComboBox1->setGeometry(700, 62, 170, 24);
    caption(this, QStringLiteral("MODO DE IMPRESSÃO:"), QRect(570, 98, 128, 16));
    ComboBox2 = named(new QComboBox(this), "ComboBox2", QStringLiteral("MODO DE IMPRESSÃO"));
    ComboBox2->setGeometry(700, 94, 275, 24);
    ComboBox2->addItems({QStringLiteral("IMPRIMIR TODOS OS BILHETES, SEM REPETIR"),
                         QStringLiteral("IMPRIMIR TODOS OS BILHETES, IREI REPETIR ALGUNS")});
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setStyleSheet(QStringLiteral("font: 8pt 'Arial';"));
    Label17 = named(caption(this, QStringLiteral("TOTAL DE BILHETES DISPONÍVEIS DO BLOCO:"), QRect(570, 130, 270, 16)), "Label17");
    LBL_TOTAL_BIL = named(caption(this, QStringLiteral("00"), QRect(842, 127, 120, 20), "font: bold 11pt 'Arial'; color: #a00000;"),
                          "LBL_TOTAL_BIL");
    widgets::speakValue(LBL_TOTAL_BIL, QStringLiteral("Total de bilhetes disponíveis do bloco"));

    Panel_impressao = named(new QFrame(this), "Panel_impressao");
    Panel_impressao->setGeometry(570, 162, 405, 175);
    Panel_impressao->setFrameShape(QFrame::Box);
    Label19 = strip(Panel_impressao, "Label19", QStringLiteral("PREPARANDO A IMPRESSÃO"), QRect(0, 0, 405, 22));
    Panel_impressao->setAccessibleName(Label19->text());

    auto option = [this](const char* name, const char* labelName, const QString& text, int y, QLabel** labelOut) {
        auto* r = named(new QRadioButton(Panel_impressao), name, text);
        r->setGeometry(8, y, 20, 20);
        r->setAutoExclusive(false); // both can be off, as after loading a list
        auto* l = named(new QLabel(text, Panel_impressao), labelName, text);
        l->setGeometry(30, y + 1, 300, 18);
        l->setBuddy(r);
        *labelOut = l;
        return r;
    };
    RDB_1 = option("RDB_1", "Label32", QStringLiteral("Imprimir Bloco de Bilhetes"), 28, &Label32);
    RDB_2 = option("RDB_2", "Label30", QStringLiteral("Imprimir só a Lista de Repetidos"), 52, &Label30);
    RDB_1->setChecked(true);
    RDB_2->setEnabled(false);
    Label30->setEnabled(false);

    Label23 = named(caption(Panel_impressao, QStringLiteral("Do Bilhete:"), QRect(8, 88, 72, 16)), "Label23");
    ED_INI = named(new QLineEdit(QStringLiteral("1"), Panel_impressao), "ED_INI", QStringLiteral("Do Bilhete"));
    ED_INI->setGeometry(80, 84, 70, 24);
    Label24 = named(caption(Panel_impressao, QStringLiteral("ATÉ"), QRect(158, 88, 30, 16)), "Label24");
    ED_FIM = named(new QLineEdit(QStringLiteral("50"), Panel_impressao), "ED_FIM", QStringLiteral("Até o Bilhete"));
    ED_FIM->setGeometry(190, 84, 70, 24);
    for (QLineEdit* e : {ED_INI, ED_FIM})
        e->setValidator(digitsOnly(e));
    BitBtn1 = button(Panel_impressao, "BitBtn1", QStringLiteral("Imprimir"), QRect(280, 80, 115, 32));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));

    Gauge1 = named(new QProgressBar(Panel_impressao), "Gauge1", QStringLiteral("Preparando lista pra impressão"));
    Gauge1->setGeometry(8, 116, 262, 16);
    Gauge1->hide();
    LBL_PROGRESSO_LISTA = named(caption(Panel_impressao, QStringLiteral("PREPARANDO LISTA                   PRA IMPRESSÃ0"),
                                        QRect(8, 134, 262, 16), "font: bold 8pt 'Arial'; color: #a00000;"),
                                "LBL_PROGRESSO_LISTA");
    LBL_PROGRESSO_LISTA->hide();
    BTN_PREPARAR = button(Panel_impressao, "BTN_PREPARAR", QStringLiteral("Preparar Impressão"), QRect(280, 137, 115, 30));
    BTN_PREPARAR->hide();
    Label33 = named(caption(Panel_impressao, QStringLiteral("F5 - Transfere Rifas para Impressão em Outro Computador"),
                            QRect(8, 154, 270, 16), "font: 7pt 'Arial'; color: #1e3c78;"),
                    "Label33");
}

void TForm_rifa::buildListPanel()
{
    Panel_repetir = named(new QFrame(this), "Panel_repetir");
    Panel_repetir->setGeometry(570, 160, 405, 251);
    Panel_repetir->setFrameShape(QFrame::Box);
    Panel_repetir->hide();
    Label27 = named(caption(Panel_repetir, QStringLiteral("INFORME OS NUMEROS  QUE DESEJAR REPETIR:"), QRect(8, 8, 310, 16)),
                    "Label27");
    Panel_repetir->setAccessibleName(Label27->text().simplified());
    Ed_pedra_inc = named(new QLineEdit(Panel_repetir), "Ed_pedra_inc", QStringLiteral("Número a incluir"));
    Ed_pedra_inc->setGeometry(327, 5, 70, 26);
    Ed_pedra_inc2 = named(new QLineEdit(Panel_repetir), "Ed_pedra_inc2", QStringLiteral("2º Número a incluir"));
    Ed_pedra_inc2->setGeometry(327, 40, 70, 26);
    for (QLineEdit* e : {Ed_pedra_inc, Ed_pedra_inc2})
        e->setValidator(digitsOnly(e));
    BTN_INCLURPEDRA = button(Panel_repetir, "BTN_INCLURPEDRA", QStringLiteral("INCLUIR"), QRect(330, 72, 66, 28));

    ListBox1 = named(new QListWidget(Panel_repetir), "ListBox1", QStringLiteral("Números a repetir"));
    ListBox1->setGeometry(8, 30, 200, 180);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    QAction* excluir = PopupMenu1->addAction(QStringLiteral("Excluir Número"));
    excluir->setObjectName(QStringLiteral("ExcluirNmero1"));
    connect(excluir, &QAction::triggered, this, &TForm_rifa::ExcluirNmero1Click);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });
    ListBox1->installEventFilter(this);
    Label11 = named(caption(Panel_repetir, QStringLiteral("Botão Direito na Lista [Opções]"), QRect(8, 212, 200, 14),
                            "font: 7pt 'Arial'; color: #505050;"),
                    "Label11");

    Button3 = button(Panel_repetir, "Button3", QStringLiteral("Usar uma Lista Gravada"), QRect(214, 112, 183, 28));
    Button4 = button(Panel_repetir, "Button4", QStringLiteral("Gravar Lista"), QRect(214, 144, 183, 28));
    Button1 = button(Panel_repetir, "Button1", QStringLiteral("Limpar Lista"), QRect(214, 176, 183, 28));

    caption(Panel_repetir, QStringLiteral("TOTAL:"), QRect(8, 229, 44, 16));
    LBL_TOTAL_REP = named(caption(Panel_repetir, QStringLiteral("00"), QRect(54, 227, 50, 20), "font: bold 10pt 'Arial'; color: #a00000;"),
                          "LBL_TOTAL_REP");
    widgets::speakValue(LBL_TOTAL_REP, QStringLiteral("Total de bilhetes repetidos"));
    caption(Panel_repetir, QStringLiteral("Bilhetes Repetidos"), QRect(106, 229, 150, 16));
}

void TForm_rifa::buildBasePanel()
{
    Panel_criarbanco = named(new QFrame(this), "Panel_criarbanco");
    Panel_criarbanco->setGeometry(93, 247, 400, 204);
    Panel_criarbanco->setFrameShape(QFrame::Box);
    Panel_criarbanco->setAutoFillBackground(true);
    Panel_criarbanco->hide();
    Label18 = strip(Panel_criarbanco, "Label18", QStringLiteral("RECRIANDO BASE DE DADOS DA RIFA"), QRect(0, 0, 400, 24));
    Panel_criarbanco->setAccessibleName(Label18->text());
    Image3 = named(new QToolButton(Panel_criarbanco), "Image3", QStringLiteral("Fechar"));
    widgets::pressOnEnter(Image3);
    Image3->setGeometry(376, 2, 20, 20);
    Image3->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Image3->setToolTip(QStringLiteral("Fechar"));
    caption(Panel_criarbanco, QStringLiteral("TOTAL A CRIAR:"), QRect(10, 38, 108, 16));
    ComboBox3 = named(new QComboBox(Panel_criarbanco), "ComboBox3", QStringLiteral("TOTAL A CRIAR"));
    ComboBox3->setGeometry(120, 34, 170, 24);
    ComboBox3->addItems(blockItems());
    ComboBox3->setCurrentIndex(-1);
    Gauge2 = named(new QProgressBar(Panel_criarbanco), "Gauge2", QStringLiteral("Criação do Banco de Números de Rifas"));
    Gauge2->setGeometry(10, 66, 380, 18);
    Gauge2->setValue(0);
    ED_QT = named(new widgets::ReadOnlyField(Panel_criarbanco), "ED_QT");
    ED_QT->setCaption(QStringLiteral("Contador"));
    ED_QT->setText(QStringLiteral("0"));
    ED_QT->setGeometry(10, 92, 100, 24);
    Button5 = button(Panel_criarbanco, "Button5", QStringLiteral("RECRIAR"), QRect(290, 90, 100, 28));
    Label26 = named(caption(Panel_criarbanco,
                            QStringLiteral("Todo o Banco de Números de Rifas será apagado e será Gerado Novo Banco."),
                            QRect(10, 124, 380, 36), "font: 8pt 'Arial'; color: #a00000;"),
                    "Label26");
    Label26->setWordWrap(true);
    BitBtn2 = button(Panel_criarbanco, "BitBtn2", QStringLiteral("Ver o que falta"), QRect(10, 168, 130, 28));
}

void TForm_rifa::connectAll()
{
    m_links = {DataLink::bind(DBEdit1, Tab_cadrifa, QStringLiteral("Nome_rifa")),
               DataLink::bind(DBRichEdit1, Tab_cadrifa, QStringLiteral("Texto_rifa")),
               DataLink::bind(DBEdit3, Tab_cadrifa, QStringLiteral("Valor_rifa")),
               DataLink::bind(DBEdit4, Tab_cadrifa, QStringLiteral("Data_rifa")),
               DataLink::bind(DBC_TIPO, Tab_cadrifa, QStringLiteral("Tipo")),
               DataLink::bind(DBEdit2, Tab_cadrifa, QStringLiteral("Imagem_rifa"))};
    // The preview's text mirrors the editor's field without writing it back.
    const auto mirror = [this] {
        const QString html = Tab_cadrifa->isActive() ? Tab_cadrifa->text(QStringLiteral("Texto_rifa")) : QString();
        DBRichEdit2->setHtml(html);
    };
    connect(Tab_cadrifa, &Dataset::recordChanged, this, mirror);
    connect(Tab_cadrifa, &Dataset::fieldChanged, this, [mirror](const QString& f) {
        if (f.compare(QLatin1String("Texto_rifa"), Qt::CaseInsensitive) == 0)
            mirror();
    });
    connect(Tab_cadrifa, &Dataset::afterScroll, this, &TForm_rifa::Tab_cadrifaAfterScroll);
    connect(Tab_cadrifa, &Dataset::afterEdit, this, [this] { AtivaBotao(Editing); });
    connect(Tab_cadrifa, &Dataset::afterInsert, this, [this] { AtivaBotao(Editing); });
    connect(Tab_cadrifa, &Dataset::afterPost, this, [this] { AtivaBotao(Browsing); });

    connect(btn_novo, &QPushButton::clicked, this, &TForm_rifa::btn_novoClick);
    connect(btn_gravar, &QPushButton::clicked, this, &TForm_rifa::btn_gravarClick);
    connect(btn_exc, &QPushButton::clicked, this, &TForm_rifa::btn_excClick);
    connect(btn_loc, &QPushButton::clicked, this, &TForm_rifa::btn_locClick);
    connect(Image2, &QToolButton::clicked, this, &TForm_rifa::Image2Click);
    connect(img_fundobasica, &ImageButton::clicked, this, &TForm_rifa::Image2Click);
    connect(CMB_IMAGEM, &QComboBox::activated, this, &TForm_rifa::CMB_IMAGEMSelect);
    connect(DBC_TIPO, &QComboBox::activated, this, &TForm_rifa::DBC_TIPOChange);
    connect(cmb_fonte, &QComboBox::activated, this, &TForm_rifa::cmb_fonteSelect);
    connect(cmb_tam, &QComboBox::activated, this, &TForm_rifa::cmb_tamSelect);
    connect(ColorBox1, &QComboBox::activated, this, &TForm_rifa::ColorBox1Select);
    connect(img_negrito_acende, &ImageButton::clicked, this, &TForm_rifa::img_negrito_acendeClick);
    connect(img_sublinhado_amarelo, &ImageButton::clicked, this, &TForm_rifa::img_sublinhado_amareloClick);
    // The lit twins show while the mouse passes over their plain pictures; a click on the
    // plain picture acts as the lit one, and Ctrl+N / Ctrl+S in the editor do the same.
    for (auto [plain, lit] : {std::pair{Img_negrito, img_negrito_acende}, std::pair{img_sublinhado, img_sublinhado_amarelo}}) {
        connect(plain, &ImageButton::mouseMoved, lit, [lit] { lit->show(); lit->raise(); });
        connect(plain, &ImageButton::clicked, lit, [lit] { emit lit->clicked(); });
    }
    auto* bold = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), DBRichEdit1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(bold, &QShortcut::activated, this, &TForm_rifa::img_negrito_acendeClick);
    auto* underline = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), DBRichEdit1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(underline, &QShortcut::activated, this, &TForm_rifa::img_sublinhado_amareloClick);
    connect(Button6, &QPushButton::clicked, this, &TForm_rifa::Button6Click);

    connect(ComboBox1, &QComboBox::activated, this, &TForm_rifa::ComboBox1Select);
    connect(ComboBox2, &QComboBox::activated, this, &TForm_rifa::ComboBox2Select);
    // The operator's choice arrives as a toggle, however it was made (click, Space, an assistive
    // tool); the program sets these options itself only through setOption, which stays quiet.
    // Choosing the chosen option keeps it chosen, as a radio button does.
    for (auto [option, handler] : {std::pair{RDB_1, &TForm_rifa::RDB_1Click}, std::pair{RDB_2, &TForm_rifa::RDB_2Click}}) {
        connect(option, &QRadioButton::toggled, this, [this, option, handler](bool on) {
            if (!on)
                setOption(option, true);
            (this->*handler)();
        });
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_rifa::BitBtn1Click);
    connect(BTN_PREPARAR, &QPushButton::clicked, this, &TForm_rifa::BTN_PREPARARClick);

    connect(BTN_INCLURPEDRA, &QPushButton::clicked, this, &TForm_rifa::BTN_INCLURPEDRAClick);
    connect(Button1, &QPushButton::clicked, this, &TForm_rifa::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm_rifa::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm_rifa::Button4Click);

    connect(Button5, &QPushButton::clicked, this, &TForm_rifa::Button5Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_rifa::BitBtn2Click);
    connect(Image3, &QToolButton::clicked, this, &TForm_rifa::Image3Click);
}

// ---------------------------------------------------------------------------- opening, keys

void TForm_rifa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const bool first = !m_shown;
    runOnFirstShow(m_shown, [this] { FormShow(); });
    if (first)
        FormActivate();
}

void TForm_rifa::FormShow()
{
    Tab_cadrifa->open();
    Tab_cadrifaAfterScroll();
    raffleState().ListaPreparada = false;
    cmb_fonte->clear();
    cmb_fonte->addItems(QFontDatabase::families());
    cmb_fonte->setCurrentIndex(cmb_fonte->findText(QStringLiteral("Courier New")));
    ComboBox1->clear();
    ComboBox1->addItems(blockItems());
    ComboBox1->setCurrentIndex(-1);
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

void TForm_rifa::FormActivate()
{
    // The opener set the hourglass.
    if (services().cursor)
        services().cursor->setBusy(false);
}

bool TForm_rifa::FormKeyDown(int key)
{
    if (key == Qt::Key_F10) {
        Panel_criarbanco->move(93, 247);
        Panel_criarbanco->show();
        Panel_criarbanco->raise();
        ComboBox3->setFocus();
        return true;
    }
    if (key == Qt::Key_F5 && !m_options.recordsLocked) {
        showNotice(boxNotice(TitleOrbalume5Caps, PackageNotice, MsgIcon::Information));
        const QString package = QStringLiteral("TForm_ModuloImpressao");
        if (app::isWindowRegistered(package)) {
            if (app::TForm1* main = app::Form1()) {
                main->launch(package);
            } else {
                QPointer<QWidget> w = app::createWindow(package, this);
                if (auto* dlg = qobject_cast<QDialog*>(w.data()))
                    dlg->exec();
                delete w.data();
            }
        }
        return true;
    }
    return false;
}

void TForm_rifa::keyPressEvent(QKeyEvent* e)
{
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->ignore(); // the window has no cancel button: Escape does not close it
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm_rifa::mouseMoveEvent(QMouseEvent* e)
{
    // Over the window's background the lit bold and underline twins go out.
    img_negrito_acende->hide();
    img_sublinhado_amarelo->hide();
    QDialog::mouseMoveEvent(e);
}

bool TForm_rifa::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && o == Shape6) {
        img_negrito_acende->hide();
        img_sublinhado_amarelo->hide();
    }
    if (o == ListBox1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        ExcluirNmero1Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------------------- the record

void TForm_rifa::AtivaBotao(const QString& estado)
{
    const bool editing = estado == Editing;
    btn_gravar->setEnabled(editing);
    btn_exc->setEnabled(!editing);
    btn_loc->setEnabled(!editing);
    btn_novo->setText(editing ? QStringLiteral("Cancelar") : QStringLiteral("Novo"));
    btn_novo->setAccessibleName(btn_novo->text());
}

void TForm_rifa::entrarEdicao()
{
    if (!Tab_cadrifa->isActive())
        Tab_cadrifa->open();
    if (!Tab_cadrifa->isEditing())
        Tab_cadrifa->edit();
    btn_gravar->setEnabled(true);
}

void TForm_rifa::btn_novoClick()
{
    if (m_options.recordsLocked) {
        showNotice(boxNotice(TitleOrbalume5Caps,
                             QStringLiteral("Você está usando um Módulo Compacto de Impressão. Não é permitido Criar Novas Rifas"),
                             MsgIcon::Warning));
        return;
    }
    try {
        if (btn_novo->text() == QLatin1String("Novo")) {
            Tab_cadrifa->insert();
            btn_novo->setText(QStringLiteral("Cancelar"));
            DBC_TIPO->setCurrentIndex(0);
            CMB_IMAGEM->setCurrentIndex(0);
            for (QLabel* l : {static_cast<QLabel*>(img_fundobasica), img_fundoSemCanhoto, img_fundoTotal})
                l->clear();
            m_picture = QImage();
            m_pictureMode = -1;
            DBEdit1->setFocus();
            return;
        }
        btn_novo->setText(QStringLiteral("Novo"));
        AtivaBotao(Browsing);
        const bool wasInsert = Tab_cadrifa->state() == Dataset::Insert;
        Tab_cadrifa->cancel();
        if (wasInsert) {
            Tab_cadrifaAfterScroll(); // cancelling an insert moves to another raffle
        } else {
            const int mode = Tab_cadrifa->isNull(QStringLiteral("Imagem_tipo")) ? -1 : Tab_cadrifa->integer(QStringLiteral("Imagem_tipo"));
            CMB_IMAGEM->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
            Ativa_image(mode);
        }
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void TForm_rifa::btn_gravarClick()
{
    if (DBC_TIPO->currentIndex() < 0) {
        showNotice(boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe o TIPO"), MsgIcon::Warning));
        return;
    }
    // The module saves without a picture mode (stored as -1).
    if (CMB_IMAGEM->currentIndex() < 0 && !m_options.isModule()) {
        showNotice(boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe a posição da Imagem"), MsgIcon::Warning));
        return;
    }
    try {
        entrarEdicao();
        Tab_cadrifa->setValue(QStringLiteral("Imagem_tipo"), CMB_IMAGEM->currentIndex());
        Tab_cadrifa->setValue(QStringLiteral("Tipo"), DBC_TIPO->currentText());
        if (m_options.isModule() && DBEdit2->text().isEmpty()) {
            img_fundobasica->clear(); // no default picture in a package
            m_picture = QImage();
            m_pictureMode = -1;
        } else if (DBEdit2->text().isEmpty() && CMB_IMAGEM->currentIndex() == 0) {
            // An empty path shows the default picture in the basic preview.
            m_picture = report::readPicture(picturePathFor(QString()));
            m_pictureMode = m_picture.isNull() ? -1 : 0;
            img_fundobasica->setPixmap(QPixmap::fromImage(m_picture));
        }
        Tab_cadrifa->post();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
        return;
    }
    mostrarPreco();
    AtivaBotao(Browsing);
    showNotice(plainNotice(QStringLiteral("Dados da Rifa gravados com Sucesso!")));
}

void TForm_rifa::btn_excClick()
{
    if (m_options.recordsLocked) {
        showNotice(plainNotice(QStringLiteral("Não permitido usando o Módulo de Impressão!")));
        return;
    }
    if (!Tab_cadrifa->isActive() || Tab_cadrifa->isEmpty())
        return;
    const Notice ask = question(QStringLiteral("Exclusão de Rifa"), QStringLiteral("Deseja Excluir esse Cadastro de Rifa?"),
                                MsgIcon::Question);
    if (showNotice(ask) != Yes) {
        showNotice(plainNotice(QStringLiteral("Processo Cancelado!")));
        return;
    }
    try {
        Tab_cadrifa->remove();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
        return;
    }
    showNotice(plainNotice(QStringLiteral("Rifa Excluída com Sucesso!")));
    Tab_cadrifaAfterScroll();
}

void TForm_rifa::btn_locClick()
{
    bool ok = false;
    const QString text = services().dialogs->input(QStringLiteral("Informe Parte do Nome da Rifa a Localizar"),
                                                   QStringLiteral("Localizar"), QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    try {
        const std::optional<qint64> codigo = findRaffle(db(), text);
        if (!codigo || !Tab_cadrifa->locate(QStringLiteral("Codigo"), *codigo))
            showNotice(plainNotice(QStringLiteral("Rifa não localizada!")));
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void TForm_rifa::Image2Click()
{
    // Every picture type this platform reads; JPEG is the one the tips ask for.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString file = services().dialogs->chooseOpenFile(
        QStringLiteral("Abrir Imagem"), dialogFolder(QFileInfo(DBEdit2->text()).absolutePath()),
        QStringLiteral("Imagens (%1);;JPEG (*.jpg *.jpeg)").arg(patterns.join(QLatin1Char(' '))));
    if (!file.isEmpty())
        OpenPicCanClose(file);
}

void TForm_rifa::OpenPicCanClose(const QString& file)
{
    try {
        entrarEdicao();
        if (!QFileInfo(file).isFile())
            return;
        const QString chosen = QFileInfo(file).absoluteFilePath();
        Tab_cadrifa->setValue(QStringLiteral("Imagem_rifa"),
                              m_options.isModule() ? printmodule::storedPictureName(m_options.packageFolder, chosen) : chosen);
        AtivaBotao(Editing);
        CMB_IMAGEMSelect();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void TForm_rifa::CMB_IMAGEMSelect()
{
    const int mode = CMB_IMAGEM->currentIndex();
    Ativa_image(mode);
    if (mode == 1)
        showNotice(plainNotice(Mode1Notice));
    else if (mode == 2)
        showNotice(plainNotice(Mode2Notice));
    try {
        entrarEdicao();
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
    AtivaBotao(Editing);
}

void TForm_rifa::Ativa_image(int mode)
{
    for (QLabel* l : {static_cast<QLabel*>(img_fundobasica), img_fundoSemCanhoto, img_fundoTotal})
        l->clear();
    m_picture = QImage();
    m_pictureMode = -1;
    if (mode < 0 || mode > 2)
        return;
    // The raffle's own picture, else the default one, else none: never what was shown before.
    m_picture = report::readPicture(pictureFile(DBEdit2->text()));
    m_pictureMode = m_picture.isNull() ? -1 : mode;
    const QPixmap pm = QPixmap::fromImage(m_picture);
    switch (mode) {
    case 0:
        img_fundoSemCanhoto->hide();
        img_fundoTotal->hide();
        img_fundobasica->move(img_fundobasica->x(), 40);
        img_fundobasica->show();
        MostrarCamposNoForm(true, true);
        img_fundobasica->setPixmap(pm);
        break;
    case 1:
        img_fundoTotal->hide();
        img_fundoSemCanhoto->move(142, 6);
        img_fundoSemCanhoto->show();
        img_fundobasica->hide();
        MostrarCamposNoForm(true, false);
        img_fundoSemCanhoto->setPixmap(pm);
        break;
    case 2:
        img_fundoTotal->move(3, 7);
        img_fundoTotal->show();
        img_fundoSemCanhoto->hide();
        img_fundobasica->hide();
        MostrarCamposNoForm(false, false);
        img_fundoTotal->setPixmap(pm);
        break;
    }
}

void TForm_rifa::MostrarCamposNoForm(bool canhoto, bool texto)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_NOME_CANH, LBL_FONE_CANH, Shp_linha1, Shp_linha2, Shp_linha3,
                                                      Shp_linha4, Shp_linha5})
        w->setVisible(canhoto);
    Panel_data_valor->setVisible(texto);
    DBRichEdit2->setVisible(texto);
    if (DBEdit3->text().isEmpty() && DBEdit4->text().isEmpty())
        Panel_data_valor->hide();
}

void TForm_rifa::Ativa_tipo(int typeIndex)
{
    const bool two = typeIndex != 0;
    img_fundobasica->move(img_fundobasica->x(), two ? 43 : 40);
    LBL_NUMCAB2->setVisible(two);
    LBL_NUMCANH2->setVisible(two);
    LBL_NUMCAB1->show();
    LBL_NUMCANH1->show();
}

void TForm_rifa::mostrarPreco()
{
    const QString valor = Tab_cadrifa->isActive() ? Tab_cadrifa->text(QStringLiteral("Valor_rifa")) : QString();
    const QString data = Tab_cadrifa->isActive() ? Tab_cadrifa->text(QStringLiteral("Data_rifa")) : QString();
    if (!priceShown(valor, data)) {
        Panel_data_valor->hide();
        return;
    }
    Panel_data_valor->show();
    LBL_DATA->setText(data);
    LBL_VALOR_RIFA->setText(valor);
}

void TForm_rifa::Tab_cadrifaAfterScroll()
{
    // The controls show the new raffle before the handler reads them.
    for (DataLink* link : m_links)
        link->refresh();
    raffleState().ListaPreparada = false;
    Ativa_tipo(DBC_TIPO->currentIndex());
    MostrarCamposNum();
    const bool active = Tab_cadrifa->isActive() && !Tab_cadrifa->isEmpty();
    const QString path = active ? Tab_cadrifa->text(QStringLiteral("Imagem_rifa")) : QString();
    const int mode = active && !Tab_cadrifa->isNull(QStringLiteral("Imagem_tipo"))
        ? Tab_cadrifa->integer(QStringLiteral("Imagem_tipo")) : -1;
    // Every raffle shows its own picture and price: a missing picture no longer leaves the
    // previous raffle's on the screen (and on its tickets).
    CMB_IMAGEM->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : -1);
    Ativa_image(mode);
    mostrarPreco();
    if (m_options.isModule()) {
        // A picture that stayed on the computer that wrote the package has to be put back.
        if (!path.trimmed().isEmpty() && pictureFile(path).isEmpty())
            showNotice(mode == 0 ? plainNotice(missingPictureNotice(path).text
                                               + QStringLiteral(". Você está usando um Módulo Compacto, portanto as imagens usadas "
                                                                "na Rifa deverão ser Recolocadas, e elas estão no Meio de "
                                                                "Armazenamento que você Gravou os dados desse Módulo de Impressão!"))
                                 : missingPictureNotice(path));
        return;
    }
    if (pictureMissing(path))
        showNotice(missingPictureNotice(path));
}

void TForm_rifa::DBC_TIPOChange()
{
    Ativa_tipo(DBC_TIPO->currentIndex());
    MostrarCamposNum();
    if (tipoAtual() == TicketType::Two)
        showNotice(boxNotice(TitleOrbalume5, TwoNumbersNotice, MsgIcon::Warning));
}

void TForm_rifa::cmb_fonteSelect()
{
    entrarEdicao();
    QTextCharFormat f;
    f.setFontFamilies({cmb_fonte->currentText()});
    DBRichEdit1->mergeCurrentCharFormat(f);
}

void TForm_rifa::cmb_tamSelect()
{
    entrarEdicao();
    QTextCharFormat f;
    f.setFontPointSize(cmb_tam->currentText().toDouble());
    DBRichEdit1->mergeCurrentCharFormat(f);
}

void TForm_rifa::ColorBox1Select()
{
    QColor cor = ColorBox1->currentData().value<QColor>();
    if (!ColorBox1->currentData().isValid()) {
        cor = QColorDialog::getColor(DBRichEdit1->textColor(), this, QStringLiteral("Cor do texto"));
        if (!cor.isValid())
            return;
    }
    entrarEdicao();
    QTextCharFormat f;
    f.setForeground(cor);
    DBRichEdit1->mergeCurrentCharFormat(f);
}

void TForm_rifa::img_negrito_acendeClick()
{
    entrarEdicao();
    const bool bold = selectionHas(DBRichEdit1, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    DBRichEdit1->mergeCurrentCharFormat(f);
}

void TForm_rifa::img_sublinhado_amareloClick()
{
    entrarEdicao();
    const bool on = selectionHas(DBRichEdit1, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    DBRichEdit1->mergeCurrentCharFormat(f);
}

void TForm_rifa::setPreviewStretch(bool stretched)
{
    m_stretched = stretched;
    for (QLabel* l : {img_fundoSemCanhoto, img_fundoTotal})
        l->setScaledContents(stretched);
}

void TForm_rifa::UsarImagememModoNormal1Click() { setPreviewStretch(false); }
void TForm_rifa::UsarImagememModoExtendido1Click() { setPreviewStretch(true); }

void TForm_rifa::Button6Click()
{
    showNotice(boxNotice(TitleOrbalume5, Tips, MsgIcon::Information));
}

// ---------------------------------------------------------------------------- the base

TicketType TForm_rifa::tipoAtual() const
{
    return ticketTypeAt(DBC_TIPO->currentIndex());
}

void TForm_rifa::Total_bilhetes()
{
    if (const std::optional<int> count = ticketCount(ComboBox1->currentIndex(), tipoAtual()))
        LBL_TOTAL_BIL->setText(QString::number(*count));
    raffleState().LimiteBloco = LBL_TOTAL_BIL->text().toInt();
}

void TForm_rifa::Button5Click()
{
    if (m_busy)
        return;
    m_busy = true;
    {
        // RECRIAR keeps the focus, disabled, for the run.
        const widgets::FocusHold hold(this);
        Button5->setEnabled(false);
    }
    RebuildResult r;
    {
        WaitCursor wait;
        const auto progress = [this](const RebuildProgress& p) {
            Gauge2->setMaximum(qMax(1, p.total));
            Gauge2->setValue(p.done);
            if (p.phase == RebuildProgress::Partners)
                ED_QT->setText(QString::number(p.done + p.total));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        r = TicketBase(db()).rebuild(ComboBox3->currentIndex(), *services().random, progress);
    }
    Button5->setEnabled(true);
    m_busy = false;
    widgets::returnFocus(Button5);
    showNotices(r.notices);
    if (r.changed)
        widgets::announce(Button5, ED_QT->spokenValue());
}

bool TForm_rifa::focusNextPrevChild(bool next)
{
    if (widgets::FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void TForm_rifa::BitBtn2Click()
{
    try {
        if (!db().tableExists(app::tables::rifaEdy())) {
            showNotice(plainNotice(QStringLiteral("Não há a tabela de números antigos (Rifa_edy) nesta pasta: não há o que "
                                                  "verificar.")));
            return;
        }
        showNotices(TicketBase(db()).checkMissing());
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void TForm_rifa::Image3Click()
{
    Panel_criarbanco->hide();
}

// ---------------------------------------------------------------------------- the list

void TForm_rifa::MostrarCamposNum()
{
    switch (tipoAtual()) {
    case TicketType::One:
        Ed_pedra_inc2->hide();
        BTN_INCLURPEDRA->move(330, 37);
        break;
    case TicketType::Two:
        Ed_pedra_inc->move(327, 5);
        Ed_pedra_inc2->move(327, 40);
        Ed_pedra_inc2->show();
        BTN_INCLURPEDRA->move(330, 72);
        break;
    case TicketType::None:
        break;
    }
    Total_bilhetes();
}

void TForm_rifa::refillListBox()
{
    ListBox1->clear();
    ListBox1->addItems(m_list.entries);
}

void TForm_rifa::listaAlterada()
{
    // Any change of the list makes Rifa_rep stale.
    raffleState().ListaPreparada = false;
    LBL_TOTAL_REP->setText(QString::number(m_list.count()));
    if (RDB_2->isChecked()) {
        BTN_PREPARAR->move(280, 137);
        BTN_PREPARAR->show();
    }
}

void TForm_rifa::checkRdb1()
{
    const bool was = RDB_1->isChecked();
    setOption(RDB_1, true);
    setOption(RDB_2, false);
    if (!was)
        RDB_1Click();
}

void TForm_rifa::BTN_INCLURPEDRAClick()
{
    // With no type chosen the panel decides: a visible second edit asks for two numbers.
    TicketType type = tipoAtual();
    if (type == TicketType::None)
        type = Ed_pedra_inc2->isVisibleTo(Panel_repetir) ? TicketType::Two : TicketType::One;
    const EntryResult r = NumberList::makeEntry(type, ComboBox1->currentIndex(), Ed_pedra_inc->text(), Ed_pedra_inc2->text());
    if (r.refusal) {
        showNotice(*r.refusal);
        if (r.focus == EntryResult::Focus::First)
            Ed_pedra_inc->setFocus();
        else if (r.focus == EntryResult::Focus::Second)
            Ed_pedra_inc2->setFocus();
        return;
    }
    m_list.entries << *r.entry;
    ListBox1->addItem(*r.entry);
    Ed_pedra_inc->clear();
    if (Ed_pedra_inc2->isVisibleTo(Panel_repetir))
        Ed_pedra_inc2->clear();
    Ed_pedra_inc->setFocus();
    listaAlterada();
    checkRdb1();
    Total_bilhetes();
}

void TForm_rifa::ExcluirNmero1Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected())
        return;
    m_list.entries.removeAt(row);
    delete ListBox1->takeItem(row);
    listaAlterada();
}

void TForm_rifa::Button1Click()
{
    if (showNotice(question(TitleOrbalume50, QStringLiteral("Deseja Limpa esta Lista?"), MsgIcon::Question)) != Yes)
        return;
    m_list.entries.clear();
    ListBox1->clear();
    listaAlterada();
}

void TForm_rifa::Button4Click()
{
    if (m_list.isEmpty()) {
        showNotice(NumberList::emptyListNotice());
        return;
    }
    const QString folder = dialogFolder(QDir(app::programFolder()).filePath(QStringLiteral("Rifa")));
    const QString start = raffleState().UltimaLista.isEmpty()
        ? folder : QDir(folder).filePath(QFileInfo(raffleState().UltimaLista).fileName());
    const QString chosen = services().dialogs->chooseSaveFile(QStringLiteral("Gravar Lista"), start,
                                                              QStringLiteral("Arquivo de Rifa (*.Rif)"));
    if (chosen.isEmpty())
        return;
    ListBox1->setCurrentRow(0);
    showNotices(m_list.save(chosen, askThroughDialogs()).notices);
}

void TForm_rifa::Button3Click()
{
    const QString file = services().dialogs->chooseOpenFile(QStringLiteral("Usar uma Lista Gravada"),
                                                            dialogFolder(QDir(app::programFolder()).filePath(QStringLiteral("Rifa"))),
                                                            QStringLiteral("Arquivos Rifas (*.Rif)"));
    if (file.isEmpty())
        return;
    const ListFileResult r = m_list.load(file, tipoAtual());
    if (r.done) {
        refillListBox();
        if (!m_list.isEmpty()) {
            raffleState().UltimaLista = file;
            ListBox1->setCurrentRow(0);
        }
    }
    showNotices(r.notices);
    if (!r.done)
        return;
    LBL_TOTAL_REP->setText(QString::number(m_list.count()));
    raffleState().ListaPreparada = false;
    setOption(RDB_2, false);
    setOption(RDB_1, false);
    Total_bilhetes();
}

bool TForm_rifa::prepara_repetidos(bool setRangeEnd)
{
    if (m_busy)
        return false;
    m_busy = true;
    Gauge1->setValue(0);
    Gauge1->show();
    const bool fill = RDB_2->isChecked();
    PreparationResult r;
    {
        WaitCursor wait;
        r = m_list.prepare(db(), ComboBox1->currentIndex(), fill, [this](int done, int total) {
            Gauge1->setMaximum(qMax(1, total));
            Gauge1->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    m_busy = false;
    if (r.completed && fill) {
        LBL_PROGRESSO_LISTA->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Gauge1->hide();
    LBL_PROGRESSO_LISTA->hide();
    showNotices(r.notices);
    if (!r.completed)
        return false;
    raffleState().ListaPreparada = true;
    BTN_PREPARAR->hide();
    if (setRangeEnd)
        ED_FIM->setText(QString::number(r.rows));
    return true;
}

void TForm_rifa::BTN_PREPARARClick()
{
    if (!RDB_1->isChecked() && !RDB_2->isChecked()) {
        showNotice(boxNotice(TitleOrbalume5,
                             QStringLiteral("Favor, escolha se deseja imprimir o Bloco Todo ou A Lista de Repetidos..."),
                             MsgIcon::Error));
        return;
    }
    if (m_list.isEmpty()) {
        showNotice(boxNotice(QString(),
                             QStringLiteral("A lista de Bilhetes Extras(Repetidos), está VAZIA. Favor, abra uma Lista Gravada "
                                            "ou Inclua novos Números de Bilhetes "),
                             MsgIcon::Information));
        return;
    }
    ListBox1->setCurrentRow(0);
    if (const auto mismatch = m_list.formatMismatch(tipoAtual(), MsgIcon::Error)) {
        showNotice(*mismatch);
        return;
    }
    if (prepara_repetidos(true))
        showNotice(boxNotice(TitleOrbalume5,
                             QStringLiteral("OK, lista de Bilhetes Extras(Repetidos) prontos pra Imprimir. Pode informar agora "
                                            "o Intervalo a Imprimir e click no botão IMPRIMIR"),
                             MsgIcon::Information));
}

// ---------------------------------------------------------------------------- printing

void TForm_rifa::ComboBox1Select()
{
    Total_bilhetes();
    raffleState().ListaPreparada = false;
    checkRdb1();
}

void TForm_rifa::ComboBox2Select()
{
    MostrarCamposNum();
    if (ComboBox2->currentIndex() == 1) {
        Panel_repetir->move(570, 160);
        Panel_repetir->show();
        Panel_impressao->move(570, 413);
        checkRdb1();
        RDB_2->setEnabled(true);
        Label30->setEnabled(true);
    } else {
        Panel_repetir->hide();
        Panel_impressao->move(570, 162);
        RDB_2->setEnabled(false);
        setOption(RDB_2, false);
        Label30->setEnabled(false);
    }
}

void TForm_rifa::setOption(QRadioButton* option, bool on)
{
    const QSignalBlocker quiet(option);
    option->setChecked(on);
}

void TForm_rifa::RDB_1Click()
{
    setOption(RDB_2, false);
    ED_FIM->setText(QStringLiteral("50"));
    BTN_PREPARAR->hide();
}

void TForm_rifa::RDB_2Click()
{
    setOption(RDB_1, false);
    if (!raffleState().ListaPreparada) {
        BTN_PREPARAR->move(280, 137);
        BTN_PREPARAR->show();
    } else {
        BTN_PREPARAR->hide();
    }
}

TicketLook TForm_rifa::ticketLook() const
{
    TicketLook look;
    look.html = Tab_cadrifa->isActive() && !Tab_cadrifa->isEmpty() ? Tab_cadrifa->text(QStringLiteral("Texto_rifa")) : QString();
    look.pictureMode = m_pictureMode;
    look.picture = m_picture;
    look.bodyStretched = look.fullStretched = m_stretched;
    look.priceShown = Panel_data_valor->isVisibleTo(Panel_rifa);
    look.price = LBL_VALOR_RIFA->text();
    return look;
}

void TForm_rifa::BitBtn1Click()
{
    if (m_busy)
        return;
    PrintForm form;
    form.editing = btn_gravar->isEnabled();
    form.block = ComboBox1->currentIndex();
    form.mode = ComboBox2->currentIndex();
    form.listPanelVisible = Panel_repetir->isVisibleTo(this);
    form.blockOption = RDB_1->isChecked();
    form.listOption = RDB_2->isChecked();
    form.start = ED_INI->text();
    form.end = ED_FIM->text();
    form.type = tipoAtual();
    try {
        const PrintPlan plan = TicketPrinting(db()).plan(form, m_list, raffleState().ListaPreparada);
        showNotices(plan.notices);
        if (plan.focus == PrintPlan::Focus::Start)
            ED_INI->setFocus();
        else if (plan.focus == PrintPlan::Focus::End)
            ED_FIM->setFocus();
        if (!plan.go)
            return;
        // A preparation started here prints the range typed, not the whole list.
        if (plan.needsPreparation && !prepara_repetidos(false))
            return;
        TRel_rifas rel;
        {
            WaitCursor wait;
            rel.preparar(db(), plan.selection, ticketLook());
        }
        rel.visualizar(this);
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

} // namespace orb::raffle
