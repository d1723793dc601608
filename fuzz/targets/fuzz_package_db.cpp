// A print package's bingo.db from another computer, as the print module meets it at its start:
// the check that the folder is a package (the file, its tables, the bingo record and the card
// table of its model). Whatever the file holds, the check answers with a message or lets it
// through, and the file is left exactly as it came.
//
// Input: the bingo.db file.

#include "fuzzsupport.h"
#include "platform/storage/database.h"
#include "printmodule/package.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orb;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* folder = new QTemporaryDir;
    const QByteArray file = fuzz::bytes(data, size);
    const QString path = QDir(folder->path()).filePath(QString::fromLatin1(platform::Database::FileName));
    {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
    }
    const auto problem = printmodule::packageProblem(folder->path());
    if (problem)
        FUZZ_CHECK(problem->text.contains(QDir::toNativeSeparators(folder->path())));
    QFile back(path);
    FUZZ_CHECK(back.open(QIODevice::ReadOnly) && back.readAll() == file);
    // Nothing beside it either: no journal, no shared memory.
    FUZZ_CHECK(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    return 0;
}
