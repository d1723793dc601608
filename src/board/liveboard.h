#pragma once
// The live board's switch: the operator's choice and port in the settings, the server on its
// own thread, the addresses to open and the feed from the verification. One per session, put
// there by the manager; the verification window attaches its verification, the public display
// shows the address, both through the draw's HallBoard.

#include "board/server.h"
#include "board/state.h"
#include "draw/hallboard.h"
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>

class QThread;
class QTimer;

namespace orb::board {

// Settings: the choice "Placar na rede" and its port.
inline const char* const BoardChoiceKey = "PLACAR_REDE";
inline const char* const BoardPortKey = "PLACAR_PORTA";
constexpr quint16 DefaultBoardPort = 8080;

// Every IPv4 address of the machine that is not loopback, as "http://a.b.c.d:port/"; the
// main one (not link-local) first.
QStringList boardAddresses(quint16 port);
// The first port from `from` on that nothing listens on; 0 when none is free nearby.
quint16 nextFreePort(quint16 from);
class LiveBoard : public draw::HallBoard {
    Q_OBJECT
public:
    explicit LiveBoard(Limits limits = {}, QObject* parent = nullptr);
    ~LiveBoard() override;

    // The manager's board, carried by its session and stopped before the application goes.
    static LiveBoard* putOn(app::Session& session);

    // The operator's choice and port as the settings remember them.
    static bool chosen();
    static quint16 chosenPort();

    // The choice is ticked: starts on the remembered port; when it is taken, asks whether to
    // use the next free one. The choice is remembered only when the board runs.
    draw::Outcome turnOn(const platform::Ask& ask) override;
    // The choice is unticked: stops and remembers it.
    void turnOff() override;

    // The event's database opens at start-up with the board remembered on: the board is on at
    // once, on the remembered port, with the round the journal holds, paused until the operator
    // goes on in the verification. A port taken now is left to the verification window.
    void resumeAfterStart(platform::Database& db) override;

    // Without the settings.
    bool start(quint16 port);
    void stop();
    bool remembered() const override { return chosen(); }
    bool running() const override { return m_server != nullptr; }
    quint16 port() const override { return m_port; }
    QStringList addresses() const override { return running() ? boardAddresses(m_port) : QStringList(); }
    QString mainAddress() const override;
    QString printedAddress() const override;

    // The verification of the open event; its prepared cards are read while the board runs.
    void attach(draw::Verification* verification) override;
    void detach(draw::Verification* verification) override;
    Feed& feed() { return m_feed; }
    SnapshotPtr current() const { return m_feed.current(); }

    // The server, on its own thread: only its atomic counters may be read from here.
    const Server* server() const { return m_server; }

private:
    void toServer(std::function<void(Server*)> f);
    void readCards();
    // Looks at the event's record (cheaply: its newest hash) and, when it moved, reads it again
    // for the board's state, its rounds and /registro.
    void readRecord(bool always = false);
    qint64 versionClock();

    Limits m_limits;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;   // lives on the server's thread
    Server* m_server = nullptr;
    quint16 m_port = 0;
    qint64 m_clockBase = 0;
    QElapsedTimer m_since;
    Feed m_feed;   // after the server's pointer and the clock: it publishes while it is made
    bool m_cardsRead = false;
    QByteArray m_roundsSent;
    // The event's database: the record is read from it whatever window writes it. The
    // session's, which outlives the board; closed between events.
    platform::Database* m_db = nullptr;
    QString m_hashRead;        // the record's newest hash when last read
    RecordBoard m_lastRead;    // what it gave, whose served record is kept until a round finishes
    bool m_reading = false;    // a read is under way: the state it publishes does not start another
    QTimer* m_poll = nullptr;
};

} // namespace orb::board
