#pragma once
// The program names its tables by the file names they had ("cartelas.DB", "Event_ger.db");
// inside a folder's bingo.db each is the table of that name without folder and extension.
// A Table carries both, and gives the quoted name statements use: the mapping and the
// quoting live here and nowhere else.

#include <QList>
#include <QString>

namespace orb::platform {

// A field or table name as a statement writes it: in double quotes, inner quotes doubled.
QString quoteName(const QString& name);

class Table {
public:
    Table() = default;
    // A file name ("cartelas.DB", "pasta/cartelas.db") or a bare table name ("cartelas").
    explicit Table(const QString& fileOrName);

    // As the program names it; the bare name when built from one.
    const QString& file() const { return m_file; }
    // The table inside bingo.db: "cartelas".
    const QString& name() const { return m_name; }
    // The name for statements: "\"cartelas\"".
    QString quoted() const { return quoteName(m_name); }
    bool isNull() const { return m_name.isEmpty(); }

    // One table whatever the case or the extension, as SQLite compares names.
    bool operator==(const Table& other) const { return m_name.compare(other.m_name, Qt::CaseInsensitive) == 0; }

private:
    QString m_file;
    QString m_name;
};

using Tables = QList<Table>;

} // namespace orb::platform
