// The generate-and-print window's card bank handlers: generation, deletion, recreation with
// the F12 restore, and the preparation and release of cards. They write to the bank, so they
// serve the manager only; the print module's window leaves these buttons unbound.

#include "cards/windows/generateprintwindow.h"
#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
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

void attachBankHandlers(TForm_gerar_imp* w)
{
    using W = TForm_gerar_imp;
    QObject::connect(w->bt_gerar, &QPushButton::clicked, w, &W::bt_gerarClick);
    QObject::connect(w->bt_Excluir, &QPushButton::clicked, w, &W::bt_ExcluirClick);
    QObject::connect(w->BTN_RECRIAR, &QPushButton::clicked, w, &W::BTN_RECRIARClick);
    QObject::connect(w->Btn_preparar, &QPushButton::clicked, w, &W::Btn_prepararClick);
    QObject::connect(w->Btn_zerar, &QPushButton::clicked, w, &W::Btn_zerarClick);
    QObject::connect(w->Button8, &QPushButton::clicked, w, &W::Button8Click);
    QObject::connect(w->Button9, &QPushButton::clicked, w, &W::Button9Click);
    QObject::connect(w->BitBtn1, &QPushButton::clicked, w, &W::BitBtn1Click);
    w->m_restaurarBase = [w] { w->restaurarBase(); };
}

// ---------------------------------------------------------------------------
// Generation

void TForm_gerar_imp::bt_gerarClick()
{
    if (emTrabalho())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!RadioButton1->isChecked() && !RadioButton2->isChecked() && !RadioButton3->isChecked()) {
        dialogs->showMessage(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"));
        return;
    }
    CardBankState& state = cardBankState();
    if (state.TipoChance == 0)
        state.TipoChance = 1;
    const int chance = RadioButton2->isChecked() ? 2 : RadioButton3->isChecked() ? 3 : 1;
    state.TipoChance = chance;

    // Only whole numbers reach the generator; anything else reads as "nothing asked for".
    bool numeric = false;
    int quantity = Edit2->text().trimmed().toInt(&numeric);
    if (!numeric)
        quantity = 0;
    if (ED_SALDOATUAL->text().isEmpty()) {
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

    Label27->show();
    lbl_faltam->show();
    lbl_faltam->setText(QString::number(quantity));
    state.PararGeracao = 0;
    iniciarTrabalho(Trabalho::Geracao);
    btn_parar->setEnabled(true);
    GenerationResult r;
    {
        WaitCursor wait;
        r = bank.generate(chance, quantity, state.ModoTrabalho, controleDaGeracao(false));
    }
    ligar(btn_parar, false);
    terminarTrabalho();
    if (r.outcome == RunOutcome::Stopped) {
        prog_g->setValue(0);
        lbl_faltam->setText(QStringLiteral("0"));
        lbl_faltam2->setText(QStringLiteral("0"));
    }
    Edit2->setText(QStringLiteral("0"));
    MostrarSaldoDivido();
    showNotices(r.notices);
    const int livres = ED_SALDOATUAL->text().toInt() - Lbl_totalCart->text().toInt();
    Edit7->setText(QString::number(std::max(livres, 0)));
    const QRadioButton* radio = chance == 2 ? RadioButton2 : chance == 3 ? RadioButton3 : RadioButton1;
    const QLabel* count = chance == 2 ? LBL_TOTAL_C2 : chance == 3 ? LBL_TOTAL_C3 : LBL_TOTAL_C1;
    anunciar(bt_gerar, QStringLiteral("Saldo Atual: %1. %2: %3").arg(ED_SALDOATUAL->text(), radio->accessibleName(), count->text()));
}

// ---------------------------------------------------------------------------
// Deletion

void TForm_gerar_imp::bt_ExcluirClick()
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
        r = cardBank().excluirTodas(progressoEm(Prog_D));
    }
    terminarTrabalho();
    // The chance counts keep their values until the window is opened again; the bank's
    // own count is read back from the table.
    try {
        bingo()->tabcart->close();
        bingo()->tabcart->open();
        ED_SALDOATUAL->setText(QString::number(bingo()->tabcart->recordCount()));
    } catch (const DbError&) {
    }
    showNotices(r.notices);
    Prog_D->setValue(0);
    anunciar(bt_Excluir, QStringLiteral("Saldo Atual: ") + ED_SALDOATUAL->text());
}

void TForm_gerar_imp::Button8Click()
{
    if (emTrabalho())
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(QStringLiteral("EXCLUSÃO DE CARTELAS"),
                          QStringLiteral("Deseja Realmente Excluir todas as cartels do Tipo Escolhido?"), MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessoCancelado);
        return;
    }
    const int chance = Panel_zerarTag;
    ApagarDuplaTripla(quint8(chance));
    QRadioButton* radio = chance == 2 ? RadioButton2 : chance == 3 ? RadioButton3 : RadioButton1;
    // The panel came from the chance's own menu: the focus goes back to that chance.
    fecharPainelFocando(Panel_zerar, radio);
    if (chance == 2 || chance == 3)
        anunciar(Button8, QStringLiteral("%1: %2").arg(radio->accessibleName(),
                                                       (chance == 2 ? LBL_TOTAL_C2 : LBL_TOTAL_C3)->text()));
}

void TForm_gerar_imp::Button9Click()
{
    const int chance = Panel_zerarTag;
    fecharPainelFocando(Panel_zerar, chance == 2 ? RadioButton2 : chance == 3 ? RadioButton3 : RadioButton1);
    Panel_zerarTag = 0;
}

void TForm_gerar_imp::ApagarDuplaTripla(quint8 chance)
{
    BankOperationResult r;
    if (chance == 2 || chance == 3) {
        iniciarTrabalho(Trabalho::Exclusao);
        {
            WaitCursor wait;
            r = cardBank().ApagarDuplaTripla(chance, progressoEm(Progress_zerar));
        }
        terminarTrabalho();
        try {
            bingo()->tabcart->close();
            bingo()->tabcart->open();
        } catch (const DbError&) {
        }
        if (r.done)
            (chance == 2 ? LBL_TOTAL_C2 : LBL_TOTAL_C3)->setText(QStringLiteral("000"));
    } else {
        r = cardBank().ApagarDuplaTripla(chance);
    }
    showNotices(r.notices);
}

// ---------------------------------------------------------------------------
// Recreation

void TForm_gerar_imp::BTN_RECRIARClick()
{
    if (emTrabalho())
        return;
    Panel_recriar->move(1, 33);
    Panel_recriar->show();
    Panel_recriar->raise();
    m_novaBase = false;
    btn_backupTag = 0;
    m_fecharPainelAoParar = false;
    LBL_CHANCE->setText(QStringLiteral("---"));

    const QString rules = QDir(programFolder()).filePath(QStringLiteral("inf_recria.html"));
    QFile file(rules);
    if (!file.open(QIODevice::ReadOnly)) {
        // Without its rules the panel gets no count, so nothing can start until the file is back.
        RichEdit1->clear();
        LBL_SALDO_RECRIAR->setText(QStringLiteral("000"));
        services().dialogs->showMessage(QStringLiteral("Não foi possível abrir o arquivo ") + rules);
        return;
    }
    RichEdit1->setHtml(QString::fromUtf8(file.readAll()));

    bingo()->tabcart->close();
    LBL_SALDO_RECRIAR->setText(ED_SALDOATUAL->text());
    BASEDADOS();
    anunciar(BTN_RECRIAR, QStringLiteral("O Limite é até seu Saldo Atual: ") + LBL_SALDO_RECRIAR->text());
}

void TForm_gerar_imp::BitBtn1Click()
{
    if (emTrabalho())
        return;
    CardBankState& state = cardBankState();
    state.PararGeracao = 0;
    bool numeric = false;
    const int n = LBL_SALDO_RECRIAR->text().trimmed().toInt(&numeric);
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

    bingo()->tabcart->close();
    m_novaBase = false;
    m_fecharPainelAoParar = false;
    iniciarTrabalho(Trabalho::Recriacao);
    RecreationControl control;
    control.generator = controleDaGeracao(true);
    control.ask = askThroughDialogs();
    control.chanceStarted = [this](int chance) {
        LBL_CHANCE->setText(QStringLiteral("Chance %1").arg(chance));
        prog_g2->setValue(0);
        lbl_faltam2->setText(LBL_SALDO_RECRIAR->text());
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
            bingo()->tabcart->open();
            bingo()->tabcart->first();
        } catch (const DbError&) {
        }
        ComboBox1Select();
    } else {
        LBL_CHANCE->setText(QStringLiteral("---"));
        prog_g2->setValue(0);
        lbl_faltam2->setText(QStringLiteral("0"));
    }
    showNotices(r.notices);
    try {
        const BankCounts c = bank.MostrarSaldoDivido();
        LBL_TOTAL_C1->setText(QString::number(c.cards));
        LBL_TOTAL_C2->setText(QString::number(c.chance2));
        LBL_TOTAL_C3->setText(QString::number(c.chance3));
    } catch (const DbError&) {
    }
    anunciar(BitBtn1, QStringLiteral("%1: %2. %3: %4. %5: %6")
                          .arg(RadioButton1->accessibleName(), LBL_TOTAL_C1->text(), RadioButton2->accessibleName(),
                               LBL_TOTAL_C2->text(), RadioButton3->accessibleName(), LBL_TOTAL_C3->text()));
    // A close asked for during the run waited for the run to end.
    if (m_fecharPainelAoParar && r.outcome != RunOutcome::Completed)
        Panel_recriar->hide();
    m_fecharPainelAoParar = false;
}

void TForm_gerar_imp::restaurarBase()
{
    if (emTrabalho())
        return;
    const QString saldo = ED_SALDOATUAL->text().trimmed();
    if (!Panel_recriar->isVisible() && !saldo.isEmpty() && saldo != QLatin1String("0"))
        return;
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(TitleOrbalume5,
                          QStringLiteral("RESTAURAR BASE DE DADOS ORIGINAL ANTES A QUALQUER PROCESSO DE RECRIAÇÃO?"),
                          MsgIcon::Question, No)) {
        dialogs->showMessage(ProcessoCancelado);
        return;
    }
    bingo()->tabcart->close();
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

void TForm_gerar_imp::Btn_prepararClick()
{
    if (emTrabalho())
        return;
    iniciarTrabalho(Trabalho::Preparacao);
    Prog_prepara->setValue(0);
    Prog_prepara->show();
    PreparationResult r;
    {
        WaitCursor wait;
        r = cardBank().preparar(Edit7->text(), progressoEm(Prog_prepara));
    }
    terminarTrabalho();
    Prog_prepara->hide();
    using O = PreparationResult::Outcome;
    if (r.outcome == O::Prepared || r.outcome == O::Corrected) {
        atualizarCadastroPrincipal();
        Lbl_totalCart->setText(QString::number(r.total));
        Label112->setText(QString::number(r.total));
        Lbl_Ativo->setText(r.situacao);
        Btn_preparar->setEnabled(true);
        Btn_zerar->setEnabled(true);
        Label47->show();
    }
    showNotices(r.notices);
    if (r.outcome == O::Prepared) {
        Edit7->clear();
        Edit7->setFocus();
    } else if (r.focusQuantity) {
        Edit7->setFocus();
    }
    if (r.outcome == O::Prepared || r.outcome == O::Corrected)
        anunciar(Btn_preparar, Label39->text() + QLatin1Char(' ') + Lbl_totalCart->text());
}

void TForm_gerar_imp::Btn_zerarClick()
{
    if (emTrabalho())
        return;
    if (!services().dialogs->confirm(TitleOrbalume50,
                                     QStringLiteral("Deseja zerar o número de cartelas preparada para esse cliente, para poder "
                                                    "preparar outro bingo?"),
                                     MsgIcon::None, Yes))
        return;
    iniciarTrabalho(Trabalho::Preparacao);
    Prog_zerar->setValue(0);
    Prog_zerar->show();
    PreparationResult r;
    {
        WaitCursor wait;
        r = cardBank().zerar(progressoEm(Prog_zerar));
    }
    terminarTrabalho();
    Prog_zerar->hide();
    if (r.outcome == PreparationResult::Outcome::Released) {
        atualizarCadastroPrincipal();
        Label112->setText(QStringLiteral("0"));
        Lbl_totalCart->setText(QStringLiteral("0"));
        Lbl_Ativo->setText(r.situacao);
        Btn_preparar->setEnabled(true);
    }
    showNotices(r.notices);
    if (r.outcome == PreparationResult::Outcome::Released)
        anunciar(Btn_zerar, Label39->text() + QLatin1Char(' ') + Lbl_totalCart->text());
}

} // namespace orb::cards
