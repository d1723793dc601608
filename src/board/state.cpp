#include "board/state.h"
#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/rounds.h"
#include "platform/storage/database.h"
#include "record/ledger.h"
#include "record/record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>

using namespace orb::platform;
using namespace orb::draw;

namespace orb::board {

namespace {

constexpr int MaxWinnersShown = 6;

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void appendJsonString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char ch : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += '"';
}

void appendNumber(QByteArray& out, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

// A JSON list of numbers, brackets included.
void appendNumberList(QByteArray& out, const QList<int>& list)
{
    out += '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        appendNumber(out, list[i]);
    }
    out += ']';
}

} // namespace

// Written by hand rather than through a JSON document: it is made inside the verification's
// step for every number called, and this is a few hundred bytes appended to one buffer.
QByteArray stateMessage(const State& s)
{
    QByteArray out;
    out.reserve(190 + 3 * int(s.called.size()) + 4 * int(s.winnerText.size()) + 7 * int(s.winners.size()));
    out += "{\"tipo\":\"estado\",\"versao\":";
    appendNumber(out, s.version);
    out += ",\"evento\":";
    appendNumber(out, s.event);
    out += ",\"iniciado\":";
    out += s.started ? "true" : "false";
    out += ",\"pausa\":";
    out += s.paused ? "true" : "false";
    out += ",\"pedras\":";
    appendNumberList(out, s.called);
    out += ",\"chances\":";
    appendNumber(out, s.chances);
    out += ",\"modelo\":";
    appendNumber(out, s.model);
    out += ",\"ganhador\":";
    appendJsonString(out, s.winnerText);
    out += ",\"noite\":";
    appendNumber(out, s.night);
    out += ",\"compromisso\":";
    appendJsonString(out, s.commitment);
    out += ",\"ultimoHash\":";
    appendJsonString(out, s.newestHash);
    out += ",\"noiteEncerrada\":";
    out += s.nightClosed ? "true" : "false";
    out += ",\"cartelas\":";
    appendNumberList(out, s.winners);
    out += '}';
    return out;
}

qint64 eventIdentity(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    qint64 id = 0;
    for (int i = 0; i < 6; ++i)
        id = (id << 8) | quint8(digest[i]);
    return id == 0 ? 1 : id;   // 48 bits: exact in a browser; 0 is "no event yet"
}

QString eventKey(Database& db, const QString& tableFile)
{
    const QString file = db.sql().databaseName();
    const QFileInfo info(file);
    // The time the database was made tells a new event in a folder used before from the old one.
    const QDateTime made = info.birthTime().isValid() ? info.birthTime() : QDateTime();
    return QDir::cleanPath(info.absoluteFilePath()) + QLatin1Char('|') + Table(tableFile).name() + QLatin1Char('|')
        + QString::number(made.isValid() ? made.toMSecsSinceEpoch() : 0);
}

// The night's commitment and newest hash, so a photo of any screen stays a checkpoint.
static void recordFigures(const record::Ledger& ledger, State& s)
{
    try {
        if (const auto night = ledger.night()) {
            s.night = night->night;
            s.commitment = QString::fromLatin1(night->commitment);
            s.nightClosed = night->closed;
            s.newestHash = QString::fromLatin1(ledger.newestHash());
        }
    } catch (const DbError&) {
        // The board goes on without the record's figures.
    }
}

static void recordFigures(Database& db, State& s)
{
    try {
        recordFigures(record::Ledger(db), s);
    } catch (const DbError&) {
    }
}

std::optional<JournalBoard> journalBoard(Database& db)
{
    RoundStore rounds(db);
    const std::optional<JournalMarker> marker = rounds.marker();
    if (!marker)
        return std::nullopt;
    JournalBoard out;
    out.table = marker->table;
    State& s = out.state;
    QSqlQuery q(db.sql());
    if (q.exec(QStringLiteral("SELECT ModeloB FROM identifica")) && q.next())
        if (const auto model = app::modelFromText(q.value(0).toString()))
            s.model = model->model;
    recordFigures(db, s);
    const std::optional<RoundRecord> round = marker->roundId == 0 ? std::nullopt : rounds.record(marker->roundId);
    if (!round)
        return out;   // no round under way: the event's empty board
    s.started = true;
    s.paused = true;
    for (const QString& n : round->numbers())
        if (const int v = n.toInt(); v >= 1 && v <= 75)
            s.called << v;
    s.chances = int(chanceTypeOf(round->chanceKind));
    for (const QString& card : round->winningCards.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        if (s.winners.size() >= MaxWinnersShown)
            break;
        s.winners << card.trimmed().toInt();
    }
    if (!s.winners.isEmpty())
        s.winnerText = QStringLiteral("JÁ EXISTE GANHADOR...");
    return out;
}

namespace {

// A record entry's data as key -> value.
QHash<QByteArray, QByteArray> entryData(const QByteArray& data)
{
    QHash<QByteArray, QByteArray> out;
    for (const QByteArray& pair : data.split(' ')) {
        const int eq = pair.indexOf('=');
        if (eq > 0)
            out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

struct RecordRound {
    int night = 0;
    int round = 0;
    int chances = 1;
    QDateTime started;
    QList<int> balls;
    QList<int> winners;
    bool zeroed = false;
};

} // namespace

RecordBoard recordBoardFrom(const QByteArray& recordText)
{
    RecordBoard out;
    const record::ParseResult parsed = record::parseRecord(recordText);
    if (!parsed.record)
        return out;
    QList<RecordRound> rounds;
    QByteArray newest;
    for (const record::Entry& e : parsed.record->entries) {
        if (e.fields.size() != 5)
            continue;
        newest = e.text;
        const QByteArray& kind = e.fields[2];
        const QHash<QByteArray, QByteArray> d = entryData(e.fields[3]);
        if (kind == "compromisso") {
            out.any = true;
            out.nightBegins = e.fields[0].toInt();
            out.night = d.value("noite").toInt();
            out.commitment = QString::fromLatin1(d.value("C"));
            out.closed = false;
        } else if (kind == "encerramento") {
            out.closed = true;
        } else if (kind == "rodada") {
            RecordRound r;
            r.night = out.night;
            r.round = d.value("r").toInt();
            r.chances = std::clamp(d.value("chances").toInt(), 1, 3);
            // Version 2 commits round by round: the newest round's C_r is the one to photograph.
            if (d.contains("C"))
                out.commitment = QString::fromLatin1(d.value("C"));
            r.started = QDateTime::fromString(QString::fromLatin1(e.fields[1]), Qt::ISODate);
            rounds << r;
        } else if (rounds.isEmpty() || rounds.last().night != out.night || d.value("r").toInt() != rounds.last().round) {
            continue;   // an entry of no round of this night (a validation, a spin before any ball)
        } else if (kind == "pedra") {
            rounds.last().balls << d.value("pedra").toInt();
        } else if (kind == "retirada") {
            rounds.last().balls.removeOne(d.value("pedra").toInt());
        } else if (kind == "ganhador") {
            if (const int card = d.value("cartela").toInt(); !rounds.last().winners.contains(card))
                rounds.last().winners << card;
        } else if (kind == "zerada") {
            rounds.last().zeroed = true;
        }
    }
    if (!out.any)
        return out;
    out.newestHash = QString::fromLatin1(record::hex(record::sha256(newest)));
    if (!rounds.isEmpty() && rounds.last().night == out.night && !rounds.last().zeroed) {
        const RecordRound& r = rounds.last();
        out.roundOpen = true;
        out.round = r.round;
        out.chances = r.chances;
        out.called = r.balls;
        out.winners = r.winners;
    }
    for (qsizetype i = rounds.size() - 1; i >= 0 && out.rounds.size() < RecalledRoundsCount; --i) {
        const RecordRound& r = rounds[i];
        if (r.balls.isEmpty())
            continue;
        RecalledRound recalled;
        recalled.round = r.round;
        recalled.data = r.started.date();
        recalled.time = r.started.time().toString(QStringLiteral("HH:mm"));
        recalled.chanceKind = chanceKindText(ChanceType(r.chances));
        recalled.balls = r.balls;
        recalled.winners = r.winners;
        out.rounds << recalled;
    }
    if (out.closed)
        out.record = std::make_shared<const QByteArray>(recordText);
    return out;
}

RecordBoard readRecordBoard(Database& db, const RecordBoard* previous)
{
    try {
        const record::Ledger ledger(db);
        if (ledger.night()) {
            // The record may be shown up to its newest finished round (a night of version 1:
            // once closed); what the page shows live comes from every entry.
            // Without the cards: read at every ball, and a bank of 100,000 cards would make each slow.
            RecordBoard out = recordBoardFrom(ledger.exportText(0, false));
            // The winners the verification shows now: a card taken back out of winning stays
            // among the record's `ganhador` entries.
            if (out.roundOpen && !out.closed)
                out.winners = ledger.shownWinners();
            out.recordThrough = ledger.finishedThrough();
            // Nothing of the newest night can be judged yet (a sale opened it, or its first round
            // is under way): the nights before it are closed and are served whole, so the hall
            // can still check the night just closed.
            if (out.recordThrough == 0 && out.nightBegins > 1)
                out.recordThrough = out.nightBegins - 1;
            if (out.recordThrough == 0)
                out.record.reset();
            else if (previous && previous->record && previous->recordThrough == out.recordThrough)
                out.record = previous->record;
            else
                out.record = std::make_shared<const QByteArray>(ledger.exportText(out.recordThrough));
            return out;
        }
        // An event whose night never opened: the verification's rounds are all there is.
        RecordBoard out;
        for (const RoundRecord& r : RoundStore(db).last(RecalledRoundsCount))
            out.rounds << recalledRound(r);
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

State stateFromRecord(const RecordBoard& record, int model, bool paused)
{
    State s;
    s.model = model;
    s.night = record.night;
    s.commitment = record.commitment;
    s.newestHash = record.newestHash;
    s.nightClosed = record.closed;
    if (record.roundOpen) {
        s.started = true;
        s.paused = paused;
        s.called = record.called;
        s.chances = record.chances;
        s.winners = record.winners.mid(0, MaxWinnersShown);
        if (!s.winners.isEmpty())
            s.winnerText = QStringLiteral("JÁ EXISTE GANHADOR...");
    }
    return s;
}

QByteArray roundsMessage(const QList<RecalledRound>& rounds)
{
    QJsonArray list;
    for (const RecalledRound& r : rounds) {
        QJsonArray balls, winners;
        for (int b : r.balls)
            balls.append(b);
        for (int c : r.winners)
            winners.append(c);
        list.append(QJsonObject{{QStringLiteral("rodada"), r.round},
                                {QStringLiteral("data"), r.data.toString(Qt::ISODate)},
                                {QStringLiteral("hora"), r.time},
                                {QStringLiteral("chance"), r.chanceKind},
                                {QStringLiteral("pedras"), balls},
                                {QStringLiteral("ganhadores"), winners}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("tipo"), QStringLiteral("rodadas")}, {QStringLiteral("rodadas"), list}})
        .toJson(QJsonDocument::Compact);
}

CardIndexPtr readCardIndex(Database& db, const QString& tableFile, int model)
{
    auto index = std::make_shared<CardIndex>();
    const cards::CardModel* m = cards::CardModel::forModel(model);
    if (!m)
        m = cards::CardModel::forModel(20);
    index->model = m->modelNumber;
    index->perGrid = m->n;
    index->perColumn = m->perColumn;
    if (!db.tableExists(Table(tableFile)))
        return index;
    QStringList fields{QStringLiteral("Cartela")};
    for (int c = 1; c <= 3; ++c)
        fields << cards::numberFields(m->n, c);
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo_cab=1").arg(fields.join(QLatin1Char(',')), Table(tableFile).quoted())))
        throw DbError(q.lastError().text());
    while (q.next()) {
        CardIndex::Card card;
        for (int c = 0; c < 3; ++c)
            for (int s = 0; s < m->n; ++s)
                card.numbers[size_t(c)][size_t(s)] = std::uint8_t(std::clamp(q.value(1 + c * m->n + s).toInt(), 0, 75));
        index->cards.insert(q.value(0).toInt(), card);
    }
    return index;
}

QString missingText(int missing)
{
    if (missing <= 0)
        return QStringLiteral("Cartela Ganhadora");
    if (missing == 1)
        return QStringLiteral("Falta 1");
    return QStringLiteral("Faltam %1").arg(missing);
}

CardAnswer answerCard(const CardIndex* cards, const State& state, const QString& typed)
{
    CardAnswer a;
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        a.message = QString::fromUtf8(texts::EmptyInput);
        return a;
    }
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly) {
        a.message = QString::fromUtf8(texts::NotDigits);
        return a;
    }
    if (text.size() > 6) {
        a.message = QString::fromUtf8(texts::TooLong);
        return a;
    }
    a.card = text.toInt();
    const auto it = cards ? cards->cards.constFind(a.card) : QHash<int, CardIndex::Card>::const_iterator();
    if (!cards || it == cards->cards.constEnd()) {
        a.message = QString::fromUtf8(texts::NotFound);
        return a;
    }
    std::array<bool, 76> called{};
    for (int n : state.called)
        if (n >= 1 && n <= 75)
            called[size_t(n)] = true;
    for (int c = 1; c <= std::clamp(state.chances, 1, 3); ++c) {
        const auto& numbers = it->numbers[size_t(c - 1)];
        if (std::all_of(numbers.begin(), numbers.begin() + cards->perGrid, [](std::uint8_t v) { return v == 0; }))
            continue;   // the card was not sold with this chance
        CardAnswer::Grid g;
        g.chance = c;
        for (int s = 0; s < cards->perGrid; ++s) {
            const int v = numbers[size_t(s)];
            const bool marked = v >= 1 && called[size_t(v)];
            g.numbers << v;
            g.marked << marked;
            if (!marked)
                ++g.missing;
        }
        g.missingText = missingText(g.missing);
        a.grids << g;
    }
    a.ok = true;
    return a;
}

QByteArray cardMessage(const CardAnswer& a)
{
    QJsonObject o{{QStringLiteral("tipo"), QStringLiteral("cartela")}, {QStringLiteral("ok"), a.ok}};
    if (!a.ok) {
        o.insert(QStringLiteral("mensagem"), a.message);
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    o.insert(QStringLiteral("cartela"), cards::cardBarcode(a.card));
    QJsonArray grids;
    for (const CardAnswer::Grid& g : a.grids) {
        QJsonArray numbers;
        for (int v : g.numbers)
            numbers.append(v);
        grids.append(QJsonObject{{QStringLiteral("chance"), g.chance}, {QStringLiteral("numeros"), numbers}});
    }
    o.insert(QStringLiteral("grades"), grids);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// ---- the feed ----

Feed::Feed(Publish publish, Cards cards, std::function<qint64()> now)
    : m_publish(std::move(publish)), m_cardsOut(std::move(cards)), m_now(std::move(now))
{
    this->publish(State{});
}

Feed::~Feed()
{
    if (m_verification)
        m_verification->removeListener(this);
}

void Feed::attach(Verification* verification, CardIndexPtr cards, const QString& eventKey)
{
    if (m_verification && m_verification != verification)
        m_verification->removeListener(this);
    m_verification = verification;
    m_cards = std::move(cards);
    if (m_cardsOut)
        m_cardsOut(m_cards);
    if (eventKey != m_eventKey) {
        m_eventKey = eventKey;
        m_event = eventIdentity(eventKey);
        m_paused = false;
    }
    if (m_verification)
        m_verification->addListener(this);
    fromVerification();
}

void Feed::restore(State state, CardIndexPtr cards, const QString& eventKey)
{
    if (m_verification)
        return;   // a verification already shows the live round
    m_cards = std::move(cards);
    if (m_cardsOut)
        m_cardsOut(m_cards);
    m_eventKey = eventKey;
    m_event = eventIdentity(eventKey);
    state.event = m_event;
    // Only a round under way waits for the operator; the last round of a closed night waits for
    // nothing, and the page says the night is closed. Either stays on the board until the
    // operator starts a round or resumes this one.
    m_paused = state.started;
    state.paused = state.started && !state.nightClosed;
    publish(std::move(state));
}

void Feed::fromVerification()
{
    State next = fromView();
    if (m_paused) {
        // The verification opens with an empty round: the journal's round stays on the board
        // until the operator starts one or resumes it.
        if (!next.started && next.called.isEmpty())
            return;
        m_paused = false;
    }
    publish(std::move(next));
}

void Feed::detach(Verification* verification)
{
    if (!verification || verification != m_verification)
        return;
    m_verification->removeListener(this);
    m_verification = nullptr;
}

void Feed::verificationChanged()
{
    if (m_verification)
        fromVerification();
}

State Feed::fromView() const
{
    State s;
    s.event = m_event;
    if (!m_verification)
        return s;
    const VerificationView& v = m_verification->view();
    s.started = v.phase == RoundPhase::Running;
    for (const QString& n : v.calledNumbers)
        s.called << n.toInt();
    s.chances = v.chance >= 1 && v.chance <= 3 ? v.chance : 1;
    s.model = m_verification->engine().model();
    if (v.bannerBlinking) {
        s.winnerText = v.scoreHeading;
        const ScoringEngine& engine = m_verification->engine();
        if (engine.hasWinner())
            for (int i : engine.leaders()) {
                if (s.winners.size() >= MaxWinnersShown)
                    break;
                s.winners << engine.card(i);
            }
    }
    recordFigures(m_verification->ledger(), s);
    return s;
}

void Feed::recordRead(const RecordBoard& record)
{
    m_read = record;
    if (!record.any) {
        publish(m_current ? m_current->state : State{}, true);
        return;
    }
    State next = m_current ? m_current->state : State{};
    if (m_verification && !m_paused) {
        next = fromView();
    } else if (!m_verification && (next.called != record.called || next.started != record.roundOpen || next.night != record.night)) {
        // Another window drew, took back or zeroed, or another night opened: the board is the
        // record's, never the previous round under the new figures.
        next = stateFromRecord(record, next.model, false);
        m_paused = false;
    }
    next.event = m_event;
    next.night = record.night;
    next.commitment = record.commitment;
    next.newestHash = record.newestHash;
    next.nightClosed = record.closed;
    publish(std::move(next), true);
}

void Feed::publish(State next, bool recordMayDiffer)
{
    const auto recordFor = [this](const State& s) {
        // Only what is revealed is ever read into `record` (a night of version 1: once closed;
        // version 2: up to its newest finished round), and it is served only while it was read at
        // the state's newest hash.
        return m_read.record && m_read.newestHash == s.newestHash ? m_read.record : std::shared_ptr<const QByteArray>();
    };
    auto record = recordFor(next);
    if (m_current && m_current->state.sameAs(next) && (!recordMayDiffer || m_current->record == record))
        return;
    const qint64 previous = m_current ? m_current->state.version : 0;
    next.version = std::max(previous + 1, m_now ? m_now() : previous + 1);
    auto snap = std::make_shared<Snapshot>();
    snap->record = std::move(record);
    snap->state = std::move(next);
    snap->message = stateMessage(snap->state);
    m_current = snap;
    if (m_publish)
        m_publish(m_current);
}

} // namespace orb::board
