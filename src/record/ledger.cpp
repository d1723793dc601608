#include "record/ledger.h"
#include "cards/cardmodel.h"
#include "platform/crypto/hash.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "platform/storage/directstatement.h"
#include "platform/text/utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>

using namespace orb::platform;

namespace orb::record {

namespace {

const char* const NightTable = "Sorteio_Noite";
const char* const EntryTable = "Sorteio_Registro";
const char* const ShownTable = "Sorteio_Vencedor";
const char* const KeptCardsTable = "Sorteio_Cartelas";

// A text as an SQL literal, for the names a trigger's body carries (a trigger binds nothing).
QString quoteText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Names the two tables in a statement of ours: %1 the nights, %2 the entries.
QString sql(const char* text)
{
    return QString::fromUtf8(text)
        .replace(QLatin1String("%1"), QLatin1String(NightTable))
        .replace(QLatin1String("%2"), QLatin1String(EntryTable))
        .replace(QLatin1String("%3"), QLatin1String(ShownTable));
}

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

QString recordKind(const QString& validationKind)
{
    const QString u = validationKind.trimmed().toUpper();
    return u == QLatin1String("CH2") || u == QLatin1String("CH3") ? u : QStringLiteral("UNC");
}

// The same from the column's bytes, for a round's opening that reads every validated card.
QByteArrayView recordKind(QByteArrayView validationKind)
{
    const QByteArrayView k = validationKind.trimmed();
    if (k.size() == 3 && (k[0] | 0x20) == 'c' && (k[1] | 0x20) == 'h' && (k[2] == '2' || k[2] == '3'))
        return k[2] == '2' ? QByteArrayView("CH2") : QByteArrayView("CH3");
    return QByteArrayView("UNC");
}

// A mark no write has used before: the row and the shown winners kept in memory are good only
// while the night's row holds the mark written with them (a step rolled back, or another
// ledger's write, leaves another mark there). Counted on from a random start, so that two
// programs on one database (or one started again after a kill) do not meet on a mark.
qint64 newMark()
{
    static std::atomic<qint64> next{[] {
        const QByteArray b = systemRandomBytes(8);
        quint64 v = 0;
        for (char c : b)
            v = (v << 8) | quint8(c);
        return qint64(v >> 2);
    }()};
    return ++next;
}

ChainBreak breakAt(int seq, const QByteArray& kind, const QString& why)
{
    // A break outlives the line it was read from, and a field of a line only points into it.
    ChainBreak b{seq, QByteArray(kind.constData(), kind.size()), {}};
    b.message = t("Falha na entrada %1 (%2) do registro do sorteio: %3. O registro desta noite não é mais o que o "
                  "programa gravou: nenhuma pedra será sorteada nem digitada até que a noite seja encerrada.")
                    .arg(seq)
                    .arg(kind.isEmpty() ? t("sem tipo legível") : QString::fromUtf8(kind))
                    .arg(why);
    return b;
}


// Where the record was cut since the program's last entry: the entry named, its kind, and how
// ("apagada", "alheia", "alterada").
struct Cut {
    int seq = 0;
    QByteArray kind;
    QByteArray how;
};

// What the night's mark of the newest entry ("<seq> <kind> <hash>") says of the newest entry
// found (`lastSeq`, `lastHash`). A cut a write of the program found is kept in the mark after
// those three ("<seq> <kind> <how>"), so that the entries written on after it do not hide it.
std::optional<Cut> cutAt(Database& db, const QByteArray& markText, int lastSeq, const QByteArray& lastHash)
{
    const QList<QByteArray> mark = markText.split(' ');
    if (mark.size() == 6)
        return Cut{mark[3].toInt(), mark[4], mark[5]};
    if (mark.size() != 3)
        return std::nullopt;   // a row no entry of this program has marked yet
    const int seq = mark[0].toInt();
    if (seq > lastSeq)
        return Cut{seq, mark[1], "apagada"};
    if (seq < lastSeq) {
        const QByteArray line = db.scalar(sql("SELECT LINHA FROM %2 WHERE SEQ > ? ORDER BY SEQ LIMIT 1"), {seq}).toString().toUtf8();
        return Cut{seq + 1, line.split('\t').value(2), "alheia"};
    }
    if (mark[2] != lastHash)
        return Cut{seq, mark[1], "alterada"};
    return std::nullopt;
}

ChainBreak cutBreak(const Cut& cut)
{
    if (cut.how == "apagada")
        return breakAt(cut.seq, cut.kind, t("a entrada mais recente que o programa gravou não está mais no registro: foi apagada"));
    if (cut.how == "alheia")
        return breakAt(cut.seq, cut.kind, t("a entrada não foi gravada pelo programa: a mais recente que ele gravou é a %1").arg(cut.seq - 1));
    return breakAt(cut.seq, cut.kind, t("a entrada mais recente não é a que o programa gravou: foi alterada"));
}

} // namespace

struct Ledger::Row {
    NightInfo info;
    QByteArray seed;        // version 1: the night's S
    QByteArray roundSeed;   // version 2: the open round's S_r until its reveal, else empty
    int roundSeq = 0;       // version 2: the open round's rodada entry
    int chances = 1;
    qint64 mark = 0;   // VENCEDORES_MARCA: the write that left the shown winners as they are
};

// What this run has checked of the open night's chain. Kept with the connection (the session's
// event database), so that every ledger on it (the draw's, the verification's, the spin's)
// shares it, and forgotten when the connection closes: another event, or this one opened
// again, is checked whole.
struct Ledger::Watch : QObject {
    int night = 0;       // the night checked; 0: nothing checked in this run
    int seq = 0;         // the newest entry checked (or written by this run on a checked chain)
    QByteArray hash;     // its hash as checked
    std::optional<ChainBreak> fault;

    explicit Watch(Database& db) : QObject(&db)
    {
        setObjectName(QStringLiteral("recordChainWatch"));
        QObject::connect(&db, &Database::closing, this, [this] { forget(); });
    }
    void forget()
    {
        night = 0;
        seq = 0;
        hash.clear();
        fault.reset();
    }
};

Ledger::Ledger(Database& db) : m_db(db) { ensureTables(db); }

Ledger::Watch& Ledger::watch() const
{
    if (!m_watch) {
        m_watch = static_cast<Watch*>(m_db.findChild<QObject*>(QStringLiteral("recordChainWatch"), Qt::FindDirectChildrenOnly));
        if (!m_watch)
            m_watch = new Watch(m_db);
    }
    return *m_watch;
}

Ledger::~Ledger() { QObject::disconnect(m_closing); }

DirectStatement& Ledger::kept(std::unique_ptr<DirectStatement>& slot, const char* text) const
{
    if (!slot) {
        if (!m_closing)
            m_closing = QObject::connect(&m_db, &Database::closing, [this] { letGo(); });
        slot = std::make_unique<DirectStatement>(m_db, sql(text));
    }
    return *slot;
}

void Ledger::letGo() const
{
    m_markQuery.reset();
    m_saveRound.reset();
    m_headQuery.reset();
    m_insert.reset();
    m_markNewest.reset();
    m_row.reset();
}

void Ledger::remember(const Row& row) const { m_row = std::make_unique<Row>(row); }

void Ledger::ensureTables(Database& db)
{
    db.exec(sql("CREATE TABLE IF NOT EXISTS %1 (NOITE INTEGER PRIMARY KEY, SEMENTE TEXT NOT NULL, C TEXT NOT NULL, "
                "R TEXT NOT NULL, MODELO INTEGER, NUM_CART INTEGER, ENCERRADA INTEGER DEFAULT 0, RODADA INTEGER DEFAULT 0, "
                "RODADA_ABERTA INTEGER DEFAULT 0, CHANCES INTEGER DEFAULT 1, PEDRAS INTEGER DEFAULT 0, GIROS INTEGER DEFAULT 0, "
                "CHAMADAS TEXT DEFAULT '', GANHADORES TEXT DEFAULT '', VENCEDORES_MARCA INTEGER DEFAULT 0)"));
    db.exec(sql("CREATE TABLE IF NOT EXISTS %2 (SEQ INTEGER PRIMARY KEY, LINHA TEXT NOT NULL, HASH TEXT NOT NULL)"));
    // A night's row made before the shown winners had a table of their own.
    bool marked = false;
    for (QSqlQuery q = db.exec(sql("PRAGMA table_info(%1)")); q.next();)
        marked = marked || q.value(1).toString() == QLatin1String("VENCEDORES_MARCA");
    if (!marked)
        db.exec(sql("ALTER TABLE %1 ADD COLUMN VENCEDORES_MARCA INTEGER DEFAULT 0"));
    // Version 2's columns: a night's row made by an older program is of version 1.
    bool second = false;
    for (QSqlQuery q = db.exec(sql("PRAGMA table_info(%1)")); q.next();)
        second = second || q.value(1).toString() == QLatin1String("VERSAO");
    if (!second) {
        db.exec(sql("ALTER TABLE %1 ADD COLUMN VERSAO INTEGER DEFAULT 1"));
        db.exec(sql("ALTER TABLE %1 ADD COLUMN SEMENTE_RODADA TEXT DEFAULT ''"));
        db.exec(sql("ALTER TABLE %1 ADD COLUMN RODADA_SEQ INTEGER DEFAULT 0"));
    }
    // The newest entry written ("<seq> <kind> <hash>"), so that a deleted newest row shows: the
    // chain alone cannot tell a record cut short from a shorter one. Empty in a row of an older
    // program until its next entry: such a night is checked from what it has.
    bool marksNewest = false;
    for (QSqlQuery q = db.exec(sql("PRAGMA table_info(%1)")); q.next();)
        marksNewest = marksNewest || q.value(1).toString() == QLatin1String("ULTIMA_ENTRADA");
    if (!marksNewest)
        db.exec(sql("ALTER TABLE %1 ADD COLUMN ULTIMA_ENTRADA TEXT DEFAULT ''"));
    // The winners shown in the open round, one row each, so that a ball changes only the rows
    // of the cards it changes, late in a game of many thousand winners too.
    db.exec(sql("CREATE TABLE IF NOT EXISTS %3 (CARTELA INTEGER PRIMARY KEY, CHANCE INTEGER NOT NULL)"));
}

std::optional<Ledger::Row> Ledger::openRow() const
{
    // Asked several times a ball: two numbers of the newest night say whether the row kept is
    // still the table's.
    if (m_row) {
        DirectStatement& mark = kept(m_markQuery, "SELECT NOITE, VENCEDORES_MARCA, ENCERRADA FROM %1 ORDER BY NOITE DESC LIMIT 1");
        const bool same = mark.next() && mark.integer(0) == m_row->info.night && mark.integer(1) == m_row->mark;
        mark.reset();
        if (same)
            return *m_row;
        m_row.reset();
    }
    QSqlQuery q = m_db.exec(sql("SELECT NOITE, ENCERRADA, C, R, MODELO, RODADA, RODADA_ABERTA, PEDRAS, GIROS, CHAMADAS, SEMENTE, "
                                "CHANCES, VENCEDORES_MARCA, VERSAO, SEMENTE_RODADA, RODADA_SEQ FROM %1 ORDER BY NOITE DESC LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    Row row;
    NightInfo& n = row.info;
    n.night = q.value(0).toInt();
    n.closed = q.value(1).toInt() != 0;
    n.commitment = q.value(2).toString().toLatin1();
    n.cardsHash = q.value(3).toString().toLatin1();
    n.model = q.value(4).toInt();
    n.round = q.value(5).toInt();
    n.roundOpen = q.value(6).toInt() != 0;
    n.draws = q.value(7).toInt();
    n.spins = q.value(8).toInt();
    n.called = calledFrom(q.value(9).toString());
    row.seed = QByteArray::fromHex(q.value(10).toString().toLatin1());
    row.chances = q.value(11).toInt();
    row.mark = q.value(12).toLongLong();
    n.version = std::max(1, q.value(13).toInt());
    row.roundSeed = QByteArray::fromHex(q.value(14).toString().toLatin1());
    row.roundSeq = q.value(15).toInt();
    // A row no write of ours has marked yet is read again every time.
    if (row.mark != 0)
        remember(row);
    return row;
}

std::optional<NightInfo> Ledger::night() const
{
    const auto row = openRow();
    return row ? std::optional<NightInfo>(row->info) : std::nullopt;
}

bool Ledger::nightOpen() const
{
    // Asked before every ball: the statement kept for the mark, not the whole row.
    DirectStatement& newest = kept(m_markQuery, "SELECT NOITE, VENCEDORES_MARCA, ENCERRADA FROM %1 ORDER BY NOITE DESC LIMIT 1");
    const bool open = newest.next() && !newest.isNull(2) && newest.integer(2) == 0;
    newest.reset();
    return open;
}

QByteArray Ledger::newestHash() const
{
    return m_db.scalar(sql("SELECT HASH FROM %2 ORDER BY SEQ DESC LIMIT 1")).toString().toLatin1();
}

int Ledger::entryCount() const { return m_db.scalar(sql("SELECT count(*) FROM %2")).toInt(); }

QList<int> Ledger::shownWinners() const
{
    QList<int> cards;
    if (const auto row = openRow(); !row || row->info.closed || !row->info.roundOpen)
        return cards;
    for (QSqlQuery q = m_db.exec(sql("SELECT CARTELA FROM %3 ORDER BY CARTELA")); q.next();)
        cards << q.value(0).toInt();
    return cards;
}

void Ledger::append(const QString& kind, const QString& data) { appendAll(kind, QList<QByteArray>{data.toUtf8()}); }

void Ledger::appendAll(const QString& kind, const QStringList& data)
{
    QList<QByteArray> utf8;
    utf8.reserve(data.size());
    for (const QString& d : data)
        utf8 << d.toUtf8();
    appendAll(kind, utf8);
}

void Ledger::appendAll(const QString& kind, const QList<QByteArray>& data)
{
    appendEach(kind, data.size(), [&](qsizetype i, QByteArray& line) { line += data[i]; });
}

void Ledger::appendEach(const QString& kind, qsizetype count, const std::function<void(qsizetype, QByteArray&)>& data)
{
    if (count <= 0)
        return;
    DirectStatement& newest = kept(m_headQuery, "SELECT SEQ, HASH, LINHA, (SELECT ULTIMA_ENTRADA FROM %1 ORDER BY NOITE DESC LIMIT 1), "
                                                "(SELECT max(NOITE) FROM %1) FROM %2 ORDER BY SEQ DESC LIMIT 1");
    int seq = 0;
    QByteArray prev = record::zeroHash();
    Watch& w = watch();
    // This run's check goes on over what this run writes, as long as the entry written on is
    // the one last checked and still hashes as it did: then the check before a round has only
    // what others wrote to read.
    bool onChecked = false;
    // The newest entry must be the one the night's mark names: one deleted, or altered with its
    // hash made again, would otherwise vanish under the entries written on it.
    std::optional<Cut> cut;
    if (newest.next()) {
        seq = int(newest.integer(0));
        prev = newest.utf8(1).toByteArray();
        onChecked = w.night != 0 && !w.fault && w.seq == seq && w.hash == prev
                    && record::hex(record::sha256(newest.utf8(2))) == prev;
        const QByteArray mark = newest.utf8(3).toByteArray();
        const int night = int(newest.integer(4));
        newest.reset();
        cut = cutAt(m_db, mark, seq, prev);
        if (cut) {
            onChecked = false;
            w.night = night;
            w.fault = cutBreak(*cut);
        }
    }
    const QDateTime now = services().clock ? services().clock->now() : QDateTime::currentDateTime();
    // A run of entries (a night's validations, a crowd of winners late in a game) costs what
    // hashing it costs: the fixed part of the line made once, the chain carried on in memory,
    // one line buffer and one hash context for the run, and one prepared statement that reads
    // each line where it lies.
    QByteArray head = '\t' + record::timeText(now).toUtf8() + '\t' + kind.toUtf8() + '\t';
    DirectStatement& insert = kept(m_insert, "INSERT INTO %2 (SEQ, LINHA, HASH) VALUES (?, ?, ?)");
    QByteArray line;
    line.reserve(256);
    platform::Sha256 hash;
    char newest64[64];
    QByteArrayView link = prev;   // the hash each line carries: the stored head's, then each new one
    for (qsizetype i = 0; i < count; ++i) {
        line.resize(0);
        record::appendDecimal(line, ++seq);
        line += head;
        data(i, line);
        line += '\t';
        line += link;
        hash.reset();
        hash.add(line);
        record::hexInto(hash.digest(), newest64);
        link = QByteArrayView(newest64, 64);
        insert.bind(0, seq).bindTextInPlace(1, line.constData(), int(line.size())).bindTextInPlace(2, newest64, 64).run();
    }
    prev = QByteArray(newest64, 64);
    // The mark of the newest entry, in the same transaction as the entry.
    QByteArray mark = QByteArray::number(seq) + ' ' + kind.toUtf8() + ' ' + prev;
    if (cut)
        mark += ' ' + QByteArray::number(cut->seq) + ' ' + (cut->kind.isEmpty() ? QByteArray("-") : cut->kind) + ' ' + cut->how;
    kept(m_markNewest, "UPDATE %1 SET ULTIMA_ENTRADA=? WHERE NOITE=(SELECT max(NOITE) FROM %1)")
        .bindText(0, mark.constData(), int(mark.size()))
        .run();
    if (onChecked) {
        w.seq = seq;
        w.hash = prev;
    }
}

void Ledger::saveRound(Row& row)
{
    // Every write of the row leaves a new mark, so that a ledger keeping the row sees it changed.
    const qint64 before = row.mark;
    row.mark = newMark();
    const NightInfo& n = row.info;
    kept(m_saveRound, "UPDATE %1 SET ENCERRADA=?, RODADA=?, RODADA_ABERTA=?, CHANCES=?, PEDRAS=?, GIROS=?, CHAMADAS=?, "
                      "VENCEDORES_MARCA=?, C=?, SEMENTE_RODADA=?, RODADA_SEQ=? WHERE NOITE=?")
        .bind(0, n.closed ? 1 : 0)
        .bind(1, n.round)
        .bind(2, n.roundOpen ? 1 : 0)
        .bind(3, row.chances)
        .bind(4, n.draws)
        .bind(5, n.spins)
        .bindText(6, calledText(n.called))
        .bind(7, row.mark)
        .bindText(8, QString::fromLatin1(n.commitment))
        .bindText(9, QString::fromLatin1(record::hex(row.roundSeed)))
        .bind(10, row.roundSeq)
        .bind(11, n.night)
        .run();
    // The shown winners are as they were: still good under the new mark.
    if (m_shownMark != 0 && m_shownMark == before)
        m_shownMark = row.mark;
}

void Ledger::clearShown(Row& row)
{
    m_db.exec(sql("DELETE FROM %3"));
    row.mark = newMark();
    m_shown.clear();
    m_shownMark = row.mark;
}

int Ledger::openNight(const QString& tableFile, int model)
{
    std::optional<Row> old;
    if (const auto row = openRow(); row && !row->info.closed) {
        // A night of version 1 goes on while its round does; before the next round it is closed,
        // so that no round of this program is drawn with a seed that sat in the database.
        if (row->info.roundOpen)
            return row->info.night;
        if (row->info.version >= 2) {
            // The night opens at the first sale, so the cards may still be prepared after it. Once
            // a round or a spin has been played, its R is what those were played with and the
            // night stays. Before that, a night that commits to cards the hall no longer has would
            // only mislead: it is closed and a new one commits to the cards as they are. (Its
            // own R then no longer matches the cards a record file carries; the operator is told
            // why that night was closed.)
            if (row->info.round > 0 || row->info.spins > 0)
                return row->info.night;
            if (row->info.model == model && keptCards(m_db, tableFile).cardsHash == row->info.cardsHash)
                return row->info.night;
        }
        old = row;
    }
    m_row.reset();
    Transaction tx(m_db);
    if (old) {
        if (old->info.version >= 2)
            append(QStringLiteral("encerramento"), QStringLiteral("noite=%1").arg(old->info.night));
        else
            append(QStringLiteral("encerramento"),
                   QStringLiteral("noite=%1 S=%2").arg(old->info.night).arg(QString::fromLatin1(record::hex(old->seed))));
        old->info.closed = true;
        saveRound(*old);
    }
    const KeptCards cards = keptCards(m_db, tableFile);
    const int night = m_db.scalar(sql("SELECT coalesce(max(NOITE),0)+1 FROM %1")).toInt();
    m_db.exec(sql("INSERT INTO %1 (NOITE, SEMENTE, C, R, MODELO, NUM_CART, VENCEDORES_MARCA, VERSAO) VALUES (?, '', '', ?, ?, ?, ?, 2)"),
              {night, QString::fromLatin1(cards.cardsHash), model, cards.count, newMark()});
    append(QStringLiteral("compromisso"), QStringLiteral("noite=%1 versao=2 R=%2 modelo=%3 cartelas=%4")
                                              .arg(night)
                                              .arg(QString::fromLatin1(cards.cardsHash))
                                              .arg(model)
                                              .arg(cards.count));
    // Cards sold before the night opened compete too: their validations come right after the
    // commitment, before any ball.
    if (const cards::CardModel* m = cards::CardModel::forTable(tableFile); m && m_db.tableExists(m->cardTable())) {
        DirectStatement q(m_db, QStringLiteral("SELECT Cartela, Valid_tipo FROM %1 WHERE Codigo_cab=1 AND Validado='Sim' "
                                               "ORDER BY Cartela")
                                    .arg(m->cardTable().quoted()));
        std::vector<std::pair<qint64, QByteArrayView>> validated;   // the kind: one of recordKind's own texts
        while (q.next())
            validated.emplace_back(q.integer(0), recordKind(q.utf8(1)));
        q.reset();
        appendEach(QStringLiteral("validada"), qsizetype(validated.size()), [&](qsizetype i, QByteArray& line) {
            line += "cartela=";
            record::appendDecimal(line, validated[size_t(i)].first);
            line += " tipo=";
            line += validated[size_t(i)].second;
        });
    }
    // A night this run opens is made of this run's writes alone, linked to the newest entry as
    // the table holds it: its check starts here, whatever the night before it held (a night
    // closed on a broken chain leaves its break behind).
    Watch& w = watch();
    w.forget();
    if (QSqlQuery q = m_db.exec(sql("SELECT SEQ, HASH FROM %2 ORDER BY SEQ DESC LIMIT 1")); q.next()) {
        w.night = night;
        w.seq = q.value(0).toInt();
        w.hash = q.value(1).toString().toLatin1();
    }
    tx.commit();
    if (old && old->info.version >= 2)
        m_nightRenewed = old->info.night;
    else if (old)
        m_oldNightClosed = old->info.night;
    return night;
}

int Ledger::takeNightRenewed() { return std::exchange(m_nightRenewed, 0); }

int Ledger::takeOldNightClosed() { return std::exchange(m_oldNightClosed, 0); }

void Ledger::openRound(int chances)
{
    auto row = openRow();
    if (!row || row->info.closed)
        throw DbError(t("A noite do sorteio foi encerrada: nenhuma pedra pode mais ser registrada nela."));
    if (row->info.version < 2 || row->info.roundOpen)
        return;
    // No round opens on a broken chain: its balls would go on a record that is no longer ours.
    if (const auto broken = checkBeforeRound())
        throw DbError(broken->message);
    m_row.reset();
    Transaction tx(m_db);
    // A round that ended without its reveal (none should) is revealed before the next opens.
    revealRound(*row);
    NightInfo& n = row->info;
    n.round += 1;
    n.roundOpen = true;
    n.called.clear();
    clearShown(*row);
    row->chances = std::clamp(chances, 1, 3);
    // The seed is made here and only here: before this transaction nothing holds it.
    row->roundSeed = services().random ? services().random->secretBytes(record::SeedSize) : systemRandomBytes(record::SeedSize);
    n.commitment = record::hex(record::roundCommitment(row->roundSeed));
    // The cards that play: the validated set as the record holds it at this entry. A hundred
    // thousand of them are read from the card table's index of validated cards (see keptCards)
    // into the set's tree as they come, with no list of them kept: the round opens at once.
    record::CardTree set;
    int count = 0;
    if (const cards::CardModel* m = cards::CardModel::forModel(n.model); m && m_db.tableExists(m->cardTable())) {
        DirectStatement q(m_db, QStringLiteral("SELECT Cartela, Valid_tipo FROM %1 WHERE Codigo_cab=1 AND Validado='Sim' "
                                               "ORDER BY Cartela")
                                    .arg(m->cardTable().quoted()));
        while (q.next()) {
            set.set(int(q.integer(0)), record::kindValue(recordKind(q.utf8(1))));
            ++count;
        }
    }
    QByteArray root(64, Qt::Uninitialized);
    record::hexInto(set.root(), root.data());
    append(QStringLiteral("rodada"), QStringLiteral("r=%1 chances=%2 C=%3 V=%4 validadas=%5")
                                         .arg(n.round)
                                         .arg(row->chances)
                                         .arg(QString::fromLatin1(n.commitment))
                                         .arg(QString::fromLatin1(root))
                                         .arg(count));
    row->roundSeq = m_db.scalar(sql("SELECT max(SEQ) FROM %2")).toInt();
    saveRound(*row);
    tx.commit();
    remember(*row);
}

void Ledger::revealRound(Row& row)
{
    if (row.info.version < 2 || row.roundSeed.size() != record::SeedSize)
        return;
    append(QStringLiteral("semente"), QStringLiteral("r=%1 S=%2").arg(row.info.round).arg(QString::fromLatin1(record::hex(row.roundSeed))));
    row.roundSeed.clear();
    row.info.roundOpen = false;
    row.info.called.clear();
}

QList<int> Ledger::validatedAfterRoundOpened() const
{
    const auto row = openRow();
    if (!row || row->info.closed || row->info.version < 2 || !row->info.roundOpen || row->roundSeq <= 0)
        return {};
    QList<int> cards;
    QSqlQuery q = m_db.exec(sql("SELECT LINHA FROM %2 WHERE SEQ > ? ORDER BY SEQ"), {row->roundSeq});
    while (q.next()) {
        const QList<QByteArray> f = q.value(0).toString().toUtf8().split('\t');
        if (f.size() != 5 || (f[2] != "validada" && f[2] != "invalidada"))
            continue;
        const int card = f[3].split(' ').value(0).mid(8).toInt();
        if (f[2] == "validada" && !cards.contains(card))
            cards << card;
        else if (f[2] == "invalidada")
            cards.removeAll(card);
    }
    return cards;
}

int Ledger::nextElectronicBall() const
{
    const auto row = openRow();
    if (!row || row->info.closed)
        return 0;
    const NightInfo& n = row->info;
    if (n.version >= 2) {
        if (!n.roundOpen || row->roundSeed.size() != record::SeedSize)
            return 0;
        std::array<bool, 76> called{};
        for (auto it = n.called.cbegin(); it != n.called.cend(); ++it)
            called[size_t(it.key())] = true;
        return record::Derivation(row->roundSeed).ball(quint32(n.round), quint32(n.draws + 1), called);
    }
    if (row->seed.size() != record::SeedSize)
        return 0;
    std::array<bool, 76> called{};
    if (n.roundOpen)
        for (auto it = n.called.cbegin(); it != n.called.cend(); ++it)
            called[size_t(it.key())] = true;
    const int r = n.roundOpen ? n.round : n.round + 1;
    return record::Derivation(row->seed).ball(quint32(r), quint32(n.draws + 1), called);
}

void Ledger::ballCalled(int ball, bool electronic, int chances)
{
    auto row = openRow();
    if (!row || row->info.closed)
        throw DbError(t("A noite do sorteio foi encerrada: nenhuma pedra pode mais ser registrada nela."));
    if (const auto broken = row->info.roundOpen || row->info.version >= 2 ? chainBreak() : checkBeforeRound())
        throw DbError(broken->message);
    // Until the write goes through, the table alone says what the row is.
    m_row.reset();
    Transaction tx(m_db);
    if (row->info.version >= 2 && !row->info.roundOpen) {
        openRound(chances);
        row = openRow();
    }
    NightInfo& n = row->info;
    if (!n.roundOpen) {
        n.round += 1;
        n.roundOpen = true;
        n.called.clear();
        clearShown(*row);
        row->chances = std::clamp(chances, 1, 3);
        append(QStringLiteral("rodada"), QStringLiteral("r=%1 chances=%2").arg(n.round).arg(row->chances));
    }
    n.draws += 1;
    n.called.insert(ball, n.draws);
    append(QStringLiteral("pedra"), QStringLiteral("r=%1 d=%2 pedra=%3 origem=%4")
                                        .arg(n.round)
                                        .arg(n.draws)
                                        .arg(ball)
                                        .arg(electronic ? t("eletrônica") : QStringLiteral("digitada")));
    saveRound(*row);
    tx.commit();
    remember(*row);
}

void Ledger::ballTakenBack(int ball)
{
    auto row = openRow();
    if (!row || row->info.closed || !row->info.roundOpen || !row->info.called.contains(ball))
        return;
    m_row.reset();
    Transaction tx(m_db);
    NightInfo& n = row->info;
    append(QStringLiteral("retirada"), QStringLiteral("r=%1 d=%2 pedra=%3").arg(n.round).arg(n.called.value(ball)).arg(ball));
    n.called.remove(ball);
    saveRound(*row);
    tx.commit();
    remember(*row);
}

void Ledger::winnersShown(const QList<std::pair<int, int>>& winners)
{
    // Most balls of a game have no winner: when none is shown and none was, a glance at the
    // night's mark is all the step needs.
    if (winners.isEmpty() && m_shown.isEmpty() && m_shownMark != 0) {
        DirectStatement& mark = kept(m_markQuery, "SELECT NOITE, VENCEDORES_MARCA, ENCERRADA FROM %1 ORDER BY NOITE DESC LIMIT 1");
        const bool same = mark.next() && mark.integer(1) == m_shownMark;
        mark.reset();
        if (same)
            return;
    }
    auto row = openRow();
    if (!row || row->info.closed || !row->info.roundOpen)
        return;
    if (m_shownMark == 0 || m_shownMark != row->mark) {
        m_shown.clear();
        QSqlQuery q = m_db.exec(sql("SELECT CARTELA, CHANCE FROM %3"));
        while (q.next())
            m_shown.insert(q.value(0).toInt(), q.value(1).toInt());
        q.finish();
        m_shownMark = row->mark;
    }
    // Only what changed since the last step is written: the cards that now win (or win on
    // another chance), and those that stopped winning after a take-back. A card that stops
    // winning is written again if it completes later.
    QList<std::pair<int, int>> added;
    qsizetype kept = 0;
    for (const auto& w : winners) {
        const auto it = m_shown.constFind(w.first);
        if (it != m_shown.constEnd())
            ++kept;
        if (it == m_shown.constEnd() || *it != w.second)
            added << w;
    }
    QList<int> gone;
    if (kept < m_shown.size()) {
        QSet<int> now;
        now.reserve(winners.size());
        for (const auto& w : winners)
            now.insert(w.first);
        for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
            if (!now.contains(it.key()))
                gone << it.key();
    }
    if (added.isEmpty() && gone.isEmpty())
        return;
    const QByteArray round = "r=" + QByteArray::number(row->info.round) + " cartela=";
    const QByteArray balls = " pedras=" + QByteArray::number(row->info.called.size());
    m_row.reset();
    Transaction tx(m_db);
    appendEach(QStringLiteral("ganhador"), added.size(), [&](qsizetype i, QByteArray& line) {
        line += round;
        record::appendDecimal(line, added[i].first);
        line += " chance=";
        record::appendDecimal(line, added[i].second);
        line += balls;
    });
    if (!added.isEmpty()) {
        DirectStatement put(m_db, sql("INSERT OR REPLACE INTO %3 (CARTELA, CHANCE) VALUES (?, ?)"));
        for (const auto& [card, chance] : added)
            put.bind(0, card).bind(1, chance).run();
    }
    if (!gone.isEmpty()) {
        DirectStatement drop(m_db, sql("DELETE FROM %3 WHERE CARTELA=?"));
        for (int card : gone)
            drop.bind(0, card).run();
    }
    row->mark = newMark();
    m_db.exec(sql("UPDATE %1 SET VENCEDORES_MARCA=? WHERE NOITE=?"), {row->mark, row->info.night});
    tx.commit();
    remember(*row);
    for (const auto& [card, chance] : added)
        m_shown.insert(card, chance);
    for (int card : gone)
        m_shown.remove(card);
    m_shownMark = row->mark;
}

void Ledger::roundZeroed()
{
    auto row = openRow();
    if (!row || row->info.closed || !row->info.roundOpen)
        return;
    m_row.reset();
    Transaction tx(m_db);
    append(QStringLiteral("zerada"), QStringLiteral("r=%1").arg(row->info.round));
    revealRound(*row);
    row->info.roundOpen = false;
    row->info.called.clear();
    clearShown(*row);
    saveRound(*row);
    tx.commit();
    remember(*row);
}

void Ledger::cardsValidated(const QList<int>& cardNumbers, const QString& validationKind)
{
    if (!nightOpen() || cardNumbers.isEmpty())
        return;
    Transaction tx(m_db);
    const QByteArray kind = " tipo=" + recordKind(validationKind).toUtf8();
    appendEach(QStringLiteral("validada"), cardNumbers.size(), [&](qsizetype i, QByteArray& line) {
        line += "cartela=";
        record::appendDecimal(line, cardNumbers[i]);
        line += kind;
    });
    tx.commit();
}

void Ledger::validationsRemoved(const QList<int>& cardNumbers)
{
    if (!nightOpen() || cardNumbers.isEmpty())
        return;
    Transaction tx(m_db);
    QStringList entries;
    for (int c : cardNumbers)
        entries << QStringLiteral("cartela=%1").arg(c);
    appendAll(QStringLiteral("invalidada"), entries);
    tx.commit();
}

int Ledger::spin(const QList<int>& cards, bool paidOnly)
{
    auto row = openRow();
    if (!row || row->info.closed || cards.isEmpty())
        return 0;
    NightInfo& n = row->info;
    const int g = n.spins + 1;
    if (n.version >= 2) {
        // Each spin its own seed, made and revealed in the spin's entry with the set it picked among.
        const QByteArray seed = services().random ? services().random->secretBytes(record::SeedSize)
                                                  : systemRandomBytes(record::SeedSize);
        const int card = cards[qsizetype(record::Derivation(seed).index("sorte", quint32(n.round), quint32(g), quint32(cards.size())))];
        m_row.reset();
        Transaction tx(m_db);
        append(QStringLiteral("giro"), QStringLiteral("r=%1 g=%2 cartela=%3 pagas=%4 conjunto=%5 cartelas=%6 S=%7")
                                           .arg(n.round)
                                           .arg(g)
                                           .arg(card)
                                           .arg(paidOnly ? 1 : 0)
                                           .arg(QString::fromLatin1(record::hex(record::cardSetHash(cards))))
                                           .arg(cards.size())
                                           .arg(QString::fromLatin1(record::hex(seed))));
        n.spins = g;
        saveRound(*row);
        tx.commit();
        remember(*row);
        return card;
    }
    if (row->seed.size() != record::SeedSize)
        return 0;
    const int card = cards[qsizetype(record::Derivation(row->seed).index("sorte", quint32(n.round), quint32(g),
                                                                              quint32(cards.size())))];
    m_row.reset();
    Transaction tx(m_db);
    append(QStringLiteral("giro"), QStringLiteral("r=%1 g=%2 cartela=%3 pagas=%4").arg(n.round).arg(g).arg(card).arg(paidOnly ? 1 : 0));
    n.spins = g;
    saveRound(*row);
    tx.commit();
    remember(*row);
    return card;
}

bool Ledger::closeNight()
{
    auto row = openRow();
    if (!row || row->info.closed)
        return false;
    m_row.reset();
    Transaction tx(m_db);
    if (row->info.version >= 2) {
        revealRound(*row);
        append(QStringLiteral("encerramento"), QStringLiteral("noite=%1").arg(row->info.night));
    } else {
        append(QStringLiteral("encerramento"),
               QStringLiteral("noite=%1 S=%2").arg(row->info.night).arg(QString::fromLatin1(record::hex(row->seed))));
    }
    row->info.closed = true;
    saveRound(*row);
    tx.commit();
    remember(*row);
    return true;
}

// Why a round is checked from the last entry this run checked, not from the night's start: a
// night holds an entry for every card validated (a hundred thousand of them), and a round must
// open in a few milliseconds. The whole night is checked when the event opens (and whenever the
// entry last checked is no longer as it was); after that, this run itself writes most entries
// and carries the check over them as it writes. So what the check before a round reads is what
// another program wrote since, plus the entry last checked, hashed again, and the night's mark
// of its newest entry. An entry older than that, altered while the program runs, is found at the
// next opening of the event, and by the checker of the record file at any time.
std::optional<ChainBreak> Ledger::checkNight()
{
    Watch& w = watch();
    w.forget();
    const auto row = openRow();
    if (!row || row->info.closed)
        return std::nullopt;
    const int night = row->info.night;
    // The night starts at its commitment; the entry before it anchors the first link. Without
    // the commitment (deleted), the whole record is walked and the gap names where it was.
    int anchorSeq = 0;
    QByteArray anchorHash = record::zeroHash();
    QSqlQuery first = m_db.exec(sql("SELECT SEQ FROM %2 WHERE LINHA LIKE ? ORDER BY SEQ DESC LIMIT 1"),
                                {QStringLiteral("%\tcompromisso\tnoite=%1 %").arg(night)});
    if (first.next()) {
        const int start = first.value(0).toInt();
        first.finish();
        QSqlQuery before = m_db.exec(sql("SELECT SEQ, LINHA FROM %2 WHERE SEQ < ? ORDER BY SEQ DESC LIMIT 1"), {start});
        if (before.next()) {
            anchorSeq = before.value(0).toInt();
            anchorHash = record::hex(record::sha256(before.value(1).toString().toUtf8()));
        }
    }
    return walk(night, anchorSeq, anchorHash);
}

std::optional<ChainBreak> Ledger::checkBeforeRound()
{
    const auto row = openRow();
    if (!row || row->info.closed)
        return std::nullopt;
    Watch& w = watch();
    if (w.night != row->info.night || w.seq == 0)
        return checkNight();
    if (w.fault)
        return w.fault;
    // The entry last checked must still be there and hash as it did; if not (deleted, altered,
    // or a write of this run rolled back), the whole night tells which.
    bool holds = false;
    if (QSqlQuery q = m_db.exec(sql("SELECT LINHA, HASH FROM %2 WHERE SEQ=?"), {w.seq}); q.next())
        holds = q.value(1).toString().toLatin1() == w.hash && record::hex(record::sha256(q.value(0).toString().toUtf8())) == w.hash;
    if (!holds)
        return checkNight();
    return walk(row->info.night, w.seq, w.hash);
}

std::optional<ChainBreak> Ledger::chainBreak()
{
    const auto row = openRow();
    if (!row || row->info.closed)
        return std::nullopt;
    const Watch& w = watch();
    if (w.night != row->info.night || w.seq == 0)
        return checkNight();
    return w.fault;
}

std::optional<ChainBreak> Ledger::walk(int night, int anchorSeq, const QByteArray& anchorHash)
{
    std::optional<ChainBreak> fault;
    int lastSeq = anchorSeq;
    QByteArray lastHash = anchorHash;
    {
        DirectStatement q(m_db, sql("SELECT SEQ, LINHA, HASH FROM %2 WHERE SEQ > ? ORDER BY SEQ"));
        q.bind(0, anchorSeq);
        record::Entry e;
        while (q.next()) {
            const int seq = int(q.integer(0));
            e.text = q.utf8(1).toByteArray();
            // The fields point into the line and hold offsets no longer than an entry: a line
            // longer than any the program writes is a break of its own, named by its first bytes.
            const bool tooLong = e.text.size() > record::MaxLineBytes;
            e.fields = record::EntryFields::of(QByteArrayView(e.text).first(std::min<qsizetype>(e.text.size(), record::MaxLineBytes)));
            const QByteArray own = record::hex(record::sha256(e.text));
            QString why = tooLong ? t("a linha tem %1 bytes, mais que os %2 de uma entrada").arg(e.text.size()).arg(record::MaxLineBytes)
                                  : record::linkFault(e, lastSeq + 1, lastHash);
            // The table's numbering must be the lines' own: an entry moved to another place
            // would have the next entry written with a gap that only the file's check finds.
            if (why.isEmpty() && seq != lastSeq + 1)
                why = record::linkFault(e, seq, lastHash);
            if (why.isEmpty() && q.utf8(2) != QByteArrayView(own))
                why = t("a linha não confere com o hash gravado com ela: a entrada foi alterada");
            if (!why.isEmpty()) {
                fault = breakAt(seq, e.fields.size() > 2 ? e.fields[2] : QByteArray(), why);
                q.reset();
                break;
            }
            lastSeq = seq;
            lastHash = own;
        }
    }
    if (!fault) {
        const QByteArray mark = m_db.scalar(sql("SELECT ULTIMA_ENTRADA FROM %1 WHERE NOITE=?"), {night}).toString().toUtf8();
        if (const auto cut = cutAt(m_db, mark, lastSeq, lastHash))
            fault = cutBreak(*cut);
    }
    Watch& w = watch();
    w.night = night;
    w.seq = lastSeq;
    w.hash = lastHash;
    w.fault = fault;
    return fault;
}

int Ledger::finishedThrough() const
{
    const auto row = openRow();
    if (!row)
        return 0;
    const NightInfo& n = row->info;
    if (!n.closed) {
        const int finished = n.roundOpen ? n.round - 1 : n.round;
        if (n.version < 2 || finished == 0)
            return 0;
        if (n.roundOpen)
            return row->roundSeq - 1;
    }
    return m_db.scalar(sql("SELECT coalesce(max(SEQ),0) FROM %2")).toInt();
}

QByteArray Ledger::exportText(int through, bool withCards) const
{
    const bool second = m_db.scalar(sql("SELECT coalesce(max(VERSAO),1) FROM %1")).toInt() >= 2;
    QByteArray out = QByteArray(second ? record::HeaderV2 : record::Header) + '\n';
    QSqlQuery q = m_db.exec(sql("SELECT LINHA FROM %2 WHERE SEQ <= ? ORDER BY SEQ"), {through > 0 ? through : INT_MAX});
    while (q.next()) {
        out += q.value(0).toString().toUtf8();
        out += '\n';
    }
    q.finish();
    const auto n = night();
    const cards::CardModel* m = n ? cards::CardModel::forModel(n->model) : nullptr;
    const QList<QByteArray> lines = m && withCards ? preparedCardLines(m_db, m->cardTable().file()) : QList<QByteArray>{};
    out += QByteArrayLiteral("CARTELAS ") + QByteArray::number(m ? m->modelNumber : 20) + ' ' + QByteArray::number(lines.size()) + '\n';
    for (const QByteArray& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

KeptCards keptCards(Database& db, const QString& tableFile)
{
    const cards::CardModel* m = cards::CardModel::forTable(tableFile);
    if (!m || !db.tableExists(m->cardTable())) {
        const QList<QByteArray> lines = preparedCardLines(db, tableFile);
        return {record::hex(record::cardsHash(lines)), int(lines.size())};
    }
    const QString name = m->cardTable().name();
    const QString table = m->cardTable().quoted();
    // A round's opening reads the validated cards alone (its V): an index that holds them in card
    // order answers it without walking the cards' grids, a hundred thousand of them in a few
    // milliseconds. Partial, so that no other statement on the card table picks it over the
    // plain scan it was written for (an index led by Codigo_cab made every ball slower).
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Cartela, Valid_tipo) WHERE Codigo_cab=1 AND Validado='Sim'")
                .arg(quoteName(QStringLiteral("Sorteio_Validadas_%1_v").arg(m->modelNumber)), table));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TABELA TEXT PRIMARY KEY COLLATE NOCASE, R TEXT NOT NULL, "
                           "CARTELAS INTEGER NOT NULL)")
                .arg(QLatin1String(KeptCardsTable)));
    const QString prefix = QStringLiteral("Sorteio_Cartelas_%1_").arg(m->modelNumber);
    const QStringList triggers{prefix + QLatin1String("incluida"), prefix + QLatin1String("alterada"),
                               prefix + QLatin1String("excluida")};
    const int present = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND "
                                                 "tbl_name=? COLLATE NOCASE AND name IN (?, ?, ?)"),
                                  {name, triggers[0], triggers[1], triggers[2]})
                            .toInt();
    if (present == int(triggers.size())) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT R, CARTELAS FROM %1 WHERE TABELA=?").arg(QLatin1String(KeptCardsTable)), {name});
        if (q.next())
            return {q.value(0).toString().toLatin1(), q.value(1).toInt()};
    }
    if (present != int(triggers.size())) {
        // Only the columns R covers wake the triggers: a sale, a score or a zeroing changes none.
        QStringList columns{QStringLiteral("Cartela"), QStringLiteral("Codigo_cab")};
        for (int chance = 1; chance <= 3; ++chance)
            columns << cards::numberFields(m->n, chance);
        const QString forget = QStringLiteral("DELETE FROM %1 WHERE TABELA=%2;").arg(QLatin1String(KeptCardsTable), quoteText(name));
        for (const QString& trigger : triggers)
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteName(trigger)));
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.Codigo_cab=1 BEGIN %3 END")
                    .arg(quoteName(triggers[0]), table, forget));
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN OLD.Codigo_cab=1 OR NEW.Codigo_cab=1 BEGIN %4 END")
                    .arg(quoteName(triggers[1]), columns.join(QLatin1Char(',')), table, forget));
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN OLD.Codigo_cab=1 BEGIN %3 END")
                    .arg(quoteName(triggers[2]), table, forget));
    }
    platform::Sha256 hash;
    int count = 0;
    forEachPreparedCardLine(db, tableFile, [&](QByteArrayView line) {
        hash.add(line);
        hash.add("\n", 1);
        ++count;
    });
    const KeptCards kept{record::hex(hash.result()), count};
    db.exec(QStringLiteral("INSERT OR REPLACE INTO %1 (TABELA, R, CARTELAS) VALUES (?, ?, ?)").arg(QLatin1String(KeptCardsTable)),
            {name, QString::fromLatin1(kept.cardsHash), kept.count});
    return kept;
}

namespace {

// A number field read as the record has always read it (Qt's own conversion of the stored
// value), without asking Qt for the plain integers that make up every honest card.
int cardField(const DirectStatement& q, const DirectStatement::Value& v, int column)
{
    switch (v.kind) {
    case DirectStatement::Kind::Integer: return int(v.integer);
    case DirectStatement::Kind::Real: return QVariant(v.real).toInt();
    case DirectStatement::Kind::Text: return QVariant(q.text(column)).toInt();
    case DirectStatement::Kind::Blob: return QVariant(q.utf8(column).toByteArray()).toInt();
    case DirectStatement::Kind::Null: return 0;
    }
    return 0;
}

} // namespace

void forEachPreparedCardLine(Database& db, const QString& tableFile, const std::function<void(QByteArrayView)>& take)
{
    const cards::CardModel* m = cards::CardModel::forTable(tableFile);
    if (!m || !db.tableExists(m->cardTable()))
        return;
    QStringList columns{QStringLiteral("Cartela")};
    for (int chance = 1; chance <= 3; ++chance)
        columns << cards::numberFields(m->n, chance);
    // A hundred thousand cards of 61 fields each: read in place, one line buffer for them all.
    DirectStatement q(db, QStringLiteral("SELECT %1 FROM %2 WHERE Codigo_cab=1 ORDER BY Cartela")
                              .arg(columns.join(QLatin1Char(',')), m->cardTable().quoted()));
    const int fields = int(columns.size());
    std::vector<DirectStatement::Value> row(static_cast<std::size_t>(fields));
    std::vector<int> numbers(static_cast<std::size_t>(fields));
    QByteArray line;
    line.reserve(256);
    while (q.next()) {
        q.values(0, fields, row.data());
        for (int f = 0; f < fields; ++f)
            numbers[size_t(f)] = cardField(q, row[size_t(f)], f);
        // A card sold with fewer chances has no numbers in the grids it does not carry: the
        // line holds the grids up to the first one a field of which has no number.
        int grids = 0;
        while (grids < 3 && std::all_of(numbers.begin() + 1 + grids * m->n, numbers.begin() + 1 + (grids + 1) * m->n,
                                        [](int v) { return v > 0; }))
            ++grids;
        line.resize(0);
        record::appendCardLine(line, numbers[0], numbers.data() + 1, m->n, grids);
        take(line);
    }
}

QList<QByteArray> preparedCardLines(Database& db, const QString& tableFile)
{
    QList<QByteArray> lines;
    forEachPreparedCardLine(db, tableFile, [&](QByteArrayView line) { lines << line.toByteArray(); });
    return lines;
}

CloseOutcome closeNightAsking(Database& db, const Ask& ask)
{
    CloseOutcome out;
    try {
        Ledger ledger(db);
        if (!ledger.nightOpen()) {
            out.notices << plainNotice(t("Não há noite de sorteio aberta para encerrar."));
            return out;
        }
        const NightInfo n = *ledger.night();
        const int night = n.night;
        const QString text = closeQuestionText(n);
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
                                       .arg(night));
    } catch (const DbError& e) {
        out.notices << errorNotice(e.message());
    }
    return out;
}

QString closeQuestionText(const NightInfo& n)
{
    const QString ask = t("Encerrar a noite %1 do sorteio?").arg(n.night);
    if (n.version < 2)
        return ask + t("\n\nA semente da noite será revelada no registro, para que qualquer pessoa confira as pedras. Depois "
                       "disso nenhuma pedra pode mais ser sorteada com ela: o próximo sorteio abre uma nova noite, com novo "
                       "compromisso.");
    // Version 2: each round's seed is revealed as the round ends; the close reveals only the
    // seed of a round still under way.
    QString seeds;
    if (n.roundOpen)
        seeds = t("A rodada %1 está em andamento: a semente dela será revelada no registro agora, para que qualquer pessoa "
                  "confira as suas pedras.")
                    .arg(n.round)
            + (n.round > 1 ? t(" A semente de cada rodada anterior já foi revelada quando ela terminou.") : QString());
    else if (n.round > 0)
        seeds = t("Nenhuma rodada está em andamento: a semente de cada rodada já foi revelada no registro quando ela terminou.");
    else
        seeds = t("A noite ainda não teve rodada: não há semente a revelar.");
    return ask + QStringLiteral("\n\n") + seeds
        + t(" Depois disso nenhuma pedra pode mais ser registrada nesta noite: a próxima venda ou o próximo sorteio abre uma "
            "nova noite.");
}

QString nightClosedText(const std::optional<NightInfo>& night)
{
    if (night && night->version >= 2)
        return t("A noite do sorteio foi encerrada, com a semente de cada rodada revelada no registro");
    return t("A noite do sorteio foi encerrada e a sua semente revelada");
}

QString closeNightHint(const std::optional<NightInfo>& night)
{
    if (night && night->version < 2 && !night->closed)
        return t("Encerra a noite do sorteio e revela a semente, para que qualquer um confira as pedras");
    return t("Encerra a noite do sorteio e revela a semente da rodada em andamento; a de cada rodada já é revelada quando "
             "ela termina");
}

QStringList Ledger::takeNightsClosedTexts()
{
    QStringList out;
    if (const int old = takeOldNightClosed())
        out << oldNightClosedText(old);
    if (const int renewed = takeNightRenewed())
        out << nightRenewedText(renewed, night()->night);
    return out;
}

QString nightRenewedText(int closedNight, int newNight)
{
    return t("As cartelas preparadas mudaram antes da primeira rodada: a noite %1 foi encerrada no registro sem nenhuma "
             "rodada, e a noite %2 aberta com as cartelas de agora.")
        .arg(closedNight)
        .arg(newNight);
}

QString oldNightClosedText(int night)
{
    return t("A noite %1, aberta por uma versão anterior do programa, foi encerrada e sua semente revelada no registro; "
             "daqui em diante cada rodada tem semente própria.")
        .arg(night);
}

QString commitmentCaption(const std::optional<NightInfo>& night)
{
    if (!night)
        return t("Compromisso (C): a noite ainda não foi aberta");
    if (night->version >= 2 && !night->closed && night->commitment.isEmpty())
        return t("Noite %1. Compromisso da rodada (C): a rodada ainda não foi aberta").arg(night->night);
    if (night->version >= 2 && !night->closed)
        return t("Noite %1, rodada %2. Compromisso da rodada (C): %3").arg(night->night).arg(night->round).arg(QString::fromLatin1(night->commitment));
    if (night->closed)
        return t("Noite %1 encerrada. Compromisso (C): %2").arg(night->night).arg(QString::fromLatin1(night->commitment));
    return t("Noite %1. Compromisso (C): %2").arg(night->night).arg(QString::fromLatin1(night->commitment));
}

QString displayRecordLine(const std::optional<NightInfo>& night, const QByteArray& newestHash)
{
    if (!night || night->commitment.isEmpty())
        return {};
    return t("C %1 · registro %2").arg(QString::fromLatin1(night->commitment.left(16)), QString::fromLatin1(newestHash.left(8)));
}

ExportOutcome exportRecordFile(const QString& eventFolder, const QString& file)
{
    ExportOutcome out;
    if (!QFileInfo::exists(QDir(eventFolder).filePath(QString::fromLatin1(Database::FileName)))) {
        out.exitCode = 2;
        out.message = t("Nenhum evento encontrado em %1").arg(eventFolder);
        return out;
    }
    try {
        Database db(QStringLiteral("DrawRecordExport"));
        db.setFolder(eventFolder);
        db.open();
        Ledger ledger(db);
        const QByteArray text = ledger.exportText();
        const int entries = ledger.entryCount();
        const auto n = ledger.night();
        db.close();
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
            out.exitCode = 2;
            out.message = t("Não foi possível gravar %1: %2").arg(file, f.errorString());
            return out;
        }
        out.message = t("Registro do sorteio gravado em %1: %2 entradas").arg(file).arg(entries);
        if (n && !n->closed && n->version < 2)
            out.message += t("; a noite %1 ainda não foi encerrada (a semente só aparece no encerramento)").arg(n->night);
        else if (n && !n->closed && n->roundOpen)
            out.message += t("; a rodada %1 da noite %2 está em andamento (a semente dela aparece quando ela terminar; as "
                             "rodadas anteriores já podem ser conferidas)")
                               .arg(n->round)
                               .arg(n->night);
        else if (n && !n->closed)
            out.message += t("; a noite %1 segue aberta, e cada rodada terminada já tem a sua semente no registro").arg(n->night);
        else if (!n)
            out.message += t("; nenhuma noite de sorteio foi aberta neste evento");
    } catch (const DbError& e) {
        out.exitCode = 2;
        out.message = e.message();
    }
    return out;
}

} // namespace orb::record
