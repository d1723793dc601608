// A result told to a screen reader for the control that did the work: a notification shows
// for each, the same words twice in a row included; nobody's focus moves for it, the control
// keeps what it says of itself, and nothing is told while another window is over the
// control's.
#include "heardevents.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/spoken.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace orb;

class TestAnnounce : public QObject {
    Q_OBJECT
private slots:
    // A box with details says its short text; the rest waits behind its own button, hidden
    // until the operator asks for it.
    void boxDetailsOnlyOnRequest()
    {
        widgets::MessageBoxDialogs dialogs;
        QString text, details;
        bool detailsShown = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            details = box->detailedText();
            auto* edit = box->findChild<QTextEdit*>();
            detailsShown = !edit || edit->isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        const int pressed = dialogs.askWithDetails(QStringLiteral("Orbalume 5"), QStringLiteral("Curto."), QStringLiteral("O resto."),
                                                   platform::MsgIcon::Warning, platform::Ok, platform::Ok);
        QCOMPARE(pressed, int(platform::Ok));
        QCOMPARE(text, QStringLiteral("Curto."));
        QCOMPARE(details, QStringLiteral("O resto."));
        QVERIFY(!detailsShown);
    }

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
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.announcedFor) {
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(h.object);
                QVERIFY(i);
                QCOMPARE(i->role(), QAccessible::Notification);
            }
        // What the button says when focused later is its own, never an old result.
        QCOMPARE(button->accessibleDescription(), QString());
        QCOMPARE(button->accessibleName(), QString());
        QCOMPARE(window.focusWidget(), button);
        QVERIFY(heard.focusClaimedBesides(button).isEmpty());
    }

    void toldWhenTheWindowIsActiveAgain()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Sortear"), &window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        test::HeardEvents heard;
        widgets::announce(button, QStringLiteral("Pedra sorteada: 09"));
        QCoreApplication::processEvents();
        QCOMPARE(heard.descriptionsOf(button), QStringList());
        box.hide();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(heard.descriptionsOf(button), QStringList{"Pedra sorteada: 09"});
    }
};

QTEST_MAIN(TestAnnounce)
#include "tst_announce.moc"
