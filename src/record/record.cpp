#include "record/record.h"
#include "cards/cardmodel.h"
#include "platform/crypto/hash.h"
#include "platform/text/utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orb::record {

using platform::t;

namespace {

void putBigEndian(char* out, quint32 v)
{
    out[0] = char(v >> 24);
    out[1] = char(v >> 16);
    out[2] = char(v >> 8);
    out[3] = char(v);
}

bool isHex64(QByteArrayView v)
{
    if (v.size() != 64)
        return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A decimal number as the record writes it: digits, no leading zero, below 2^31.
std::optional<int> decimal(QByteArrayView v)
{
    if (v.isEmpty() || v.size() > 9 || (v.size() > 1 && v[0] == '0'))
        return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "key=value key=value": the keys in the order given, nothing more. The values point into
// `data`, which must outlive them.
using Values = std::array<QByteArray, 7>;
std::optional<Values> dataValues(const QByteArray& data, std::initializer_list<const char*> keys)
{
    Values values;
    const QByteArrayView all(data);
    qsizetype at = 0;
    size_t i = 0;
    for (const char* key : keys) {
        const QByteArrayView k(key);
        const QByteArrayView rest = all.sliced(at);
        if (!rest.startsWith(k) || rest.size() == k.size() || rest[k.size()] != '=')
            return std::nullopt;
        const qsizetype from = at + k.size() + 1;
        const qsizetype space = all.indexOf(' ', from);
        const bool last = i + 1 == keys.size();
        // The last value runs to the end; any other ends at one space.
        if (last != (space < 0))
            return std::nullopt;
        const qsizetype end = last ? all.size() : space;
        values[i++] = QByteArray::fromRawData(all.data() + from, end - from);
        at = end + 1;
    }
    return values;
}

// Checked in place: a decoded copy of the whole file would cost twice its size. Eight bytes at
// a time while they are ASCII; a line with any other byte goes whole, with its LF, to Qt's own
// check, which judges it as the decoder judges the file (an LF ends any sequence either way).
bool validUtf8(QByteArrayView text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if ((*p & 0x80) == 0) {
            ++p;
            continue;
        }
        const char* from = p;
        while (from > begin && from[-1] != '\n')
            --from;
        const void* lf = std::memchr(p, '\n', size_t(end - p));
        const char* to = lf ? static_cast<const char*>(lf) + 1 : end;
        if (!QByteArrayView(from, to - from).isValidUtf8())
            return false;
        p = to;
    }
    return true;
}

bool validTime(QByteArrayView v)
{
    // 2026-12-14T20:31:05-03:00
    static const char shape[] = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (v.size() != 25)
        return false;
    for (int i = 0; i < 25; ++i) {
        const char s = shape[i];
        const char c = v[i];
        if (s == 'd' ? (c < '0' || c > '9') : s == '+' ? (c != '+' && c != '-') : c != s)
            return false;
    }
    // Parsing a date costs more than the rest of an entry's check. A time every calendar holds
    // (a day up to 28, a plain hour, an offset under 14 hours) is valid without asking; any
    // other goes to the parser, which has the last word.
    const auto two = [&](int at) { return (v[at] - '0') * 10 + (v[at + 1] - '0'); };
    const int year = two(0) * 100 + two(2);
    if (year >= 1000 && two(5) >= 1 && two(5) <= 12 && two(8) >= 1 && two(8) <= 28 && two(11) <= 23 && two(14) <= 59
        && two(17) <= 59 && two(20) <= 13 && two(23) <= 59)
        return true;
    return QDateTime::fromString(QString::fromLatin1(v.toByteArray()), Qt::ISODate).isValid();
}

} // namespace

QByteArray sha256(QByteArrayView bytes) { return platform::sha256(bytes); }

QByteArray hex(QByteArrayView bytes) { return bytes.toByteArray().toHex(); }

QByteArray commitment(QByteArrayView seed)
{
    platform::Sha256 h;
    h.add(QByteArrayView(CommitmentPrefix, qsizetype(sizeof CommitmentPrefix - 1)));
    h.add(seed);
    return h.result();
}

QByteArray roundCommitment(QByteArrayView seed)
{
    platform::Sha256 h;
    h.add(QByteArrayView(RoundCommitmentPrefix, qsizetype(sizeof RoundCommitmentPrefix - 1)));
    h.add(seed);
    return h.result();
}

namespace {

// The hash of an empty subtree at each level, 0 a leaf: a set of few cards hashes only the
// paths to them.
constexpr int TreeLevels = 12;
static_assert((1 << TreeLevels) == CardTree::Leaves);

const std::array<platform::Sha256Digest, TreeLevels + 1>& emptyTree()
{
    static const auto levels = [] {
        std::array<platform::Sha256Digest, TreeLevels + 1> out;
        platform::Sha256 h;
        const std::array<quint8, 1 + CardTree::LeafBytes> leaf{};
        h.add(leaf.data(), leaf.size());
        out[0] = h.digest();
        for (int l = 1; l <= TreeLevels; ++l) {
            h.reset();
            h.add("\x01", 1);
            h.add(out[size_t(l - 1)].data(), 32);
            h.add(out[size_t(l - 1)].data(), 32);
            out[size_t(l)] = h.digest();
        }
        return out;
    }();
    return levels;
}

} // namespace

void CardTree::set(qint64 card, int value)
{
    if (!holds(card))
        return;
    if (m_leaves.empty()) {
        if (value == 0)
            return;
        // Made once, at the first card: every node starts as the empty subtree of its level.
        m_leaves.assign(size_t(Leaves) * LeafBytes, 0);
        m_nodes.resize(size_t(Leaves) * 2);
        for (size_t n = 1, level = TreeLevels; n < m_nodes.size(); n *= 2, --level)
            std::fill(m_nodes.begin() + qsizetype(n), m_nodes.begin() + qsizetype(2 * n), emptyTree()[level]);
        m_stale.assign(m_nodes.size(), false);
        m_wasTouched.assign(size_t(Leaves), false);
    }
    const int within = int(card % LeafCards);
    quint8& byte = m_leaves[size_t(card / LeafCards) * LeafBytes + size_t(within / 4)];
    const int shift = 6 - 2 * (within % 4);
    const quint8 now = quint8((byte & ~(3 << shift)) | ((value & 3) << shift));
    if (now == byte)
        return;
    byte = now;
    touch(int(card / LeafCards));
}

int CardTree::value(qint64 card) const
{
    if (!holds(card) || m_leaves.empty())
        return 0;
    const int within = int(card % LeafCards);
    return (m_leaves[size_t(card / LeafCards) * LeafBytes + size_t(within / 4)] >> (6 - 2 * (within % 4))) & 3;
}

void CardTree::touch(int leaf)
{
    if (!m_wasTouched[size_t(leaf)]) {
        m_wasTouched[size_t(leaf)] = true;
        m_touched.push_back(leaf);
    }
    for (size_t n = size_t(Leaves + leaf); n > 0 && !m_stale[n]; n /= 2)
        m_stale[n] = true;
}

void CardTree::clear()
{
    for (int leaf : m_touched) {
        m_wasTouched[size_t(leaf)] = false;
        quint8* bytes = m_leaves.data() + size_t(leaf) * LeafBytes;
        if (std::any_of(bytes, bytes + LeafBytes, [](quint8 b) { return b != 0; })) {
            std::fill(bytes, bytes + LeafBytes, 0);
            for (size_t n = size_t(Leaves + leaf); n > 0 && !m_stale[n]; n /= 2)
                m_stale[n] = true;
        }
    }
    m_touched.clear();
}

void CardTree::refresh(size_t node)
{
    if (!m_stale[node])
        return;
    m_stale[node] = false;
    if (node >= size_t(Leaves)) {
        m_hash.reset();
        m_hash.add("\x00", 1);
        m_hash.add(m_leaves.data() + (node - size_t(Leaves)) * LeafBytes, LeafBytes);
    } else {
        // The children first: they use the same hash.
        refresh(2 * node);
        refresh(2 * node + 1);
        m_hash.reset();
        m_hash.add("\x01", 1);
        m_hash.add(m_nodes[2 * node].data(), 32);
        m_hash.add(m_nodes[2 * node + 1].data(), 32);
    }
    m_nodes[node] = m_hash.digest();
}

platform::Sha256Digest CardTree::root()
{
    if (m_leaves.empty())
        return emptyTree()[TreeLevels];
    refresh(1);
    return m_nodes[1];
}

int kindValue(QByteArrayView kind) { return kind == "UNC" ? 1 : kind == "CH2" ? 2 : kind == "CH3" ? 3 : 0; }

namespace {
QByteArray digestBytes(const platform::Sha256Digest& d) { return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size())); }
} // namespace

QByteArray validatedSetHash(const QList<std::pair<int, QByteArray>>& cards)
{
    CardTree tree;
    for (const auto& [card, kind] : cards)
        tree.set(card, kindValue(kind));
    return digestBytes(tree.root());
}

QByteArray cardSetHash(const QList<int>& cards)
{
    CardTree tree;
    for (int card : cards)
        tree.set(card, 1);
    return digestBytes(tree.root());
}

std::optional<quint32> reduce(quint64 x, quint32 n)
{
    if (n == 0)
        return std::nullopt;
    // 2^64 mod n in 64-bit arithmetic; the accepted draws are those below 2^64 − cut.
    const quint64 cut = (quint64(0) - n) % n;
    if (cut != 0 && x >= quint64(0) - cut)
        return std::nullopt;
    return quint32(x % n);
}

Derivation::Derivation(QByteArrayView seed)
{
    QByteArray key = seed.size() > 64 ? sha256(seed) : seed.toByteArray();
    key = key.leftJustified(64, '\0');
    m_inner = key;
    m_outer = key;
    for (int i = 0; i < 64; ++i) {
        m_inner[i] = char(m_inner[i] ^ 0x36);
        m_outer[i] = char(m_outer[i] ^ 0x5c);
    }
}

quint32 Derivation::index(QByteArrayView tag, quint32 a, quint32 b, quint32 n) const
{
    if (n <= 1)
        return 0;
    QByteArray message = tag.toByteArray();
    const qsizetype at = message.size();
    message.resize(at + 12);
    putBigEndian(message.data() + at, a);
    putBigEndian(message.data() + at + 4, b);
    platform::Sha256 inner;
    platform::Sha256 outer;
    for (quint32 c = 0;; ++c) {
        putBigEndian(message.data() + at + 8, c);
        inner.reset();
        inner.add(m_inner);
        inner.add(message);
        const platform::Sha256Digest innerDigest = inner.digest();
        outer.reset();
        outer.add(m_outer);
        outer.add(innerDigest.data(), innerDigest.size());
        const platform::Sha256Digest h = outer.digest();
        quint64 x = 0;
        for (int i = 0; i < 8; ++i)
            x = (x << 8) | quint8(h[i]);
        if (const auto i = reduce(x, n))
            return *i;
    }
}

int Derivation::ball(quint32 r, quint32 d, const std::array<bool, 76>& called) const
{
    int left[75];
    int n = 0;
    for (int b = 1; b <= 75; ++b)
        if (!called[size_t(b)])
            left[n++] = b;
    if (n == 0)
        return 0;
    return left[index("pedra", r, d, quint32(n))];
}

QString timeText(const QDateTime& when)
{
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray entryLine(int seq, const QString& time, const QString& kind, const QString& data, QByteArrayView prevHex)
{
    QByteArray line = QByteArray::number(seq);
    line += '\t';
    line += time.toUtf8();
    line += '\t';
    line += kind.toUtf8();
    line += '\t';
    line += data.toUtf8();
    line += '\t';
    line += prevHex;
    return line;
}

void hexInto(const platform::Sha256Digest& digest, char* out)
{
    static const char digits[] = "0123456789abcdef";
    for (std::size_t k = 0; k < digest.size(); ++k) {
        out[2 * k] = digits[digest[k] >> 4];
        out[2 * k + 1] = digits[digest[k] & 15];
    }
}

void appendDecimal(QByteArray& out, qint64 value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

void appendCardLine(QByteArray& out, int card, const int* numbers, int perGrid, int grids)
{
    appendDecimal(out, card);
    out += ':';
    for (int g = 0; g < grids; ++g) {
        if (g > 0)
            out += '|';
        for (int i = 0; i < perGrid; ++i) {
            if (i > 0)
                out += ',';
            appendDecimal(out, numbers[g * perGrid + i]);
        }
    }
}

QByteArray cardLine(int card, const QList<QList<int>>& grids)
{
    std::vector<int> numbers;
    for (const QList<int>& g : grids)
        numbers.insert(numbers.end(), g.cbegin(), g.cend());
    QByteArray line;
    appendCardLine(line, card, numbers.data(), grids.isEmpty() ? 0 : int(grids.first().size()), int(grids.size()));
    return line;
}

QByteArray cardsHash(const QList<QByteArray>& lines)
{
    platform::Sha256 h;
    for (const QByteArray& l : lines) {
        h.add(l);
        h.add("\n", 1);
    }
    return h.result();
}

// ---- reading a file ----

int Card::grid(int i, std::array<quint8, 25>& out) const
{
    // The line was judged when it was read: "17:3,18,…|5,20,…", every number one or two digits.
    qsizetype at = line.indexOf(':') + 1;
    for (int g = 0; g < i; ++g)
        at = line.indexOf('|', at) + 1;
    int n = 0;
    while (n < m_perGrid && at < line.size()) {
        int b = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9')
            b = b * 10 + (line[at++] - '0');
        out[size_t(n++)] = quint8(b);
        ++at;   // the ',' (or the '|' after the grid's last number)
    }
    return n;
}

EntryFields EntryFields::of(QByteArrayView line)
{
    EntryFields f;
    f.m_line = line.data();
    qsizetype from = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', from);
        const qsizetype end = tab < 0 ? line.size() : tab;
        if (f.m_count < Kept) {
            f.m_start[size_t(f.m_count)] = quint16(from);
            f.m_size[size_t(f.m_count)] = quint16(end - from);
        }
        ++f.m_count;
        if (tab < 0)
            return f;
        from = tab + 1;
    }
}

ParseResult parseRecord(const QByteArray& text, bool indexEntries)
{
    ParseResult out;
    const bool second = text.startsWith(QByteArray(HeaderV2) + '\n') || text.startsWith(QByteArray(HeaderV2) + "\r\n");
    const QByteArray header = QByteArray(second ? HeaderV2 : Header) + '\n';
    if (text.startsWith(QByteArray(second ? HeaderV2 : Header) + "\r\n")) {
        out.error = t("as linhas terminam com CR LF: o registro usa só LF");
        return out;
    }
    if (!text.startsWith(header)) {
        out.error = t("o arquivo não é um registro do sorteio (a primeira linha deve ser \"%1\" ou \"%2\")")
                        .arg(QLatin1String(HeaderV2), QLatin1String(Header));
        return out;
    }
    if (!text.endsWith('\n')) {
        out.error = t("o arquivo está truncado: a última linha não termina");
        return out;
    }
    if (!validUtf8(text)) {
        out.error = t("o arquivo não está em UTF-8");
        return out;
    }
    RecordFile record;
    record.version = second ? 2 : 1;
    record.bytes = text;
    const char* const base = record.bytes.constData();
    const qsizetype total = record.bytes.size();
    qsizetype at = header.size();
    int lineNo = 1;
    bool inCards = false;
    int cardCount = -1;
    const cards::CardModel* model = nullptr;
    int lastCard = 0;
    // An entry's line holds its 64-digit hash and its time, so no well-made file has more entries
    // than this; the room is only address space until an entry lands in it.
    if (indexEntries)
        record.entries.reserve(total / 96 + 16);
    record.entriesFrom = at;
    while (at < total) {
        const char* const start = base + at;
        const char* const stop = static_cast<const char*>(std::memchr(start, '\n', size_t(total - at)));
        const QByteArrayView line(start, stop - start);
        at += line.size() + 1;
        ++lineNo;
        if (line.size() > MaxLineBytes) {
            out.error = t("a linha %1 é longa demais (%2 bytes; o máximo é %3)").arg(lineNo).arg(line.size()).arg(MaxLineBytes);
            return out;
        }
        if (line.contains('\r')) {
            out.error = t("a linha %1 tem CR: o registro usa só LF").arg(lineNo);
            return out;
        }
        if (!inCards) {
            if (line.startsWith("CARTELAS ")) {
                const QList<QByteArray> parts = line.toByteArray().split(' ');
                const auto m = parts.size() == 3 ? decimal(parts[1]) : std::nullopt;
                const auto n = parts.size() == 3 ? decimal(parts[2]) : std::nullopt;
                model = m ? cards::CardModel::forModel(*m) : nullptr;
                if (!m || !n || !model) {
                    out.error = t("a linha %1 deveria ser \"CARTELAS <modelo> <quantidade>\"").arg(lineNo);
                    return out;
                }
                record.model = *m;
                cardCount = *n;
                record.entriesTo = start - base;
                // The count is the file's word: no more room than the lines left can fill (a card
                // line is at least "1:" and a grid of one-digit numbers).
                record.cards.reserve(std::min<qsizetype>(cardCount, (total - at) / (2 * model->n + 2) + 1));
                inCards = true;
                continue;
            }
            ++record.entryCount;
            if (!indexEntries)
                continue;
            Entry e;
            e.line = lineNo;
            e.text = QByteArray::fromRawData(line.data(), line.size());
            e.fields = EntryFields::of(line);
            record.entries << std::move(e);
            continue;
        }
        if (record.cards.size() >= cardCount) {
            out.error = t("a linha %1 sobra depois das %2 cartelas anunciadas").arg(lineNo).arg(cardCount);
            return out;
        }
        // Made in its place in the list: a night's cards are a third of the file.
        record.cards.emplace_back();
        Card& card = record.cards.back();
        card.line = QByteArray::fromRawData(line.data(), line.size());
        const qsizetype colon = line.indexOf(':');
        const auto number = colon > 0 ? decimal(line.first(colon)) : std::nullopt;
        bool good = number && *number > lastCard;
        if (good) {
            card.card = *number;
            card.m_perGrid = quint8(model->n);
            // "3,18,33|5,20,…": at most three grids of exactly the model's size, each number 1 to 75.
            qsizetype from = colon + 1;
            int inGrid = 0;
            for (;;) {
                // A ball is one or two digits, the first not 0: anything else is no ball.
                qsizetype end = from;
                int b = 0;
                while (end < line.size() && line[end] >= '0' && line[end] <= '9' && end - from < 3) {
                    b = b * 10 + (line[end] - '0');
                    ++end;
                }
                const bool number = end > from && line[from] != '0'
                                    && (end == line.size() || line[end] == ',' || line[end] == '|');
                if (!number || b > 75 || inGrid >= model->n) {
                    good = false;
                    break;
                }
                ++inGrid;
                if (end < line.size() && line[end] == ',') {
                    from = end + 1;
                    continue;
                }
                if (inGrid != model->n) {
                    good = false;
                    break;
                }
                ++card.m_grids;
                inGrid = 0;
                if (end == line.size())
                    break;
                if (card.m_grids == 3) {
                    good = false;
                    break;
                }
                from = end + 1;
            }
        }
        if (!good) {
            out.error = t("a linha %1 não é uma cartela do modelo %2 em ordem crescente").arg(lineNo).arg(record.model);
            return out;
        }
        lastCard = card.card;
    }
    if (!inCards) {
        out.error = t("o arquivo está truncado: falta a linha CARTELAS e as cartelas");
        return out;
    }
    if (record.cards.size() < cardCount) {
        out.error = t("o arquivo está truncado: %1 de %2 cartelas").arg(record.cards.size()).arg(cardCount);
        return out;
    }
    out.record = std::move(record);
    return out;
}

// ---- the check ----

namespace {

// "1 ganhador", "2 ganhadores": the summary writes its plurals out.
QString count(qsizetype n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// Which of the file's cards are in the validated set, by their place in the file: a spin picks
// the k-th of them in a few steps instead of walking every card (a Fenwick tree).
class CardSet {
public:
    void reset(qsizetype cards)
    {
        m_tree.assign(size_t(cards) + 1, 0);
        m_count = 0;
        m_top = 1;
        while (m_top * 2 <= cards)
            m_top *= 2;
    }
    void change(qsizetype place, int delta)
    {
        m_count += delta;
        for (size_t k = size_t(place) + 1; k < m_tree.size(); k += k & (~k + 1))
            m_tree[k] += delta;
    }
    int count() const { return m_count; }
    // The place of the k-th card in the set, from 0.
    qsizetype nth(int k) const
    {
        size_t at = 0;
        for (size_t step = size_t(m_top); step > 0; step /= 2)
            if (at + step < m_tree.size() && m_tree[at + step] <= k) {
                at += step;
                k -= m_tree[at];
            }
        return qsizetype(at);
    }

private:
    std::vector<int> m_tree;
    int m_count = 0;
    qsizetype m_top = 1;
};

QByteArray hexOf(const platform::Sha256Digest& digest)
{
    QByteArray out(64, Qt::Uninitialized);
    hexInto(digest, out.data());
    return out;
}

// The record's entries read from its text one at a time, from a place on: the check keeps no
// index of them, so its memory does not grow with the count of lines.
class Entries {
public:
    Entries(const RecordFile& r, qsizetype at, int place) : m_base(r.bytes.constData()), m_at(at), m_to(r.entriesTo), m_place(place) {}
    bool next(Entry& e)
    {
        if (m_at >= m_to)
            return false;
        const char* start = m_base + m_at;
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', size_t(m_to - m_at)));
        const QByteArrayView line(start, stop - start);
        ++m_place;
        e.line = m_place + 1;   // the header is line 1
        e.text = QByteArray::fromRawData(line.data(), line.size());
        e.fields = EntryFields::of(line);
        m_at += line.size() + 1;
        return true;
    }
    qsizetype at() const { return m_at; }
    int place() const { return m_place; }

private:
    const char* m_base;
    qsizetype m_at;
    qsizetype m_to;
    int m_place;
};

// Version 2: a seed or a round's C_r as its 32 bytes, a key of the night's seen ones.
using Seed32 = std::array<char, 32>;
struct Seed32Hash {
    size_t operator()(const Seed32& s) const { return std::hash<std::string_view>()(std::string_view(s.data(), s.size())); }
};
// From its 32 bytes.
Seed32 seed32Of(const QByteArray& bytes)
{
    Seed32 out;
    std::memcpy(out.data(), bytes.constData(), out.size());
    return out;
}
// From 64 lowercase hex digits, already checked as such.
Seed32 seed32(QByteArrayView hex64)
{
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    Seed32 out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char(nibble(hex64[qsizetype(2 * i)]) << 4 | nibble(hex64[qsizetype(2 * i + 1)]));
    return out;
}
// Where a seed was revealed: in a round's `semente` ('r'), a spin's `giro` ('g') or a night's
// `encerramento` of version 1 ('n'), its number and its night.
struct SeedUse {
    char kind = 'r';
    int n = 0;
    int night = 0;
};
using SeedUses = std::unordered_map<Seed32, SeedUse, Seed32Hash>;

struct NightCheck {
    int night = 0;
    int version = 1;
    bool closed = false;
    bool cardsKnown = false;      // the file's cards are this night's model
    // Version 1: the night's rule, from its S once revealed. Version 2: the open round's, from
    // its S_r once revealed (looked up ahead when the round opens).
    std::optional<Derivation> rule;
    QByteArray roundC;            // version 2: C_r of the newest round
    bool roundRevealed = true;    // version 2: its S_r is in the record
    int roundPlace = 0;           // version 2: the place of its rodada, where its cards froze
    bool roundWon = false;
    int round = 0;                // the newest round
    bool roundOpen = false;
    int draws = 0;
    int spins = 0;
    int roundFirstBall = 0;       // the place of the round's first pedra
    int lastBall = 0;             // the ball of the round's newest pedra
    int chances = 1;              // the grids the round plays
    std::array<bool, 76> called{};
};

} // namespace

// The chain's own part of an entry's check, shared by this checker and the program's check of
// its open night, so that both read a link the same way.
QString linkFault(const Entry& e, int place, const QByteArray& prev)
{
    if (e.fields.size() != 5)
        return t("a entrada deve ter 5 campos separados por TAB, tem %1").arg(e.fields.size());
    const auto seq = decimal(e.fields[0]);
    if (!seq || *seq != place)
        return t("o número de sequência é %1, esperado %2 (linha removida, repetida ou fora de ordem)")
            .arg(QString::fromUtf8(e.fields[0]))
            .arg(place);
    if (!validTime(e.fields[1]))
        return t("a hora \"%1\" não está no formato AAAA-MM-DDTHH:MM:SS±HH:MM").arg(QString::fromUtf8(e.fields[1]));
    if (e.fields[4] != prev)
        return place == 1 ? t("a primeira entrada deve ter 64 zeros como hash anterior")
                          : t("o hash anterior não é o da entrada %1: a entrada %1 ou esta foi alterada").arg(place - 1);
    return {};
}

namespace {

class Checker {
public:
    explicit Checker(const RecordFile& r) : m_r(r)
    {
        platform::Sha256 h;
        for (const Card& c : r.cards) {
            h.add(c.line);
            h.add("\n", 1);
        }
        m_cardsR = hex(h.result());
        m_validCards.reset(r.cards.size());
        for (const Card& c : r.cards)
            m_allCards.set(c.card, 1);
        m_allCardsRoot = hexOf(m_allCards.root());
        m_allCardsHeld = r.cards.isEmpty() || CardTree::holds(r.cards.back().card);
        // A night validates most of its cards: room for them all spares a rehash at every doubling.
        m_validSince.reserve(r.cards.size());
    }

    Verdict run()
    {
        QByteArray prev = zeroHash();
        platform::Sha256 h;
        Entries all(m_r, m_r.entriesFrom, 0);
        Entry e;
        while (all.next(e)) {
            const int place = all.place();
            m_after = all.at();
            const QString why = check(e, place, prev);
            if (!why.isEmpty())
                return {false, place, t("Falha na entrada %1 (linha %2): %3.").arg(place).arg(e.line).arg(why)};
            // The next entry's prev, written over this one's: no allocation per entry.
            h.reset();
            h.add(e.text);
            hexInto(h.digest(), prev.data());
        }
        QString summary = t("%1, %2, %3, %4 (%5), %6, %7, %8, %9")
                              .arg(count(m_r.entryCount, t("entrada"), t("entradas")),
                                   count(m_nights, t("noite"), t("noites")),
                                   count(m_rounds, t("rodada"), t("rodadas")),
                                   count(m_balls, t("pedra"), t("pedras")),
                                   count(m_electronic, t("eletrônica"), t("eletrônicas")),
                                   count(m_takeBacks, t("retirada"), t("retiradas")),
                                   count(m_winners, t("ganhador"), t("ganhadores")),
                                   count(m_spinsTotal, t("giro"), t("giros")),
                                   count(m_r.cards.size(), t("cartela"), t("cartelas")));
        if (m_r.version == 2)
            summary += t("; %1 com semente revelada, %2 sem ganhador")
                           .arg(count(m_revealed, t("rodada"), t("rodadas")), count(m_zeroedNoWinner, t("zerada"), t("zeradas")));
        if (m_night.night > 0 && m_night.version == 2 && !m_night.closed && m_night.roundRevealed)
            summary += t("; a noite %1 continua: cada rodada é conferida assim que termina").arg(m_night.night);
        if (m_unplayedNights > 0)
            summary += t("; %1 sem rodada nem giro, com cartelas que mudaram depois: nada foi decidido com elas")
                           .arg(count(m_unplayedNights, t("noite"), t("noites")));
        QStringList unchecked;
        if (m_night.night > 0 && m_night.version == 2 && !m_night.roundRevealed)
            unchecked << t("a rodada %1 da noite %2 está aberta: sem a semente dela, suas pedras eletrônicas não foram conferidas")
                             .arg(m_night.round)
                             .arg(m_night.night);
        else if (m_night.night > 0 && m_night.version == 1 && !m_night.closed)
            unchecked << t("a noite %1 não foi encerrada: sem a semente, as pedras eletrônicas e os giros dela não foram conferidos")
                             .arg(m_night.night);
        for (const auto& [night, model] : m_otherModelNights)
            unchecked << t("a noite %1 é do modelo %2 e o arquivo traz as cartelas do modelo %3: R, giros e ganhadores dela não "
                           "puderam ser conferidos")
                             .arg(night)
                             .arg(model)
                             .arg(m_r.model);
        const bool complete = unchecked.isEmpty();
        summary = (complete ? t("Registro conferido: ") : t("Registro não conferível por inteiro: ")) + summary;
        for (const QString& u : unchecked)
            summary += QStringLiteral("; ") + u;
        summary += t("; último hash %1").arg(QString::fromLatin1(prev));
        Verdict out{true, 0, summary};
        out.complete = complete;
        return out;
    }

private:
    // The file's cards ascend, so a card is found by halving.
    qsizetype cardPlace(int card) const
    {
        const auto it = std::lower_bound(m_r.cards.cbegin(), m_r.cards.cend(), card,
                                         [](const Card& c, int n) { return c.card < n; });
        return it != m_r.cards.cend() && it->card == card ? it - m_r.cards.cbegin() : -1;
    }

    const Card* card(int card) const
    {
        const qsizetype at = cardPlace(card);
        return at < 0 ? nullptr : &m_r.cards[at];
    }

    // The validated set's trees follow each change in the few hashes of its path (see CardTree):
    // V_r over every validated card by its kind, and a paid-only spin's set over those among the
    // file's cards.
    void validSetChanged(int card, int kind)
    {
        m_validTree.set(card, kind);
        if (const qsizetype at = cardPlace(card); at >= 0) {
            m_validCards.change(at, kind != 0 ? 1 : -1);
            m_paidTree.set(card, kind != 0 ? 1 : 0);
        }
    }

    // The card a spin's index picks in its set.
    int spinCard(bool paid, quint32 index) const
    {
        return m_r.cards[paid ? m_validCards.nth(int(index)) : qsizetype(index)].card;
    }

    // The entries after the one being judged, to look ahead.
    Entries after() const { return Entries(m_r, m_after, 0); }

    // The entries of the open night after the one being judged that read as entries of their
    // kind, up to the next commitment that does. A line that does not read is a failure at its
    // own place, later than the entry being judged: skipped, so that it hides no earlier failure
    // a seed further on shows.
    class Ahead {
    public:
        Ahead(Entries entries, int fileVersion, int nightVersion)
            : m_entries(entries), m_fileVersion(fileVersion), m_version(nightVersion) {}
        bool next(Entry& e)
        {
            while (m_entries.next(e)) {
                if (e.fields.size() != 5)
                    continue;
                // The look-aheads act on these kinds only: the others need not be read.
                const QByteArray kind = e.fields[2];
                if (kind != "compromisso" && kind != "encerramento" && kind != "semente" && kind != "rodada" && kind != "giro")
                    return true;
                const int version = e.fields.size() == 5 && e.fields[2] == "compromisso"
                                        ? (e.fields[3].contains(" versao=") ? 2 : 1) : m_version;
                if (!reads(e, version) || version > m_fileVersion)
                    continue;
                return e.fields[2] != "compromisso";
            }
            return false;
        }

    private:
        Entries m_entries;
        int m_fileVersion;
        int m_version;
    };
    Ahead ahead() const { return Ahead(after(), m_r.version, m_night.version); }

    // Whether the entry's kind and data read as the record writes them in a night of `version`:
    // its keys in order, its numbers decimal. Seq, time, link and values' meaning are judged at
    // the entry itself.
    static bool reads(const Entry& e, int version)
    {
        if (e.fields.size() != 5)
            return false;
        // Each kind's keys in order, as the record writes them; a night of version 2 changes some.
        static const std::pair<QByteArrayView, QByteArrayView> kinds[] = {
            {"compromisso", "noite C R modelo cartelas"},
            {"validada", "cartela tipo"},
            {"invalidada", "cartela"},
            {"rodada", "r chances"},
            {"pedra", "r d pedra origem"},
            {"retirada", "r d pedra"},
            {"giro", "r g cartela pagas"},
            {"ganhador", "r cartela chance pedras"},
            {"zerada", "r"},
            {"encerramento", "noite S"},
        };
        static const std::pair<QByteArrayView, QByteArrayView> kinds2[] = {
            {"compromisso", "noite versao R modelo cartelas"},
            {"rodada", "r chances C V validadas"},
            {"semente", "r S"},
            {"giro", "r g cartela pagas conjunto cartelas S"},
            {"encerramento", "noite"},
        };
        static const QByteArrayView numeric[] = {"noite", "modelo", "cartelas", "cartela", "r", "chances", "d", "pedra",
                                                 "g", "pagas", "chance", "pedras", "versao", "validadas"};
        QByteArrayView keys;
        if (version == 2)
            for (const auto& [kind, k] : kinds2)
                if (e.fields[2] == kind)
                    keys = k;
        if (keys.isEmpty())
            for (const auto& [kind, k] : kinds)
                if (e.fields[2] == kind)
                    keys = k;
        if (keys.isEmpty())
            return false;
        const QList<QByteArray> want = keys.toByteArray().split(' ');
        const QList<QByteArray> parts = QByteArray(e.fields[3]).split(' ');
        if (parts.size() != want.size())
            return false;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const qsizetype eq = parts[i].indexOf('=');
            if (eq < 0 || parts[i].first(eq) != want[i])
                return false;
            if (std::find(std::begin(numeric), std::end(numeric), QByteArrayView(want[i])) != std::end(numeric)
                && !decimal(QByteArrayView(parts[i]).sliced(eq + 1)))
                return false;
        }
        return true;
    }

    // Looks ahead for the night's S: the balls before its reveal are judged with it.
    void findSeed(const QByteArray& c)
    {
        Ahead ahead = this->ahead();
        for (Entry e; ahead.next(e);) {
            if (e.fields[2] != "encerramento")
                continue;
            const auto v = dataValues(e.fields[3], {"noite", "S"});
            if (!v || !isHex64((*v)[1]))
                return;
            const QByteArray seed = QByteArray::fromHex((*v)[1]);
            if (hex(commitment(seed)) == c)
                m_night.rule.emplace(seed);
            return;
        }
    }

    QString check(const Entry& e, int place, const QByteArray& prev)
    {
        if (QString why = linkFault(e, place, prev); !why.isEmpty())
            return why;
        const QByteArray& kind = e.fields[2];
        const QByteArray& data = e.fields[3];
        if (kind == "compromisso")
            return commitmentEntry(data, place);
        if (m_night.night == 0)
            return t("a primeira entrada deve ser o compromisso da noite");
        if (m_night.closed)
            return t("a noite %1 já foi encerrada: só um novo compromisso pode vir depois").arg(m_night.night);
        if (kind == "validada")
            return validatedEntry(data, place);
        if (kind == "invalidada")
            return invalidatedEntry(data, place);
        if (kind == "rodada")
            return round(data, place);
        if (kind == "pedra")
            return ballEntry(data, place);
        if (kind == "retirada")
            return takeBackEntry(data);
        if (kind == "giro")
            return spinEntry(data);
        if (kind == "ganhador")
            return winnerEntry(data, place);
        if (kind == "zerada")
            return zeroedEntry(data);
        if (kind == "semente" && m_night.version == 2)
            return seedEntry(data);
        if (kind == "encerramento")
            return closingEntry(data);
        return t("tipo de entrada desconhecido \"%1\"").arg(QString::fromUtf8(kind));
    }

    QString commitmentEntry(const QByteArray& data, int place)
    {
        const bool second = data.contains(" versao=");
        if (second && m_r.version < 2)
            return t("um compromisso da versão 2 num registro da versão 1");
        // A night of version 2 commits to no night seed: each round commits to its own.
        const auto v = second ? dataValues(data, {"noite", "versao", "R", "modelo", "cartelas"})
                              : dataValues(data, {"noite", "C", "R", "modelo", "cartelas"});
        if (!v || (second && (*v)[1] != "2"))
            return t("dados do compromisso malformados");

        const auto night = decimal((*v)[0]);
        const auto model = decimal((*v)[3]);
        const auto cardNumbers = decimal((*v)[4]);
        if (!night || !model || !cardNumbers || (!second && !isHex64((*v)[1])) || !isHex64((*v)[2]))
            return t("dados do compromisso malformados");
        if (m_night.night > 0 && !m_night.closed)
            return t("a noite %1 começa sem que a noite %2 tenha sido encerrada").arg(*night).arg(m_night.night);
        if (*night != m_night.night + 1)
            return t("a noite é %1, esperada %2").arg(*night).arg(m_night.night + 1);
        // A night of version 1 keeps its seed in the database all night: after a night of
        // version 2 it would be a step back to a night an insider can foretell.
        if (!second && m_night.version == 2)
            return t("a noite %1 é da versão 1 depois de uma noite da versão 2: um registro não volta à versão 1").arg(*night);
        m_night = NightCheck{};
        m_night.version = second ? 2 : 1;
        // Each night's commitment is followed by every card validated at that moment, so the
        // set starts again from those.
        // Undone card by card: a reset of the whole count at every night would make a file of
        // many nights cost its nights times its cards.
        for (auto it = m_validSince.cbegin(); it != m_validSince.cend(); ++it)
            if (const qsizetype at = cardPlace(it.key()); at >= 0)
                m_validCards.change(at, -1);
        m_validSince.clear();
        m_validBefore.clear();
        m_validTree.clear();
        m_paidTree.clear();
        m_night.night = *night;
        ++m_nights;
        m_night.cardsKnown = *model == m_r.model;
        // A night of version 2 that played no round and no spin decided nothing with its cards:
        // the program closes such a night when the prepared cards change before its first round,
        // so cards the file no longer carries as they were are not held against it.
        if (m_night.cardsKnown && second && ((*v)[2] != m_cardsR || *cardNumbers != m_r.cards.size()) && playsNothing()) {
            m_night.cardsKnown = false;
            ++m_unplayedNights;
        }
        if (m_night.cardsKnown) {
            if ((*v)[2] != m_cardsR)
                return t("R não confere com as cartelas do arquivo (alguma cartela foi alterada, incluída ou retirada)");
            if (*cardNumbers != m_r.cards.size())
                return t("o compromisso conta %1 cartelas; o arquivo traz %2").arg(*cardNumbers).arg(m_r.cards.size());
        } else if (*model != m_r.model) {
            m_otherModelNights << std::pair{*night, *model};
        }
        if (!second) {
            findSeed((*v)[1]);
            m_commitment = (*v)[1];
        }
        return {};
    }

    // No round and no spin from the commitment being judged to the next night's.
    bool playsNothing() const
    {
        Ahead ahead = this->ahead();
        for (Entry e; ahead.next(e) && e.fields[2] != "encerramento";)
            if (e.fields[2] == "rodada" || e.fields[2] == "giro")
                return false;
        return true;
    }

    QString validatedEntry(const QByteArray& data, int place)
    {
        const auto v = dataValues(data, {"cartela", "tipo"});
        const auto n = v ? decimal((*v)[0]) : std::nullopt;
        if (!n || ((*v)[1] != "UNC" && (*v)[1] != "CH2" && (*v)[1] != "CH3"))
            return t("dados da validação malformados");
        if (m_night.cardsKnown && !card(*n))
            return t("a cartela %1 validada não está entre as cartelas do arquivo").arg(*n);
        if (QString why = heldByTree(*n); !why.isEmpty())
            return why;
        if (!m_validSince.contains(*n)) {
            m_validSince.insert(*n, place);
            validSetChanged(*n, kindValue((*v)[1]));
        }
        return {};
    }

    QString invalidatedEntry(const QByteArray& data, int place)
    {
        const auto v = dataValues(data, {"cartela"});
        const auto n = v ? decimal((*v)[0]) : std::nullopt;
        if (!n)
            return t("dados da invalidação malformados");
        if (QString why = heldByTree(*n); !why.isEmpty())
            return why;
        const auto it = m_validSince.constFind(*n);
        if (it == m_validSince.constEnd())
            return t("a cartela %1 perde a validação sem estar validada").arg(*n);
        m_validBefore[*n] << std::pair{*it, place};
        m_validSince.erase(it);
        validSetChanged(*n, 0);
        return {};
    }

    // Version 2 hashes the validated set in a tree of card numbers up to CardTree::MaxCard.
    QString heldByTree(int card) const
    {
        if (m_night.version == 2 && !CardTree::holds(card))
            return t("a cartela %1 passa do maior número de cartela que o registro comporta (%2)").arg(card).arg(CardTree::MaxCard);
        return {};
    }

    // Whether the card was in the validated set at the entry in `place`.
    bool validAt(int card, int place) const
    {
        const int since = m_validSince.value(card, 0);
        if (since > 0 && since < place)
            return true;
        const auto it = m_validBefore.constFind(card);
        if (it == m_validBefore.constEnd())
            return false;
        // The spans were added in the record's order: the last one begun before `place` is
        // found by halving, however often the card was validated and taken back.
        const auto span = std::partition_point(it->cbegin(), it->cend(), [place](const std::pair<int, int>& s) { return s.first < place; });
        return span != it->cbegin() && place < std::prev(span)->second;
    }

    QString round(const QByteArray& data, int place)
    {
        if (m_night.version == 2)
            return roundV2(data, place);
        const auto v = dataValues(data, {"r", "chances"});
        const auto r = v ? decimal((*v)[0]) : std::nullopt;
        const auto chances = v ? decimal((*v)[1]) : std::nullopt;
        if (!r || !chances || *chances < 1 || *chances > 3)
            return t("dados da rodada malformados");
        if (m_night.roundOpen)
            return t("a rodada %1 começa sem que a rodada %2 tenha sido zerada").arg(*r).arg(m_night.round);
        if (*r != m_night.round + 1)
            return t("a rodada é %1, esperada %2").arg(*r).arg(m_night.round + 1);
        m_night.round = *r;
        m_night.chances = *chances;
        m_night.roundOpen = true;
        m_night.roundFirstBall = 0;
        m_night.lastBall = 0;
        m_night.called.fill(false);
        ++m_rounds;
        return {};
    }

    // Version 2: the round opens committing to its seed (C_r) and to the cards that play in it
    // (V_r, the validated set at this entry). Its balls are judged with the S_r revealed later.
    QString roundV2(const QByteArray& data, int place)
    {
        const auto v = dataValues(data, {"r", "chances", "C", "V", "validadas"});
        const auto r = v ? decimal((*v)[0]) : std::nullopt;
        const auto chances = v ? decimal((*v)[1]) : std::nullopt;
        const auto count = v ? decimal((*v)[4]) : std::nullopt;
        if (!r || !chances || !count || *chances < 1 || *chances > 3 || !isHex64((*v)[2]) || !isHex64((*v)[3]))
            return t("dados da rodada malformados");
        if (m_night.roundOpen)
            return t("a rodada %1 começa sem que a rodada %2 tenha sido zerada").arg(*r).arg(m_night.round);
        if (!m_night.roundRevealed)
            return t("a rodada %1 começa sem que a semente da rodada %2 tenha sido revelada").arg(*r).arg(m_night.round);
        if (*r != m_night.round + 1)
            return t("a rodada é %1, esperada %2").arg(*r).arg(m_night.round + 1);
        if (*count != m_validSince.size())
            return t("a rodada conta %1 cartelas validadas; as validações antes dela somam %2").arg(*count).arg(m_validSince.size());
        if (hexOf(m_validTree.root()) != (*v)[3])
            return t("V não confere com as cartelas validadas antes da rodada %1").arg(*r);
        // The same C_r as an earlier round's, in any night of the file, is the same seed, revealed
        // when that round ended.
        const Seed32 c = seed32((*v)[2]);
        if (const auto [it, fresh] = m_commitments.try_emplace(c, SeedUse{'r', *r, m_night.night}); !fresh)
            return it->second.night == m_night.night
                       ? t("a rodada %1 repete o compromisso C da rodada %2: reusa a semente já revelada dela").arg(*r).arg(it->second.n)
                       : t("a rodada %1 repete o compromisso C da rodada %2 da noite %3: reusa a semente já revelada dela")
                             .arg(*r)
                             .arg(it->second.n)
                             .arg(it->second.night);
        // A C_r that a seed already revealed gives commits to that seed: the round is foretold
        // from its opening, whether or not its own reveal ever comes.
        if (const auto it = m_seedCommitments.find(c); it != m_seedCommitments.end())
            return t("o compromisso C da rodada %1 é o da semente já revelada %2: a rodada reusa essa semente").arg(*r).arg(where(it->second));
        m_night.round = *r;
        m_night.chances = *chances;
        m_night.roundOpen = true;
        m_night.roundRevealed = false;
        m_night.roundC = (*v)[2];
        m_night.roundPlace = place;
        m_night.roundWon = false;
        m_night.roundFirstBall = 0;
        m_night.lastBall = 0;
        m_night.called.fill(false);
        m_night.rule.reset();
        ++m_rounds;
        // The round's S_r, when the record reveals it, judges the balls before the reveal; one
        // that does not give C_r fails at its own entry.
        Ahead ahead = this->ahead();
        for (Entry e; ahead.next(e) && e.fields[2] != "encerramento";) {
            if (e.fields[2] != "semente")
                continue;
            const auto s = dataValues(e.fields[3], {"r", "S"});
            if ((*s)[0] != (*v)[0] || !isHex64((*s)[1]))
                continue;
            const QByteArray seed = QByteArray::fromHex((*s)[1]);
            if (hex(roundCommitment(seed)) == m_night.roundC)
                m_night.rule.emplace(seed);
            break;
        }
        return {};
    }

    // Version 2: the round's S_r revealed as the round ends; no ball or winner follows in it.
    QString seedEntry(const QByteArray& data)
    {
        const auto v = dataValues(data, {"r", "S"});
        const auto r = v ? decimal((*v)[0]) : std::nullopt;
        if (!r || !isHex64((*v)[1]))
            return t("dados da semente malformados");
        if (*r > m_night.round)
            return t("a semente da rodada %1 aparece antes de a rodada ser aberta").arg(*r);
        if (*r != m_night.round || m_night.roundRevealed)
            return t("a semente da rodada %1 já foi revelada ou não é a da rodada em curso (%2)").arg(*r).arg(m_night.round);
        if (hex(roundCommitment(QByteArray::fromHex((*v)[1]))) != m_night.roundC)
            return t("a semente revelada não dá o compromisso C da rodada %1").arg(*r);
        if (const QString before = earlierUse((*v)[1], 'r', *r); !before.isEmpty())
            return t("a semente da rodada %1 é a mesma já revelada %2").arg(*r).arg(before);
        m_night.roundOpen = false;
        m_night.roundRevealed = true;
        ++m_revealed;
        return {};
    }

    // Where the night revealed this seed before ("na rodada 2", "no giro 3"); nothing when it is
    // new, and from now on it counts as revealed at `kind` n.
    QString earlierUse(QByteArrayView seedHex, char kind, int n)
    {
        const auto [it, fresh] = m_seeds.try_emplace(seed32(seedHex), SeedUse{kind, n, m_night.night});
        if (fresh)
            return {};
        return where(it->second);
    }

    // A seed revealed by a spin or a night's close, which no round committed to before: a later
    // round whose C_r it gives reuses it.
    void revealedUncommitted(QByteArrayView seedHex, char kind, int n)
    {
        m_seedCommitments.try_emplace(seed32Of(roundCommitment(QByteArray::fromHex(seedHex.toByteArray()))), SeedUse{kind, n, m_night.night});
    }

    // "na rodada 2", "no giro 3"; of an earlier night, "na rodada 2 da noite 1".
    QString where(const SeedUse& u) const
    {
        if (u.kind == 'n')
            return t("no encerramento da noite %1").arg(u.n);
        const QString at = u.kind == 'r' ? t("na rodada %1").arg(u.n) : t("no giro %1").arg(u.n);
        return u.night == m_night.night ? at : t("%1 da noite %2").arg(at).arg(u.night);
    }

    QString roundOf(QByteArrayView value, int& r)
    {
        const auto n = decimal(value);
        if (!n)
            return t("número de rodada malformado");
        if (!m_night.roundOpen || *n != m_night.round)
            return t("a rodada %1 não está em andamento").arg(*n);
        r = *n;
        return {};
    }

    QString ballEntry(const QByteArray& data, int place)
    {
        const auto v = dataValues(data, {"r", "d", "pedra", "origem"});
        if (!v)
            return t("dados da pedra malformados");
        int r = 0;
        if (QString why = roundOf((*v)[0], r); !why.isEmpty())
            return why;
        const auto d = decimal((*v)[1]);
        const auto b = decimal((*v)[2]);
        const bool electronic = (*v)[3] == QByteArray("eletrônica");
        if (!d || !b || *b < 1 || *b > 75 || (!electronic && (*v)[3] != "digitada"))
            return t("dados da pedra malformados");
        if (*d != m_night.draws + 1)
            return t("a pedra tem d=%1, esperado %2").arg(*d).arg(m_night.draws + 1);
        if (m_night.called[size_t(*b)])
            return t("a pedra %1 sai duas vezes na rodada %2 sem ter sido retirada").arg(*b).arg(r);
        if (electronic) {
            // A revealed S that does not give C fails at its own entry; until then no ball
            // can be judged with it.
            if (m_night.rule) {
                const int expected = m_night.rule->ball(quint32(r), quint32(*d), m_night.called);
                if (expected != *b)
                    return t("a pedra %1 não é a que a regra dá para r=%2 d=%3 (a regra dá %4)").arg(*b).arg(r).arg(*d).arg(expected);
            }
            ++m_electronic;
        }
        m_night.draws = *d;
        m_night.called[size_t(*b)] = true;
        m_night.lastBall = *b;
        if (m_night.roundFirstBall == 0)
            m_night.roundFirstBall = place;
        ++m_balls;
        m_ballDraw.insert(*b, *d);
        return {};
    }

    QString takeBackEntry(const QByteArray& data)
    {
        const auto v = dataValues(data, {"r", "d", "pedra"});
        if (!v)
            return t("dados da retirada malformados");
        int r = 0;
        if (QString why = roundOf((*v)[0], r); !why.isEmpty())
            return why;
        const auto d = decimal((*v)[1]);
        const auto b = decimal((*v)[2]);
        if (!d || !b || *b < 1 || *b > 75)
            return t("dados da retirada malformados");
        if (!m_night.called[size_t(*b)])
            return t("a pedra %1 é retirada sem ter saído na rodada %2").arg(*b).arg(r);
        if (m_ballDraw.value(*b) != *d)
            return t("a pedra %1 saiu com d=%2, não d=%3").arg(*b).arg(m_ballDraw.value(*b)).arg(*d);
        m_night.called[size_t(*b)] = false;
        ++m_takeBacks;
        return {};
    }

    QString spinEntry(const QByteArray& data)
    {
        if (m_night.version == 2)
            return spinV2(data);
        const auto v = dataValues(data, {"r", "g", "cartela", "pagas"});
        const auto r = v ? decimal((*v)[0]) : std::nullopt;
        const auto g = v ? decimal((*v)[1]) : std::nullopt;
        const auto n = v ? decimal((*v)[2]) : std::nullopt;
        if (!r || !g || !n || ((*v)[3] != "0" && (*v)[3] != "1"))
            return t("dados do giro malformados");
        if (const QString why = spinInOrder(*r, *g); !why.isEmpty())
            return why;
        if (!m_night.cardsKnown || !m_night.rule)
            return {};
        // Every card validated so far is in the set at this entry (validAt at the newest place).
        const bool paid = (*v)[3] == "1";
        const qsizetype size = paid ? m_validCards.count() : m_r.cards.size();
        if (size == 0)
            return t("o giro não tem cartela entre as quais escolher");
        const int expected = spinCard(paid, m_night.rule->index("sorte", quint32(*r), quint32(*g), quint32(size)));
        if (expected != *n)
            return t("o giro parou na cartela %1; a regra dá a cartela %2").arg(*n).arg(expected);
        return {};
    }

    // Both versions: a spin names the night's round and comes next in the night's count.
    QString spinInOrder(int r, int g)
    {
        if (r != m_night.round)
            return t("o giro diz rodada %1; a rodada da noite é %2").arg(r).arg(m_night.round);
        if (g != m_night.spins + 1)
            return t("o giro é o %1º, esperado %2º").arg(g).arg(m_night.spins + 1);
        m_night.spins = g;
        ++m_spinsTotal;
        return {};
    }

    // Version 2: the spin carries its own seed, revealed in its entry, and commits to the set it
    // picked among (its hash and count), which must be the prepared cards, or the validated ones
    // at the spin when paid only.
    QString spinV2(const QByteArray& data)
    {
        const auto v = dataValues(data, {"r", "g", "cartela", "pagas", "conjunto", "cartelas", "S"});
        const auto r = v ? decimal((*v)[0]) : std::nullopt;
        const auto g = v ? decimal((*v)[1]) : std::nullopt;
        const auto n = v ? decimal((*v)[2]) : std::nullopt;
        const auto count = v ? decimal((*v)[5]) : std::nullopt;
        if (!r || !g || !n || !count || !isHex64((*v)[4]) || !isHex64((*v)[6]) || ((*v)[3] != "0" && (*v)[3] != "1"))
            return t("dados do giro malformados");
        if (const QString why = spinInOrder(*r, *g); !why.isEmpty())
            return why;
        // The spin's seed must be fresh: not the open round's S_r (which the program holds until
        // the round ends) and none the record has revealed.
        if (!m_night.roundRevealed && hex(roundCommitment(QByteArray::fromHex((*v)[6]))) == m_night.roundC)
            return t("o giro %1 usa a semente da rodada %2, ainda em andamento (ela dá o compromisso C da rodada)").arg(*g).arg(m_night.round);
        if (const QString before = earlierUse((*v)[6], 'g', *g); !before.isEmpty())
            return t("o giro %1 usa a semente já revelada %2").arg(*g).arg(before);
        revealedUncommitted((*v)[6], 'g', *g);
        if (!m_night.cardsKnown)
            return {};
        const bool paid = (*v)[3] == "1";
        if (!paid && !m_allCardsHeld)
            return t("a cartela %1 passa do maior número de cartela que o registro comporta (%2)").arg(m_r.cards.back().card).arg(CardTree::MaxCard);
        // The set's count and tree are kept as the record goes (see validSetChanged).
        const qsizetype setCount = paid ? m_validCards.count() : m_r.cards.size();
        if (*count != setCount || (paid ? hexOf(m_paidTree.root()) : m_allCardsRoot) != (*v)[4])
            return t("o conjunto do giro (%1 cartelas) não é o das cartelas %2 no momento do giro (%3)")
                .arg(*count)
                .arg(paid ? t("validadas") : t("preparadas"))
                .arg(setCount);
        if (setCount == 0)
            return t("o giro não tem cartela entre as quais escolher");
        const int expected = spinCard(paid, Derivation(QByteArray::fromHex((*v)[6])).index("sorte", quint32(*r), quint32(*g), quint32(setCount)));
        if (expected != *n)
            return t("o giro parou na cartela %1; a regra dá a cartela %2").arg(*n).arg(expected);
        return {};
    }

    QString winnerEntry(const QByteArray& data, int place)
    {
        const auto v = dataValues(data, {"r", "cartela", "chance", "pedras"});
        if (!v)
            return t("dados do ganhador malformados");
        int r = 0;
        if (QString why = roundOf((*v)[0], r); !why.isEmpty())
            return why;
        const auto n = decimal((*v)[1]);
        const auto chance = decimal((*v)[2]);
        const auto count = decimal((*v)[3]);
        if (!n || !chance || !count || *chance < 1 || *chance > 3)
            return t("dados do ganhador malformados");
        int called = 0;
        for (int b = 1; b <= 75; ++b)
            called += m_night.called[size_t(b)] ? 1 : 0;
        if (*count != called)
            return t("o ganhador diz %1 pedras chamadas; a rodada tem %2").arg(*count).arg(called);
        ++m_winners;
        m_night.roundWon = true;
        if (!m_night.cardsKnown)
            return {};
        const Card* c = card(*n);
        if (!c)
            return t("a cartela ganhadora %1 não está entre as cartelas do arquivo").arg(*n);
        if (*chance > c->gridCount())
            return t("a cartela %1 não tem a chance %2").arg(*n).arg(*chance);
        // A grid the round does not play wins nothing, however complete it is.
        if (*chance > m_night.chances)
            return t("a rodada %1 joga %2 e a cartela %3 ganhou na chance %4")
                .arg(r)
                .arg(m_night.chances == 1 ? t("1 chance") : t("%1 chances").arg(m_night.chances))
                .arg(*n)
                .arg(*chance);
        bool atLast = false;
        std::array<quint8, 25> numbers;
        const int size = c->grid(*chance - 1, numbers);
        for (int b : std::span(numbers.data(), size_t(size))) {
            if (!m_night.called[size_t(b)])
                return t("a cartela %1 não está completa na chance %2: falta a pedra %3").arg(*n).arg(*chance).arg(b);
            atLast = atLast || b == m_night.lastBall;
        }
        if (!atLast)
            return t("a cartela %1 não se completou na última pedra (%2)").arg(*n).arg(m_night.lastBall);
        // Version 2: the cards that play froze at the round's opening (V_r); one taken back
        // after it still plays the round, one sold after it plays from the next.
        if (m_night.version == 2)
            return validAt(*n, m_night.roundPlace)
                       ? QString()
                       : t("a cartela %1 não foi validada antes da abertura da rodada %2 (não está em V)").arg(*n).arg(r);
        if (!validAt(*n, m_night.roundFirstBall))
            return t("a cartela %1 não foi validada antes da primeira pedra da rodada %2").arg(*n).arg(r);
        return {};
    }

    QString zeroedEntry(const QByteArray& data)
    {
        const auto v = dataValues(data, {"r"});
        if (!v)
            return t("dados da zerada malformados");
        int r = 0;
        if (QString why = roundOf((*v)[0], r); !why.isEmpty())
            return why;
        if (!m_night.roundWon)
            ++m_zeroedNoWinner;
        m_night.roundOpen = false;
        return {};
    }

    QString closingEntry(const QByteArray& data)
    {
        if (m_night.version == 2) {
            const auto v = dataValues(data, {"noite"});
            const auto night = v ? decimal((*v)[0]) : std::nullopt;
            if (!night)
                return t("dados do encerramento malformados");
            if (*night != m_night.night)
                return t("o encerramento é da noite %1; a noite em curso é %2").arg(*night).arg(m_night.night);
            if (!m_night.roundRevealed)
                return t("a noite %1 se encerra sem revelar a semente da rodada %2").arg(*night).arg(m_night.round);
            m_night.closed = true;
            return {};
        }
        const auto v = dataValues(data, {"noite", "S"});
        const auto night = v ? decimal((*v)[0]) : std::nullopt;
        if (!night || !isHex64((*v)[1]))
            return t("dados do encerramento malformados");
        if (*night != m_night.night)
            return t("o encerramento é da noite %1; a noite em curso é %2").arg(*night).arg(m_night.night);
        if (hex(commitment(QByteArray::fromHex((*v)[1]))) != m_commitment)
            return t("a semente S revelada não dá o compromisso C da noite %1").arg(*night);
        if (const QString before = earlierUse((*v)[1], 'n', *night); !before.isEmpty())
            return t("a semente S da noite %1 é a mesma já revelada %2").arg(*night).arg(before);
        revealedUncommitted((*v)[1], 'n', *night);
        m_night.closed = true;
        return {};
    }

    const RecordFile& m_r;
    QByteArray m_cardsR;
    // The validated set as it stands: card -> place of the validada that put it there; and,
    // for cards whose validation was removed, the spans [validada, invalidada) it was in.
    QHash<int, int> m_validSince;
    QHash<int, QList<std::pair<int, int>>> m_validBefore;
    CardSet m_validCards;           // the file's cards in the set, by place in the file
    CardTree m_validTree;           // V: every validated card, by its kind
    CardTree m_paidTree;            // a paid-only spin's set: the file's cards in the set
    CardTree m_allCards;            // a spin's set among every prepared card
    QByteArray m_allCardsRoot;
    bool m_allCardsHeld = true;     // every file card fits the tree
    qsizetype m_after = 0;          // where the entry after the one being judged begins
    QHash<int, int> m_ballDraw;    // ball -> d of its newest pedra
    QByteArray m_commitment;
    NightCheck m_night;
    int m_nights = 0, m_rounds = 0, m_balls = 0, m_electronic = 0, m_takeBacks = 0, m_winners = 0, m_spinsTotal = 0;
    QList<std::pair<int, int>> m_otherModelNights;   // night, the model its commitment names
    int m_unplayedNights = 0;   // nights of no round and no spin whose cards changed after them
    int m_revealed = 0, m_zeroedNoWinner = 0;
    // Every seed the file revealed, every round's C_r, and the C_r each seed a spin or a close
    // revealed would give, with where: a seed revealed once foretells whatever is drawn with it
    // again, in whichever night, so none serves twice in an event's record.
    SeedUses m_seeds;
    SeedUses m_commitments;
    SeedUses m_seedCommitments;
};

} // namespace

Verdict verifyRecord(const RecordFile& record)
{
    if (record.entryCount == 0)
        return {false, 0, t("o registro não tem nenhuma entrada")};
    return Checker(record).run();
}

FileVerdict verifyFile(const QString& path)
{
    FileVerdict out;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.message = t("Arquivo não encontrado: %1").arg(path);
        return out;
    }
    if (!info.isFile()) {
        out.message = t("Não é um arquivo: %1").arg(path);
        return out;
    }
    if (info.size() > MaxFileBytes) {
        out.message = t("O arquivo %1 é grande demais para um registro do sorteio (%2 bytes)").arg(path).arg(info.size());
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.message = t("Não foi possível ler %1: %2").arg(path, f.errorString());
        return out;
    }
    // Mapped, the file is read by the check itself, with no copy into the program's memory;
    // where it cannot be mapped (an empty file, a pipe), it is read.
    const qint64 size = f.size();
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    // The entries are judged as they are read, with no index of them: the check holds the file
    // and its cards only, whatever its lines. A machine short of that gets a sentence, not a crash.
    try {
        const ParseResult parsed = parseRecord(mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size))
                                                      : f.readAll(),
                                               false);
        if (!parsed.record) {
            out.message = t("%1: %2.").arg(path, parsed.error);
            return out;
        }
        const Verdict v = verifyRecord(*parsed.record);
        out.exitCode = !v.ok ? 1 : v.complete ? 0 : 3;
        out.message = v.message;
    } catch (const std::bad_alloc&) {
        out.exitCode = 2;
        out.message = t("O arquivo %1 não cabe na memória livre para ser conferido (%2 bytes)").arg(path).arg(info.size());
    }
    return out;
}

} // namespace orb::record
