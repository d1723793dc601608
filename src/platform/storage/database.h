#pragma once
// One SQLite file per folder stands in for a folder of tables. A Database is the
// connection to such a folder under an alias; its datasets close when it moves.

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace orb::platform {

class Dataset;

// Engine failures travel as exceptions, as the callers of the original engine expect;
// each caller decides which message of its own replaces it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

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

    // Table names arrive as the file names the rest of the program uses ("cartelas.DB").
    static QString tableName(const QString& fileName);
    static QString quoted(const QString& identifier);

    bool tableExists(const QString& fileName);
    QStringList fieldNames(const QString& fileName);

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
    void setPendingWriter(const QString& tableName, std::function<void()> write);
    // Runs after every opening of a connection, so a journal ahead of its table catches up
    // before anything reads the table. Failures inside it are the handler's to keep.
    static void setOpenedHandler(std::function<void(Database&)> handler);

signals:
    void folderChanged(const QString& folder);

private:
    QString m_alias;
    QString m_folder;
    QString m_connectionName;
    QList<Dataset*> m_datasets;
    QString m_pendingTable;
    std::function<void()> m_pendingWrite;
    bool m_writingPending = false;
    void writePendingFor(const QString& statement);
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
void copyTables(Database& destination, const QString& sourceFile, const QStringList& tableNames);

// A consistent copy of the whole database in a new file, safe while the database is in use.
void snapshotTo(Database& db, const QString& targetFile);

} // namespace orb::platform
