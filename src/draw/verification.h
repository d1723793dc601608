#pragma once
// The verification owns the scoring of a round: the options it scores under, the numbers
// called, the standings, the recorded rounds and their journal, and what its window shows. It
// has no widget: the window binds its controls to `view()` and calls these operations; the
// draw window, the public display and the round resume reach the one running verification
// through the `RunningRound` they were handed and hear what it writes into them through a
// listener.
//
// A step (start, zero, a number registered or taken back, a resume) runs to its end before
// anything else: nothing here processes window messages, and a call that arrives during a
// step is refused.

#include "draw/cardstore.h"
#include "draw/rounds.h"
#include "draw/runninground.h"
#include "draw/scoring.h"
#include "platform/services/notice.h"
#include "record/ledger.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace orb::platform {
class Database;
}
namespace orb::app {
class Session;
}

namespace orb::draw {

// Board colours: not called, called, the last called.
enum class BoardColour : std::uint8_t { Grey, Lime, Yellow };

// What the verification writes into the other windows of the draw (the draw window, the
// public display, the quina list). Each window registers one while it lives.
class VerificationListener {
public:
    virtual ~VerificationListener() = default;
    virtual void verificationChanged() {}            // anything the windows show
    virtual void progressChanged(int /*value*/, int /*maximum*/) {}
    virtual void numberEditCleared() {}             // the number field (and the display's) emptied
    virtual void winnerBanner(bool /*blinking*/) {} // the winner banner blinks, here and on the draw window
    virtual void quinaAlert(const QList<int>& /*cartelas*/) {}
    virtual void winnerNotice() {}                  // the display's winner notice
    virtual void beep() {}
    virtual void focusNumber() {}                   // the number field gets the focus
    virtual void closeRequested() {}                // linked: back to the draw window
    virtual void verificationClosing() {}           // the verification goes: forget it
};

// Whether a round is under way: the start button starts one, or zeroes the one running.
enum class RoundPhase : std::uint8_t { Waiting, Running };

// What the verification window shows.
struct VerificationView {
    RoundPhase phase = RoundPhase::Waiting;
    // The start button's caption for the phase: "INICIAR" while waiting, "ZERAR" while running.
    QString startCaption() const;
    bool takeBackEnabled = false;                        // "Excluir Pedra"
    bool callEnabled = true;                             // "INCLUIR"
    int chance = 0;            // 0 none, 1 single, 2 single/double, 3 single/double/triple
    int condition = 0;         // 0 none, 1 only validated cards, 2 every card
    bool optionsEnabled = true;
    bool optionCaptionsRed = false;  // the chosen options' captions
    bool quinaVisible = false; // the "Conferir Quina" box and its frame
    bool quinaEnabled = true;
    bool quinaChecked = false;
    QString scoreHeading = QStringLiteral("PONTUAÇÃO DAS CARTELAS");   // or the winner banner
    bool scoreHeadingVisible = true;
    bool bannerBlinking = false;                                        // the heading blinks
    QString topScore = QStringLiteral("00");                            // "Nº DE PONTOS:"
    QString scoredCards = QStringLiteral("0");                          // "Nº de Cartelas com essa Pontuação:"
    QString calledCount = QStringLiteral("0");                          // "Nº de Pedras Já Chamadas"
    QString progressCaption = QStringLiteral("Progresso da Conferência"); // beside the progress bar
    QString modelText = QStringLiteral("00 x 00");                      // after "Modelo de Bingo ["
    QString preparedCount = QStringLiteral("0");                        // "Preparadas:"
    QString validatedCount = QStringLiteral("0");                       // "Validadas:"
    int tab = 0;               // 0 "MAIS PONTOS", 1 "MENOS PONTOS"
    bool scorePanelWhite = true;         // the points panel white (else the fewest-points green)
    bool fewestPointsCovered = false;    // the fewest-points list covered and disabled
    std::array<BoardColour, 76> board{}; // index 1..75
    QStringList calledNumbers;           // the numbers registered, two digits each, in order
};

// The figures of the running round. Only the verification writes them; the windows, the public
// display and the results read them through `figures()`.
struct VerificationFigures {
    int highestScore = 0;        // the most points a card holds (`MaiorPontuacao`)
    int highestCount = 0;        // the cards holding them (`QtdMaiorPontos`)
    int lowestScore = 0;         // the fewest points, while that list is on (`MenorPontuacao`)
    int lowestCount = 0;         // the cards holding them (`QtdMenorPontos`)
    int validatedOnly = 0;       // 1: only validated cards compete (`SomenteValidadas`)
    int displayOpen = 0;         // 1: the public display is open (`TelaCheiaAberta`)
    int resumedRound = 0;        // 1: the round was resumed from the recorded rounds (`RodadaRetomada`)
    bool fewestPointsOn = false; // the fewest-points list is on (`MenosPontosAtivo`)
};

struct Outcome {
    bool done = false;                 // the step happened
    QList<platform::Notice> notices;   // to show after it, in order
    bool closeWindow = false;          // the rounds window closes itself (a resume)
};

// The one verification of the event: it owns the options, the called numbers, the figures,
// the scoring engine over the prepared cards and the recorded rounds with their journal.
class Verification {
public:
    // Reads the prepared cards of the active card table; a journal ahead of it is replayed first.
    // Given a round, it counts the round's balls; given one nobody scores yet, it becomes that
    // round's verification while it lives.
    Verification(app::Session& session, platform::Database& db, RunningRound* round = nullptr,
                 const LoadProgress& progress = {});
    // Writes the pending scores.
    ~Verification();
    Verification(const Verification&) = delete;
    Verification& operator=(const Verification&) = delete;

    const VerificationView& view() const { return m_view; }
    const ScoringEngine& engine() const { return *m_engine; }
    app::Session& session() { return m_session; }
    platform::Database& database() { return m_db; }
    QString tableFile() const { return m_table; }

    void addListener(VerificationListener* l);
    void removeListener(VerificationListener* l);

    // The draw window while it is open: it answers with the control type it shows.
    void setDrawLink(std::function<QString()> controlType) { m_drawControlType = std::move(controlType); }
    bool linked() const { return bool(m_drawControlType); }
    // While linked, numbers, starts and zeroings come from the draw only: the operator's own
    // buttons would leave the draw's list and the board apart. The draw makes its calls inside
    // `fromDraw`.
    template <typename F> auto fromDraw(F&& f)
    {
        const bool previous = m_fromDraw;
        m_fromDraw = true;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{m_fromDraw, previous};
        return f();
    }
    bool refusesOperator() const { return linked() && !m_fromDraw; }

    // ---- the figures ----
    const VerificationFigures& figures() const { return m_figures; }
    // The public display opens and closes: a winner is then announced on it too.
    void setDisplayOpen(bool open) { m_figures.displayOpen = open ? 1 : 0; }
    // Marks the round as resumed (or not); the next start clears it.
    void setResumedRound(bool resumed) { m_figures.resumedRound = resumed ? 1 : 0; }
    int roundId() const { return m_roundId; }   // the round being recorded, 0 before its first number
    bool busy() const { return m_busy; }

    // ---- showing ----
    // The window is made: reads the prepared and validated counts.
    void readCardCounts();
    // The window shows: the model, the quina box (offered on 75x25 once the quina list exists),
    // the first tab, the fewest-points list on or off from `MENOSPONTOS` in the settings.
    void prepareShow(bool quinaOffered);

    // ---- the round ----
    // The start/zero button ("INICIAR"/"ZERAR"): the checks on the cards and options, then
    // `startOrZeroUnchecked`.
    Outcome startOrZero(const platform::Ask& ask);
    // Starts a round, or zeroes the running one, after the operator confirms; the draw and the
    // public display call it without the button's checks.
    Outcome startOrZeroUnchecked(const platform::Ask& ask);
    // Registers a called number ("INCLUIR").
    Outcome callNumber(const QString& number);
    // Takes a registered number back after asking ("Excluir Pedra").
    Outcome takeBackNumber(const QString& number, const platform::Ask& ask);
    // The quina list's "Prosseguir Sorteio": the listed cards' TQ becomes 0.
    Outcome resetQuina();

    // ---- options ----
    Outcome chooseChance(int chance);            // a chance option clicked
    // The chance is chosen (mouse released on it): linked, closes back to the draw once the
    // condition is chosen too.
    Outcome confirmChance();
    // Before the condition changes: refused while numbers are registered.
    Outcome tryChangeCondition();
    void chooseCondition(int condition);         // a condition option clicked
    Outcome chooseQuina(bool ticked);            // "Conferir Quina" ticked or unticked
    platform::Notice mixedChancesHelp() const;   // "Leia..."
    // Why the fewest-points list is switched on the main window only (the button on the
    // covered list).
    platform::Notice fewestPointsSettingHelp() const;
    void showMostPoints();                       // the "MAIS PONTOS" tab shows
    void showFewestPoints();                     // the "MENOS PONTOS" tab shows

    // ---- closing ----
    // True when the window may close.
    bool mayClose(const platform::Ask& ask);
    // Writes the cards whose scores changed, with the journal marker, in one transaction.
    void writePending();

    // ---- the night's draw record ----
    const record::Ledger& ledger() const { return m_ledger; }
    // The record changed outside a step of this verification (the night closed): the windows
    // and the board show it again.
    void recordChanged() { changed(); }

    // ---- recorded rounds (the rounds window) ----
    RoundStore& rounds() { return m_rounds; }
    // Deletes one round after asking.
    Outcome deleteRound(int roundId, const platform::Ask& ask);
    // Deletes every round after asking.
    Outcome deleteAllRounds(const platform::Ask& ask);
    // Resumes the selected round, which must be the last one.
    // `replaying` hears when a replay begins and ends (the rounds window turns translucent).
    Outcome resumeRound(const RoundRecord& selected, bool isLast, const platform::Ask& ask,
                        const std::function<void(bool)>& replaying = {});
    // The draw links while the round the record holds is under way (the program started again
    // in the middle of it): that round is taken up as its journal recorded it, under its own
    // options, scored afresh from its start with every ball already drawn, its winners shown.
    // Refused, with what to do, when the round's balls were not all scored by the verification.
    // Done with nothing to take up when no round with a ball is under way.
    Outcome resumeDrawnRound();

private:
    Outcome includeNumber(const QString& number);
    void zeroStandings();
    bool optionsChosen(Outcome& out) const;
    void record(JournalStep step, const QStringList& list, int count);
    void afterRanking();
    void winnerCheck(bool notice);
    QList<std::pair<int, int>> winnersNow() const;
    void setRunning(bool running);
    void changed();
    void progress(int value, int maximum);
    std::optional<int> parseNumber(const QString& text, Outcome& out, bool clearOnRange);
    QString digits(int n) const;

    app::Session& m_session;
    platform::Database& m_db;
    QString m_table;
    int m_model = 20;
    std::unique_ptr<ScoringEngine> m_engine;
    RoundStore m_rounds;
    record::Ledger m_ledger;
    VerificationView m_view;
    VerificationFigures m_figures;
    QList<VerificationListener*> m_listeners;
    std::function<QString()> m_drawControlType;
    int m_roundId = 0;
    QStringList m_steps;
    bool m_busy = false;
    bool m_fromDraw = false;
    RunningRound* m_round = nullptr;   // the round this verification scores, while it holds its place
    DrawCounters m_ownCounters;         // the counts when made without a round
    DrawCounters* m_counters;           // the round's counts, or its own
};

} // namespace orb::draw
