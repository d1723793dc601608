#include "app/manager/windows/eventswindow.h"
#include "app/bingostate.h"
#include "app/manager/events.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "platform/services/notice.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {
const QString Titulo = QStringLiteral("ORBALUME 5");
const QString CaptionNovo = QStringLiteral("CRIAR NOVO");
const QString CaptionGravar = QStringLiteral("Gravar Evento");
const QString CaptionExcluir = QStringLiteral("EXCLUIR");
const QString CaptionCancelar = QStringLiteral("CANCELAR");
const QString CaptionConectar = QStringLiteral("CONECTAR AGORA COM ESSE EVENTO");

QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(style.isEmpty() ? QStringLiteral("font: bold 8pt 'Arial';") : style);
    return l;
}
} // namespace

TForm_Gerencia::TForm_Gerencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Gerencia"));
    setWindowTitle(QStringLiteral("Gerenciando Eventos"));
    setFixedWidth(467);
    resize(467, 402);
    DS_GER = dm()->TAB_GER;

    caption(this, QStringLiteral("EVENTO PARA O CLIENTE:"), {16, 10, 300, 16});
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setGeometry(16, 28, 300, 26);
    DBEdit1->setMaxLength(100);
    DBEdit1->setAccessibleName(QStringLiteral("Evento para o Cliente"));
    DataLink::bind(DBEdit1, DS_GER, QStringLiteral("EVENTO_GER"));

    caption(this, QStringLiteral("DATA DA CRIAÇÃO:"), {330, 10, 120, 16});
    DBDateEdit1 = new QLineEdit(this);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setGeometry(330, 28, 120, 26);
    DBDateEdit1->setInputMask(QStringLiteral("99/99/99;_"));
    DBDateEdit1->setAccessibleName(QStringLiteral("Data da Criação"));
    DataLink::bind(DBDateEdit1, DS_GER, QStringLiteral("DATA_CR"), shortDateConverter());

    caption(this, QStringLiteral("Mover entrre os Eventos -->"), {16, 70, 190, 18});
    DBNavigator1 = makeNavigator(this, "DBNavigator1", QStringLiteral("Mover entre os Eventos"), {210, 64, 160, 30}, navButtons,
                                 [this](int i) { DBNavigator1Click(static_cast<NavButton>(i)); });

    BTN_NOVO = new QPushButton(CaptionNovo, this);
    BTN_NOVO->setObjectName(QStringLiteral("BTN_NOVO"));
    widgets::pressOnEnter(BTN_NOVO);
    BTN_NOVO->setGeometry(16, 106, 214, 34);
    BTN_EXCLUIR = new QPushButton(CaptionExcluir, this);
    BTN_EXCLUIR->setObjectName(QStringLiteral("BTN_EXCLUIR"));
    widgets::pressOnEnter(BTN_EXCLUIR);
    BTN_EXCLUIR->setGeometry(236, 106, 214, 34);
    btn_conectar = new QPushButton(CaptionConectar, this);
    btn_conectar->setObjectName(QStringLiteral("btn_conectar"));
    widgets::pressOnEnter(btn_conectar);
    btn_conectar->setGeometry(16, 148, 434, 38);
    btn_conectar->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    connect(BTN_NOVO, &QPushButton::clicked, this, &TForm_Gerencia::BTN_NOVOClick);
    connect(BTN_EXCLUIR, &QPushButton::clicked, this, &TForm_Gerencia::BTN_EXCLUIRClick);
    connect(btn_conectar, &QPushButton::clicked, this, &TForm_Gerencia::btn_conectarClick);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Criação do novo evento"));
    ProgressBar1->setGeometry(16, 194, 434, 18);
    ProgressBar1->setVisible(false);

    caption(this, QStringLiteral("IMPORTANTE LER:"), {16, 218, 200, 16}, QStringLiteral("font: bold 8pt 'Arial'; color: #a00000;"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 236, 434, 150);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Importante ler"));
    Memo1->setPlainText(QStringLiteral(
        "Use mais de um evento somente quando os dados de um bingo anterior precisarem ficar guardados "
        "enquanto outro bingo é preparado.\n\n"
        "Caso contrário, não crie outro evento: basta ZERAR as cartelas preparadas e preparar novas cartelas "
        "para o novo bingo.\n\n"
        "Exclua os eventos que não forem mais necessários, mas mantenha sempre o Evento Padrão."));

    // The chooser panel covers the window when start-up shows it.
    Panel_GER = new QFrame(this);
    Panel_GER->setObjectName(QStringLiteral("Panel_GER"));
    Panel_GER->setGeometry(2, 1, 463, 229);
    Panel_GER->setFrameShape(QFrame::Panel);
    Panel_GER->setFrameShadow(QFrame::Raised);
    Panel_GER->setAutoFillBackground(true);
    Label_GER = new QLabel(QStringLiteral("ESCOLHA NA LISTA ABAIXO QUAL EVENTO DESEJA TRABALHAR NESTE MOMENTO:"), Panel_GER);
    Label_GER->setGeometry(8, 6, 447, 36);
    Label_GER->setWordWrap(true);
    Label_GER->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #1e3c78;"));
    DBGrid1 = widgets::makeGrid(Panel_GER, "DBGrid1", QStringLiteral("Eventos"), {8, 44, 447, 136},
                                new DatasetModel(DS_GER, {{QStringLiteral("EVENTO_GER"), QStringLiteral("Evento")}}, Panel_GER));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    Button1 = new QPushButton(CaptionConectar, Panel_GER);
    Button1->setObjectName(QStringLiteral("Button1"));
    widgets::pressOnEnter(Button1);
    Button1->setGeometry(8, 186, 447, 36);
    Button1->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    Panel_GER->setVisible(false);
    connect(Button1, &QPushButton::clicked, this, &TForm_Gerencia::btn_conectarClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // The event chosen with the arrows is the one "Conectar" connects, as with a click.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && DS_GER->isActive() && DS_GER->recNo() != i.row() + 1)
            DS_GER->setRecNo(i.row() + 1);
    });
    connect(DS_GER, &Dataset::afterScroll, this, [this] {
        aplicarRegraEdicao();
        syncGrid();
    });
    connect(DS_GER, &Dataset::afterOpen, this, [this] { syncGrid(); });
    connect(DS_GER, &Dataset::afterPost, this, [this] { syncGrid(); });
    connect(DS_GER, &Dataset::afterDelete, this, [this] { syncGrid(); });
}

TForm_Gerencia::~TForm_Gerencia()
{
    // A new record without its folder must never reach the list.
    if (DS_GER->state() == Dataset::Insert)
        DS_GER->cancel();
}

bool TForm_Gerencia::isChooser() const
{
    return Panel_GER->isVisibleTo(this);
}

void TForm_Gerencia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] {
        if (isChooser()) {
            Panel_GER->raise();
            setFixedSize(467, height());
        }
        FormShow();
    }, Titulo);
}

void TForm_Gerencia::FormShow()
{
    // The list may have changed since start-up opened it.
    if (DS_GER->isActive())
        DS_GER->refresh();
    DS_GER->open();
    DS_GER->first();
    aplicarRegraEdicao();
    syncGrid();
}

void TForm_Gerencia::aplicarRegraEdicao()
{
    if (DS_GER->state() == Dataset::Insert)
        return;
    const bool padrao = DS_GER->recNo() == 1;
    DBEdit1->setEnabled(!padrao);
    DBDateEdit1->setEnabled(!padrao);
}

void TForm_Gerencia::syncGrid()
{
    if (!DBGrid1->selectionModel() || !DS_GER->isActive())
        return;
    const int row = DS_GER->recNo() - 1;
    if (row < 0)
        return;
    const QModelIndex index = DBGrid1->model()->index(row, 0);
    if (DBGrid1->currentIndex() != index)
        DBGrid1->setCurrentIndex(index);
}

void TForm_Gerencia::DBNavigator1Click(NavButton button)
{
    if (!DS_GER->isActive())
        return;
    switch (button) {
    case NbFirst: DS_GER->first(); break;
    case NbPrior: DS_GER->prior(); break;
    case NbNext: DS_GER->next(); break;
    case NbLast: DS_GER->last(); break;
    }
    aplicarRegraEdicao();
    // The fields that show the event are disabled on the default one, and Tab skips them
    // there: the button pressed tells where it arrived.
    announce(navButtons[button], QStringLiteral("Evento para o Cliente: %1. Data da Criação: %2")
                                     .arg(DBEdit1->text(), DBDateEdit1->text()));
}

void TForm_Gerencia::estadoNavegacao()
{
    BTN_NOVO->setText(CaptionNovo);
    BTN_EXCLUIR->setText(CaptionExcluir);
    DBNavigator1->setEnabled(true);
    aplicarRegraEdicao();
}

void TForm_Gerencia::estadoGravacao()
{
    BTN_NOVO->setText(CaptionGravar);
    BTN_EXCLUIR->setText(CaptionCancelar);
    // Moving would post the new record before it has a folder.
    DBNavigator1->setEnabled(false);
}

void TForm_Gerencia::btn_conectarClick()
{
    if (DBEdit1->text().isEmpty()) {
        showNotice(boxNotice(Titulo, QStringLiteral("Informe o Nome de um Evento e SALVE...Depois poderá se conectar!"),
                             MsgIcon::Warning));
        return;
    }
    if (DS_GER->isEditing()) {
        showNotice(boxNotice(Titulo,
                             QStringLiteral("Você está em um Edição/Criação de um Evento. Salve ou Cancele para Se "
                                            "Conectar com algum Já Criado!"),
                             MsgIcon::Warning));
        return;
    }
    if (DS_GER->recordCount() < 2) {
        showNotice(plainNotice(QStringLiteral(
            "Você só tem 1 evento, não precisa existir Conexão, pois sendo apenas 1, esse já está em Uso, e  é o Padrão "
            "para Todos os Eventos de Bingos!")));
        return;
    }
    const QString pasta = DS_GER->text(QStringLiteral("CAMINHO_BD"));
    const QString nome = DS_GER->text(QStringLiteral("EVENTO_GER"));
    // The first record is the default event, whatever its folder field holds.
    const QString alvo = DS_GER->recNo() == 1 ? QString() : pasta;
    const EventOutcome r = connectEvent(*dm(), bingo(), alvo, nome);
    if (r.done) {
        if (TForm1* main = Form1()) {
            main->LBL_GER->setText(nome);
            main->repaint();
        }
        m_connected = true;
    }
    showNotices(r.notices);
    if (r.done)
        accept();
}

void TForm_Gerencia::BTN_NOVOClick()
{
    if (BTN_NOVO->text() == CaptionNovo) {
        estadoGravacao();
        DBEdit1->setEnabled(true);
        DBEdit1->setFocus();
        DS_GER->append();
        DBDateEdit1->setEnabled(true);
        DS_GER->setDate(QStringLiteral("DATA_CR"), services().clock->today());
        return;
    }

    if (DS_GER->state() != Dataset::Insert) {
        // Nothing new is pending: saving would only hand an existing event a new folder.
        if (DS_GER->recNo() == 1) {
            showNotice(plainNotice(QStringLiteral("Não é permitido Editar ou até mesmo Excluir o Evento Padrão!")));
            DS_GER->cancel();
        }
        estadoNavegacao();
        return;
    }
    if (DBEdit1->text().trimmed().isEmpty()) {
        showNotice(boxNotice(Titulo, QStringLiteral("Informe um nome para o Evento"), MsgIcon::Warning));
        return;
    }

    const EventFolderChoice choice = chooseEventFolder(*dm()->Database2, programFolder());
    if (choice.pasta.isEmpty()) {
        showNotices(choice.notices);
        return;
    }
    PastaNovoEvento = choice.pasta;

    showNotice(plainNotice(QStringLiteral("Aguarde todo o processo de Criação e Preparação...")));
    // "Gravar Evento" keeps the focus, disabled, while the event is made, and has it again
    // after: the controls disabled meanwhile do not pass it along.
    QPointer<QWidget> start = focusWidget();
    {
        const FocusHold hold(this);
        estadoNavegacao();
        DBEdit1->setEnabled(false);
        DBDateEdit1->setEnabled(false);
        DBNavigator1->setEnabled(false);
        BTN_EXCLUIR->setEnabled(false);
        btn_conectar->setEnabled(false);
        BTN_NOVO->setEnabled(false);
    }
    m_busy = true;

    EventOutcome r;
    {
        WaitCursor wait;
        r = CriarEvento();
    }
    m_busy = false;
    {
        const FocusHold hold(this);
        ProgressBar1->setVisible(false);
        BTN_EXCLUIR->setEnabled(true);
        btn_conectar->setEnabled(true);
        BTN_NOVO->setEnabled(true);
        DBNavigator1->setEnabled(true);
        aplicarRegraEdicao();
    }
    returnFocus(start);
    showNotices(r.notices);
}

bool TForm_Gerencia::focusNextPrevChild(bool next)
{
    if (FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

EventOutcome TForm_Gerencia::CriarEvento()
{
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    return createEvent(*DS_GER, PastaNovoEvento, [this](int position, int maximum) {
        ProgressBar1->setRange(0, maximum);
        ProgressBar1->setValue(position);
        QCoreApplication::processEvents();
    });
}

void TForm_Gerencia::BTN_EXCLUIRClick()
{
    if (BTN_EXCLUIR->text() != CaptionExcluir) {
        DS_GER->cancel();
        estadoNavegacao();
        return;
    }
    const EventOutcome asked = confirmEventDeletion(*DS_GER, dm()->PastaEvento, askThroughDialogs());
    if (!asked.done) {
        showNotices(asked.notices);
        return;
    }
    EventOutcome r;
    {
        WaitCursor wait;
        r = deleteEvent(*DS_GER, programFolder());
    }
    if (r.done) {
        DS_GER->close();
        DS_GER->open();
        DS_GER->first();
        aplicarRegraEdicao();
    }
    showNotices(r.notices);
}

void TForm_Gerencia::reject()
{
    if (m_busy || (isChooser() && !m_connected))
        return;
    QDialog::reject();
}

void TForm_Gerencia::closeEvent(QCloseEvent* e)
{
    if (m_busy || (isChooser() && !m_connected)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace orb::app
