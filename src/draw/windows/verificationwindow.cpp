/*
 * Runs the dialog where the operator calls drawn numbers, watches the card scores and reads the
 * two ranking lists, all on top of a Verification object that holds the round's state. Most
 * handlers pass the operator's input to Verification and show the notices of the Outcome it
 * returns. Verification then calls back through the listener methods, where sync copies its
 * VerificationView into every widget. While sync fills the widgets, m_syncing is set, so the
 * signals they emit are not sent back to Verification as choices. RankingModel reads its rows
 * straight from the engine and caches buyer records per card. The right-hand column holds the hall
 * board switch, the players' screen box and the launchers for other windows.
 */
#include "draw/windows/verificationwindow.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/cardbankwarning.h"
#include "app/windows/windowregistry.h"
#include "cards/cardmodel.h"
#include "draw/hallboard.h"
#include "draw/resultpage.h"
#include "draw/windows/boardgrid.h"
#include "draw/windows/commitmentfield.h"
#include "draw/windows/boardpaint.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/recordedroundswindow.h"
#include "draw/windows/screenchoice.h"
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
#include <QTimer>
#include <QWindow>
#include <array>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

// Said only once, through announce in prepareShow, the first time the window is shown;
// m_escapeTold keeps it from being repeated on later shows.
const QString EscapeHint = QStringLiteral("Nesta janela, Esc retira a pedra digitada; Alt+F4 fecha a janela.");

// Draws a launcher icon: a rounded rectangle in the given colour with a bold white glyph centred
// on it. markUnavailableLaunchers calls it again with grey and the same glyph to repaint a
// launcher that is off.
QPixmap iconPixmap(const QString& glyph, const QColor& colour)
{
    // The 56×44 size is the same size as the launcher geometry given in buildLaunchers.
    QPixmap pm(56, 44);
    // Filled transparent so the corners outside the rounded rectangle show the window's
    // background.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(colour);
    // Inset by 1.5 so that the 1-pixel outline is centred on pixel row and column 1 and stays
    // inside the 56×44 pixmap.
    p.drawRoundedRect(QRectF(1.5, 1.5, 53, 41), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 56, 44), Qt::AlignCenter, glyph);
    return pm;
}

// The hint is used both as tooltip and as accessible name, so a screen reader says the same text a
// mouse user sees on hover.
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

// These radio buttons carry no text; their visible captions are separate labels beside them, so
// the accessible name is what gives the button its words for a screen reader.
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

RankingModel::RankingModel(Verification* verification, bool fewest, QObject* parent)
    : QAbstractTableModel(parent), m_verification(verification), m_fewest(fewest)
{
}

// Picks the engine list this model mirrors. A reference into the engine is returned, so the model
// holds no copy of the rows and must be reset through reload whenever the engine changes them. The
// caller must have checked that m_verification is not null.
const std::vector<int>& RankingModel::rows() const
{
    return m_fewest ? m_verification->engine().fewestRanked() : m_verification->engine().leaders();
}

int RankingModel::rowCount(const QModelIndex& parent) const
{
    // A null verification, after a failed construction or after detach, gives an empty table, so
    // views never ask data for rows.
    return parent.isValid() || !m_verification ? 0 : int(rows().size());
}

int RankingModel::columnCount(const QModelIndex& parent) const
{
    // Seven columns, the same count as the headerData sections and the widths set in rankingGrid.
    return parent.isValid() ? 0 : 7;
}

// Called from the window's destructor. The unique_ptr member holding the Verification is destroyed
// right after that destructor's body, while this model, a QObject child, lives on until the
// QDialog base is torn down. The reset makes attached views drop their rows, and the null pointer
// makes every later call return empty instead of reaching the freed object.
void RankingModel::detach()
{
    beginResetModel();
    m_verification = nullptr;
    m_buyers.clear();
    endResetModel();
}

// Turns a view row into a card number through the current list; a detached model or a row outside
// the list gives 0.
int RankingModel::card(int row) const
{
    if (!m_verification)
        return 0;
    const auto& r = rows();
    return row >= 0 && row < int(r.size()) ? m_verification->engine().card(r[size_t(row)]) : 0;
}

QVariant RankingModel::data(const QModelIndex& index, int role) const
{
    // Only display text and accessible text are served. A row beyond the current list returns
    // nothing, which covers a view asking between an engine change and the next reload.
    if (!m_verification || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid() || index.row() >= rowCount())
        return {};
    const ScoringEngine& e = m_verification->engine();
    // i is the engine's index of the entry, not the card number; e.card(i) turns it into the
    // number shown.
    const int i = rows()[size_t(index.row())];
    const int card = e.card(i);
    if (role == Qt::AccessibleTextRole) {
        // The points are on no column: every card of a list holds the list's score, shown
        // above the grid. A row's card number says them, so a row is heard whole.
        if (index.column() != 0)
            return {};
        const int points = m_fewest ? m_verification->figures().lowestScore : m_verification->figures().highestScore;
        // With points = 1 this reads "Cartela <barcode>, 1 ponto"; any other count takes the
        // plural "pontos".
        return QStringLiteral("Cartela %1, %2 %3")
            .arg(cards::cardBarcode(card))
            .arg(points)
            .arg(points == 1 ? QStringLiteral("ponto") : QStringLiteral("pontos"));
    }
    if (index.column() == 0)
        return cards::cardBarcode(card);
    // The kind-of-win column uses the label function of the list this model shows.
    if (index.column() == 3)
        return e.labelText(m_fewest ? e.fewestLabel(i) : e.mostLabel(i));
    // Buyer columns are read from the database once per card and then served from m_buyers until
    // the next reload.
    auto it = m_buyers.find(card);
    if (it == m_buyers.end()) {
        // Once more than 2000 cards are cached, the whole cache is dropped rather than trimmed,
        // which keeps memory bounded while long lists are scrolled.
        if (m_buyers.size() > 2000)
            m_buyers.clear();
        Buyer b;
        // A database failure leaves the default Buyer, so the row shows empty buyer fields. That
        // empty record is cached as well, so the database is not asked again for this card until
        // reload or the cap clears the cache.
        try {
            b = readBuyer(m_verification->database(), m_verification->tableFile(), card);
        } catch (const DbError&) {
        }
        it = m_buyers.insert(card, b);
    }
    // Columns 0 and 3 were answered above; the remaining columns come from the buyer record.
    switch (index.column()) {
    case 1:
        return it->identification;
    case 2:
        return it->validated;
    case 4:
        return it->city;
    case 5:
        return it->phone;
    case 6:
        return it->address;
    }
    return {};
}

QVariant RankingModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display captions are set here; every other role and orientation keeps the
    // base class behaviour.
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
        // Column 3's caption differs between the two lists.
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

// Called at the end of every sync. The reset makes views ask rowCount and data again after the
// engine's lists changed. Clearing m_buyers makes the buyer fields, such as whether the card was
// paid, be read again.
void RankingModel::reload()
{
    beginResetModel();
    m_buyers.clear();
    endResetModel();
}

// ---- the window ----

VerificationWindow::VerificationWindow(app::Session& session, RunningRound& round, QWidget* parent)
    : QDialog(parent), m_session(session), m_hallBoard(HallBoard::of(session)), m_round(round)
{
    setObjectName(QStringLiteral("VerificationWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 [Conferência]"));
    // The fixed size matches the absolute geometry every child widget is given in the build
    // methods.
    setFixedSize(989, 574);
    {
        // The wait cursor lasts only for this block, covering the database reads but not building
        // the interface.
        WaitCursor wait;
        try {
            // If make_unique throws, m_verification stays null and every method below checks for
            // that. If readCardCounts throws, the object exists and the window goes on with
            // whatever counts were read.
            m_verification = std::make_unique<Verification>(m_session, *m_session.eventDatabase, &m_round);
            m_verification->readCardCounts();
        } catch (const DbError& e) {
            showNotice(errorNotice(e.message()));
        }
    }
    // The models are created even when m_verification is null; they then simply show empty tables.
    m_mostPoints = new RankingModel(m_verification.get(), false, this);
    m_fewestPoints = new RankingModel(m_verification.get(), true, this);
    // Built before addListener and sync, since sync writes into every widget made there.
    buildUi();
    if (m_verification) {
        m_verification->addListener(this);
        try {
            // A hall board failure is shown as a notice and does not stop the window from opening.
            if (m_hallBoard)
                m_hallBoard->attach(m_verification.get());
        } catch (const DbError& e) {
            showNotice(errorNotice(e.message()));
        }
    }
    // sync fills the widgets from the view, and showBoard fills the board checkbox and addresses
    // from the hall board's own state.
    sync();
    showBoard();
}

VerificationWindow::~VerificationWindow()
{
    // The models are detached first, then the listener is removed so Verification no longer calls
    // back into this window, and last the hall board lets go of the Verification.
    m_mostPoints->detach();
    m_fewestPoints->detach();
    if (m_verification) {
        m_verification->removeListener(this);
        if (m_hallBoard)
            m_hallBoard->detach(m_verification.get());
    }
}

namespace {

// The control column's headings and captions.
constexpr const char* HeadingStyle = "color: #ffd24a; font: bold 9pt 'Arial';";
constexpr const char* CaptionStyle = "color: white; font: 9pt 'Arial';";

// A ranking grid: fixed rows, no row numbers, the header in the list's colour.
QTableView* rankingGrid(QWidget* parent, const char* name, const QString& spoken, RankingModel* model, const QColor& fixed)
{
    // The grid fills its tab page at 699×144, the same rectangle the fewest-points cover later
    // takes.
    QTableView* g = widgets::makeGrid(parent, name, spoken, {0, 0, 699, 144}, model);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->hide();
    // The header background is each list's own colour, so the two tabs can be told apart at a
    // glance.
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: black; }").arg(fixed.name()));
    // These widths add up to 690, which fits inside the 699-pixel grid.
    const int widths[] = {70, 160, 55, 75, 100, 90, 140};
    for (int c = 0; c < 7; ++c)
        g->setColumnWidth(c, widths[c]);
    return g;
}

} // namespace

// The order matters: setUpKeyboard and connectActions need every widget to exist, watchScreens
// needs the players' screen box, and markUnavailableLaunchers needs the launchers.
void VerificationWindow::buildUi()
{
    // A dark blue window with white text; children inherit this palette unless they set their own.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(22, 40, 70));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    buildBoard();
    buildOptions();
    buildQuinaCheck();
    buildCardCounts();
    buildLaunchers();
    buildPlayersScreenChoice();
    // F10 opens the recorded rounds.
    makeLabel(this, QStringLiteral("F10 - Mostrar dados das Rodadas"), {724, 548, 257, 18}, "color: #ffd24a; font: bold 9pt 'Arial';");
    buildNightRecord();
    buildNumberField();
    buildScoreCounters();
    buildRankingLists();
    buildHiddenParts();
    setUpKeyboard();
    connectActions();
    watchScreens();
    markUnavailableLaunchers();
    // Esc takes a number back here, so the way out from the keyboard is a button of its own.
    makeCloseButton(this, {881, 512, 100, 28});
}

void VerificationWindow::buildBoard()
{
    // Its items are renamed below, one per ball.
    m_board = new BoardGrid(this, 15, QStringLiteral("Quadro de pedras"));
    m_board->move(8, 8);
    {
        QFont number(QStringLiteral("Arial"));
        number.setBold(true);
        number.setPixelSize(24);
        // Each ball is drawn from one pixmap that boardBallPixmap builds, with the number font
        // laid over it.
        m_board->arrange(46, 47, boardBallPixmap(46, QColor(90, 90, 110), QColor(10, 10, 25), QColor(60, 60, 80)), number);
    }
    // Each of the 75 balls and its number gets its own object name, such as ball12 and
    // ballNumber12.
    for (int n = 1; n <= 75; ++n) {
        m_board->ball(n)->setObjectName(QStringLiteral("ball%1").arg(n));
        m_board->number(n)->setObjectName(QStringLiteral("ballNumber%1").arg(n));
    }
}

// The chance checked and which cards compete.
void VerificationWindow::buildOptions()
{
    makeLabel(this, QStringLiteral("CONTROLE DE CONFERÊNCIA"), {724, 8, 257, 18}, HeadingStyle);
    m_singleChance = radio(this, "singleChance", {728, 30, 18, 18}, QStringLiteral("Conferir só Chance Única"));
    m_doubleChance = radio(this, "doubleChance", {728, 50, 18, 18}, QStringLiteral("Conferir Única/Dupla"));
    m_tripleChance = radio(this, "tripleChance", {728, 70, 18, 18}, QStringLiteral("Conferir Única/Dupla/Tripla"));
    m_singleChanceCaption = makeLabel(this, QStringLiteral("Conferir só Chance Única"), {750, 30, 228, 18}, nullptr, "singleChanceCaption");
    m_doubleChanceCaption = makeLabel(this, QStringLiteral("Conferir Única/Dupla"), {750, 50, 228, 18}, nullptr, "doubleChanceCaption");
    m_tripleChanceCaption = makeLabel(this, QStringLiteral("Conferir Única/Dupla/Tripla"), {750, 70, 228, 18}, nullptr, "tripleChanceCaption");
    auto* chances = new QButtonGroup(this);
    // The ids 1 to 3 are the chance values that the idClicked handler passes to chooseChance and
    // that sync compares with v.chance.
    chances->addButton(m_singleChance, 1);
    chances->addButton(m_doubleChance, 2);
    chances->addButton(m_tripleChance, 3);
    makeLabel(this, QStringLiteral("CONDIÇÃO DA CONFERÊNCIA"), {724, 96, 257, 18}, HeadingStyle);
    auto* conditionPanel = new QFrame(this);
    conditionPanel->setObjectName(QStringLiteral("conditionPanel"));
    conditionPanel->setGeometry(724, 116, 257, 96);
    conditionPanel->setStyleSheet(QStringLiteral("QFrame#conditionPanel { border: 1px solid #5a7bb0; border-radius: 4px; }"));
    // Coordinates from here on are inside conditionPanel, not the window.
    m_validatedOnly = radio(conditionPanel, "validatedOnly", {4, 6, 18, 18},
                            QStringLiteral("Somente Cartelas Validadas, Concorrerão ao Prêmio."));
    m_validatedOnlyCaption = makeLabel(conditionPanel, QStringLiteral("Somente Cartelas Validadas, Concorrerão ao Prêmio."),
                                       {26, 2, 226, 34}, nullptr, "validatedOnlyCaption");
    m_validatedOnlyCaption->setWordWrap(true);
    m_allCards = radio(conditionPanel, "allCards", {4, 42, 18, 18},
                       QStringLiteral("Todas Cartelas Concorrerão ao Prêmio. ( Validas ou Não )"));
    m_allCardsCaption = makeLabel(conditionPanel, QStringLiteral("Todas Cartelas Concorrerão ao Prêmio."), {26, 42, 226, 18}, nullptr,
                                  "allCardsCaption");
    m_allCardsNote = makeLabel(conditionPanel, QStringLiteral("( Validas ou Não )"), {26, 60, 150, 16}, nullptr, "allCardsNote");
    auto* conditions = new QButtonGroup(this);
    // The ids 1 and 2 are the condition values passed to chooseCondition and compared in sync with
    // v.condition.
    conditions->addButton(m_validatedOnly, 1);
    conditions->addButton(m_allCards, 2);
    m_mixedChancesHelpLink = new ImageButton(conditionPanel);
    m_mixedChancesHelpLink->setObjectName(QStringLiteral("mixedChancesHelpLink"));
    m_mixedChancesHelpLink->setText(QStringLiteral("Leia..."));
    m_mixedChancesHelpLink->setGeometry(196, 74, 56, 18);
    m_mixedChancesHelpLink->setStyleSheet(QStringLiteral("color: #9fd0ff; font: bold underline 9pt 'Arial';"));
    m_mixedChancesHelpLink->setAccessibleName(QStringLiteral("Leia..."));
    // These captions were made with no style string, so their font is set here.
    for (QLabel* l : {m_singleChanceCaption, m_doubleChanceCaption, m_tripleChanceCaption, m_validatedOnlyCaption, m_allCardsCaption,
                      m_allCardsNote})
        l->setFont(QFont(QStringLiteral("Arial"), 9));
}

void VerificationWindow::buildQuinaCheck()
{
    // The frame and the checkbox are both children of the window, with the box placed over the
    // frame. Both start hidden, and sync shows them when v.quinaVisible is set.
    m_quinaFrame = new QFrame(this);
    m_quinaFrame->setObjectName(QStringLiteral("quinaFrame"));
    m_quinaFrame->setGeometry(724, 218, 257, 28);
    m_quinaFrame->setStyleSheet(QStringLiteral("QFrame#quinaFrame { border: 1px solid #ffd24a; }"));
    m_quinaCheck = new QCheckBox(QStringLiteral("Conferir Quina (Só em Chance Única)"), this);
    m_quinaCheck->setObjectName(QStringLiteral("quinaCheck"));
    m_quinaCheck->setGeometry(730, 222, 248, 20);
    m_quinaCheck->setStyleSheet(QString::fromLatin1(CaptionStyle));
    m_quinaFrame->hide();
    m_quinaCheck->hide();
}

// The bingo's model and how many cards are prepared and validated.
void VerificationWindow::buildCardCounts()
{
    makeLabel(this, QStringLiteral("Modelo de Bingo ["), {724, 252, 112, 18}, CaptionStyle);
    // The text is replaced in sync by v.modelText.
    m_bingoModel = makeLabel(this, QStringLiteral("00 x 00"), {836, 252, 56, 18}, "color: #ffd24a; font: bold 9pt 'Arial';", "bingoModel");
    makeLabel(this, QStringLiteral("]"), {892, 252, 10, 18}, CaptionStyle);
    makeLabel(this, QStringLiteral("Preparadas:"), {724, 274, 72, 18}, CaptionStyle);
    m_preparedCount = makeLabel(this, QStringLiteral("0"), {798, 274, 60, 18}, "color: #7CFC00; font: bold 9pt 'Arial';", "preparedCount");
    // speakValue gives the number a spoken caption, so a screen reader says what the bare count
    // means.
    widgets::speakValue(m_preparedCount, QStringLiteral("Preparadas"));
    makeLabel(this, QStringLiteral("Validadas:"), {862, 274, 62, 18}, CaptionStyle);
    m_validatedCount = makeLabel(this, QStringLiteral("0"), {926, 274, 55, 18}, "color: #7CFC00; font: bold 9pt 'Arial';", "validatedCount");
    widgets::speakValue(m_validatedCount, QStringLiteral("Validadas"));
}

// The card check, the result page and the public display.
void VerificationWindow::buildLaunchers()
{
    // Whether each launcher is enabled is decided later, by markUnavailableLaunchers.
    m_cardCheckButton = imageButton(this, "cardCheckButton", iconPixmap(QStringLiteral("✓"), QColor(40, 140, 60)), {724, 300, 56, 44},
                                    QStringLiteral("Obter Checagem Garantida da Cartela"));
    m_resultPageButton = imageButton(this, "resultPageButton", iconPixmap(QStringLiteral("≡"), QColor(60, 90, 170)), {786, 300, 56, 44},
                                     QStringLiteral("Relatório do Resultado do Bingo"));
    m_publicDisplayButton = imageButton(this, "publicDisplayButton", iconPixmap(QStringLiteral("▣"), QColor(170, 90, 40)),
                                        {848, 300, 56, 44}, QStringLiteral("TELA CHEIA"));
    // The text link and the display button both call openPublicDisplay, connected in
    // connectActions.
    m_publicDisplayLink = new ImageButton(this);
    m_publicDisplayLink->setObjectName(QStringLiteral("publicDisplayLink"));
    m_publicDisplayLink->setText(QStringLiteral("Tela Cheia"));
    m_publicDisplayLink->setGeometry(910, 312, 70, 18);
    m_publicDisplayLink->setStyleSheet(QString::fromLatin1(CaptionStyle));
    QLabel* fullScreenHint =
        makeLabel(this, QStringLiteral("Caso queira, use Tela Cheia, com funções de Publicidade de Imagens dos Patrocinadores."),
                  {724, 350, 257, 44}, "color: #c8d8f0; font: 8pt 'Arial';");
    fullScreenHint->setWordWrap(true);
}

void VerificationWindow::buildPlayersScreenChoice()
{
    // Where the display opens when a second screen (a projector) is attached.
    m_playersScreenCaption = makeLabel(this, QStringLiteral("Tela dos jogadores"), {724, 398, 257, 16}, CaptionStyle, "playersScreenCaption");
    // Filled by listScreens; a change of index calls choosePlayersScreen.
    m_playersScreenBox = new QComboBox(this);
    m_playersScreenBox->setObjectName(QStringLiteral("playersScreenBox"));
    m_playersScreenBox->setGeometry(724, 416, 257, 26);
    m_playersScreenCaption->setBuddy(m_playersScreenBox);
    widgets::speakCaption(m_playersScreenBox, m_playersScreenCaption->text());
    // The live board for the hall's televisions and the players' phones.
    m_boardCheck = new QCheckBox(QStringLiteral("Placar na rede"), this);
    m_boardCheck->setObjectName(QStringLiteral("boardCheck"));
    m_boardCheck->setGeometry(724, 448, 257, 20);
    m_boardCheck->setStyleSheet(QString::fromLatin1(CaptionStyle));
    m_boardAddresses = makeLabel(this, QString(), {724, 470, 257, 74}, "color: #7CFC00; font: bold 9pt 'Arial';", "boardAddresses");
    m_boardAddresses->setWordWrap(true);
    m_boardAddresses->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selectable, so the operator can copy an address.
    m_boardAddresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void VerificationWindow::buildNightRecord()
{
    // Filled in sync from the ledger's night; showNothing is used when the ledger cannot be read.
    m_commitment = new CommitmentField(this);
    m_commitment->setObjectName(QStringLiteral("commitment"));
    m_commitment->setFrame(false);
    m_commitment->setGeometry(8, 550, 560, 18);
    m_commitment->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #c8d8f0; font: 8pt 'Monospace'; }"));
    m_commitment->setAccessibleName(QStringLiteral("Compromisso do sorteio"));
    m_closeNightButton = makeButton(this, "closeNightButton", QStringLiteral("Encerrar Noite"), {574, 547, 139, 24});
    m_closeNightButton->setAccessibleName(QStringLiteral("Encerrar Noite"));
    // With no night yet, the tooltip is built from nullopt; sync replaces it once a night is read.
    m_closeNightButton->setToolTip(record::closeNightHint(std::nullopt));
}

// The number field, its buttons and the heading above them.
void VerificationWindow::buildNumberField()
{
    m_scoreHeading = makeLabel(this, QStringLiteral("PONTUAÇÃO DAS CARTELAS"), {8, 248, 705, 32}, "color: #ffd24a; font: bold 18pt 'Arial';",
                               "scoreHeading");
    m_scoreHeading->setAlignment(Qt::AlignCenter);
    // Two places at most. The event filter installed on it sends Enter to callTyped and drops
    // printable keys that are not digits.
    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setObjectName(QStringLiteral("numberEdit"));
    m_numberEdit->setGeometry(8, 288, 70, 38);
    m_numberEdit->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    m_numberEdit->setMaxLength(2);
    m_numberEdit->setAlignment(Qt::AlignCenter);
    m_numberEdit->setAccessibleName(QStringLiteral("Pedra"));
    m_numberEdit->installEventFilter(this);
    m_callButton = makeButton(this, "callButton", QStringLiteral("INCLUIR"), {84, 288, 100, 38});
    m_takeBackButton = makeButton(this, "takeBackButton", QStringLiteral("Excluir Pedra"), {190, 288, 110, 38});
    m_startButton = makeButton(this, "startButton", QStringLiteral("INICIAR"), {306, 288, 100, 38});
    // Starts off; sync enables it from v.takeBackEnabled.
    m_takeBackButton->setEnabled(false);
}

void VerificationWindow::buildScoreCounters()
{
    m_scorePanel = new QFrame(this);
    m_scorePanel->setObjectName(QStringLiteral("scorePanel"));
    m_scorePanel->setAccessibleName(QStringLiteral("Nº de pontos"));
    m_scorePanel->setGeometry(414, 284, 150, 44);
    // Needed so the Window colour that sync sets, white or light green, is actually painted.
    m_scorePanel->setAutoFillBackground(true);
    makeLabel(m_scorePanel, QStringLiteral("Nº DE PONTOS:"), {6, 2, 140, 14}, "color: black; font: bold 8pt 'Arial';");
    m_topScore = makeLabel(m_scorePanel, QStringLiteral("00"), {6, 14, 140, 28}, "color: #b00000; font: bold 18pt 'Arial';", "topScore");
    widgets::speakValue(m_topScore, QStringLiteral("Nº de pontos"));
    QLabel* scoredCardsCaption = makeLabel(this, QStringLiteral("Nº de Cartelas com essa Pontuação:"), {570, 284, 143, 28},
                                           "color: white; font: 8pt 'Arial';");
    scoredCardsCaption->setWordWrap(true);
    m_scoredCards = makeLabel(this, QStringLiteral("0"), {570, 312, 143, 18}, "color: #7CFC00; font: bold 10pt 'Arial';", "scoredCards");
    widgets::speakValue(m_scoredCards, QStringLiteral("Nº de Cartelas com essa Pontuação"));
    makeLabel(this, QStringLiteral("Nº de Pedras Já Chamadas......:"), {8, 332, 196, 18}, CaptionStyle);
    m_calledCount = makeLabel(this, QStringLiteral("0"), {206, 332, 40, 18}, "color: #7CFC00; font: bold 10pt 'Arial';", "calledCount");
    widgets::speakValue(m_calledCount, QStringLiteral("Nº de Pedras Já Chamadas"));
    m_progressCaption = makeLabel(this, QStringLiteral("Progresso da Conferência"), {254, 332, 190, 18}, CaptionStyle, "progressCaption");
    // Range and value are set by progressChanged while the scoring runs.
    m_scoringProgress = new QProgressBar(this);
    m_scoringProgress->setObjectName(QStringLiteral("scoringProgress"));
    m_scoringProgress->setGeometry(446, 334, 267, 14);
    m_scoringProgress->setTextVisible(false);
    m_scoringProgress->setValue(0);
    m_scoringProgress->setAccessibleName(QStringLiteral("Progresso da Conferência"));
}

void VerificationWindow::buildRankingLists()
{
    m_rankingTabs = new QTabWidget(this);
    m_rankingTabs->setObjectName(QStringLiteral("rankingTabs"));
    m_rankingTabs->setAccessibleName(QStringLiteral("Listas de cartelas"));
    m_rankingTabs->setGeometry(8, 354, 705, 172);
    {
        // Overrides the white window text so the tab captions are drawn in black.
        QPalette tabs = m_rankingTabs->palette();
        tabs.setColor(QPalette::WindowText, Qt::black);
        tabs.setColor(QPalette::ButtonText, Qt::black);
        m_rankingTabs->setPalette(tabs);
    }
    // Created without a parent; addTab reparents the pages to the tab widget.
    m_mostPointsTab = new QWidget;
    m_mostPointsTab->setObjectName(QStringLiteral("mostPointsTab"));
    m_fewestPointsTab = new QWidget;
    m_fewestPointsTab->setObjectName(QStringLiteral("fewestPointsTab"));
    m_rankingTabs->addTab(m_mostPointsTab, QStringLiteral("MAIS PONTOS"));
    m_rankingTabs->addTab(m_fewestPointsTab, QStringLiteral("MENOS PONTOS"));
    widgets::tellEdges(m_rankingTabs->tabBar());
    m_mostPointsGrid = rankingGrid(m_mostPointsTab, "mostPointsGrid", QStringLiteral("MAIS PONTOS"), m_mostPoints, QColor(210, 221, 220));
    m_fewestPointsGrid = rankingGrid(m_fewestPointsTab, "fewestPointsGrid", QStringLiteral("MENOS PONTOS"), m_fewestPoints, QColor(227, 245, 165));
    // A cover over the fewest-points grid with the same rectangle and the list's colour; sync
    // shows it when v.fewestPointsCovered is set.
    m_fewestPointsOff = new QFrame(m_fewestPointsTab);
    m_fewestPointsOff->setObjectName(QStringLiteral("fewestPointsOff"));
    m_fewestPointsOff->setGeometry(0, 0, 699, 144);
    m_fewestPointsOff->setStyleSheet(QStringLiteral("QFrame#fewestPointsOff { background: rgb(227,245,165); }"));
    makeLabel(m_fewestPointsOff, QStringLiteral("Recurso MENOS PONTOS desativado"), {20, 40, 440, 40},
              "color: #505050; font: bold 14pt 'Arial';");
    m_fewestPointsSettingButton = imageButton(m_fewestPointsOff, "fewestPointsSettingButton",
                                              iconPixmap(QStringLiteral("?"), QColor(120, 120, 120)), {480, 36, 56, 44},
                                              QStringLiteral("Ativar/Desativar MENOS PONTOS"));
    m_fewestPointsOff->hide();
    // A child of the window, not of the tab bar. sync places it over the second tab's rectangle,
    // mapped into window coordinates, and raises it, so a click there goes to openFewestPointsTab
    // instead of switching the tab directly.
    m_fewestPointsTabCover = new ImageButton(this);
    m_fewestPointsTabCover->setObjectName(QStringLiteral("fewestPointsTabCover"));
    m_fewestPointsTabCover->setText(QStringLiteral("MENOS PONTOS"));
    m_fewestPointsTabCover->setAccessibleName(QStringLiteral("MENOS PONTOS"));
    m_fewestPointsTabCover->setAlignment(Qt::AlignCenter);
    m_fewestPointsTabCover->setStyleSheet(QStringLiteral("background: #d0d0d0; color: #808080; font: bold 8pt 'Arial';"));
    m_fewestPointsTabCover->hide();
    makeLabel(this, QStringLiteral("Duplo Click nas cartelas acima, faz a Checagem Garantida"), {8, 529, 705, 18},
              "color: #c8d8f0; font: 8pt 'Arial';");
}

// The numbers in the order called, never shown, and the clock that blinks the winner banner.
void VerificationWindow::buildHiddenParts()
{
    // Kept equal to v.calledNumbers by sync.
    m_calledNumbers = new QListWidget(this);
    m_calledNumbers->setObjectName(QStringLiteral("calledNumbers"));
    m_calledNumbers->hide();
    // sync starts it at 300 ms while the banner blinks, and each timeout toggles the heading's
    // visibility.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("blinkTimer"));
}

void VerificationWindow::setUpKeyboard()
{
    // The accessible names start as the buttons' captions; sync later updates the start button's
    // name with its caption.
    for (QWidget* w : std::initializer_list<QWidget*>{m_callButton, m_takeBackButton, m_startButton})
        w->setAccessibleName(static_cast<QPushButton*>(w)->text());
    // The board comes just before the number box: Shift+Tab from "Pedra" asks it.
    setTabOrder(m_board, m_numberEdit);
    setTabOrder(m_numberEdit, m_callButton);
    setTabOrder(m_callButton, m_takeBackButton);
    setTabOrder(m_takeBackButton, m_startButton);
    setTabOrder(m_startButton, m_singleChance);
    // Then down the control column, and back to the lists.
    setTabOrder(m_singleChance, m_doubleChance);
    setTabOrder(m_doubleChance, m_tripleChance);
    setTabOrder(m_tripleChance, m_validatedOnly);
    setTabOrder(m_validatedOnly, m_allCards);
    // Filtered so a mouse press on a condition can be refused by tryChangeCondition before the
    // radio toggles.
    for (QRadioButton* b : {m_validatedOnly, m_allCards})
        b->installEventFilter(this);
    // The clickable labels take the focus with Tab and act on Enter or Space.
    for (ImageButton* b : {m_mixedChancesHelpLink, m_fewestPointsSettingButton, m_fewestPointsTabCover, m_cardCheckButton, m_resultPageButton,
                           m_publicDisplayButton}) {
        // TabFocus lets Tab reach these buttons while a mouse click does not move the focus to
        // them.
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
    }
    setTabOrder(m_allCards, m_mixedChancesHelpLink);
    setTabOrder(m_mixedChancesHelpLink, m_rankingTabs);
    setTabOrder(m_publicDisplayButton, m_playersScreenBox);
    setTabOrder(m_playersScreenBox, m_boardCheck);
}

void VerificationWindow::connectActions()
{
    connect(m_callButton, &QPushButton::clicked, this, &VerificationWindow::callNumber);
    connect(m_takeBackButton, &QPushButton::clicked, this, &VerificationWindow::takeBackNumber);
    connect(m_startButton, &QPushButton::clicked, this, &VerificationWindow::startOrZero);
    connect(m_closeNightButton, &QPushButton::clicked, this, &VerificationWindow::closeNight);
    // Choosing and confirming run with m_choosingChance set, so a focusNumber callback during them
    // does not pull the focus off the radio buttons.
    connect(m_singleChance->group(), &QButtonGroup::idClicked, this, [this](int id) {
        m_choosingChance = true;
        chooseChance(id);
        confirmChance();
        m_choosingChance = false;
    });
    // A condition change shows no notices; refusals are handled earlier, in eventFilter, on mouse
    // press.
    connect(m_validatedOnly->group(), &QButtonGroup::idClicked, this, &VerificationWindow::chooseCondition);
    connect(m_quinaCheck, &QCheckBox::clicked, this, &VerificationWindow::chooseQuina);
    connect(m_mixedChancesHelpLink, &ImageButton::clicked, this, &VerificationWindow::showMixedChancesHelp);
    connect(m_rankingTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Computed before the list is switched. m_syncing is set when sync itself changes the tab,
        // so a programmatic switch is neither sent to Verification nor announced.
        const bool chosen = !m_syncing && m_rankingTabs->tabBar()->hasFocus();
        if (index == 0)
            showMostPoints();
        else
            showFewestPoints();
        // The score panel shows the chosen list's figures: a tab chosen by keys tells them.
        if (chosen)
            QTimer::singleShot(0, this, [this] {
                widgets::announce(m_rankingTabs->tabBar(), spokenValue(m_topScore) + QStringLiteral(". ") + spokenValue(m_scoredCards));
            });
    });
    connect(m_fewestPointsTabCover, &ImageButton::clicked, this, &VerificationWindow::openFewestPointsTab);
    connect(m_fewestPointsSettingButton, &ImageButton::clicked, this, &VerificationWindow::showFewestPointsSettingHelp);
    // The launcher button and a double-click on either grid all lead to the same card check.
    connect(m_cardCheckButton, &ImageButton::clicked, this, &VerificationWindow::checkSelectedCard);
    connect(m_publicDisplayButton, &ImageButton::clicked, this, &VerificationWindow::openPublicDisplay);
    connect(m_publicDisplayLink, &ImageButton::clicked, this, &VerificationWindow::openPublicDisplay);
    connect(m_mostPointsGrid, &QTableView::doubleClicked, this, &VerificationWindow::checkSelectedCard);
    connect(m_fewestPointsGrid, &QTableView::doubleClicked, this, &VerificationWindow::checkSelectedCard);
    connect(m_blinkTimer, &QTimer::timeout, this, &VerificationWindow::blinkScoreHeading);
    connect(m_playersScreenBox, &QComboBox::currentIndexChanged, this, &VerificationWindow::choosePlayersScreen);
    connect(m_boardCheck, &QCheckBox::clicked, this, &VerificationWindow::switchBoard);
    // Connected only when the session has a hall board; showBoard then follows every start and
    // stop of it.
    if (m_hallBoard)
        connect(m_hallBoard, &HallBoard::runningChanged, this, &VerificationWindow::showBoard);
    connect(m_resultPageButton, &ImageButton::clicked, this, &VerificationWindow::publishResults);
}

// The players' screen box follows the screens as they are attached or removed.
void VerificationWindow::watchScreens()
{
    // The handler kept in m_screensChanged is also connected in showEvent to the window's
    // screenChanged, so moving the window rebuilds the list too.
    m_screensChanged = followScreenChanges(this, [this](const QList<QScreen*>& attached) { listScreens(attached); });
    listScreens(QGuiApplication::screens());
}

// The single-card check and the public display are windows of their own; their launchers
// stay off until those windows are part of the program.
void VerificationWindow::markUnavailableLaunchers()
{
    // A launcher is enabled only when its target window is in the registry; the text link follows
    // the display button.
    m_cardCheckButton->setEnabled(app::isWindowRegistered(QStringLiteral("CardCheckWindow")));
    m_publicDisplayButton->setEnabled(app::isWindowRegistered(QStringLiteral("PublicDisplayWindow")));
    m_publicDisplayLink->setEnabled(m_publicDisplayButton->isEnabled());
    // Each launcher that is off is repainted in grey with its own glyph, and its tooltip gains a
    // note saying the feature is not available.
    for (ImageButton* b : {m_cardCheckButton, m_resultPageButton, m_publicDisplayButton})
        if (!b->isEnabled()) {
            const QString glyph = b == m_cardCheckButton       ? QStringLiteral("✓")
                                  : b == m_publicDisplayButton ? QStringLiteral("▣")
                                                               : QStringLiteral("≡");
            b->setPixmap(iconPixmap(glyph, QColor(95, 100, 110)));
            b->setToolTip(b->toolTip() + QStringLiteral(" (Recurso não disponível nesta versão)"));
        }
    if (!m_publicDisplayLink->isEnabled())
        m_publicDisplayLink->setStyleSheet(QStringLiteral("color: #7f8aa0; font: 9pt 'Arial';"));
}

void VerificationWindow::sync()
{
    if (!m_verification)
        return;
    // Set for the whole fill, so handlers fired by setChecked, setCurrentIndex and similar calls
    // do not act as operator choices.
    m_syncing = true;
    const VerificationView& v = m_verification->view();
    // A ledger read failure only blanks the commitment field; the rest of sync still runs.
    try {
        const auto night = m_verification->ledger().night();
        m_commitment->showNight(night);
        if (const QString hint = record::closeNightHint(night); m_closeNightButton->toolTip() != hint)
            m_closeNightButton->setToolTip(hint);
    } catch (const DbError&) {
        m_commitment->showNothing();
    }
    m_startButton->setText(v.startCaption());
    m_startButton->setAccessibleName(v.startCaption());
    // Linked to the draw, numbers, starts and zeroings come from the draw only.
    const bool own = !m_verification->linked();
    m_takeBackButton->setEnabled(v.takeBackEnabled && own);
    m_callButton->setEnabled(v.callEnabled && own);
    m_startButton->setEnabled(own);
    m_numberEdit->setEnabled(own);
    const std::array<QRadioButton*, 3> rc{m_singleChance, m_doubleChance, m_tripleChance};
    const std::array<QLabel*, 3> lc{m_singleChanceCaption, m_doubleChanceCaption, m_tripleChanceCaption};
    // k runs 0 to 2 for chances 1 to 3. For example, v.chance 2 checks m_doubleChance, and with
    // optionCaptionsRed set only that caption turns red.
    for (int k = 0; k < 3; ++k) {
        if (v.chance == k + 1)
            rc[size_t(k)]->setChecked(true);
        rc[size_t(k)]->setEnabled(v.optionsEnabled);
        setColour(lc[size_t(k)], v.optionCaptionsRed && v.chance == k + 1 ? Qt::red : Qt::white);
    }
    // Chance 0 means no radio is checked. An exclusive group will not uncheck its checked button,
    // so exclusivity is turned off around setChecked(false) and then turned back on.
    if (v.chance == 0)
        for (QRadioButton* b : rc) {
            b->group()->setExclusive(false);
            b->setChecked(false);
            b->group()->setExclusive(true);
        }
    // Condition 1 or 2 checks its radio; any other value leaves the radios as they are.
    if (v.condition == 1)
        m_validatedOnly->setChecked(true);
    else if (v.condition == 2)
        m_allCards->setChecked(true);
    m_validatedOnly->setEnabled(v.optionsEnabled);
    m_allCards->setEnabled(v.optionsEnabled);
    setColour(m_validatedOnlyCaption, v.optionCaptionsRed && v.condition == 1 ? Qt::red : Qt::white);
    setColour(m_allCardsCaption, v.optionCaptionsRed && v.condition == 2 ? Qt::red : Qt::white);
    setColour(m_allCardsNote, v.optionCaptionsRed && v.condition == 2 ? Qt::red : Qt::white);
    m_quinaCheck->setVisible(v.quinaVisible);
    m_quinaFrame->setVisible(v.quinaVisible);
    m_quinaCheck->setEnabled(v.quinaEnabled);
    m_quinaCheck->setChecked(v.quinaChecked);
    m_scoreHeading->setText(v.scoreHeading);
    // When the banner is not blinking, the timer stops and the heading takes its visibility from
    // the view. When it is blinking and the timer is already running, the timer is left alone, so
    // repeated syncs do not restart the blink.
    if (!v.bannerBlinking) {
        m_blinkTimer->stop();
        m_scoreHeading->setVisible(v.scoreHeadingVisible);
    } else if (!m_blinkTimer->isActive()) {
        m_blinkTimer->start(300);
    }
    m_topScore->setText(v.topScore);
    m_scoredCards->setText(v.scoredCards);
    m_calledCount->setText(v.calledCount);
    m_progressCaption->setText(v.progressCaption);
    m_bingoModel->setText(v.modelText);
    m_preparedCount->setText(v.preparedCount);
    m_validatedCount->setText(v.validatedCount);
    QPalette p = m_scorePanel->palette();
    p.setColor(QPalette::Window, v.scorePanelWhite ? QColor(Qt::white) : QColor(227, 245, 165));
    m_scorePanel->setPalette(p);
    m_fewestPointsOff->setVisible(v.fewestPointsCovered);
    m_fewestPointsGrid->setEnabled(!v.fewestPointsCovered);
    // The cover is placed again on every sync, since the second tab's rectangle comes from the
    // live tab bar.
    if (v.fewestPointsCovered) {
        const QRect tab = m_rankingTabs->tabBar()->tabRect(1);
        m_fewestPointsTabCover->setGeometry(QRect(m_rankingTabs->mapTo(this, tab.topLeft()), tab.size()));
        m_fewestPointsTabCover->show();
        m_fewestPointsTabCover->raise();
    } else {
        m_fewestPointsTabCover->hide();
    }
    m_board->showBoard(v.board);
    // Rebuilt only when the count or the last number differs. For example, a list of 12 matching
    // the view with the same last number is left untouched; after a take-back the view has 11 and
    // the list is rebuilt.
    const int listed = m_calledNumbers->count();
    if (listed != v.calledNumbers.size() || (listed && m_calledNumbers->item(listed - 1)->text() != v.calledNumbers.last())) {
        m_calledNumbers->clear();
        m_calledNumbers->addItems(v.calledNumbers);
    }
    // Changed only when it differs. Because m_syncing is set, the currentChanged handler neither
    // calls Verification nor announces.
    if (m_rankingTabs->currentIndex() != v.tab)
        m_rankingTabs->setCurrentIndex(v.tab);
    // Both models are reset on every sync, because the engine's lists may have changed.
    m_mostPoints->reload();
    m_fewestPoints->reload();
    m_syncing = false;
}

void VerificationWindow::tell(const Outcome& o)
{
    // Only the notices are shown here; callers look at done themselves.
    showNotices(o.notices);
}

// ---- the players' screen ----

void VerificationWindow::listScreens(const QList<QScreen*>& attached)
{
    // Blocks choosePlayersScreen while the box is cleared and refilled, since those calls emit
    // currentIndexChanged.
    m_listingScreens = true;
    m_listedScreens.clear();
    m_playersScreenBox->clear();
    const QList<ScreenInfo> infos = screenInfos(attached, this);
    for (int i = 0; i < infos.size(); ++i) {
        m_playersScreenBox->addItem(screenCaption(i + 1, infos[i]));
        // m_listedScreens runs parallel to the box's items, so a box index maps straight to its
        // screen.
        m_listedScreens.append(attached[i]);
    }
    // indexOf gives -1 when the chosen screen is not in the list, which leaves the box with no
    // selection.
    m_playersScreenBox->setCurrentIndex(int(attached.indexOf(playersScreenFor(this, attached))));
    // With one screen (or a mirrored projector) there is nothing to choose.
    const bool choice = attached.size() > 1;
    m_playersScreenBox->setVisible(choice);
    m_playersScreenCaption->setVisible(choice);
    m_listingScreens = false;
}

void VerificationWindow::choosePlayersScreen(int index)
{
    // Ignored while listing, and also for an index outside the list or a screen already gone (its
    // QPointer is null).
    if (m_listingScreens || index < 0 || index >= m_listedScreens.size() || !m_listedScreens[index])
        return;
    // Remembered by name and by 1-based position, as shown in the box captions.
    if (services().settings)
        rememberPlayersScreen(*services().settings, {m_listedScreens[index]->name(), index + 1});
    // The display open over this window goes there at once.
    if (auto* display = findChild<PublicDisplayWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        QList<QScreen*> attached;
        for (const QPointer<QScreen>& s : m_listedScreens)
            if (s)
                attached.append(s);
        display->followScreens(attached);
    }
}

// ---- listener ----

void VerificationWindow::verificationChanged() { sync(); }

void VerificationWindow::progressChanged(int value, int maximum)
{
    // The maximum is kept at least 1, because a QProgressBar whose minimum and maximum are both 0
    // shows a busy indicator. For example, value 5 with maximum 0 becomes a maximum of 1 and a
    // value of 1, a full bar.
    m_scoringProgress->setMaximum(std::max(maximum, 1));
    m_scoringProgress->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    // Painted now: the step runs to its end before the event loop comes back.
    if (m_scoringProgress->isVisible())
        m_scoringProgress->repaint();
}

void VerificationWindow::numberEditCleared() { m_numberEdit->clear(); }

// Only stopping is handled here; the blink is started by sync when v.bannerBlinking is set.
void VerificationWindow::winnerBanner(bool blinking)
{
    if (!blinking) {
        m_blinkTimer->stop();
        m_scoreHeading->setVisible(true);
    }
}

void VerificationWindow::beep() { QApplication::beep(); }

void VerificationWindow::focusNumber()
{
    // Skipped while a chance is being chosen, so the focus stays on the radio buttons.
    if (m_numberEdit->isVisible() && !m_choosingChance)
        m_numberEdit->setFocus();
}

void VerificationWindow::closeRequested() { close(); }

void VerificationWindow::quinaAlert(const QList<int>& cardNumbers)
{
    // The quina list is a window of its own; shown here once it is part of the program.
    if (!app::isWindowRegistered(QStringLiteral("QuinaListWindow")))
        return;
    Q_UNUSED(cardNumbers);
    // Created through the registry with this window as parent, run modally, and deleted once exec
    // returns.
    if (QWidget* w = app::createWindow(QStringLiteral("QuinaListWindow"), m_session, this)) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        delete w;
    }
}

// ---- handlers ----

void VerificationWindow::startOrZero()
{
    // askThroughDialogs lets Verification put its questions to the operator in dialogs while it
    // starts or zeroes.
    if (m_verification)
        tell(m_verification->startOrZero(askThroughDialogs()));
}

void VerificationWindow::closeNight()
{
    if (!m_verification)
        return;
    // recordChanged is called only when the night was actually closed, so the view can reflect the
    // closed night.
    const record::CloseOutcome closed = record::closeNightAsking(m_verification->database(), askThroughDialogs());
    if (closed.done)
        m_verification->recordChanged();
    showNotices(closed.notices);
}

void VerificationWindow::callNumber() { callTyped(m_callButton); }

void VerificationWindow::takeBackNumber() { takeBackTyped(m_takeBackButton); }

// control is the widget the result is spoken on: the INCLUIR button, or the number field when
// Enter was pressed there.
void VerificationWindow::callTyped(QWidget* control)
{
    if (!m_verification)
        return;
    const Outcome o = m_verification->callNumber(m_numberEdit->text());
    tell(o);
    // A refusal is a call that was not done and came with notices.
    if (!o.done && !o.notices.isEmpty()) {
        // The refused number stays to be read again, selected: the next number typed replaces
        // it instead of being cut by the field's two places.
        if (control == m_numberEdit)
            m_numberEdit->setFocus(Qt::OtherFocusReason);
        m_numberEdit->selectAll();
    }
    // scoreWords reads the counter labels, so the spoken figures are whatever those labels hold
    // when callNumber returns.
    if (o.done && !m_verification->view().calledNumbers.isEmpty())
        announce(control, scoreWords(QStringLiteral("Pedra ") + m_verification->view().calledNumbers.last()));
}

void VerificationWindow::takeBackTyped(QWidget* control)
{
    if (!m_verification)
        return;
    // Read before takeBackNumber, which may clear the field through numberEditCleared. For
    // example, a typed "7" is announced as "Pedra retirada: 07".
    const QString typed = m_numberEdit->text().trimmed();
    const Outcome o = m_verification->takeBackNumber(m_numberEdit->text(), askThroughDialogs());
    tell(o);
    if (o.done)
        announce(control, scoreWords(QStringLiteral("Pedra retirada: %1").arg(typed.toInt(), 2, 10, QLatin1Char('0'))));
}

// Builds the spoken summary from the labels' spoken values rather than from the view.
QString VerificationWindow::scoreWords(const QString& number) const
{
    // What the counters beside the field now show, in their captions' words; a winner as the
    // banner above them says it.
    QString words = number + QStringLiteral(". ") + spokenValue(m_topScore) + QStringLiteral(". ")
                    + spokenValue(m_scoredCards) + QStringLiteral(". ") + spokenValue(m_calledCount);
    // While the banner blinks, its heading text is added to the summary.
    if (m_verification->view().bannerBlinking)
        words += QStringLiteral(". ") + m_verification->view().scoreHeading;
    return words;
}

void VerificationWindow::chooseChance(int chance)
{
    // The m_syncing check keeps a radio being set by sync from counting as a new choice.
    if (m_verification && !m_syncing)
        tell(m_verification->chooseChance(chance));
}

void VerificationWindow::confirmChance()
{
    if (m_verification && !m_syncing)
        tell(m_verification->confirmChance());
}

void VerificationWindow::chooseCondition(int condition)
{
    // Guarded like the other choices; the returned Outcome is not shown.
    if (m_verification && !m_syncing)
        m_verification->chooseCondition(condition);
}

void VerificationWindow::chooseQuina()
{
    if (m_verification && !m_syncing)
        tell(m_verification->chooseQuina(m_quinaCheck->isChecked()));
}

void VerificationWindow::showMixedChancesHelp()
{
    if (m_verification)
        showNotice(m_verification->mixedChancesHelp());
}

void VerificationWindow::showMostPoints()
{
    // Called from the tab change handler; a tab switched by sync is not sent back.
    if (m_verification && !m_syncing)
        m_verification->showMostPoints();
}

void VerificationWindow::showFewestPoints()
{
    if (m_verification && !m_syncing)
        m_verification->showFewestPoints();
}

// Setting the index emits currentChanged, whose handler then calls showFewestPoints.
void VerificationWindow::openFewestPointsTab() { m_rankingTabs->setCurrentIndex(1); }

void VerificationWindow::showFewestPointsSettingHelp()
{
    if (m_verification)
        showNotice(m_verification->fewestPointsSettingHelp());
}

void VerificationWindow::checkSelectedCard()
{
    // The same gate serves the launcher button and a double-click on either grid.
    if (m_cardCheckButton->isEnabled())
        openCardCheck(this);
}

void VerificationWindow::openPublicDisplay()
{
    if (!m_publicDisplayButton->isEnabled() || !m_verification)
        return;
    const VerificationView& v = m_verification->view();
    // Both the chance and the condition must be chosen before the display opens; each missing one
    // gets its own notice.
    if (v.chance == 0) {
        showNotice(plainNotice(QStringLiteral("Informe que Tipo de Chance em CONTROLE DE CONFERÊNCIA que será usado neste Sorteio!")));
        return;
    }
    if (v.condition == 0) {
        showNotice(plainNotice(QStringLiteral("Marque a CONDIÇÃO DA CONFERÊNCIA que será usado neste Sorteio!")));
        return;
    }
    if (QWidget* w = app::createWindow(QStringLiteral("PublicDisplayWindow"), m_session, this)) {
        // Marked open for exactly as long as the modal display runs; once exec returns it is
        // marked closed and the window is deleted.
        m_verification->setDisplayOpen(true);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        m_verification->setDisplayOpen(false);
        delete w;
    }
}

void VerificationWindow::publishResults()
{
    if (m_verification)
        showNotices(publishResultPage(*m_verification, app::programFolder()).notices);
}

void VerificationWindow::blinkScoreHeading()
{
    // Each timer tick flips the heading's visibility, which is what makes it blink.
    m_scoreHeading->setVisible(!m_scoreHeading->isVisible());
}

void VerificationWindow::showRecordedRounds()
{
    if (!m_verification)
        return;
    // Runs modally on the stack and is destroyed when exec returns.
    RecordedRoundsWindow rounds(m_verification.get(), this, m_hallBoard);
    rounds.exec();
}

void VerificationWindow::prepareShow()
{
    // The card bank warning comes before the m_verification check, so it is shown even when the
    // round could not be read.
    app::warnIfCardBankMissing(m_session);
    if (!m_verification)
        return;
    m_verification->prepareShow(app::isWindowRegistered(QStringLiteral("QuinaListWindow")));
    // Every show starts on the most-points list.
    m_rankingTabs->setCurrentIndex(0);
    // Chosen at an earlier start: on again without asking, unless its port is taken now.
    if (m_hallBoard && m_hallBoard->remembered() && !m_hallBoard->running())
        switchBoard(true);
    m_numberEdit->setFocus();
    // Here Esc takes the typed number back instead of closing, unlike the other windows: said
    // the first time the window opens.
    if (!m_escapeTold) {
        m_escapeTold = true;
        announce(m_numberEdit, EscapeHint);
    }
}

void VerificationWindow::switchBoard(bool on)
{
    // With no hall board nothing is switched, but showBoard still runs.
    if (!m_hallBoard) {
    } else if (on) {
        const Outcome o = m_hallBoard->turnOn(askThroughDialogs());
        tell(o);
    } else {
        m_hallBoard->turnOff();
    }
    // Run whatever happened, so a refused turnOn leaves the box unticked.
    showBoard();
    // The addresses are the result of the tick: said on the box, where the operator is.
    if (on && m_hallBoard && m_hallBoard->running())
        announce(m_boardCheck, m_boardAddresses->text().simplified());
}

void VerificationWindow::showBoard()
{
    // Three texts are possible: off, running but with no network addresses (the port is shown), or
    // one address per line under "Abra no navegador:".
    const bool running = m_hallBoard && m_hallBoard->running();
    m_boardCheck->setChecked(running);
    const QStringList addresses = running ? m_hallBoard->addresses() : QStringList();
    if (!running)
        m_boardAddresses->setText(QStringLiteral("Desligado. Marque para mostrar o placar nas TVs e celulares da rede."));
    else if (addresses.isEmpty())
        m_boardAddresses->setText(QStringLiteral("Ligado na porta %1, mas este computador não está em nenhuma rede.")
                                      .arg(m_hallBoard->port()));
    else
        m_boardAddresses->setText(QStringLiteral("Abra no navegador:\n") + addresses.join(QLatin1Char('\n')));
    // The accessible name copies the text, so a screen reader reads the addresses.
    m_boardAddresses->setAccessibleName(m_boardAddresses->text());
}

void VerificationWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred over the parent on each show.
    if (QWidget* p = parentWidget())
        move(p->geometry().center() - rect().center());
    // Moved to another screen, the operator's screen is another one: the pick may change.
    if (windowHandle() && !m_screenHooked) {
        m_screenHooked = true;
        connect(windowHandle(), &QWindow::screenChanged, this, m_screensChanged);
    }
    // The screens are listed again on each show, because they may have changed while the window
    // was hidden.
    listScreens(QGuiApplication::screens());
    prepareShow();
}

void VerificationWindow::keyPressEvent(QKeyEvent* e)
{
    // F10 opens the recorded rounds from any widget whose key press reaches the window.
    if (e->key() == Qt::Key_F10) {
        showRecordedRounds();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Esc is the take-back button's key for a number typed, never a way out of the window;
        // with no number typed it does nothing (the button's own click asks for one).
        if (m_takeBackButton->isEnabled() && !m_numberEdit->text().trimmed().isEmpty())
            takeBackTyped(focusWidget() ? focusWidget() : m_takeBackButton);
        return;
    }
    // Enter is swallowed so QDialog does not treat it as accepting and close the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button here
    QDialog::keyPressEvent(e);
}

bool VerificationWindow::eventFilter(QObject* o, QEvent* e)
{
    // Image buttons act on Enter, Return or Space as if clicked, but only while enabled.
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    if (o == m_numberEdit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the number field calls the typed number, and the announcement is spoken on
            // the field.
            callTyped(m_numberEdit);
            return true;
        }
        // F10 and Esc are left to the normal path, so they reach the window's keyPressEvent.
        if (k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape)
            return false;
        const QString typed = k->text();
        // Control keys such as Backspace have no printable text and pass through. For example, "a"
        // is dropped here while "7" reaches the field.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit())
            return true; // only digits are typed here
    }
    // A press on either condition radio first asks Verification; if the change is refused, its
    // notices are shown and the press is consumed, so the radio does not toggle.
    if ((o == m_validatedOnly || o == m_allCards) && e->type() == QEvent::MouseButtonPress && m_verification) {
        const Outcome out = m_verification->tryChangeCondition();
        if (!out.done) {
            tell(out);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void VerificationWindow::done(int r)
{
    if (m_verification) {
        // Verification may refuse the close, for example after asking the operator, and then the
        // window stays open.
        if (!m_verification->mayClose(askThroughDialogs()))
            return;
        try {
            // A failed write is reported, but the window still closes.
            m_verification->writePending();
        } catch (const DbError& e) {
            showNotice(errorNotice(e.message()));
        }
    }
    // Stopped so no tick toggles the heading after the dialog has finished.
    m_blinkTimer->stop();
    QDialog::done(r);
}

} // namespace orb::draw
