#pragma once
// A dataset over a table (editable, in key order, optionally filtered) or over a
// statement (read-only result). It has browse, edit and insert states, so a record is
// changed in one place and either posted or cancelled whole.

#include "platform/storage/table.h"

#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QHash>
#include <QDate>

namespace orb::platform {

class Database;

class Dataset : public QObject {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(Database* db, QObject* parent = nullptr);
    ~Dataset() override;

    Database* database() const { return m_db; }
    void setDatabase(Database* db);

    // Table mode.
    void setTable(const Table& table);
    const Table& table() const { return m_table; }
    // The table's file name as it was set ("cartelas.DB").
    QString tableName() const { return m_table.file(); }
    // A WHERE clause with bound values; applies while filtered is on.
    void setFilter(const QString& where, const QVariantList& params = {});
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // Overrides key order (the primary key, else insertion order).
    void setOrderBy(const QString& orderBy);

    // Statement mode: a read-only result.
    void setSql(const QString& statement, const QVariantList& params = {});
    QString sqlText() const { return m_sql; }
    bool isQuery() const { return !m_sql.isEmpty(); }

    void open();
    void close();
    void refresh();
    bool isActive() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    int recordCount() const;
    int recNo() const;  // 1-based; 0 when empty
    void setRecNo(int recNo);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    void first();
    void last();
    void next();
    void prior();
    bool locate(const QString& field, const QVariant& value);

    QStringList fieldNames() const;
    bool hasField(const QString& field) const;
    // The most characters a text field of the table takes (fieldWidths()); 0 when unlimited.
    int fieldWidth(const QString& field) const;
    QVariant value(const QString& field) const;
    // A value of another record without moving (for grids); recNo is 1-based.
    QVariant valueAt(int recNo, const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    int integer(const QString& field) const { return value(field).toInt(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Dates are stored as ISO text.
    QDate date(const QString& field) const;
    // Setting a value requires the edit or insert state (DbError otherwise), so nothing is
    // written into a record that no edit or insert opened.
    void setValue(const QString& field, const QVariant& value);
    void setDate(const QString& field, const QDate& date);
    void clearField(const QString& field) { setValue(field, QVariant()); }

    void edit();
    void insert();
    void append() { insert(); }
    void post();
    void cancel();
    void remove();
    // Deletes every row of the table (ignores the filter, as emptying a table does).
    void emptyTable();

signals:
    void afterOpen();
    void afterClose();
    void beforeScroll();
    void afterScroll();
    void afterEdit();
    void afterInsert();
    void beforePost();
    void afterPost();
    void afterCancel();
    void afterDelete();
    // An edit of the current record was refused (a read-only result, a closed dataset); the
    // error still reaches the caller after the handlers ran.
    void editError(const QString& message);
    void stateChanged(orb::platform::Dataset::State state);
    // Current values changed: moved, reloaded, or a field set; data-aware controls listen.
    void recordChanged();
    void fieldChanged(const QString& field);

private:
    void requireActive() const;
    void requireTable() const;
    void loadKeys();
    void loadCurrent();
    void setState(State s);
    void moveTo(int index, bool notify = true);
    QString orderClause() const;
    QString whereClause(QVariantList& params) const;

    Database* m_db = nullptr;
    Table m_table;
    QString m_filter;
    QVariantList m_filterParams;
    bool m_filtered = false;
    QString m_orderBy;
    QString m_sql;
    QVariantList m_sqlParams;

    State m_state = Inactive;
    QVector<qint64> m_keys;          // table mode: rowids in order
    QVector<QSqlRecord> m_rows;      // statement mode
    int m_index = -1;                // current position, -1 when empty
    bool m_eof = true;
    bool m_bof = true;
    QSqlRecord m_current;            // buffer shown to the program
    QSqlRecord m_blank;              // field list of the table
    QHash<QString, bool> m_modified; // lower-case field names set since edit/insert
    int m_savedIndex = -1;           // position before an insert
};

} // namespace orb::platform
