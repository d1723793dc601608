#pragma once
// What the live board on the hall's network shows, without a widget or a socket: the state of
// the round as one versioned message, the prepared cards a player may look up, and the answer
// to a lookup. The board server (boardserver.h) only carries these to the browsers.
//
// The state comes from the verification's own view, heard through its listener, never from a
// second reading of the tables, and holds no buyer's name or other personal data.

#include "draw/rounds.h"
#include "draw/verification.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::board {

// The round as the board page shows it.
struct State {
    qint64 version = 0;        // grows with every change, also across restarts of the program
    qint64 event = 0;          // which event the state belongs to (eventIdentity); a new event
                               // clears the board and a player's card
    bool started = false;      // a round is under way ("ZERAR" on the verification)
    bool paused = false;       // the round as the journal left it, until the operator goes on
    QList<int> called;         // in the order called
    int chances = 1;           // chances in play: 1, 2 or 3
    int model = 20;
    QString winnerText;        // the verification's heading while a winner shows, else empty
    // The night's draw record: its commitment C and the newest entry's hash (64 hex digits
    // each, empty before the night opens), and whether the night is closed (S revealed).
    int night = 0;
    QString commitment;
    QString newestHash;
    bool nightClosed = false;
    QList<int> winners;        // the winning cards' numbers while a winner shows (a few at most)

    // Equal as the page shows them: the version is not compared.
    bool sameAs(const State& o) const
    {
        return event == o.event && started == o.started && paused == o.paused && called == o.called && chances == o.chances
            && model == o.model && winnerText == o.winnerText && winners == o.winners && night == o.night
            && commitment == o.commitment && newestHash == o.newestHash && nightClosed == o.nightClosed;
    }
};

// An event's identity on the board: the same for the same event in every run of the program,
// different for another event, also one made later in the same folder. `key` names the event
// (its database, its card table and when its database was made); the number fits a
// browser's integers.
qint64 eventIdentity(const QString& key);
// The key of the event whose database is `db` and whose cards are in `tableFile`.
QString eventKey(platform::Database& db, const QString& tableFile);

// The round the record and its journal hold, as the board shows it after a restart: paused.
// With no round under way (none begun, or zeroed) the event's empty board; nothing when the
// event never had a verification. `table` is its card table.
struct JournalBoard {
    State state;
    QString table;
};
std::optional<JournalBoard> journalBoard(platform::Database& db);

// What the event's record tells the board, whichever window wrote it: the newest night's
// figures, its newest round as the record holds it, the last rounds of every night and, once
// the newest night is closed, the record itself. Read through the ledger on the event's
// database, so a ball drawn in any window, and a restart, give the same board.
struct RecordBoard {
    bool any = false;          // the event has a night
    int night = 0;
    QString commitment;
    QString newestHash;
    bool closed = false;
    // The newest round of the newest night, unless it was zeroed: its balls in the order called.
    bool roundOpen = false;
    int round = 0;
    int chances = 1;
    QList<int> called;
    QList<int> winners;
    QList<draw::RecalledRound> rounds;   // the last rounds with a ball, newest first
    // Up to the newest finished round (version 1: the closed night); while the newest night has
    // none, the nights before it, all closed.
    std::shared_ptr<const QByteArray> record;
    int recordThrough = 0;                      // the newest entry `record` holds
    int nightBegins = 0;                        // the newest night's `compromisso` entry
};
// Never throws: a record that cannot be read gives an empty board (`any` false).
// `previous`: the board read last, whose record is kept when no round has finished since.
RecordBoard readRecordBoard(platform::Database& db, const RecordBoard* previous = nullptr);
// The same from the record's text, as the ledger exports it.
RecordBoard recordBoardFrom(const QByteArray& recordText);
// The board the record gives while no verification shows a round; `paused` after a restart.
State stateFromRecord(const RecordBoard& record, int model, bool paused);

// The state as the page receives it (JSON, UTF-8).
QByteArray stateMessage(const State& state);

// The last rounds as /rodadas serves them (JSON, UTF-8), newest first: for each its number, date,
// start time, chance, balls in the order called and winners.
QByteArray roundsMessage(const QList<draw::RecalledRound>& rounds);

// The state and its message, made once on the verification's side and shared read-only with
// every connection.
struct Snapshot {
    State state;
    QByteArray message;
    // The record as `/registro` serves it: only once the newest night is closed.
    std::shared_ptr<const QByteArray> record;
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

// The prepared cards of the event's card table, read once when the verification opens: a
// card's grids never change during a game.
class CardIndex {
public:
    struct Card {
        std::array<std::array<std::uint8_t, 25>, 3> numbers{};   // by chance, slot order (down the columns)
    };
    int model = 20;
    int perGrid = 20;     // numbers in a grid
    int perColumn = 4;
    QHash<int, Card> cards;
};
using CardIndexPtr = std::shared_ptr<const CardIndex>;

// Reads the prepared cards (`Codigo_cab` 1) of `tableFile`. Straight on the connection, as the
// single-card check does: the grid columns never wait for the verification's pending scores.
CardIndexPtr readCardIndex(platform::Database& db, const QString& tableFile, int model);

// A player's lookup: the card number as typed, checked before any lookup.
struct CardAnswer {
    bool ok = false;
    QString message;           // why there is no grid to show
    int card = 0;
    struct Grid {
        int chance = 1;
        QList<int> numbers;    // slot order
        QList<bool> marked;    // called
        int missing = 0;
        QString missingText;   // "Faltam N", "Falta 1" or the verification's winning-card words
    };
    QList<Grid> grids;         // the chances in play that the card holds
};

// Every refusal a player can see, as the page shows it.
namespace texts {
inline const char* const EmptyInput = "Digite o número da cartela.";
inline const char* const NotDigits = "Digite somente algarismos (0 a 9), sem letras, espaços ou sinais.";
inline const char* const TooLong = "O número da cartela tem no máximo 6 algarismos.";
inline const char* const NotFound = "Cartela não encontrada neste bingo.";
inline const char* const TooManyLookups = "Muitas consultas seguidas. Aguarde alguns segundos e tente de novo.";
inline const char* const TooManyConnections = "Muitas conexões";
inline const char* const Waiting = "Aguardando o início";
inline const char* const Paused = "Sorteio em pausa";
} // namespace texts

// The words under a grid: what the single-card check says for a winning card, or what is missing.
QString missingText(int missing);
CardAnswer answerCard(const CardIndex* cards, const State& state, const QString& typed);
QByteArray cardMessage(const CardAnswer& answer);

// Hears the verification and turns each change the page would show into a new snapshot with a
// higher version. Lives on the verification's (the windows') thread.
class Feed : public draw::VerificationListener {
public:
    using Publish = std::function<void(SnapshotPtr)>;
    using Cards = std::function<void(CardIndexPtr)>;
    // `now` gives milliseconds since the epoch: versions start above any earlier run's.
    Feed(Publish publish, Cards cards, std::function<qint64()> now);
    ~Feed() override;

    // The verification of an event opens; `cards` are its prepared cards. Reattaching the same
    // event keeps the board as it was.
    void attach(draw::Verification* verification, CardIndexPtr cards, const QString& eventKey);
    // The verification closes: the page keeps the round's last committed state.
    void detach(draw::Verification* verification);
    draw::Verification* attached() const { return m_verification; }
    // After a restart, before any verification opens: the round as the journal left it, paused
    // (shown as such unless its night is closed), with its cards. A verification of the same event that opens with an empty round keeps it
    // so; the first round it starts or resumes takes its place.
    void restore(State state, CardIndexPtr cards, const QString& eventKey);
    bool paused() const { return m_paused; }
    // The record changed (a ball in any window, a close): the night's figures and the record
    // follow it; while no verification is attached, the round on the board is the record's.
    void recordRead(const RecordBoard& record);

    SnapshotPtr current() const { return m_current; }
    CardIndexPtr cards() const { return m_cards; }

    void verificationChanged() override;
    void verificationClosing() override { m_verification = nullptr; }

private:
    void publish(State next, bool recordMayDiffer = false);
    void fromVerification();
    State fromView() const;

    Publish m_publish;
    Cards m_cardsOut;
    std::function<qint64()> m_now;
    draw::Verification* m_verification = nullptr;
    SnapshotPtr m_current;
    RecordBoard m_read;   // the record as last read
    CardIndexPtr m_cards;
    QString m_eventKey;
    qint64 m_event = 0;
    bool m_paused = false;
};

} // namespace orb::board
