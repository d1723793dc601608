#pragma once
// The bingo record's fields of each model, read by the bank's counts and written by its
// preparation.

#include "app/tables.h"
#include "platform/storage/table.h"
#include <QString>

namespace orb::cards::bankrecord {

struct RecordFields {
    const char* total;
    const char* situation;
    const char* prize;
};

inline RecordFields recordFields(int modelNumber)
{
    switch (modelNumber) {
    case 15: return {"Total_cart15", "Situacao15", "Total_premio15"};
    case 25: return {"Total_cart25", "Situacao25", "Total_premio25"};
    default: return {"Total_cart", "Situacao", "Total_premio"};
    }
}

// The bingo record is the first row of identifica.
inline QString firstRecord()
{
    return QStringLiteral("(SELECT rowid FROM %1 ORDER BY rowid LIMIT 1)").arg(app::tables::identifica().quoted());
}

inline QString q(const char* id)
{
    return platform::quoteName(QString::fromLatin1(id));
}

} // namespace orb::cards::bankrecord
