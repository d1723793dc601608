// A request to the live board, as any phone on the hall's network may send it: the request
// line's method and target (the HTTP library parses the line and hands them over as a method
// and a URL), the path's route, and the card lookup's query ("/cartela?n=", "/api/cartela?n=").
// Every request gets a complete answer: a page, a JSON answer that parses, or a refusal.
//
// The same bytes then go, as they are, to a real board::Server over a loopback socket: the HTTP
// parsing, the size bound, the Host and Origin refusals and the connection guards. Whatever
// arrives, the server answers with an HTTP status line or closes the connection, never hangs
// on a request whose headers ended, and lets go of the connection when the client does.
//
// Input: a request line, "METHOD TARGET HTTP/1.1", optionally followed by headers (and, for the
// server, anything else: a second request, a body).

#include "board/server.h"
#include "fuzzsupport.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>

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

board::Server* server(const std::shared_ptr<board::CardIndex>& cards, const board::Snapshot& current)
{
    static board::Server* s = [&] {
        auto* created = new board::Server;
        FUZZ_CHECK(created->start(0));
        created->setCards(cards);
        created->publish(std::make_shared<const board::Snapshot>(current));
        return created;
    }();
    return s;
}

// Sends `raw` to the server and reads what comes back until the server closes or the first
// answer is whole. Returns the bytes read; `closed` tells whether the server closed.
QByteArray exchange(board::Server* s, const QByteArray& raw, bool& closed)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, s->port());
    QElapsedTimer clock;
    clock.start();
    while (socket.state() != QAbstractSocket::ConnectedState && clock.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    FUZZ_CHECK(socket.state() == QAbstractSocket::ConnectedState);
    clock.restart();
    socket.write(raw);
    QByteArray answer;
    closed = false;
    // A request whose headers ended is answered at once; the bound only ends the wait for one
    // that announced a body.
    while (clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            closed = true;
            answer += socket.readAll();
            break;
        }
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray head = answer.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (answer.size() >= end + 4 + length || head.contains("101 switching protocols"))
                break;
        }
    }
    socket.abort();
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

    // The real server. The headers are ended when the input does not end them, so every input
    // asks for an answer now; one cut short is the idle guard's, bounded by its own timer. Blank
    // lines alone are no request yet (HTTP lets them precede one): the server rightly waits.
    if (!raw.trimmed().isEmpty()) {
        board::Server* s = server(index, current);
        QByteArray sent = raw;
        if (!sent.contains("\r\n\r\n"))
            sent += "\r\n\r\n";
        bool closed = false;
        const QByteArray answer = exchange(s, sent, closed);
        // A request announcing a body waits for it (the idle guard's timer ends that one), so
        // silence is allowed; anything said is an HTTP answer.
        FUZZ_CHECK(answer.isEmpty() || answer.startsWith("HTTP/1.1 "));
        Q_UNUSED(closed);
        // The connection is let go once the client has gone.
        QElapsedTimer clock;
        clock.start();
        while (s->connections() > 0 && clock.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        FUZZ_CHECK(s->connections() == 0);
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
