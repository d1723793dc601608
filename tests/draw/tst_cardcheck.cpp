// The single-card check: a card's grid against the board, its colours and what is missing,
// a card or chance that is not there, and the chance preset from a ranking row.

#include "draw/cardcheck.h"
#include "drawfixture.h"

#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

class TestCardCheck : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("chance");
        QTest::addColumn<int>("uncalled");     // how many of the grid's numbers stay off the board
        QTest::addColumn<bool>("lastYellow");  // the grid's first number is the last called
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("label5");
        QTest::addColumn<QString>("notice");
        QTest::newRow("all called") << 3 << 1 << 0 << false << "" << "" << "Cartela Ganhadora" << "";
        QTest::newRow("all called, last one yellow") << 3 << 1 << 0 << true << "" << "" << "Cartela Ganhadora" << "";
        QTest::newRow("one missing") << 3 << 2 << 1 << true << "FALTA" << "1" << "PEDRA PARA BATER" << "";
        QTest::newRow("seven missing") << 4 << 3 << 7 << false << "FALTAM" << "7" << "PEDRAS PARA BATER" << "";
        QTest::newRow("no such card") << 99 << 1 << 0 << false << "" << "" << "" << "Cartela não existente!";
        QTest::newRow("no chance 3") << 12 << 3 << 0 << false << "" << "" << "" << "Esta cartela não tem a CHANCE 3!";
    }
    void check()
    {
        QFETCH(int, card);
        QFETCH(int, chance);
        QFETCH(int, uncalled);
        QFETCH(bool, lastYellow);
        QFETCH(QString, label4);
        QFETCH(QString, count);
        QFETCH(QString, label5);
        QFETCH(QString, notice);
        // Cards 1..10 have three chances, 1..20 two.
        DrawFixture f(20, 60, 40, 20, 10);
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        std::array<BoardColour, 76> board{};
        const int grid = std::min(card, 60);
        for (int s = uncalled + 1; s <= m.n; ++s)
            board[size_t(bankNumber(m, grid, chance, s))] = BoardColour::Lime;
        if (lastYellow)
            board[size_t(bankNumber(m, grid, chance, m.n))] = BoardColour::Yellow;
        const CardCheck c = checkCard(*f.db, QStringLiteral("cartelas.DB"), 20, card, chance, board);
        QCOMPARE(c.cardText, cards::cardBarcode(card));
        QCOMPARE(c.n, 20);
        QCOMPARE(c.notice ? c.notice->text : QString(), notice);
        QCOMPARE(c.missingCaption, label4);
        QCOMPARE(c.missingCount, count);
        QCOMPARE(c.missingText, label5);
        QCOMPARE(c.countVisible, !count.isEmpty());
        if (notice.isEmpty()) {
            // Labels run down the columns in slot order; the called ones are blue.
            for (int s = 1; s <= m.n; ++s) {
                QCOMPARE(c.numbers[size_t(s - 1)], bankNumber(m, card, chance, s));
                QCOMPARE(c.colours[size_t(s - 1)], s <= uncalled ? CheckColour::Silver : CheckColour::Blue);
            }
        } else {
            QCOMPARE(c.numbers[0], 0);
            QCOMPARE(c.colours[0], CheckColour::Silver);
        }
    }

    // The preset follows the list's score; on a tie the last chance wins.
    void preset_data()
    {
        QTest::addColumn<QList<int>>("called");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("item");
        // Card 1's grids: chance 1 column B is 2..5, chance 2 is 5..8, chance 3 is 8..11.
        QTest::newRow("chance 1 leads") << QList<int>{2, 3, 4} << 3 << 0;
        QTest::newRow("chance 2 leads") << QList<int>{6, 7, 8} << 3 << 1;
        QTest::newRow("chance 3 with 2 tied") << QList<int>{8} << 1 << 2;
        QTest::newRow("no chance at that score") << QList<int>{2} << 5 << 0;
    }
    void preset()
    {
        QFETCH(QList<int>, called);
        QFETCH(int, score);
        QFETCH(int, item);
        DrawFixture f(20, 60, 40, 20, 10);
        Verification c(*f.bingo, *f.db, &f.round);
        c.readCardCounts();
        c.prepareShow(false);
        c.chooseChance(3);
        c.chooseCondition(2);
        QVERIFY(c.startOrZero([](const Notice&) { return int(Yes); }).done);
        for (int n : called)
            QVERIFY(c.callNumber(QString::number(n)).done);
        QCOMPARE(presetChance(c.engine(), c.engine().indexOf(1), score), item);
    }
};

QTEST_MAIN(TestCardCheck)
#include "tst_cardcheck.moc"
