/*
 * Derives a table's bare name from a file path and quotes names for statements.
 */
#include "platform/storage/table.h"

#include <algorithm>

namespace orb::platform {

QString quoteName(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

Table::Table(const QString& fileOrName) : m_file(fileOrName)
{
    QString name = fileOrName;
    // Both separators count: "pasta\\cartelas.DB" and "pasta/cartelas.DB" both give "cartelas".
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that only starts with a dot, such as ".db", whole.
    if (dot > 0)
        name = name.left(dot);
    m_name = name;
}

} // namespace orb::platform
