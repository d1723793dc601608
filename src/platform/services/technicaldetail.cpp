#include "platform/services/technicaldetail.h"

#include <QStringList>

namespace orb::platform {

namespace {
const QString TechnicalMark = QStringLiteral("\n\n(Detalhe técnico: ");
} // namespace

QString withTechnicalDetail(const QString& text, const QString& detail)
{
    return text + TechnicalMark + detail + QLatin1Char(')');
}

namespace {

// Where the detail starting at `start` ends: at the parenthesis that closes its mark, before
// `bound`. The statement's own parentheses are paired, and those inside quotes (a name, a
// literal, the engine's "near" token) are not counted; -1 when none closes it.
qsizetype closingParenthesis(const QString& text, qsizetype start, qsizetype bound, bool quotesCount)
{
    int depth = 1;
    QChar quote;
    for (qsizetype i = start; i < bound; ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (quotesCount && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

TechnicalSplit splitTechnicalDetails(const QString& text)
{
    TechnicalSplit out;
    QStringList details;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(TechnicalMark); at >= 0; at = text.indexOf(TechnicalMark, from)) {
        out.text += text.mid(from, at - from);
        const qsizetype start = at + TechnicalMark.size();
        // A detail never runs into the next one.
        const qsizetype next = text.indexOf(TechnicalMark, start);
        const qsizetype bound = next < 0 ? text.size() : next;
        qsizetype end = closingParenthesis(text, start, bound, true);
        // A lone apostrophe (a path, a name) opens no quote: counted without quotes.
        if (end < 0)
            end = closingParenthesis(text, start, bound, false);
        if (end < 0) {   // unpaired: the last parenthesis before the bound closes it
            end = text.lastIndexOf(QLatin1Char(')'), bound - 1);
            if (end < start)
                end = bound;
        }
        details << text.mid(start, end - start);
        from = qMin(end + 1, text.size());
    }
    out.text += text.mid(from);
    out.details = details.join(QStringLiteral("\n\n"));
    return out;
}

} // namespace orb::platform
