/*
 * Reads text-field widths from a schema script and keeps one process-wide set of them. fromSchema
 * walks the script line by line, remembering the table whose CREATE TABLE it is inside and a queue
 * of widths taken from the last comment. Each quoted column line takes a width from that queue.
 * Widths are stored under a lower-cased "table\nfield" key, so lookups ignore case. setFieldWidths
 * replaces the shared set, and fieldWidths reads it.
 */
#include "platform/storage/fieldwidths.h"

#include <QRegularExpression>
#include <QStringList>

namespace orb::platform {

namespace {

// ("Cartelas", "Nome") and ("cartelas", "NOME") both give "cartelas\nnome".
QString key(const QString& table, const QString& field)
{
    return table.toLower() + QLatin1Char('\n') + field.toLower();
}

// Built on first use, and empty until setFieldWidths copies a set over it.
FieldWidths& current()
{
    static FieldWidths widths;
    return widths;
}

} // namespace

FieldWidths FieldWidths::fromSchema(const QString& script)
{
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\"([^\"]+)\""),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s*\"([^\"]+)\"\\s+\\w+"));
    static const QRegularExpression widthComment(QStringLiteral("\\btext (\\d+(?:, \\d+)*)( each)?"));
    FieldWidths out;
    QString table;
    QList<int> pending; // widths for the next columns, in order
    bool each = false;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Clearing here keeps widths not used in the previous table from reaching this one's
        // columns.
        if (const auto m = createTable.match(line); m.hasMatch()) {
            table = m.captured(1);
            pending.clear();
            continue;
        }
        // Comments and columns outside a CREATE TABLE give nothing.
        if (table.isEmpty())
            continue;
        if (t.startsWith(QLatin1String(");"))) {
            table.clear();
            continue;
        }
        // Every comment replaces the queue, even one without width text, dropping widths not yet
        // used.
        if (t.startsWith(QLatin1String("--"))) {
            pending.clear();
            each = false;
            if (const auto m = widthComment.match(t); m.hasMatch()) {
                for (const QString& n : m.captured(1).split(QStringLiteral(", ")))
                    pending << n.toInt();
                each = !m.captured(2).isEmpty();
            }
            continue;
        }
        // Columns with no width left are skipped, so width() gives 0 for them; "-- text 10, 14"
        // over three columns sets only the first two.
        if (const auto m = column.match(line); m.hasMatch() && !pending.isEmpty()) {
            out.m_widths.insert(key(table, m.captured(1)), pending.first());
            // With "each", the single width stays queued: "-- text 50 each" gives 50 to every
            // column until the next comment.
            if (!each)
                pending.removeFirst();
        }
    }
    return out;
}

int FieldWidths::width(const QString& table, const QString& field) const
{
    return m_widths.value(key(table, field), 0);
}

void setFieldWidths(const FieldWidths& widths)
{
    current() = widths;
}

const FieldWidths& fieldWidths()
{
    return current();
}

} // namespace orb::platform
