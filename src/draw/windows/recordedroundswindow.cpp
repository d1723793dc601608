/*
 * Shows the rounds recorded by the verification in a nine-column grid and lets the operator act on
 * them: list a round's called numbers, read the last rounds, print the grid or the draw minutes,
 * delete one or all rounds, or resume an interrupted verification. The model holds a copy of the
 * rounds that reload() fetches from the verification's round store. Every action reads the grid's
 * current row through selected(), asks the verification to act with confirmations through dialogs,
 * shows the notices it returns and reloads when it reports the work done. The called-numbers panel
 * and the last-rounds panel sit hidden over the grid until their actions show them.
 */
#include "draw/windows/recordedroundswindow.h"
#include "app/programidentity.h"
#include "app/session.h"
#include "draw/hallboard.h"
#include "draw/roundsreport.h"
#include "draw/verification.h"
#include "platform/services/previews.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "record/minutes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

// ---- the grid ----

void RoundsModel::setRounds(QList<RoundRecord> rounds)
{
    // The reset brackets make attached views drop their rows and current index, so callers must
    // re-select a row afterwards, as reload() does.
    beginResetModel();
    m_rounds = std::move(rounds);
    endResetModel();
}

int RoundsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rounds.size());
}

int RoundsModel::columnCount(const QModelIndex& parent) const
{
    // Nine columns, matching the nine titles in headerData() and the nine widths set in the
    // window's constructor.
    return parent.isValid() ? 0 : 9;
}

QVariant RoundsModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; the row check guards against indexes left over from before a
    // reset.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rounds.size())
        return {};
    const RoundRecord& r = m_rounds.at(index.row());
    switch (index.column()) {
    case 0:
        return r.eventName;
    case 1:
        return r.round;
    case 2:
        // A two-digit year, so a round recorded on 3 March 2024 shows as 03/03/24.
        return r.recordedDate.toString(QStringLiteral("dd/MM/yy"));
    case 3:
        return r.startTime;
    case 4:
        return r.winningCards;
    case 5:
        return r.calledCount;
    case 6:
        return r.calledBalls;
    case 7:
        return r.chanceKind;
    case 8:
        return r.condition;
    }
    return {};
}

QVariant RoundsModel::headerData(int section, Qt::Orientation o, int role) const
{
    // The titles' order must follow the column numbers in data()'s switch.
    static const char* const titles[] = {"NOME DO EVENTO", "RODADA", "DATA INICIO", "HORA", "CART.GANHADORA",
                                         "Nº PEDRA", "PEDRAS CHAMADAS", "CHANCE", "CONDIÇÃO"};
    // Vertical headers and other roles go to the base class; the window hides the vertical header
    // anyway.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 9)
        return QString::fromUtf8(titles[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// ---- the window ----

RecordedRoundsWindow::RecordedRoundsWindow(Verification* verification, QWidget* parent, HallBoard* hallBoard)
    : QDialog(parent), m_verification(verification), m_hallBoard(hallBoard)
{
    setObjectName(QStringLiteral("RecordedRoundsWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5 "));
    // Every child is placed at fixed pixel coordinates, so the size is fixed to keep them in
    // place.
    setFixedSize(900, 470);
    // The style sheet and the palette set the same dark blue, #16284a being (22, 40, 74).
    setStyleSheet(QStringLiteral("RecordedRoundsWindow { background: #16284a; } QLabel { color: white; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(22, 40, 74));
    setPalette(pal);

    auto* title = makeLabel(this, QStringLiteral("DADOS GRAVADOS DAS RODADAS"), {10, 6, 880, 30},
                             "color: #ffd24a; font: bold 16pt 'Arial';");
    title->setAlignment(Qt::AlignCenter);

    m_roundsModel = new RoundsModel(this);
    m_roundsModel->setObjectName(QStringLiteral("roundsModel"));
    m_roundsGrid = widgets::makeGrid(this, "roundsGrid", QStringLiteral("DADOS GRAVADOS DAS RODADAS"), {10, 42, 880, 300}, m_roundsModel);
    m_roundsGrid->verticalHeader()->hide();
    m_roundsGrid->verticalHeader()->setDefaultSectionSize(20);
    // These widths add up to 1050 pixels, wider than the grid's 880.
    const int widths[] = {200, 60, 80, 55, 140, 65, 300, 70, 80};
    for (int c = 0; c < 9; ++c)
        m_roundsGrid->setColumnWidth(c, widths[c]);
    // Without the custom policy the grid would not emit the signal that pops up m_roundsMenu.
    m_roundsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    makeLabel(this, QStringLiteral("[ Botão Direito nos Dados acima, há opções ]"), {10, 344, 400, 18}, "color: #c8d8f0; font: 8pt 'Arial';");

    m_roundsMenu = new QMenu(this);
    m_roundsMenu->setObjectName(QStringLiteral("roundsMenu"));
    // A disabled item serves only as the menu's heading.
    QAction* heading = m_roundsMenu->addAction(QStringLiteral("              **** OPÇÕES****"));
    heading->setEnabled(false);
    m_roundsMenu->addSeparator();
    m_deleteRoundAction = m_roundsMenu->addAction(QStringLiteral("     Excluir Rodada Selecionada"));
    m_deleteRoundAction->setObjectName(QStringLiteral("deleteRoundAction"));
    m_roundsMenu->addSeparator();
    m_showNumbersAction = m_roundsMenu->addAction(QStringLiteral("Ver Pedras em Lista ( duplo click )"));
    m_showNumbersAction->setObjectName(QStringLiteral("showNumbersAction"));

    m_deleteAllButton = makeButton(this, "deleteAllButton", QStringLiteral("Zerar Dados"), {10, 372, 150, 36});
    m_resumeButton = makeButton(this, "resumeButton", QStringLiteral("Reativar Conferência *"), {170, 372, 190, 36});
    m_printButton = makeButton(this, "printButton", QStringLiteral("Imprimir"), {740, 372, 150, 36});
    m_lastRoundsButton = makeButton(this, "lastRoundsButton", QStringLiteral("Últimas 10 Rodadas"), {370, 372, 180, 36});
    m_minutesButton = makeButton(this, "minutesButton", QStringLiteral("Ata do Sorteio"), {560, 372, 170, 36});
    for (QPushButton* b : {m_deleteAllButton, m_resumeButton, m_lastRoundsButton, m_minutesButton, m_printButton})
        b->setAccessibleName(b->text());
    m_lastRoundsButton->setAccessibleDescription(QStringLiteral("As pedras na ordem chamada e os ganhadores das últimas 10 rodadas"));
    m_minutesButton->setAccessibleDescription(QStringLiteral("A ata do sorteio da noite, para imprimir ou salvar em PDF"));
    makeLabel(this, QStringLiteral("( * ) Somente conferência que não houve o ganhador ainda, onde ocorreu algum "), {10, 414, 880, 18},
              "color: #ffd24a; font: 8pt 'Arial';");
    makeLabel(this, QStringLiteral("       problema no Micro, como desligamento, e você precisa dá continuidade na Conferência."),
              {10, 432, 880, 18}, "color: #ffd24a; font: 8pt 'Arial';");

    // The called-numbers panel overlays the middle of the grid; showNumbers() moves it back to
    // this same spot each time it opens.
    m_numbersPanel = new QFrame(this);
    m_numbersPanel->setObjectName(QStringLiteral("numbersPanel"));
    m_numbersPanel->setGeometry(311, 34, 220, 300);
    m_numbersPanel->setStyleSheet(QStringLiteral("QFrame#numbersPanel { background: #2d4f86; border: 2px solid #ffd24a; }"));
    makeLabel(m_numbersPanel, QStringLiteral("LISTA DE PEDRAS CHAMADAS"), {8, 6, 180, 18}, "color: white; font: bold 8pt 'Arial';");
    m_calledNumbers = new QListWidget(m_numbersPanel);
    m_calledNumbers->setObjectName(QStringLiteral("calledNumbers"));
    m_calledNumbers->setAccessibleName(QStringLiteral("LISTA DE PEDRAS CHAMADAS"));
    m_calledNumbers->setGeometry(8, 28, 204, 264);
    m_calledNumbers->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    m_closeNumbersButton = new ImageButton(m_numbersPanel);
    m_closeNumbersButton->setObjectName(QStringLiteral("closeNumbersButton"));
    m_closeNumbersButton->setText(QStringLiteral("✕"));
    m_closeNumbersButton->setAlignment(Qt::AlignCenter);
    m_closeNumbersButton->setGeometry(192, 4, 22, 20);
    m_closeNumbersButton->setStyleSheet(QStringLiteral("color: white; background: #a03030; font: bold 10pt 'Arial';"));
    m_closeNumbersButton->setAccessibleName(QStringLiteral("Fechar lista"));
    m_numbersPanel->hide();

    // The last-rounds panel covers the whole grid and its hint line; showLastRounds() hides the
    // numbers panel so the two never stack.
    m_lastRoundsPanel = new QFrame(this);
    m_lastRoundsPanel->setObjectName(QStringLiteral("lastRoundsPanel"));
    m_lastRoundsPanel->setGeometry(10, 34, 880, 330);
    m_lastRoundsPanel->setStyleSheet(QStringLiteral("QFrame#lastRoundsPanel { background: #2d4f86; border: 2px solid #ffd24a; }"));
    makeLabel(m_lastRoundsPanel, QStringLiteral("ÚLTIMAS 10 RODADAS (A MAIS RECENTE PRIMEIRO)"), {8, 6, 600, 18},
              "color: white; font: bold 9pt 'Arial';");
    m_lastRoundsText = new QPlainTextEdit(m_lastRoundsPanel);
    m_lastRoundsText->setObjectName(QStringLiteral("lastRoundsText"));
    m_lastRoundsText->setAccessibleName(QStringLiteral("Últimas 10 rodadas"));
    m_lastRoundsText->setReadOnly(true);
    m_lastRoundsText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_lastRoundsText->setGeometry(8, 28, 864, 294);
    m_lastRoundsText->setFont(QFont(QStringLiteral("Arial"), 10));
    widgets::tellEdges(m_lastRoundsText);
    m_closeLastRoundsButton = makeButton(m_lastRoundsPanel, "closeLastRoundsButton", QStringLiteral("Fechar"), {782, 3, 90, 22});
    m_closeLastRoundsButton->setAccessibleName(QStringLiteral("Fechar últimas rodadas"));
    m_lastRoundsPanel->hide();

    // For a scroll area the requested point is in viewport coordinates, hence the mapping through
    // the viewport.
    connect(m_roundsGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_roundsMenu->popup(m_roundsGrid->viewport()->mapToGlobal(at)); });
    // A double click and activation (Enter, or a click on some platforms) both show the numbers;
    // showNumbers() clears the list first, so running twice adds no duplicates.
    connect(m_roundsGrid, &QTableView::doubleClicked, this, &RecordedRoundsWindow::showNumbers);
    connect(m_roundsGrid, &QTableView::activated, this, &RecordedRoundsWindow::showNumbers);
    connect(m_deleteRoundAction, &QAction::triggered, this, &RecordedRoundsWindow::deleteRound);
    connect(m_showNumbersAction, &QAction::triggered, this, &RecordedRoundsWindow::showNumbers);
    connect(m_deleteAllButton, &QPushButton::clicked, this, &RecordedRoundsWindow::deleteAllRounds);
    connect(m_resumeButton, &QPushButton::clicked, this, &RecordedRoundsWindow::resumeRound);
    connect(m_printButton, &QPushButton::clicked, this, &RecordedRoundsWindow::printRounds);
    connect(m_lastRoundsButton, &QPushButton::clicked, this, &RecordedRoundsWindow::showLastRounds);
    connect(m_minutesButton, &QPushButton::clicked, this, &RecordedRoundsWindow::printMinutes);
    connect(m_closeLastRoundsButton, &QPushButton::clicked, this, &RecordedRoundsWindow::closeLastRounds);
    connect(m_closeNumbersButton, &ImageButton::clicked, this, &RecordedRoundsWindow::closeNumbers);
    // Loaded last, once the model and grid exist.
    reload();
}

void RecordedRoundsWindow::reload()
{
    // The row is taken before the model reset wipes the current index.
    const int row = m_roundsGrid->currentIndex().row();
    QList<RoundRecord> rounds;
    // On a database error the grid is left empty and the error shown; with no verification it is
    // simply empty.
    try {
        if (m_verification)
            rounds = m_verification->rounds().all();
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
    }
    m_roundsModel->setRounds(rounds);
    if (!rounds.isEmpty())
        m_roundsGrid->setCurrentIndex(m_roundsModel->index(std::clamp(row, 0, int(rounds.size()) - 1), 0));
}

const RoundRecord* RecordedRoundsWindow::selected() const
{
    const int row = m_roundsGrid->currentIndex().row();
    const auto& rounds = m_roundsModel->rounds();
    // Null when nothing is current or the row is past the model's end; every action returns early
    // on null.
    return row >= 0 && row < rounds.size() ? &rounds.at(row) : nullptr;
}

void RecordedRoundsWindow::printRounds()
{
    try {
        // The report is built from the rows already loaded in the model, not read again from the
        // database.
        previewReport(roundsReport(m_roundsModel->rounds()), this);
    } catch (const std::exception& e) {
        showNotice(errorNotice(QString::fromStdString(e.what())));
    }
}

void RecordedRoundsWindow::showLastRounds()
{
    if (!m_verification)
        return;
    QList<RecalledRound> rounds;
    try {
        // Each stored round is converted to a recalled round before the text is built; any
        // database error shows a notice and leaves the panel closed.
        for (const RoundRecord& r : m_verification->rounds().last(RecalledRoundsCount))
            rounds << recalledRound(r);
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
        return;
    }
    // With no rounds stored the panel still opens, showing a fixed message instead of an empty
    // box.
    m_lastRoundsText->setPlainText(rounds.isEmpty() ? QStringLiteral("Nenhuma rodada gravada.") : recalledRoundsText(rounds));
    m_numbersPanel->hide();
    m_lastRoundsPanel->show();
    m_lastRoundsPanel->raise();
    m_lastRoundsText->setFocus();
}

void RecordedRoundsWindow::closeLastRounds()
{
    m_lastRoundsPanel->hide();
    // Focus returns to the button that opened the panel, for keyboard use.
    m_lastRoundsButton->setFocus();
}

void RecordedRoundsWindow::printMinutes()
{
    if (!m_verification)
        return;
    // The event's record as `--draw-record` writes it; the minutes are of its newest night.
    QByteArray record;
    try {
        // The export comes first, so a database error stops here before the night is checked.
        record = m_verification->ledger().exportText();
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
        return;
    }
    // Without an opened night there is nothing to take the minutes from; the notice tells the
    // operator it starts at the first INICIAR.
    if (!m_verification->ledger().night()) {
        showNotice(boxNotice(QStringLiteral("Ata do Sorteio"),
                             QStringLiteral("Nenhuma noite do sorteio foi aberta neste evento: a ata é feita do registro da noite, "
                                            "que começa no primeiro INICIAR."),
                             MsgIcon::Information));
        return;
    }
    // A record that cannot be read yields no minutes and an error text, shown as a warning.
    const record::MinutesRead read = record::readMinutes(record);
    if (!read.minutes) {
        showNotice(boxNotice(QStringLiteral("Ata do Sorteio"), read.error, MsgIcon::Warning));
        return;
    }
    try {
        // With a hall board that has a printed address, "registro" is appended to it; otherwise
        // the header gets an empty address.
        QString address = m_hallBoard ? m_hallBoard->printedAddress() : QString();
        if (!address.isEmpty())
            address += QStringLiteral("registro");
        // The header carries the session's bingo record, the program's version text and the
        // SHA-256 of the running executable file.
        const record::MinutesHeader header = record::eventMinutesHeader(*m_verification->session().bingoRecord, app::versionText(),
                                                        record::fileSha256(QCoreApplication::applicationFilePath()), address);
        previewReport(record::minutesReport(*read.minutes, header), this);
    } catch (const std::exception& e) {
        showNotice(errorNotice(QString::fromStdString(e.what())));
    }
}

void RecordedRoundsWindow::deleteRound()
{
    const RoundRecord* r = selected();
    if (!r || !m_verification)
        return;
    // Notices are shown before the reload, and the grid reloads only when the deletion was carried
    // out.
    const Outcome o = m_verification->deleteRound(r->roundId, askThroughDialogs());
    showNotices(o.notices);
    if (o.done)
        reload();
}

void RecordedRoundsWindow::deleteAllRounds()
{
    if (!m_verification)
        return;
    // Here the grid reloads before the notices are shown, so it is already emptied behind them.
    const Outcome o = m_verification->deleteAllRounds(askThroughDialogs());
    if (o.done)
        reload();
    showNotices(o.notices);
}

void RecordedRoundsWindow::showNumbers()
{
    const RoundRecord* r = selected();
    if (!r)
        return;
    m_calledNumbers->clear();
    // Put back at its design position before showing.
    m_numbersPanel->move(311, 34);
    m_numbersPanel->show();
    m_numbersPanel->raise();
    m_calledNumbers->addItems(r->numbers());
    m_calledNumbers->setFocus();
}

void RecordedRoundsWindow::closeNumbers()
{
    m_numbersPanel->hide();
    m_roundsGrid->setFocus();
}

void RecordedRoundsWindow::resumeRound()
{
    const RoundRecord* r = selected();
    if (!r || !m_verification)
        return;
    const RoundRecord chosen = *r;
    // The model cannot be empty here, since selected() returned a row, so last() is valid.
    const bool isLast = chosen.roundId == m_roundsModel->rounds().last().roundId;
    // While the verification works, the callback dims the window to 70/255 opacity (about 27%) and
    // repaints at once so the dimming shows before the work blocks; off restores full opacity.
    const Outcome o = m_verification->resumeRound(chosen, isLast, askThroughDialogs(), [this](bool on) {
        setWindowOpacity(on ? 70.0 / 255.0 : 1.0);
        if (on)
            repaint();
    });
    if (o.closeWindow) {
        // "Processo concluido" is the last box; the list shows the resumed round's state first.
        const QList<Notice> before = o.notices.mid(0, o.notices.size() - 1);
        showNotices(before);
        m_numbersPanel->hide();
        showNotice(o.notices.last());
        // The dialog is accepted only when the verification asks for the window to close;
        // otherwise it stays open with the notices shown.
        accept();
        return;
    }
    showNotices(o.notices);
}

} // namespace orb::draw
