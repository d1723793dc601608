// The notes pad's record without its window: the notes saved and read back in the one row of
// anot, and a write that fails.

#include "app/manager/notes.h"
#include "app/session.h"
#include "eventtestutil.h"
#include "testsupport.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

struct Fixture {
    TestServices services;
    ProgramFolder folder;
    Session session;
    Fixture() { Session::connectDatabase(session.programDatabase, folder.path()); }
    QStringList rows() { return tableRows(*session.programDatabase, QStringLiteral("anot")); }
};

} // namespace

class TestNotesRecord : public QObject {
    Q_OBJECT

private slots:
    // Whether the table holds its row or is empty, saving leaves one row with the text, which
    // a pad opened later reads; saving again rewrites it.
    void savedNotesAreReadBack_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::newRow("shipped row") << false;
        QTest::newRow("empty table") << true;
    }

    void savedNotesAreReadBack()
    {
        QFETCH(bool, emptyTable);
        Fixture f;
        if (emptyTable)
            f.session.programDatabase->exec(QStringLiteral("DELETE FROM anot"));
        const QString first = QStringLiteral("<p>Comprar <b>brindes</b></p>");
        const QString second = QStringLiteral("Levar as cartelas");
        {
            Notes notes(f.session);
            QCOMPARE(notes.load(), QString());
            QVERIFY(!notes.isEditing());
            notes.beginEdit();
            QVERIFY(notes.isEditing());
            const NotesOutcome r = notes.save(first);
            QVERIFY(r.done);
            QVERIFY(r.notices.isEmpty());
            QVERIFY(!notes.isEditing());
        }
        QCOMPARE(f.rows(), QStringList{first});
        QCOMPARE(Notes(f.session).load(), first);
        // Saving needs neither the notes read nor an edit begun first.
        QVERIFY(Notes(f.session).save(second).done);
        QCOMPARE(f.rows(), QStringList{second});
    }

    // A write the database refuses is told as an error under the program's title; the record
    // stays in edit, so leaving the window tries again, and nothing is written.
    void failedWriteIsTold()
    {
        Fixture f;
        f.session.programDatabase->exec(
            QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON anot BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        Notes notes(f.session);
        notes.load();
        const NotesOutcome r = notes.save(QStringLiteral("Nada"));
        QVERIFY(!r.done);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.first().title, QString());
        QCOMPARE(r.notices.first().icon, MsgIcon::Error);
        QVERIFY2(r.notices.first().text.contains(QStringLiteral("disco cheio")), qPrintable(r.notices.first().text));
        QVERIFY(notes.isEditing());
        QCOMPARE(f.rows(), QStringList{QString()});
    }
};

QTEST_MAIN(TestNotesRecord)
#include "tst_notesrecord.moc"
