// The generate-and-print window's card bank handlers: generation, deletion, recreation with
// the F12 restore, and the preparation and release of cards. They write to the bank, so they
// serve the manager only; the print module's window leaves these buttons unbound.

#include "cards/windows/generateprintwindow.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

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
const QString ProcessoCancelado = QStringLiteral("Processo Cancelado!");

} // namespace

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
    w->m_restaurarBase = [w] { w->restaurarBase(); };
}

// ---------------------------------------------------------------------------
// Generation

void GeneratePrintWindow::generateCards()
{
    if (emTrabalho())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!m_singleChance->isChecked() && !m_doubleChance->isChecked() && !m_tripleChance->isChecked()) {
        dialogs->showMessage(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));
        return;
    }
    CardBankState& state = cardBankState();
    if (state.TipoChance == 0)
        state.TipoChance = 1;
    const int chance = m_doubleChance->isChecked() ? 2 : m_tripleChance->isChecked() ? 3 : 1;
    state.TipoChance = chance;

    // Only whole numbers reach the generator; anything else reads as "nothing asked for".
    bool numeric = false;
    int quantity = m_generateQuantity->text().trimmed().toInt(&numeric);
    if (!numeric)
        quantity = 0;
    if (m_bankBalance->text().isEmpty()) {
        dialogs->ask(TitleOrbalume50,
                     QStringLiteral("Por favor, clique no botão 'Saldo de Cartelas', para obter o Saldo Atual de Cartelas já "
                                    "cadastradas"),
                     MsgIcon::Warning, Ok, Ok);
        return;
    }
    CardBank bank = cardBank();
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
    state.PararGeracao = 0;
    iniciarTrabalho(Trabalho::Geracao);
    m_stopButton->setEnabled(true);
    GenerationResult r;
    {
        WaitCursor wait;
        r = bank.generate(chance, quantity, state.ModoTrabalho, controleDaGeracao(false));
    }
    ligar(m_stopButton, false);
    terminarTrabalho();
    if (r.outcome == RunOutcome::Stopped) {
        m_generationGauge->setValue(0);
        m_remaining->setText(QStringLiteral("0"));
        m_recreationRemaining->setText(QStringLiteral("0"));
    }
    m_generateQuantity->setText(QStringLiteral("0"));
    showBankCounts();
    showNotices(r.notices);
    const int livres = m_bankBalance->text().toInt() - m_preparedTotal->text().toInt();
    m_prepareQuantity->setText(QString::number(std::max(livres, 0)));
    const QRadioButton* radio = chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance;
    const QLabel* count = chance == 2 ? m_doubleChanceCount : chance == 3 ? m_tripleChanceCount : m_singleChanceCount;
    anunciar(m_generateButton,
             QStringLiteral("Saldo Atual: %1. %2: %3").arg(m_bankBalance->text(), radio->accessibleName(), count->text()));
}

// ---------------------------------------------------------------------------
// Deletion

void GeneratePrintWindow::deleteAllCards()
{
    if (emTrabalho())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(TitleOrbalume50, QStringLiteral("Deseja excluir todas as cartelas existente no banco de dados?"),
                          MsgIcon::None, Yes)) {
        dialogs->showMessage(QStringLiteral("Exclusão cancelada"));
        return;
    }
    iniciarTrabalho(Trabalho::Exclusao);
    BankOperationResult r;
    {
        WaitCursor wait;
        r = cardBank().excluirTodas(progressoEm(m_deleteAllGauge));
    }
    terminarTrabalho();
    // The chance counts keep their values until the window is opened again; the bank's
    // own count is read back from the table.
    try {
        m_session.activeCards->close();
        m_session.activeCards->open();
        m_bankBalance->setText(QString::number(m_session.activeCards->recordCount()));
    } catch (const DbError&) {
    }
    showNotices(r.notices);
    m_deleteAllGauge->setValue(0);
    anunciar(m_deleteAllButton, QStringLiteral("Saldo Atual: ") + m_bankBalance->text());
}

void GeneratePrintWindow::deleteChosenChance()
{
    if (emTrabalho())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(QStringLiteral("EXCLUSÃO DE CARTELAS"),
                          QStringLiteral("Deseja Realmente Excluir todas as cartels do Tipo Escolhido?"), MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessoCancelado);
        return;
    }
    const int chance = deletionChance;
    deleteChance(quint8(chance));
    QRadioButton* radio = chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance;
    // The panel came from the chance's own menu: the focus goes back to that chance.
    fecharPainelFocando(m_deletePanel, radio);
    if (chance == 2 || chance == 3)
        anunciar(m_confirmDeleteButton, QStringLiteral("%1: %2").arg(radio->accessibleName(),
                                                                     (chance == 2 ? m_doubleChanceCount : m_tripleChanceCount)->text()));
}

void GeneratePrintWindow::cancelChanceDeletion()
{
    const int chance = deletionChance;
    fecharPainelFocando(m_deletePanel, chance == 2 ? m_doubleChance : chance == 3 ? m_tripleChance : m_singleChance);
    deletionChance = 0;
}

void GeneratePrintWindow::deleteChance(quint8 chance)
{
    BankOperationResult r;
    if (chance == 2 || chance == 3) {
        iniciarTrabalho(Trabalho::Exclusao);
        {
            WaitCursor wait;
            r = cardBank().ApagarDuplaTripla(chance, progressoEm(m_deleteChanceGauge));
        }
        terminarTrabalho();
        try {
            m_session.activeCards->close();
            m_session.activeCards->open();
        } catch (const DbError&) {
        }
        if (r.done)
            (chance == 2 ? m_doubleChanceCount : m_tripleChanceCount)->setText(QStringLiteral("000"));
    } else {
        r = cardBank().ApagarDuplaTripla(chance);
    }
    showNotices(r.notices);
}

// ---------------------------------------------------------------------------
// Recreation

void GeneratePrintWindow::openRecreatePanel()
{
    if (emTrabalho())
        return;
    m_recreatePanel->move(1, 33);
    m_recreatePanel->show();
    m_recreatePanel->raise();
    m_novaBase = false;
    newBaseBackedUp = 0;
    m_fecharPainelAoParar = false;
    m_recreatingChance->setText(QStringLiteral("---"));

    const QString rules = QDir(programFolder()).filePath(QStringLiteral("inf_recria.html"));
    QFile file(rules);
    if (!file.open(QIODevice::ReadOnly)) {
        // Without its rules the panel gets no count, so nothing can start until the file is back.
        m_recreateRules->clear();
        m_recreateLimit->setText(QStringLiteral("000"));
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir o arquivo ") + rules);
        return;
    }
    m_recreateRules->setHtml(QString::fromUtf8(file.readAll()));

    m_session.activeCards->close();
    m_recreateLimit->setText(m_bankBalance->text());
    showRecreatedGrid();
    anunciar(m_recreateButton, QStringLiteral("O Limite é até seu Saldo Atual: ") + m_recreateLimit->text());
}

void GeneratePrintWindow::recreateNumbers()
{
    if (emTrabalho())
        return;
    CardBankState& state = cardBankState();
    state.PararGeracao = 0;
    bool numeric = false;
    const int n = m_recreateLimit->text().trimmed().toInt(&numeric);
    CardBank bank = cardBank();
    if (!numeric || n <= 0) {
        showNotices(bank.recriar(0, {}, state.ModoTrabalho).notices);
        return;
    }
    if (!services().dialogs->confirm(TitleOrbalume5,
                                     QStringLiteral("Deseja realmente Recriar Novos números pra Sua Cartelas? As anteriores "
                                                    "serão apagadas e serão criadas Novas, Confirma?"),
                                     MsgIcon::Warning, No)) {
        services().dialogs->showMessage(ProcessoCancelado);
        return;
    }

    m_session.activeCards->close();
    m_novaBase = false;
    m_fecharPainelAoParar = false;
    iniciarTrabalho(Trabalho::Recriacao);
    RecreationControl control;
    control.generator = controleDaGeracao(true);
    control.ask = askThroughDialogs();
    control.chanceStarted = [this](int chance) {
        m_recreatingChance->setText(QStringLiteral("Chance %1").arg(chance));
        m_recreationGauge->setValue(0);
        m_recreationRemaining->setText(m_recreateLimit->text());
    };
    RecreationResult r;
    {
        WaitCursor wait;
        r = bank.recriar(n, control, state.ModoTrabalho);
    }
    terminarTrabalho();

    if (r.outcome == RunOutcome::Completed) {
        m_novaBase = true;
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
    try {
        const BankCounts c = bank.MostrarSaldoDivido();
        m_singleChanceCount->setText(QString::number(c.cards));
        m_doubleChanceCount->setText(QString::number(c.chance2));
        m_tripleChanceCount->setText(QString::number(c.chance3));
    } catch (const DbError&) {
    }
    anunciar(m_startRecreationButton,
             QStringLiteral("%1: %2. %3: %4. %5: %6")
                 .arg(m_singleChance->accessibleName(), m_singleChanceCount->text(), m_doubleChance->accessibleName(),
                      m_doubleChanceCount->text(), m_tripleChance->accessibleName(), m_tripleChanceCount->text()));
    // A close asked for during the run waited for the run to end.
    if (m_fecharPainelAoParar && r.outcome != RunOutcome::Completed)
        m_recreatePanel->hide();
    m_fecharPainelAoParar = false;
}

void GeneratePrintWindow::restaurarBase()
{
    if (emTrabalho())
        return;
    const QString saldo = m_bankBalance->text().trimmed();
    if (!m_recreatePanel->isVisible() && !saldo.isEmpty() && saldo != QLatin1String("0"))
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(TitleOrbalume5,
                          QStringLiteral("RESTAURAR BASE DE DADOS ORIGINAL ANTES A QUALQUER PROCESSO DE RECRIAÇÃO?"),
                          MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessoCancelado);
        return;
    }
    m_session.activeCards->close();
    SafetyCopyRestore r;
    {
        WaitCursor wait;
        r = cardBank().restaurarCopiaSeguranca();
    }
    showNotices(r.notices);
    if (r.endProgram)
        encerrarPrograma();
}

// ---------------------------------------------------------------------------
// Preparation

void GeneratePrintWindow::prepareCards()
{
    if (emTrabalho())
        return;
    iniciarTrabalho(Trabalho::Preparacao);
    m_prepareGauge->setValue(0);
    m_prepareGauge->show();
    PreparationResult r;
    {
        WaitCursor wait;
        r = cardBank().preparar(m_prepareQuantity->text(), progressoEm(m_prepareGauge));
    }
    terminarTrabalho();
    m_prepareGauge->hide();
    using O = PreparationResult::Outcome;
    if (r.outcome == O::Prepared || r.outcome == O::Corrected) {
        atualizarCadastroPrincipal();
        m_preparedTotal->setText(QString::number(r.total));
        m_alreadyPrepared->setText(QString::number(r.total));
        m_situation->setText(r.situacao);
        m_prepareButton->setEnabled(true);
        m_releaseButton->setEnabled(true);
        m_releaseHint->show();
    }
    showNotices(r.notices);
    if (r.outcome == O::Prepared) {
        m_prepareQuantity->clear();
        m_prepareQuantity->setFocus();
    } else if (r.focusQuantity) {
        m_prepareQuantity->setFocus();
    }
    if (r.outcome == O::Prepared || r.outcome == O::Corrected)
        anunciar(m_prepareButton, m_preparedCaption->text() + QLatin1Char(' ') + m_preparedTotal->text());
}

void GeneratePrintWindow::releaseCards()
{
    if (emTrabalho())
        return;
    if (!services().dialogs->confirm(TitleOrbalume50,
                                     QStringLiteral("Deseja zerar o número de cartelas preparada para esse cliente, para poder "
                                                    "preparar outro bingo?"),
                                     MsgIcon::None, Yes))
        return;
    iniciarTrabalho(Trabalho::Preparacao);
    m_releaseGauge->setValue(0);
    m_releaseGauge->show();
    PreparationResult r;
    {
        WaitCursor wait;
        r = cardBank().zerar(progressoEm(m_releaseGauge));
    }
    terminarTrabalho();
    m_releaseGauge->hide();
    if (r.outcome == PreparationResult::Outcome::Released) {
        atualizarCadastroPrincipal();
        m_alreadyPrepared->setText(QStringLiteral("0"));
        m_preparedTotal->setText(QStringLiteral("0"));
        m_situation->setText(r.situacao);
        m_prepareButton->setEnabled(true);
    }
    showNotices(r.notices);
    if (r.outcome == PreparationResult::Outcome::Released)
        anunciar(m_releaseButton, m_preparedCaption->text() + QLatin1Char(' ') + m_preparedTotal->text());
}

} // namespace orb::cards
