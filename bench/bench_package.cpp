// Print package figures: an event with 300,000 cards of the 75x25 model with all three
// chances, 100,000 of them prepared, 260 layout rows and 13 pictures (3 card art, 2 raffle
// pictures, 8 backgrounds), written to a folder on the local disk. Prints the build time of a
// fresh package and of a replacement (median of three), the peak memory and the package size.
// The module program is the one beside this bench when built, else the manager stands in for
// it (about the same size). Run with QT_QPA_PLATFORM=offscreen.

#include "app/manager/printpackage.h"
#include "app/programfolder.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"
#include "timing.h"
#include "benchsupport.h"

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;

namespace {

// Empties the 25-model card table and writes count cards in one transaction, so the whole fill
// commits once instead of once per row. Cards 1 to prepared get Codigo_cab 1 and the rest get
// NULL, which is how the 100,000 prepared cards of the 300,000 are marked.
void fillCards(Database& db, int count, int prepared)
{
    const CardModel& m = *CardModel::forModel(25);
    const QString table = m.cardTable().quoted();
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    // The bind order below must follow this list: Cartela, Cod_barra and Codigo_cab first, then
    // each chance's number fields in chance order.
    QStringList fields{QStringLiteral("\"Cartela\""), QStringLiteral("\"Cod_barra\""), QStringLiteral("\"Codigo_cab\"")};
    for (int chance = 1; chance <= 3; ++chance)
        for (const QString& f : numberFields(m.n, chance))
            fields << quoteName(f);
    // One placeholder per field, so the statement takes exactly as many values as the loop binds.
    const QString marks = QStringList(QList<QString>(fields.size(), QStringLiteral("?"))).join(',');
    Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(','), marks));
    for (int card = 1; card <= count; ++card) {
        int i = 0;
        // i counts bind positions, so the three fixed fields take 0 to 2 and the numbers follow
        // from 3.
        insert.bind(i++, card).bind(i++, cardBarcode(card)).bind(i++, card <= prepared ? QVariant(1) : QVariant());
        // In each column c the offset (card*3+c+chance*2) % (16-perColumn) lies in
        // 0..15-perColumn, so adding r keeps every number inside that column's band of 15 above
        // (c-1)*15. For example, with perColumn 5, card 1, chance 1 and column 1, the offset is 6
        // % 11 = 6, giving 7 to 11.
        for (int chance = 1; chance <= 3; ++chance)
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= m.perColumn; ++r)
                    insert.bind(i++, (c - 1) * 15 + (card * 3 + c + chance * 2) % (16 - m.perColumn) + r);
        // The one prepared statement is reused for every card; only the bound values change.
        insert.exec();
    }
    tx.commit();
}

// A photo-like picture of about the size an operator's art has.
QString picture(const QString& folder, const QString& name, int seed)
{
    // The picture is tiled in 10-pixel squares whose hue depends on the tile position and the
    // seed, so each seed gives a different image. The JPEG is saved at quality 85.
    QImage img(1600, 1100, QImage::Format_RGB32);
    QPainter p(&img);
    for (int y = 0; y < img.height(); y += 10)
        for (int x = 0; x < img.width(); x += 10)
            p.fillRect(x, y, 10, 10, QColor::fromHsv((x / 10 * 7 + y / 10 * 13 + seed * 31) % 360, 120 + (x + y) % 100, 200));
    p.end();
    const QString path = QDir(folder).filePath(name);
    img.save(path, "JPG", 85);
    return path;
}

// Adds the sizes of all files, hidden ones included, in the folder and every subfolder; folders
// themselves add nothing, and an empty folder gives 0.
qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bench::BenchServices benchServices;

    // Three temporary folders, each removed on destruction: the program home, the source pictures,
    // and the target the package is written to.
    QTemporaryDir dir, pictures, drive;
    const QString folder = dir.path();
    // The variable is set before installation and before the database opens, so both use the
    // temporary home.
    qputenv("ORBALUME_HOME", folder.toLocal8Bit());
    QString error;
    if (!installProgramFolder(folder, &error)) {
        std::printf("installation failed: %s\n", qPrintable(error));
        return 1;
    }
    Database db(QStringLiteral("BingoVx"));
    db.setFolder(folder);
    QElapsedTimer t;
    // The setup time covers the card fill, the layout and picture rows and the checkpoint.
    t.start();
    fillCards(db, 300000, 100000);
    {
        Transaction tx(db);
        QList<QVariantList> rows;
        // The installed pos25 rows are read whole, in rowid order, and replayed below as 260 rows.
        // Row i copies original i % count; with 20 originals, row 25 repeats original 5.
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM pos25 ORDER BY rowid"));
        const int columns = db.fieldNames(Table(QStringLiteral("pos25"))).size();
        while (q.next()) {
            QVariantList v;
            for (int c = 0; c < columns; ++c)
                v << q.value(c);
            rows << v;
        }
        // The select's result set is ended before the table it reads is emptied.
        q.finish();
        db.exec(QStringLiteral("DELETE FROM pos25"));
        // The INSERT has no column list, so each copied row must supply every column in table
        // order; columns comes from the table's field names.
        const QString marks = QStringList(QList<QString>(columns, QStringLiteral("?"))).join(',');
        for (int i = 0; i < 260; ++i)
            db.exec(QStringLiteral("INSERT INTO pos25 VALUES (%1)").arg(marks), rows.at(i % rows.size()));
        // Every background is cleared first, so only the eight rows set below carry one.
        db.exec(QStringLiteral("UPDATE pos25 SET Imagem_fundo=NULL"));
        // Background i goes to the row at offset i*32, so offsets 0, 32 and on up to 224 all fall
        // within the 260 rows.
        for (int i = 0; i < 8; ++i)
            db.exec(QStringLiteral("UPDATE pos25 SET Imagem_fundo=? WHERE rowid=(SELECT rowid FROM pos25 ORDER BY rowid LIMIT 1 OFFSET ?)"),
                    {picture(pictures.path(), QStringLiteral("fundo%1.jpg").arg(i), i), i * 32});
        // Every identifica row gets the 75x25 model and three art pictures (seeds 20 to 22). With
        // 8 backgrounds and 2 raffle pictures this makes the 13 pictures.
        db.exec(QStringLiteral("UPDATE identifica SET ModeloB='75x25', Art_cab=?, Art_capa=?, Art_borda=?"),
                {picture(pictures.path(), QStringLiteral("cab.jpg"), 20), picture(pictures.path(), QStringLiteral("capa.jpg"), 21),
                 picture(pictures.path(), QStringLiteral("borda.jpg"), 22)});
        db.exec(QStringLiteral("DELETE FROM Rifa_cad"));
        db.exec(QStringLiteral("INSERT INTO Rifa_cad (Nome_rifa, Imagem_rifa) VALUES ('um', ?), ('dois', ?)"),
                {picture(pictures.path(), QStringLiteral("rifa1.jpg"), 30), picture(pictures.path(), QStringLiteral("rifa2.jpg"), 31)});
        tx.commit();
    }
    // TRUNCATE copies the write-ahead log into the main file and empties the log, so the database
    // size printed later holds all the data.
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 setupMs = t.elapsed();
    const long peakBefore = peakKb();

    // The module program is the prelora binary beside this bench; when it is absent, orbalume
    // takes its place.
    QString module = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prelora"));
    if (!QFileInfo(module).isFile())
        module = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orbalume"));

    PrintPackage package(db, 25);
    package.moduleProgram = module;
    // Any question the build raises is answered Yes, so no build stops to wait for a choice.
    const Ask yes = [](const Notice&) { return Yes; };
    t.restart();
    // The first build meets an empty target, so it is timed as a fresh package.
    const PrintPackageResult first = package.build(drive.path(), yes);
    const qint64 firstMs = t.elapsed();
    if (!first.done) {
        std::printf("package failed: %s\n", qPrintable(first.notices.value(0).text));
        return 1;
    }
    // Each of the three later builds writes over the existing package, so their median is the
    // replacement time. A failed run is printed but still counted.
    const double replaceMs = medianMs(3, [&] {
        if (!package.build(drive.path(), yes).done)
            std::printf("replacement failed\n");
    });
    const long peakAfter = peakKb();

    // The package's own database is opened only to count its rows, and it is closed before the
    // sizes are read.
    Database pkg(QStringLiteral("Pacote"));
    pkg.setFolder(first.folder);
    const int cards = pkg.scalar(QStringLiteral("SELECT count(*) FROM cartelas25")).toInt();
    const int layout = pkg.scalar(QStringLiteral("SELECT count(*) FROM pos25")).toInt();
    pkg.close();
    // Only top-level files are listed and only .jpg files are summed as pictures, while folderSize
    // recurses, so the size line's parts need not add up to the total.
    const QStringList files = QDir(first.folder).entryList(QDir::Files, QDir::Name);
    qint64 picturesSize = 0;
    for (const QString& f : files)
        if (f.endsWith(QLatin1String(".jpg")))
            picturesSize += QFileInfo(QDir(first.folder).filePath(f)).size();

    std::printf("event: 300000 cards (3 chances), 100000 prepared, 260 layout rows, 13 pictures; set up in %lld ms\n",
                static_cast<long long>(setupMs));
    // Sizes here are divided by 1048576, so MB means mebibytes.
    std::printf("event database:           %.1f MB\n", QFileInfo(db.filePath()).size() / 1048576.0);
    std::printf("module program:           %s (%.1f MB)\n", qPrintable(QFileInfo(module).fileName()),
                QFileInfo(module).size() / 1048576.0);
    std::printf("package, fresh:           %lld ms\n", static_cast<long long>(firstMs));
    std::printf("package, replacing (med): %.0f ms\n", replaceMs);
    std::printf("peak memory:              %ld kB before, %ld kB after the builds\n", peakBefore, peakAfter);
    std::printf("package size:             %.1f MB (bingo.db %.1f MB, pictures %.1f MB), %lld files\n",
                folderSize(first.folder) / 1048576.0,
                QFileInfo(QDir(first.folder).filePath(QStringLiteral("bingo.db"))).size() / 1048576.0,
                picturesSize / 1048576.0, static_cast<long long>(files.size()));
    std::printf("package holds %d cards, %d layout rows\n", cards, layout);
    return 0;
}
