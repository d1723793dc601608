// The notes pad keeps its text and formatting in anot across closing and reopening.

#include "app/session.h"
#include "app/manager/windows/noteswindow.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;

namespace {

// A click on one of the toolbar's pictures.
void press(QWidget* w, const char* button)
{
    // The signal is emitted directly rather than through a mouse event, so the press does not
    // depend on where the picture sits on screen.
    emit test::find<widgets::ImageButton>(w, button)->clicked();
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT

private slots:
    // Two windows in turn over one session: the first edits and closes, and the second reads back
    // only what the database kept.
    void notesSurviveClosingAndReopening()
    {
        test::ManagerApp app;
        Session& session = app.session;
        session.programDatabase->exec("DELETE FROM anot"); // an empty table gets its record on the first edit
        {
            NotesWindow w(app.session);
            w.show();
            // Before any typing, only the grey save picture shows; the first keystroke swaps in
            // the lit one to mark unsaved changes.
            QVERIFY(test::find<widgets::ImageButton>(&w, "saveGreyButton")->isVisible());
            QVERIFY(!test::find<widgets::ImageButton>(&w, "saveButton")->isVisible());
            QTest::keyClicks(test::find<QTextEdit>(&w, "text"), "Comprar brindes amanha");
            QVERIFY(test::find<widgets::ImageButton>(&w, "saveButton")->isVisible());
            // Bold on "brindes", twice on "amanha" (bold then plain again).
            QTextCursor c = test::find<QTextEdit>(&w, "text")->textCursor();
            // "Comprar " is eight characters, so positions 8 to 15 select the seven letters of
            // "brindes".
            c.setPosition(8);
            c.setPosition(15, QTextCursor::KeepAnchor);
            test::find<QTextEdit>(&w, "text")->setTextCursor(c);
            press(&w, "boldLitButton");
            // Past the space at 15, positions 16 to 22 cover the six letters of "amanha".
            c.setPosition(16);
            c.setPosition(22, QTextCursor::KeepAnchor);
            test::find<QTextEdit>(&w, "text")->setTextCursor(c);
            press(&w, "boldLitButton");
            press(&w, "boldLitButton");
            // Strike-out lands on the selection still holding "amanha", which the reopened window
            // checks at position 20.
            press(&w, "strikeOutLitButton");
            w.close(); // leaving saves
        }
        // All the edits and the save on close leave exactly one row.
        QCOMPARE(session.programDatabase->scalar("SELECT count(*) FROM anot").toInt(), 1);
        {
            NotesWindow w(app.session);
            w.show();
            QCOMPARE(test::find<QTextEdit>(&w, "text")->toPlainText(), QStringLiteral("Comprar brindes amanha"));
            QVERIFY(test::find<widgets::ImageButton>(&w, "saveGreyButton")->isVisible());
            // A fresh cursor on the document leaves the editor's own cursor and selection alone;
            // charFormat gives the format of the character just before the position.
            auto formatAt = [&](int pos) {
                QTextCursor c(test::find<QTextEdit>(&w, "text")->document());
                c.setPosition(pos);
                return c.charFormat();
            };
            // Position 10 reads index 9, inside "brindes"; 3 reads "Comprar"; 20 reads index 19,
            // inside "amanha".
            QVERIFY(formatAt(10).fontWeight() >= QFont::Bold);
            QVERIFY(formatAt(3).fontWeight() < QFont::Bold);
            QVERIFY(formatAt(20).fontWeight() < QFont::Bold);
            QVERIFY(formatAt(20).fontStrikeOut());
            QVERIFY(!formatAt(10).fontStrikeOut());
            test::find<QLineEdit>(&w, "findText")->setText("amanha");
            test::find<QPushButton>(&w, "findNextButton")->click();
            QCOMPARE(test::find<QTextEdit>(&w, "text")->textCursor().selectedText(), QStringLiteral("amanha"));
            // The lit button saves at once and goes grey again.
            test::find<QTextEdit>(&w, "text")->moveCursor(QTextCursor::End);
            // Typing relights the save button, so the press below has a change to write.
            QTest::keyClicks(test::find<QTextEdit>(&w, "text"), " cedo");
            press(&w, "saveButton");
            QVERIFY(session.programDatabase->scalar("SELECT Notas FROM anot").toString().contains("amanha cedo"));
            QVERIFY(test::find<widgets::ImageButton>(&w, "saveGreyButton")->isVisible());
            QVERIFY(!test::find<widgets::ImageButton>(&w, "saveButton")->isVisible());
        }
    }
};

// Builds the test application's main, which runs each private slot in order.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
