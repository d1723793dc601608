#include "cards/windows/generateprintwindow.h"
#include "app/scrambler.h"
#include "cards/windows/generateprintstyle.h"
#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choice.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/cover.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTextBrowser>
#include <QToolButton>

using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace orb::cards {

using namespace generateprint;

namespace {

const QString TitleOrbalume5 = QStringLiteral("ORBALUME 5");
const QString AvisoBackup = QStringLiteral(
    "Você Precisa fazer um Backup dessa Nova Base Criada, de preferência em um Pen-Drive...pois caso você tenha problemas "
    "em seu HD, e o bingo esteja em Andamento, terá que restaurar com essa Base que nao é a Padrão do Programa, para dá "
    "continuidade!");
const QString PerguntaSaidaRecriacao = QStringLiteral(
    "Você está com um Processo de Recriar cartelas em Andamento, se Fechar essa Tela, será paralizado e você terá que "
    "Recomerçar do Zero, Confirmar Saída?");

// `counts` says in words what the bar counts; a screen reader takes its value from the bar.
QProgressBar* gauge(QWidget* parent, const char* name, const QString& counts, const QRect& r)
{
    auto* g = new QProgressBar(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(counts);
    g->setGeometry(r);
    g->setRange(0, 1);
    g->setValue(0);
    g->setTextVisible(true);
    return g;
}

// The close picture of a panel.
ImageButton* closeImage(QWidget* parent, const char* name, const QPoint& at)
{
    auto* i = new ImageButton(parent);
    i->setObjectName(QString::fromLatin1(name));
    i->setText(QStringLiteral("✕"));
    i->setAlignment(Qt::AlignCenter);
    i->setGeometry(at.x(), at.y(), 24, 24);
    i->setStyleSheet(QStringLiteral("background: #a40000; color: white; font: bold 12pt 'Arial'; border-radius: 4px;"));
    i->setToolTip(QStringLiteral("Fechar"));
    return i;
}

// Long work lets pending events run (painting, the stop button) every few tens of
// milliseconds: often enough to feel live, rarely enough to cost nothing per card.
class Pump {
public:
    bool due()
    {
        if (m_timer.isValid() && m_timer.elapsed() < 30)
            return false;
        m_timer.restart();
        return true;
    }

private:
    QElapsedTimer m_timer;
};

// Where the work-mode and deletion panels open: over the bank's controls below the chance rows
// and the whole preparation, which they cover whole.
const QRect PanelOverBank(10, 188, 480, 362);

void setGauge(QProgressBar* bar, int done, int total)
{
    bar->setRange(0, std::max(total, 1));
    bar->setValue(std::clamp(done, 0, std::max(total, 1)));
}

} // namespace

TForm_gerar_imp::TForm_gerar_imp(QWidget* parent, GeneratePrintOptions options)
    : QDialog(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("TForm_gerar_imp"));
    setWindowTitle(m_options.caption);
    resize(1000, 560);
    setStyleSheet(QStringLiteral("TForm_gerar_imp, QDialog#TForm_gerar_imp { background: #dfe6ee; }"));

    Lbl_titulo = label(this, QStringLiteral("Gerar e Imprimir Cartelas"), {0, 0, 1000, 32},
                       "background: #0b3d6e; color: white; font: bold 15pt 'Arial';", "Lbl_titulo");
    Lbl_titulo->setAlignment(Qt::AlignCenter);

    buildBank();
    buildPreparation();

    // The printing side builds its controls inside this container.
    Panel_impressao = new QWidget(this);
    Panel_impressao->setObjectName(QStringLiteral("Panel_impressao"));
    Panel_impressao->setGeometry(500, 38, 494, 516);

    buildWorkModePanel();
    buildDeletePanel();
    buildRecreatePanel();

    buildPrintSide();
    if (m_options.bankInert)
        makeBankInert();
    else if (s_bankHandlers)
        s_bankHandlers(this);
    FormCreate();
}

TForm_gerar_imp::~TForm_gerar_imp() = default;

void TForm_gerar_imp::setBankHandlers(BankHandlers attach)
{
    s_bankHandlers = attach;
}

void TForm_gerar_imp::makeBankInert()
{
    for (QPushButton* b : {Btn_preparar, Btn_zerar, bt_gerar, btn_parar, bt_Excluir, Button3, Button4}) {
        b->disconnect(this);
        b->setEnabled(false);
    }
    // Shown and clickable, bound to nothing.
    BTN_RECRIAR->disconnect(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        r->setEnabled(false);
    for (ImageButton* arrow : {img_avanca_cab, img_retro_cab, Image17, Image18})
        arrow->disconnect(this);
    cmb_borda->disconnect(this);
    cmb_borda->setCurrentIndex(-1);
    cmb_borda->setEnabled(false);
    // Nothing opens the recreation panel any more: it stays hidden for the window's life.
    Panel_recriar->hide();
    Panel_recriar->setEnabled(false);
    delete LBL_F5;
    LBL_F5 = nullptr;
}

void TForm_gerar_imp::mostrarContagensSeAtivo()
{
    Btn_zerar->setEnabled(false);
    Label47->show();
    try {
        const ModelRecord rec = cardBank().lerCadastro();
        if (rec.situacao == QLatin1String("Bingo Ativo")) {
            Lbl_totalCart->setText(rec.totalCart);
            Lbl_Ativo->setText(rec.situacao);
            Lbl_TotalPremio->setText(rec.totalPremio);
        } else {
            // The 75x20 prize count, whatever the model, as the package's record holds it.
            const auto premios = readStoredCount(bingo()->tabIdent->text(QStringLiteral("Total_premio")));
            Lbl_TotalPremio->setText(premios ? QString::number(*premios) : QString());
            Lbl_totalCart->setText(QStringLiteral("0"));
            Lbl_Ativo->setText(QStringLiteral("Inativo"));
            Label47->hide();
        }
    } catch (const std::exception&) {
        Lbl_totalCart->setText(QStringLiteral("0"));
    }
    Label112->setText(Lbl_totalCart->text());
}

CardBank TForm_gerar_imp::cardBank() const
{
    return CardBank(*dm()->Database1, bingo()->ModeloCartela);
}

// ---------------------------------------------------------------------------
// Building

void TForm_gerar_imp::buildBank()
{
    Panel_banco = panel(this, "Panel_banco", {6, 38, 488, 516});
    QWidget* p = Panel_banco;
    auto* head = label(p, QStringLiteral("BANCO DE CARTELAS ATUAIS"), {2, 2, 484, 24}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    label(p, QStringLiteral("Saldo Atual:"), {10, 36, 80, 20});
    auto* saldo = new ReadOnlyField(p);
    saldo->setCaption(QStringLiteral("Saldo Atual"));
    ED_SALDOATUAL = saldo;
    ED_SALDOATUAL->setObjectName(QStringLiteral("ED_SALDOATUAL"));
    ED_SALDOATUAL->setGeometry(90, 33, 90, 24);
    ED_SALDOATUAL->setReadOnly(true);
    ED_SALDOATUAL->setAlignment(Qt::AlignRight);
    ED_SALDOATUAL->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; background: #fffbe0;"));
    label(p, QStringLiteral("(Base Padrao )"), {186, 36, 100, 20});

    auto chanceRow = [p](QRadioButton*& radio, const char* radioName, int y) {
        radio = new QRadioButton(p);
        radio->setObjectName(QString::fromLatin1(radioName));
        radio->setGeometry(10, y, 20, 20);
        radio->setEnabled(false);
        radio->setContextMenuPolicy(Qt::CustomContextMenu);
    };
    chanceRow(RadioButton1, "RadioButton1", 68);
    chanceRow(RadioButton2, "RadioButton2", 94);
    chanceRow(RadioButton3, "RadioButton3", 120);
    LBL_TRAD = label(p, QStringLiteral("Tipo Tradicional"), {32, 70, 104, 18}, StyleCaption, "LBL_TRAD");
    LBL_CH_UNICA = label(p, QStringLiteral("( Chance única ):"), {136, 70, 124, 18}, StyleCaption, "LBL_CH_UNICA");
    LBL_CH_DUPLA = label(p, QStringLiteral("Tipo Chance Dupla:"), {32, 96, 228, 18}, StyleCaption, "LBL_CH_DUPLA");
    LBL_CH_TRIPLA = label(p, QStringLiteral("Tipo Chance Tripla:"), {32, 122, 228, 18}, StyleCaption, "LBL_CH_TRIPLA");
    LBL_TOTAL_C1 = label(p, QStringLiteral("000"), {262, 69, 90, 20}, StyleCount, "LBL_TOTAL_C1");
    widgets::speakValue(LBL_TOTAL_C1, QStringLiteral("Tipo Tradicional ( Chance única )"));
    LBL_TOTAL_C2 = label(p, QStringLiteral("000"), {262, 95, 90, 20}, StyleCount, "LBL_TOTAL_C2");
    widgets::speakValue(LBL_TOTAL_C2, QStringLiteral("Tipo Chance Dupla"));
    LBL_TOTAL_C3 = label(p, QStringLiteral("000"), {262, 121, 90, 20}, StyleCount, "LBL_TOTAL_C3");
    widgets::speakValue(LBL_TOTAL_C3, QStringLiteral("Tipo Chance Tripla"));
    for (QLabel* l : {LBL_TRAD, LBL_CH_UNICA, LBL_CH_DUPLA, LBL_CH_TRIPLA})
        l->setEnabled(false);
    // The radio buttons carry no text of their own: they are named after the captions beside them.
    RadioButton1->setAccessibleName(QStringLiteral("Tipo Tradicional ( Chance única )"));
    RadioButton2->setAccessibleName(QStringLiteral("Tipo Chance Dupla"));
    RadioButton3->setAccessibleName(QStringLiteral("Tipo Chance Tripla"));
    for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
        l->hide();
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButton1);
    group->addButton(RadioButton2);
    group->addButton(RadioButton3);

    // Everything below the chance rows sits in one container that the work-mode and deletion
    // panels cover whole: placed where they open, so its controls keep their places.
    Panel_acoes = new QWidget(p);
    Panel_acoes->setObjectName(QStringLiteral("Panel_acoes"));
    Panel_acoes->setGeometry(QRect(PanelOverBank.topLeft() - Panel_banco->pos(), PanelOverBank.size()));
    p = Panel_acoes;
    const QPoint at = Panel_acoes->pos();
    auto in = [at](int x, int y, int w, int h) { return QRect(x - at.x(), y - at.y(), w, h); };

    label(p, QStringLiteral("Acrescentar:"), in(10, 160, 80, 20));
    Edit2 = new QLineEdit(QStringLiteral("0"), p);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(QStringLiteral("Acrescentar"));
    Edit2->setGeometry(in(90, 157, 80, 26));
    Edit2->setAlignment(Qt::AlignRight);
    Edit2->setEnabled(false);
    bt_gerar = button(p, "bt_gerar", QStringLiteral("+ Gerar mais Cartelas + "), in(178, 155, 170, 30));
    bt_gerar->setEnabled(false);
    btn_parar = button(p, "btn_parar", QStringLiteral("PARAR"), in(354, 155, 124, 30));
    btn_parar->setEnabled(false);
    btn_parar->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #a40000; font-weight: bold; }"));

    prog_g = gauge(p, "prog_g", QStringLiteral("Geração de cartelas"), in(10, 194, 338, 18));
    Label27 = label(p, QStringLiteral("Faltam........:"), in(354, 194, 80, 18), StyleCaption, "Label27");
    lbl_faltam = label(p, QStringLiteral("0000"), in(434, 194, 48, 18), StyleCount, "lbl_faltam");
    Label27->hide();
    lbl_faltam->hide();

    bt_Excluir = button(p, "bt_Excluir", QStringLiteral("&Excluir Todas"), in(10, 220, 104, 30));
    bt_Excluir->setEnabled(false);
    Prog_D = gauge(p, "Prog_D", QStringLiteral("Exclusão das cartelas"), in(118, 227, 80, 16));
    BTN_RECRIAR = button(p, "BTN_RECRIAR", QStringLiteral("Recriar Nova Numeração das Cartelas"), in(204, 220, 274, 30));

    Pop_apagar_chance1 = new QMenu(this);
    Pop_apagar_chance1->setObjectName(QStringLiteral("Pop_apagar_chance1"));
    QAction* a1 = Pop_apagar_chance1->addAction(QStringLiteral("Apagar Todas as Cartelas Base ( Chance 1 )"));
    a1->setObjectName(QStringLiteral("MenuItem1"));
    Pop_apagar_chance2 = new QMenu(this);
    Pop_apagar_chance2->setObjectName(QStringLiteral("Pop_apagar_chance2"));
    QAction* a2 = Pop_apagar_chance2->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Dupla"));
    a2->setObjectName(QStringLiteral("ApagarTodasasCartelasChancesDupla1"));
    Pop_apagar_chance3 = new QMenu(this);
    Pop_apagar_chance3->setObjectName(QStringLiteral("Pop_apagar_chance3"));
    QAction* a3 = Pop_apagar_chance3->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Tripla"));
    a3->setObjectName(QStringLiteral("ApagarTodasasCartelasChancesDupla2"));
    connect(a1, &QAction::triggered, this, &TForm_gerar_imp::MenuItem1Click);
    connect(a2, &QAction::triggered, this, &TForm_gerar_imp::ApagarTodasasCartelasChancesDupla1Click);
    connect(a3, &QAction::triggered, this, &TForm_gerar_imp::ApagarTodasasCartelasChancesDupla2Click);
    const std::pair<QRadioButton*, QMenu*> popups[] = {
        {RadioButton1, Pop_apagar_chance1}, {RadioButton2, Pop_apagar_chance2}, {RadioButton3, Pop_apagar_chance3}};
    for (const auto& [radio, menu] : popups) {
        QMenu* m = menu;
        QRadioButton* r = radio;
        connect(r, &QWidget::customContextMenuRequested, m, [r, m](const QPoint& at) { m->popup(r->mapToGlobal(at)); });
    }

    onChosen(RadioButton1, this, [this] { RadioButton1Click(); });
    onChosen(RadioButton2, this, [this] { RadioButton2Click(); });
    onChosen(RadioButton3, this, [this] { RadioButton3Click(); });
    connect(btn_parar, &QPushButton::clicked, this, &TForm_gerar_imp::btn_pararClick);
}

void TForm_gerar_imp::buildPreparation()
{
    const QPoint at = Panel_acoes->pos();
    Panel_preparar = panel(Panel_acoes, "Panel_preparar", {6 - at.x(), 262 - at.y(), 476, 246});
    QWidget* p = Panel_preparar;
    auto* head = label(p, QStringLiteral("PREPARAR CARTELAS PARA O BINGO"), {2, 2, 472, 22}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    Label39 = label(p, QStringLiteral("Cartelas Preparadas para esse Bingo:"), {10, 32, 230, 18}, StyleCaption, "Label39");
    Lbl_totalCart = label(p, QStringLiteral("0"), {240, 31, 90, 20}, StyleCount, "Lbl_totalCart");
    widgets::speakValue(Lbl_totalCart, QStringLiteral("Cartelas Preparadas para esse Bingo"));
    Label45 = label(p, QStringLiteral("Situação Atual:"), {10, 54, 230, 18}, StyleCaption, "Label45");
    Lbl_Ativo = label(p, QStringLiteral("Bingo Ativo"), {240, 53, 150, 20}, StyleCount, "Lbl_Ativo");
    widgets::speakValue(Lbl_Ativo, QStringLiteral("Situação Atual"));
    Label48 = label(p, QStringLiteral("Nº de Prêmios:"), {10, 76, 230, 18}, StyleCaption, "Label48");
    Lbl_TotalPremio = label(p, QStringLiteral("0"), {240, 75, 90, 20}, StyleCount, "Lbl_TotalPremio");
    widgets::speakValue(Lbl_TotalPremio, QStringLiteral("Nº de Prêmios"));

    label(p, QStringLiteral(" Já existem preparadas para o Bingo:"), {10, 108, 230, 18});
    Label112 = label(p, QStringLiteral("0"), {240, 107, 90, 20}, StyleCount, "Label112");
    widgets::speakValue(Label112, QStringLiteral("Já existem preparadas para o Bingo"));
    label(p, QStringLiteral(" Deseja preparar mais quantas ?......:"), {10, 136, 230, 18});
    Edit7 = new QLineEdit(QStringLiteral("0"), p);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setAccessibleName(QStringLiteral("Deseja preparar mais quantas ?"));
    Edit7->setGeometry(240, 132, 90, 26);
    Edit7->setAlignment(Qt::AlignRight);
    Btn_preparar = button(p, "Btn_preparar", QStringLiteral("Preparar"), {340, 130, 128, 30});
    Btn_zerar = button(p, "Btn_zerar", QStringLiteral("Zerar"), {340, 30, 128, 30});

    Prog_prepara = gauge(p, "Prog_prepara", QStringLiteral("Preparação das cartelas"), {10, 166, 458, 14});
    Prog_prepara->hide();
    Prog_zerar = gauge(p, "Prog_zerar", QStringLiteral("Cartelas preparadas zeradas"), {10, 166, 458, 14});
    Prog_zerar->hide();

    Label47 = label(p, QStringLiteral("Para preparar Novo Bingo, zere o Nº de Cartelas Feitas para esse Cliente."),
                    {10, 190, 458, 40}, "font: bold 9pt 'Arial'; color: #a40000;", "Label47");
    Label47->setWordWrap(true);

}

void TForm_gerar_imp::buildWorkModePanel()
{
    Panel_aviso_tipo = panel(this, "Panel_aviso_tipo", PanelOverBank);
    QWidget* p = Panel_aviso_tipo;
    Label29 = label(p, QStringLiteral("DEFINIÇÃO DE TRABALHO DO USO DOS TIPOS"), {2, 2, 440, 26}, StyleHeader, "Label29");
    Label29->setAlignment(Qt::AlignCenter);
    Image4 = closeImage(p, "Image4", {450, 3});

    RDB_TIPO1 = new QRadioButton(p);
    RDB_TIPO1->setObjectName(QStringLiteral("RDB_TIPO1"));
    RDB_TIPO1->setGeometry(12, 40, 20, 20);
    Label55 = label(p,
                    QStringLiteral("Irei Trabalhar somente com Cartelas de Chance Única ( Modelo Tradicional ). Assim descarto as "
                                   "cartelas Chances Duplas e Triplas, e somente em caso de necessidade,  volta aqui e Crio Novas "
                                   "Cartelas Dupla/Tripla Chances. Usando essa forma, poderá ter um banco de cartelas com até "
                                   "150.000 Disponível ( Caso os saldos de Dupla/Tripla estejam zeradas )"),
                    {36, 36, 432, 100}, "font: 8pt 'Arial';", "Label55");
    RDB_TIPO2 = new QRadioButton(p);
    RDB_TIPO2->setObjectName(QStringLiteral("RDB_TIPO2"));
    RDB_TIPO2->setGeometry(12, 150, 20, 20);
    Label56 = label(p,
                    QStringLiteral("Irei Trabalhar também cartelas Tipo Dupla/Tripla Chance. Crie novas Cartelas, de forma a não "
                                   "Repetir com as Duplas/Triplas Chances já existentes. Poderá ter: até 75 mil cartelas em Dupla ou "
                                   "50 mil em Tripla."),
                    {36, 146, 432, 80}, "font: 8pt 'Arial';", "Label56");
    for (QLabel* l : {Label55, Label56}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Button7 = button(p, "Button7", QStringLiteral("CONFIRMAR"), {170, 250, 140, 34});
    RDB_TIPO1->setAccessibleName(Label55->text());
    RDB_TIPO2->setAccessibleName(Label56->text());
    Panel_aviso_tipo->hide();
    disableBeneathWhileShown(Panel_aviso_tipo, Panel_acoes);

    connect(Button7, &QPushButton::clicked, this, &TForm_gerar_imp::Button7Click);
    connect(Image4, &ImageButton::clicked, this, &TForm_gerar_imp::Image4Click);
}

void TForm_gerar_imp::buildDeletePanel()
{
    Panel_zerar = panel(this, "Panel_zerar", PanelOverBank);
    QWidget* p = Panel_zerar;
    Label26 = label(p, QStringLiteral("APAGANDO CARTELAS "), {2, 2, 476, 26}, StyleHeader, "Label26");
    Label26->setAlignment(Qt::AlignCenter);
    Progress_zerar = gauge(p, "Progress_zerar", QStringLiteral("Apagando cartelas"), {20, 46, 440, 20});
    Button8 = button(p, "Button8", QStringLiteral("CONFIRMAR"), {90, 86, 140, 34});
    Button9 = button(p, "Button9", QStringLiteral("CANCELAR"), {250, 86, 140, 34});
    Panel_zerar->hide();
    disableBeneathWhileShown(Panel_zerar, Panel_acoes);
}

QFrame* TForm_gerar_imp::buildGrid(const char* name, int modelo)
{
    const CardModel& m = *CardModel::forModel(modelo);
    const int cell = 38;
    auto* f = new QFrame(Panel_recriar);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(0, 0, 5 * cell + 12, (m.perColumn + 1) * cell + 12);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 2px solid #0b3d6e; }").arg(QString::fromLatin1(name)));
    const char* letters = "BINGO";
    for (int c = 0; c < 5; ++c) {
        auto* l = label(f, QString(QChar::fromLatin1(letters[c])), {6 + c * cell, 6, cell - 2, cell - 2},
                        "background: #0b3d6e; color: white; font: bold 14pt 'Arial';");
        l->setAlignment(Qt::AlignCenter);
    }
    QList<QLabel*>& texts = m_grade[modelo == 20 ? 0 : modelo == 25 ? 1 : 2];
    for (int k = 1; k <= m.n; ++k) {
        const int column = (k - 1) / m.perColumn;
        const int row = (k - 1) % m.perColumn;
        const QString textName = modelo == 20 ? QStringLiteral("A%1").arg(k)
                               : modelo == 25 ? QStringLiteral("A%1_25").arg(k)
                                              : QStringLiteral("A15_%1").arg(k);
        auto* t = new QLabel(f);
        t->setObjectName(textName);
        t->setGeometry(6 + column * cell, 6 + (row + 1) * cell, cell - 2, cell - 2);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("background: #eef3f8; font: bold 13pt 'Arial'; color: #1a1a1a;"));
        texts << t;
    }
    f->hide();
    return f;
}

void TForm_gerar_imp::buildRecreatePanel()
{
    Panel_recriar = panel(this, "Panel_recriar", {1, 33, 998, 525});
    QWidget* p = Panel_recriar;
    Label31 = label(p, QStringLiteral("RECRIAR NOVOS NÚMEROS PARA SUAS CARTELAS"), {2, 2, 956, 28},
                    "background: #a40000; color: white; font: bold 12pt 'Arial';", "Label31");
    Label31->setAlignment(Qt::AlignCenter);
    Image7 = closeImage(p, "Image7", {966, 4});

    Label32 = label(p, QStringLiteral("IMPORTANTE LER AS REGRAS PARA EFETUAR ESSA OPERAÇÃO"), {10, 38, 480, 18},
                    "font: bold 9pt 'Arial'; color: #a40000;", "Label32");
    RichEdit1 = new QTextBrowser(p);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(10, 58, 480, 270);
    RichEdit1->setReadOnly(true);
    RichEdit1->setOpenLinks(false);
    RichEdit1->setAccessibleName(Label32->text());

    const QString limite = QStringLiteral("O Limite é até seu Saldo Atual [                      ]");
    Label46 = label(p, limite, {10, 340, 400, 22}, "font: bold 9pt 'Arial';", "Label46");
    {
        const QFontMetrics fm(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        const int x = 10 + fm.horizontalAdvance(QStringLiteral("O Limite é até seu Saldo Atual ["));
        const int w = fm.horizontalAdvance(QStringLiteral("                      "));
        LBL_SALDO_RECRIAR = label(p, QStringLiteral("000"), {x, 340, w, 22}, StyleCount, "LBL_SALDO_RECRIAR");
        widgets::speakValue(LBL_SALDO_RECRIAR, QStringLiteral("Saldo Atual"));
        LBL_SALDO_RECRIAR->setAlignment(Qt::AlignCenter);
    }
    BitBtn1 = button(p, "BitBtn1", QStringLiteral("INICIAR A RECRIAÇÃO"), {10, 372, 220, 36});
    BitBtn1->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    label(p, QStringLiteral("Tipo em Andamento:"), {10, 422, 130, 20});
    LBL_CHANCE = label(p, QStringLiteral("---"), {140, 421, 120, 20}, StyleCount, "LBL_CHANCE");
    widgets::speakValue(LBL_CHANCE, QStringLiteral("Tipo em Andamento"));
    prog_g2 = gauge(p, "prog_g2", QStringLiteral("Recriação da numeração das cartelas"), {10, 450, 480, 20});
    label(p, QStringLiteral("Faltam......:"), {10, 478, 80, 20});
    lbl_faltam2 = label(p, QStringLiteral("0000"), {90, 477, 100, 20}, StyleCount, "lbl_faltam2");
    widgets::speakValue(lbl_faltam2, QStringLiteral("Faltam"));

    label(p, QStringLiteral("CARTELA Nº"), {519, 62, 90, 22}, "font: bold 10pt 'Arial';");
    DBText1 = label(p, QString(), {612, 60, 120, 26}, "font: bold 13pt 'Arial'; color: #a40000;", "DBText1");
    widgets::speakValue(DBText1, QStringLiteral("CARTELA Nº"));

    Panel20 = buildGrid("Panel20", 20);
    Panel25 = buildGrid("Panel25", 25);
    Panel15 = buildGrid("Panel15", 15);

    label(p, QStringLiteral("ANALISAR EM:"), {760, 100, 110, 20}, "font: bold 9pt 'Arial';");
    ComboBox1 = new QComboBox(p);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("CHANCE 1/ÚNICA"), QStringLiteral("CHANCE 2"), QStringLiteral("CHANCE 3")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(760, 122, 160, 26);
    widgets::speakCaption(ComboBox1, QStringLiteral("Analisar em"));

    QToolButton* nav[4];
    DBNavigator1 = widgets::makeNavigator(
        p, "DBNavigator1", QStringLiteral("Navegar entre as cartelas"), {760, 160, 160, 30}, nav,
        [](int i) {
            Dataset* t = bingo()->tabcart;
            if (!t->isActive())
                return;
            switch (i) {
            case 0: t->first(); break;
            case 1: t->prior(); break;
            case 2: t->next(); break;
            default: t->last(); break;
            }
        },
        {"Primeira cartela", "Cartela anterior", "Próxima cartela", "Última cartela"});

    btn_backup = button(p, "btn_backup", QStringLiteral("Faça Bakcup dessa Nova Base!"), {519, 330, 260, 36});
    btn_backup->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #0b3d6e;"));
    Label49 = label(p,
                    QStringLiteral("Caso não goste da Nova Sequência de Números Criados, você poderá Recriar Novamente, sem "
                                   "Problemas!"),
                    {519, 380, 460, 40}, "font: bold 8pt 'Arial'; color: #0b3d6e;", "Label49");
    Label49->setWordWrap(true);
    Panel_recriar->hide();

    connect(bingo()->tabcart, &Dataset::recordChanged, this, &TForm_gerar_imp::atualizarGrade);
    connect(bingo()->tabcart, &Dataset::afterClose, this, &TForm_gerar_imp::atualizarGrade);
    connect(ComboBox1, &QComboBox::activated, this, &TForm_gerar_imp::ComboBox1Select);
    connect(Image7, &ImageButton::clicked, this, &TForm_gerar_imp::Image7Click);
    connect(btn_backup, &QPushButton::clicked, this, &TForm_gerar_imp::btn_backupClick);
}

// ---------------------------------------------------------------------------
// Runs: what stays usable while work goes on

void TForm_gerar_imp::iniciarTrabalho(Trabalho t, QList<QWidget*> manterAtivos)
{
    m_trabalho = t;
    m_estadoAntes.clear();
    m_focoAntes = focusWidget();
    const QList<QWidget*> controls = {RadioButton1, RadioButton2, RadioButton3, Edit2,    bt_gerar,        bt_Excluir,
                                      BTN_RECRIAR,  Edit7,        Btn_preparar, Btn_zerar, Panel_impressao, Panel_aviso_tipo,
                                      Panel_zerar,  BitBtn1,      btn_backup,   ComboBox1, DBNavigator1};
    // The control that started the run keeps the focus, disabled: the operator hears the run
    // start and end on it, not every control it disables.
    const FocusHold hold(this);
    // Qt drops the focus of a control whose container it disables: the control is disabled
    // first, on its own, and keeps it.
    for (QWidget* w : controls)
        if (m_focoAntes && w != m_focoAntes && w->isAncestorOf(m_focoAntes) && !manterAtivos.contains(w)) {
            m_estadoAntes.append({m_focoAntes, !m_focoAntes->testAttribute(Qt::WA_ForceDisabled)});
            m_focoAntes->setEnabled(false);
            break;
        }
    for (QWidget* w : controls) {
        if (manterAtivos.contains(w))
            continue;
        // The control's own state: one under an open panel reads disabled only through the panel.
        m_estadoAntes.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        w->setEnabled(false);
    }
}

void TForm_gerar_imp::terminarTrabalho()
{
    {
        const FocusHold hold(this);
        for (const auto& [w, enabled] : m_estadoAntes)
            w->setEnabled(enabled);
    }
    m_estadoAntes.clear();
    m_trabalho = Trabalho::Nenhum;
    returnFocus(m_focoAntes);
}

void TForm_gerar_imp::ligar(QWidget* w, bool enabled)
{
    const FocusHold hold(this);
    w->setEnabled(enabled);
}

bool TForm_gerar_imp::focusNextPrevChild(bool next)
{
    if (FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void TForm_gerar_imp::anunciar(QWidget* feito, const QString& words)
{
    // The work may end with the focus on its result (the quantity after a preparation): the
    // words go where the operator is.
    QWidget* at = focusWidget();
    announce(at && at->isEnabled() && at->isVisible() ? at : feito, words);
}

ProgressFn TForm_gerar_imp::progressoEm(QProgressBar* bar)
{
    auto pump = std::make_shared<Pump>();
    return [bar, pump](int done, int total) {
        if (!pump->due() && done < total)
            return;
        setGauge(bar, done, total);
        // The controls that could start other work are disabled for the run.
        QCoreApplication::processEvents();
    };
}

GeneratorControl TForm_gerar_imp::controleDaGeracao(bool recriacao)
{
    GeneratorControl c;
    auto pump = std::make_shared<Pump>();
    c.progress = [this, pump, recriacao](int done, int total) {
        if (!pump->due() && done < total)
            return;
        setGauge(prog_g, done, total);
        lbl_faltam->setText(QString::number(total - done));
        if (recriacao || Panel_recriar->isVisible()) {
            setGauge(prog_g2, done, total);
            lbl_faltam2->setText(QString::number(total - done));
        }
        QCoreApplication::processEvents();
    };
    c.stopRequested = [] { return cardBankState().PararGeracao == 1; };
    c.ask = [](const Notice& n) {
        const int button = showNotice(n);
        if (button != Yes)
            cardBankState().PararGeracao = 0;
        return button;
    };
    return c;
}

// ---------------------------------------------------------------------------
// Show and counts

void TForm_gerar_imp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] {
        // The launcher showed the hourglass before creating the window.
        if (services().cursor)
            services().cursor->setBusy(false);
        FormShow();
    });
}

void TForm_gerar_imp::FormShow()
{
    WaitCursor wait;
    if (m_options.countsOnlyWhenActive) {
        mostrarContagensSeAtivo();
        return;
    }
    Btn_zerar->setEnabled(true);
    Label47->show();

    const int modelo = bingo()->ModeloCartela;
    CardBank bank = cardBank();
    const ModelRecord rec = bank.lerCadastro();
    Lbl_TotalPremio->setText(rec.totalPremio);
    if (CardModel::forModel(modelo)) {
        Lbl_totalCart->setText(rec.totalCart);
        Lbl_Ativo->setText(rec.situacao);
    } else {
        Lbl_totalCart->setText(QStringLiteral("0"));
        Lbl_Ativo->setText(QStringLiteral("Inativo"));
        Label47->hide();
        Btn_zerar->setEnabled(false);
    }
    Label112->setText(Lbl_totalCart->text());

    m_print->art = artFileLists(programFolder(), modelo);

    MostrarSaldoDivido();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_TRAD, LBL_CH_DUPLA, LBL_CH_TRIPLA, LBL_CH_UNICA, bt_gerar, Edit2,
                                                      RadioButton1, RadioButton2, RadioButton3, bt_Excluir})
        w->setEnabled(true);
    btn_parar->setEnabled(false);
}

void TForm_gerar_imp::MostrarSaldoDivido()
{
    for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
        l->show();
    try {
        const BankCounts c = cardBank().MostrarSaldoDivido();
        LBL_TOTAL_C1->setText(QString::number(c.cards));
        LBL_TOTAL_C2->setText(QString::number(c.chance2));
        LBL_TOTAL_C3->setText(QString::number(c.chance3));
        Dataset* tabcart = bingo()->tabcart;
        tabcart->close();
        tabcart->open();
        ED_SALDOATUAL->setText(QString::number(c.records));
    } catch (const DbError& e) {
        services().dialogs->showMessage(QStringLiteral("Não foi possível ler o banco de cartelas: ") + e.message());
    }
}

// ---------------------------------------------------------------------------
// Chance and work mode

void TForm_gerar_imp::RadioButton1Click()
{
    cardBankState().TipoChance = 1;
    Panel_aviso_tipo->move(PanelOverBank.topLeft());
    Panel_aviso_tipo->show();
    Panel_aviso_tipo->raise();
    // The panel covers the controls beneath, the chance just chosen among them: the operator
    // goes on in the panel, on its choice, and hears what the panel asks. After the choice's
    // own key is done: an arrow that chose the chance puts the focus on it afterwards.
    QTimer::singleShot(0, this, [this] {
        if (!Panel_aviso_tipo->isVisible())
            return;
        QRadioButton* choice = RDB_TIPO2->isChecked() ? RDB_TIPO2 : RDB_TIPO1;
        choice->setFocus(Qt::OtherFocusReason);
        announce(choice, Label29->text());
    });
}

void TForm_gerar_imp::RadioButton2Click()
{
    cardBankState().TipoChance = 2;
}

void TForm_gerar_imp::RadioButton3Click()
{
    cardBankState().TipoChance = 3;
}

void TForm_gerar_imp::Button7Click()
{
    if (!RDB_TIPO1->isChecked() && !RDB_TIPO2->isChecked()) {
        services().dialogs->showMessage(QStringLiteral("Escolha uma das Opções de Tipo a se Trabalhar!"));
        return;
    }
    cardBankState().ModoTrabalho = RDB_TIPO1->isChecked() ? 1 : 2;
    // With the chance and the mode chosen, what comes next is how many to generate: the
    // focus goes there, not on to the next control in the window's chain (the print side).
    fecharPainelFocando(Panel_aviso_tipo, Edit2);
}

void TForm_gerar_imp::Image4Click()
{
    // Closed without a choice: back to the chance that opened the panel.
    fecharPainelFocando(Panel_aviso_tipo, RadioButton1);
}

void TForm_gerar_imp::fecharPainelFocando(QWidget* painel, QWidget* destino)
{
    const bool tinhaFoco = painel->isAncestorOf(focusWidget());
    {
        const FocusHold hold(this);
        painel->hide();
    }
    if (!tinhaFoco)
        return;
    if (destino->isEnabled())
        destino->setFocus(Qt::OtherFocusReason);
    else
        focusNextPrevChild(true);
}

// ---------------------------------------------------------------------------
// Generation

void TForm_gerar_imp::btn_pararClick()
{
    if (services().dialogs->confirm(QStringLiteral("Gerar Cartelas"),
                                    QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"), MsgIcon::Warning, No))
        cardBankState().PararGeracao = 1;
}

// ---------------------------------------------------------------------------
// Deletion

void TForm_gerar_imp::mostrarZerar(int chance)
{
    Panel_zerar->move(PanelOverBank.topLeft());
    Panel_zerarTag = chance;
    switch (chance) {
    case 1: Label26->setText(QStringLiteral("APAGANDO CARTELAS BASE (Chance 1)")); break;
    case 2: Label26->setText(QStringLiteral("APAGANDO CARTELAS BASE (Chance 2)")); break;
    default: Label26->setText(QStringLiteral("APAGANDO CARTELAS TRIPLA CHANCE")); break;
    }
    Progress_zerar->setValue(0);
    Panel_zerar->show();
    Panel_zerar->raise();
}

void TForm_gerar_imp::MenuItem1Click()
{
    mostrarZerar(1);
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla1Click()
{
    mostrarZerar(2);
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla2Click()
{
    mostrarZerar(3);
}

// ---------------------------------------------------------------------------
// Recreation

void TForm_gerar_imp::BASEDADOS(const QString& sufixo)
{
    for (QFrame* f : {Panel20, Panel25, Panel15})
        f->hide();
    switch (bingo()->ModeloCartela) {
    case 25: Panel25->move(504, 89); Panel25->show(); break;
    case 15: Panel15->move(519, 94); Panel15->show(); break;
    default: Panel20->move(519, 94); Panel20->show(); break;
    }
    MostrarDados(sufixo);
}

void TForm_gerar_imp::MostrarDados(const QString& sufixo)
{
    m_sufixoGrade = sufixo;
    atualizarGrade();
}

void TForm_gerar_imp::atualizarGrade()
{
    const int modelo = bingo()->ModeloCartela;
    const QList<QLabel*>& texts = m_grade[modelo == 25 ? 1 : modelo == 15 ? 2 : 0];
    Dataset* t = bingo()->tabcart;
    const bool show = Panel_recriar->isVisible() && t->isActive() && !t->isEmpty();
    DBText1->setText(show ? t->text(QStringLiteral("Cod_barra")) : QString());
    for (int k = 1; k <= texts.size(); ++k) {
        QString text;
        if (show) {
            const QVariant v = t->value(QStringLiteral("A%1").arg(k) + m_sufixoGrade);
            if (!v.isNull() && v.toInt() > 0)
                text = QStringLiteral("%1").arg(v.toInt(), 2, 10, QLatin1Char('0'));
        }
        texts[k - 1]->setText(text);
    }
}

void TForm_gerar_imp::ComboBox1Select()
{
    static const QString sufixos[] = {QString(), QStringLiteral("C2"), QStringLiteral("C3")};
    MostrarDados(sufixos[std::clamp(ComboBox1->currentIndex(), 0, 2)]);
}

void TForm_gerar_imp::btn_backupClick()
{
    if (!m_novaBase || !bingo()->tabcart->isActive()) {
        services().dialogs->showMessage(QStringLiteral(
            "Não detectamos Nova Base Recriada no Momento. Caso tenha feito e saído dessa Tela sem Fazer o Backup, na Tela "
            "Principal do programa vá em MANUTENÇÃO e faça o Backup Normalmente"));
        return;
    }
    if (MainWindow* main = mainWindow())
        main->openBackup();
    btn_backupTag = 1;
}

void TForm_gerar_imp::Image7Click()
{
    if (m_novaBase && bingo()->tabcart->isActive() && btn_backupTag == 0) {
        showNotice(Notice{TitleOrbalume5, AvisoBackup, MsgIcon::Warning});
        btn_backupClick();
        encerrarPrograma();
        return;
    }
    if (m_trabalho == Trabalho::Recriacao) {
        if (!services().dialogs->confirm(TitleOrbalume5, PerguntaSaidaRecriacao, MsgIcon::Warning, No))
            return;
        // The run asks its own stop question after the current card; the panel closes
        // once the run has really stopped.
        cardBankState().PararGeracao = 1;
        m_fecharPainelAoParar = true;
        return;
    }
    Panel_recriar->hide();
}

void TForm_gerar_imp::encerrarPrograma()
{
    // The main window's close ends the program; this window goes first so nothing is left open.
    done(QDialog::Rejected);
    hide();
    if (MainWindow* main = mainWindow())
        main->closeProgram();
}

bool TForm_gerar_imp::FormKeyDown(int key)
{
    if (m_options.bankInert)
        return false;
    if (key == Qt::Key_F12) {
        if (m_restaurarBase)
            m_restaurarBase();
        return true;
    }
    if (key == Qt::Key_F5)
        return abrirPacoteImpressao();
    return false;
}

void TForm_gerar_imp::keyPressEvent(QKeyEvent* e)
{
    if (FormKeyDown(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Preparation

void TForm_gerar_imp::atualizarCadastroPrincipal()
{
    // The record was written with statements; the main window's copy reads it again
    // unless another part holds it in edit.
    Dataset* ident = bingo()->tabIdent;
    if (ident->isActive() && !ident->isEditing()) {
        try {
            const int at = ident->recNo();
            ident->refresh();
            if (at > 0)
                ident->setRecNo(at);
        } catch (const DbError&) {
        }
    }
}

// ---------------------------------------------------------------------------
// Closing

bool TForm_gerar_imp::FormClose()
{
    if (fecharPainelModelo())
        return false;
    if (Panel_recriar->isVisible()) {
        if (m_novaBase && bingo()->tabcart->isActive() && btn_backupTag == 0) {
            showNotice(Notice{TitleOrbalume5, AvisoBackup, MsgIcon::Warning});
            btn_backupClick();
            encerrarPrograma();
            return true;
        }
        if (m_trabalho == Trabalho::Recriacao) {
            if (services().dialogs->confirm(TitleOrbalume5, PerguntaSaidaRecriacao, MsgIcon::Warning, No)) {
                cardBankState().PararGeracao = 1;
                m_fecharPainelAoParar = true;
            }
            return false;
        }
        Panel_recriar->hide();
        return false;
    }
    // Work in progress finishes first: the stop button is the way to end a run.
    if (emTrabalho())
        return false;
    bingo()->TotalCartelas = Lbl_totalCart->text();
    fecharImpressao();
    return true;
}

void TForm_gerar_imp::closeEvent(QCloseEvent* e)
{
    if (FormClose()) {
        e->accept();
        QDialog::done(QDialog::Rejected);
    } else {
        e->ignore();
    }
}

} // namespace orb::cards
