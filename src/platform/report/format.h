#pragma once
// Display masks as the layouts write them, printed with Brazilian separators.
//
// Numeric masks: '0' a digit that always prints, '#' a digit that prints when needed, '.' the
// decimal point (printed ","), a ',' anywhere before it groups thousands (printed "."); text before
// and after the digits is copied ("R$ ", quoted text too). "0#" prints 5 as "05", "000000" 12 as
// "000012", "R$ #,##0.00" 1234.5 as "R$ 1.234,50". A negative value puts "-" before its digits
// ("R$ -5,00", as orb::formatMoney); a value that rounds to zero never shows "-".
//
// Date masks: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn (minutes), s ss; "dd/mm/yy".
// Under a date mask a text without a digit (blank, ":", "  /  /    ") is an empty date and prints nothing.
//
// Without a mask: whole cents print as orb::formatMoney ("R$ 1.234,50"), dates (also ISO text
// "yyyy-MM-dd") as "dd/mm/yy", times as "hh:mm:ss", fractions with a decimal comma.

#include <QString>
#include <QVariant>

namespace orb::report {

QString formatValue(const QVariant& value, const QString& mask = {}, bool cents = false);
QString formatNumber(double value, const QString& mask);
// Exact for money: no floating point between the cents and the text.
QString formatCents(qint64 cents, const QString& mask);

} // namespace orb::report
