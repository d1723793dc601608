// The events window: creation through its two presses, deletion through its question,
// and the chooser that only a connection leaves.

#include "app/manager/events.h"
#include "app/manager/windows/eventswindow.h"
#include "app/manager/windows/eventwindows.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "../eventtestutil.h"
#include "platform/storage/dataset.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

using App = test::ManagerApp;

// Uses the button's own click, so whatever the window connected to it with a default connection
// has run by the time press returns and the caller checks the result.
void press(EventsWindow& w, const char* button)
{
    test::find<QPushButton>(&w, button)->click();
}

// The grid's row `row` becomes the current event, as a click on it makes it.
void chooseRow(EventsWindow& w, int row)
{
    // Setting the view's current index goes through its selection model, so the window reacts to
    // the new current row just as it would to a mouse click on column 0 of that row.
    auto* list = test::find<QTableView>(&w, "eventList");
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Creates an event through the window's two presses.
void createThroughWindow(EventsWindow& w, const QString& name)
{
    // The first press only puts the button into its save mode, which the caption check confirms;
    // the second press, made after the name is typed, is the one that creates the event.
    press(w, "newButton");
    QCOMPARE(test::find<QPushButton>(&w, "newButton")->text(), QStringLiteral("Gravar Evento"));
    QTest::keyClicks(test::find<QLineEdit>(&w, "eventName"), name);
    press(w, "newButton");
}

} // namespace

class TestEventsWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEventWindows(); }

    void creationThroughTheWindow()
    {
        App app;
        EventsWindow w(app.session);
        w.show();
        createThroughWindow(w, "Festa Junina");

        // The program folder starts with one listed event, so creation picks BINGO_02 for the new
        // folder; that is also why the list holds two rows afterwards.
        const QString folder = app.folder.file("BINGO_02");
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("bingo.db")));
        // The list names the new folder; the connection stays with the event that was connected.
        QCOMPARE(tableRows(*app.session.programDatabase, "Event_ger").size(), 2);
        QCOMPARE(app.session.programDatabase->scalar("SELECT CAMINHO_BD FROM Event_ger WHERE EVENTO_GER='Festa Junina'").toString(),
                 QStringLiteral("BINGO_02"));
        QCOMPARE(app.session.programDatabase->scalar("SELECT DATA_CR FROM Event_ger WHERE EVENTO_GER='Festa Junina'").toString(),
                 QStringLiteral("2026-01-15"));
        // The session's event folder stays empty, which shows that creating an event does not
        // connect to it.
        QCOMPARE(app.session.eventFolderName, QString());

        const QStringList texts = app.services.dialogs.texts();
        // Exactly four messages appear, in order: the wait notice before the work, two completion
        // notices, and the closing advice. After that the button has its creation caption again
        // and the progress bar is hidden.
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0), QStringLiteral("Aguarde todo o processo de Criação e Preparação..."));
        QVERIFY(texts.at(1).startsWith("Processo Concluído com Sucesso. Para usar Esse evento"));
        QVERIFY(texts.at(2).startsWith("Processo Concluído com Sucesso. \n\n- Caso queira"));
        QCOMPARE(texts.at(3), QStringLiteral("Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e REABRÍ-LO."));
        QCOMPARE(test::find<QPushButton>(&w, "newButton")->text(), QStringLiteral("CRIAR NOVO"));
        QVERIFY(test::find<QProgressBar>(&w, "creationProgress")->isHidden());
    }

    // A box that opens and closes while the event is made hands the window back while "Gravar
    // Evento" is disabled: the window is active again with no focus, until the run gives it back.
    void creationGivesTheFocusBackToSaveEvent()
    {
        App app;
        EventsWindow w(app.session);
        w.show();
        // The window has to be active first, or the focus checks below would prove nothing.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        press(w, "newButton");
        QTest::keyClicks(test::find<QLineEdit>(&w, "eventName"), "Festa Junina");
        test::find<QPushButton>(&w, "newButton")->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::find<QPushButton>(&w, "newButton")));
        // A zero-delay timer fires only when an event loop runs, so the box opens from inside the
        // creation's own event processing, not before the press.
        QTimer::singleShot(0, &w, [&w] { showFocusTakingBox(&w); });
        press(w, "newButton");
        QVERIFY(QFileInfo::exists(app.folder.file("BINGO_02/bingo.db")));
        // The QTRY_ macros keep processing events until the condition holds or they time out,
        // because activation and the return of focus arrive as queued events.
        QTRY_VERIFY(QApplication::activeWindow() == &w);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(test::find<QPushButton>(&w, "newButton")));
    }

    void deletionTakesRecordAndFolderTogether()
    {
        App app;
        // The grid then lists the original event at row 0 and Outro at row 1, which is the row
        // chosen for deletion.
        QVERIFY(createEventFolder("BINGO_02").done);
        addEventRecord(app.session, "Outro", "BINGO_02");
        // A link inside the folder must not lead the removal outside it.
        QTemporaryDir outside;
        QFile(QDir(outside.path()).filePath("keep.txt")).open(QIODevice::WriteOnly);
        // The link points from inside the event folder to a temporary directory holding keep.txt.
        // The check at the end shows that only the link went, and its target's file is still
        // there.
        QFile::link(outside.path(), app.folder.file("BINGO_02/Public/link"));

        EventsWindow w(app.session);
        w.show();
        chooseRow(w, 1);
        // The dialog double answers questions from this list in order, so No cancels the deletion
        // and the folder stays.
        app.services.dialogs.answers = {No};
        press(w, "deleteButton");
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Processo Cancelado com Sucesso!"));
        QVERIFY(QFileInfo::exists(app.folder.file("BINGO_02")));

        // With Yes, the record and the folder go together: the rows fall from 2 to 1, the current
        // row moves back to 0, and no BINGO directory is left behind in tmp.
        app.services.dialogs.answers = {Yes};
        press(w, "deleteButton");
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Evento Excluído com Sucesso!"));
        QCOMPARE(tableRows(*app.session.programDatabase, "Event_ger").size(), 1);
        QVERIFY(!QFileInfo::exists(app.folder.file("BINGO_02")));
        QVERIFY(QFileInfo::exists(QDir(outside.path()).filePath("keep.txt")));
        QCOMPARE(test::find<QTableView>(&w, "eventList")->currentIndex().row(), 0);
        QVERIFY(QDir(app.folder.file("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("BINGO").isEmpty());
    }

    void connectSwitchesEventAndModel()
    {
        App app;
        EventsWindow w(app.session);
        w.show();
        // With only one event listed, connecting is refused with a message that gives that count.
        press(w, "connectButton");
        QVERIFY(app.services.dialogs.lastText().startsWith("Você só tem 1 evento"));

        QVERIFY(createEventFolder("BINGO_02").done);
        addEventRecord(app.session, "Bingo 25", "BINGO_02");
        // Writes the new event's own database directly, giving it the 75x25 model and a title for
        // the connection to load. It is closed before any window opens it.
        Database ev(QStringLiteral("ev"));
        ev.setFolder(app.folder.file("BINGO_02"));
        ev.exec("UPDATE identifica SET ModeloB='75x25', TITULO='VINTE E CINCO'");
        ev.close();

        app.form.show();
        test::HeardEvents heard;
        // Keeps only the ObjectShow announcements that begin with Gerenciando, so other things the
        // screen reader hears do not disturb the comparisons.
        const auto told = [&heard] {
            QStringList words;
            for (const auto& h : heard.all())
                if (h.type == QAccessible::ObjectShow && h.announcedFor && h.name.startsWith(QStringLiteral("Gerenciando")))
                    words << h.name;
            return words;
        };
        // What the main window says on opening is said before the connection.
        QTRY_COMPARE(told(), QStringList{QStringLiteral("Gerenciando: Evento Bingo Padrão")});
        // Cleared so that only announcements made after the connection are counted.
        heard.clear();
        EventsWindow chooser(app.session);
        // Showing chooserPanel before show() is what puts the window in chooser mode, as isChooser
        // confirms.
        test::find<QFrame>(&chooser, "chooserPanel")->setVisible(true);
        chooser.show();
        QVERIFY(chooser.isChooser());
        chooser.reject(); // only a connection leaves the chooser
        QVERIFY(chooser.isVisible());
        chooseRow(chooser, 1);
        // Row 1 is Bingo 25, so the connection switches the session to BINGO_02 and the main
        // window's label follows.
        test::find<QPushButton>(&chooser, "chooserConnectButton")->click();
        QVERIFY(!chooser.isVisible());
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Conexão com Base[ Bingo 25 ] Feita com Sucesso!"));
        QCOMPARE(app.session.eventFolderName, QStringLiteral("BINGO_02"));
        QCOMPARE(test::find<QLabel>(&app.form, "eventName")->text(), QStringLiteral("Bingo 25"));
        // The main window tells the event it manages now.
        QTRY_COMPARE(told(), QStringList{QStringLiteral("Gerenciando: Bingo 25")});
        // The 75x25 model written above becomes card model 25 with table file cartelas25.DB.
        QCOMPARE(int(app.session.cardModel), 25);
        QCOMPARE(app.session.cardTableFile, QStringLiteral("cartelas25.DB"));
        QCOMPARE(app.session.bingoRecord->text("TITULO"), QStringLiteral("VINTE E CINCO"));

        // A folder that lost its tables: the event that was connected stays connected.
        addEventRecord(app.session, "Sem dados", "BINGO_05");
        // Sem dados is listed at row 2, but its folder BINGO_05 was never created. Connecting to
        // it shows an error box, keeps the window open and leaves the session on BINGO_02.
        EventsWindow again(app.session);
        again.show();
        chooseRow(again, 2);
        press(again, "connectButton");
        QVERIFY(again.isVisible());
        QCOMPARE(app.services.dialogs.shown.last().icon, MsgIcon::Error);
        QCOMPARE(app.session.eventFolderName, QStringLiteral("BINGO_02"));
    }

    // The chooser connects the event its list shows current, whether a click or the arrows
    // put it there.
    void chooserConnectsTheEventChosenWithTheArrows()
    {
        App app;
        QVERIFY(createEventFolder("BINGO_02").done);
        addEventRecord(app.session, "Bingo 25", "BINGO_02");
        app.form.show();
        test::HeardEvents heard;
        const auto told = [&heard] {
            QStringList words;
            for (const auto& h : heard.all())
                if (h.type == QAccessible::ObjectShow && h.announcedFor && h.name.startsWith(QStringLiteral("Gerenciando")))
                    words << h.name;
            return words;
        };
        // What the main window says on opening is said before the connection.
        QTRY_COMPARE(told(), QStringList{QStringLiteral("Gerenciando: Evento Bingo Padrão")});
        heard.clear();
        EventsWindow chooser(app.session);
        test::find<QFrame>(&chooser, "chooserPanel")->setVisible(true);
        chooser.show();
        test::find<QTableView>(&chooser, "eventList")->setFocus();
        // Down moves the current row from 0 to 1, and that alone fills the name box with Bingo 25.
        QTest::keyClick(test::find<QTableView>(&chooser, "eventList"), Qt::Key_Down);
        QCOMPARE(test::find<QTableView>(&chooser, "eventList")->currentIndex().row(), 1);
        QCOMPARE(test::find<QLineEdit>(&chooser, "eventName")->text(), QStringLiteral("Bingo 25"));
        // Space on the button activates it as a click would, so the chooser closes having
        // connected the event the arrows chose.
        QTest::keyClick(test::find<QPushButton>(&chooser, "chooserConnectButton"), Qt::Key_Space);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(app.session.eventFolderName, QStringLiteral("BINGO_02"));
        QCOMPARE(test::find<QLabel>(&app.form, "eventName")->text(), QStringLiteral("Bingo 25"));
    }
};

QTEST_MAIN(TestEventsWindow)
#include "tst_eventswindow.moc"
