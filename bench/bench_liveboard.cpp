// Live board figures, on loopback: 1,000 WebSocket clients (in child processes of a session of
// their own, as the phones are other machines) and, over games of 75 numbers, the time from a
// number called in the verification to every client holding the new state; the verification's
// own time per number with the board off and with those clients, in games that alternate in one
// run, as wall time, as the CPU time of its thread and as the time it waited for a processor;
// the server thread's CPU time a number; card lookups answered per second; the server's memory
// with the clients connected against the board off.
//
// The phones are other machines: on a machine of four processors or more, the program keeps the
// lower half of them and the clients' processes get the upper half, so the clients' own work
// (reading 1,000 sockets and their messages) does not fall on the program's processors.
// ORB_BENCH_SHARED_CPUS=1 lets everything run anywhere, as one machine playing every phone.
//
// Last, with the usual limits, one address (127.0.0.2) holds its share of places, half as
// WebSockets and half as requests it never finishes, opens them again as they are cut and
// keeps asking for more; meanwhile a fresh browser on another address loads the board (the
// page, its style and script on connections of their own, the WebSocket and its first state).
//
//   bench_liveboard [cards=100000] [clients=1000] [processes=4] [pairs=3]
//   bench_liveboard --clients PORT COUNT     (child: COUNT WebSockets, reports each version)
//   bench_liveboard --lookups PORT SECONDS   (child: card lookups over 32 kept-alive connections)
//   bench_liveboard --hold PORT COUNT        (child: one address holding COUNT places)
//
// Bodies: the page never sends one, and the server refuses one past its bound before reading it.
// A child posts COUNT bodies of MB megabytes each at once (announced by Content-Length, or sent
// in chunks of 64 KiB), as fast as loopback takes them; the server's memory (VmRSS) before,
// at its highest while they are sent (sampled every 10 ms) and after.
//
//   bench_liveboard --bodies [MB=256] [COUNT=4] [chunked]
//   bench_liveboard --post PORT MB COUNT [chunked]   (child: the bodies, and the answers' statuses)

#include "app/session.h"
#include "board/liveboard.h"
#include "draw/verification.h"
#include "benchsupport.h"
#include "peakmemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numeric>
#include <random>
#include <functional>
#include <sched.h>
#include <unistd.h>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

// One clock for every process of the run.
qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Processors [from, to) as an affinity mask.
cpu_set_t processors(int from, int to)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = from; i < to; ++i)
        CPU_SET(i, &set);
    return set;
}

int g_processors = 0;   // the machine's processors, when the program and the phones are apart

// CPU time of the calling thread: what the verification itself spends, without the waits a
// busy machine adds.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void makeBank(Database& db, int cards)
{
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    const QString t = m.cardTable().quoted();
    std::mt19937 rng(42);
    const int pool = std::min(cards, 100000);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    bench::makeGridPool(db, m, pool, rng);
    QStringList cols, vals;
    for (int s = 1; s <= m.n; ++s) {
        cols << cards::numberField(s, 1);
        vals << QStringLiteral("g1.A%1").arg(s);
    }
    db.exec(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM n WHERE v < %1) "
                           "INSERT INTO %2 (Cartela, Cod_barra, Codigo_cab, PONTOS, PONTOS_C2, PONTOS_C3, Pontos_Total_Maior, "
                           "Pontos_Total_Menor, %3) SELECT v, printf('%06d', v), 1, 0, 0, 0, 0, 0, %4 FROM n "
                           "JOIN bench_grids g1 ON g1.id = v % %5")
                .arg(cards).arg(t, cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))).arg(pool));
    db.exec(QStringLiteral("DROP TABLE bench_grids"));
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB='75x20', TITULO='BENCH'"));
    tx.commit();
}

// Time the calling thread waited for a processor while it could run (the kernel's scheduler
// statistics): what other work on the same cores costs it.
qint64 threadQueuedNs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLongLong();
}

// CPU time of the board's server thread so far (0 while it does not run).
qint64 serverCpuNs()
{
    static QString path;
    if (path.isEmpty()) {
        for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(QStringLiteral("/proc/self/task/%1/comm").arg(t));
            if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "placar")
                path = QStringLiteral("/proc/self/task/%1/schedstat").arg(t);
        }
    }
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toLongLong();
}

// ---- children ----

int clientsMain(quint16 port, int count)
{
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    QHash<qint64, int> received;      // version -> clients holding it
    QHash<qint64, qint64> lastAt;     // version -> when the last of them got it
    int connected = 0;
    for (int i = 0; i < count; ++i) {
        auto ws = std::make_unique<QWebSocket>();
        QObject::connect(ws.get(), &QWebSocket::connected, [&] {
            if (++connected == count) {
                std::printf("connected\n");
                std::fflush(stdout);
            }
        });
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived, [&, count](const QString& m) {
            const qint64 at = monotonicNs();
            const qint64 v = qint64(QJsonDocument::fromJson(m.toUtf8()).object().value(QStringLiteral("versao")).toDouble());
            lastAt[v] = at;
            if (++received[v] == count) {
                std::printf("v %lld %lld\n", static_cast<long long>(v), static_cast<long long>(at));
                std::fflush(stdout);
            }
        });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        sockets.push_back(std::move(ws));
        if (i % 50 == 49)
            QCoreApplication::processEvents();
    }
    return QCoreApplication::exec();
}

int lookupsMain(quint16 port, int seconds)
{
    const int connections = 32;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    long answered = 0, found = 0;
    std::mt19937 rng(5);
    const qint64 end = monotonicNs() + qint64(seconds) * 1000000000LL;
    auto ask = [&](QTcpSocket* s) {
        const int n = std::uniform_int_distribution<int>(1, 120000)(rng);
        s->write("GET /api/cartela?n=" + QByteArray::number(n) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    };
    for (int i = 0; i < connections; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        QTcpSocket* raw = s.get();
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(raw, &QTcpSocket::connected, [&, raw] { ask(raw); });
        QObject::connect(raw, &QTcpSocket::readyRead, [&, raw, buffer] {
            *buffer += raw->readAll();
            for (;;) {
                const int head = buffer->indexOf("\r\n\r\n");
                if (head < 0)
                    return;
                const int cl = buffer->indexOf("Content-Length: ");
                const int length = buffer->mid(cl + 16, buffer->indexOf("\r\n", cl) - cl - 16).toInt();
                if (buffer->size() < head + 4 + length)
                    return;
                if (buffer->mid(head + 4, length).contains("grades"))
                    ++found;
                buffer->remove(0, head + 4 + length);
                ++answered;
                if (monotonicNs() < end)
                    ask(raw);
            }
        });
        raw->connectToHost(QHostAddress::LocalHost, port);
        sockets.push_back(std::move(s));
    }
    while (monotonicNs() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("lookups %ld found %ld seconds %d\n", answered, found, seconds);
    return 0;
}

int holdMain(quint16 port, int count)
{
    const QHostAddress from(QStringLiteral("127.0.0.2"));
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const QByteArray upgrade = "GET /ws HTTP/1.1\r\n" + host
        + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
          "Sec-WebSocket-Version: 13\r\n\r\n";
    const QByteArray halfSent = "GET / HTTP/1.1\r\n" + host + "X-Slow: ";
    long opened = 0;
    std::vector<QTcpSocket*> held(size_t(count), nullptr);
    std::function<void(int)> open = [&](int i) {
        if (held[size_t(i)])
            held[size_t(i)]->deleteLater();
        auto* s = new QTcpSocket;
        held[size_t(i)] = s;
        s->bind(from, 0);
        QObject::connect(s, &QTcpSocket::connected, s, [s, i, &upgrade, &halfSent] { s->write(i % 2 ? upgrade : halfSent); });
        // Cut or refused: at once again, as the attacker did.
        QObject::connect(s, &QTcpSocket::disconnected, s, [&, i] { QTimer::singleShot(0, [&, i] { open(i); }); });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [&, i, s](QAbstractSocket::SocketError) {
            if (s->state() == QAbstractSocket::UnconnectedState)
                QTimer::singleShot(5, [&, i] { open(i); });
        });
        s->connectToHost(QHostAddress::LocalHost, port);
        ++opened;
    };
    for (int i = 0; i < count; ++i)
        open(i);
    // And one more place asked for every few milliseconds: each is refused.
    long extra = 0;
    QTimer more;
    QObject::connect(&more, &QTimer::timeout, [&] {
        auto* s = new QTcpSocket;
        s->bind(from, 0);
        QObject::connect(s, &QTcpSocket::connected, s, [s, &halfSent] { s->write(halfSent); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QTimer::singleShot(2000, s, [s] { s->abort(); s->deleteLater(); });
        s->connectToHost(QHostAddress::LocalHost, port);
        ++extra;
    });
    more.start(3);
    QTimer::singleShot(1000, [] {
        std::printf("holding\n");
        std::fflush(stdout);
    });
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("opened %ld extra %ld\n", opened, extra);
        std::fflush(stdout);
    });
    report.start(1000);
    return QCoreApplication::exec();
}

// Child: COUNT connections, each posting MB megabytes; prints the statuses answered and what was
// written before the server closed each.
int postMain(quint16 port, int megabytes, int count, bool chunked)
{
    const qint64 length = qint64(megabytes) << 20;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        if (!s->waitForConnected(5000))
            return 1;
        s->write("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 + (chunked ? QByteArray("Transfer-Encoding: chunked\r\n") : "Content-Length: " + QByteArray::number(length) + "\r\n")
                 + "\r\n");
        sockets.push_back(std::move(s));
    }
    const QByteArray piece(64 * 1024, 'x');
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    std::vector<qint64> written(size_t(count), 0);
    // Round robin, so the bodies arrive together; a connection the server closed is left.
    for (bool any = true; any;) {
        any = false;
        for (int i = 0; i < count; ++i) {
            QTcpSocket& s = *sockets[size_t(i)];
            if (written[size_t(i)] >= length || s.state() != QAbstractSocket::ConnectedState)
                continue;
            any = true;
            s.write(chunked ? chunk : piece);
            s.waitForBytesWritten(200);
            written[size_t(i)] += piece.size();
        }
    }
    QByteArray statuses;
    for (int i = 0; i < count; ++i) {
        QTcpSocket& s = *sockets[size_t(i)];
        QByteArray answer = s.readAll();
        for (int wait = 0; !answer.contains("\r\n") && wait < 50 && s.state() == QAbstractSocket::ConnectedState; ++wait) {
            s.waitForReadyRead(100);
            answer += s.readAll();
        }
        statuses += (answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3) : QByteArray("---")) + " after "
            + QByteArray::number(double(written[size_t(i)]) / (1 << 20), 'f', 1) + " MB; ";
    }
    std::printf("%s\n", statuses.constData());
    return 0;
}

// The server alone, its memory while a child posts the bodies.
int bodiesMain(int megabytes, int count, bool chunked)
{
    board::Server server;
    if (!server.start(0))
        return 1;
    const auto settle = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle(200);
    const long before = rssKb();
    QProcess child;
    QStringList args{QStringLiteral("--post"), QString::number(server.port()), QString::number(megabytes), QString::number(count)};
    if (chunked)
        args << QStringLiteral("chunked");
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted(5000))
        return 1;
    long highest = before;
    QElapsedTimer t;
    t.start();
    while (child.state() != QProcess::NotRunning && t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        highest = std::max(highest, rssKb());
    }
    settle(500);
    const long after = rssKb();
    std::printf("%d %s bodies of %d MB at once: server VmRSS %.1f MB before, %.1f MB at most while sent, %.1f MB after "
                "(%.1f s); answers: %s\n",
                count, chunked ? "chunked" : "Content-Length", megabytes, before / 1024.0, highest / 1024.0, after / 1024.0,
                t.elapsed() / 1000.0, child.readAllStandardOutput().trimmed().constData());
    return 0;
}

// A fresh browser on 127.0.0.1: the page, its style and its script (each on a connection of
// its own, as a browser opens several), then the WebSocket until its first state. In ms, or -1.
double freshBrowserMs(quint16 port)
{
    const qint64 t0 = monotonicNs();
    auto fetch = [port](const QByteArray& path) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(3000))
            return false;
        s.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        QByteArray data;
        while (s.waitForReadyRead(3000)) {
            data += s.readAll();
            const int head = data.indexOf("\r\n\r\n");
            const int cl = data.indexOf("Content-Length: ");
            if (head > 0 && cl > 0 && data.size() >= head + 4 + data.mid(cl + 16, data.indexOf("\r\n", cl) - cl - 16).toInt())
                return data.startsWith("HTTP/1.1 200");
        }
        return false;
    };
    if (!fetch("/") || !fetch("/placar.css") || !fetch("/placar.js"))
        return -1;
    QWebSocket ws;
    bool got = false;
    QObject::connect(&ws, &QWebSocket::textMessageReceived, [&] { got = true; });
    ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    const qint64 deadline = monotonicNs() + 5000 * 1000000LL;
    while (!got && monotonicNs() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return got ? (monotonicNs() - t0) / 1e6 : -1;
}

// ---- the run ----

using Session = bench::DrawSession;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<int> order(unsigned seed)
{
    std::vector<int> o(75);
    std::iota(o.begin(), o.end(), 1);
    std::shuffle(o.begin(), o.end(), std::mt19937(seed));
    return o;
}

double mean(const std::vector<double>& v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// How far the mean of a few noisy figures may be from the figure itself: a machine's speed
// drifts by more than the board costs, so one pair says little.
double standardError(const std::vector<double>& v)
{
    if (v.size() < 2)
        return 0;
    const double m = mean(v);
    double squares = 0;
    for (double x : v)
        squares += (x - m) * (x - m);
    return std::sqrt(squares / double(v.size() - 1) / double(v.size()));
}

struct Spread {
    double median = 0, worst = 0;
};

Spread spread(const std::vector<double>& v)
{
    return {median(v), v.empty() ? 0 : *std::max_element(v.begin(), v.end())};
}

int benchMain(int cards, int clients, int processes, int pairs)
{
    bench::BenchServices svc;
    svc.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    QTemporaryDir home;
    if (!bench::installFilled(home.path(), [cards](Database& db) { makeBank(db, cards); }))
        return 1;
    Session s(home.path());
    auto c = std::make_unique<Verification>(s.bingo, *s.session.eventDatabase, &s.round);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(1);
    c->chooseCondition(2);
    const Ask yes = [](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); };
    board::Limits limits;
    // The per-client allowances are the hall's policy; here one machine plays every phone.
    limits.lookupBurst = 1000000;
    limits.lookupsPerSecond = 1e9;
    limits.maxPerAddress = limits.maxConnections;
    board::LiveBoard board(limits);
    std::printf("bank: %d prepared cards of 75x20; %d clients in %d processes; %d pairs of games\n", cards, clients, processes,
                pairs);
    if (g_processors > 0)
        std::printf("processors: the program on 0-%d, the clients on %d-%d\n", g_processors / 2 - 1, g_processors / 2,
                    g_processors - 1);
    else
        std::printf("processors: shared by the program and the clients\n");

    QHash<qint64, QList<qint64>> reports;   // version -> each child's time its last client had it
    // Every number gets the same time before the next one, board on or off: a game called back
    // to back would find its data still in the caches and the processor still fast, and a game
    // that waits for the clients would not.
    const qint64 gapNs = 80 * 1000000LL;
    struct Game {
        std::vector<double> wallMs, cpuMs, queuedMs, deliveryMs;
        double serverMs = 0;   // the server thread's CPU a number
    };
    // Sleeps in the event loop (never spins: a spinning wait is work on the same processors).
    auto waitUntil = [](const std::function<bool()>& done, qint64 deadlineNs) {
        QTimer wake;
        wake.setTimerType(Qt::PreciseTimer);
        wake.setSingleShot(true);
        wake.start(int(std::max<qint64>(0, (deadlineNs - monotonicNs()) / 1000000)) + 1);
        while (!done() && monotonicNs() < deadlineNs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    auto settle = [&](int ms) { waitUntil([] { return false; }, monotonicNs() + ms * 1000000LL); };
    auto play = [&](bool on, unsigned seed) {
        Game g;
        if (on)
            board.attach(c.get());
        else
            board.detach(c.get());
        c->startOrZero(yes);
        settle(500);
        const qint64 server0 = serverCpuNs();
        for (int n : order(seed)) {
            const qint64 q0 = threadQueuedNs();
            const qint64 t0 = monotonicNs(), c0 = threadCpuNs();
            c->callNumber(QString::number(n));
            g.cpuMs.push_back((threadCpuNs() - c0) / 1e6);
            g.wallMs.push_back((monotonicNs() - t0) / 1e6);
            g.queuedMs.push_back((threadQueuedNs() - q0) / 1e6);
            if (on) {
                const qint64 v = board.current()->state.version;
                waitUntil([&] { return reports.value(v).size() >= processes; }, t0 + 10000 * 1000000LL);
                const QList<qint64> at = reports.value(v);
                if (at.size() < processes)
                    std::printf("number %d: not every client got version %lld\n", n, static_cast<long long>(v));
                else
                    g.deliveryMs.push_back((*std::max_element(at.begin(), at.end()) - t0) / 1e6);
            }
            waitUntil([] { return false; }, t0 + gapNs);
        }
        g.serverMs = (serverCpuNs() - server0) / 1e6 / 75;
        c->startOrZero(yes);
        return g;
    };

    // The board never started: the reference for the memory and a first game.
    const Game alone = play(false, 1);
    const long offKb = rssKb();

    board.attach(c.get());
    if (!board.start(0))
        return 2;
    const quint16 port = board.port();
    std::vector<std::unique_ptr<QProcess>> children;
    int ready = 0;
    for (int p = 0; p < processes; ++p) {
        auto child = std::make_unique<QProcess>();
        QProcess* raw = child.get();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(raw, &QProcess::readyReadStandardOutput, [&, raw] {
            while (raw->canReadLine()) {
                const QList<QByteArray> w = raw->readLine().trimmed().split(' ');
                if (w.value(0) == "connected")
                    ++ready;
                else if (w.value(0) == "v")
                    reports[w.value(1).toLongLong()] << w.value(2).toLongLong();
            }
        });
        // A session of their own: the kernel shares the processors between sessions first, and
        // the phones' work is not the program's.
        child->setChildProcessModifier([] {
            ::setsid();
            if (g_processors > 0) {
                const cpu_set_t upper = processors(g_processors / 2, g_processors);
                ::sched_setaffinity(0, sizeof upper, &upper);
            }
        });
        const int share = clients / processes + (p < clients % processes ? 1 : 0);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--clients"), QString::number(port), QString::number(share)});
        children.push_back(std::move(child));
    }
    waitUntil([&] { return ready >= processes; }, monotonicNs() + 60000 * 1000000LL);
    settle(1000);
    std::printf("connected: %d WebSockets on the server (%d of %d processes ready)\n", board.server()->webSockets(), ready,
                processes);
    const long onKb = rssKb();

    // Games in pairs, the board off (the verification without the board's listener; the
    // clients stay connected and idle) and on, the order turned every pair so the machine's
    // drift falls on both sides. The same numbers in the same order in every game.
    std::vector<double> offWall, onWall, offCpu, onCpu, offQueued, onQueued, delivery, pairWall, pairCpu;
    for (int p = 0; p < pairs; ++p) {
        const bool onFirst = p % 2 == 1;
        Game first = play(onFirst, 1);
        Game second = play(!onFirst, 1);
        const Game& on = onFirst ? first : second;
        const Game& off = onFirst ? second : first;
        offWall.insert(offWall.end(), off.wallMs.begin(), off.wallMs.end());
        onWall.insert(onWall.end(), on.wallMs.begin(), on.wallMs.end());
        offCpu.insert(offCpu.end(), off.cpuMs.begin(), off.cpuMs.end());
        onCpu.insert(onCpu.end(), on.cpuMs.begin(), on.cpuMs.end());
        offQueued.insert(offQueued.end(), off.queuedMs.begin(), off.queuedMs.end());
        onQueued.insert(onQueued.end(), on.queuedMs.begin(), on.queuedMs.end());
        delivery.insert(delivery.end(), on.deliveryMs.begin(), on.deliveryMs.end());
        pairWall.push_back((median(on.wallMs) / median(off.wallMs) - 1) * 100);
        pairCpu.push_back((median(on.cpuMs) / median(off.cpuMs) - 1) * 100);
        std::printf("pair %d (%s first): wall median off %.3f ms, on %.3f ms (%+.1f%%); CPU median off %.3f ms, on %.3f ms "
                    "(%+.1f%%); waiting for a processor mean off %.3f ms, on %.3f ms; server thread CPU a number %.2f ms; delivery median %.1f ms, worst %.1f ms\n",
                    p + 1, onFirst ? "on" : "off", median(off.wallMs), median(on.wallMs), pairWall.back(), median(off.cpuMs),
                    median(on.cpuMs), pairCpu.back(), mean(off.queuedMs), mean(on.queuedMs), on.serverMs, spread(on.deliveryMs).median, spread(on.deliveryMs).worst);
    }
    board.attach(c.get());
    const auto [minWall, maxWall] = std::minmax_element(pairWall.begin(), pairWall.end());
    const auto [minCpu, maxCpu] = std::minmax_element(pairCpu.begin(), pairCpu.end());
    std::printf("called to every client holding it (%d games of 75 numbers, %zu measured): median %.1f ms, worst %.1f ms\n", pairs,
                delivery.size(), spread(delivery).median, spread(delivery).worst);
    std::printf("verification wall time per number: board never started %.3f ms; board off %.3f ms, with %d clients %.3f ms: "
                "%+.1f%% (pairs from %+.1f%% to %+.1f%%, their mean %+.1f%% with a standard error of %.1f)\n",
                median(alone.wallMs), median(offWall), clients, median(onWall), (median(onWall) / median(offWall) - 1) * 100,
                *minWall, *maxWall, mean(pairWall), standardError(pairWall));
    std::printf("verification CPU per number (its own thread): board never started %.3f ms; board off %.3f ms, with %d clients "
                "%.3f ms: %+.1f%% (pairs from %+.1f%% to %+.1f%%, their mean %+.1f%% with a standard error of %.1f)\n",
                median(alone.cpuMs), median(offCpu), clients, median(onCpu), (median(onCpu) / median(offCpu) - 1) * 100, *minCpu,
                *maxCpu, mean(pairCpu), standardError(pairCpu));
    std::printf("verification waiting for a processor per number (mean): board off %.3f ms, with %d clients %.3f ms\n",
                mean(offQueued), clients, mean(onQueued));
    std::printf("server memory (resident, whole process): board off %.1f MB, with %d clients %.1f MB: +%.1f MB\n",
                offKb / 1024.0, clients, onKb / 1024.0, (onKb - offKb) / 1024.0);

    // Card lookups, with the clients still connected.
    QProcess lookups;
    lookups.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lookups.setChildProcessModifier([] {
        if (g_processors > 0) {
            const cpu_set_t upper = processors(g_processors / 2, g_processors);
            ::sched_setaffinity(0, sizeof upper, &upper);
        }
    });
    lookups.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lookups"), QString::number(port), QStringLiteral("5")});
    while (!lookups.waitForFinished(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QList<QByteArray> w = lookups.readAllStandardOutput().trimmed().split(' ');
    const double perSecond = w.value(1).toDouble() / w.value(5).toDouble();
    std::printf("card lookups: %.0f answered a second (%s of %s found a prepared card)\n", perSecond, w.value(3).constData(),
                w.value(1).constData());

    for (auto& child : children) {
        child->kill();
        child->waitForFinished(5000);
    }
    board.stop();

    // One address holds its limit; a fresh browser elsewhere loads the board.
    board::LiveBoard fair;   // the usual limits
    fair.attach(c.get());
    if (!fair.start(0))
        return 2;
    QProcess holder;
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.setChildProcessModifier([] {
        ::setsid();
        if (g_processors > 0) {
            const cpu_set_t upper = processors(g_processors / 2, g_processors);
            ::sched_setaffinity(0, sizeof upper, &upper);
        }
    });
    const int share = board::Limits{}.maxPerAddress;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), QString::number(fair.port()), QString::number(share)});
    bool holding = false;
    waitUntil([&] {
        while (holder.canReadLine())
            holding = holding || holder.readLine().startsWith("holding");
        return holding;
    }, monotonicNs() + 10000 * 1000000LL);
    std::vector<double> loads;
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        const double ms = freshBrowserMs(fair.port());
        if (ms < 0)
            ++failed;
        else
            loads.push_back(ms);
        settle(100);
    }
    const int held = fair.server()->connections();
    const qint64 refusedThen = fair.server()->refused();
    QByteArray last;
    while (holder.canReadLine())
        last = holder.readLine().trimmed();
    holder.kill();
    holder.waitForFinished(5000);
    std::printf("one address holding its %d places (%d connections on the server, %lld refused, attacker: %s): a fresh browser "
                "loads the board in median %.1f ms, worst %.1f ms (%zu loads, %d failed)\n",
                share, held, static_cast<long long>(refusedThen), last.constData(), spread(loads).median, spread(loads).worst,
                loads.size(), failed);
    fair.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before any thread starts: the server's thread takes the program's processors with it.
    const bool child = argc > 1 && argv[1][0] == '-';
    const int count = int(::sysconf(_SC_NPROCESSORS_ONLN));
    if (!child && count >= 4 && qEnvironmentVariableIsEmpty("ORB_BENCH_SHARED_CPUS")) {
        const cpu_set_t lower = processors(0, count / 2);
        if (::sched_setaffinity(0, sizeof lower, &lower) == 0)
            g_processors = count;
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--clients"))
        return clientsMain(quint16(args.at(2).toUInt()), args.at(3).toInt());
    if (args.size() >= 4 && args.at(1) == QLatin1String("--hold"))
        return holdMain(quint16(args.at(2).toUInt()), args.at(3).toInt());
    if (args.size() >= 5 && args.at(1) == QLatin1String("--post"))
        return postMain(quint16(args.at(2).toUInt()), args.at(3).toInt(), args.at(4).toInt(), args.value(5) == QLatin1String("chunked"));
    if (args.size() >= 2 && args.at(1) == QLatin1String("--bodies"))
        return bodiesMain(args.size() > 2 ? args.at(2).toInt() : 256, args.size() > 3 ? args.at(3).toInt() : 4,
                          args.value(4) == QLatin1String("chunked"));
    if (args.size() >= 4 && args.at(1) == QLatin1String("--lookups"))
        return lookupsMain(quint16(args.at(2).toUInt()), args.at(3).toInt());
    return benchMain(args.size() > 1 ? args.at(1).toInt() : 100000, args.size() > 2 ? args.at(2).toInt() : 1000,
                     args.size() > 3 ? args.at(3).toInt() : 4, args.size() > 4 ? std::max(1, args.at(4).toInt()) : 3);
}
