// Events: free folder numbers, creation (copy and reset), deletion and its refusals,
// and the connected event staying put across a creation.

#include "app/manager/events.h"
#include "app/manager/windows/eventwindows.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/manager/windows/eventswindow.h"
#include "platform/storage/dataset.h"
#include "windowsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;


using namespace orb;

namespace {

using App = test::ManagerApp;

// Dumps a whole table as one string per row, columns joined by '|' in column order and rows
// ordered by rowid, so complete tables can be compared with QCOMPARE. Values go through toString,
// so a NULL and an empty text read the same. The where text is placed verbatim after the quoted
// table name, so it must be a full clause starting with WHERE, or nothing.
QStringList rows(Database& db, const QString& table, const QString& where = {})
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 %2 ORDER BY rowid").arg(quoteName(table), where));
    // The column count is read once from the result's record, so every row yields the same number
    // of fields.
    const int columns = q.record().count();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < columns; ++i)
            cols << q.value(i).toString();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// The statement's single value converted with toInt, so a value that is not a number, such as max
// over no rows, reads as 0.
int count(Database& db, const QString& statement, const QVariantList& params = {})
{
    return db.scalar(statement, params).toInt();
}

// Appends a row to the event list kept in Database2, with a fixed creation date. The folder is a
// QVariant so that a row with no folder value at all can be written, as the empty-folder refusal
// case needs.
void addEventRecord(Tdm& tdm, const QString& name, const QVariant& folder)
{
    tdm.Database2->exec(QStringLiteral("INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES (?, '2026-01-10', ?)"),
                        {name, folder});
}

// Creates an event through the window's two presses.
void createThroughWindow(TForm_Gerencia& w, const QString& name)
{
    // The first press only opens entry: the button's label must turn to the save wording before
    // the name is typed. The second press does the creation.
    w.BTN_NOVOClick();
    QCOMPARE(w.BTN_NOVO->text(), QStringLiteral("Gravar Evento"));
    QTest::keyClicks(w.DBEdit1, name);
    w.BTN_NOVOClick();
}

} // namespace

class TestEvents : public QObject {
    Q_OBJECT

private slots:
    // The event windows are registered once, before any test builds a window.
    void initTestCase() { registerEventWindows(); }

    // Every row lists a blank entry first. The expected name is the lowest free number from 02 up,
    // counting both listed names and entries found on disk as taken.
    void freeFolderNumber_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("expected");
        // With nothing else listed or on disk, numbering starts at 02.
        QTest::newRow("first creation") << QStringList{""} << QStringList{} << "BINGO_02";
        QTest::newRow("three listed") << QStringList{"", "BINGO_02", "BINGO_03"} << QStringList{"BINGO_02", "BINGO_03"} << "BINGO_04";
        // Count + 1 would be BINGO_03 here, the folder of a living event.
        QTest::newRow("gap after a deletion") << QStringList{"", "BINGO_03"} << QStringList{"BINGO_03"} << "BINGO_02";
        // 02 and 04 are taken, so the free 03 wins over the highest number plus one.
        QTest::newRow("gap in the middle") << QStringList{"", "BINGO_02", "BINGO_04"} << QStringList{"BINGO_02", "BINGO_04"} << "BINGO_03";
        // A folder on disk counts as taken even without a list entry: 02 is listed, 03 exists only
        // on disk, so the result is 04.
        QTest::newRow("stray folder without record") << QStringList{"", "BINGO_02"} << QStringList{"BINGO_02", "BINGO_03"} << "BINGO_04";
        // A plain file with the folder's name blocks that name too, so 02 is skipped and 03 is
        // returned.
        QTest::newRow("stray file of that name") << QStringList{""} << QStringList{"file:BINGO_02"} << "BINGO_03";
        // "BINGO_2" is treated as number 2, so the padded 02 is taken and 03 follows.
        QTest::newRow("number listed without padding") << QStringList{"", "BINGO_2"} << QStringList{} << "BINGO_03";
        // Fills every number from 02 to 99, so the next one is 100; the two-digit padding is only
        // a minimum width.
        QStringList many{""};
        for (int n = 2; n <= 99; ++n)
            many << QStringLiteral("BINGO_%1").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow("past two digits") << many << QStringList{} << "BINGO_100";
    }

    void freeFolderNumber()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, onDisk);
        QFETCH(QString, expected);
        // Each row gets its own temporary directory, removed when it goes out of scope, so entries
        // from one row never reach the next.
        QTemporaryDir dir;
        for (const QString& entry : onDisk) {
            // The "file:" prefix marks an entry made as an empty file instead of a directory;
            // mid(5) drops the five prefix characters.
            if (entry.startsWith("file:")) {
                QFile f(QDir(dir.path()).filePath(entry.mid(5)));
                // Opening for writing creates the empty file; it is closed when f is destroyed.
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir(dir.path()).mkdir(entry));
            }
        }
        QCOMPARE(freeEventFolder(listed, dir.path()), expected);
    }

    void creationCopiesAndResetsTheNamedTables()
    {
        App app;
        // The default event's database, filled below with data the creation must either clear or
        // keep in the copy.
        Database& def = *app.tdm.Database1;
        // The default event in use: hand-outs, raffles, sellers, rounds, sold and scored cards.
        def.exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (1, 'Ana'), (2, 'Beto')");
        def.exec("INSERT INTO cart_entre (Codvend, Total_cart, Comissao) VALUES (1, 50, 1000), (2, 20, 500)");
        def.exec("INSERT INTO Rifa_cad (Nome_rifa, Valor_rifa) VALUES ('Rifa da festa', '5,00')");
        def.exec("INSERT INTO Rifa_rep (Cod_num, Numero1) VALUES (1, 17)");
        def.exec("INSERT INTO Conf_Grav (NOME_EVENTO, PEDRAS_CHAM) VALUES ('Rodada', '01-02-03')");
        // Every card row is marked prepared, scored and sold, so the copy has to reset each of
        // these columns.
        def.exec("UPDATE cartelas SET Codigo_cab=1, PONTOS=7, PONTOS_C2=3, Pontos_Total_Maior=7, Identifica='Fulano', "
                 "Pago='2026-01-02', Validado='Sim', Valid_tipo='Unc', Cidade='X', Fone='1', Endereco='Rua'");
        // The 15-table is cut to 40 rows, fewer than the 60 that get prepared, so its expected
        // count below is 40.
        def.exec("DELETE FROM cartelas15 WHERE Cartela > 40");
        def.exec("UPDATE pos SET Imagem_fundo='fundo.jpg', Modo_imagem='1'");
        def.exec("UPDATE identifica SET TITULO='MEU BINGO', Art_cab='cab.jpg', REALIZAR='2026-03-01', Valor=2500, ModeloB='75x25'");
        def.exec("UPDATE anot SET Notas='minhas notas'");
        def.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Caixa 1')");
        def.exec("INSERT INTO Caixa (Cod_evento, Descricao, Receita) VALUES (1, 'Venda', 10000)");
        // More than 60 rows, so preparing exactly 60 cannot be mistaken for preparing them all.
        QVERIFY(count(def, "SELECT count(*) FROM cartelas") > 60);
        QVERIFY(count(def, "SELECT count(*) FROM cartelas25") > 60);
        // Snapshot of the default event and the shared tables, checked again after the creation.
        QMap<QString, QStringList> before;
        for (const QString& t : {"Event_ger", "anot", "Cad_cx", "Caixa", "cart_entre", "Rifa_cad", "cartelas", "identifica"})
            before[t] = rows(def, t);

        TForm_Gerencia w;
        w.show();
        createThroughWindow(w, "Festa Junina");

        // The first created event takes BINGO_02, as in the "first creation" row above.
        const QString folder = app.folder.file("BINGO_02");
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("bingo.db")));
        for (const char* sub : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num"})
            QVERIFY2(QFileInfo(QDir(folder).filePath(sub)).isDir(), sub);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("Public/img_tmp.ini")));

        // The list names the new folder; the connection stays with the event that was connected.
        QCOMPARE(rows(*app.tdm.Database2, "Event_ger").size(), 2);
        QCOMPARE(app.tdm.Database2->scalar("SELECT CAMINHO_BD FROM Event_ger WHERE EVENTO_GER='Festa Junina'").toString(),
                 QStringLiteral("BINGO_02"));
        QCOMPARE(app.tdm.Database2->scalar("SELECT DATA_CR FROM Event_ger WHERE EVENTO_GER='Festa Junina'").toString(),
                 QStringLiteral("2026-01-15"));
        // PastaEvento stays empty and Database1 still points at the program folder: creating an
        // event does not connect it.
        QCOMPARE(app.tdm.PastaEvento, QString());
        QCOMPARE(QDir(app.tdm.Database1->folder()), QDir(app.folder.path()));

        // A separate connection opened on the new folder, so the created database is read
        // directly.
        Database ev(QStringLiteral("ev"));
        ev.setFolder(folder);
        // Exactly the event's tables; the shared ones stay in the program folder.
        QStringList present;
        // Lists the user tables, skipping SQLite's internal sqlite_ ones; both lists are sorted so
        // the comparison ignores order.
        QSqlQuery q = ev.exec("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (q.next())
            present << q.value(0).toString();
        QStringList expectedTables;
        for (const Table& t : eventTables())
            expectedTables << t.name();
        std::sort(expectedTables.begin(), expectedTables.end());
        std::sort(present.begin(), present.end());
        QCOMPARE(present, expectedTables);

        // Emptied and kept.
        QCOMPARE(count(ev, "SELECT count(*) FROM cart_entre"), 0);
        QCOMPARE(count(ev, "SELECT count(*) FROM Rifa_cad"), 0);
        QCOMPARE(rows(ev, "cadVendedor"), rows(def, "cadVendedor"));
        QCOMPARE(rows(ev, "Conf_Grav"), rows(def, "Conf_Grav"));
        QCOMPARE(rows(ev, "Rifa_rep"), rows(def, "Rifa_rep"));
        QCOMPARE(rows(ev, "RifaBase"), rows(def, "RifaBase"));
        // The CodVend_idx index must exist in the copy: its definition in sqlite_master is not
        // empty.
        QCOMPARE(ev.scalar("SELECT sql FROM sqlite_master WHERE name='CodVend_idx'").toString().isEmpty(), false);

        // Cards: all cleared, the first 60 prepared (all 40 of the short table), numbers kept.
        struct Card { const char* table; int prepared; const char* total; };
        for (const Card& c : {Card{"cartelas", 60, "Total_cart"}, Card{"cartelas15", 40, "Total_cart15"},
                              Card{"cartelas25", 60, "Total_cart25"}}) {
            const QString t = QString::fromLatin1(c.table);
            // With count and max both equal to N, and card numbers distinct from 1, the prepared
            // rows are exactly cards 1 to N.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab=1").arg(t)), c.prepared);
            QCOMPARE(count(ev, QStringLiteral("SELECT max(Cartela) FROM %1 WHERE Codigo_cab=1").arg(t)), c.prepared);
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab IS NOT NULL AND Codigo_cab<>1").arg(t)), 0);
            // A NULL score also counts as a failure, so scores must be reset to zero, not to NULL.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE PONTOS<>0 OR PONTOS_C2<>0 OR PONTOS_C3<>0 "
                                              "OR Pontos_Total_Maior<>0 OR Pontos_Total_Menor<>0 OR PONTOS IS NULL").arg(t)), 0);
            // coalesce is non-NULL as soon as any one column is, so this single count proves every
            // personal and winner column is cleared.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE coalesce(Identifica,Pago,Validado,Valid_tipo,"
                                              "Cidade,Fone,Endereco,Tipo_ganha_maior,Tipo_ganha_menor) IS NOT NULL").arg(t)), 0);
            // Same row count and same sum of A1 as the default event: the card numbers themselves
            // were copied.
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1").arg(t)), count(def, QStringLiteral("SELECT count(*) FROM %1").arg(t)));
            QCOMPARE(ev.scalar(QStringLiteral("SELECT sum(A1) FROM %1").arg(t)), def.scalar(QStringLiteral("SELECT sum(A1) FROM %1").arg(t)));
            // The stored total is the number of rows actually prepared.
            QCOMPARE(readStoredCount(ev.scalar(QStringLiteral("SELECT %1 FROM identifica").arg(c.total)).toString()),
                     std::optional<int>(c.prepared));
        }
        // Background image settings are cleared in all three position tables, while their rows are
        // kept.
        for (const char* t : {"pos", "pos15", "pos25"}) {
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1 WHERE Imagem_fundo IS NOT NULL OR Modo_imagem IS NOT NULL").arg(t)), 0);
            QCOMPARE(count(ev, QStringLiteral("SELECT count(*) FROM %1").arg(t)), count(def, QStringLiteral("SELECT count(*) FROM %1").arg(t)));
        }
        // identifica is reset to its defaults except REALIZAR, which keeps the copied value.
        QSqlQuery id = ev.exec("SELECT TITULO, ModeloB, Valor, Art_cab, REALIZAR, Situacao, seg, Total_premio, \"ORGANIZAÇÃO\" FROM identifica");
        QVERIFY(id.next());
        QCOMPARE(id.value(0).toString(), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        QCOMPARE(id.value(1).toString(), QStringLiteral("75x20"));
        QCOMPARE(id.value(2).toInt(), 1000);
        QVERIFY(id.value(3).isNull());
        QCOMPARE(id.value(4).toString(), QStringLiteral("2026-03-01")); // kept from the copy
        QCOMPARE(id.value(5).toString(), QStringLiteral("Bingo Ativo"));
        QCOMPARE(id.value(6).toString(), QStringLiteral("1 TV LED 32\""));
        // Total_premio is stored in the same count format, read through readStoredCount.
        QCOMPARE(readStoredCount(id.value(7).toString()), std::optional<int>(5));
        QVERIFY(id.value(8).toString().startsWith("Digite aqui"));

        // The default event and the shared tables are untouched (the list gained one row).
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Event_ger gained the new event's row, so only its first row is compared with the
            // snapshot.
            if (it.key() == "Event_ger")
                QCOMPARE(rows(*app.tdm.Database2, it.key()).mid(0, 1), it.value());
            else
                QCOMPARE(rows(def, it.key()), it.value());
        }

        const QStringList texts = app.services.dialogs.texts();
        // Exactly four messages, in order: the wait notice, two completion notes and the closing
        // advice.
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0), QStringLiteral("Aguarde todo o processo de Criação e Preparação..."));
        QVERIFY(texts.at(1).startsWith("Processo Concluído com Sucesso. Para usar Esse evento"));
        QVERIFY(texts.at(2).startsWith("Processo Concluído com Sucesso. \n\n- Caso queira"));
        QCOMPARE(texts.at(3), QStringLiteral("Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e REABRÍ-LO."));
        // The window returns to rest: label back to its first wording and progress bar hidden.
        QCOMPARE(w.BTN_NOVO->text(), QStringLiteral("CRIAR NOVO"));
        QVERIFY(w.ProgressBar1->isHidden());
    }

    // Deleting "Um" frees BINGO_02; the next creation reuses that lowest free number and must
    // leave BINGO_03 untouched.
    void creationAfterADeletionLeavesOtherEventsAlone()
    {
        App app;
        TForm_Gerencia w;
        w.show();
        createThroughWindow(w, "Um");
        createThroughWindow(w, "Dois");
        Database dois(QStringLiteral("dois"));
        dois.setFolder(app.folder.file("BINGO_03"));
        // Marks the data of "Dois", so any overwrite of BINGO_03 would show in its title.
        dois.exec("UPDATE identifica SET TITULO='DADOS DO DOIS'");
        dois.close();

        w.DS_GER->setRecNo(2); // "Um", BINGO_02
        // Queued answer for the deletion's confirmation question.
        app.services.dialogs.answers = {Yes};
        w.BTN_EXCLUIRClick();
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Evento Excluído com Sucesso!"));
        QVERIFY(!QFileInfo::exists(app.folder.file("BINGO_02")));

        createThroughWindow(w, "Tres");
        QCOMPARE(app.tdm.Database2->scalar("SELECT CAMINHO_BD FROM Event_ger WHERE EVENTO_GER='Tres'").toString(),
                 QStringLiteral("BINGO_02"));
        // The mark survives, so creating "Tres" in BINGO_02 did not touch BINGO_03.
        QCOMPARE(dois.scalar("SELECT TITULO FROM identifica").toString(), QStringLiteral("DADOS DO DOIS"));
    }

    // Each row must be refused with its message, leaving the list, the program database, BINGO_02
    // and every outside folder in place.
    void deletionRefusals_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("connected");
        QTest::addColumn<QVariant>("folder");
        QTest::addColumn<QString>("message");
        const QString padrao = QStringLiteral("Não é permitido excluir o Evento Padrão!");
        const QString conectado = QStringLiteral("Para excluir um Evento, você precisa está Conectado com a Base de Evento PADRÃO");
        const QString invalida = QStringLiteral("Este Evento não indica uma pasta de evento válida");
        // Record 1 is the default event; it is refused even though its folder value looks like a
        // valid event folder.
        QTest::newRow("default event") << 1 << "" << QVariant("BINGO_02") << padrao;
        // With PastaEvento set, another event is connected and deletion is refused before the
        // folder is looked at.
        QTest::newRow("another event connected") << 2 << "BINGO_02" << QVariant("BINGO_02") << conectado;
        // This and the rows below hold folder values that do not name an event folder directly
        // inside the program folder.
        QTest::newRow("empty folder") << 2 << "" << QVariant() << invalida;
        QTest::newRow("blank folder") << 2 << "" << QVariant("") << invalida;
        QTest::newRow("parent folder") << 2 << "" << QVariant("../vitima") << invalida;
        // "@abs" is replaced in the test by an absolute path into a temporary directory.
        QTest::newRow("absolute path") << 2 << "" << QVariant("@abs") << invalida;
        QTest::newRow("event folder and beyond") << 2 << "" << QVariant("BINGO_02/..") << invalida;
        QTest::newRow("other sub-folder") << 2 << "" << QVariant("Public") << invalida;
    }

    void deletionRefusals()
    {
        QFETCH(int, recNo);
        QFETCH(QString, connected);
        QFETCH(QVariant, folder);
        QFETCH(QString, message);
        App app;
        QTemporaryDir outside;
        // A sibling of the program folder, holding a file, plus a directory in another temporary
        // area, so any deletion reaching outside would be seen.
        const QString victim = QDir(app.folder.path()).filePath("../vitima");
        QDir().mkpath(victim);
        QFile(QDir(victim).filePath("dado.txt")).open(QIODevice::WriteOnly);
        QDir().mkpath(QDir(outside.path()).filePath("alvo"));
        if (folder.toString() == "@abs")
            folder = QDir(outside.path()).filePath("alvo");
        // BINGO_02 exists, so a refusal cannot come from a missing folder.
        QDir().mkpath(app.folder.file("BINGO_02"));
        addEventRecord(app.tdm, "Outro", folder);
        app.tdm.PastaEvento = connected;

        TForm_Gerencia w;
        w.show();
        w.DS_GER->setRecNo(recNo);
        // Snapshot of the list just before the press.
        const QStringList before = rows(*app.tdm.Database2, "Event_ger");
        app.services.dialogs.answers = {Yes};
        w.BTN_EXCLUIRClick();

        // Only the start of the message is matched; on failure the whole text is printed.
        QVERIFY2(app.services.dialogs.lastText().startsWith(message), qPrintable(app.services.dialogs.lastText()));
        QCOMPARE(rows(*app.tdm.Database2, "Event_ger"), before);
        QVERIFY(QFileInfo::exists(app.folder.file("bingo.db")));
        QVERIFY(QFileInfo::exists(app.folder.file("BINGO_02")));
        QVERIFY(QFileInfo::exists(QDir(victim).filePath("dado.txt")));
        QVERIFY(QFileInfo::exists(QDir(outside.path()).filePath("alvo")));
        // The sibling folder lies outside any temporary directory, so it is removed by hand.
        QDir(victim).removeRecursively();
    }

    void deletionTakesRecordAndFolderTogether()
    {
        App app;
        // The BINGO_02 event folder is built on disk before its list row is added.
        createEventFolder("BINGO_02");
        addEventRecord(app.tdm, "Outro", "BINGO_02");
        // A link inside the folder must not lead the removal outside it.
        QTemporaryDir outside;
        QFile(QDir(outside.path()).filePath("keep.txt")).open(QIODevice::WriteOnly);
        // A symbolic link inside the event folder pointing to a directory outside it.
        QFile::link(outside.path(), app.folder.file("BINGO_02/Public/link"));

        TForm_Gerencia w;
        w.show();
        w.DS_GER->setRecNo(2);
        // Answering No cancels with a message and leaves the folder in place.
        app.services.dialogs.answers = {No};
        w.BTN_EXCLUIRClick();
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Processo Cancelado com Sucesso!"));
        QVERIFY(QFileInfo::exists(app.folder.file("BINGO_02")));

        app.services.dialogs.answers = {Yes};
        w.BTN_EXCLUIRClick();
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Evento Excluído com Sucesso!"));
        QCOMPARE(rows(*app.tdm.Database2, "Event_ger").size(), 1);
        QVERIFY(!QFileInfo::exists(app.folder.file("BINGO_02")));
        // The outside file survives, so the link itself was removed, not followed.
        QVERIFY(QFileInfo::exists(QDir(outside.path()).filePath("keep.txt")));
        // The selection moves back to record 1 once the deleted row is gone.
        QCOMPARE(w.DS_GER->recNo(), 1);
        // No directory with BINGO in its name is left under the tmp folder.
        QVERIFY(QDir(app.folder.file("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("BINGO").isEmpty());
    }

    void connectSwitchesEventAndModel()
    {
        App app;
        TForm_Gerencia w;
        w.show();
        // With only the default event listed, connecting is refused with a message.
        w.btn_conectarClick();
        QVERIFY(app.services.dialogs.lastText().startsWith("Você só tem 1 evento"));

        createEventFolder("BINGO_02");
        addEventRecord(app.tdm, "Bingo 25", "BINGO_02");
        Database ev(QStringLiteral("ev"));
        ev.setFolder(app.folder.file("BINGO_02"));
        // The 25 model and a distinct title, so the switch's effect on the form's model, card
        // table and identification can be seen.
        ev.exec("UPDATE identifica SET ModeloB='75x25', TITULO='VINTE E CINCO'");
        ev.close();

        TForm_Gerencia chooser;
        // With Panel_GER visible the window acts as the chooser, which reject does not close.
        chooser.Panel_GER->setVisible(true);
        chooser.show();
        QVERIFY(chooser.isChooser());
        chooser.reject(); // only a connection leaves the chooser
        QVERIFY(chooser.isVisible());
        chooser.DS_GER->setRecNo(2);
        // Button1 connects the selected record and closes the chooser.
        chooser.Button1->click();
        QVERIFY(!chooser.isVisible());
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Conexão com Base[ Bingo 25 ] Feita com Sucesso!"));
        QCOMPARE(app.tdm.PastaEvento, QStringLiteral("BINGO_02"));
        QCOMPARE(app.form.LBL_GER->text(), QStringLiteral("Bingo 25"));
        QCOMPARE(int(app.form.ModeloCartela), 25);
        QCOMPARE(app.form.TabelaCartelas, QStringLiteral("cartelas25.DB"));
        QCOMPARE(app.form.tabIdent->text("TITULO"), QStringLiteral("VINTE E CINCO"));

        // A folder that lost its tables: the event that was connected stays connected.
        addEventRecord(app.tdm, "Sem dados", "BINGO_05");
        TForm_Gerencia again;
        again.show();
        again.DS_GER->setRecNo(3);
        again.btn_conectarClick();
        QVERIFY(again.isVisible());
        // The failure shows an error dialog, keeps the window open and leaves BINGO_02 connected.
        QCOMPARE(app.services.dialogs.shown.last().icon, MsgIcon::Error);
        QCOMPARE(app.tdm.PastaEvento, QStringLiteral("BINGO_02"));
    }
};

// QTEST_MAIN supplies main and runs each private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEvents)
#include "tst_events.moc"
