#pragma once
// The night's draw record kept in the event's bingo.db, in two tables of ours made when missing:
// `Sorteio_Noite` (one row per night: its seed S, C, R and where its draw stands) and
// `Sorteio_Registro` (the chained entries, one line each, with the line's hash).
//
// Every entry is written inside the caller's transaction, together with the change it
// records, so a kill leaves either both or neither. The ledger holds nothing in memory that the
// database does not confirm: every write of the night's row leaves a new mark in it, and the
// row (and the open round's shown winners) kept from the last read or write is used only while
// the table's newest night still holds that mark; the newest entry is read on every append. So
// any number of ledgers on one database (the verification's, the draw's, the spin's, the
// validation's) agree, a step rolled back leaves another mark than the one kept, and a program
// that starts again after a kill continues the same chain and the same derivation.
//
// A night of version 2 has no night seed: each round's S_r is made in the transaction that opens
// the round (its cards frozen at that moment) and written into the chain when the round ends
// (zeroed or the night closed), so before a round opens nothing anywhere gives its balls. S_r
// stays in the database while its round is open: nothing here returns it before its reveal.

#include "platform/services/notice.h"
#include "record/record.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QMetaObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace orb::platform {
class Database;
class DirectStatement;
}

namespace orb::record {

// Where the newest night stands, as the windows and the board show it.
struct NightInfo {
    int night = 0;             // 0: no night yet
    int version = 1;           // of the night's record: 2 for every night this program opens
    bool closed = false;
    QByteArray commitment;     // C (version 2: the newest round's C_r, empty before it), lowercase hex
    QByteArray cardsHash;      // R, lowercase hex
    int model = 0;
    int round = 0;             // the newest round (0 before the first)
    bool roundOpen = false;    // its rodada is written and it is not zeroed
    int draws = 0;             // d of the newest ball
    int spins = 0;
    QMap<int, int> called;     // the round's balls out of the cage: ball -> d
};

// A break in the open night's chain, as the program's own check finds it.
struct ChainBreak {
    int seq = 0;          // the entry named, by its sequence number
    QByteArray kind;      // its kind ("pedra", "validada", …)
    QString message;      // what the operator is told
};

class Ledger {
public:
    explicit Ledger(platform::Database& db);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    // The two tables, made when missing.
    static void ensureTables(platform::Database& db);

    // ---- reading ----
    std::optional<NightInfo> night() const;   // the newest night
    bool nightOpen() const;                   // a night is open (not closed)
    QByteArray newestHash() const;            // 64 hex digits; empty before the first entry
    int entryCount() const;
    // The cards shown winning in the open round, ascending; none while no round is open. The
    // record alone cannot say it: a take-back writes no entry for a card that stops winning.
    QList<int> shownWinners() const;

    // ---- writing, each inside the caller's transaction ----
    // Opens a night when none is open: R over the prepared cards of `tableFile` (as kept with the
    // card table), and a `validada` entry for every card already validated. The first sale opens
    // it, so that the cards sold before the first ball are written as they are sold and the first
    // ball only opens its round. A night of version 1 left open by an older program, with no
    // round under way, is closed first (its S revealed; `takeOldNightClosed` says so). A night of
    // version 2 whose prepared cards changed before anything was played in it (no round, no spin)
    // is closed and a new one opened with the cards as they are now (`takeNightRenewed` says so).
    // Returns the open night's number.
    int openNight(const QString& tableFile, int model);
    // Opens the next round when none is open: its S_r from the system's generator, C_r, and V_r
    // over the validated cards, frozen from here. Nothing when a round is open or the night is of
    // version 1 (its rounds open with their first ball).
    void openRound(int chances);
    // The night of version 1 that the last `openNight` closed; 0 when none. Read once.
    int takeOldNightClosed();
    // The night that the last `openNight` closed because its prepared cards changed; 0 when none.
    // Read once.
    int takeNightRenewed();
    // What the last `openNight` closed, in the sentences the operator is told (each read once).
    QStringList takeNightsClosedTexts();
    // The electronic ball the rule gives for the next draw of the round under way (version 1:
    // or of the round the next ball starts). 0 when no night or round is open or the cage is empty.
    int nextElectronicBall() const;
    // The cards validated after the open round froze its set: they play from the next round.
    QList<int> validatedAfterRoundOpened() const;
    // A ball called: opens the round first when it is the round's first ball.
    void ballCalled(int ball, bool electronic, int chances);
    void ballTakenBack(int ball);
    // Winners shown after the round's newest ball: (card, chance) each.
    void winnersShown(const QList<std::pair<int, int>>& winners);
    // The round is zeroed and, in version 2, its S_r revealed (nothing is written when no round
    // is open).
    void roundZeroed();
    // Cards validated, with their `Valid_tipo` ("Unc", "Ch2", "Ch3"), while a night is open.
    void cardsValidated(const QList<int>& cardNumbers, const QString& validationKind);
    // Validations removed while a night is open: an `invalidatedEntry` entry for each card.
    void validationsRemoved(const QList<int>& cardNumbers);
    // The lucky-card spin: the card the rule gives among `cards` (ascending), written as `spinEntry`.
    // 0 when `cards` is empty or no night is open.
    int spin(const QList<int>& cards, bool paidOnly);
    // Closes the night: writes S (version 2: the open round's S_r). False when no night is open.
    bool closeNight();

    // ---- the program's own check of the open night's chain ----
    // Each entry's line hashes to the hash kept with it and to what the next entry links to,
    // the sequence numbers run on without a gap, and the newest entry is the one the night's row
    // marks as written last. Nothing when no night is open or the chain holds.
    // The whole open night, from the entry before its commitment: at the event's opening.
    std::optional<ChainBreak> checkNight();
    // Before a round opens: from the newest entry this run has checked (see the source for why).
    std::optional<ChainBreak> checkBeforeRound();
    // The break this run found in the open night, asked before every ball: the whole night is
    // checked first when this run has not checked it yet.
    std::optional<ChainBreak> chainBreak();

    // ---- the file ----
    // The whole record: the entries, then the prepared cards of the newest night's model
    // (empty when there is no night yet).
    // `through` > 0: the entries up to that sequence number only.
    // `withCards` false: the entries only, under "CARTELAS <model> 0", for a reader that needs no card.
    QByteArray exportText(int through = 0, bool withCards = true) const;
    // The newest entry a player's check can judge whole, 0 before any: version 2, once a round
    // has ended, every entry before the open round's `rodada` (all of them between rounds);
    // version 1, the whole record once the night is closed.
    int finishedThrough() const;

private:
    struct Row;
    struct Watch;
    Watch& watch() const;
    std::optional<ChainBreak> walk(int night, int anchorSeq, const QByteArray& anchorHash);
    std::optional<Row> openRow() const;
    void append(const QString& kind, const QString& data);
    void appendAll(const QString& kind, const QStringList& data);
    void appendAll(const QString& kind, const QList<QByteArray>& data);
    // `count` entries of one kind; `data` adds the i-th entry's data to the line it is given.
    void appendEach(const QString& kind, qsizetype count, const std::function<void(qsizetype, QByteArray&)>& data);
    void saveRound(Row& row);
    void revealRound(Row& row);
    void clearShown(Row& row);
    // The statements asked on every ball, prepared once per connection.
    platform::DirectStatement& kept(std::unique_ptr<platform::DirectStatement>& slot, const char* text) const;
    void letGo() const;
    void remember(const Row& row) const;

    platform::Database& m_db;
    // The night's row as this ledger last read or wrote it; trusted only while the table's
    // newest night holds the same number and mark. Dropped when a write of ours fails.
    mutable std::unique_ptr<Row> m_row;
    mutable std::unique_ptr<platform::DirectStatement> m_markQuery;
    mutable std::unique_ptr<platform::DirectStatement> m_saveRound;
    mutable std::unique_ptr<platform::DirectStatement> m_headQuery;
    mutable std::unique_ptr<platform::DirectStatement> m_insert;
    mutable std::unique_ptr<platform::DirectStatement> m_markNewest;
    mutable Watch* m_watch = nullptr;
    mutable QMetaObject::Connection m_closing;
    // The open round's shown winners as of the write that left `m_shownMark` in the night's
    // row: read again from the table whenever the row holds another mark.
    QHash<int, int> m_shown;
    qint64 m_shownMark = 0;
    int m_oldNightClosed = 0;
    int m_nightRenewed = 0;
};

// What the operator is told when the prepared cards changed in a night that had played nothing.
QString nightRenewedText(int closedNight, int newNight);

// R and the count of a card table's prepared cards, kept in a table of ours (`Sorteio_Cartelas`)
// so that opening a night does not read and hash every card again. Triggers on the card table
// drop the kept row whenever a prepared card is added, removed, renumbered or has a number
// changed, by this program or anyone else; a card table made again loses its triggers, and a
// kept row without them is not trusted. So what is returned is always the cards as they are:
// kept when nothing changed, made again (and kept) when something did.
struct KeptCards {
    QByteArray cardsHash;   // R, lowercase hex
    int count = 0;
};
KeptCards keptCards(platform::Database& db, const QString& tableFile);

// What the operator is told when a night of version 1 was closed before the first round of
// version 2.
QString oldNightClosedText(int night);

// The prepared cards of a card table as record lines, in ascending card number; the line given
// to `take` lasts until it returns.
QList<QByteArray> preparedCardLines(platform::Database& db, const QString& tableFile);
void forEachPreparedCardLine(platform::Database& db, const QString& tableFile, const std::function<void(QByteArrayView)>& take);

// The close control: asks first, then writes S. The notices say what happened.
struct CloseOutcome {
    bool done = false;
    QList<platform::Notice> notices;
};
CloseOutcome closeNightAsking(platform::Database& db, const platform::Ask& ask);
// What the close asks, as true of the night in hand: version 1 reveals the night's seed;
// version 2 only the seed of a round still under way (the others were revealed as they ended).
QString closeQuestionText(const NightInfo& night);
// The first words of a refusal once the night is closed: what the close revealed.
QString nightClosedText(const std::optional<NightInfo>& night);
// What "Encerrar Noite" does to the night in hand (a night not yet open will be of version 2).
QString closeNightHint(const std::optional<NightInfo>& night);

// What the windows show of the night: "C: <64 hex>" or a word while no night is open.
QString commitmentCaption(const std::optional<NightInfo>& night);

// What the public display shows of the record, readable from the hall: the first 16 hex
// digits of C and the first 8 of the newest entry's hash (a photo of it is a checkpoint).
// Empty before the first night.
QString displayRecordLine(const std::optional<NightInfo>& night, const QByteArray& newestHash);

// `orbalume --draw-record FILE`: writes the record of the event in `eventFolder`.
struct ExportOutcome {
    int exitCode = 0;
    QString message;
};
ExportOutcome exportRecordFile(const QString& eventFolder, const QString& file);

} // namespace orb::record
