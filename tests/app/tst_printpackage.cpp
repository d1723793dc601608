// The print package "Orbalume_Print" without its window: what it carries, the pictures under
// their fixed names, the refusals that must write nothing, and failures that must leave the
// previous package whole and no half-built folder behind.

#include "app/manager/printpackage.h"
#include "backuptestutil.h"
#include "cardtestutil.h"
#include "eventtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

// The closing message of every successful build; the tests compare notices against it alone or
// followed by extra paragraphs about missing pictures or a drive that cannot run programs.
const QString Done = QStringLiteral("IMPORTANTE: Para executar o programa na outra máquina, acesse a pasta /Orbalume_Print, "
                                    "no Meio de Armazenamento que você Gravou e execute o arquivo \"prelora\"");

// The default event of a fresh program folder with a 75x25 bank of 500 cards, 120 prepared,
// a place to write the package and a stand-in for the module program.
struct Event {
    TestServices services;
    ProgramFolder folder;
    // The connection to the default event under the name BingoVx; every build in these tests reads
    // from it.
    Database db{QStringLiteral("BingoVx")};
    // The place chosen for the package, so a tree of it holds only what the build wrote.
    QTemporaryDir drive;
    // Holds the module program and the pictures outside the drive, so comparisons of the drive's
    // tree never include them.
    QTemporaryDir side;
    QString program;
    // Every question the build asks, in order; refusal and replacement tests check its size and
    // buttons.
    QList<Notice> asked;
    // The button returned to every question; No by default, so an existing package is kept unless
    // a test sets Yes.
    int answer = No;

    Event()
    {
        db.setFolder(folder.path());
        // Cards 121 to 500 (380 numbers) are listed as unprepared, so of the 500 cards only 1 to
        // 120 end prepared, the 120 the package is expected to carry.
        QList<int> unprepared;
        for (int c = 121; c <= 500; ++c)
            unprepared << c;
        fillCards(db, 25, 500, unprepared);
        // Makes 75x25 the active model, whose tables cartelas25 and pos25 the package copies.
        db.exec("UPDATE identifica SET ModeloB='75x25'");
        // The module program lives in side, not in the drive, and the build copies it from this
        // path into the package as prelora.
        program = QDir(side.path()).filePath("prelora-build");
        writeFile(program, "#!/bin/sh\necho modulo\n");
    }
    QString pic(const QString& name, const QByteArray& data)
    {
        const QString p = QDir(side.path()).filePath(name);
        writeFile(p, data);
        return p;
    }
    // The subfolder sumiu is never created, so a path from here names a picture that cannot be
    // found.
    QString missing(const QString& name) const { return QDir(side.path()).filePath("sumiu/" + name); }
    // Builds with a fresh PrintPackage each call; each question is recorded in asked and answered
    // with answer, and onProgress lets a test throw at a chosen step.
    PrintPackageResult build(const QString& chosen, const std::function<void(int)>& onProgress = {})
    {
        PrintPackage p(db, 25);
        p.moduleProgram = program;
        p.onProgress = onProgress;
        return p.build(chosen, [this](const Notice& n) {
            asked << n;
            return answer;
        });
    }
    // Where a build into the drive's root places the package.
    QString package() const { return QDir(drive.path()).filePath("Orbalume_Print"); }
};

// Every entry under a folder (hidden ones too) with its content, to show nothing moved.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> t;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi(p);
        // Links are recorded by target and not followed, so a link to another folder never pulls
        // that folder's content in; folders are marked "dir" so an empty one still counts.
        t[QDir(folder).relativeFilePath(p)] = fi.isSymLink() ? "link:" + fi.symLinkTarget().toUtf8()
                                              : fi.isDir()   ? QByteArray("dir")
                                                             : readFile(p);
    }
    return t;
}

QStringList packageTables(Database& pkg)
{
    QStringList names;
    // Only the tables the package made, without SQLite's internal ones, sorted by name so the list
    // compares in a fixed order.
    QSqlQuery q = pkg.exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The last notice's text, or empty when there is none; used as the message of failed checks.
QString lastText(const PrintPackageResult& r)
{
    return r.notices.isEmpty() ? QString() : r.notices.last().text;
}

} // namespace

class TestPrintPackage : public QObject {
    Q_OBJECT

private slots:
    void carriesThePreparedCardsOfTheActiveModel_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("chosen folder") << QString();
        // A trailing separator on the chosen folder must still give the folder as drive +
        // "/Orbalume_Print", with no doubled separator.
        QTest::newRow("chosen folder with trailing separator") << QStringLiteral("/");
    }

    void carriesThePreparedCardsOfTheActiveModel()
    {
        QFETCH(QString, suffix);
        Event ev;
        // Raffle rows give Rifa_cad and RifaBase content to compare; the fingerprint taken next
        // proves at the end that building changes nothing in the event.
        ev.db.exec("INSERT INTO Rifa_cad (Nome_rifa, Valor_rifa) VALUES ('Rifa A', '5,00')");
        ev.db.exec("INSERT INTO RifaBase (Numero1) VALUES (7)");
        const QByteArray before = fingerprint(ev.db);

        const PrintPackageResult r = ev.build(ev.drive.path() + suffix);
        QVERIFY2(r.done, qPrintable(lastText(r)));
        QCOMPARE(r.folder, ev.drive.path() + "/Orbalume_Print");
        QCOMPARE(r.notices.size(), 1);
        // A single warning notice with the Done text, and no question asked because no package
        // existed yet.
        QCOMPARE(r.notices.first(), boxNotice("ORBALUME 5", Done, MsgIcon::Warning));
        QVERIFY(ev.asked.isEmpty());
        // Nothing else beside the package: the staging folder went into place.
        QCOMPARE(QDir(ev.drive.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Orbalume_Print"});
        // The database is a file of its own: no journal waits beside it.
        QCOMPARE(QDir(r.folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"bingo.db", "prelora"}));

        const QString module = QDir(r.folder).filePath("prelora");
        QCOMPARE(readFile(module), readFile(ev.program));
        // The mask 0x7077 keeps the owner, group and other bits and drops Qt's User bits (0x0700),
        // which follow the running process, not the file; expected is 0755: rwx for the owner, r-x
        // for group and others.
        QCOMPARE(QFile::permissions(module) & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                     | QFile::ExeOther);
        QVERIFY(isRunnableFile(module));

        Database pkg(QStringLiteral("Pacote"));
        pkg.setFolder(r.folder);
        // Exactly six tables travel; other tables of the event stay behind.
        QCOMPARE(packageTables(pkg), QStringList({"RifaBase", "Rifa_cad", "Rifa_rep", "cartelas25", "identifica", "pos25"}));
        // With "1" as condition every row counts: 120 cards, none without Codigo_cab and the
        // highest number 120, matching the event's cards that have a Codigo_cab.
        QCOMPARE(rows(pkg, "cartelas25", "1"), 120);
        QCOMPARE(rows(pkg, "cartelas25", "Codigo_cab IS NULL"), 0);
        QCOMPARE(pkg.scalar("SELECT max(Cartela) FROM cartelas25").toInt(), 120);
        QCOMPARE(tableRows(pkg, "cartelas25"), tableRows(ev.db, "cartelas25", "WHERE Codigo_cab IS NOT NULL"));
        for (const char* t : {"pos25", "identifica", "Rifa_cad", "Rifa_rep", "RifaBase"})
            QCOMPARE(tableRows(pkg, t), tableRows(ev.db, t));
        QCOMPARE(fingerprint(ev.db), before);
    }

    void picturesTravelUnderFixedNames()
    {
        Event ev;
        // Border and cover exist and the header is missing; of the raffles the first picture is
        // missing and the second exists.
        const QString border = ev.pic("minha borda.png", "BORDA");
        const QString cover = ev.pic("capa.png", "CAPA");
        const QString header = ev.missing("cabecalho.jpg");
        ev.db.exec("UPDATE identifica SET Art_borda=?, Art_capa=?, Art_cab=?", {border, cover, header});
        const QString raffle1 = ev.missing("rifa1.jpg");
        const QString raffle2 = ev.pic("rifa2.jpg", "RIFA2");
        ev.db.exec("INSERT INTO Rifa_cad (Nome_rifa, Imagem_rifa) VALUES ('primeira', ?), ('segunda', ?)", {raffle1, raffle2});
        // Backgrounds on the 2nd, 3rd (missing) and 5th layout rows in table order; the 5th names
        // the 2nd's file again and still gets its own copy.
        const QString background = ev.pic("fundo.jpg", "FUNDO");
        const QString missingBackground = ev.missing("fundo.jpg");
        QList<qint64> rowids;
        // Row ids are read first and the query finished, so no read statement stays open while
        // pos25 is updated.
        QSqlQuery q = ev.db.exec("SELECT rowid FROM pos25 ORDER BY rowid LIMIT 5");
        while (q.next())
            rowids << q.value(0).toLongLong();
        q.finish();
        QCOMPARE(rowids.size(), 5);
        // Clears every background, so only the three rows set next have one.
        ev.db.exec("UPDATE pos25 SET Imagem_fundo=NULL");
        ev.db.exec("UPDATE pos25 SET Imagem_fundo=? WHERE rowid IN (?, ?)", {background, rowids[1], rowids[4]});
        ev.db.exec("UPDATE pos25 SET Imagem_fundo=? WHERE rowid=?", {missingBackground, rowids[2]});

        const PrintPackageResult r = ev.build(ev.drive.path());
        QVERIFY2(r.done, qPrintable(lastText(r)));
        const QDir pkgDir(r.folder);
        // Pictures are numbered only when found, in table order: the missing first raffle takes no
        // number, so the second raffle's picture becomes ImagemDaRifa1.jpg; background rows 2 and
        // 5 give imagem_fundo1 and imagem_fundo2, and row 3, missing, gives none. A .png source
        // still gets the fixed .jpg name.
        QCOMPARE(pkgDir.entryList(QDir::Files, QDir::Name),
                 QStringList({"Borda.jpg", "Capa.jpg", "ImagemDaRifa1.jpg", "bingo.db", "imagem_fundo1.jpg",
                              "imagem_fundo2.jpg", "prelora"}));
        QCOMPARE(readFile(pkgDir.filePath("Borda.jpg")), QByteArray("BORDA"));
        QCOMPARE(readFile(pkgDir.filePath("Capa.jpg")), QByteArray("CAPA"));
        QCOMPARE(readFile(pkgDir.filePath("ImagemDaRifa1.jpg")), QByteArray("RIFA2"));
        QCOMPARE(readFile(pkgDir.filePath("imagem_fundo2.jpg")), QByteArray("FUNDO"));

        Database pkg(QStringLiteral("Pacote"));
        pkg.setFolder(r.folder);
        QCOMPARE(tableRows(pkg, "identifica").size(), 1);
        QSqlQuery record = pkg.exec("SELECT Art_borda, Art_capa, Art_cab FROM identifica");
        QVERIFY(record.next());
        QCOMPARE(record.value(0).toString(), QStringLiteral("Borda.jpg"));
        QCOMPARE(record.value(1).toString(), QStringLiteral("Capa.jpg"));
        // A missing picture keeps its original path in the package's record.
        QCOMPARE(record.value(2).toString(), header);
        record.finish();
        // Raffle rows travel unchanged, with their original picture paths, unlike identifica's.
        QCOMPARE(tableRows(pkg, "Rifa_cad"), tableRows(ev.db, "Rifa_cad"));
        QStringList backgrounds;
        // LIMIT 6 reads one row past the fifth to show it stays without a background.
        QSqlQuery f = pkg.exec("SELECT ifnull(Imagem_fundo, '') FROM pos25 ORDER BY rowid LIMIT 6");
        while (f.next())
            backgrounds << f.value(0).toString();
        // The two found backgrounds carry their new names, the missing one keeps its path, and the
        // rows without one read as empty.
        QCOMPARE(backgrounds, QStringList({"", "imagem_fundo1.jpg", missingBackground, "", "imagem_fundo2.jpg", ""}));

        // The operator learns which pictures did not go.
        QCOMPARE(r.missing, QStringList({header, raffle1, missingBackground}));
        // The missing pictures follow the Done text one per line, in the same order as r.missing:
        // identifica's, then the raffles', then the backgrounds'.
        QCOMPARE(lastText(r), Done + "\n\nAs imagens abaixo não foram encontradas e não estão no pacote:\n" + header + "\n" + raffle1
                                  + "\n" + missingBackground);
    }

    void driveThatCannotRunTheModuleSaysHow()
    {
        Event ev;
        PrintPackage p(ev.db, 25);
        p.moduleProgram = ev.program;
        QString checked;
        // The check is replaced to say no, whatever the drive can do; the build still succeeds and
        // only appends a paragraph.
        p.runnableCheck = [&](const QString& path) {
            checked = path;
            return false;
        };
        const PrintPackageResult r = p.build(ev.drive.path(), [](const Notice&) { return No; });
        QVERIFY(r.done);
        // The check is made on the module copied inside the package, not on its source.
        QCOMPARE(checked, QDir(r.folder).filePath("prelora"));
        QCOMPARE(lastText(r), Done + "\n\nEste Meio de Armazenamento não permite executar programas: copie a pasta "
                                     "Orbalume_Print para o computador onde vai imprimir e, dentro dela, execute o comando "
                                     "chmod +x prelora antes de abrir o programa.");
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // {drive} and {program} are filled in with the test's paths before the comparison.
        const QString existing = "Já existe em {drive} um arquivo ou atalho com o nome Orbalume_Print, que não foi alterado. "
                                  "Escolha outro local de gravação, ou remova-o e tente novamente.";
        QTest::newRow("module program missing")
            << "no program" << "O programa do Módulo de Impressão (prelora) não foi encontrado em {program}. Nada foi gravado.";
        QTest::newRow("file named Orbalume_Print") << "file" << existing;
        QTest::newRow("link named Orbalume_Print") << "link" << existing;
        QTest::newRow("dangling link named Orbalume_Print") << "dangling link" << existing;
        // An existing package answered No is refused silently: no notice, only the question.
        QTest::newRow("existing package, No") << "package" << QString();
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        Event ev;
        // The target of the links; its tree is compared too, to show nothing is written through a
        // link.
        QTemporaryDir elsewhere;
        writeFile(QDir(elsewhere.path()).filePath("dado.txt"), "intocado");
        if (kind == "no program") {
            QFile::remove(ev.program);
        } else if (kind == "file") {
            writeFile(ev.package(), "um arquivo");
        } else if (kind == "link") {
            QVERIFY(QFile::link(elsewhere.path(), ev.package()));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link(QDir(elsewhere.path()).filePath("nada"), ev.package()));
        } else {
            QVERIFY(QDir().mkpath(ev.package()));
            // An existing package with a changed bingo.db, which the build must ask about before
            // touching.
            writeFile(QDir(ev.package()).filePath("bingo.db"), "alterado pelo modulo");
        }
        const auto driveBefore = tree(ev.drive.path());
        const auto elsewhereBefore = tree(elsewhere.path());

        const PrintPackageResult r = ev.build(ev.drive.path());
        QVERIFY(!r.done);
        QCOMPARE(tree(ev.drive.path()), driveBefore);
        QCOMPARE(tree(elsewhere.path()), elsewhereBefore);
        if (kind == "package") {
            QCOMPARE(ev.asked.size(), 1);
            // The question offers Yes and No, with No as default.
            QCOMPARE(ev.asked.first().buttons, Yes | No);
            QCOMPARE(ev.asked.first().defaultButton, int(No));
            QVERIFY2(ev.asked.first().text.contains(ev.package()), qPrintable(ev.asked.first().text));
            QVERIFY(r.notices.isEmpty());
        } else {
            QVERIFY(ev.asked.isEmpty());
            QCOMPARE(r.notices.size(), 1);
            QCOMPARE(r.notices.first().icon, MsgIcon::Error);
            QCOMPARE(r.notices.first().text, QString(text).replace("{drive}", ev.drive.path()).replace("{program}", ev.program));
        }
    }

    void failureKeepsThePreviousPackageWhole_data()
    {
        // failAt is the progress value at which onProgress throws, and step the part expected in
        // the failure text; -1 never matches, so that row replaces the package.
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("step");
        QTest::newRow("before the tables") << 10 << "copiar as tabelas do evento";
        QTest::newRow("after the tables") << 60 << "copiar as imagens";
        QTest::newRow("after the module program") << 80 << "copiar as imagens";
        QTest::newRow("after the pictures") << 100 << "gravar o pacote no local escolhido";
        // Here the card table is dropped from the event, and the message must end by naming its
        // absence instead of the thrown text.
        QTest::newRow("card table missing from the event") << 0 << "copiar as tabelas do evento";
        QTest::newRow("no failure: replaced") << -1 << QString();
    }

    void failureKeepsThePreviousPackageWhole()
    {
        QFETCH(int, failAt);
        QFETCH(QString, step);
        Event ev;
        // Yes lets the second build replace the package the first one wrote.
        ev.answer = Yes;
        const QString raffle = ev.pic("rifa.jpg", "RIFA");
        ev.db.exec("INSERT INTO Rifa_cad (Nome_rifa, Imagem_rifa) VALUES ('rifa', ?)", {raffle});
        QVERIFY(ev.build(ev.drive.path()).done);
        // The module changed its package since.
        {
            Database pkg(QStringLiteral("Pacote"));
            pkg.setFolder(ev.package());
            pkg.exec("UPDATE identifica SET TITULO='ALTERADO NO MODULO'");
            // The checkpoint moves the module's change into bingo.db itself, so the package's
            // state sits in its main file.
            pkg.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        // An extra file the module left, which a replacement removes and a failure keeps.
        writeFile(QDir(ev.package()).filePath("anotacao.txt"), "do modulo");
        if (failAt == 0)
            ev.db.exec("DROP TABLE cartelas25");
        // Snapshot of the whole drive after the module's changes, compared after a failed build.
        const auto old = tree(ev.drive.path());
        const QByteArray before = fingerprint(ev.db);

        const PrintPackageResult r = ev.build(ev.drive.path(), [failAt](int at) {
            if (at == failAt)
                throw DbError(QStringLiteral("disco cheio"));
        });
        // In every case the event stays unchanged and only the package is left on the drive, with
        // no staging folder.
        QCOMPARE(fingerprint(ev.db), before);
        QCOMPARE(QDir(ev.drive.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Orbalume_Print"});
        if (failAt < 0) {
            QVERIFY2(r.done, qPrintable(lastText(r)));
            // Replaced: the module's extra file is gone and the raffle picture is carried again.
            QVERIFY(!QFileInfo::exists(QDir(ev.package()).filePath("anotacao.txt")));
            QCOMPARE(readFile(QDir(ev.package()).filePath("ImagemDaRifa1.jpg")), QByteArray("RIFA"));
            return;
        }
        QVERIFY(!r.done);
        // A failure leaves the drive exactly as before, old package included.
        QCOMPARE(tree(ev.drive.path()), old);
        QCOMPARE(r.notices.size(), 1);
        const QString text = lastText(r);
        // The text names the step that failed, says the previous package remains at its path, and
        // ends with the detail.
        QVERIFY2(text.startsWith("FALHA! O pacote para o Módulo de Impressão NÃO foi gravado: não foi possível " + step
                                 + ". O pacote anterior em " + ev.package() + " continua como estava.\n\nDetalhe da Falha\n\n"),
                 qPrintable(text));
        QVERIFY2(text.endsWith(failAt == 0 ? QStringLiteral("a tabela cartelas25 não existe no evento conectado.")
                                           : QStringLiteral("disco cheio")),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestPrintPackage)
#include "tst_printpackage.moc"
