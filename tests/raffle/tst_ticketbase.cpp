// The ticket number base: rebuilds over each kind of base for each block, the partner
// shuffle, a rebuild that fails half-way, and the check of the older number list.

#include "platform/storage/database.h"
#include "raffle/ticketbase.h"
#include "testsupport.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;

namespace {

// A column's contents in one pair of numbers, so "untouched" is one comparison.
QPair<double, int> fingerprint(Database& db, const QString& column)
{
    // Each value is weighted by its rowid and a NULL counts as -1, so moving, changing or clearing
    // a value changes the sum, while count() adds how many values are filled. Example: 5 in row 1
    // and NULL in row 2 give 5 * 1 + (-1) * 2 = 3, with a count of 1. On an empty table, total()
    // gives 0.0 rather than NULL.
    QSqlQuery q = db.exec(QStringLiteral("SELECT total(coalesce(%1, -1) * rowid), count(%1) FROM RifaBase").arg(column));
    // An aggregate query without GROUP BY returns exactly one row, even over an empty table, so
    // this single next() lands on it.
    q.next();
    return {q.value(0).toDouble(), q.value(1).toInt()};
}

const QStringList Columns = {"Numero1", "Num999", "Num9999", "Num99999"};
// These are the rows a rebuild of size 0, 1 or 2 leaves when it does not reuse the base. The size
// indexes this array and Partner, so a size of -1 must never reach either of them.
const int Numbers[] = {1000, 10000, 100000};
// This is the partner column filled at each size. A rebuild writes partners only into the column
// that matches its size.
const char* const Partner[] = {"Num999", "Num9999", "Num99999"};

} // namespace

class TestTicketBase : public QObject {
    Q_OBJECT

    struct Fixture {
        test::TestServices services;
        test::ProgramFolder folder;
        Database db{QStringLiteral("BingoVx")};
        // The database is pointed at the fixture's own program folder before any test runs a query
        // on it.
        Fixture() { db.setFolder(folder.path()); }
    };

private slots:
    void rebuildFollowsTheBaseAndTheSize_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("size");
        // These are the row counts left in the shipped base before the rebuild. They are crossed
        // with sizes -1 to 2, and -1 lies below the sizes a rebuild acts on.
        const int bases[] = {0, 1000, 10000, 100000};
        for (int before : bases)
            for (int size = -1; size <= 2; ++size)
                QTest::addRow("base %d, size %d", before, size) << before << size;
    }

    // Rows and final message; the chosen partner column holds a permutation of H..N-1 in rows
    // 1..H and nothing below; a base of 100,000 keeps its numbers and other partner columns.
    void rebuildFollowsTheBaseAndTheSize()
    {
        QFETCH(int, before);
        QFETCH(int, size);
        Fixture f;
        // Trims the base to its first `before` rows; a before of 0 empties it.
        f.db.exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > ?"), {before});
        // Fingerprints are taken before the rebuild, so a rebuild that must not touch the base can
        // be checked column by column.
        QHash<QString, QPair<double, int>> was;
        for (const QString& c : Columns)
            was.insert(c, fingerprint(f.db, c));

        TicketBase base(f.db);
        QCOMPARE(base.rowCount(), before);
        int lastDone = -1;
        // The callback keeps only the latest done count, because the checks below need just some
        // progress above zero.
        const RebuildResult r = base.rebuild(size, f.services.random, [&](const RebuildProgress& p) { lastDone = p.done; });

        // This decides whether the rebuild keeps the existing rows and redoes only the partners;
        // TicketBase::ReuseAbove draws that line.
        const bool reuse = before > TicketBase::ReuseAbove;
        const bool rebuilt = size >= 0 && !(reuse && size == 2);
        // Traced: before 0 with size 1 rebuilds to Numbers[1] = 10,000 rows. A reused base keeps
        // its before count, as does a size of -1. A reused base asked for size 2 is left exactly
        // as it is.
        const int rows = rebuilt && !reuse ? Numbers[size] : before;
        QCOMPARE(r.rows, rows);
        QCOMPARE(base.rowCount(), rows);
        QCOMPARE(r.changed, rebuilt);
        QCOMPARE(r.notices.size(), 1);
        // A reused base asked for the largest size gets the refusal text. Every other case,
        // changed or not, reports the resulting row count as its single notice.
        const QString message = reuse && size == 2
            ? QStringLiteral("A Base de dados para até 100.000 rifas já existe e não precisa apagar, para recriar")
            : QString::number(rows);
        QCOMPARE(r.notices.first(), plainNotice(message));

        // When nothing is rebuilt, every column, partners included, must match its fingerprint
        // exactly.
        if (!rebuilt) {
            for (const QString& c : Columns)
                QCOMPARE(fingerprint(f.db, c), was.value(c));
            return;
        }
        QVERIFY(lastDone > 0);
        // h is the lower half. For size 0, n = 1,000 and h = 500, so Num999 must hold 500..999 in
        // rows 1..500.
        const int n = Numbers[size], h = n / 2;
        const QString col = QString::fromLatin1(Partner[size]);
        // IS NOT also counts a NULL Numero1 as wrong. So every row must hold its rowid minus one,
        // with row 1 holding 0.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM RifaBase WHERE Numero1 IS NOT rowid - 1")).toInt(), 0);
        QSqlQuery q = f.db.exec(QStringLiteral("SELECT count(%1), count(DISTINCT %1), min(%1), max(%1) FROM RifaBase "
                                               "WHERE rowid <= ?").arg(col), {h});
        QVERIFY(q.next());
        // There are h filled values, all h of them distinct, lying between h and n - 1. That range
        // holds exactly h integers, so the values are a permutation of it.
        QCOMPARE(q.value(0).toInt(), h);
        QCOMPARE(q.value(1).toInt(), h);
        QCOMPARE(q.value(2).toInt(), h);
        QCOMPARE(q.value(3).toInt(), n - 1);
        // Rows above h, the upper half, must carry no partner.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(%1) FROM RifaBase WHERE rowid > ?").arg(col), {h}).toInt(), 0);
        for (const QString& other : Columns) {
            if (other == col || other == QLatin1String("Numero1"))
                continue;
            // A reused base keeps the other partner columns untouched; a fresh base leaves them
            // empty.
            if (reuse)
                QCOMPARE(fingerprint(f.db, other), was.value(other));
            else
                QCOMPARE(fingerprint(f.db, other).second, 0);
        }
    }

    // The shuffle draws j = below(i + 1) from the top down: all zeros rotate the upper half by one.
    void partnersFollowTheRandomSource()
    {
        Fixture f;
        f.db.exec(QStringLiteral("DELETE FROM RifaBase"));
        // There are 499 draws, one for each i from 499 down to 1 over 500 partners. Traced on a,
        // b, c: swapping 2 with 0 gives c, b, a, then swapping 1 with 0 gives b, c, a, a left
        // rotation by one. So row k holds 500 + (k + 1) % 500.
        f.services.random.script = QList<int>(499, 0);
        // The emptied base is not reused, so size 0 rebuilds 1,000 rows and shuffles the 500
        // partners of the lower half.
        TicketBase(f.db).rebuild(0, f.services.random);
        QSqlQuery q = f.db.exec(QStringLiteral("SELECT Numero1, Num999 FROM RifaBase WHERE rowid <= 500 ORDER BY rowid"));
        int wrong = 0;
        while (q.next())
            wrong += q.value(1).toInt() != 500 + (q.value(0).toInt() + 1) % 500;
        QCOMPARE(wrong, 0);

        f.services.random.script = QList<int>(49, -1); // j = i every time: nothing moves
        // With nothing moved, the list keeps its starting order, whose first partner is 50 for 50
        // partners. The second call checks only the length.
        QCOMPARE(TicketBase::shuffledPartners(50, f.services.random).first(), 50);
        QCOMPARE(TicketBase::shuffledPartners(3, f.services.random).size(), 3);
    }

    void failureKeepsTheOldBase_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("boxStart");
        // Each trigger aborts at a different stage: emptying the table, appending the number 700
        // of a 1,000-row rebuild, or writing the Num999 partner of row 300 in a 100,000-row base.
        QTest::newRow("emptying refused") << 1000 << "BEFORE DELETE ON main.RifaBase"
                                          << "Falha na Abertura Exclusiva da Tabela (Tab_rifabase). Favor, se persistir o "
                                             "erro, feche o Programa e Reinicie a máquiina!\n\nO banco de dados ";
        QTest::newRow("append fails half-way") << 1000 << "BEFORE INSERT ON main.RifaBase WHEN NEW.Numero1 = 700"
                                               << "O banco de dados ";
        QTest::newRow("partner fails half-way") << 100000 << "BEFORE UPDATE ON main.RifaBase WHEN NEW.Num999 IS NOT NULL AND OLD.rowid = 300"
                                                << "O banco de dados ";
    }

    void failureKeepsTheOldBase()
    {
        QFETCH(int, before);
        QFETCH(QString, trigger);
        QFETCH(QString, boxStart);
        Fixture f;
        f.db.exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > ?"), {before});
        QHash<QString, QPair<double, int>> was;
        for (const QString& c : Columns)
            was.insert(c, fingerprint(f.db, c));
        // A TEMP trigger can sit on main.RifaBase without being stored in the event's file.
        // RAISE(ABORT, 'falha') fails the statement with the text 'falha', which the notice must
        // then quote as its technical detail.
        f.db.exec(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'falha'); END").arg(trigger));
        const RebuildResult r = TicketBase(f.db).rebuild(0, f.services.random);
        f.db.exec(QStringLiteral("DROP TRIGGER temp.refuse"));
        QVERIFY(!r.changed);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.first().icon, MsgIcon::Error);
        QVERIFY2(r.notices.first().text.startsWith(boxStart), qPrintable(r.notices.first().text));
        QVERIFY2(r.notices.first().text.contains(QStringLiteral("(Detalhe técnico: falha")), qPrintable(r.notices.first().text));
        // Every column still equals its fingerprint, so the failed rebuild left no partial delete,
        // appended rows or partners behind.
        for (const QString& c : Columns)
            QCOMPARE(fingerprint(f.db, c), was.value(c));
    }

    void holdsWhatWasRebuilt()
    {
        Fixture f;
        TicketBase base(f.db);
        // The shipped base is full. With partners, block 2 holds 0..49,999, the half whose numbers
        // have partners.
        QVERIFY(base.holds(2, true, 0, 49999));
        QVERIFY(!base.holds(2, true, 49999, 50000)); // the upper half has no partners
        // Without partners, the whole range 0..99,999 counts.
        QVERIFY(base.holds(2, false, 0, 99999));
        f.db.exec(QStringLiteral("DELETE FROM RifaBase"));
        // The emptied base is rebuilt at size 0, giving 1,000 rows with partners in Num999 only.
        base.rebuild(0, f.services.random);
        QVERIFY(base.holds(0, true, 0, 499));
        // The range 995..1005 runs past the last number, 999.
        QVERIFY(!base.holds(1, false, 995, 1005));
        QVERIFY(!base.holds(1, true, 0, 3)); // the 9,999 block's partners are gone
    }

    void checkOfTheOlderList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("gaps");   // numbers left out of 8,972..9,999
        QTest::addColumn<QStringList>("texts");
        // Every case that cannot reach 8,972..9,999 gives this same single text. A complete list
        // instead gives each gap and then encerrou!.
        const QString missing = QStringLiteral("Não há o que conferir: a lista antiga de números (Rifa_edy) não existe "
                                               "neste evento ou não chega aos números de 8972 a 9999.");
        QTest::newRow("no table") << -1 << QList<int>() << QStringList{missing};
        QTest::newRow("empty") << 0 << QList<int>() << QStringList{missing};
        // 4,998 rows stop at 9,998, one short of the end of the range.
        QTest::newRow("short") << 4998 << QList<int>() << QStringList{missing};
        QTest::newRow("complete") << 4999 << QList<int>() << QStringList{"encerrou!"};
        // Gaps come one notice each, in this order, before the closing notice.
        QTest::newRow("two gaps") << 4999 << QList<int>{8972, 9500}
                                  << QStringList{"Número que falta... 8972", "Número que falta... 9500", "encerrou!"};
    }

    void checkOfTheOlderList()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, gaps);
        QFETCH(QStringList, texts);
        Fixture f;
        if (rows < 0) {
            // A missing table must be reported just like an empty or short one.
            f.db.exec(QStringLiteral("DROP TABLE Rifa_edy"));
        } else {
            // Row r holds r + 5000, so rows 3,972 on hold 8,972 on.
            f.db.exec(QStringLiteral("INSERT INTO Rifa_edy (Num9999) WITH RECURSIVE s(r) AS (SELECT 1 UNION ALL "
                                     "SELECT r + 1 FROM s WHERE r < ?) SELECT r + 5000 FROM s"), {rows});
            // A gap is made by overwriting its value with 0, so the row count, and with it the
            // reach of the table, stays the same.
            for (int g : gaps)
                f.db.exec(QStringLiteral("UPDATE Rifa_edy SET Num9999 = 0 WHERE Num9999 = ?"), {g});
        }
        QCOMPARE(orb::test::texts(TicketBase(f.db).checkMissing()), texts);
    }
};

QTEST_MAIN(TestTicketBase)
#include "tst_ticketbase.moc"
