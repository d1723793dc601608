// Damaged bingo.db files, made here, opened the three ways the programs open a folder's
// database: the manager's start on the program folder, the manager connecting an event, and
// the print module's start on a package folder. Each is told in Portuguese naming the file,
// nothing is written to it or beside it, nothing crashes, and the manager still offers the
// backup restore. Journals beside a sound file: the WAL a crash leaves is replayed without a
// word; one of an older state, or of a copy, and any rollback journal are set aside and told.

#include "app/manager/events.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "platform/storage/database.h"
#include "printmodule/package.h"
#include "platform/services/notice.h"
#include "windowsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include "app/windows/startup.h"
#include <QApplication>
#include <QRegularExpression>
#include <QtTest>

using namespace orb;
using namespace orb::platform;

namespace {

enum class Role { ProgramFolder, Event, Package };

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// SQL straight on the file, as another program would have written it.
void onFile(const QString& file, const QStringList& statements)
{
    const QString name = QStringLiteral("damage");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The table rebuilt with one column left out, or declared with another type.
QStringList rebuilt(const QString& file, const QString& table, const QString& column, const QString& newType)
{
    QStringList defs;
    QStringList kept;
    const QString name = QStringLiteral("schema");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table));
        while (q.next()) {
            const QString c = q.value(0).toString();
            if (c == column && newType.isEmpty())
                continue;
            defs << QStringLiteral("\"%1\" %2").arg(c, c == column ? newType : q.value(1).toString());
            kept << QStringLiteral("\"%1\"").arg(c);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return {QStringLiteral("PRAGMA journal_mode=DELETE"),
            QStringLiteral("CREATE TABLE novo (%1)").arg(defs.join(QLatin1Char(','))),
            QStringLiteral("INSERT INTO novo SELECT %1 FROM \"%2\"").arg(kept.join(QLatin1Char(',')), table),
            QStringLiteral("DROP TABLE \"%1\"").arg(table), QStringLiteral("ALTER TABLE novo RENAME TO \"%1\"").arg(table)};
}

int pageSize(const QString& file)
{
    const QByteArray h = readAll(file);
    const int size = (quint8(h.at(16)) << 8) | quint8(h.at(17));
    return size == 1 ? 65536 : size;
}

// The page where a table's rows start.
int rootPage(const QString& file, const QString& table)
{
    int page = 0;
    const QString name = QStringLiteral("root");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='%1'").arg(table));
        if (q.next())
            page = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return page;
}

// Files beside the database: a journal, a write-ahead log or shared memory made by an opening.
QStringList besides(const QString& file)
{
    QStringList found;
    for (const char* s : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(file + QLatin1String(s)))
            found << QString::fromLatin1(s);
    return found;
}

bool setImmutable(const QString& file, bool on)
{
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), file}) == 0;
}

} // namespace

class TestDamagedDatabase : public QObject {
    Q_OBJECT

    // The file of the role as a clean, checkpointed database in rollback-journal mode, as
    // it would arrive on a pen drive.
    static QString prepare(test::ProgramFolder& folder, Role role)
    {
        QString dir = folder.path();
        if (role == Role::Event) {
            if (!app::createEventFolder(QStringLiteral("BINGO_02")).done)
                return {};
            dir = folder.file(QStringLiteral("BINGO_02"));
        } else if (role == Role::Package) {
            dir = folder.file(QStringLiteral("Orbalume_Print"));
            QDir().mkpath(dir);
            QFile::copy(folder.file(QStringLiteral("bingo.db")), QDir(dir).filePath(QStringLiteral("bingo.db")));
        }
        const QString file = QDir(dir).filePath(QStringLiteral("bingo.db"));
        onFile(file, {QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("PRAGMA journal_mode=DELETE")});
        return file;
    }

    // What the program tells when it opens the folder in the role, or empty.
    static QString open(test::TestServices& services, const QString& file, Role role)
    {
        const QString dir = QFileInfo(file).path();
        switch (role) {
        case Role::ProgramFolder: {
            services.dialogs.shown.clear();
            app::Session session;
            app::MainWindow form(session);
            return services.dialogs.lastText();
        }
        case Role::Event: {
            app::Session session;
            app::Session::connectDatabase(session.programDatabase, app::programFolder());
            app::Session::connectDatabase(session.eventDatabase, app::programFolder());
            const app::EventOutcome o = app::connectEvent(session, QStringLiteral("BINGO_02"), QStringLiteral("Festa"));
            if (!o.done)
                return o.notices.value(0).text;
            return {};
        }
        case Role::Package: {
            const auto problem = printmodule::packageProblem(dir);
            return problem ? problem->text : QString();
        }
        }
        return {};
    }

private slots:
    void damagedFileIsToldAndLeftAlone_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told");   // a part of the message
        const QStringList damages{"cut to 100 bytes", "cut to one page", "cut by half", "cut one page short",
                                  "page of zeros", "missing table", "missing column", "column of another type",
                                  "not SQLite", "empty", "read-only"};
        const QHash<QString, QString> told{{"cut to 100 bytes", "incompleto (cortado)"},
                                           {"cut to one page", "incompleto (cortado)"},
                                           {"cut by half", "incompleto (cortado)"},
                                           {"cut one page short", "incompleto (cortado)"},
                                           {"page of zeros", "está danificado"},
                                           {"missing table", "falta a tabela"},
                                           {"missing column", "falta a coluna TITULO na tabela identifica"},
                                           {"column of another type", "a coluna FONTE da tabela pos é do tipo TEXT em vez de REAL"},
                                           {"not SQLite", "não é um banco de dados válido"},
                                           {"empty", "está vazio"},
                                           {"read-only", "somente leitura"}};
        const std::pair<Role, const char*> roles[] = {{Role::ProgramFolder, "program folder"}, {Role::Event, "event"},
                                                      {Role::Package, "package"}};
        for (const auto& [role, roleName] : roles)
            for (const QString& d : damages)
                QTest::addRow("%s, %s", roleName, qPrintable(d)) << int(role) << d << told.value(d);
    }
    void damagedFileIsToldAndLeftAlone()
    {
        QFETCH(int, role);
        QFETCH(QString, damage);
        QFETCH(QString, told);
        test::TestServices services;
        test::ProgramFolder folder;
        const Role r = Role(role);
        const QString file = prepare(folder, r);
        QVERIFY(!file.isEmpty());
        const qint64 size = QFileInfo(file).size();
        const int page = pageSize(file);
        if (damage.startsWith(QLatin1String("cut"))) {
            const qint64 keep = damage == QLatin1String("cut to 100 bytes") ? 100
                              : damage == QLatin1String("cut to one page")  ? page
                              : damage == QLatin1String("cut by half")      ? size / 2 / page * page
                                                                            : size - page;
            QVERIFY(QFile::resize(file, keep));
        } else if (damage == QLatin1String("page of zeros")) {
            // The first page of the layouts' rows, in the middle of the file.
            const int at = rootPage(file, QStringLiteral("pos"));
            QVERIFY(at > 1);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(qint64(at - 1) * page);
            f.write(QByteArray(page, '\0'));
        } else if (damage == QLatin1String("missing table")) {
            // The bingo record is the table every role needs.
            onFile(file, {QStringLiteral("DROP TABLE identifica")});
        } else if (damage == QLatin1String("missing column")) {
            onFile(file, rebuilt(file, QStringLiteral("identifica"), QStringLiteral("TITULO"), {}));
        } else if (damage == QLatin1String("column of another type")) {
            onFile(file, rebuilt(file, QStringLiteral("pos"), QStringLiteral("FONTE"), QStringLiteral("TEXT")));
        } else if (damage == QLatin1String("not SQLite")) {
            writeAll(file, QByteArray("Lista de compras: arroz, feijão\n").repeated(200));
        } else if (damage == QLatin1String("empty")) {
            writeAll(file, {});
        } else if (damage == QLatin1String("read-only")) {
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            // The superuser writes whatever the permissions say: only the immutable attribute stops it.
            if (QFileInfo(file).isWritable() && !setImmutable(file, true))
                QSKIP("the file cannot be made read-only for this user (chattr +i failed)");
        }
        const QByteArray before = readAll(file);
        const QStringList besidesBefore = besides(file);

        const QString text = open(services, file, r);
        if (damage == QLatin1String("read-only"))
            setImmutable(file, false);

        QVERIFY2(text.contains(told), qPrintable(text));
        // Named: the file itself, or for the package (whose check names the folder) its folder.
        const QString named = r == Role::Package && damage == QLatin1String("missing table")
            ? QDir::toNativeSeparators(QFileInfo(file).path()) : QDir::toNativeSeparators(file);
        QVERIFY2(text.contains(named), qPrintable(text));
        // A read-only folder is not mended by a backup: the program stops at its message.
        if (r == Role::ProgramFolder && damage != QLatin1String("read-only"))
            QVERIFY2(text.contains(QStringLiteral("Restaure os Dados com a Cópia de Segurança(Backup)")), qPrintable(text));
        // The print module's refusal is read in Portuguese only: the engine's words go behind
        // the box's details.
        if (r == Role::Package) {
            static const QRegularExpression english(
                QStringLiteral("\\b(file|database|disk|image|malformed|page|bytes|not|is|of|size)\\b"), QRegularExpression::CaseInsensitiveOption);
            QString words = text;
            words.remove(QDir::toNativeSeparators(QFileInfo(file).path()));
            QVERIFY2(!words.contains(QStringLiteral("Detalhe técnico")) && !english.match(words).hasMatch(), qPrintable(text));
        }
        QVERIFY2(readAll(file) == before, "the damaged file was written to");
        QCOMPARE(besides(file), besidesBefore);
    }

    // Nothing can be written to a read-only program folder: the program says so once and
    // ends, without the main window, a missing table or an alias without a folder.
    void readOnlyProgramFolderStopsAtItsMessage_data()
    {
        QTest::addColumn<bool>("wholeFolder");
        QTest::newRow("the file") << false;
        QTest::newRow("the folder") << true;
    }
    void readOnlyProgramFolderStopsAtItsMessage()
    {
        QFETCH(bool, wholeFolder);
        test::TestServices services;
        test::ProgramFolder folder;
        const QString file = prepare(folder, Role::ProgramFolder);
        QVERIFY(!file.isEmpty());
        const QString locked = wholeFolder ? QFileInfo(file).path() : file;
        if (!setImmutable(locked, true))
            QSKIP("the folder cannot be made read-only for this user (chattr +i failed)");
        const QByteArray before = readAll(file);
        services.dialogs.shown.clear();
        const app::StartedManager started = app::startManager(*static_cast<QApplication*>(QCoreApplication::instance()), false);
        setImmutable(locked, false);
        delete started.session;
        QVERIFY(started.refused);
        QVERIFY(!started.mainWindow);
        QCOMPARE(services.dialogs.shown.size(), 1);
        QVERIFY2(services.dialogs.lastText().contains(QStringLiteral("somente leitura")), qPrintable(services.dialogs.lastText()));
        QVERIFY(readAll(file) == before);
        QCOMPARE(besides(file), QStringList());
    }

    // A journal beside the role's file, made the way it comes about: the program's own
    // connection works on the folder while a copy of its files is taken, or works on a copy
    // made from the same file. The later work is on row 1 of `diario`.
    void journalOfAnotherStateIsSetAside_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("setAside");
        const std::pair<Role, const char*> roles[] = {{Role::ProgramFolder, "program folder"}, {Role::Event, "event"},
                                                      {Role::Package, "package"}};
        const std::pair<const char*, bool> kinds[] = {{"a crash's WAL", false},
                                                      {"own older WAL, the file changed in place since", true},
                                                      {"own WAL cut mid-frame, the file changed since", true},
                                                      {"a copy's WAL with one change", true},
                                                      {"a copy's WAL after VACUUM", true},
                                                      {"a hot rollback journal of older pages", true}};
        for (const auto& [role, roleName] : roles)
            for (const auto& [kind, aside] : kinds)
                QTest::addRow("%s, %s", roleName, kind) << int(role) << QString::fromLatin1(kind) << aside;
    }
    void journalOfAnotherStateIsSetAside()
    {
        QFETCH(int, role);
        QFETCH(QString, kind);
        QFETCH(bool, setAside);
        test::TestServices services;
        test::ProgramFolder folder;
        const Role r = Role(role);
        const QString file = prepare(folder, r);
        QVERIFY(!file.isEmpty());
        const QString dir = QFileInfo(file).path();
        const QString wal = file + QStringLiteral("-wal");
        const QString later = QStringLiteral("UPDATE diario SET texto='depois' WHERE n=1");
        const QString grow = QStringLiteral("INSERT INTO diario SELECT n+100, hex(randomblob(3000)) FROM diario WHERE n<100");
        {
            Database base(QStringLiteral("base"));
            base.setFolder(dir);
            base.exec(QStringLiteral("CREATE TABLE diario (n INTEGER PRIMARY KEY, texto TEXT)"));
            base.exec(QStringLiteral("INSERT INTO diario VALUES (1, 'antes')"));
        }
        QVERIFY(!QFileInfo::exists(wal));
        // The files of another copy of the same database, made from it now.
        const QString copy = folder.file(QStringLiteral("copia"));
        QVERIFY(QDir().mkpath(copy));
        QVERIFY(QFile::copy(file, QDir(copy).filePath(QStringLiteral("bingo.db"))));

        QString journal = wal;
        QByteArray put;   // what goes beside the file once the later work is closed
        if (kind.startsWith(QLatin1String("a copy's"))) {
            Database other(QStringLiteral("outra"));
            other.setFolder(copy);
            if (kind.endsWith(QLatin1String("VACUUM"))) {
                other.exec(QStringLiteral("DELETE FROM diario"));
                other.exec(QStringLiteral("VACUUM"));
            } else {
                other.exec(QStringLiteral("INSERT INTO diario VALUES (3, 'da copia')"));
            }
            put = readAll(QDir(copy).filePath(QStringLiteral("bingo.db-wal")));
            Database live(QStringLiteral("vivo"));
            live.setFolder(dir);
            live.exec(later);
        } else if (kind.startsWith(QLatin1String("a hot"))) {
            {
                Database live(QStringLiteral("vivo"));
                live.setFolder(dir);
                live.exec(later);
            }
            // A writer in rollback mode on the older copy, whose one-page cache puts changed
            // pages into the file before its commit: its journal then holds the older pages.
            journal = file + QStringLiteral("-journal");
            const QString older = QDir(copy).filePath(QStringLiteral("bingo.db"));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
                db.setDatabaseName(older);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
                QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size=1")));
                QVERIFY(q.exec(QStringLiteral("BEGIN")));
                QVERIFY(q.exec(QStringLiteral("UPDATE pos SET FONTE = FONTE + 1000, Imagem_fundo = hex(randomblob(60))")));
                QVERIFY(q.exec(QStringLiteral("UPDATE diario SET texto = hex(randomblob(2000))")));
                put = readAll(older + QStringLiteral("-journal"));
                QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("writer"));
            QVERIFY2(put.size() > 1024 && put.startsWith(QByteArrayLiteral("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7")), "no hot journal");
        } else {
            Database live(QStringLiteral("vivo"));
            live.setFolder(dir);
            live.exec(grow);
            if (kind.startsWith(QLatin1String("a crash"))) {
                // What a kill leaves: the file as far as its last checkpoint, the WAL beyond it.
                live.exec(later);
                const QByteArray killedFile = readAll(file);
                put = readAll(wal);
                live.close();
                writeAll(file, killedFile);
            } else {
                live.exec(QStringLiteral("UPDATE diario SET texto='antes, ainda' WHERE n=1"));
                put = readAll(wal);   // the copy on the pen drive
                if (kind.contains(QLatin1String("cut")))
                    put.chop(pageSize(file) / 2);
                live.exec(later);
            }
        }
        QVERIFY(!put.isEmpty());
        QVERIFY(!QFileInfo::exists(wal) || kind.startsWith(QLatin1String("a crash")));
        writeAll(journal, put);

        services.dialogs.shown.clear();
        {
            app::Session session;
            if (r == Role::Package) {
                app::MainWindow form(session, nullptr, {printmodule::moduleFolder(dir), QString()});
            } else {
                app::MainWindow form(session);
                if (r == Role::Event)
                    QVERIFY(app::connectEvent(session, QStringLiteral("BINGO_02"), QStringLiteral("Festa")).done);
            }
        }
        QStringList told;
        for (const QString& text : services.dialogs.texts())
            if (text.contains(QDir::toNativeSeparators(journal)))
                told << text;
        const QStringList aside = QDir(dir).entryList({QFileInfo(journal).fileName() + QStringLiteral(".estranho-*")}, QDir::Files);
        QCOMPARE(told.size(), setAside ? 1 : 0);
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        if (setAside) {
            QVERIFY2(told.first().contains(QStringLiteral("banco de dados ") + QDir::toNativeSeparators(file))
                         && told.first().contains(aside.first()),
                     qPrintable(told.first()));
            QCOMPARE(readAll(QDir(dir).filePath(aside.first())), put);
        }
        // The later work stays, and nothing of the copy came in.
        Database after(QStringLiteral("depois"));
        after.setFolder(dir);
        QCOMPARE(after.scalar(QStringLiteral("SELECT texto FROM diario WHERE n=1")).toString(), QStringLiteral("depois"));
        QCOMPARE(after.scalar(QStringLiteral("SELECT count(*) FROM diario WHERE n=3")).toInt(), 0);
        QCOMPARE(after.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestDamagedDatabase)
#include "tst_damageddatabase.moc"
