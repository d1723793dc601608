// What a board client sends over its WebSocket, frame by frame and byte by byte, to the real
// board server on this machine's loopback: text, binary, control frames, fragments, oversized
// and malformed frames. Whatever arrives, the server either goes on answering that client or
// closes it, and a new client is always served the state.
//
// Input: the raw bytes a client writes after its handshake.

#include "board/server.h"
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>

using namespace orb;

namespace {

board::Server* server()
{
    static board::Server* s = [] {
        auto* board = new board::Server;
        FUZZ_CHECK(board->start(0));
        board::State state;
        state.version = 1;
        state.started = true;
        state.called = {7, 22};
        board->publish(std::make_shared<board::Snapshot>(board::Snapshot{state, board::stateMessage(state)}));
        return board;
    }();
    return s;
}

template<typename Done>
bool waitFor(Done done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A masked frame from the client, as browsers send them.
QByteArray clientFrame(quint8 opcode, const QByteArray& payload)
{
    QByteArray f;
    f.append(char(0x80 | opcode));
    f.append(char(0x80 | payload.size()));   // control payloads stay under 126 bytes
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        f.append(char(payload.at(i) ^ mask[i % 4]));
    return f;
}

struct Client {
    QTcpSocket socket;
    QByteArray received;

    bool connectAndUpgrade()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, server()->port());
        // The bounds only stop a wait that no event will end; on a loaded machine a niced run
        // can take seconds to be scheduled, and that is no fault of the server's.
        if (!waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 15000))
            return false;
        socket.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        // The handshake's answer, then the state as its first message.
        return waitFor([this] { return received.contains("\r\n\r\n") && received.contains("\"versao\""); }, 15000)
            && received.startsWith("HTTP/1.1 101");
    }
};

Client* client = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    server();
    static quint32 serial = 0;
    if (!client) {
        client = new Client;
        // Being served a new connection is the promise: the server never stops taking clients.
        FUZZ_CHECK(client->connectAndUpgrade());
    }
    client->received.clear();
    client->socket.write(fuzz::bytes(data, size));
    // A ping of our own behind the input: its pong shows the server read past everything the
    // input held. A frame the input left open swallows it; the client is then dropped below.
    QByteArray token(4, '\0');
    qToBigEndian(++serial, token.data());
    client->socket.write(clientFrame(0x9, token));
    const QByteArray pong = QByteArray("\x8a\x04", 2) + token;
    const bool answered = waitFor([&pong] { return client->received.contains(pong) || client->socket.state() != QAbstractSocket::ConnectedState; }, 100);
    if (!answered || client->socket.state() != QAbstractSocket::ConnectedState) {
        client->socket.abort();
        delete client;
        client = nullptr;
        // Let the server see the close before the next client comes: clients it has not yet
        // let go count against the per-address limit.
        waitFor([] { return server()->webSockets() == 0; }, 15000);
    }
    return 0;
}
