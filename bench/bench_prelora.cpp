// Start of the print module on a big package, to its main window shown: a package of 100,000
// prepared 75x25 cards with three chances (what the package writer keeps of a bank of
// 300,000), 260 layout rows, two raffles and 13 pictures, made here with SQL. Prints the
// package's size and the median of five starts. Run with QT_QPA_PLATFORM=offscreen.
//
//   bench_prelora               the figures
//   bench_prelora --make DIR    only writes the package into DIR (to try prelora on it)

#include "app/scrambler.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "cards/cardmodel.h"
#include "platform/storage/database.h"
#include "platform/widgets/realservices.h"
#include "printmodule/windows/modulestart.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "peakmemory.h"
#include "timing.h"

using namespace orb;
using namespace orb::platform;

namespace {

// Builds bingo.db directly through a named SQLite connection, using only the six wanted tables
// from the bundled schema. It then writes the 13 JPEG files whose names the rows refer to.
void makePackage(const QString& folder)
{
    QFile schemaFile(QStringLiteral(":/data/schema.sql"));
    schemaFile.open(QIODevice::ReadOnly);
    const QString schema = QString::fromUtf8(schemaFile.readAll());
    const QStringList wanted{QStringLiteral("identifica"), QStringLiteral("cartelas25"), QStringLiteral("pos25"),
                             QStringLiteral("Rifa_cad"), QStringLiteral("Rifa_rep"), QStringLiteral("RifaBase")};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("bingo.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Each match is one CREATE TABLE statement: DotMatchesEverything lets the lazy body span
        // lines up to the first line that is just ");". Only tables on the wanted list are
        // created.
        const QRegularExpression create(QStringLiteral("CREATE TABLE \"([^\"]+)\" \\((.*?)\\n\\);"),
                                        QRegularExpression::DotMatchesEverythingOption);
        for (auto m = create.globalMatch(schema); m.hasNext();) {
            const auto hit = m.next();
            if (wanted.contains(hit.captured(1)))
                q.exec(hit.captured(0));
        }
        // All inserts share one transaction, committed after the raffles.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO identifica (\"TITULO\", \"ModeloB\", \"Situacao25\", \"Total_cart25\", \"Total_premio25\", "
                                 "\"Art_cab\", \"Art_capa\", \"Art_borda\") VALUES ('Bingo', '75x25', 'Bingo Ativo', ?, ?, "
                                 "'Cab.jpg', 'Capa.jpg', 'Borda.jpg')"));
        q.addBindValue(app::storedCount(100000));
        q.addBindValue(app::storedCount(5));
        q.exec();
        const cards::CardModel& m = *cards::CardModel::forModel(25);
        QStringList fields{QStringLiteral("\"Cartela\""), QStringLiteral("\"Cod_barra\""), QStringLiteral("\"Codigo_cab\"")};
        for (int chance = 1; chance <= 3; ++chance)
            for (const QString& f : cards::numberFields(m.n, chance))
                fields << quoteName(f);
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO cartelas25 (%1) VALUES (%2)")
                        .arg(fields.join(','), QStringList(QList<QString>(fields.size(), QStringLiteral("?"))).join(',')));
        for (int card = 1; card <= 100000; ++card) {
            ins.bindValue(0, card);
            // The barcode is the card number zero-padded to seven digits, so card 42 becomes
            // 0000042.
            ins.bindValue(1, QStringLiteral("%1").arg(card, 7, 10, QLatin1Char('0')));
            ins.bindValue(2, 1);
            int i = 3;
            for (int chance = 1; chance <= 3; ++chance)
                for (int c = 1; c <= 5; ++c)
                    for (int r = 1; r <= 5; ++r)
                        ins.bindValue(i++, (c - 1) * 15 + (card + r * 3 + chance) % 10 + r);
            ins.exec();
        }
        QSqlQuery pos(db);
        pos.prepare(QStringLiteral("INSERT INTO pos25 (TOTAL_PREMIO, PREMIO, FORMATO, TIPO, CONJ_PR, Imagem_fundo, Modo_imagem) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'E')"));
        // Each total adds 6*total rows (2 papers × 3 chance types × prizes 1..total), so totals 1
        // to 8 give 216 rows. The cap of 260 stops partway through total 9, and the background
        // names cycle 1 to 8 by rows % 8.
        int rows = 0;
        for (int total = 1; total <= 10 && rows < 260; ++total)
            for (const char* paper : {"A4", "A5"})
                for (const char* chanceType : {"UNICA", "DUPLA", "TRIPLA"})
                    for (int prize = 1; prize <= total && rows < 260; ++prize) {
                        pos.addBindValue(total);
                        pos.addBindValue(prize);
                        pos.addBindValue(QString::fromLatin1(paper));
                        pos.addBindValue(QString::fromLatin1(chanceType));
                        pos.addBindValue(QStringLiteral("C0"));
                        pos.addBindValue(QStringLiteral("imagem_fundo%1.jpg").arg(rows % 8 + 1));
                        pos.exec();
                        ++rows;
                    }
        for (int r = 1; r <= 2; ++r)
            q.exec(QStringLiteral("INSERT INTO Rifa_cad (Nome_rifa, Imagem_rifa, Imagem_tipo, Tipo) VALUES ('Rifa %1', "
                                  "'ImagemDaRifa%1.jpg', 0, '1 Número')").arg(r));
        db.commit();
        db.close();
    }
    // The connection is removed only after the block has destroyed its QSqlDatabase and queries,
    // since Qt expects no live handles to a connection being removed.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    QStringList pictures{QStringLiteral("Cab.jpg"), QStringLiteral("Capa.jpg"), QStringLiteral("Borda.jpg"),
                         QStringLiteral("ImagemDaRifa1.jpg"), QStringLiteral("ImagemDaRifa2.jpg")};
    for (int n = 1; n <= 8; ++n)
        pictures << QStringLiteral("imagem_fundo%1.jpg").arg(n);
    // One image is reused, filled with a single colour per file with hue i*25, so each of the 13
    // names gets its own JPEG.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int i = 0; i < pictures.size(); ++i) {
        picture.fill(QColor::fromHsv(i * 25, 180, 220));
        picture.save(QDir(folder).filePath(pictures.at(i)), "JPG", 85);
    }
}

// Counts only the folder's top-level, non-hidden files, which is where makePackage writes.
qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // --make needs exactly one folder argument; the folder is created if missing, and the program
    // then exits without timing anything.
    if (argc == 3 && QByteArray(argv[1]) == "--make") {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        makePackage(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // The home folder and the package folder are separate, and the real services keep their
    // settings file in the home.
    QTemporaryDir home, package;
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    widgets::installRealServices(home.filePath(QStringLiteral("settings.ini")));
    QElapsedTimer made;
    made.start();
    makePackage(package.path());
    // Sizes here are divided by 1e6, unlike the other package bench, which uses mebibytes.
    std::printf("package made with SQL in %lld ms: %.1f MB (bingo.db %.1f MB), 13 pictures\n",
                static_cast<long long>(made.elapsed()), folderSize(package.path()) / 1e6,
                QFileInfo(QDir(package.path()).filePath(QStringLiteral("bingo.db"))).size() / 1e6);

    // The module windows are registered once, before and outside the timed starts.
    printmodule::registerModuleWindows(package.path());
    // Each of the five runs starts the module, shows the window and runs pending events once. It
    // warns when the session does not hold 100,000 cards, then deletes the window and the session,
    // so each start begins without the last one's objects.
    const double ms = medianMs(5, [&] {
        app::StartedManager started = printmodule::startModule(app, package.path());
        started.mainWindow->show();
        app.processEvents();
        if (started.session->activeCards->recordCount() != 100000)
            std::printf("unexpected card count %d\n", started.session->activeCards->recordCount());
        started.mainWindow->close();
        delete started.mainWindow;
        delete started.session;
    });
    // The peak covers the package making and all five starts.
    std::printf("prelora start to the main window shown: median of 5 %.0f ms; peak memory %ld kB\n", ms, peakKb());
    std::fflush(stdout);
    return 0;
}
