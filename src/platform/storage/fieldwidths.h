#pragma once
// Widths of text fields, in characters. The tables keep plain TEXT columns; the widths the
// fields had live in the schema script's comments, and the data-aware edits keep to them.

#include <QHash>
#include <QString>

namespace orb::platform {

class FieldWidths {
public:
    // Read from a schema script: inside a CREATE TABLE, a comment "-- text 80" gives the width
    // of the column below it, "-- text 10, 14, 10" those of the columns below it in order, and
    // "-- text 50 each" that of every column below it up to the next comment.
    static FieldWidths fromSchema(const QString& script);

    // 0 when none is known.
    int width(const QString& table, const QString& field) const;
    bool isEmpty() const { return m_widths.isEmpty(); }

private:
    QHash<QString, int> m_widths; // "table\nfield", lower case
};

// The widths every dataset reports; the program sets them once at start-up.
void setFieldWidths(const FieldWidths& widths);
const FieldWidths& fieldWidths();

} // namespace orb::platform
