// The bingo record's edits without their window: saving, a model change and what it drops,
// the event date typed, and the prize count of each model.

#include "app/bingorecord.h"
#include "app/scrambler.h"
#include "app/session.h"
#include "platform/storage/dataset.h"
#include "testsupport.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

// The session as start-up leaves it, the record holding `model` and two pictures.
struct Fixture {
    // Its dialogs keep a record of what is shown, which saveWritesTheEditAndSaysSo checks stays
    // empty.
    TestServices services;
    ProgramFolder folder;
    Session session;
    // The "none named" row passes an empty model, so the stored ModeloB is empty rather than
    // absent.
    explicit Fixture(const QString& model = QStringLiteral("75x20"))
    {
        // Both databases must be connected to the same program folder before the bingo record can
        // open and post.
        Session::connectDatabase(session.programDatabase, folder.path());
        Session::connectDatabase(session.eventDatabase, folder.path());
        Dataset* record = session.bingoRecord;
        record->open();
        // The row is written and posted here, so every test starts from a stored record with two
        // pictures and the event date 2026-05-01; eventDateTyped expects that date to stay when a
        // typed date is refused.
        record->edit();
        record->setValue(QStringLiteral("ModeloB"), model);
        record->setValue(QStringLiteral("Art_cab"), QStringLiteral("/a/cab.jpg"));
        record->setValue(QStringLiteral("Art_capa"), QStringLiteral("/a/capa.jpg"));
        record->setDate(QStringLiteral("REALIZAR"), QDate(2026, 5, 1));
        record->post();
        // Sets session.cardModel from the stored model, as start-up does; tests later compare
        // cardModel against 20, 25 or 15.
        session.activateRecordModel();
    }
    QVariant stored(const char* field) const
    {
        // Reads the column straight from the identifica table, so it shows only what post wrote,
        // never the record's unsaved buffer; the name is quoted as an SQL identifier.
        return session.eventDatabase->scalar(QStringLiteral("SELECT \"%1\" FROM identifica").arg(QString::fromLatin1(field)));
    }
};

} // namespace

// Each test builds its own Fixture and a BingoRecordEditor on its session, then checks the
// outcomes the editor returns, the session and the stored row.
class TestBingoRecord : public QObject {
    Q_OBJECT

private slots:
    void openShowsTheRecordsModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("unset");
        // An empty model falls back to 20, with the default description and modelUnset set.
        QTest::newRow("none named") << "" << 20 << "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão - Mais Usado" << true;
        QTest::newRow("75x20") << "75x20" << 20 << "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão - Mais Usado" << false;
        QTest::newRow("75x25") << "75x25" << 25 << "[ 75 Pedras no Globo x 25 Números para Bater ]" << false;
        QTest::newRow("75x15") << "75x15" << 15 << "[ 75 Pedras no Globo x 15 Números para Bater ]" << false;
    }

    void openShowsTheRecordsModel()
    {
        QFETCH(QString, model);
        QFETCH(int, active);
        QFETCH(QString, description);
        QFETCH(bool, unset);
        Fixture f(model);
        // Closing the record and zeroing cardModel makes open() reopen the record and work out the
        // model itself, rather than find it already set.
        f.session.bingoRecord->close();
        f.session.cardModel = 0;
        BingoRecordEditor editor(f.session);
        editor.open();
        QVERIFY(f.session.bingoRecord->isActive());
        QCOMPARE(int(f.session.cardModel), active);
        QCOMPARE(editor.view().modelDescription, description);
        QCOMPARE(editor.view().modelUnset, unset);
    }

    void saveWritesTheEditAndSaysSo()
    {
        Fixture f;
        BingoRecordEditor editor(f.session);
        editor.open();

        // Nothing being edited: nothing saved, nothing said.
        BingoRecordOutcome outcome = editor.save(QStringLiteral("01/05/26"));
        QVERIFY(!outcome.done);
        QVERIFY(outcome.notices.isEmpty());

        QVERIFY(editor.beginEdit());
        f.session.bingoRecord->setValue(QStringLiteral("TITULO"), QStringLiteral("Bingo da Festa"));
        // "__/__/__" is the empty date mask: the save goes through and REALIZAR keeps 2026-05-01,
        // checked below.
        outcome = editor.save(QStringLiteral("__/__/__"));
        QVERIFY(outcome.done);
        QCOMPARE(texts(outcome.notices), QStringList{QStringLiteral("Dados gravados com sucesso!")});
        // The success notice has no title and no icon; only its text is set.
        QCOMPARE(outcome.notices.first().title, QString());
        QCOMPARE(outcome.notices.first().icon, MsgIcon::None);
        QVERIFY(!f.session.bingoRecord->isEditing());
        QCOMPARE(f.stored("TITULO").toString(), QStringLiteral("Bingo da Festa"));
        QCOMPARE(f.stored("REALIZAR").toString(), QStringLiteral("2026-05-01"));
        // The editor never shows anything itself.
        QVERIFY(f.services.dialogs.shown.isEmpty());
    }

    void modelChangeDropsTheCoverPicture_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("table");
        // Only a change to a different model clears Art_capa; choosing the active model again, or
        // making another edit, keeps it. Art_cab is kept in every row.
        QTest::newRow("another model") << "75x25" << "" << 25 << "cartelas25.DB";
        QTest::newRow("the active model again") << "75x20" << "/a/capa.jpg" << 20 << "cartelas.DB";
        QTest::newRow("no choice") << "" << "/a/capa.jpg" << 20 << "cartelas.DB";
    }

    void modelChangeDropsTheCoverPicture()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, cover);
        QFETCH(int, active);
        QFETCH(QString, table);
        Fixture f;
        BingoRecordEditor editor(f.session);
        editor.open();
        QVERIFY(editor.beginEdit());
        QString shown = QStringLiteral("75x20");
        if (!chosen.isEmpty()) {
            // The bound list writes the text; the editor hears which model it is.
            f.session.bingoRecord->setValue(QStringLiteral("ModeloB"), chosen);
            editor.chooseModel(chosen);
            shown = chosen;
        } else {
            // A plain edit, so save has something to post without any model choice.
            f.session.bingoRecord->setValue(QStringLiteral("Serie"), QStringLiteral("9"));
        }
        QVERIFY(editor.save(QString()).done);
        // Activation is a separate step after save; it sets cardModel and cardTableFile and leaves
        // activeCards closed.
        editor.activateModel(shown);
        QCOMPARE(f.stored("Art_capa").toString(), cover);
        QCOMPARE(f.stored("Art_cab").toString(), QStringLiteral("/a/cab.jpg"));
        QCOMPARE(int(f.session.cardModel), active);
        QCOMPARE(f.session.cardTableFile, table);
        QVERIFY(!f.session.activeCards->isActive());
    }

    void eventDateTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a day") << "15/08/27" << true << QDate(2027, 8, 15);
        // 31/02/26 has no such day, and a half-typed mask is refused too; both leave REALIZAR at
        // the fixture's date.
        QTest::newRow("no such day") << "31/02/26" << false << QDate(2026, 5, 1);
        QTest::newRow("half typed") << "15/0_/2_" << false << QDate(2026, 5, 1);
        QTest::newRow("empty mask") << "__/__/__" << true << QDate(2026, 5, 1);
    }

    void eventDateTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QDate, date);
        Fixture f;
        BingoRecordEditor editor(f.session);
        editor.open();

        // Not being edited: the box is not read.
        QVERIFY(editor.takeEventDate(typed).done);
        QCOMPARE(f.session.bingoRecord->date(QStringLiteral("REALIZAR")), QDate(2026, 5, 1));

        QVERIFY(editor.beginEdit());
        const BingoRecordOutcome outcome = editor.takeEventDate(typed);
        QCOMPARE(outcome.done, taken);
        QCOMPARE(outcome.invalidDate, !taken);
        QCOMPARE(f.session.bingoRecord->date(QStringLiteral("REALIZAR")), date);
        if (taken) {
            QVERIFY(outcome.notices.isEmpty());
            return;
        }
        // Fields are title, text, icon and Ok in both button fields; QCOMPARE needs Notice to
        // support ==.
        const QList<Notice> invalid{{QStringLiteral("Atenção"), QStringLiteral("Data inválida!"), MsgIcon::Error, Ok, Ok}};
        QCOMPARE(outcome.notices, invalid);

        // Saving with that date in the box saves nothing and says why, once.
        f.session.bingoRecord->setValue(QStringLiteral("TITULO"), QStringLiteral("Não gravar"));
        // save checks the box text again before posting, so the refusal comes back here once and
        // the record stays in edit.
        const BingoRecordOutcome saved = editor.save(typed);
        QVERIFY(!saved.done);
        QVERIFY(saved.invalidDate);
        QCOMPARE(texts(saved.notices), QStringList{QStringLiteral("Data inválida!")});
        QVERIFY(f.session.bingoRecord->isEditing());
        QVERIFY(f.stored("TITULO").toString() != QStringLiteral("Não gravar"));
    }

    void prizeCountGoesToTheModelsField_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("field");
        // Each model has its own prize count column: 20 to Total_premio, 25 to Total_premio25, 15
        // to Total_premio15.
        QTest::newRow("75x20") << "75x20" << "Total_premio";
        QTest::newRow("75x25") << "75x25" << "Total_premio25";
        QTest::newRow("75x15") << "75x15" << "Total_premio15";
    }

    void prizeCountGoesToTheModelsField()
    {
        QFETCH(QString, model);
        QFETCH(QString, field);
        Fixture f(model);
        BingoRecordEditor editor(f.session);
        editor.open();
        // Nothing is written unless the record is being edited.
        QVERIFY(!editor.setPrizeCount(model, QStringLiteral("3")));
        QVERIFY(!f.session.bingoRecord->isEditing());

        QVERIFY(editor.beginEdit());
        QVERIFY(editor.setPrizeCount(model, QStringLiteral("7")));
        QVERIFY(editor.save(QString()).done);
        editor.activateModel(model);
        // stored takes a const char*, so the Latin-1 bytes are kept in column for as long as the
        // call needs them.
        const QByteArray column = field.toLatin1();
        QCOMPARE(readStoredCount(f.stored(column.constData()).toString()), std::optional<int>(7));
        // The other two models' columns must not end up holding 7.
        for (const char* other : {"Total_premio", "Total_premio25", "Total_premio15"})
            if (field != QLatin1String(other))
                QVERIFY2(readStoredCount(f.stored(other).toString()) != std::optional<int>(7), other);
        QCOMPARE(editor.view().prizeCount, QStringLiteral("7"));
    }

    // Choosing a model shows that model's own prize count, and leaving drops the edits.
    void choosingShowsEachModelsPrizesAndDiscardDrops()
    {
        Fixture f;
        const QString before = f.stored("Total_premio25").toString();
        // The stored 25 count must not already be 4, or the checks after discard could not tell a
        // kept edit from the old value.
        QVERIFY(readStoredCount(before) != std::optional<int>(4));
        BingoRecordEditor editor(f.session);
        editor.open();
        QVERIFY(editor.beginEdit());
        // The 75x25 count is set while the record's model is still 75x20, before that model is
        // chosen.
        QVERIFY(editor.setPrizeCount(QStringLiteral("75x25"), QStringLiteral("4")));
        editor.chooseModel(QStringLiteral("75x25"));
        QCOMPARE(editor.chosenModel(), 25);
        QCOMPARE(editor.view().prizeCount, QStringLiteral("4"));
        QCOMPARE(editor.view().modelDescription, QStringLiteral("[ 75 Pedras no Globo x 25 Números para Bater ]"));
        // Only the list's card table changes until the record is saved.
        QCOMPARE(int(f.session.cardModel), 20);
        editor.chooseModel(QStringLiteral("75x20"));
        QCOMPARE(editor.view().modelDescription,
                 QStringLiteral("[ 75 Pedras no Globo x 20 Números para Bater ] Padrão Mais Usado e Melhor Performance"));

        // discard ends the edit and puts the record's buffer back, so Total_premio25 reads as
        // before.
        editor.discard();
        QVERIFY(!f.session.bingoRecord->isEditing());
        QCOMPARE(f.session.bingoRecord->text(QStringLiteral("Total_premio25")), before);
        // An empty edit and post then writes the buffer, showing that the discarded 4 is not held
        // anywhere to be saved later.
        f.session.bingoRecord->edit();
        f.session.bingoRecord->post();
        QCOMPARE(f.stored("Total_premio25").toString(), before);
    }
};

// QTEST_MAIN supplies main() with a Qt application for this class; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBingoRecord)
#include "tst_bingorecord.moc"
