// A request to the live board, as any phone on the hall's network may send it: the request
// line's method and target (the HTTP library parses the line and hands them over as a method
// and a URL), the path's route, and the card lookup's query ("/cartela?n=", "/api/cartela?n=").
// Every request gets a complete answer: a page, a JSON answer that parses, or a refusal.
//
// The same bytes then go, as they are, to a real board::Server over a loopback socket: the HTTP
// parsing, the size bounds of the head and the body, the Host and Origin refusals, the
// connection guards and limits, the lookups' rate limit and a WebSocket's arrival. Whatever
// arrives, the server answers with an HTTP status line or closes the connection, never hangs
// on a request whose headers ended, and lets go of the connection when the client does. The
// server's limits are small here (3 connections an address, 8 in all, 2 lookups at once), and
// each input comes from an address of its own in 127.0.1.0/24, so an input meets them by what
// it sends, not by what came before it.
//
// Input: an optional first byte below 0x09 (no request starts so), then a request line,
// "METHOD TARGET HTTP/1.1", optionally followed by headers (and, for the server, anything else:
// a second request, a body). The first byte's bits: 1 and 2, connections the same address
// holds open before it (0 to 3); 4, the request is sent three times on its connection, one
// after another; 8, other addresses hold the rest of the server's places.

#include "board/server.h"
#include "fuzzsupport.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <memory>
#include <vector>

using namespace orb;
using Method = QHttpServerRequest::Method;

namespace {

Method methodOf(const QByteArray& word)
{
    static const QHash<QByteArray, Method> methods{{"GET", Method::Get},       {"PUT", Method::Put},
                                                   {"DELETE", Method::Delete}, {"POST", Method::Post},
                                                   {"HEAD", Method::Head},     {"OPTIONS", Method::Options},
                                                   {"PATCH", Method::Patch},   {"CONNECT", Method::Connect},
                                                   {"TRACE", Method::Trace}};
    return methods.value(word, Method::Unknown);
}

// The URL as the HTTP library builds it from an origin-form target: the path (tolerant), the
// query and the fragment, each taken from the raw text.
QUrl urlOf(const QByteArray& target)
{
    QUrl url;
    QByteArray rest = target;
    const qsizetype hash = rest.indexOf('#');
    if (hash >= 0) {
        url.setFragment(QString::fromUtf8(rest.mid(hash + 1)));
        rest.truncate(hash);
    }
    const qsizetype question = rest.indexOf('?');
    if (question >= 0) {
        url.setQuery(QString::fromUtf8(rest.mid(question + 1)));
        rest.truncate(question);
    }
    url.setPath(QString::fromUtf8(rest), QUrl::TolerantMode);
    return url;
}

std::shared_ptr<board::CardIndex> sampleCards()
{
    auto index = std::make_shared<board::CardIndex>();
    for (int k = 1; k <= 40; ++k) {
        board::CardIndex::Card c;
        for (int s = 0; s < 20; ++s)
            c.numbers[0][size_t(s)] = std::uint8_t((s / 4) * 15 + 1 + (k + s) % 11);
        index->cards.insert(k, c);
    }
    return index;
}

board::Limits fuzzLimits()
{
    board::Limits limits;
    limits.maxConnections = 8;
    limits.maxPerAddress = 3;
    limits.lookupBurst = 2;
    return limits;
}

board::Server* server(const std::shared_ptr<board::CardIndex>& cards, const board::Snapshot& current)
{
    static board::Server* s = [&] {
        auto* created = new board::Server(fuzzLimits());
        FUZZ_CHECK(created->start(0));
        created->setCards(cards);
        created->publish(std::make_shared<const board::Snapshot>(current));
        return created;
    }();
    return s;
}

template<typename Done>
bool waitFor(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The next loopback address of the run: each input's connections come from one of their own.
QHostAddress nextAddress()
{
    static quint32 n = 0;
    n = n % 250 + 1;
    return QHostAddress(quint32(0x7f000100) + n);   // 127.0.1.1 .. 127.0.1.250
}

std::unique_ptr<QTcpSocket> connectFrom(board::Server* s, const QHostAddress& from)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(from, 0);
    // Connected, though a refusal past a limit may close it again before the loop looks.
    bool connected = false;
    const QMetaObject::Connection heard = QObject::connect(socket.get(), &QTcpSocket::connected, [&connected] { connected = true; });
    socket->connectToHost(QHostAddress::LocalHost, s->port());
    FUZZ_CHECK(waitFor([&] { return connected; }, 15000));
    QObject::disconnect(heard);
    return socket;
}

// Sends `raw` to the server from `from` and reads what comes back until the server closes, the
// answers to `answers` requests are whole, or a WebSocket's first message has come. Returns the
// bytes read.
QByteArray exchange(board::Server* s, const QHostAddress& from, const QByteArray& raw, int answers)
{
    const std::unique_ptr<QTcpSocket> socket = connectFrom(s, from);
    QElapsedTimer clock;
    clock.start();
    socket->write(raw);
    QByteArray answer;
    qsizetype next = 0;   // where the next answer starts
    // A request whose headers ended is answered at once; the bound only ends the wait for one
    // that announced a body.
    while (clock.elapsed() < 2000 && answers > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += socket->readAll();
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            answer += socket->readAll();
            break;
        }
        const qsizetype end = answer.indexOf("\r\n\r\n", next);
        if (end < 0)
            continue;
        const QByteArray head = answer.mid(next, end - next).toLower();
        if (head.contains("101 switching protocols")) {
            // The WebSocket is the server's now: it sends the state at once.
            if (answer.size() > end + 4)
                break;
            continue;
        }
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (answer.size() >= end + 4 + length) {
            next = end + 4 + length;
            --answers;
        }
    }
    socket->abort();
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    static const std::shared_ptr<board::CardIndex> index = sampleCards();
    static const board::Snapshot current = [] {
        board::Snapshot s;
        s.state.version = 7;
        s.state.started = true;
        s.state.called = {1, 16, 31, 46, 61};
        s.message = board::stateMessage(s.state);
        return s;
    }();

    QByteArray raw = fuzz::bytes(data, size);
    int control = 0;
    if (!raw.isEmpty() && quint8(raw.at(0)) < 0x09) {
        control = quint8(raw.at(0));
        raw.remove(0, 1);
    }

    // The real server. The headers are ended when the input does not end them, so every input
    // asks for an answer now; one cut short is the idle guard's, bounded by its own timer. Blank
    // lines alone are no request yet (HTTP lets them precede one): the server rightly waits.
    if (!raw.trimmed().isEmpty()) {
        board::Server* s = server(index, current);
        QByteArray sent = raw;
        if (!sent.contains("\r\n\r\n"))
            sent += "\r\n\r\n";
        const int repeats = control & 4 ? 3 : 1;
        const QHostAddress from = nextAddress();
        // Places taken before the request: by its own address, and by others up to the limit.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < (control & 3); ++i)
            held.push_back(connectFrom(s, from));
        if (control & 8)
            while (int(held.size()) < fuzzLimits().maxConnections)
                held.push_back(connectFrom(s, nextAddress()));
        FUZZ_CHECK(waitFor([&] { return s->connections() == int(held.size()); }, 15000));
        const QByteArray answer = exchange(s, from, sent.repeated(repeats), repeats);
        // A request announcing a body waits for it (the idle guard's timer ends that one), so
        // silence is allowed; anything said is an HTTP answer.
        FUZZ_CHECK(answer.isEmpty() || answer.startsWith("HTTP/1.1 "));
        // Past a limit of places the fixed refusal is all there is.
        if ((control & 3) >= fuzzLimits().maxPerAddress || (control & 8))
            FUZZ_CHECK(answer.startsWith("HTTP/1.1 503 "));
        // The connection is let go once the client has gone, and so are those held.
        held.clear();
        FUZZ_CHECK(waitFor([&] { return s->connections() == 0 && s->webSockets() == 0; }, 15000));
    }

    const QByteArray line = raw.left(raw.indexOf('\n') < 0 ? raw.size() : raw.indexOf('\n')).trimmed();
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2)
        return 0;
    const Method method = methodOf(words.at(0));
    const QUrl url = urlOf(words.at(1));
    board::acceptsUpgrade(method, url);
    int lookups = 0;
    const board::Reply reply = board::boardReply(method, url, index.get(), &current, {}, [&] { return ++lookups % 3 != 0; });
    FUZZ_CHECK(!reply.body.isEmpty());
    FUZZ_CHECK(!reply.mime.isEmpty());
    FUZZ_CHECK(lookups <= 1);
    if (reply.mime.startsWith("application/json")) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        FUZZ_CHECK(error.error == QJsonParseError::NoError && doc.isObject());
    }
    return 0;
}
