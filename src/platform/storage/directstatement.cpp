/*
 * Wraps one prepared SQLite statement on the connection handle the Qt driver already opened, read
 * from driver()->handle() when its type name is "sqlite3*". Bind calls take 0-based positions and
 * add 1 for SQLite's 1-based parameters, while columns are passed through as 0-based. run() and
 * next() step the statement and reset it once it reaches its end, so it can be rebound and run
 * again. Every engine error goes through fail(), which resets the statement and throws. Column
 * readers are meaningful only after next() has just returned true.
 */
#include "platform/storage/directstatement.h"

#include <QDir>
#include <QSqlDriver>
#include <sqlite3.h>

namespace orb::platform {

DirectStatement::DirectStatement(Database& db, const QString& sql) : m_sql(sql), m_file(db.filePath())
{
    const QVariant handle = db.sql().driver()->handle();
    // A handle of any other type leaves m_db null, and the constructor throws below.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<::sqlite3* const*>(handle.constData());
    if (!m_db)
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(QDir::toNativeSeparators(m_file)));
    const QByteArray text = sql.toUtf8();
    // Passing the byte length lets the engine read the text without relying on a terminating zero.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

DirectStatement::~DirectStatement()
{
    // sqlite3_finalize accepts a null statement, as left by a failed prepare.
    sqlite3_finalize(m_stmt);
}

void DirectStatement::fail(int code) const
{
    // The extended code is preferred because it tells apart cases that share a primary code.
    const int extended = sqlite3_extended_errcode(m_db);
    // The message is read before the reset so it belongs to the failing call.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (m_stmt)
        sqlite3_reset(m_stmt);
    throw engineError(extended ? extended : code, text, m_file, m_sql);
}

DirectStatement& DirectStatement::bind(int position, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, position + 1, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectStatement& DirectStatement::bindText(int position, const char* utf8, int length)
{
    // SQLITE_TRANSIENT makes the engine take its own copy, so the caller's bytes may go away at
    // once.
    const int rc = sqlite3_bind_text(m_stmt, position + 1, utf8, length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectStatement& DirectStatement::bindTextInPlace(int position, const char* utf8, int length)
{
    // SQLITE_STATIC makes the engine read the caller's bytes at each step without copying them.
    const int rc = sqlite3_bind_text(m_stmt, position + 1, utf8, length, SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectStatement& DirectStatement::bindText(int position, const QString& text)
{
    // utf8 is destroyed on return, which is why the copying overload is used.
    const QByteArray utf8 = text.toUtf8();
    return bindText(position, utf8.constData(), int(utf8.size()));
}

DirectStatement& DirectStatement::bindNull(int position)
{
    const int rc = sqlite3_bind_null(m_stmt, position + 1);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

void DirectStatement::run()
{
    int rc = sqlite3_step(m_stmt);
    // Rows from a statement that returns some are stepped through and discarded.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE)
        fail(rc);
    sqlite3_reset(m_stmt);
}

bool DirectStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(rc);
    // Resetting here makes the next call start the query over, with the same bindings.
    sqlite3_reset(m_stmt);
    return false;
}

DirectStatement::Kind DirectStatement::kind(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return Kind::Integer;
    case SQLITE_FLOAT: return Kind::Real;
    case SQLITE_TEXT: return Kind::Text;
    case SQLITE_BLOB: return Kind::Blob;
    default: return Kind::Null;
    }
}

qint64 DirectStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool DirectStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

double DirectStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString DirectStatement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // column_text is called before column_bytes so the count is of the UTF-8 form.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArrayView DirectStatement::utf8(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

void DirectStatement::values(int first, int count, Value* out) const
{
    for (int k = 0; k < count; ++k) {
        // The value's own accessors do not take the connection's lock; the column's does, once.
        sqlite3_value* v = sqlite3_column_value(m_stmt, first + k);
        Value& o = out[k];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            o.kind = Kind::Integer;
            o.integer = sqlite3_value_int64(v);
            // Integer cells also fill real, and text or blob cells get both numbers from the
            // engine's conversion, so each field matches integer() and real().
            o.real = double(o.integer);
            break;
        case SQLITE_FLOAT:
            o.kind = Kind::Real;
            o.real = sqlite3_value_double(v);
            o.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_NULL:
            o.kind = Kind::Null;
            o.integer = 0;
            o.real = 0;
            break;
        default:
            o.kind = sqlite3_value_type(v) == SQLITE_TEXT ? Kind::Text : Kind::Blob;
            o.integer = sqlite3_value_int64(v);
            o.real = sqlite3_value_double(v);
            break;
        }
    }
}

int DirectStatement::rowsAffected() const
{
    // sqlite3_changes counts the connection's most recent write, which may also be one made
    // through the Qt side of the same connection.
    return sqlite3_changes(m_db);
}

void DirectStatement::reset()
{
    // sqlite3_reset keeps the bound values, so only the reading position is dropped.
    sqlite3_reset(m_stmt);
}

} // namespace orb::platform
