#pragma once
// The draw's minutes ("ata do sorteio"): a night of the draw record laid out for the charity's
// board to sign and the authority to keep. Made from the record's text and the event's own
// identification only, so the same record gives the same text every time it is printed.

#include "platform/report/report.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace orb::platform {
class Dataset;
}

namespace orb::record {

// The night as the minutes tell it, read from the record's text.
struct MinutesBall {
    int ball = 0;
    int d = 0;               // the draw number within the night
    QString time;            // as the record holds it (ISO 8601 with the offset)
    bool electronic = true;
};
struct MinutesWinner {
    int card = 0;
    int chance = 1;
    int balls = 0;           // balls called in the round when it won
    QString time;
};
// A lucky-card spin: the card it stopped on and what it picked among. Version 2 adds the set's
// hash and count and the spin's own seed, revealed in its entry.
struct MinutesSpin {
    int g = 0;               // the night's count of spins
    int r = 0;               // the night's newest round at the spin (0 before the first)
    int card = 0;
    bool paidOnly = false;   // `pagas=1`: among the validated cards only
    QString setHash;         // version 2: `conjunto`
    int setCount = -1;       // version 2: `cartelas`; -1 in version 1
    QString seed;            // version 2: the spin's S
    QString time;
    bool afterZeroed = false;   // the round it names was already zeroed
};
struct MinutesRound {
    int r = 0;
    int chances = 1;
    QList<MinutesBall> balls;       // in the order called, taken-back ones included
    QList<MinutesBall> takeBacks;   // the ball taken back, its draw number and the time it went back
    QList<MinutesWinner> winners;
    // Version 2: the round's own commitment and seed (empty until revealed), its frozen cards
    // (V_r and their count), and whether it was zeroed.
    QString commitment, seed, validatedHash;
    int validated = 0;
    bool zeroed = false;
    QList<MinutesSpin> spins;       // the spins that named this round, in order
};
struct MinutesNight {
    int night = 0;
    int version = 1;
    QString commitment;      // C
    QString cardsHash;       // R
    QString seed;            // S, empty while the night is open
    QString committedAt, firstValidatedAt, firstBallAt, closedAt;
    int model = 0;
    int validated = 0;       // distinct cards validated in the night
    int electronicBalls = 0;
    int typedBalls = 0;
    QList<MinutesRound> rounds;
    QList<MinutesSpin> spinsBeforeRounds;   // spins before the night's first round (r=0)
};
struct Minutes {
    MinutesNight night;      // the night the minutes are for
    int entries = 0;         // entries in the whole record
    QString newestHash;      // the hash of the record's newest entry
    bool checked = false;    // nothing in the record fails the program's check (record::verifyRecord)
    bool complete = false;   // ...and every round of it could be checked
    QString checkText;       // its summary, or the first entry that fails and why
};

struct MinutesRead {
    std::optional<Minutes> minutes;
    QString error;           // why the text gives no minutes, in Portuguese
};
// Reads the record's text; `night` 0 takes the newest night.
MinutesRead readMinutes(const QByteArray& recordText, int night = 0);

// What the minutes say about the event and the program besides the record.
struct MinutesHeader {
    QString event;           // the event's title
    QString date;            // as the bingo record holds them
    QString time;
    QString place;
    QString organizer;
    QString version;         // the program's version
    QString executableHash;  // SHA-256 of the running program, lowercase hex
    QString recordAddress;   // the board's /registro address; empty: no QR code
};

// The event's identification as the bingo record (`identification`) holds it, with the program's
// version, its executable's hash and the record's address.
MinutesHeader eventMinutesHeader(platform::Dataset& bingoRecord, const QString& version, const QString& executableHash,
                                 const QString& recordAddress);

// SHA-256 of a file, lowercase hex; empty when it cannot be read.
QString fileSha256(const QString& path);

// The minutes as lines of text, in order: what the report prints and what a test reads back.
struct MinutesLine {
    enum Style : std::uint8_t { Title, Heading, Text, Mono, Notice };
    Style style = Text;
    QString text;
};
QList<MinutesLine> minutesLines(const Minutes& minutes, const MinutesHeader& header);

// The minutes as a report: the lines, then the QR code of the record's address and the lines
// for the operator's and two witnesses' signatures.
report::Report minutesReport(const Minutes& minutes, const MinutesHeader& header);

} // namespace orb::record
