#pragma once
// The live board's switch: the operator's choice and port in the settings, the server on its
// own thread, the addresses to open and the feed from the verification. One per program;
// the verification window attaches its verification, the public display shows the address.

#include "draw/boardserver.h"
#include "draw/boardstate.h"
#include "draw/verification.h"
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>

class QThread;

namespace orb::draw {

// Settings: the choice "Placar na rede" and its port.
inline const char* const BoardChoiceKey = "PLACAR_REDE";
inline const char* const BoardPortKey = "PLACAR_PORTA";
constexpr quint16 DefaultBoardPort = 8080;

// Every IPv4 address of the machine that is not loopback, as "http://a.b.c.d:port/"; the
// main one (not link-local) first.
QStringList boardAddresses(quint16 port);
// The first port from `from` on that nothing listens on; 0 when none is free nearby.
quint16 nextFreePort(quint16 from);
// A QR code of `text`, one pixel a module with a quiet zone of four; null when it cannot be made.
QImage qrCode(const QString& text);

class LiveBoard : public QObject {
    Q_OBJECT
public:
    explicit LiveBoard(BoardLimits limits = {}, QObject* parent = nullptr);
    ~LiveBoard() override;

    // The operator's choice and port as the settings remember them.
    static bool chosen();
    static quint16 chosenPort();

    // The choice is ticked: starts on the remembered port; when it is taken, asks whether to
    // use the next free one. The choice is remembered only when the board runs.
    Outcome turnOn(const platform::Ask& ask);
    // The choice is unticked: stops and remembers it.
    void turnOff();

    // The event's database opens at start-up with the board remembered on: the board is on at
    // once, on the remembered port, with the round the journal holds, paused until the operator
    // goes on in the verification. A port taken now is left to the verification window.
    void resumeAfterStart(platform::Database& db);

    // Without the settings.
    bool start(quint16 port);
    void stop();
    bool running() const { return m_server != nullptr; }
    quint16 port() const { return m_port; }
    QStringList addresses() const { return running() ? boardAddresses(m_port) : QStringList(); }
    QString mainAddress() const;

    // The verification of the open event; its prepared cards are read while the board runs.
    void attach(Verification* verification);
    void detach(Verification* verification);
    BoardFeed& feed() { return m_feed; }
    SnapshotPtr current() const { return m_feed.current(); }

    // The server, on its own thread: only its atomic counters may be read from here.
    const BoardServer* server() const { return m_server; }

signals:
    void runningChanged(bool running);

private:
    void toServer(std::function<void(BoardServer*)> f);
    void readCards();
    void readRounds();
    qint64 versionClock();

    BoardLimits m_limits;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;   // lives on the server's thread
    BoardServer* m_server = nullptr;
    quint16 m_port = 0;
    qint64 m_clockBase = 0;
    QElapsedTimer m_since;
    BoardFeed m_feed;   // after the server's pointer and the clock: it publishes while it is made
    bool m_cardsRead = false;
    QByteArray m_roundsSent;
};

// The program's live board.
LiveBoard& liveBoard();

} // namespace orb::draw
