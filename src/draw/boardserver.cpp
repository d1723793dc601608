/*
 * Serves a read-only scoreboard over HTTP and pushes each new state to WebSocket clients.
 * LimitedTcpServer takes every TCP connection first; past the connection limit it writes a fixed
 * 503 page, and otherwise it attaches a ConnectionGuard and hands the socket to the HTTP server.
 * handleRequest builds page and API answers through boardReply and lets only GET /ws become a
 * WebSocket, which webSocketArrived turns into a Client. Snapshots arrive through offer from any
 * thread, are merged so only the newest survives, and are published on the server's thread. A
 * timer pings clients and aborts silent ones.
 */
#include "draw/boardserver.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

namespace orb::draw {

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The same address and port key is built from the raw TCP socket and later from the WebSocket, so
// the guard created at accept time can be found again.
QString peerKey(const QHostAddress& address, quint16 port)
{
    return address.toString() + QLatin1Char('|') + QString::number(port);
}

// Gives an empty array when the file cannot be opened; the callers keep the result in a static, so
// an empty read stays empty for the life of the process.
QByteArray resource(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The answer past the connection limit, written before the connection reaches the HTTP server:
// a fixed text, nothing of the request is read.
QByteArray tooManyConnectionsAnswer()
{
    const QByteArray body = QByteArrayLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                                              "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                              "<title>Placar</title></head><body style=\"font-family:sans-serif;text-align:center\">"
                                              "<h1>")
        + QByteArray(boardtext::TooManyConnections)
        + QByteArrayLiteral("</h1><p>O placar está atendendo muitas telas agora. Tente de novo em alguns instantes.</p>"
                            "</body></html>");
    QByteArray head = QByteArrayLiteral("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html; charset=utf-8\r\n"
                                        "Retry-After: 10\r\nConnection: close\r\n");
    for (const auto& [name, value] : boardHeaders())
        head += name + QByteArrayLiteral(": ") + value + QByteArrayLiteral("\r\n");
    // Content-Length counts the bytes of the UTF-8 body, not its characters.
    return head + QByteArrayLiteral("Content-Length: ") + QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
}

} // namespace

// Added to every answer: pages, API replies, the 404 fallback and the connection-limit refusal.
QList<std::pair<QByteArray, QByteArray>> boardHeaders()
{
    return {{QByteArrayLiteral("Content-Security-Policy"),
             QByteArrayLiteral("default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
                               "base-uri 'none'; form-action 'self'; frame-ancestors 'none'")},
            {QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")},
            {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")},
            {QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")}};
}

// Counts a connection while its socket lives, closes it when it sits idle before becoming a
// WebSocket and refuses oversized requests. A child of the socket: it goes when the socket
// goes, whoever deletes it.
class ConnectionGuard : public QObject {
public:
    // The count and the map entry last exactly as long as the guard. An insert with a key already
    // present replaces the older guard in the map, which is why the destructor removes the entry
    // only when it still points at this guard.
    ConnectionGuard(BoardServer* server, QTcpSocket* socket, QString key)
        : QObject(socket), m_server(server), m_socket(socket), m_key(std::move(key))
    {
        ++m_server->m_connections;
        m_server->m_guards.insert(m_key, this);
        idle.setSingleShot(true);
        idle.setInterval(server->m_limits.idleMs);
        connect(&idle, &QTimer::timeout, this, [this] {
            if (!upgraded)
                m_socket->abort();
        });
        // handleRequest restarts this timer on each request, so the idle limit applies between
        // requests rather than to the whole connection.
        idle.start();
        const qint64 max = server->m_limits.maxRequestBytes;
        // Unread buffered bytes over the limit abort the connection, but only until it is
        // upgraded; WebSocket traffic has its own frame and message limits.
        connect(socket, &QTcpSocket::readyRead, this, [this, max] {
            if (!upgraded && m_socket->bytesAvailable() > max)
                m_socket->abort();
        });
    }
    ~ConnectionGuard() override
    {
        --m_server->m_connections;
        const auto it = m_server->m_guards.constFind(m_key);
        if (it != m_server->m_guards.constEnd() && it.value() == this)
            m_server->m_guards.erase(it);
    }
    QTcpSocket* socket() const { return m_socket; }

    // Public so that handleRequest can restart it and webSocketArrived can stop it.
    QTimer idle;
    // Once set, neither the idle timeout nor the request-size check closes the socket.
    bool upgraded = false;

private:
    BoardServer* m_server;
    QTcpSocket* m_socket;
    QString m_key;
};

// Takes each connection before the HTTP server sees it: past the limit it gets the fixed
// refusal and is closed.
class LimitedTcpServer : public QTcpServer {
public:
    explicit LimitedTcpServer(BoardServer* board) : QTcpServer(board), m_board(board) {}

protected:
    void incomingConnection(qintptr handle) override
    {
        // The socket is parented to this server, so deleting the server in the board's destructor
        // takes its sockets and their guards with it.
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        // The comparison is >=, so with maxConnections 100 and 100 live guards, the 101st
        // connection is refused. Refused sockets get no guard and are never counted.
        if (m_board->m_connections.load() >= m_board->m_limits.maxConnections) {
            ++m_board->m_refused;
            // The refusal text is built once and reused for every refused connection.
            static const QByteArray answer = tooManyConnectionsAnswer();
            // The connection closes only once the whole answer has left the buffer.
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A peer that never lets the answer drain is aborted after three seconds. The socket
            // is the timer's context, so the timer is dropped if the socket was already deleted.
            QTimer::singleShot(3000, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            socket->write(answer);
            return;
        }
        // The guard becomes a child of the socket and must exist before the HTTP server sees any
        // bytes.
        new ConnectionGuard(m_board, socket, peerKey(socket->peerAddress(), socket->peerPort()));
        addPendingConnection(socket);
    }

private:
    BoardServer* m_board;
};

BoardServer::BoardServer(BoardLimits limits, QObject* parent) : QAbstractHttpServer(parent), m_limits(limits)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &BoardServer::webSocketArrived);
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(m_limits.pingMs);
    // With pingMs 10000 and deadMs 30000, a client that has not sent a pong or a message for more
    // than 30 s is aborted at the next tick; the others are pinged.
    connect(m_pingTimer, &QTimer::timeout, this, [this] {
        const qint64 now = nowMs();
        // The loop runs over a copy because aborting a socket can run the disconnected handler,
        // which removes the client from m_clients.
        const QList<Client*> clients = m_clients;
        for (Client* c : clients) {
            if (now - c->lastHeard > m_limits.deadMs)
                c->socket->abort();
            else
                c->socket->ping();
        }
    });
}

BoardServer::~BoardServer()
{
    // The connections go while the counters they update are still here.
    const QList<Client*> clients = std::exchange(m_clients, {});
    for (Client* c : clients) {
        c->socket->disconnect(this);
        c->socket->abort();
        delete c;
    }
    // The TCP servers are deleted here, not left to QObject cleanup, so their sockets' guards run
    // their destructors while m_connections and m_guards still exist.
    qDeleteAll(findChildren<QTcpServer*>(Qt::FindDirectChildrenOnly));
}

bool BoardServer::start(quint16 port)
{
    auto* tcp = new LimitedTcpServer(this);
    if (!tcp->listen(QHostAddress::Any, port)) {
        delete tcp;
        return false;
    }
    // With port 0 the system picks a port, and this records the one it chose.
    m_port = tcp->serverPort();
    bind(tcp);
    // Pings start only once the server is actually listening.
    m_pingTimer->start();
    return true;
}

void BoardServer::publish(SnapshotPtr snapshot)
{
    // A null snapshot, or one whose version is not newer than the current one, is ignored. For
    // example, with version 7 current, another version 7 is dropped.
    if (!snapshot || (m_current && snapshot->state.version <= m_current->state.version))
        return;
    m_current = std::move(snapshot);
    // Converted once and sent to all clients.
    const QString text = QString::fromUtf8(m_current->message);
    const QList<Client*> clients = m_clients;
    for (Client* c : clients)
        send(c, text);
}

void BoardServer::offer(SnapshotPtr snapshot)
{
    if (!snapshot)
        return;
    bool wake = false;
    {
        // offer may be called from other threads; the lock guards only m_offered and
        // m_drainPosted.
        const std::lock_guard lock(m_offerLock);
        // Only the newest offer is kept, so a burst of states becomes one publish.
        if (m_offered && m_offered->state.version >= snapshot->state.version)
            return;
        m_offered = std::move(snapshot);
        // A drain is posted only when none is pending; m_drainPosted stays true until a drain
        // finds nothing left.
        wake = !std::exchange(m_drainPosted, true);
    }
    if (wake)
        QMetaObject::invokeMethod(this, &BoardServer::drainOffers, Qt::QueuedConnection);
}

void BoardServer::drainOffers()
{
    // Whatever is offered while a state goes out is taken by the next turn of the loop, without
    // another wake-up.
    for (;;) {
        SnapshotPtr next;
        {
            const std::lock_guard lock(m_offerLock);
            next = std::move(m_offered);
            m_offered.reset();
            if (!next) {
                // The flag is cleared under the same lock that found m_offered empty, so an offer
                // arriving after this posts a fresh drain.
                m_drainPosted = false;
                return;
            }
        }
        // Publishes outside the lock, so offers from other threads are not blocked while clients
        // are written.
        publish(std::move(next));
    }
}

void BoardServer::send(Client* c, const QString& message)
{
    // A client that stopped reading would hold its unsent states in memory without end.
    if (c->guard && c->guard->socket()->bytesToWrite() > m_limits.maxUnsentBytes) {
        c->socket->abort();
        return;
    }
    c->socket->sendTextMessage(message);
}

void BoardServer::webSocketArrived()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = nextPendingWebSocketConnection();
        if (!ws)
            continue;
        // The guard can be missing, so the pointer may be null both here and later in send.
        ConnectionGuard* guard = m_guards.value(peerKey(ws->peerAddress(), ws->peerPort()));
        if (guard) {
            // The guard is marked before the path check, so even a rejected socket stops being
            // treated as a plain HTTP connection before it is aborted.
            guard->upgraded = true;
            guard->idle.stop();
        }
        if (ws->requestUrl().path() != QLatin1String("/ws")) {
            ws->abort();
            continue;
        }
        // The page only sends keep-alive traffic, so large incoming frames and messages are
        // refused.
        ws->setMaxAllowedIncomingFrameSize(1024);
        ws->setMaxAllowedIncomingMessageSize(1024);
        auto* c = new Client{std::move(ws), guard, nowMs()};
        QWebSocket* socket = c->socket.get();
        // The page sends nothing that counts: whatever arrives only shows the client is alive.
        connect(socket, &QWebSocket::pong, this, [c] { c->lastHeard = nowMs(); });
        connect(socket, &QWebSocket::textMessageReceived, this, [c] { c->lastHeard = nowMs(); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [c] { c->lastHeard = nowMs(); });
        // removeOne fails when the destructor has already emptied the list, and that failure keeps
        // the client from being freed twice.
        connect(socket, &QWebSocket::disconnected, this, [this, c] {
            if (!m_clients.removeOne(c))
                return;
            --m_socketCount;
            // Deleting is deferred because this slot runs inside the socket's own signal.
            c->socket.release()->deleteLater();
            delete c;
        });
        m_clients << c;
        ++m_socketCount;
        // A new client gets the current state at once instead of waiting for the next publish.
        if (m_current)
            send(c, QString::fromUtf8(m_current->message));
    }
}

// A token bucket per address string.
bool BoardServer::takeLookup(const QHostAddress& peer)
{
    const qint64 now = nowMs();
    // When more than 20000 addresses are tracked, the table is cleared instead of growing further.
    if (m_buckets.size() > 20000)
        m_buckets.clear();   // many addresses at once: start every count again rather than grow
    Bucket& b = m_buckets[peer.toString()];
    // A new entry (lastMs 0) starts with a full burst.
    if (b.lastMs == 0)
        b.tokens = m_limits.lookupBurst;
    else
        b.tokens = std::min<double>(m_limits.lookupBurst, b.tokens + (now - b.lastMs) * m_limits.lookupsPerSecond / 1000.0);
    // The time is updated even when the lookup is refused, so refill is always counted from the
    // last attempt.
    b.lastMs = now;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

bool acceptsUpgrade(QHttpServerRequest::Method method, const QUrl& url)
{
    return url.path() == QLatin1String("/ws") && method == QHttpServerRequest::Method::Get;
}

// Builds the answer from its inputs alone. An empty takeLookup means lookups are not limited, and
// a null current means the default state is answered.
BoardReply boardReply(QHttpServerRequest::Method method, const QUrl& url, const CardIndex* cards,
                      const BoardSnapshot* current, const std::function<bool()>& takeLookup)
{
    BoardReply r;
    r.mime = QByteArrayLiteral("text/html; charset=utf-8");
    const QString path = url.path();
    // Any method other than GET gets 405 with an Allow header, whatever the path.
    if (method != QHttpServerRequest::Method::Get) {
        r.status = QHttpServerResponder::StatusCode::MethodNotAllowed;
        r.mime = QByteArrayLiteral("text/plain; charset=utf-8");
        r.body = QByteArrayLiteral("Somente leitura.");
        r.extraHeaders << std::pair{QByteArrayLiteral("Allow"), QByteArrayLiteral("GET")};
    } else if (path == QLatin1String("/") || path == QLatin1String("/cartela")) {
        // The same page serves both "/" and "/cartela".
        static const QByteArray page = resource(":/board/placar.html");
        r.body = page;
    } else if (path == QLatin1String("/placar.css")) {
        static const QByteArray css = resource(":/board/placar.css");
        r.mime = QByteArrayLiteral("text/css; charset=utf-8");
        r.body = css;
    } else if (path == QLatin1String("/placar.js")) {
        static const QByteArray js = resource(":/board/placar.js");
        r.mime = QByteArrayLiteral("text/javascript; charset=utf-8");
        r.body = js;
    } else if (path == QLatin1String("/api/cartela")) {
        r.mime = QByteArrayLiteral("application/json; charset=utf-8");
        // Only card lookups spend a token; the pages and the state are never limited.
        if (takeLookup && !takeLookup()) {
            r.status = QHttpServerResponder::StatusCode::TooManyRequests;
            CardAnswer refused;
            refused.message = QString::fromUtf8(boardtext::TooManyLookups);
            r.body = cardMessage(refused);
        } else {
            const BoardState state = current ? current->state : BoardState{};
            r.body = cardMessage(answerCard(cards, state, QUrlQuery(url).queryItemValue(QStringLiteral("n"), QUrl::FullyDecoded)));
        }
    } else if (path == QLatin1String("/api/estado")) {
        r.mime = QByteArrayLiteral("application/json; charset=utf-8");
        r.body = current ? current->message : stateMessage(BoardState{});
    } else {
        r.status = QHttpServerResponder::StatusCode::NotFound;
        r.mime = QByteArrayLiteral("text/plain; charset=utf-8");
        r.body = QByteArrayLiteral("Página não encontrada.");
    }
    return r;
}

bool BoardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Restarts the idle timer, so a keep-alive connection that keeps asking stays open.
    if (ConnectionGuard* guard = m_guards.value(peerKey(socket->peerAddress(), socket->peerPort())))
        guard->idle.start();
    // The HTTP server asks before it hands a WebSocket upgrade over: only the state's path is
    // one, and the answer is the WebSocket handshake, not a page.
    if (request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0)
        return acceptsUpgrade(request.method(), request.url());
    const QHostAddress peer = socket->peerAddress();
    // The lambda captures peer by reference, which is safe only because boardReply uses it before
    // returning.
    const BoardReply reply = boardReply(request.method(), request.url(), m_cards.get(), m_current.get(),
                                        [this, &peer] { return takeLookup(peer); });
    QHttpServerResponse response(reply.mime, reply.body, reply.status);
    for (const auto& [name, value] : boardHeaders())
        response.setHeader(name, value);
    // Extra headers are set after the board headers, so they win on the same name.
    for (const auto& [name, value] : reply.extraHeaders)
        response.setHeader(name, value);
    response.write(makeResponder(request, socket));
    return true;
}

// Answers with the same 404 text as boardReply, and also carries the board headers.
void BoardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponse response(QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("Página não encontrada."),
                                 QHttpServerResponder::StatusCode::NotFound);
    for (const auto& [name, value] : boardHeaders())
        response.setHeader(name, value);
    response.write(makeResponder(request, socket));
}

} // namespace orb::draw
