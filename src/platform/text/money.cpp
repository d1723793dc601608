/*
 * Formats and parses whole-cent amounts with Brazilian separators: dots group thousands and a
 * comma precedes two cent digits.
 */
#include "platform/text/money.h"
#include <QRegularExpression>

namespace orb::platform {

QString formatMoneyPlain(qint64 cents)
{
    const bool negative = cents < 0;
    const quint64 abs = negative ? static_cast<quint64>(-cents) : static_cast<quint64>(cents);
    QString whole = QString::number(abs / 100);
    // Dots go in every three digits from the right: 1234567 becomes "1.234.567".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    const QString text = whole + QLatin1Char(',') + QStringLiteral("%1").arg(abs % 100, 2, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString formatMoney(qint64 cents)
{
    return QStringLiteral("R$ ") + formatMoneyPlain(cents);
}

std::optional<qint64> parseMoney(const QString& input)
{
    QString t = input.trimmed();
    // The sign may follow "R$", as in "R$ -12,00", but "-R$ 12" does not match.
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2).trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression dotDecimal(QStringLiteral("^\\d+\\.\\d{1,2}$"));
    // "12.5" becomes "12,5"; "1.234" has three decimals, so its dot is dropped and it reads as
    // 123400 cents.
    if (dotDecimal.match(t).hasMatch())
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        t.remove(QLatin1Char('.'));
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:,(\\d{0,2}))?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 whole = m.captured(1).toLongLong(&ok);
    // The cap keeps whole * 100 within qint64.
    if (!ok || whole > 90'000'000'000'000LL)
        return std::nullopt;
    QString frac = m.captured(2);
    // "12,5" pads to 1250 cents and "12," to 1200.
    while (frac.size() < 2)
        frac += QLatin1Char('0');
    const qint64 cents = whole * 100 + frac.toInt();
    return negative ? -cents : cents;
}

} // namespace orb::platform
