/*
 * Turns the text of a draw record into printed minutes of one night. readMinutes parses the
 * record, runs the record checker and walks the entries in order: each `compromisso` starts a
 * night, and later entries are hung on the newest night and its newest round. minutesLines lays
 * that night out as styled lines (title, heading, text, mono, notice), with the event and program
 * details from eventMinutesHeader and fileSha256 at the top. minutesReport turns the lines into an
 * A4 report whose one detail band shows, per row, the item matching the line's style, and then
 * adds the QR code and the signatures.
 */
#include "record/minutes.h"
#include "cards/cardmodel.h"
#include "platform/crypto/hash.h"
#include "platform/qrcode/qrcode.h"
#include "platform/storage/dataset.h"
#include "record/record.h"

#include <QFile>
#include <QHash>
#include <QSet>

using namespace orb::report;

namespace orb::record {

namespace {

// The SHA-256 of the bytes as hex digits, lowercase as QByteArray::toHex writes them.
QString sha256Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(platform::sha256(bytes).toHex());
}

// "2026-12-14T20:31:05-03:00" as "14/12/2026 20:31:05 (UTC-03:00)": the record's own words, in
// the order a reader in the hall expects them, with no time zone looked up.
QString whenText(const QString& iso)
{
    // Only the exact 25-character form "YYYY-MM-DDThh:mm:ss±hh:mm" is rearranged; a time of any
    // other length is printed as it stands, so an odd value still shows.
    if (iso.size() != 25)
        return iso;
    // Traced on the example: mid(8,2) "14", mid(5,2) "12", left(4) "2026", mid(11,8) "20:31:05",
    // and mid(19) the offset "-03:00".
    return iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4) + QLatin1Char(' ') + iso.mid(11, 8)
        + QStringLiteral(" (UTC") + iso.mid(19) + QLatin1Char(')');
}

QString clockText(const QString& iso)
{
    // The clock "20:31:05" of a 25-character time; any other text is returned unchanged, as in
    // whenText.
    return iso.size() == 25 ? iso.mid(11, 8) : iso;
}

QString two(int n)
{
    // Zero-padded to at least two digits: 7 becomes "07" and 75 stays "75".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// An entry's data is space-separated key=value pairs, read into a map.
QHash<QString, QString> dataOf(const QString& data)
{
    QHash<QString, QString> out;
    for (const QString& pair : data.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // A pair with no '=' or with '=' first (eq <= 0) is dropped. The value is everything after
        // the first '=', so it may hold more '='. A repeated key keeps its last value, since
        // QHash::insert replaces.
        if (eq > 0)
            out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

// Words of at most `width` characters a line.
QStringList wrapped(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word longer than `width` is never cut: it goes on a line of its own. Width 10 and
        // "aaaa bbbb cc": "aaaa bbbb" is 9, adding " cc" would make 12, so "cc" opens a second
        // line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString chanceWords(int chances)
{
    // Any count but 2 or 3 is worded as one chance, including the 0 that a missing `chances` key
    // gives.
    switch (chances) {
    case 2:
        return QStringLiteral("DUPLA (2 chances)");
    case 3:
        return QStringLiteral("TRIPLA (3 chances)");
    default:
        return QStringLiteral("ÚNICA (1 chance)");
    }
}

} // namespace

// On failure only `error` is set and `minutes` stays empty; the caller tells them apart by the
// error.
MinutesRead readMinutes(const QByteArray& recordText, int night)
{
    MinutesRead out;
    const record::ParseResult parsed = record::parseRecord(recordText);
    if (!parsed.record) {
        out.error = QStringLiteral("O arquivo não é um registro do sorteio: %1.").arg(parsed.error);
        return out;
    }
    QList<MinutesNight> nights;
    QSet<int> validatedInNight;
    Minutes minutes;
    // What the program's checker finds, printed with the minutes; the minutes tell the record as
    // it is either way.
    const record::Verdict verdict = record::verifyRecord(*parsed.record);
    // The minutes are built whether or not the check passes; `complete` needs the check to pass
    // and to have judged the record whole.
    minutes.checked = verdict.ok;
    minutes.complete = verdict.ok && verdict.complete;
    minutes.checkText = verdict.message;
    for (const record::Entry& entry : parsed.record->entries) {
        const record::EntryFields& f = entry.fields;
        // Fields are read by position: 1 the time, 2 the kind, 3 the data. The first entry without
        // exactly five fields ends the reading with an error.
        if (f.size() != 5) {
            out.error = QStringLiteral("A linha %1 do registro não é uma entrada completa.").arg(entry.line);
            return out;
        }
        ++minutes.entries;
        // Overwritten on every entry, so after the loop it holds the hash of the last entry's
        // line.
        minutes.newestHash = sha256Hex(entry.text);
        const QString time = QString::fromUtf8(f.at(1));
        const QByteArray kind = f.at(2);
        const QHash<QString, QString> d = dataOf(QString::fromUtf8(f.at(3)));
        // A missing key or a value that is not a number reads as 0, since toInt gives 0 on either.
        const auto num = [&d](const char* key) { return d.value(QString::fromLatin1(key)).toInt(); };
        if (kind == "compromisso") {
            MinutesNight n;
            n.night = num("noite");
            // An entry with no `versao` belongs to a night of version 1.
            n.version = d.contains(QStringLiteral("versao")) ? num("versao") : 1;
            n.commitment = d.value(QStringLiteral("C"));
            n.cardsHash = d.value(QStringLiteral("R"));
            n.model = num("modelo");
            n.committedAt = time;
            nights << n;
            // Cleared so the count of validated cards starts again with each night.
            validatedInNight.clear();
            continue;
        }
        if (nights.isEmpty()) {
            // `entries` is already incremented, so the number given is the entry's 1-based
            // position in the record.
            out.error = QStringLiteral("A entrada %1 do registro vem antes do compromisso da noite.").arg(minutes.entries);
            return out;
        }
        MinutesNight& n = nights.last();
        // Null until the night's first `rodada`; entries that need a round (semente, zerada,
        // pedra, retirada, ganhador) are skipped silently while it is null.
        MinutesRound* round = n.rounds.isEmpty() ? nullptr : &n.rounds.last();
        if (kind == "validada") {
            if (n.firstValidatedAt.isEmpty())
                n.firstValidatedAt = time;
            validatedInNight.insert(num("cartela"));
            // A set, so a card validated twice in one night counts once.
            n.validated = int(validatedInNight.size());
        } else if (kind == "rodada") {
            MinutesRound r;
            r.r = num("r");
            r.chances = num("chances");
            r.commitment = d.value(QStringLiteral("C"));
            r.validatedHash = d.value(QStringLiteral("V"));
            r.validated = num("validadas");
            n.rounds << r;
        } else if (kind == "giro") {
            MinutesSpin s;
            s.g = num("g");
            s.r = num("r");
            s.card = num("cartela");
            s.paidOnly = d.value(QStringLiteral("pagas")) == QLatin1String("1");
            s.setHash = d.value(QStringLiteral("conjunto"));
            // -1 marks a spin entry with no `cartelas` key; minutesLines then words the spin
            // without a count.
            s.setCount = d.contains(QStringLiteral("cartelas")) ? num("cartelas") : -1;
            s.seed = d.value(QStringLiteral("S"));
            s.time = time;
            // A spin names the night's newest round; before the first it names 0.
            const auto named = std::find_if(n.rounds.rbegin(), n.rounds.rend(), [&s](const MinutesRound& x) { return x.r == s.r; });
            s.afterZeroed = named != n.rounds.rend() && named->zeroed;
            (s.r > 0 && named != n.rounds.rend() ? named->spins : n.spinsBeforeRounds) << s;
        } else if (kind == "semente" && round) {
            round->seed = d.value(QStringLiteral("S"));
        } else if (kind == "zerada" && round) {
            round->zeroed = true;
        } else if (kind == "pedra" && round) {
            // Any origin but "digitada", a missing one included, counts as an electronic ball.
            const bool electronic = d.value(QStringLiteral("origem")) != QLatin1String("digitada");
            round->balls << MinutesBall{num("pedra"), num("d"), time, electronic};
            (electronic ? n.electronicBalls : n.typedBalls) += 1;
            if (n.firstBallAt.isEmpty())
                n.firstBallAt = time;
        } else if (kind == "retirada" && round) {
            round->takeBacks << MinutesBall{num("pedra"), num("d"), time, true};
        } else if (kind == "ganhador" && round) {
            round->winners << MinutesWinner{num("cartela"), num("chance"), num("pedras"), time};
        } else if (kind == "encerramento") {
            // Here S is the night's seed, printed only by the version-1 layout below.
            n.seed = d.value(QStringLiteral("S"));
            n.closedAt = time;
        }
    }
    if (nights.isEmpty()) {
        out.error = QStringLiteral("O registro não tem nenhuma noite.");
        return out;
    }
    // 0 asks for the newest night; another number picks the first night with that number.
    if (night == 0) {
        minutes.night = nights.last();
    } else {
        const auto it = std::find_if(nights.cbegin(), nights.cend(), [night](const MinutesNight& n) { return n.night == night; });
        if (it == nights.cend()) {
            out.error = QStringLiteral("O registro não tem a noite %1.").arg(night);
            return out;
        }
        minutes.night = *it;
    }
    out.minutes = minutes;
    return out;
}

MinutesHeader eventMinutesHeader(platform::Dataset& bingoRecord, const QString& version, const QString& executableHash,
                                 const QString& recordAddress)
{
    MinutesHeader h;
    // Opened here when the caller left it closed, so the fields below can be read.
    if (!bingoRecord.isActive())
        bingoRecord.open();
    h.event = bingoRecord.text(QStringLiteral("TITULO")).trimmed();
    const QDate day = bingoRecord.date(QStringLiteral("REALIZAR"));
    // An invalid or empty date gives an empty text, which the minutes print as "—".
    h.date = day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    h.time = bingoRecord.text(QStringLiteral("HORARIO")).trimmed();
    h.place = bingoRecord.text(QStringLiteral("Local")).trimmed();
    h.organizer = bingoRecord.text(QString::fromUtf8("ORGANIZAÇÃO")).trimmed();
    h.version = version;
    h.executableHash = executableHash;
    h.recordAddress = recordAddress;
    return h;
}

// An empty text when the file cannot be opened; the minutes print that as "—".
QString fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    platform::Sha256 hash;
    // Read in chunks of 1 MiB so a large file is never held in memory whole.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // As Qt's own hash of a device: a read error ends the hash with what was read.
    for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;)
        hash.add(chunk.constData(), size_t(got));
    return QString::fromLatin1(hash.result().toHex());
}

QList<MinutesLine> minutesLines(const Minutes& minutes, const MinutesHeader& h)
{
    using S = MinutesLine::Style;
    QList<MinutesLine> out;
    const auto heading = [&out](const QString& text) {
        // Each heading is preceded by an empty text line as spacing.
        out << MinutesLine{S::Text, QString()} << MinutesLine{S::Heading, text};
    };
    const auto add = [&out](S style, const QString& text) {
        // Long text is wrapped at word breaks: 96 characters a line in the fixed-width font, 110
        // in the others.
        for (const QString& l : wrapped(text, style == S::Mono ? 96 : 110))
            out << MinutesLine{style, l};
    };
    const auto orNone = [](const QString& iso, const char* none) { return iso.isEmpty() ? QString::fromUtf8(none) : whenText(iso); };
    const MinutesNight& n = minutes.night;

    out << MinutesLine{S::Title, QStringLiteral("ATA DO SORTEIO — NOITE %1").arg(n.night)};
    out << MinutesLine{S::Text, QString()};
    heading(QStringLiteral("Evento"));
    add(S::Text, QStringLiteral("Evento: ") + (h.event.isEmpty() ? QStringLiteral("(sem título)") : h.event));
    add(S::Text, QStringLiteral("Data: %1   Horário: %2").arg(h.date.isEmpty() ? QStringLiteral("—") : h.date,
                                                               h.time.isEmpty() ? QStringLiteral("—") : h.time));
    add(S::Text, QStringLiteral("Local: ") + (h.place.isEmpty() ? QStringLiteral("—") : h.place));
    if (!h.organizer.isEmpty())
        add(S::Text, QStringLiteral("Organização: ") + h.organizer);

    heading(QStringLiteral("Programa"));
    add(S::Text, QStringLiteral("Orbalume, versão ") + h.version);
    add(S::Mono, QStringLiteral("SHA-256 do programa: ") + (h.executableHash.isEmpty() ? QStringLiteral("—") : h.executableHash));

    heading(QStringLiteral("Compromisso da noite"));
    // Version 2 prints only R here; each round's C, V and seed are printed under the round.
    if (n.version >= 2) {
        add(S::Text, QStringLiteral("A noite fixou R, o hash das cartelas preparadas. Cada rodada tem semente própria S_r, feita ao abrir "
                                    "a rodada e revelada ao seu fim; ao abrir, o programa publicou C_r = SHA-256(\"orbalume-rodada-v2\" ‖ S_r) "
                                    "e V_r, o hash das cartelas validadas que jogam a rodada. Cada pedra eletrônica sai de S_r pela regra publicada. "
                                    "Cada giro da sorte tem semente própria, feita no giro e revelada na sua entrada, com o hash (conjunto) e "
                                    "o número das cartelas entre as quais escolheu."));
        add(S::Mono, QStringLiteral("R = ") + n.cardsHash);
    } else {
        add(S::Text, QStringLiteral("Antes da primeira pedra o programa fixou a semente S e publicou C = SHA-256(\"orbalume-sorteio-v1\" ‖ S) "
                                    "e R, o hash das cartelas preparadas. Cada pedra eletrônica sai de S pela regra publicada."));
        add(S::Mono, QStringLiteral("C = ") + n.commitment);
        add(S::Mono, QStringLiteral("R = ") + n.cardsHash);
        if (n.seed.isEmpty())
            add(S::Text, QStringLiteral("S: a noite ainda não foi encerrada; a semente é revelada no encerramento."));
        else
            add(S::Mono, QStringLiteral("S = ") + n.seed);
    }
    add(S::Text, QStringLiteral("Compromisso: ") + whenText(n.committedAt));
    add(S::Text, QStringLiteral("Primeira cartela validada: ") + orNone(n.firstValidatedAt, "nenhuma"));
    add(S::Text, QStringLiteral("Primeira pedra: ") + orNone(n.firstBallAt, "nenhuma"));
    add(S::Text, QStringLiteral("Encerramento: ") + orNone(n.closedAt, "a noite ainda não foi encerrada"));
    // All balls typed: the minutes disclaim the randomness of the whole night. Some typed: they
    // name the count, so 2 typed among 40 reads "2 pedras desta noite foram digitadas…" and then
    // "As demais (E)…".
    if (n.typedBalls > 0 && n.electronicBalls == 0)
        add(S::Notice, QStringLiteral("As pedras desta noite foram sorteadas em globo físico e digitadas no programa. O programa as "
                                      "registrou e encadeou no registro, mas não as sorteou: esta ata não atesta o acaso do sorteio."));
    else if (n.typedBalls > 0)
        add(S::Notice, (n.typedBalls == 1 ? QStringLiteral("1 pedra desta noite foi digitada de um globo físico (D): o programa a "
                                                           "registrou, mas não a sorteou.")
                                          : QStringLiteral("%1 pedras desta noite foram digitadas de um globo físico (D): o programa as "
                                                           "registrou, mas não as sorteou.")
                                                .arg(n.typedBalls))
                           + QStringLiteral(" As demais (E) saíram da semente pela regra."));

    // A spin: the card, what it picked among, and (version 2) the set's hash and its own seed.
    const auto spinLines = [&](const MinutesSpin& g) {
        // With a kept count the set is named with its size; an older spin entry without one is
        // worded without it.
        const QString among = g.setCount >= 0 ? (g.paidOnly ? QStringLiteral("entre as %1 cartelas validadas (Só Cartelas Pagas)")
                                                             : QStringLiteral("entre as %1 cartelas preparadas (todas as cartelas)"))
                                                    .arg(g.setCount)
                                              : (g.paidOnly ? QStringLiteral("entre as cartelas validadas (Só Cartelas Pagas)")
                                                            : QStringLiteral("entre as cartelas preparadas (todas as cartelas)"));
        add(S::Text, QStringLiteral("Giro da sorte %1, às %2%3: parou na cartela %4, %5.")
                         .arg(g.g)
                         .arg(clockText(g.time), g.afterZeroed ? QStringLiteral(", depois de zerada a rodada") : QString(),
                              cards::cardBarcode(g.card), among));
        if (!g.setHash.isEmpty())
            add(S::Mono, QStringLiteral("conjunto = ") + g.setHash);
        if (!g.seed.isEmpty())
            add(S::Mono, QStringLiteral("S = ") + g.seed);
    };
    // Spins with r = 0 or naming no round get a section of their own, before the rounds.
    if (!n.spinsBeforeRounds.isEmpty()) {
        heading(QStringLiteral("Giros da sorte antes da primeira rodada"));
        for (const MinutesSpin& g : n.spinsBeforeRounds)
            spinLines(g);
    }

    for (const MinutesRound& r : n.rounds) {
        heading(QStringLiteral("Rodada %1 — chance %2").arg(r.r).arg(chanceWords(r.chances)));
        if (n.version >= 2) {
            add(S::Mono, QStringLiteral("C = ") + r.commitment);
            add(S::Mono, QStringLiteral("V = ") + r.validatedHash);
            add(S::Text, QStringLiteral("Cartelas validadas que jogam a rodada: %1").arg(r.validated));
            if (r.seed.isEmpty())
                add(S::Text, QStringLiteral("S: a rodada ainda está aberta; a semente é revelada ao seu fim."));
            else
                add(S::Mono, QStringLiteral("S = ") + r.seed);
            // Version 2 only: a zeroed round with no winner is flagged, as its seed had already
            // been made.
            if (r.zeroed && r.winners.isEmpty())
                add(S::Notice, QStringLiteral("Rodada zerada sem ganhador, depois de feita a sua semente."));
        }
        if (r.balls.isEmpty()) {
            add(S::Text, QStringLiteral("Nenhuma pedra chamada."));
        } else {
            add(S::Text, QStringLiteral("Pedras na ordem chamada (%1), com a hora e a origem (E = eletrônica, D = digitada):")
                             .arg(r.balls.size()));
            QString line;
            // Five balls a fixed-width line, each numbered in a width of 3: with 7 balls, line one
            // holds 1–5 and line two 6–7 (flushed at the last ball).
            for (qsizetype i = 0; i < r.balls.size(); ++i) {
                const MinutesBall& b = r.balls.at(i);
                line += QStringLiteral("%1) %2 %3 %4").arg(i + 1, 3).arg(two(b.ball), clockText(b.time),
                                                           b.electronic ? QStringLiteral("E") : QStringLiteral("D"));
                // Balls on one line are parted by three spaces; the flush happens before any are
                // added after the fifth.
                if (i % 5 == 4 || i == r.balls.size() - 1) {
                    out << MinutesLine{S::Mono, line};
                    line.clear();
                } else {
                    line += QStringLiteral("   ");
                }
            }
        }
        // The record gives a take-back the draw number of the ball it returns; a reader of the
        // minutes would take a bare number for the count of take-backs, so both are named.
        for (qsizetype i = 0; i < r.takeBacks.size(); ++i) {
            const MinutesBall& t = r.takeBacks.at(i);
            // `d` is the ball's draw number in the record and `i + 1` its place among this round's
            // take-backs, so both are named.
            add(S::Text, QStringLiteral("Pedra retirada: %1, que saiu como %2ª pedra chamada da noite, devolvida ao globo às %3 "
                                        "(%4ª retirada desta rodada).")
                             .arg(two(t.ball))
                             .arg(t.d)
                             .arg(clockText(t.time))
                             .arg(i + 1));
        }
        if (r.winners.isEmpty())
            add(S::Text, QStringLiteral("Sem ganhador registrado."));
        for (const MinutesWinner& w : r.winners)
            add(S::Text, QStringLiteral("Ganhador: cartela %1, chance %2, com %3 pedras chamadas, às %4.")
                             .arg(cards::cardBarcode(w.card))
                             .arg(w.chance)
                             .arg(w.balls)
                             .arg(clockText(w.time)));
        for (const MinutesSpin& g : r.spins)
            spinLines(g);
    }

    heading(QStringLiteral("Encerramento"));
    add(S::Text, QStringLiteral("Cartelas validadas na noite: %1").arg(n.validated));
    // A check that could not be whole (a night still open) carries no tick: it is no pass.
    add(minutes.complete ? S::Text : S::Notice,
        QStringLiteral("Conferência do registro pelo programa: ")
            + (minutes.complete ? QStringLiteral("✓ ") : minutes.checked ? QStringLiteral("⚠ ") : QStringLiteral("✗ ")) + minutes.checkText);
    add(S::Text, QStringLiteral("Entradas no registro: %1").arg(minutes.entries));
    add(S::Mono, QStringLiteral("Hash da entrada mais recente: ") + minutes.newestHash);
    // The address line, and the QR code in minutesReport, appear only when an address is given.
    if (!h.recordAddress.isEmpty())
        add(S::Text, QStringLiteral("Qualquer pessoa confere o registro completo em ") + h.recordAddress
                         + QStringLiteral(" (código QR abaixo) ou no placar, em \"Conferir o sorteio\"."));
    return out;
}

Report minutesReport(const Minutes& minutes, const MinutesHeader& header)
{
    const QList<MinutesLine> lines = minutesLines(minutes, header);
    // One data row per minutes line; the style is kept as an int in its own column.
    auto data = std::make_shared<MemoryData>(QStringList{QStringLiteral("TEXTO"), QStringLiteral("ESTILO")});
    for (const MinutesLine& l : lines)
        data->addRow(QVariantList{l.text, int(l.style)});

    Report rep;
    rep.caption = QStringLiteral("Ata do Sorteio");
    rep.page.paper = Paper::A4;
    rep.page.orientation = Orientation::Portrait;
    rep.page.setMargins(mm(10));
    rep.data = data;

    // One line a record; the line's style shows one of the items, each with its font.
    const QRectF box = mmRect(0, 0, 190, 4.5);
    Item title = field(mmRect(0, 0, 190, 5), QStringLiteral("TEXTO"), {}, font(QStringLiteral("Arial"), 13, true), Qt::AlignCenter);
    title.name = QStringLiteral("title");
    Item heading = field(mmRect(0, 0, 190, 4.5), QStringLiteral("TEXTO"), {}, font(QStringLiteral("Arial"), 10, true),
                         Qt::AlignLeft | Qt::AlignBottom);
    heading.name = QStringLiteral("heading");
    Item text = field(box, QStringLiteral("TEXTO"), {}, font(QStringLiteral("Arial"), 9), Qt::AlignLeft | Qt::AlignVCenter);
    text.name = QStringLiteral("text");
    Item mono = field(box, QStringLiteral("TEXTO"), {}, font(QStringLiteral("Courier New"), 8), Qt::AlignLeft | Qt::AlignVCenter);
    mono.name = QStringLiteral("mono");
    Item notice = field(box, QStringLiteral("TEXTO"), {}, font(QStringLiteral("Arial"), 9, true), Qt::AlignLeft | Qt::AlignVCenter);
    notice.name = QStringLiteral("notice");
    Item rule = shape(mmRect(0, 4.6, 190, 0.1), ShapeKind::HorizontalLine);
    rule.name = QStringLiteral("rule");
    rep.detail.height = mm(4.8);
    for (const Item& i : {title, heading, text, mono, notice, rule})
        rep.detail.add(i);
    // Captured by value into the lambda, so the styles outlive this call; a row outside them
    // prints as text.
    QList<MinutesLine::Style> styles;
    for (const MinutesLine& l : lines)
        styles << l.style;
    rep.detail.beforePrint = [styles](Band& band, int row) {
        const auto style = row >= 0 && row < styles.size() ? styles.at(row) : MinutesLine::Text;
        band.item(QStringLiteral("title"))->visible = style == MinutesLine::Title;
        band.item(QStringLiteral("heading"))->visible = style == MinutesLine::Heading;
        // The thin rule under the band is shown with headings only.
        band.item(QStringLiteral("rule"))->visible = style == MinutesLine::Heading;
        band.item(QStringLiteral("text"))->visible = style == MinutesLine::Text;
        band.item(QStringLiteral("mono"))->visible = style == MinutesLine::Mono;
        band.item(QStringLiteral("notice"))->visible = style == MinutesLine::Notice;
    };

    // The QR code of the record's address and the signatures, together at the end.
    const QImage qr = header.recordAddress.isEmpty() ? QImage() : platform::qrCode(header.recordAddress);
    // The summary keeps a fixed 78 mm whether or not the QR code is drawn, so the signature lines
    // stay in the same place.
    rep.summary.height = mm(78);
    if (!qr.isNull()) {
        rep.summary.add(image(mmRect(0, 4, 32, 32), qr));
        Item address = label(mmRect(36, 14, 150, 6), header.recordAddress, font(QStringLiteral("Courier New"), 9));
        rep.summary.add(address);
        rep.summary.add(label(mmRect(36, 8, 150, 5), QStringLiteral("Registro completo da noite:"), font(QStringLiteral("Arial"), 9)));
    }
    rep.summary.add(label(mmRect(0, 40, 190, 6),
                          QStringLiteral("Os abaixo assinados acompanharam o sorteio e conferem esta ata."),
                          font(QStringLiteral("Arial"), 9)));
    const char* const who[] = {"Operador", "Testemunha 1", "Testemunha 2"};
    for (int i = 0; i < 3; ++i) {
        // Three columns 58 mm wide starting 64 mm apart: at 0, 64 and 128, the last ending at 186
        // within the 190 mm width.
        const qreal x = i * 64.0;
        rep.summary.add(shape(mmRect(x, 62, 58, 0.1), ShapeKind::HorizontalLine));
        rep.summary.add(label(mmRect(x, 63, 58, 5), QString::fromLatin1(who[i]), font(QStringLiteral("Arial"), 9, true), Qt::AlignCenter));
        rep.summary.add(label(mmRect(x, 68, 58, 5), QStringLiteral("Nome e documento"), font(QStringLiteral("Arial"), 8), Qt::AlignCenter));
    }

    rep.pageFooter.height = mm(8);
    const QFont small = font(QStringLiteral("Arial"), 8);
    // Each page footer names the night and the first 16 hex digits of the newest entry's hash.
    rep.pageFooter.add(label(mmRect(0, 2, 150, 5), QStringLiteral("Ata do sorteio · noite %1 · hash mais recente %2")
                                                     .arg(minutes.night.night)
                                                     .arg(minutes.newestHash.left(16)),
                             small));
    // PAGENUMBER is evaluated per page on the right of the footer.
    rep.pageFooter.add(expression(mmRect(150, 2, 40, 5), QStringLiteral("PAGENUMBER"), {}, small, Qt::AlignRight));
    return rep;
}

} // namespace orb::record
