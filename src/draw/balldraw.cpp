#include "draw/balldraw.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/refusedwrite.h"
#include "draw/verification.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"
#include "record/ledger.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::draw {

namespace {

const char* const MsgTickControlType = "ATENÇÃO... você deve marcar o tipo de CONTROLE DE CONFERÊNCIA... volte à tela clicando no "
                                  "botão VER TELA";

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool noType(const QString& kind) { return kind.isEmpty() || kind == QLatin1String("---"); }

// After what the close revealed (record::nightClosedText).
const char* const MsgNightClosed = ": nenhuma pedra pode mais ser sorteada nesta rodada. Clique em ZERAR SORTEIO para começar uma "
                                   "nova noite.";

Database& eventDatabase(app::Session& session) { return *session.eventDatabase; }

} // namespace

QString controlTypeCaption(int chance)
{
    switch (chance) {
    case 1:
        return t("Conferir só Chance Única");
    case 2:
        return t("Conferir Única/Dupla");
    case 3:
        return t("Conferir Única/Dupla/Tripla");
    }
    return QStringLiteral("---");
}

// ---- the draw ----

BallDraw::BallDraw(app::Session& session, const QString& soundFolder, RunningRound& round)
    : m_session(session), m_round(round), m_soundFolder(soundFolder)
{
    m_marks.fill('N');
}

BallDraw::~BallDraw() = default;

record::Ledger& BallDraw::ledger()
{
    if (!m_ledger)
        m_ledger = std::make_unique<record::Ledger>(eventDatabase(m_session));
    return *m_ledger;
}

void BallDraw::prepareShow()
{
    const int m = m_session.cardModel;
    m_view.modelText = m == 15 ? QStringLiteral("75 x 15") : m == 25 ? QStringLiteral("75 x 25") : QStringLiteral("75 x 20");
    try {
        restoreRound();
    } catch (const DbError&) {
        // Without its record the draw starts empty, as before; the next ball says why.
    }
}

void BallDraw::restoreRound()
{
    if (!m_view.drawnBalls.isEmpty() || m_round.verification())
        return;
    const auto night = ledger().night();
    if (!night || night->closed || !night->roundOpen || night->called.isEmpty())
        return;
    // The balls in the order they came out: by their draw number.
    QList<std::pair<int, int>> byDraw;
    for (auto it = night->called.cbegin(); it != night->called.cend(); ++it)
        byDraw << std::pair{it.value(), it.key()};
    std::sort(byDraw.begin(), byDraw.end());
    m_marks.fill('N');
    for (const auto& [d, ball] : byDraw) {
        m_marks[size_t(ball)] = 'S';
        m_view.drawnBalls << QStringLiteral("     ") + two(ball);
    }
    m_view.drawnCount = QString::number(byDraw.size());
    m_view.ball = two(byDraw.last().second);
    m_view.ballVisible = true;
    m_view.selected = int(m_view.drawnBalls.size()) - 1;
    // The link may be made again: the verification then takes the round up where it stands
    // (`linkOn`), or says why it cannot.
    m_view.linkEnabled = true;
    m_round.counters.drawStarted = true;
}

bool BallDraw::falling() const { return m_view.fallInterval != 0 || m_round.counters.fallStep != 0; }

void BallDraw::play(const char* wave)
{
    if (services().sounds)
        services().sounds->play(QDir(m_soundFolder).filePath(QString::fromLatin1(wave)));
}

DrawOutcome BallDraw::calmDown() const
{
    DrawOutcome out;
    out.notices << plainNotice(t("Calma!!! Aguarde a pedra aparecer."));
    return out;
}

DrawOutcome BallDraw::turnKnob(const Ask& ask)
{
    DrawOutcome out;
    Verification* verification = m_view.linked ? m_round.verification() : nullptr;
    if (m_view.linked && noType(m_view.controlType)) {
        out.notices << boxNotice(QStringLiteral("Orbalume 5"), t(MsgTickControlType), MsgIcon::Error);
        return out;
    }
    m_view.linkEnabled = false;
    // A press while a ball falls would restart the pictures over the ball already picked.
    if (falling())
        return calmDown();
    // No ball on a record that is no longer the program's, and nothing written.
    try {
        if (const auto broken = ledger().chainBreak()) {
            m_view.linkEnabled = m_view.drawnBalls.isEmpty();
            out.notices << boxNotice(QStringLiteral("Orbalume 5.0"), broken->message, MsgIcon::Error);
            return out;
        }
    } catch (const DbError& e) {
        m_view.linkEnabled = m_view.drawnBalls.isEmpty();
        out.notices << ballRefused(e, false);
        return out;
    }
    m_view.knobHighlighted = false;
    play("Click.WAV");
    if (m_view.drawnBalls.size() >= 75) {
        out.notices << plainNotice(t("Não existe mais pedras a serem sorteadas. Bingo Encerrado com 75 Pedras já Sorteadas"));
        return out;
    }
    const bool starting = !m_round.counters.drawStarted;
    if (starting) {
        m_round.counters.drawStarted = true;
        m_marks.fill('N');
    }
    // The verification must run, fresh, before the first ball it hears; a refused start
    // draws nothing.
    if (verification && m_round.counters.checkedBalls == 0 && verification->view().phase != RoundPhase::Running) {
        const Outcome started = verification->fromDraw([&] { return verification->startOrZero(ask); });
        out.notices << started.notices;
        if (!started.done) {
            // Nothing was drawn: the link may still be undone.
            m_view.linkEnabled = m_view.drawnBalls.isEmpty();
            return out;
        }
    }
    // The night's commitment comes before its first ball; once the night is closed, its
    // seed picks no ball more.
    try {
        record::Ledger& record = ledger();
        const bool fresh = verification ? m_round.counters.checkedBalls == 0 && m_view.drawnBalls.isEmpty() : starting;
        if (!record.nightOpen() && !fresh) {
            m_view.linkEnabled = m_view.drawnBalls.isEmpty();
            out.notices << boxNotice(QStringLiteral("Orbalume 5.0"), record::nightClosedText(record.night()) + t(MsgNightClosed), MsgIcon::Warning);
            return out;
        }
        if (fresh || !record.nightOpen()) {
            Transaction tx(eventDatabase(m_session));
            if (!verification)
                record.roundZeroed();
            record.openNight(m_session.cardTable().file(), m_session.cardModel ? m_session.cardModel : 20);
            tx.commit();
            for (const QString& text : record.takeNightsClosedTexts())
                out.notices << plainNotice(text);
        }
    } catch (const DbError& e) {
        // No ball came out: the next press starts the draw as this one would have.
        if (starting)
            m_round.counters.drawStarted = false;
        m_view.linkEnabled = m_view.drawnBalls.isEmpty();
        out.notices << ballRefused(e, false);
        return out;
    }
    m_view.fallInterval = 300;
    m_view.knobTurned = true;
    m_view.ballVisible = false;
    m_view.ballLanded = false;
    if (m_view.enlargeOn)
        m_view.enlargedShown = false;
    m_view.drawnCount = QString::number(m_view.drawnCount.toInt() + 1);
    out.done = true;
    return out;
}

DrawOutcome BallDraw::fallStep()
{
    DrawOutcome out;
    if (m_view.fallInterval == 0)
        return out;
    const int step = ++m_round.counters.fallStep;
    switch (step) {
    case 2: {
        play("Sortear.WAV");
        m_view.knobTurned = false;
        // The night's rule picks the ball among those left in the round (see drawrecord.h);
        // a ball picked here and lost to a kill before it lands is picked again.
        int pick = 0;
        try {
            // The round's seed is made now, as its cards freeze, not a moment before.
            record::Ledger& record = ledger();
            if (const auto n = record.night(); n && !n->closed && !n->roundOpen) {
                const Verification* verification = m_view.linked ? m_round.verification() : nullptr;
                Transaction tx(eventDatabase(m_session));
                record.openRound(verification ? std::clamp(verification->view().chance, 1, 3) : 1);
                tx.commit();
            }
            pick = record.nextElectronicBall();
        } catch (const DbError& e) {
            out.notices << ballRefused(e, false);
        }
        if (pick < 1 || pick > 75 || m_marks[size_t(pick)] == 'S') {
            m_round.counters.fallStep = 0;
            m_view.fallInterval = 0;
            m_view.knobTurned = false;
            m_view.ballVisible = !m_view.drawnBalls.isEmpty();
            m_view.drawnCount = QString::number(m_view.drawnBalls.size());
            return out;
        }
        m_round.counters.drawnBall = pick;
        m_marks[size_t(pick)] = 'S';
        m_view.fall1 = true;
        break;
    }
    case 3:
        m_view.fall1 = false;
        m_view.fall2 = true;
        break;
    case 4:
        m_view.fall2 = false;
        m_view.fall3 = true;
        m_view.fallingBall = two(m_round.counters.drawnBall);
        m_view.fallingBallVisible = true;
        break;
    case 5: {
        m_view.fall3 = false;
        m_view.ballLanded = true;
        if (!m_view.enlargeOn) {
            m_round.counters.fallStep = 0;
            m_view.fallInterval = 0;
        }
        const int ball = m_round.counters.drawnBall;
        const QString shownBefore = m_view.ball;
        // A ball the record did not take was not drawn: the globe, the list and the count
        // stand as before it, and the same press may be made again.
        const auto refused = [&](const QList<Notice>& notices) {
            m_marks[size_t(ball)] = 'N';
            m_round.counters.drawnBall = 0;
            m_round.counters.fallStep = 0;
            m_view.fallInterval = 0;
            m_view.fall3 = false;
            m_view.fallingBallVisible = false;
            m_view.ballLanded = false;
            m_view.ball = shownBefore;
            m_view.ballVisible = !m_view.drawnBalls.isEmpty();
            m_view.selected = int(m_view.drawnBalls.size()) - 1;
            m_view.drawnCount = QString::number(m_view.drawnBalls.size());
            out.notices << notices;
            return out;
        };
        // Without a verification the draw writes its own entry; a linked one writes it with
        // its step.
        if (!(m_view.linked && m_round.verification())) {
            try {
                Transaction tx(eventDatabase(m_session));
                ledger().ballCalled(ball, true, 1);
                tx.commit();
            } catch (const DbError& e) {
                return refused({ballRefused(e, false)});
            }
        }
        m_view.ball = two(ball);
        m_view.ballVisible = true;
        m_view.fallingBallVisible = false;
        m_view.drawnBalls << QStringLiteral("     ") + two(ball);
        play("TirarPedra.WAV");
        m_view.selected = int(m_view.drawnBalls.size()) - 1;
        if (m_view.linked)
            if (Verification* verification = m_round.verification()) {
                const Outcome heard = verification->fromDraw([&] { return verification->callNumber(QString::number(ball)); });
                if (!heard.done) {
                    m_view.drawnBalls.removeLast();
                    return refused(heard.notices);
                }
                out.notices << heard.notices;
            }
        m_round.counters.drawnBall = 0;
        if (m_view.drawnCount.toInt() > 74)
            out.notices << plainNotice(t("Todas as pedras já foram sorteadas. Sorteio Encerrado"));
        out.done = true;
        break;
    }
    case 6:
        m_round.counters.fallStep = 0;
        m_view.fallInterval = 0;
        if (m_view.enlargeOn) {
            m_view.enlargedShown = true;
            m_view.enlargedBall = m_view.ball;
        }
        break;
    default:
        break;
    }
    return out;
}

DrawOutcome BallDraw::takeBackSelected(const Ask& ask)
{
    DrawOutcome out;
    if (falling())
        return calmDown();
    if (m_view.selected < 0 || m_view.selected >= m_view.drawnBalls.size()) {
        out.notices << plainNotice(t("Clique antes na pedra sorteada a ser excluída."));
        return out;
    }
    if (!ask || ask(question(QStringLiteral("Orbalume 5.0"), t("Deseja retirar a pedra sorteada?"), MsgIcon::Question, No)) != Yes)
        return out;
    const int ball = m_view.drawnBalls.at(m_view.selected).trimmed().toInt();
    if (ball >= 1 && ball <= 75)
        m_marks[size_t(ball)] = 'N';
    m_view.drawnBalls.removeAt(m_view.selected);
    m_view.selected = -1;
    m_view.drawnCount = QString::number(m_view.drawnCount.toInt() - 1);
    if (Verification* verification = m_view.linked ? m_round.verification() : nullptr) {
        out.notices << verification->fromDraw([&] { return verification->takeBackNumber(two(ball), ask); }).notices;
    } else {
        try {
            Transaction tx(eventDatabase(m_session));
            ledger().ballTakenBack(ball);
            tx.commit();
        } catch (const DbError& e) {
            out.notices << errorNotice(e.message());
        }
    }
    out.done = true;
    return out;
}

DrawOutcome BallDraw::zeroDraw(const Ask& ask)
{
    DrawOutcome out;
    if (falling())
        return calmDown();
    if (!ask
        || ask(question(QStringLiteral("Orbalume 5.0"), t("Deseja zerar sorteio para começar um Novo?"), MsgIcon::Question, No))
               != Yes)
        return out;
    // The verification goes back to idle with the draw; the next ball starts it afresh. While
    // the draw runs it zeroes without a question of its own.
    if (m_view.linked)
        if (Verification* verification = m_round.verification(); verification && verification->view().phase == RoundPhase::Running) {
            const Outcome zeroed = verification->fromDraw([&] { return verification->startOrZeroUnchecked(ask); });
            if (!zeroed.done) {
                out.notices << zeroed.notices;
                return out;
            }
        }
    try {
        Transaction tx(eventDatabase(m_session));
        ledger().roundZeroed();
        tx.commit();
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
    }
    m_view.linkEnabled = true;
    m_round.counters.drawnBall = 0;
    m_round.counters.checkedBalls = 0;
    m_view.winnerBannerVisible = false;
    m_round.counters.drawStarted = false;
    m_view.drawnBalls.clear();
    m_view.selected = -1;
    m_view.drawnCount = QStringLiteral("00");
    m_view.ball.clear();
    m_view.fallingBall.clear();
    m_view.ballVisible = false;
    m_view.ballLanded = false;
    out.done = true;
    return out;
}

DrawOutcome BallDraw::setEnlarge(bool on)
{
    DrawOutcome out;
    m_view.enlargeOn = on;
    if (on)
        out.notices << boxNotice(QStringLiteral("ORBALUME 5"),
                                 t("Ao sortear um número, a partir de agora, irá aparecer em fonte bem Apliada... faça o Sorteio!"),
                                 MsgIcon::Warning);
    else
        m_view.enlargedShown = false;
    out.done = true;
    return out;
}

// ---- the link ----

DrawOutcome BallDraw::linkOn()
{
    DrawOutcome out;
    Verification* verification = m_round.verification();
    if (!verification)
        return out;
    // Balls listed before any link: the round the record holds, come back with the program.
    if (!m_view.drawnBalls.isEmpty())
        return linkRound(*verification);
    m_view.linked = true;
    m_view.linkPanelHeight = 91;
    m_view.verificationButtonVisible = true;
    m_view.progressVisible = true;
    verification->setDrawLink([this] { return m_view.controlType; });
    if (m_rememberedChance != 0) {
        // The new verification takes the options chosen for the earlier one, so the type the
        // draw shows is the one it scores.
        verification->chooseChance(m_rememberedChance);
        if (m_rememberedCondition != 0)
            verification->chooseCondition(m_rememberedCondition);
        m_view.controlType = controlTypeCaption(verification->view().chance);
        m_view.controlTypeVisible = true;
        out.done = true;
        return out;
    }
    m_view.controlType = QStringLiteral("---");
    out.notices << plainNotice(t("A Tela de Conferência será aberta para que você marque O CONTROLE e a CONDIÇÃO DA CONFERÊNCIA"));
    out.showVerification = true;
    out.done = true;
    return out;
}

DrawOutcome BallDraw::linkRound(Verification& verification)
{
    DrawOutcome out;
    try {
        if (const auto night = ledger().night(); night && night->closed) {
            out.notices << boxNotice(QStringLiteral("Orbalume 5.0"), t(MsgNightClosed), MsgIcon::Warning);
            return out;
        }
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    m_view.linked = true;
    verification.setDrawLink([this] { return m_view.controlType; });
    const Outcome resumed = verification.fromDraw([&] { return verification.resumeDrawnRound(); });
    out.notices << resumed.notices;
    if (!resumed.done) {
        linkOff();
        return out;
    }
    m_view.linkPanelHeight = 91;
    m_view.verificationButtonVisible = true;
    m_view.progressVisible = true;
    m_view.controlType = controlTypeCaption(verification.view().chance);
    m_view.controlTypeVisible = true;
    m_view.optionsChosenOnLink = 1;
    m_rememberedChance = verification.view().chance;
    m_rememberedCondition = verification.view().condition;
    // Linked in the middle of a round, as after its first ball: it stays linked to its end.
    m_view.linkEnabled = false;
    out.notices << plainNotice(t("A Tela de Conferência será aberta na rodada em andamento, conferida com as %1 pedras já "
                                 "sorteadas.")
                                   .arg(m_view.drawnBalls.size()));
    out.showVerification = true;
    out.done = true;
    return out;
}

DrawOutcome BallDraw::afterOptions(bool fromVerificationButton)
{
    DrawOutcome out;
    Verification* verification = m_round.verification();
    if (!verification)
        return out;
    if (!fromVerificationButton)
        m_view.optionsChosenOnLink = 1;
    const int chance = verification->view().chance;
    m_view.controlType = controlTypeCaption(chance);
    m_view.controlTypeVisible = true;
    m_rememberedChance = chance;
    m_rememberedCondition = verification->view().condition;
    if (chance == 0)
        out.notices << boxNotice(QStringLiteral("Orbalume 5"), t(MsgTickControlType), MsgIcon::Error);
    if (verification->view().condition == 0)
        out.notices << boxNotice(QStringLiteral("ORBALUME 5"),
                                 t("ATENÇÃO... você deve marcar A CONDIÇÃO DE CONFERÊNCIA... volte à tela clicando no botão VER "
                                   "TELA"),
                                 MsgIcon::Warning);
    out.done = chance != 0 && verification->view().condition != 0;
    return out;
}

void BallDraw::linkOff()
{
    if (Verification* verification = m_round.verification())
        verification->setDrawLink({});
    m_view.linked = false;
    m_view.linkPanelHeight = 35;
    m_view.verificationButtonVisible = false;
    m_view.controlTypeVisible = false;
    m_view.progressVisible = false;
}

bool BallDraw::mayClose(QList<Notice>& notices)
{
    if (!m_view.drawnBalls.isEmpty() && !falling()) {
        // Once the night is closed no ball can be drawn on the balls listed: nothing is lost,
        // and the next opening starts the next night.
        bool nightClosed = false;
        try {
            const auto night = ledger().night();
            nightClosed = night && night->closed;
        } catch (const DbError&) {
        }
        if (nightClosed) {
            m_round.counters.drawnBall = 0;
            m_round.counters.checkedBalls = 0;
            m_round.counters.drawStarted = false;
            return true;
        }
    }
    if (!m_view.drawnBalls.isEmpty()) {
        notices << boxNotice(QStringLiteral("ORBALUME 5"),
                             t("Você está com um Sorteio em Andamento e não poderá Sair. Caso queira Sair Realmente,terá "
                               "clicar no botão ZERAR SORTEIO."),
                             MsgIcon::Warning);
        return false;
    }
    // The first ball is picked but not listed yet: closing now would lose it.
    if (falling()) {
        notices << calmDown().notices;
        return false;
    }
    return true;
}

// ---- the lucky-card spin ----

LuckySpin::LuckySpin(app::Session& session, Database& db) : m_session(session), m_db(db) {}

LuckySpin::~LuckySpin() = default;

record::Ledger& LuckySpin::ledger()
{
    if (!m_ledger)
        m_ledger = std::make_unique<record::Ledger>(m_db);
    return *m_ledger;
}

QList<int> LuckySpin::spinCards(bool paidOnly)
{
    // Straight on the connection: the sale columns never wait for the verification's pending
    // scores, and a card sold after the verification loaded its cards is paid all the same.
    QSqlQuery q(m_db.sql());
    const QString statement = QStringLiteral("SELECT Cartela FROM %1 WHERE Codigo_cab=1%2 ORDER BY Cartela")
                                  .arg(m_session.cardTable().quoted(), paidOnly ? QStringLiteral(" AND Validado='Sim'") : QString());
    if (!q.exec(statement))
        throw engineError(q.lastError(), m_db.filePath(), statement);
    QList<int> cards;
    while (q.next())
        cards << q.value(0).toInt();
    return cards;
}

QString SpinView::toggleCaption() const
{
    return panelVisible ? QStringLiteral("OCULTAR") : QStringLiteral("GIRO DA SORTE");
}

DrawOutcome LuckySpin::togglePanel()
{
    DrawOutcome out;
    if (!m_view.panelVisible) {
        // A sentence the operator hears; the explanation behind the box's details.
        out.notices << detailedNotice(
            QStringLiteral("Orbalume 5"), t("Giro da Sorte: sorteia o número de uma cartela comprada para um prêmio extra."),
            t("Dê Prêmios Extras pelo Número da Cartela Comprada... \n\n- Informe na Cartela que nos Intervalos entre os "
              "Sorteios dos Prêmios Principais, você irá fazer o GIRO DA SORTE... onde será Sorteado Aleatoriamente o Número "
              "de Alguma Cartela, e essa Receberá  PRÊMIO EXTRA DO GIRO DA SORTE.\n\nCaso deseje mostra em Tela mais "
              "Ampliada, click no botão Ampliar"),
            MsgIcon::Warning);
        m_view.panelVisible = true;
    } else {
        m_view.panelVisible = false;
        stop();
        m_view.cardNumber = QStringLiteral("0");
        m_view.paidText.clear();
    }
    out.done = true;
    return out;
}

DrawOutcome LuckySpin::startSpin(bool paidOnly)
{
    DrawOutcome out;
    try {
        if (!m_session.bingoRecord->isActive())
            m_session.bingoRecord->open();
        m_session.bingoRecord->first();
        const QString total = m_session.preparedTotalOfModel();
        if (total.trimmed().isEmpty() || total.trimmed() == QLatin1String("0")) {
            out.notices << boxNotice(QStringLiteral("Orbalume 5"),
                                     t("Você não tem Cartelas Preparadas para Efetuar o Sorteio, já que o Sorteio é baseado na "
                                       "quantidade de Cartelas Preparada para o Evento Vá à Tela de GERAR/IMPRIMIR, e mande "
                                       "Prepara a quantidade que Deseja ou que vai Usar no Evento!"),
                                     MsgIcon::Error);
            return out;
        }
        m_prepared = total.trimmed().toInt();
        if (m_prepared <= 0)
            return out;
        // Looking for a paid card among none would spin for ever.
        if (paidOnly && paidCount() == 0) {
            out.notices << boxNotice(QStringLiteral("Orbalume 5"), t("Não existe Cartela Paga (Validada) para o Giro da Sorte!"),
                                     MsgIcon::Warning);
            return out;
        }
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    m_step = 0;
    m_limit = 50;
    m_view.paidText.clear();
    m_view.spinInterval = 50;
    out.done = true;
    return out;
}

DrawOutcome LuckySpin::spinTick(bool paidOnly)
{
    DrawOutcome out;
    if (m_view.spinInterval == 0 || m_prepared <= 0)
        return out;
    ++m_step;
    // The numbers passing by are only the show; the card the spin stops on is the night's
    // rule's, recorded before it is shown.
    m_view.cardNumber = QString::number(1 + std::clamp(services().random->below(m_prepared), 0, m_prepared - 1));
    if (m_step != m_limit)
        return out;
    stop();
    m_step = 0;
    try {
        const QList<int> cards = spinCards(paidOnly);
        if (cards.isEmpty()) {
            out.notices << boxNotice(QStringLiteral("Orbalume 5"), t("Não existe Cartela Paga (Validada) para o Giro da Sorte!"),
                                     MsgIcon::Warning);
            return out;
        }
        Transaction tx(m_db);
        record::Ledger& record = ledger();
        // A spin is played with the night's cards as a round is: a night whose cards were
        // prepared again before anything was played is renewed first, as a round's start does.
        record.openNight(m_session.cardTable().file(), m_session.cardModel ? m_session.cardModel : 20);
        const int n = record.spin(cards, paidOnly);
        tx.commit();
        for (const QString& text : record.takeNightsClosedTexts())
            out.notices << plainNotice(text);
        m_view.paidText = paidOnly || spinCards(true).contains(n) ? QStringLiteral("Sim") : t("Não");
        m_view.cardNumber = cards::cardBarcode(n);
        out.done = true;
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
    }
    return out;
}

bool LuckySpin::foldPanel()
{
    if (!m_view.fullPanel)
        return false;
    m_view.fullPanel = false;
    return true;
}

int LuckySpin::paidCount() { return int(spinCards(true).size()); }

} // namespace orb::draw
