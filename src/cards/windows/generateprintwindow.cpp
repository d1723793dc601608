/*
 * Builds and runs the card-bank half of the generate-and-print dialog: bank counts, the chance
 * rows, the generation and deletion controls, the preparation area, and three hidden overlay
 * panels (work mode, deletion, recreation); the printing half is built into its own container. The
 * constructor builds every control first, then either makes the bank inert or lets the static
 * handler hook bind it. Counts load on the first show. Long runs go through iniciarTrabalho and
 * terminarTrabalho, which disable controls and restore each one's own enabled flag afterwards.
 * Progress callbacks pump events so painting and the stop button stay live. The shared
 * cardBankState carries the chosen chance, the work mode and the stop request between the buttons
 * and a running generation.
 */
#include "cards/windows/generateprintwindow.h"
#include "app/scrambler.h"
#include "cards/windows/generateprintstyle.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/windows/windowregistry.h"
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
// Shown before the backup window opens whenever a recreated base has not been backed up; both
// closeRecreatePanel and closeAllowed use it.
const QString AvisoBackup = QStringLiteral(
    "Você Precisa fazer um Backup dessa Nova Base Criada, de preferência em um Pen-Drive...pois caso você tenha problemas "
    "em seu HD, e o bingo esteja em Andamento, terá que restaurar com essa Base que nao é a Padrão do Programa, para dá "
    "continuidade!");
// Asked when the recreation panel or the window is closed during a recreation run; a yes only
// requests the stop, it does not close anything by itself.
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
    // A range of 0..1 at value 0 makes an unused bar read empty; a 0..0 range would make
    // QProgressBar show its busy indicator.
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
    // A fixed 24x24 square at the given point; callers place it at the top right corner of their
    // panel.
    i->setGeometry(at.x(), at.y(), 24, 24);
    i->setStyleSheet(QStringLiteral("background: #a40000; color: white; font: bold 12pt 'Arial'; border-radius: 4px;"));
    i->setToolTip(QStringLiteral("Fechar"));
    return i;
}

// Long work lets pending events run (painting, the stop button) every few tens of
// milliseconds: often enough to feel live, rarely enough to cost nothing per card.
class Pump {
public:
    // True on the first call, since the timer is not yet valid, and then at most once per 30 ms,
    // restarting the timer on each yes. Example: calls at 0, 10 and 35 ms give true, false, true.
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

// The maximum is kept at least 1, so a total of 0 gives an empty 0..1 bar rather than the busy
// indicator, and done is clamped into range. Example: done 7 of total 5 shows 5/5; total 0 shows
// 0/1.
void setGauge(QProgressBar* bar, int done, int total)
{
    bar->setRange(0, std::max(total, 1));
    bar->setValue(std::clamp(done, 0, std::max(total, 1)));
}

} // namespace

// Build order matters: buildPreparation places its panel inside m_bankActions, made by buildBank,
// and the overlay panels are created after the bank and the print container so they stack above
// them. Handlers are bound only once every control exists.
GeneratePrintWindow::GeneratePrintWindow(app::Session& session, QWidget* parent, GeneratePrintOptions options)
    : QDialog(parent), m_session(session), m_options(std::move(options))
{
    setObjectName(QStringLiteral("GeneratePrintWindow"));
    setWindowTitle(m_options.caption);
    // A fixed size that matches the absolute geometries given to every control below.
    resize(1000, 560);
    setStyleSheet(QStringLiteral("GeneratePrintWindow, QDialog#GeneratePrintWindow { background: #dfe6ee; }"));

    QLabel* title = label(this, QStringLiteral("Gerar e Imprimir Cartelas"), {0, 0, 1000, 32},
                          "background: #0b3d6e; color: white; font: bold 15pt 'Arial';", "title");
    title->setAlignment(Qt::AlignCenter);

    buildBank();
    buildPreparation();

    // The printing side builds its controls inside this container.
    m_printPanel = new QWidget(this);
    m_printPanel->setObjectName(QStringLiteral("printPanel"));
    m_printPanel->setGeometry(500, 38, 494, 516);

    buildWorkModePanel();
    buildDeletePanel();
    buildRecreatePanel();

    buildPrintSide();
    // An inert bank keeps its controls on screen but bound to nothing. Otherwise the hook stored
    // by setBankHandlers, if one was set, binds them now, before the print side starts.
    if (m_options.bankInert)
        makeBankInert();
    else if (s_bankHandlers)
        s_bankHandlers(this);
    startPrintSide();
}

GeneratePrintWindow::~GeneratePrintWindow() = default;

void GeneratePrintWindow::setBankHandlers(BankHandlers attach)
{
    // Kept in a static, so every window constructed from now on uses it; windows already open keep
    // whatever was bound when they were built.
    s_bankHandlers = attach;
}

void GeneratePrintWindow::makeBankInert()
{
    // disconnect(this) drops only the connections whose receiver is this window, so connections
    // made to other receivers stay.
    for (QPushButton* b : {m_prepareButton, m_releaseButton, m_generateButton, m_stopButton, m_deleteAllButton,
                           m_useHeaderButton, m_useCoverButton}) {
        b->disconnect(this);
        b->setEnabled(false);
    }
    // Shown and clickable, bound to nothing.
    m_recreateButton->disconnect(this);
    for (QRadioButton* r : {m_singleChance, m_doubleChance, m_tripleChance})
        r->setEnabled(false);
    for (ImageButton* arrow : {m_nextHeader, m_previousHeader, m_previousCover, m_nextCover})
        arrow->disconnect(this);
    m_cardBorder->disconnect(this);
    // An index of -1 leaves the disabled box showing no choice.
    m_cardBorder->setCurrentIndex(-1);
    m_cardBorder->setEnabled(false);
    // Nothing opens the recreation panel any more: it stays hidden for the window's life.
    m_recreatePanel->hide();
    m_recreatePanel->setEnabled(false);
    // The hint widget is destroyed outright, and the pointer is nulled so it does not dangle.
    delete m_packageKeyHint;
    m_packageKeyHint = nullptr;
}

// Used when countsOnlyWhenActive is set: the release button stays disabled, and the model record's
// figures show only while its situation is "Bingo Ativo". Otherwise it shows the bingo record's
// prize count, zero prepared and "Inativo".
void GeneratePrintWindow::mostrarContagensSeAtivo()
{
    m_releaseButton->setEnabled(false);
    m_releaseHint->show();
    try {
        const ModelRecord rec = cardBank().lerCadastro();
        if (rec.situacao == QLatin1String("Bingo Ativo")) {
            m_preparedTotal->setText(rec.totalCart);
            m_situation->setText(rec.situacao);
            m_prizeCount->setText(rec.totalPremio);
        } else {
            // The 75x20 prize count, whatever the model, as the package's record holds it.
            const auto premios = readStoredCount(m_session.bingoRecord->text(QStringLiteral("Total_premio")));
            // An absent or unreadable stored count leaves the label blank rather than showing 0.
            m_prizeCount->setText(premios ? QString::number(*premios) : QString());
            m_preparedTotal->setText(QStringLiteral("0"));
            m_situation->setText(QStringLiteral("Inativo"));
            m_releaseHint->hide();
        }
    } catch (const std::exception&) {
        m_preparedTotal->setText(QStringLiteral("0"));
    }
    // On every path the "already prepared" figure mirrors the prepared total.
    m_alreadyPrepared->setText(m_preparedTotal->text());
}

CardBank GeneratePrintWindow::cardBank() const
{
    // A new CardBank on each call, over the session's event database and its current model, so a
    // model change in the session reaches the next call.
    return CardBank(*m_session.eventDatabase, m_session.cardModel);
}

// ---------------------------------------------------------------------------
// Building

void GeneratePrintWindow::buildBank()
{
    m_bankPanel = panel(this, "bankPanel", {6, 38, 488, 516});
    QWidget* p = m_bankPanel;
    auto* head = label(p, QStringLiteral("BANCO DE CARTELAS ATUAIS"), {2, 2, 484, 24}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    label(p, QStringLiteral("Saldo Atual:"), {10, 36, 80, 20});
    auto* saldo = new ReadOnlyField(p);
    saldo->setCaption(QStringLiteral("Saldo Atual"));
    m_bankBalance = saldo;
    m_bankBalance->setObjectName(QStringLiteral("bankBalance"));
    m_bankBalance->setGeometry(90, 33, 90, 24);
    m_bankBalance->setReadOnly(true);
    m_bankBalance->setAlignment(Qt::AlignRight);
    m_bankBalance->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; background: #fffbe0;"));
    label(p, QStringLiteral("(Base Padrao )"), {186, 36, 100, 20});

    // Radios start disabled, and loadCounts enables them. They ask for a custom context menu so
    // that a right-click can pop that chance's delete menu, wired below.
    auto chanceRow = [p](QRadioButton*& radio, const char* radioName, int y) {
        radio = new QRadioButton(p);
        radio->setObjectName(QString::fromLatin1(radioName));
        radio->setGeometry(10, y, 20, 20);
        radio->setEnabled(false);
        radio->setContextMenuPolicy(Qt::CustomContextMenu);
    };
    chanceRow(m_singleChance, "singleChance", 68);
    chanceRow(m_doubleChance, "doubleChance", 94);
    chanceRow(m_tripleChance, "tripleChance", 120);
    m_traditionalCaption =
        label(p, QStringLiteral("Tipo Tradicional"), {32, 70, 104, 18}, StyleCaption, "traditionalCaption");
    m_singleChanceCaption =
        label(p, QStringLiteral("( Chance única ):"), {136, 70, 124, 18}, StyleCaption, "singleChanceCaption");
    m_doubleChanceCaption =
        label(p, QStringLiteral("Tipo Chance Dupla:"), {32, 96, 228, 18}, StyleCaption, "doubleChanceCaption");
    m_tripleChanceCaption =
        label(p, QStringLiteral("Tipo Chance Tripla:"), {32, 122, 228, 18}, StyleCaption, "tripleChanceCaption");
    m_singleChanceCount = label(p, QStringLiteral("000"), {262, 69, 90, 20}, StyleCount, "singleChanceCount");
    widgets::speakValue(m_singleChanceCount, QStringLiteral("Tipo Tradicional ( Chance única )"));
    m_doubleChanceCount = label(p, QStringLiteral("000"), {262, 95, 90, 20}, StyleCount, "doubleChanceCount");
    widgets::speakValue(m_doubleChanceCount, QStringLiteral("Tipo Chance Dupla"));
    m_tripleChanceCount = label(p, QStringLiteral("000"), {262, 121, 90, 20}, StyleCount, "tripleChanceCount");
    widgets::speakValue(m_tripleChanceCount, QStringLiteral("Tipo Chance Tripla"));
    for (QLabel* l : {m_traditionalCaption, m_singleChanceCaption, m_doubleChanceCaption, m_tripleChanceCaption})
        l->setEnabled(false);
    // The radio buttons carry no text of their own: they are named after the captions beside them.
    m_singleChance->setAccessibleName(QStringLiteral("Tipo Tradicional ( Chance única )"));
    m_doubleChance->setAccessibleName(QStringLiteral("Tipo Chance Dupla"));
    m_tripleChance->setAccessibleName(QStringLiteral("Tipo Chance Tripla"));
    // Counts stay hidden until showBankCounts has read the bank.
    for (QLabel* l : {m_singleChanceCount, m_doubleChanceCount, m_tripleChanceCount})
        l->hide();
    // An exclusive group owned by the window: checking one chance unchecks the other two.
    auto* group = new QButtonGroup(this);
    group->addButton(m_singleChance);
    group->addButton(m_doubleChance);
    group->addButton(m_tripleChance);

    // Everything below the chance rows sits in one container that the work-mode and deletion
    // panels cover whole: placed where they open, so its controls keep their places.
    m_bankActions = new QWidget(p);
    m_bankActions->setObjectName(QStringLiteral("bankActions"));
    // PanelOverBank is in window coordinates, while the container lives inside the bank panel.
    // Subtracting the panel's position keeps the same spot: (10,188) − (6,38) = (4,150).
    m_bankActions->setGeometry(QRect(PanelOverBank.topLeft() - m_bankPanel->pos(), PanelOverBank.size()));
    p = m_bankActions;
    const QPoint at = m_bankActions->pos();
    // Turns bank-panel coordinates into the container's own. Example: in(10,160,80,20) with the
    // container at (4,150) gives (6,10,80,20).
    auto in = [at](int x, int y, int w, int h) { return QRect(x - at.x(), y - at.y(), w, h); };

    label(p, QStringLiteral("Acrescentar:"), in(10, 160, 80, 20));
    m_generateQuantity = new QLineEdit(QStringLiteral("0"), p);
    m_generateQuantity->setObjectName(QStringLiteral("generateQuantity"));
    m_generateQuantity->setAccessibleName(QStringLiteral("Acrescentar"));
    m_generateQuantity->setGeometry(in(90, 157, 80, 26));
    m_generateQuantity->setAlignment(Qt::AlignRight);
    m_generateQuantity->setEnabled(false);
    m_generateButton = button(p, "generateButton", QStringLiteral("+ Gerar mais Cartelas + "), in(178, 155, 170, 30));
    m_generateButton->setEnabled(false);
    m_stopButton = button(p, "stopButton", QStringLiteral("PARAR"), in(354, 155, 124, 30));
    m_stopButton->setEnabled(false);
    // The red, bold text applies only while the button is enabled.
    m_stopButton->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #a40000; font-weight: bold; }"));

    m_generationGauge = gauge(p, "generationGauge", QStringLiteral("Geração de cartelas"), in(10, 194, 338, 18));
    m_remainingCaption =
        label(p, QStringLiteral("Faltam........:"), in(354, 194, 80, 18), StyleCaption, "remainingCaption");
    m_remaining = label(p, QStringLiteral("0000"), in(434, 194, 48, 18), StyleCount, "remaining");
    m_remainingCaption->hide();
    m_remaining->hide();

    m_deleteAllButton = button(p, "deleteAllButton", QStringLiteral("&Excluir Todas"), in(10, 220, 104, 30));
    m_deleteAllButton->setEnabled(false);
    m_deleteAllGauge = gauge(p, "deleteAllGauge", QStringLiteral("Exclusão das cartelas"), in(118, 227, 80, 16));
    m_recreateButton =
        button(p, "recreateButton", QStringLiteral("Recriar Nova Numeração das Cartelas"), in(204, 220, 274, 30));

    // Parented to the window so they live as long as it does; each menu holds a single delete
    // action.
    m_deleteChance1Menu = new QMenu(this);
    m_deleteChance1Menu->setObjectName(QStringLiteral("deleteChance1Menu"));
    QAction* a1 = m_deleteChance1Menu->addAction(QStringLiteral("Apagar Todas as Cartelas Base ( Chance 1 )"));
    a1->setObjectName(QStringLiteral("deleteChance1Action"));
    m_deleteChance2Menu = new QMenu(this);
    m_deleteChance2Menu->setObjectName(QStringLiteral("deleteChance2Menu"));
    QAction* a2 = m_deleteChance2Menu->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Dupla"));
    a2->setObjectName(QStringLiteral("deleteChance2Action"));
    m_deleteChance3Menu = new QMenu(this);
    m_deleteChance3Menu->setObjectName(QStringLiteral("deleteChance3Menu"));
    QAction* a3 = m_deleteChance3Menu->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Tripla"));
    a3->setObjectName(QStringLiteral("deleteChance3Action"));
    connect(a1, &QAction::triggered, this, &GeneratePrintWindow::askDeleteChance1);
    connect(a2, &QAction::triggered, this, &GeneratePrintWindow::askDeleteChance2);
    connect(a3, &QAction::triggered, this, &GeneratePrintWindow::askDeleteChance3);
    const std::pair<QRadioButton*, QMenu*> popups[] = {{m_singleChance, m_deleteChance1Menu},
                                                       {m_doubleChance, m_deleteChance2Menu},
                                                       {m_tripleChance, m_deleteChance3Menu}};
    // The bindings are copied into plain locals so that the lambda can capture them: a C++17
    // lambda cannot capture structured bindings. The menu pops at the right-click point mapped to
    // global coordinates.
    for (const auto& [radio, menu] : popups) {
        QMenu* m = menu;
        QRadioButton* r = radio;
        connect(r, &QWidget::customContextMenuRequested, m, [r, m](const QPoint& at) { m->popup(r->mapToGlobal(at)); });
    }

    // The single chance also opens the work-mode panel; the double and triple chances only record
    // the chance in the shared state.
    onChosen(m_singleChance, this, [this] { chooseSingleChance(); });
    onChosen(m_doubleChance, this, [this] { chooseDoubleChance(); });
    onChosen(m_tripleChance, this, [this] { chooseTripleChance(); });
    connect(m_stopButton, &QPushButton::clicked, this, &GeneratePrintWindow::stopGeneration);
}

void GeneratePrintWindow::buildPreparation()
{
    const QPoint at = m_bankActions->pos();
    // The bank-panel point (6,262) becomes (2,112) inside the container, so the work-mode and
    // deletion panels cover the preparation as well.
    m_preparePanel = panel(m_bankActions, "preparePanel", {6 - at.x(), 262 - at.y(), 476, 246});
    QWidget* p = m_preparePanel;
    auto* head = label(p, QStringLiteral("PREPARAR CARTELAS PARA O BINGO"), {2, 2, 472, 22}, StyleHeader);
    head->setAlignment(Qt::AlignCenter);

    m_preparedCaption = label(p, QStringLiteral("Cartelas Preparadas para esse Bingo:"), {10, 32, 230, 18}, StyleCaption,
                              "preparedCaption");
    m_preparedTotal = label(p, QStringLiteral("0"), {240, 31, 90, 20}, StyleCount, "preparedTotal");
    widgets::speakValue(m_preparedTotal, QStringLiteral("Cartelas Preparadas para esse Bingo"));
    label(p, QStringLiteral("Situação Atual:"), {10, 54, 230, 18}, StyleCaption, "situationCaption");
    m_situation = label(p, QStringLiteral("Bingo Ativo"), {240, 53, 150, 20}, StyleCount, "situation");
    widgets::speakValue(m_situation, QStringLiteral("Situação Atual"));
    label(p, QStringLiteral("Nº de Prêmios:"), {10, 76, 230, 18}, StyleCaption, "prizeCountCaption");
    m_prizeCount = label(p, QStringLiteral("0"), {240, 75, 90, 20}, StyleCount, "prizeCount");
    widgets::speakValue(m_prizeCount, QStringLiteral("Nº de Prêmios"));

    label(p, QStringLiteral(" Já existem preparadas para o Bingo:"), {10, 108, 230, 18});
    m_alreadyPrepared = label(p, QStringLiteral("0"), {240, 107, 90, 20}, StyleCount, "alreadyPrepared");
    widgets::speakValue(m_alreadyPrepared, QStringLiteral("Já existem preparadas para o Bingo"));
    label(p, QStringLiteral(" Deseja preparar mais quantas ?......:"), {10, 136, 230, 18});
    m_prepareQuantity = new QLineEdit(QStringLiteral("0"), p);
    m_prepareQuantity->setObjectName(QStringLiteral("prepareQuantity"));
    m_prepareQuantity->setAccessibleName(QStringLiteral("Deseja preparar mais quantas ?"));
    m_prepareQuantity->setGeometry(240, 132, 90, 26);
    m_prepareQuantity->setAlignment(Qt::AlignRight);
    m_prepareButton = button(p, "prepareButton", QStringLiteral("Preparar"), {340, 130, 128, 30});
    m_releaseButton = button(p, "releaseButton", QStringLiteral("Zerar"), {340, 30, 128, 30});

    // The prepare and release gauges share one rectangle and both start hidden.
    m_prepareGauge = gauge(p, "prepareGauge", QStringLiteral("Preparação das cartelas"), {10, 166, 458, 14});
    m_prepareGauge->hide();
    m_releaseGauge = gauge(p, "releaseGauge", QStringLiteral("Cartelas preparadas zeradas"), {10, 166, 458, 14});
    m_releaseGauge->hide();

    // Shown or hidden by the count loaders, depending on whether a bingo is active.
    m_releaseHint = label(p, QStringLiteral("Para preparar Novo Bingo, zere o Nº de Cartelas Feitas para esse Cliente."),
                          {10, 190, 458, 40}, "font: bold 9pt 'Arial'; color: #a40000;", "releaseHint");
    m_releaseHint->setWordWrap(true);

}

void GeneratePrintWindow::buildWorkModePanel()
{
    m_workModePanel = panel(this, "workModePanel", PanelOverBank);
    QWidget* p = m_workModePanel;
    m_workModeTitle = label(p, QStringLiteral("DEFINIÇÃO DE TRABALHO DO USO DOS TIPOS"), {2, 2, 440, 26}, StyleHeader,
                            "workModeTitle");
    m_workModeTitle->setAlignment(Qt::AlignCenter);
    // Sits at the right end of the 440-wide title, inside the panel's top border.
    m_workModeClose = closeImage(p, "workModeClose", {450, 3});

    m_singleChanceMode = new QRadioButton(p);
    m_singleChanceMode->setObjectName(QStringLiteral("singleChanceMode"));
    m_singleChanceMode->setGeometry(12, 40, 20, 20);
    QLabel* singleModeText = label(
        p,
        QStringLiteral("Irei Trabalhar somente com Cartelas de Chance Única ( Modelo Tradicional ). Assim descarto as "
                       "cartelas Chances Duplas e Triplas, e somente em caso de necessidade,  volta aqui e Crio Novas "
                       "Cartelas Dupla/Tripla Chances. Usando essa forma, poderá ter um banco de cartelas com até "
                       "150.000 Disponível ( Caso os saldos de Dupla/Tripla estejam zeradas )"),
        {36, 36, 432, 100}, "font: 8pt 'Arial';", "singleChanceModeText");
    m_multiChanceMode = new QRadioButton(p);
    m_multiChanceMode->setObjectName(QStringLiteral("multiChanceMode"));
    m_multiChanceMode->setGeometry(12, 150, 20, 20);
    QLabel* multiModeText = label(
        p,
        QStringLiteral("Irei Trabalhar também cartelas Tipo Dupla/Tripla Chance. Crie novas Cartelas, de forma a não "
                       "Repetir com as Duplas/Triplas Chances já existentes. Poderá ter: até 75 mil cartelas em Dupla ou "
                       "50 mil em Tripla."),
        {36, 146, 432, 80}, "font: 8pt 'Arial';", "multiChanceModeText");
    for (QLabel* l : {singleModeText, multiModeText}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_confirmWorkModeButton = button(p, "confirmWorkModeButton", QStringLiteral("CONFIRMAR"), {170, 250, 140, 34});
    // Each choice heard in a sentence; the whole text on the panel stays one key away.
    m_singleChanceMode->setAccessibleName(QStringLiteral("Somente Chance Única (modelo tradicional), até 150.000 cartelas"));
    m_multiChanceMode->setAccessibleName(QStringLiteral("Também Dupla/Tripla Chance, até 75 mil em Dupla ou 50 mil em Tripla"));
    // simplified() collapses the runs of spaces in the panel text before it becomes the F1
    // explanation.
    widgets::explainOnF1(m_singleChanceMode, singleModeText->text().simplified());
    widgets::explainOnF1(m_multiChanceMode, multiModeText->text().simplified());
    m_workModePanel->hide();
    disableBeneathWhileShown(m_workModePanel, m_bankActions);

    // Confirming or closing hides the panel through fecharPainelFocando, which decides where the
    // focus lands.
    connect(m_confirmWorkModeButton, &QPushButton::clicked, this, &GeneratePrintWindow::confirmWorkMode);
    connect(m_workModeClose, &ImageButton::clicked, this, &GeneratePrintWindow::closeWorkModePanel);
}

void GeneratePrintWindow::buildDeletePanel()
{
    m_deletePanel = panel(this, "deletePanel", PanelOverBank);
    QWidget* p = m_deletePanel;
    m_deleteTitle = label(p, QStringLiteral("APAGANDO CARTELAS "), {2, 2, 476, 26}, StyleHeader, "deleteTitle");
    m_deleteTitle->setAlignment(Qt::AlignCenter);
    // Reset to 0 by mostrarZerar each time the panel opens.
    m_deleteChanceGauge = gauge(p, "deleteChanceGauge", QStringLiteral("Apagando cartelas"), {20, 46, 440, 20});
    m_confirmDeleteButton = button(p, "confirmDeleteButton", QStringLiteral("CONFIRMAR"), {90, 86, 140, 34});
    m_cancelDeleteButton = button(p, "cancelDeleteButton", QStringLiteral("CANCELAR"), {250, 86, 140, 34});
    m_deletePanel->hide();
    disableBeneathWhileShown(m_deletePanel, m_bankActions);
}

// forModel must know modelo, because its result is dereferenced here. The grid has a BINGO letter
// row, then m.n cells filled column by column, perColumn cells to a column. Example: with
// perColumn 4, k=6 lands in column 1, row 1.
QFrame* GeneratePrintWindow::buildGrid(const char* name, int modelo)
{
    const CardModel& m = *CardModel::forModel(modelo);
    const int cell = 38;
    auto* f = new QFrame(m_recreatePanel);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(0, 0, 5 * cell + 12, (m.perColumn + 1) * cell + 12);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 2px solid #0b3d6e; }").arg(QString::fromLatin1(name)));
    const char* letters = "BINGO";
    for (int c = 0; c < 5; ++c) {
        auto* l = label(f, QString(QChar::fromLatin1(letters[c])), {6 + c * cell, 6, cell - 2, cell - 2},
                        "background: #0b3d6e; color: white; font: bold 14pt 'Arial';");
        l->setAlignment(Qt::AlignCenter);
    }
    // The cell labels are stored per model (20 → 0, 25 → 1, any other → 2) so that atualizarGrade
    // can fill them; it uses the same mapping.
    QList<QLabel*>& texts = m_grade[modelo == 20 ? 0 : modelo == 25 ? 1 : 2];
    for (int k = 1; k <= m.n; ++k) {
        const int column = (k - 1) / m.perColumn;
        const int row = (k - 1) % m.perColumn;
        const QString textName = modelo == 20 ? QStringLiteral("grid20Number%1").arg(k)
                               : modelo == 25 ? QStringLiteral("grid25Number%1").arg(k)
                                              : QStringLiteral("grid15Number%1").arg(k);
        auto* t = new QLabel(f);
        t->setObjectName(textName);
        // row + 1 skips the letter row at the top.
        t->setGeometry(6 + column * cell, 6 + (row + 1) * cell, cell - 2, cell - 2);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("background: #eef3f8; font: bold 13pt 'Arial'; color: #1a1a1a;"));
        texts << t;
    }
    // Kept hidden until showRecreatedGrid shows the grid for the session's model.
    f->hide();
    return f;
}

void GeneratePrintWindow::buildRecreatePanel()
{
    // Covers nearly the whole window, print side included, and starts hidden.
    m_recreatePanel = panel(this, "recreatePanel", {1, 33, 998, 525});
    QWidget* p = m_recreatePanel;
    QLabel* recreateTitle = label(p, QStringLiteral("RECRIAR NOVOS NÚMEROS PARA SUAS CARTELAS"), {2, 2, 956, 28},
                                  "background: #a40000; color: white; font: bold 12pt 'Arial';", "recreateTitle");
    recreateTitle->setAlignment(Qt::AlignCenter);
    m_recreateClose = closeImage(p, "recreateClose", {966, 4});

    QLabel* rulesCaption = label(p, QStringLiteral("IMPORTANTE LER AS REGRAS PARA EFETUAR ESSA OPERAÇÃO"),
                                 {10, 38, 480, 18}, "font: bold 9pt 'Arial'; color: #a40000;", "recreateRulesCaption");
    m_recreateRules = new QTextBrowser(p);
    m_recreateRules->setObjectName(QStringLiteral("recreateRules"));
    m_recreateRules->setGeometry(10, 58, 480, 270);
    m_recreateRules->setReadOnly(true);
    m_recreateRules->setOpenLinks(false);
    m_recreateRules->setAccessibleName(rulesCaption->text());

    const QString limite = QStringLiteral("O Limite é até seu Saldo Atual [                      ]");
    label(p, limite, {10, 340, 400, 22}, "font: bold 9pt 'Arial';", "recreateLimitCaption");
    {
        // The limit value is laid over the blank inside the caption's brackets. x is the caption's
        // left edge plus the width of the text up to "[", measured in the caption's own font; w is
        // the width of the blank.
        const QFontMetrics fm(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        const int x = 10 + fm.horizontalAdvance(QStringLiteral("O Limite é até seu Saldo Atual ["));
        const int w = fm.horizontalAdvance(QStringLiteral("                      "));
        m_recreateLimit = label(p, QStringLiteral("000"), {x, 340, w, 22}, StyleCount, "recreateLimit");
        widgets::speakValue(m_recreateLimit, QStringLiteral("Saldo Atual"));
        m_recreateLimit->setAlignment(Qt::AlignCenter);
    }
    m_startRecreationButton =
        button(p, "startRecreationButton", QStringLiteral("INICIAR A RECRIAÇÃO"), {10, 372, 220, 36});
    m_startRecreationButton->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    label(p, QStringLiteral("Tipo em Andamento:"), {10, 422, 130, 20});
    m_recreatingChance = label(p, QStringLiteral("---"), {140, 421, 120, 20}, StyleCount, "recreatingChance");
    widgets::speakValue(m_recreatingChance, QStringLiteral("Tipo em Andamento"));
    m_recreationGauge =
        gauge(p, "recreationGauge", QStringLiteral("Recriação da numeração das cartelas"), {10, 450, 480, 20});
    label(p, QStringLiteral("Faltam......:"), {10, 478, 80, 20});
    m_recreationRemaining = label(p, QStringLiteral("0000"), {90, 477, 100, 20}, StyleCount, "recreationRemaining");
    widgets::speakValue(m_recreationRemaining, QStringLiteral("Faltam"));

    label(p, QStringLiteral("CARTELA Nº"), {519, 62, 90, 22}, "font: bold 10pt 'Arial';");
    m_cardNumber = label(p, QString(), {612, 60, 120, 26}, "font: bold 13pt 'Arial'; color: #a40000;", "cardNumber");
    widgets::speakValue(m_cardNumber, QStringLiteral("CARTELA Nº"));

    m_grid20 = buildGrid("grid20", 20);
    m_grid25 = buildGrid("grid25", 25);
    m_grid15 = buildGrid("grid15", 15);

    label(p, QStringLiteral("ANALISAR EM:"), {760, 100, 110, 20}, "font: bold 9pt 'Arial';");
    m_analysedChance = new QComboBox(p);
    m_analysedChance->setObjectName(QStringLiteral("analysedChance"));
    m_analysedChance->addItems({QStringLiteral("CHANCE 1/ÚNICA"), QStringLiteral("CHANCE 2"), QStringLiteral("CHANCE 3")});
    m_analysedChance->setCurrentIndex(0);
    m_analysedChance->setGeometry(760, 122, 160, 26);
    widgets::speakCaption(m_analysedChance, QStringLiteral("Analisar em"));

    QToolButton* nav[4];
    m_cardNavigator = widgets::makeNavigator(
        p, "cardNavigator", QStringLiteral("Navegar entre as cartelas"), {760, 160, 160, 30}, nav,
        [this](int i) {
            // Moves through the session's active cards and does nothing while they are closed.
            // Buttons 0 to 3 go to first, prior, next and last; any other index goes to last.
            Dataset* t = m_session.activeCards;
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

    m_backupButton = button(p, "backupButton", QStringLiteral("Faça Bakcup dessa Nova Base!"), {519, 330, 260, 36});
    m_backupButton->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #0b3d6e;"));
    QLabel* againNote = label(p,
                              QStringLiteral("Caso não goste da Nova Sequência de Números Criados, você poderá Recriar "
                                             "Novamente, sem Problemas!"),
                              {519, 380, 460, 40}, "font: bold 8pt 'Arial'; color: #0b3d6e;", "recreateAgainNote");
    againNote->setWordWrap(true);
    m_recreatePanel->hide();

    // A record move redraws the grid. A close also redraws it, and since the dataset is then
    // inactive, the cells are blanked.
    connect(m_session.activeCards, &Dataset::recordChanged, this, &GeneratePrintWindow::atualizarGrade);
    connect(m_session.activeCards, &Dataset::afterClose, this, &GeneratePrintWindow::atualizarGrade);
    // activated fires only when the operator picks an item, never when code sets the index.
    connect(m_analysedChance, &QComboBox::activated, this, &GeneratePrintWindow::chooseAnalysedChance);
    connect(m_recreateClose, &ImageButton::clicked, this, &GeneratePrintWindow::closeRecreatePanel);
    connect(m_backupButton, &QPushButton::clicked, this, &GeneratePrintWindow::backUpNewBase);
}

// ---------------------------------------------------------------------------
// Runs: what stays usable while work goes on

void GeneratePrintWindow::iniciarTrabalho(Trabalho t, QList<QWidget*> manterAtivos)
{
    // Records the kind of run and the focused control, then saves each disabled control's own
    // enabled flag in m_estadoAntes so terminarTrabalho can restore it. Every listed control is
    // disabled except those in manterAtivos.
    m_trabalho = t;
    m_estadoAntes.clear();
    m_focoAntes = focusWidget();
    const QList<QWidget*> controls = {m_singleChance,    m_doubleChance,   m_tripleChance,          m_generateQuantity,
                                      m_generateButton,  m_deleteAllButton, m_recreateButton,       m_prepareQuantity,
                                      m_prepareButton,   m_releaseButton,  m_printPanel,            m_workModePanel,
                                      m_deletePanel,     m_startRecreationButton, m_backupButton,   m_analysedChance,
                                      m_cardNavigator};
    // The control that started the run keeps the focus, disabled: the operator hears the run
    // start and end on it, not every control it disables.
    const FocusHold hold(this);
    // Qt drops the focus of a control whose container it disables: the control is disabled
    // first, on its own, and keeps it.
    for (QWidget* w : controls)
        if (m_focoAntes && w != m_focoAntes && w->isAncestorOf(m_focoAntes) && !manterAtivos.contains(w)) {
            // WA_ForceDisabled marks a control disabled in its own right, so its absence is the
            // flag to restore. The focused control is saved first, so it is re-enabled before its
            // container.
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

// The saved flags are restored in order under a FocusHold, so re-enabling does not move the focus.
// The kind resets to Nenhum before the focus returns to where the run began.
void GeneratePrintWindow::terminarTrabalho()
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

void GeneratePrintWindow::ligar(QWidget* w, bool enabled)
{
    const FocusHold hold(this);
    w->setEnabled(enabled);
}

bool GeneratePrintWindow::focusNextPrevChild(bool next)
{
    // Reporting the move as done while a FocusHold is alive keeps Qt from moving the focus when it
    // disables the focused control, and keeps Tab still too.
    if (FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void GeneratePrintWindow::anunciar(QWidget* feito, const QString& words)
{
    // The work may end with the focus on its result (the quantity after a preparation): the
    // words go where the operator is.
    QWidget* at = focusWidget();
    // Falls back to the control named by the caller when the focused one is missing, disabled or
    // hidden.
    announce(at && at->isEnabled() && at->isVisible() ? at : feito, words);
}

// Each returned callback owns its own Pump, shared between copies. It draws at most every 30 ms,
// and always on the last step (done ≥ total), then runs pending events.
ProgressFn GeneratePrintWindow::progressoEm(QProgressBar* bar)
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

GeneratorControl GeneratePrintWindow::controleDaGeracao(bool recriacao)
{
    GeneratorControl c;
    auto pump = std::make_shared<Pump>();
    // The recreation gauge is fed during a recreation or while its panel is open. Example: total
    // 100, done 40 shows 60 remaining.
    c.progress = [this, pump, recriacao](int done, int total) {
        if (!pump->due() && done < total)
            return;
        setGauge(m_generationGauge, done, total);
        m_remaining->setText(QString::number(total - done));
        if (recriacao || m_recreatePanel->isVisible()) {
            setGauge(m_recreationGauge, done, total);
            m_recreationRemaining->setText(QString::number(total - done));
        }
        QCoreApplication::processEvents();
    };
    // The stop request travels through shared state: stopGeneration or a close during recreation
    // sets PararGeracao to 1.
    c.stopRequested = [] { return cardBankState().PararGeracao == 1; };
    c.ask = [](const Notice& n) {
        const int button = showNotice(n);
        // Any answer other than Yes clears the stop request, so a later stop has to be asked for
        // again.
        if (button != Yes)
            cardBankState().PararGeracao = 0;
        return button;
    };
    return c;
}

// ---------------------------------------------------------------------------
// Show and counts

void GeneratePrintWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown makes this run only on the first show, not on later re-shows.
    runOnFirstShow(m_shown, [this] {
        // The launcher showed the hourglass before creating the window.
        if (services().cursor)
            services().cursor->setBusy(false);
        loadCounts();
        // What the window shows on opening, told once the keyboard has landed.
        QTimer::singleShot(0, this, [this] { anunciar(this, openingFigures()); });
    });
}

QString GeneratePrintWindow::openingFigures() const
{
    QStringList words;
    // The four spoken values are joined with ". " into one announcement.
    for (const QLabel* l : {m_preparedTotal, m_prizeCount, m_doubleChanceCount, m_tripleChanceCount})
        words << spokenValue(l);
    return words.join(QStringLiteral(". "));
}

void GeneratePrintWindow::loadCounts()
{
    // The wait cursor covers the reads below and ends when the method returns.
    WaitCursor wait;
    if (m_options.countsOnlyWhenActive) {
        mostrarContagensSeAtivo();
        return;
    }
    m_releaseButton->setEnabled(true);
    m_releaseHint->show();

    const int modelo = m_session.cardModel;
    CardBank bank = cardBank();
    const ModelRecord rec = bank.lerCadastro();
    m_prizeCount->setText(rec.totalPremio);
    // A model unknown to CardModel shows zero prepared and "Inativo" with the release button
    // disabled; the prize count still comes from the record.
    if (CardModel::forModel(modelo)) {
        m_preparedTotal->setText(rec.totalCart);
        m_situation->setText(rec.situacao);
    } else {
        m_preparedTotal->setText(QStringLiteral("0"));
        m_situation->setText(QStringLiteral("Inativo"));
        m_releaseHint->hide();
        m_releaseButton->setEnabled(false);
    }
    m_alreadyPrepared->setText(m_preparedTotal->text());

    // The art file lists for the current model are read from the program folder.
    m_print->art = artFileLists(programFolder(), modelo);

    showBankCounts();
    // The chance rows and the generation and deletion controls are enabled only now that counts
    // exist; the stop button stays off until a run.
    for (QWidget* w : std::initializer_list<QWidget*>{m_traditionalCaption, m_doubleChanceCaption, m_tripleChanceCaption,
                                                      m_singleChanceCaption, m_generateButton, m_generateQuantity,
                                                      m_singleChance, m_doubleChance, m_tripleChance, m_deleteAllButton})
        w->setEnabled(true);
    m_stopButton->setEnabled(false);
}

void GeneratePrintWindow::showBankCounts()
{
    // The labels are shown before the read, so a failed read leaves them visible with their old
    // text.
    for (QLabel* l : {m_singleChanceCount, m_doubleChanceCount, m_tripleChanceCount})
        l->show();
    try {
        const BankCounts c = cardBank().MostrarSaldoDivido();
        m_singleChanceCount->setText(QString::number(c.cards));
        m_doubleChanceCount->setText(QString::number(c.chance2));
        m_tripleChanceCount->setText(QString::number(c.chance3));
        Dataset* activeCards = m_session.activeCards;
        // The active cards are reopened after counting so that they hold the rows just counted. A
        // DbError here leaves the counts updated but the balance unchanged.
        activeCards->close();
        activeCards->open();
        m_bankBalance->setText(QString::number(c.records));
    } catch (const DbError& e) {
        services().dialogs->showMessage(QStringLiteral("Não foi possível ler o banco de cartelas: ") + e.message());
    }
}

// ---------------------------------------------------------------------------
// Chance and work mode

void GeneratePrintWindow::chooseSingleChance()
{
    // The chosen chance is kept in shared state for the generation code to read, not in the
    // window.
    cardBankState().TipoChance = 1;
    m_workModePanel->move(PanelOverBank.topLeft());
    m_workModePanel->show();
    m_workModePanel->raise();
    // The panel covers the controls beneath, the chance just chosen among them: the operator
    // goes on in the panel, on its choice, and hears what the panel asks. After the choice's
    // own key is done: an arrow that chose the chance puts the focus on it afterwards.
    QTimer::singleShot(0, this, [this] {
        if (!m_workModePanel->isVisible())
            return;
        // A panel opened with neither mode checked puts the focus on the single-chance mode.
        QRadioButton* choice = m_multiChanceMode->isChecked() ? m_multiChanceMode : m_singleChanceMode;
        choice->setFocus(Qt::OtherFocusReason);
        announce(choice, m_workModeTitle->text());
    });
}

void GeneratePrintWindow::chooseDoubleChance()
{
    cardBankState().TipoChance = 2;
}

void GeneratePrintWindow::chooseTripleChance()
{
    cardBankState().TipoChance = 3;
}

void GeneratePrintWindow::confirmWorkMode()
{
    if (!m_singleChanceMode->isChecked() && !m_multiChanceMode->isChecked()) {
        services().dialogs->showMessage(QStringLiteral("Escolha uma das Opções de Tipo a se Trabalhar!"));
        return;
    }
    // 1 means single chance only, 2 means double and triple as well; nothing is written while
    // neither is checked.
    cardBankState().ModoTrabalho = m_singleChanceMode->isChecked() ? 1 : 2;
    // With the chance and the mode chosen, what comes next is how many to generate: the
    // focus goes there, not on to the next control in the window's chain (the print side).
    fecharPainelFocando(m_workModePanel, m_generateQuantity);
}

void GeneratePrintWindow::closeWorkModePanel()
{
    // Closed without a choice: back to the chance that opened the panel.
    fecharPainelFocando(m_workModePanel, m_singleChance);
}

void GeneratePrintWindow::fecharPainelFocando(QWidget* painel, QWidget* destino)
{
    // The panel is hidden under a FocusHold so Qt does not move the focus on its own. The focus
    // moves only if it was inside the panel: to destino, or to the next control when destino is
    // disabled.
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

void GeneratePrintWindow::stopGeneration()
{
    // The default answer is No. Only a yes sets the flag, and a running generation reads it
    // through stopRequested.
    if (services().dialogs->confirm(QStringLiteral("Gerar Cartelas"),
                                    QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"), MsgIcon::Warning, No))
        cardBankState().PararGeracao = 1;
}

// ---------------------------------------------------------------------------
// Deletion

void GeneratePrintWindow::mostrarZerar(int chance)
{
    m_deletePanel->move(PanelOverBank.topLeft());
    // deletionChance remembers which chance the panel is about, for the confirm step.
    deletionChance = chance;
    switch (chance) {
    case 1: m_deleteTitle->setText(QStringLiteral("APAGANDO CARTELAS BASE (Chance 1)")); break;
    case 2: m_deleteTitle->setText(QStringLiteral("APAGANDO CARTELAS BASE (Chance 2)")); break;
    // Any chance other than 1 or 2 gets the triple-chance title.
    default: m_deleteTitle->setText(QStringLiteral("APAGANDO CARTELAS TRIPLA CHANCE")); break;
    }
    m_deleteChanceGauge->setValue(0);
    m_deletePanel->show();
    m_deletePanel->raise();
}

void GeneratePrintWindow::askDeleteChance1()
{
    mostrarZerar(1);
}

void GeneratePrintWindow::askDeleteChance2()
{
    mostrarZerar(2);
}

void GeneratePrintWindow::askDeleteChance3()
{
    mostrarZerar(3);
}

// ---------------------------------------------------------------------------
// Recreation

void GeneratePrintWindow::showRecreatedGrid(const QString& sufixo)
{
    for (QFrame* f : {m_grid20, m_grid25, m_grid15})
        f->hide();
    // Only the grid for the session's model is shown. The 25-number grid sits at a different
    // point, and any model other than 25 or 15 uses the 20-number grid.
    switch (m_session.cardModel) {
    case 25: m_grid25->move(504, 89); m_grid25->show(); break;
    case 15: m_grid15->move(519, 94); m_grid15->show(); break;
    default: m_grid20->move(519, 94); m_grid20->show(); break;
    }
    showGridChance(sufixo);
}

void GeneratePrintWindow::showGridChance(const QString& sufixo)
{
    // The suffix is kept so that record moves redraw the same chance.
    m_sufixoGrade = sufixo;
    atualizarGrade();
}

void GeneratePrintWindow::atualizarGrade()
{
    const int modelo = m_session.cardModel;
    const QList<QLabel*>& texts = m_grade[modelo == 25 ? 1 : modelo == 15 ? 2 : 0];
    Dataset* t = m_session.activeCards;
    // Cells fill only while the panel is visible and the dataset is open and has rows; otherwise
    // they and the card number are blanked.
    const bool show = m_recreatePanel->isVisible() && t->isActive() && !t->isEmpty();
    m_cardNumber->setText(show ? t->text(QStringLiteral("Cod_barra")) : QString());
    for (int k = 1; k <= texts.size(); ++k) {
        QString text;
        if (show) {
            // The field name is "A", then k, then the suffix: k 5 of chance 2 reads A5C2. Nulls
            // and values ≤ 0 stay blank, and the rest are zero-padded to two digits, so 7 shows as
            // "07".
            const QVariant v = t->value(QStringLiteral("A%1").arg(k) + m_sufixoGrade);
            if (!v.isNull() && v.toInt() > 0)
                text = QStringLiteral("%1").arg(v.toInt(), 2, 10, QLatin1Char('0'));
        }
        texts[k - 1]->setText(text);
    }
}

void GeneratePrintWindow::chooseAnalysedChance()
{
    static const QString sufixos[] = {QString(), QStringLiteral("C2"), QStringLiteral("C3")};
    // Index 0 maps to the unsuffixed chance 1 fields, 1 to C2 and 2 to C3; the clamp turns -1 (no
    // selection) into chance 1.
    showGridChance(sufixos[std::clamp(m_analysedChance->currentIndex(), 0, 2)]);
}

void GeneratePrintWindow::backUpNewBase()
{
    // A backup is offered only after a recreation has produced a new base and while its cards are
    // open.
    if (!m_novaBase || !m_session.activeCards->isActive()) {
        services().dialogs->showMessage(QStringLiteral(
            "Não detectamos Nova Base Recriada no Momento. Caso tenha feito e saído dessa Tela sem Fazer o Backup, na Tela "
            "Principal do programa vá em MANUTENÇÃO e faça o Backup Normalmente"));
        return;
    }
    launchWindow(QStringLiteral("BackupRestoreWindow"), m_session, outermostWindow(this));
    // Marked as backed up as soon as the launch call returns.
    newBaseBackedUp = 1;
}

void GeneratePrintWindow::closeRecreatePanel()
{
    // With a new base not yet backed up, closing warns, opens the backup and then ends the program
    // instead of just hiding the panel.
    if (m_novaBase && m_session.activeCards->isActive() && newBaseBackedUp == 0) {
        showNotice(Notice{TitleOrbalume5, AvisoBackup, MsgIcon::Warning});
        backUpNewBase();
        encerrarPrograma();
        return;
    }
    // During a recreation a yes only requests the stop, and the panel stays open meanwhile.
    if (m_trabalho == Trabalho::Recriacao) {
        if (!services().dialogs->confirm(TitleOrbalume5, PerguntaSaidaRecriacao, MsgIcon::Warning, No))
            return;
        // The run asks its own stop question after the current card; the panel closes
        // once the run has really stopped.
        cardBankState().PararGeracao = 1;
        m_fecharPainelAoParar = true;
        return;
    }
    m_recreatePanel->hide();
}

void GeneratePrintWindow::encerrarPrograma()
{
    // The main window's close ends the program; this window goes first so nothing is left open.
    done(QDialog::Rejected);
    hide();
    emit m_session.quitRequested();
}

bool GeneratePrintWindow::handleKey(int key)
{
    if (m_options.bankInert)
        return false;
    // F12 is consumed even when no restore action is set.
    if (key == Qt::Key_F12) {
        if (m_restaurarBase)
            m_restaurarBase();
        return true;
    }
    if (key == Qt::Key_F5)
        return abrirPacoteImpressao();
    return false;
}

void GeneratePrintWindow::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e->key())) {
        e->accept();
        return;
    }
    // Keys not handled here keep the dialog's own behaviour, such as Esc.
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Preparation

void GeneratePrintWindow::atualizarCadastroPrincipal()
{
    // The record was written with statements; the main window's copy reads it again
    // unless another part holds it in edit.
    Dataset* ident = m_session.bingoRecord;
    // A refresh moves the cursor, so the record number is saved first and put back when it is
    // positive. A DbError leaves the old copy in place.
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

bool GeneratePrintWindow::closeAllowed()
{
    // The checks run in order: a model panel that was open is closed first, and that close
    // consumes the request.
    if (fecharPainelModelo())
        return false;
    if (m_recreatePanel->isVisible()) {
        if (m_novaBase && m_session.activeCards->isActive() && newBaseBackedUp == 0) {
            showNotice(Notice{TitleOrbalume5, AvisoBackup, MsgIcon::Warning});
            backUpNewBase();
            encerrarPrograma();
            // The dialog has already been closed by encerrarPrograma, so the close is let through.
            return true;
        }
        if (m_trabalho == Trabalho::Recriacao) {
            if (services().dialogs->confirm(TitleOrbalume5, PerguntaSaidaRecriacao, MsgIcon::Warning, No)) {
                cardBankState().PararGeracao = 1;
                m_fecharPainelAoParar = true;
            }
            return false;
        }
        m_recreatePanel->hide();
        // With the recreation panel open, a close only hides the panel, and the window stays.
        return false;
    }
    // Work in progress finishes first: the stop button is the way to end a run.
    if (emTrabalho())
        return false;
    // The prepared total is handed to the session before the printing side closes.
    m_session.preparedTotal = m_preparedTotal->text();
    fecharImpressao();
    return true;
}

void GeneratePrintWindow::closeEvent(QCloseEvent* e)
{
    if (closeAllowed()) {
        e->accept();
        // Accepting the event still ends the dialog with Rejected, so whoever runs it sees a
        // rejection.
        QDialog::done(QDialog::Rejected);
    } else {
        e->ignore();
    }
}

} // namespace orb::cards
