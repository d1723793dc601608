// The result page's bytes against pages built by hand from its line list: rows of five
// numbers, tied leaders in their order, "Não" for an unpaid card, buyer texts escaped, Latin-1
// with CR LF.

#include "draw/resultpage.h"

#include <QFile>
#include <QtTest>

using namespace orb::draw;

Q_DECLARE_METATYPE(QList<PageRow>)

class TestResultPage : public QObject {
    Q_OBJECT

private slots:
    void matchesGolden_data()
    {
        QTest::addColumn<int>("balls");
        QTest::addColumn<QList<PageRow>>("leaders");
        QTest::addColumn<QList<int>>("called");
        QTest::addColumn<QString>("golden");
        // Twelve numbers in calling order: three rows of 5, 5 and 2, ascending.
        QTest::newRow("twelve numbers, one paid winner")
            << 12 << QList<PageRow>{{4711, QStringLiteral("Maria da Silva"), QStringLiteral("Sim")}}
            << QList<int>{75, 3, 41, 12, 7, 60, 22, 1, 38, 55, 19, 64} << QStringLiteral("twelve.htm");
        // Tied leaders keep the list's order; markup in a buyer is escaped, a character
        // outside Latin-1 becomes a numeric reference, and anything but "Sim" reads "Não".
        QTest::newRow("tie, unpaid, escaped buyers")
            << 9
            << QList<PageRow>{{15, QStringLiteral("Zé & <Cia>"), QString()},
                              {230, QStringLiteral("Ana \"Bia\" Ωmega"), QStringLiteral("Sim")},
                              {999999, QString(), QStringLiteral("Não")}}
            << QList<int>{9, 18, 27, 36, 45, 54, 63, 72, 5} << QStringLiteral("tie.htm");
    }

    void matchesGolden()
    {
        QFETCH(int, balls);
        QFETCH(QList<PageRow>, leaders);
        QFETCH(QList<int>, called);
        QFETCH(QString, golden);
        QFile f(QFINDTESTDATA(QStringLiteral("golden/") + golden));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(golden));
        const QByteArray expected = f.readAll();
        const QByteArray page = resultPage(balls, leaders, called);
        // Line by line first, so a failure names the line.
        const QList<QByteArray> want = expected.split('\n');
        const QList<QByteArray> got = page.split('\n');
        for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
            QCOMPARE(got.at(i), want.at(i));
        QCOMPARE(page, expected);
        QCOMPARE(page.count("\r\n"), page.count('\n'));
    }
};

QTEST_GUILESS_MAIN(TestResultPage)
#include "tst_resultpage.moc"
