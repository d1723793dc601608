#pragma once
#include <QDate>
#include <QString>

namespace orb::platform {

// "dd/mm/yy" as the operator types it; two-digit years 00-79 are 2000-2079, 80-99 are 1980-1999.
// Returns an invalid date for anything that is no real date.
QDate parseShortDate(const QString& text);
QString formatShortDate(const QDate& date); // "dd/mm/yy"

} // namespace orb::platform
