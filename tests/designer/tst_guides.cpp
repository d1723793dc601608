// The rulers' ticks and the guide lines' state as the covers and the guides see the mouse,
// in the screen frame of a maximised designer (window y + 26), and by keyboard.

#include "designer/guides.h"

#include <QtTest>

using namespace orb::designer;

namespace {

// "Pd 15 300; Pm 900 300": P page cover, V vertical guide, R ruler cover, H horizontal guide;
// d press, m move, u release. Keyboard: "Kv"/"Kh" pull, "Nv 5"/"Nh -3" nudge, "Xv"/"Xh" remove.
void run(Guides& g, const QString& script)
{
    // Steps are split on semicolons and empty pieces are skipped. That is why the trailing "; " on
    // the script constants lets them be joined with further steps.
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = step.trimmed().split(QLatin1Char(' '));
        const QString op = f.at(0);
        // Mouse steps carry x and y. Keyboard steps have at most one number, so for them the point
        // stays null and any number is read from f.at(1).
        const QPoint at = f.size() > 2 ? QPoint(f.at(1).toInt(), f.at(2).toInt()) : QPoint();
        using H = void (Guides::*)(QPoint);
        // A table of member-function pointers keyed by step code, built once on the first call and
        // then shared by every script.
        static const QHash<QString, H> mouse = {
            {"Pd", &Guides::pagePress},       {"Pm", &Guides::pageMove},       {"Pu", &Guides::pageRelease},
            {"Vd", &Guides::verticalPress},   {"Vm", &Guides::verticalMove},   {"Vu", &Guides::verticalRelease},
            {"Rd", &Guides::rulerPress},      {"Rm", &Guides::rulerMove},      {"Ru", &Guides::rulerRelease},
            {"Hd", &Guides::horizontalPress}, {"Hm", &Guides::horizontalMove}, {"Hu", &Guides::horizontalRelease},
        };
        if (mouse.contains(op))
            (g.*mouse.value(op))(at);
        else if (op == QLatin1String("Kv"))
            g.pullVertical();
        else if (op == QLatin1String("Kh"))
            g.pullHorizontal();
        else if (op == QLatin1String("Nv"))
            g.nudgeVertical(f.at(1).toInt());
        else if (op == QLatin1String("Nh"))
            g.nudgeHorizontal(f.at(1).toInt());
        else if (op == QLatin1String("Xv"))
            g.removeVertical();
        else if (op == QLatin1String("Xh"))
            g.removeHorizontal();
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

// A vertical guide left on the page at 400, and a horizontal one dropped from the ruler at 300.
const QString VerticalOnPage = QStringLiteral("Pd 15 300; Pm 400 300; Pu 400 300; ");
// The ruler cover is pressed at y 90, and the guide is dragged and dropped at screen y 300. With
// the 26-pixel frame offset, the guide's top ends at 274.
const QString HorizontalDropped = QStringLiteral("Rd 100 90; Rm 100 300; Ru 100 300; ");

} // namespace

// Rulers are checked as plain tick and label lists. Guides are checked by replaying scripts
// against a Guides value and reading its public state fields.
class TestGuides : public QObject {
    Q_OBJECT
private slots:
    void rulers_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        // The top ruler has 59 ticks and the left ruler 58. In every row shown, an even index is a
        // short tick and an odd index a long one, and the positions differ between the two rulers.
        QTest::newRow("top: first short") << true << 0 << 19 << ShortTick;
        QTest::newRow("top: first long") << true << 1 << 38 << LongTick;
        QTest::newRow("top: last long") << true << 57 << 1102 << LongTick;
        QTest::newRow("top: last short") << true << 58 << 1121 << ShortTick;
        QTest::newRow("left: first short") << false << 0 << 18 << ShortTick;
        QTest::newRow("left: 1 cm") << false << 1 << 36 << LongTick;
        QTest::newRow("left: 4 cm") << false << 7 << 150 << LongTick;
        QTest::newRow("left: 29 cm") << false << 57 << 1098 << LongTick;
    }
    void rulers()
    {
        QFETCH(bool, top);
        QFETCH(int, index);
        QFETCH(int, at);
        QFETCH(int, length);
        const QList<RulerTick> ticks = top ? topRulerTicks() : leftRulerTicks();
        QCOMPARE(ticks.size(), top ? 59 : 58);
        QCOMPARE(ticks.at(index), (RulerTick{at, length}));
    }

    void rulerLabels()
    {
        const QList<RulerLabel> top = topRulerLabels();
        QCOMPARE(top.size(), 30);
        QCOMPARE(top.first(), (RulerLabel{0, QStringLiteral("0")}));
        // The last top label, "29", sits at 1102, the same place as long tick 57. On the left
        // ruler, labels run from "1" at 36 to "29" at 1098, matching long ticks 1 and 57.
        QCOMPARE(top.last(), (RulerLabel{1102, QStringLiteral("29")}));
        const QList<RulerLabel> left = leftRulerLabels();
        QCOMPARE(left.size(), 29);
        QCOMPARE(left.first(), (RulerLabel{36, QStringLiteral("1")}));
        QCOMPARE(left.last(), (RulerLabel{1098, QStringLiteral("29")}));
    }

    void guides_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("vShown");
        QTest::addColumn<int>("vLeft");
        QTest::addColumn<bool>("vFollows");
        QTest::addColumn<bool>("hShown");
        QTest::addColumn<int>("hTop");
        QTest::addColumn<bool>("hFollows");
        // Vertical guide.
        QTest::newRow("pressed on the left ruler: shown, follows") << QStringLiteral("Pd 15 300; Pm 18 310") << true << 18 << true << false << 65 << false;
        QTest::newRow("released still over the ruler: hidden") << QStringLiteral("Pd 15 300; Pm 18 310; Pu 18 310") << false << 18 << false << false << 65 << false;
        // The cap depends on which control drags the guide: 777 when carried from the page cover,
        // 1125 when the guide is dragged by itself.
        QTest::newRow("carried from the page cover: stops at 777") << QStringLiteral("Pd 15 300; Pm 900 300; Pu 900 300") << true << 777 << false << false << 65 << false;
        QTest::newRow("a press on the page moves the hidden guide") << QStringLiteral("Pd 300 400; Pm 350 400") << false << 350 << true << false << 65 << false;
        QTest::newRow("dragged by itself: stops at 1125") << VerticalOnPage + QStringLiteral("Vd 400 300; Vm 1200 300") << true << 1125 << true << false << 65 << false;
        // Reaching x 10 hides the guide and stops it following, so the later move to 300 leaves it
        // at 10. At x 11 it stays shown.
        QTest::newRow("dragged back to x 10: hidden, no longer follows") << VerticalOnPage + QStringLiteral("Vd 400 300; Vm 10 300; Vm 300 300") << false << 10 << false << false << 65 << false;
        QTest::newRow("dragged to x 11: still there") << VerticalOnPage + QStringLiteral("Vd 400 300; Vm 11 300; Vu 11 300") << true << 11 << false << false << 65 << false;
        // Horizontal guide.
        QTest::newRow("pulled from the top ruler: top y - 26") << QStringLiteral("Rd 100 90; Rm 100 300") << false << 10 << false << true << 274 << true;
        QTest::newRow("pulled far down: top 1125") << QStringLiteral("Rd 100 90; Rm 100 1200") << false << 10 << false << true << 1125 << true;
        // Moved to y 79, the top is 79 − 26 = 53 and the guide hides. Dragged by itself to y 70,
        // it also hides, but its top is held at 79 rather than 44.
        QTest::newRow("pushed back to row 79: hidden") << QStringLiteral("Rd 100 90; Rm 100 300; Rm 100 79") << false << 10 << false << false << 53 << false;
        // A press and release without a move removes a dropped horizontal guide.
        QTest::newRow("dropped, pressed, released unmoved: hidden") << HorizontalDropped + QStringLiteral("Hd 100 300; Hu 100 300") << false << 10 << false << false << 274 << false;
        QTest::newRow("dropped, pressed, moved: stays") << HorizontalDropped + QStringLiteral("Hd 100 300; Hm 100 400; Hu 100 400") << false << 10 << false << true << 374 << false;
        QTest::newRow("moved by itself up to row 70: hidden at 79") << HorizontalDropped + QStringLiteral("Hd 100 300; Hm 100 400; Hm 100 70") << false << 10 << false << false << 79 << false;
        // Keyboard.
        QTest::newRow("keyboard: pulled a centimetre in, moved, shift-moved") << QStringLiteral("Kv; Nv 1; Kh; Nh -10") << true << 39 << false << true << 105 << false;
        QTest::newRow("keyboard: held off the rulers") << QStringLiteral("Kv; Nv -100; Kh; Nh -500") << true << 21 << false << true << 54 << false;
        // Removing hides both guides but keeps their last positions, 400 and 374.
        QTest::newRow("keyboard: removed") << VerticalOnPage + HorizontalDropped + QStringLiteral("Hd 100 300; Hm 100 400; Hu 100 400; Xv; Xh") << false << 400 << false << false << 374 << false;
    }
    void guides()
    {
        QFETCH(QString, script);
        Guides g;
        run(g, script);
        // QTEST compares each field with the named column of the current data row.
        QTEST(g.verticalVisible, "vShown");
        QTEST(g.verticalLeft, "vLeft");
        QTEST(g.movingVertical, "vFollows");
        QTEST(g.horizontalVisible, "hShown");
        QTEST(g.horizontalTop, "hTop");
        QTEST(g.movingHorizontal, "hFollows");
    }

    // A show clears the flags; the guides keep their places.
    void clearFlags()
    {
        Guides g;
        // A press on a guide already left on the page sets both its following and pinned flags.
        run(g, VerticalOnPage + QStringLiteral("Vd 400 300"));
        QVERIFY(g.movingVertical && g.verticalPinned);
        g.clearFlags();
        QVERIFY(!g.movingVertical && !g.verticalPinned && !g.movingHorizontal && !g.horizontalPinned);
        // Clearing the flags does not move the guide: it is still at 400.
        QCOMPARE(g.verticalLeft, 400);
    }
};

QTEST_GUILESS_MAIN(TestGuides)
#include "tst_guides.moc"
