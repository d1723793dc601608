#include "draw/windows/verificationwindow.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/boardpaint.h"
#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/windowregistry.h"
#include "cards/cardmodel.h"
#include "draw/liveboard.h"
#include "draw/resultpage.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/screenchoice.h"
#include "draw/windows/recordedroundswindow.h"
#include "platform/storage/database.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

QPixmap iconPixmap(const QString& glyph, const QColor& colour)
{
    QPixmap pm(56, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 53, 41), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 56, 44), Qt::AlignCenter, glyph);
    return pm;
}

ImageButton* imageButton(QWidget* parent, const char* name, const QPixmap& pm, const QRect& r, const QString& hint)
{
    auto* b = new ImageButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setPixmap(pm);
    b->setAlignment(Qt::AlignCenter);
    b->setGeometry(r);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QRadioButton* radio(QWidget* parent, const char* name, const QRect& r, const QString& accessible)
{
    auto* b = new QRadioButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAccessibleName(accessible);
    return b;
}

} // namespace

// ---- the ranking grids ----

RankingModel::RankingModel(Verification* conf, bool fewest, QObject* parent)
    : QAbstractTableModel(parent), m_conf(conf), m_fewest(fewest)
{
}

const std::vector<int>& RankingModel::rows() const
{
    return m_fewest ? m_conf->engine().menores() : m_conf->engine().leaders();
}

int RankingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_conf ? 0 : int(rows().size());
}

int RankingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

void RankingModel::detach()
{
    beginResetModel();
    m_conf = nullptr;
    m_buyers.clear();
    endResetModel();
}

int RankingModel::cartela(int row) const
{
    if (!m_conf)
        return 0;
    const auto& r = rows();
    return row >= 0 && row < int(r.size()) ? m_conf->engine().cartela(r[size_t(row)]) : 0;
}

QVariant RankingModel::data(const QModelIndex& index, int role) const
{
    if (!m_conf || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid() || index.row() >= rowCount())
        return {};
    const ScoringEngine& e = m_conf->engine();
    const int i = rows()[size_t(index.row())];
    const int card = e.cartela(i);
    if (role == Qt::AccessibleTextRole) {
        // The points are on no column: every card of a list holds the list's score, shown
        // above the grid. A row's card number says them, so a row is heard whole.
        if (index.column() != 0)
            return {};
        const int points = m_fewest ? m_conf->figures().lowestScore : m_conf->figures().highestScore;
        return QStringLiteral("Cartela %1, %2 %3")
            .arg(cards::cardBarcode(card))
            .arg(points)
            .arg(points == 1 ? QStringLiteral("ponto") : QStringLiteral("pontos"));
    }
    if (index.column() == 0)
        return cards::cardBarcode(card);
    if (index.column() == 3)
        return e.labelText(m_fewest ? e.tipoMenor(i) : e.tipoMaior(i));
    auto it = m_buyers.find(card);
    if (it == m_buyers.end()) {
        if (m_buyers.size() > 2000)
            m_buyers.clear();
        Buyer b;
        try {
            b = readBuyer(m_conf->database(), m_conf->tableFile(), card);
        } catch (const DbError&) {
        }
        it = m_buyers.insert(card, b);
    }
    switch (index.column()) {
    case 1:
        return it->identifica;
    case 2:
        return it->validado;
    case 4:
        return it->cidade;
    case 5:
        return it->fone;
    case 6:
        return it->endereco;
    }
    return {};
}

QVariant RankingModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    switch (section) {
    case 0:
        return QStringLiteral("CARTELA");
    case 1:
        return QStringLiteral("IDENTIFICAÇÃO");
    case 2:
        return QStringLiteral("PAGOU?");
    case 3:
        return m_fewest ? QStringLiteral("TIPO GANHOU") : QStringLiteral("TIPO GAN");
    case 4:
        return QStringLiteral("CIDADE");
    case 5:
        return QStringLiteral("FONE");
    case 6:
        return QStringLiteral("ENDEREÇO");
    }
    return {};
}

void RankingModel::reload()
{
    beginResetModel();
    m_buyers.clear();
    endResetModel();
}

// ---- the window ----

TForm_conferencia::TForm_conferencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_conferencia"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 [Conferência]"));
    setFixedSize(989, 574);
    app::BingoState* bingo = app::bingo();
    {
        WaitCursor wait;
        try {
            m_conf = std::make_unique<Verification>(*bingo, *app::dm()->Database1);
            m_conf->readCardCounts();
        } catch (const DbError& e) {
            showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
        }
    }
    Qry_Conf_maior = new RankingModel(m_conf.get(), false, this);
    Qry_Conf_menor = new RankingModel(m_conf.get(), true, this);
    buildUi();
    if (m_conf) {
        m_conf->addListener(this);
        try {
            liveBoard().attach(m_conf.get());
        } catch (const DbError& e) {
            showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
        }
    }
    sync();
    showBoard();
}

TForm_conferencia::~TForm_conferencia()
{
    Qry_Conf_maior->detach();
    Qry_Conf_menor->detach();
    if (m_conf) {
        m_conf->removeListener(this);
        liveBoard().detach(m_conf.get());
    }
}

void TForm_conferencia::buildUi()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(22, 40, 70));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Board = new BoardGrid(this, 15, QStringLiteral("Quadro de pedras"));
    Board->move(8, 8);
    {
        QFont number(QStringLiteral("Arial"));
        number.setBold(true);
        number.setPixelSize(24);
        Board->arrange(46, 47, boardBallPixmap(46, QColor(90, 90, 110), QColor(10, 10, 25), QColor(60, 60, 80)), number);
    }
    for (int n = 1; n <= 75; ++n) {
        Img[size_t(n)] = Board->ball(n);
        Img[size_t(n)]->setObjectName(n == 1 ? QStringLiteral("Img1") : QStringLiteral("img%1").arg(n));
        Lbl_pedras[size_t(n)] = Board->number(n);
    }

    // ---- options ----
    const char* head = "color: #ffd24a; font: bold 9pt 'Arial';";
    const char* text = "color: white; font: 9pt 'Arial';";
    Label5 = makeLabel(this, QStringLiteral("CONTROLE DE CONFERÊNCIA"), {724, 8, 257, 18}, head, "Label5");
    RDB_C1 = radio(this, "RDB_C1", {728, 30, 18, 18}, QStringLiteral("Conferir só Chance Única"));
    RDB_C2 = radio(this, "RDB_C2", {728, 50, 18, 18}, QStringLiteral("Conferir Única/Dupla"));
    RDB_C3 = radio(this, "RDB_C3", {728, 70, 18, 18}, QStringLiteral("Conferir Única/Dupla/Tripla"));
    LBL_CONF1 = makeLabel(this, QStringLiteral("Conferir só Chance Única"), {750, 30, 228, 18}, nullptr, "LBL_CONF1");
    LBL_CONF2 = makeLabel(this, QStringLiteral("Conferir Única/Dupla"), {750, 50, 228, 18}, nullptr, "LBL_CONF2");
    LBL_CONF3 = makeLabel(this, QStringLiteral("Conferir Única/Dupla/Tripla"), {750, 70, 228, 18}, nullptr, "LBL_CONF3");
    auto* chances = new QButtonGroup(this);
    chances->addButton(RDB_C1, 1);
    chances->addButton(RDB_C2, 2);
    chances->addButton(RDB_C3, 3);
    Label16 = makeLabel(this, QStringLiteral("CONDIÇÃO DA CONFERÊNCIA"), {724, 96, 257, 18}, head, "Label16");
    Panel_COND = new QFrame(this);
    Panel_COND->setObjectName(QStringLiteral("Panel_COND"));
    Panel_COND->setGeometry(724, 116, 257, 96);
    Panel_COND->setStyleSheet(QStringLiteral("QFrame#Panel_COND { border: 1px solid #5a7bb0; border-radius: 4px; }"));
    RDB_COND1 = radio(Panel_COND, "RDB_COND1", {4, 6, 18, 18}, QStringLiteral("Somente Cartelas Validadas, Concorrerão ao Prêmio."));
    LBL_COND1 = makeLabel(Panel_COND, QStringLiteral("Somente Cartelas Validadas, Concorrerão ao Prêmio."), {26, 2, 226, 34}, nullptr, "LBL_COND1");
    LBL_COND1->setWordWrap(true);
    RDB_COND2 = radio(Panel_COND, "RDB_COND2", {4, 42, 18, 18}, QStringLiteral("Todas Cartelas Concorrerão ao Prêmio. ( Validas ou Não )"));
    LBL_COND2 = makeLabel(Panel_COND, QStringLiteral("Todas Cartelas Concorrerão ao Prêmio."), {26, 42, 226, 18}, nullptr, "LBL_COND2");
    LBL_COND2_1 = makeLabel(Panel_COND, QStringLiteral("( Validas ou Não )"), {26, 60, 150, 16}, nullptr, "LBL_COND2_1");
    auto* conditions = new QButtonGroup(this);
    conditions->addButton(RDB_COND1, 1);
    conditions->addButton(RDB_COND2, 2);
    Label17 = new ImageButton(Panel_COND);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setText(QStringLiteral("Leia..."));
    Label17->setGeometry(196, 74, 56, 18);
    Label17->setStyleSheet(QStringLiteral("color: #9fd0ff; font: bold underline 9pt 'Arial';"));
    Label17->setAccessibleName(QStringLiteral("Leia..."));
    for (QLabel* l : {LBL_CONF1, LBL_CONF2, LBL_CONF3, LBL_COND1, LBL_COND2, LBL_COND2_1})
        l->setFont(QFont(QStringLiteral("Arial"), 9));

    Shp_quina = new QFrame(this);
    Shp_quina->setObjectName(QStringLiteral("Shp_quina"));
    Shp_quina->setGeometry(724, 218, 257, 28);
    Shp_quina->setStyleSheet(QStringLiteral("QFrame#Shp_quina { border: 1px solid #ffd24a; }"));
    check_quina = new QCheckBox(QStringLiteral("Conferir Quina (Só em Chance Única)"), this);
    check_quina->setObjectName(QStringLiteral("check_quina"));
    check_quina->setGeometry(730, 222, 248, 20);
    check_quina->setStyleSheet(QString::fromLatin1(text));
    Shp_quina->hide();
    check_quina->hide();

    Label11 = makeLabel(this, QStringLiteral("Modelo de Bingo ["), {724, 252, 112, 18}, text, "Label11");
    LBL_MODELOBINGO = makeLabel(this, QStringLiteral("00 x 00"), {836, 252, 56, 18}, "color: #ffd24a; font: bold 9pt 'Arial';", "LBL_MODELOBINGO");
    Label12 = makeLabel(this, QStringLiteral("]"), {892, 252, 10, 18}, text, "Label12");
    Label8 = makeLabel(this, QStringLiteral("Preparadas:"), {724, 274, 72, 18}, text, "Label8");
    LBL_TOTAL_PREP = makeLabel(this, QStringLiteral("0"), {798, 274, 60, 18}, "color: #7CFC00; font: bold 9pt 'Arial';", "LBL_TOTAL_PREP");
    widgets::speakValue(LBL_TOTAL_PREP, QStringLiteral("Preparadas"));
    Label18 = makeLabel(this, QStringLiteral("Validadas:"), {862, 274, 62, 18}, text, "Label18");
    LBL_TOTAL_VAL = makeLabel(this, QStringLiteral("0"), {926, 274, 55, 18}, "color: #7CFC00; font: bold 9pt 'Arial';", "LBL_TOTAL_VAL");
    widgets::speakValue(LBL_TOTAL_VAL, QStringLiteral("Validadas"));

    Image20 = imageButton(this, "Image20", iconPixmap(QStringLiteral("✓"), QColor(40, 140, 60)), {724, 300, 56, 44},
                          QStringLiteral("Obter Checagem Garantida da Cartela"));
    IMG_REL_PEDRA = imageButton(this, "IMG_REL_PEDRA", iconPixmap(QStringLiteral("≡"), QColor(60, 90, 170)), {786, 300, 56, 44},
                                QStringLiteral("Relatório do Resultado do Bingo"));
    Image21 = imageButton(this, "Image21", iconPixmap(QStringLiteral("▣"), QColor(170, 90, 40)), {848, 300, 56, 44},
                          QStringLiteral("TELA CHEIA"));
    Label14 = new ImageButton(this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setText(QStringLiteral("Tela Cheia"));
    Label14->setGeometry(910, 312, 70, 18);
    Label14->setStyleSheet(QString::fromLatin1(text));
    Label15 = makeLabel(this, QStringLiteral("Caso queira, use Tela Cheia, com funções de Publicidade de Imagens dos Patrocinadores."),
                        {724, 350, 257, 44}, "color: #c8d8f0; font: 8pt 'Arial';", "Label15");
    Label15->setWordWrap(true);
    // Where the display opens when a second screen (a projector) is attached.
    Label_telajogadores = makeLabel(this, QStringLiteral("Tela dos jogadores"), {724, 398, 257, 16}, text, "Label_telajogadores");
    CMB_TELAJOGADORES = new QComboBox(this);
    CMB_TELAJOGADORES->setObjectName(QStringLiteral("CMB_TELAJOGADORES"));
    CMB_TELAJOGADORES->setGeometry(724, 416, 257, 26);
    Label_telajogadores->setBuddy(CMB_TELAJOGADORES);
    widgets::speakCaption(CMB_TELAJOGADORES, Label_telajogadores->text());
    // The live board for the hall's televisions and the players' phones.
    m_boardCheck = new QCheckBox(QStringLiteral("Placar na rede"), this);
    m_boardCheck->setObjectName(QStringLiteral("boardCheck"));
    m_boardCheck->setGeometry(724, 448, 257, 20);
    m_boardCheck->setStyleSheet(QString::fromLatin1(text));
    m_boardAddresses = makeLabel(this, QString(), {724, 470, 257, 74}, "color: #7CFC00; font: bold 9pt 'Arial';", "boardAddresses");
    m_boardAddresses->setWordWrap(true);
    m_boardAddresses->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_boardAddresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label19 = makeLabel(this, QStringLiteral("F10 - Mostrar dados das Rodadas"), {724, 548, 257, 18}, "color: #ffd24a; font: bold 9pt 'Arial';", "Label19");

    // ---- numbers and counters ----
    Label78 = makeLabel(this, QStringLiteral("PONTUAÇÃO DAS CARTELAS"), {8, 248, 705, 32}, "color: #ffd24a; font: bold 18pt 'Arial';", "Label78");
    Label78->setAlignment(Qt::AlignCenter);
    Txt_pedra = new QLineEdit(this);
    Txt_pedra->setObjectName(QStringLiteral("Txt_pedra"));
    Txt_pedra->setGeometry(8, 288, 70, 38);
    Txt_pedra->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    Txt_pedra->setMaxLength(2);
    Txt_pedra->setAlignment(Qt::AlignCenter);
    Txt_pedra->setAccessibleName(QStringLiteral("Pedra"));
    Txt_pedra->installEventFilter(this);
    BitBtn14 = makeButton(this, "BitBtn14", QStringLiteral("INCLUIR"), {84, 288, 100, 38});
    BitBtn9 = makeButton(this, "BitBtn9", QStringLiteral("Excluir Pedra"), {190, 288, 110, 38});
    bitbtn15 = makeButton(this, "bitbtn15", QStringLiteral("INICIAR"), {306, 288, 100, 38});
    BitBtn9->setEnabled(false);
    Panel16 = new QFrame(this);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    Panel16->setGeometry(414, 284, 150, 44);
    Panel16->setAutoFillBackground(true);
    Label109 = makeLabel(Panel16, QStringLiteral("Nº DE PONTOS:"), {6, 2, 140, 14}, "color: black; font: bold 8pt 'Arial';", "Label109");
    Lbl_maiorponto = makeLabel(Panel16, QStringLiteral("00"), {6, 14, 140, 28}, "color: #b00000; font: bold 18pt 'Arial';", "Lbl_maiorponto");
    widgets::speakValue(Lbl_maiorponto, QStringLiteral("Nº de pontos"));
    Label77 = makeLabel(this, QStringLiteral("Nº de Cartelas com essa Pontuação:"), {570, 284, 143, 28}, "color: white; font: 8pt 'Arial';", "Label77");
    Label77->setWordWrap(true);
    LBL_NUM_CART_PONTUADAS = makeLabel(this, QStringLiteral("0"), {570, 312, 143, 18}, "color: #7CFC00; font: bold 10pt 'Arial';", "LBL_NUM_CART_PONTUADAS");
    widgets::speakValue(LBL_NUM_CART_PONTUADAS, QStringLiteral("Nº de Cartelas com essa Pontuação"));
    Label87 = makeLabel(this, QStringLiteral("Nº de Pedras Já Chamadas......:"), {8, 332, 196, 18}, text, "Label87");
    LBL_TOTALPEDRAS_CHAM = makeLabel(this, QStringLiteral("0"), {206, 332, 40, 18}, "color: #7CFC00; font: bold 10pt 'Arial';", "LBL_TOTALPEDRAS_CHAM");
    widgets::speakValue(LBL_TOTALPEDRAS_CHAM, QStringLiteral("Nº de Pedras Já Chamadas"));
    Label7 = makeLabel(this, QStringLiteral("Progresso da Conferência"), {254, 332, 190, 18}, text, "Label7");
    Progresso_pontos = new QProgressBar(this);
    Progresso_pontos->setObjectName(QStringLiteral("Progresso_pontos"));
    Progresso_pontos->setGeometry(446, 334, 267, 14);
    Progresso_pontos->setTextVisible(false);
    Progresso_pontos->setValue(0);
    Progresso_pontos->setAccessibleName(QStringLiteral("Progresso da Conferência"));

    // ---- the ranking grids ----
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setAccessibleName(QStringLiteral("Listas de cartelas"));
    PageControl2->setGeometry(8, 354, 705, 190);
    {
        QPalette tabs = PageControl2->palette();
        tabs.setColor(QPalette::WindowText, Qt::black);
        tabs.setColor(QPalette::ButtonText, Qt::black);
        PageControl2->setPalette(tabs);
    }
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl2->addTab(TabSheet1, QStringLiteral("MAIS PONTOS"));
    PageControl2->addTab(TabSheet2, QStringLiteral("MENOS PONTOS"));
    auto grid = [](QWidget* parent, const char* name, const QString& spoken, RankingModel* model, const QColor& fixed) {
        QTableView* g = widgets::makeGrid(parent, name, spoken, {0, 0, 699, 160}, model);
        g->verticalHeader()->setDefaultSectionSize(20);
        g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: black; }").arg(fixed.name()));
        const int widths[] = {70, 160, 55, 75, 100, 90, 140};
        for (int c = 0; c < 7; ++c)
            g->setColumnWidth(c, widths[c]);
        return g;
    };
    DBGrid5 = grid(TabSheet1, "DBGrid5", QStringLiteral("MAIS PONTOS"), Qry_Conf_maior, QColor(210, 221, 220));
    DBGrid1 = grid(TabSheet2, "DBGrid1", QStringLiteral("MENOS PONTOS"), Qry_Conf_menor, QColor(227, 245, 165));
    Panel_desat_menosPonto = new QFrame(TabSheet2);
    Panel_desat_menosPonto->setObjectName(QStringLiteral("Panel_desat_menosPonto"));
    Panel_desat_menosPonto->setGeometry(0, 0, 699, 160);
    Panel_desat_menosPonto->setStyleSheet(QStringLiteral("QFrame#Panel_desat_menosPonto { background: rgb(227,245,165); }"));
    Image3 = makeLabel(Panel_desat_menosPonto, QStringLiteral("Recurso MENOS PONTOS desativado"), {20, 40, 440, 40},
                       "color: #505050; font: bold 14pt 'Arial';", "Image3");
    Img_ativar = imageButton(Panel_desat_menosPonto, "Img_ativar", iconPixmap(QStringLiteral("?"), QColor(120, 120, 120)),
                             {480, 36, 56, 44}, QStringLiteral("Ativar/Desativar MENOS PONTOS"));
    Panel_desat_menosPonto->hide();
    Panel_apoio_menospontos = new ImageButton(this);
    Panel_apoio_menospontos->setObjectName(QStringLiteral("Panel_apoio_menospontos"));
    Panel_apoio_menospontos->setText(QStringLiteral("MENOS PONTOS"));
    Panel_apoio_menospontos->setAccessibleName(QStringLiteral("MENOS PONTOS"));
    Panel_apoio_menospontos->setAlignment(Qt::AlignCenter);
    Panel_apoio_menospontos->setStyleSheet(QStringLiteral("background: #d0d0d0; color: #808080; font: bold 8pt 'Arial';"));
    Panel_apoio_menospontos->hide();
    Label13 = makeLabel(this, QStringLiteral("Duplo Click nas cartelas acima, faz a Checagem Garantida"), {8, 548, 705, 18},
                        "color: #c8d8f0; font: 8pt 'Arial';", "Label13");

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->hide();
    Memo_html = new QTextEdit(this);
    Memo_html->setObjectName(QStringLiteral("Memo_html"));
    Memo_html->hide();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn14, BitBtn9, bitbtn15})
        w->setAccessibleName(static_cast<QPushButton*>(w)->text());
    // The board comes just before the number box: Shift+Tab from "Pedra" asks it.
    setTabOrder(Board, Txt_pedra);
    setTabOrder(Txt_pedra, BitBtn14);
    setTabOrder(BitBtn14, BitBtn9);
    setTabOrder(BitBtn9, bitbtn15);
    setTabOrder(bitbtn15, RDB_C1);
    // Then down the control column, and back to the lists.
    setTabOrder(RDB_C1, RDB_C2);
    setTabOrder(RDB_C2, RDB_C3);
    setTabOrder(RDB_C3, RDB_COND1);
    setTabOrder(RDB_COND1, RDB_COND2);

    connect(BitBtn14, &QPushButton::clicked, this, &TForm_conferencia::BitBtn14Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TForm_conferencia::BitBtn9Click);
    connect(bitbtn15, &QPushButton::clicked, this, &TForm_conferencia::bitbtn15Click);
    connect(chances, &QButtonGroup::idClicked, this, [this](int id) {
        m_choosingChance = true;
        RDB_CClick(id);
        RDB_CMouseUp();
        m_choosingChance = false;
    });
    connect(conditions, &QButtonGroup::idClicked, this, &TForm_conferencia::RDB_CONDClick);
    for (QRadioButton* b : {RDB_COND1, RDB_COND2})
        b->installEventFilter(this);
    connect(check_quina, &QCheckBox::clicked, this, &TForm_conferencia::check_quinaMouseUp);
    connect(Label17, &ImageButton::clicked, this, &TForm_conferencia::Label17Click);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            TabSheet1Show();
        else
            TabSheet2Show();
    });
    connect(Panel_apoio_menospontos, &ImageButton::clicked, this, &TForm_conferencia::Panel_apoio_menospontosClick);
    connect(Img_ativar, &ImageButton::clicked, this, &TForm_conferencia::Img_ativarClick);
    connect(Image20, &ImageButton::clicked, this, &TForm_conferencia::Image20Click);
    connect(Image21, &ImageButton::clicked, this, &TForm_conferencia::Image21Click);
    connect(Label14, &ImageButton::clicked, this, &TForm_conferencia::Image21Click);
    connect(DBGrid5, &QTableView::doubleClicked, this, &TForm_conferencia::Image20Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm_conferencia::Image20Click);
    connect(Timer2, &QTimer::timeout, this, &TForm_conferencia::Timer2Timer);
    // The clickable labels take the focus with Tab and act on Enter or Space.
    for (ImageButton* b : {Label17, Img_ativar, Panel_apoio_menospontos, Image20, IMG_REL_PEDRA, Image21}) {
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
    }
    setTabOrder(RDB_COND2, Label17);
    setTabOrder(Label17, PageControl2);
    setTabOrder(Image21, CMB_TELAJOGADORES);
    connect(CMB_TELAJOGADORES, &QComboBox::currentIndexChanged, this, &TForm_conferencia::CMB_TELAJOGADORESChange);
    setTabOrder(CMB_TELAJOGADORES, m_boardCheck);
    connect(m_boardCheck, &QCheckBox::clicked, this, &TForm_conferencia::switchBoard);
    connect(&liveBoard(), &LiveBoard::runningChanged, this, &TForm_conferencia::showBoard);
    m_screensChanged = followScreenChanges(this, [this](const QList<QScreen*>& attached) { listScreens(attached); });
    listScreens(QGuiApplication::screens());

    // The single-card check and the public display are windows of their own; their launchers
    // stay off until those windows are part of the program.
    Image20->setEnabled(app::isWindowRegistered(QStringLiteral("CardCheckWindow")));
    connect(IMG_REL_PEDRA, &ImageButton::clicked, this, &TForm_conferencia::IMG_REL_PEDRAClick);
    Image21->setEnabled(app::isWindowRegistered(QStringLiteral("TForm_telacheia")));
    Label14->setEnabled(Image21->isEnabled());
    for (ImageButton* b : {Image20, IMG_REL_PEDRA, Image21})
        if (!b->isEnabled()) {
            b->setPixmap(iconPixmap(b == Image20 ? QStringLiteral("✓") : b == Image21 ? QStringLiteral("▣") : QStringLiteral("≡"),
                                    QColor(95, 100, 110)));
            b->setToolTip(b->toolTip() + QStringLiteral(" (Recurso não disponível nesta versão)"));
        }
    if (!Label14->isEnabled())
        Label14->setStyleSheet(QStringLiteral("color: #7f8aa0; font: 9pt 'Arial';"));
    // Esc takes a number back here, so the way out from the keyboard is a button of its own.
    makeCloseButton(this, {881, 512, 100, 28});
}

void TForm_conferencia::sync()
{
    if (!m_conf)
        return;
    m_syncing = true;
    const VerificationView& v = m_conf->view();
    bitbtn15->setText(v.startCaption);
    bitbtn15->setAccessibleName(v.startCaption);
    // Linked to the draw, numbers, starts and zeroings come from the draw only.
    const bool own = !m_conf->linked();
    BitBtn9->setEnabled(v.takeBackEnabled && own);
    BitBtn14->setEnabled(v.callEnabled && own);
    bitbtn15->setEnabled(own);
    Txt_pedra->setEnabled(own);
    const std::array<QRadioButton*, 3> rc{RDB_C1, RDB_C2, RDB_C3};
    const std::array<QLabel*, 3> lc{LBL_CONF1, LBL_CONF2, LBL_CONF3};
    for (int k = 0; k < 3; ++k) {
        if (v.chance == k + 1)
            rc[size_t(k)]->setChecked(true);
        rc[size_t(k)]->setEnabled(v.optionsEnabled);
        setColour(lc[size_t(k)], v.optionCaptionsRed && v.chance == k + 1 ? Qt::red : Qt::white);
    }
    if (v.chance == 0)
        for (QRadioButton* b : rc) {
            b->group()->setExclusive(false);
            b->setChecked(false);
            b->group()->setExclusive(true);
        }
    if (v.condition == 1)
        RDB_COND1->setChecked(true);
    else if (v.condition == 2)
        RDB_COND2->setChecked(true);
    RDB_COND1->setEnabled(v.optionsEnabled);
    RDB_COND2->setEnabled(v.optionsEnabled);
    setColour(LBL_COND1, v.optionCaptionsRed && v.condition == 1 ? Qt::red : Qt::white);
    setColour(LBL_COND2, v.optionCaptionsRed && v.condition == 2 ? Qt::red : Qt::white);
    setColour(LBL_COND2_1, v.optionCaptionsRed && v.condition == 2 ? Qt::red : Qt::white);
    check_quina->setVisible(v.quinaVisible);
    Shp_quina->setVisible(v.quinaVisible);
    check_quina->setEnabled(v.quinaEnabled);
    check_quina->setChecked(v.quinaChecked);
    Label78->setText(v.scoreHeading);
    if (!v.bannerBlinking) {
        Timer2->stop();
        Label78->setVisible(v.scoreHeadingVisible);
    } else if (!Timer2->isActive()) {
        Timer2->start(300);
    }
    Lbl_maiorponto->setText(v.topScore);
    LBL_NUM_CART_PONTUADAS->setText(v.scoredCards);
    LBL_TOTALPEDRAS_CHAM->setText(v.calledCount);
    Label7->setText(v.progressCaption);
    LBL_MODELOBINGO->setText(v.modelText);
    LBL_TOTAL_PREP->setText(v.preparedCount);
    LBL_TOTAL_VAL->setText(v.validatedCount);
    QPalette p = Panel16->palette();
    p.setColor(QPalette::Window, v.scorePanelWhite ? QColor(Qt::white) : QColor(227, 245, 165));
    Panel16->setPalette(p);
    Panel_desat_menosPonto->setVisible(v.fewestPointsCovered);
    DBGrid1->setEnabled(!v.fewestPointsCovered);
    if (v.fewestPointsCovered) {
        const QRect tab = PageControl2->tabBar()->tabRect(1);
        Panel_apoio_menospontos->setGeometry(QRect(PageControl2->mapTo(this, tab.topLeft()), tab.size()));
        Panel_apoio_menospontos->show();
        Panel_apoio_menospontos->raise();
    } else {
        Panel_apoio_menospontos->hide();
    }
    Board->showBoard(v.board);
    if (ListBox2->count() != v.calledNumbers.size() || (ListBox2->count() && ListBox2->item(ListBox2->count() - 1)->text() != v.calledNumbers.last())) {
        ListBox2->clear();
        ListBox2->addItems(v.calledNumbers);
    }
    if (PageControl2->currentIndex() != v.tab)
        PageControl2->setCurrentIndex(v.tab);
    Qry_Conf_maior->reload();
    Qry_Conf_menor->reload();
    m_syncing = false;
}

void TForm_conferencia::tell(const Outcome& o)
{
    showNotices(o.notices);
}

// ---- the players' screen ----

void TForm_conferencia::listScreens(const QList<QScreen*>& attached)
{
    m_listingScreens = true;
    m_listedScreens.clear();
    CMB_TELAJOGADORES->clear();
    const QList<ScreenInfo> infos = screenInfos(attached, this);
    for (int i = 0; i < infos.size(); ++i) {
        CMB_TELAJOGADORES->addItem(screenCaption(i + 1, infos[i]));
        m_listedScreens.append(attached[i]);
    }
    CMB_TELAJOGADORES->setCurrentIndex(int(attached.indexOf(playersScreenFor(this, attached))));
    // With one screen (or a mirrored projector) there is nothing to choose.
    const bool choice = attached.size() > 1;
    CMB_TELAJOGADORES->setVisible(choice);
    Label_telajogadores->setVisible(choice);
    m_listingScreens = false;
}

void TForm_conferencia::CMB_TELAJOGADORESChange(int index)
{
    if (m_listingScreens || index < 0 || index >= m_listedScreens.size() || !m_listedScreens[index])
        return;
    if (services().settings)
        rememberPlayersScreen(*services().settings, {m_listedScreens[index]->name(), index + 1});
    // The display open over this window goes there at once.
    if (auto* display = findChild<TForm_telacheia*>(QString(), Qt::FindDirectChildrenOnly)) {
        QList<QScreen*> attached;
        for (const QPointer<QScreen>& s : m_listedScreens)
            if (s)
                attached.append(s);
        display->followScreens(attached);
    }
}

// ---- listener ----

void TForm_conferencia::verificationChanged() { sync(); }

void TForm_conferencia::progressChanged(int value, int maximum)
{
    Progresso_pontos->setMaximum(std::max(maximum, 1));
    Progresso_pontos->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    // Painted now: the step runs to its end before the event loop comes back.
    if (Progresso_pontos->isVisible())
        Progresso_pontos->repaint();
}

void TForm_conferencia::numberEditCleared() { Txt_pedra->clear(); }

void TForm_conferencia::winnerBanner(bool blinking)
{
    if (!blinking) {
        Timer2->stop();
        Label78->setVisible(true);
    }
}

void TForm_conferencia::beep() { QApplication::beep(); }

void TForm_conferencia::focusNumber()
{
    if (Txt_pedra->isVisible() && !m_choosingChance)
        Txt_pedra->setFocus();
}

void TForm_conferencia::closeRequested() { close(); }

void TForm_conferencia::quinaAlert(const QList<int>& cartelas)
{
    // The quina list is a window of its own; shown here once it is part of the program.
    if (!app::isWindowRegistered(QStringLiteral("QuinaListWindow")))
        return;
    Q_UNUSED(cartelas);
    if (QWidget* w = app::createWindow(QStringLiteral("QuinaListWindow"), this)) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        delete w;
    }
}

// ---- handlers ----

void TForm_conferencia::bitbtn15Click()
{
    if (m_conf)
        tell(m_conf->startOrZero(askThroughDialogs()));
}

void TForm_conferencia::BitBtn14Click() { callTyped(BitBtn14); }

void TForm_conferencia::BitBtn9Click() { takeBackTyped(BitBtn9); }

void TForm_conferencia::callTyped(QWidget* control)
{
    if (!m_conf)
        return;
    const Outcome o = m_conf->callNumber(Txt_pedra->text());
    tell(o);
    if (o.done && !m_conf->view().calledNumbers.isEmpty())
        announce(control, scoreWords(QStringLiteral("Pedra ") + m_conf->view().calledNumbers.last()));
}

void TForm_conferencia::takeBackTyped(QWidget* control)
{
    if (!m_conf)
        return;
    const QString typed = Txt_pedra->text().trimmed();
    const Outcome o = m_conf->takeBackNumber(Txt_pedra->text(), askThroughDialogs());
    tell(o);
    if (o.done)
        announce(control, scoreWords(QStringLiteral("Pedra retirada: %1").arg(typed.toInt(), 2, 10, QLatin1Char('0'))));
}

QString TForm_conferencia::scoreWords(const QString& number) const
{
    // What the counters beside the field now show, in their captions' words; a winner as the
    // banner above them says it.
    QString words = number + QStringLiteral(". ") + spokenValue(Lbl_maiorponto) + QStringLiteral(". ")
                    + spokenValue(LBL_NUM_CART_PONTUADAS);
    if (m_conf->view().bannerBlinking)
        words += QStringLiteral(". ") + m_conf->view().scoreHeading;
    return words;
}

void TForm_conferencia::RDB_CClick(int chance)
{
    if (m_conf && !m_syncing)
        tell(m_conf->chooseChance(chance));
}

void TForm_conferencia::RDB_CMouseUp()
{
    if (m_conf && !m_syncing)
        tell(m_conf->confirmChance());
}

void TForm_conferencia::RDB_CONDClick(int condition)
{
    if (m_conf && !m_syncing)
        m_conf->chooseCondition(condition);
}

void TForm_conferencia::check_quinaMouseUp()
{
    if (m_conf && !m_syncing)
        tell(m_conf->chooseQuina(check_quina->isChecked()));
}

void TForm_conferencia::Label17Click()
{
    if (m_conf)
        showNotice(m_conf->mixedChancesHelp());
}

void TForm_conferencia::TabSheet1Show()
{
    if (m_conf && !m_syncing)
        m_conf->showMostPoints();
}

void TForm_conferencia::TabSheet2Show()
{
    if (m_conf && !m_syncing)
        m_conf->showFewestPoints();
}

void TForm_conferencia::Panel_apoio_menospontosClick() { PageControl2->setCurrentIndex(1); }

void TForm_conferencia::Img_ativarClick()
{
    if (m_conf)
        showNotice(m_conf->fewestPointsSettingHelp());
}

void TForm_conferencia::Image20Click()
{
    if (Image20->isEnabled())
        openCardCheck(this);
}

void TForm_conferencia::Image21Click()
{
    if (!Image21->isEnabled() || !m_conf)
        return;
    const VerificationView& v = m_conf->view();
    if (v.chance == 0) {
        showNotice(plainNotice(QStringLiteral("Informe que Tipo de Chance em CONTROLE DE CONFERÊNCIA que será usado neste Sorteio!")));
        return;
    }
    if (v.condition == 0) {
        showNotice(plainNotice(QStringLiteral("Marque a CONDIÇÃO DA CONFERÊNCIA que será usado neste Sorteio!")));
        return;
    }
    if (QWidget* w = app::createWindow(QStringLiteral("TForm_telacheia"), this)) {
        m_conf->setDisplayOpen(true);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        m_conf->setDisplayOpen(false);
        delete w;
    }
}

void TForm_conferencia::IMG_REL_PEDRAClick()
{
    if (m_conf)
        showNotices(publishResultPage(*m_conf, app::programFolder()).notices);
}

void TForm_conferencia::Timer2Timer()
{
    Label78->setVisible(!Label78->isVisible());
}

void TForm_conferencia::F10()
{
    if (!m_conf)
        return;
    TForm_CONF_GRAVADA rounds(m_conf.get(), this);
    rounds.exec();
}

void TForm_conferencia::FormShow()
{
    if (app::bingo())
        app::bingo()->VerificarBaseCartelas();
    if (!m_conf)
        return;
    m_conf->prepareShow(app::isWindowRegistered(QStringLiteral("QuinaListWindow")));
    PageControl2->setCurrentIndex(0);
    // Chosen at an earlier start: on again without asking, unless its port is taken now.
    if (LiveBoard::chosen() && !liveBoard().running())
        switchBoard(true);
    Txt_pedra->setFocus();
}

void TForm_conferencia::switchBoard(bool on)
{
    if (on) {
        const Outcome o = liveBoard().turnOn(askThroughDialogs());
        tell(o);
    } else {
        liveBoard().turnOff();
    }
    showBoard();
}

void TForm_conferencia::showBoard()
{
    const bool running = liveBoard().running();
    m_boardCheck->setChecked(running);
    const QStringList addresses = liveBoard().addresses();
    if (!running)
        m_boardAddresses->setText(QStringLiteral("Desligado. Marque para mostrar o placar nas TVs e celulares da rede."));
    else if (addresses.isEmpty())
        m_boardAddresses->setText(QStringLiteral("Ligado na porta %1, mas este computador não está em nenhuma rede.")
                                      .arg(liveBoard().port()));
    else
        m_boardAddresses->setText(QStringLiteral("Abra no navegador:\n") + addresses.join(QLatin1Char('\n')));
    m_boardAddresses->setAccessibleName(m_boardAddresses->text());
}

void TForm_conferencia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    // Moved to another screen, the operator's screen is another one: the pick may change.
    if (windowHandle() && !m_screenHooked) {
        m_screenHooked = true;
        connect(windowHandle(), &QWindow::screenChanged, this, m_screensChanged);
    }
    listScreens(QGuiApplication::screens());
    FormShow();
}

void TForm_conferencia::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        F10();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Esc is the take-back button's key, never a way out of the window.
        if (BitBtn9->isEnabled())
            takeBackTyped(focusWidget() ? focusWidget() : BitBtn9);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button here
    QDialog::keyPressEvent(e);
}

bool TForm_conferencia::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    if (o == Txt_pedra && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            callTyped(Txt_pedra);
            return true;
        }
        if (k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape)
            return false;
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true; // only digits are typed here
    }
    if ((o == RDB_COND1 || o == RDB_COND2) && e->type() == QEvent::MouseButtonPress && m_conf) {
        const Outcome out = m_conf->tryChangeCondition();
        if (!out.done) {
            tell(out);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TForm_conferencia::done(int r)
{
    if (m_conf) {
        if (!m_conf->mayClose(askThroughDialogs()))
            return;
        try {
            m_conf->writePending();
        } catch (const DbError& e) {
            showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
        }
    }
    Timer2->stop();
    QDialog::done(r);
}

} // namespace orb::draw
