/*
 * Implements a record cursor over either a table or a SQL statement. In table mode open() reads
 * only the field list and the ordered rowids into m_keys, and loadCurrent() fetches the current
 * row by rowid at each move. In statement mode the whole result is copied into m_rows once. All
 * movement goes through moveTo(), which sets m_index, eof and bof and reloads the buffer
 * m_current. Edits go into m_current, with m_modified naming the fields set; post() writes only
 * those fields, reloads the keys and finds the posted row again, and every navigation call posts a
 * pending edit first.
 */
#include "platform/storage/dataset.h"
#include "platform/storage/database.h"
#include "platform/storage/fieldwidths.h"

#include <QSqlField>
#include <QSqlQuery>

namespace orb::platform {

Dataset::Dataset(Database* db, QObject* parent) : QObject(parent)
{
    // m_db starts null, so a non-null db here is always attached.
    setDatabase(db);
}

Dataset::~Dataset()
{
    // Undoes the attachDataset() call that setDatabase() made.
    if (m_db)
        m_db->detachDataset(this);
}

int Dataset::fieldWidth(const QString& field) const
{
    // A statement result has no table, so its fields report 0, the unlimited width.
    return isQuery() ? 0 : fieldWidths().width(m_table.name(), field);
}

void Dataset::setDatabase(Database* db)
{
    if (m_db == db)
        return;
    // The open cursor's keys and rows came from the old connection, so the dataset is closed
    // before switching.
    if (isActive())
        close();
    if (m_db)
        m_db->detachDataset(this);
    m_db = db;
    if (m_db)
        m_db->attachDataset(this);
}

void Dataset::setTable(const Table& table)
{
    if (isActive())
        throw DbError(QStringLiteral("Não é possível alterar a tabela de um dataset aberto"));
    // Changing the table while open would leave m_keys holding rowids of the old table.
    m_table = table;
    // isQuery() tests for a non-empty m_sql, so clearing it puts the dataset back in table mode.
    m_sql.clear();
}

void Dataset::setFilter(const QString& where, const QVariantList& params)
{
    m_filter = where;
    m_filterParams = params;
    // The filter is always stored, but the rows are reloaded only while it currently applies.
    if (isActive() && m_filtered)
        refresh();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive())
        refresh();
}

void Dataset::setOrderBy(const QString& orderBy)
{
    m_orderBy = orderBy;
    if (isActive())
        refresh();
}

void Dataset::setSql(const QString& statement, const QVariantList& params)
{
    if (isActive())
        close();
    m_sql = statement;
    m_sqlParams = params;
    // A null table leaves no table mode to fall back to until setTable() is called.
    m_table = Table();
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("Operação não permitida em um dataset fechado"));
}

void Dataset::requireTable() const
{
    requireActive();
    if (isQuery())
        throw DbError(QStringLiteral("O resultado desta consulta não pode ser alterado"));
}

QString Dataset::orderClause() const
{
    // The custom order text goes into the statement as given.
    if (!m_orderBy.isEmpty())
        return QStringLiteral(" ORDER BY ") + m_orderBy;
    // Key order: the declared primary key, else insertion order.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"),
                             {m_table.name()});
    QStringList keys;
    while (q.next())
        keys << quoteName(q.value(0).toString());
    // A table without a declared primary key is read in rowid order.
    if (keys.isEmpty())
        keys << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + keys.join(QLatin1Char(','));
}

QString Dataset::whereClause(QVariantList& params) const
{
    // A blank or whitespace-only filter adds no WHERE, and params is then left untouched.
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        params = m_filterParams;
        return QStringLiteral(" WHERE ") + m_filter;
    }
    return {};
}

void Dataset::open()
{
    if (isActive())
        return;
    if (!m_db)
        throw DbError(QStringLiteral("Dataset sem banco de dados"));
    // The statement is run once and every row is copied, so later reads never go back to the
    // engine.
    if (isQuery()) {
        m_rows.clear();
        QSqlQuery q = m_db->exec(m_sql, m_sqlParams);
        // The record taken before stepping still carries the column names, even when there are no
        // rows.
        m_blank = q.record();
        while (q.next())
            m_rows.append(q.record());
    } else {
        if (m_table.isNull())
            throw DbError(QStringLiteral("Nome da tabela não informado"));
        if (!m_db->tableExists(m_table))
            throw DbError(QStringLiteral("Tabela não encontrada: %1").arg(m_table.file()));
        // LIMIT 0 returns no rows, only the column list kept in m_blank.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(m_table.quoted()));
        m_blank = q.record();
        loadKeys();
    }
    m_state = Browse;
    // Moves without signals; the open signals below tell listeners instead.
    moveTo(recordCount() > 0 ? 0 : -1, false);
    // moveTo() set bof false when a first record exists; after opening it is set true again.
    m_bof = true;
    emit stateChanged(m_state);
    emit afterOpen();
    emit recordChanged();
}

void Dataset::loadKeys()
{
    m_keys.clear();
    QVariantList params;
    const QString where = whereClause(params);
    const QString table = m_table.quoted();
    // Only rowids are read here, honouring the filter and the order; each row's values are fetched
    // later, one at a time.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT rowid FROM %1%2%3").arg(table, where, orderClause()), params);
    while (q.next())
        m_keys.append(q.value(0).toLongLong());
}

void Dataset::loadCurrent()
{
    // With no current record the buffer keeps the field names with null values, so value() still
    // finds every field.
    if (m_index < 0) {
        m_current = m_blank;
        m_current.clearValues();
        return;
    }
    if (isQuery()) {
        m_current = m_rows.at(m_index);
        return;
    }
    const QString table = m_table.quoted();
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(table), {m_keys.at(m_index)});
    // A rowid with no row (the row is gone since the keys were loaded) leaves the blank buffer.
    if (q.next()) {
        m_current = q.record();
    } else {

        m_current = m_blank;
        m_current.clearValues();
    }
}

void Dataset::close()
{
    if (!isActive())
        return;
    m_state = Inactive;
    m_keys.clear();
    m_rows.clear();
    m_index = -1;
    m_eof = m_bof = true;
    m_modified.clear();
    emit stateChanged(m_state);
    emit afterClose();
    emit recordChanged();
}

void Dataset::refresh()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    // The rowid of the current record is kept so the reload can return to the same record even if
    // its position changed.
    const qint64 key = (!isQuery() && m_index >= 0) ? m_keys.at(m_index) : -1;
    int index = m_index;
    if (isQuery()) {
        m_rows.clear();
        QSqlQuery q = m_db->exec(m_sql, m_sqlParams);
        while (q.next())
            m_rows.append(q.record());
    } else {
        loadKeys();
        const int found = m_keys.indexOf(key);
        // If the record is gone, the old numeric position is kept and clamped below; statement
        // mode always keeps the position.
        if (found >= 0)
            index = found;
    }
    // Clamping: with 10 records at index 9 and 7 after the reload, index becomes 6; with none it
    // becomes -1.
    if (index >= recordCount())
        index = recordCount() - 1;
    if (index < 0 && recordCount() > 0)
        index = 0;
    moveTo(index, false);
    emit recordChanged();
}

int Dataset::recordCount() const
{
    if (!isActive())
        return 0;
    return isQuery() ? m_rows.size() : m_keys.size();
}

int Dataset::recNo() const
{
    // m_index is -1 when there is no record, giving 0.
    return m_index + 1;
}

void Dataset::moveTo(int index, bool notify)
{
    if (notify)
        emit beforeScroll();
    m_index = index;
    // Both flags are set true only at -1; callers that need first or last semantics adjust them
    // afterwards.
    m_eof = m_bof = (index < 0);
    loadCurrent();
    if (notify) {
        emit afterScroll();
        emit recordChanged();
    }
}

void Dataset::setRecNo(int recNo)
{
    requireActive();
    if (isEditing())
        post();
    if (recordCount() == 0)
        return;
    // Out-of-range numbers are clamped: with 5 records, 9 goes to index 4 and 0 to index 0.
    moveTo(std::clamp(recNo, 1, recordCount()) - 1);
}

void Dataset::first()
{
    requireActive();
    if (isEditing())
        post();
    moveTo(recordCount() > 0 ? 0 : -1);
    // moveTo(0) cleared bof, which first() must set.
    m_bof = true;
    m_eof = recordCount() == 0;
}

void Dataset::last()
{
    requireActive();
    if (isEditing())
        post();
    // With no records this moves to -1.
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
}

void Dataset::next()
{
    requireActive();
    if (isEditing())
        post();
    // At the last record the cursor stays put and only eof is set, so a loop calling next() until
    // eof ends after the last record is read. With 3 records at index 2, next() sets eof without
    // moving.
    if (m_index + 1 < recordCount()) {
        moveTo(m_index + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireActive();
    if (isEditing())
        post();
    // At the first record only bof is set and the position stays.
    if (m_index > 0) {
        moveTo(m_index - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Dataset::locate(const QString& field, const QVariant& value)
{
    requireActive();
    if (isEditing())
        post();
    if (isQuery()) {
        // Statement mode compares the stored values by QVariant equality, first match wins.
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).value(field) == value) {
                moveTo(i);
                return true;
            }
        }
        return false;
    }
    QVariantList params;
    QString where = whereClause(params);
    where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + quoteName(field) + QStringLiteral("=?");
    params << value;
    const QString table = m_table.quoted();
    const QVariant id = m_db->scalar(QStringLiteral("SELECT rowid FROM %1%2%3 LIMIT 1").arg(table, where, orderClause()), params);
    if (!id.isValid())
        return false;
    // A match whose rowid is not in m_keys (the keys are older than the table) reports no match.
    const int index = m_keys.indexOf(id.toLongLong());
    if (index < 0)
        return false;
    moveTo(index);
    return true;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_blank.count(); ++i)
        names << m_blank.fieldName(i);
    return names;
}

bool Dataset::hasField(const QString& field) const
{
    return m_blank.indexOf(field) >= 0;
}

QVariant Dataset::value(const QString& field) const
{
    const int i = m_current.indexOf(field);
    if (i < 0) {
        // An unknown field on a closed dataset reads as null instead of throwing.
        if (!isActive())
            return {};
        throw DbError(QStringLiteral("Campo não encontrado: %1").arg(field));
    }
    return m_current.value(i);
}

QVariant Dataset::valueAt(int recNo, const QString& field) const
{
    if (!isActive() || recNo < 1 || recNo > recordCount())
        return {};
    // The current record is answered from the buffer, so unposted edits show.
    if (recNo - 1 == m_index)
        return value(field);
    if (isQuery())
        return m_rows.at(recNo - 1).value(field);
    const QString table = m_table.quoted();
    // In table mode each call is its own query by rowid.
    return m_db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(quoteName(field), table),
                        {m_keys.at(recNo - 1)});
}

QDate Dataset::date(const QString& field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    // Only the first ten characters are parsed, dropping any time part stored after the date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

void Dataset::setValue(const QString& field, const QVariant& value)
{
    if (!isEditing())
        throw DbError(QStringLiteral("O dataset não está em modo de edição ou inserção"));
    const int i = m_current.indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("Campo não encontrado: %1").arg(field));
    QVariant v = value;
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant(); // an emptied text field is null: a cleared field reads as one never filled
    m_current.setValue(i, v);
    if (v.isNull())
        m_current.setNull(i);
    // Names are kept lower-case so post() can match them whatever the case the caller used.
    m_modified.insert(m_current.fieldName(i).toLower(), true);
    emit fieldChanged(m_current.fieldName(i));
}

void Dataset::setDate(const QString& field, const QDate& date)
{
    setValue(field, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
}

void Dataset::setState(State s)
{
    // stateChanged is emitted only on a real change.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::edit()
{
    try {
        requireTable();
    } catch (const DbError& e) {
        // Handlers hear the refusal first; the same error then goes on to the caller.
        emit editError(e.message());
        throw;
    }
    if (isEditing())
        return;
    // With no current record there is nothing to edit, so a new record is started.
    if (m_index < 0) {
        insert();
        return;
    }
    // Clearing here makes post() write only fields set after this edit.
    m_modified.clear();
    setState(Edit);
    emit afterEdit();
}

void Dataset::insert()
{
    requireTable();
    if (isEditing())
        post();
    // The buffer is about to leave the current record, so listeners are warned as for a move.
    emit beforeScroll();
    // m_index itself is not changed during an insert; cancel() returns to this saved position.
    m_savedIndex = m_index;
    m_current = m_blank;
    m_current.clearValues();
    m_modified.clear();
    setState(Insert);
    emit afterInsert();
    emit recordChanged();
}

void Dataset::post()
{
    requireTable();
    if (!isEditing())
        return;
    emit beforePost();
    const QString table = m_table.quoted();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_current.count(); ++i) {
        // Only fields set since edit() or insert() are written; for example setting only "Nome" on
        // an insert builds INSERT INTO t ("Nome") VALUES (?).
        if (m_modified.contains(m_current.fieldName(i).toLower())) {
            names << quoteName(m_current.fieldName(i));
            values << m_current.value(i);
        }
    }
    qint64 key = -1;
    if (m_state == Insert) {
        QString statement;
        if (names.isEmpty()) {
            // An insert with no field set still creates a row, filled with the table's defaults.
            statement = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks(names.size(), QStringLiteral("?"));
            statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        QSqlQuery q = m_db->exec(statement, values);
        // The new row's id locates it among the reloaded keys.
        key = q.lastInsertId().toLongLong();
    } else {
        key = m_keys.at(m_index);
        // An edit with no field set writes nothing but still reloads keys and leaves the edit
        // state.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral("=?");
            // The key is bound last to match the trailing rowid=?.
            values << key;
            m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(QLatin1Char(','))), values);
        }
    }
    m_modified.clear();
    setState(Browse);
    loadKeys();
    int index = m_keys.indexOf(key);
    if (index < 0) // the posted row left the filter
        index = std::min(std::max(m_index, 0), static_cast<int>(m_keys.size()) - 1);
    moveTo(index, false);
    m_eof = m_bof = (index < 0);
    emit afterPost();
    emit recordChanged();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == Insert;
    m_modified.clear();
    setState(Browse);
    // The saved position is clamped to the present keys.
    if (wasInsert)
        m_index = std::min(m_savedIndex, static_cast<int>(m_keys.size()) - 1);
    // Rereads the row from the database, which discards the unposted buffer.
    loadCurrent();
    emit afterCancel();
    emit recordChanged();
}

void Dataset::remove()
{
    requireTable();
    // An unposted insert has no row yet, so removing it only discards it.
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_index < 0)
        throw DbError(QStringLiteral("Não há registro para excluir"));
    setState(Browse);
    m_modified.clear();
    const QString table = m_table.quoted();
    m_db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(table), {m_keys.at(m_index)});
    // The key is dropped locally instead of reloading every key.
    m_keys.removeAt(m_index);
    // The cursor lands on the record that took the deleted one's place, or the one before it if
    // the last was deleted: with 3 keys, deleting index 2 moves to 1; deleting the only record
    // gives -1.
    moveTo(std::min(m_index, static_cast<int>(m_keys.size()) - 1), false);
    emit afterDelete();
    emit recordChanged();
}

void Dataset::emptyTable()
{
    // Runs on a closed dataset as well; only a table and a connection are needed.
    if (isQuery())
        throw DbError(QStringLiteral("O resultado desta consulta não pode ser alterado"));
    if (!m_db)
        throw DbError(QStringLiteral("Dataset sem banco de dados"));
    if (isEditing())
        cancel();
    m_db->exec(QStringLiteral("DELETE FROM %1").arg(m_table.quoted()));
    if (isActive()) {
        m_keys.clear();
        moveTo(-1, false);
        emit recordChanged();
    }
}

} // namespace orb::platform
