// Damaged bingo.db files, made here, opened the three ways the programs open a folder's
// database: the manager's start on the program folder, the manager connecting an event, and
// the print module's start on a package folder. Each is told in Portuguese naming the file,
// nothing is written to it or beside it, nothing crashes, and the manager still offers the
// backup restore. A journal left by a crash is the exception: SQLite puts the file back as it
// was before the interrupted change, and the program opens it without a word.

#include "app/manager/events.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "platform/storage/database.h"
#include "printmodule/package.h"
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

    // A crash in the middle of a change left the file half-written with its journal: the
    // opening puts back the state before the change and says nothing.
    void journalOfACrashIsRolledBack_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("program folder") << int(Role::ProgramFolder);
        QTest::newRow("event") << int(Role::Event);
        QTest::newRow("package") << int(Role::Package);
    }
    void journalOfACrashIsRolledBack()
    {
        QFETCH(int, role);
        test::TestServices services;
        test::ProgramFolder folder;
        const Role r = Role(role);
        const QString file = prepare(folder, r);
        QVERIFY(!file.isEmpty());
        const QString sum = QStringLiteral("SELECT total(FONTE) || '/' || count(*) FROM pos");
        QString committed;
        // A writer whose cache holds a single page writes the changed pages into the file
        // before its commit; the file and its journal taken at that moment are what a crash leaves.
        const QString crashed = QDir(folder.path()).filePath(QStringLiteral("crash"));
        QVERIFY(QDir().mkpath(crashed));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size=1")));
            QVERIFY(q.exec(sum) && q.next());
            committed = q.value(0).toString();
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("UPDATE pos SET FONTE = FONTE + 1000, Imagem_fundo = hex(randomblob(60))")));
            QVERIFY2(QFileInfo(file + QStringLiteral("-journal")).size() > 0, "no journal was written");
            QVERIFY(QFile::copy(file, QDir(crashed).filePath(QStringLiteral("bingo.db"))));
            QVERIFY(QFile::copy(file + QStringLiteral("-journal"), QDir(crashed).filePath(QStringLiteral("bingo.db-journal"))));
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::copy(QDir(crashed).filePath(QStringLiteral("bingo.db")), file));
        QVERIFY(QFile::copy(QDir(crashed).filePath(QStringLiteral("bingo.db-journal")), file + QStringLiteral("-journal")));

        // The file alone, its journal ignored, holds the change: it needs the journal.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alone"));
            db.setDatabaseName(QUrl::fromLocalFile(QDir(crashed).filePath(QStringLiteral("bingo.db"))).toString()
                               + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(sum) && q.next());
            QVERIFY2(q.value(0).toString() != committed, "the crash left the file as committed: nothing to roll back");
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alone"));

        QCOMPARE(open(services, file, r), QString());
        Database db(QStringLiteral("depois"));
        db.setFolder(QFileInfo(file).path());
        QCOMPARE(db.scalar(sum).toString(), committed);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestDamagedDatabase)
#include "tst_damageddatabase.moc"
