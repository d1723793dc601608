// The card bank of one model: counts, the generation refusals, deletions, recreation with
// its safety copy and restore, and the preparation and release of cards.

#include "app/scrambler.h"
#include "app/tables.h"
#include "cards/cardbank.h"
#include "cardtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::cards;


using namespace orb;
using namespace orb::test;

// Qt Test case for CardBank. One Database on a ProgramFolder serves the whole run. Each test
// function gets fresh TestServices and empty card tables for models 20, 25 and 15, then builds the
// bank it needs with fill or direct SQL before it constructs a CardBank.
class TestCardBank : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and kept for every test, so files written under it, such as
    // safety copies, outlive a single test.
    std::unique_ptr<ProgramFolder> m_folder;
    // Recreated in init and released in cleanup, so dialogs recorded by one test never reach the
    // next. Tests read dialogs.shown to prove a run spoke only through its callbacks.
    std::unique_ptr<TestServices> m_services;
    // Shared connection. It is cleared in init rather than reopened, so schema objects a test
    // creates, such as temp triggers, must be dropped by that test.
    std::unique_ptr<Database> m_db;

    // Writes into db when one is given, otherwise into the shared connection. A failing QVERIFY
    // here only returns from this helper; the test is marked failed but the caller keeps running.
    void fill(int modelNumber, int cards, int chance2 = 0, int chance3 = 0, Database* db = nullptr)
    {
        QVERIFY(generateBank(db ? *db : *m_db, modelNumber, cards, chance2, chance3, 99));
    }

    // Has no WHERE clause, so every identifica row gets the same totals and situation. init passes
    // two null QVariants, so each test starts with both totals empty and the situation "Inativo".
    void setRecord(const QVariant& preparedTotal, const QVariant& prizeTotal, const QString& situation = QStringLiteral("Inativo"))
    {
        m_db->exec(QStringLiteral("UPDATE identifica SET Total_cart=?, Total_premio=?, Situacao=?"),
                   {preparedTotal, prizeTotal, situation});
    }

    // quoteName wraps the field so it goes into the SQL as an identifier. The result is whatever
    // scalar returns, converted to text, so a null column reads as an empty string.
    QString recordValue(const QString& field)
    {
        return m_db->scalar(QStringLiteral("SELECT %1 FROM identifica").arg(quoteName(field))).toString();
    }

    // Every grid of the bank, card by card, as one text per card.
    QStringList snapshot(Database& db, const CardModel& m)
    {
        // Gathers the number columns of chance 1, then chance 2, then chance 3. Snapshot texts
        // therefore list the chance-1 numbers right after the three fixed columns.
        QStringList fields;
        for (int c = 1; c <= 3; ++c)
            fields << numberFields(m.n, c);
        // Ordering by Cartela makes two snapshots of the same bank comparable position by
        // position.
        QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela, Cod_barra, Codigo_cab, %1 FROM %2 ORDER BY Cartela")
                                  .arg(fields.join(QLatin1Char(',')), m.cardTable().quoted()));
        QStringList out;
        while (q.next()) {
            QStringList v;
            // Three fixed columns plus every number field. For model 25, sections 3 to 27 of each
            // text are the 25 values that follow Cartela, Cod_barra and Codigo_cab; the recreation
            // test compares exactly those.
            for (int i = 0; i < 3 + fields.size(); ++i)
                v << q.value(i).toString();
            out << v.join(QLatin1Char(','));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_db = std::make_unique<Database>(QStringLiteral("BingoVx"));
        m_db->setFolder(m_folder->path());
    }

    void init()
    {
        // A fresh services object each test, so the dialog record starts empty.
        m_services = std::make_unique<TestServices>();
        // Empties the card table of each model used below, so every count starts at zero whatever
        // the previous test left.
        for (int modelNumber : {20, 25, 15})
            m_db->exec(QStringLiteral("DELETE FROM ") + CardModel::forModel(modelNumber)->cardTable().quoted());
        setRecord(QVariant(), QVariant());
    }

    void cleanup() { m_services.reset(); }

    void countsAndGeneration()
    {
        CardBank bank(*m_db, 20);
        BankCounts c = bank.counts();
        // The sum is zero only if each of the four counts is zero, since none can be negative.
        QCOMPARE(c.cards + c.chance2 + c.chance3 + c.records, 0);

        // The arguments are the chance, then the quantity. An empty control means no stop polling
        // and no questions.
        const GenerationResult r = bank.generate(1, 200, 1, {});
        QCOMPARE(r.outcome, RunOutcome::Completed);
        QCOMPARE(r.notices, QList<Notice>({Notice{QStringLiteral("Orbalume 5.0"),
                                                  QStringLiteral("Cartelas geradas com Sucesso. Faça uma cópia Backup dessa "
                                                                 "Nova Base, caso já te concluído a Criação dos 3 TIPOS. É IMPORTANTE"),
                                                  MsgIcon::Information}}));
        // Chance 2 adds second grids to existing cards 1 to 150 rather than new cards.
        QCOMPARE(bank.generate(2, 150, 1, {}).made, 150);
        QCOMPARE(bank.generate(3, 100, 1, {}).made, 100);
        QCOMPARE(bank.generate(2, 50, 1, {}).made, 50);  // continues after the chance-2 cards
        // Only chance 1 adds records. Chance-2 grids end at 150 + 50 = 200, matching the 200
        // cards. The 100 chance-3 grids stay within that, and records stay 200.
        c = bank.counts();
        QCOMPARE(c.cards, 200);
        QCOMPARE(c.chance2, 200);
        QCOMPARE(c.chance3, 100);
        QCOMPARE(c.records, 200);
    }

    // The rows check two limits. Chance-2 grids may not outnumber cards, and chance-3 grids may
    // not outnumber chance-2 grids.
    void generateRefusals_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("chance2");
        QTest::addColumn<int>("chance3");
        QTest::addColumn<int>("chance");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("refusal");  // start of the text; empty: accepted
        // 60 existing chance-2 grids + 40 = 100, exactly the card count, so it is accepted. Asking
        // 41 gives 101 and is refused.
        QTest::newRow("chance 2: 40 more on 100 with 60") << 100 << 60 << 0 << 2 << 40 << "";
        QTest::newRow("chance 2: 41 more on 100 with 60") << 100 << 60 << 0 << 2 << 41 << "A Chance Dupla deverá";
        // 50 + 10 = 60 equals the chance-2 count. Asking 11 gives 61 and is refused even though
        // 100 cards would have room.
        QTest::newRow("chance 3 within chance 2") << 100 << 60 << 50 << 3 << 10 << "";
        QTest::newRow("chance 3 above chance 2, bank has room") << 100 << 60 << 50 << 3 << 11 << "A Chance Tripla deverá";
        // With no cards there is nothing to hold a second or third grid, so only chance 1 is
        // accepted.
        QTest::newRow("chance 2 on an empty bank") << 0 << 0 << 0 << 2 << 5 << "A Chance Dupla deverá";
        QTest::newRow("chance 3 on an empty bank") << 0 << 0 << 0 << 3 << 5 << "A Chance Tripla deverá";
        QTest::newRow("chance 1 on an empty bank") << 0 << 0 << 0 << 1 << 5 << "";
        // A zero quantity is refused with a prompt before any limit is checked, even on a bank
        // with 10 cards.
        QTest::newRow("nothing asked") << 10 << 0 << 0 << 1 << 0 << "Por favor, preencha o campo 'ACrescentar'!";
    }

    void generateRefusals()
    {
        QFETCH(int, cards);
        QFETCH(int, chance2);
        QFETCH(int, chance3);
        QFETCH(int, chance);
        QFETCH(int, quantity);
        QFETCH(QString, refusal);
        // Rows with no cards leave the table as init emptied it.
        if (cards)
            fill(20, cards, chance2, chance3);
        CardBank bank(*m_db, 20);
        const BankCounts before = bank.counts();
        const GenerationResult r = bank.generate(chance, quantity, 1, {});
        const BankCounts after = bank.counts();
        if (refusal.isEmpty()) {
            QCOMPARE(r.outcome, RunOutcome::Completed);
            QCOMPARE(r.made, quantity);
        } else {
            QCOMPARE(r.outcome, RunOutcome::Refused);
            QCOMPARE(r.notices.size(), 1);
            QVERIFY2(r.notices[0].text.startsWith(refusal), qPrintable(r.notices[0].text));
            // On refusal all three counts must be unchanged, so a refused run writes no grid at
            // all.
            QCOMPARE(after.cards, before.cards);
            QCOMPARE(after.chance2, before.chance2);
            QCOMPARE(after.chance3, before.chance3);
        }
    }

    void refusesPassingCard999999()
    {
        // Seeds one all-zero 25-number grid so the numbering ends at 999990. With six-digit card
        // numbers only 9 more fit: asking 10 is refused whole, and asking 9 makes the last
        // Cod_barra 999999.
        putGrid(*m_db, *CardModel::forModel(25), 999990, 1, std::vector<int>(25, 0));
        CardBank bank(*m_db, 25);
        GenerationResult r = bank.generate(1, 10, 1, {});
        QCOMPARE(r.outcome, RunOutcome::Refused);
        QCOMPARE(r.notices.value(0).text,
                 QStringLiteral("O banco de cartelas comporta no máximo 999999 cartelas, pois o número da cartela tem 6 "
                                "dígitos. A numeração atual vai até 999990: é possível acrescentar no máximo 9 cartelas. "
                                "Nenhuma cartela foi gerada."));
        r = bank.generate(1, 9, 1, {});
        QCOMPARE(r.made, 9);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT max(Cod_barra) FROM cartelas25")).toString(), QStringLiteral("999999"));
    }

    void stopReportsCardsMade()
    {
        CardBank bank(*m_db, 15);
        GeneratorControl c;
        int polls = 0;
        // The request comes true only on the seventh poll. The test expects 7 records, so the
        // cards made before the stop are kept, not rolled back.
        c.stopRequested = [&] { return ++polls == 7; };
        QList<Notice> asked;
        // Records every question and answers Yes, confirming the cancel.
        c.ask = [&](const Notice& n) {
            asked << n;
            return Yes;
        };
        const GenerationResult r = bank.generate(1, 50, 1, c);
        QCOMPARE(r.outcome, RunOutcome::Stopped);
        QCOMPARE(bank.counts().records, 7);
        QCOMPARE(r.notices.value(0).text, QStringLiteral("Ainda foram geradas...:7 Cartelas com Sucesso!"));
        // The stop notice comes first and the ordinary end-of-run notice follows, two in all.
        QCOMPARE(r.notices.size(), 2);  // then the usual note after a run
        // The cancel question goes through control.ask with Yes and No offered and an error icon.
        // The next check shows no dialog was opened through the services.
        QCOMPARE(asked, QList<Notice>({Notice{QStringLiteral("Orbalume 5.0"),
                                              QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"),
                                              MsgIcon::Error, Yes | No, No}}));
        QVERIFY(m_services->dialogs.shown.isEmpty());
    }

    void stopAnsweredNoCarriesOn()
    {
        CardBank bank(*m_db, 15);
        GeneratorControl c;
        int polls = 0;
        // Two stop requests, at the seventh and twentieth polls. The first is answered No, so
        // generation carries on; the second is answered Yes and ends the run with 20 cards made.
        c.stopRequested = [&] {
            ++polls;
            return polls == 7 || polls == 20;
        };
        QList<int> answers{No, Yes};
        c.ask = [&](const Notice&) { return answers.takeFirst(); };
        const GenerationResult r = bank.generate(1, 50, 1, c);
        QCOMPARE(r.outcome, RunOutcome::Stopped);
        QCOMPARE(r.made, 20);
        // Both answers consumed means ask was called exactly twice, once for each request.
        QVERIFY(answers.isEmpty());
    }

    void deleteAll()
    {
        // The 100 chance-2 grids sit on the 250 cards, so 250 rows are deleted.
        fill(20, 250, 100);
        CardBank bank(*m_db, 20);
        // With 100 rows per chunk, progress reports 0 before the first chunk, then 100, 200, and
        // 250 for the short last chunk. The total is always 250.
        bank.setChunkSize(100);
        QList<int> progress;
        const BankOperationResult r = bank.deleteAll([&](int done, int total) {
            progress << done;
            QCOMPARE(total, 250);
        });
        QVERIFY(r.done);
        QCOMPARE(r.rows, 250);
        QCOMPARE(progress, QList<int>({0, 100, 200, 250}));
        QCOMPARE(bank.counts().records, 0);
        QCOMPARE(r.notices, QList<Notice>({plainNotice(QStringLiteral("Todas as cartelas foram excluídas com sucesso!"))}));
    }

    void deleteOneChance()
    {
        fill(20, 50, 30, 20);
        // Gives cards 1 to 30 chance-2 points, so the test can show that deleting chance-2 grids
        // clears only their numbers.
        m_db->exec(QStringLiteral("UPDATE cartelas SET PONTOS_C2=3 WHERE Cartela<=30"));
        CardBank bank(*m_db, 20);

        // Chance-1 grids cannot be deleted this way; the refusal leaves all 50 cards.
        BankOperationResult r = bank.deleteChanceGrids(1);
        QVERIFY(!r.done);
        QCOMPARE(r.notices.value(0).title, QStringLiteral("ORBALUME 5"));
        QVERIFY(r.notices.value(0).text.startsWith(QStringLiteral("Para apagar Cartelas Base, Tipo Chance 1")));
        QCOMPARE(bank.counts().cards, 50);

        // 30 rows, one per chance-2 grid. The chance-3 grids stay at 20.
        r = bank.deleteChanceGrids(2);
        QVERIFY(r.done);
        QCOMPARE(r.rows, 30);
        const BankCounts c = bank.counts();
        QCOMPARE(c.chance2, 0);
        QCOMPARE(c.chance3, 20);
        // A1C2, A5C2 and A20C2 sample the chance-2 number columns; all must be null on every card.
        QCOMPARE(rows(*m_db, bank.cardTable().file(), QStringLiteral("coalesce(A1C2,A5C2,A20C2) IS NOT NULL")), 0);
        // The points column survives: only the grid numbers are erased.
        QCOMPARE(rows(*m_db, bank.cardTable().file(), QStringLiteral("PONTOS_C2=3")), 30);
        QCOMPARE(r.notices.value(0).text,
                 QStringLiteral("Processo concluído com sucesso. Favor, Feche dessa Tela e Volte para continuar seus Trabalhos!"));
    }

    void recreationReplacesBankOfConnectedEvent()
    {
        // A second event: the safety copy is taken from and restored into its folder.
        const QString eventDir = m_folder->file(QStringLiteral("BINGO_02"));
        // A second database file in its own folder stands for a connected event. Recreation must
        // take and restore its safety copy there, not in the program folder.
        Database::createFile(eventDir);
        Database ev(QStringLiteral("BingoVx_ev"));
        ev.setFolder(eventDir);
        // Gives the event database the model-25 card table and identifica, taken from the main
        // database file.
        copyTables(ev, m_db->filePath(), {CardModel::forModel(25)->cardTable(), tables::identifica()});
        const CardModel& m = *CardModel::forModel(25);
        fill(25, 500, 0, 0, &ev);
        // Marks cards 1 to 60 as prepared and named, so the test can show recreation clears these
        // fields.
        ev.exec(QStringLiteral("UPDATE cartelas25 SET Codigo_cab=1, Identifica='Ana' WHERE Cartela<=60"));
        const QStringList old = snapshot(ev, m);

        CardBank bank(ev, 25);
        RecreationControl control;
        QStringList shown;
        QList<int> chances;
        int lastDone = 0;
        // Every confirmation is answered Ok, and the first 30 characters of each are kept to check
        // the five questions and their order.
        control.ask = [&](const Notice& n) {
            shown << n.text.left(30);
            return Ok;
        };
        control.chanceStarted = [&](int c) { chances << c; };
        // Progress comes from the inner generator. Its total is the 500 asked for, and the last
        // report must reach 500.
        control.generator.progress = [&](int done, int total) { lastDone = done; QCOMPARE(total, 500); };
        const RecreationResult r = bank.recreate(500, control, 0);
        QCOMPARE(r.outcome, RunOutcome::Completed);
        QCOMPARE(chances, QList<int>({1, 2, 3}));
        QCOMPARE(lastDone, 500);
        QCOMPARE(shown, QStringList({"Esse processo não pode ser par", "O sistema ira apagar a quantid",
                                     "Será Iniciado o Processo da Re", "Processo de Recriação da Chanc",
                                     "Concluída a Chance 2...Última "}));
        QVERIFY(r.notices.value(0).text.startsWith(QStringLiteral("Processo Concluído com Sucesso.")));

        const BankCounts c = bank.counts();
        QCOMPARE(c.records, 500);
        QCOMPARE(c.chance2, 500);
        QCOMPARE(c.chance3, 500);
        QCOMPARE(rows(ev, m.cardTable().file(), QStringLiteral("Codigo_cab IS NOT NULL OR Identifica IS NOT NULL")), 0);
        const QStringList now = snapshot(ev, m);
        int same = 0;
        // Counts cards whose chance-1 numbers are unchanged; zero means every one of the 500 cards
        // got a new grid.
        for (int i = 0; i < 500; ++i)
            same += now[i].section(QLatin1Char(','), 3, 27) == old[i].section(QLatin1Char(','), 3, 27);
        QCOMPARE(same, 0);

        // The copy lies in the event's tmp folder and holds the old bank.
        QVERIFY(QFile::exists(eventDir + QStringLiteral("/tmp/bingo25.txt")));
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("tmp/bingo25.txt"))));
        {
            // The copy is placed under the name bingo.db in its own folder so a Database set to
            // that folder opens it. The block closes that connection before the bank is used
            // again.
            Database copy(QStringLiteral("copy"));
            const QString copyDir = m_folder->file(QStringLiteral("copyview"));
            QDir().mkpath(copyDir);
            QFile::copy(eventDir + QStringLiteral("/tmp/bingo25.txt"), copyDir + QStringLiteral("/bingo.db"));
            copy.setFolder(copyDir);
            QCOMPARE(snapshot(copy, m), old);
        }

        // A second recreation keeps the first copy.
        QCOMPARE(bank.recreate(500, control, 0).outcome, RunOutcome::Completed);
        QVERIFY(snapshot(ev, m) != now);

        // F12 puts the copy back into the event.
        const SafetyCopyRestore back = bank.restoreSafetyCopy();
        QVERIFY(back.restored);
        QVERIFY(back.endProgram);
        QCOMPARE(back.notices.value(0).text,
                 QStringLiteral("Base anterior restaurada...o programa será ENCERRADO para que você reabra e testar se ficou OK!"));
        QCOMPARE(snapshot(ev, m), old);
    }

    void restoreWithoutCopy()
    {
        CardBank bank(*m_db, 15);
        // Removing the file at safetyCopyFile guarantees the missing-copy path however earlier
        // tests left the folder.
        QFile::remove(bank.safetyCopyFile());
        const SafetyCopyRestore r = bank.restoreSafetyCopy();
        // Without a copy nothing is restored and the program is not asked to end; only a warning
        // comes back.
        QVERIFY(!r.restored && !r.endProgram);
        QCOMPARE(r.notices.value(0),
                 (Notice{QStringLiteral("ORBALUME 5"),
                         QStringLiteral("Não foi possível localizar a base de dados ( bingo15.txt) feita automática pelo "
                                        "sistema no momento da Recriação de cartelas anteriores"),
                         MsgIcon::Warning}));
    }

    void recreationInterruptedKeepsOldBank_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop during chance 2") << true;
        QTest::newRow("engine error while the new bank takes its place") << false;
    }

    void recreationInterruptedKeepsOldBank()
    {
        QFETCH(bool, stop);
        const CardModel& m = *CardModel::forModel(20);
        fill(20, 400, 100);
        // Marks cards 1 to 50 so the snapshot also proves those marks survive a failed recreation.
        m_db->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1 WHERE Cartela<=50"));
        const QStringList old = snapshot(*m_db, m);
        CardBank bank(*m_db, 20);
        RecreationControl control;
        control.ask = [](const Notice&) { return Ok; };
        int chance = 0;
        int polls = 0;
        control.chanceStarted = [&](int c) { chance = c; };
        if (stop) {
            // Stops only on the tenth poll after chance 2 has started, so chance 1 is already
            // rebuilt when the run is cancelled.
            control.generator.stopRequested = [&] { return chance == 2 && ++polls == 10; };
            control.generator.ask = [](const Notice&) { return Yes; };
        } else {
            // A temp trigger aborts the insert of card 300 into main.cartelas. The new bank then
            // fails partway through taking the old one's place.
            m_db->exec(QStringLiteral("CREATE TEMP TRIGGER refuse_300 BEFORE INSERT ON main.cartelas WHEN NEW.Cartela=300 "
                                      "BEGIN SELECT RAISE(ABORT, 'falha'); END"));
        }
        const RecreationResult r = bank.recreate(400, control, 1);
        // Dropped at once, since the shared connection would otherwise refuse card 300 in later
        // tests.
        if (!stop)
            m_db->exec(QStringLiteral("DROP TRIGGER temp.refuse_300"));
        QCOMPARE(r.outcome, stop ? RunOutcome::Stopped : RunOutcome::Failed);
        QVERIFY(r.notices.value(0).text.endsWith(
            QStringLiteral("Nenhuma cartela foi alterada: o banco de cartelas anterior continua como estava.")));
        // In both rows the bank must equal the old snapshot, marks included.
        QCOMPARE(snapshot(*m_db, m), old);
        // No temporary tables may remain after either failure.
        QCOMPARE(rows(*m_db, QStringLiteral("sqlite_temp_master"), QStringLiteral("type='table'")), 0);
    }

    void recreationRefusesNothingToDo()
    {
        CardBank bank(*m_db, 20);
        // A zero quantity is refused with an information notice before any dialog or question.
        const RecreationResult r = bank.recreate(0, {}, 1);
        QCOMPARE(r.outcome, RunOutcome::Refused);
        QCOMPARE(r.notices.value(0).icon, MsgIcon::Information);
        QVERIFY(r.notices.value(0).text.startsWith(QStringLiteral("Favor, informe a quantidade de Cartelas a Recriar")));
        QVERIFY(m_services->dialogs.shown.isEmpty());
    }

    void preparation_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<QVariant>("stored");   // stored total before scrambling; invalid: empty
        QTest::addColumn<int>("prizes");
        QTest::addColumn<int>("foreign");       // Codigo_cab of card 1 when above 1
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("total");         // stored total after
        QTest::addColumn<int>("markedAfter");
        QTest::addColumn<QString>("message");   // start of the notice; empty: none
        const QString invalid = QStringLiteral("Favor, informe uma quantidade de cartelas a ser preparada.");
        // 60 already prepared plus 40 = 100, the whole bank. The stored total becomes 100.
        QTest::newRow("60 prepared, 40 more") << 60 << QVariant(60) << 5 << 0 << "40" << 100 << 100 << "";
        QTest::newRow("first preparation, empty total") << 0 << QVariant() << 5 << 0 << "30" << 30 << 30 << "";
        // 62 marked against a total of 60 is tolerated. Preparation continues from card 60: 60 +
        // 10 = 70, and cards 61 to 70 end up marked with zero points.
        QTest::newRow("62 marked, total 60: goes ahead") << 62 << QVariant(60) << 5 << 0 << "10" << 70 << 70 << "";
        // 63 marked against 60 is corrected instead. The total becomes 63, no new cards are
        // prepared, and a warning is returned.
        QTest::newRow("63 marked, total 60: corrected") << 63 << QVariant(60) << 5 << 0 << "10" << 63 << 63 << "ATENÇÃO...";
        // 60 + 41 = 101 exceeds the 100 cards, so it is refused and the total stays 60.
        QTest::newRow("41 more than the bank holds") << 60 << QVariant(60) << 5 << 0 << "41" << 60 << 60 << "Você informou uma quantidade superior";
        QTest::newRow("negative") << 0 << QVariant(0) << 5 << 0 << "-5" << 0 << 0 << invalid;
        QTest::newRow("zero") << 0 << QVariant(0) << 5 << 0 << "0" << 0 << 0 << invalid;
        QTest::newRow("empty") << 0 << QVariant(0) << 5 << 0 << "" << 0 << 0 << invalid;
        QTest::newRow("not a number") << 0 << QVariant(0) << 5 << 0 << "dez" << 0 << 0 << invalid;
        // A fraction is refused like text, so only whole positive numbers are accepted.
        QTest::newRow("fraction") << 0 << QVariant(0) << 5 << 0 << "2.5" << 0 << 0 << invalid;
        // Card 1 carries Codigo_cab 5 instead of 1, which blocks preparation.
        QTest::newRow("foreign mark") << 0 << QVariant(0) << 5 << 5 << "10" << 0 << 0 << "Já existe um Bingo ativo";
        // Without a stored prize total, preparation is refused.
        QTest::newRow("no prizes") << 0 << QVariant(0) << 0 << 0 << "10" << 0 << 0 << "Por favor, acesse o cadastro de bingo";
    }

    void preparation()
    {
        QFETCH(int, marked);
        QFETCH(QVariant, stored);
        QFETCH(int, prizes);
        QFETCH(int, foreign);
        QFETCH(QString, quantity);
        QFETCH(int, total);
        QFETCH(int, markedAfter);
        QFETCH(QString, message);
        fill(20, 100);
        // Marks cards 1 to marked. The next statement then gives every card nonzero points, so
        // newly prepared cards can be told apart by their zeroed points.
        m_db->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1, PONTOS=7 WHERE Cartela<=?"), {marked});
        m_db->exec(QStringLiteral("UPDATE cartelas SET PONTOS=7, PONTOS_C3=2"));
        if (foreign)
            m_db->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=? WHERE Cartela=1"), {foreign});
        // Totals are written in the stored form from storedCount; an invalid stored value leaves
        // Total_cart null.
        setRecord(stored.isValid() ? QVariant(storedCount(stored.toInt())) : QVariant(),
                  prizes ? QVariant(storedCount(prizes)) : QVariant());
        const QString recordBefore = recordValue(QStringLiteral("Total_cart"));

        CardBank bank(*m_db, 20);
        int lastProgress = -1;
        const PreparationResult r = bank.prepare(quantity, [&](int done, int) { lastProgress = done; });
        QCOMPARE(rows(*m_db, bank.cardTable().file(), QStringLiteral("Codigo_cab=1")), markedAfter);
        if (message.isEmpty()) {
            QCOMPARE(r.outcome, PreparationResult::Outcome::Prepared);
            QVERIFY(r.notices.isEmpty());
            QCOMPARE(lastProgress, quantity.toInt());
            // The new cards follow the last prepared one, with their points zeroed.
            QCOMPARE(rows(*m_db, bank.cardTable().file(), QStringLiteral("Codigo_cab=1 AND Cartela>%1 AND PONTOS=0 AND PONTOS_C3=0")
                                                       .arg(stored.toInt())),
                     quantity.toInt());
        } else {
            QVERIFY2(r.notices.value(0).text.startsWith(message), qPrintable(r.notices.value(0).text));
            // focusQuantity is set only for the invalid-quantity message, not for other refusals
            // or the correction.
            QCOMPARE(r.focusQuantity, message.startsWith(QStringLiteral("Favor, informe")));
        }
        if (r.outcome == PreparationResult::Outcome::Prepared || r.outcome == PreparationResult::Outcome::Corrected) {
            QCOMPARE(r.total, total);
            // The stored text must decode back to the expected total through readStoredCount.
            QCOMPARE(readStoredCount(recordValue(QStringLiteral("Total_cart"))), std::optional<int>(total));
            QCOMPARE(recordValue(QStringLiteral("Situacao")), QStringLiteral("Bingo Ativo"));
            QCOMPARE(bank.readRecord().preparedTotal, QString::number(total));
        } else {
            QCOMPARE(r.outcome, PreparationResult::Outcome::Refused);
            // A refusal leaves the stored text exactly as it was.
            QCOMPARE(recordValue(QStringLiteral("Total_cart")), recordBefore);
        }
    }

    void release()
    {
        fill(15, 100);
        m_db->exec(QStringLiteral("UPDATE cartelas15 SET Codigo_cab=1, PONTOS=4, Pontos_Total_Maior=4 WHERE Cartela<=60"));
        // Fills holder fields on card 5, which is prepared, and card 80, which is not. Release
        // must clear both.
        m_db->exec(QStringLiteral("UPDATE cartelas15 SET Validado='Sim', Pago='2026-01-10', Identifica='Rui', Endereco='R', "
                                  "Cidade='C', Fone='1', Valid_tipo='Unc', Tipo_ganha_maior='Única', Tipo_ganha_menor='Única' "
                                  "WHERE Cartela IN (5, 80)"));
        // Also stores a total of 9 under the model-20 field, to show release touches only model
        // 15.
        m_db->exec(QStringLiteral("UPDATE identifica SET Total_cart15=?, Situacao15='Bingo Ativo', Total_cart=?"),
                   {storedCount(60), storedCount(9)});
        CardBank bank(*m_db, 15);
        // 30 rows per chunk on 100 cards gives progress 0, 30, 60, 90 and 100.
        bank.setChunkSize(30);
        QList<int> progress;
        const PreparationResult r = bank.releaseAll([&](int done, int total) { progress << done; QCOMPARE(total, 100); });
        QCOMPARE(r.outcome, PreparationResult::Outcome::Released);
        QCOMPARE(progress, QList<int>({0, 30, 60, 90, 100}));
        QCOMPARE(rows(*m_db, bank.cardTable().file(),
                      QStringLiteral("Codigo_cab IS NULL AND PONTOS=0 AND PONTOS_C2=0 AND PONTOS_C3=0 AND Pontos_Total_Maior=0 "
                                     "AND Pontos_Total_Menor=0 AND coalesce(Validado, Pago, Identifica, Endereco, Cidade, Fone, "
                                     "Valid_tipo, Tipo_ganha_maior, Tipo_ganha_menor) IS NULL")),
                 100);
        QCOMPARE(readStoredCount(recordValue(QStringLiteral("Total_cart15"))), std::optional<int>(0));
        QCOMPARE(recordValue(QStringLiteral("Situacao15")), QStringLiteral("Inativo"));
        QCOMPARE(readStoredCount(recordValue(QStringLiteral("Total_cart"))), std::optional<int>(9));  // other models untouched

        // Preparing again starts at card 1.
        m_db->exec(QStringLiteral("UPDATE identifica SET Total_premio15=?"), {storedCount(3)});
        // The released total is 0, so preparing 10 marks cards 1 to 10.
        QCOMPARE(bank.prepare(QStringLiteral("10")).total, 10);
        QCOMPARE(rows(*m_db, bank.cardTable().file(), QStringLiteral("Codigo_cab=1 AND Cartela<=10")), 10);
    }

    void recordAndArtLists()
    {
        m_db->exec(QStringLiteral("UPDATE identifica SET Total_cart25=?, Situacao25='Bingo Ativo', Total_premio25=?"),
                   {storedCount(60), storedCount(4)});
        // readRecord turns the stored counts back into plain numbers as text.
        const ModelRecord rec = CardBank(*m_db, 25).readRecord();
        QCOMPARE(rec.preparedTotal, QStringLiteral("60"));
        QCOMPARE(rec.situation, QStringLiteral("Bingo Ativo"));
        QCOMPARE(rec.prizeTotal, QStringLiteral("4"));

        // Paths are built under the given root. For covers and borders the list index equals the
        // file number, so border slot 0 is an empty path; headers end at cab18 in 19 entries.
        const ArtLists a = artFileLists(QStringLiteral("/p"), 25);
        QCOMPARE(a.headerFiles.size(), 19);
        QCOMPARE(a.coverFiles.size(), 26);
        QCOMPARE(a.borderFiles.size(), 11);
        QCOMPARE(a.headerFiles.last(), QStringLiteral("/p/mod/cab18.jpg"));
        QCOMPARE(a.coverFiles.value(3), QStringLiteral("/p/mod/IMG_CAPA_25/Capa3.jpg"));
        QCOMPARE(a.borderFiles.value(0), QString());
        QCOMPARE(a.borderFiles.value(10), QStringLiteral("/p/mod/borda10.jpg"));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCardBank)
#include "tst_cardbank.moc"
