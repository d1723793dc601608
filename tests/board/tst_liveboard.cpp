// The live board on the hall's network: the state it sends for each game event and its
// versions, the card check's answers and refusals, and the server's bounds (the connection
// limit, lookups per client, garbage, oversized and idle requests), stopping and starting, and
// the port taken when the operator turns it on.

#include "../draw/drawfixture.h"
#include "board/liveboard.h"
#include "board/server.h"
#include "board/state.h"
#include "draw/balldraw.h"
#include "draw/validation.h"
#include "draw/verification.h"
#include "platform/qrcode/qrcode.h"
#include "record/ledger.h"
#include "record/record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCryptographicHash>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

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
    auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(chance);
    c->chooseCondition(2);
    c->startOrZero(answering(Yes));
    return c;
}

// The fixture's verification attached to a board built from the limits; each test starts the
// board itself, so a port that cannot be had fails in the test that asked for it.
struct LiveRun {
    DrawFixture f;
    board::LiveBoard board;
    std::unique_ptr<Verification> c;

    explicit LiveRun(const board::Limits& limits = {}) : board(limits), c(started(f))
    {
        board.attach(c.get());
    }
};

// Card k's numbers of a chance in the fixture's bank (75x20).
QList<int> gridOf(int k, int chance)
{
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    QList<int> out;
    for (int s = 1; s <= m.n; ++s)
        out << bankNumber(m, k, chance, s);
    return out;
}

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
    if (!s.waitForConnected(timeoutMs))
        return a;
    s.write(raw);
    QByteArray data;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(100)) {
            if (s.state() != QAbstractSocket::ConnectedState) {
                a.closed = true;
                break;
            }
            continue;
        }
        data += s.readAll();
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        a.head = data.left(end);
        const int cl = a.head.toLower().indexOf("content-length:");
        const int length = cl < 0 ? 0 : a.head.mid(cl + 15, a.head.indexOf("\r\n", cl) - cl - 15).trimmed().toInt();
        if (data.size() >= end + 4 + length) {
            a.body = data.mid(end + 4, length);
            break;
        }
    }
    a.status = a.head.startsWith("HTTP/1.1 ") ? a.head.mid(9, 3).toInt() : 0;
    return a;
}

QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray header(const HttpAnswer& a, const QByteArray& name)
{
    for (const QByteArray& line : a.head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// A connection opened by hand from `from` (any address of 127.0.0.0/8), with `raw` written.
std::unique_ptr<QTcpSocket> connectFrom(quint16 port, const QHostAddress& from, const QByteArray& raw)
{
    auto s = std::make_unique<QTcpSocket>();
    if (!from.isNull())
        s->bind(from, 0);
    s->connectToHost(QHostAddress::LocalHost, port);
    if (!s->waitForConnected(3000))
        return {};
    s->write(raw);
    s->flush();
    return s;
}

// The answer's head on a connection opened by hand, read up to its blank line.
QByteArray readHead(QTcpSocket& s, int timeoutMs = 3000)
{
    QByteArray data;
    QElapsedTimer t;
    t.start();
    while (!data.contains("\r\n\r\n") && t.elapsed() < timeoutMs) {
        if (s.bytesAvailable() == 0)
            QTest::qWait(2);   // the loop runs: a server on this thread answers too
        data += s.read(1);   // a byte at a time: what follows the head stays for the next reading
    }
    return data;
}

// The status a request gets from a server on this thread (read while the loop runs).
int statusOf(quint16 port, const QByteArray& raw)
{
    const auto s = connectFrom(port, {}, raw);
    const QByteArray head = s ? readHead(*s) : QByteArray();
    return head.startsWith("HTTP/1.1 ") ? head.mid(9, 3).toInt() : 0;
}

QByteArray upgrade(const QByteArray& path, const QByteArray& host, const QByteArray& origin = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
        + (origin.isEmpty() ? QByteArray() : "Origin: " + origin + "\r\n") + "\r\n";
}

// A page's WebSocket made by hand, that never answers a ping and reads only what it is told to.
std::unique_ptr<QTcpSocket> rawPage(quint16 port, const QHostAddress& from = {})
{
    auto s = connectFrom(port, from, upgrade("/ws", "127.0.0.1:" + QByteArray::number(port)));
    if (!s || !readHead(*s).startsWith("HTTP/1.1 101"))
        return {};
    return s;
}

// A page's WebSocket: keeps the last state it was sent.
struct PageSocket {
    QWebSocket ws;
    QJsonObject last;
    int messages = 0;
    explicit PageSocket(quint16 port)
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& m) {
            last = QJsonDocument::fromJson(m.toUtf8()).object();
            ++messages;
        });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    QList<int> called() const
    {
        QList<int> out;
        for (const QJsonValue& v : last.value(QStringLiteral("pedras")).toArray())
            out << v.toInt();
        return out;
    }
    qint64 version() const { return qint64(last.value(QStringLiteral("versao")).toDouble()); }
};

} // namespace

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
        QTest::addColumn<bool>("newEvent");
        QTest::addColumn<int>("chances");
        const QList<int> win = gridOf(3, 1);
        QTest::newRow("start") << QStringList{"start"} << true << QList<int>{} << "" << false << 1;
        QTest::newRow("call") << QStringList{"start", "call 7", "call 22"} << true << QList<int>{7, 22} << "" << false << 1;
        QTest::newRow("take back") << QStringList{"start", "call 7", "call 22", "back 7"} << true << QList<int>{22} << "" << false << 1;
        QTest::newRow("winner") << QStringList{"start", "win"} << true << win << "JÁ EXISTE GANHADOR..." << false << 1;
        QTest::newRow("winner taken back") << QStringList{"start", "win", QStringLiteral("back %1").arg(win.last())} << true
                                           << win.mid(0, win.size() - 1) << "" << false << 1;
        QTest::newRow("zero") << QStringList{"start", "call 7", "zero"} << false << QList<int>{} << "" << false << 1;
        QTest::newRow("new round") << QStringList{"start", "call 7", "zero", "start", "call 9"} << true << QList<int>{9} << ""
                                   << false << 1;
        QTest::newRow("chance 3") << QStringList{"chance3", "call 7"} << true << QList<int>{7} << "" << false << 3;
        QTest::newRow("event change") << QStringList{"start", "call 7", "event"} << true << QList<int>{7} << "" << true << 1;
    }
    void stateFollowsGame()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, started);
        QFETCH(QList<int>, called);
        QFETCH(QString, winner);
        QFETCH(bool, newEvent);
        QFETCH(int, chances);
        DrawFixture f(20, 60, 40, 20, 10);
        QList<board::SnapshotPtr> sent;
        board::Feed feed([&](board::SnapshotPtr s) { sent << s; }, {}, [&] { return f.services->clock.at.toMSecsSinceEpoch(); });
        auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
        c->readCardCounts();
        c->prepareShow(false);
        feed.attach(c.get(), {}, QStringLiteral("event A"));
        const qint64 firstEvent = feed.current()->state.event;
        QVERIFY(firstEvent > 0);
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
                for (int n : gridOf(3, 1))
                    QVERIFY(c->callNumber(QString::number(n)).done);
            } else if (step == QLatin1String("event")) {
                feed.attach(c.get(), {}, QStringLiteral("event B"));
            }
            QVERIFY2(sent.size() > before, qPrintable(step));
        }
        for (int i = 1; i < sent.size(); ++i)
            QVERIFY(sent[i]->state.version > sent[i - 1]->state.version);
        const board::State& s = sent.last()->state;
        QCOMPARE(s.started, started);
        QCOMPARE(s.called, called);
        QCOMPARE(s.winnerText, winner);
        QCOMPARE(s.event != firstEvent, newEvent);
        QCOMPARE(s.chances, chances);
        QVERIFY(!s.paused);
        // The message says the same, and holds no buyer's data.
        const QJsonObject o = QJsonDocument::fromJson(sent.last()->message).object();
        QCOMPARE(qint64(o.value(QStringLiteral("versao")).toDouble()), s.version);
        QCOMPARE(o.value(QStringLiteral("pedras")).toArray().size(), called.size());
        QCOMPARE(o.value(QStringLiteral("ganhador")).toString(), winner);
        QCOMPARE(o.keys(), (QStringList{"cartelas", "chances", "compromisso", "evento", "ganhador", "iniciado", "modelo", "noite",
                                        "noiteEncerrada", "pausa", "pedras", "tipo", "ultimoHash", "versao"}));
        // The night opened with the first start: its C and the newest entry's hash go out.
        const auto night = c->ledger().night();
        QCOMPARE(o.value(QStringLiteral("compromisso")).toString(), night ? QString::fromLatin1(night->commitment) : QString());
        QCOMPARE(o.value(QStringLiteral("ultimoHash")).toString(), QString::fromLatin1(c->ledger().newestHash()));
        // A winner shows the winning card's number, and nothing else of it.
        QList<int> winners;
        for (const QJsonValue& v : o.value(QStringLiteral("cartelas")).toArray())
            winners << v.toInt();
        // Cards 3, 15, 27 and 39 hold the same grid in the fixture's bank.
        QCOMPARE(winners, winner.isEmpty() ? QList<int>{} : (QList<int>{3, 15, 27, 39}));
        // The window closes: the board keeps the last state and changes no more.
        const int count = int(sent.size());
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
        QTest::newRow("unit separator") << QStringLiteral("a\u001fb\u007f") << QList<int>{9};
    }
    void messageReadsBack()
    {
        QFETCH(QString, winner);
        QFETCH(QList<int>, called);
        board::State s;
        s.version = 1765700000123;
        s.started = true;
        s.called = called;
        s.chances = 2;
        s.model = 24;
        s.winnerText = winner;
        s.winners = {12, 345678};
        s.paused = true;
        s.event = 281474976710655;   // the largest identity, 48 bits
        const QByteArray message = board::stateMessage(s);
        // A browser's JSON.parse refuses any raw control character, where Qt's reader lets some by.
        for (const char ch : message)
            QVERIFY2(static_cast<unsigned char>(ch) >= 0x20, message.toHex().constData());
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(message, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o.value(QStringLiteral("tipo")).toString(), QStringLiteral("estado"));
        QCOMPARE(qint64(o.value(QStringLiteral("versao")).toDouble()), s.version);
        QCOMPARE(qint64(o.value(QStringLiteral("evento")).toDouble()), s.event);
        QCOMPARE(o.value(QStringLiteral("iniciado")).toBool(), true);
        QCOMPARE(o.value(QStringLiteral("pausa")).toBool(), true);
        QCOMPARE(o.value(QStringLiteral("cartelas")).toArray(), (QJsonArray{12, 345678}));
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
        qint64 clock = 5000;
        QList<qint64> versions;
        auto c = started(f);
        board::Feed feed([&](board::SnapshotPtr s) { versions << s->state.version; }, {}, [&] { return clock; });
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
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("chances");      // in play
        QTest::addColumn<int>("calledOf");     // numbers of the card's chance-1 grid called
        QTest::addColumn<QList<int>>("grids"); // chances answered
        QTest::addColumn<QString>("text");     // under the chance-1 grid
        QTest::addColumn<QString>("message");
        // Cards 1..40 are prepared; 1..20 hold chance 2, 1..10 chance 3.
        QTest::newRow("prepared, nothing called") << 30 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        QTest::newRow("prepared, some called") << 30 << 1 << 12 << QList<int>{1} << "Faltam 8" << "";
        QTest::newRow("one missing") << 30 << 1 << 19 << QList<int>{1} << "Falta 1" << "";
        QTest::newRow("winning card") << 30 << 1 << 20 << QList<int>{1} << "Cartela Ganhadora" << "";
        QTest::newRow("chance 2 in play") << 15 << 2 << 0 << QList<int>{1, 2} << "Faltam 20" << "";
        QTest::newRow("chance 3 in play") << 5 << 3 << 20 << QList<int>{1, 2, 3} << "Cartela Ganhadora" << "";
        QTest::newRow("chance 3 in play, card of two") << 15 << 3 << 0 << QList<int>{1, 2} << "Faltam 20" << "";
        QTest::newRow("chance 1 only in play") << 5 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        QTest::newRow("leading zeros") << 30 << 1 << 0 << QList<int>{1} << "Faltam 20" << "";
        QTest::newRow("not prepared") << 50 << 1 << 0 << QList<int>{} << "" << "Cartela não encontrada neste bingo.";
        QTest::newRow("not in the bank") << 999 << 1 << 0 << QList<int>{} << "" << "Cartela não encontrada neste bingo.";
    }
    void cardAnswers()
    {
        QFETCH(int, card);
        QFETCH(int, chances);
        QFETCH(int, calledOf);
        QFETCH(QList<int>, grids);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DrawFixture f(20, 60, 40, 20, 10);
        const board::CardIndexPtr index = board::readCardIndex(*f.db, QStringLiteral("cartelas.DB"), 20);
        QCOMPARE(index->cards.size(), 40);
        board::State state;
        state.chances = chances;
        const QList<int> grid = gridOf(std::min(card, 60), 1);
        state.called = grid.mid(0, calledOf);
        const QString typed = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("leading zeros")
            ? cards::cardBarcode(card)
            : QString::number(card);
        const board::CardAnswer a = board::answerCard(index.get(), state, typed);
        QCOMPARE(a.ok, message.isEmpty());
        QCOMPARE(a.message, message);
        QList<int> answered;
        for (const board::CardAnswer::Grid& g : a.grids)
            answered << g.chance;
        QCOMPARE(answered, grids);
        if (a.grids.isEmpty())
            return;
        const board::CardAnswer::Grid& g = a.grids.first();
        QCOMPARE(g.numbers, grid);
        for (int s = 0; s < grid.size(); ++s)
            QCOMPARE(g.marked[s], s < calledOf);
        QCOMPARE(g.missingText, text);
        for (const board::CardAnswer::Grid& other : a.grids)
            QCOMPARE(other.numbers, gridOf(card, other.chance));
        const QJsonObject o = QJsonDocument::fromJson(board::cardMessage(a)).object();
        QCOMPARE(o.value(QStringLiteral("cartela")).toString(), cards::cardBarcode(card));
        QCOMPARE(o.value(QStringLiteral("grades")).toArray().size(), grids.size());
    }

    // What a player types is checked before any lookup.
    void badInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString empty = QString::fromUtf8(board::texts::EmptyInput);
        const QString digits = QString::fromUtf8(board::texts::NotDigits);
        const QString longer = QString::fromUtf8(board::texts::TooLong);
        QTest::newRow("empty") << "" << empty;
        QTest::newRow("spaces") << "   " << empty;
        QTest::newRow("letters") << "12a" << digits;
        QTest::newRow("minus") << "-5" << digits;
        QTest::newRow("plus") << "+5" << digits;
        QTest::newRow("inner space") << "1 2" << digits;
        QTest::newRow("decimal") << "1.5" << digits;
        QTest::newRow("other digits") << QString::fromUtf8("١٢") << digits;
        QTest::newRow("seven digits") << "1234567" << longer;
        QTest::newRow("seven with zeros") << "0000012" << longer;
        QTest::newRow("script") << "<script>" << digits;
    }
    void badInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto index = std::make_shared<board::CardIndex>();
        const board::CardAnswer a = board::answerCard(index.get(), board::State{}, typed);
        QVERIFY(!a.ok);
        QCOMPARE(a.message, message);
        QCOMPARE(a.card, 0);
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
        QTest::newRow("lookup refused") << get("/api/cartela?n=12%20a") << 200 << QByteArray("application/json")
                                        << QByteArray("somente algarismos");
        QTest::newRow("state") << get("/api/estado") << 200 << QByteArray("application/json") << QByteArray("versao");
        QTest::newRow("unknown") << get("/../etc/passwd") << 404 << QByteArray("text/plain") << QByteArray("encontrada");
        QTest::newRow("post") << QByteArray("POST /api/cartela HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\n\r\nn=12") << 405
                              << QByteArray("text/plain") << QByteArray("leitura");
        QTest::newRow("delete") << QByteArray("DELETE / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 405 << QByteArray("text/plain")
                                << QByteArray("leitura");
    }
    void routes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, contains);
        LiveRun live;
        QVERIFY(live.board.start(0));
        const HttpAnswer a = request(live.board.port(), raw);
        QCOMPARE(a.status, status);
        QVERIFY2(header(a, "Content-Type").startsWith(type), a.head.constData());
        QVERIFY2(a.body.contains(contains), a.body.constData());
        QCOMPARE(header(a, "X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(header(a, "Cache-Control"), QByteArray("no-store"));
        const QByteArray csp = header(a, "Content-Security-Policy");
        QVERIFY(csp.contains("default-src 'none'"));
        QVERIFY(csp.contains("script-src 'self'"));
        QVERIFY(csp.contains("frame-ancestors 'none'"));
        QVERIFY(!csp.contains("unsafe"));
    }

    // The board told from the record's text alone, whichever program wrote it: the commitment to
    // photograph (version 1: the night's C; version 2: the newest round's C_r), each recalled round
    // with its own chance and balls, the open round, and the newest entry's hash.
    void boardFromRecordText_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1, as an older program wrote it") << 1;
        QTest::newRow("version 2, a zeroed round then an open one") << 2;
    }
    void boardFromRecordText()
    {
        QFETCH(int, version);
        QByteArray text;
        QByteArray newest;
        struct Round {
            int round;
            QString chance;
            QList<int> balls;
        };
        QList<Round> rounds;   // newest first
        std::unique_ptr<DrawFixture> f;
        if (version == 1) {
            QFile file(QStringLiteral(ORB_RECORD_DATA "/night-v1.txt"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            text = file.readAll();
        } else {
            f = std::make_unique<DrawFixture>();
            record::Ledger l(*f->db);
            l.openNight(f->bingo->cardTable().file(), 20);
            l.openRound(2);
            for (int b : {5, 17, 33})
                l.ballCalled(b, false, 2);
            l.ballTakenBack(17);
            l.roundZeroed();
            l.openRound(3);
            l.ballCalled(61, false, 3);
            text = l.exportText();
            newest = l.newestHash();
            rounds = {{2, QStringLiteral("TRIPLA"), {61}}, {1, QStringLiteral("DUPLA"), {5, 33}}};
        }
        // What the text itself says: the newest commitment and the newest entry.
        QByteArray commitment;
        QByteArray newestLine;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 5)
                continue;
            newestLine = line;
            if (fields[2] == "compromisso" || fields[2] == "rodada")
                for (const QByteArray& datum : fields[3].split(' '))
                    if (datum.startsWith("C="))
                        commitment = datum.mid(2);
        }
        QVERIFY(!commitment.isEmpty());
        if (version == 1) {
            newest = record::hex(record::sha256(newestLine));
            rounds = {{2, QStringLiteral("ÚNICA"), {}}, {1, QStringLiteral("ÚNICA"), {}}};
        }

        const board::RecordBoard b = board::recordBoardFrom(text);
        QVERIFY(b.any);
        QCOMPARE(b.commitment, QString::fromLatin1(commitment));
        QCOMPARE(b.newestHash, QString::fromLatin1(newest));
        QCOMPARE(b.closed, version == 1);
        QCOMPARE(b.rounds.size(), rounds.size());
        for (qsizetype i = 0; i < rounds.size(); ++i) {
            QCOMPARE(b.rounds[i].round, rounds[i].round);
            QCOMPARE(b.rounds[i].chanceKind, rounds[i].chance);
            if (!rounds[i].balls.isEmpty())
                QCOMPARE(b.rounds[i].balls, rounds[i].balls);
        }
        if (version == 2) {
            QVERIFY(b.roundOpen);
            QCOMPARE(b.round, 2);
            QCOMPARE(b.chances, 3);
            QCOMPARE(b.called, QList<int>{61});
        }
    }

    // The night's record is served only after the close, read-only, as the checker reads it.
    void recordServedAfterClose()
    {
        LiveRun live;
        QVERIFY(live.board.start(0));
        const HttpAnswer before = request(live.board.port(), get("/registro"));
        QCOMPARE(before.status, 404);
        QVERIFY(header(before, "Content-Type").startsWith("text/plain"));
        QVERIFY2(before.body.contains("quando a primeira rodada da noite terminar"), before.body.constData());
        QVERIFY(record::closeNightAsking(*live.f.db, [](const Notice&) { return int(Yes); }).done);
        live.c->recordChanged();
        HttpAnswer after;
        QTRY_VERIFY_WITH_TIMEOUT((after = request(live.board.port(), get("/registro"))).status == 200, 10000);
        QVERIFY(header(after, "Content-Type").startsWith("text/plain"));
        QVERIFY(after.body.startsWith("ORBALUME-REGISTRO 2\n"));
        QVERIFY(after.body.contains("\tencerramento\t"));
        const record::ParseResult parsed = record::parseRecord(after.body);
        QVERIFY(parsed.record && record::verifyRecord(*parsed.record).ok);
        QCOMPARE(request(live.board.port(), QByteArray("POST /registro HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n")).status, 405);

        // A second night the same evening: while it is open the first night's record is still
        // what is served; once it is closed, the record holds both.
        QVERIFY(live.c->startOrZero(answering(Yes)).done);
        QVERIFY(live.c->startOrZero(answering(Yes)).done);
        QVERIFY(live.c->callNumber(QStringLiteral("9")).done);
        QVERIFY(record::Ledger(*live.f.db).night()->night == 2);
        QVERIFY(record::closeNightAsking(*live.f.db, [](const Notice&) { return int(Yes); }).done);
        live.c->recordChanged();
        HttpAnswer second;
        QTRY_VERIFY_WITH_TIMEOUT((second = request(live.board.port(), get("/registro"))).body.contains("\tencerramento\tnoite=2\t"), 10000);
        QCOMPARE(second.status, 200);
        const record::ParseResult both = record::parseRecord(second.body);
        QVERIFY(both.record);
        const record::Verdict v = record::verifyRecord(*both.record);
        QVERIFY2(v.ok && v.message.contains(QStringLiteral("2 noites")), qPrintable(v.message));
    }

    // Where a connection comes from, for the per-address limit: one IPv6 /64 is one household
    // however many addresses its devices take, and an IPv4 client reaching an IPv6 socket is the
    // IPv4 address it is.
    void addressKeys_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("one /64") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd" << "2001:db8:1:2::1" << true;
        QTest::newRow("the next /64") << "2001:db8:1:2::1" << "2001:db8:1:3::1" << false;
        QTest::newRow("v4-mapped and IPv4") << "::ffff:192.168.0.20" << "192.168.0.20" << true;
        QTest::newRow("two IPv4 neighbours") << "192.168.0.20" << "192.168.0.21" << false;
        QTest::newRow("v4-mapped neighbours") << "::ffff:192.168.0.20" << "::ffff:192.168.0.21" << false;
    }
    void addressKeys()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const QString ka = board::Server::addressKey(QHostAddress(a));
        const QString kb = board::Server::addressKey(QHostAddress(b));
        QCOMPARE(ka == kb, same);
        if (QHostAddress(b).protocol() == QAbstractSocket::IPv4Protocol)
            QCOMPARE(kb, b);
        if (a.startsWith(QLatin1String("::ffff:")))
            QCOMPARE(ka, a.mid(7));
    }

    // The request limit is for one request: a page kept alive sends lookup after lookup on one
    // connection, and the fortieth is answered like the first.
    void keptAliveLookups()
    {
        board::Limits limits;
        limits.lookupBurst = 100;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        // About what a phone's browser sends.
        const QByteArray lookup = "GET /api/cartela?n=3 HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + QByteArray(120, 'm')
            + "\r\nAccept: */*\r\nAccept-Language: pt-BR,pt;q=0.9\r\nConnection: keep-alive\r\n\r\n";
        QVERIFY(lookup.size() > 200);
        for (int i = 1; i <= 40; ++i) {
            s.write(lookup);
            const QByteArray head = readHead(s);
            QVERIFY2(head.startsWith("HTTP/1.1 200"), qPrintable(QStringLiteral("lookup %1: ").arg(i) + QString::fromLatin1(head)));
            const int at = head.toLower().indexOf("content-length: ") + 16;
            const int length = head.mid(at, head.indexOf("\r\n", at) - at).toInt();
            QByteArray body;
            QElapsedTimer t;
            t.start();
            while (body.size() < length && t.elapsed() < 3000) {
                if (s.bytesAvailable() == 0)
                    QTest::qWait(2);
                body += s.read(length - body.size());
            }
            QVERIFY2(body.contains("grades"), body.constData());
            QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
        }
    }

    // Every page holds the state as it changes; past the limit a connection gets the polite
    // refusal, and a place frees when a page goes.
    void connectionLimit()
    {
        QVERIFY(board::Limits{}.maxConnections >= 2000);
        board::Limits limits;
        limits.maxConnections = 3;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        std::vector<std::unique_ptr<PageSocket>> pages;
        for (int i = 0; i < 3; ++i)
            pages.push_back(std::make_unique<PageSocket>(live.board.port()));
        for (auto& p : pages)
            QTRY_COMPARE(p->messages, 1);
        const HttpAnswer refused = request(live.board.port(), get("/"));
        QCOMPARE(refused.status, 503);
        QVERIFY(refused.head.startsWith("HTTP/1.1 503 Service Unavailable\r\n"));
        QVERIFY(refused.body.contains("Muitas conexões"));
        QCOMPARE(header(refused, "X-Content-Type-Options"), QByteArray("nosniff"));
        // Its style and its script are allowed by the policy it comes with, each by its hash,
        // and the script tries again by itself, waiting longer each time.
        const QByteArray csp = header(refused, "Content-Security-Policy");
        QVERIFY(!csp.contains("unsafe") && csp.contains("default-src 'none'") && csp.contains("frame-ancestors 'none'"));
        auto inline_ = [&](const QByteArray& tag) {
            const int from = refused.body.indexOf("<" + tag + ">") + tag.size() + 2;
            return refused.body.mid(from, refused.body.indexOf("</" + tag + ">") - from);
        };
        for (const QByteArray& tag : {QByteArray("style"), QByteArray("script")}) {
            const QByteArray hash = "'sha256-" + QCryptographicHash::hash(inline_(tag), QCryptographicHash::Sha256).toBase64() + "'";
            QVERIFY2(csp.contains(tag + "-src " + hash), csp.constData());
        }
        QVERIFY(inline_("script").contains("location.reload") && inline_("script").contains("s*2"));
        QVERIFY(live.board.server()->refused() >= 1);
        // The game goes on for the pages that are in.
        live.c->callNumber(QStringLiteral("44"));
        for (auto& p : pages)
            QTRY_COMPARE(p->called(), QList<int>{44});
        pages.pop_back();
        QTRY_COMPARE(live.board.server()->connections(), 2);
        QCOMPARE(request(live.board.port(), get("/")).status, 200);
    }

    // Lookups are counted by client: past the allowance the answer says to wait and looks
    // nothing up.
    void lookupLimit()
    {
        board::Limits limits;
        limits.lookupBurst = 3;
        limits.lookupsPerSecond = 0.001;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        for (int i = 0; i < 3; ++i)
            QVERIFY(request(live.board.port(), get("/api/cartela?n=3")).body.contains("grades"));
        const HttpAnswer a = request(live.board.port(), get("/api/cartela?n=3"));
        QCOMPARE(a.status, 429);
        QCOMPARE(QJsonDocument::fromJson(a.body).object().value(QStringLiteral("mensagem")).toString(),
                 QString::fromUtf8(board::texts::TooManyLookups));
        // The board itself is not a lookup.
        QCOMPARE(request(live.board.port(), get("/")).status, 200);
    }

    // Garbage, an oversized request and a client that never sends: each loses its connection,
    // and the pages that behave go on receiving the game.
    void hostileClients_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http at all\r\n\r\n", 30);
        QTest::newRow("binary noise") << QByteArray(4096, '\xff');
        QTest::newRow("oversized header") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + QByteArray(64 * 1024, 'a'));
        QTest::newRow("silent") << QByteArray();
        QTest::newRow("half a request") << QByteArray("GET / HTTP/1.1\r\nHost:");
        QTest::newRow("a WebSocket, then bytes that are no frame") << upgrade("/ws", "127.0.0.1") + get("/ws") + get("/ws");
    }
    void hostileClients()
    {
        QFETCH(QByteArray, raw);
        board::Limits limits;
        limits.idleMs = 400;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        PageSocket page(live.board.port());
        QTRY_COMPARE(page.messages, 1);
        QTcpSocket bad;
        bad.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(bad.waitForConnected(3000));
        bad.write(raw);
        bad.flush();
        QTRY_COMPARE_WITH_TIMEOUT(bad.state(), QAbstractSocket::UnconnectedState, 5000);
        live.c->callNumber(QStringLiteral("12"));
        QTRY_COMPARE(page.called(), QList<int>{12});
        QCOMPARE(request(live.board.port(), get("/")).status, 200);
        QTRY_COMPARE(live.board.server()->connections(), 1);
        QTRY_COMPARE(live.board.server()->webSockets(), 1);
    }

    // States offered faster than the server sends them: a page gets the newest in one send,
    // and a state older than one already sent or offered is never sent.
    void offersCoalesce()
    {
        board::Server server;
        QVERIFY(server.start(0));
        auto snapshot = [](qint64 version, QList<int> called) {
            board::State s;
            s.version = version;
            s.started = true;
            s.called = std::move(called);
            return std::make_shared<const board::Snapshot>(board::Snapshot{s, board::stateMessage(s)});
        };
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
        server.offer(snapshot(12, {5, 6}));
        QTRY_COMPARE(versions, (QList<qint64>{10, 13}));
        QCOMPARE(page.called(), (QList<int>{5, 6, 7}));
        server.offer(snapshot(12, {5, 6}));
        QTest::qWait(200);
        QCOMPARE(versions, (QList<qint64>{10, 13}));
    }

    // Numbers called back to back while the server's thread sends: the page's versions only
    // grow and it ends with every number.
    void burstOfCalls()
    {
        LiveRun live;
        QVERIFY(live.board.start(0));
        PageSocket page(live.board.port());
        QList<qint64> versions;
        QObject::connect(&page.ws, &QWebSocket::textMessageReceived, [&](const QString& m) {
            versions << qint64(QJsonDocument::fromJson(m.toUtf8()).object().value(QStringLiteral("versao")).toDouble());
        });
        QTRY_COMPARE(page.messages, 1);
        QList<int> called;
        for (int n = 1; n <= 30; ++n) {
            QVERIFY(live.c->callNumber(QString::number(n)).done);
            called << n;
        }
        QTRY_COMPARE(page.version(), live.board.current()->state.version);
        QCOMPARE(page.called(), called);
        for (int i = 1; i < versions.size(); ++i)
            QVERIFY(versions[i] > versions[i - 1]);
    }

    // Stopped, the pages lose the connection; started again on the same port, a page gets the
    // whole state at once, as it stands.
    void stopAndStart()
    {
        LiveRun live;
        QVERIFY(live.board.start(0));
        const quint16 port = live.board.port();
        live.c->callNumber(QStringLiteral("3"));
        {
            PageSocket page(port);
            QTRY_COMPARE(page.called(), QList<int>{3});
            QSignalSpy closed(&page.ws, &QWebSocket::disconnected);
            live.board.stop();
            QVERIFY(!live.board.running());
            QTRY_COMPARE(closed.size(), 1);
        }
        // Numbers called while it is off are there when it comes back.
        live.c->callNumber(QStringLiteral("4"));
        QVERIFY(live.board.start(port));
        PageSocket again(port);
        QTRY_COMPARE(again.called(), (QList<int>{3, 4}));
        QCOMPARE(again.version(), live.board.current()->state.version);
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
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        const quint16 port = taken.serverPort();
        f.services->settings.values.insert(QString::fromLatin1(board::BoardPortKey), port);
        board::LiveBoard board;
        QList<Notice> asked;
        const Outcome o = board.turnOn(answering(answer, &asked));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().text.startsWith(QStringLiteral("A porta %1 já está em uso neste computador. Deseja usar a porta ").arg(port)));
        QCOMPARE(o.done, running);
        QCOMPARE(board.running(), running);
        QCOMPARE(board::LiveBoard::chosen(), running);
        if (running) {
            QVERIFY(board.port() > port);
            QCOMPARE(board::LiveBoard::chosenPort(), board.port());
            QVERIFY(asked.first().text.contains(QString::number(board.port())));
            board.turnOff();
            QVERIFY(!board.running());
            QVERIFY(!board::LiveBoard::chosen());
        } else {
            QCOMPARE(board::LiveBoard::chosenPort(), port);
            QCOMPARE(o.notices.size(), 1);
        }
    }

    // One address holds its share of places, as WebSockets, half-sent requests or both: its next
    // connection is refused, while another address loads the board and those already in go on
    // receiving the game.
    void perAddressLimit_data()
    {
        QTest::addColumn<int>("sockets");
        QTest::addColumn<int>("halfSent");
        QTest::newRow("websockets") << 4 << 0;
        QTest::newRow("half-sent requests") << 0 << 4;
        QTest::newRow("both") << 2 << 2;
    }
    void perAddressLimit()
    {
        QFETCH(int, sockets);
        QFETCH(int, halfSent);
        QVERIFY(board::Limits{}.maxPerAddress >= 16);
        QVERIFY(board::Limits{}.maxPerAddress * 20 <= board::Limits{}.maxConnections);
        board::Limits limits;
        limits.maxPerAddress = 4;
        limits.maxConnections = 40;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        const QHostAddress phone(QStringLiteral("127.0.0.2"));
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < sockets; ++i) {
            held.push_back(rawPage(live.board.port(), phone));
            QVERIFY(held.back());
        }
        for (int i = 0; i < halfSent; ++i)
            held.push_back(connectFrom(live.board.port(), phone, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
        QTRY_COMPARE(live.board.server()->connections(), 4);
        auto refused = connectFrom(live.board.port(), phone, get("/"));
        QVERIFY(readHead(*refused).startsWith("HTTP/1.1 503"));
        QVERIFY(live.board.server()->refused() >= 1);
        // Another address is served at once, the page and its state.
        QCOMPARE(request(live.board.port(), get("/")).status, 200);
        PageSocket page(live.board.port());
        QTRY_COMPARE(page.messages, 1);
        live.c->callNumber(QStringLiteral("44"));
        QTRY_COMPARE(page.called(), QList<int>{44});
        for (int i = 0; i < sockets; ++i) {
            QTcpSocket& s = *held[size_t(i)];
            QByteArray frames;
            QTRY_VERIFY2((frames += s.readAll()).contains("\"pedras\":[44]"), frames.constData());
            QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
        }
        // A place of the address frees when one of its connections goes.
        held.pop_back();
        QTRY_COMPARE(live.board.server()->connections(), 4);
        auto again = connectFrom(live.board.port(), phone, get("/"));
        QVERIFY(readHead(*again).startsWith("HTTP/1.1 200"));
    }

    // The request limit counts every byte of the line and headers, also sent in small pieces
    // well within the idle time; a card number far too long gets the card's own words.
    void requestLimitCountsPieces_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("status");
        auto padded = [](int bytes) {
            QByteArray r = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            for (int i = 0; r.size() < bytes; ++i)
                r += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(90, 'a') + "\r\n";
            return r + "\r\n";
        };
        auto exactly = [](qsizetype bytes) {
            const QByteArray head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
            return head + QByteArray(bytes - head.size() - 4, 'a') + "\r\n\r\n";
        };
        const qint64 limit = board::Limits{}.maxRequestBytes;
        QTest::newRow("the limit exactly") << exactly(limit) << 1024 << 200;
        QTest::newRow("one byte past the limit") << exactly(limit + 1) << 1024 << 431;
        const QByteArray longNumber = get("/api/cartela?n=" + QByteArray(10000, '7'));
        QTest::newRow("20 KB in 1 KB pieces") << padded(20000) << 1024 << 431;
        QTest::newRow("20 KB in 100-byte pieces") << padded(20000) << 100 << 431;
        QTest::newRow("7 KB in 1 KB pieces") << padded(7000) << 1024 << 200;
        QTest::newRow("10,000 digits at once") << longNumber << int(longNumber.size()) << 414;
        QTest::newRow("10,000 digits in pieces") << longNumber << 1000 << 414;
    }
    void requestLimitCountsPieces()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, piece);
        QFETCH(int, status);
        LiveRun live;   // the usual idle time: only the byte count can cut these
        QVERIFY(live.board.start(0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        for (qsizetype at = 0; at < raw.size() && s.state() == QAbstractSocket::ConnectedState; at += piece) {
            s.write(raw.mid(at, piece));
            s.waitForBytesWritten(1000);
            QThread::msleep(2);   // each piece arrives alone
        }
        // The server on this thread reads the pieces only now; on a loaded machine that takes
        // longer than a plain answer does, and the wait bounds only a failure.
        const QByteArray head = readHead(s, 15000);
        QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status)), head.constData());
        if (status == 200)
            return;
        QVERIFY(head.contains("X-Content-Type-Options: nosniff"));
        QVERIFY(head.contains(status == 414 ? "Content-Type: application/json; charset=utf-8\r\n"
                                            : "Content-Type: text/plain; charset=utf-8\r\n"));
        QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
        if (status == 414)
            QCOMPARE(QJsonDocument::fromJson(s.readAll()).object().value(QStringLiteral("mensagem")).toString(),
                     QString::fromUtf8(board::texts::TooLong));
    }

    // Requests sent one after another without waiting (pipelined) are each held to the limit:
    // the part of the next one that arrives with the first counts for the next one, and two
    // requests under the limit together are both answered.
    void pipelinedRequestsEachCounted_data()
    {
        QTest::addColumn<QList<int>>("sizes");   // of each request, line and headers
        QTest::addColumn<int>("piece");          // how they are sent: in pieces of this size
        QTest::addColumn<QList<int>>("statuses");
        const int limit = int(board::Limits{}.maxRequestBytes);
        QTest::newRow("two of 5,000 at once") << QList<int>{5000, 5000} << 20000 << QList<int>{200, 200};
        QTest::newRow("two at the limit at once") << QList<int>{limit, limit} << 2 * limit << QList<int>{200, 200};
        QTest::newRow("three of 5,000 in 3 KB pieces") << QList<int>{5000, 5000, 5000} << 3000 << QList<int>{200, 200, 200};
        QTest::newRow("a small one, then one past the limit, at once")
            << QList<int>{200, limit + 1} << 20000 << QList<int>{200, 431};
        QTest::newRow("a small one, then 16 KB, in 4 KB pieces") << QList<int>{100, 16000} << 4096 << QList<int>{200, 431};
        QTest::newRow("at the limit, then one byte past it") << QList<int>{limit, limit + 1} << 1000 << QList<int>{200, 431};
    }
    void pipelinedRequestsEachCounted()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, piece);
        QFETCH(QList<int>, statuses);
        auto exactly = [](qsizetype bytes) {
            const QByteArray head = "GET /placar.css HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
            return head + QByteArray(bytes - head.size() - 4, 'a') + "\r\n\r\n";
        };
        QByteArray raw;
        for (int size : sizes)
            raw += exactly(size);
        LiveRun live;
        QVERIFY(live.board.start(0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        for (qsizetype at = 0; at < raw.size() && s.state() == QAbstractSocket::ConnectedState; at += piece) {
            s.write(raw.mid(at, piece));
            s.waitForBytesWritten(1000);
            QThread::msleep(2);
        }
        for (int status : statuses) {
            const QByteArray head = readHead(s);
            QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status)), head.constData());
            const int at = head.indexOf("Content-Length: ");
            QVERIFY(at >= 0);
            qint64 body = head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
            QElapsedTimer t;
            t.start();
            while (body > 0 && t.elapsed() < 3000) {
                if (s.bytesAvailable() == 0)
                    QTest::qWait(2);
                body -= s.read(body).size();
            }
            QCOMPARE(body, 0);
        }
        if (statuses.last() != 200)
            QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
    }

    // Only requests that name this machine are answered, and a WebSocket only for the board's
    // own pages; every refusal carries the security headers.
    void hostAndOrigin_data()
    {
        QTest::addColumn<QByteArray>("raw");   // %P is the board's port
        QTest::addColumn<int>("status");
        const QByteArray name = QHostInfo::localHostName().toLatin1();
        QTest::newRow("own address") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:%P\r\n\r\n") << 200;
        QTest::newRow("localhost") << QByteArray("GET / HTTP/1.1\r\nHost: localhost:%P\r\n\r\n") << 200;
        QTest::newRow("IPv6 loopback") << QByteArray("GET / HTTP/1.1\r\nHost: [::1]:%P\r\n\r\n") << 200;
        QTest::newRow("machine's name") << QByteArray("GET / HTTP/1.1\r\nHost: " + name + ":%P\r\n\r\n") << 200;
        QTest::newRow("another site") << QByteArray("GET / HTTP/1.1\r\nHost: board.example.com\r\n\r\n") << 421;
        QTest::newRow("a site named localhost.…") << QByteArray("GET / HTTP/1.1\r\nHost: localhost.board.example.com\r\n\r\n") << 421;
        QTest::newRow("a site named localhost.…, with the port")
            << QByteArray("GET /api/estado HTTP/1.1\r\nHost: localhost.board.example.com:%P\r\n\r\n") << 421;
        QTest::newRow("localhost with a suffix") << QByteArray("GET / HTTP/1.1\r\nHost: localhostx:%P\r\n\r\n") << 421;
        QTest::newRow("address of another machine") << QByteArray("GET /api/estado HTTP/1.1\r\nHost: 203.0.113.9:%P\r\n\r\n") << 421;
        QTest::newRow("no host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 421;
        QTest::newRow("two Host headers") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:%P\r\nHost: 127.0.0.1:%P\r\n\r\n") << 400;
        QTest::newRow("two Host headers, one elsewhere")
            << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:%P\r\nhost: board.example.com\r\n\r\n") << 400;
        QTest::newRow("upgrade with two Host headers")
            << QByteArray(upgrade("/ws", "127.0.0.1:%P").replace("Upgrade:", "Host: board.example.com\r\nUpgrade:")) << 400;
        QTest::newRow("upgrade from the board") << upgrade("/ws", "127.0.0.1:%P", "http://127.0.0.1:%P") << 101;
        QTest::newRow("upgrade without origin") << upgrade("/ws", "127.0.0.1:%P") << 101;
        QTest::newRow("upgrade from another origin") << upgrade("/ws", "127.0.0.1:%P", "http://board.example.com") << 403;
        QTest::newRow("upgrade naming another host") << upgrade("/ws", "board.example.com") << 421;
        QTest::newRow("upgrade on another path") << upgrade("/outra", "127.0.0.1:%P") << 404;
    }
    void hostAndOrigin()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        LiveRun live;
        QVERIFY(live.board.start(0));
        auto s = connectFrom(live.board.port(), {}, raw.replace("%P", QByteArray::number(live.board.port())));
        QVERIFY(s);
        const QByteArray head = readHead(*s);
        QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status)), head.constData());
        if (status == 101)
            return;
        QVERIFY2(head.contains("X-Content-Type-Options: nosniff"), head.constData());
        QVERIFY(head.contains("frame-ancestors 'none'"));
        if (status != 200)
            QTRY_COMPARE(s->state(), QAbstractSocket::UnconnectedState);
    }

    // A Host names this machine by any of its addresses, however written, or by its name under
    // whatever suffix the hall's network gives it; any other name may resolve elsewhere (DNS
    // rebinding) and is refused. The machine's name and addresses are fixed here.
    void hostNamesThisMachine_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("allowed");
        const QList<std::pair<const char*, bool>> rows{
            {"notebook-bingo", true},
            {"NOTEBOOK-Bingo:8080", true},
            {"notebook-bingo.", true},
            {"notebook-bingo.lan", true},
            {"notebook-bingo.lan.:8080", true},
            {"notebook-bingo.home", true},
            {"notebook-bingo.home.arpa", true},
            {"notebook-bingo.local", true},
            {"notebook-bingo.localdomain", true},
            {"notebook-bingo.fritz.box", true},
            {"localhost", true},
            {"localhost.:8080", true},
            {"192.168.0.10", true},
            {"192.168.0.10:8080", true},
            {"127.0.0.1", true},
            {"[::1]:8080", true},
            {"[::ffff:192.168.0.10]:8080", true},
            {"[::ffff:c0a8:a]", true},
            {"[fe80::1c2d:3eff:fe4f:5a6b%25wlan0]:8080", true},
            {"[fe80::1c2d:3eff:fe4f:5a6b%wlan0]", true},
            {"[FE80::1C2D:3EFF:FE4F:5A6B]", true},
            {"[2001:db8::10]", true},
            {"localhost.board.example.com", false},
            {"notebook-bingo-2.lan", false},
            {"bingo.lan", false},
            {"board.example.com", false},
            {"notebook-bingo-board.example.com", false},
            {"xnotebook-bingo.lan", false},
            {"192.168.0.11", false},
            {"[::ffff:192.168.0.11]", false},
            {"[fe80::1%25wlan0]", false},
            {"192.168.0.10.nip.io", false},
            {"[::1", false},
            {"[::1]x", false},
            {".lan", false},
            {"", false},
        };
        for (const auto& [host, allowed] : rows)
            QTest::newRow(host[0] ? host : "(empty)") << QByteArray(host) << allowed;
    }
    void hostNamesThisMachine()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, allowed);
        const QList<QHostAddress> own{QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1")),
                                      QHostAddress(QStringLiteral("192.168.0.10")),
                                      QHostAddress(QStringLiteral("fe80::1c2d:3eff:fe4f:5a6b%wlan0")),
                                      QHostAddress(QStringLiteral("2001:db8::10"))};
        QCOMPARE(board::Server::hostAllowed(host, "Notebook-Bingo", own), allowed);
        // A machine whose own name carries the network's suffix is matched the same way.
        QCOMPARE(board::Server::hostAllowed(host, "notebook-bingo.lan", own), allowed);
    }

    // A machine whose own name is "localhost" (as a machine never named is) gives no name under
    // it: only "localhost" itself, never a longer name that starts with it.
    void hostOnMachineNamedLocalhost_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("status");
        for (const QByteArray machine : {QByteArray("localhost"), QByteArray("localhost.localdomain")}) {
            const QList<std::pair<const char*, int>> rows{
                {"localhost", 200},
                {"LOCALHOST:%P", 200},
                {"localhost.", 200},
                {"127.0.0.1:%P", 200},
                {"localhost.lan", 421},
                {"localhost.localdomain", 421},
                {"localhost.board.example.com:%P", 421},
                {"localhostx", 421},
            };
            for (const auto& [host, status] : rows)
                QTest::addRow("%s, Host %s", machine.constData(), host) << machine << QByteArray(host) << status;
        }
    }
    void hostOnMachineNamedLocalhost()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, host);
        QFETCH(int, status);
        board::Server server;
        server.setMachineSource({[machine] { return machine; },
                                 [] { return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)}; },
                                 [] { return qint64(1000000); }});
        QVERIFY(server.start(0));
        const QByteArray named = host.replace("%P", QByteArray::number(server.port()));
        QCOMPARE(statusOf(server.port(), "GET /api/estado HTTP/1.1\r\nHost: " + named + "\r\n\r\n"), status);
    }

    // The machine's addresses are read again when a request names one not known, so a laptop
    // whose Wi-Fi address changes mid-night still serves its televisions; at most once a second,
    // so a flood of other names does not make the server read its interfaces each time.
    void addressesReadAgain()
    {
        QList<QHostAddress> own{QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("192.168.0.10"))};
        int reads = 0;
        qint64 now = 5000000;
        board::Server server;
        server.setMachineSource({[] { return QByteArray("notebook-bingo"); },
                                 [&] {
                                     ++reads;
                                     return own;
                                 },
                                 [&] { return now; }});
        QVERIFY(server.start(0));
        const auto status = [&](const QByteArray& host) {
            return statusOf(server.port(), "GET /api/estado HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        };
        QCOMPARE(status("192.168.0.10:8080"), 200);
        QCOMPARE(reads, 1);
        // Names already known are not read again.
        now += 5000;
        QCOMPARE(status("192.168.0.10:8080"), 200);
        QCOMPARE(status("notebook-bingo.lan:8080"), 200);
        QCOMPARE(reads, 1);
        // The Wi-Fi moves: the new address is read at its first request.
        own = {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("10.0.0.7"))};
        QCOMPARE(status("10.0.0.7:8080"), 200);
        QCOMPARE(reads, 2);
        // The old address is no longer this machine's; within the second it is refused from
        // what was read, without reading again.
        now += 300;
        QCOMPARE(status("192.168.0.10:8080"), 421);
        QCOMPARE(status("203.0.113.9"), 421);
        QCOMPARE(reads, 2);
        // A second later a name not known reads again, once, and is still refused.
        now += 1000;
        QCOMPARE(status("203.0.113.9"), 421);
        QCOMPARE(status("203.0.113.10"), 421);
        QCOMPARE(reads, 3);
        QCOMPARE(status("10.0.0.7"), 200);
        QCOMPARE(reads, 3);
    }

    // The page never sends a body: one past the bound is refused as it is announced, or as its
    // chunks arrive, before the HTTP server reads it (it would keep it whole in memory); framing
    // the server might read otherwise is refused; a small body is read and the requests after
    // it on the same connection are answered.
    void bodiesRefused_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QList<int>>("statuses");
        const qint64 bound = board::Limits{}.maxBodyBytes;
        const QByteArray post = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        const QByteArray chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
        const auto chunks = [](int count, int size) {
            QByteArray out;
            for (int i = 0; i < count; ++i)
                out += QByteArray::number(size, 16) + "\r\n" + QByteArray(size, 'x') + "\r\n";
            return out + "0\r\n\r\n";
        };
        QTest::newRow("256 MB announced, 1 MB of it sent")
            << post + "Content-Length: 268435456\r\n\r\n" + QByteArray(1 << 20, 'x') << 65536 << QList<int>{413};
        QTest::newRow("one byte past the bound announced")
            << post + "Content-Length: " + QByteArray::number(bound + 1) + "\r\n\r\n" << 4096 << QList<int>{413};
        QTest::newRow("the bound, then a GET") << post + "Content-Length: " + QByteArray::number(bound) + "\r\n\r\n"
                + QByteArray(bound, 'x') + get("/placar.css") << 100000 << QList<int>{405, 200};
        QTest::newRow("a GET with a small body, then a GET")
            << "GET /api/estado HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nabcde" + get("/placar.css") << 100000
            << QList<int>{200, 200};
        QTest::newRow("a GET, then 256 MB announced")
            << get("/placar.css") + post + "Content-Length: 268435456\r\n\r\n" + QByteArray(8192, 'x') << 100000 << QList<int>{200, 413};
        QTest::newRow("small chunks, then a GET") << chunked + chunks(2, 5) + get("/placar.css") << 100000 << QList<int>{405, 200};
        QTest::newRow("chunks past the bound, at once") << chunked + chunks(40, 100) << 100000 << QList<int>{413};
        QTest::newRow("chunks past the bound, in 7-byte pieces") << chunked + chunks(40, 100) << 7 << QList<int>{413};
        QTest::newRow("one chunk of 16 MB announced") << chunked + "1000000\r\n" + QByteArray(4096, 'x') << 4096 << QList<int>{413};
        QTest::newRow("a chunk size that is no number") << chunked + "zz\r\n" << 4096 << QList<int>{400};
        QTest::newRow("two lengths") << post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nabcde" << 4096 << QList<int>{400};
        QTest::newRow("a length and chunks") << post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n"
                                             << 4096 << QList<int>{400};
        QTest::newRow("a length that is no number") << post + "Content-Length: 5x\r\n\r\nabcde" << 4096 << QList<int>{400};
        QTest::newRow("an encoding not known") << post + "Transfer-Encoding: gzip, chunked\r\n\r\n" << 4096 << QList<int>{400};
        QTest::newRow("headers ended by LF alone, 256 MB announced")
            << QByteArray("POST / HTTP/1.1\nHost: 127.0.0.1\nContent-Length: 268435456\n\n") + QByteArray(65536, '\n') << 4096
            << QList<int>{413};
    }
    void bodiesRefused()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, piece);
        QFETCH(QList<int>, statuses);
        LiveRun live;
        QVERIFY(live.board.start(0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        for (qsizetype at = 0; at < raw.size() && s.state() == QAbstractSocket::ConnectedState; at += piece) {
            s.write(raw.mid(at, piece));
            s.waitForBytesWritten(1000);
            if (piece < 100)
                QThread::msleep(1);   // each piece arrives alone
        }
        for (int status : statuses) {
            const QByteArray head = readHead(s, 15000);
            QVERIFY2(head.startsWith("HTTP/1.1 " + QByteArray::number(status)), head.constData());
            QVERIFY(head.contains("X-Content-Type-Options: nosniff"));
            const int at = head.indexOf("Content-Length: ");
            qint64 body = head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
            QElapsedTimer t;
            t.start();
            while (body > 0 && t.elapsed() < 3000) {
                if (s.bytesAvailable() == 0)
                    QTest::qWait(2);
                body -= s.read(body).size();
            }
            QCOMPARE(body, 0);
        }
        if (statuses.last() >= 400)
            QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
        // Whatever one connection sent, the board goes on serving the others.
        QCOMPARE(request(live.board.port(), get("/")).status, 200);
    }

    // Whatever the requests' framing, a connection holds no more unanswered than its bound:
    // requests sent faster than they are answered, past it, lose the connection.
    void unansweredBytesBounded()
    {
        board::Limits limits;
        limits.maxWaitingBytes = 16 * 1024;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        QByteArray raw;
        while (raw.size() < 64 * 1024)
            raw += "GET /placar.css HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(900, 'a') + "\r\n\r\n";
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        s.write(raw);   // at once, and never reading an answer
        s.waitForBytesWritten(1000);
        QTRY_COMPARE_WITH_TIMEOUT(s.state(), QAbstractSocket::UnconnectedState, 10000);
        QVERIFY(s.readAll().contains("HTTP/1.1 413"));
        QTRY_COMPARE(live.board.server()->connections(), 0);
    }

    // The bound is on what waits for an answer, not on what a connection ever sent: a page
    // kept alive the whole night sends request after request, each answered, far past it.
    void answeredBytesLeaveTheBound()
    {
        LiveRun live;
        QVERIFY(live.board.start(0));
        const QByteArray ask = "HEAD /api/estado HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(1000, 'a') + "\r\n\r\n";
        const qint64 bound = board::Limits{}.maxWaitingBytes;
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        qint64 sent = 0;
        for (int i = 1; sent <= 2 * bound; ++i) {
            s.write(ask);
            sent += ask.size();
            const QByteArray head = readHead(s);
            QVERIFY2(head.startsWith("HTTP/1.1 200"), qPrintable(QStringLiteral("request %1, %2 bytes sent: ").arg(i).arg(sent)
                                                                 + QString::fromLatin1(head.left(200))));
        }
        QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    }

    // HEAD answers as GET without the body, and the connection goes on with the next request.
    void headAnswersWithoutBody()
    {
        LiveRun live;
        QVERIFY(live.board.start(0));
        const HttpAnswer whole = request(live.board.port(), get("/"));
        QVERIFY(!whole.body.isEmpty());
        auto s = connectFrom(live.board.port(), {}, "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const QByteArray head = readHead(*s);
        QVERIFY2(head.startsWith("HTTP/1.1 200"), head.constData());
        QVERIFY(head.contains("Content-Length: " + QByteArray::number(whole.body.size()) + "\r\n"));
        QVERIFY(head.contains("Content-Security-Policy: "));
        s->write(get("/placar.css"));
        const QByteArray next = readHead(*s);
        QVERIFY2(next.startsWith("HTTP/1.1 200"), next.left(200).constData());
        QVERIFY(next.contains("text/css"));
    }

    // "Connection: close" is honoured; without it the connection stays for the next request.
    void connectionClose_data()
    {
        QTest::addColumn<QByteArray>("connection");
        QTest::addColumn<bool>("closed");
        QTest::newRow("close") << QByteArray("Connection: close\r\n") << true;
        QTest::newRow("close among others") << QByteArray("Connection: TE, Close\r\n") << true;
        QTest::newRow("keep-alive") << QByteArray("Connection: keep-alive\r\n") << false;
        QTest::newRow("not said") << QByteArray() << false;
    }
    void connectionClose()
    {
        QFETCH(QByteArray, connection);
        QFETCH(bool, closed);
        LiveRun live;
        QVERIFY(live.board.start(0));
        auto s = connectFrom(live.board.port(), {}, "GET /api/estado HTTP/1.1\r\nHost: 127.0.0.1\r\n" + connection + "\r\n");
        const QByteArray head = readHead(*s);
        QVERIFY(head.startsWith("HTTP/1.1 200"));
        QCOMPARE(head.contains("Connection: close"), closed);
        if (closed) {
            QTRY_COMPARE_WITH_TIMEOUT(s->state(), QAbstractSocket::UnconnectedState, 1000);
        } else {
            QTest::qWait(300);
            QCOMPARE(s->state(), QAbstractSocket::ConnectedState);
        }
    }

    // Each request starts the idle time again: a connection in use is never cut as idle.
    void requestsKeepConnection()
    {
        board::Limits limits;
        limits.idleMs = 300;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, live.board.port());
        QVERIFY(s.waitForConnected(3000));
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(180);
            s.write("HEAD /api/estado HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QVERIFY2(readHead(s).startsWith("HTTP/1.1 200"), qPrintable(QString::number(i)));
        }
        // Left alone it goes.
        QTRY_COMPARE_WITH_TIMEOUT(s.state(), QAbstractSocket::UnconnectedState, 2000);
    }

    // A page may send small frames (they only show it is alive); a large one loses its socket.
    void frameSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("small") << 100 << true;
        QTest::newRow("past 1 KiB") << 4096 << false;
    }
    void frameSize()
    {
        QFETCH(int, size);
        QFETCH(bool, kept);
        LiveRun live;
        QVERIFY(live.board.start(0));
        PageSocket page(live.board.port());
        QTRY_COMPARE(page.messages, 1);
        QSignalSpy closed(&page.ws, &QWebSocket::disconnected);
        page.ws.sendTextMessage(QString(size, u'a'));
        page.ws.flush();
        if (kept) {
            live.c->callNumber(QStringLiteral("9"));
            QTRY_COMPARE(page.called(), QList<int>{9});
            QCOMPARE(closed.size(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 2000);
        }
    }

    // A page that answers pings stays however long it only listens; one that never answers
    // is closed once the dead time passes.
    void pingsTellLivePages()
    {
        board::Limits limits;
        limits.pingMs = 50;
        limits.deadMs = 300;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        PageSocket page(live.board.port());
        QTRY_COMPARE(page.messages, 1);
        QSignalSpy closed(&page.ws, &QWebSocket::disconnected);
        auto silent = rawPage(live.board.port());
        QVERIFY(silent);
        QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QAbstractSocket::UnconnectedState, 2000);
        QTest::qWait(500);   // well past the dead time for the page that answers
        QCOMPARE(closed.size(), 0);
        live.c->callNumber(QStringLiteral("31"));
        QTRY_COMPARE(page.called(), QList<int>{31});
    }

    // A page that stops reading is dropped once its unsent states pass the limit; a page that
    // reads keeps up.
    void stalledPageDropped()
    {
        board::Limits limits;
        limits.maxUnsentBytes = 256 * 1024;
        board::Server server(limits);
        QVERIFY(server.start(0));
        auto snapshot = [](qint64 version) {
            board::State s;
            s.version = version;
            s.started = true;
            s.winnerText = QString(64 * 1024, u'x');
            return std::make_shared<const board::Snapshot>(board::Snapshot{s, board::stateMessage(s)});
        };
        server.publish(snapshot(1));
        PageSocket page(server.port());
        QTRY_COMPARE(page.messages, 1);
        auto stalled = rawPage(server.port());
        QVERIFY(stalled);
        stalled->setReadBufferSize(1024);   // reads no more than this: the rest waits in the network
        QTRY_COMPARE(server.webSockets(), 2);
        // The stalled page reads nothing more, so it cannot see its end: the server's count does.
        qint64 version = 1;
        while (server.webSockets() == 2 && version < 1000) {
            server.publish(snapshot(++version));
            QTRY_COMPARE(page.version(), version);
        }
        QVERIFY2(version < 1000, "the stalled page was never dropped");
        QCOMPARE(server.webSockets(), 1);
        QCOMPARE(page.ws.state(), QAbstractSocket::ConnectedState);
    }

    // The lookup allowance comes back at its rate a second.
    void lookupAllowanceRefills()
    {
        board::Limits limits;
        limits.lookupBurst = 1;
        limits.lookupsPerSecond = 4;
        LiveRun live(limits);
        QVERIFY(live.board.start(0));
        QCOMPARE(request(live.board.port(), get("/api/cartela?n=3")).status, 200);
        QCOMPARE(request(live.board.port(), get("/api/cartela?n=3")).status, 429);
        QTest::qWait(300);
        QCOMPARE(request(live.board.port(), get("/api/cartela?n=3")).status, 200);
        QCOMPARE(request(live.board.port(), get("/api/cartela?n=3")).status, 429);
    }

    // A lookup answers the chances in play that the card holds, as the round plays them.
    void lookupByChances_data()
    {
        QTest::addColumn<int>("chance");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("grids");
        // Cards 1..20 hold chance 2, 1..10 chance 3.
        QTest::newRow("single") << 1 << 5 << 1;
        QTest::newRow("double") << 2 << 5 << 2;
        QTest::newRow("triple") << 3 << 5 << 3;
        QTest::newRow("triple, card of two") << 3 << 15 << 2;
    }
    void lookupByChances()
    {
        QFETCH(int, chance);
        QFETCH(int, card);
        QFETCH(int, grids);
        DrawFixture f(20, 60, 40, 20, 10);
        board::LiveBoard board;
        auto c = started(f, chance);
        board.attach(c.get());
        QVERIFY(board.start(0));
        const HttpAnswer a = request(board.port(), get("/api/cartela?n=" + QByteArray::number(card)));
        const QJsonArray answered = QJsonDocument::fromJson(a.body).object().value(QStringLiteral("grades")).toArray();
        QCOMPARE(answered.size(), grids);
        for (int i = 0; i < grids; ++i)
            QCOMPARE(answered[i].toObject().value(QStringLiteral("chance")).toInt(), i + 1);
    }

    // A run's versions start above every earlier run's, as the clock goes on.
    void versionsAboveEarlierRuns()
    {
        DrawFixture f;
        f.services->clock.at = QDateTime(QDate(2026, 12, 14), QTime(20, 0));
        auto c = started(f);
        qint64 earlier = 0;
        {
            board::LiveBoard run;
            run.attach(c.get());
            c->callNumber(QStringLiteral("5"));
            earlier = run.current()->state.version;
            QVERIFY(earlier > f.services->clock.at.toMSecsSinceEpoch());
            run.detach(c.get());
        }
        f.services->clock.at = f.services->clock.at.addSecs(30);
        board::LiveBoard next;
        next.attach(c.get());
        QVERIFY(next.current()->state.version > earlier);
    }

    // Phones are offered only addresses they can reach: never the machine's own loopback.
    void addressesForPhones()
    {
        const QStringList all = board::boardAddresses(8080);
        const QRegularExpression form(QStringLiteral("^http://\\d+\\.\\d+\\.\\d+\\.\\d+:8080/$"));
        for (const QString& a : all) {
            QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
            QVERIFY2(!a.startsWith(QLatin1String("http://127.")), qPrintable(a));
        }
    }

    // A verification attached after another brings its own cards: a card of the earlier one
    // is no longer found.
    void newVerificationNewCards()
    {
        DrawFixture f;
        board::LiveBoard board;
        QVERIFY(board.start(0));
        {
            auto c = started(f);
            board.attach(c.get());
            QTRY_VERIFY(request(board.port(), get("/api/cartela?n=30")).body.contains("grades"));
            board.detach(c.get());
        }
        makeBank(*f.db, 20, 60, 10);   // the cards prepared now: 1..10
        f.bingo->preparedTotal = QStringLiteral("10");
        auto c = started(f);
        board.attach(c.get());
        QTRY_VERIFY(request(board.port(), get("/api/cartela?n=30")).body.contains("não encontrada"));
        QVERIFY(request(board.port(), get("/api/cartela?n=5")).body.contains("grades"));
    }

    // An event keeps its identity when attached again and in any run; another event has
    // another, also when each is the first of its run (a phone then drops its old card).
    void eventIdentity()
    {
        DrawFixture f;
        auto c = started(f);
        int sent = 0;
        board::Feed run1([&](board::SnapshotPtr) { ++sent; }, {}, [] { return qint64(1000); });
        run1.attach(c.get(), {}, QStringLiteral("/bingos/sexta|cartelas|1765000000000"));
        const qint64 first = run1.current()->state.event;
        QVERIFY(first > 0 && first < (qint64(1) << 53));
        const int before = sent;
        run1.attach(c.get(), {}, QStringLiteral("/bingos/sexta|cartelas|1765000000000"));
        QCOMPARE(run1.current()->state.event, first);
        QCOMPARE(sent, before);   // nothing the page shows changed
        board::Feed run2({}, {}, [] { return qint64(2000); });
        run2.attach(c.get(), {}, QStringLiteral("/bingos/sabado|cartelas|1765100000000"));
        QVERIFY(run2.current()->state.event != first);
        board::Feed run3({}, {}, [] { return qint64(3000); });
        run3.attach(c.get(), {}, QStringLiteral("/bingos/sexta|cartelas|1765200000000"));   // made again in the same folder
        QVERIFY(run3.current()->state.event != first);
        board::Feed run4({}, {}, [] { return qint64(4000); });
        run4.attach(c.get(), {}, QStringLiteral("/bingos/sexta|cartelas|1765000000000"));
        QCOMPARE(run4.current()->state.event, first);
        // The fixture's event: its folder and its card table name it.
        const QString key = board::eventKey(*f.db, c->tableFile());
        QVERIFY2(key.startsWith(QDir::cleanPath(f.folder.path())), qPrintable(key));
        QCOMPARE(board::eventKey(*f.db, c->tableFile()), key);
    }

    // After a restart with the board remembered on, the board is on before any verification
    // opens, with the round the journal holds, paused, at a higher version, with its cards; the
    // verification opening empty keeps it, and resuming the round takes the pause away.
    void restartServesJournal_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<bool>("zeroed");
        QTest::addColumn<int>("chance");
        QTest::addColumn<QList<int>>("winners");
        QTest::addColumn<int>("drawnAfter");   // balls the draw window drew in a round of its own after
        QTest::addColumn<bool>("closed");      // the night closed before the restart
        QStringList win;
        for (int n : gridOf(3, 1))
            win << QString::number(n);
        QTest::newRow("mid round") << QStringList{"7", "22", "3"} << false << 1 << QList<int>{} << 0 << false;
        QTest::newRow("double chance") << QStringList{"7", "22"} << false << 2 << QList<int>{} << 0 << false;
        // Cards 3, 15, 27 and 39 hold the same grid in the fixture's bank.
        QTest::newRow("winner") << win << false << 1 << QList<int>{3, 15, 27, 39} << 0 << false;
        QTest::newRow("zeroed") << QStringList{"7"} << true << 1 << QList<int>{} << 0 << false;
        // The journal's round is no longer the newest: the record's is shown.
        QTest::newRow("the draw window went on") << QStringList{"7", "22", "3"} << false << 1 << QList<int>{} << 2 << false;
        // The night closed on its last round: shown, not paused, and told closed.
        QTest::newRow("night closed") << QStringList{"7", "22", "3"} << false << 1 << QList<int>{} << 0 << true;
        QTest::newRow("night closed after the draw window went on") << QStringList{"7", "22", "3"} << false << 1 << QList<int>{} << 2
                                                                    << true;
    }
    void restartServesJournal()
    {
        QFETCH(QStringList, numbers);
        QFETCH(bool, zeroed);
        QFETCH(int, chance);
        QFETCH(QList<int>, winners);
        QFETCH(int, drawnAfter);
        QFETCH(bool, closed);
        DrawFixture f;
        const quint16 port = board::nextFreePort(20000 + quint16(QRandomGenerator::global()->bounded(20000)));
        f.services->settings.values.insert(QString::fromLatin1(board::BoardChoiceKey), 1);
        f.services->settings.values.insert(QString::fromLatin1(board::BoardPortKey), port);
        f.services->clock.at = QDateTime(QDate(2026, 12, 14), QTime(20, 0));
        qint64 lastVersion = 0;
        qint64 event = 0;
        {
            board::LiveBoard run1;
            auto c = started(f, chance);
            run1.attach(c.get());
            for (const QString& n : numbers)
                QVERIFY(c->callNumber(n).done);
            if (zeroed)
                QVERIFY(c->startOrZero(answering(Yes)).done);
            lastVersion = run1.current()->state.version;
            event = run1.current()->state.event;
        }
        QList<int> drawnLater;
        if (drawnAfter > 0) {
            BallDraw d(*f.bingo, f.folder.path(), f.round);
            d.prepareShow();
            QVERIFY(d.zeroDraw(answering(Yes)).done);
            for (int i = 0; i < drawnAfter; ++i) {
                QVERIFY(d.turnKnob(answering(Yes)).done);
                for (int k = 0; k < 10 && d.view().fallInterval != 0; ++k)
                    d.fallStep();
            }
            QList<std::pair<int, int>> byDraw;
            const auto night = record::Ledger(*f.db).night();
            for (auto it = night->called.cbegin(); it != night->called.cend(); ++it)
                byDraw << std::pair{it.value(), it.key()};
            std::sort(byDraw.begin(), byDraw.end());
            for (const auto& [at, ball] : byDraw)
                drawnLater << ball;
            QCOMPARE(drawnLater.size(), drawnAfter);
        }
        if (closed)
            QVERIFY(record::closeNightAsking(*f.db, answering(Yes)).done);
        f.services->clock.at = f.services->clock.at.addSecs(40);
        board::LiveBoard run2;
        run2.resumeAfterStart(*f.db);
        QVERIFY(run2.running());
        QCOMPARE(run2.port(), port);
        PageSocket page(port);
        QTRY_COMPARE(page.messages, 1);
        QVERIFY(page.version() > lastVersion);
        QCOMPARE(qint64(page.last.value(QStringLiteral("evento")).toDouble()), event);
        if (zeroed) {
            QCOMPARE(page.called(), QList<int>{});
            QCOMPARE(page.last.value(QStringLiteral("pausa")).toBool(), false);
            return;
        }
        QCOMPARE(page.last.value(QStringLiteral("noiteEncerrada")).toBool(), closed);
        if (drawnAfter > 0) {
            QCOMPARE(page.called(), drawnLater);
            QCOMPARE(page.last.value(QStringLiteral("pausa")).toBool(), !closed);
            QCOMPARE(page.last.value(QStringLiteral("ultimoHash")).toString().toLatin1(), record::Ledger(*f.db).newestHash());
            return;
        }
        QList<int> called;
        for (const QString& n : numbers)
            called << n.toInt();
        QCOMPARE(page.called(), called);
        QCOMPARE(page.last.value(QStringLiteral("pausa")).toBool(), !closed);
        QCOMPARE(page.last.value(QStringLiteral("iniciado")).toBool(), true);
        QCOMPARE(page.last.value(QStringLiteral("chances")).toInt(), chance);
        QList<int> shownWinners;
        for (const QJsonValue& v : page.last.value(QStringLiteral("cartelas")).toArray())
            shownWinners << v.toInt();
        QCOMPARE(shownWinners, winners);
        QCOMPARE(page.last.value(QStringLiteral("ganhador")).toString().isEmpty(), winners.isEmpty());
        if (!winners.isEmpty() || closed)
            return;   // a round with a winner, or of a closed night, is not resumed
        // The cards are there for a lookup.
        QVERIFY(request(port, get("/api/cartela?n=1")).body.contains("grades"));
        // The verification opens with an empty round: the board stays as it was.
        auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
        c->readCardCounts();
        c->prepareShow(false);
        run2.attach(c.get());
        QTest::qWait(100);
        QCOMPARE(page.messages, 1);
        // The operator resumes the round: the same numbers, live.
        const QList<RoundRecord> rounds = c->rounds().all();
        QVERIFY(!rounds.isEmpty());
        QVERIFY(c->resumeRound(rounds.last(), true, answering(Yes)).done);
        QTRY_COMPARE(page.last.value(QStringLiteral("pausa")).toBool(), false);
        QCOMPARE(page.called(), called);
        QCOMPARE(page.last.value(QStringLiteral("iniciado")).toBool(), true);
    }

    // After a restart the board shows the round's winners with its winner line as it showed them
    // before, whether the journal holds the round or only the record does: the same cards after
    // a ball that does not touch them was taken back, none once the winning ball was.
    void winnersAfterRestart_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<QString>("takenBack");   // "", "another" or "winning"
        QTest::newRow("journal") << true << "";
        QTest::newRow("journal, another ball taken back") << true << "another";
        QTest::newRow("journal, the winning ball taken back") << true << "winning";
        QTest::newRow("record") << false << "";
        QTest::newRow("record, another ball taken back") << false << "another";
        QTest::newRow("record, the winning ball taken back") << false << "winning";
    }
    void winnersAfterRestart()
    {
        QFETCH(bool, journal);
        QFETCH(QString, takenBack);
        DrawFixture f;
        const quint16 port = board::nextFreePort(20000 + quint16(QRandomGenerator::global()->bounded(20000)));
        f.services->settings.values.insert(QString::fromLatin1(board::BoardChoiceKey), 1);
        f.services->settings.values.insert(QString::fromLatin1(board::BoardPortKey), port);
        const QList<int> grid = gridOf(3, 1);
        int other = 1;
        while (grid.contains(other))
            ++other;
        QJsonObject before;
        {
            board::LiveBoard run1;
            auto c = started(f);
            run1.attach(c.get());
            for (int n : grid)
                QVERIFY(c->callNumber(QString::number(n)).done);
            QVERIFY(c->callNumber(QString::number(other)).done);
            if (takenBack == QLatin1String("another"))
                QVERIFY(c->takeBackNumber(QString::number(other), answering(Yes)).done);
            else if (takenBack == QLatin1String("winning"))
                QVERIFY(c->takeBackNumber(QString::number(grid.last()), answering(Yes)).done);
            before = QJsonDocument::fromJson(run1.current()->message).object();
        }
        QCOMPARE(before.value(QStringLiteral("cartelas")).toArray().isEmpty(), takenBack == QLatin1String("winning"));
        QCOMPARE(before.value(QStringLiteral("ganhador")).toString().isEmpty(), takenBack == QLatin1String("winning"));
        if (!journal)
            f.db->exec(QStringLiteral("DELETE FROM Conf_Passo"));   // an event whose journal is gone
        board::LiveBoard run2;
        run2.resumeAfterStart(*f.db);
        QVERIFY(run2.running());
        PageSocket page(port);
        QTRY_COMPARE(page.messages, 1);
        QCOMPARE(page.last.value(QStringLiteral("pedras")), before.value(QStringLiteral("pedras")));
        QCOMPARE(page.last.value(QStringLiteral("cartelas")), before.value(QStringLiteral("cartelas")));
        QCOMPARE(page.last.value(QStringLiteral("ganhador")), before.value(QStringLiteral("ganhador")));
    }

    // The board tells the night from the record, whatever window drew: a night drawn and closed
    // in the draw window, with no verification ever open, shows its balls as they fall, and
    // after a restart /registro, /rodadas and the newest hash are the record's; the next night
    // starts a board of its own, and until it finishes a round (a sale opens it, its first round
    // is under way) /registro still serves the night just closed.
    void drawWindowNightAfterRestart()
    {
        DrawFixture f;
        const quint16 port = board::nextFreePort(20000 + quint16(QRandomGenerator::global()->bounded(20000)));
        f.services->settings.values.insert(QString::fromLatin1(board::BoardChoiceKey), 1);
        f.services->settings.values.insert(QString::fromLatin1(board::BoardPortKey), port);
        const auto land = [](BallDraw& d) {
            for (int i = 0; i < 10 && d.view().fallInterval != 0; ++i)
                d.fallStep();
        };
        // The balls of the newest round, in the order called, as the ledger holds them.
        const auto roundBalls = [&f] {
            QList<std::pair<int, int>> byDraw;
            const auto night = record::Ledger(*f.db).night();
            for (auto it = night->called.cbegin(); it != night->called.cend(); ++it)
                byDraw << std::pair{it.value(), it.key()};
            std::sort(byDraw.begin(), byDraw.end());
            QList<int> balls;
            for (const auto& [d, ball] : byDraw)
                balls << ball;
            return balls;
        };
        QList<QList<int>> drawn;
        {
            board::LiveBoard run1;
            run1.resumeAfterStart(*f.db);
            QVERIFY(run1.running());
            PageSocket page(port);
            QTRY_COMPARE(page.messages, 1);
            BallDraw d(*f.bingo, f.folder.path(), f.round);
            d.prepareShow();
            for (int round = 0; round < 2; ++round) {
                if (round > 0)
                    QVERIFY(d.zeroDraw(answering(Yes)).done);
                for (int i = 0; i < 3 + round; ++i) {
                    d.turnKnob(answering(Yes));
                    land(d);
                }
                drawn << roundBalls();
                QCOMPARE(drawn.last().size(), 3 + round);
                QTRY_COMPARE(page.called(), drawn.last());
                QCOMPARE(page.last.value(QStringLiteral("ultimoHash")).toString().toLatin1(), record::Ledger(*f.db).newestHash());
            }
            // Round 1 ended when round 2 opened: its part of the record is served, round 2's seed is not.
            const HttpAnswer partial = request(port, get("/registro"));
            QCOMPARE(partial.status, 200);
            QVERIFY(partial.body.contains("\tsemente\tr=1 S=") && !partial.body.contains("\tsemente\tr=2 "));
            const record::ParseResult partialParsed = record::parseRecord(partial.body);
            QVERIFY(partialParsed.record && record::verifyRecord(*partialParsed.record).ok);
            QVERIFY(record::closeNightAsking(*f.db, answering(Yes)).done);
            QTRY_VERIFY(request(port, get("/registro")).body.contains("\tencerramento\t"));
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("noite.txt"));
        QCOMPARE(record::exportRecordFile(f.folder.path(), file).exitCode, 0);
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray text = exported.readAll();
        const record::ParseResult parsed = record::parseRecord(text);
        QVERIFY(parsed.record);
        const QByteArray newest = record::hex(record::sha256(parsed.record->entries.last().text));

        board::LiveBoard run2;
        run2.resumeAfterStart(*f.db);
        QVERIFY(run2.running());
        const HttpAnswer served = request(port, get("/registro"));
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, text);
        PageSocket page(port);
        QTRY_COMPARE(page.messages, 1);
        QCOMPARE(page.last.value(QStringLiteral("ultimoHash")).toString().toLatin1(), newest);
        QCOMPARE(page.last.value(QStringLiteral("noiteEncerrada")).toBool(), true);
        QCOMPARE(page.last.value(QStringLiteral("pausa")).toBool(), false);   // a closed night waits for nothing
        QCOMPARE(page.called(), drawn.last());
        const QJsonArray rounds = QJsonDocument::fromJson(request(port, get("/rodadas")).body).object().value(QStringLiteral("rodadas")).toArray();
        QCOMPARE(rounds.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject r = rounds[i].toObject();   // newest first
            QCOMPARE(r.value(QStringLiteral("rodada")).toInt(), 2 - i);
            QList<int> balls;
            for (const QJsonValue& v : r.value(QStringLiteral("pedras")).toArray())
                balls << v.toInt();
            QCOMPARE(balls, drawn[1 - i]);
        }

        // A sale opens the next night: the night just closed is still served, whole.
        {
            Validation sale(*f.bingo, *f.db);
            sale.activeTitle();
            QVERIFY(sale.check(QStringLiteral("5")).done);
            QVERIFY(sale.write(1, false, {}).done);
        }
        QCOMPARE(record::Ledger(*f.db).night()->night, 2);
        QTRY_COMPARE(page.last.value(QStringLiteral("noite")).toInt(), 2);
        QCOMPARE(request(port, get("/registro")).body, text);

        // The next night's first ball: its own round under its own figures, nothing of the last.
        const int before = page.messages;
        BallDraw next(*f.bingo, f.folder.path(), f.round);
        next.prepareShow();
        next.zeroDraw(answering(Yes));   // the closed night's round leaves the draw window first
        QVERIFY(next.turnKnob(answering(Yes)).done);
        land(next);
        QCOMPARE(record::Ledger(*f.db).night()->night, 2);
        QTRY_VERIFY(page.messages > before && page.last.value(QStringLiteral("noite")).toInt() == 2);
        QTRY_COMPARE(page.called(), roundBalls());
        QCOMPARE(page.called().size(), 1);
        QCOMPARE(page.last.value(QStringLiteral("noiteEncerrada")).toBool(), false);
        QCOMPARE(page.last.value(QStringLiteral("pausa")).toBool(), false);
        QCOMPARE(page.last.value(QStringLiteral("ultimoHash")).toString().toLatin1(), record::Ledger(*f.db).newestHash());
        const HttpAnswer closedNight = request(port, get("/registro"));
        QCOMPARE(closedNight.status, 200);
        QCOMPARE(closedNight.body, text);
        const record::ParseResult closedParsed = record::parseRecord(closedNight.body);
        QVERIFY(closedParsed.record && record::verifyRecord(*closedParsed.record).ok);
    }

    // The QR code on the public display reads back as the address.
    void qrCodeOfAddress()
    {
        const QImage code = platform::qrCode(QStringLiteral("http://192.168.0.10:8080/"));
        QVERIFY(!code.isNull());
        QCOMPARE(code.width(), code.height());
        // A finder pattern's dark corner just inside the quiet zone, and the quiet zone light.
        QCOMPARE(qGray(code.pixel(4, 4)), 0);
        QCOMPARE(qGray(code.pixel(0, 0)), 255);
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (tool.isEmpty())
            QSKIP("zbarimg is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        QVERIFY(code.scaled(code.width() * 8, code.height() * 8).save(file));
        QCOMPARE(runTool(tool, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file}).trimmed(),
                 QStringLiteral("http://192.168.0.10:8080/"));
    }
};

QTEST_MAIN(TestLiveBoard)
#include "tst_liveboard.moc"
