// The event list's steps without their window: a new event dated by the clock, dropped or
// built, what "Gravar Evento" and "CONECTAR" refuse, and where the list stands after a deletion.

#include "app/manager/eventlist.h"
#include "app/scrambler.h"
#include "app/session.h"
#include "app/tables.h"
#include "eventtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {

// The manager's data as start-up leaves it, with a second event "Outro" in BINGO_02 listed
// after the default one, and the list open on its first record.
struct Fixture {
    TestServices services;
    ProgramFolder folder;
    Session session;
    std::unique_ptr<EventList> list;
    Fixture()
    {
        Session::connectDatabase(session.programDatabase, folder.path());
        Session::connectDatabase(session.eventDatabase, folder.path());
        session.bingoRecord->open();
        session.activateRecordModel();
        QVERIFY(createEventFolder(QStringLiteral("BINGO_02")).done);
        addEventRecord(session, QStringLiteral("Outro"), QStringLiteral("BINGO_02"));
        list = std::make_unique<EventList>(session);
        list->reload();
    }
    QStringList rows() { return tableRows(*session.programDatabase, QStringLiteral("Event_ger")); }
};

} // namespace

class TestEventList : public QObject {
    Q_OBJECT

private slots:
    // "CRIAR NOVO" dates the new record by the clock, "CANCELAR" drops it and the list is back
    // on the record it left; "Gravar Evento" writes it with the folder it was given.
    void newEventIsDatedByTheClockAndDroppedOrBuilt()
    {
        Fixture f;
        f.services.clock.at = QDateTime(QDate(2027, 3, 9), QTime(10, 0));
        const QStringList before = f.rows();
        f.list->choose(1);

        f.list->startNewEvent();
        QVERIFY(f.list->view().newEvent);
        QCOMPARE(f.list->records()->date(QStringLiteral("DATA_CR")), QDate(2027, 3, 9));
        f.list->cancelEditing();
        QVERIFY(!f.list->view().newEvent);
        QCOMPARE(f.list->view().currentRow, 1);
        QCOMPARE(f.list->records()->text(QStringLiteral("EVENTO_GER")), QStringLiteral("Outro"));
        QCOMPARE(f.rows(), before);

        f.list->startNewEvent();
        f.list->records()->setValue(QStringLiteral("EVENTO_GER"), QStringLiteral("Festa"));
        const NewEventCheck check = f.list->checkNewEvent(QStringLiteral("Festa"));
        QCOMPARE(check.step, NewEventCheck::Step::Ready);
        QCOMPARE(texts(check.notices), QStringList{QStringLiteral("Aguarde todo o processo de Criação e Preparação...")});
        QVERIFY(f.list->buildNewEvent().done);
        QCOMPARE(f.rows().size(), before.size() + 1);
        QCOMPARE(f.rows().last(), QStringLiteral("Festa|2027-03-09|BINGO_03"));
        QVERIFY(QFileInfo::exists(f.folder.file(QStringLiteral("BINGO_03/bingo.db"))));
    }

    // What "Gravar Evento" finds before anything is built: nothing is made unless it says
    // Ready, and only the default event's edit is dropped.
    void saveRefusals_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("newRecord");    // "CRIAR NOVO" pressed, else the record put in edit
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listUnreadable");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("editingAfter");
        const int pending = int(NewEventCheck::Step::NothingPending);
        const int refused = int(NewEventCheck::Step::Refused);
        QTest::newRow("default event in edit") << 0 << false << "Padrão" << false << pending
                                               << "Não é permitido Editar ou até mesmo Excluir o Evento Padrão!"
                                               << int(MsgIcon::None) << false;
        QTest::newRow("another event in edit") << 1 << false << "Outro" << false << pending << "" << 0 << true;
        QTest::newRow("blank name") << 0 << true << "   " << false << refused << "Informe um nome para o Evento"
                                    << int(MsgIcon::Warning) << true;
        // The free folder is chosen from the list as stored: a list that cannot be read is told.
        QTest::newRow("list unreadable") << 0 << true << "Festa" << true << refused << "Event_ger" << int(MsgIcon::Error)
                                         << true;
    }

    void saveRefusals()
    {
        QFETCH(int, row);
        QFETCH(bool, newRecord);
        QFETCH(QString, typed);
        QFETCH(bool, listUnreadable);
        QFETCH(int, step);
        QFETCH(QString, told);
        QFETCH(int, icon);
        QFETCH(bool, editingAfter);
        Fixture f;
        f.list->choose(row);
        if (newRecord)
            f.list->startNewEvent();
        else
            f.list->records()->edit();
        if (listUnreadable)
            f.session.programDatabase->exec(QStringLiteral("ALTER TABLE Event_ger RENAME TO Event_ger_old"));

        const NewEventCheck check = f.list->checkNewEvent(typed);
        QCOMPARE(int(check.step), step);
        QCOMPARE(check.notices.size(), told.isEmpty() ? 0 : 1);
        if (!check.notices.isEmpty()) {
            QVERIFY2(check.notices.first().text.contains(told), qPrintable(check.notices.first().text));
            QCOMPARE(int(check.notices.first().icon), icon);
        }
        QCOMPARE(f.list->records()->isEditing(), editingAfter);
        QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("BINGO_*")}, QDir::Dirs), QStringList{QStringLiteral("BINGO_02")});
    }

    // "CONECTAR": the refusals leave the connection alone; the current record's event is
    // connected and the session tells its name.
    void connectCurrent_data()
    {
        QTest::addColumn<QString>("before"); // a statement run on the program database first
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("connected"); // the event told connected; empty: refused
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("folder");
        QTest::newRow("another event") << "" << 1 << "Outro" << false << "Outro" << "Conexão com Base[ Outro ] Feita com Sucesso!"
                                       << "BINGO_02";
        // The first record is the default event, whatever its folder field holds.
        QTest::newRow("default event") << "UPDATE Event_ger SET CAMINHO_BD='BINGO_02' WHERE rowid=1" << 0 << "Padrão" << false
                                       << "Evento Bingo Padrão" << "Conexão com Base[ Evento Bingo Padrão ] Feita com Sucesso!"
                                       << "";
        QTest::newRow("empty name box") << "" << 1 << "" << false << ""
                                        << "Informe o Nome de um Evento e SALVE...Depois poderá se conectar!" << "";
        QTest::newRow("typing a new event") << "" << 1 << "Novo" << true << ""
                                            << "Você está em um Edição/Criação de um Evento. Salve ou Cancele para Se "
                                               "Conectar com algum Já Criado!"
                                            << "";
        QTest::newRow("one event only") << "DELETE FROM Event_ger WHERE CAMINHO_BD='BINGO_02'" << 0 << "Padrão" << false << ""
                                        << "Você só tem 1 evento, não precisa existir Conexão, pois sendo apenas 1, esse já "
                                           "está em Uso, e  é o Padrão para Todos os Eventos de Bingos!"
                                        << "";
    }

    void connectCurrent()
    {
        QFETCH(QString, before);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, editing);
        QFETCH(QString, connected);
        QFETCH(QString, told);
        QFETCH(QString, folder);
        Fixture f;
        if (!before.isEmpty()) {
            f.session.programDatabase->exec(before);
            f.list->reload();
        }
        f.list->choose(row);
        if (editing)
            f.list->startNewEvent();
        QString heard;
        QObject::connect(&f.session, &Session::eventConnected, [&heard](const QString& name) { heard = name; });

        const EventOutcome r = f.list->connectCurrent(typed);
        QCOMPARE(r.done, !connected.isEmpty());
        QCOMPARE(texts(r.notices), QStringList{told});
        QCOMPARE(f.session.eventFolderName, folder);
        QCOMPARE(heard, connected);
        QCOMPARE(f.session.eventName, connected);
    }

    // One event connected, then another: the session names the one connected last, as the
    // main window and every report read it.
    void connectOneThenAnother()
    {
        Fixture f;
        QVERIFY(createEventFolder(QStringLiteral("BINGO_03")).done);
        addEventRecord(f.session, QStringLiteral("Terceiro"), QStringLiteral("BINGO_03"));
        f.list->reload();
        f.list->choose(1);
        QVERIFY(f.list->connectCurrent(QStringLiteral("Outro")).done);
        QCOMPARE(f.session.eventName, QStringLiteral("Outro"));
        f.list->choose(2);
        QVERIFY(f.list->connectCurrent(QStringLiteral("Terceiro")).done);
        QCOMPARE(f.session.eventFolderName, QStringLiteral("BINGO_03"));
        QCOMPARE(f.session.eventName, QStringLiteral("Terceiro"));
    }

    // The prepared total is the count kept for the event's own model: each model has its own.
    void preparedTotalOfEachModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("total");
        QTest::newRow("75x20") << "75x20" << "120";
        QTest::newRow("75x15") << "75x15" << "35";
        QTest::newRow("75x25") << "75x25" << "7";
    }
    void preparedTotalOfEachModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, total);
        Fixture f;
        f.session.eventDatabase->exec(QStringLiteral("UPDATE identifica SET ModeloB=?, Total_cart=?, Total_cart15=?, Total_cart25=?"),
                                      {model, storedCount(120), storedCount(35), storedCount(7)});
        f.session.bingoRecord->close();
        f.session.bingoRecord->open();
        f.session.activateRecordModel();
        QCOMPARE(f.session.cardModel, model.mid(3).toInt());
        QCOMPARE(f.session.preparedTotalOfModel(), total);
    }

    // A folder that cannot be connected: the error is told and the session stays as it was.
    void connectFailureKeepsTheSession()
    {
        Fixture f;
        addEventRecord(f.session, QStringLiteral("Sem dados"), QStringLiteral("BINGO_05"));
        f.list->reload();
        f.list->choose(2);
        const EventOutcome r = f.list->connectCurrent(QStringLiteral("Sem dados"));
        QVERIFY(!r.done);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.first().icon, MsgIcon::Error);
        QVERIFY(r.notices.first().text.startsWith(QStringLiteral("Não foi possível conectar com o evento [ Sem dados ]")));
        QCOMPARE(f.session.eventFolderName, QString());
        QCOMPARE(f.session.eventName, QString());
    }

    // "EXCLUIR" refuses while another event is connected; a deletion in the middle of the list
    // leaves it on the default event, which keeps its boxes locked.
    void deletionLeavesTheListOnTheDefaultEvent()
    {
        Fixture f;
        addEventRecord(f.session, QStringLiteral("Terceiro"), QStringLiteral("BINGO_03"));
        f.list->reload();
        f.list->choose(1);
        QVERIFY(!f.list->view().defaultEvent);
        f.session.eventFolderName = QStringLiteral("BINGO_02");
        int asked = 0;
        const auto yes = [&asked](const Notice&) {
            ++asked;
            return int(Yes);
        };
        QVERIFY(!f.list->confirmDeletion(yes).done);
        QCOMPARE(asked, 0);

        f.session.eventFolderName.clear();
        QVERIFY(f.list->confirmDeletion(yes).done);
        QCOMPARE(asked, 1);
        QVERIFY(f.list->deleteCurrent().done);
        QCOMPARE(f.rows().size(), 2);
        QCOMPARE(f.list->view().currentRow, 0);
        QVERIFY(f.list->view().defaultEvent);
        QVERIFY(!QFileInfo::exists(f.folder.file(QStringLiteral("BINGO_02"))));
    }
};

QTEST_MAIN(TestEventList)
#include "tst_eventlist.moc"
