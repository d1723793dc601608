// The generate-and-print window's card bank handlers: generation, deletion, recreation with
// the F12 restore, and the preparation and release of cards. They write to the bank, so they
// serve the manager only; the print module's window leaves these buttons unbound.

#include "cards/windows/generateprintwindow.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

#include <algorithm>
#include <limits>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

using namespace orb::platform;
using namespace orb::app;

namespace orb::cards {

namespace {

const QString TitleOrbalume5 = QStringLiteral("ORBALUME 5");
const QString TitleOrbalume50 = QStringLiteral("Orbalume 5.0");
const QString ProcessCancelled = QStringLiteral("Processo Cancelado!");

} // namespace

// Wires the eight bank buttons to their slots. The restore has no button here: it is stored as a
// callable that calls restoreBank on this same window.
void attachBankHandlers(GeneratePrintWindow* w)
{
    using W = GeneratePrintWindow;
    QObject::connect(w->m_generateButton, &QPushButton::clicked, w, &W::generateCards);
    QObject::connect(w->m_deleteAllButton, &QPushButton::clicked, w, &W::deleteAllCards);
    QObject::connect(w->m_recreateButton, &QPushButton::clicked, w, &W::openRecreatePanel);
    QObject::connect(w->m_prepareButton, &QPushButton::clicked, w, &W::prepareCards);
    QObject::connect(w->m_releaseButton, &QPushButton::clicked, w, &W::releaseCards);
    QObject::connect(w->m_confirmDeleteButton, &QPushButton::clicked, w, &W::deleteChosenChance);
    QObject::connect(w->m_cancelDeleteButton, &QPushButton::clicked, w, &W::cancelChanceDeletion);
    QObject::connect(w->m_startRecreationButton, &QPushButton::clicked, w, &W::recreateNumbers);
    w->m_restoreBank = [w] { w->restoreBank(); };
}

// ---------------------------------------------------------------------------
// Generation

void GeneratePrintWindow::generateCards()
{
    // A click while another bank operation is running does nothing.
    if (isWorking())
        return;
    Dialogs* dialogs = services().dialogs;
    // With no card type chosen, nothing is stored in the bank state and no database is touched.
    if (!m_singleChance->isChecked() && !m_doubleChance->isChecked() && !m_tripleChance->isChecked()) {
        dialogs->showMessage(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));
        return;
    }
    CardBankState& state = *m_bankState;
    // Double is tested before triple and single is the fallback. chosenChance is stored before any
    // check, so it is kept even when the run is refused below.
    const int chance = m_doubleChance->isChecked() ? 2 : m_tripleChance->isChecked() ? 3 : 1;
    state.chosenChance = chance;

    // Only whole numbers reach the generator; anything else reads as "nothing asked for", and
    // digits past what a number holds as more than the bank takes, which the check then tells.
    const QString typed = m_generateQuantity->text().trimmed();
    // Worked cases: "250" gives 250. "12a" is not numeric and not all digits, so it gives 0.
    // "99999999999" overflows toInt but is all digits, so it gives INT_MAX and checkGenerate
    // refuses it with its own message.
    bool numeric = false;
    int quantity = typed.toInt(&numeric);
    if (!numeric) {
        const bool digits = !typed.isEmpty()
            && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        quantity = digits ? std::numeric_limits<int>::max() : 0;
    }
    // An empty balance label means the balance was never read. The user is sent to that button
    // before any database access.
    if (m_bankBalance->text().isEmpty()) {
        dialogs->ask(TitleOrbalume50,
                     QStringLiteral("Por favor, clique no botão 'Saldo de Cartelas', para obter o Saldo Atual de Cartelas já "
                                    "cadastradas"),
                     MsgIcon::Warning, Ok, Ok);
        return;
    }
    CardBank bank = cardBank();
    // The check runs before any widget changes, so a refusal or a read error leaves the window
    // exactly as it was.
    try {
        if (const auto refusal = bank.checkGenerate(chance, quantity)) {
            showNotice(*refusal);
            return;
        }
    } catch (const DbError& e) {
        dialogs->showMessage(QStringLiteral("Não foi possível ler o banco de cartelas: ") + e.message());
        return;
    }

    m_remainingCaption->show();
    m_remaining->show();
    m_remaining->setText(QString::number(quantity));
    // The flag is cleared before the run so that a stop asked for in an earlier run cannot end
    // this one at its first card.
    state.stopRequested = false;
    startWork(Work::Generation);
    m_stopButton->setEnabled(true);
    GenerationResult r;
    {
        WaitCursor wait;
        // The run is synchronous. The wait cursor lasts only for this block and is restored before
        // the stop button and the work state are released.
        r = bank.generate(chance, quantity, state.workMode, generationControl(false));
    }
    setEnabledKeepingFocus(m_stopButton, false);
    endWork();
    // Only a stopped run zeroes the gauge and both remaining counters, the recreation one
    // included. Other outcomes leave them as they are.
    if (r.outcome == RunOutcome::Stopped) {
        m_generationGauge->setValue(0);
        m_remaining->setText(QStringLiteral("0"));
        m_recreationRemaining->setText(QStringLiteral("0"));
    }
    // Reached after every run outcome, but not after a refusal, which returned above.
    m_generateQuantity->setText(QStringLiteral("0"));
    showBankCounts();
    showNotices(r.notices);
    // Read after showBankCounts, so it uses the labels as they are shown now. For example, a
    // balance of 1000 with 300 prepared offers 700. More prepared than the balance offers 0, and a
    // label that is not a number reads as 0.
    const int freeCards = m_bankBalance->text().toInt() - m_preparedTotal->text().toInt();
    m_prepareQuantity->setText(QString::number(std::max(freeCards, 0)));
    // The announcement names the chance that was generated, using that chance's radio name and its
    // count label.
    const QRadioButton* radio = chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance;
    const QLabel* count = chance == 2 ? m_doubleChanceCount : chance == 3 ? m_tripleChanceCount : m_singleChanceCount;
    announceResult(m_generateButton,
             QStringLiteral("Saldo Atual: %1. %2: %3").arg(m_bankBalance->text(), radio->accessibleName(), count->text()));
}

// ---------------------------------------------------------------------------
// Deletion

void GeneratePrintWindow::deleteAllCards()
{
    if (isWorking())
        return;
    Dialogs* dialogs = services().dialogs;
    // The dialog defaults to Yes. Declining shows a message and starts no work.
    if (!dialogs->confirm(TitleOrbalume50, QStringLiteral("Deseja excluir todas as cartelas existente no banco de dados?"),
                          MsgIcon::None, Yes)) {
        dialogs->showMessage(QStringLiteral("Exclusão cancelada"));
        return;
    }
    startWork(Work::Deletion);
    BankOperationResult r;
    {
        WaitCursor wait;
        r = cardBank().deleteAll(progressOn(m_deleteAllGauge));
    }
    endWork();
    // The chance counts keep their values until the window is opened again; the bank's
    // own count is read back from the table.
    try {
        // The dataset is closed and reopened so that recordCount reflects the deletion. If that
        // fails, the balance label keeps its old text.
        m_session.activeCards->close();
        m_session.activeCards->open();
        m_bankBalance->setText(QString::number(m_session.activeCards->recordCount()));
    } catch (const DbError&) {
    }
    showNotices(r.notices);
    // The gauge is reset only after the notices are shown, so it still shows how far the deletion
    // got while they are read.
    m_deleteAllGauge->setValue(0);
    announceResult(m_deleteAllButton, QStringLiteral("Saldo Atual: ") + m_bankBalance->text());
}

void GeneratePrintWindow::deleteChosenChance()
{
    if (isWorking())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(QStringLiteral("EXCLUSÃO DE CARTELAS"),
                          QStringLiteral("Deseja Realmente Excluir todas as cartels do Tipo Escolhido?"), MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessCancelled);
        return;
    }
    // The chance is the one stored when the panel was opened. It is not cleared here, only on
    // cancel.
    const int chance = m_deletionChance;
    deleteChance(quint8(chance));
    QRadioButton* radio = chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance;
    // The panel came from the chance's own menu: the focus goes back to that chance.
    closePanelFocusing(m_deletePanel, radio);
    // Only chances 2 and 3 have their count label rewritten by deleteChance, so only they get an
    // announcement.
    if (chance == 2 || chance == 3)
        announceResult(m_confirmDeleteButton, QStringLiteral("%1: %2").arg(radio->accessibleName(),
                                                                     (chance == 2 ? m_doubleChanceCount : m_tripleChanceCount)->text()));
}

void GeneratePrintWindow::cancelChanceDeletion()
{
    const int chance = m_deletionChance;
    // An unknown or zero chance sends the focus back to the single-chance radio.
    closePanelFocusing(m_deletePanel, chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance);
    m_deletionChance = 0;
}

void GeneratePrintWindow::deleteChance(quint8 chance)
{
    BankOperationResult r;
    // Chances 2 and 3 run as tracked work, with a gauge and a dataset reload. Any other chance
    // goes to deleteChanceGrids with no work state and no progress, and only its notices are
    // shown.
    if (chance == 2 || chance == 3) {
        startWork(Work::Deletion);
        {
            WaitCursor wait;
            r = cardBank().deleteChanceGrids(chance, progressOn(m_deleteChanceGauge));
        }
        endWork();
        try {
            m_session.activeCards->close();
            m_session.activeCards->open();
        } catch (const DbError&) {
        }
        // The count is zeroed only when the bank reports that the deletion was done. A failed
        // deletion leaves the old count visible.
        if (r.done)
            (chance == 2 ? m_doubleChanceCount : m_tripleChanceCount)->setText(QStringLiteral("000"));
    } else {
        r = cardBank().deleteChanceGrids(chance);
    }
    showNotices(r.notices);
}

// ---------------------------------------------------------------------------
// Recreation

void GeneratePrintWindow::openRecreatePanel()
{
    if (isWorking())
        return;
    m_recreatePanel->move(1, 33);
    m_recreatePanel->show();
    m_recreatePanel->raise();
    // The flags are reset so that a panel opened again does not carry the state of an earlier
    // recreation.
    m_newBank = false;
    m_newBankBackedUp = false;
    m_closePanelOnStop = false;
    m_recreatingChance->setText(QStringLiteral("---"));

    const QString rules = QDir(programFolder()).filePath(QStringLiteral("inf_recria.html"));
    QFile file(rules);
    if (!file.open(QIODevice::ReadOnly)) {
        // Without its rules the panel gets no count, so nothing can start until the file is back.
        m_recreateRules->clear();
        // "000" parses as 0, so Iniciar then takes the n <= 0 path in recreateNumbers and only
        // shows the bank's notices.
        m_recreateLimit->setText(QStringLiteral("000"));
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir o arquivo ") + rules);
        return;
    }
    m_recreateRules->setHtml(QString::fromUtf8(file.readAll()));

    // The dataset stays closed while the panel is open. It is reopened only after a completed
    // recreation.
    m_session.activeCards->close();
    // The limit starts at the current balance. The user may lower it in the field.
    m_recreateLimit->setText(m_bankBalance->text());
    showRecreatedGrid();
    announceResult(m_recreateButton, QStringLiteral("O Limite é até seu Saldo Atual: ") + m_recreateLimit->text());
}

void GeneratePrintWindow::recreateNumbers()
{
    if (isWorking())
        return;
    CardBankState& state = *m_bankState;
    state.stopRequested = false;
    bool numeric = false;
    const int n = m_recreateLimit->text().trimmed().toInt(&numeric);
    CardBank bank = cardBank();
    // A missing, non-numeric or zero limit still calls recreate with 0 and no control, only to
    // show its notices. There is no confirmation and no work state.
    if (!numeric || n <= 0) {
        showNotices(bank.recreate(0, {}, state.workMode).notices);
        return;
    }
    if (!services().dialogs->confirm(TitleOrbalume5,
                                     QStringLiteral("Deseja realmente Recriar Novos números pra Sua Cartelas? As anteriores "
                                                    "serão apagadas e serão criadas Novas, Confirma?"),
                                     MsgIcon::Warning, No)) {
        services().dialogs->showMessage(ProcessCancelled);
        return;
    }

    // The dataset is closed before the bank is rewritten. It is not reopened if the run does not
    // complete.
    m_session.activeCards->close();
    m_newBank = false;
    m_closePanelOnStop = false;
    startWork(Work::Recreation);
    RecreationControl control;
    control.generator = generationControl(true);
    control.ask = askThroughDialogs();
    // Called at the start of each chance. It resets the gauge and refills the remaining counter
    // with the full limit, so each chance counts down from n.
    control.chanceStarted = [this](int chance) {
        m_recreatingChance->setText(QStringLiteral("Chance %1").arg(chance));
        m_recreationGauge->setValue(0);
        m_recreationRemaining->setText(m_recreateLimit->text());
    };
    RecreationResult r;
    {
        WaitCursor wait;
        r = bank.recreate(n, control, state.workMode);
    }
    endWork();

    if (r.outcome == RunOutcome::Completed) {
        // m_newBank marks the bank as freshly recreated. A failure to reopen is ignored, and the
        // chance analysis still runs.
        m_newBank = true;
        try {
            m_session.activeCards->open();
            m_session.activeCards->first();
        } catch (const DbError&) {
        }
        chooseAnalysedChance();
    } else {
        m_recreatingChance->setText(QStringLiteral("---"));
        m_recreationGauge->setValue(0);
        m_recreationRemaining->setText(QStringLiteral("0"));
    }
    showNotices(r.notices);
    // The counts are read again after every outcome, since a partial or failed run may have
    // changed them. A read error keeps the old labels.
    try {
        const BankCounts c = bank.counts();
        m_singleChanceCount->setText(QString::number(c.cards));
        m_doubleChanceCount->setText(QString::number(c.chance2));
        m_tripleChanceCount->setText(QString::number(c.chance3));
    } catch (const DbError&) {
    }
    announceResult(m_startRecreationButton,
             QStringLiteral("%1: %2. %3: %4. %5: %6")
                 .arg(m_singleChance->accessibleName(), m_singleChanceCount->text(), m_doubleChance->accessibleName(),
                      m_doubleChanceCount->text(), m_tripleChance->accessibleName(), m_tripleChanceCount->text()));
    // A close asked for during the run waited for the run to end.
    if (m_closePanelOnStop && r.outcome != RunOutcome::Completed)
        m_recreatePanel->hide();
    // Cleared in every case so that a close request cannot outlive the run it belonged to.
    m_closePanelOnStop = false;
}

void GeneratePrintWindow::restoreBank()
{
    if (isWorking())
        return;
    const QString balance = m_bankBalance->text().trimmed();
    // The restore is offered only while the recreation panel is open or the bank looks empty. For
    // example, a balance of "1500" with the panel hidden returns silently, with no dialog.
    if (!m_recreatePanel->isVisible() && !balance.isEmpty() && balance != QLatin1String("0"))
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(TitleOrbalume5,
                          QStringLiteral("RESTAURAR BASE DE DADOS ORIGINAL ANTES A QUALQUER PROCESSO DE RECRIAÇÃO?"),
                          MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessCancelled);
        return;
    }
    // The dataset is closed before the copy is restored over the bank.
    m_session.activeCards->close();
    SafetyCopyRestore r;
    {
        WaitCursor wait;
        r = cardBank().restoreSafetyCopy();
    }
    showNotices(r.notices);
    // The bank decides whether the program must end after the restore. The window then closes the
    // program.
    if (r.endProgram)
        closeProgram();
}

// ---------------------------------------------------------------------------
// Preparation

void GeneratePrintWindow::prepareCards()
{
    if (isWorking())
        return;
    startWork(Work::Preparation);
    m_prepareGauge->setValue(0);
    m_prepareGauge->show();
    PreparationResult r;
    {
        WaitCursor wait;
        // The quantity goes as typed text. Parsing it and refusing bad input are left to prepare,
        // which can ask for the field to be focused.
        r = cardBank().prepare(m_prepareQuantity->text(), progressOn(m_prepareGauge));
    }
    endWork();
    m_prepareGauge->hide();
    using O = PreparationResult::Outcome;
    // Prepared and Corrected both update the totals and enable both buttons. Any other outcome
    // changes no labels.
    if (r.outcome == O::Prepared || r.outcome == O::Corrected) {
        refreshMainRecord();
        m_preparedTotal->setText(QString::number(r.total));
        m_alreadyPrepared->setText(QString::number(r.total));
        showSituation(r.situation);
        m_prepareButton->setEnabled(true);
        m_releaseButton->setEnabled(true);
        m_releaseHint->show();
    }
    showNotices(r.notices);
    // Only a full preparation clears the quantity. Other outcomes keep the typed text and move
    // focus only when the result asks for it.
    if (r.outcome == O::Prepared) {
        m_prepareQuantity->clear();
        m_prepareQuantity->setFocus();
    } else if (r.focusQuantity) {
        m_prepareQuantity->setFocus();
    }
    // The announcement is made only when the totals were updated above.
    if (r.outcome == O::Prepared || r.outcome == O::Corrected) {
        QString words = m_preparedCaption->text() + QLatin1Char(' ') + m_preparedTotal->text();
        // The keyboard left Preparar for the quantity: said with the result, which a screen
        // reader would otherwise speak over the field's name.
        if (m_prepareQuantity->hasFocus())
            words += QStringLiteral(". ") + m_prepareQuantity->accessibleName();
        announceResult(m_prepareButton, words);
    }
}

void GeneratePrintWindow::releaseCards()
{
    if (isWorking())
        return;
    // Declining returns silently, with no cancellation message, unlike the deletion handlers.
    if (!services().dialogs->confirm(TitleOrbalume50,
                                     QStringLiteral("Deseja zerar o número de cartelas preparada para esse cliente, para poder "
                                                    "preparar outro bingo?"),
                                     MsgIcon::None, Yes))
        return;
    // Release shares the Preparation work state, so the same isWorking guard blocks the other
    // handlers during it.
    startWork(Work::Preparation);
    m_releaseGauge->setValue(0);
    m_releaseGauge->show();
    PreparationResult r;
    {
        WaitCursor wait;
        r = cardBank().releaseAll(progressOn(m_releaseGauge));
    }
    endWork();
    m_releaseGauge->hide();
    // Only a Released outcome zeroes the prepared labels and enables Preparar.
    if (r.outcome == PreparationResult::Outcome::Released) {
        refreshMainRecord();
        m_alreadyPrepared->setText(QStringLiteral("0"));
        m_preparedTotal->setText(QStringLiteral("0"));
        showSituation(r.situation);
        m_prepareButton->setEnabled(true);
    }
    showNotices(r.notices);
    if (r.outcome == PreparationResult::Outcome::Released)
        announceResult(m_releaseButton, m_preparedCaption->text() + QLatin1Char(' ') + m_preparedTotal->text());
}

} // namespace orb::cards
