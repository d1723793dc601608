/*
 * Converts between dd/mm/yy text and QDate, accepting one- or two-digit days and months.
 */
#include "platform/text/dates.h"
#include <QRegularExpression>

namespace orb::platform {

QDate parseShortDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // "05" gives 2005 and "85" gives 1985; four digits are taken as written.
    if (m.captured(3).size() == 2)
        year += year < 80 ? 2000 : 1900;
    // QDate is invalid for impossible days, so "31/02/24" gives an invalid date.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString formatShortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace orb::platform
