#include "draw/windows/recordedroundswindow.h"
#include "draw/roundsreport.h"
#include "draw/verification.h"
#include "platform/storage/database.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/reportpreview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

// ---- the grid ----

void RoundsModel::setRounds(QList<RoundRecord> rounds)
{
    beginResetModel();
    m_rounds = std::move(rounds);
    endResetModel();
}

int RoundsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rounds.size());
}

int RoundsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 9;
}

QVariant RoundsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rounds.size())
        return {};
    const RoundRecord& r = m_rounds.at(index.row());
    switch (index.column()) {
    case 0:
        return r.nomeEvento;
    case 1:
        return r.rodada;
    case 2:
        return r.dataGrav.toString(QStringLiteral("dd/MM/yy"));
    case 3:
        return r.horaInicio;
    case 4:
        return r.cartGanha;
    case 5:
        return r.numPedraCham;
    case 6:
        return r.pedrasCham;
    case 7:
        return r.tipoChance;
    case 8:
        return r.condConf;
    }
    return {};
}

QVariant RoundsModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char* const titles[] = {"NOME DO EVENTO", "RODADA", "DATA INICIO", "HORA", "CART.GANHADORA",
                                         "Nº PEDRA", "PEDRAS CHAMADAS", "CHANCE", "CONDIÇÃO"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 9)
        return QString::fromUtf8(titles[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// ---- the window ----

TForm_CONF_GRAVADA::TForm_CONF_GRAVADA(Verification* verification, QWidget* parent) : QDialog(parent), m_conf(verification)
{
    setObjectName(QStringLiteral("TForm_CONF_GRAVADA"));
    setWindowTitle(QStringLiteral("ORBALUME 5 "));
    setFixedSize(900, 470);
    setStyleSheet(QStringLiteral("TForm_CONF_GRAVADA { background: #16284a; } QLabel { color: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(22, 40, 74));
    setPalette(pal);

    auto* titulo = makeLabel(this, QStringLiteral("DADOS GRAVADOS DAS RODADAS"), {10, 6, 880, 30},
                             "color: #ffd24a; font: bold 16pt 'Arial';");
    titulo->setAlignment(Qt::AlignCenter);

    TAB_CONF_GRAV = new RoundsModel(this);
    TAB_CONF_GRAV->setObjectName(QStringLiteral("TAB_CONF_GRAV"));
    DBGrid1 = widgets::makeGrid(this, "DBGrid1", QStringLiteral("DADOS GRAVADOS DAS RODADAS"), {10, 42, 880, 300}, TAB_CONF_GRAV);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    const int widths[] = {200, 60, 80, 55, 140, 65, 300, 70, 80};
    for (int c = 0; c < 9; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    makeLabel(this, QStringLiteral("[ Botão Direito nos Dados acima, há opções ]"), {10, 344, 400, 18}, "color: #c8d8f0; font: 8pt 'Arial';");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* heading = PopupMenu1->addAction(QStringLiteral("              **** OPÇÕES****"));
    heading->setEnabled(false);
    PopupMenu1->addSeparator();
    Excluir1 = PopupMenu1->addAction(QStringLiteral("     Excluir Rodada Selecionada"));
    Excluir1->setObjectName(QStringLiteral("Excluir1"));
    PopupMenu1->addSeparator();
    VerPedrasemLista1 = PopupMenu1->addAction(QStringLiteral("Ver Pedras em Lista ( duplo click )"));
    VerPedrasemLista1->setObjectName(QStringLiteral("VerPedrasemLista1"));

    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Zerar Dados"), {10, 372, 150, 36});
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("Reativar Conferência *"), {170, 372, 190, 36});
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("Imprimir"), {740, 372, 150, 36});
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAccessibleName(b->text());
    makeLabel(this, QStringLiteral("( * ) Somente conferência que não houve o ganhador ainda, onde ocorreu algum "), {10, 414, 880, 18},
              "color: #ffd24a; font: 8pt 'Arial';");
    makeLabel(this, QStringLiteral("       problema no Micro, como desligamento, e você precisa dá continuidade na Conferência."),
              {10, 432, 880, 18}, "color: #ffd24a; font: 8pt 'Arial';");

    Panel_lista_pedra = new QFrame(this);
    Panel_lista_pedra->setObjectName(QStringLiteral("Panel_lista_pedra"));
    Panel_lista_pedra->setGeometry(311, 34, 220, 300);
    Panel_lista_pedra->setStyleSheet(QStringLiteral("QFrame#Panel_lista_pedra { background: #2d4f86; border: 2px solid #ffd24a; }"));
    makeLabel(Panel_lista_pedra, QStringLiteral("LISTA DE PEDRAS CHAMADAS"), {8, 6, 180, 18}, "color: white; font: bold 8pt 'Arial';");
    ListBox1 = new QListWidget(Panel_lista_pedra);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("LISTA DE PEDRAS CHAMADAS"));
    ListBox1->setGeometry(8, 28, 204, 264);
    ListBox1->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    Image2 = new ImageButton(Panel_lista_pedra);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("✕"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setGeometry(192, 4, 22, 20);
    Image2->setStyleSheet(QStringLiteral("color: white; background: #a03030; font: bold 10pt 'Arial';"));
    Image2->setAccessibleName(QStringLiteral("Fechar lista"));
    Panel_lista_pedra->hide();

    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm_CONF_GRAVADA::VerPedrasemLista1Click);
    connect(DBGrid1, &QTableView::activated, this, &TForm_CONF_GRAVADA::VerPedrasemLista1Click);
    connect(Excluir1, &QAction::triggered, this, &TForm_CONF_GRAVADA::Excluir1Click);
    connect(VerPedrasemLista1, &QAction::triggered, this, &TForm_CONF_GRAVADA::VerPedrasemLista1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_CONF_GRAVADA::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_CONF_GRAVADA::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_CONF_GRAVADA::BitBtn3Click);
    connect(Image2, &ImageButton::clicked, this, &TForm_CONF_GRAVADA::Image2Click);
    reload();
}

void TForm_CONF_GRAVADA::reload()
{
    const int row = DBGrid1->currentIndex().row();
    QList<RoundRecord> rounds;
    try {
        if (m_conf)
            rounds = m_conf->rounds().all();
    } catch (const DbError& e) {
        showNotice(boxNotice(QString(), e.message(), MsgIcon::Error));
    }
    TAB_CONF_GRAV->setRounds(rounds);
    if (!rounds.isEmpty())
        DBGrid1->setCurrentIndex(TAB_CONF_GRAV->index(std::clamp(row, 0, int(rounds.size()) - 1), 0));
}

const RoundRecord* TForm_CONF_GRAVADA::selected() const
{
    const int row = DBGrid1->currentIndex().row();
    const auto& rounds = TAB_CONF_GRAV->rounds();
    return row >= 0 && row < rounds.size() ? &rounds.at(row) : nullptr;
}

void TForm_CONF_GRAVADA::BitBtn3Click()
{
    try {
        showPreview(roundsReport(TAB_CONF_GRAV->rounds()), this);
    } catch (const std::exception& e) {
        showNotice(boxNotice(QString(), QString::fromStdString(e.what()), MsgIcon::Error));
    }
}

void TForm_CONF_GRAVADA::Excluir1Click()
{
    const RoundRecord* r = selected();
    if (!r || !m_conf)
        return;
    const Outcome o = m_conf->deleteRound(r->codGrav, askThroughDialogs());
    showNotices(o.notices);
    if (o.done)
        reload();
}

void TForm_CONF_GRAVADA::BitBtn1Click()
{
    if (!m_conf)
        return;
    const Outcome o = m_conf->deleteAllRounds(askThroughDialogs());
    if (o.done)
        reload();
    showNotices(o.notices);
}

void TForm_CONF_GRAVADA::VerPedrasemLista1Click()
{
    const RoundRecord* r = selected();
    if (!r)
        return;
    ListBox1->clear();
    Panel_lista_pedra->move(311, 34);
    Panel_lista_pedra->show();
    Panel_lista_pedra->raise();
    ListBox1->addItems(r->numbers());
    ListBox1->setFocus();
}

void TForm_CONF_GRAVADA::Image2Click()
{
    Panel_lista_pedra->hide();
    DBGrid1->setFocus();
}

void TForm_CONF_GRAVADA::BitBtn2Click()
{
    const RoundRecord* r = selected();
    if (!r || !m_conf)
        return;
    const RoundRecord chosen = *r;
    const bool isLast = chosen.codGrav == TAB_CONF_GRAV->rounds().last().codGrav;
    const Outcome o = m_conf->resumeRound(chosen, isLast, askThroughDialogs(), [this](bool on) {
        setWindowOpacity(on ? 70.0 / 255.0 : 1.0);
        if (on)
            repaint();
    });
    if (o.closeWindow) {
        // "Processo concluido" is the last box; the list shows the resumed round's state first.
        const QList<Notice> before = o.notices.mid(0, o.notices.size() - 1);
        showNotices(before);
        Panel_lista_pedra->hide();
        showNotice(o.notices.last());
        accept();
        return;
    }
    showNotices(o.notices);
}

} // namespace orb::draw
