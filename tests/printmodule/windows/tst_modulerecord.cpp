// The print module's bingo record editor: what was printed already stays locked, the prize
// texts stay editable, "Premiações" tells so first, and unsaved edits are asked about on
// closing as in the manager, so a later post cannot write them.

#include "app/windows/bingorecordwindow.h"
#include "app/windows/windowregistry.h"
#include "moduleapp.h"
#include "windowsupport.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {
const QString PrizesNotice = QStringLiteral("No Módulo de Impressão só os textos dos prêmios podem ser alterados.");
const QString CloseQuestion = QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?");

// The module's editor, made as its launcher makes it.
struct Editor {
    explicit Editor(ModuleApp& app) : app(app)
    {
        w = qobject_cast<BingoRecordWindow*>(createWindow(QStringLiteral("BingoRecordWindow"), app.session, &app.form));
        w->show();
    }
    ~Editor() { delete w; }
    QVariant stored(const char* field) const
    {
        return app.session.eventDatabase->scalar(QStringLiteral("SELECT \"%1\" FROM identifica").arg(QString::fromUtf8(field)));
    }
    ModuleApp& app;
    BingoRecordWindow* w = nullptr;
};
} // namespace

class TestModuleRecord : public QObject {
    Q_OBJECT

private slots:
    void lockedAndEditableFields()
    {
        ModuleApp app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE identifica SET \"Valor\"=1250, \"TITULO\"='Bingo da Festa'"));
        app.session.bingoRecord->refresh();
        Editor e(app);
        BingoRecordWindow& w = *e.w;
        for (const char* locked : {"title", "promoter", "eventDate", "model", "prizeCountChoice"})
            QVERIFY2(!test::find(&w, locked)->isEnabled(), locked);
        for (const char* open : {"place", "footerLine1", "footerLine2", "eventTime", "price", "series"})
            QVERIFY2(test::find(&w, open)->isEnabled(), open);
        QCOMPARE(test::find<QLabel>(&w, "modelCaption")->text(), QStringLiteral("Formato do Bingo"));
        QCOMPARE(test::find<QLineEdit>(&w, "price")->text(), QStringLiteral("12,50"));

        // Saving a changed place writes it and leaves the title as the package had it.
        QTest::keyClicks(test::find<QLineEdit>(&w, "place"), QStringLiteral("Salao"));
        QVERIFY(test::find<QPushButton>(&w, "saveButton")->isEnabled());
        test::find<QPushButton>(&w, "saveButton")->click();
        QCOMPARE(e.stored("Local").toString(), test::find<QLineEdit>(&w, "place")->text());
        QCOMPARE(e.stored("TITULO").toString(), QStringLiteral("Bingo da Festa"));
        QCOMPARE(e.stored("ModeloB").toString(), QStringLiteral("75x25"));
        QVERIFY(!test::find<QLineEdit>(&w, "title")->isEnabled() && !test::find<QComboBox>(&w, "model")->isEnabled());
    }

    // Every opening of "Premiações" tells first; the rows follow the stored count; "FECHAR"
    // hides the panel at once and "GRAVAR DADOS" then saves the text.
    void prizesPanel_data()
    {
        QTest::addColumn<int>("prizes");
        QTest::addColumn<bool>("fourInOne");
        QTest::newRow("three prizes") << 3 << false;
        QTest::newRow("one prize") << 1 << true;
    }
    void prizesPanel()
    {
        QFETCH(int, prizes);
        QFETCH(bool, fourInOne);
        ModuleApp app({QStringLiteral("75x25"), 30, prizes});
        Editor e(app);
        BingoRecordWindow& w = *e.w;
        for (int opening = 1; opening <= 2; ++opening) {
            test::find<QPushButton>(&w, "prizesButton")->click();
            QCOMPARE(app.services.dialogs.texts(), QStringList(opening, PrizesNotice));
            QVERIFY(test::find<QFrame>(&w, "prizesPanel")->isVisible());
            QCOMPARE(test::find<QComboBox>(&w, "prizeCountChoice")->currentText(), QString::number(prizes));
            for (int i = 0; i < 10; ++i)
                QCOMPARE(test::find<QLineEdit>(&w, qPrintable(QStringLiteral("prize%1").arg(i + 1)))->isVisible(), i < prizes);
            QCOMPARE(test::find<QLabel>(&w, "onePrizeNote")->isVisible(), fourInOne);
            if (opening == 1) {
                QTest::keyClick(test::find<QLineEdit>(&w, "prize1"), Qt::Key_End);
                QTest::keyClicks(test::find<QLineEdit>(&w, "prize1"), QStringLiteral(" e brinde"));
                test::find<QPushButton>(&w, "closePrizesButton")->click(); // "FECHAR"
                QVERIFY(!test::find<QFrame>(&w, "prizesPanel")->isVisible());
                QCOMPARE(app.services.dialogs.texts(), QStringList{PrizesNotice});
            }
        }
        test::find<QPushButton>(&w, "closePrizesButton")->click();
        test::find<QPushButton>(&w, "saveButton")->click();
        QCOMPARE(e.stored("pri").toString(), QStringLiteral("1 GELADEIRA DUPLEX e brinde"));
    }

    // Unsaved edits, outside the prize panel too, are asked about; No keeps the editor, Yes
    // discards them so no later post writes them.
    void closingWithUnsavedEdits()
    {
        ModuleApp app;
        Editor e(app);
        BingoRecordWindow& w = *e.w;
        const QString place = e.stored("Local").toString();
        QTest::keyClicks(test::find<QLineEdit>(&w, "place"), QStringLiteral("XYZ"));
        app.services.dialogs.answers = {No};
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(app.services.dialogs.lastText(), CloseQuestion);
        app.services.dialogs.answers = {Yes};
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!app.session.bingoRecord->isEditing());
        app.session.bingoRecord->edit();
        app.session.bingoRecord->post();
        QCOMPARE(e.stored("Local").toString(), place);
    }
};

QTEST_MAIN(TestModuleRecord)
#include "tst_modulerecord.moc"
