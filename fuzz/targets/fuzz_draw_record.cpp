// The night's record as a player hands it to `--verify-draw`: the parser and the whole check on
// any text, then the same text as a forger who knows the format would fix it up (every prev
// hash, R and C made again from the file's own cards and revealed S), so a mutation of a ball,
// a spin, a winner or a validation reaches the rule and the winner checks instead of stopping at
// the first broken hash.

#include "fuzzsupport.h"
#include "record/record.h"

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

// The parsed record points into its text, so the forger writes a new text and reads it again.
QByteArray forged(const RecordFile& r)
{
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
    const ParseResult again = parseRecord(forged(*parsed.record));
    if (again.record)
        judge(*again.record);
    return 0;
}
