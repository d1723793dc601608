// A backup archive from a pen drive, restored into the default event: the archive's reading,
// its entry checks, the extraction and the snapshot's checks. Whatever the archive holds, the
// restore either goes through or says why, and then not one byte of the event changed.
//
// Input: the entries of the archive, "@@@ NAME\n" and the entry's bytes, one after the other
// (each entry's bytes end where the next "\n@@@ " begins). The target builds a valid zip of them,
// so a mutation of a name or of the database inside reaches the entry and snapshot checks
// instead of breaking the archive's CRC. An input that does not begin with "@@@ " is the
// archive's own bytes, for the zip reading itself.

#include "fuzzsupport.h"
#include "app/manager/backup.h"
#include "platform/storage/database.h"
#include "platform/zip/zipfile.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace orb;

namespace {

struct Event {
    test::TestServices services;
    test::ProgramFolder folder;
    platform::Database db{QStringLiteral("BingoVx")};
    QTemporaryDir drive;   // the pen drive
    QTemporaryDir scratch; // the entries before they go into the archive
    Event() { db.setFolder(folder.path()); }
};

Event* event()
{
    static Event* e = new Event;
    return e;
}

QByteArray fingerprint(platform::Database& db)
{
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile f(db.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

constexpr char Marker[] = "@@@ ";

// Writes the entries of `input` as a zip at `archive`; false when the input holds none.
bool buildArchive(const QByteArray& input, const QString& archive, const QString& scratch)
{
    if (!input.startsWith(Marker))
        return false;
    QFile::remove(archive);
    platform::ZipWriter zip(archive);
    if (!zip.open())
        return false;
    int n = 0;
    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype nameEnd = input.indexOf('\n', at);
        if (nameEnd < 0)
            break;
        const QByteArray name = input.mid(at + 4, nameEnd - at - 4);
        qsizetype next = input.indexOf(QByteArray("\n") + Marker, nameEnd + 1);
        const QByteArray content = input.mid(nameEnd + 1, (next < 0 ? input.size() : next) - nameEnd - 1);
        const QString source = QStringLiteral("%1/entry%2").arg(scratch).arg(n++);
        QFile f(source);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        // A name the writer itself refuses (empty, say) is left out: the archive is still built.
        zip.addFile(QString::fromUtf8(name), source);
        at = next < 0 ? input.size() : next + 1;
    }
    return zip.commit();
}

} // namespace

// The program folder is made before the first input, outside the run's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    event();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Event* ev = event();
    const QString archive = ev->drive.filePath(QStringLiteral("BackupBingo5.zip"));
    const QByteArray input = fuzz::bytes(data, size);
    if (!buildArchive(input, archive, ev->scratch.path())) {
        if (input.startsWith(Marker))
            return 0;
        QFile out(archive);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(input);
    }
    const QByteArray before = fingerprint(ev->db);
    const app::BackupRestore r = app::restoreEvent(ev->db, ev->folder.path(), ev->folder.path(), archive);
    FUZZ_CHECK(!r.notices.isEmpty() && !r.notices.last().text.isEmpty());
    if (r.status != app::RestoreStatus::Restored)
        FUZZ_CHECK(fingerprint(ev->db) == before);
    // The event stays usable whatever came in.
    FUZZ_CHECK(ev->db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0);
    return 0;
}
