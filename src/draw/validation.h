#pragma once
// Validation of sold cards, without a widget: reading what the operator typed (a card, a
// barcode or a batch "A-B"), checking that the cards belong to the active bingo, writing the
// sale (one statement for the whole request, in one transaction), removing it, and the list of
// validated cards with its count, sum, filters and report.

#include "platform/report/report.h"
#include "platform/services/notice.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace orb::platform {
class Database;
}
namespace orb::app {
class Session;
}

namespace orb::draw {

// A card (first == last) or a batch.
struct CardRange {
    int first = 0;
    int last = 0;
    bool batch = false;
    bool operator==(const CardRange&) const = default;
};
// "123", "000123" (a barcode) or "10-40"; nothing for any other text.
std::optional<CardRange> parseCardText(const QString& text);

// The chance types of the card type box: 0 none chosen, 1 "ÚNICA", 2 "DUPLA", 3 "TRIPLA".
QString validationKindCode(int kind);   // "Unc", "Ch2", "Ch3"

// The widths of the buyer's columns: the edits take no more.
constexpr int BuyerWidth = 30;
constexpr int PhoneWidth = 14;
constexpr int AddressWidth = 40;
constexpr int CityWidth = 25;

struct BuyerFields {
    QDate paid;
    QString buyer;
    QString phone;
    QString address;
    QString city;
};

struct ValidationOutcome {
    bool done = false;                  // the step happened (a check passed, a writing completed)
    QList<platform::Notice> notices;
};

// One row of the list of validated cards.
struct ValidatedRow {
    int card = 0;
    QString identification;
    QString city;
    QString phone;
    QString validated;
    QString paid;                       // ISO date text, as stored
    qint64 amount = 0;                   // cents
    QString validationKind;
};

enum class ListFilter { None, City, Dates };

struct ValidatedList {
    std::vector<ValidatedRow> rows;
    qint64 total = 0;                   // the sum of `amount`, cents
    QString title;                     // the event's title
    int count() const { return int(rows.size()); }
};

// Validation owns the cards made ready by the last check, the type lock and the last card written.
class Validation {
public:
    Validation(app::Session& session, platform::Database& db);

    // The window shows: the active bingo's title, or "Sem Bingo ativo no momento".
    QString activeTitle();
    bool activeBingo() const { return m_active; }

    // Leaving the card field: the check. Passing it makes the cards ready (`LotePronto`).
    ValidationOutcome check(const QString& text);
    bool ready() const { return m_ready; }
    // "Validar": writes the ready cards with the chosen type (and, with the extra fields on,
    // the buyer), all or nothing.
    ValidationOutcome write(int kind, bool extraFields, const BuyerFields& buyer);
    // F7 with the operator's answer: removes the validation of the validated cards among them.
    // It needs no type and never stays pending.
    ValidationOutcome remove(const QString& answer);

    // The type box locks after the first card written, validation or removal.
    bool typeLocked() const { return m_typeLocked; }
    QString lastValidated() const { return m_last; }   // "Última Validada:"

    // The list and its filters (count and sum in `ValidatedList`).
    ValidatedList list(ListFilter filter = ListFilter::None, const QString& city = {}, const QDate& from = {},
                       const QDate& to = {});

private:
    void fail(ValidationOutcome& out, const platform::Notice& n);

    app::Session& m_session;
    platform::Database& m_db;
    bool m_active = false;
    bool m_ready = false;
    CardRange m_range;
    QString m_text;
    bool m_typeLocked = false;
    QString m_last = QStringLiteral("00");
};

// The validated list as a report: A4, three columns.
report::Report validatedReport(const ValidatedList& list);

} // namespace orb::draw
