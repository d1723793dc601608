#pragma once
// Recorded rounds (`Conf_Grav`) and the verification's journal.
//
// Every round record carries, besides the fields the rounds window shows, a column of ours
// `PASSOS`: every step of the round (number registered or taken back, quina reset) with the
// quina box and the fewest-points setting in force. A one-row table of ours, `Conf_Passo`,
// names the card table, the round and the step that the card table reflects; it is written
// with the card table in one transaction. A journal longer than that step is ahead of the
// table: `recoverJournal` replays the rest and writes the cards, so a verification cut short
// finds the state after its last registered number.

#include "draw/scoring.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QMetaObject>
#include <memory>
#include <optional>

namespace orb::platform {
class Database;
class DirectStatement;
}

namespace orb::draw {

struct JournalStep {
    enum Kind : std::uint8_t { Include, TakeBack, ResetQuina };
    Kind kind = Include;
    int number = 0;
    bool quina = false;
    bool fewestPointsOn = false;
    QString token() const;
    static std::optional<JournalStep> parse(const QString& token);
    bool operator==(const JournalStep&) const = default;
};
QList<JournalStep> parseJournal(const QString& steps);

// Replays a step on an engine with its own settings.
void applyStep(ScoringEngine& engine, const JournalStep& step);
// Replays a run of steps: the state applyStep one after another leaves, in fewer passes.
void applySteps(ScoringEngine& engine, const QList<JournalStep>& steps);
std::vector<ScoringEngine::Step> engineSteps(const QList<JournalStep>& steps);

struct RoundRecord {
    int roundId = 0;
    QDate recordedDate;
    QString eventName;
    QString calledBalls;
    QString startTime;
    int round = 0;
    int calledCount = 0;
    QString chanceKind;
    QString condition;
    QString winningCards;
    QString steps;
    // The called numbers as the rounds window reads them: two characters at 3k, k < count.
    QStringList numbers() const;
};

// Texts of the record.
QString chanceKindText(ChanceType chances);      // "ÚNICA", "DUPLA", "TRIPLA"
ChanceType chanceTypeOf(const QString& kind);    // "ÚNICA", "DUPLA", anything else triple
// The winners as `CART_GANHA` holds them: six digits each, joined by "-", only whole numbers within 200 characters.
QString winnersText(const QList<int>& cardNumbers);

// A round as it is recalled afterwards (the board's /rodadas and the rounds window): its balls
// in the order they were called, those taken back removed, and its winners.
struct RecalledRound {
    int round = 0;
    QDate data;
    QString time;
    QString chanceKind;
    QList<int> balls;
    QList<int> winners;
};
RecalledRound recalledRound(const RoundRecord& record);
// "Rodada 3 · 14/12/26 20:31 · ÚNICA\nPedras (5): 07 22 03 61 45\nGanhadores: 000017" for each round, newest first.
QString recalledRoundsText(const QList<RecalledRound>& rounds);
constexpr int RecalledRoundsCount = 10;

struct JournalMarker {
    QString table;
    int roundId = 0;
    int step = 0;
};

// The round store owns the statements on `Conf_Grav` and the journal marker `Conf_Passo`.
class RoundStore {
public:
    explicit RoundStore(platform::Database& db);
    ~RoundStore();
    RoundStore(const RoundStore&) = delete;
    RoundStore& operator=(const RoundStore&) = delete;

    // The journal column and the marker table, added to an event made before them.
    void ensureJournal();

    // `GravaInicio_roda`: the round number follows the last round of the day under the same title.
    int nextRoundNumber(const QDate& day, const QString& title);
    int insertRound(const QDate& day, const QString& title, const QString& chanceKind, const QString& condition);
    bool exists(int roundId);
    // `Gravar_roda` and the winners: numbers, count, start time (set while the numbers were empty),
    // journal and winners (null when none).
    void rewriteRound(int roundId, const QString& balls, int count, const QString& time, const QString& steps,
                      const QString& winningCards);

    std::optional<RoundRecord> record(int roundId);
    QList<RoundRecord> all();   // in COD_GRAV order
    QList<RoundRecord> last(int count);   // the newest `count`, newest first
    void remove(int roundId);
    void removeAll();           // "DELETE FROM Conf_Grav"

    std::optional<JournalMarker> marker();
    void setMarker(const QString& tableFile, int roundId, int step);

private:
    platform::DirectStatement& kept(std::unique_ptr<platform::DirectStatement>& slot, const char* text);

    platform::Database& m_db;
    // Asked at every number: prepared once, let go when the database closes.
    std::unique_ptr<platform::DirectStatement> m_exists;
    std::unique_ptr<platform::DirectStatement> m_rewrite;
    QMetaObject::Connection m_closing;
};

// The steps of the marked round that its card table has not taken yet, with the round's options.
struct JournalAhead {
    QString table;
    int roundId = 0;
    int fromStep = 0;   // the steps the table has taken
    ChanceType chances = ChanceType::Single;
    bool validatedOnly = false;
    QList<JournalStep> steps;
};
std::optional<JournalAhead> journalAhead(platform::Database& db);

// Replays a journal ahead of its card table and writes the cards, in one transaction. Returns
// the steps replayed.
int recoverJournal(platform::Database& db);

// At start-up and after an event is connected: a journal ahead of its card table is replayed
// and written when anything first reads that table, unless the verification takes it over
// first; the program does not wait for it.
void recoverJournalWhenRead(platform::Database& db);

} // namespace orb::draw
