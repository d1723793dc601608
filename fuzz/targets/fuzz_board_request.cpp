// A request to the live board, as any phone on the hall's network may send it: the request
// line's method and target (the HTTP library parses the line and hands them over as a method
// and a URL), the path's route, and the card lookup's query ("/cartela?n=", "/api/cartela?n=").
// Every request gets a complete answer: a page, a JSON answer that parses, or a refusal.
//
// Input: a request line, "METHOD TARGET HTTP/1.1", optionally followed by headers.

#include "board/server.h"
#include "fuzzsupport.h"

#include <QJsonDocument>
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

    const QByteArray raw = fuzz::bytes(data, size);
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
