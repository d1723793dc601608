/*
 * Turns report values into text under the layouts' display masks. formatValue dispatches on the
 * variant's type. Dates and times go through formatTemporal, which rewrites the layout's date mask
 * into a Qt format and prints it in the Brazilian locale. Whole numbers and cents go through
 * formatScaled, which rounds in integer arithmetic, and doubles go through formatNumber. Both
 * number paths parse the mask's first section into a NumberMask and pass digit strings to
 * assemble, which trims, pads and groups them and adds the sign, prefix and suffix. Text that
 * reads as a number is parsed and formatted again, and ISO text is parsed as a date where no mask
 * or a date mask applies.
 */
#include "platform/report/format.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace orb::report {

namespace {

// The parsed number mask. minInt is the count of whole digits that always print, and thousands
// turns on grouping. minFrac and maxFrac are the decimal digits that always print and the most
// that can print.
struct NumberMask {
    QString prefix, suffix;
    int minInt = 0;
    bool thousands = false;
    int minFrac = 0, maxFrac = 0;
};

bool isQuote(QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); }

// Only the first of a mask's ";"-separated sections is used; the layouts have one.
QString firstSection(const QString& mask)
{
    // Holds the opening quote while inside a quoted run and is null outside it, so a ";" inside
    // quotes does not end the section: "'a;b'0;0" gives "'a;b'0".
    QChar quote;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            return mask.left(i);
        }
    }
    return mask;
}

// Characters outside quotes, with quoted runs replaced by spaces (for kind tests only).
QString unquoted(const QString& mask)
{
    // Replaces each quoted character, quotes included, by a space, so quoted zeros or letters
    // never make a mask look numeric or date-like.
    QString out;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += QLatin1Char(' ');
        } else if (isQuote(c)) {
            quote = c;
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

// Tests only the first section. "'00'" is not numeric because its zeros are quoted, and an empty
// mask is not numeric.
bool isNumberMask(const QString& mask)
{
    const QString u = unquoted(firstSection(mask));
    return u.contains(QLatin1Char('0')) || u.contains(QLatin1Char('#'));
}

// A number mask wins: "0 dd" counts as numeric, not as a date.
bool isDateMask(const QString& mask)
{
    static const QRegularExpression letters(QStringLiteral("[dmyhnsDMYHNS]"));
    return !isNumberMask(mask) && unquoted(mask).contains(letters);
}

// A three-state scan. Text is prefix until the first digit character, digits run until a non-digit
// character or a quote, and everything after that is suffix, where '0', '#', '.' and ',' are
// copied as plain text.
NumberMask parseNumberMask(const QString& full)
{
    const QString mask = firstSection(full);
    NumberMask m;
    enum { Prefix, Digits, Suffix } state = Prefix;
    QString intPart, fracPart;
    bool point = false;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (state == Prefix ? m.prefix : m.suffix) += c;
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            if (state == Digits)
                state = Suffix;
            continue;
        }
        const bool digitChar = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.')
                               || c == QLatin1Char(',');
        if (state != Suffix && digitChar) {
            state = Digits;
            if (c == QLatin1Char('.'))
                point = true;
            else if (c == QLatin1Char(','))
                m.thousands = m.thousands || !point;
            else
                (point ? fracPart : intPart) += c;
            continue;
        }
        if (state == Digits)
            state = Suffix;
        (state == Prefix ? m.prefix : m.suffix) += c;
    }
    // "#,##0.00" gives intPart "###0": its first zero is at index 3, so minInt = 4 - 3 = 1, and
    // maxFrac = minFrac = 2. "0#" gives minInt 2, which is why 5 prints "05". Under "#" a zero
    // value prints no whole digits at all.
    const int firstZero = intPart.indexOf(QLatin1Char('0'));
    m.minInt = firstZero < 0 ? 0 : int(intPart.size()) - firstZero;
    m.maxFrac = int(fracPart.size());
    // The last '0' in the fraction fixes how many decimals always print: "0.0#" gives minFrac 1
    // and maxFrac 2.
    m.minFrac = int(fracPart.lastIndexOf(QLatin1Char('0'))) + 1;
    return m;
}

// intDigits: the whole part's digits, fracDigits: exactly maxFrac digits.
QString assemble(bool negative, QString intDigits, QString fracDigits, const NumberMask& m)
{
    // Leading zeros are stripped and a lone "0" is cleared, so only minInt decides whether a zero
    // whole part shows.
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    // Zero is judged before trailing decimals are trimmed: any nonzero fraction digit means the
    // value is not zero, and only a nonzero value gets a "-".
    const bool zero = intDigits.isEmpty() && !fracDigits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // Trailing zeros go down to minFrac: "0.0#" with fraction "50" prints "5".
    while (fracDigits.size() > m.minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    while (intDigits.size() < m.minInt)
        intDigits.prepend(QLatin1Char('0'));
    // Dots are inserted from the right every three digits: "1234567" gets a dot at index 4, then
    // at index 1, giving "1.234.567".
    if (m.thousands)
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char('.'));
    QString text = m.prefix;
    // The sign goes after the prefix, so money prints "R$ -5,00".
    if (negative && !zero)
        text += QLatin1Char('-');
    text += intDigits;
    if (!fracDigits.isEmpty())
        text += QLatin1Char(',') + fracDigits;
    return text + m.suffix;
}

// magnitude / 10^scale, rounded half away from zero to the mask's decimals.
QString formatScaled(bool negative, quint64 magnitude, int scale, const QString& mask)
{
    // All arithmetic is on the unsigned magnitude, so cents never pass through floating point.
    const NumberMask m = parseNumberMask(mask);
    auto pow10 = [](int n) { quint64 p = 1; while (n-- > 0) p *= 10; return p; };
    if (m.maxFrac < scale) {
        const quint64 divisor = pow10(scale - m.maxFrac);
        // The sign is kept apart, so this rounds half away from zero. 12345 cents under "0" (scale
        // 2, maxFrac 0) gives divisor 100 and 123 with remainder 45 < 50, so 123. 12350 gives 124.
        magnitude = magnitude / divisor + (magnitude % divisor >= divisor / 2 ? 1 : 0);
        scale = m.maxFrac;
    }
    const quint64 unit = pow10(scale);
    // The fraction is padded to `scale` digits and then filled with zeros out to maxFrac. 1205
    // cents gives whole "12" and fraction "05", which becomes "0500" under four decimals before
    // assemble trims it to minFrac.
    QString frac = scale > 0 ? QStringLiteral("%1").arg(magnitude % unit, scale, 10, QLatin1Char('0')) : QString();
    frac += QString(m.maxFrac - scale, QLatin1Char('0'));
    return assemble(negative, QString::number(magnitude / unit), frac, m);
}

// Negating in unsigned arithmetic wraps, so the most negative qint64 still gives its exact
// magnitude.
quint64 magnitudeOf(qint64 v) { return v < 0 ? quint64(0) - quint64(v) : quint64(v); }

// Letter runs are matched case-insensitively and converted run by run, and the literal text
// between them is gathered and quoted for Qt with any single quote doubled. "dd/mm/yy hh:nn"
// becomes "dd'/'MM'/'yy' 'hh':'mm".
QString layoutDateMaskToQt(const QString& mask)
{
    QString out, literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
            literal.clear();
        }
    };
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        if (isQuote(c)) {
            // A quote with no closing quote takes the rest of the mask as literal text.
            const int end = int(mask.indexOf(c, i + 1));
            literal += mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1);
            i = end < 0 ? int(mask.size()) : end + 1;
            continue;
        }
        const QChar lc = c.toLower();
        if (!QStringLiteral("dmyhnsz").contains(lc)) {
            literal += c;
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < mask.size() && mask.at(i + n).toLower() == lc)
            ++n;
        i += n;
        flush();
        switch (lc.unicode()) {
        case 'd': out += QString(qMin(n, 4), QLatin1Char('d')); break;
        // A run of one or two y letters gives a two-digit year; three or more give four digits.
        case 'y': out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
        case 'm':
            // An m run straight after an h run means minutes; elsewhere it means month, up to the
            // month name at four letters.
            out += afterHour ? QString(qMin(n, 2), QLatin1Char('m')) : QString(qMin(n, 4), QLatin1Char('M'));
            break;
        case 'h': out += QString(qMin(n, 2), QLatin1Char('h')); break;
        case 'n': out += QString(qMin(n, 2), QLatin1Char('m')); break;
        case 's': out += QString(qMin(n, 2), QLatin1Char('s')); break;
        case 'z': out += QStringLiteral("zzz"); break;
        }
        // Only letter runs change afterHour; literals between runs don't, so "hh:mm" still reads
        // as minutes.
        afterHour = lc == QLatin1Char('h');
    }
    flush();
    return out;
}

QString formatDateTime(const QDateTime& dt, const QString& mask)
{
    // The Brazilian locale supplies Portuguese day and month names for the three- and four-letter
    // runs.
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(dt, layoutDateMaskToQt(mask));
}

// Dates and times stored as ISO text.
QVariant parseIso(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    // The patterns check the shape before Qt parses anything. A string of the right shape but
    // naming an impossible day, such as month 13, gives an invalid QVariant instead of a date.
    if (date.match(t).hasMatch()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (dateTime.match(t).hasMatch()) {
        // A space between date and time is turned into "T" because Qt's ISO parser expects that
        // separator.
        const QDateTime d = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (time.match(t).hasMatch()) {
        const QTime d = QTime::fromString(t, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return {};
}

QString formatTemporal(const QVariant& v, const QString& mask)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return formatDateTime(QDateTime(v.toDate(), QTime(0, 0)), mask.isEmpty() ? QStringLiteral("dd/mm/yy") : mask);
    case QMetaType::QTime:
        // A time on its own is joined to a fixed date so that the date-time mask path can format
        // it.
        return formatDateTime(QDateTime(QDate(1899, 12, 30), v.toTime()), mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask);
    default: {
        const QDateTime dt = v.toDateTime();
        if (!mask.isEmpty())
            return formatDateTime(dt, mask);
        // A date-time at exactly midnight prints as a plain date when no mask is given.
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yy") : QStringLiteral("dd/mm/yy hh:nn:ss"));
    }
    }
}

QString plainDouble(double v)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints "0,3". Exponent forms keep
    // their point.
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return s;
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

const QString MoneyMask = QStringLiteral("R$ #,##0.00");

} // namespace

QString formatNumber(double value, const QString& mask)
{
    // NaN and infinity print as Qt writes them.
    if (!std::isfinite(value))
        return QString::number(value);
    const NumberMask m = parseNumberMask(mask);
    // Qt rounds to maxFrac decimals here. 1234.5 under "R$ #,##0.00" gives "1234.50", split at the
    // point into "1234" and "50", which prints "R$ 1.234,50".
    const QString digits = QString::number(std::fabs(value), 'f', m.maxFrac);
    const int point = int(digits.indexOf(QLatin1Char('.')));
    return assemble(value < 0, point < 0 ? digits : digits.left(point), point < 0 ? QString() : digits.mid(point + 1), m);
}

QString formatCents(qint64 cents, const QString& mask)
{
    return formatScaled(cents < 0, magnitudeOf(cents), 2, mask);
}

QString formatValue(const QVariant& value, const QString& mask, bool cents)
{
    // Null and invalid values print as nothing.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        // A number mask on a date is dropped, so the date prints in its default form.
        return formatTemporal(value, isNumberMask(mask) ? QString() : mask);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qint64 v = value.toLongLong();
        if (cents)
            return formatCents(v, mask.isEmpty() ? MoneyMask : mask);
        // With no number mask, integers print plain, without grouping.
        return isNumberMask(mask) ? formatScaled(v < 0, magnitudeOf(v), 0, mask) : QString::number(v);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: {
        const quint64 v = value.toULongLong();
        if (cents)
            return formatScaled(false, v, 2, mask.isEmpty() ? MoneyMask : mask);
        return isNumberMask(mask) ? formatScaled(false, v, 0, mask) : QString::number(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Doubles are rounded half away from zero to whole cents. The 9e18 bound keeps llround
        // inside qint64; larger values print as plain doubles.
        if (cents && std::isfinite(v) && std::fabs(v) < 9e18)
            return formatCents(std::llround(v), mask.isEmpty() ? MoneyMask : mask);
        return isNumberMask(mask) ? formatNumber(v, mask) : plainDouble(v);
    }
    case QMetaType::Bool:
        // Booleans print as "True" or "False" whatever the mask.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    const QString text = value.toString();
    // Numeric-looking text is parsed and sent back through as a number: "1250" under cents with no
    // mask prints "R$ 12,50", and "12,5" is read as 12.5. Text that parses as neither prints
    // unchanged. The recursion ends because the new variant has a numeric type.
    if (isNumberMask(mask) || (cents && mask.isEmpty())) {
        const QString t = text.trimmed();
        bool ok = false;
        const qint64 whole = t.toLongLong(&ok);
        if (ok)
            return formatValue(QVariant(whole), mask, cents);
        const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok)
            return formatValue(QVariant(d), mask, cents);
        return text;
    }
    // With no mask, or a date mask, ISO date text is printed as a date.
    if (mask.isEmpty() || isDateMask(mask)) {
        const QVariant temporal = parseIso(text);
        if (temporal.isValid())
            return formatTemporal(temporal, mask);
        // A date or time left blank in a masked edit is kept as its separators (":", "  /  /    "):
        // there is nothing to print, and a lone colon after "HORA:" reads as a fault.
        static const QRegularExpression digit(QStringLiteral("\\d"));
        if (isDateMask(mask) && !text.contains(digit))
            return {};
    }
    return text;
}

} // namespace orb::report
