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

TechnicalSplit splitTechnicalDetails(const QString& text)
{
    TechnicalSplit out;
    QStringList details;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(TechnicalMark); at >= 0; at = text.indexOf(TechnicalMark, from)) {
        out.text += text.mid(from, at - from);
        const qsizetype start = at + TechnicalMark.size();
        const qsizetype bound = text.size();
        // The parenthesis that closes the mark's: the statement's own are paired, and any
        // inside quotes (a name, a literal, the engine's "near" token) are not counted.
        qsizetype end = -1;
        int depth = 1;
        QChar quote;
        for (qsizetype i = start; i < bound && end < 0; ++i) {
            const QChar c = text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')') && --depth == 0) {
                end = i;
            }
        }
        if (end < 0) {   // unpaired: the last parenthesis closes it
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
