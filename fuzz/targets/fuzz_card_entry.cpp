// The validation's card field: a card, a barcode or a batch "A-B", then the check against the
// active bingo, the writing and the removal, on an event with 60 cards (40 prepared). Every
// input either is refused with a message or validates exactly the prepared cards of its range,
// and the removal gives them back.
//
// Input: the first byte chooses the chance type (0-3), the rest is what was typed.

#include "fuzzsupport.h"
#include "../tests/draw/drawfixture.h"
#include "draw/validation.h"

using namespace orb;

namespace {

int validatedCount(test::DrawFixture& f)
{
    return f.db->scalar(QStringLiteral("SELECT count(*) FROM cartelas WHERE Validado='Sim'")).toInt();
}

bool plainDigits(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    return true;
}

test::DrawFixture* fixture()
{
    static test::DrawFixture* f = new test::DrawFixture(20, 60, 40, 20, 10);
    return f;
}

} // namespace

// The event is made before the first input, outside the run's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::DrawFixture* f = fixture();
    if (size == 0)
        return 0;
    const int tipo = data[0] % 4;
    const QString typed = fuzz::text(data + 1, size - 1);

    const auto range = draw::parseCardText(typed);
    if (range) {
        FUZZ_CHECK(plainDigits(typed));
        FUZZ_CHECK(range->batch || range->first == range->last);
    }

    draw::Validation v(*f->bingo, *f->db);
    v.activeTitle();
    const draw::ValidationOutcome checked = v.check(typed);
    FUZZ_CHECK(checked.done || !checked.notices.isEmpty() || typed.trimmed().isEmpty());
    if (!checked.done)
        return 0;
    FUZZ_CHECK(range.has_value());
    const draw::ValidationOutcome written = v.write(tipo, true, draw::BuyerFields{QDate(2026, 12, 14), typed, typed, typed, typed});
    FUZZ_CHECK(!written.notices.isEmpty());
    if (written.done) {
        // Exactly the prepared cards of the range, 1..40.
        const int lo = std::max(1, range->first);
        const int hi = std::min(40, range->last);
        FUZZ_CHECK(validatedCount(*f) == std::max(0, hi - lo + 1));
    } else {
        FUZZ_CHECK(validatedCount(*f) == 0);
    }
    v.remove(typed);
    FUZZ_CHECK(validatedCount(*f) == 0);
    return 0;
}
