/*
 * Runs the bingo verification window without widgets: it loads the prepared cards into a scoring
 * engine, starts or zeroes a round, registers called balls and takes them back, and resumes a
 * recorded or a drawn round. Each ball step goes through record(), which applies it to the engine
 * and writes the round's journal entry and the ledger entry in one transaction, undoing the
 * in-memory step when anything throws. What the window shows lives in m_view, the scores in
 * m_figures, and the ball counters in m_counters, which are shared with a RunningRound when one is
 * given. The constructor must load and catch up the cards before any step. A round must be started
 * (phase Running) before balls are accepted. writePending() flushes the engine's dirty cards
 * together with the journal marker. The m_busy flag, held by StepGuard, refuses calls that arrive
 * while a step is under way, and listeners learn of each change through changed().
 */
#include "draw/verification.h"
#include "app/session.h"
#include "draw/refusedwrite.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/utf8.h"

#include <algorithm>

using namespace orb::platform;

namespace orb::draw {

namespace {

// Box titles for the notices; each message is paired with the one written beside it at its call
// site.
const QString Orbalume5 = QStringLiteral("ORBALUME 5");
const QString Orbalume5b = QStringLiteral("Orbalume 5");
const QString Orbalume50 = QStringLiteral("Orbalume 5.0");

const char* const MsgChooseChance = "Informe que Tipo de Chance será Conferido neste Sorteio!";
const char* const MsgChooseCondition = "Informe a CONDIÇÃO DA CONFERÊNCIA neste Sorteio!";
// The range given here is the same one parseNumber enforces: only 1 through 75 is accepted.
const char* const MsgInvalidBall = "Pedra inválida, fora da grade(1..75)!";
// After what the close revealed (record::nightClosedText).
const char* const MsgNightClosed = ": nenhuma pedra pode mais ser registrada nesta rodada. Clique em ZERAR para começar uma nova noite.";
// Shown by resumeRound when the verification is linked to the draw.
const char* const MsgLinkedResume = "Ligada ao Sorteio Eletrônico, a Conferência segue as pedras do sorteio: a rodada em "
                                    "andamento é retomada ao marcar Fazer Conferência no Sorteio. Para reativar uma rodada "
                                    "gravada, abra a Conferência pelo menu, sem o Sorteio.";
// Shown by resumeDrawnRound when the journal's balls differ from the balls the ledger says were
// drawn.
const char* const MsgNotScoredRound = "A rodada em andamento não foi conferida pedra a pedra (foi sorteada, ao menos em parte, "
                                      "sem a Conferência), por isso a Conferência não pode ser ligada a ela no meio. Continue "
                                      "o sorteio sem a Conferência, ou clique em ZERAR SORTEIO e marque Fazer Conferência antes "
                                      "da primeira pedra da próxima rodada.";
// Asked by mayClose when numbers were called while unlinked; Yes lets the window close.
const char* const MsgCloseMidRound = "ATENÇÃO...\n\nVocê está com um sorteio em andamento. As pedras chamadas ficam gravadas.\n\n"
                                     "Deseja Realmente paralisar essa conferência e Sair?";

// Marks a step under way; a call that arrives meanwhile finds it set and is refused.
class StepGuard {
public:
    // Setting the flag in the constructor and clearing it in the destructor means a step that ends
    // in an exception also releases it.
    explicit StepGuard(bool& busy) : m_busy(busy) { m_busy = true; }
    ~StepGuard() { m_busy = false; }

private:
    // A reference to the owner's flag, so the guard must not outlive the Verification it belongs
    // to.
    bool& m_busy;
};

} // namespace

// When a running round is given, m_counters points at its counters, so the draw and this
// verification see the same called count, last ball and drawStarted; without one, the counters are
// this object's own.
Verification::Verification(app::Session& session, Database& db, RunningRound* round, const LoadProgress& progress)
    : m_session(session), m_db(db), m_rounds(db), m_ledger(db), m_counters(round ? &round->counters : &m_ownCounters)
{
    // An empty table name in the session falls back to the default card table.
    m_table = session.cardTableFile.isEmpty() ? QStringLiteral("cartelas.DB") : session.cardTableFile;
    // A card model of 0 means 20 numbers: cardModel 0 gives 20, and cardModel 25 stays 25.
    m_model = session.cardModel ? session.cardModel : 20;
    m_engine = std::make_unique<ScoringEngine>(m_model);
    // The journal is made sure of before the table check, so steps can be recorded even when the
    // card table is missing.
    m_rounds.ensureJournal();
    // Without the card table no cards are loaded and no journal is caught up; the pending writer
    // is still registered below.
    if (m_db.tableExists(Table(m_table))) {
        // A journal ahead of this table is taken over in memory: the cards go out with the next
        // write, and a kill before it finds the same journal ahead.
        std::optional<JournalAhead> ahead = journalAhead(m_db);
        // A journal ahead that belongs to another card table cannot be replayed onto these cards,
        // so recoverJournal deals with it and the catch-up below is skipped.
        if (ahead && Table(ahead->table) != Table(m_table)) {
            recoverJournal(m_db);
            ahead.reset();
        }
        // The cards are loaded before the freeze and the catch-up because both act on the engine's
        // in-memory cards.
        loadPreparedCards(m_db, m_table, *m_engine, progress);
        // Cards sold after the open round began wait for the next one: held back before the
        // journal's steps are taken, or a step taken up after a kill would score them.
        if (const QList<int> late = m_ledger.validatedAfterRoundOpened(); !late.isEmpty())
            freezeValidations(m_db, m_table, *m_engine, late);
        // Replays the journal steps the table has not yet received, with the chances and the
        // validated-only condition they were taken under.
        if (ahead)
            m_engine->catchUp(engineSteps(ahead->steps), ahead->chances, ahead->validatedOnly);
    }
    // The database is handed a way to flush this engine's dirty cards for this table; the
    // destructor removes it before the object goes away.
    m_db.setPendingWriter(Table(m_table), [this] { writePending(); });
    // Only the first verification attaches to a round. A second one keeps m_round null, so its
    // destructor does not detach the first.
    if (round && !round->m_verification) {
        m_round = round;
        m_round->m_verification = this;
    }
}

// The destructor flushes the dirty cards, detaches from the database and the round, and tells the
// listeners the window is closing.
Verification::~Verification()
{
    // Only DbError is caught here; the journal is what makes a lost flush recoverable.
    try {
        writePending();
    } catch (const DbError&) {
        // The journal keeps every step; the next opening of the event replays them.
    }
    // An empty table and an empty function unregister the writer, so the database no longer calls
    // into this object.
    m_db.setPendingWriter(Table(), {});
    // The list is emptied before the loop, so a listener that calls removeListener or triggers
    // changed() during verificationClosing neither alters this loop nor gets notified again.
    const QList<VerificationListener*> listeners = std::exchange(m_listeners, {});
    for (auto* l : listeners)
        l->verificationClosing();
    // The round is detached only when this verification is the one attached to it.
    if (m_round)
        m_round->m_verification = nullptr;
}

// A listener added twice is kept once, so it receives each event once.
void Verification::addListener(VerificationListener* l)
{
    if (!m_listeners.contains(l))
        m_listeners << l;
}

void Verification::removeListener(VerificationListener* l)
{
    // Removes the listener wherever it appears; removing one that is absent does nothing.
    m_listeners.removeAll(l);
}

// Fans one change out to every listener; the view data is read from m_view by the listeners.
void Verification::changed()
{
    for (auto* l : m_listeners)
        l->verificationChanged();
}

// Forwarded as is. startOrZeroUnchecked reports 0 to prepared and then prepared to prepared around
// the zeroing.
void Verification::progress(int value, int maximum)
{
    for (auto* l : m_listeners)
        l->progressChanged(value, maximum);
}

QString Verification::digits(int n) const
{
    // Pads to two digits: 7 becomes "07" and 42 stays "42". The calledNumbers tokens use this
    // form, so takeBackNumber's removeOne only matches padded text.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---- showing ----

void Verification::readCardCounts()
{
    // Without the table the counts keep their previous text.
    if (!m_db.tableExists(Table(m_table)))
        return;
    // The counts are stored as text: startOrZero compares preparedCount with "0" and reads
    // validatedCount with toInt.
    m_view.validatedCount = QString::number(countValidated(m_db, m_table));
    m_view.preparedCount = QString::number(countPrepared(m_db, m_table));
}

// Resets the window to the most-points tab and reads the fewest-points setting into both the view
// and the engine.
void Verification::prepareShow(bool quinaOffered)
{
    m_view.tab = 0;
    m_view.scorePanelWhite = true;
    // Model 15 gives "75 x 15" and 25 gives "75 x 25"; any other value is shown as "75 x 20".
    m_view.modelText = m_model == 15 ? QStringLiteral("75 x 15") : m_model == 25 ? QStringLiteral("75 x 25")
                                                                                      : QStringLiteral("75 x 20");
    // The quina option is only turned on for the 25-number model, and only when the caller offers
    // it.
    if (m_model == 25 && quinaOffered) {
        m_view.quinaVisible = true;
        m_view.quinaEnabled = true;
    }
    Settings* settings = services().settings;
    m_view.fewestPointsCovered = false;
    // There are three cases. When the key is absent it is written as 0, and the feature is off
    // with the panel left uncovered. When it is 0, the feature is off and the panel is covered.
    // Any other value turns it on.
    if (!settings->contains(QStringLiteral("MENOSPONTOS"))) {
        settings->setValue(QStringLiteral("MENOSPONTOS"), 0);
        m_figures.fewestPointsOn = false;
    } else if (settings->value(QStringLiteral("MENOSPONTOS")).toInt() == 0) {
        m_figures.fewestPointsOn = false;
        m_view.fewestPointsCovered = true;
    } else {
        m_figures.fewestPointsOn = true;
    }
    // The engine needs the flag so its totals include the lowest scores that afterRanking copies.
    m_engine->setFewestPointsOn(m_figures.fewestPointsOn);
    changed();
}

// ---- start and zero ----

// Both a start and a number need the control type and the condition marked.
bool Verification::optionsChosen(Outcome& out) const
{
    // Chance 0 means no control type was chosen. The chance is checked before the condition, so
    // only the first missing option is reported.
    if (m_view.chance == 0) {
        out.notices << plainNotice(t(MsgChooseChance));
        return false;
    }
    if (m_view.condition == 0) {
        out.notices << boxNotice(Orbalume5, t(MsgChooseCondition), MsgIcon::Warning);
        return false;
    }
    return true;
}

// Checks that the start or the zeroing may proceed, then runs it with progress captions around it.
Outcome Verification::startOrZero(const Ask& ask)
{
    Outcome out;
    // A call that arrives during another step returns an empty outcome with no notice.
    if (m_busy)
        return out;
    // Compared as text, as readCardCounts stored it.
    if (m_view.preparedCount == QLatin1String("0")) {
        out.notices << boxNotice(Orbalume5, t("Você não tem Cartelas Preparada para Iniciar uma Conferência. Favor, vá ao Item "
                                              "GERAR/IMPRIMIR e mande preparar a quantidade de Cartelas Desejada!"),
                                 MsgIcon::Error);
        return out;
    }
    if (!optionsChosen(out))
        return out;
    // When the draw reports "---", the draw itself starts the verification on its first ball, so
    // this window only marks the type.
    if (linked() && m_drawControlType() == QLatin1String("---")) {
        out.notices << boxNotice(Orbalume5, t("Você abriu essa Tela apenas para Marcar o Tipo de Conferência, não precisa "
                                              "iniciar a Conferência por aqui, o Sistema de Sorteio Fará isso ao Sortear uma "
                                              "Pedra. Feche essa Tela e Bons Trabalhos!"),
                                 MsgIcon::Question);
        return out;
    }
    // refusesOperator adds nothing to out; a refusal simply ends the call.
    if (refusesOperator())
        return out;
    // Only-validated with no validated card would leave no card able to win, so the start is
    // refused.
    if (m_view.validatedCount.toInt() <= 0 && m_figures.validatedOnly == 1) {
        out.notices << boxNotice(Orbalume5, t("Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO...Mas o "
                                              "sistema Detectou que não existe Cartelas Validadas Ainda, portanto, valide as "
                                              "cartelas caso queira usar essa Opção de Condição da Conferência!"),
                                 MsgIcon::Error);
        return out;
    }
    // With only validated cards playing, the chosen chance must cover the validated types. Chance
    // 2 is refused on any Ch3 or on no Ch2. Chance 3 is refused on no Ch3. Chance 1 is refused on
    // any Ch3 or Ch2. For example, chance 2 with ch2 = 5 and ch3 = 0 passes.
    if (m_view.condition == 1) {
        const int ch2 = countValidationKind(m_db, m_table, QStringLiteral("Ch2"));
        const int ch3 = countValidationKind(m_db, m_table, QStringLiteral("Ch3"));
        const char* refusal = nullptr;
        const int c = m_view.chance;
        if (c == 2 && ch3 > 0)
            refusal = "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, "
                      "escolheu CHANCE DUPLA... Mas o sistema Detectou que Existe Cartelas Validadas em CHANCE TRIPLA, "
                      "portanto, marque a opção Conferir Única/Dupla/Tripla";
        else if (c == 2 && ch2 == 0)
            refusal = "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, "
                      "escolheu CHANCE ÚNICA/DUPLA... Mas o sistema Detectou que não existe Cartelas Validadas em CHANCE "
                      "DUPLA, portanto, valide as cartelas com Chance Dupla antes!";
        else if (c == 3 && ch3 == 0)
            refusal = "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, "
                      "escolheu CHANCE TRIPLA... Mas o sistema Detectou que não existe Cartelas Validadas em CHANCE TRIPLA, "
                      "portanto, valide as cartelas com Chance Tripla antes!";
        else if (c == 1 && ch3 > 0)
            refusal = "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, "
                      "escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE TRIPLA, "
                      "portanto, Marque em CONTROLE DE CONFERÊNCIA a opção CONFERIR Única/Dupla/Tripla ou Retire as cartelas "
                      "em Chance Tripla que Foram Validadas!";
        else if (c == 1 && ch2 > 0)
            refusal = "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, "
                      "escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE DUPLA, "
                      "portanto, Marque em CONTROLE DE CONFERÊNCIA a opção CONFERIR Única/Dupla ou Retire as cartelas em "
                      "Chance Dupla que Foram Validadas!";
        if (refusal) {
            out.notices << boxNotice(Orbalume5, t(refusal), MsgIcon::Warning);
            return out;
        }
    }
    // The caption is restored after the call whatever it returned, because startOrZeroUnchecked
    // reports database errors as notices instead of throwing.
    m_view.progressCaption = QStringLiteral("Zerando conferências anteriores");
    changed();
    out = startOrZeroUnchecked(ask);
    progress(0, 100);
    m_view.progressCaption = QStringLiteral("Progresso da Conferência");
    changed();
    return out;
}

// Starts a round from Waiting or zeroes one from Running without the option checks of startOrZero;
// it still honours m_busy and refusesOperator.
Outcome Verification::startOrZeroUnchecked(const Ask& ask)
{
    Outcome out;
    if (m_busy || refusesOperator())
        return out;
    // From here the step is under way; callNumber and other entries are refused until it returns.
    StepGuard guard(m_busy);
    // The phase decides the action: Running means zero, and Waiting means start.
    const bool zeroing = m_view.phase == RoundPhase::Running;
    // The warning about few cards is only shown on a start with at most 100 prepared cards, and
    // its answer is not read.
    if (!zeroing && m_session.preparedTotal.toInt() <= 100 && ask) {
        ask(plainNotice(t("Assim que Houver um GANHADOR o programa avisará com um ALERTA!\n\nIMPORTANTE...\n\nNo momento você "
                          "estará fazendo uma simulação teste com um número muito reduzido de cartelas preparadas. Como esse "
                          "sistema gera milhares de cartelas com no mínimo 2 números diferentes uma da outra,\nem caso como "
                          "este, com tão poucas cartelas, poderá facilmente haver 2 ou mais ganhadores nas rodadas, mas a partir "
                          "de 500 cartelas a probabilidade será mínima\n e quanto maior for a quantidade, MENOR será a chance de "
                          "haver se quer... 2 ganhadores!\n\nOutro detalhe nesse nesta simulação com tão poucas cartelas, é o "
                          "número de pedras chamadas para alguém ganhar que normalmente será de mais ou menos 65, já a partir "
                          "de 1000 cartelas, serão necessárias apenas umas 47 pedras para já haver o ganhador.")));
    }
    const QString text = zeroing ? t("Deseja zerar a conferência atual do Sorteio?")
                                 : t("Deseja iniciar Conferência do Sorteio atual?");
    // With the draw already started, for example through shared counters, no confirmation is
    // asked. Without an ask function, the answer counts as No.
    if (!m_counters->drawStarted) {
        const int answer = ask ? ask(question(Orbalume50, text, MsgIcon::Warning, No)) : No;
        if (answer != Yes) {
            // A refused start or zeroing changes nothing at all.
            out.notices << plainNotice(t("Procedimento cancelado!"));
            return out;
        }
    }
    // The data first: when it cannot be written, the window stays as it was.
    const int prepared = m_engine->size();
    // Progress runs from 0 to the engine's card count, ending at prepared of prepared after the
    // engine is zeroed.
    progress(0, prepared);
    try {
        WaitCursor wait;
        // The zeroing, the marker, the ledger and the freeze commit together or not at all.
        Transaction tx(m_db);
        zeroPreparedCards(m_db, m_table, m_model);
        // The marker goes to round 0 and step 0, so no journal counts as ahead of the freshly
        // zeroed table.
        m_rounds.setMarker(m_table, 0, 0);
        // A start or a zeroing ends the recorded round; a start opens the night's draw when
        // none is open, committing its seed and cards before the first ball.
        m_ledger.roundZeroed();
        // Only a start opens the night and a round. The chance is clamped, so a chance of 0
        // reaching this unchecked path opens a round of 1 and 4 would give 3.
        if (!zeroing) {
            m_ledger.openNight(m_table, m_model);
            m_ledger.openRound(std::clamp(m_view.chance, 1, 3));
            // The round plays the cards sold up to its opening, those sold during the last one too.
            freezeValidations(m_db, m_table, *m_engine, {});
        }
        // The night-closed texts are taken only after the commit, so a rolled-back start reports
        // none.
        tx.commit();
        for (const QString& text : m_ledger.takeNightsClosedTexts())
            out.notices << plainNotice(text);
    } catch (const DbError& e) {
        // On failure, neither the engine nor the view has changed yet, so returning here leaves
        // the window as it was.
        out.notices << errorNotice(e.message());
        return out;
    }
    // The engine is set up only after the commit, with the same clamp as the ledger's round.
    m_engine->setOptions(ChanceType(std::clamp(m_view.chance, 1, 3)), m_view.condition == 1);
    // Zeroing in memory matches the table that was just zeroed, so the engine starts clean of
    // scores.
    m_engine->zero();
    progress(prepared, prepared);

    // A zeroing returns to Waiting and clears the standings; a start enters Running and keeps
    // them.
    if (zeroing) {
        setRunning(false);
        zeroStandings();
    } else {
        setRunning(true);
    }
    for (auto* l : m_listeners)
        l->winnerBanner(false);
    m_view.bannerBlinking = false;
    m_view.scoreHeading = QStringLiteral("PONTUAÇÃO DAS CARTELAS");
    m_view.scoreHeadingVisible = true;
    // The counters may be shared with the draw, so zeroing them here also resets what the draw
    // reads.
    m_counters->checkedBalls = 0;
    m_view.calledCount = QStringLiteral("0");
    m_view.scoredCards = QStringLiteral("0");
    m_view.topScore = QStringLiteral("0");
    m_view.board.fill(BoardColour::Grey);
    m_counters->lastBall = 0;
    m_view.calledNumbers.clear();
    // Every start begins a round of its own, also a start from the public display.
    m_figures.resumedRound = 0;
    // With no round id, the next record() inserts a new round record and starts its journal
    // afresh.
    m_roundId = 0;
    m_steps.clear();
    out.done = true;
    out.notices << plainNotice(t("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
    // Focus moves to the number field only when this window types the balls itself.
    if (!linked())
        for (auto* l : m_listeners)
            l->focusNumber();
    changed();
    return out;
}

// The same button starts and zeroes; its caption follows the phase.
QString VerificationView::startCaption() const
{
    return phase == RoundPhase::Running ? QStringLiteral("ZERAR") : QStringLiteral("INICIAR");
}

// Running enables the take-back and locks the options, with their captions turned red; Waiting
// does the reverse. callEnabled is only ever switched on here.
void Verification::setRunning(bool running)
{
    m_view.phase = running ? RoundPhase::Running : RoundPhase::Waiting;
    m_view.takeBackEnabled = running;
    if (running)
        m_view.callEnabled = true;
    m_view.optionsEnabled = !running;
    m_view.optionCaptionsRed = running;
}

// Clears the highest and lowest scores and counts; the view's text is left to the caller.
void Verification::zeroStandings()
{
    m_figures.highestScore = 0;
    m_figures.lowestScore = 0;
    m_figures.highestCount = 0;
    m_figures.lowestCount = 0;
}

// ---- numbers ----

std::optional<int> Verification::parseNumber(const QString& text, Outcome& out, bool clearOnRange)
{
    // The text is trimmed, so " 7 " gives 7, while "7a" fails and the notice quotes the text as
    // typed.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) {
        out.notices << errorNotice(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
        return std::nullopt;
    }
    // "0" and "76" are both refused with a beep. With clearOnRange set, every listener clears its
    // number edit.
    if (n < 1 || n > 75) {
        for (auto* l : m_listeners)
            l->beep();
        out.notices << plainNotice(t(MsgInvalidBall));
        if (clearOnRange)
            for (auto* l : m_listeners)
                l->numberEditCleared();
        return std::nullopt;
    }
    return n;
}

// This is the entry for a typed or drawn ball. It holds the busy and operator checks that
// includeNumber leaves out, so resumeRound can replay through includeNumber directly.
Outcome Verification::callNumber(const QString& number)
{
    if (m_busy || refusesOperator())
        return {};
    return includeNumber(number);
}

Outcome Verification::includeNumber(const QString& number)
{
    Outcome out;
    // An empty field is ignored without a notice.
    if (number.isEmpty())
        return out;
    // Balls are only accepted once a round is running.
    if (m_view.phase == RoundPhase::Waiting) {
        out.notices << boxNotice(Orbalume50, t("Favor, click no botão Iniciar para Começar a Conferência. Não esqueça de Marca "
                                               "as Opções de CONTROLE e de CONDIÇÃO da Conferencia neste Sorteio!"),
                                 MsgIcon::Warning);
        return out;
    }
    if (!optionsChosen(out))
        return out;
    const auto n = parseNumber(number, out, true);
    if (!n)
        return out;
    // The board is indexed by the ball itself, so entry 0 is unused; yellow or lime means already
    // called.
    if (m_view.board[size_t(*n)] != BoardColour::Grey) {
        out.notices << plainNotice(t("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"));
        return out;
    }
    try {
        // These reads can throw, and the refusal then names whether the ball was typed or drawn.
        if (!m_ledger.nightOpen()) {
            out.notices << boxNotice(Orbalume50, record::nightClosedText(m_ledger.night()) + t(MsgNightClosed), MsgIcon::Warning);
            return out;
        }
        // A typed ball is refused on a broken chain as a drawn one is, before anything is written.
        if (const auto broken = m_ledger.chainBreak()) {
            out.notices << boxNotice(Orbalume50, broken->message, MsgIcon::Error);
            return out;
        }
    } catch (const DbError& e) {
        out.notices << ballRefused(e, !m_fromDraw);
        return out;
    }
    // The guard is taken only after every refusal, so a refused ball leaves m_busy as it was.
    StepGuard guard(m_busy);
    // The new list and count are built on copies; the view and the counters change only after
    // record() succeeds.
    QStringList list = m_view.calledNumbers;
    list << digits(*n);
    const int count = m_counters->checkedBalls + 1;
    try {
        record({JournalStep::Include, *n, m_view.quinaChecked, m_figures.fewestPointsOn}, list, count);
    } catch (const DbError& e) {
        // Typed, or drawn by the globe linked to this verification: the operator reads which.
        out.notices << ballRefused(e, !m_fromDraw);
        return out;
    }
    m_counters->checkedBalls = count;
    m_view.calledCount = QString::number(count);
    // The newest ball is yellow and the previous one turns lime, unless the same ball is given
    // again.
    m_view.board[size_t(*n)] = BoardColour::Yellow;
    if (m_counters->lastBall >= 1 && m_counters->lastBall <= 75 && m_counters->lastBall != *n)
        m_view.board[size_t(m_counters->lastBall)] = BoardColour::Lime;
    m_counters->lastBall = *n;
    m_view.calledNumbers = list;
    // Copies the engine's new totals into the figures and the score panel.
    afterRanking();
    for (auto* l : m_listeners)
        l->numberEditCleared();
    out.done = true;
    // Passing true lets a new winner raise the public display's notice.
    winnerCheck(true);
    changed();
    // The quina list's confirmation is a step of its own: this one is done before it opens.
    m_busy = false;
    // Quina card indices from the engine are mapped to card numbers before the listeners see them.
    if (m_view.quinaChecked && m_engine->hasLines()) {
        const std::vector<int> quina = m_engine->quinaCards();
        if (!quina.empty()) {
            QList<int> cardNumbers;
            for (int i : quina)
                cardNumbers << m_engine->card(i);
            for (auto* l : m_listeners)
                l->quinaAlert(cardNumbers);
        }
    }
    return out;
}

// Removes a called ball, recording a take-back step and restoring the board.
Outcome Verification::takeBackNumber(const QString& number, const Ask& ask)
{
    Outcome out;
    if (m_busy || refusesOperator())
        return out;
    if (number.trimmed().isEmpty()) {
        out.notices << plainNotice(t("Favor, informe a Pedra, e em seguida, presione esse Botão de EXCLUIR!"));
        return out;
    }
    // With the draw started, the take-back proceeds without a confirmation; otherwise a No or a
    // missing ask cancels it.
    if (!m_counters->drawStarted) {
        const int answer = ask ? ask(question(Orbalume50, t("Deseja Excluir a pedra informada[ ") + number + t(" ]?"),
                                              MsgIcon::Warning, No))
                               : No;
        if (answer != Yes) {
            out.notices << plainNotice(t("A Exclusão da pedra foi cancelada!"));
            return out;
        }
    }
    // With no ball counted there is nothing to take back, whatever the board shows.
    if (m_counters->checkedBalls <= 0) {
        out.notices << boxNotice(Orbalume5, t("Não foi possível identificar nenhum Bingo em Andamento e nenhum número sorteado. "
                                              "Verifique se realente você iniciou uma Conferência e e tem Pedras que foram "
                                              "Chamadas!"),
                                 MsgIcon::Warning);
        return out;
    }
    // Outside 1..75 there is no board label: refused as a registration refuses it.
    const auto n = parseNumber(number, out, true);
    if (!n)
        return out;
    // A grey square means the ball was not called.
    if (m_view.board[size_t(*n)] == BoardColour::Grey) {
        out.notices << plainNotice(t("Esta pedra não foi chamada ainda, confira realmente as pedras que já foram chamadas!"));
        return out;
    }
    StepGuard guard(m_busy);
    QStringList list = m_view.calledNumbers;
    // The token is padded, so a typed "7" removes "07".
    list.removeOne(digits(*n));
    const int count = m_counters->checkedBalls - 1;
    try {
        record({JournalStep::TakeBack, *n, m_view.quinaChecked, m_figures.fewestPointsOn}, list, count);
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    // The square turns grey only after the take-back is recorded.
    m_view.board[size_t(*n)] = BoardColour::Grey;
    m_counters->checkedBalls = count;
    m_view.calledCount = QString::number(count);
    m_view.calledNumbers = list;
    // The last remaining token becomes yellow and the last ball. For example, taking 33 back from
    // 05-12-33 makes 12 yellow with lastBall 12, and emptying the list sets lastBall to 0.
    if (!list.isEmpty()) {
        const int last = list.last().toInt();
        if (last >= 1 && last <= 75)
            m_view.board[size_t(last)] = BoardColour::Yellow;
        m_counters->lastBall = last;
    } else {
        m_counters->lastBall = 0;
    }
    afterRanking();
    for (auto* l : m_listeners)
        l->numberEditCleared();
    out.done = true;
    // Passing false means a winner still standing after a take-back raises no notice.
    winnerCheck(false);
    changed();
    return out;
}

// Records a quina reset as a step with ball 0, keeping the list and count. record() skips the
// ledger's winners for this kind. It checks m_busy but not refusesOperator.
Outcome Verification::resetQuina()
{
    Outcome out;
    if (m_busy)
        return out;
    StepGuard guard(m_busy);
    try {
        record({JournalStep::ResetQuina, 0, m_view.quinaChecked, m_figures.fewestPointsOn}, m_view.calledNumbers,
               m_counters->checkedBalls);
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    out.done = true;
    changed();
    return out;
}

// Applies one journal step to the engine and writes the round's record, the journal and the ledger
// in one transaction. On any exception it puts the in-memory state back and rethrows.
void Verification::record(JournalStep step, const QStringList& list, int count)
{
    const QDateTime now = services().clock->now();
    // Saved so a failed step leaves the round id and the journal as they were.
    const int oldRoundId = m_roundId;
    const QStringList oldSteps = m_steps;
    bool fresh = false;
    bool stepped = false;
    Transaction tx(m_db);
    try {
        // A new round record is made when there is none, or when the current one was deleted, for
        // example by deleteRound.
        if (m_roundId == 0 || !m_rounds.exists(m_roundId)) {
            // A round's journal starts from the cards as the table holds them.
            if (!m_engine->clean()) {
                writeChangedCards(m_db, m_table, *m_engine);
                m_engine->markClean();
                fresh = true;
            }
            // The bingo record is opened when needed so its TITULO can be stored with the round.
            if (!m_session.bingoRecord->isActive())
                m_session.bingoRecord->open();
            // The round stores the date, the title, the clamped chance's text, and "VALIDADAS" or
            // "TODAS" for the condition.
            m_roundId = m_rounds.insertRound(now.date(), m_session.bingoRecord->text(QStringLiteral("TITULO")),
                                             chanceKindText(ChanceType(std::clamp(m_view.chance, 1, 3))),
                                             m_view.condition == 1 ? QStringLiteral("VALIDADAS") : QStringLiteral("TODAS"));
            m_steps.clear();
            // The marker points to the new round with no steps applied to the table.
            m_rounds.setMarker(m_table, m_roundId, 0);
        }
        // stepped records that the engine changed, so the catch undoes exactly one step.
        applyStep(*m_engine, step);
        stepped = true;
        // The record's entry goes in the same transaction as the step it records.
        if (step.kind == JournalStep::Include)
            m_ledger.ballCalled(step.number, m_fromDraw, std::clamp(m_view.chance, 1, 3));
        else if (step.kind == JournalStep::TakeBack)
            m_ledger.ballTakenBack(step.number);
        // Include and take-back steps refresh the ledger's winners; a quina reset leaves them.
        if (step.kind != JournalStep::ResetQuina)
            m_ledger.winnersShown(winnersNow());
        // The journal grows on a copy; m_steps takes it only after the commit.
        QStringList steps = m_steps;
        steps << step.token();
        // The record keeps the winners that fit in its 200 characters, six digits and a dash each:
        // late in a game of many cards the leaders are thousands.
        QList<int> winners;
        // Leaders are added in the engine's order until the cap sized for the 200-character field
        // is passed.
        if (m_engine->hasWinner())
            for (int i : m_engine->leaders()) {
                if (winners.size() > 200 / 7)
                    break;
                winners << m_engine->card(i);
            }
        // Numbers are joined by dashes, so ["05","12"] becomes "05-12". Steps are joined by
        // spaces, and the time is stored as hh:mm.
        m_rounds.rewriteRound(m_roundId, list.join(QLatin1Char('-')), count, now.toString(QStringLiteral("hh:mm")),
                              steps.join(QLatin1Char(' ')), winnersText(winners));
        tx.commit();
        m_steps = steps;
    } catch (...) {
        // Nothing registers unless the whole step is committed.
        if (stepped)
            m_engine->undoLast();
        // Cards written in the failed transaction were marked clean, so all of them are marked
        // dirty to be written again.
        if (fresh)
            m_engine->markAllDirty();
        m_roundId = oldRoundId;
        m_steps = oldSteps;
        // Callers turn the rethrown DbError into a notice.
        throw;
    }
}

// Lists each leader that holds a full card once, with the lowest chance on which it is full. A
// card full on chances 2 and 3 gives (card, 2).
QList<std::pair<int, int>> Verification::winnersNow() const
{
    QList<std::pair<int, int>> winners;
    if (!m_engine->hasWinner())
        return winners;
    const int full = fullCount(m_model);
    const int chances = int(m_engine->chances());
    for (int i : m_engine->leaders())
        for (int c = 1; c <= chances; ++c)
            if (m_engine->points(i, c) >= full) {
                winners << std::pair{m_engine->card(i), c};
                break;
            }
    return winners;
}

// The lowest score and count are copied only while fewest points is on; otherwise they keep their
// last values.
void Verification::afterRanking()
{
    const ScoringTotals& totals = m_engine->totals();
    m_figures.highestScore = totals.highest;
    m_figures.highestCount = totals.highestCount;
    if (m_figures.fewestPointsOn) {
        m_figures.lowestScore = totals.lowest;
        m_figures.lowestCount = totals.lowestCount;
    }
    m_view.topScore = QString::number(m_figures.highestScore);
    m_view.scoredCards = QString::number(m_figures.highestCount);
}

// Compares the panel's top score text with the model's full count and sets the banner and heading
// accordingly.
void Verification::winnerCheck(bool notice)
{
    if (m_view.topScore.toInt() < fullCount(m_model)) {
        m_view.bannerBlinking = false;
        m_view.scoreHeading = QStringLiteral("PONTUAÇÃO DAS CARTELAS");
        m_view.scoreHeadingVisible = true;
        for (auto* l : m_listeners)
            l->winnerBanner(false);
        return;
    }
    m_view.bannerBlinking = true;
    m_view.scoreHeading = QStringLiteral("JÁ EXISTE GANHADOR...");
    for (auto* l : m_listeners)
        l->winnerBanner(true);
    // The winner notice needs both the caller's permission and displayOpen equal to 1.
    if (notice && m_figures.displayOpen == 1)
        for (auto* l : m_listeners)
            l->winnerNotice();
}

// ---- options ----

Outcome Verification::chooseChance(int chance)
{
    // While a round runs, the options are locked and the choice is ignored.
    Outcome out;
    if (!m_view.optionsEnabled)
        return out;
    m_view.chance = chance;
    for (auto* l : m_listeners)
        l->focusNumber();
    // Double or triple chance unticks and disables the quina, and says why.
    if (chance >= 2 && m_view.quinaChecked) {
        m_view.quinaChecked = false;
        m_view.quinaEnabled = false;
        out.notices << boxNotice(Orbalume5b, t("Não é permitido a Conferência de QUINA em Cartelas com Dupla/Tripla chance, "
                                               "apenas em Modelo Traciional ( Chance Única )"),
                                 MsgIcon::Warning);
    }
    out.done = true;
    changed();
    return out;
}

// Closes the window once both options are marked; it only acts when linked, and an unlinked call
// returns without done set.
Outcome Verification::confirmChance()
{
    Outcome out;
    if (!linked())
        return out;
    if (m_view.condition == 0) {
        out.notices << boxNotice(Orbalume5, t("Favor, marque TAMBÉM a CONDIÇÃO DE CONFERÊNIA..."), MsgIcon::Warning);
        return out;
    }
    out.done = true;
    for (auto* l : m_listeners)
        l->closeRequested();
    return out;
}

Outcome Verification::tryChangeCondition()
{
    Outcome out;
    // This only answers whether the condition may change: any counted ball refuses it.
    // chooseCondition makes the change.
    if (m_counters->checkedBalls > 0) {
        out.notices << boxNotice(Orbalume5b, t("Não é permitido mudar a Condição da Conferêcia quando já existe uma Conferência "
                                               "em Andamento. Se preciso for, pare essa Conferência atual, clicando em ZERAR."),
                                 MsgIcon::Error);
        return out;
    }
    out.done = true;
    return out;
}

// Condition 1 is only-validated; any other value plays all cards.
void Verification::chooseCondition(int condition)
{
    if (!m_view.optionsEnabled)
        return;
    m_view.condition = condition;
    m_figures.validatedOnly = condition == 1 ? 1 : 0;
    changed();
}

// The tick is undone on double or triple chance, or once a ball is counted.
Outcome Verification::chooseQuina(bool ticked)
{
    Outcome out;
    m_view.quinaChecked = ticked;
    if (ticked && (m_view.chance == 2 || m_view.chance == 3)) {
        out.notices << boxNotice(Orbalume5b, t("Não é permitido a Conferência de QUINA em Cartelas com Dupla/Tripla chance, "
                                               "apenas em Modelo Tradicional ( Chance Única ). O Sistema irá Desmarcar a "
                                               "Chegagem."),
                                 MsgIcon::Warning);
        m_view.quinaChecked = false;
    } else if (ticked && m_counters->checkedBalls > 0) {
        // Ticked mid-game, the line counters would miss the numbers already called.
        out.notices << boxNotice(Orbalume5b, t("A QUINA só pode ser marcada antes da primeira pedra!"), MsgIcon::Warning);
        m_view.quinaChecked = false;
    }
    for (auto* l : m_listeners)
        l->focusNumber();
    if (m_view.quinaChecked)
        out.notices << boxNotice(Orbalume5b, t("Use esse Recurso, caso queira Pagar Prêmio para quem fechar primeiro, 5 números "
                                               "nas Posições [ Vertical, Horizontal ou Cruzado]."),
                                 MsgIcon::Information);
    // done is true when the box kept the requested state, so unticking is always done.
    out.done = m_view.quinaChecked == ticked;
    changed();
    return out;
}

// Explains why mixed chances require only-validated cards.
Notice Verification::mixedChancesHelp() const
{
    return boxNotice(Orbalume5b, t("Caso você tenha vendido cartelas misturadas, umas com Dupla ou Tripla Chances, outras só em "
                                   "chance única, será obrigatório Validar as Cartelas antes e fazer a Conferência marcando a "
                                   "opção: Somente Cartelas Validadas.\n\nObs.: Você poderá fazer e vender Cartelas com chances "
                                   "Misturadas e sem Validar...Desde que não seja feito o Acompanhamento computadorizado, quer "
                                   "dizer, sem a Conferência pelo Computador."),
                     MsgIcon::Information);
}

// Explains that the fewest-points setting is changed from the main window.
Notice Verification::fewestPointsSettingHelp() const
{
    return boxNotice(Orbalume5b, t("Por questão de Segurança, a mudança desse Recurso é feita na Tela Principal do Programa. "
                                   "Feche essa Tela, e na Tela Principal vá ao menu MANUTENÇÃO para ativar/Desativar esse "
                                   "Recurso"),
                     MsgIcon::Information);
}

// The most-points tab shows the highest figures on a white panel.
void Verification::showMostPoints()
{
    m_view.tab = 0;
    m_view.topScore = QString::number(m_figures.highestScore);
    m_view.scoredCards = QString::number(m_figures.highestCount);
    m_view.scorePanelWhite = true;
    changed();
}

// The fewest-points tab shows the lowest figures; they are current only while that feature is on.
void Verification::showFewestPoints()
{
    m_view.tab = 1;
    m_view.topScore = QString::number(m_figures.lowestScore);
    m_view.scoredCards = QString::number(m_figures.lowestCount);
    m_view.scorePanelWhite = false;
    changed();
}

// ---- closing ----

bool Verification::mayClose(const Ask& ask)
{
    if (m_busy)
        return false;
    if (linked())
        return true;
    if (m_view.calledCount == QLatin1String("0") && m_view.topScore.toInt() <= 0)
        return true;
    if (!ask)
        return false;
    // One question that says what Yes does: the window closes, the called numbers stay recorded.
    return ask(question(Orbalume5, t(MsgCloseMidRound), MsgIcon::Warning, No)) == Yes;
}

// Writes the dirty cards and moves the marker to the journal's length in one transaction, marking
// clean only after the commit. A DbError reaches the caller.
void Verification::writePending()
{
    // A clean engine has nothing to write, so no transaction is opened.
    if (!m_engine || m_engine->clean())
        return;
    Transaction tx(m_db);
    writeChangedCards(m_db, m_table, *m_engine);
    m_rounds.setMarker(m_table, m_roundId, int(m_steps.size()));
    tx.commit();
    m_engine->markClean();
}

// ---- recorded rounds ----

Outcome Verification::deleteRound(int roundId, const Ask& ask)
{
    // An id of 0 or below names no record.
    Outcome out;
    if (m_busy || roundId <= 0)
        return out;
    // The question defaults to Yes; a missing ask or any other answer does nothing.
    if (!ask || ask(question(Orbalume5, t("Deseja o Registro dessa Rodada?"), MsgIcon::Warning, Yes)) != Yes)
        return out;
    try {
        // Deleting the current round makes the next record() insert a new one.
        m_rounds.remove(roundId);
        out.done = true;
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
    }
    return out;
}

Outcome Verification::deleteAllRounds(const Ask& ask)
{
    Outcome out;
    if (m_busy)
        return out;
    // Also defaults to Yes, and also refuses without an ask.
    if (!ask || ask(question(Orbalume5, t("Deseja Zerar essas Rodadas Registradas?"), MsgIcon::Warning, Yes)) != Yes)
        return out;
    try {
        m_rounds.removeAll();
        out.done = true;
        out.notices << plainNotice(t("Dados zerados com Sucesso!"));
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
    }
    return out;
}

// ---- resume ----

Outcome Verification::resumeRound(const RoundRecord& selected, bool isLast, const Ask& ask,
                                   const std::function<void(bool)>& replaying)
{
    // Resumes a recorded round, either by replaying its numbers or by continuing from the scores
    // the table holds.
    Outcome out;
    if (m_busy)
        return out;
    if (linked()) {
        // Linked, the round is the draw's: its list and this one would part.
        out.notices << boxNotice(Orbalume5, t(MsgLinkedResume), MsgIcon::Warning);
        return out;
    }
    // Only the last record may be resumed.
    if (!isLast) {
        out.notices << boxNotice(Orbalume5, t("Somente o último Registro é permitido a Reativação da Conferência. Se o último não "
                                              "lhe interessa, exclua os que estiverem à frente do registro que você deseja "
                                              "Reativar"),
                                 MsgIcon::Warning);
        return out;
    }
    // The record's chance and condition go into the view before the winner check, so a refused
    // resume still shows them.
    const ChanceType chances = chanceTypeOf(selected.chanceKind);
    m_view.chance = int(chances);
    m_view.condition = selected.condition == QLatin1String("VALIDADAS") ? 1 : 2;
    m_figures.validatedOnly = m_view.condition == 1 ? 1 : 0;
    changed();
    if (!selected.winningCards.trimmed().isEmpty()) {
        out.notices << boxNotice(Orbalume5, t("Selecione somente rodadas que não foi gravado o Ganhador ainda para que seja "
                                              "permitido a Reativação da Conferência!"),
                                 MsgIcon::Warning);
        return out;
    }
    const QList<JournalStep> journal = parseJournal(selected.steps);
    // The quina comes back only when the last step had it, on model 25 with a single chance.
    const bool quina = !journal.isEmpty() && journal.last().quina && m_model == 25 && chances == ChanceType::Single;
    bool holdsPoints = false;
    // Any card with a stored highest score means the table holds this round's scores.
    try {
        // Reading the table through the database writes the pending scores first.
        holdsPoints = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Pontos_Total_Maior>0")
                                      .arg(Table(m_table).quoted()))
                          .toInt()
            > 0;
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    const QStringList numbers = selected.numbers();
    // With no scores stored, the numbers are replayed through includeNumber, so each is recorded
    // again. A refused number adds its notice and the loop goes on.
    if (!holdsPoints) {
        if (!ask || ask(question(Orbalume5, t("Deseja reativar a Conferência dessa Rodada?"), MsgIcon::Information, No)) != Yes)
            return out;
        // The callback brackets the replay, so the caller knows when it begins and ends.
        if (replaying)
            replaying(true);
        m_engine->setOptions(chances, m_view.condition == 1);
        m_view.quinaChecked = quina;
        for (const QString& number : numbers) {
            setRunning(true);
            const Outcome step = includeNumber(number);
            out.notices << step.notices;
        }
        setRunning(true);
        if (replaying)
            replaying(false);
    } else {
        if (!ask
            || ask(question(Orbalume5, t("Foi detectado uma rodada anterior que não foi concluída. Deseja da Continuidade a "
                                         "Conferência dessa Rodada?\n\n\nObs.:Caso queira reiniciar do ZERO, usando as pedras "
                                         "da rodada gravada, basta clicar em INICIAR nova rodada e vir até esse recurso "
                                         "novamente para Reativar"),
                            MsgIcon::Information, No))
                   != Yes)
            return out;
        // With scores in the table, the board is rebuilt from the record without scoring anything
        // again.
        StepGuard guard(m_busy);
        for (const QString& number : numbers) {
            // A number outside 1..75 is kept in the list but not marked on the board.
            const int n = number.toInt();
            if (n >= 1 && n <= 75)
                m_view.board[size_t(n)] = BoardColour::Lime;
            m_view.calledNumbers << number;
        }
        if (!numbers.isEmpty()) {
            const int last = numbers.last().toInt();
            if (last >= 1 && last <= 75)
                m_view.board[size_t(last)] = BoardColour::Yellow;
            m_counters->lastBall = last;
        }
        setRunning(true);
        m_engine->setOptions(chances, m_view.condition == 1);
        m_view.quinaChecked = quina;
        // Ranks the cards from the scores already stored, then copies all four totals, including
        // the lowest.
        m_engine->rankStored();
        const ScoringTotals& totals = m_engine->totals();
        m_figures.highestScore = totals.highest;
        m_figures.highestCount = totals.highestCount;
        m_figures.lowestScore = totals.lowest;
        m_figures.lowestCount = totals.lowestCount;
        m_view.topScore = QString::number(m_figures.highestScore);
        m_view.scoredCards = QString::number(m_figures.highestCount);
        // The called count comes from the record, not from the number of list entries.
        m_counters->checkedBalls = selected.calledCount;
        m_view.calledCount = QString::number(selected.calledCount);
        // The resumed round goes on in its own record, with its journal.
        m_roundId = selected.roundId;
        m_steps.clear();
        for (const JournalStep& s : journal)
            m_steps << s.token();
        // Writes the cards and sets the marker to the journal's length, so no step counts as
        // ahead.
        try {
            Transaction tx(m_db);
            writeChangedCards(m_db, m_table, *m_engine);
            m_rounds.setMarker(m_table, m_roundId, int(m_steps.size()));
            tx.commit();
            m_engine->markClean();
        } catch (const DbError& e) {
            // After a failure every card is written by the next flush.
            m_engine->markAllDirty();
            out.notices << errorNotice(e.message());
        }
    }
    out.notices << boxNotice(Orbalume5, t("Processo concluido com Sucesso!"), MsgIcon::Information);
    m_figures.resumedRound = 1;
    out.done = true;
    // A successful resume asks the window to close.
    out.closeWindow = true;
    changed();
    return out;
}

// Resumes the ledger's open round when the journal scored every one of its balls. With nothing to
// resume, it reports done without a notice.
Outcome Verification::resumeDrawnRound()
{
    Outcome out;
    if (m_busy)
        return out;
    std::optional<RoundRecord> round;
    QList<int> drawn;
    try {
        const auto night = m_ledger.night();
        // No night, a closed night, no open round or no called ball leaves nothing to resume.
        if (!night || night->closed || !night->roundOpen || night->called.isEmpty()) {
            out.done = true;
            return out;
        }
        // The round's balls in the order they came out: by their draw number.
        QList<std::pair<int, int>> byDraw;
        // called maps each ball to its draw number, so sorting by draw number restores the order.
        // For example, {12:2, 5:1} gives [5, 12].
        for (auto it = night->called.cbegin(); it != night->called.cend(); ++it)
            byDraw << std::pair{it.value(), it.key()};
        std::sort(byDraw.begin(), byDraw.end());
        for (const auto& [d, ball] : byDraw)
            drawn << ball;
        // The journal's round is the one the card table follows; it must hold the record's balls
        // one by one, or some ball was never scored.
        if (const auto marker = m_rounds.marker(); marker && marker->roundId > 0 && Table(marker->table) == Table(m_table))
            round = m_rounds.record(marker->roundId);
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
        return out;
    }
    const QList<JournalStep> journal = round ? parseJournal(round->steps) : QList<JournalStep>();
    // The record's balls must equal the drawn ones in order, or some ball was never scored.
    if (!round || journal.isEmpty() || recalledRound(*round).balls != drawn) {
        out.notices << boxNotice(Orbalume50, t(MsgNotScoredRound), MsgIcon::Warning);
        return out;
    }
    StepGuard guard(m_busy);
    const ChanceType chances = chanceTypeOf(round->chanceKind);
    m_view.chance = int(chances);
    m_view.condition = round->condition == QLatin1String("VALIDADAS") ? 1 : 2;
    m_figures.validatedOnly = m_view.condition == 1 ? 1 : 0;
    m_view.quinaChecked = journal.last().quina && m_model == 25 && chances == ChanceType::Single;
    // Scored afresh from the round's start, as the live steps scored it: the cards that play
    // are those frozen when the round opened (see the constructor), whatever the table holds.
    m_engine->setOptions(chances, m_view.condition == 1);
    // The cards are scored again from zero with the whole journal.
    m_engine->zero();
    applySteps(*m_engine, journal);
    // Marking every card dirty makes writePending rewrite them all.
    m_engine->markAllDirty();
    m_view.board.fill(BoardColour::Grey);
    m_view.calledNumbers.clear();
    for (int ball : drawn) {
        m_view.board[size_t(ball)] = BoardColour::Lime;
        m_view.calledNumbers << digits(ball);
    }
    // drawn cannot be empty here, because the called list was checked above.
    m_view.board[size_t(drawn.last())] = BoardColour::Yellow;
    m_counters->lastBall = drawn.last();
    // The counters come from the ledger's balls.
    m_counters->checkedBalls = int(drawn.size());
    m_view.calledCount = QString::number(drawn.size());
    setRunning(true);
    m_roundId = round->roundId;
    m_steps.clear();
    for (const JournalStep& s : journal)
        m_steps << s.token();
    afterRanking();
    try {
        // Writes the rescored cards and sets the marker to the journal's length.
        writePending();
    } catch (const DbError& e) {
        // The journal keeps every step; the next write writes every card.
        m_engine->markAllDirty();
        out.notices << errorNotice(e.message());
    }
    m_figures.resumedRound = 1;
    out.done = true;
    // A winner found on resuming raises the banner but not the public notice.
    winnerCheck(false);
    changed();
    return out;
}

} // namespace orb::draw
