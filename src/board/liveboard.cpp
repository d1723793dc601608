#include "board/liveboard.h"
#include "app/session.h"
#include "platform/services/openfiles.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "record/ledger.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <QtCore/private/qeventdispatcher_unix_p.h>

using namespace orb::platform;
using namespace orb::draw;

namespace orb::board {

QStringList boardAddresses(quint16 port)
{
    QStringList main, linkLocal;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback())
            continue;
        const QString url = QStringLiteral("http://%1:%2/").arg(a.toString()).arg(port);
        (a.isLinkLocal() ? linkLocal : main) << url;
    }
    return main + linkLocal;
}

quint16 nextFreePort(quint16 from)
{
    for (int p = from; p < int(from) + 100 && p <= 65535; ++p) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, quint16(p)))
            return quint16(p);
    }
    return 0;
}

LiveBoard::LiveBoard(Limits limits, QObject* parent)
    : draw::HallBoard(parent), m_limits(limits),
      // Heard inside the verification's step: the snapshot goes to the server as it is, and the
      // server's thread does the sending.
      m_feed([this](SnapshotPtr s) {
                 if (m_server) {
                     m_server->offer(std::move(s));
                     readRecord();
                 }
             },
             [this](CardIndexPtr c) { toServer([c](Server* server) { server->setCards(c); }); },
             [this] { return versionClock(); })
{
    // A window that draws without the verification (the draw window, the spin) tells nobody:
    // the board looks at the record itself, often enough that a ball shows within a second.
    m_poll = new QTimer(this);
    m_poll->setInterval(400);
    connect(m_poll, &QTimer::timeout, this, [this] { readRecord(); });
}

qint64 LiveBoard::versionClock()
{
    // The date is read once: a reading of it looks up the time zone each time, and a version
    // needs only to start above an earlier run's and then to grow.
    if (!m_since.isValid()) {
        m_clockBase = services().clock->now().toMSecsSinceEpoch();
        m_since.start();
    }
    return m_clockBase + m_since.elapsed();
}

LiveBoard::~LiveBoard()
{
    stop();
}

LiveBoard* LiveBoard::putOn(app::Session& session)
{
    auto* board = new LiveBoard({}, &session);
    // The server's thread must end before the application object goes.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, board, &LiveBoard::stop);
    return board;
}

QString LiveBoard::printedAddress() const
{
    return running() ? mainAddress() : boardAddresses(chosenPort()).value(0);
}

bool LiveBoard::chosen()
{
    return services().settings->value(QString::fromLatin1(BoardChoiceKey), 0).toInt() == 1;
}

quint16 LiveBoard::chosenPort()
{
    const int port = services().settings->value(QString::fromLatin1(BoardPortKey), DefaultBoardPort).toInt();
    return port >= 1 && port <= 65535 ? quint16(port) : DefaultBoardPort;
}

Outcome LiveBoard::turnOn(const Ask& ask)
{
    Outcome out;
    Settings* settings = services().settings;
    if (!settings->contains(QString::fromLatin1(BoardPortKey)))
        settings->setValue(QString::fromLatin1(BoardPortKey), DefaultBoardPort);
    const quint16 port = chosenPort();
    if (running() || start(port)) {
        settings->setValue(QString::fromLatin1(BoardChoiceKey), 1);
        out.done = true;
        return out;
    }
    const quint16 free = nextFreePort(port + 1);
    if (free == 0) {
        out.notices << boxNotice(QStringLiteral("Placar na rede"),
                                 QStringLiteral("A porta %1 já está em uso neste computador e não há outra porta livre perto dela. "
                                                "O placar na rede ficou desligado.")
                                     .arg(port),
                                 MsgIcon::Warning);
        return out;
    }
    const Notice offer = question(QStringLiteral("Placar na rede"),
                                  QStringLiteral("A porta %1 já está em uso neste computador. Deseja usar a porta %2 para o placar "
                                                 "na rede?")
                                      .arg(port)
                                      .arg(free),
                                  MsgIcon::Question, Yes);
    if (!ask || ask(offer) != Yes) {
        out.notices << plainNotice(QStringLiteral("O placar na rede ficou desligado."));
        return out;
    }
    if (!start(free)) {
        out.notices << boxNotice(QStringLiteral("Placar na rede"),
                                 QStringLiteral("A porta %1 também ficou ocupada. O placar na rede ficou desligado.").arg(free),
                                 MsgIcon::Warning);
        return out;
    }
    settings->setValue(QString::fromLatin1(BoardPortKey), free);
    settings->setValue(QString::fromLatin1(BoardChoiceKey), 1);
    out.done = true;
    return out;
}

void LiveBoard::turnOff()
{
    stop();
    services().settings->setValue(QString::fromLatin1(BoardChoiceKey), 0);
}

bool LiveBoard::start(quint16 port)
{
    if (running())
        return port == m_port;
    // Every phone in the hall holds a connection: the default limit of open files is far below.
    raiseOpenFileLimit(m_limits.maxConnections + 1024);
    readCards();
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("placar"));
    // Qt's usual event loop looks through every socket each time one socket's wish to write
    // changes: with a hall's phones connected, one state sent to all of them cost the server a
    // time that grew with the square of their number. This one keeps them by descriptor.
    thread->setEventDispatcher(new QEventDispatcherUNIX);
    // The server is made on its thread: the HTTP server keeps parts that moving would leave behind.
    auto* context = new QObject;
    context->moveToThread(thread);
    thread->start();
    Server* server = nullptr;
    const SnapshotPtr current = m_feed.current();
    const CardIndexPtr cards = m_feed.cards();
    const Limits limits = m_limits;
    m_roundsSent.clear();
    QMetaObject::invokeMethod(
        context,
        [&] {
            server = new Server(limits);
            if (!server->start(port)) {
                delete server;
                server = nullptr;
                return;
            }
            server->setCards(cards);
            server->publish(current);
        },
        Qt::BlockingQueuedConnection);
    if (!server) {
        QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        thread->quit();
        thread->wait();
        delete thread;
        return false;
    }
    m_context = context;
    m_thread = thread;
    m_server = server;
    m_port = server->port();
    readRecord(true);
    m_poll->start();
    emit runningChanged(true);
    return true;
}

void LiveBoard::stop()
{
    if (!m_server)
        return;
    m_poll->stop();
    Server* server = std::exchange(m_server, nullptr);
    QObject* context = std::exchange(m_context, nullptr);
    QMetaObject::invokeMethod(
        context,
        [server, context] {
            delete server;
            delete context;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete std::exchange(m_thread, nullptr);
    m_port = 0;
    emit runningChanged(false);
}

QString LiveBoard::mainAddress() const
{
    const QStringList all = addresses();
    return all.isEmpty() ? QString() : all.first();
}

void LiveBoard::toServer(std::function<void(Server*)> f)
{
    if (Server* server = m_server)
        QMetaObject::invokeMethod(server, [server, f = std::move(f)] { f(server); }, Qt::QueuedConnection);
}

void LiveBoard::attach(Verification* verification)
{
    if (!verification)
        return;
    m_cardsRead = false;
    m_db = &verification->database();
    const QString key = eventKey(verification->database(), verification->tableFile());
    CardIndexPtr cards;
    if (running()) {
        cards = readCardIndex(verification->database(), verification->tableFile(), verification->engine().model());
        m_cardsRead = true;
    }
    m_feed.attach(verification, cards, key);
    readRecord(true);
}

void LiveBoard::detach(Verification* verification)
{
    m_feed.detach(verification);
}

void LiveBoard::resumeAfterStart(Database& db)
{
    m_db = &db;
    if (!chosen() || running() || m_feed.attached())
        return;
    try {
        const RecordBoard record = readRecordBoard(db);
        std::optional<JournalBoard> round = journalBoard(db);
        // The journal keeps the verification's last round, also one of an earlier night or one
        // the draw window has since gone past: the record says which round is the newest.
        const bool journalIsNewest = round && (!record.any || (round->state.called == record.called && round->state.started == record.roundOpen));
        if (!journalIsNewest && record.any) {
            const int model = round ? round->state.model : record::Ledger(db).night().value_or(record::NightInfo{}).model;
            State state = stateFromRecord(record, model > 0 ? model : 20, record.roundOpen);
            const QString table = round ? round->table : QString();
            round = JournalBoard{state, table};
        }
        // Without a verification ever opened there is no card table known here: the cards come
        // when the verification opens.
        if (round)
            m_feed.restore(round->state,
                           round->table.isEmpty() ? std::make_shared<const CardIndex>() : readCardIndex(db, round->table, round->state.model),
                           eventKey(db, round->table));
    } catch (const DbError&) {
        // Without the journal the board starts as the verification will show it.
    }
    start(chosenPort());
}

void LiveBoard::readCards()
{
    Verification* verification = m_feed.attached();
    if (!verification || m_cardsRead)
        return;
    try {
        m_feed.attach(verification, readCardIndex(verification->database(), verification->tableFile(), verification->engine().model()),
                      eventKey(verification->database(), verification->tableFile()));
        m_cardsRead = true;
    } catch (const DbError&) {
        // Without the cards the board still shows the numbers; a lookup then finds no card.
    }
}

void LiveBoard::readRecord(bool always)
{
    if (!m_db || !m_db->isOpen() || !m_server || m_reading)
        return;
    QString hash;
    try {
        hash = QString::fromLatin1(record::Ledger(*m_db).newestHash());
    } catch (const std::exception&) {
        return;   // the board keeps what it showed
    }
    if (!always && hash == m_hashRead)
        return;
    m_hashRead = hash;
    m_reading = true;
    const RecordBoard record = readRecordBoard(*m_db, &m_lastRead);
    m_lastRead = record;
    m_feed.recordRead(record);
    m_reading = false;
    QByteArray message = roundsMessage(record.rounds);
    if (message == m_roundsSent)
        return;
    m_roundsSent = message;
    toServer([message](Server* server) { server->setRounds(message); });
}

} // namespace orb::board
