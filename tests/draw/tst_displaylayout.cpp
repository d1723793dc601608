// Where the public display puts its board and its sponsor panels on screens of every shape.

#include "draw/displaylayout.h"

#include <QtTest>

using namespace orb::draw;

class TestDisplayLayout : public QObject {
    Q_OBJECT

private slots:
    void screens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("sponsors");
        const QSize screens[] = {{800, 600},   {1024, 768},  {1280, 1024}, {1366, 768}, {1440, 900},
                                 {1920, 1080}, {2560, 1080}, {3840, 2160}, {1080, 1920}, {640, 400},
                                 {400, 300}};
        for (const QSize& sc : screens)
            for (const bool sponsors : {false, true})
                QTest::addRow("%dx%d%s", sc.width(), sc.height(), sponsors ? " sponsors" : "") << sc << sponsors;
    }

    // The board keeps its shape, fills the screen along one side without sponsors, and gives
    // up only the width the panels need with them; the panels stay in the margins.
    void screens()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, sponsors);
        const QRect area(QPoint(0, 0), screen);
        const DisplayLayout l = displayLayout(screen, sponsors);
        QVERIFY(area.contains(l.board));
        QVERIFY(qAbs(l.board.width() * 640.0 / l.board.height() - 1000.0) <= 2.0);
        // Centred, halves toward zero.
        QCOMPARE(l.board.x(), (screen.width() - l.board.width()) / 2);
        QCOMPARE(l.board.y(), (screen.height() - l.board.height()) / 2);
        QVERIFY(QRect(QPoint(0, 0), l.board.size()).contains(l.enlarged(true)));
        QVERIFY(QRect(QPoint(0, 0), l.board.size()).contains(l.help));
        // No font drops below a pixel, even where a pixel of design shrinks to less (400x300).
        QVERIFY(l.boardFont(1) >= 1);
        QVERIFY(!sponsors || l.sponsorFont(1) >= 1);
        const DisplayLayout alone = displayLayout(screen, false);
        if (!sponsors) {
            QVERIFY(l.board.width() >= screen.width() - 1 || l.board.height() >= screen.height() - 1);
            QVERIFY(l.sponsorLeft.isEmpty() && l.sponsorRight.isEmpty());
            return;
        }
        QVERIFY(l.scale <= alone.scale);
        for (const QRect& p : {l.sponsorLeft, l.sponsorRight}) {
            QVERIFY(!p.isEmpty());
            QVERIFY(area.contains(p));
            QVERIFY(!p.intersects(l.board));
            QVERIFY(qAbs(p.width() * 444.0 / p.height() - 310.0) <= 2.0);
            QVERIFY(p.width() >= SponsorMinShare * l.scale * 310 - 1);
        }
        QVERIFY(l.sponsorLeft.right() < l.board.left() && l.sponsorRight.left() > l.board.right());
        QCOMPARE(l.sponsorLeft.size(), l.sponsorRight.size());
        QCOMPARE(l.sponsorLeft.y(), l.sponsorRight.y());
        // The board shrinks only as far as the panels' smallest share asks.
        if (l.scale < alone.scale)
            QVERIFY(l.sponsorScale < SponsorMinShare * l.scale + 0.01);
    }

    // A design rectangle lands on the pixels its rounded edges give, and neighbours meet
    // without a gap or an overlap at any scale. At 0.7356 the 40-high rectangle runs from 129
    // to 159, 30 pixels, where rounding its height on its own would give 29.
    void scaledEdges_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("placed");
        QTest::addRow("0.5") << 0.5 << QRect(365, 88, 63, 20);
        QTest::addRow("0.7356") << 0.7356 << QRect(537, 129, 92, 30);
        QTest::addRow("1") << 1.0 << QRect(730, 176, 125, 40);
        QTest::addRow("1.379") << 1.379 << QRect(1007, 243, 172, 55);
        QTest::addRow("2.7586") << 2.7586 << QRect(2014, 486, 345, 110);
        QTest::addRow("3.375") << 3.375 << QRect(2464, 594, 422, 135);
    }
    void scaledEdges()
    {
        QFETCH(double, scale);
        QFETCH(QRect, placed);
        const QRect a = DisplayLayout::scaled({730, 176, 125, 40}, scale);
        const QRect b = DisplayLayout::scaled({855, 176, 10, 40}, scale);
        QCOMPARE(a, placed);
        QCOMPARE(a.x() + a.width(), b.x());
        QCOMPARE(DisplayLayout::scaled({0, 0, 1000, 640}, 1.0), QRect(0, 0, 1000, 640));
    }

    void centred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fits") << QSize(770, 430) << QRect(0, 0, 1024, 740) << QRect(127, 155, 770, 430);
        QTest::newRow("second screen") << QSize(420, 150) << QRect(1920, 0, 1280, 1024) << QRect(2350, 437, 420, 150);
        QTest::newRow("too large") << QSize(770, 430) << QRect(0, 20, 640, 400) << QRect(0, 20, 640, 400);
    }
    void centred()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(centredWithin(size, available), expected);
    }
};

QTEST_MAIN(TestDisplayLayout)
#include "tst_displaylayout.moc"
