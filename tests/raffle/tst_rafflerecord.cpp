// The raffle record without its window: browsing and editing as the buttons show them, a new
// raffle made or dropped, a change dropped, the checks and outcomes of saving, deleting after
// asking, the print module's refusals and a picture taken from the disk.

#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "raffle/raffleblocks.h"
#include "raffle/rafflerecords.h"
#include "testsupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;

namespace {

// One raffle is stored before the record is made and opened, so each test starts browsing it with
// picture mode 2 and type '2 Números'. record is declared last, so it is destroyed before db and
// folder.
struct Fixture {
    test::TestServices services;
    test::ProgramFolder folder;
    Database db{QStringLiteral("BingoVx")};
    // record starts null and is made in the body, after the database has its folder and the row.
    explicit Fixture(RaffleRecord::Options options = {}) : record(nullptr)
    {
        db.setFolder(folder.path());
        db.exec(QStringLiteral("INSERT INTO Rifa_cad (Nome_rifa, Imagem_tipo, Tipo) VALUES ('Rifa da TV', 2, '2 Números')"));
        record.reset(new RaffleRecord(db, options));
        record->open();
    }
    // Counts the stored raffles, to show whether a save, cancel or delete reached the table.
    int count() { return db.scalar(QStringLiteral("SELECT count(*) FROM Rifa_cad")).toInt(); }
    std::unique_ptr<RaffleRecord> record;
};

// Collects the notice texts in order, for comparing with a plain string list.
QStringList texts(const QList<Notice>& notices)
{
    QStringList out;
    for (const Notice& n : notices)
        out << n.text;
    return out;
}

} // namespace

class TestRaffleRecord : public QObject {
    Q_OBJECT

private slots:
    // "Novo" makes a blank raffle and turns into "Cancelar"; cancelling drops it unsaved and
    // shows the stored raffle again.
    void newRaffleIsMadeOrDropped()
    {
        Fixture f;
        QSignalSpy changed(f.record.get(), &RaffleRecord::viewChanged);
        QCOMPARE(f.record->view().newCaption(), QStringLiteral("Novo"));
        QVERIFY(f.record->view().deleteEnabled() && f.record->view().findEnabled() && !f.record->view().saveEnabled);

        RecordOutcome out = f.record->newOrCancel();
        QVERIFY(out.newRaffle);
        QVERIFY(out.notices.isEmpty());
        QCOMPARE(f.record->view().mode, RecordMode::Editing);
        QCOMPARE(f.record->view().newCaption(), QStringLiteral("Cancelar"));
        QVERIFY(f.record->view().saveEnabled && !f.record->view().deleteEnabled() && !f.record->view().findEnabled());
        QVERIFY(!changed.isEmpty());
        // A draft name is set so the cancel below can show it is dropped: the count stays at one
        // and the stored name returns.
        f.record->dataset()->setValue(QStringLiteral("Nome_rifa"), QStringLiteral("rascunho"));

        out = f.record->newOrCancel();
        QVERIFY(out.showRaffle);
        QVERIFY(!out.newRaffle);
        QCOMPARE(f.record->view().mode, RecordMode::Browsing);
        QVERIFY(!f.record->view().saveEnabled);
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.record->field(QStringLiteral("Nome_rifa")), QStringLiteral("Rifa da TV"));
    }

    // A change started by an editor is dropped by "Cancelar": the stored values and picture mode return.
    void changeIsDropped()
    {
        Fixture f;
        f.record->beginEdit();
        QCOMPARE(f.record->view().mode, RecordMode::Editing);
        f.record->dataset()->setValue(QStringLiteral("Nome_rifa"), QStringLiteral("outro nome"));
        const RecordOutcome out = f.record->newOrCancel();
        // The stored picture mode, 2 from the fixture, is returned so the window can restore it.
        QCOMPARE(out.storedPictureMode, std::optional<int>(2));
        QVERIFY(!out.showRaffle);
        QCOMPARE(f.record->view().mode, RecordMode::Browsing);
        QCOMPARE(f.record->field(QStringLiteral("Nome_rifa")), QStringLiteral("Rifa da TV"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT Nome_rifa FROM Rifa_cad")).toString(), QStringLiteral("Rifa da TV"));
    }

    // Type and mode -1 mean nothing chosen. With type 0 and mode 0 and no path the picture becomes
    // Default, in the module with no mode and no path it becomes None, and any given path leaves
    // it Unchanged.
    void save_data()
    {
        QTest::addColumn<bool>("module");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("told");      // the only notice
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("picture");        // RecordOutcome::Picture
        const int unchanged = int(RecordOutcome::Picture::Unchanged);
        const QString ok = QStringLiteral("Dados da Rifa gravados com Sucesso!");
        QTest::newRow("no type") << false << -1 << 0 << QString() << "Favor, informe o TIPO" << false << unchanged;
        QTest::newRow("no picture mode") << false << 0 << -1 << QString() << "Favor, informe a posição da Imagem" << false
                                         << unchanged;
        QTest::newRow("basic, no path: default picture") << false << 0 << 0 << QString() << ok << true
                                                         << int(RecordOutcome::Picture::Default);
        QTest::newRow("background, no path") << false << 1 << 1 << QString() << ok << true << unchanged;
        QTest::newRow("basic with a path") << false << 0 << 0 << "x.jpg" << ok << true << unchanged;
        QTest::newRow("module, no mode, no path: no picture") << true << 0 << -1 << QString() << ok << true
                                                             << int(RecordOutcome::Picture::None);
        QTest::newRow("module, no type") << true << -1 << 0 << "x.jpg" << "Favor, informe o TIPO" << false << unchanged;
    }
    void save()
    {
        QFETCH(bool, module);
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(QString, told);
        QFETCH(bool, saved);
        QFETCH(int, picture);
        RaffleRecord::Options options;
        options.module = module;
        Fixture f(options);
        f.record->beginEdit();
        RaffleForm form;
        form.ticketTypeIndex = type;
        // The type text is the item at the chosen index, or empty when none is chosen.
        form.ticketType = type < 0 ? QString() : ticketTypeItems().at(type);
        form.pictureModeIndex = mode;
        form.picturePath = path;
        const RecordOutcome out = f.record->save(form);
        QCOMPARE(texts(out.notices), QStringList{told});
        QCOMPARE(out.saved, saved);
        QCOMPARE(int(out.picture), picture);
        // A saved record returns to browsing with save disabled; a refused one stays in editing.
        QCOMPARE(f.record->view().mode, saved ? RecordMode::Browsing : RecordMode::Editing);
        QCOMPARE(f.record->view().saveEnabled, !saved);
        const QVariant storedMode = f.db.scalar(QStringLiteral("SELECT Imagem_tipo FROM Rifa_cad"));
        const QString storedType = f.db.scalar(QStringLiteral("SELECT Tipo FROM Rifa_cad")).toString();
        // On refusal the stored row keeps the fixture's mode 2 and type '2 Números'.
        QCOMPARE(storedMode.toInt(), saved ? mode : 2);
        QCOMPARE(storedType, saved ? form.ticketType : QStringLiteral("2 Números"));
    }

    void remove_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("told");   // the question first, when asked
        QTest::addColumn<int>("left");
        const QString asked = QStringLiteral("Deseja Excluir esse Cadastro de Rifa?");
        QTest::newRow("yes") << false << int(Yes) << QStringList{asked, "Rifa Excluída com Sucesso!"} << 0;
        QTest::newRow("no") << false << int(No) << QStringList{asked, "Processo Cancelado!"} << 1;
        QTest::newRow("print module") << true << int(Yes) << QStringList{"Não permitido usando o Módulo de Impressão!"} << 1;
    }
    void remove()
    {
        QFETCH(bool, locked);
        QFETCH(int, answer);
        QFETCH(QStringList, told);
        QFETCH(int, left);
        RaffleRecord::Options options;
        options.recordsLocked = locked;
        Fixture f(options);
        QStringList heard;
        // Records each question's text and replies with the row's answer; in the print module row
        // no question is expected, only the refusal.
        const RecordOutcome out = f.record->remove([&](const Notice& n) {
            heard << n.text;
            return answer;
        });
        // Questions come before the outcome's notices in the expected list.
        QCOMPARE(heard + texts(out.notices), told);
        // The outcome asks for the raffle to be shown again only after a deletion.
        QCOMPARE(out.showRaffle, left == 0);
        QCOMPARE(f.count(), left);
    }

    // The print module makes no raffle: "Novo" refuses and the record stays as it was.
    void printModuleMakesNoRaffle()
    {
        RaffleRecord::Options options;
        options.recordsLocked = true;
        Fixture f(options);
        const RecordOutcome out = f.record->newOrCancel();
        QCOMPARE(texts(out.notices),
                 QStringList{QStringLiteral("Você está usando um Módulo Compacto de Impressão. Não é permitido Criar Novas Rifas")});
        QVERIFY(!out.newRaffle);
        QCOMPARE(f.record->view().mode, RecordMode::Browsing);
        // The dataset stays in Browse, so no insert was ever started.
        QCOMPARE(f.record->dataset()->state(), Dataset::Browse);
    }

    // A picture is stored only when the file exists, under the name it is given.
    void pictureTakenOnlyFromAFile()
    {
        Fixture f;
        const QString gone = f.folder.file(QStringLiteral("sumiu.jpg"));
        // A missing file gives no picture and leaves Imagem_rifa empty.
        RecordOutcome out = f.record->takePicture(gone, gone);
        QVERIFY(!out.pictureTaken);
        QCOMPARE(f.record->dataset()->text(QStringLiteral("Imagem_rifa")), QString());

        const QString file = f.folder.file(QStringLiteral("azul.jpg"));
        // A small JPEG is written so the file exists; the name stored is the second argument, not
        // the full path.
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(file, "JPEG"));
        out = f.record->takePicture(file, QStringLiteral("azul.jpg"));
        QVERIFY(out.pictureTaken);
        QCOMPARE(f.record->dataset()->text(QStringLiteral("Imagem_rifa")), QStringLiteral("azul.jpg"));
        // Taking a picture puts the record into editing with save enabled.
        QCOMPARE(f.record->view().mode, RecordMode::Editing);
        QVERIFY(f.record->view().saveEnabled);
    }
};

QTEST_MAIN(TestRaffleRecord)
#include "tst_rafflerecord.moc"
