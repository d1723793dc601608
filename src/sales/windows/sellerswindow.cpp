#include "app/tables.h"
#include "sales/windows/sellerswindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/salesreports.h"
#include "sales/sellers.h"
#include "app/tdm.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"
#include "platform/text/money.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/menubutton.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const char* HeadingStyle = "font: bold 11pt 'Arial'; color: white; background: #1e3c78; padding-left: 6px;";

FieldConverter codeConverter()
{
    return {[](const QVariant& v) { return v.isNull() ? QString() : formatSellerCode(v.toInt()); },
            [](const QString& t, bool* ok) -> QVariant {
                if (t.trimmed().isEmpty()) { *ok = true; return {}; }
                const auto code = parseWholeNumber(t);
                *ok = code.has_value();
                return code ? QVariant(*code) : QVariant();
            }};
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessible, const QRect& r, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setGeometry(r);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}
} // namespace

TForm_vendedor::TForm_vendedor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_vendedor"));
    setWindowTitle(QStringLiteral("Orbalume [ Cadastro de Vendedores ]"));
    setFixedSize(640, 610);

    Database* db = app::dm()->Database1;
    tab_vend = new Dataset(db, this);
    tab_vend->setObjectName(QStringLiteral("tab_vend"));
    tab_vend->setTable(app::tables::cadVendedor());
    tab_entrega = new Dataset(db, this);
    tab_entrega->setObjectName(QStringLiteral("tab_entrega"));
    tab_entrega->setTable(app::tables::cartEntre());
    tab_entrega->setFiltered(true);

    // ---- the seller ----
    makeLabel(this, QStringLiteral("CADASTRO DE VENDEDORES"), {10, 8, 620, 24}, HeadingStyle);
    makeLabel(this, QStringLiteral("Código"), {16, 40, 80, 16}, CaptionStyle);
    dbcod = lineEdit(this, "dbcod", QStringLiteral("Código"), {16, 56, 80, 24});
    dbcod->setEnabled(false);
    makeLabel(this, QStringLiteral("Nome"), {106, 40, 200, 16}, CaptionStyle);
    dbnome = lineEdit(this, "dbnome", QStringLiteral("Nome"), {106, 56, 320, 24}, 50);
    makeLabel(this, QStringLiteral("Documento"), {436, 40, 180, 16}, CaptionStyle);
    dbdocumento = lineEdit(this, "dbdocumento", QStringLiteral("Documento"), {436, 56, 188, 24}, 40);
    makeLabel(this, QStringLiteral("Fone"), {16, 86, 120, 16}, CaptionStyle);
    dbfone = lineEdit(this, "dbfone", QStringLiteral("Fone"), {16, 102, 150, 24}, 20);
    makeLabel(this, QStringLiteral("Endereço"), {176, 86, 200, 16}, CaptionStyle);
    dbende = lineEdit(this, "dbende", QStringLiteral("Endereço"), {176, 102, 448, 24}, 40);
    makeLabel(this, QStringLiteral("Bairro"), {16, 132, 200, 16}, CaptionStyle);
    dbbairro = lineEdit(this, "dbbairro", QStringLiteral("Bairro"), {16, 148, 300, 24}, 40);
    makeLabel(this, QStringLiteral("Cidade/UF"), {326, 132, 200, 16}, CaptionStyle);
    dbcidade = lineEdit(this, "dbcidade", QStringLiteral("Cidade/UF"), {326, 148, 298, 24}, 40);

    DataLink::bind(dbcod, tab_vend, QStringLiteral("Codvend"), codeConverter());
    DataLink::bind(dbnome, tab_vend, QStringLiteral("Nome"));
    DataLink::bind(dbdocumento, tab_vend, QStringLiteral("Documento"));
    DataLink::bind(dbfone, tab_vend, QStringLiteral("Fone"));
    DataLink::bind(dbende, tab_vend, QStringLiteral("Endereço"));
    DataLink::bind(dbbairro, tab_vend, QStringLiteral("Bairro"));
    DataLink::bind(dbcidade, tab_vend, QStringLiteral("Cidade"));

    DBNavigator2 = makeNavigator(this, "DBNavigator2", QStringLiteral("Navegar entre os Vendedores"), {16, 184, 160, 30}, navButtons,
                                 [this](int i) {
                                     if (!tab_vend->isActive())
                                         return;
                                     switch (i) {
                                     case 0: tab_vend->first(); break;
                                     case 1: tab_vend->prior(); break;
                                     case 2: tab_vend->next(); break;
                                     default: tab_vend->last(); break;
                                     }
                                 });

    Btn_novo = makeButton(this, "Btn_novo", QStringLiteral("Novo"), {186, 184, 70, 30});
    btn_gravar = makeButton(this, "btn_gravar", QStringLiteral("Gravar"), {260, 184, 70, 30});
    btn_cancelar = makeButton(this, "btn_cancelar", QStringLiteral("Cancelar"), {334, 184, 70, 30});
    btn_localizar = makeButton(this, "btn_localizar", QStringLiteral("Localizar"), {408, 184, 70, 30});
    btn_excluir = makeButton(this, "btn_excluir", QStringLiteral("Excluir"), {482, 184, 70, 30});
    BitBtn19 = makeButton(this, "BitBtn19", QStringLiteral("Imprimir"), {556, 184, 70, 30});
    for (QPushButton* b : {Btn_novo, btn_gravar, btn_cancelar, btn_localizar, btn_excluir, BitBtn19})
        b->setAccessibleName(b->text());
    btn_gravar->setEnabled(false);
    btn_cancelar->setEnabled(false);

    Pop_impressao = new QMenu(this);
    Pop_impressao->setObjectName(QStringLiteral("Pop_impressao"));
    QAction* atual = Pop_impressao->addAction(QStringLiteral("Imprimir dados do Vendedor Atual"));
    atual->setObjectName(QStringLiteral("ImprimirCadastroAtual1"));
    QAction* todos = Pop_impressao->addAction(QStringLiteral("Imprimir Dados deTodos os Vendedore"));
    todos->setObjectName(QStringLiteral("ImprimirDadosdeTodososVendedore1"));
    connect(atual, &QAction::triggered, this, &TForm_vendedor::ImprimirCadastroAtual1Click);
    connect(todos, &QAction::triggered, this, &TForm_vendedor::ImprimirDadosdeTodososVendedore1Click);

    // ---- the hand-outs ----
    makeLabel(this, QStringLiteral("ENTREGA DE CARTELAS"), {10, 228, 620, 24}, HeadingStyle);
    m_grid = new SalesGridModel(tab_entrega,
                                {{QStringLiteral("DataEntrega"), QStringLiteral("Data da Entrega"), shortDateConverter()},
                                 {QStringLiteral("Total_cart"), QStringLiteral("Total de Cartelas")},
                                 {QStringLiteral("Comissao"), QStringLiteral("Comissao p/ Cartela"), moneyConverter()}},
                                {}, this);
    DBGrid2 = widgets::makeGrid(this, "DBGrid2", QStringLiteral("Cartelas entregues ao Vendedor"), {16, 260, 608, 250}, m_grid);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    DBGrid2->horizontalHeader()->resizeSection(0, 180);
    DBGrid2->horizontalHeader()->resizeSection(1, 180);
    DBGrid2->verticalHeader()->setDefaultSectionSize(22);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* heading = PopupMenu1->addAction(QStringLiteral(">> OPÇÕES <<"));
    heading->setEnabled(false);
    QAction* excluir = PopupMenu1->addAction(QStringLiteral("EXCLUIR"));
    excluir->setObjectName(QStringLiteral("EXCLUIR1"));
    QAction* alterar = PopupMenu1->addAction(QStringLiteral("ALTERAR"));
    alterar->setObjectName(QStringLiteral("ALTERAR1"));
    connect(excluir, &QAction::triggered, this, &TForm_vendedor::EXCLUIR1Click);
    connect(alterar, &QAction::triggered, this, &TForm_vendedor::ALTERAR1Click);
    connect(DBGrid2, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && tab_entrega->isActive() && tab_entrega->recNo() != i.row() + 1)
            tab_entrega->setRecNo(i.row() + 1);
    });

    makeLabel(this, QStringLiteral("DATA"), {16, 520, 100, 16}, CaptionStyle);
    DateEdit1 = lineEdit(this, "DateEdit1", QStringLiteral("DATA"), {16, 536, 100, 26});
    DateEdit1->setInputMask(QStringLiteral("99/99/99;_"));
    makeLabel(this, QStringLiteral("QUANT"), {126, 520, 100, 16}, CaptionStyle);
    QUANT = lineEdit(this, "QUANT", QStringLiteral("Quantidade"), {126, 536, 100, 26}, 9);
    QUANT->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), QUANT));
    QUANT->setText(QStringLiteral("0"));
    makeLabel(this, QStringLiteral("COMISSÃO"), {236, 520, 120, 16}, CaptionStyle);
    Curr_comissao = lineEdit(this, "Curr_comissao", QStringLiteral("COMISSÃO"), {236, 536, 120, 26}, 14);
    Curr_comissao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), Curr_comissao));
    Curr_comissao->setAlignment(Qt::AlignRight);
    Curr_comissao->setText(formatMoneyPlain(0));
    BTN_INCLUIRCART = makeButton(this, "BTN_INCLUIRCART", QStringLiteral("Incluir"), {366, 534, 100, 30});
    BTN_INCLUIRCART->setAccessibleName(QStringLiteral("Incluir"));

    setTabOrder(dbnome, dbdocumento);
    setTabOrder(dbdocumento, dbfone);
    setTabOrder(dbfone, dbende);
    setTabOrder(dbende, dbbairro);
    setTabOrder(dbbairro, dbcidade);
    setTabOrder(dbcidade, DBGrid2);
    setTabOrder(DBGrid2, DateEdit1);
    setTabOrder(DateEdit1, QUANT);
    setTabOrder(QUANT, Curr_comissao);
    setTabOrder(Curr_comissao, BTN_INCLUIRCART);
    EnterMovesFocus::install(this, {dbnome, dbdocumento, dbfone, dbende, dbbairro, dbcidade, DateEdit1, QUANT, Curr_comissao});

    connect(Btn_novo, &QPushButton::clicked, this, &TForm_vendedor::Btn_novoClick);
    connect(btn_gravar, &QPushButton::clicked, this, &TForm_vendedor::btn_gravarClick);
    connect(btn_cancelar, &QPushButton::clicked, this, &TForm_vendedor::btn_cancelarClick);
    connect(btn_localizar, &QPushButton::clicked, this, &TForm_vendedor::btn_localizarClick);
    connect(btn_excluir, &QPushButton::clicked, this, &TForm_vendedor::btn_excluirClick);
    widgets::watchMenuButton(BitBtn19);
    connect(BitBtn19, &QPushButton::clicked, this, &TForm_vendedor::BitBtn19Click);
    connect(BTN_INCLUIRCART, &QPushButton::clicked, this, &TForm_vendedor::BTN_INCLUIRCARTClick);

    // Typing in a seller field puts the seller in editing: the buttons follow.
    connect(tab_vend, &Dataset::afterEdit, this, [this] { LigarB2(true, false); });
    // Typing into an empty table starts a new seller, as "Novo" does.
    connect(tab_vend, &Dataset::afterInsert, this, [this] {
        LigarB2(true, false);
        BTN_INCLUIRCART->setEnabled(false);
    });
    connect(tab_vend, &Dataset::recordChanged, this, &TForm_vendedor::sincronizarEntregas);
}

TForm_vendedor::~TForm_vendedor()
{
    // Closing abandons an unsaved seller.
    if (tab_vend->isEditing())
        tab_vend->cancel();
}

void TForm_vendedor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_vendedor::FormShow()
{
    iniciarEntregas();
    tab_vend->open();
    sincronizarEntregas();
    tab_entrega->open();
    m_grid->reload();
    DateEdit1->setText(formatShortDate(services().clock->today()));
    dbnome->setFocus();
}

int TForm_vendedor::vendedorAtual() const
{
    if (!tab_vend->isActive() || (tab_vend->isEmpty() && tab_vend->state() != Dataset::Insert))
        return 0;
    return tab_vend->value(QStringLiteral("Codvend")).toInt();
}

int TForm_vendedor::entregaSelecionada() const
{
    const QModelIndex i = DBGrid2->currentIndex();
    if (!i.isValid() || !tab_entrega->isActive())
        return 0;
    return tab_entrega->valueAt(i.row() + 1, QStringLiteral("Itens")).toInt();
}

void TForm_vendedor::sincronizarEntregas()
{
    // The hand-outs follow the current seller through a bound filter.
    tab_entrega->setFilter(QStringLiteral("\"Codvend\"=?"), {vendedorAtual()});
    if (tab_entrega->isActive())
        m_grid->reload();
}

void TForm_vendedor::LigarB2(bool editando, bool navegando)
{
    btn_gravar->setEnabled(editando);
    btn_cancelar->setEnabled(editando);
    Btn_novo->setEnabled(navegando);
    btn_excluir->setEnabled(navegando);
    btn_localizar->setEnabled(navegando);
}

void TForm_vendedor::Btn_novoClick()
{
    LigarB2(true, false);
    try {
        novoVendedor(*tab_vend);
    } catch (const DbError& e) {
        LigarB2(false, true);
        showNotice(plainNotice(e.message()));
        return;
    }
    // No hand-out for a seller who is not saved yet.
    BTN_INCLUIRCART->setEnabled(false);
    dbnome->setFocus();
}

void TForm_vendedor::btn_gravarClick()
{
    try {
        tab_vend->post();
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    LigarB2(false, true);
    BTN_INCLUIRCART->setEnabled(true);
    showNotice(plainNotice(QStringLiteral("Dados de Vendas e Entregas Gravados.")));
}

void TForm_vendedor::btn_cancelarClick()
{
    LigarB2(false, true);
    BTN_INCLUIRCART->setEnabled(true);
    tab_vend->cancel();
}

void TForm_vendedor::btn_excluirClick()
{
    if (tab_vend->isEditing() || vendedorAtual() == 0)
        return;
    const SellerDeletion r = excluirVendedor(*tab_vend->database(), vendedorAtual(), askThroughDialogs());
    if (r.done)
        tab_vend->refresh();
    sincronizarEntregas();
    showNotices(r.notices);
}

void TForm_vendedor::btn_localizarClick()
{
    bool ok = false;
    const QString answer =
        services().dialogs->input(QStringLiteral("Pesquisa Vendedor"), QStringLiteral("Digite o código ou o início do nome"),
                                  QString(), &ok);
    // Cancel does not stop the search: it runs with an empty answer.
    showNotices(localizarVendedor(*tab_vend, ok ? answer : QString()));
}

void TForm_vendedor::BTN_INCLUIRCARTClick()
{
    HandOutInput input{parseShortDate(DateEdit1->text()), QUANT->text(), Curr_comissao->text()};
    const int vendedor = tab_vend->state() == Dataset::Insert ? 0 : vendedorAtual();
    HandOutResult r;
    try {
        r = incluirEntrega(*tab_entrega->database(), vendedor > 0 ? std::optional<int>(vendedor) : std::nullopt, input);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    if (r.done) {
        tab_entrega->refresh();
        m_grid->reload();
        QUANT->setText(QStringLiteral("0"));
        Curr_comissao->setText(formatMoneyPlain(0));
    }
    showNotices(r.notices);
}

void TForm_vendedor::ALTERAR1Click()
{
    const int itens = entregaSelecionada();
    if (itens == 0)
        return;
    if (const auto o = alterarEntrega(*tab_entrega->database(), itens)) {
        QUANT->setText(QString::number(o->totalCart));
        Curr_comissao->setText(formatMoneyPlain(o->comissao));
    }
}

void TForm_vendedor::EXCLUIR1Click()
{
    const int itens = entregaSelecionada();
    if (itens == 0)
        return;
    excluirEntrega(*tab_entrega->database(), itens);
    tab_entrega->refresh();
    m_grid->reload();
}

void TForm_vendedor::BitBtn19Click()
{
    widgets::popupFromButton(BitBtn19, Pop_impressao);
}

void TForm_vendedor::imprimirEntregas(std::optional<int> codvend)
{
    report::Report r;
    try {
        WaitCursor wait;
        r = relatorioEntregas(*tab_vend->database(), codvend);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

void TForm_vendedor::ImprimirCadastroAtual1Click()
{
    imprimirEntregas(vendedorAtual());
}

void TForm_vendedor::ImprimirDadosdeTodososVendedore1Click()
{
    imprimirEntregas(std::nullopt);
}

} // namespace orb::sales
