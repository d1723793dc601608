// The night's record as a player hands it to `--verify-draw`: the parser and the whole check on
// any text, then the same text as a forger who knows the format would fix it up (every prev
// hash, R and C made again from the file's own cards and revealed S; in version 2 each round's
// C_r from its revealed S_r, its V_r and count from the validations before it, and each spin's
// set and count), so a mutation of a ball, a spin, a winner, a validation or a card set reaches
// the rule, the set and the winner checks instead of stopping at the first broken hash.

#include "fuzzsupport.h"
#include "record/record.h"

#include <QSet>
#include <algorithm>

using namespace orb::record;

namespace {

// The S of the first close after `from`, in hex; empty when there is none before the next
// night.
QByteArray revealedSeed(const RecordFile& r, qsizetype from)
{
    for (qsizetype i = from + 1; i < r.entries.size(); ++i) {
        const EntryFields& f = r.entries[i].fields;
        if (f.size() != 5)
            continue;
        if (f[2] == "compromisso")
            return {};
        if (f[2] == "encerramento" && f[3].contains(" S="))
            return f[3].mid(f[3].indexOf(" S=") + 3);
    }
    return {};
}

// The S_r that the first `semente` of round `round` after `from` reveals, in hex; empty when
// there is none before the next night.
QByteArray revealedRoundSeed(const RecordFile& r, qsizetype from, const QByteArray& round)
{
    for (qsizetype i = from + 1; i < r.entries.size(); ++i) {
        const EntryFields& f = r.entries[i].fields;
        if (f.size() != 5)
            continue;
        if (f[2] == "compromisso")
            return {};
        if (f[2] == "semente" && f[3].startsWith("r=" + round + " S="))
            return f[3].mid(f[3].indexOf(" S=") + 3);
    }
    return {};
}

// The value of `key` in "key=value key=value"; empty when it is not there.
QByteArray valueOf(const QByteArray& data, const QByteArray& key)
{
    for (const QByteArray& p : data.split(' '))
        if (p.startsWith(key + '='))
            return p.mid(key.size() + 1);
    return {};
}

QByteArray rootHex(CardTree& tree)
{
    QByteArray out(64, '0');
    hexInto(tree.root(), out.data());
    return out;
}

// The parsed record points into its text, so the forger writes a new text and reads it again.
QByteArray forged(const RecordFile& r)
{
    // The validated set as the entries so far leave it: V's tree by kind, a paid spin's tree and
    // count over the file's cards.
    CardTree validTree, paidTree, allTree;
    QSet<int> validated;
    int paid = 0;
    const auto inFile = [&r](int card) {
        const auto it = std::lower_bound(r.cards.cbegin(), r.cards.cend(), card, [](const Card& c, int n) { return c.card < n; });
        return it != r.cards.cend() && it->card == card;
    };
    for (const Card& c : r.cards)
        allTree.set(c.card, 1);
    QList<QByteArray> cardLines;
    for (const Card& c : r.cards)
        cardLines << c.line;
    const QByteArray cardsR = hex(cardsHash(cardLines));
    QByteArray prev = zeroHash();
    QByteArray out = QByteArray(r.version == 2 ? HeaderV2 : Header) + '\n';
    for (qsizetype i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        QByteArray text = e.text;
        if (e.fields.size() == 5) {
            QList<QByteArray> fields;
            for (int f = 0; f < 5; ++f)
                fields << e.fields[f];
            const QByteArray card = valueOf(fields[3], "cartela");
            if (fields[2] == "compromisso") {
                validTree.clear();
                paidTree.clear();
                validated.clear();
                paid = 0;
            } else if (fields[2] == "validada" && !validated.contains(card.toInt())) {
                validated.insert(card.toInt());
                validTree.set(card.toInt(), kindValue(valueOf(fields[3], "tipo")));
                if (inFile(card.toInt())) {
                    paidTree.set(card.toInt(), 1);
                    ++paid;
                }
            } else if (fields[2] == "invalidada" && validated.remove(card.toInt())) {
                validTree.set(card.toInt(), 0);
                if (inFile(card.toInt())) {
                    paidTree.set(card.toInt(), 0);
                    --paid;
                }
            } else if (fields[2] == "rodada" && fields[3].contains(" V=")) {
                QList<QByteArray> pairs = fields[3].split(' ');
                const QByteArray seed = revealedRoundSeed(r, i, valueOf(fields[3], "r"));
                for (QByteArray& p : pairs) {
                    if (p.startsWith("C=") && seed.size() == 64)
                        p = "C=" + hex(roundCommitment(QByteArray::fromHex(seed)));
                    else if (p.startsWith("V="))
                        p = "V=" + rootHex(validTree);
                    else if (p.startsWith("validadas="))
                        p = "validadas=" + QByteArray::number(validated.size());
                }
                fields[3] = pairs.join(' ');
            } else if (fields[2] == "giro" && fields[3].contains(" conjunto=")) {
                QList<QByteArray> pairs = fields[3].split(' ');
                const bool paidOnly = valueOf(fields[3], "pagas") == "1";
                for (QByteArray& p : pairs) {
                    if (p.startsWith("conjunto="))
                        p = "conjunto=" + rootHex(paidOnly ? paidTree : allTree);
                    else if (p.startsWith("cartelas="))
                        p = "cartelas=" + QByteArray::number(paidOnly ? paid : r.cards.size());
                }
                fields[3] = pairs.join(' ');
            }
            if (fields[2] == "compromisso") {
                QList<QByteArray> pairs = fields[3].split(' ');
                const QByteArray seed = revealedSeed(r, i);
                for (QByteArray& p : pairs) {
                    if (p.startsWith("R="))
                        p = "R=" + cardsR;
                    else if (p.startsWith("C=") && seed.size() == 64)
                        p = "C=" + hex(commitment(QByteArray::fromHex(seed)));
                }
                fields[3] = pairs.join(' ');
            }
            fields[4] = prev;
            text = fields.join('\t');
        }
        prev = hex(sha256(text));
        out += text;
        out += '\n';
    }
    out += "CARTELAS " + QByteArray::number(r.model) + ' ' + QByteArray::number(r.cards.size()) + '\n';
    for (const Card& c : r.cards) {
        out += c.line;
        out += '\n';
    }
    return out;
}

// The data of every round and spin entry of `r` as `text` has them.
bool sameRoundsAndSpins(const RecordFile& r, const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < r.entries.size(); ++i) {
        const EntryFields& f = r.entries[i].fields;
        if (f.size() == 5 && (f[2] == "rodada" || f[2] == "giro") && lines.value(i + 1).split('\t').value(3) != f[3])
            return false;
    }
    return true;
}

void judge(const RecordFile& r)
{
    const Verdict v = verifyRecord(r);
    // A failure names an entry of the file, or the file; a pass names none and says what it
    // could not check.
    FUZZ_CHECK(v.seq >= 0 && v.seq <= r.entries.size());
    FUZZ_CHECK(!v.message.isEmpty());
    if (v.ok)
        FUZZ_CHECK(v.seq == 0 && (v.complete == v.message.startsWith(QStringLiteral("Registro conferido: "))));
    if (!v.ok)
        FUZZ_CHECK(!v.complete);
    // The same file, the same verdict.
    const Verdict again = verifyRecord(r);
    FUZZ_CHECK(again.ok == v.ok && again.seq == v.seq && again.complete == v.complete);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orb::fuzz::ensureApplication();
    const ParseResult parsed = parseRecord(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    FUZZ_CHECK(parsed.record.has_value() != !parsed.error.isEmpty());
    if (!parsed.record)
        return 0;
    judge(*parsed.record);
    // A forged line may come out too long for the format; then there is nothing more to judge.
    const QByteArray forgery = forged(*parsed.record);
    // In a record that checks whole every round and spin already says what a forger would write:
    // the forger makes C_r, V_r and the spins' sets as the checker reads them.
    if (const Verdict v = verifyRecord(*parsed.record); v.ok && v.complete)
        FUZZ_CHECK(sameRoundsAndSpins(*parsed.record, forgery));
    const ParseResult again = parseRecord(forgery);
    if (again.record)
        judge(*again.record);
    return 0;
}
