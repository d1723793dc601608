/*
 * Keeps the draw's tamper-evident record in two tables of the event database: one row per night
 * holding its secret seed, the commitment C to that seed, the hash R of the prepared cards and the
 * open round's state, and an append-only list of entries, each hashed together with the previous
 * entry's hash. Each change of state reads the newest night through openRow, then appends one or
 * more entries and writes the row back with saveRound inside a Transaction. A night is opened
 * before any ball, balls are derived from its seed by round and draw count, and closing it writes
 * the seed into the record so the balls can be recomputed. exportText and exportRecordFile write
 * the entries and the prepared cards out as text.
 */
#include "draw/drawledger.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::draw {

namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const NightTable = "Sorteio_Noite";
const char* const EntryTable = "Sorteio_Registro";

// Names the two tables in a statement of ours: %1 the nights, %2 the entries.
QString sql(const char* text)
{
    // Both names are substituted literally, so a statement may use %1, %2 or both, in any order.
    return QString::fromUtf8(text).replace(QLatin1String("%1"), QLatin1String(NightTable)).replace(QLatin1String("%2"), QLatin1String(EntryTable));
}

// Serialises the round's ball-to-draw-number map as space-separated pairs in ascending ball order,
// e.g. {42:2, 7:1} gives "7:1 42:2"; calledFrom reverses it, and an empty text gives an empty map.
QString calledText(const QMap<int, int>& called)
{
    QStringList parts;
    for (auto it = called.cbegin(); it != called.cend(); ++it)
        parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return parts.join(QLatin1Char(' '));
}

QMap<int, int> calledFrom(const QString& text)
{
    QMap<int, int> called;
    for (const QString& p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        called.insert(p.section(QLatin1Char(':'), 0, 0).toInt(), p.section(QLatin1Char(':'), 1, 1).toInt());
    return called;
}

// Normalises a validation kind for the record: " ch3 " becomes "CH3", and anything other than CH2
// or CH3, empty included, is written as UNC.
QString recordTipo(const QString& validTipo)
{
    const QString u = validTipo.trimmed().toUpper();
    return u == QLatin1String("CH2") || u == QLatin1String("CH3") ? u : QStringLiteral("UNC");
}

} // namespace

// The newest night's row as openRow reads it: the seed is held as raw bytes although it is stored
// as hex, and winners is the last list written, used to log only newly shown winners.
struct DrawLedger::Row {
    NightInfo info;
    QByteArray seed;
    int chances = 1;
    QString winners;   // "card:chance …" shown in the open round
};

// Every ledger makes sure both tables exist before any read, so openRow on a fresh event finds no
// row instead of a missing table.
DrawLedger::DrawLedger(Database& db) : m_db(db) { ensureTables(db); }

void DrawLedger::ensureTables(Database& db)
{
    db.exec(sql("CREATE TABLE IF NOT EXISTS %1 (NOITE INTEGER PRIMARY KEY, SEMENTE TEXT NOT NULL, C TEXT NOT NULL, "
                "R TEXT NOT NULL, MODELO INTEGER, NUM_CART INTEGER, ENCERRADA INTEGER DEFAULT 0, RODADA INTEGER DEFAULT 0, "
                "RODADA_ABERTA INTEGER DEFAULT 0, CHANCES INTEGER DEFAULT 1, PEDRAS INTEGER DEFAULT 0, GIROS INTEGER DEFAULT 0, "
                "CHAMADAS TEXT DEFAULT '', GANHADORES TEXT DEFAULT '')"));
    // SEQ numbers the entries from 1 with no gaps, as appendAll assigns them; LINHA is the full
    // entry text and HASH its SHA-256 in hex, which the next entry chains onto.
    db.exec(sql("CREATE TABLE IF NOT EXISTS %2 (SEQ INTEGER PRIMARY KEY, LINHA TEXT NOT NULL, HASH TEXT NOT NULL)"));
}

std::optional<DrawLedger::Row> DrawLedger::openRow() const
{
    // Only the highest NOITE is read: a closed newest night is still returned with closed set, and
    // each caller decides whether it may be changed.
    QSqlQuery q = m_db.exec(sql("SELECT NOITE, ENCERRADA, C, R, MODELO, RODADA, RODADA_ABERTA, PEDRAS, GIROS, CHAMADAS, SEMENTE, "
                                "CHANCES, GANHADORES FROM %1 ORDER BY NOITE DESC LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    Row row;
    NightInfo& n = row.info;
    n.noite = q.value(0).toInt();
    n.closed = q.value(1).toInt() != 0;
    n.commitment = q.value(2).toString().toLatin1();
    n.cardsHash = q.value(3).toString().toLatin1();
    n.modelo = q.value(4).toInt();
    n.round = q.value(5).toInt();
    n.roundOpen = q.value(6).toInt() != 0;
    n.draws = q.value(7).toInt();
    n.spins = q.value(8).toInt();
    n.called = calledFrom(q.value(9).toString());
    row.seed = QByteArray::fromHex(q.value(10).toString().toLatin1());
    row.chances = q.value(11).toInt();
    row.winners = q.value(12).toString();
    return row;
}

std::optional<NightInfo> DrawLedger::night() const
{
    const auto row = openRow();
    return row ? std::optional<NightInfo>(row->info) : std::nullopt;
}

bool DrawLedger::nightOpen() const
{
    const auto row = openRow();
    return row && !row->info.closed;
}

QByteArray DrawLedger::newestHash() const
{
    return m_db.scalar(sql("SELECT HASH FROM %2 ORDER BY SEQ DESC LIMIT 1")).toString().toLatin1();
}

int DrawLedger::entryCount() const { return m_db.scalar(sql("SELECT count(*) FROM %2")).toInt(); }

void DrawLedger::append(const QString& kind, const QString& data) { appendAll(kind, {data}); }

void DrawLedger::appendAll(const QString& kind, const QStringList& data)
{
    if (data.isEmpty())
        return;
    // The chain continues from the newest entry; on an empty table SEQ starts at 1 and the first
    // line chains onto zeroHash().
    QSqlQuery q = m_db.exec(sql("SELECT SEQ, HASH FROM %2 ORDER BY SEQ DESC LIMIT 1"));
    int seq = 0;
    QByteArray prev = drawrecord::zeroHash();
    if (q.next()) {
        seq = q.value(0).toInt();
        prev = q.value(1).toString().toLatin1();
    }
    // The read is finished before the insert is prepared on the same connection.
    q.finish();
    // A clock service, when present, supplies the time; all entries of one call share the same
    // time text.
    const QDateTime now = services().clock ? services().clock->now() : QDateTime::currentDateTime();
    const QString time = drawrecord::timeText(now);
    // One statement for a run of entries (a night's validations, a crowd of winners late in a
    // game): the chain goes on in memory, each line hashed once.
    const QString statement = sql("INSERT INTO %2 (SEQ, LINHA, HASH) VALUES (?, ?, ?)");
    QSqlQuery insert(m_db.sql());
    if (!insert.prepare(statement))
        throw engineError(insert.lastError(), m_db.filePath(), statement);
    for (const QString& d : data) {
        // Each line embeds the previous hash and its own hash becomes prev for the next, so
        // recomputing the chain exposes any changed or removed line.
        const QByteArray line = drawrecord::entryLine(++seq, time, kind, d, prev);
        prev = drawrecord::hex(drawrecord::sha256(line));
        insert.bindValue(0, seq);
        insert.bindValue(1, QString::fromUtf8(line));
        insert.bindValue(2, QString::fromLatin1(prev));
        if (!insert.exec())
            throw engineError(insert.lastError(), m_db.filePath(), statement);
    }
}

// Writes back only the round state of a row read by openRow; seed, C, R, model and card count stay
// as openNight wrote them.
void DrawLedger::saveRound(const Row& row)
{
    const NightInfo& n = row.info;
    m_db.exec(sql("UPDATE %1 SET ENCERRADA=?, RODADA=?, RODADA_ABERTA=?, CHANCES=?, PEDRAS=?, GIROS=?, CHAMADAS=?, GANHADORES=? "
                  "WHERE NOITE=?"),
              {n.closed ? 1 : 0, n.round, n.roundOpen ? 1 : 0, row.chances, n.draws, n.spins, calledText(n.called), row.winners,
               n.noite});
}

int DrawLedger::openNight(const QString& tableFile, int modelo)
{
    // While a night is open, opening returns its number and writes nothing.
    if (const auto row = openRow(); row && !row->info.closed)
        return row->info.noite;
    Transaction tx(m_db);
    const QByteArray seed = services().random ? services().random->secretBytes(drawrecord::SeedSize)
                                              : systemRandomBytes(drawrecord::SeedSize);
    // R covers the prepared cards as they stand now, so cards prepared later are not part of this
    // night's commitment.
    const QList<QByteArray> lines = preparedCardLines(m_db, tableFile);
    const QByteArray c = drawrecord::hex(drawrecord::commitment(seed));
    const QByteArray r = drawrecord::hex(drawrecord::cardsHash(lines));
    // Nights are numbered from 1, one above the highest number already used.
    const int noite = m_db.scalar(sql("SELECT coalesce(max(NOITE),0)+1 FROM %1")).toInt();
    m_db.exec(sql("INSERT INTO %1 (NOITE, SEMENTE, C, R, MODELO, NUM_CART) VALUES (?, ?, ?, ?, ?, ?)"),
              {noite, QString::fromLatin1(drawrecord::hex(seed)), QString::fromLatin1(c), QString::fromLatin1(r), modelo,
               int(lines.size())});
    append(QStringLiteral("compromisso"), QStringLiteral("noite=%1 C=%2 R=%3 modelo=%4 cartelas=%5")
                                              .arg(noite)
                                              .arg(QString::fromLatin1(c), QString::fromLatin1(r))
                                              .arg(modelo)
                                              .arg(lines.size()));
    // Cards sold before the night opened compete too: their validations come right after the
    // commitment, before any ball.
    if (const cards::CardModel* m = cards::CardModel::forTable(tableFile)) {
        // Only prepared cards already validated are logged, in card order; a table with no card
        // model skips this step.
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT Cartela, Valid_tipo FROM %1 WHERE Codigo_cab=1 AND Validado='Sim' "
                                               "ORDER BY Cartela")
                                    .arg(m->cardTable().quoted()));
        QStringList validated;
        while (q.next())
            validated << QStringLiteral("cartela=%1 tipo=%2").arg(q.value(0).toInt()).arg(recordTipo(q.value(1).toString()));
        q.finish();
        appendAll(QStringLiteral("validada"), validated);
    }
    tx.commit();
    return noite;
}

int DrawLedger::nextElectronicBall() const
{
    const auto row = openRow();
    // Returns 0, meaning no ball can be derived, when there is no night, it is closed, or the
    // stored seed has the wrong length.
    if (!row || row->info.closed || row->seed.size() != drawrecord::SeedSize)
        return 0;
    const NightInfo& n = row->info;
    // Indexed directly by ball number; outside an open round nothing is excluded.
    std::array<bool, 76> called{};
    if (n.roundOpen)
        for (auto it = n.called.cbegin(); it != n.called.cend(); ++it)
            called[size_t(it.key())] = true;
    // With no open round the next ballCalled opens round+1, so the ball is derived for that round:
    // round 2 zeroed after 30 draws gives round 3, draw 31, nothing excluded. The draw count runs
    // over the whole night and is never reset per round.
    const int r = n.roundOpen ? n.round : n.round + 1;
    return drawrecord::Derivation(row->seed).ball(quint32(r), quint32(n.draws + 1), called);
}

void DrawLedger::ballCalled(int ball, bool electronic, int chances)
{
    auto row = openRow();
    // A closed night's seed is already public, so a ball is refused instead of being logged
    // against it.
    if (!row || row->info.closed)
        throw DbError(t("A noite do sorteio foi encerrada: nenhuma pedra pode ser registrada com a semente revelada."));
    Transaction tx(m_db);
    NightInfo& n = row->info;
    // The first ball of the night or after a zeroing opens the next round, clearing its balls and
    // winners and fixing its chances between 1 and 3: 0 becomes 1, 5 becomes 3.
    if (!n.roundOpen) {
        n.round += 1;
        n.roundOpen = true;
        n.called.clear();
        row->winners.clear();
        row->chances = std::clamp(chances, 1, 3);
        append(QStringLiteral("rodada"), QStringLiteral("r=%1 chances=%2").arg(n.round).arg(row->chances));
    }
    n.draws += 1;
    // Each ball maps to the night-wide draw number it was called at; a ball called again keeps
    // only its latest number.
    n.called.insert(ball, n.draws);
    append(QStringLiteral("pedra"), QStringLiteral("r=%1 d=%2 pedra=%3 origem=%4")
                                        .arg(n.round)
                                        .arg(n.draws)
                                        .arg(ball)
                                        .arg(electronic ? t("eletrônica") : QStringLiteral("digitada")));
    saveRound(*row);
    tx.commit();
}

void DrawLedger::ballTakenBack(int ball)
{
    auto row = openRow();
    // A ball outside the open round is ignored without any entry.
    if (!row || row->info.closed || !row->info.roundOpen || !row->info.called.contains(ball))
        return;
    Transaction tx(m_db);
    NightInfo& n = row->info;
    // The entry names the draw number the ball was called at; draws is not lowered, so the next
    // derived ball uses a new draw number.
    append(QStringLiteral("retirada"), QStringLiteral("r=%1 d=%2 pedra=%3").arg(n.round).arg(n.called.value(ball)).arg(ball));
    n.called.remove(ball);
    saveRound(*row);
    tx.commit();
}

void DrawLedger::winnersShown(const QList<std::pair<int, int>>& winners)
{
    auto row = openRow();
    if (!row || row->info.closed || !row->info.roundOpen)
        return;
    QStringList now;
    for (const auto& [cartela, chance] : winners)
        now << QStringLiteral("%1:%2").arg(cartela).arg(chance);
    const QString joined = now.join(QLatin1Char(' '));
    // The same list in the same order writes nothing; the comparison is on the joined text.
    if (joined == row->winners)
        return;
    const QStringList shown = row->winners.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QSet<QString> before(shown.cbegin(), shown.cend());
    QStringList entries;
    // Only pairs missing from the last written list get an entry; pedras is the number of balls
    // standing in the round when the list was shown.
    for (qsizetype i = 0; i < winners.size(); ++i)
        if (!before.contains(now[i]))
            entries << QStringLiteral("r=%1 cartela=%2 chance=%3 pedras=%4")
                           .arg(row->info.round)
                           .arg(winners[i].first)
                           .arg(winners[i].second)
                           .arg(row->info.called.size());
    Transaction tx(m_db);
    appendAll(QStringLiteral("ganhador"), entries);
    // A card that stops winning (a ball taken back) is written again if it completes later.
    row->winners = joined;
    saveRound(*row);
    tx.commit();
}

void DrawLedger::roundZeroed()
{
    // Zeroing ends the open round without raising its number, which the next ballCalled raises;
    // the night's draw and spin counts carry on.
    auto row = openRow();
    if (!row || row->info.closed || !row->info.roundOpen)
        return;
    Transaction tx(m_db);
    append(QStringLiteral("zerada"), QStringLiteral("r=%1").arg(row->info.round));
    row->info.roundOpen = false;
    row->info.called.clear();
    row->winners.clear();
    saveRound(*row);
    tx.commit();
}

void DrawLedger::cardsValidated(const QList<int>& cartelas, const QString& validTipo)
{
    // Validation changes are logged only while a night is open; with none open, or an empty list,
    // nothing is written.
    if (!nightOpen() || cartelas.isEmpty())
        return;
    Transaction tx(m_db);
    const QString tipo = recordTipo(validTipo);
    QStringList entries;
    for (int c : cartelas)
        entries << QStringLiteral("cartela=%1 tipo=%2").arg(c).arg(tipo);
    appendAll(QStringLiteral("validada"), entries);
    tx.commit();
}

void DrawLedger::validationsRemoved(const QList<int>& cartelas)
{
    if (!nightOpen() || cartelas.isEmpty())
        return;
    Transaction tx(m_db);
    QStringList entries;
    for (int c : cartelas)
        entries << QStringLiteral("cartela=%1").arg(c);
    appendAll(QStringLiteral("invalidada"), entries);
    tx.commit();
}

int DrawLedger::spin(const QList<int>& cards, bool paidOnly)
{
    auto row = openRow();
    // Returns 0 without an entry when there is no card to pick or the night cannot derive from its
    // seed.
    if (!row || row->info.closed || cards.isEmpty() || row->seed.size() != drawrecord::SeedSize)
        return 0;
    NightInfo& n = row->info;
    const int g = n.spins + 1;
    // Spins are counted over the whole night; the position depends on seed, round, spin number and
    // list size, so the same cards in the same order give the same card when recomputed from the
    // revealed seed.
    const int card = cards[qsizetype(drawrecord::Derivation(row->seed).index("sorte", quint32(n.round), quint32(g),
                                                                              quint32(cards.size())))];
    Transaction tx(m_db);
    append(QStringLiteral("giro"), QStringLiteral("r=%1 g=%2 cartela=%3 pagas=%4").arg(n.round).arg(g).arg(card).arg(paidOnly ? 1 : 0));
    n.spins = g;
    saveRound(*row);
    tx.commit();
    return card;
}

bool DrawLedger::closeNight()
{
    auto row = openRow();
    if (!row || row->info.closed)
        return false;
    Transaction tx(m_db);
    // The closing entry reveals the seed in hex, so it can be checked against C and the balls
    // recomputed.
    append(QStringLiteral("encerramento"),
           QStringLiteral("noite=%1 S=%2").arg(row->info.noite).arg(QString::fromLatin1(drawrecord::hex(row->seed))));
    row->info.closed = true;
    saveRound(*row);
    tx.commit();
    return true;
}

QByteArray DrawLedger::exportText() const
{
    // Layout: the header line, each entry line in SEQ order, then a CARTELAS line with model and
    // card count followed by one line per prepared card.
    QByteArray out = QByteArray(drawrecord::Header) + '\n';
    QSqlQuery q = m_db.exec(sql("SELECT LINHA FROM %2 ORDER BY SEQ"));
    while (q.next()) {
        out += q.value(0).toString().toUtf8();
        out += '\n';
    }
    q.finish();
    const auto n = night();
    // The cards come from the newest night's model; with no night or no known model, the CARTELAS
    // line lists zero cards.
    const cards::CardModel* m = n ? cards::CardModel::forModel(n->modelo) : nullptr;
    const QList<QByteArray> lines = m ? preparedCardLines(m_db, m->cardTable().file()) : QList<QByteArray>{};
    out += QByteArrayLiteral("CARTELAS ") + QByteArray::number(m ? m->modelo : 20) + ' ' + QByteArray::number(lines.size()) + '\n';
    for (const QByteArray& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

QList<QByteArray> preparedCardLines(Database& db, const QString& tableFile)
{
    const cards::CardModel* m = cards::CardModel::forTable(tableFile);
    if (!m || !db.tableExists(m->cardTable()))
        return {};
    // Columns are Cartela, then the numbers of chances 1 to 3 in turn, so with n numbers per grid
    // the s-th number of chance c is result column 1+(c-1)*n+s.
    QStringList columns{QStringLiteral("Cartela")};
    for (int chance = 1; chance <= 3; ++chance)
        columns << cards::numberFields(m->n, chance);
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo_cab=1 ORDER BY Cartela")
                              .arg(columns.join(QLatin1Char(',')), m->cardTable().quoted()));
    QList<QByteArray> lines;
    QList<QList<int>> grids;
    while (q.next()) {
        grids.clear();
        for (int chance = 1; chance <= 3; ++chance) {
            QList<int> numbers;
            numbers.reserve(m->n);
            for (int s = 0; s < m->n; ++s) {
                const int v = q.value(1 + (chance - 1) * m->n + s).toInt();
                // A zero or negative value ends that grid's numbers early.
                if (v <= 0)
                    break;
                numbers << v;
            }
            // A card sold with fewer chances has no numbers in the grids it does not carry.
            if (numbers.size() < m->n)
                break;
            grids << numbers;
        }
        // A card's grids stop at the first incomplete one: a card sold with one chance gives one
        // grid, and a gap in the first grid gives none.
        lines << drawrecord::cardLine(q.value(0).toInt(), grids);
    }
    return lines;
}

CloseOutcome closeNightAsking(Database& db, const Ask& ask)
{
    CloseOutcome out;
    try {
        DrawLedger ledger(db);
        // With no open night the result is only a notice, with done left false.
        if (!ledger.nightOpen()) {
            out.notices << plainNotice(t("Não há noite de sorteio aberta para encerrar."));
            return out;
        }
        const int noite = ledger.night()->noite;
        const QString text = t("Encerrar a noite %1 do sorteio?\n\nA semente da noite será revelada no registro, para que "
                               "qualquer pessoa confira as pedras. Depois disso nenhuma pedra pode mais ser sorteada com "
                               "ela: o próximo sorteio abre uma nova noite, com novo compromisso.")
                                 .arg(noite);
        // A missing ask, or any answer but Yes, with No passed as the default, cancels without a
        // notice.
        if (!ask || ask(question(QStringLiteral("Orbalume 5.0"), text, MsgIcon::Question, No)) != Yes)
            return out;
        {
            Transaction tx(db);
            ledger.closeNight();
            tx.commit();
        }
        out.done = true;
        out.notices << plainNotice(t("Noite %1 encerrada. O registro do sorteio pode ser conferido com "
                                     "orbalume --verify-draw ARQUIVO.")
                                       .arg(noite));
    } catch (const DbError& e) {
        // A database error becomes an error box, and done stays false.
        out.notices << boxNotice(QString(), e.message(), MsgIcon::Error);
    }
    return out;
}

QString commitmentCaption(const std::optional<NightInfo>& night)
{
    if (!night)
        return t("Compromisso (C): a noite ainda não foi aberta");
    if (night->closed)
        return t("Noite %1 encerrada. Compromisso (C): %2").arg(night->noite).arg(QString::fromLatin1(night->commitment));
    return t("Noite %1. Compromisso (C): %2").arg(night->noite).arg(QString::fromLatin1(night->commitment));
}

QString displayRecordLine(const std::optional<NightInfo>& night, const QByteArray& newestHash)
{
    if (!night)
        return {};
    // Only the first 16 characters of C and the first 8 of the newest entry hash are shown.
    return t("C %1 · registro %2").arg(QString::fromLatin1(night->commitment.left(16)), QString::fromLatin1(newestHash.left(8)));
}

ExportOutcome exportRecordFile(const QString& eventFolder, const QString& file)
{
    ExportOutcome out;
    // A folder without the event database file is refused with exit code 2 before anything is
    // opened.
    if (!QFileInfo::exists(QDir(eventFolder).filePath(QString::fromLatin1(Database::FileName)))) {
        out.exitCode = 2;
        out.message = t("Nenhum evento encontrado em %1").arg(eventFolder);
        return out;
    }
    try {
        // A separate named connection is opened for the export and closed before the file is
        // written.
        Database db(QStringLiteral("DrawRecordExport"));
        db.setFolder(eventFolder);
        db.open();
        DrawLedger ledger(db);
        const QByteArray text = ledger.exportText();
        const int entries = ledger.entryCount();
        const auto n = ledger.night();
        db.close();
        QSaveFile f(file);
        // QSaveFile replaces the target only when commit succeeds, so a failed or short write
        // leaves any existing file unchanged.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
            out.exitCode = 2;
            out.message = t("Não foi possível gravar %1: %2").arg(file, f.errorString());
            return out;
        }
        out.message = t("Registro do sorteio gravado em %1: %2 entradas").arg(file).arg(entries);
        // The message warns when the exported night is still open, because the seed is then not
        // yet in the record.
        if (n && !n->closed)
            out.message += t("; a noite %1 ainda não foi encerrada (a semente só aparece no encerramento)").arg(n->noite);
        else if (!n)
            out.message += t("; nenhuma noite de sorteio foi aberta neste evento");
    } catch (const DbError& e) {
        out.exitCode = 2;
        out.message = e.message();
    }
    return out;
}

} // namespace orb::draw
