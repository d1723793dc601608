#pragma once
// Money is kept in whole cents: floating point turned balances into "-0,00".
#include <QString>
#include <optional>

namespace orb::platform {

QString formatMoneyPlain(qint64 cents);  // "1.234,50" (pt_BR separators)
QString formatMoney(qint64 cents);       // "R$ 1.234,50"
// Accepts "1234,5", "1.234,50", "R$ 12,00", "12.5" (a lone dot with 1-2 decimals is a decimal point).
std::optional<qint64> parseMoney(const QString& text);

} // namespace orb::platform
