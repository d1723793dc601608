/*
 * Turns a verification's steps into journal tokens and back, and replays them on a ScoringEngine.
 * It also turns round records into the texts that are shown and stored, and runs the SQL on
 * Conf_Grav and the one-row marker table. Recovery compares the marker's step with the length of
 * the marked round's parsed journal. recoverJournal replays the steps past the marker, then writes
 * the changed cards and the advanced marker in one transaction. recoverJournalWhenRead hands that
 * work to the database as a pending writer for the card table instead of running it at once.
 */
#include "draw/rounds.h"
#include "app/tables.h"
#include "cards/cardmodel.h"
#include "draw/cardstore.h"
#include "platform/storage/database.h"
#include "platform/storage/directstatement.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace orb::platform;

namespace orb::draw {

// ---- journal steps: "+07:10" registers 7, "-07:10" takes it back, "Q:10" resets the quina
// marks; the two digits after the colon are the quina box and the fewest-points setting.

QString JournalStep::token() const
{
    // The two flag digits, for example quina on and fewest points off give ":10".
    const QString flags = QStringLiteral(":%1%2").arg(quina ? 1 : 0).arg(fewestPointsOn ? 1 : 0);
    switch (kind) {
    case Include:
        // The number is padded to two digits, so 7 gives "+07:10".
        return QStringLiteral("+%1").arg(number, 2, 10, QLatin1Char('0')) + flags;
    case TakeBack:
        return QStringLiteral("-%1").arg(number, 2, 10, QLatin1Char('0')) + flags;
    case ResetQuina:
        break;
    }
    // ResetQuina leaves the switch and gets only the letter and the flags, for example "Q:10".
    return QStringLiteral("Q") + flags;
}

std::optional<JournalStep> JournalStep::parse(const QString& token)
{
    // The colon must come after at least one character, and exactly two flag characters must
    // follow it: "+07:10" has the colon at 3 and a size of 6 = 3 + 3. Any flag character other
    // than '1' reads as off.
    const qsizetype colon = token.indexOf(QLatin1Char(':'));
    if (colon < 1 || token.size() != colon + 3)
        return std::nullopt;
    JournalStep s;
    s.quina = token.at(colon + 1) == QLatin1Char('1');
    s.fewestPointsOn = token.at(colon + 2) == QLatin1Char('1');
    const QChar k = token.at(0);
    // "Q" counts only directly before the colon, so "Q7:10" reaches the sign check and is refused.
    if (k == QLatin1Char('Q') && colon == 1) {
        s.kind = ResetQuina;
        return s;
    }
    if (k != QLatin1Char('+') && k != QLatin1Char('-'))
        return std::nullopt;
    bool ok = false;
    // The text between the sign and the colon must be a number from 1 to 75; toInt also takes "7"
    // without the leading zero.
    s.number = token.mid(1, colon - 1).toInt(&ok);
    if (!ok || s.number < 1 || s.number > 75)
        return std::nullopt;
    s.kind = k == QLatin1Char('+') ? Include : TakeBack;
    return s;
}

QList<JournalStep> parseJournal(const QString& text)
{
    QList<JournalStep> steps;
    // Empty parts are skipped, so a doubled space does not end the replay; only a token that fails
    // to parse does.
    for (const QString& t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto s = JournalStep::parse(t);
        if (!s)
            break; // a damaged tail is not replayed
        steps << *s;
    }
    return steps;
}

void applyStep(ScoringEngine& engine, const JournalStep& step)
{
    // The settings are set before the step so that it is scored under the quina box and
    // fewest-points setting it was recorded with.
    engine.setFewestPointsOn(step.fewestPointsOn);
    engine.setQuina(step.quina);
    switch (step.kind) {
    case JournalStep::Include:
        engine.include(step.number);
        break;
    case JournalStep::TakeBack:
        engine.takeBack(step.number);
        break;
    case JournalStep::ResetQuina:
        engine.resetQuina();
        break;
    }
}

std::vector<ScoringEngine::Step> engineSteps(const QList<JournalStep>& steps)
{
    std::vector<ScoringEngine::Step> run;
    run.reserve(size_t(steps.size()));
    for (const JournalStep& s : steps) {
        const auto kind = s.kind == JournalStep::Include    ? ScoringEngine::StepKind::Include
                          : s.kind == JournalStep::TakeBack ? ScoringEngine::StepKind::TakeBack
                                                            : ScoringEngine::StepKind::ResetQuina;
        // A quina reset carries number 0; parse keeps the other numbers within 1..75, so they fit
        // the byte.
        run.push_back({kind, std::uint8_t(s.kind == JournalStep::ResetQuina ? 0 : s.number), s.quina, s.fewestPointsOn});
    }
    return run;
}

void applySteps(ScoringEngine& engine, const QList<JournalStep>& steps)
{
    engine.replay(engineSteps(steps));
}

// ---- texts ----

QStringList RoundRecord::numbers() const
{
    QStringList out;
    // The numbers sit at a stride of three, two characters each: for k = 1, mid(3, 2) gives the
    // second number. Positions past the end give empty strings, which recalledRound drops.
    for (int k = 0; k < calledCount; ++k)
        out << calledBalls.mid(3 * k, 2);
    return out;
}

QString chanceKindText(ChanceType chances)
{
    switch (chances) {
    case ChanceType::Single:
        return QStringLiteral("ÚNICA");
    case ChanceType::Double:
        return QStringLiteral("DUPLA");
    case ChanceType::Triple:
        break;
    }
    // Triple, and any value the switch does not list, gives "TRIPLA".
    return QStringLiteral("TRIPLA");
}

ChanceType chanceTypeOf(const QString& kind)
{
    // chanceTypeOf is the inverse of chanceKindText. Any text other than the first two, including
    // an empty one, is taken as triple.
    if (kind == QStringLiteral("ÚNICA"))
        return ChanceType::Single;
    if (kind == QLatin1String("DUPLA"))
        return ChanceType::Double;
    return ChanceType::Triple;
}

QString winnersText(const QList<int>& cardNumbers)
{
    QString text;
    for (int c : cardNumbers) {
        const QString number = cards::cardBarcode(c);
        // The length after appending counts the "-" only after the first number. The loop stops at
        // the first number that would pass 200 characters, so every later card is left out. With
        // six-character numbers, 28 fit in 195 characters and a 29th would make 202.
        const qsizetype grown = text.size() + (text.isEmpty() ? 0 : 1) + number.size();
        if (grown > 200)
            break;
        if (!text.isEmpty())
            text += QLatin1Char('-');
        text += number;
    }
    return text;
}

RecalledRound recalledRound(const RoundRecord& record)
{
    RecalledRound out;
    out.round = record.round;
    out.data = record.recordedDate;
    out.time = record.startTime;
    out.chanceKind = record.chanceKind;
    // The journal keeps the order of every call and take-back; a round recorded before it
    // existed has only its list.
    const QList<JournalStep> steps = parseJournal(record.steps);
    // An Include of a number already present is ignored. A TakeBack removes the number, so a
    // number called again after a take-back moves to the end of the list.
    if (!steps.isEmpty()) {
        for (const JournalStep& s : steps) {
            if (s.kind == JournalStep::Include && !out.balls.contains(s.number))
                out.balls << s.number;
            else if (s.kind == JournalStep::TakeBack)
                out.balls.removeOne(s.number);
        }
    } else {
        // A round without a journal falls back to the stored list; texts that do not parse to a
        // positive number are skipped.
        for (const QString& n : record.numbers())
            if (const int b = n.toInt(); b > 0)
                out.balls << b;
    }
    for (const QString& w : record.winningCards.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        if (const int c = w.toInt(); c > 0)
            out.winners << c;
    return out;
}

QString recalledRoundsText(const QList<RecalledRound>& rounds)
{
    QStringList blocks;
    for (const RecalledRound& r : rounds) {
        QStringList balls;
        for (int b : r.balls)
            balls << QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
        QStringList winners;
        for (int c : r.winners)
            winners << cards::cardBarcode(c);
        // Each arg fills the lowest placeholders left: the round fills %1, then date, time and
        // chance fill %2 to %4, then the count fills %5, and the balls and winners fill %6 and %7.
        blocks << QStringLiteral("Rodada %1 · %2 %3 · %4\nPedras (%5): %6\nGanhadores: %7")
                      .arg(r.round)
                      .arg(r.data.toString(QStringLiteral("dd/MM/yy")), r.time, r.chanceKind)
                      .arg(r.balls.size())
                      .arg(balls.isEmpty() ? QStringLiteral("nenhuma") : balls.join(QLatin1Char(' ')),
                           winners.isEmpty() ? QStringLiteral("nenhum") : winners.join(QStringLiteral(", ")));
    }
    // Blocks are separated by a blank line, in the order of `rounds`.
    return blocks.join(QStringLiteral("\n\n"));
}

// ---- the table ----

namespace {

QString limited(const QString& text, int width)
{
    // Truncates to the column width. Insert and lookup both truncate the title to 100, so a long
    // title still finds its own rounds.
    return text.left(width);
}

RoundRecord recordOf(const QSqlQuery& q)
{
    RoundRecord r;
    r.roundId = q.value(QStringLiteral("COD_GRAV")).toInt();
    // Only the first ten characters are parsed as an ISO date, so a stored date with a time still
    // gives its day.
    r.recordedDate = QDate::fromString(q.value(QStringLiteral("DATA_GRAV")).toString().left(10), Qt::ISODate);
    r.eventName = q.value(QStringLiteral("NOME_EVENTO")).toString();
    r.calledBalls = q.value(QStringLiteral("PEDRAS_CHAM")).toString();
    r.startTime = q.value(QStringLiteral("HORA_INICIO")).toString();
    r.round = q.value(QStringLiteral("RODADA")).toInt();
    r.calledCount = q.value(QStringLiteral("NUM_PEDRA_CHAM")).toInt();
    r.chanceKind = q.value(QStringLiteral("TIPO_CHANCE")).toString();
    r.condition = q.value(QStringLiteral("COND_CONF")).toString();
    r.winningCards = q.value(QStringLiteral("CART_GANHA")).toString();
    // An event without the PASSOS column yields an empty journal, and recalledRound then uses the
    // number list.
    if (q.record().indexOf(QStringLiteral("PASSOS")) >= 0)
        r.steps = q.value(QStringLiteral("PASSOS")).toString();
    return r;
}

constexpr const char* MarkerTable = "Conf_Passo";

} // namespace

void RoundStore::ensureJournal()
{
    // The column is added only when missing (names compared case-insensitively), and the table
    // uses IF NOT EXISTS, so calling this again changes nothing.
    if (!m_db.fieldNames(app::tables::confGrav()).contains(QStringLiteral("PASSOS"), Qt::CaseInsensitive))
        m_db.exec(QStringLiteral("ALTER TABLE Conf_Grav ADD COLUMN PASSOS TEXT"));
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TABELA TEXT, COD_GRAV INTEGER, PASSO INTEGER)")
                  .arg(QString::fromLatin1(MarkerTable)));
}

int RoundStore::nextRoundNumber(const QDate& day, const QString& title)
{
    // The round number comes from the newest COD_GRAV of that day and title; with no match the
    // scalar is invalid and the first round is 1.
    const QVariant last = m_db.scalar(QStringLiteral("SELECT RODADA FROM Conf_Grav WHERE date(DATA_GRAV)=date(?) "
                                                     "AND NOME_EVENTO=? ORDER BY COD_GRAV DESC LIMIT 1"),
                                      {day.toString(Qt::ISODate), limited(title, 100)});
    return (last.isValid() ? last.toInt() : 0) + 1;
}

int RoundStore::insertRound(const QDate& day, const QString& title, const QString& chanceKind, const QString& condition)
{
    const int round = nextRoundNumber(day, title);
    QSqlQuery q = m_db.exec(QStringLiteral("INSERT INTO Conf_Grav (DATA_GRAV, NOME_EVENTO, RODADA, TIPO_CHANCE, COND_CONF) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {day.toString(Qt::ISODate), limited(title, 100), round, chanceKind, condition});
    // Returns the new row's COD_GRAV, not the round number.
    return q.lastInsertId().toInt();
}

RoundStore::RoundStore(Database& db) : m_db(db) {}

// Disconnects so that the closing handler, which captures this, cannot run after the store is
// gone.
RoundStore::~RoundStore() { QObject::disconnect(m_closing); }

DirectStatement& RoundStore::kept(std::unique_ptr<DirectStatement>& slot, const char* text)
{
    // Each statement is prepared on first use. The closing connection is made only once and drops
    // both kept statements, so the next call prepares them again on the reopened database.
    if (!slot) {
        if (!m_closing)
            m_closing = QObject::connect(&m_db, &Database::closing, [this] {
                m_exists.reset();
                m_rewrite.reset();
            });
        slot = std::make_unique<DirectStatement>(m_db, QString::fromLatin1(text));
    }
    return *slot;
}

bool RoundStore::exists(int roundId)
{
    // Ids of zero or below are answered without a query.
    if (roundId <= 0)
        return false;
    DirectStatement& q = kept(m_exists, "SELECT count(*) FROM Conf_Grav WHERE COD_GRAV=?");
    q.bind(0, roundId);
    const bool found = q.next() && q.integer(0) > 0;
    // Reset so that the kept statement can be bound and run again on the next call.
    q.reset();
    return found;
}

void RoundStore::rewriteRound(int roundId, const QString& balls, int count, const QString& time, const QString& steps,
                              const QString& winningCards)
{
    // HORA_INICIO is replaced only while PEDRAS_CHAM is null or empty, so the first rewrite of a
    // round sets its start time and later ones keep it. The bind indices 0 to 5 follow the
    // placeholders in order.
    DirectStatement& q = kept(m_rewrite, "UPDATE Conf_Grav SET HORA_INICIO=CASE WHEN coalesce(PEDRAS_CHAM,'')='' THEN ? ELSE HORA_INICIO END, "
                                         "PEDRAS_CHAM=?, NUM_PEDRA_CHAM=?, PASSOS=?, CART_GANHA=? WHERE COD_GRAV=?");
    // Time and balls are cut to 10 and 250 characters; the journal and the winners are written
    // whole.
    q.bindText(0, limited(time, 10)).bindText(1, limited(balls, 250)).bind(2, count).bindText(3, steps);
    // No winners is stored as NULL, not as an empty text.
    if (winningCards.isEmpty())
        q.bindNull(4);
    else
        q.bindText(4, winningCards);
    q.bind(5, roundId).run();
}

std::optional<RoundRecord> RoundStore::record(int roundId)
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM Conf_Grav WHERE COD_GRAV=?"), {roundId});
    if (!q.next())
        return std::nullopt;
    return recordOf(q);
}

QList<RoundRecord> RoundStore::all()
{
    QList<RoundRecord> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM Conf_Grav ORDER BY COD_GRAV"));
    while (q.next())
        out << recordOf(q);
    return out;
}

QList<RoundRecord> RoundStore::last(int count)
{
    QList<RoundRecord> out;
    // The count is bound as a parameter, and the newest rows come first.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM Conf_Grav ORDER BY COD_GRAV DESC LIMIT ?"), {count});
    while (q.next())
        out << recordOf(q);
    return out;
}

void RoundStore::remove(int roundId)
{
    m_db.exec(QStringLiteral("DELETE FROM Conf_Grav WHERE COD_GRAV=?"), {roundId});
}

void RoundStore::removeAll()
{
    m_db.exec(QStringLiteral("DELETE FROM Conf_Grav"));
}

std::optional<JournalMarker> RoundStore::marker()
{
    // An event that ensureJournal has not yet touched has no marker table, and so no marker.
    if (!m_db.tableExists(Table(QString::fromLatin1(MarkerTable))))
        return std::nullopt;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT TABELA, COD_GRAV, PASSO FROM %1 LIMIT 1").arg(QString::fromLatin1(MarkerTable)));
    if (!q.next())
        return std::nullopt;
    return JournalMarker{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
}

void RoundStore::setMarker(const QString& tableFile, int roundId, int step)
{
    const QString t = QString::fromLatin1(MarkerTable);
    // Deleting before inserting keeps the table at a single row. The row stores
    // Table(tableFile).name() rather than the argument as given.
    m_db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    m_db.exec(QStringLiteral("INSERT INTO %1 (TABELA, COD_GRAV, PASSO) VALUES (?, ?, ?)").arg(t),
              {Table(tableFile).name(), roundId, step});
}

std::optional<JournalAhead> journalAhead(Database& db)
{
    RoundStore store(db);
    const auto marker = store.marker();
    // No marker, or a marker with no round, means nothing to recover.
    if (!marker || marker->roundId <= 0)
        return std::nullopt;
    const auto round = store.record(marker->roundId);
    if (!round)
        return std::nullopt;
    QList<JournalStep> steps = parseJournal(round->steps);
    // Steps are ahead only when the journal is longer than the marked step. For example, a marker
    // at step 4 with a six-step journal returns steps 4 and 5 through mid(4).
    if (steps.size() <= marker->step)
        return std::nullopt;
    // The card table must have a card model and must exist; otherwise nothing is replayed.
    if (!cards::CardModel::forTable(marker->table) || !db.tableExists(Table(marker->table)))
        return std::nullopt;
    return JournalAhead{marker->table, marker->roundId, marker->step, chanceTypeOf(round->chanceKind),
                        round->condition == QLatin1String("VALIDADAS"), steps.mid(marker->step)};
}

int recoverJournal(Database& db)
{
    const auto ahead = journalAhead(db);
    if (!ahead)
        return 0;
    // journalAhead has already checked that forTable gives a model for this table.
    ScoringEngine engine(cards::CardModel::forTable(ahead->table)->modelNumber);
    loadPreparedCards(db, ahead->table, engine);
    // The options come before the replay because eligibility, and so which chances score, depends
    // on them.
    engine.setOptions(ahead->chances, ahead->validatedOnly);
    applySteps(engine, ahead->steps);
    // The cards and the advanced marker commit together. The marker moves by the steps replayed,
    // so an immediate second call finds nothing ahead and returns 0.
    Transaction tx(db);
    writeChangedCards(db, ahead->table, engine);
    RoundStore(db).setMarker(ahead->table, ahead->roundId, ahead->fromStep + int(ahead->steps.size()));
    tx.commit();
    return int(ahead->steps.size());
}

void recoverJournalWhenRead(Database& db)
{
    const auto ahead = journalAhead(db);
    if (!ahead)
        return;
    // The pending writer is cleared before recoverJournal runs, so the reads recoverJournal makes
    // on the table do not start it a second time.
    db.setPendingWriter(Table(ahead->table), [&db] {
        db.setPendingWriter(Table(), {});
        try {
            recoverJournal(db);
        } catch (const std::exception&) {
            // The journal stays; the verification takes it over when it opens.
        }
    });
}

} // namespace orb::draw
