// Events without their window: free folder numbers, creation (copy and reset) and its
// failures, deletion and its refusals, connection, and the connected event staying put
// across a creation.

#include "app/session.h"
#include "app/manager/events.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "app/scrambler.h"
#include "eventtestutil.h"
#include "platform/storage/dataset.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

// The manager's data as start-up leaves it, without its windows: both connections on a
// fresh program folder, the event list and the bingo record open.
struct Manager {
    TestServices services;
    ProgramFolder folder;
    Session session;
    // Members are built in the order they are declared, so the services, the folder and the
    // session all exist before this dataset takes `session.programDatabase`.
    Dataset events{session.programDatabase};
    // Both connections are pointed at the program folder itself, so the default event's database
    // sits there. The creation test relies on this when it checks that the event connection still
    // names the program folder.
    Manager()
    {
        Session::connectDatabase(session.programDatabase, folder.path());
        Session::connectDatabase(session.eventDatabase, folder.path());
        // The table is set before `open()`, which reads the event list from the program
        // connection. With nothing added, the list holds only the default event's row.
        events.setTable(tables::eventGer());
        events.open();
        session.bingoRecord->open();
        // This runs only after the bingo record is open: `preparedTotalOfEachModel` reopens the
        // record and calls it again to pick up a changed `ModeloB` as `cardModel`.
        session.activateRecordModel();
    }
};

// A new record in the event list and its folder, as "CRIAR NOVO" then "Gravar Evento" make them.
EventOutcome create(Manager& app, const QString& name, QString folderName = {})
{
    // The helper works on the manager's own list, so later `setRecNo` and `state()` checks see the
    // record it appended.
    Dataset& list = app.events;
    list.append();
    list.setValue(QStringLiteral("EVENTO_GER"), name);
    // When no folder is given, the next free one is chosen from the names stored in `Event_ger`
    // and the folders already on disk. For a first creation this is `BINGO_02`.
    if (folderName.isEmpty())
        folderName = chooseEventFolder(*app.session.programDatabase, app.folder.path()).folderName;
    // `createEvent` builds the folder and posts the appended record.
    // `creationFailureLeavesNothing` shows that on failure it also drops that record and leaves
    // the list in Browse.
    return createEvent(list, folderName);
}

// "EXCLUIR" on the current record of the list, the question answered `answer`.
EventOutcome deleteCurrent(Manager& app, int answer, QList<Notice>* asked = nullptr)
{
    // Any question is answered with `answer`, and it is recorded when `asked` is given. A refusal
    // such as "another event connected" returns before asking, as `TestEventList` shows with its
    // counter staying 0.
    const EventOutcome r = confirmEventDeletion(app.events, app.session.eventFolderName, [&](const Notice& n) {
        if (asked)
            *asked << n;
        return answer;
    });
    // The folder and the record are removed only after the confirmation succeeds. Otherwise the
    // refusal outcome, with its notices, is returned unchanged.
    return r.done ? deleteEvent(app.events, app.folder.path()) : r;
}

} // namespace

// Each slot builds its own `Manager`, so no test sees data left by another.
class TestEvents : public QObject {
    Q_OBJECT

private slots:
    // `listed` holds the `CAMINHO_BD` values of the list, with "" for the default event. `onDisk`
    // names the entries made in the folder, and a "file:" prefix makes a plain file instead of a
    // folder. The expected name is the lowest number from 2 that is free both in the list and on
    // disk.
    void freeFolderNumber_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("expected");
        // With only the default event listed, numbering starts at 2, not 1.
        QTest::newRow("first creation") << QStringList{""} << QStringList{} << "BINGO_02";
        // Numbers 02 and 03 are taken in both places, so the next free one is 04.
        QTest::newRow("three listed") << QStringList{"", "BINGO_02", "BINGO_03"} << QStringList{"BINGO_02", "BINGO_03"} << "BINGO_04";
        // Count + 1 would be BINGO_03 here, the folder of a living event.
        QTest::newRow("gap after a deletion") << QStringList{"", "BINGO_03"} << QStringList{"BINGO_03"} << "BINGO_02";
        // The free number in the middle is found before any number past the end.
        QTest::newRow("gap in the middle") << QStringList{"", "BINGO_02", "BINGO_04"} << QStringList{"BINGO_02", "BINGO_04"} << "BINGO_03";
        // A folder with no record still blocks its number, so an existing folder is never reused
        // for a new event.
        QTest::newRow("stray folder without record") << QStringList{"", "BINGO_02"} << QStringList{"BINGO_02", "BINGO_03"} << "BINGO_04";
        // A plain file of that name blocks the number as well as a folder does.
        QTest::newRow("stray file of that name") << QStringList{""} << QStringList{"file:BINGO_02"} << "BINGO_03";
        // "BINGO_2" is read as number 2, so 02 is taken even though the padded name differs.
        QTest::newRow("number listed without padding") << QStringList{"", "BINGO_2"} << QStringList{} << "BINGO_03";
        QStringList many{""};
        // This lists 02 to 99, so the only free number is 100.
        for (int n = 2; n <= 99; ++n)
            many << QStringLiteral("BINGO_%1").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow("past two digits") << many << QStringList{} << "BINGO_100";
    }

    void freeFolderNumber()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, onDisk);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& entry : onDisk) {
            if (entry.startsWith("file:")) {
                // `mid(5)` drops the five characters of "file:".
                QFile f(QDir(dir.path()).filePath(entry.mid(5)));
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir(dir.path()).mkdir(entry));
            }
        }
        QCOMPARE(freeEventFolder(listed, dir.path()), expected);
    }

    void creationCopiesAndResetsTheNamedTables()
    {
        Manager app;
        Database& def = *app.session.eventDatabase;
        // The default event in use: hand-outs, raffles, sellers, rounds, sold and scored cards.
        def.exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (1, 'Ana'), (2, 'Beto')");
        def.exec("INSERT INTO cart_entre (Codvend, Total_cart, Comissao) VALUES (1, 50, 1000), (2, 20, 500)");
        def.exec("INSERT INTO Rifa_cad (Nome_rifa, Valor_rifa) VALUES ('Rifa da festa', '5,00')");
        def.exec("INSERT INTO Rifa_rep (Cod_num, Numero1) VALUES (1, 17)");
        def.exec("INSERT INTO Conf_Grav (NOME_EVENTO, PEDRAS_CHAM) VALUES ('Rodada', '01-02-03')");
        def.exec("UPDATE cartelas SET Codigo_cab=1, PONTOS=7, PONTOS_C2=3, Pontos_Total_Maior=7, Identifica='Fulano', "
                 "Pago='2026-01-02', Validado='Sim', Valid_tipo='Unc', Cidade='X', Fone='1', Endereco='Rua'");
        // Only 40 cards are left in `cartelas15`, so that table prepares all 40, while the other
        // two hold more than 60.
        def.exec("DELETE FROM cartelas15 WHERE Cartela > 40");
        def.exec("UPDATE pos SET Imagem_fundo='fundo.jpg', Modo_imagem='1'");
        def.exec("UPDATE identifica SET TITULO='MEU BINGO', Art_cab='cab.jpg', REALIZAR='2026-03-01', Valor=2500, ModeloB='75x25'");
        def.exec("UPDATE anot SET Notas='minhas notas'");
        def.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Caixa 1')");
        def.exec("INSERT INTO Caixa (Cod_evento, Descricao, Receita) VALUES (1, 'Venda', 10000)");
        // More than 60 cards are needed so that the limit of 60 prepared cards is seen to cut.
        QVERIFY(count(def, "SELECT count(*) FROM cartelas") > 60);
        QVERIFY(count(def, "SELECT count(*) FROM cartelas25") > 60);
        // A snapshot is taken before creation, to prove afterwards that the default event was not
        // changed.
        QMap<QString, QStringList> before;
        for (const QString& t : {"Event_ger", "anot", "Cad_cx", "Caixa", "cart_entre", "Rifa_cad", "cartelas", "identifica"})
            before[t] = tableRows(def, t);

        const EventFolderChoice choice = chooseEventFolder(*app.session.programDatabase, app.folder.path());
        QCOMPARE(choice.folderName, QStringLiteral("BINGO_02"));
        // The folder is passed explicitly, so that `chooseEventFolder` runs only once, in the
        // check above.
        const EventOutcome r = create(app, "Festa Junina", choice.folderName);
        QVERIFY(r.done);

        // The new event's folder gets its own database, the three image sub-folders and an ini
        // file.
        const QString folder = app.folder.file("BINGO_02");
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("bingo.db")));
        for (const char* sub : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num"})
            QVERIFY2(QFileInfo(QDir(folder).filePath(sub)).isDir(), sub);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("Public/img_tmp.ini")));

        // The list names the new folder; the connection stays with the event that was connected.
        QCOMPARE(tableRows(*app.session.programDatabase, "Event_ger").size(), 2);
        QCOMPARE(app.session.programDatabase->scalar("SELECT CAMINHO_BD FROM Event_ger WHERE EVENTO_GER='Festa Junina'").toString(),
                 QStringLiteral("BINGO_02"));
        // Creating an event does not connect it: the session keeps an empty folder name, and its
        // event connection stays in the program folder.
        QCOMPARE(app.session.eventFolderName, QString());
        QCOMPARE(QDir(app.session.eventDatabase->folder()), QDir(app.folder.path()));

        // A separate connection named "ev" reads the new database without touching the session's
        // connections.
        Database ev(QStringLiteral("ev"));
        ev.setFolder(folder);
        // Exactly the event's tables; the shared ones stay in the program folder.
        QStringList present;
        // SQLite's internal tables are excluded, so only the program's tables are compared.
        QSqlQuery q = ev.exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (q.next())
            present << q.value(0).toString();
        QStringList expectedTables;
        for (const Table& t : eventTables())
            expectedTables << t.name();
        // Both lists are sorted, because `sqlite_master` order and `eventTables()` order need not
        // match.
        std::sort(expectedTables.begin(), expectedTables.end());
        std::sort(present.begin(), present.end());
        QCOMPARE(present, expectedTables);

        // Emptied and kept.
        QCOMPARE(count(ev, "SELECT count(*) FROM cart_entre"), 0);
        QCOMPARE(count(ev, "SELECT count(*) FROM Rifa_cad"), 0);
        QCOMPARE(tableRows(ev, "cadVendedor"), tableRows(def, "cadVendedor"));
        QCOMPARE(tableRows(ev, "Conf_Grav"), tableRows(def, "Conf_Grav"));
        QCOMPARE(tableRows(ev, "Rifa_rep"), tableRows(def, "Rifa_rep"));
        QCOMPARE(tableRows(ev, "RifaBase"), tableRows(def, "RifaBase"));
        // The index is rebuilt in the copy along with its table.
        QCOMPARE(ev.scalar("SELECT sql FROM sqlite_master WHERE name='CodVend_idx'").toString().isEmpty(), false);

        // Cards: all cleared, the first 60 prepared (all 40 of the short table), numbers kept.
        struct Card { const char* table; int prepared; const char* total; };
        // `prepared` is the number of cards marked `Codigo_cab=1`. `total` is the `identifica`
        // column that stores it for that table.
        for (const Card& c : {Card{"cartelas", 60, "Total_cart"}, Card{"cartelas15", 40, "Total_cart15"},
                              Card{"cartelas25", 60, "Total_cart25"}}) {
            const QString t = QString::fromLatin1(c.table);
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab=1").arg(t)), c.prepared);
            // A count equal to `max(Cartela)` means that, with distinct numbers from 1, exactly
            // cards 1 to N are the prepared ones. For example, 60 rows with a maximum of 60 means
            // cards 1 to 60.
            QCOMPARE(count(ev, QStringLiteral("SELECT max(Cartela) FROM %1 WHERE Codigo_cab=1").arg(t)), c.prepared);
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab IS NOT NULL AND Codigo_cab<>1").arg(t)), 0);
            // Any non-zero score fails this check, and so does a null `PONTOS`, so scores must be
            // reset to 0, not cleared.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE PONTOS<>0 OR PONTOS_C2<>0 OR PONTOS_C3<>0 "
                                              "OR Pontos_Total_Maior<>0 OR Pontos_Total_Menor<>0 OR PONTOS IS NULL").arg(t)), 0);
            // `coalesce` is non-null as soon as any one of these buyer or winner fields still
            // holds a value.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(Identifica,Pago,Validado,Valid_tipo,"
                                              "Cidade,Fone,Endereco,Tipo_ganha_maior,Tipo_ganha_menor) IS NOT NULL").arg(t)), 0);
            // Row counts and the sum of the `A1` numbers match the default event, so the cards are
            // kept and only their marks are reset.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1").arg(t)), count(def, QStringLiteral("SELECT count(*) FROM %1").arg(t)));
            QCOMPARE(ev.scalar(QStringLiteral("SELECT sum(A1) FROM %1").arg(t)), def.scalar(QStringLiteral("SELECT sum(A1) FROM %1").arg(t)));
            // The stored total is the number of rows actually prepared.
            QCOMPARE(readStoredCount(ev.scalar(QStringLiteral("SELECT %1 FROM identifica").arg(c.total)).toString()),
                     std::optional<int>(c.prepared));
        }
        // The background image fields are cleared in all three position tables, while their rows
        // are kept.
        for (const char* t : {"pos", "pos15", "pos25"}) {
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Imagem_fundo IS NOT NULL OR Modo_imagem IS NOT NULL").arg(t)), 0);
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1").arg(t)), count(def, QStringLiteral("SELECT count(*) FROM %1").arg(t)));
        }
        // The column named with "Ç" is quoted so that SQLite reads it as one identifier.
        QSqlQuery id = ev.exec("SELECT TITULO, ModeloB, Valor, Art_cab, REALIZAR, Situacao, seg, Total_premio, \"ORGANIZAÇÃO\" FROM identifica");
        QVERIFY(id.next());
        QCOMPARE(id.value(0).toString(), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        // The model goes back to 75x20 even though the default event was set to 75x25, and `Valor`
        // goes back to 1000 from 2500.
        QCOMPARE(id.value(1).toString(), QStringLiteral("75x20"));
        QCOMPARE(id.value(2).toInt(), 1000);
        QVERIFY(id.value(3).isNull());
        QCOMPARE(id.value(4).toString(), QStringLiteral("2026-03-01")); // kept from the copy
        QCOMPARE(id.value(5).toString(), QStringLiteral("Bingo Ativo"));
        QCOMPARE(id.value(6).toString(), QStringLiteral("1 TV LED 32\""));
        QCOMPARE(readStoredCount(id.value(7).toString()), std::optional<int>(5));
        QVERIFY(id.value(8).toString().startsWith("Digite aqui"));

        // The default event and the shared tables are untouched (the list gained one row).
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // The snapshot was taken with only the default row, so only the first row of the grown
            // list is compared.
            if (it.key() == "Event_ger")
                QCOMPARE(tableRows(*app.session.programDatabase, it.key()).mid(0, 1), it.value());
            else
                QCOMPARE(tableRows(def, it.key()), it.value());
        }

        // Creation returns its messages as notices; nothing goes through the dialog service, as
        // the empty `shown` list confirms.
        QCOMPARE(r.notices.size(), 3);
        QVERIFY(r.notices.at(0).text.startsWith("Processo Concluído com Sucesso. Para usar Esse evento"));
        QVERIFY(r.notices.at(1).text.startsWith("Processo Concluído com Sucesso. \n\n- Caso queira"));
        QCOMPARE(r.notices.at(2), boxNotice(QStringLiteral("ORBALUME 5"),
                                            QStringLiteral("Criação Concluída com Sucesso. Se possível, melhor será "
                                                           "Encerrar o Programa e REABRÍ-LO."),
                                            MsgIcon::Warning));
        QVERIFY(app.services.dialogs.shown.isEmpty());
    }

    void creationAfterADeletionLeavesOtherEventsAlone()
    {
        Manager app;
        QVERIFY(create(app, "Um").done);
        QVERIFY(create(app, "Dois").done);
        // "Dois" got `BINGO_03`, and its title is changed so that a later creation can be seen to
        // leave that folder alone.
        Database other(QStringLiteral("dois"));
        other.setFolder(app.folder.file("BINGO_03"));
        other.exec("UPDATE identifica SET TITULO='DADOS DO DOIS'");
        other.close();

        // The list is numbered from 1: record 1 is the default event and record 2 is "Um" in
        // `BINGO_02`.
        app.events.setRecNo(2); // "Um", BINGO_02
        QList<Notice> asked;
        const EventOutcome r = deleteCurrent(app, Yes, &asked);
        // The question is asked exactly once, with the error icon, before anything is removed.
        QCOMPARE(asked, QList<Notice>({question(QStringLiteral("ORBALUME 5"), QStringLiteral("Deseja Excluir o Evento atual?"),
                                                MsgIcon::Error)}));
        QVERIFY(r.done);
        QCOMPARE(r.notices.value(0).text, QStringLiteral("Evento Excluído com Sucesso!"));
        QVERIFY(!QFileInfo::exists(app.folder.file("BINGO_02")));

        // The gap left by the deletion is reused, so "Tres" takes `BINGO_02` instead of
        // `BINGO_04`.
        QVERIFY(create(app, "Tres").done);
        QCOMPARE(app.session.programDatabase->scalar("SELECT CAMINHO_BD FROM Event_ger WHERE EVENTO_GER='Tres'").toString(),
                 QStringLiteral("BINGO_02"));
        QCOMPARE(other.scalar("SELECT TITULO FROM identifica").toString(), QStringLiteral("DADOS DO DOIS"));
    }

    void creationFailureLeavesNothing_data()
    {
        // `folderTaken` makes the folder fail before anything is built. Otherwise a trigger makes
        // the record fail after the folder has been built.
        QTest::addColumn<bool>("folderTaken");
        QTest::addColumn<QString>("detail");
        QTest::newRow("folder already there") << true << "já existe";
        QTest::newRow("record refused after the folder was built") << false << "lista recusada";
    }

    void creationFailureLeavesNothing()
    {
        QFETCH(bool, folderTaken);
        QFETCH(QString, detail);
        Manager app;
        const QStringList before = tableRows(*app.session.programDatabase, "Event_ger");
        if (folderTaken) {
            // A folder already holding a file makes creation refuse with "já existe". The file
            // then proves that the folder was not removed.
            QDir().mkpath(app.folder.file("BINGO_02"));
            QFile foreign(app.folder.file("BINGO_02/alheio.txt"));
            QVERIFY(foreign.open(QIODevice::WriteOnly));
        } else {
            // The TEMP trigger lives only on this connection and aborts any insert into
            // `main.Event_ger`, so the failure comes after the folder has been copied.
            app.session.programDatabase->exec("CREATE TEMP TRIGGER recusa BEFORE INSERT ON main.Event_ger "
                                    "BEGIN SELECT RAISE(ABORT, 'lista recusada'); END");
        }

        // `BINGO_02` is named directly, so the chooser cannot step past the taken folder.
        const EventOutcome r = create(app, "Falha", "BINGO_02");
        QVERIFY(!r.done);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.at(0).title, QStringLiteral("ORBALUME 5"));
        QCOMPARE(r.notices.at(0).icon, MsgIcon::Error);
        QVERIFY(r.notices.at(0).text.startsWith(
            "FALHA na Criação do Evento! Nenhum evento foi criado.\n\nDetalhe da Falha\n\n"));
        QVERIFY2(r.notices.at(0).text.contains(detail), qPrintable(r.notices.at(0).text));
        // The new record is dropped, and the folder goes only when this creation made it.
        QCOMPARE(app.events.state(), Dataset::Browse);
        QCOMPARE(tableRows(*app.session.programDatabase, "Event_ger"), before);
        QCOMPARE(QFileInfo::exists(app.folder.file("BINGO_02/alheio.txt")), folderTaken);
        // The folder survives only when it existed before this creation.
        QCOMPARE(QFileInfo::exists(app.folder.file("BINGO_02")), folderTaken);
    }

    void deletionRefusals_data()
    {
        // `recNo` 1 is the default event and 2 is the added "Outro". `folder` is that record's
        // `CAMINHO_BD`, where a null `QVariant` stores no value at all.
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QVariant>("folder");
        QTest::addColumn<QString>("message");
        const QString defaultRefused = QStringLiteral("Não é permitido excluir o Evento Padrão!");
        const QString notOnDefault = QStringLiteral("Para excluir um Evento, você precisa está Conectado com a Base de Evento PADRÃO");
        const QString invalidFolder = QStringLiteral("Este Evento não indica uma pasta de evento válida");
        QTest::newRow("default event") << 1 << "" << QVariant("BINGO_02") << defaultRefused;
        QTest::newRow("another event connected") << 2 << "BINGO_02" << QVariant("BINGO_02") << notOnDefault;
        QTest::newRow("empty folder") << 2 << "" << QVariant() << invalidFolder;
        QTest::newRow("blank folder") << 2 << "" << QVariant("") << invalidFolder;
        QTest::newRow("parent folder") << 2 << "" << QVariant("../vitima") << invalidFolder;
        // "@abs" is replaced in the test body by an absolute folder outside the program folder.
        QTest::newRow("absolute path") << 2 << "" << QVariant("@abs") << invalidFolder;
        // The name starts as an event folder but ".." leads back out of it.
        QTest::newRow("event folder and beyond") << 2 << "" << QVariant("BINGO_02/..") << invalidFolder;
        // "Public" is a sub-folder that is not named as an event folder, so it is refused too.
        QTest::newRow("other sub-folder") << 2 << "" << QVariant("Public") << invalidFolder;
    }

    void deletionRefusals()
    {
        QFETCH(int, recNo);
        QFETCH(QString, connected);
        QFETCH(QVariant, folder);
        QFETCH(QString, message);
        Manager app;
        QTemporaryDir outside;
        // A sibling folder holding a file, plus a folder elsewhere, show that no refused path
        // removes anything outside the event folders.
        const QString victim = QDir(app.folder.path()).filePath("../vitima");
        QDir().mkpath(victim);
        QFile(QDir(victim).filePath("dado.txt")).open(QIODevice::WriteOnly);
        QDir().mkpath(QDir(outside.path()).filePath("alvo"));
        if (folder.toString() == "@abs")
            folder = QDir(outside.path()).filePath("alvo");
        QDir().mkpath(app.folder.file("BINGO_02"));
        addEventRecord(app.session, "Outro", folder);
        // The connected folder is set directly, without calling `connectEvent`.
        app.session.eventFolderName = connected;

        Dataset& list = app.events;
        // The list is refreshed so that it sees the record added through the session.
        list.refresh();
        list.setRecNo(recNo);
        const QStringList before = tableRows(*app.session.programDatabase, "Event_ger");
        const EventOutcome r = deleteCurrent(app, Yes);

        QVERIFY(!r.done);
        // `value()` gives an empty notice when there is none, so a missing message fails
        // `startsWith` instead of crashing.
        const QString text = r.notices.value(r.notices.size() - 1).text;
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QCOMPARE(tableRows(*app.session.programDatabase, "Event_ger"), before);
        QVERIFY(QFileInfo::exists(app.folder.file("bingo.db")));
        QVERIFY(QFileInfo::exists(app.folder.file("BINGO_02")));
        QVERIFY(QFileInfo::exists(QDir(victim).filePath("dado.txt")));
        QVERIFY(QFileInfo::exists(QDir(outside.path()).filePath("alvo")));
        // The sibling folder is removed by hand because it lies outside the program folder.
        QDir(victim).removeRecursively();
    }

    void connectionSwitchesOrKeepsTheEvent()
    {
        Manager app;
        QVERIFY(createEventFolder("BINGO_02").done);
        {
            Database ev(QStringLiteral("ev"));
            ev.setFolder(app.folder.file("BINGO_02"));
            ev.exec("UPDATE identifica SET ModeloB='75x25', TITULO='VINTE E CINCO'");
        }
        // A successful connection switches the folder name, the card model, the card table file
        // and the bingo record together.
        EventOutcome r = connectEvent(app.session, "BINGO_02", "Bingo 25");
        QVERIFY2(r.done, qPrintable(r.notices.value(0).text));
        QCOMPARE(r.notices, QList<Notice>({plainNotice(QStringLiteral("Conexão com Base[ Bingo 25 ] Feita com Sucesso!"))}));
        QCOMPARE(app.session.eventFolderName, QStringLiteral("BINGO_02"));
        QCOMPARE(int(app.session.cardModel), 25);
        QCOMPARE(app.session.cardTableFile, QStringLiteral("cartelas25.DB"));
        QCOMPARE(app.session.bingoRecord->text("TITULO"), QStringLiteral("VINTE E CINCO"));

        // A damaged database is told in Portuguese; the engine's English is only a detail.
        QDir().mkpath(app.folder.file("BINGO_06"));
        {
            QFile junk(app.folder.file("BINGO_06/bingo.db"));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // 8192 bytes of 'x' carry no database header, so SQLite reports "file is not a
            // database".
            junk.write(QByteArray(8192, 'x'));
        }
        r = connectEvent(app.session, "BINGO_06", "Danificado");
        QVERIFY(!r.done);
        const QString text = r.notices.value(0).text;
        QVERIFY2(text.contains(QStringLiteral("não é um banco de dados válido.\n\n(Detalhe técnico: file is not a database")),
                 qPrintable(text));
        // The engine's English must come after the "(Detalhe técnico: " label, not in the main
        // sentence.
        QVERIFY2(text.indexOf(QStringLiteral("not a database")) > text.indexOf(QStringLiteral("(Detalhe técnico: ")), qPrintable(text));

        // A folder without tables, or no event folder at all: the connected event stays.
        for (const QString& folderName : {QStringLiteral("BINGO_05"), QStringLiteral("BINGO_06"), QStringLiteral("../fora")}) {
            r = connectEvent(app.session, folderName, "Sem dados");
            QVERIFY(!r.done);
            QCOMPARE(r.notices.size(), 1);
            QCOMPARE(r.notices.at(0).title, QStringLiteral("ORBALUME 5"));
            QCOMPARE(r.notices.at(0).icon, MsgIcon::Error);
            QVERIFY(r.notices.at(0).text.startsWith("Não foi possível conectar com o evento [ Sem dados ].\n\n"));
            QVERIFY(r.notices.at(0).text.endsWith("\n\nO evento anterior continua conectado."));
            QCOMPARE(app.session.eventFolderName, QStringLiteral("BINGO_02"));
            QCOMPARE(app.session.bingoRecord->text("TITULO"), QStringLiteral("VINTE E CINCO"));
        }
    }
};

// `QTEST_MAIN` supplies `main`, which creates the application object and runs every private slot
// in order.
QTEST_MAIN(TestEvents)
#include "tst_events.moc"
