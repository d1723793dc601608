#pragma once
// The night's draw record as text, without storage or a widget: the hashes and the commitment,
// the rule that turns the night's seed into each electronic ball and each lucky-card spin, the
// lines of the record file, and the check any player can run on that file. The README states
// the same format and rule in words, with a test vector.
//
// Everything here is a pure function of its arguments, so the program, its verifier and the
// printed or served copies of a record agree byte for byte.

#include "platform/crypto/hash.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace orb::record {

struct ParseResult;

inline constexpr int SeedSize = 32;
inline constexpr char Header[] = "ORBALUME-REGISTRO 1";
inline constexpr char HeaderV2[] = "ORBALUME-REGISTRO 2";
inline constexpr char CommitmentPrefix[] = "orbalume-sorteio-v1";
// Version 2: a seed per round, committed when the round opens and revealed when it ends.
inline constexpr char RoundCommitmentPrefix[] = "orbalume-rodada-v2";
// Longest line a record may hold: a card line of three grids of 25 numbers is far below it.
inline constexpr int MaxLineBytes = 4096;
// Largest record file the checker reads: a million cards and a long night fit.
inline constexpr qint64 MaxFileBytes = qint64(1) << 30;

QByteArray sha256(QByteArrayView bytes);
// Lowercase hexadecimal, as every hash in the record is written.
QByteArray hex(QByteArrayView bytes);
// The same for one digest, into 64 characters at `out`: a run of entries allocates nothing per hash.
void hexInto(const platform::Sha256Digest& digest, char* out);
// `value` in decimal, added to `out`.
void appendDecimal(QByteArray& out, qint64 value);
inline QByteArray zeroHash() { return QByteArray(64, '0'); }

// C = SHA-256("orbalume-sorteio-v1" ‖ S), as 32 bytes.
QByteArray commitment(QByteArrayView seed);
// C_r = SHA-256("orbalume-rodada-v2" ‖ S_r), as 32 bytes.
QByteArray roundCommitment(QByteArrayView seed);
// A set of cards as the record hashes it (a round's V_r, a spin's conjunto): a tree of fixed
// shape over the card numbers 0 to 2^20 − 1, each card a value of two bits (0: not in the set).
// Its 4,096 leaves hold 256 cards each, as 64 bytes (byte k holds the leaf's cards 4k to 4k+3,
// the first in the two high bits); a leaf hashes as SHA-256(0x00 ‖ its 64 bytes), a node as
// SHA-256(0x01 ‖ left ‖ right), and the root, twelve levels up, is the set's hash. The same set
// gives the same root whatever order its cards came in, and a change of one card costs the
// thirteen hashes on its path, so a checker keeps a set's hash as the record changes it instead
// of hashing the whole set at every round and spin.
class CardTree {
public:
    static constexpr int MaxCard = (1 << 20) - 1;
    static constexpr int LeafCards = 256;
    static constexpr int Leaves = (MaxCard + 1) / LeafCards;
    static constexpr int LeafBytes = LeafCards / 4;
    static bool holds(qint64 card) { return card >= 0 && card <= MaxCard; }

    // `value` 0 to 3; a card outside 0..MaxCard is not held and changes nothing.
    void set(qint64 card, int value);
    int value(qint64 card) const;
    // Every card out of the set, in the time the changes since the last clear took.
    void clear();
    // The root: only the paths of the cards changed since the last call are hashed again.
    platform::Sha256Digest root();

private:
    void touch(int leaf);
    void refresh(size_t node);

    std::vector<quint8> m_leaves;               // Leaves × LeafBytes, made at the first set
    std::vector<platform::Sha256Digest> m_nodes;  // 1 the root, 2n and 2n + 1 the children of n
    std::vector<bool> m_stale;
    std::vector<int> m_touched;                 // leaves changed since the last clear
    std::vector<bool> m_wasTouched;
    platform::Sha256 m_hash;
};

// V_r: the tree of the validated set at the round's entry, each card valued by its kind (UNC 1,
// CH2 2, CH3 3).
QByteArray validatedSetHash(const QList<std::pair<int, QByteArray>>& cards);
// A spin's conjunto: the tree of the cards it picked among, each valued 1.
QByteArray cardSetHash(const QList<int>& cards);
// A validation's kind as V values it: 1, 2 or 3; 0 for any other text.
int kindValue(QByteArrayView kind);

// The rule: HMAC-SHA256(key S, tag ‖ a ‖ b ‖ c), a, b and c as 4 bytes big-endian, for
// c = 0, 1, 2, …; the first 8 bytes of the first result below 2^64 − (2^64 mod n), as a
// big-endian number, modulo n. `tag` is "pedra" (a = round, b = draw number) or "sorte"
// (a = round, b = spin number). n ≥ 1.
// One draw x of the rule over n choices: x mod n when x < 2^64 − (2^64 mod n), else nothing
// (the draw falls in the incomplete last span and the rule takes the next c).
std::optional<quint32> reduce(quint64 x, quint32 n);

class Derivation {
public:
    explicit Derivation(QByteArrayView seed);
    quint32 index(QByteArrayView tag, quint32 a, quint32 b, quint32 n) const;
    // The electronic ball of draw d in round r: `called[b]` true for the balls out of the cage.
    // 0 when the cage is empty.
    int ball(quint32 r, quint32 d, const std::array<bool, 76>& called) const;

private:
    QByteArray m_inner;   // the key xor ipad, then xor opad: HMAC's two pads, made once
    QByteArray m_outer;
};

// The time of an entry: local time with its offset, seconds precision, never "Z".
QString timeText(const QDateTime& when);

// One entry line without its LF: seq, time, kind, data, prev joined by tabs.
QByteArray entryLine(int seq, const QString& time, const QString& kind, const QString& data, QByteArrayView prevHex);

// A card line "17:3,18,33|5,20,…": the grids that hold numbers, in slot order (each grid of a
// card holds its model's count of numbers).
QByteArray cardLine(int card, const QList<QList<int>>& grids);
// The same line added to `out`, from `grids` grids of `perGrid` numbers each, one after another.
void appendCardLine(QByteArray& out, int card, const int* numbers, int perGrid, int grids);
// R over card lines, each followed by LF, in the order given.
QByteArray cardsHash(const QList<QByteArray>& lines);

// ---- the file ----

// The parsed record points into the text it was read from instead of copying it: a night of
// 100,000 cards is some 30 MB, and a copy per line and per field made the check take seven times
// the file's size in memory. `RecordFile::bytes` keeps that text alive, so a record may outlive
// the caller's copy; only a text made with QByteArray::fromRawData must outlive it.

// An entry's tab-separated fields, as ranges of its line. The count is the real one, however
// many tabs the line has; only the first five are kept, as no well-made entry has more.
class EntryFields {
public:
    static constexpr int Kept = 5;
    qsizetype size() const { return m_count; }
    // The field without a copy: its bytes stay in the record's text.
    QByteArray operator[](qsizetype i) const
    {
        return QByteArray::fromRawData(m_line + m_start[size_t(i)], m_size[size_t(i)]);
    }
    QByteArray at(qsizetype i) const { return (*this)[i]; }

    // The fields of a line no longer than MaxLineBytes.
    static EntryFields of(QByteArrayView line);

private:
    const char* m_line = nullptr;
    int m_count = 0;
    std::array<quint16, Kept> m_start{};   // a line is at most MaxLineBytes long
    std::array<quint16, Kept> m_size{};
};

struct Entry {
    int line = 0;         // in the file, from 1
    QByteArray text;      // the line without its LF, in the record's text
    EntryFields fields;   // five when well made
};

struct Card {
    int card = 0;
    // The grids that hold numbers, in slot order, each of the model's size.
    int gridCount() const { return m_grids; }
    // The numbers of grid `i` (from 0) into `out`, read again from the line; their count.
    int grid(int i, std::array<quint8, 25>& out) const;
    QByteArray line;      // in the record's text

private:
    friend ParseResult parseRecord(const QByteArray& text, bool indexEntries);
    // The numbers stay in the line: a card of 15 numbers is a line of some 40 bytes, and a copy
    // of its numbers would make the cards take more memory than the file.
    quint8 m_grids = 0;
    quint8 m_perGrid = 0;
};

} // namespace orb::record

// Both hold a QByteArray and plain values: a growing list moves them as bytes.
Q_DECLARE_TYPEINFO(orb::record::Entry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(orb::record::Card, Q_RELOCATABLE_TYPE);

namespace orb::record {

struct RecordFile {
    int version = 1;      // the header's
    QByteArray bytes;     // the text the entries and cards point into
    // Every entry line; left empty when the record is read only to be checked (see parseRecord).
    QList<Entry> entries;
    // The entries' lines in `bytes`: from the line after the header to the CARTELAS line.
    qsizetype entriesFrom = 0;
    qsizetype entriesTo = 0;
    int entryCount = 0;
    int model = 0;
    QList<Card> cards;    // ascending card number
};

struct ParseResult {
    std::optional<RecordFile> record;
    QString error;        // why the text is not a record, in Portuguese
};

// Splits a record's text into its entries and cards; the entries' contents are judged by
// `verifyRecord`, so a wrong entry is named there. Without `indexEntries` the entries are only
// found, not listed: `verifyRecord` reads them from the text as it judges them, so a file of
// millions of short lines takes no memory per line.
ParseResult parseRecord(const QByteArray& text, bool indexEntries = true);

struct Verdict {
    bool ok = false;
    int seq = 0;          // the first entry that fails, by its place in the file (1 = first entry); 0 = none or the file
    QString message;      // the summary when ok, else the failure
    // Every round of the file was checked: false for a night still open (no S) or one whose
    // commitment names a model the file carries no cards of.
    bool complete = false;
};

// The chain's part of the check of one entry at `place` (1 = the record's first entry, the same
// as its sequence number): five fields, the sequence number in place, the time's form, and
// `prev`, the hash of the entry before (64 zeros before the first). Empty when it holds, else
// why not, in Portuguese.
QString linkFault(const Entry& e, int place, const QByteArray& prev);

// The whole check: the chain, C and R, every electronic ball and spin against the rule, no ball
// twice in a round, every winner's card complete at its ball and validated before its round.
Verdict verifyRecord(const RecordFile& record);

// Reads and checks a file, as `orbalume --verify-draw FILE` does. `exitCode`: 0 every round
// checked, 1 an entry fails, 2 no readable record, 3 nothing fails but some rounds could not be
// checked ("não conferível": a night not closed, or of a model the file carries no cards of).
struct FileVerdict {
    int exitCode = 2;
    QString message;
};
FileVerdict verifyFile(const QString& path);

} // namespace orb::record
