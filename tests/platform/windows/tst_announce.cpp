// A result told to a screen reader through the control that did the work: heard each time,
// the same words twice in a row included, and nobody's focus moves for it.
#include "heardevents.h"
#include "platform/widgets/spoken.h"

#include <QPushButton>
#include <QtTest>

using namespace orb;

class TestAnnounce : public QObject {
    Q_OBJECT
private slots:
    void eachResultIsHeardOnTheControl_data()
    {
        QTest::addColumn<QStringList>("said");
        QTest::newRow("one result") << QStringList{"Pedra sorteada: 09"};
        QTest::newRow("two results") << QStringList{"Pedra sorteada: 09", "Pedra sorteada: 41"};
        QTest::newRow("the same words twice") << QStringList{"Cartelas: 300", "Cartelas: 300"};
    }
    void eachResultIsHeardOnTheControl()
    {
        QFETCH(QStringList, said);
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Sortear"), &window);
        window.show();
        button->setFocus();
        test::HeardEvents heard;
        for (const QString& words : said)
            widgets::announce(button, words);
        QCOMPARE(heard.descriptionsOf(button), said);
        QCOMPARE(button->accessibleDescription(), said.last());
        QVERIFY(heard.focusClaimedBesides(button).isEmpty());
    }
};

QTEST_MAIN(TestAnnounce)
#include "tst_announce.moc"
