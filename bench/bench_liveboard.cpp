// Live board figures, on loopback: 1,000 WebSocket clients (in child processes, as the phones
// are other machines) and, over a game of 75 numbers, the time from a number called in the
// verification to every client holding the new state; the verification's own time per number
// with the board off and with those clients; card lookups answered per second; the server's
// memory with the clients connected against the board off.
//
//   bench_liveboard [cards=100000] [clients=1000] [processes=4]
//   bench_liveboard --clients PORT COUNT     (child: COUNT WebSockets, reports each version)
//   bench_liveboard --lookups PORT SECONDS   (child: card lookups over 32 kept-alive connections)

#include "app/bingostate.h"
#include "app/programfolder.h"
#include "app/tdm.h"
#include "benchsupport.h"
#include "draw/liveboard.h"
#include "draw/verification.h"
#include "peakmemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <random>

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

int benchMain(int cards, int clients, int processes)
{
    bench::BenchServices svc;
    svc.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    QTemporaryDir home;
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    QString error;
    if (!app::installProgramFolder(home.path(), &error))
        return 1;
    {
        Database db(QStringLiteral("setup"));
        db.setFolder(home.path());
        makeBank(db, cards);
        db.close();
    }
    Session s(home.path());
    auto c = std::make_unique<Verification>(s.bingo, *s.tdm.Database1);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(1);
    c->chooseCondition(2);
    const Ask yes = [](const Notice& n) { return n.buttons == Ok ? int(Ok) : int(Yes); };
    BoardLimits limits;
    // The per-client allowance is the hall's policy; here one machine plays every phone.
    limits.lookupBurst = 1000000;
    limits.lookupsPerSecond = 1e9;
    LiveBoard board(limits);
    board.attach(c.get());
    std::printf("bank: %d prepared cards of 75x20; %d clients in %d processes\n", cards, clients, processes);

    // A game with the board off (and another at the end, to see the machine's drift).
    std::vector<double> offMs, offCpu;
    auto gameOff = [&] {
        c->startOrZero(yes);
        for (int n : order(1)) {
            const qint64 t0 = monotonicNs(), c0 = threadCpuNs();
            c->callNumber(QString::number(n));
            offCpu.push_back((threadCpuNs() - c0) / 1e6);
            offMs.push_back((monotonicNs() - t0) / 1e6);
        }
        c->startOrZero(yes);
    };
    gameOff();
    const long offKb = rssKb();

    if (!board.start(0))
        return 2;
    const quint16 port = board.port();
    std::vector<std::unique_ptr<QProcess>> children;
    QHash<qint64, QList<qint64>> reports;   // version -> each child's time its last client had it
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
        const int share = clients / processes + (p < clients % processes ? 1 : 0);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--clients"), QString::number(port), QString::number(share)});
        children.push_back(std::move(child));
    }
    QElapsedTimer wait;
    wait.start();
    while (ready < processes && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::printf("connected: %d WebSockets on the server (%d of %d processes ready)\n", board.server()->webSockets(), ready,
                processes);
    const long onKb = rssKb();

    // The same game with every client connected.
    std::vector<double> onMs, onCpu, deliveryMs;
    c->startOrZero(yes);
    for (int n : order(1)) {
        const qint64 t0 = monotonicNs(), c0 = threadCpuNs();
        c->callNumber(QString::number(n));
        onCpu.push_back((threadCpuNs() - c0) / 1e6);
        onMs.push_back((monotonicNs() - t0) / 1e6);
        const qint64 v = board.current()->state.version;
        QElapsedTimer w;
        w.start();
        while (reports.value(v).size() < processes && w.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const QList<qint64> at = reports.value(v);
        if (at.size() < processes) {
            std::printf("number %d: not every client got version %lld\n", n, static_cast<long long>(v));
            continue;
        }
        deliveryMs.push_back((*std::max_element(at.begin(), at.end()) - t0) / 1e6);
    }
    c->startOrZero(yes);
    // The board off again: the clients stay connected to nothing new while a second game runs
    // without the feed.
    board.detach(c.get());
    gameOff();
    board.attach(c.get());
    const double offMed = median(offMs), onMed = median(onMs);
    std::printf("called to every client holding it (75 numbers, %zu measured): median %.1f ms, worst %.1f ms\n",
                deliveryMs.size(), median(deliveryMs), *std::max_element(deliveryMs.begin(), deliveryMs.end()));
    std::printf("verification wall time per number: board off (two games) median %.2f ms (mean %.2f), with %d clients median %.2f ms (mean %.2f): "
                "%+.1f%%\n",
                offMed, std::accumulate(offMs.begin(), offMs.end(), 0.0) / offMs.size(), clients, onMed,
                std::accumulate(onMs.begin(), onMs.end(), 0.0) / onMs.size(), (onMed / offMed - 1) * 100);
    std::printf("verification CPU per number (its own thread): board off median %.2f ms, with %d clients median %.2f ms: "
                "%+.1f%%\n",
                median(offCpu), clients, median(onCpu), (median(onCpu) / median(offCpu) - 1) * 100);
    std::printf("server memory (resident, whole process): board off %.1f MB, with %d clients %.1f MB: +%.1f MB\n",
                offKb / 1024.0, clients, onKb / 1024.0, (onKb - offKb) / 1024.0);

    // Card lookups, with the clients still connected.
    QProcess lookups;
    lookups.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args.at(1) == QLatin1String("--clients"))
        return clientsMain(quint16(args.at(2).toUInt()), args.at(3).toInt());
    if (args.size() >= 4 && args.at(1) == QLatin1String("--lookups"))
        return lookupsMain(quint16(args.at(2).toUInt()), args.at(3).toInt());
    return benchMain(args.size() > 1 ? args.at(1).toInt() : 100000, args.size() > 2 ? args.at(2).toInt() : 1000,
                     args.size() > 3 ? args.at(3).toInt() : 4);
}
