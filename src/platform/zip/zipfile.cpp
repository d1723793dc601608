/*
 * Wraps libzip to write and read standard zip archives. A ZipWriter is used as open, then addFile
 * for each entry, then commit or discard: addFile only queues a file source and its compression,
 * and the files are read and compressed when commit closes the archive. ZipReader's open lists
 * every entry up front into m_entries, and extract then streams one entry, chosen by index, to a
 * file. Each failure returns false and fills the error string when the caller passed one.
 */
#include "platform/zip/zipfile.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace orb::platform {

namespace {

// The last error recorded on an open archive, or an empty string when there is no archive.
QString libzipError(zip_t* za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QString();
}

// The message for the code that zip_open leaves behind when it returns no archive.
QString libzipError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// Only the last suffix counts, in any letter case: "cover.PNG" and "a.tar.gz" are stored,
// "a.gz.txt" is deflated.
bool isStoredSuffix(const QString& fileName)
{
    static const QStringList suffixes = {
        QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("ico"),
        QStringLiteral("zip"), QStringLiteral("arj"), QStringLiteral("rar"), QStringLiteral("cab"),
        QStringLiteral("gz"),  QStringLiteral("tgz"), QStringLiteral("bz2"), QStringLiteral("7z"),
        QStringLiteral("lzh"), QStringLiteral("xz"),  QStringLiteral("z"),   QStringLiteral("zoo"),
    };
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

// ---------------------------------------------------------------------------

ZipWriter::ZipWriter(const QString& target) : m_target(target) {}

ZipWriter::~ZipWriter()
{
    discard();
}

bool ZipWriter::open(QString* error)
{
    // Any archive still being built is dropped first, so a second open starts empty.
    discard();
    int code = 0;
    // TRUNCATE: the old file's entries are never read, so nothing stale can survive.
    m_zip = zip_open(QFile::encodeName(m_target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        setError(error, libzipError(code));
        return false;
    }
    return true;
}

bool ZipWriter::addFile(const QString& entryName, const QString& sourceFile, QString* error)
{
    if (!m_zip) {
        setError(error, QStringLiteral("archive not open"));
        return false;
    }
    const QFileInfo info(sourceFile);
    // Symbolic links are refused even when they point at a regular file.
    if (info.isSymLink() || !info.isFile()) {
        setError(error, QStringLiteral("not a regular file: %1").arg(sourceFile));
        return false;
    }
    {
        // Opening the file once here makes an unreadable source fail now, with Qt's message,
        // rather than only when commit writes the archive.
        QFile probe(sourceFile);
        if (!probe.open(QIODevice::ReadOnly)) {
            setError(error, probe.errorString());
            return false;
        }
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_file_create(QFile::encodeName(sourceFile).constData(), 0, -1, &zerr);
    if (!src) {
        setError(error, QString::fromUtf8(zip_error_strerror(&zerr)));
        zip_error_fini(&zerr);
        return false;
    }
    zip_error_fini(&zerr);
    // ZIP_FL_OVERWRITE makes a second file under the same entry name replace the first.
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), src,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        setError(error, libzipError(m_zip));
        // libzip takes ownership of the source only when the add succeeds, so it is freed here.
        zip_source_free(src);
        return false;
    }
    // Decided by the entry name: "cover.png" is stored, "notes.txt" is deflated at level 9.
    const bool store = isStoredSuffix(entryName);
    if (zip_set_file_compression(m_zip, static_cast<zip_uint64_t>(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : 9) < 0) {
        setError(error, libzipError(m_zip));
        // The entry just added is removed, so the archive holds no entry whose compression could
        // not be set.
        zip_delete(m_zip, static_cast<zip_uint64_t>(index));
        return false;
    }
    return true;
}

namespace {
// Carries the caller's callback through libzip's user data. It lives on commit's stack, which is
// enough because zip_close runs before commit returns.
struct ProgressState {
    const std::function<void(double)>* progress;
};

void progressThunk(zip_t*, double value, void* ud)
{
    auto* state = static_cast<ProgressState*>(ud);
    if (state && state->progress && *state->progress)
        (*state->progress)(value);
}
} // namespace

bool ZipWriter::commit(const std::function<void(double)>& progress, QString* error)
{
    if (!m_zip) {
        setError(error, QStringLiteral("archive not open"));
        return false;
    }
    ProgressState state{&progress};
    // libzip calls back after each step of at least 0.02, about fifty times over the whole write.
    if (progress)
        zip_register_progress_callback_with_state(m_zip, 0.02, progressThunk, nullptr, &state);
    // libzip writes a temporary file beside the target and renames it over the target.
    if (zip_close(m_zip) < 0) {
        setError(error, libzipError(m_zip));
        // A failed zip_close leaves the handle open; discarding it leaves the target as it was.
        discard();
        return false;
    }
    // A successful zip_close has already freed the handle, so only the pointer is cleared.
    m_zip = nullptr;
    return true;
}

void ZipWriter::discard()
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

// ---------------------------------------------------------------------------

ZipReader::~ZipReader()
{
    close();
}

// Also used by open and by the destructor; clearing the list keeps entries() from describing a
// closed archive.
void ZipReader::close()
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_entries.clear();
}

bool ZipReader::open(const QString& archive, QString* error)
{
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        setError(error, libzipError(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &st) < 0) {
            setError(error, libzipError(m_zip));
            close();
            return false;
        }
        ZipEntry e;
        // Fields that libzip did not fill in give an empty name and a size of -1.
        e.name = (st.valid & ZIP_STAT_NAME) ? QString::fromUtf8(st.name) : QString();
        e.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : -1;
        e.directory = e.name.endsWith(QLatin1Char('/')) || e.name.endsWith(QLatin1Char('\\'));
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Unix attributes hold the file mode in their upper 16 bits. Under the mask 0170000,
        // 0120000 is a symbolic link and 0040000 a directory.
        if (zip_file_get_external_attributes(m_zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            const zip_uint32_t mode = attributes >> 16;
            e.symlink = (mode & 0170000) == 0120000;
            if ((mode & 0170000) == 0040000)
                e.directory = true;
        }
        m_entries.append(e);
    }
    return true;
}

bool ZipReader::extract(int index, const QString& targetFile, QString* error)
{
    if (!m_zip || index < 0 || index >= m_entries.size()) {
        setError(error, QStringLiteral("no such entry"));
        return false;
    }
    zip_file_t* zf = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!zf) {
        setError(error, libzipError(m_zip));
        return false;
    }
    QFile out(targetFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(error, out.errorString());
        zip_fclose(zf);
        return false;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        // libzip checks the CRC when the last byte has been read and fails the read then.
        const zip_int64_t n = zip_fread(zf, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            setError(error, QString::fromUtf8(zip_file_strerror(zf)));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            setError(error, out.errorString());
            ok = false;
            break;
        }
        total += n;
    }
    zip_fclose(zf);
    // A size of -1, one libzip did not report, skips this comparison.
    if (ok && m_entries.at(index).size >= 0 && total != m_entries.at(index).size) {
        setError(error, QStringLiteral("entry size mismatch"));
        ok = false;
    }
    // A failed flush also fails the extraction, so data that never reached the file is caught even
    // when every write call succeeded.
    if (!out.flush())
        ok = false;
    out.close();
    // On any failure the partial file is removed.
    if (!ok)
        QFile::remove(targetFile);
    return ok;
}

} // namespace orb::platform
