/*
 * Shows one bingo card checked against the numbers called, and lists the cards that have a quina.
 * CardCheckWindow builds a hidden panel for each card model (20, 25 and 15 numbers) when it is
 * made. showCard then picks the model from the round's verification or the session, shows only
 * that panel, asks checkCard for the card's numbers and colours for the chosen chance, paints the
 * labels and feeds the panel's CardNumbersModel so a screen reader hears each cell. openCardCheck
 * presets the chance from the ranking row, and F7 asks for any card. QuinaListWindow lists each
 * quina card with its buyer and won't close until continueDraw has cleared the quina marks through
 * resetQuina.
 */
#include "draw/windows/cardcheckwindow.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/cardstore.h"
#include "draw/windows/verificationwindow.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

// Blue is for a number of the card that was called and Silver for one not called; showCard picks
// between them for each label from its CheckColour.
const QColor Blue(128, 128, 255);
const QColor Silver(192, 192, 192);

// A blank card: the five column letters over a grid of cells.
QPixmap blankCard(QSize size, int rows)
{
    // Columns are 62 pixels apart from x 10 and 58 wide, and cells are 40 high, 44 apart from y
    // 42; panel puts each label 2 pixels inside its cell (12 + c*62, 44 + r*44, 54 by 36).
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 40, 110), 2));
    p.setBrush(QColor(250, 246, 226));
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 8, 8);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    const char* letters = "BINGO";
    for (int c = 0; c < 5; ++c) {
        const QRectF head(10 + c * 62, 6, 58, 30);
        p.setBrush(QColor(20, 40, 110));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(head, 4, 4);
        p.setPen(Qt::white);
        p.drawText(head, Qt::AlignCenter, QString(QLatin1Char(letters[c])));
        p.setPen(QPen(QColor(20, 40, 110), 1));
        p.setBrush(Qt::white);
        // With rows 4, the last cell ends at 42 + 3*44 + 40 = 214, inside the 224 pixels panel
        // gives a 4-row card.
        for (int r = 0; r < rows; ++r)
            p.drawRect(QRectF(10 + c * 62, 42 + r * 44, 58, 40));
    }
    return pm;
}

void paintLabel(QLabel* l, const QColor& background)
{
    // The whole style sheet is replaced on each call, so font and border are restated with the
    // colour; setting only a background here would drop them.
    l->setStyleSheet(QStringLiteral("background: %1; color: black; font: bold 18pt 'Arial'; border: 1px solid #14286e;")
                         .arg(background.name()));
}

// What a number of the card says: whether it was called is shown in blue only.
QString numberWords(int number, bool called)
{
    // A number of zero or less is an empty cell: it says nothing, as showCard also leaves its
    // label blank.
    if (number <= 0)
        return {};
    const QString n = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    return called ? n + QStringLiteral(", sorteada") : n;
}

// The board the check reads: the round's verification's, or nothing called.
std::array<BoardColour, 76> currentBoard(const RunningRound& round)
{
    std::array<BoardColour, 76> board{};
    if (Verification* verification = round.verification())
        board = verification->view().board;
    return board;
}

} // namespace

// The card's numbers as the keyboard and a screen reader reach them: a grid over the painted
// card, row by row as the card shows them, whose cells speak their number and whether it was
// called. It paints nothing of its own but the cell in focus; the labels beneath show the card.
class CardNumbersModel : public QAbstractTableModel {
public:
    // `perColumn` is the card's numbers per column (3, 4 or 5) and becomes the grid's row count.
    CardNumbersModel(int perColumn, QObject* parent) : QAbstractTableModel(parent), m_rows(perColumn) {}

    void show(const CardCheck& c)
    {
        // Cleared first so cells past `c.n` are silent, not left with a previous card's words.
        m_words.fill(QString());
        // The bound 25 keeps the index inside `m_words` whatever `c.n` says.
        for (int i = 0; i < c.n && i < 25; ++i)
            m_words[size_t(i)] = numberWords(c.numbers[size_t(i)], c.colours[size_t(i)] == CheckColour::Blue);
        // Only the spoken text changed, for every cell from (0,0) to the bottom-right (m_rows-1,
        // 4).
        emit dataChanged(index(0, 0), index(m_rows - 1, 4), {Qt::AccessibleTextRole});
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The labels are filled down the columns.
        const int i = index.column() * m_rows + index.row();
        // With 4 rows, the cell at row 2, column 3 gives i = 3*4 + 2 = 14, the label panel placed
        // at column 14/4 = 3, row 14%4 = 2. Cells whose index reaches 25 answer nothing.
        if (role != Qt::AccessibleTextRole || !index.isValid() || i >= 25)
            return {};
        return m_words[size_t(i)];
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Horizontal display headers get the column letters; any other header request goes to the
        // base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString(QLatin1Char("BINGO"[section]));
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    int m_rows;
    std::array<QString, 25> m_words{};
};

// ---- the check window ----

CardCheckWindow::CardCheckWindow(app::Session& session, RunningRound& round, QWidget* parent)
    : QDialog(parent), m_session(session), m_round(round)
{
    setObjectName(QStringLiteral("CardCheckWindow"));
    setWindowTitle(QStringLiteral("Checagem de cartela"));
    // The fixed size holds every absolute geometry below, including the panel tops and the rows at
    // 316 to 454.
    setFixedSize(450, 520);
    const char* bold = "color: #102040; font: bold 10pt 'Arial';";
    makeLabel(this, t("CARTELA Nº"), {59, 6, 100, 22}, bold);
    m_cardNumber = makeLabel(this, QStringLiteral("000000"), {160, 2, 200, 28}, "color: #a01010; font: bold 16pt 'Arial';",
                             "cardNumber");
    widgets::speakValue(m_cardNumber, t("Cartela Nº"));

    // All three panels are built now and start hidden; showCard shows the one for the card's
    // model.
    m_card20 = panel(20, "card20", 34, 4, m_numbers20.data(), "number20_");
    m_card25 = panel(25, "card25", 32, 5, m_numbers25.data(), "number25_");
    m_card15 = panel(15, "card15", 32, 3, m_numbers15.data(), "number15_");

    makeLabel(this, t("CONFERIR EM:"), {59, 316, 100, 22}, bold);
    m_chanceBox = new QComboBox(this);
    m_chanceBox->setObjectName(QStringLiteral("chanceBox"));
    m_chanceBox->addItems({t("CHANCE 1/ÚNICA"), QStringLiteral("CHANCE 2"), QStringLiteral("CHANCE 3")});
    // No chance is chosen until a card shows; showCard then falls back to the first one.
    m_chanceBox->setCurrentIndex(-1);
    m_chanceBox->setGeometry(160, 312, 170, 28);
    widgets::speakCaption(m_chanceBox, t("Conferir em"));
    // The chance box tells the choice with its result; showCard supplies that result through its
    // announcement.
    widgets::tellChoiceWithResult(m_chanceBox);

    m_missingFrame = new QFrame(this);
    m_missingFrame->setObjectName(QStringLiteral("missingFrame"));
    m_missingFrame->setGeometry(170, 352, 110, 60);
    m_missingFrame->setStyleSheet(QStringLiteral("QFrame#missingFrame { background: black; }"));
    m_missingCaption =
        makeLabel(this, QStringLiteral("FALTAM"), {59, 368, 108, 28}, "color: #a01010; font: bold 14pt 'Arial';", "missingCaption");
    m_missingCount =
        makeLabel(m_missingFrame, QString(), {0, 0, 110, 60}, "color: yellow; font: bold 30pt 'Arial';", "missingCount");
    m_missingCount->setAlignment(Qt::AlignCenter);
    widgets::speakValue(m_missingCount, QStringLiteral("Pedras que faltam"));
    m_missingText = makeLabel(this, QStringLiteral("PEDRAS PARA BATER"), {286, 356, 160, 52}, "color: #a01010; font: bold 12pt 'Arial';",
                              "missingText");
    m_missingText->setWordWrap(true);
    makeLabel(this, t(" Em azul são números que foram chamados e contém na cartela."), {20, 430, 420, 20},
              "color: #2030a0; font: 9pt 'Arial';");
    makeLabel(this, QStringLiteral("Tecla F7 - Consulta qualquer cartela"), {20, 454, 420, 20}, bold);
    // The count, its frame and the text stay hidden until a checked card calls for them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_missingFrame, m_missingCount, m_missingText})
        w->hide();
    m_missingCaption->clear();
    // The numbers first, then the chance; Tab goes round the two.
    for (QTableView* g : m_grids)
        setTabOrder(g, m_chanceBox);

    // `activated` is emitted only on the operator's choice, so setCurrentIndex in showCard and
    // openCardCheck doesn't start a second check.
    connect(m_chanceBox, &QComboBox::activated, this, &CardCheckWindow::chooseChance);
}

QFrame* CardCheckWindow::panel(int model, const char* name, int top, int perColumn, QLabel** labels, const char* prefix)
{
    auto* p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(name));
    // Header band plus 44 pixels a row: 4 rows give 224, 5 give 268 and 3 give 180, all ending
    // above the "CONFERIR EM" row at 316.
    const int height = 48 + perColumn * 44;
    p->setGeometry(59, top, 330, height);
    auto* card = new QLabel(p);
    card->setPixmap(blankCard({330, height}, perColumn));
    card->setGeometry(0, 0, 330, height);
    const int n = perColumn * 5;
    for (int i = 0; i < n; ++i) {
        auto* l = new QLabel(p);
        // Names run from 1, e.g. "number20_1" to "number20_20", in the down-the-columns order
        // below.
        l->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1));
        // Down the columns: labels 1..k are the first column, top to bottom.
        l->setGeometry(12 + (i / perColumn) * 62, 44 + (i % perColumn) * 44, 54, 36);
        l->setAlignment(Qt::AlignCenter);
        paintLabel(l, Silver);
        labels[i] = l;
    }
    auto* numbersModel = new CardNumbersModel(perColumn, p);
    auto* grid = new QTableView(p);
    grid->setObjectName(QStringLiteral("numbersGrid%1").arg(model));
    grid->setAccessibleName(QStringLiteral("Números da cartela"));
    grid->setModel(numbersModel);
    // Sections of 62 by 44 from (8, 40) lay each grid cell over one painted cell; a minimum of 1
    // keeps those sizes from being raised.
    grid->setGeometry(8, 40, 5 * 62, perColumn * 44);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setDefaultSectionSize(62);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(44);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is selected, so only the focus border marks the cursor and the labels below stay in
    // view.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // The arrows move inside the card; Tab leaves it.
    grid->setTabKeyNavigation(false);
    widgets::readCellByCell(grid);
    widgets::tellEdges(grid);
    // Transparent cells let the labels show through; the focused cell gets the only visible mark,
    // a red border.
    grid->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"
                                       "QTableView::item { background: transparent; }"
                                       "QTableView::item:focus { border: 3px solid #e02020; }"));
    grid->viewport()->setAutoFillBackground(false);
    // The slot mapping is 25 to 1, 15 to 2 and anything else to 0; showCard uses the same mapping
    // for `at`.
    m_grids[model == 25 ? 1 : model == 15 ? 2 : 0] = grid;
    m_models[model == 25 ? 1 : model == 15 ? 2 : 0] = numbersModel;
    p->hide();
    return p;
}

// isVisibleTo judges the panel against the dialog, so it works before the dialog is on screen.
// Panels stay hidden until showCard, so before that no grid matches.
QTableView* CardCheckWindow::numbersGrid() const
{
    for (QTableView* g : m_grids)
        if (g->parentWidget()->isVisibleTo(this))
            return g;
    return nullptr;
}

void CardCheckWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The card is what the check is for: the focus starts on its numbers, which say the card
    // and what it still misses.
    if (QTableView* g = numbersGrid()) {
        // The cursor is put on the first cell only once; later shows keep the operator's cell.
        if (!g->currentIndex().isValid())
            g->setCurrentIndex(g->model()->index(0, 0));
        g->setFocus();
    }
}

void CardCheckWindow::showCard(const QString& card)
{
    Verification* verification = m_round.verification();
    // The model comes from the verification's engine, else the session's cardModel when it is
    // nonzero, else 20; the table follows the same order, ending at "cartelas.DB".
    const int model = verification ? verification->engine().model() : m_session.cardModel ? m_session.cardModel : 20;
    const QString table = verification ? verification->tableFile()
                          : !m_session.cardTableFile.isEmpty() ? m_session.cardTableFile
                                                               : QStringLiteral("cartelas.DB");
    // Exactly one panel is visible for models 20, 25 and 15, which numbersGrid relies on.
    m_card20->setVisible(model == 20);
    m_card25->setVisible(model == 25);
    m_card15->setVisible(model == 15);
    // The combo's index is one less than the chance passed to checkCard, so index 0 checks chance
    // 1.
    if (m_chanceBox->currentIndex() < 0)
        m_chanceBox->setCurrentIndex(0);
    CardCheck c;
    try {
        c = checkCard(verification ? verification->database() : *m_session.eventDatabase, table, model, card.toInt(),
                      m_chanceBox->currentIndex() + 1, currentBoard(m_round));
    } catch (const DbError& e) {
        // The panel switch above has already happened when a database error returns here before
        // anything is painted.
        showNotice(errorNotice(e.message()));
        return;
    }
    m_cardNumber->setText(c.cardText);
    const int at = model == 25 ? 1 : model == 15 ? 2 : 0;
    m_models[size_t(at)]->show(c);
    QLabel* const* labels = model == 25 ? m_numbers25.data() : model == 15 ? m_numbers15.data() : m_numbers20.data();
    for (int i = 0; i < c.n; ++i) {
        const int v = c.numbers[size_t(i)];
        // Numbers are padded to two digits, so 7 shows as "07"; zero or less leaves the label
        // blank.
        labels[i]->setText(v > 0 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString());
        paintLabel(labels[i], c.colours[size_t(i)] == CheckColour::Blue ? Blue : Silver);
    }
    m_missingCaption->setText(c.missingCaption);
    m_missingCount->setText(c.missingCount);
    // Count and frame show together; the text shows whenever it is not empty.
    m_missingFrame->setVisible(c.countVisible);
    m_missingCount->setVisible(c.countVisible);
    m_missingText->setText(c.missingText);
    m_missingText->setVisible(!c.missingText.isEmpty());
    if (c.notice)
        showNotice(*c.notice);
    QString words = spokenValue(m_cardNumber);
    if (c.countVisible)
        words += QStringLiteral(". ") + spokenValue(m_missingCount);
    else if (!c.notice && !c.missingText.isEmpty())
        words += QStringLiteral(". ") + c.missingText;
    // The numbers say which card they are whenever they get the focus, the window opening on
    // them included; a card checked while the window is open is told where the operator is.
    for (QTableView* g : m_grids)
        g->setAccessibleDescription(g == m_grids[size_t(at)] ? words : QString());
    // The result is spoken where the focus is; on the chance box the choice comes first, so the
    // operator hears which chance the result is for.
    if (isVisible() && focusWidget())
        announce(focusWidget(), focusWidget() == m_chanceBox ? widgets::spokenChoice(m_chanceBox) + QStringLiteral(". ") + words
                                                          : words);
}

void CardCheckWindow::askCard()
{
    bool ok = false;
    QString answer = services().dialogs->input(t("Conferir Número da Cartela"), QStringLiteral("Informe a Cartela:"),
                                               QStringLiteral("0"), &ok);
    // A cancelled input counts as "0", which like an entered 0 ends quietly.
    if (!ok)
        answer = QStringLiteral("0");
    if (answer.trimmed() == QLatin1String("0"))
        return;
    bool number = false;
    answer.trimmed().toInt(&number);
    if (!number) {
        showNotice(errorNotice(t("'%1' não é um valor inteiro válido").arg(answer)));
        return;
    }
    // The trimmed text is checked, so " 42 " checks card 42; any text toInt rejects gets the
    // notice with the raw answer instead.
    showCard(answer.trimmed());
}

// Rechecks the card on show by the text of its number, e.g. "000123" becomes 123 in showCard.
void CardCheckWindow::chooseChance() { showCard(m_cardNumber->text()); }

void CardCheckWindow::keyPressEvent(QKeyEvent* e)
{
    // F7 is taken before the dialog's own handling, so other keys such as Esc still reach QDialog.
    if (e->key() == Qt::Key_F7) {
        askCard();
        return;
    }
    QDialog::keyPressEvent(e);
}

void openCardCheck(VerificationWindow* v)
{
    // The window is modal and lives on the stack until exec returns.
    CardCheckWindow check(v->session(), v->round(), v);
    Verification* verification = v->verification();
    // Ranking tab 0 is the most-points list; any other tab uses the fewest-points list and grid.
    const bool first = v->m_rankingTabs->currentIndex() == 0;
    RankingModel* list = first ? v->m_mostPoints : v->m_fewestPoints;
    QTableView* grid = first ? v->m_mostPointsGrid : v->m_fewestPointsGrid;
    if (verification && list->rowCount() > 0) {
        // With no current row (-1) the first row of the list is checked.
        const int row = std::max(grid->currentIndex().row(), 0);
        const int card = list->card(row);
        const ScoringEngine& e = verification->engine();
        const int score = first ? verification->figures().highestScore : verification->figures().lowestScore;
        // The chance is preset from the card's engine index and the list's extreme score before
        // showCard, which then keeps it.
        check.m_chanceBox->setCurrentIndex(presetChance(e, e.indexOf(card), score));
        check.showCard(QString::number(card));
    } else {
        showNotice(plainNotice(t("Você não escolheu nenhuma cartela da lista. Click em uma delas antes, ou pressione F7 pra "
                                 "consultar qualquer uma...\n\n Obs.: Você pode dar um duplo click em alguma da lista")));
    }
    // The window opens in both branches; after the notice it shows no card and F7 can ask for one.
    check.exec();
}

// ---- the quina list ----

class QuinaModel : public QAbstractTableModel {
public:
    // The list is read once: a later quina is not added while the window is open.
    QuinaModel(const RunningRound& round, QObject* parent) : QAbstractTableModel(parent)
    {
        Verification* verification = round.verification();
        if (!verification)
            return;
        const ScoringEngine& e = verification->engine();
        for (int i : e.quinaCards()) {
            const int card = e.card(i);
            Buyer b;
            try {
                b = readBuyer(verification->database(), verification->tableFile(), card);
            } catch (const DbError&) {
            }
            m_rows.push_back({card, b});
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    // A row out of range gives card 0.
    int card(int row) const { return row >= 0 && row < rowCount() ? m_rows[size_t(row)].first : 0; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display text is answered; every other role gets an empty value.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        const auto& [card, b] = m_rows[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return cards::cardBarcode(card);
        case 1:
            return b.identification;
        case 2:
            return b.validated;
        case 3:
            return b.city;
        case 4:
            return b.address;
        case 5:
            return b.phone;
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Six titles for the six columns data fills, in the same order.
        static const char* const titles[] = {"Cartela", "Identificação", "Pagou?", "Cidade", "Endereco", "Fone"};
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
            return QAbstractTableModel::headerData(section, o, role);
        return QString::fromUtf8(titles[section]);
    }

private:
    std::vector<std::pair<int, Buyer>> m_rows;
};

QuinaListWindow::QuinaListWindow(app::Session& session, RunningRound& round, QWidget* parent)
    : QDialog(parent), m_session(session), m_round(round)
{
    setObjectName(QStringLiteral("QuinaListWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0"));
    setFixedSize(640, 420);
    m_quinas = new QuinaModel(m_round, this);
    makeLabel(this, QStringLiteral("CARTELAS COM QUINA"), {10, 6, 620, 30}, "color: #a01010; font: bold 16pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);
    m_quinaGrid = widgets::makeGrid(this, "quinaGrid", QStringLiteral("Cartelas com quina"), {10, 42, 620, 220}, m_quinas);
    m_quinaGrid->verticalHeader()->hide();
    // The first row is made current so the keyboard starts on a card and a double click has a row.
    if (m_quinas->rowCount() > 0)
        m_quinaGrid->setCurrentIndex(m_quinas->index(0, 0));
    makeLabel(this, QStringLiteral("Total de Cartelas com QUINA:"), {10, 270, 220, 22}, "color: #102040; font: bold 10pt 'Arial';");
    // The count is taken once from the model, matching its fixed rows.
    m_quinaCount = makeLabel(this, QString::number(m_quinas->rowCount()), {230, 268, 80, 26},
                             "color: #a01010; font: bold 13pt 'Arial';", "quinaCount");
    widgets::speakValue(m_quinaCount, QStringLiteral("Total de Cartelas com QUINA"));
    auto* note = makeLabel(this,
                           t("Efetue o pagamento da cartela, caso a mesma esteja Concorrendo ao Prêmio e depois click em "
                             "Prosseguir...Caso Não Queira mais uso de Quina, nessa Rodada, Desmarque essa Função."),
                           {10, 300, 620, 40}, "color: #102040; font: 9pt 'Arial';");
    note->setWordWrap(true);
    makeLabel(this, t("Duplo click na cartela, você Confere a Quina!"), {10, 342, 400, 20}, "color: #2030a0; font: bold 9pt 'Arial';");
    m_continueButton = makeButton(this, "continueButton", QStringLiteral("Prosseguir Sorteio"), {450, 372, 180, 36});
    m_continueButton->setAccessibleName(m_continueButton->text());
    connect(m_continueButton, &QPushButton::clicked, this, &QuinaListWindow::continueDraw);
    connect(m_quinaGrid, &QTableView::doubleClicked, this, &QuinaListWindow::checkSelectedCard);
}

void QuinaListWindow::checkSelectedCard()
{
    const int row = m_quinaGrid->currentIndex().row();
    // Without a current row no check opens.
    if (row < 0)
        return;
    CardCheckWindow check(m_session, m_round, this);
    check.showCard(QString::number(m_quinas->card(row)));
    check.exec();
}

void QuinaListWindow::continueDraw()
{
    // No is the default button, and any answer but Yes cancels with the notice below.
    if (services().dialogs->ask(t("Deseja realmente Prosseguir o Sorteio?"),
                                t("Favor, só prossiga caso já tenha decidido se pagará ou não alguma cartela com QUINA"),
                                MsgIcon::Question, Yes | No, No)
        != Yes) {
        showNotice(plainNotice(t("Processo cancelado! Para continuar o sorteio você terá que pagar ou não a(s) cartels(s) e "
                                 "confirmar.")));
        return;
    }
    Verification* verification = m_round.verification();
    Outcome o;
    {
        // The wait cursor lasts only for resetQuina, so it is gone before any notice.
        WaitCursor wait;
        o = verification ? verification->resetQuina() : Outcome{};
    }
    if (!o.done) {
        // Nothing was cleared: the list stays until the marks are.
        showNotices(o.notices);
        return;
    }
    // Set before close so done lets this close through.
    m_continued = true;
    close();
}

void QuinaListWindow::done(int r)
{
    // Esc, the title bar's close and close() all end here; until the draw is continued each shows
    // this notice and the list stays open.
    if (!m_continued) {
        showNotice(plainNotice(t("O painel de aviso de Quina está aguardando sua posição. Antes de chamar outra pedra, você terá "
                                 "que responder ao aviso.")));
        return;
    }
    QDialog::done(r);
}

} // namespace orb::draw
