#include "app/tables.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/cashbook.h"
#include "sales/salesreports.h"
#include "sales/salesstate.h"
#include "app/bingostate.h"
#include "app/tdm.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const QString CaptionCriar = QStringLiteral("Criar Novo Caixa");
const QString CaptionCancelar = QStringLiteral("CANCELAR");
constexpr int NovoCaixaCodigo = -1;
} // namespace

TForm_caixa::TForm_caixa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_caixa"));
    setWindowTitle(QStringLiteral("Orbalume [ Controle de Caixa ]"));
    setFixedSize(780, 530);

    Tab_caixa = new Dataset(app::dm()->Database2, this);
    Tab_caixa->setObjectName(QStringLiteral("Tab_caixa"));
    Tab_caixa->setTable(app::tables::caixa());

    auto* heading = makeLabel(this, QStringLiteral("CONTROLE DE CAIXA DO EVENTO"), {10, 8, 760, 28},
                              "font: bold 12pt 'Arial'; color: white; background: #1e6e3c;");
    heading->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("ABRIR CAIXA DO BINGO:"), {16, 44, 300, 16}, CaptionStyle);
    cmb_evento = new QComboBox(this);
    cmb_evento->setObjectName(QStringLiteral("cmb_evento"));
    widgets::speakCaption(cmb_evento, QStringLiteral("ABRIR CAIXA DO BINGO:"));
    cmb_evento->setGeometry(16, 60, 420, 26);
    BTN_NOVOCAIXA = makeButton(this, "BTN_NOVOCAIXA", CaptionCriar, {446, 58, 150, 30});
    BTN_NOVOCAIXA->setAccessibleName(CaptionCriar);
    BTN_NOVOCAIXA->setEnabled(false);
    BTN_EXCLUIR = makeButton(this, "BTN_EXCLUIR", QStringLiteral("Excluir Caixa"), {604, 58, 160, 30});
    BTN_EXCLUIR->setAccessibleName(QStringLiteral("Excluir Caixa"));
    BTN_EXCLUIR->setEnabled(false);

    // The creation panel lies over the entry line while a register is being named.
    Panel_criar = new QFrame(this);
    Panel_criar->setObjectName(QStringLiteral("Panel_criar"));
    Panel_criar->setGeometry(5, 96, 770, 58);
    Panel_criar->setFrameShape(QFrame::Panel);
    Panel_criar->setFrameShadow(QFrame::Raised);
    Panel_criar->setAutoFillBackground(true);
    makeLabel(Panel_criar, QStringLiteral("Descreva o Nome do Evento do Bingo:"), {10, 6, 400, 16}, CaptionStyle);
    Ed_nome_evento = new QLineEdit(Panel_criar);
    Ed_nome_evento->setObjectName(QStringLiteral("Ed_nome_evento"));
    Ed_nome_evento->setAccessibleName(QStringLiteral("Descreva o Nome do Evento do Bingo:"));
    Ed_nome_evento->setGeometry(10, 24, 600, 28);
    Ed_nome_evento->setMaxLength(100);
    BTN_GRAVAR_EVENTO = makeButton(Panel_criar, "BTN_GRAVAR_EVENTO", QStringLiteral("GRAVAR"), {620, 22, 140, 28});
    BTN_GRAVAR_EVENTO->setAccessibleName(QStringLiteral("GRAVAR"));
    BTN_GRAVAR_EVENTO->setEnabled(false);
    Panel_criar->setVisible(false);

    // ---- the entry line ----
    makeLabel(this, QStringLiteral("Descrição do Lançamento"), {16, 104, 300, 16}, CaptionStyle);
    ed_descr = new QLineEdit(this);
    ed_descr->setObjectName(QStringLiteral("ed_descr"));
    ed_descr->setAccessibleName(QStringLiteral("Descrição do Lançamento"));
    ed_descr->setToolTip(QStringLiteral("( Para incluir, basta digitar uma Descrição )"));
    ed_descr->setGeometry(16, 120, 300, 26);
    ed_descr->setMaxLength(DescricaoMax); // the field keeps no more
    makeLabel(this, QStringLiteral("Valor"), {326, 104, 110, 16}, CaptionStyle);
    ed_valor = new QLineEdit(this);
    ed_valor->setObjectName(QStringLiteral("ed_valor"));
    ed_valor->setAccessibleName(QStringLiteral("Valor"));
    ed_valor->setGeometry(326, 120, 110, 26);
    ed_valor->setAlignment(Qt::AlignRight);
    ed_valor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), ed_valor));
    ed_valor->setText(formatMoneyPlain(0));
    makeLabel(this, QStringLiteral("Tipo"), {446, 104, 60, 16}, CaptionStyle);
    cmb_tipo = new QComboBox(this);
    cmb_tipo->setObjectName(QStringLiteral("cmb_tipo"));
    widgets::speakCaption(cmb_tipo, QStringLiteral("Tipo"));
    cmb_tipo->setToolTip(QStringLiteral("Tipo: D-débito  C-crédito"));
    cmb_tipo->setGeometry(446, 120, 60, 26);
    cmb_tipo->addItems({QStringLiteral("C"), QStringLiteral("D")});
    cmb_tipo->setCurrentIndex(1);
    makeLabel(this, QStringLiteral("Categoria"), {516, 104, 170, 16}, CaptionStyle);
    CMB_CATEGORIA = new QComboBox(this);
    CMB_CATEGORIA->setObjectName(QStringLiteral("CMB_CATEGORIA"));
    widgets::speakCaption(CMB_CATEGORIA, QStringLiteral("Categoria"));
    CMB_CATEGORIA->setGeometry(516, 120, 170, 26);
    CMB_CATEGORIA->addItems(categorias());
    CMB_CATEGORIA->setCurrentIndex(-1);
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("INCLUIR"), {694, 118, 70, 30});
    BitBtn1->setAccessibleName(QStringLiteral("INCLUIR"));

    // ---- the entries ----
    m_grid = new SalesGridModel(Tab_caixa,
                                {{QStringLiteral("Descricao"), QStringLiteral("DESCRIÇÃO")},
                                 {QStringLiteral("Despesas"), QStringLiteral("Despesas"), moneyConverter()},
                                 {QStringLiteral("Receita"), QStringLiteral("Receitas"), moneyConverter()},
                                 {QStringLiteral("Data"), QStringLiteral("Data"), shortDateConverter()},
                                 {QStringLiteral("Categoria"), QStringLiteral("CATEGORIA")}},
                                {{1, QColor(Qt::red)}, {2, QColor(Qt::blue)}}, this);
    DBGrid4 = widgets::makeGrid(this, "DBGrid4", QStringLiteral("Lançamentos do Caixa"), {16, 156, 748, 250}, m_grid);
    DBGrid4->verticalHeader()->setDefaultSectionSize(22);
    DBGrid4->horizontalHeader()->resizeSection(0, 270);
    DBGrid4->horizontalHeader()->resizeSection(1, 110);
    DBGrid4->horizontalHeader()->resizeSection(2, 110);
    DBGrid4->horizontalHeader()->resizeSection(3, 80);
    DBGrid4->horizontalHeader()->setStretchLastSection(true);
    DBGrid4->setContextMenuPolicy(Qt::CustomContextMenu);
    makeLabel(this, QStringLiteral("Botão Direito na Lista [Alterar/Excluir ]"), {16, 408, 400, 16},
              "font: 8pt 'Arial'; color: #1e3c78;");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* opcoes = PopupMenu1->addAction(QStringLiteral(">>> OPÇÕES <<<"));
    opcoes->setEnabled(false);
    QAction* excluir = PopupMenu1->addAction(QStringLiteral("     EXCLUIR"));
    excluir->setObjectName(QStringLiteral("Excluir1"));
    QAction* alterar = PopupMenu1->addAction(QStringLiteral("     ALTERAR"));
    alterar->setObjectName(QStringLiteral("Alterar1"));
    connect(excluir, &QAction::triggered, this, &TForm_caixa::Excluir1Click);
    connect(alterar, &QAction::triggered, this, &TForm_caixa::Alterar1Click);
    connect(DBGrid4, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid4->viewport()->mapToGlobal(p)); });
    connect(DBGrid4->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && Tab_caixa->isActive() && Tab_caixa->recNo() != i.row() + 1)
            Tab_caixa->setRecNo(i.row() + 1);
    });

    // ---- totals ----
    const char* total = "font: bold 10pt 'Arial';";
    makeLabel(this, QStringLiteral("Total de Crédito:"), {16, 434, 180, 20}, total);
    LBL_CRE = makeLabel(this, QStringLiteral("0,00"), {200, 434, 180, 20}, "font: bold 10pt 'Arial'; color: blue;", "LBL_CRE");
    widgets::speakValue(LBL_CRE, QStringLiteral("Total de Crédito"));
    makeLabel(this, QStringLiteral("Total de Débito.:"), {16, 458, 180, 20}, total);
    LBL_DEB = makeLabel(this, QStringLiteral("0,00"), {200, 458, 180, 20}, "font: bold 10pt 'Arial'; color: red;", "LBL_DEB");
    widgets::speakValue(LBL_DEB, QStringLiteral("Total de Débito"));
    makeLabel(this, QStringLiteral("SALDO CAIXA TOTAL.........:"), {16, 486, 180, 20}, total);
    LBL_SALDO_TOTAL = makeLabel(this, QStringLiteral("0,00"), {200, 486, 180, 20}, total, "LBL_SALDO_TOTAL");
    widgets::speakValue(LBL_SALDO_TOTAL, QStringLiteral("Saldo caixa total"));
    BitBtn18 = makeButton(this, "BitBtn18", QStringLiteral("&Imprimir"), {644, 470, 120, 36});
    BitBtn18->setAccessibleName(QStringLiteral("Imprimir"));

    setTabOrder(cmb_evento, BTN_NOVOCAIXA);
    setTabOrder(BTN_NOVOCAIXA, BTN_EXCLUIR);
    setTabOrder(BTN_EXCLUIR, Ed_nome_evento);
    setTabOrder(Ed_nome_evento, BTN_GRAVAR_EVENTO);
    setTabOrder(BTN_GRAVAR_EVENTO, ed_descr);
    setTabOrder(ed_descr, ed_valor);
    setTabOrder(ed_valor, cmb_tipo);
    setTabOrder(cmb_tipo, CMB_CATEGORIA);
    setTabOrder(CMB_CATEGORIA, BitBtn1);
    setTabOrder(BitBtn1, DBGrid4);
    setTabOrder(DBGrid4, BitBtn18);
    EnterMovesFocus::install(this, {ed_descr, ed_valor, cmb_tipo, CMB_CATEGORIA});

    connect(cmb_evento, &QComboBox::activated, this, &TForm_caixa::cmb_eventoSelect);
    connect(BTN_NOVOCAIXA, &QPushButton::clicked, this, &TForm_caixa::BTN_NOVOCAIXAClick);
    connect(BTN_GRAVAR_EVENTO, &QPushButton::clicked, this, &TForm_caixa::BTN_GRAVAR_EVENTOClick);
    connect(Ed_nome_evento, &QLineEdit::returnPressed, this, &TForm_caixa::BTN_GRAVAR_EVENTOClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_caixa::BitBtn1Click);
    connect(BTN_EXCLUIR, &QPushButton::clicked, this, &TForm_caixa::BTN_EXCLUIRClick);
    connect(BitBtn18, &QPushButton::clicked, this, &TForm_caixa::BitBtn18Click);
}

void TForm_caixa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] {
        // Centred on the desktop, not on the main window.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
        }
        FormShow();
    });
}

void TForm_caixa::FormShow()
{
    cmb_evento->clear();
    for (const CashRegister& c : listarCaixas(*app::dm()->Database2))
        cmb_evento->addItem(c.nome, c.codigo);
    cmb_evento->addItem(NovoCaixa, NovoCaixaCodigo);
    cmb_evento->setCurrentIndex(-1);
    iniciarLancamentos();
    Tab_caixa->close();
    m_grid->reload();
    LBL_CRE->setText(QStringLiteral("0,00"));
    LBL_DEB->setText(QStringLiteral("0,00"));
    LBL_SALDO_TOTAL->setText(QStringLiteral("0,00"));
    cmb_evento->setFocus();
}

bool TForm_caixa::novoPendente() const
{
    return cmb_evento->currentIndex() >= 0 && cmb_evento->currentData().toInt() == NovoCaixaCodigo;
}

int TForm_caixa::lancamentoSelecionado() const
{
    const QModelIndex i = DBGrid4->currentIndex();
    if (!i.isValid() || !Tab_caixa->isActive())
        return 0;
    return Tab_caixa->valueAt(i.row() + 1, QStringLiteral("Cod_desp")).toInt();
}

void TForm_caixa::limparLancamento()
{
    ed_descr->clear();
    ed_valor->setText(formatMoneyPlain(0));
    CMB_CATEGORIA->setCurrentIndex(-1);
}

void TForm_caixa::mostrarTotais(qint64 credito, qint64 debito)
{
    LBL_DEB->setText(formatMoney(debito));
    LBL_CRE->setText(formatMoney(credito));
    LBL_SALDO_TOTAL->setText(formatMoney(credito - debito));
}

void TForm_caixa::cmb_eventoSelect(int index)
{
    if (index < 0)
        return;
    const int codigo = cmb_evento->itemData(index).toInt();
    limparLancamento();
    if (codigo == NovoCaixaCodigo) {
        BTN_NOVOCAIXA->setEnabled(true);
        m_posicaoNovo = index;
        Tab_caixa->close();
        m_grid->reload();
        mostrarTotais(0, 0);
        showNotice(plainNotice(QStringLiteral("Para CRIAR, click no Botão Criar Novo Caixa!")));
        return;
    }
    BTN_NOVOCAIXA->setEnabled(false);
    BTN_EXCLUIR->setEnabled(true);
    // The item carries its register's code: two registers of one name stay apart.
    Ativar_evento(codigo);
}

void TForm_caixa::Ativar_evento(int codigo)
{
    try {
        const CashTotals t = ativarCaixa(*Tab_caixa, codigo);
        m_grid->reload();
        if (!Tab_caixa->isEmpty())
            DBGrid4->setCurrentIndex(m_grid->index(Tab_caixa->recNo() - 1, 0));
        mostrarTotais(t.credito, t.debito);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
    }
}

void TForm_caixa::BTN_NOVOCAIXAClick()
{
    if (BTN_NOVOCAIXA->text() == CaptionCriar) {
        Panel_criar->setVisible(true);
        Panel_criar->raise();
        Ed_nome_evento->setFocus();
        BTN_GRAVAR_EVENTO->setEnabled(true);
        BTN_NOVOCAIXA->setText(CaptionCancelar);
        BTN_NOVOCAIXA->setAccessibleName(CaptionCancelar);
        Dataset* ident = app::bingo() ? app::bingo()->tabIdent : nullptr;
        if (ident && !ident->isActive()) {
            try {
                ident->open();
                Ed_nome_evento->setText(ident->text(QStringLiteral("TITULO")));
            } catch (const DbError&) {
                // No bingo record to propose a name from: the operator types one.
            }
        }
        return;
    }
    BTN_NOVOCAIXA->setText(CaptionCriar);
    BTN_NOVOCAIXA->setAccessibleName(CaptionCriar);
    Panel_criar->setVisible(false);
    Ed_nome_evento->clear();
    cmb_evento->setCurrentIndex(m_posicaoNovo);
}

void TForm_caixa::BTN_GRAVAR_EVENTOClick()
{
    if (!BTN_GRAVAR_EVENTO->isEnabled() || !Panel_criar->isVisible())
        return;
    RegisterCreation r;
    try {
        r = criarCaixa(*app::dm()->Database2, Ed_nome_evento->text());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    showNotices(r.notices);
    if (!r.done) {
        Ed_nome_evento->setFocus();
        return;
    }
    cmb_evento->addItem(r.caixa.nome, r.caixa.codigo);
    cmb_evento->setCurrentIndex(cmb_evento->count() - 1);
    BTN_NOVOCAIXA->setText(CaptionCriar);
    BTN_NOVOCAIXA->setAccessibleName(CaptionCriar);
    Ativar_evento(r.caixa.codigo);
    Ed_nome_evento->clear();
    Panel_criar->setVisible(false);
    ed_descr->setFocus();
}

void TForm_caixa::BitBtn1Click()
{
    const EntryInput input{ed_descr->text(), ed_valor->text(), cmb_tipo->currentText(), CMB_CATEGORIA->currentText()};
    BookingResult r;
    try {
        r = lancar(*app::dm()->Database2, Tab_caixa->isActive(), novoPendente(), input, services().clock->today());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    if (r.done) {
        Ativar_evento(salesState().CodigoEvento);
        ed_descr->clear();
        ed_valor->setText(formatMoneyPlain(0));
        cmb_tipo->setCurrentIndex(-1);
        CMB_CATEGORIA->setCurrentIndex(-1);
        ed_descr->setFocus();
    }
    showNotices(r.notices);
    // The next entry starts in the description, which tells the totals the entry changed.
    if (r.done)
        announce(ed_descr, totais());
}

QString TForm_caixa::totais() const
{
    return QStringLiteral("Total de Crédito: %1. Total de Débito: %2. Saldo caixa total: %3")
        .arg(LBL_CRE->text(), LBL_DEB->text(), LBL_SALDO_TOTAL->text());
}

void TForm_caixa::Alterar1Click()
{
    const int codDesp = lancamentoSelecionado();
    if (codDesp == 0)
        return;
    if (const auto e = alterarLancamento(*app::dm()->Database2, codDesp)) {
        ed_descr->setText(e->descricao);
        ed_valor->setText(formatMoneyPlain(e->valor));
        cmb_tipo->setCurrentIndex(cmb_tipo->findText(e->tipo));
        CMB_CATEGORIA->setCurrentIndex(CMB_CATEGORIA->findText(e->categoria));
        ed_descr->setFocus();
    }
}

void TForm_caixa::Excluir1Click()
{
    const int codDesp = lancamentoSelecionado();
    if (codDesp == 0)
        return;
    const BookingResult r = excluirLancamento(*app::dm()->Database2, codDesp, askThroughDialogs());
    if (r.done)
        Ativar_evento(salesState().CodigoEvento);
    showNotices(r.notices);
    if (r.done)
        announce(DBGrid4, totais());
}

void TForm_caixa::BTN_EXCLUIRClick()
{
    const int index = cmb_evento->currentIndex();
    const bool pendente = novoPendente();
    const int codigo = index >= 0 && !pendente ? cmb_evento->itemData(index).toInt() : 0;
    if (!pendente && codigo <= 0)
        return;
    const RegisterDeletion r = excluirCaixa(*app::dm()->Database2, codigo, pendente, askThroughDialogs());
    if (r.done) {
        mostrarTotais(0, 0);
        cmb_evento->removeItem(index);
        if (m_posicaoNovo > index)
            --m_posicaoNovo;
        // Nothing is chosen now: nothing is left to delete or to book into.
        cmb_evento->setCurrentIndex(-1);
        BTN_EXCLUIR->setEnabled(false);
        Tab_caixa->close();
        m_grid->reload();
    }
    showNotices(r.notices);
}

void TForm_caixa::BitBtn18Click()
{
    if (!Tab_caixa->isActive()) {
        showNotice(plainNotice(MsgAbraCaixa));
        return;
    }
    report::Report r;
    try {
        WaitCursor wait;
        r = relatorioCaixa(*app::dm()->Database2, salesState().CodigoEvento, cmb_evento->currentText());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

} // namespace orb::sales
