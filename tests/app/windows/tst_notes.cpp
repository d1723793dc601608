// The notes pad keeps its text and formatting in anot across closing and reopening.

#include "app/tdm.h"
#include "app/manager/windows/noteswindow.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;


using namespace orb;

class TestNotes : public QObject {
    Q_OBJECT

private slots:
    void notesSurviveClosingAndReopening()
    {
        test::ManagerApp app;
        Tdm& tdm = app.tdm;
        tdm.Database2->exec("DELETE FROM anot"); // an empty table gets its record on the first edit
        {
            TForm_anota w;
            w.show();
            QVERIFY(w.img_salvar_anot_cinza->isVisible());
            QVERIFY(!w.img_salvar_anot->isVisible());
            QTest::keyClicks(w.DB_RICH, "Comprar brindes amanha");
            QVERIFY(w.img_salvar_anot->isVisible());
            // Bold on "brindes", twice on "amanha" (bold then plain again).
            QTextCursor c = w.DB_RICH->textCursor();
            c.setPosition(8);
            c.setPosition(15, QTextCursor::KeepAnchor);
            w.DB_RICH->setTextCursor(c);
            w.img_negrito_acendeClick();
            c.setPosition(16);
            c.setPosition(22, QTextCursor::KeepAnchor);
            w.DB_RICH->setTextCursor(c);
            w.img_negrito_acendeClick();
            w.img_negrito_acendeClick();
            w.img_riscado_amareloClick();
            w.close(); // leaving saves
        }
        QCOMPARE(tdm.Database2->scalar("SELECT count(*) FROM anot").toInt(), 1);
        {
            TForm_anota w;
            w.show();
            QCOMPARE(w.DB_RICH->toPlainText(), QStringLiteral("Comprar brindes amanha"));
            QVERIFY(w.img_salvar_anot_cinza->isVisible());
            auto formatAt = [&](int pos) {
                QTextCursor c(w.DB_RICH->document());
                c.setPosition(pos);
                return c.charFormat();
            };
            QVERIFY(formatAt(10).fontWeight() >= QFont::Bold);
            QVERIFY(formatAt(3).fontWeight() < QFont::Bold);
            QVERIFY(formatAt(20).fontWeight() < QFont::Bold);
            QVERIFY(formatAt(20).fontStrikeOut());
            QVERIFY(!formatAt(10).fontStrikeOut());
            QVERIFY(w.localizar("amanha", false));
            QCOMPARE(w.DB_RICH->textCursor().selectedText(), QStringLiteral("amanha"));
        }
    }
};

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
