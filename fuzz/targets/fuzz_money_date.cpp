// Money and dates as the operator types them: whatever is accepted reads back as itself once
// the program has shown it.

#include "fuzzsupport.h"
#include "platform/text/dates.h"
#include "platform/text/money.h"

using namespace orb::platform;

namespace {

// An amount or a date is only ever read from the digits 0-9: any other digit the text holds
// would be read as something else, or as nothing, without a word.
bool onlyPlainDigits(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString typed = orb::fuzz::text(data, size);
    if (const auto cents = parseMoney(typed)) {
        FUZZ_CHECK(onlyPlainDigits(typed));
        FUZZ_CHECK(parseMoney(formatMoney(*cents)) == cents);
        FUZZ_CHECK(parseMoney(formatMoneyPlain(*cents)) == cents);
    }
    const QDate date = parseShortDate(typed);
    if (date.isValid()) {
        FUZZ_CHECK(onlyPlainDigits(typed));
        // Shown with a two-digit year, a date of those hundred years reads back as itself.
        if (date.year() >= 1980 && date.year() <= 2079)
            FUZZ_CHECK(parseShortDate(formatShortDate(date)) == date);
    }
    return 0;
}
