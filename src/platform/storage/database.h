#pragma once
// One SQLite file per folder stands in for a folder of tables. A Database is the
// connection to such a folder under an alias; its datasets close when it moves.

#include "platform/storage/table.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

class QSqlError;

namespace orb::platform {

class Dataset;

// Engine failures travel as exceptions, so a failure deep inside a step ends the whole step;
// each caller decides which message of its own replaces it.
class DbError : public std::runtime_error {
public:
    // The faults a caller tells apart: each has its own words for the operator.
    enum class Fault { Other, Busy, DiskFull, ReadOnly };

    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    // A failure of the engine: our words, and the engine's own kept as a technical detail.
    DbError(const QString& lead, const QString& detail)
        : std::runtime_error((lead + QStringLiteral("\n\n(Detalhe técnico: ") + detail + QLatin1Char(')')).toStdString()),
          m_lead(lead), m_detail(detail)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    // The engine's words when the engine failed, else the message: for a caller that writes
    // its own lead and shows the cause as a detail.
    QString detail() const { return m_detail.isEmpty() ? message() : m_detail; }
    // Our words alone, without the engine's: what a box shows, with technicalDetail() behind
    // its details.
    QString lead() const { return m_detail.isEmpty() ? message() : m_lead; }
    QString technicalDetail() const { return m_detail; }
    Fault fault() const { return m_fault; }
    DbError& withFault(Fault fault)
    {
        m_fault = fault;
        return *this;
    }

private:
    QString m_lead;
    QString m_detail;
    Fault m_fault = Fault::Other;
};

// An engine failure told in Portuguese, naming the file, with the engine's text (and the
// statement, when there is one) as a technical detail.
DbError engineError(const QSqlError& error, const QString& file, const QString& statement = {});

// A table a folder's database must hold, or may hold: its columns with their declared types.
struct ExpectedTable {
    QString name;
    QList<std::pair<QString, QString>> columns;   // name, declared type
    bool required = true;
};

// Looks at a database file before the program opens it, reading only: nothing is written to
// the file or beside it. Tells, naming the file, an empty file, a file that is not SQLite, one
// cut short, one SQLite finds damaged, one that cannot be written, a required table missing,
// and a column missing or of another type in an expected table. Nothing when none of these.
// A rollback journal beside it changes nothing: the opening sets such a journal aside, never
// replays it (the program writes through its WAL only).
std::optional<DbError> inspectDatabaseFile(const QString& file, const QList<ExpectedTable>& expected = {});

// A look at a database file through SQLite alone, reading only. The file is opened as immutable,
// so nothing is written to it or beside it, and its bytes are read through the engine's own
// descriptor. The program never opens a database file with a descriptor of its own: a file's
// POSIX locks belong to the whole process and go with the close of any of its descriptors, so a
// look at a file that one of our connections holds would drop that connection's locks, and the
// next program to close the file would find itself the last one and take the live WAL with it.
// The engine keeps its descriptors open until every connection of the process lets the file go.
class FileLook {
public:
    explicit FileLook(const QString& file);
    ~FileLook();
    FileLook(const FileLook&) = delete;
    FileLook& operator=(const FileLook&) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    // The engine's words when the file could not be opened.
    QString openError() const { return m_error; }
    // The file's size in bytes; -1 when it cannot be told.
    qint64 size() const;
    // Up to `bytes` bytes from `offset`, fewer where the file ends; empty when it cannot be read.
    QByteArray read(qint64 offset, qint64 bytes) const;

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

// True when another process holds `file` open through SQLite (a lock on its lock bytes): its
// journals are that process's, live. Asked with a descriptor of our own, so only for a file no
// connection of this process holds.
bool heldByAnotherProcess(const QString& file);

// True when a connection of this process holds `file` open.
bool heldByThisProcess(const QString& file);

class Database : public QObject {
    Q_OBJECT
public:
    static constexpr const char* FileName = "bingo.db";

    explicit Database(const QString& aliasName, QObject* parent = nullptr);
    ~Database() override;

    QString aliasName() const { return m_alias; }

    // "PATH=" of the connection: closes it (and with it every dataset on it).
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    QString filePath() const;

    // Opens on demand; throws DbError when the folder holds no database.
    void open();
    void close();
    bool isOpen() const;
    QSqlDatabase sql();

    bool tableExists(const Table& table);
    QStringList fieldNames(const Table& table);

    // Runs a statement with bound values and returns the positioned-before-first query.
    QSqlQuery exec(const QString& statement, const QVariantList& params = {});
    // First column of the first row, or an invalid variant.
    QVariant scalar(const QString& statement, const QVariantList& params = {});

    // Creates folder/bingo.db (used by the installation and by new folders only).
    static void createFile(const QString& folder);

    void attachDataset(Dataset* ds);
    void detachDataset(Dataset* ds);

    // A writer that keeps rows of one table in memory (the verification's scoring) names the
    // table and how to write them out: any statement that names that table, and so any
    // dataset opened on it, writes them first. An empty function removes it.
    void setPendingWriter(const Table& table, std::function<void()> write);

signals:
    void folderChanged(const QString& folder);
    // After every opening of the connection, before the caller reads anything: a journal ahead
    // of its table catches up here. A receiver keeps its own failures.
    void opened();
    // Before the connection closes: statements kept prepared on it must be let go now, or the
    // engine cannot close it.
    void closing();
    // A journal beside the file was not its own, or held an older state of it, and was set
    // aside before the opening: the sentence to show the operator, naming both files.
    void journalSetAside(const QString& message);

private:
    QString m_alias;
    QString m_folder;
    QString m_connectionName;
    QList<Dataset*> m_datasets;
    QString m_pendingTable;
    std::function<void()> m_pendingWrite;
    bool m_writingPending = false;
    QString m_countedFile;   // the file this connection holds open, counted among the process's
    void writePendingFor(const QString& statement);
};

// One statement prepared once and run many times, for loops that touch rows one by one
// (a card written per grid, a few updates per drawn number): bind by position, exec, read
// the rows, and run again with new values. Failures throw DbError. It belongs to the
// connection it was prepared on: moving or closing the database ends it.
class Statement {
public:
    Statement(Database& db, const QString& sql);

    // The value of placeholder `position` (0-based, in statement order); it stays bound
    // for the following runs until replaced.
    Statement& bind(int position, const QVariant& value);
    // Runs with the values bound; a query stands before its first row.
    Statement& exec();
    // Binds `values` to the first placeholders in order, then runs.
    Statement& exec(const QVariantList& values);
    // Steps to the next row of a query; false after the last.
    bool next();
    // A column of the current row, 0-based.
    QVariant value(int column) const;
    // Rows the last insert, update or delete changed.
    int rowsAffected() const;
    // Ends the current run, so an unfinished read no longer holds the database open at its
    // snapshot (a checkpoint or another connection's write waits for that). Bindings stay.
    void reset();
    const QString& sql() const { return m_sql; }

private:
    QSqlQuery m_query;
    QString m_sql;
    QString m_file;
};

// RAII transaction; nests through savepoints so loops can run inside larger work.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    QString m_name;
    bool m_done = false;
};

// Copies tables (schema, indexes and rows) from one database file to another, replacing
// tables of the same name, all in one transaction of the destination.
void copyTables(Database& destination, const QString& sourceFile, const Tables& tables);

// One table of a copy, with the rows to take: `where` is a condition over the source rows
// written by the program (never operator input), empty for every row.
struct TableCopy {
    Table table;
    QString where;
};
// As above, every table read from one snapshot of the source.
void copyTables(Database& destination, const QString& sourceFile, const QList<TableCopy>& tables);

// A consistent copy of the whole database in a new file, safe while the database is in use.
void snapshotTo(Database& db, const QString& targetFile);

} // namespace orb::platform
