// A result told to a screen reader for the control that did the work: a notification shows
// for each, the same words twice in a row included; nobody's focus moves for it, the control
// keeps what it says of itself, and nothing is told while another window is over the
// control's or while the control's window is hidden. A notification stays readable after it
// hides.
#include "heardevents.h"
#include "platform/widgets/realservices.h"
#include "platform/services/technicaldetail.h"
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

    // The real box, not the test double: our words in its text, and the engine's (English, the
    // statement it refused) only behind its details, after the box's own.
    void realBoxKeepsTheEngineBehindTheDetails_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detailed");
        const QString lead = QStringLiteral("O banco de dados /x/bingo.db está em uso por outro programa.");
        const QString engine = QStringLiteral("database is locked [INSERT INTO t (a) VALUES (')')]");
        const QString after = QStringLiteral("\n\nFeche o outro programa (o leitor) e tente de novo.");
        QTest::newRow("the engine's words") << platform::withTechnicalDetail(lead, engine) << QString() << lead << engine;
        QTest::newRow("with the box's own details") << platform::withTechnicalDetail(lead, engine) << QStringLiteral("Cartela 7")
                                                    << lead << QStringLiteral("Cartela 7\n\n") + engine;
        QTest::newRow("the engine quoting a parenthesis, our words after")
            << platform::withTechnicalDetail(lead, QStringLiteral("near \")\": syntax error")) + after << QString() << lead + after
            << QStringLiteral("near \")\": syntax error");
        QTest::newRow("nothing technical") << lead << QString() << lead << QString();
    }
    void realBoxKeepsTheEngineBehindTheDetails()
    {
        QFETCH(QString, message);
        QFETCH(QString, details);
        QFETCH(QString, text);
        QFETCH(QString, detailed);
        widgets::MessageBoxDialogs dialogs;
        QString shownText, shownDetails;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownDetails = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        if (details.isEmpty())
            dialogs.ask(QStringLiteral("Orbalume 5"), message, platform::MsgIcon::Error, platform::Ok, platform::Ok);
        else
            dialogs.askWithDetails(QStringLiteral("Orbalume 5"), message, details, platform::MsgIcon::Error, platform::Ok, platform::Ok);
        QCOMPARE(shownText, text);
        QCOMPARE(shownDetails, detailed);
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

    // A notification hides a moment after it shows and stays readable for a screen reader
    // behind on its events: its words are still there once it has gone from the screen.
    void readableAfterItHides()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Sortear"), &window);
        window.show();
        test::HeardEvents heard;
        widgets::announce(button, QStringLiteral("Pedra sorteada: 09"));
        QTRY_COMPARE(heard.descriptionsOf(button), QStringList{"Pedra sorteada: 09"});
        QPointer<QObject> shown;
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.announcedFor)
                shown = h.object;
        QVERIFY(shown && shown->isWidgetType());
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !static_cast<QWidget*>(shown.data())->isVisible(), 5000);
        QTest::qWait(300);
        QVERIFY2(shown, "the notification is gone as it hides");
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name), QStringLiteral("Pedra sorteada: 09"));
    }

    // While the control's window is hidden nothing is told; it is told once the window shows.
    void toldWhenTheWindowShows()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Sortear"), &window);
        test::HeardEvents heard;
        widgets::announce(button, QStringLiteral("Cartelas: 300"));
        QTest::qWait(400);
        QCOMPARE(heard.descriptionsOf(button), QStringList());
        window.show();
        QTRY_COMPARE(heard.descriptionsOf(button), QStringList{"Cartelas: 300"});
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
