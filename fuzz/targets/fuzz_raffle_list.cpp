// A list of ticket numbers to print again (.Rif) as another computer may hand it over: read
// from its file, checked against the ticket type and the block, and made ready to print.
// Whatever the file holds, the preparation is all or nothing.
//
// Input: the first byte chooses the ticket type and the block, the rest is the file.

#include "fuzzsupport.h"
#include "platform/storage/database.h"
#include "raffle/numberlist.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace orb;

namespace {

platform::Database* database()
{
    static test::TestServices* services = new test::TestServices;
    static test::ProgramFolder* folder = new test::ProgramFolder;
    (void)services;
    static platform::Database* db = [] {
        auto* d = new platform::Database(QStringLiteral("BingoVx"));
        d->setFolder(folder->path());
        // Not a crash test: without the sync each commit waits for the disk, and the run crawls.
        d->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        return d;
    }();
    return db;
}

} // namespace

// The program folder is made before the first input, outside the run's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::Database* db = database();
    static QTemporaryDir* dir = new QTemporaryDir;
    if (size == 0)
        return 0;
    const raffle::TicketType type = data[0] & 1 ? raffle::TicketType::Two : raffle::TicketType::One;
    const int block = (data[0] >> 1) % 5 - 1; // -1: no block
    const QString file = dir->filePath(QStringLiteral("lista.Rif"));
    {
        QFile out(file);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(fuzz::bytes(data + 1, size - 1));
    }
    raffle::NumberList list;
    const raffle::ListFileResult loaded = list.load(file, type);
    FUZZ_CHECK(loaded.done);
    for (const QString& e : list.entries) {
        if (const auto parsed = raffle::NumberList::parse(e))
            FUZZ_CHECK(parsed->first >= 0 && parsed->second.value_or(0) >= 0);
    }
    list.formatMismatch(type, platform::MsgIcon::Warning);

    db->exec(QStringLiteral("DELETE FROM Rifa_rep"));
    db->exec(QStringLiteral("INSERT INTO Rifa_rep (Cod_num, Numero1) VALUES (1, 17)"));
    const raffle::PreparationResult r = list.prepare(*db, block, true);
    const int rows = db->scalar(QStringLiteral("SELECT count(*) FROM Rifa_rep")).toInt();
    if (r.completed) {
        FUZZ_CHECK(rows == list.count());
    } else {
        FUZZ_CHECK(!r.notices.isEmpty());
        FUZZ_CHECK(rows == 1);
    }
    return 0;
}
