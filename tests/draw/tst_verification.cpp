// The verification behind its window: the start checks in their order, start and zero,
// registering and taking back numbers, the round record, a step that fails to commit, a call
// during a step, the resume of a recorded round and the journal's recovery.

#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/cardstore.h"
#include "draw/eventdatabase.h"
#include "draw/roundsreport.h"
#include "platform/report/output.h"
#include "draw/verification.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <random>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

// Answers questions from a script (the default button when it runs out) and keeps every box.
struct ScriptedAsk {
    // Answers used in the order given, one per question that offers a choice.
    QList<int> answers;
    QList<Notice> asked;
    // The lambda captures this, so the ScriptedAsk must outlive every call of the Ask it returns.
    // Ok-only boxes are answered Ok without spending a scripted answer. Once the script is spent,
    // each question gets its default button.
    Ask ask()
    {
        return [this](const Notice& n) {
            // Every box is recorded, Ok-only ones included, so asked.first() may be a notice
            // rather than a question.
            asked << n;
            if (n.buttons == Ok)
                return int(Ok);
            return answers.isEmpty() ? n.defaultButton : answers.takeFirst();
        };
    }
    QStringList texts() const { return orb::test::texts(asked); }
};

// Card 12's chance-1 grid; card 345 holds the same one.
const QList<int> WinningGrid = {1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 46, 47, 48, 49, 61, 62, 63, 64};

// Counts what the verification reports to its listeners, and lets a test run code at each progress
// report.
class Listener : public VerificationListener {
public:
    std::function<void()> onProgress;
    int cleared = 0;
    int beeps = 0;
    // The hook runs inside the verification's own step. callDuringStepRefused uses it to call in
    // while a step is busy.
    void progressChanged(int, int) override
    {
        if (onProgress)
            onProgress();
    }
    void numberEditCleared() override { ++cleared; }
    void beep() override { ++beeps; }
};

} // namespace

// init builds a new session, program folder and bank before each test, and cleanup drops them.
// Only m_round outlives a test, and init clears its counters.
class TestVerification : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<app::Session> m_session;
    draw::RunningRound m_round;   // the draw's counts the verification reads and writes
    // Points at the session's event database, set in init; this class does not own it.
    Database* m_db = nullptr;

    // 400 prepared cards of 75x20 with random grids on all three chances; card 345 repeats card 12.
    void makeBank()
    {
        // Model 20 is the 75x20 card whose number fields are filled below.
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        m_db->exec(QStringLiteral("DELETE FROM cartelas"));
        // A fixed seed gives every test the same grids. The scores written by one verification can
        // then be compared with another's.
        std::mt19937 rng(7);
        // The 400 inserts are committed together at the end.
        Transaction tx(*m_db);
        // Codigo_cab is written as 1 for every card. startChecks clears it to NULL to leave no
        // card prepared.
        QStringList fields{QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("Codigo_cab")};
        for (int c = 1; c <= 3; ++c)
            fields << cards::numberFields(m.n, c);
        // One placeholder per field; all are bound by position for each card.
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(m_db->sql());
        q.prepare(QStringLiteral("INSERT INTO cartelas (%1) VALUES (%2)").arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        QList<int> grid12;
        for (int card = 1; card <= 400; ++card) {
            QVariantList values{card, cards::cardBarcode(card), 1};
            for (int c = 1; c <= 3; ++c) {
                QList<int> g;
                // For each column the pool holds its fifteen numbers; column 2, for example, holds
                // 31..45. After the shuffle the first four are sorted and taken, so each grid has
                // twenty distinct numbers, four per column, rising within each column.
                for (int col = 0; col < 5; ++col) {
                    std::vector<int> pool(15);
                    std::iota(pool.begin(), pool.end(), col * 15 + 1);
                    std::shuffle(pool.begin(), pool.end(), rng);
                    std::sort(pool.begin(), pool.begin() + 4);
                    for (int k = 0; k < 4; ++k)
                        g << pool[size_t(k)];
                }
                // Chance 1 of cards 12 and 345 gets WinningGrid instead, so the two cards win
                // together.
                if (c == 1 && (card == 12 || card == 345))
                    g = WinningGrid;
                for (int v : g)
                    values << v;
            }
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            QVERIFY(q.exec());
        }
        tx.commit();
        m_db->exec(QStringLiteral("UPDATE identifica SET TITULO=?, ModeloB='75x20'"), {QStringLiteral("BINGO DA FESTA")});
        // The bingo record is reopened so that it reads the title and model just written.
        m_session->bingoRecord->close();
        m_session->bingoRecord->open();
    }

    // Every test opens a verification this way: card counts read first, then the show prepared.
    std::unique_ptr<Verification> open()
    {
        auto c = std::make_unique<Verification>(*m_session, *m_db, &m_round);
        c->readCardCounts();
        c->prepareShow(false);
        return c;
    }

    // A running verification with the given options.
    std::unique_ptr<Verification> started(int chance = 1, int condition = 2)
    {
        auto c = open();
        c->chooseChance(chance);
        c->chooseCondition(condition);
        ScriptedAsk a{{Yes}};
        const Outcome o = c->startOrZero(a.ask());
        if (!o.done)
            qWarning() << texts(o.notices) << a.texts();
        return c;
    }

    // The number of journal steps not yet written to the cards, or 0 when the journal is not
    // ahead.
    static qsizetype stepsAhead(Database& db)
    {
        const auto ahead = journalAhead(db);
        return ahead ? ahead->steps.size() : 0;
    }

    QStringList cardScores() { return cardScores(*m_db); }
    // One line per card, in card order, holding its eight score columns joined by commas. Two
    // tables hold the same scores exactly when these lists are equal.
    static QStringList cardScores(Database& db)
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Cartela,PONTOS,PONTOS_C2,PONTOS_C3,Pontos_Total_Maior,Pontos_Total_Menor,"
                                                "Tipo_ganha_maior,Tipo_ganha_menor FROM cartelas ORDER BY Cartela"));
        QStringList out;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < 8; ++i)
                v << q.value(i).toString();
            out << v.join(QLatin1Char(','));
        }
        return out;
    }

    // Reads a field of the newest round by COD_GRAV, or of the oldest with "ASC". Field and order
    // are pasted into the SQL, so only the literals of this file are passed here.
    QVariant round(const QString& field, const QString& order = QStringLiteral("DESC"))
    {
        return m_db->scalar(QStringLiteral("SELECT %1 FROM Conf_Grav ORDER BY COD_GRAV %2 LIMIT 1").arg(field, order));
    }

    int rounds() { return m_db->scalar(QStringLiteral("SELECT count(*) FROM Conf_Grav")).toInt(); }

private slots:
    void init()
    {
        m_round.counters = {};   // each test a new session, with a new round
        m_services = std::make_unique<TestServices>();
        m_folder = std::make_unique<ProgramFolder>();
        m_session = std::make_unique<app::Session>();
        // Each test connects the event database in its own new program folder.
        app::Session::connectDatabase(m_session->eventDatabase, m_folder->path());
        m_db = m_session->eventDatabase;
        m_session->bingoRecord->open();
        makeBank();
        // Activated after makeBank has written the bank and reopened the bingo record.
        m_session->activateRecordModel();
        // Matches the 400 cards makeBank writes; startAndZero lowers it to reach the small-bank
        // notice.
        m_session->preparedTotal = QStringLiteral("400");
        m_services->settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }

    // The session goes first, while the folder holding its database still exists.
    void cleanup()
    {
        m_session.reset();
        m_folder.reset();
        m_services.reset();
    }

    // startOrZero's checks in their order: each refuses with its box and changes nothing.
    void startChecks_data()
    {
        // For setup, "unprepared" clears every card's Codigo_cab, and "Unc", "Ch2" or "Ch3"
        // validates cards 1..10 with that type. "linked" gives the verification a draw link. A
        // chance or condition of 0 leaves that option unchosen.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("chance");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        // The rows follow the order of the checks, and each row passes every check listed above
        // it.
        const int err = int(MsgIcon::Error), warn = int(MsgIcon::Warning);
        QTest::newRow("no prepared cards") << "unprepared" << 1 << 2 << "ORBALUME 5" << err
                                           << "Você não tem Cartelas Preparada para Iniciar uma Conferência.";
        // This refusal has no title and no icon, unlike the others.
        QTest::newRow("no control type") << "" << 0 << 2 << "" << int(MsgIcon::None)
                                         << "Informe que Tipo de Chance será Conferido neste Sorteio!";
        QTest::newRow("no condition") << "" << 1 << 0 << "ORBALUME 5" << warn << "Informe a CONDIÇÃO DA CONFERÊNCIA neste Sorteio!";
        // When linked to a draw window that returns "---", the start is refused with a question
        // icon, though nothing is asked.
        QTest::newRow("draw window without a type") << "linked" << 1 << 2 << "ORBALUME 5" << int(MsgIcon::Question)
                                                    << "Você abriu essa Tela apenas para Marcar o Tipo de Conferência";
        // Condition 1 admits only validated cards, and no card is validated here.
        QTest::newRow("validated, none validated") << "" << 1 << 1 << "ORBALUME 5" << err
                                                   << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO...Mas";
        // Chance 2 is chosen while cards 1..10 are validated as Ch3.
        QTest::newRow("double with Ch3") << "Ch3" << 2 << 1 << "ORBALUME 5" << warn
                                         << "escolheu CHANCE DUPLA... Mas o sistema Detectou que Existe Cartelas Validadas em CHANCE TRIPLA";
        QTest::newRow("double without Ch2") << "Unc" << 2 << 1 << "ORBALUME 5" << warn
                                            << "escolheu CHANCE ÚNICA/DUPLA... Mas o sistema Detectou que não existe Cartelas Validadas em CHANCE DUPLA";
        QTest::newRow("triple without Ch3") << "Ch2" << 3 << 1 << "ORBALUME 5" << warn
                                            << "escolheu CHANCE TRIPLA... Mas o sistema Detectou que não existe Cartelas Validadas em CHANCE TRIPLA";
        QTest::newRow("single with Ch3") << "Ch3" << 1 << 1 << "ORBALUME 5" << warn
                                         << "escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE TRIPLA";
        QTest::newRow("single with Ch2") << "Ch2" << 1 << 1 << "ORBALUME 5" << warn
                                         << "escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE DUPLA";
    }

    void startChecks()
    {
        QFETCH(QString, setup);
        QFETCH(int, chance);
        QFETCH(int, condition);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, text);
        if (setup == QLatin1String("unprepared"))
            m_db->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=NULL"));
        else if (setup.startsWith(QLatin1String("C")) || setup == QLatin1String("Unc"))
            m_db->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo=? WHERE Cartela<=10"), {setup});
        auto c = open();
        if (setup == QLatin1String("linked"))
            c->setDrawLink([] { return QStringLiteral("---"); });
        if (chance)
            c->chooseChance(chance);
        if (condition)
            c->chooseCondition(condition);
        ScriptedAsk a{{Yes}};
        // A refused start asks nothing, so the scripted Yes stays unspent.
        const Outcome o = c->startOrZero(a.ask());
        QVERIFY(!o.done);
        QVERIFY(a.asked.isEmpty());
        QCOMPARE(o.notices.size(), 1);
        QCOMPARE(o.notices[0].title, title);
        QCOMPARE(int(o.notices[0].icon), icon);
        QVERIFY2(o.notices[0].text.contains(text), qPrintable(o.notices[0].text));
        // A refusal leaves the round waiting with its options open.
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
        QVERIFY(c->view().optionsEnabled);
    }

    // A refused start or zeroing changes nothing; an accepted one zeroes every prepared card
    // and locks the options while it runs. The small-bank notice comes at 100 cards, not 101.
    void startAndZero_data()
    {
        // preparedTotal as the session holds it, as text.
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("smallNotice");
        // 100 prepared cards is the largest total that still gets the small-bank notice.
        QTest::newRow("100") << "100" << true;
        QTest::newRow("101") << "101" << false;
    }

    void startAndZero()
    {
        QFETCH(QString, total);
        QFETCH(bool, smallNotice);
        m_session->preparedTotal = total;
        // Old scores are left in the cards, so that the zeroing shows.
        m_db->exec(QStringLiteral("UPDATE cartelas SET PONTOS=9, Pontos_Total_Maior=9, Tipo_ganha_maior='Chance 1'"));
        auto c = open();
        c->chooseChance(2);
        c->chooseCondition(2);
        ScriptedAsk no{{No}};
        Outcome o = c->startOrZero(no.ask());
        QVERIFY(!o.done);
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Procedimento cancelado!")});
        // The start question defaults to No.
        QCOMPARE(no.asked.last().text, QStringLiteral("Deseja iniciar Conferência do Sorteio atual?"));
        QCOMPARE(no.asked.last().title, QStringLiteral("Orbalume 5.0"));
        QCOMPARE(no.asked.last().defaultButton, int(No));
        // The small-bank notice, when given, comes before the question. Without it, the first box
        // is the question itself.
        QCOMPARE(no.asked.first().text.startsWith(QStringLiteral("Assim que Houver um GANHADOR")), smallNotice);
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
        QVERIFY(c->view().optionsEnabled && !c->view().takeBackEnabled && !c->view().optionCaptionsRed);
        // The refusal left the old scores in place.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT PONTOS FROM cartelas WHERE Cartela=1")).toInt(), 9);

        ScriptedAsk yes{{Yes}};
        o = c->startOrZero(yes.ask());
        QVERIFY(o.done);
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas")});
        QCOMPARE(c->view().phase, RoundPhase::Running);
        QVERIFY(!c->view().optionsEnabled && c->view().takeBackEnabled && c->view().optionCaptionsRed);
        // All 400 prepared cards lose their points, totals and winning type.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM cartelas WHERE PONTOS=0 AND Pontos_Total_Maior=0 "
                                             "AND Tipo_ganha_maior IS NULL")).toInt(), 400);

        c->callNumber(QStringLiteral("7"));
        // While a round runs, the same call asks whether to zero it. No keeps the round and its
        // one number.
        ScriptedAsk keep{{No}};
        o = c->startOrZero(keep.ask());
        QCOMPARE(keep.asked.last().text, QStringLiteral("Deseja zerar a conferência atual do Sorteio?"));
        QCOMPARE(c->view().phase, RoundPhase::Running);
        QVERIFY(!c->view().optionsEnabled);
        QCOMPARE(c->view().calledCount, QStringLiteral("1"));

        // While a draw runs nothing is asked.
        m_round.counters.drawStarted = true;
        ScriptedAsk none;
        o = c->startOrZero(none.ask());
        QVERIFY(o.done);
        QVERIFY(none.asked.isEmpty());
        QCOMPARE(c->view().phase, RoundPhase::Waiting);
        QVERIFY(c->view().optionsEnabled && !c->view().takeBackEnabled);
        QCOMPARE(c->figures().highestScore, 0);
        QCOMPARE(m_round.counters.checkedBalls, 0);
    }

    // Registering and taking back numbers: the board, the list, the count and their refusals.
    void registerAndTakeBack()
    {
        auto c = started();
        Listener l;
        c->addListener(&l);
        // The newest number is shown yellow on the board and listed in two digits. It is counted,
        // recorded in a new round, and the number field is cleared.
        Outcome o = c->callNumber(QStringLiteral("7"));
        QVERIFY(o.done);
        QCOMPARE(c->view().board[7], BoardColour::Yellow);
        QCOMPARE(c->view().calledNumbers, QStringList{QStringLiteral("07")});
        QCOMPARE(c->view().calledCount, QStringLiteral("1"));
        QCOMPARE(rounds(), 1);
        QCOMPARE(l.cleared, 1);

        // 07 is the same number as 7.
        o = c->callNumber(QStringLiteral("07"));
        QVERIFY(!o.done);
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Esta pedra já foi Chamada, confira as pedras que já foram chamadas!")});
        // Three numbers outside 1..75.
        for (const char* bad : {"0", "76", "99"}) {
            o = c->callNumber(QString::fromLatin1(bad));
            QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Pedra inválida, fora da grade(1..75)!")});
        }
        // Three beeps in all, after the duplicate and the three out-of-range numbers.
        QCOMPARE(l.beeps, 3);
        QCOMPARE(c->view().calledCount, QStringLiteral("1"));

        c->callNumber(QStringLiteral("12"));
        c->callNumber(QStringLiteral("34"));
        // Once 34 is called, 12 turns lime and 34 becomes the yellow one.
        QCOMPARE(c->view().board[12], BoardColour::Lime);
        ScriptedAsk yes{{Yes}};
        // Taking back the newest number makes the one before it newest again: 12 turns yellow and
        // becomes the draw's last ball.
        o = c->takeBackNumber(QStringLiteral("34"), yes.ask());
        QVERIFY(o.done);
        QCOMPARE(yes.asked.first().text, QStringLiteral("Deseja Excluir a pedra informada[ 34 ]?"));
        QCOMPARE(c->view().board[34], BoardColour::Grey);
        QCOMPARE(c->view().board[12], BoardColour::Yellow);
        QCOMPARE(m_round.counters.lastBall, 12);
        QCOMPARE(c->view().calledNumbers, QStringList({QStringLiteral("07"), QStringLiteral("12")}));

        ScriptedAsk no{{No}};
        o = c->takeBackNumber(QStringLiteral("12"), no.ask());
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("A Exclusão da pedra foi cancelada!")});
        QCOMPARE(c->view().board[12], BoardColour::Yellow);
        // With a draw running, take-back asks nothing, so an empty Ask is passed.
        m_round.counters.drawStarted = true; // no question during a draw
        o = c->takeBackNumber(QStringLiteral("80"), {});
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Pedra inválida, fora da grade(1..75)!")});
        o = c->takeBackNumber(QStringLiteral("50"), {});
        // A number in range that was never called is refused.
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Esta pedra não foi chamada ainda, confira realmente as pedras que já foram chamadas!")});
        // Neither refusal changed the count of two.
        QCOMPARE(c->view().calledCount, QStringLiteral("2"));
        c->removeListener(&l);
    }

    // The quina box: refused with two or three chances, and once a number is registered;
    // unticked freely.
    void quinaBox()
    {
        auto c = open();
        c->chooseChance(2);
        // With two chances the quina box is refused and stays unticked.
        Outcome o = c->chooseQuina(true);
        QVERIFY(!c->view().quinaChecked);
        QVERIFY(o.notices.at(0).text.startsWith(QStringLiteral("Não é permitido a Conferência de QUINA em Cartelas com Dupla/Tripla")));
        c->chooseChance(1);
        c->chooseCondition(2);
        // With one chance and a condition chosen, the box is ticked and an information notice is
        // given.
        o = c->chooseQuina(true);
        QVERIFY(c->view().quinaChecked);
        QCOMPARE(o.notices.at(0).icon, MsgIcon::Information);
        QVERIFY(c->chooseQuina(false).done);
        ScriptedAsk yes{{Yes}};
        c->startOrZero(yes.ask());
        // After the first number, the box can no longer be ticked.
        c->callNumber(QStringLiteral("9"));
        o = c->chooseQuina(true);
        QVERIFY(!c->view().quinaChecked);
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("A QUINA só pode ser marcada antes da primeira pedra!")});
    }

    // Whole card numbers only, within the 200 characters of `CART_GANHA`.
    void winnersTextCut()
    {
        QList<int> cards;
        // Thirty six-digit card numbers, 1001, 2002 up to 30030, written as 001001 and so on.
        for (int k = 1; k <= 30; ++k)
            cards << k * 1000 + k;
        const QString text = winnersText(cards);
        // Each card takes six digits plus a dash. 28 cards make 28 × 7 − 1 = 195 characters, and a
        // 29th would make 202, past 200, so it is left out whole.
        QCOMPARE(text.size(), 28 * 7 - 1);
        QVERIFY(text.endsWith(QStringLiteral("-028028")));
        // Card numbers are zero-padded to six digits and joined by dashes.
        QCOMPARE(winnersText({12, 345}), QStringLiteral("000012-000345"));
        QCOMPARE(winnersText({}), QString());
    }

    // The round record: numbers, count, start time, control type and condition, winners
    // rewritten to the current ones after every number.
    void roundRecord()
    {
        // Chance 2 and condition 2 are recorded as DUPLA and TODAS.
        auto c = started(2, 2);
        for (const char* n : {"5", "12", "40"})
            c->callNumber(QString::fromLatin1(n));
        // The numbers in the order called, two digits each, joined by dashes.
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("05-12-40"));
        QCOMPARE(round(QStringLiteral("NUM_PEDRA_CHAM")).toInt(), 3);
        // The start time does not follow the clock: moving it ten minutes further on leaves
        // HORA_INICIO as it was.
        QCOMPARE(round(QStringLiteral("HORA_INICIO")).toString(), QStringLiteral("20:00"));
        QCOMPARE(round(QStringLiteral("TIPO_CHANCE")).toString(), QStringLiteral("DUPLA"));
        QCOMPARE(round(QStringLiteral("COND_CONF")).toString(), QStringLiteral("TODAS"));
        QCOMPARE(round(QStringLiteral("DATA_GRAV")).toString(), QStringLiteral("2026-01-15"));
        QCOMPARE(round(QStringLiteral("NOME_EVENTO")).toString(), QStringLiteral("BINGO DA FESTA"));
        m_services->clock.at = m_services->clock.at.addSecs(600);
        m_round.counters.drawStarted = true;
        // With a draw running, the take-back asks nothing and the record is rewritten at once.
        c->takeBackNumber(QStringLiteral("12"), {});
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("05-40"));
        QCOMPARE(round(QStringLiteral("NUM_PEDRA_CHAM")).toInt(), 2);
        QCOMPARE(round(QStringLiteral("HORA_INICIO")).toString(), QStringLiteral("20:00"));
        // PASSOS keeps every step in order, the take-back included with a minus sign. PEDRAS_CHAM
        // holds only the numbers still called.
        QCOMPARE(round(QStringLiteral("PASSOS")).toString(), QStringLiteral("+05:01 +12:01 +40:01 -12:01"));
        // The take-back rewrote the same record rather than adding a new one.
        QCOMPARE(rounds(), 1);
    }

    void winners()
    {
        auto c = started(1, 2);
        for (int n : WinningGrid)
            c->callNumber(QString::number(n));
        // Cards 12 and 345 complete their grid at the twentieth number.
        QCOMPARE(c->figures().highestScore, 20);
        QVERIFY(c->view().bannerBlinking);
        QCOMPARE(c->view().scoreHeading, QStringLiteral("JÁ EXISTE GANHADOR..."));
        // Both winners are recorded, in card order.
        QCOMPARE(round(QStringLiteral("CART_GANHA")).toString(), QStringLiteral("000012-000345"));
        m_round.counters.drawStarted = true;
        // 64 is the last number of WinningGrid; taking it back drops both cards below 20.
        c->takeBackNumber(QStringLiteral("64"), {});
        // The winner went away with its number: the record says so.
        QVERIFY(round(QStringLiteral("CART_GANHA")).toString().isEmpty());
        QVERIFY(!c->view().bannerBlinking);
        QCOMPARE(c->view().scoreHeading, QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
    }

    // `RODADA` counts the rounds of one day under one title; the title is a bound value.
    void roundNumber_data()
    {
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("expected");
        // The second round on the same day under the same title is round 2.
        QTest::newRow("same day and title") << 0 << "BINGO DA FESTA" << 2;
        // A new day starts again at round 1.
        QTest::newRow("next day") << 1 << "BINGO DA FESTA" << 1;
        QTest::newRow("new title") << 0 << "OUTRO BINGO" << 1;
        // The apostrophe title is written before both rounds, so they share it and the second
        // round is 2.
        QTest::newRow("apostrophe") << 0 << "BINGO D'ÁGUA" << 2;
    }

    void roundNumber()
    {
        QFETCH(int, daysLater);
        QFETCH(QString, title);
        QFETCH(int, expected);
        const bool apostrophe = title.contains(QLatin1Char('\''));
        // Only the apostrophe row renames before the first round; the other rows keep BINGO DA
        // FESTA for it.
        if (apostrophe)
            m_db->exec(QStringLiteral("UPDATE identifica SET TITULO=?"), {title});
        m_session->bingoRecord->close();
        m_session->bingoRecord->open();
        {
            auto c = started();
            c->callNumber(QStringLiteral("5"));
        }
        // Moves the test clock, so daysLater decides whether both rounds fall on one day.
        m_services->clock.at = m_services->clock.at.addDays(daysLater);
        m_db->exec(QStringLiteral("UPDATE identifica SET TITULO=?"), {title});
        m_session->bingoRecord->close();
        m_session->bingoRecord->open();
        auto c = started();
        c->callNumber(QStringLiteral("6"));
        QCOMPARE(rounds(), 2);
        QCOMPARE(round(QStringLiteral("RODADA")).toInt(), expected);
        QCOMPARE(round(QStringLiteral("NOME_EVENTO")).toString(), title);
        // Later numbers go to this round, never back to the first.
        c->callNumber(QStringLiteral("7"));
        // The first round keeps only its own number.
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM"), QStringLiteral("ASC")).toString(), QStringLiteral("05"));
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("06-07"));
    }

    // The only number taken back and another called: the same record goes on. A record
    // deleted mid-game: the next number records the game anew, older rounds untouched.
    void recordKept()
    {
        {
            auto c = started();
            // The first round, recorded with 03.
            c->callNumber(QStringLiteral("3"));
        }
        auto c = started();
        m_round.counters.drawStarted = true;
        // The first number of the second game makes its record. With a draw running, the take-back
        // that follows asks nothing.
        c->callNumber(QStringLiteral("5"));
        c->takeBackNumber(QStringLiteral("5"), {});
        // Taking back the only number empties the record without deleting it.
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QString());
        // 6 goes into that same record, so there are still two rounds.
        c->callNumber(QStringLiteral("6"));
        QCOMPARE(rounds(), 2);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("06"));

        // The current record is deleted while its game is still running.
        c->rounds().remove(c->roundId());
        // 8 records the game anew with every number still called, 06-08, numbered round 2 of the
        // day again; the first round keeps 03.
        c->callNumber(QStringLiteral("8"));
        QCOMPARE(rounds(), 2);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM"), QStringLiteral("ASC")).toString(), QStringLiteral("03"));
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("06-08"));
        QCOMPARE(round(QStringLiteral("RODADA")).toInt(), 2);
    }

    // A step whose record cannot be written registers nothing: not on the board, not in the
    // count, not in the cards.
    void failedStepRegistersNothing()
    {
        auto c = started();
        c->callNumber(QStringLiteral("5"));
        // The cards are written so that their scores hold step 5 before the failure.
        c->writePending();
        const QStringList before = cardScores();
        // The trigger refuses any update of Conf_Grav, and registering 16 must update the round
        // that 5 created.
        m_db->exec(QStringLiteral("CREATE TRIGGER nao BEFORE UPDATE ON Conf_Grav BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        Outcome o = c->callNumber(QStringLiteral("16"));
        QVERIFY(!o.done);
        QCOMPARE(o.notices.size(), 1);
        QCOMPARE(o.notices[0].icon, MsgIcon::Error);
        // The refused number stays grey, uncounted, and is not the last ball.
        QCOMPARE(c->view().board[16], BoardColour::Grey);
        QCOMPARE(c->view().calledCount, QStringLiteral("1"));
        QCOMPARE(m_round.counters.lastBall, 5);
        // Writing what is pending leaves the cards as they were, so 16 reached no card.
        c->writePending();
        QCOMPARE(cardScores(), before);
        m_db->exec(QStringLiteral("DROP TRIGGER nao"));
        // With the trigger gone, 16 registers in the same record.
        QVERIFY(c->callNumber(QStringLiteral("16")).done);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("05-16"));
    }

    // The recorded rounds' window deletes one round or all of them once the operator agrees;
    // a refusal of the disk keeps them all and says why.
    void deleteRounds_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("diskRefuses");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("told");
        // The test's own round holding 05, then a second record holding 07, inserted directly.
        const QStringList both{QStringLiteral("05"), QStringLiteral("07")};
        // deleteRound removes the first record, the one holding 05.
        QTest::newRow("one, agreed") << false << int(Yes) << false << QStringList{QStringLiteral("07")} << "";
        QTest::newRow("one, refused") << false << int(No) << false << both << "";
        // The trigger's message reaches the notice, which carries an error icon.
        QTest::newRow("one, the disk refuses") << false << int(Yes) << true << both << "disco cheio";
        // Only deleting all gives a success notice; deleting one, when agreed, gives none.
        QTest::newRow("all, agreed") << true << int(Yes) << false << QStringList{} << "Dados zerados com Sucesso!";
        QTest::newRow("all, refused") << true << int(No) << false << both << "";
        QTest::newRow("all, the disk refuses") << true << int(Yes) << true << both << "disco cheio";
    }
    void deleteRounds()
    {
        QFETCH(bool, all);
        QFETCH(int, answer);
        QFETCH(bool, diskRefuses);
        QFETCH(QStringList, left);
        QFETCH(QString, told);
        auto c = started();
        c->callNumber(QStringLiteral("5"));
        // The COD_GRAV of the round holding 05, which is the newest before the insert.
        const int first = round(QStringLiteral("COD_GRAV")).toInt();
        m_db->exec(QStringLiteral("INSERT INTO Conf_Grav (PEDRAS_CHAM, NOME_EVENTO) VALUES ('07', 'BINGO DA FESTA')"));
        if (diskRefuses)
            m_db->exec(QStringLiteral("CREATE TRIGGER nao BEFORE DELETE ON Conf_Grav BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        ScriptedAsk a{{answer}};
        const Outcome o = all ? c->deleteAllRounds(a.ask()) : c->deleteRound(first, a.ask());
        // Each row asks once, with a warning icon.
        QCOMPARE(a.asked.size(), 1);
        QCOMPARE(a.asked[0].icon, MsgIcon::Warning);
        // Done only when the operator agrees and the delete goes through.
        QCOMPARE(o.done, answer == Yes && !diskRefuses);
        QStringList kept;
        // The records kept, oldest first.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT PEDRAS_CHAM FROM Conf_Grav ORDER BY COD_GRAV"));
        while (q.next())
            kept << q.value(0).toString();
        QCOMPARE(kept, left);
        QCOMPARE(o.notices.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            QVERIFY2(o.notices[0].text.contains(told), qPrintable(o.notices[0].text));
            if (diskRefuses)
                QCOMPARE(o.notices[0].icon, MsgIcon::Error);
        }
    }

    // A call that arrives while a step runs (a timer, a click) is refused.
    void callDuringStepRefused()
    {
        auto c = open();
        c->chooseChance(1);
        c->chooseCondition(2);
        Listener l;
        Outcome inner;
        bool called = false;
        // At the first progress report sent while busy() is true, 9 is called from inside the
        // zeroing, as a timer or a click could do.
        l.onProgress = [&] {
            if (!called && c->busy()) {
                called = true;
                inner = c->callNumber(QStringLiteral("9"));
            }
        };
        c->addListener(&l);
        ScriptedAsk yes{{Yes}};
        // The start still completes after the inner call.
        QVERIFY(c->startOrZero(yes.ask()).done);
        QVERIFY(called);
        // The inner call is refused: 9 stays grey and no round is recorded.
        QVERIFY(!inner.done);
        QCOMPARE(c->view().board[9], BoardColour::Grey);
        QCOMPARE(rounds(), 0);
        c->removeListener(&l);
    }

    // Resuming: only the last record, never one with a winner (its options still taken);
    // a zeroed table replays the numbers, a table holding points is restored as it is.
    void resumeRefusals()
    {
        {
            // First round: chance 2 with WinningGrid called, so a winner is recorded.
            auto c = started(2, 2);
            for (int n : WinningGrid)
                c->callNumber(QString::number(n));
        }
        {
            // Second round, the last one, with no winner.
            auto c = started(1, 2);
            c->callNumber(QStringLiteral("5"));
        }
        auto c = open();
        // all lists rounds oldest first, so all[0] is the round with the winner.
        const QList<RoundRecord> all = c->rounds().all();
        QCOMPARE(all.size(), 2);
        ScriptedAsk a;
        // With the flag false, the record is refused as not the last, and no option is taken from
        // it.
        Outcome o = c->resumeRound(all[0], false, a.ask());
        QVERIFY(!o.done);
        QVERIFY(texts(o.notices).at(0).startsWith(QStringLiteral("Somente o último Registro é permitido")));
        QCOMPARE(c->view().chance, 0);
        // With the flag true, the record's chance and condition are taken first; the record is
        // then refused because it has a winner.
        o = c->resumeRound(all[0], true, a.ask());
        QVERIFY(!o.done);
        QVERIFY(texts(o.notices).at(0).startsWith(QStringLiteral("Selecione somente rodadas que não foi gravado o Ganhador")));
        QCOMPARE(c->view().chance, 2);
        QCOMPARE(c->view().condition, 2);
        // Neither refusal asks anything.
        QVERIFY(a.asked.isEmpty());
    }

    void resumeReplay()
    {
        QStringList scores;
        {
            // Chance 3 with five numbers. The written scores are kept, then the round is zeroed so
            // the table holds no points.
            auto c = started(3, 2);
            for (const char* n : {"5", "17", "33", "48", "70"})
                c->callNumber(QString::fromLatin1(n));
            c->writePending();
            scores = cardScores();
            ScriptedAsk yes{{Yes}};
            QVERIFY(c->startOrZero(yes.ask()).done); // zeroed since
        }
        auto c = open();
        const RoundRecord last = c->rounds().all().last();
        ScriptedAsk a{{Yes}};
        bool translucent = false;
        // The callback receives the window's translucency; it ends switched off.
        const Outcome o = c->resumeRound(last, true, a.ask(), [&](bool on) { translucent = on; });
        QVERIFY(o.done && o.closeWindow);
        QVERIFY(!translucent);
        QCOMPARE(a.asked.first().text, QStringLiteral("Deseja reativar a Conferência dessa Rodada?"));
        QCOMPARE(texts(o.notices), QStringList{QStringLiteral("Processo concluido com Sucesso!")});
        // resumeRound marks the verification as resumed.
        QCOMPARE(c->figures().resumedRound, 1);
        QCOMPARE(c->view().chance, 3);
        QVERIFY(!c->view().optionsEnabled);
        QCOMPARE(c->view().phase, RoundPhase::Running);
        // With the table zeroed, the recorded numbers are called again in their order.
        QCOMPARE(c->view().calledNumbers.join(QLatin1Char('-')), QStringLiteral("05-17-33-48-70"));
        c->writePending();
        // The replay gives the same card scores as the round first did.
        QCOMPARE(cardScores(), scores);
        // The replay records the round anew, as its first number did.
        QCOMPARE(rounds(), 2);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("05-17-33-48-70"));
    }

    void resumeRestore()
    {
        ScoringTotals totals;
        {
            auto c = started(2, 2);
            for (const char* n : {"5", "17", "33"})
                c->callNumber(QString::fromLatin1(n));
            // The highest and lowest scores and counts at the end of the round, kept for
            // comparison after the restore.
            totals = {c->figures().highestScore, c->figures().highestCount, c->figures().lowestScore, c->figures().lowestCount};
        }
        auto c = open();
        const RoundRecord last = c->rounds().all().last();
        ScriptedAsk a{{Yes}};
        // The table still holds the round's points, so they are restored as they are. The question
        // says an unfinished round was found.
        const Outcome o = c->resumeRound(last, true, a.ask());
        QVERIFY(o.done);
        QVERIFY(a.asked.first().text.startsWith(QStringLiteral("Foi detectado uma rodada anterior que não foi concluída.")));
        // On the restored board the earlier numbers are lime, and the last one is yellow and the
        // draw's last ball.
        QCOMPARE(c->view().board[5], BoardColour::Lime);
        QCOMPARE(c->view().board[17], BoardColour::Lime);
        QCOMPARE(c->view().board[33], BoardColour::Yellow);
        QCOMPARE(m_round.counters.lastBall, 33);
        QCOMPARE(c->view().calledCount, QStringLiteral("3"));
        QCOMPARE((ScoringTotals{c->figures().highestScore, c->figures().highestCount, c->figures().lowestScore, c->figures().lowestCount}), totals);
        QCOMPARE(c->view().topScore, QString::number(totals.highest));
        QVERIFY(!c->view().optionsEnabled);
        QCOMPARE(c->figures().resumedRound, 1);
        // The next number continues the same record.
        QVERIFY(c->callNumber(QStringLiteral("61")).done);
        // 61 becomes the newest number and 33 turns lime.
        QCOMPARE(c->view().board[33], BoardColour::Lime);
        QCOMPARE(c->view().board[61], BoardColour::Yellow);
        QCOMPARE(rounds(), 1);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM")).toString(), QStringLiteral("05-17-33-61"));
        // A start from anywhere (the public display calls startOrZeroUnchecked itself) ends the resumed
        // round: the next game records a round of its own.
        m_round.counters.drawStarted = true;
        // The first start ends the resumed round; the second starts the new game.
        QVERIFY(c->startOrZeroUnchecked({}).done);
        QCOMPARE(c->figures().resumedRound, 0);
        QVERIFY(c->startOrZeroUnchecked({}).done);
        // 9 makes a record of its own, and the resumed round keeps 05-17-33-61.
        c->callNumber(QStringLiteral("9"));
        QCOMPARE(rounds(), 2);
        QCOMPARE(round(QStringLiteral("PEDRAS_CHAM"), QStringLiteral("ASC")).toString(), QStringLiteral("05-17-33-61"));
    }

    // The rounds report as printed: every round with its numbers and winners.
    void roundsReportPrints()
    {
        {
            auto c = started(1, 2);
            for (int n : WinningGrid)
                c->callNumber(QString::number(n));
        }
        {
            // Chance 3 and condition 2, three numbers and no winner.
            auto c = started(3, 1 + 1);
            for (const char* n : {"5", "12", "40"})
                c->callNumber(QString::fromLatin1(n));
        }
        // The report is built from the rounds as stored, read through a RoundStore of its own.
        RoundStore store(*m_db);
        const QString pdf = m_folder->file(QStringLiteral("rodadas.pdf"));
        QString error;
        QVERIFY2(report::writePdf(roundsReport(store.all()), pdf, &error), qPrintable(error));
        // When ORB_PDF is set, the PDF is copied there so it can be looked at.
        if (!qEnvironmentVariableIsEmpty("ORB_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("ORB_PDF"));
        const QStringList pages = pdfPages(pdf, false);
        // Both rounds fit on one page.
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        for (const char* expected : {"RELATÓRIO DE RODADAS GRAVADAS", "NOME DO EVENTO", "DATA/HORA", "Nº PEDRAS", "CONDIÇÃO",
                                     "BINGO DA FESTA", "15/01/26 20:00", "ÚNICA", "TRIPLA", "TODAS", "05-12-40",
                                     "000012-000345", "CARTELA(S) GANHADORA(S)", "SOFTWARE GERADOR: Orbalume Versão 5.0"})
            QVERIFY2(page.contains(QString::fromUtf8(expected)), expected);
        // The rounds print in the order recorded: the winner's round comes before the 05-12-40
        // round.
        QVERIFY(page.indexOf(QStringLiteral("000012-000345")) < page.indexOf(QStringLiteral("05-12-40")));
    }

    // A verification cut short: the journal is ahead of the card table. The next opening brings
    // the table to the state after the last committed number: recovered at once, recovered when
    // something reads the cards, or taken over by the verification window, which writes the cards
    // later and leaves the journal ahead until it does.
    void recovery_data()
    {
        // How the crashed copy is brought up to date: recoverJournal directly,
        // recoverJournalWhenRead, a Verification opened on it, or a session following its event
        // database.
        QTest::addColumn<QString>("how");
        QTest::newRow("at once") << "at once";
        QTest::newRow("when the cards are read") << "when read";
        QTest::newRow("taken over by the verification") << "verification";
        QTest::newRow("the session's event opens") << "session opens";
        QTest::newRow("the session's event was open") << "session open";
    }
    void recovery()
    {
        QFETCH(QString, how);
        auto c = started(3, 2);
        for (const char* n : {"5", "17", "33"})
            c->callNumber(QString::fromLatin1(n));
        // The cards now hold 5, 17 and 33.
        c->writePending();
        for (const char* n : {"48", "70", "2"})
            c->callNumber(QString::fromLatin1(n));
        m_round.counters.drawStarted = true;
        // Four more steps, 48, 70, 2 and the take-back of 17, are in the journal but not in the
        // cards.
        c->takeBackNumber(QStringLiteral("17"), {});
        // What a power cut leaves: the committed journal, the cards of the last write.
        const QString crashed = m_folder->file(QStringLiteral("crash"));
        QDir().mkpath(crashed);
        // The copy is taken before the next write, so it holds the committed journal and the cards
        // of the last write.
        snapshotTo(*m_db, crashed + QStringLiteral("/bingo.db"));
        // The live table is written to give the scores the copy must reach.
        c->writePending();
        const QStringList expected = cardScores();
        c.reset();
        // A database named crash over the copied folder, separate from the live one.
        Database other(QStringLiteral("crash"));
        other.setFolder(crashed);
        const QStringList cut = cardScores(other);
        QVERIFY(cut != expected);
        // The copy's journal is four steps ahead.
        QCOMPARE(stepsAhead(other), 4);

        if (how == QLatin1String("at once")) {
            // recoverJournal returns the number of steps it applied.
            QCOMPARE(recoverJournal(other), 4);
        } else if (how == QLatin1String("when read")) {
            // This only arms the recovery: the steps stay ahead until the cards are read at the
            // end.
            recoverJournalWhenRead(other);
            QCOMPARE(stepsAhead(other), 4);
        } else if (how.startsWith(QLatin1String("session"))) {
            // The event the program connects (at start-up or from the events window) catches
            // up before its cards are read, however often it opens.
            app::Session session;
            // "session open" connects the crashed event before followEventDatabase. "session
            // opens" connects it afterwards, through another folder first.
            if (how == QLatin1String("session open"))
                app::Session::connectDatabase(session.eventDatabase, crashed);
            followEventDatabase(session);
            if (how == QLatin1String("session opens")) {
                app::Session::connectDatabase(session.eventDatabase, m_folder->path());
                app::Session::connectDatabase(session.eventDatabase, crashed);
            }
            // The journal is still four steps ahead after the connects; the cards catch up when
            // they are read on the next line.
            QCOMPARE(stepsAhead(*session.eventDatabase), 4);
            QCOMPARE(cardScores(*session.eventDatabase), expected);
        } else {
            // Opening the verification on the crashed copy writes nothing yet.
            Verification reopened(*m_session, other, &m_round);
            // Nothing written yet: a kill now finds the same journal ahead.
            QCOMPARE(stepsAhead(other), 4);
            // The engine holds the state after the last committed number, ranked afresh as after
            // a load of the written table.
            const ScoringEngine& e = reopened.engine();
            // The engine's index for card 12, whose five score columns must match the expected
            // row.
            const int card = e.indexOf(12);
            QVERIFY(card >= 0);
            const auto row = std::find_if(expected.begin(), expected.end(), [](const QString& r) { return r.startsWith(QLatin1String("12,")); });
            QVERIFY(row != expected.end());
            QCOMPARE(row->section(QLatin1Char(','), 1, 5),
                     QStringLiteral("%1,%2,%3,%4,%5").arg(e.points(card, 1)).arg(e.points(card, 2)).arg(e.points(card, 3))
                         .arg(e.mostTotal(card)).arg(e.fewestTotal(card)));
            // The engine has no leaders and a single chance, though the round ran with chance 3,
            // and it is not clean.
            QVERIFY(e.leaders().empty());
            QCOMPARE(e.chances(), ChanceType::Single);
            QVERIFY(!e.clean());
            // Reading the cards writes them first.
            QCOMPARE(cardScores(other), expected);
            QCOMPARE(stepsAhead(other), 0);
        }
        // Every path ends with the copy's cards as expected and nothing left ahead in the journal.
        QCOMPARE(cardScores(other), expected);
        QCOMPARE(stepsAhead(other), 0);
        // A second recovery finds nothing to apply.
        QCOMPARE(recoverJournal(other), 0);
    }
};

QTEST_MAIN(TestVerification)
#include "tst_verification.moc"
