#pragma once
// The live board's server: the page (compiled into the program), the state over WebSockets and
// the card lookups, read-only and bounded so a hall full of phones, or a hostile one, never
// reaches the game. It lives on a thread of its own (see liveboard.h); everything it serves
// comes as immutable snapshots from the verification's side.

#include "board/state.h"
#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;
class QWebSocket;

namespace orb::board {

struct Limits {
    int maxConnections = 2500;       // open connections, page loads and WebSockets together
    // Connections one address may hold, WebSockets and requests not yet whole together: a phone
    // opens a handful, so a hall where each phone has its own address never meets it, and one
    // address cannot take the places of everyone else. IPv6 counts by /64, as a phone's
    // private addresses change within its network.
    int maxPerAddress = 32;
    int lookupBurst = 20;            // card lookups one address may make at once...
    double lookupsPerSecond = 2.0;   // ...and then this many a second
    qint64 maxRequestBytes = 8192;   // a request's line and headers, however they arrive
    // The page sends no body: one past this is refused as it is announced (Content-Length) or
    // as its chunks arrive, before the HTTP server reads it.
    qint64 maxBodyBytes = 1024;
    // Bytes one connection may have sent that no answer has yet accounted for: requests sent
    // one after another without waiting (pipelined) are answered one at a time, and whatever
    // the connection sends past this is refused, however the requests in it are framed.
    qint64 maxWaitingBytes = 64 * 1024;
    int idleMs = 15000;              // a plain connection with no request for this long is closed
    int pingMs = 20000;              // WebSockets are pinged this often...
    int deadMs = 65000;              // ...and closed after this long without an answer
    qint64 maxUnsentBytes = 1 << 20; // a client that does not read past this is dropped
};

// Security headers on every answer: only the page's own files, no sniffing, no caching.
QList<std::pair<QByteArray, QByteArray>> boardHeaders();

// The answer to a plain request (not a WebSocket upgrade), from its method and target as the
// HTTP server hands them over, before any socket: the page and its files, a card lookup, the
// state, or a refusal. `takeLookup` is asked before a card is looked up (the rate limit).
struct Reply {
    int status = 200;
    QByteArray mime;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
};
// `rounds` is the last rounds' message (`/rodadas`), empty before any is read. HEAD is answered
// as GET; the caller leaves the body out.
Reply boardReply(QHttpServerRequest::Method method, const QUrl& url, const CardIndex* cards,
                      const Snapshot* current, const QByteArray& rounds, const std::function<bool()>& takeLookup);
// Whether a request asking for a WebSocket upgrade may have one: only the state's path, by GET.
bool acceptsUpgrade(QHttpServerRequest::Method method, const QUrl& url);

class ConnectionGuard;

// Where the server learns what names this machine, and the time: the system's unless a test
// gives its own (a machine named "localhost", a laptop whose Wi-Fi address changes mid-night).
struct MachineSource {
    std::function<QByteArray()> name;                  // the host name
    std::function<QList<QHostAddress>()> addresses;    // every address of its interfaces, now
    std::function<qint64()> nowMs;                     // a clock in milliseconds
};
MachineSource systemMachine();

class Server : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit Server(Limits limits = {}, QObject* parent = nullptr);
    ~Server() override;

    // Listens on every address at `port`; false when the port is taken.
    bool start(quint16 port);
    quint16 port() const { return m_port; }

    // On the server's thread: sends `snapshot` to every page unless a newer one went out.
    void publish(SnapshotPtr snapshot);
    // From any thread, cheap: keeps `snapshot` for the server's thread, which wakes at most
    // once for a run of them and sends only the newest it finds. A state the pages already
    // passed is never sent, so a burst of changes costs one send and versions only grow.
    void offer(SnapshotPtr snapshot);
    void setCards(CardIndexPtr cards) { m_cards = std::move(cards); }
    // The last rounds (roundsMessage) for /rodadas.
    void setRounds(QByteArray message) { m_rounds = std::move(message); }

    // Readable from any thread.
    int connections() const { return m_connections.load(); }
    int webSockets() const { return m_socketCount.load(); }
    qint64 refused() const { return m_refused.load(); }

    // Before start(): where the machine's name and addresses come from (systemMachine() unless
    // set).
    void setMachineSource(MachineSource source);
    // Whether a request's Host names this machine: one of its addresses (in any written form),
    // "localhost", or a name whose first label is the machine's name, whatever suffix the
    // hall's network adds. A page elsewhere that reaches the board through a player's browser
    // (DNS rebinding) names its own host, which is none of these. The name and addresses are
    // read from the source at the first request, and again, at most once a second, when a
    // request names a host they do not (the machine's network may have changed).
    bool hostAllowed(const QByteArray& host);
    // The same rule with the machine's name and addresses given, so it can be shown with any.
    static bool hostAllowed(const QByteArray& host, const QByteArray& machineName, const QList<QHostAddress>& addresses);
    // Where a connection comes from, as the per-address limit counts it: an IPv4 address, also
    // when it reaches an IPv6 socket, or an IPv6 network of 64 bits (one household's prefix).
    static QString addressKey(const QHostAddress& address);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    friend class ConnectionGuard;
    friend class LimitedTcpServer;
    void accepted(QTcpSocket* socket);
    void webSocketArrived();
    struct Client;
    void send(Client* client, const QString& message);
    void drainOffers();
    bool takeLookup(const QHostAddress& peer);
    int refusal(const QHttpServerRequest& request);

    Limits m_limits;
    quint16 m_port = 0;
    SnapshotPtr m_current;
    CardIndexPtr m_cards;
    QByteArray m_rounds;
    std::mutex m_offerLock;
    SnapshotPtr m_offered;        // the newest state offered and not yet taken, under the lock
    bool m_drainPosted = false;   // the server's thread will look at the offer; under the lock
    QHash<QString, ConnectionGuard*> m_guards;   // by peer address and port
    QHash<QString, int> m_perAddress;             // connections held, by address (IPv6 by /64)
    QList<QPointer<ConnectionGuard>> m_unhooked;  // connections the HTTP server has just taken
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        QPointer<ConnectionGuard> guard;
        qint64 lastHeard = 0;
    };
    QList<Client*> m_clients;
    struct Bucket {
        double tokens = 0;
        qint64 lastMs = 0;
    };
    QHash<QString, Bucket> m_buckets;
    QTimer* m_pingTimer = nullptr;
    MachineSource m_machine;
    QByteArray m_machineName;             // as last read from m_machine
    QList<QHostAddress> m_machineAddresses;
    qint64 m_machineReadAt = 0;
    bool m_machineRead = false;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_socketCount{0};
    std::atomic<qint64> m_refused{0};
};

} // namespace orb::board
