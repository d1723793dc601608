// A backup archive from a pen drive, restored into the default event: the archive's reading,
// its entry checks, the extraction and the snapshot's checks. Whatever the archive holds, the
// restore either goes through or says why, and then not one byte of the event changed.
//
// Input: the archive.

#include "fuzzsupport.h"
#include "app/manager/backup.h"
#include "platform/storage/database.h"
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
    {
        QFile out(archive);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(fuzz::bytes(data, size));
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
