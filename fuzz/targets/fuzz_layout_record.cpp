// A layout record read back, as a package or an older program folder may hold it: every field
// of the record any value SQLite can store (integers of any size, reals, text, blobs, nulls),
// read by the designer's table for the grid, the card-level items, the barcodes and the check
// line, and by the positioned print. Whatever the record holds, reading gives values the
// surface can show and the print can place.
//
// Input: for each field of the record in table order, a type byte then its value: 0 null,
// 1 an 8-byte integer, 2 an 8-byte real, 3 a length byte and text, 4 a length byte and a blob.

#include "fuzzsupport.h"
#include "app/tables.h"
#include "designer/layout.h"
#include "posprint/positionedprint.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <cstring>

using namespace orb;

namespace {

struct Event {
    test::TestServices services;
    test::ProgramFolder folder;
    platform::Database db{QStringLiteral("BingoVx")};
    QStringList fields;
    qint64 rowid = 0;
    Event()
    {
        db.setFolder(folder.path());
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        fields = db.fieldNames(app::tables::layoutTable(20));
        rowid = db.scalar(QStringLiteral("SELECT min(rowid) FROM pos")).toLongLong();
    }
};

Event* event()
{
    static Event* e = new Event;
    return e;
}

QVariant nextValue(const uint8_t*& p, const uint8_t* end)
{
    if (p >= end)
        return {};
    const uint8_t type = *p++ % 5;
    auto take = [&](size_t n) {
        n = std::min<size_t>(n, size_t(end - p));
        const QByteArray b(reinterpret_cast<const char*>(p), qsizetype(n));
        p += n;
        return b;
    };
    switch (type) {
    case 1: {
        QByteArray b = take(8);
        b.resize(8, '\0');
        qint64 v;
        std::memcpy(&v, b.constData(), 8);
        return QVariant(v);
    }
    case 2: {
        QByteArray b = take(8);
        b.resize(8, '\0');
        double v;
        std::memcpy(&v, b.constData(), 8);
        return QVariant(v);
    }
    case 3:
    case 4: {
        const size_t n = p < end ? *p++ : 0;
        const QByteArray b = take(n);
        return type == 3 ? QVariant(QString::fromUtf8(b)) : QVariant(b);
    }
    }
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::ensureApplication();
    event();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Event* e = event();
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    QStringList sets;
    QVariantList values;
    for (const QString& f : e->fields) {
        if (p >= end)
            break;
        sets << platform::quoteName(f) + QStringLiteral("=?");
        values << nextValue(p, end);
    }
    // Every input starts from the shipped record: the transaction is never committed.
    platform::Transaction tx(e->db);
    if (!sets.isEmpty()) {
        values << e->rowid;
        e->db.exec(QStringLiteral("UPDATE pos SET %1 WHERE rowid=?").arg(sets.join(QLatin1Char(','))), values);
    }
    QSqlQuery key = e->db.exec(QStringLiteral("SELECT TOTAL_PREMIO, PREMIO, FORMATO, TIPO, CONJ_PR FROM pos WHERE rowid=?"), {e->rowid});
    FUZZ_CHECK(key.next());
    const designer::LayoutKey k{key.value(0).toInt(), key.value(1).toInt(), key.value(2).toString(), key.value(3).toString(),
                                key.value(4).toString()};
    {
        // The table's dataset belongs to an owner, as the designer's belongs to its window.
        QObject owner;
        designer::LayoutTable table(e->db, 20, &owner);
        table.readGrid(k);
        table.readCard(k);
        table.readBarcodes(k);
        table.readCheckLine(k);
    }
    // The positioned print reads the same records its own way.
    const posprint::LayoutRecords records = posprint::readLayoutRecords(e->db, 20, k.prizeCount, k.paper,
                                                                        k.chanceType == QLatin1String("TRIPLA") ? 2
                                                                        : k.chanceType == QLatin1String("DUPLA") ? 1 : 0);
    for (const posprint::LayoutRecord& r : records)
        for (int v : {r.fontSize, r.headerLeft, r.headerTop, r.checkTop, r.barcodeLeft[1], r.col[5], r.row[5]})
            FUZZ_CHECK(std::abs(v) <= designer::LayoutNumberLimit);
    return 0;
}
