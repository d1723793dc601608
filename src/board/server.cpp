#include "board/server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSet>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QScopeGuard>
#include <algorithm>
#include <sys/socket.h>
#include <optional>

namespace orb::board {

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QString peerKey(const QHostAddress& address, quint16 port)
{
    return address.toString() + QLatin1Char('|') + QString::number(port);
}

QByteArray resource(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 403: return QByteArrayLiteral("Forbidden");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    case 413: return QByteArrayLiteral("Content Too Large");
    case 414: return QByteArrayLiteral("URI Too Long");
    case 421: return QByteArrayLiteral("Misdirected Request");
    case 429: return QByteArrayLiteral("Too Many Requests");
    case 431: return QByteArrayLiteral("Request Header Fields Too Large");
    case 503: return QByteArrayLiteral("Service Unavailable");
    default: return QByteArrayLiteral("Unknown");
    }
}

// A whole answer in one buffer, written at once: the status, the security headers (`csp`
// replaces the policy when given), the length and, unless `headOnly`, the body.
QByteArray answer(int status, const QByteArray& mime, const QByteArray& body, bool close, bool headOnly = false,
                  const QList<std::pair<QByteArray, QByteArray>>& extra = {}, const QByteArray& csp = {})
{
    QByteArray out;
    out.reserve(512 + (headOnly ? 0 : body.size()));
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\nContent-Type: " + mime + "\r\n";
    for (const auto& [name, value] : boardHeaders())
        out += name + ": " + (name == "Content-Security-Policy" && !csp.isEmpty() ? csp : value) + "\r\n";
    for (const auto& [name, value] : extra)
        out += name + ": " + value + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    if (!headOnly)
        out += body;
    return out;
}

QByteArray plain(const char* text) { return QByteArray(text); }

QByteArray sha256Source(const QByteArray& text)
{
    return "'sha256-" + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64() + "'";
}

// The answer past a connection limit, written before the connection reaches the HTTP server:
// a fixed page, nothing of the request is read. Its style and its script are inline and allowed
// by their hashes alone; the script tries again by itself, waiting longer each time, so a hall
// that is full does not get every refused phone back at the same moment.
QByteArray tooManyConnectionsAnswer()
{
    static const QByteArray style = QByteArrayLiteral(
        "body{margin:0;min-height:100vh;display:flex;flex-direction:column;align-items:center;justify-content:center;"
        "background:#0d1b33;color:#fff;font-family:\"Liberation Sans\",Arial,Helvetica,sans-serif;text-align:center;padding:1rem}"
        "h1{color:#ffd24a;font-size:clamp(1.8rem,6vmin,5rem);margin:.3em 0}p{font-size:clamp(1rem,3vmin,2.4rem);max-width:40em}");
    static const QByteArray script = QByteArrayLiteral(
        "(function(){var k='placar-espera',s=0;try{s=Number(sessionStorage.getItem(k))||0;}catch(e){}"
        "s=Math.min(s?s*2:2,60);try{sessionStorage.setItem(k,String(s));}catch(e){}"
        "document.getElementById('espera').textContent=String(s);"
        "setTimeout(function(){location.reload();},s*(750+Math.random()*500));})();");
    const QByteArray body = QByteArrayLiteral("<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                                              "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                              "<title>Placar</title><style>")
        + style + QByteArrayLiteral("</style></head><body><h1>") + QByteArray(texts::TooManyConnections)
        + QByteArrayLiteral("</h1><p>O placar está atendendo muitas telas agora. Esta página tenta de novo sozinha em "
                            "<span id=\"espera\">alguns</span> segundos.</p><script>")
        + script + QByteArrayLiteral("</script></body></html>");
    const QByteArray csp = "default-src 'none'; script-src " + sha256Source(script) + "; style-src " + sha256Source(style)
        + "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    return answer(503, "text/html; charset=utf-8", body, true, false, {{"Retry-After", "10"}}, csp);
}

bool isCardLookup(const QByteArray& start)
{
    return start.startsWith("GET /api/cartela") || start.startsWith("HEAD /api/cartela");
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> boardHeaders()
{
    return {{QByteArrayLiteral("Content-Security-Policy"),
             QByteArrayLiteral("default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
                               "base-uri 'none'; form-action 'self'; frame-ancestors 'none'")},
            {QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")},
            {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")},
            {QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")}};
}

// Counts a connection while its socket lives, by address too, and closes it when it sits idle
// before becoming a WebSocket. It also frames the requests itself, from every byte as it
// arrives, in whatever pieces and however many requests follow one another, before the HTTP
// server reads them: the HTTP server keeps a request whole in memory, its body too, so a
// request whose line and headers pass their limit, whose body passes its own (announced by
// Content-Length, or counted as its chunks arrive) or whose framing is ambiguous is refused
// before the HTTP server reads it. A child of the socket: it goes when the socket goes,
// whoever deletes it.
class ConnectionGuard : public QObject {
public:
    ConnectionGuard(Server* server, QTcpSocket* socket, QString key, QString address)
        : QObject(socket), m_server(server), m_socket(socket), m_key(std::move(key)), m_address(std::move(address))
    {
        ++m_server->m_connections;
        ++m_server->m_perAddress[m_address];
        m_server->m_guards.insert(m_key, this);
        idle.setSingleShot(true);
        idle.setInterval(server->m_limits.idleMs);
        connect(&idle, &QTimer::timeout, this, [this] {
            if (!upgraded)
                m_socket->abort();
        });
        idle.start();
        // Connected before the HTTP server's own reading: what is available here is what came
        // since its last reading, plus what it left unread then.
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionGuard::arrived);
    }
    ~ConnectionGuard() override
    {
        --m_server->m_connections;
        const auto count = m_server->m_perAddress.find(m_address);
        if (count != m_server->m_perAddress.end() && --count.value() <= 0)
            m_server->m_perAddress.erase(count);
        const auto it = m_server->m_guards.constFind(m_key);
        if (it != m_server->m_guards.constEnd() && it.value() == this)
            m_server->m_guards.erase(it);
    }
    QTcpSocket* socket() const { return m_socket; }

    // After the HTTP server has connected its reading: notes what it leaves unread each time.
    void hookAfterReader()
    {
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_unread = m_socket->bytesAvailable(); });
    }

    // The HTTP server has answered a request, having read it whole: what it leaves unread is all
    // the connection has sent that no answer accounts for, and one fewer whole request waits
    // before the next.
    void answered()
    {
        m_waiting = m_socket->bytesAvailable();
        m_ahead = std::max(0, m_ahead - 1);
        if (m_refuseAfterAhead != 0 && m_ahead == 0 && !m_refused)
            refuse(m_refuseAfterAhead);
    }

    bool refused() const { return m_refused; }

    QTimer idle;
    bool upgraded = false;

private:
    // Where the next byte belongs.
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, LastChunkEnd };

    void arrived()
    {
        if (upgraded)
            return;
        const qint64 available = m_socket->bytesAvailable();
        if (m_refused) {
            m_socket->skip(available);   // nothing more reaches the HTTP server
            return;
        }
        const qint64 fresh = std::max<qint64>(0, available - m_unread);
        m_unread = 0;
        // However the guard and the HTTP server frame what comes, the connection holds no more
        // than this unanswered.
        m_waiting += fresh;
        if (m_waiting > m_server->m_limits.maxWaitingBytes) {
            refuse(413);
            return;
        }
        if (m_refuseAfterAhead != 0)
            return;   // refused as soon as the requests before it are answered
        const QByteArray bytes = m_socket->peek(available).right(fresh);
        for (const char c : bytes) {
            if (const int status = take(c)) {
                // The requests whole before this one are answered first, each within the limits;
                // the HTTP server reads one request at a time, so it never reaches this one.
                if (m_ahead == 0)
                    refuse(status);
                else
                    m_refuseAfterAhead = status;
                return;
            }
        }
    }

    // One byte of the requests, in order: 0, or the status that refuses the request it is part of.
    int take(char c)
    {
        const Limits& limits = m_server->m_limits;
        switch (m_part) {
        case Part::Head:
            return headByte(c);
        case Part::Body:
            if (--m_left == 0)
                whole();
            return 0;
        default:
            // A chunked body is counted with its framing: the limit is on what is sent.
            if (++m_bodyBytes > limits.maxBodyBytes)
                return 413;
            return chunkByte(c);
        }
    }

    // The line and headers end as the HTTP server ends them: the request line at its LF, the
    // headers at an empty line (CRLF or LF alone). Blank lines and spaces before a request are
    // skipped by it but counted here.
    int headByte(char c)
    {
        if (++m_headBytes > m_server->m_limits.maxRequestBytes)
            return isCardLookup(m_head) ? 414 : 431;
        if (m_head.isEmpty() && (c == '\v' || c == '\n' || c == '\r' || c == ' ' || c == '\t'))
            return 0;
        m_head += c;
        if (c != '\n')
            return 0;
        if (m_headersAt < 0) {
            m_headersAt = m_head.size();
            return 0;
        }
        const QByteArrayView headers = QByteArrayView(m_head).sliced(m_headersAt);
        if (headers == "\r\n" || headers == "\n" || headers.endsWith("\n\r\n") || headers.endsWith("\n\n"))
            return headEnded();
        return 0;
    }

    // A request's line and headers are whole: how long its body is, or why it is refused. Any
    // framing the HTTP server might read otherwise than the guard (two lengths, a length and
    // chunks, an encoding it does not know) is refused rather than guessed.
    int headEnded()
    {
        int lengths = 0;
        std::optional<qint64> length;
        QList<QByteArray> encodings;
        for (const QByteArray& line : QByteArrayView(m_head).sliced(m_headersAt).toByteArray().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.first(colon).trimmed().toLower();
            const QByteArray value = line.sliced(colon + 1).trimmed();
            if (name == "content-length") {
                ++lengths;
                const bool digits = !value.isEmpty() && value.size() <= 18
                    && std::all_of(value.begin(), value.end(), [](char d) { return d >= '0' && d <= '9'; });
                length = digits ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
            } else if (name == "transfer-encoding") {
                encodings << value.toLower();
            }
        }
        const bool chunked = encodings == QList<QByteArray>{"chunked"};
        if ((!encodings.isEmpty() && (!chunked || lengths > 0)) || lengths > 1 || (lengths == 1 && !length))
            return 400;
        if (length && *length > m_server->m_limits.maxBodyBytes)
            return 413;
        m_head.clear();
        m_headBytes = 0;
        m_headersAt = -1;
        if (chunked) {
            m_part = Part::ChunkSize;
            m_bodyBytes = 0;
            m_line.clear();
        } else if (length && *length > 0) {
            m_part = Part::Body;
            m_left = *length;
        } else {
            whole();
        }
        return 0;
    }

    // A request has arrived whole, its body too: the HTTP server answers it next.
    void whole()
    {
        m_part = Part::Head;
        ++m_ahead;
    }

    // Chunks: a size line in hex (with any extension after ';'), the data and its CRLF, until a
    // chunk of size 0 and the CRLF that ends the body (this server takes no trailer).
    int chunkByte(char c)
    {
        switch (m_part) {
        case Part::ChunkSize: {
            if (c != '\n') {
                m_line += c;   // bounded: every byte counts against the body's limit
                return 0;
            }
            QByteArray size = std::exchange(m_line, {});
            if (const qsizetype extension = size.indexOf(';'); extension >= 0)
                size.truncate(extension);
            size = size.trimmed();
            bool ok = false;
            const qint64 n = size.toLongLong(&ok, 16);
            if (!ok || n < 0)
                return 400;
            if (n > m_server->m_limits.maxBodyBytes)
                return 413;
            m_left = n;
            m_part = n == 0 ? Part::LastChunkEnd : Part::ChunkData;
            return 0;
        }
        case Part::ChunkData:
            if (--m_left == 0) {
                m_part = Part::ChunkEnd;
                m_left = 2;
            }
            return 0;
        case Part::ChunkEnd:
            if (--m_left == 0)
                m_part = Part::ChunkSize;
            return 0;
        case Part::LastChunkEnd:
            if (c == '\n')
                whole();
            else if (c != '\r')
                return 400;
            return 0;
        default:
            return 0;
        }
    }

    void refuse(int status)
    {
        m_refused = true;
        // The HTTP server reads nothing more of this connection, and lets go of what it read of
        // a request under way: its transaction keeps every byte read since the request began.
        QObject::disconnect(m_socket, &QIODevice::readyRead, m_server, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
        // A card number far too long is still a card number: the same words as any other.
        if (status == 414) {
            CardAnswer tooLong;
            tooLong.message = QString::fromUtf8(texts::TooLong);
            m_socket->write(answer(414, "application/json; charset=utf-8", cardMessage(tooLong), true));
        } else if (status == 400) {
            m_socket->write(answer(400, "text/plain; charset=utf-8", plain("Pedido inválido."), true));
        } else if (status == 413) {
            m_socket->write(answer(413, "text/plain; charset=utf-8", plain("O placar não recebe envios."), true));
        } else {
            m_socket->write(answer(431, "text/plain; charset=utf-8", plain("Pedido grande demais."), true));
        }
        // The answer goes out and then the end of the stream, while what the client still sends
        // is read and dropped: a connection closed with bytes unread is reset, and a reset can
        // take the answer with it before the client reads it. The client closes on reading the
        // end; one that goes on sending is cut after a few seconds.
        const auto endStream = [socket = m_socket] {
            if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        };
        connect(m_socket, &QTcpSocket::bytesWritten, this, endStream);
        m_socket->flush();
        endStream();
        QTimer::singleShot(3000, m_socket, [socket = m_socket] { socket->abort(); });
    }

    Server* m_server;
    QTcpSocket* m_socket;
    QString m_key;
    QString m_address;
    qint64 m_unread = 0;     // left unread by the HTTP server at its last reading
    qint64 m_waiting = 0;    // sent and not accounted for by an answer
    Part m_part = Part::Head;
    QByteArray m_head;       // the line and headers of the request arriving, up to the limit
    qint64 m_headBytes = 0;  // of them, counted with the blank lines before
    qsizetype m_headersAt = -1;   // where the headers start in m_head, once the line has ended
    qint64 m_left = 0;       // of the body, a chunk, or its CRLF
    qint64 m_bodyBytes = 0;  // of a chunked body, with its framing
    QByteArray m_line;       // a chunk's size line
    int m_ahead = 0;         // whole requests (bodies too) arrived and not yet answered
    int m_refuseAfterAhead = 0;   // the refusal of the request after them
    bool m_refused = false;
};

// Takes each connection before the HTTP server sees it: past the limit, of everyone or of its
// address, it gets the fixed refusal and is closed.
class LimitedTcpServer : public QTcpServer {
public:
    explicit LimitedTcpServer(Server* board) : QTcpServer(board), m_board(board) {}

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        const QString address = Server::addressKey(socket->peerAddress());
        if (m_board->m_connections.load() >= m_board->m_limits.maxConnections
            || m_board->m_perAddress.value(address) >= m_board->m_limits.maxPerAddress) {
            ++m_board->m_refused;
            static const QByteArray refusal = tooManyConnectionsAnswer();
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(3000, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            socket->write(refusal);
            return;
        }
        m_board->m_unhooked << new ConnectionGuard(m_board, socket, peerKey(socket->peerAddress(), socket->peerPort()), address);
        addPendingConnection(socket);
    }

private:
    Server* m_board;
};

Server::Server(Limits limits, QObject* parent) : QAbstractHttpServer(parent), m_limits(limits), m_machine(systemMachine())
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &Server::webSocketArrived);
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(m_limits.pingMs);
    connect(m_pingTimer, &QTimer::timeout, this, [this] {
        const qint64 now = nowMs();
        const QList<Client*> clients = m_clients;
        for (Client* c : clients) {
            if (now - c->lastHeard > m_limits.deadMs)
                c->socket->abort();
            else
                c->socket->ping();
        }
    });
}

Server::~Server()
{
    // The connections go while the counters they update are still here.
    const QList<Client*> clients = std::exchange(m_clients, {});
    for (Client* c : clients) {
        c->socket->disconnect(this);
        c->socket->abort();
        delete c;
    }
    qDeleteAll(findChildren<QTcpServer*>(Qt::FindDirectChildrenOnly));
}

bool Server::start(quint16 port)
{
    auto* tcp = new LimitedTcpServer(this);
    if (!tcp->listen(QHostAddress::Any, port)) {
        delete tcp;
        return false;
    }
    m_port = tcp->serverPort();
    bind(tcp);
    // Heard after the HTTP server has taken the new connections and connected its reading.
    connect(tcp, &QTcpServer::newConnection, this, [this] {
        for (const QPointer<ConnectionGuard>& guard : std::exchange(m_unhooked, {}))
            if (guard)
                guard->hookAfterReader();
    });
    m_pingTimer->start();
    return true;
}

void Server::publish(SnapshotPtr snapshot)
{
    if (!snapshot || (m_current && snapshot->state.version <= m_current->state.version))
        return;
    m_current = std::move(snapshot);
    const QString text = QString::fromUtf8(m_current->message);
    const QList<Client*> clients = m_clients;
    for (Client* c : clients)
        send(c, text);
}

void Server::offer(SnapshotPtr snapshot)
{
    if (!snapshot)
        return;
    bool wake = false;
    {
        const std::lock_guard lock(m_offerLock);
        if (m_offered && m_offered->state.version >= snapshot->state.version)
            return;
        m_offered = std::move(snapshot);
        wake = !std::exchange(m_drainPosted, true);
    }
    if (wake)
        QMetaObject::invokeMethod(this, &Server::drainOffers, Qt::QueuedConnection);
}

void Server::drainOffers()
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
                m_drainPosted = false;
                return;
            }
        }
        publish(std::move(next));
    }
}

void Server::send(Client* c, const QString& message)
{
    // A client that stopped reading would hold its unsent states in memory without end.
    if (c->guard && c->guard->socket()->bytesToWrite() > m_limits.maxUnsentBytes) {
        c->socket->abort();
        return;
    }
    c->socket->sendTextMessage(message);
}

void Server::webSocketArrived()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = nextPendingWebSocketConnection();
        if (!ws)
            continue;
        ConnectionGuard* guard = m_guards.value(peerKey(ws->peerAddress(), ws->peerPort()));
        if (guard) {
            guard->upgraded = true;
            guard->idle.stop();
        }
        // One that is gone already (bytes after the handshake that were no frame closed it
        // before it reached here) would never tell it went, and would stay counted for good.
        if (ws->requestUrl().path() != QLatin1String("/ws") || ws->state() == QAbstractSocket::UnconnectedState) {
            ws->abort();
            continue;
        }
        ws->setMaxAllowedIncomingFrameSize(1024);
        ws->setMaxAllowedIncomingMessageSize(1024);
        auto* c = new Client{std::move(ws), guard, nowMs()};
        QWebSocket* socket = c->socket.get();
        // The page sends nothing that counts: whatever arrives only shows the client is alive.
        connect(socket, &QWebSocket::pong, this, [c] { c->lastHeard = nowMs(); });
        connect(socket, &QWebSocket::textMessageReceived, this, [c] { c->lastHeard = nowMs(); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [c] { c->lastHeard = nowMs(); });
        connect(socket, &QWebSocket::disconnected, this, [this, c] {
            if (!m_clients.removeOne(c))
                return;
            --m_socketCount;
            c->socket.release()->deleteLater();
            delete c;
        });
        m_clients << c;
        ++m_socketCount;
        if (m_current)
            send(c, QString::fromUtf8(m_current->message));
    }
}

bool Server::takeLookup(const QHostAddress& peer)
{
    const qint64 now = nowMs();
    if (m_buckets.size() > 20000)
        m_buckets.clear();   // many addresses at once: start every count again rather than grow
    Bucket& b = m_buckets[peer.toString()];
    if (b.lastMs == 0)
        b.tokens = m_limits.lookupBurst;
    else
        b.tokens = std::min<double>(m_limits.lookupBurst, b.tokens + (now - b.lastMs) * m_limits.lookupsPerSecond / 1000.0);
    b.lastMs = now;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

namespace {

// The host a request names, without its port and lowercase; an IPv6 address without its
// brackets; a name without the trailing dot that makes it absolute.
QByteArray hostOnly(const QByteArray& host)
{
    const QByteArray h = host.trimmed().toLower();
    if (h.startsWith('[')) {
        const int end = h.indexOf(']');
        if (end < 0 || (end + 1 < h.size() && h[end + 1] != ':'))
            return QByteArray();
        return h.mid(1, end - 1);
    }
    const int colon = h.indexOf(':');
    QByteArray name = colon < 0 ? h : h.left(colon);
    if (name.endsWith('.'))
        name.chop(1);
    return name;
}

// An address as compared: without its zone (a browser writes "%25eth0" inside the brackets,
// a client "%eth0"), an IPv4 address reached as IPv4-mapped IPv6 as the IPv4 address itself.
std::optional<QHostAddress> plainAddress(QByteArray text)
{
    const int zone = text.indexOf('%');
    if (zone >= 0)
        text.truncate(zone);
    QHostAddress a;
    if (text.isEmpty() || !a.setAddress(QString::fromLatin1(text)))
        return std::nullopt;
    a.setScopeId(QString());
    bool isV4 = false;
    const quint32 v4 = a.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4);
    return a;
}

QByteArray firstLabel(const QByteArray& name)
{
    const int dot = name.indexOf('.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString Server::addressKey(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

bool Server::hostAllowed(const QByteArray& host, const QByteArray& machineName, const QList<QHostAddress>& addresses)
{
    const QByteArray name = hostOnly(host);
    if (name.isEmpty())
        return false;
    // Only the bare name: "localhost.anything" is a name some DNS server answers for.
    if (name == "localhost")
        return true;
    if (const std::optional<QHostAddress> address = plainAddress(name)) {
        for (const QHostAddress& own : addresses)
            if (plainAddress(own.toString().toLatin1()) == address)
                return true;
        return false;
    }
    // A name the hall's router gives the machine is its own name under the network's suffix
    // (".lan", ".home.arpa", ".fritz.box", ...), one the program cannot know beforehand; a name
    // under someone else's domain starts with that domain's own labels.
    const QByteArray machine = firstLabel(machineName.trimmed().toLower());
    return !machine.isEmpty() && machine != "localhost" && firstLabel(name) == machine;
}

MachineSource systemMachine()
{
    return {[] { return QHostInfo::localHostName().toLatin1(); }, [] { return QNetworkInterface::allAddresses(); },
            [] { return nowMs(); }};
}

void Server::setMachineSource(MachineSource source)
{
    m_machine = std::move(source);
    m_machineRead = false;
}

bool Server::hostAllowed(const QByteArray& host)
{
    // The machine's addresses change when its network does (a laptop's Wi-Fi): read again when
    // a host is not among those known, at most once a second, so a flood of other names costs
    // nothing.
    const qint64 now = m_machine.nowMs();
    if (!m_machineRead || (!hostAllowed(host, m_machineName, m_machineAddresses) && now - m_machineReadAt >= 1000)) {
        m_machineRead = true;
        m_machineReadAt = now;
        m_machineName = m_machine.name();
        m_machineAddresses = m_machine.addresses();
    }
    return hostAllowed(host, m_machineName, m_machineAddresses);
}

// Why a request is refused before its path is looked at: two Host headers (which one the
// browser meant cannot be told), a Host that is not this machine, or a WebSocket asked for by a
// page of another origin. 0 when it may go on.
int Server::refusal(const QHttpServerRequest& request)
{
    int hosts = 0;
    for (const auto& header : request.headers())
        if (header.first.compare(QByteArrayLiteral("host"), Qt::CaseInsensitive) == 0)
            ++hosts;
    if (hosts > 1)
        return 400;
    const QByteArray host = request.value(QByteArrayLiteral("host"));
    if (!hostAllowed(host))
        return 421;
    const QByteArray origin = request.value(QByteArrayLiteral("origin"));
    const bool upgrade = request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0;
    if (upgrade && !origin.isEmpty() && origin.toLower() != "http://" + host.trimmed().toLower())
        return 403;
    return 0;
}

namespace {

QByteArray refusalText(int status)
{
    return status == 400 ? QByteArrayLiteral("Pedido inválido.") : QByteArrayLiteral("Endereço não reconhecido.");
}

bool wantsClose(const QHttpServerRequest& request)
{
    return request.value(QByteArrayLiteral("connection")).toLower().contains("close");
}

} // namespace

bool acceptsUpgrade(QHttpServerRequest::Method method, const QUrl& url)
{
    return url.path() == QLatin1String("/ws") && method == QHttpServerRequest::Method::Get;
}

Reply boardReply(QHttpServerRequest::Method method, const QUrl& url, const CardIndex* cards,
                      const Snapshot* current, const QByteArray& rounds, const std::function<bool()>& takeLookup)
{
    Reply r;
    r.mime = QByteArrayLiteral("text/html; charset=utf-8");
    const QString path = url.path();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
        r.status = 405;
        r.mime = QByteArrayLiteral("text/plain; charset=utf-8");
        r.body = QByteArrayLiteral("Somente leitura.");
        r.extraHeaders << std::pair{QByteArrayLiteral("Allow"), QByteArrayLiteral("GET, HEAD")};
    } else if (path == QLatin1String("/") || path == QLatin1String("/cartela")) {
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
    } else if (path == QLatin1String("/conferir.js")) {
        static const QByteArray js = resource(":/board/conferir.js");
        r.mime = QByteArrayLiteral("text/javascript; charset=utf-8");
        r.body = js;
    } else if (path == QLatin1String("/conferir.css")) {
        static const QByteArray css = resource(":/board/conferir.css");
        r.mime = QByteArrayLiteral("text/css; charset=utf-8");
        r.body = css;
    } else if (path == QLatin1String("/rodadas")) {
        r.mime = QByteArrayLiteral("application/json; charset=utf-8");
        r.body = rounds.isEmpty() ? roundsMessage({}) : rounds;
    } else if (path == QLatin1String("/api/cartela")) {
        r.mime = QByteArrayLiteral("application/json; charset=utf-8");
        if (takeLookup && !takeLookup()) {
            r.status = 429;
            CardAnswer tooMany;
            tooMany.message = QString::fromUtf8(texts::TooManyLookups);
            r.body = cardMessage(tooMany);
        } else {
            const State state = current ? current->state : State{};
            r.body = cardMessage(answerCard(cards, state, QUrlQuery(url).queryItemValue(QStringLiteral("n"), QUrl::FullyDecoded)));
        }
    } else if (path == QLatin1String("/registro")) {
        // The event's record up to the newest entry a check can judge whole (readRecordBoard):
        // nothing before the first night's first round ends.
        r.mime = QByteArrayLiteral("text/plain; charset=utf-8");
        if (current && current->record) {
            r.body = *current->record;
        } else {
            r.status = 404;
            r.body = QByteArrayLiteral("O registro do sorteio fica disponível quando a primeira rodada da noite terminar.");
        }
    } else if (path == QLatin1String("/api/estado")) {
        r.mime = QByteArrayLiteral("application/json; charset=utf-8");
        r.body = current ? current->message : stateMessage(State{});
    } else {
        r.status = 404;
        r.mime = QByteArrayLiteral("text/plain; charset=utf-8");
        r.body = QByteArrayLiteral("Página não encontrada.");
    }
    return r;
}

bool Server::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QPointer<ConnectionGuard> guard = m_guards.value(peerKey(socket->peerAddress(), socket->peerPort()));
    if (guard && guard->refused())
        return true;   // its refusal is written; nothing more is answered on it
    if (guard)
        guard->idle.start();
    // After this request's answer is written: a request past the limit behind it is refused then.
    const auto answered = qScopeGuard([&guard] {
        if (guard)
            guard->answered();
    });
    const int refused = refusal(request);
    // The HTTP server asks before it hands a WebSocket upgrade over: only the state's path is
    // one, and the answer is the WebSocket handshake, not a page. A refusal is answered by
    // `missingHandler`.
    if (request.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0)
        return refused == 0 && acceptsUpgrade(request.method(), request.url());
    const bool close = wantsClose(request);
    if (refused != 0) {
        socket->write(answer(refused, "text/plain; charset=utf-8", refusalText(refused), true));
        socket->disconnectFromHost();
        return true;
    }
    const QHostAddress peer = socket->peerAddress();
    const Reply reply = boardReply(request.method(), request.url(), m_cards.get(), m_current.get(), m_rounds,
                                        [this, &peer] { return takeLookup(peer); });
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    socket->write(answer(reply.status, reply.mime, reply.body, close, head, reply.extraHeaders));
    if (close)
        socket->disconnectFromHost();
    return true;
}

void Server::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const int refused = refusal(request);
    if (refused != 0)
        socket->write(answer(refused, "text/plain; charset=utf-8", refusalText(refused), true));
    else
        socket->write(answer(404, "text/plain; charset=utf-8", plain("Página não encontrada."), true));
}

} // namespace orb::board
