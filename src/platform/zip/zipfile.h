#pragma once
// Standard zip archives through libzip: a writer that builds a fresh archive and
// replaces its target only when every entry went in, and a reader that checks the
// archive's structure and each entry's checksum while extracting.

#include <QList>
#include <QString>
#include <functional>

struct zip;

namespace orb::platform {

// Pictures and archives gain nothing from deflate; they are stored as they are.
bool isStoredSuffix(const QString& fileName);

class ZipWriter {
public:
    // The archive is built beside `target` and moved over it by commit(); until then
    // an older file of that name stays as it was.
    explicit ZipWriter(const QString& target);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open(QString* error = nullptr);
    // Adds a file under a bare entry name: deflate level 9, or stored for pictures and archives.
    bool addFile(const QString& entryName, const QString& sourceFile, QString* error = nullptr);
    // Writes the archive; progress runs from 0 to 1 while the data is compressed.
    bool commit(const std::function<void(double)>& progress = {}, QString* error = nullptr);
    // Drops everything added; the target is left untouched.
    void discard();

private:
    QString m_target;
    zip* m_zip = nullptr;
};

struct ZipEntry {
    QString name;
    qint64 size = 0;
    bool directory = false;
    bool symlink = false;
    bool encrypted = false;
};

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens read-only with libzip's consistency checks: a truncated or damaged directory fails here.
    bool open(const QString& archive, QString* error = nullptr);
    void close();
    const QList<ZipEntry>& entries() const { return m_entries; }
    // Writes entry `index` to `targetFile`; fails on a checksum or size mismatch.
    bool extract(int index, const QString& targetFile, QString* error = nullptr);

private:
    zip* m_zip = nullptr;
    QList<ZipEntry> m_entries;
};

} // namespace orb::platform
