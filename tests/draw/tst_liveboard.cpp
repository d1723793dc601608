// The live board on the hall's network: the state it sends for each game event and its
// versions, the card check's answers and refusals, and the server's bounds (the connection
// limit, lookups per client, garbage, oversized and idle requests), stopping and starting, and
// the port taken when the operator turns it on.

#include "draw/boardstate.h"
#include "draw/drawrecord.h"
#include "draw/liveboard.h"
#include "draw/verification.h"
#include "drawfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

// Builds an Ask callback that answers every question with the given answer, except a notice whose
// buttons are only Ok, which gets Ok. When a list is passed, each notice shown is appended to it,
// so a test can count the questions and read their text, as portTaken does.
Ask answering(int answer, QList<Notice>* asked = nullptr)
{
    return [answer, asked](const Notice& n) {
        if (asked)
            *asked << n;
        return n.buttons == Ok ? int(Ok) : answer;
    };
}

// A running verification of the fixture's bank: chance 1, every card competing.
std::unique_ptr<Verification> started(DrawFixture& f, int chance = 1)
{
    // The calls follow the same order stateFollowsGame uses: card counts read and the show
    // prepared, then chance and condition chosen, then the round started with every question
    // answered Yes.
    auto c = std::make_unique<Verification>(*f.bingo, *f.db);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(chance);
    c->chooseCondition(2);
    c->startOrZero(answering(Yes));
    return c;
}

// Card k's numbers of a chance in the fixture's bank (75x20).
QList<int> gridOf(int k, int chance)
{
    // Slots run from 1 to m.n, and bankNumber gives the fixture bank's number at slot s of card k
    // for that chance. The list keeps slot order, which cardAnswers relies on when it checks marks
    // slot by slot.
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    QList<int> out;
    for (int s = 1; s <= m.n; ++s)
        out << bankNumber(m, k, chance, s);
    return out;
}

// status stays 0 when no "HTTP/1.1 " status line was read, including when the connection fails.
// closed is set only when the server drops the socket before a full head and body arrive.
struct HttpAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;
};

// One request over a fresh connection, read as a browser would: the status line, the headers
// and the body by its length.
HttpAnswer request(quint16 port, const QByteArray& raw, int timeoutMs = 5000)
{
    HttpAnswer a;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect returns the empty answer, so callers see status 0 and an empty head and
    // body.
    if (!s.waitForConnected(timeoutMs))
        return a;
    s.write(raw);
    QByteArray data;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Waits in 100 ms slices so the overall timeout is still checked. If no data arrives and
        // the socket is no longer connected, the server has closed it.
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(100)) {
            if (s.state() != QAbstractSocket::ConnectedState) {
                a.closed = true;
                break;
            }
            continue;
        }
        data += s.readAll();
        // The head ends at the first blank line. Until that line is seen, the loop keeps reading.
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        a.head = data.left(end);
        const int cl = a.head.toLower().indexOf("content-length:");
        // The header name is found in a lowercased copy, but its offsets are used on the original
        // head, since lowercasing keeps the length. The 15 skips "content-length:". With no such
        // header the length is 0 and the body is empty. Example: "Content-Length: 4" gives 4, so
        // the answer is complete once data holds end + 4 + 4 bytes.
        const int length = cl < 0 ? 0 : a.head.mid(cl + 15, a.head.indexOf("\r\n", cl) - cl - 15).trimmed().toInt();
        if (data.size() >= end + 4 + length) {
            a.body = data.mid(end + 4, length);
            break;
        }
    }
    // Example: "HTTP/1.1 404 Not Found" gives the three characters at offset 9, "404". A head
    // without that start, or no head at all, gives 0.
    a.status = a.head.startsWith("HTTP/1.1 ") ? a.head.mid(9, 3).toInt() : 0;
    return a;
}

QByteArray get(const QByteArray& target)
{
    // A minimal request: the target, a Host header and the blank line that ends the head, with no
    // body.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray header(const HttpAnswer& a, const QByteArray& name)
{
    // Splitting on '\n' leaves each line's trailing '\r', which trimmed() removes. Names match
    // case-insensitively, the first match wins, and an absent header gives an empty array.
    for (const QByteArray& line : a.head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// A page's WebSocket: keeps the last state it was sent.
struct PageSocket {
    // messages counts every text frame received, and last is replaced by each one. Tests wait on
    // messages to know that the asynchronous open has finished and the first state has arrived.
    QWebSocket ws;
    QJsonObject last;
    int messages = 0;
    explicit PageSocket(quint16 port)
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& m) {
            last = QJsonDocument::fromJson(m.toUtf8()).object();
            ++messages;
        });
        // open() returns at once. The connection and the first message arrive later through the
        // event loop, which is why callers use QTRY macros.
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    QList<int> called() const
    {
        QList<int> out;
        // Reads the "pedras" array of the newest message. Before any message arrives, the list is
        // empty.
        for (const QJsonValue& v : last.value(QStringLiteral("pedras")).toArray())
            out << v.toInt();
        return out;
    }
    // JSON numbers come back as doubles. A millisecond-sized version such as 1765700000123 is well
    // within the range a double holds exactly.
    qint64 version() const { return qint64(last.value(QStringLiteral("versao")).toDouble()); }
};

} // namespace

// Each test builds its own fixture and board or server, so no state passes from one test to the
// next. Servers start on port 0 and read back the port they were given.
class TestLiveBoard : public QObject {
    Q_OBJECT

private slots:
    // Each game event gives one new state, with a higher version, that says what the
    // verification shows and nothing else.
    void stateFollowsGame_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QList<int>>("called");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("chances");
        // Card 3's chance-1 grid. Calling all of its numbers makes that card win, which gives the
        // "winner" rows their winner text.
        const QList<int> win = gridOf(3, 1);
        QTest::newRow("start") << QStringList{"start"} << true << QList<int>{} << "" << 1 << 1;
        QTest::newRow("call") << QStringList{"start", "call 7", "call 22"} << true << QList<int>{7, 22} << "" << 1 << 1;
        QTest::newRow("take back") << QStringList{"start", "call 7", "call 22", "back 7"} << true << QList<int>{22} << "" << 1 << 1;
        QTest::newRow("winner") << QStringList{"start", "win"} << true << win << "JÁ EXISTE GANHADOR..." << 1 << 1;
        // Taking back the winning grid's last number clears the winner text and leaves the other
        // numbers called.
        QTest::newRow("winner taken back") << QStringList{"start", "win", QStringLiteral("back %1").arg(win.last())} << true
                                           << win.mid(0, win.size() - 1) << "" << 1 << 1;
        // A second startOrZero on a started round zeroes it: not started and no numbers.
        QTest::newRow("zero") << QStringList{"start", "call 7", "zero"} << false << QList<int>{} << "" << 1 << 1;
        QTest::newRow("new round") << QStringList{"start", "call 7", "zero", "start", "call 9"} << true << QList<int>{9} << ""
                                   << 1 << 1;
        // Chance 3 is chosen before the start, so the state reports 3 chances.
        QTest::newRow("chance 3") << QStringList{"chance3", "call 7"} << true << QList<int>{7} << "" << 1 << 3;
        // Re-attaching under another event name moves the event number from 1 to 2, while the
        // numbers already called stay.
        QTest::newRow("event change") << QStringList{"start", "call 7", "event"} << true << QList<int>{7} << "" << 2 << 1;
    }
    void stateFollowsGame()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, started);
        QFETCH(QList<int>, called);
        QFETCH(QString, winner);
        QFETCH(int, event);
        QFETCH(int, chances);
        // The same bank shape cardAnswers describes in its own comment.
        DrawFixture f(20, 60, 40, 20, 10);
        QList<SnapshotPtr> sent;
        // The sink collects every snapshot the feed produces, and versions are drawn from the
        // fixture's clock.
        BoardFeed feed([&](SnapshotPtr s) { sent << s; }, {}, [&] { return f.services->clock.at.toMSecsSinceEpoch(); });
        auto c = std::make_unique<Verification>(*f.bingo, *f.db);
        c->readCardCounts();
        c->prepareShow(false);
        feed.attach(c.get(), {}, QStringLiteral("event A"));
        for (const QString& step : steps) {
            const int before = int(sent.size());
            if (step == QLatin1String("start") || step == QLatin1String("zero") || step == QLatin1String("chance3")) {
                if (step == QLatin1String("chance3")) {
                    c->chooseChance(3);
                } else if (c->view().chance == 0) {
                    c->chooseChance(1);
                }
                c->chooseCondition(2);
                QVERIFY(c->startOrZero(answering(Yes)).done);
            } else if (step.startsWith(QLatin1String("call "))) {
                QVERIFY(c->callNumber(step.mid(5)).done);
            } else if (step.startsWith(QLatin1String("back "))) {
                QVERIFY(c->takeBackNumber(step.mid(5), answering(Yes)).done);
            } else if (step == QLatin1String("win")) {
                // Calls every number of card 3's chance-1 grid, one by one.
                for (int n : gridOf(3, 1))
                    QVERIFY(c->callNumber(QString::number(n)).done);
            } else if (step == QLatin1String("event")) {
                feed.attach(c.get(), {}, QStringLiteral("event B"));
            }
            QVERIFY2(sent.size() > before, qPrintable(step));
        }
        // Versions must rise strictly across all snapshots, including the one sent on
        // re-attaching.
        for (int i = 1; i < sent.size(); ++i)
            QVERIFY(sent[i]->state.version > sent[i - 1]->state.version);
        const BoardState& s = sent.last()->state;
        QCOMPARE(s.started, started);
        QCOMPARE(s.called, called);
        QCOMPARE(s.winnerText, winner);
        QCOMPARE(s.event, event);
        QCOMPARE(s.chances, chances);
        // The message says the same, and holds no buyer's data.
        const QJsonObject o = QJsonDocument::fromJson(sent.last()->message).object();
        QCOMPARE(qint64(o.value(QStringLiteral("versao")).toDouble()), s.version);
        QCOMPARE(o.value(QStringLiteral("pedras")).toArray().size(), called.size());
        QCOMPARE(o.value(QStringLiteral("ganhador")).toString(), winner);
        // QJsonObject::keys() returns its keys sorted, so this list is in alphabetical order. Any
        // added or missing field fails the test.
        QCOMPARE(o.keys(), (QStringList{"chances", "compromisso", "evento", "ganhador", "iniciado", "modelo", "noite", "noiteEncerrada",
                                        "pedras", "tipo", "ultimoHash", "versao"}));
        // The night opened with the first start: its C and the newest entry's hash go out.
        const auto night = c->ledger().night();
        // Before the first start there is no night, so an empty string is expected.
        QCOMPARE(o.value(QStringLiteral("compromisso")).toString(), night ? QString::fromLatin1(night->commitment) : QString());
        QCOMPARE(o.value(QStringLiteral("ultimoHash")).toString(), QString::fromLatin1(c->ledger().newestHash()));
        // The window closes: the board keeps the last state and changes no more.
        const int count = int(sent.size());
        // After detach, further changes to the verification must send nothing, and current() must
        // still hold the last state.
        feed.detach(c.get());
        c->chooseChance(2);
        QCOMPARE(int(sent.size()), count);
        QCOMPARE(feed.current()->state.called, called);
    }

    // The message reads back as the state, whatever the heading's characters.
    void messageReadsBack_data()
    {
        QTest::addColumn<QString>("winner");
        QTest::addColumn<QList<int>>("called");
        QTest::newRow("empty") << QString() << QList<int>{};
        QTest::newRow("accents") << QStringLiteral("JÁ EXISTE GANHADOR...") << QList<int>{75};
        QTest::newRow("quotes and backslash") << QStringLiteral("\"A\" \\ B") << QList<int>{1, 2, 3};
        QTest::newRow("control characters") << QStringLiteral("linha\nlinha\t\u0001") << QList<int>{9};
    }
    void messageReadsBack()
    {
        QFETCH(QString, winner);
        QFETCH(QList<int>, called);
        BoardState s;
        s.version = 1765700000123;
        s.event = 3;
        s.started = true;
        s.called = called;
        s.chances = 2;
        s.modelo = 24;
        s.winnerText = winner;
        QJsonParseError error;
        // The parse must succeed for every row. Quotes, backslashes and control characters in the
        // winner text must be escaped in the message.
        const QJsonObject o = QJsonDocument::fromJson(stateMessage(s), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.value(QStringLiteral("tipo")).toString(), QStringLiteral("estado"));
        QCOMPARE(qint64(o.value(QStringLiteral("versao")).toDouble()), s.version);
        QCOMPARE(o.value(QStringLiteral("evento")).toInt(), 3);
        QCOMPARE(o.value(QStringLiteral("iniciado")).toBool(), true);
        QList<int> back;
        for (const QJsonValue& v : o.value(QStringLiteral("pedras")).toArray())
            back << v.toInt();
        QCOMPARE(back, called);
        QCOMPARE(o.value(QStringLiteral("chances")).toInt(), 2);
        QCOMPARE(o.value(QStringLiteral("modelo")).toInt(), 24);
        QCOMPARE(o.value(QStringLiteral("ganhador")).toString(), winner);
    }

    // A version never goes back, also when the clock starts below an earlier run's versions.
    void versionsOnlyGrow()
    {
        DrawFixture f;
        // The clock starts at 5000, and the first version must equal that reading.
        qint64 clock = 5000;
        QList<qint64> versions;
        auto c = started(f);
        BoardFeed feed([&](SnapshotPtr s) { versions << s->state.version; }, {}, [&] { return clock; });
        feed.attach(c.get(), {}, QStringLiteral("A"));
        c->callNumber(QStringLiteral("5"));
        clock = 100;   // set back
        c->callNumber(QStringLiteral("6"));
        c->callNumber(QStringLiteral("7"));
        // The empty board, the started round, three numbers.
        QCOMPARE(versions.size(), 5);
        QCOMPARE(versions.first(), qint64(5000));
        for (int i = 1; i < versions.size(); ++i)
            QVERIFY(versions[i] > versions[i - 1]);
    }

    // The card check: only prepared cards answer, with a grid for each chance in play that the
    // card holds, its marks and what is missing.
    void cardAnswers_data()
    {
        QTest::addColumn<int>("cartela");
        QTest::addColumn<int>("chances");      // in play
        QTest::addColumn<int>("calledOf");     // numbers of the card's chance-1 grid called
        QTest::addColumn<QList<int>>("grids"); // chances answered
        QTest::addColumn<QString>("text");     // under the chance-1 grid
        QTest::addColumn<QString>("message");
        // Cards 1..40 are prepared; 1..20 hold chance 2, 1..10 chance 3.
        QTest::newRow("prepared, nothing called") << 30 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        // 12 of the grid's 20 numbers are called, so 20 - 12 = 8 remain.
        QTest::newRow("prepared, some called") << 30 << 1 << 12 << QList<int>{1} << "Faltam 8" << "";
        // 19 of 20 are called, which leaves one and gives the singular text.
        QTest::newRow("one missing") << 30 << 1 << 19 << QList<int>{1} << "Falta 1" << "";
        QTest::newRow("winning card") << 30 << 1 << 20 << QList<int>{1} << "Cartela Ganhadora" << "";
        QTest::newRow("chance 2 in play") << 15 << 2 << 0 << QList<int>{1, 2} << "Faltam 20" << "";
        QTest::newRow("chance 3 in play") << 5 << 3 << 20 << QList<int>{1, 2, 3} << "Cartela Ganhadora" << "";
        // Card 15 holds chances 1 and 2 only, so with chance 3 in play it answers two grids.
        QTest::newRow("chance 3 in play, card of two") << 15 << 3 << 0 << QList<int>{1, 2} << "Faltam 20" << "";
        // Card 5 holds three chances, but only chance 1 is in play, so one grid is answered.
        QTest::newRow("chance 1 only in play") << 5 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        QTest::newRow("leading zeros") << 30 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        // Card 50 is in the bank but above the 40 prepared cards, so it gets the refusal.
        QTest::newRow("not prepared") << 50 << 1 << 0 << QList<int>{} << "" << "Cartela não encontrada neste bingo.";
        QTest::newRow("not in the bank") << 999 << 1 << 0 << QList<int>{} << "" << "Cartela não encontrada neste bingo.";
    }
    void cardAnswers()
    {
        QFETCH(int, cartela);
        QFETCH(int, chances);
        QFETCH(int, calledOf);
        QFETCH(QList<int>, grids);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DrawFixture f(20, 60, 40, 20, 10);
        // The index holds only the prepared cards, 40 of them, which is why card 50 is not found.
        const CardIndexPtr index = readCardIndex(*f.db, QStringLiteral("cartelas.DB"), 20);
        QCOMPARE(index->cards.size(), 40);
        BoardState state;
        state.chances = chances;
        // Capping at 60 keeps gridOf inside the bank for card 999. The called numbers are a prefix
        // of the card's chance-1 grid, of length calledOf.
        const QList<int> grid = gridOf(std::min(cartela, 60), 1);
        state.called = grid.mid(0, calledOf);
        // The "leading zeros" row types card 30 in barcode form instead of "30" and must get the
        // same answer.
        const QString typed = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("leading zeros")
            ? cards::cardBarcode(cartela)
            : QString::number(cartela);
        const CardAnswer a = answerCard(index.get(), state, typed);
        // An answer is ok exactly when it carries no message.
        QCOMPARE(a.ok, message.isEmpty());
        QCOMPARE(a.message, message);
        QList<int> answered;
        for (const CardAnswer::Grid& g : a.grids)
            answered << g.chance;
        QCOMPARE(answered, grids);
        if (a.grids.isEmpty())
            return;
        const CardAnswer::Grid& g = a.grids.first();
        QCOMPARE(g.numbers, grid);
        // The called numbers are the grid's first calledOf numbers, so exactly those slots are
        // marked.
        for (int s = 0; s < grid.size(); ++s)
            QCOMPARE(g.marked[s], s < calledOf);
        QCOMPARE(g.missingText, text);
        for (const CardAnswer::Grid& other : a.grids)
            QCOMPARE(other.numbers, gridOf(cartela, other.chance));
        const QJsonObject o = QJsonDocument::fromJson(cardMessage(a)).object();
        // The message names the card in barcode form, whatever form was typed.
        QCOMPARE(o.value(QStringLiteral("cartela")).toString(), cards::cardBarcode(cartela));
        QCOMPARE(o.value(QStringLiteral("grades")).toArray().size(), grids.size());
    }

    // What a player types is checked before any lookup.
    void badInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The expected texts come from boardtext's constants, so the test follows their wording.
        const QString empty = QString::fromUtf8(boardtext::EmptyInput);
        const QString digits = QString::fromUtf8(boardtext::NotDigits);
        const QString longer = QString::fromUtf8(boardtext::TooLong);
        QTest::newRow("empty") << "" << empty;
        // Input made only of spaces counts as empty, not as non-digits.
        QTest::newRow("spaces") << "   " << empty;
        QTest::newRow("letters") << "12a" << digits;
        QTest::newRow("minus") << "-5" << digits;
        QTest::newRow("plus") << "+5" << digits;
        QTest::newRow("inner space") << "1 2" << digits;
        QTest::newRow("decimal") << "1.5" << digits;
        // Digits from other scripts are refused like letters.
        QTest::newRow("other digits") << QString::fromUtf8("١٢") << digits;
        QTest::newRow("seven digits") << "1234567" << longer;
        // Length is judged on the characters typed, not on the value: "0000012" is seven
        // characters and is refused.
        QTest::newRow("seven with zeros") << "0000012" << longer;
        QTest::newRow("script") << "<script>" << digits;
    }
    void badInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // An empty index: any lookup would fail. cartela staying 0 shows that no card number was
        // accepted from the input.
        auto index = std::make_shared<CardIndex>();
        const CardAnswer a = answerCard(index.get(), BoardState{}, typed);
        QVERIFY(!a.ok);
        QCOMPARE(a.message, message);
        QCOMPARE(a.cartela, 0);
    }

    // Every answer carries the same guards; only GET reads, and nothing else is there.
    void routes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("contains");
        QTest::newRow("board") << get("/") << 200 << QByteArray("text/html") << QByteArray("Aguardando o início");
        QTest::newRow("card page") << get("/cartela?n=3") << 200 << QByteArray("text/html") << QByteArray("Conferir");
        QTest::newRow("script") << get("/placar.js") << 200 << QByteArray("text/javascript") << QByteArray("WebSocket");
        QTest::newRow("style") << get("/placar.css") << 200 << QByteArray("text/css") << QByteArray("marcada");
        QTest::newRow("lookup") << get("/api/cartela?n=3") << 200 << QByteArray("application/json") << QByteArray("grades");
        // "%20" decodes to a space, so the lookup is refused inside a normal 200 JSON answer
        // rather than with an error status.
        QTest::newRow("lookup refused") << get("/api/cartela?n=12%20a") << 200 << QByteArray("application/json")
                                        << QByteArray("somente algarismos");
        QTest::newRow("state") << get("/api/estado") << 200 << QByteArray("application/json") << QByteArray("versao");
        // A path that climbs out of the root matches no route and gets 404.
        QTest::newRow("unknown") << get("/../etc/passwd") << 404 << QByteArray("text/plain") << QByteArray("encontrada");
        QTest::newRow("post") << QByteArray("POST /api/cartela HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nn=12") << 405
                              << QByteArray("text/plain") << QByteArray("leitura");
        QTest::newRow("delete") << QByteArray("DELETE / HTTP/1.1\r\nHost: x\r\n\r\n") << 405 << QByteArray("text/plain")
                                << QByteArray("leitura");
    }
    void routes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, contains);
        DrawFixture f;
        LiveBoard board;
        auto c = started(f);
        board.attach(c.get());
        // Port 0 lets the system choose a free port, which board.port() reports.
        QVERIFY(board.start(0));
        const HttpAnswer a = request(board.port(), raw);
        QCOMPARE(a.status, status);
        // startsWith allows a charset parameter after the media type.
        QVERIFY2(header(a, "Content-Type").startsWith(type), a.head.constData());
        QVERIFY2(a.body.contains(contains), a.body.constData());
        // These headers are checked on every row, including the 404 and 405 answers.
        QCOMPARE(header(a, "X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(header(a, "Cache-Control"), QByteArray("no-store"));
        const QByteArray csp = header(a, "Content-Security-Policy");
        QVERIFY(csp.contains("default-src 'none'"));
        QVERIFY(csp.contains("script-src 'self'"));
        QVERIFY(!csp.contains("unsafe"));
    }

    // The night's record is served only after the close, read-only, as the checker reads it.
    void recordServedAfterClose()
    {
        DrawFixture f;
        LiveBoard board;
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        // Before the night is closed, the record gets a plain-text 404.
        const HttpAnswer before = request(board.port(), get("/registro"));
        QCOMPARE(before.status, 404);
        QVERIFY(header(before, "Content-Type").startsWith("text/plain"));
        QVERIFY2(before.body.contains("depois do encerramento"), before.body.constData());
        QVERIFY(closeNightAsking(*f.db, [](const Notice&) { return int(Yes); }).done);
        // Tells the verification that the record changed. The board may see it later, so the next
        // request is retried for up to 10 s.
        c->recordChanged();
        HttpAnswer after;
        QTRY_VERIFY_WITH_TIMEOUT((after = request(board.port(), get("/registro"))).status == 200, 10000);
        QVERIFY(header(after, "Content-Type").startsWith("text/plain"));
        QVERIFY(after.body.startsWith("ORBALUME-REGISTRO 1\n"));
        QVERIFY(after.body.contains("\tencerramento\t"));
        // The served text must parse and verify with drawrecord's own functions.
        const drawrecord::ParseResult parsed = drawrecord::parseRecord(after.body);
        QVERIFY(parsed.record && drawrecord::verifyRecord(*parsed.record).ok);
        QCOMPARE(request(board.port(), QByteArray("POST /registro HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")).status, 405);
    }

    // Every page holds the state as it changes; past the limit a connection gets the polite
    // refusal, and a place frees when a page goes.
    void connectionLimit()
    {
        // Checks the default limit, before this test lowers it to 3.
        QVERIFY(BoardLimits{}.maxConnections >= 2000);
        DrawFixture f;
        BoardLimits limits;
        limits.maxConnections = 3;
        LiveBoard board(limits);
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        std::vector<std::unique_ptr<PageSocket>> pages;
        // Three pages take all three places.
        for (int i = 0; i < 3; ++i)
            pages.push_back(std::make_unique<PageSocket>(board.port()));
        for (auto& p : pages)
            QTRY_COMPARE(p->messages, 1);
        // A fourth connection, here plain HTTP, is refused with 503 and the same guard headers.
        const HttpAnswer refused = request(board.port(), get("/"));
        QCOMPARE(refused.status, 503);
        QVERIFY(refused.body.contains("Muitas conexões"));
        QCOMPARE(header(refused, "X-Content-Type-Options"), QByteArray("nosniff"));
        QVERIFY(board.server()->refused() >= 1);
        // The game goes on for the pages that are in.
        c->callNumber(QStringLiteral("44"));
        for (auto& p : pages)
            QTRY_COMPARE(p->called(), QList<int>{44});
        pages.pop_back();
        QTRY_COMPARE(board.server()->connections(), 2);
        QCOMPARE(request(board.port(), get("/")).status, 200);
    }

    // Lookups are counted by client: past the allowance the answer says to wait and looks
    // nothing up.
    void lookupLimit()
    {
        DrawFixture f;
        BoardLimits limits;
        limits.lookupBurst = 3;
        // At 0.001 per second, the allowance cannot grow back while the test runs, so only the
        // burst of 3 counts.
        limits.lookupsPerSecond = 0.001;
        LiveBoard board(limits);
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        for (int i = 0; i < 3; ++i)
            QVERIFY(request(board.port(), get("/api/cartela?n=3")).body.contains("grades"));
        // The fourth lookup from the same client is refused with 429 and the boardtext wording.
        const HttpAnswer a = request(board.port(), get("/api/cartela?n=3"));
        QCOMPARE(a.status, 429);
        QCOMPARE(QJsonDocument::fromJson(a.body).object().value(QStringLiteral("mensagem")).toString(),
                 QString::fromUtf8(boardtext::TooManyLookups));
        // The board itself is not a lookup.
        QCOMPARE(request(board.port(), get("/")).status, 200);
    }

    // Garbage, an oversized request and a client that never sends: each loses its connection,
    // and the pages that behave go on receiving the game.
    void hostileClients_data()
    {
        QTest::addColumn<QByteArray>("raw");
        // The explicit length of 30 keeps the zero bytes inside the literal, which a copy of a C
        // string would end at.
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http at all\r\n\r\n", 30);
        QTest::newRow("binary noise") << QByteArray(4096, '\xff');
        // 64 KiB of header and no blank line, so the head never ends.
        QTest::newRow("oversized header") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + QByteArray(64 * 1024, 'a'));
        // Connects and sends nothing, so only the idle limit can end it.
        QTest::newRow("silent") << QByteArray();
        QTest::newRow("half a request") << QByteArray("GET / HTTP/1.1\r\nHost:");
    }
    void hostileClients()
    {
        QFETCH(QByteArray, raw);
        DrawFixture f;
        BoardLimits limits;
        // A short idle limit, so the silent and half-finished clients are dropped within the 5 s
        // wait.
        limits.idleMs = 400;
        LiveBoard board(limits);
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        PageSocket page(board.port());
        QTRY_COMPARE(page.messages, 1);
        QTcpSocket bad;
        bad.connectToHost(QHostAddress::LocalHost, board.port());
        QVERIFY(bad.waitForConnected(3000));
        bad.write(raw);
        bad.flush();
        // Every row must end with the server closing the connection.
        QTRY_COMPARE_WITH_TIMEOUT(bad.state(), QAbstractSocket::UnconnectedState, 5000);
        c->callNumber(QStringLiteral("12"));
        QTRY_COMPARE(page.called(), QList<int>{12});
        QCOMPARE(request(board.port(), get("/")).status, 200);
        // In the end only the behaving page is still counted.
        QTRY_COMPARE(board.server()->connections(), 1);
    }

    // States offered faster than the server sends them: a page gets the newest in one send,
    // and a state older than one already sent or offered is never sent.
    void offersCoalesce()
    {
        BoardServer server;
        QVERIFY(server.start(0));
        auto snapshot = [](qint64 version, QList<int> called) {
            BoardState s;
            s.version = version;
            s.started = true;
            s.called = std::move(called);
            // Each snapshot pairs its state with the message built from it, as the feed's
            // snapshots do.
            return std::make_shared<const BoardSnapshot>(BoardSnapshot{s, stateMessage(s)});
        };
        // Published before the page connects, so the page's first message is version 10.
        server.publish(snapshot(10, {}));
        PageSocket page(server.port());
        QList<qint64> versions;
        QObject::connect(&page.ws, &QWebSocket::textMessageReceived, [&](const QString& m) {
            versions << qint64(QJsonDocument::fromJson(m.toUtf8()).object().value(QStringLiteral("versao")).toDouble());
        });
        QTRY_COMPARE(versions, QList<qint64>{10});
        server.offer(snapshot(11, {5}));
        server.offer(snapshot(12, {5, 6}));
        server.offer(snapshot(13, {5, 6, 7}));
        // A stale offer, older than 13, which arrives after it.
        server.offer(snapshot(12, {5, 6}));
        // The three quick offers collapse into the newest one, and the stale 12 is dropped.
        QTRY_COMPARE(versions, (QList<qint64>{10, 13}));
        QCOMPARE(page.called(), (QList<int>{5, 6, 7}));
        // Offered after 13 was sent. The 200 ms wait gives it time to be sent if it were going to
        // be, and the versions must not change.
        server.offer(snapshot(12, {5, 6}));
        QTest::qWait(200);
        QCOMPARE(versions, (QList<qint64>{10, 13}));
    }

    // Numbers called back to back while the server's thread sends: the page's versions only
    // grow and it ends with every number.
    void burstOfCalls()
    {
        DrawFixture f;
        LiveBoard board;
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        PageSocket page(board.port());
        QList<qint64> versions;
        QObject::connect(&page.ws, &QWebSocket::textMessageReceived, [&](const QString& m) {
            versions << qint64(QJsonDocument::fromJson(m.toUtf8()).object().value(QStringLiteral("versao")).toDouble());
        });
        QTRY_COMPARE(page.messages, 1);
        QList<int> called;
        for (int n = 1; n <= 30; ++n) {
            QVERIFY(c->callNumber(QString::number(n)).done);
            called << n;
        }
        QTRY_COMPARE(page.version(), board.current()->state.version);
        QCOMPARE(page.called(), called);
        for (int i = 1; i < versions.size(); ++i)
            QVERIFY(versions[i] > versions[i - 1]);
    }

    // Stopped, the pages lose the connection; started again on the same port, a page gets the
    // whole state at once, as it stands.
    void stopAndStart()
    {
        DrawFixture f;
        LiveBoard board;
        auto c = started(f);
        board.attach(c.get());
        QVERIFY(board.start(0));
        // Kept so that the board can be started again on the same port.
        const quint16 port = board.port();
        c->callNumber(QStringLiteral("3"));
        {
            PageSocket page(port);
            QTRY_COMPARE(page.called(), QList<int>{3});
            QSignalSpy closed(&page.ws, &QWebSocket::disconnected);
            // stop() must close the page's socket. running() turns false at once, and the
            // disconnect is awaited.
            board.stop();
            QVERIFY(!board.running());
            QTRY_COMPARE(closed.size(), 1);
        }
        // Numbers called while it is off are there when it comes back.
        c->callNumber(QStringLiteral("4"));
        QVERIFY(board.start(port));
        // A fresh page after the restart must get one message holding both numbers and the current
        // version.
        PageSocket again(port);
        QTRY_COMPARE(again.called(), (QList<int>{3, 4}));
        QCOMPARE(again.version(), board.current()->state.version);
        QCOMPARE(again.messages, 1);
    }

    // The port in the settings is taken: the operator is offered the next free one.
    void portTaken_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("running");
        QTest::newRow("use the next") << int(Yes) << true;
        QTest::newRow("refuse") << int(No) << false;
    }
    void portTaken()
    {
        QFETCH(int, answer);
        QFETCH(bool, running);
        DrawFixture f;
        QTcpServer taken;
        // Holds a port on every address, so the board cannot bind the port stored in the settings.
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        const quint16 port = taken.serverPort();
        f.services->settings.values.insert(QString::fromLatin1(BoardPortKey), port);
        LiveBoard board;
        QList<Notice> asked;
        // turnOn() reads the port from the settings, finds it taken and asks the operator once.
        const Outcome o = board.turnOn(answering(answer, &asked));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().text.startsWith(QStringLiteral("A porta %1 já está em uso neste computador. Deseja usar a porta ").arg(port)));
        QCOMPARE(o.done, running);
        QCOMPARE(board.running(), running);
        // chosen() is static and follows whether the operator's turnOn succeeded. turnOff() clears
        // it again.
        QCOMPARE(LiveBoard::chosen(), running);
        if (running) {
            // The offered port is above the taken one, and the question's text names it.
            QVERIFY(board.port() > port);
            QCOMPARE(LiveBoard::chosenPort(), board.port());
            QVERIFY(asked.first().text.contains(QString::number(board.port())));
            board.turnOff();
            QVERIFY(!board.running());
            QVERIFY(!LiveBoard::chosen());
        } else {
            // On refusal the chosen port stays the one from the settings, and the outcome carries
            // one notice.
            QCOMPARE(LiveBoard::chosenPort(), port);
            QCOMPARE(o.notices.size(), 1);
        }
    }

    // The QR code on the public display reads back as the address.
    void qrCodeOfAddress()
    {
        const QImage code = qrCode(QStringLiteral("http://192.168.0.10:8080/"));
        QVERIFY(!code.isNull());
        QCOMPARE(code.width(), code.height());
        // A finder pattern's dark corner just inside the quiet zone, and the quiet zone light.
        QCOMPARE(qGray(code.pixel(4, 4)), 0);
        QCOMPARE(qGray(code.pixel(0, 0)), 255);
        // zbarimg decodes QR images from files. Without it on the path, the decode check is
        // skipped.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (tool.isEmpty())
            QSKIP("zbarimg is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        // Scaled up eight times so that each module spans several pixels for the decoder.
        QVERIFY(code.scaled(code.width() * 8, code.height() * 8).save(file));
        QCOMPARE(runTool(tool, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file}).trimmed(),
                 QStringLiteral("http://192.168.0.10:8080/"));
    }
};

// QTEST_MAIN supplies main() to run every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLiveBoard)
#include "tst_liveboard.moc"
