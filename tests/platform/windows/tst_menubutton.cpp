// A menu opened ready from the keyboard: told by its title when it has one, and not closed by
// the Alt of the Alt+letter that opened it when that Alt arrives late.
#include "heardevents.h"
#include "platform/widgets/menubutton.h"

#include <QMenu>
#include <QtTest>

using namespace orb;

class TestMenuButton : public QObject {
    Q_OBJECT
private slots:
    void toldByItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a title") << "&Ajuda" << QStringList{"Menu Ajuda"};
        QTest::newRow("no title") << "" << QStringList{};
        QTest::newRow("a title of signs only") << "▾" << QStringList{};
    }
    void toldByItsTitle()
    {
        QFETCH(QString, title);
        QWidget window;
        window.show();
        QMenu menu(title, &window);
        menu.addAction(QStringLiteral("Manual de Ajuda"));
        test::HeardEvents heard;
        widgets::popupReady(&menu, window.mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu.isVisible());
        QCOMPARE(menu.activeAction(), menu.actions().first());
        QTest::qWait(200);
        QTEST(heard.descriptionsOf(&window), "told");
    }

    // An Alt just after the menu opens is the one that opened it; an Alt later is the operator
    // leaving the menu.
    void lateAltKeepsTheMenuOpen()
    {
        QWidget window;
        window.show();
        QMenu menu(QStringLiteral("&Ajuda"), &window);
        menu.addAction(QStringLiteral("Manual de Ajuda"));
        widgets::popupReady(&menu, window.mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu.isVisible());
        QTest::keyPress(&menu, Qt::Key_Alt);
        QTest::keyRelease(&menu, Qt::Key_Alt);
        QCoreApplication::processEvents();
        QVERIFY(menu.isVisible());
        QTest::qWait(600);
        QTest::keyPress(&menu, Qt::Key_Alt);
        QTest::keyRelease(&menu, Qt::Key_Alt);
        QTRY_VERIFY(!menu.isVisible());
    }
};

QTEST_MAIN(TestMenuButton)
#include "tst_menubutton.moc"
