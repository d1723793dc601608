/*
 * Tables are compared at two levels. A Dump maps each table name to its rows as text, eventDump
 * covers every event table and sharedDump covers four program-wide tables. fingerprint instead
 * hashes the whole file after a checkpoint. Archives are inspected with ZipReader and, when it is
 * installed, the unzip tool. writeZip builds archives directly with libzip so entries can carry
 * any name or a link mode. A failing QVERIFY in these helpers returns from the helper only, and
 * the calling test goes on.
 */
#pragma once
// Helpers the backup tests share: table dumps and database fingerprints to compare an
// event before and after, and zip archives written entry by entry, crafted ones included.

#include "app/manager/events.h"
#include "platform/storage/database.h"
#include "platform/zip/zipfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>
#include <zip.h>

namespace orb::test {

using namespace orb::platform;

using Dump = QMap<QString, QStringList>;

// The table's rows as one text, built by SQLite: the dumps run often and must be cheap.
inline QStringList rows(Database& db, const QString& table)
{
    // Each column is wrapped in quote(), so NULL, numbers, text and blobs come out as distinct SQL
    // literals.
    QStringList cols;
    QSqlQuery info = db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (info.next())
        cols << QStringLiteral("quote(%1)").arg(quoteName(info.value(0).toString()));
    // A row with a=1 and b='x' becomes "1|'x'". The rows are joined with char(10) in rowid order.
    const QString text = db.scalar(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM %2 ORDER BY rowid)")
                                       .arg(cols.join(QStringLiteral("||'|'||")), quoteName(table))).toString();
    // An empty table makes group_concat return NULL. That reads as empty text and gives an empty
    // list, not one empty row.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

inline Dump eventDump(Database& db)
{
    Dump d;
    for (const Table& t : app::eventTables())
        d[t.name()] = rows(db, t.name());
    return d;
}

inline Dump sharedDump(Database& db)
{
    Dump d;
    for (const char* t : {"Event_ger", "anot", "Cad_cx", "Caixa"})
        d[QString::fromLatin1(t)] = rows(db, QString::fromLatin1(t));
    return d;
}

// The checkpointed database file's digest: equal digests mean not one committed change.
inline QByteArray fingerprint(Database& db)
{
    // A TRUNCATE checkpoint copies the WAL's committed pages into the main file, so the hash
    // covers every commit.
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile f(db.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

inline QStringList entryNames(const QString& archive)
{
    ZipReader r;
    if (!r.open(archive))
        return {QStringLiteral("<unreadable>")};
    QStringList names;
    for (const ZipEntry& e : r.entries())
        names << e.name;
    names.sort();
    return names;
}

inline bool unzipTests(const QString& archive)
{
    // Without the unzip tool the check counts as passed. With it, "-tqq" tests every entry
    // quietly, and exit status 0 means all entries passed.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        return true;
    return QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive}) == 0;
}

// The name is stored exactly as given, so it can hold "../" or an absolute path. With symlink set,
// data becomes the link's target.
struct Crafted {
    QString name;
    QByteArray data;
    bool symlink = false;
};

inline void writeZip(const QString& path, const QList<Crafted>& entries)
{
    QFile::remove(path);
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(za);
    for (const Crafted& e : entries) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it at zip_close. This
        // works because entries outlives the call.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        const zip_int64_t i = zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY2(i >= 0, zip_strerror(za));
        // Entries are stored uncompressed, so their bytes appear in the archive exactly as given.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    // libzip writes the archive only at zip_close, so this is where a write failure appears.
    QVERIFY(zip_close(za) == 0);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace orb::test
