/*
 * Keeps the raffle's list of numbers to print again as text entries and applies the same rules in
 * three places: when an entry is typed (makeEntry), when a .Rif file is loaded or saved, and when
 * the list is prepared. prepare checks every entry with parse and the block's top before touching
 * the database. Only after that does it empty Rifa_rep and write the rows in one transaction. A
 * completed prepare is the only place that sets prepared.
 */
#include "raffle/numberlist.h"
#include "platform/storage/database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace orb::platform;

namespace orb::raffle {

namespace {

const QString OutOfBlock = QStringLiteral("Número informado fora do BLOCO DE BILHETE!");
const QString EmptyingFailed = QStringLiteral(
    "Falha na Abertura Exclusiva da Tabela (Tab_rifa_repetido). Favor, se persistir o erro, feche o Programa e "
    "Reinicie a máquiina!\n\n");
const QString TwoNumbersListOfOne = QStringLiteral(
    "ATENÇÃO...Seu Bilhete é composto por 2 números e essa Lista de Números está no Formato para apenas 1 Número, "
    "sendo INCOMPATÍVEL");
const QString OneNumberListOfTwo = QStringLiteral(
    "ATENÇÃO...Seu Bilhete é composto por 1 número e essa Lista de Números está no Formato para 2 Números, sendo "
    "INCOMPATÍVEL");

} // namespace

std::optional<ListEntry> NumberList::parse(const QString& entry)
{
    // Anchored pattern: one to nine digits, optionally followed by '-' and one to nine more. Nine
    // digits always fit an int. For example, "12-640" gives 12 and 640, while "12-" and "-5" match
    // nothing.
    static const QRegularExpression whole(QStringLiteral("^([0-9]{1,9})(?:-([0-9]{1,9}))?$"));
    const QRegularExpressionMatch m = whole.match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    ListEntry e;
    e.first = m.captured(1).toInt();
    if (m.hasCaptured(2))
        e.second = m.captured(2).toInt();
    return e;
}

EntryResult NumberList::makeEntry(TicketType type, int blockIndex, const QString& first, const QString& second)
{
    EntryResult r;
    const bool two = twoNumbers(type);
    // The checks run in a fixed order: missing first number, missing second number, non-digits,
    // then the block range. Focus points at the field to correct.
    if (first.isEmpty()) {
        r.refusal = boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe o Número a Incluir"), MsgIcon::Warning);
        r.focus = EntryResult::Focus::First;
        return r;
    }
    if (two && second.isEmpty()) {
        r.refusal = boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe o 2º Número a Incluir"), MsgIcon::Warning);
        r.focus = EntryResult::Focus::Second;
        return r;
    }
    // The second field is looked at only for two-number tickets; for one-number tickets whatever
    // it holds is ignored.
    const bool firstWhole = wholeNumber(first).has_value();
    if (!firstWhole || (two && !wholeNumber(second))) {
        r.refusal = boxNotice(TitleOrbalume50, QStringLiteral("Informe o Número do Bilhete só com algarismos (um número inteiro)."),
                              MsgIcon::Warning);
        // When the first number is valid, the fault must be in the second field.
        r.focus = firstWhole ? EntryResult::Focus::Second : EntryResult::Focus::First;
        return r;
    }
    // An unknown block index skips the range check. An out-of-range refusal leaves focus at None.
    if (const Block* b = blockAt(blockIndex)) {
        if (first.toInt() > b->top() || (two && second.toInt() > b->top())) {
            r.refusal = boxNotice(TitleOrbalume5, OutOfBlock, MsgIcon::Warning);
            return r;
        }
    }
    // The typed text is kept as it is, so "007" and "12" become "007-12" with the leading zeros
    // intact.
    r.entry = two ? first + QLatin1Char('-') + second : first;
    return r;
}

Notice NumberList::emptyListNotice()
{
    return boxNotice(TitleOrbalume, QStringLiteral("Lista de Números a Repetir está Vazia!"), MsgIcon::Warning);
}

QString NumberList::fileNameFor(const QString& chosen)
{
    // The test is case-sensitive and looks anywhere in the name, so "lista.rif" becomes
    // "lista.rif.Rif" while "a.Rifx" is kept as it is.
    return chosen.contains(QLatin1String(".Rif")) ? chosen : chosen + QStringLiteral(".Rif");
}

ListFileResult NumberList::save(const QString& chosen, const Ask& ask) const
{
    ListFileResult r;
    // An empty name, as from a cancelled dialog, returns done false with no notices.
    if (chosen.isEmpty())
        return r;
    const QString file = fileNameFor(chosen);
    // The question is asked only when ".Rif" was added, since the dialog has already confirmed the
    // name it returned. Without an ask callback, or on any answer but Yes, nothing is written.
    if (file != chosen && QFileInfo::exists(file)) {
        const Notice replace = question(TitleOrbalume5,
                                        QStringLiteral("O arquivo \"%1\" já existe. Deseja substituí-lo?")
                                            .arg(QFileInfo(file).fileName()),
                                        MsgIcon::Question);
        if (!ask || ask(replace) != Yes)
            return r;
    }
    QByteArray bytes;
    for (const QString& e : entries)
        bytes += e.toLatin1() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file unchanged.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        r.notices << boxNotice(TitleOrbalume5, QStringLiteral("Não foi possível gravar a Lista em \"%1\".\n\n%2")
                                                   .arg(file, out.errorString()),
                               MsgIcon::Error);
        return r;
    }
    r.done = true;
    r.notices << plainNotice(QStringLiteral("Dados Gravados com sucesso!"));
    return r;
}

ListFileResult NumberList::load(const QString& file, TicketType type)
{
    ListFileResult r;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        r.notices << boxNotice(TitleOrbalume5, QStringLiteral("Não foi possível abrir a Lista \"%1\".\n\n%2")
                                                   .arg(file, in.errorString()),
                               MsgIcon::Error);
        return r;
    }
    // For "1\r\n2\r\n" the split gives "1\r", "2\r" and a trailing empty piece. The empty piece is
    // dropped and the '\r' chopped, leaving "1" and "2".
    QList<QByteArray> lines = in.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line starts no further line
    // The old list is cleared only once the file has opened, so a failed open keeps the current
    // entries.
    entries.clear();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        entries << QString::fromLatin1(line);
    }
    // A format warning does not reject the file: the list stays loaded and done is true. Only the
    // first entry's dash decides the format.
    r.done = true;
    if (!entries.isEmpty()) {
        const bool hasDash = entries.first().contains(QLatin1Char('-'));
        if (!hasDash && type == TicketType::Two)
            r.notices << boxNotice(TitleOrbalume5, TwoNumbersListOfOne, MsgIcon::Warning);
        else if (hasDash && type == TicketType::One)
            r.notices << boxNotice(TitleOrbalume5, OneNumberListOfTwo, MsgIcon::Warning);
    }
    return r;
}

std::optional<Notice> NumberList::formatMismatch(TicketType type, MsgIcon icon) const
{
    if (entries.isEmpty())
        return std::nullopt;
    const bool hasDash = entries.first().contains(QLatin1Char('-'));
    // The same first-entry rule as load applies here, with the box icon chosen by the caller.
    if (!hasDash && type == TicketType::Two)
        return boxNotice(TitleOrbalume5, TwoNumbersListOfOne, icon);
    if (hasDash && type == TicketType::One)
        return boxNotice(TitleOrbalume5, OneNumberListOfTwo, icon);
    return std::nullopt;
}

std::optional<Notice> NumberList::invalidEntry(const QString& entry)
{
    // Any text parse rejects is refused, the empty string included.
    if (parse(entry))
        return std::nullopt;
    return boxNotice(TitleOrbalume5,
                     QStringLiteral("A Lista de Repetidos tem um número inválido: \"%1\". Use só números inteiros, "
                                    "e dois números separados por \"-\".")
                         .arg(entry),
                     MsgIcon::Warning);
}

PreparationResult NumberList::prepare(Database& db, int blockIndex, bool fillRows, const ListProgressFn& progress)
{
    PreparationResult r;
    QList<ListEntry> parsed;
    parsed.reserve(entries.size());
    // Every entry is checked before the database is touched. The first bad entry stops the run
    // with one notice and leaves Rifa_rep unchanged.
    const Block* block = blockAt(blockIndex);
    for (const QString& e : entries) {
        if (auto refusal = invalidEntry(e)) {
            r.notices << *refusal;
            return r;
        }
        const ListEntry entry = *parse(e);
        // A missing second number counts as 0 in the comparison.
        if (block && (entry.first > block->top() || entry.second.value_or(0) > block->top())) {
            r.notices << boxNotice(TitleOrbalume5, OutOfBlock, MsgIcon::Warning);
            return r;
        }
        parsed << entry;
    }
    try {
        Transaction tx(db);
        try {
            // The inner catch gives a failed emptying its own message; errors from the inserts or
            // the commit reach the outer catch.
            db.exec(QStringLiteral("DELETE FROM Rifa_rep"));
        } catch (const DbError& e) {
            r.notices << boxNotice(TitleOrbalume5, EmptyingFailed + e.message(), MsgIcon::Error);
            // This return comes before commit, so the transaction is left uncommitted.
            return r;
        }
        if (fillRows) {
            Statement append(db, QStringLiteral("INSERT INTO Rifa_rep (Cod_num, Numero1, Numero2) VALUES (?, ?, ?)"));
            const int total = int(parsed.size());
            for (int i = 0; i < total; ++i) {
                const ListEntry& e = parsed.at(i);
                // Cod_num follows list order from 1, and one-number entries store NULL in Numero2.
                append.exec({i + 1, e.first, e.second ? QVariant(*e.second) : QVariant()});
                // Progress is reported every 500 rows and on the last row: for 1200 entries the
                // calls come at 500, 1000 and 1200. An empty list reports nothing.
                if (progress && ((i + 1) % 500 == 0 || i + 1 == total))
                    progress(i + 1, total);
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        r.notices << boxNotice(TitleOrbalume5, QStringLiteral("Falha ao preparar a Lista de Repetidos.\n\n") + e.message(),
                               MsgIcon::Error);
        return r;
    }
    r.completed = true;
    // The count is read after the commit, so it is 0 when fillRows is false.
    r.rows = db.scalar(QStringLiteral("SELECT count(*) FROM Rifa_rep")).toInt();
    prepared = true;
    return r;
}

} // namespace orb::raffle
