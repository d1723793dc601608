#pragma once
// Statements on SQLite's own interface, beside the Qt connection they share.

#include "platform/storage/database.h"
#include <QByteArrayView>

struct sqlite3;
struct sqlite3_stmt;

namespace orb::platform {

// An engine failure from the engine's own error code and words, told as engineError() tells it.
DbError engineError(int nativeCode, const QString& engineText, const QString& file, const QString& statement = {});

// A statement on the engine's own interface, with typed values and no variant per value: for
// loops over hundreds of thousands of rows (writing a card bank, reading or writing the scores
// of every card), where converting each value costs more than the engine's work on the row.
// Positions and columns are 0-based, as in Statement. Failures throw DbError, with the engine's
// words as the detail. It belongs to the connection it was prepared on and must not outlive it.
class DirectStatement {
public:
    DirectStatement(Database& db, const QString& sql);
    ~DirectStatement();
    DirectStatement(const DirectStatement&) = delete;
    DirectStatement& operator=(const DirectStatement&) = delete;

    // A value stays bound for the following runs until replaced.
    DirectStatement& bind(int position, qint64 value);
    // Text given as UTF-8 (or plain ASCII); the bytes are copied.
    DirectStatement& bindText(int position, const char* utf8, int length);
    DirectStatement& bindText(int position, const QString& text);
    // Text the engine reads where it lies at every run, without a copy: the bytes must stay
    // valid until the next run that uses them, and may change between runs (a counter
    // rewritten in place, a line buffer refilled).
    DirectStatement& bindTextInPlace(int position, const char* utf8, int length);
    DirectStatement& bindNull(int position);
    // Runs a statement that returns no rows, and makes it ready to run again.
    void run();
    // Steps to the next row of a query; false after the last, and the query is ready to run again.
    bool next();
    // A column's value as SQLite holds it in this row.
    enum class Kind { Integer, Real, Text, Blob, Null };
    Kind kind(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // A text column's bytes as stored (UTF-8), valid until the next step; empty for NULL.
    QByteArrayView utf8(int column) const;
    // The values of `count` columns from `first`, each read once: a wide row costs one call into
    // the engine per column instead of one per question asked of it. `integer` and `real` are
    // what integer() and real() give for that column.
    struct Value {
        Kind kind = Kind::Null;
        qint64 integer = 0;
        double real = 0;
    };
    void values(int first, int count, Value* out) const;
    // Rows the last run changed.
    int rowsAffected() const;
    // Ends an unfinished read, so it no longer holds the database at its snapshot. Bindings stay.
    void reset();

private:
    [[noreturn]] void fail(int code) const;
    ::sqlite3* m_db = nullptr;
    ::sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_file;
};

} // namespace orb::platform
