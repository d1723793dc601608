#include "draw/windows/resultswindow.h"
#include "draw/displaylayout.h"
#include "draw/publicdisplay.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/valuelabel.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace orb::widgets;

namespace orb::draw {

namespace {

// The verification's list under this window's own column titles.
class ResultsColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(section, o, role);
        static const char* const titles[] = {"CARTELA", "IDENTIFICAÇÃO", "PAGOU", "TIPO GANHADOR", "CIDADE", "FONE", "ENDEREÇO"};
        if (section < 0 || section > 6)
            return {};
        return QString::fromUtf8(titles[section]);
    }
};

QTableView* grid(QWidget* tab, const char* name, const QString& spoken, QAbstractItemModel* model)
{
    QTableView* g = widgets::makeGrid(tab, name, spoken, {6, 40, 740, 300}, model);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 70);
    g->setColumnWidth(1, 200);
    g->setColumnWidth(2, 60);
    g->setColumnWidth(3, 120);
    return g;
}

void counters(QWidget* tab, QLabel*& pedras, QLabel*& pontos, QLabel*& cartelas, const char* suffix)
{
    const char* style = "color: black; font: bold 10pt 'Arial';";
    const char* value = "color: #b00000; font: bold 12pt 'Arial';";
    makeLabel(tab, QStringLiteral("Pedras Chamadas:"), {8, 10, 120, 22}, style);
    pedras = makeLabel(tab, QStringLiteral("0"), {128, 8, 60, 24}, value, nullptr);
    makeLabel(tab, QStringLiteral("Pontos:"), {200, 10, 60, 22}, style);
    pontos = makeLabel(tab, QStringLiteral("0"), {260, 8, 60, 24}, value, nullptr);
    makeLabel(tab, QStringLiteral("Cartelas Pontuadas:"), {330, 10, 140, 22}, style);
    cartelas = makeLabel(tab, QStringLiteral("0"), {470, 8, 80, 24}, value, nullptr);
    pedras->setObjectName(QStringLiteral("LBL_PEDRAS%1").arg(QLatin1String(suffix)));
    pontos->setObjectName(QStringLiteral("LBL_PONTOS%1").arg(QLatin1String(suffix)));
    cartelas->setObjectName(QStringLiteral("LBL_CARTELAS%1").arg(QLatin1String(suffix)));
    widgets::speakValue(pedras, QStringLiteral("Pedras Chamadas"));
    widgets::speakValue(pontos, QStringLiteral("Pontos"));
    widgets::speakValue(cartelas, QStringLiteral("Cartelas Pontuadas"));
}

} // namespace

void placeOverDisplay(QDialog* d, QWidget* parent)
{
    QScreen* screen = parent ? parent->window()->screen() : d->screen();
    if (!screen)
        return;
    d->setScreen(screen);
    const QRect r = centredWithin(d->size(), screen->availableGeometry());
    if (r.size() != d->size())
        d->setFixedSize(r.size());
    d->move(r.topLeft());
}

// ---- results ----

TForm_resultados::TForm_resultados(Verification* conf, bool fromAlert, QWidget* parent)
    : QDialog(parent), m_conf(conf), m_fromAlert(fromAlert)
{
    setObjectName(QStringLiteral("TForm_resultados"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(770, 430);
    LBL_NOMERESULTADOS = makeLabel(this, QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)"), {8, 8, 754, 32},
                                   "color: #0b3d6e; font: bold 16pt 'Arial';", "LBL_NOMERESULTADOS");
    LBL_NOMERESULTADOS->setAlignment(Qt::AlignCenter);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 46, 762, 378);
    PageControl1->setAccessibleName(QStringLiteral("Listas de cartelas"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("MAIS PONTOS"));
    PageControl1->addTab(TabSheet2, QStringLiteral("MENOS PONTOS"));
    counters(TabSheet1, LBL_PEDRAS1, LBL_PONTOS1, LBL_CARTELAS1, "1");
    counters(TabSheet2, LBL_PEDRAS2, LBL_PONTOS2, LBL_CARTELAS2, "2");
    auto* maior = new ResultsColumns(this);
    auto* menor = new ResultsColumns(this);
    if (m_conf) {
        maior->setSourceModel(new RankingModel(m_conf, false, this));
        menor->setSourceModel(new RankingModel(m_conf, true, this));
    }
    DBGrid1 = grid(TabSheet1, "DBGrid1", QStringLiteral("MAIS PONTOS"), maior);
    DBGrid2 = grid(TabSheet2, "DBGrid2", QStringLiteral("MENOS PONTOS"), menor);
    placeOverDisplay(this, parent);
    FormShow();
}

void TForm_resultados::FormShow()
{
    if (!m_conf)
        return;
    const ResultsView v = resultsView(*m_conf, m_fromAlert);
    LBL_NOMERESULTADOS->setText(v.heading);
    PageControl1->setTabVisible(0, v.firstTabVisible);
    PageControl1->setTabVisible(1, v.secondTabVisible);
    PageControl1->setCurrentIndex(v.currentTab);
    LBL_PEDRAS1->setText(v.calledCount);
    LBL_PEDRAS2->setText(v.calledCount);
    LBL_PONTOS1->setText(v.highestScore);
    LBL_CARTELAS1->setText(v.highestCards);
    LBL_PONTOS2->setText(v.lowestScore);
    LBL_CARTELAS2->setText(v.lowestCards);
}

// ---- winner alert ----

TForm_cs::TForm_cs(Verification* conf, QWidget* parent) : QDialog(parent), m_conf(conf)
{
    setObjectName(QStringLiteral("TForm_cs"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(420, 150);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    Label1 = makeLabel(this, QStringLiteral("JÁ EXISTE GANHADOR..."), {0, 16, 420, 44}, "color: #ffff00; font: bold 22pt 'Arial';",
                       "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = makeLabel(this, QStringLiteral("Verifique se foi Paga!"), {0, 68, 420, 30}, "color: white; font: bold 14pt 'Arial';",
                       "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = makeLabel(this, QStringLiteral("F7 [ Mostra Tela Resultados ]"), {0, 112, 420, 22},
                       "color: #9fd0ff; font: 9pt 'Arial';", "Label3");
    Label3->setAlignment(Qt::AlignCenter);
    setAccessibleName(QStringLiteral("JÁ EXISTE GANHADOR... Verifique se foi Paga!"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TForm_cs::Timer1Timer);
    Timer1->start(1000);
    placeOverDisplay(this, parent);
}

void TForm_cs::Timer1Timer() { Label1->setVisible(!Label1->isVisible()); }

void TForm_cs::F7()
{
    TForm_resultados results(m_conf, true, this);
    results.exec();
}

void TForm_cs::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F7) {
        F7();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace orb::draw
