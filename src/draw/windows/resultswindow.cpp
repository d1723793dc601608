/*
 * Builds the results dialog and the winner alert, both placed over the public display.
 * ResultsWindow puts two tabs, each with three counters and a grid. Each grid is fed by a
 * RankingModel through ResultsColumns, which only renames the column titles. showFigures then
 * copies a ResultsView computed from the verification into the heading, the tabs' visibility, the
 * current tab and the counters. The current tab's counters are spoken when the window shows and
 * when the operator switches tabs from the keyboard. WinnerAlert blinks its caption each second,
 * closes on its button or Escape, and on F7 opens a modal ResultsWindow marked as coming from the
 * alert.
 */
#include "draw/windows/resultswindow.h"
#include "draw/displaylayout.h"
#include "draw/publicdisplay.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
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
    // Only horizontal display titles are replaced; vertical headers and every other role fall
    // through to the source model. Sections outside 0 to 6 get an empty variant, so any further
    // source column shows untitled.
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

// Places one tab's grid at a fixed rectangle under the counters and hides the row-number header.
// It sets widths for the first four columns only (card, identification, paid, winner type); the
// rest keep the view's default width.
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

// Creates one tab's three caption and value pairs on a single row and hands the value labels back
// through the reference parameters. Each value starts at "0".
void counters(QWidget* tab, QLabel*& called, QLabel*& score, QLabel*& cards, const QString& list)
{
    const char* style = "color: black; font: bold 10pt 'Arial';";
    const char* value = "color: #b00000; font: bold 12pt 'Arial';";
    makeLabel(tab, QStringLiteral("Pedras Chamadas:"), {8, 10, 120, 22}, style);
    called = makeLabel(tab, QStringLiteral("0"), {128, 8, 60, 24}, value, nullptr);
    makeLabel(tab, QStringLiteral("Pontos:"), {200, 10, 60, 22}, style);
    score = makeLabel(tab, QStringLiteral("0"), {260, 8, 60, 24}, value, nullptr);
    makeLabel(tab, QStringLiteral("Cartelas Pontuadas:"), {330, 10, 140, 22}, style);
    cards = makeLabel(tab, QStringLiteral("0"), {470, 8, 80, 24}, value, nullptr);
    // The list name prefixes the object names, so the two tabs' labels differ, e.g.
    // "mostPointsCalled" and "fewestPointsCalled".
    called->setObjectName(list + QLatin1String("Called"));
    score->setObjectName(list + QLatin1String("Score"));
    cards->setObjectName(list + QLatin1String("Cards"));
    widgets::speakValue(called, QStringLiteral("Pedras Chamadas"));
    widgets::speakValue(score, QStringLiteral("Pontos"));
    widgets::speakValue(cards, QStringLiteral("Cartelas Pontuadas"));
}

} // namespace

void placeOverDisplay(QDialog* d, QWidget* parent)
{
    // The screen comes from the parent's top-level window, or else from the dialog's own; with
    // neither, the dialog is left where it is.
    QScreen* screen = parent ? parent->window()->screen() : d->screen();
    if (!screen)
        return;
    d->setScreen(screen);
    const QRect r = centredWithin(d->size(), screen->availableGeometry());
    // A rectangle of another size means the dialog was cut down to the free area; it is then fixed
    // to that size, so even a fixed-size dialog fits a small screen.
    if (r.size() != d->size())
        d->setFixedSize(r.size());
    d->move(r.topLeft());
}

// ---- results ----

ResultsWindow::ResultsWindow(Verification* verification, bool fromAlert, QWidget* parent)
    : QDialog(parent), m_verification(verification), m_fromAlert(fromAlert)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(770, 430);
    m_heading = makeLabel(this, QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)"), {8, 8, 754, 32},
                          "color: #0b3d6e; font: bold 16pt 'Arial';", "heading");
    m_heading->setAlignment(Qt::AlignCenter);
    m_rankingTabs = new QTabWidget(this);
    m_rankingTabs->setObjectName(QStringLiteral("rankingTabs"));
    m_rankingTabs->setGeometry(4, 46, 762, 378);
    m_rankingTabs->setAccessibleName(QStringLiteral("Listas de cartelas"));
    m_mostPointsTab = new QWidget;
    m_mostPointsTab->setObjectName(QStringLiteral("mostPointsTab"));
    m_fewestPointsTab = new QWidget;
    m_fewestPointsTab->setObjectName(QStringLiteral("fewestPointsTab"));
    // The pages are named as their tabs, so a review of a page finds what it is.
    m_mostPointsTab->setAccessibleName(QStringLiteral("MAIS PONTOS"));
    m_fewestPointsTab->setAccessibleName(QStringLiteral("MENOS PONTOS"));
    m_rankingTabs->addTab(m_mostPointsTab, QStringLiteral("MAIS PONTOS"));
    m_rankingTabs->addTab(m_fewestPointsTab, QStringLiteral("MENOS PONTOS"));
    widgets::tellEdges(m_rankingTabs->tabBar());
    // Each list has counters of its own: the tab the operator moves to tells its figures.
    connect(m_rankingTabs, &QTabWidget::currentChanged, this, [this] {
        // Announced only while the tab bar holds focus, so a change made in code, such as
        // showFigures' setCurrentIndex, says nothing.
        if (m_rankingTabs->tabBar()->hasFocus())
            announce(m_rankingTabs->tabBar(), spokenFigures());
    });
    counters(m_mostPointsTab, m_mostPointsCalled, m_mostPointsScore, m_mostPointsCards, QStringLiteral("mostPoints"));
    counters(m_fewestPointsTab, m_fewestPointsCalled, m_fewestPointsScore, m_fewestPointsCards, QStringLiteral("fewestPoints"));
    auto* highest = new ResultsColumns(this);
    auto* lowest = new ResultsColumns(this);
    // Without a verification the proxies get no source, so both grids stay empty, and showFigures
    // leaves the counters at "0".
    if (m_verification) {
        // The two lists differ only in the flag given to RankingModel: false for the most-points
        // tab, true for the fewest.
        highest->setSourceModel(new RankingModel(m_verification, false, this));
        lowest->setSourceModel(new RankingModel(m_verification, true, this));
    }
    m_mostPointsGrid = grid(m_mostPointsTab, "mostPointsGrid", QStringLiteral("MAIS PONTOS"), highest);
    m_fewestPointsGrid = grid(m_fewestPointsTab, "fewestPointsGrid", QStringLiteral("MENOS PONTOS"), lowest);
    placeOverDisplay(this, parent);
    showFigures();
}

void ResultsWindow::showFigures()
{
    if (!m_verification)
        return;
    // resultsView decides every shown text and which tabs show; fromAlert is passed so it can tell
    // an opening from the alert apart.
    const ResultsView v = resultsView(*m_verification, m_fromAlert);
    m_heading->setText(v.heading);
    // Tab 0 is the most-points list and tab 1 the fewest, as added in the constructor.
    m_rankingTabs->setTabVisible(0, v.firstTabVisible);
    m_rankingTabs->setTabVisible(1, v.secondTabVisible);
    m_rankingTabs->setCurrentIndex(v.currentTab);
    // The called-balls count is one figure for the whole draw, so both tabs show the same value.
    m_mostPointsCalled->setText(v.calledCount);
    m_fewestPointsCalled->setText(v.calledCount);
    m_mostPointsScore->setText(v.highestScore);
    m_mostPointsCards->setText(v.highestCards);
    m_fewestPointsScore->setText(v.lowestScore);
    m_fewestPointsCards->setText(v.lowestCards);
}

QString ResultsWindow::spokenFigures() const
{
    // Index 1 is the fewest-points tab; any other index reads the most-points labels.
    const bool fewest = m_rankingTabs->currentIndex() == 1;
    const QLabel* const most[] = {m_mostPointsCalled, m_mostPointsScore, m_mostPointsCards};
    const QLabel* const least[] = {m_fewestPointsCalled, m_fewestPointsScore, m_fewestPointsCards};
    QStringList words;
    // Each label is read through spokenValue, so the words match what a screen reader says for
    // that label. The three phrases are joined with ". " into one announcement.
    for (const QLabel* l : fewest ? least : most)
        words << spokenValue(l);
    return words.join(QStringLiteral(". "));
}

void ResultsWindow::showEvent(QShowEvent* e)
{
    // The announcement waits for a zero-delay timer, so it runs after this event has been handled
    // and the dialog has given the initial focus.
    QDialog::showEvent(e);
    // The figures are what the window is opened for: told where the keyboard lands, once the
    // window has given it out.
    QTimer::singleShot(0, this, [this] {
        // Before the window has given the focus out, it goes to the tabs' row.
        QWidget* at = focusWidget() ? focusWidget() : m_rankingTabs->tabBar();
        announce(at, spokenFigures());
    });
}

// ---- winner alert ----

WinnerAlert::WinnerAlert(Verification* verification, QWidget* parent) : QDialog(parent), m_verification(verification)
{
    setObjectName(QStringLiteral("WinnerAlert"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(420, 210);
    setAutoFillBackground(true);
    // Paints the whole alert black: autoFillBackground makes the palette's Window colour fill the
    // dialog.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    m_winnerCaption = makeLabel(this, QStringLiteral("JÁ EXISTE GANHADOR..."), {0, 16, 420, 44},
                                "color: #ffff00; font: bold 22pt 'Arial';", "winnerCaption");
    m_winnerCaption->setAlignment(Qt::AlignCenter);
    m_checkPaidCaption = makeLabel(this, QStringLiteral("Verifique se foi Paga!"), {0, 68, 420, 30},
                                   "color: white; font: bold 14pt 'Arial';", "checkPaidCaption");
    m_checkPaidCaption->setAlignment(Qt::AlignCenter);
    // Which card won, by its number: the operator need not go and find it in the lists.
    const QString cards = m_verification ? winningCards(*m_verification) : QString();
    m_winningCards = makeLabel(this, cards, {0, 100, 420, 30}, "color: #ffff00; font: bold 16pt 'Arial';", "winningCards");
    m_winningCards->setAlignment(Qt::AlignCenter);
    makeLabel(this, QStringLiteral("F7 [ Mostra Tela Resultados ]"), {0, 134, 420, 22}, "color: #9fd0ff; font: 9pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);
    // Something to hold the keyboard: a screen reader says the alert and where the operator
    // is, and one Escape (or this button) leaves.
    m_closeButton = new QPushButton(QStringLiteral("Fechar (Esc)"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setGeometry(150, 164, 120, 32);
    m_closeButton->setAccessibleName(QStringLiteral("Fechar"));
    m_closeButton->setAccessibleDescription(QStringLiteral("F7 mostra a tela de resultados"));
    // As the default button it also takes Enter, so Enter closes the alert as Escape does.
    m_closeButton->setDefault(true);
    // Closing goes through reject, the same result Escape gives a QDialog.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::tellTabInPlace(m_closeButton);
    // The alert's accessible name repeats its captions, with the winning cards between them when
    // there are any.
    setAccessibleName(cards.isEmpty() ? QStringLiteral("JÁ EXISTE GANHADOR... Verifique se foi Paga!")
                                      : QStringLiteral("JÁ EXISTE GANHADOR... %1. Verifique se foi Paga!").arg(cards));
    m_closeButton->setFocus();
    // The timer toggles the caption's visibility every 1000 ms: shown one second, hidden the next.
    // It is a child of the alert, so it stops with it.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
    connect(m_blinkTimer, &QTimer::timeout, this, &WinnerAlert::blink);
    m_blinkTimer->start(1000);
    placeOverDisplay(this, parent);
}

void WinnerAlert::blink() { m_winnerCaption->setVisible(!m_winnerCaption->isVisible()); }

void WinnerAlert::showResults()
{
    // Modal and on the stack: it lives until closed. The alert is its parent, so it opens on the
    // alert's screen. The blink goes on meanwhile, because exec runs its own event loop.
    ResultsWindow results(m_verification, true, this);
    results.exec();
}

void WinnerAlert::keyPressEvent(QKeyEvent* e)
{
    // F7 is taken here; every other key goes to QDialog, which turns Escape into reject.
    if (e->key() == Qt::Key_F7) {
        showResults();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace orb::draw
