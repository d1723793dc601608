// The night's draw record: the rule's known answers (the README's test vector among them), a
// whole night played through the draw, the verification, a validation and the spin, then
// checked; the same night tampered with in every way the checker must catch, each at its
// entry; the files the checker refuses; a kill -9 at any moment; no ball after the close; and
// the seed in nothing the program shows, logs or sends before the close.

#include "../draw/drawfixture.h"
#include "app/tables.h"
#include "board/state.h"
#include "draw/balldraw.h"
#include "draw/eventdatabase.h"
#include "draw/validation.h"
#include "draw/verification.h"
#include "record/commandline.h"
#include "record/ledger.h"
#include "record/record.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <random>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

QByteArray vectorSeed()
{
    QByteArray s;
    for (int i = 0; i < 32; ++i)
        s += char(i);
    return s;
}

// The README's own lines: its test vectors are read from it, so its figures cannot drift from the code.
QStringList readmeLines()
{
    QFile f(QStringLiteral(ORB_RECORD_DATA "/../../../README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// The cells of each row of the README's table whose header line is `header`, without the
// backquotes around a value.
QList<QStringList> readmeTable(const QString& header)
{
    const QStringList lines = readmeLines();
    QList<QStringList> rows;
    for (qsizetype i = lines.indexOf(header) + 2; i > 1 && i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
        QStringList cells = lines[i].split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2);
        for (QString& c : cells)
            c = c.trimmed().remove(QLatin1Char('`'));
        rows << cells;
    }
    return rows;
}

// Cards with the kind each is validated as: a set as V_r values it.
using KindedCards = QList<std::pair<int, QByteArray>>;

// "4, 9, 300": the numbers of a README cell.
QList<int> numbersIn(const QString& cell)
{
    QList<int> out;
    for (const QString& n : cell.split(QStringLiteral(", ")))
        out << n.toInt();
    return out;
}

Ask answering(int button)
{
    return [button](const Notice& n) { return n.buttons == Ok ? int(Ok) : button; };
}

void land(BallDraw& d)
{
    for (int i = 0; i < 10 && d.view().fallInterval != 0; ++i)
        d.fallStep();
}

// The open round's S_r, where the ledger keeps it until the round ends.
QByteArray roundSeedInDatabase(Database& db, int night)
{
    return QByteArray::fromHex(db.scalar(QStringLiteral("SELECT SEMENTE_RODADA FROM Sorteio_Noite WHERE NOITE=?"), {night}).toString().toLatin1());
}

// A night of version 1 an older program opened and left open: its commitment alone, over the
// prepared cards, with the README's seed kept as that program kept it.
void openVersionOneNight(DrawFixture& f)
{
    record::Ledger::ensureTables(*f.db);
    const QList<QByteArray> cards = record::preparedCardLines(*f.db, f.bingo->cardTable().file());
    const QByteArray c = record::hex(record::commitment(vectorSeed()));
    const QByteArray line = record::entryLine(1, QStringLiteral("2026-12-14T20:00:00-03:00"), QStringLiteral("compromisso"),
                                              QStringLiteral("noite=1 C=%1 R=%2 modelo=20 cartelas=%3")
                                                  .arg(QString::fromLatin1(c), QString::fromLatin1(record::hex(record::cardsHash(cards))))
                                                  .arg(cards.size()),
                                              record::zeroHash());
    f.db->exec(QStringLiteral("INSERT INTO Sorteio_Registro (SEQ, LINHA, HASH) VALUES (1, ?, ?)"),
               {QString::fromUtf8(line), QString::fromLatin1(record::hex(record::sha256(line)))});
    f.db->exec(QStringLiteral("INSERT INTO Sorteio_Noite (NOITE, SEMENTE, C, R, MODELO, NUM_CART, VERSAO) VALUES (1, ?, ?, ?, 20, ?, 1)"),
               {QString::fromLatin1(record::hex(vectorSeed())), QString::fromLatin1(c),
                QString::fromLatin1(record::hex(record::cardsHash(cards))), int(cards.size())});
}

QByteArray storedV1Night()
{
    QFile f(QStringLiteral(ORB_RECORD_DATA "/night-v1.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a record; the entries are lines 1..entries().
struct Lines {
    QList<QByteArray> all;
    explicit Lines(const QByteArray& text) : all(text.split('\n')) {}
    int entries() const
    {
        for (int i = 1; i < all.size(); ++i)
            if (all[i].startsWith("CARTELAS "))
                return i - 1;
        return 0;
    }
    // The place of the first entry of `kind` whose data holds `part`.
    int find(const QByteArray& kind, const QByteArray& part = {}, int from = 1) const
    {
        for (int p = from; p <= entries(); ++p) {
            const QList<QByteArray> f = all[p].split('\t');
            if (f.size() == 5 && f[2] == kind && f[3].contains(part))
                return p;
        }
        return 0;
    }
    QByteArray field(int place, int i) const { return all[place].split('\t').value(i); }
    void setField(int place, int i, const QByteArray& value)
    {
        QList<QByteArray> f = all[place].split('\t');
        f[i] = value;
        all[place] = f.join('\t');
    }
    // A forger's repair: numbers and hashes made right again after a change.
    void rechain()
    {
        QByteArray prev = record::zeroHash();
        const int n = entries();
        for (int p = 1; p <= n; ++p) {
            setField(p, 0, QByteArray::number(p));
            setField(p, 4, prev);
            prev = record::hex(record::sha256(all[p]));
        }
    }
    QByteArray text() const { return all.join('\n'); }
    // A forger's repair of a round's V_r and count after the validations before it changed.
    void refreeze(int roundPlace)
    {
        QMap<int, QByteArray> set;
        for (int p = 1; p < roundPlace; ++p) {
            const QList<QByteArray> f = all[p].split('\t');
            const int card = f[3].split(' ').value(0).mid(8).toInt();
            if (f[2] == "compromisso")
                set.clear();
            else if (f[2] == "validada" && !set.contains(card))
                set.insert(card, f[3].split(' ').value(1).mid(5));
            else if (f[2] == "invalidada")
                set.remove(card);
        }
        QList<std::pair<int, QByteArray>> cards;
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            cards << std::pair{it.key(), it.value()};
        QList<QByteArray> data = field(roundPlace, 3).split(' ');
        data[3] = "V=" + record::hex(record::validatedSetHash(cards));
        data[4] = "validadas=" + QByteArray::number(cards.size());
        setField(roundPlace, 3, data.join(' '));
    }
};

// A datum of an entry's data: "pedra" of "r=1 d=2 pedra=33 origem=…" is 33.
QByteArray datum(const QByteArray& data, const QByteArray& key)
{
    for (const QByteArray& p : data.split(' '))
        if (p.startsWith(key + '='))
            return p.mid(key.size() + 1);
    return {};
}

// Every 32-byte value a copy of the event's database holds, in any table: a value of 32 bytes,
// 64 hex digits, or a run of 64 hex digits inside a text (a hash in an entry line).
QSet<QByteArray> secretsInCopy(Database& db, const QString& copy)
{
    QFile::remove(copy);
    db.exec(QStringLiteral("VACUUM INTO '%1'").arg(copy));
    QSet<QByteArray> found;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("insider"));
        c.setDatabaseName(copy);
        c.open();
        QStringList tables;
        for (QSqlQuery q(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), c); q.next();)
            tables << q.value(0).toString();
        static const QRegularExpression hexRun(QStringLiteral("[0-9a-fA-F]{64}"));
        for (const QString& t : tables)
            for (QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\"").arg(t), c); q.next();)
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    const QByteArray bytes = v.toByteArray();
                    if (bytes.size() == 32)
                        found.insert(bytes);
                    for (auto m = hexRun.globalMatch(v.toString()); m.hasNext();) {
                        const QString h = m.next().captured();
                        found.insert(QByteArray::fromHex(h.toLatin1()));
                    }
                }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("insider"));
    return found;
}

record::Verdict check(const QByteArray& text)
{
    const record::ParseResult parsed = record::parseRecord(text);
    if (!parsed.record)
        return {false, -1, parsed.error};
    return record::verifyRecord(*parsed.record);
}

// Collects every message the program logs while it lives.
struct LogSink {
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous;
    LogSink() { previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines() << m; }); }
    ~LogSink() { qInstallMessageHandler(previous); }
};

// A whole night, as the hall plays it: cards 1..20 sold before it opens; round 1 drawn by
// the electronic draw linked to the verification (only validated cards compete), a ball taken
// back, until a winner; card 21 sold during the night; round 2 typed from a physical cage; card
// 2's validation removed; a spin among paid cards; the close. `seen` gathers everything the operator was told and the
// board sent before the close.
QByteArray playNight(DrawFixture& f, QStringList* seen = nullptr, bool close = true)
{
    f.services->random.secrets = {vectorSeed()};
    f.validate(1, 20);
    auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
    c->readCardCounts();
    c->prepareShow(false);
    QList<board::SnapshotPtr> sent;
    board::Feed feed([&](board::SnapshotPtr s) { sent << s; }, {}, [] { return qint64(1); });
    feed.attach(c.get(), {}, QStringLiteral("evento"));
    QList<Notice> told;
    BallDraw d(*f.bingo, f.folder.path(), f.round);
    d.prepareShow();
    told << d.linkOn().notices;
    c->chooseChance(1);
    c->chooseCondition(1);
    told << d.afterOptions(false).notices;
    for (int i = 0; i < 3; ++i) {
        told << d.turnKnob(answering(Yes)).notices;
        land(d);
    }
    d.select(1);
    told << d.takeBackSelected(answering(Yes)).notices;
    for (int i = 0; i < 80 && !c->view().bannerBlinking; ++i) {
        told << d.turnKnob(answering(Yes)).notices;
        land(d);
    }
    told << d.zeroDraw(answering(Yes)).notices;
    d.linkOff();

    Validation v(*f.bingo, *f.db);
    v.activeTitle();
    told << v.check(QStringLiteral("21")).notices;
    told << v.write(1, false, {}).notices;

    told << c->startOrZero(answering(Yes)).notices;
    for (const char* n : {"5", "17", "33", "48"})
        told << c->callNumber(QString::fromLatin1(n)).notices;
    told << c->takeBackNumber(QStringLiteral("17"), answering(Yes)).notices;
    told << v.remove(QStringLiteral("2")).notices;

    LuckySpin s(*f.bingo, *f.db);
    told << s.startSpin(true).notices;
    for (int i = 0; i < 50; ++i)
        told << s.spinTick(true).notices;

    if (seen) {
        *seen << texts(told) << f.services->dialogs.texts() << record::commitmentCaption(c->ledger().night());
        for (const board::SnapshotPtr& snap : sent)
            *seen << QString::fromUtf8(snap->message);
        *seen << QString::fromUtf8(record::Ledger(*f.db).exportText());
    }
    if (close) {
        const record::CloseOutcome closed = record::closeNightAsking(*f.db, answering(Yes));
        if (!closed.done)
            qWarning() << "the close was refused" << texts(closed.notices);
        c->recordChanged();
    }
    feed.detach(c.get());
    return record::Ledger(*f.db).exportText();
}

// Changes an event's bingo.db as anyone with a SQLite tool could, over a connection of its own.
void asOutsider(const QString& file, const std::function<void(QSqlDatabase&)>& change)
{
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outsider"));
        c.setDatabaseName(file);
        QVERIFY(c.open());
        change(c);
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outsider"));
}

// An entry of the event's record: its sequence number and kind.
struct StoredEntry {
    int seq = 0;
    QByteArray kind;
    QByteArray line;
};

StoredEntry storedEntry(Database& db, const QString& where, const QVariantList& params = {})
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT SEQ, LINHA FROM Sorteio_Registro WHERE %1 LIMIT 1").arg(where), params);
    if (!q.next())
        return {};
    const QByteArray line = q.value(1).toString().toUtf8();
    return {q.value(0).toInt(), line.split('\t').value(2), line};
}

} // namespace

class TestDrawRecord : public QObject {
    Q_OBJECT

    QByteArray m_night;   // one honest night, played once
    QByteArray m_openNightDb;   // the database of another, still open, as a file

private slots:
    void initTestCase()
    {
        DrawFixture f;
        m_night = playNight(f);
        QVERIFY(!m_night.isEmpty());
    }

    // The rule's known answers, worked out apart from this code: the README's test vector
    // (S = 00 01 … 1f, the first five balls of round 1), a later round, another seed, the
    // cage's last balls, and spins over a few and many cards.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("seed");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("firstB");
        QTest::addColumn<int>("count");   // balls drawn one after the other; 0: one index among `among`
        QTest::addColumn<int>("among");
        QTest::addColumn<QList<int>>("expected");
        const QByteArray ff(32, char(0xff));
        QTest::newRow("test vector, round 1") << vectorSeed() << QByteArray("pedra") << 1 << 1 << 5 << 75 << QList<int>{70, 12, 2, 55, 40};
        QTest::newRow("round 2 from draw 6") << vectorSeed() << QByteArray("pedra") << 2 << 6 << 3 << 75 << QList<int>{28, 44, 71};
        QTest::newRow("version 2: round 3 from draw 13") << vectorSeed() << QByteArray("pedra") << 3 << 13 << 3 << 75 << QList<int>{23, 41, 14};
        QTest::newRow("seed ff") << ff << QByteArray("pedra") << 1 << 1 << 5 << 75 << QList<int>{71, 11, 50, 73, 4};
        QTest::newRow("the cage's last three") << vectorSeed() << QByteArray("pedra") << 1 << 1 << 75 << 75 << QList<int>{57, 21, 75};
        QTest::newRow("spin among 40") << vectorSeed() << QByteArray("sorte") << 0 << 1 << 0 << 40 << QList<int>{29};
        QTest::newRow("spin among 100000") << vectorSeed() << QByteArray("sorte") << 3 << 2 << 0 << 100000 << QList<int>{22811};
        QTest::newRow("one choice") << vectorSeed() << QByteArray("sorte") << 1 << 1 << 0 << 1 << QList<int>{0};
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, seed);
        QFETCH(QByteArray, tag);
        QFETCH(int, a);
        QFETCH(int, firstB);
        QFETCH(int, count);
        QFETCH(int, among);
        QFETCH(QList<int>, expected);
        const record::Derivation rule(seed);
        if (count == 0) {
            QCOMPARE(int(rule.index(tag, quint32(a), quint32(firstB), quint32(among))), expected.first());
            return;
        }
        std::array<bool, 76> called{};
        QList<int> balls;
        for (int d = firstB; d < firstB + count; ++d) {
            const int b = rule.ball(quint32(a), quint32(d), called);
            QVERIFY(b >= 1 && b <= 75 && !called[size_t(b)]);
            called[size_t(b)] = true;
            balls << b;
        }
        QCOMPARE(balls.mid(balls.size() - expected.size()), expected);
        QCOMPARE(record::hex(record::commitment(vectorSeed())),
                 QByteArray("928c8ea2b5be6f972658270770b7f84365f35da1ee7541b613cff258d2fd7821"));
    }

    // Version 2's hashes, worked out apart from this code (python3's hashlib): the README's C_r
    // of S_r = 00 01 … 1f, a V over three cards and a spin's set.
    void versionTwoHashes()
    {
        QCOMPARE(record::hex(record::roundCommitment(vectorSeed())),
                 QByteArray("efc03f5fa86bcd25345bdfe89a1fd9cfa8bd7f410c937094a483925be301fdc2"));
        QCOMPARE(record::hex(record::validatedSetHash({{1, "UNC"}, {2, "CH2"}, {3, "UNC"}})),
                 QByteArray("408becddc3a0c19bc9cf1a181529122fade6d57e7224002daa6a239a7d79b2cc"));
        QCOMPARE(record::hex(record::cardSetHash({1, 2, 3})), QByteArray("c9d665e4159399e3f01173363225025e9603fb2e56ecfbef167d0256fa3a7676"));
    }

    // A set's tree is one function of the set: changed card by card in any order, a card in the
    // middle taken out, emptied and filled again, it gives the root a fresh tree gives over the
    // same cards (and the empty set's root, worked out with python3's hashlib).
    void cardTreeFollowsChanges()
    {
        const QByteArray empty("ff70e4d168bcd91573d8837102f5176bed80035070eeb37c294e002a296c3138");
        QCOMPARE(record::hex(record::cardSetHash({})), empty);
        const auto rootOf = [](record::CardTree& tree) {
            QByteArray out(64, '0');
            record::hexInto(tree.root(), out.data());
            return out;
        };
        const auto fresh = [](const QMap<int, int>& values) {
            static const QByteArray kinds[] = {"", "UNC", "CH2", "CH3"};
            QList<std::pair<int, QByteArray>> cards;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                cards << std::pair{it.key(), kinds[it.value()]};
            return record::hex(record::validatedSetHash(cards));
        };
        record::CardTree tree;
        QCOMPARE(rootOf(tree), empty);
        QMap<int, int> values;
        std::mt19937 rng(5);
        for (int step = 1; step <= 3000; ++step) {
            // Mostly a few leaves' worth of cards, now and then anywhere up to the largest.
            const int card = step % 7 == 0 ? int(rng() % (record::CardTree::MaxCard + 1)) : int(rng() % 600);
            const int value = int(rng() % 4);
            tree.set(card, value);
            if (value == 0)
                values.remove(card);
            else
                values[card] = value;
            if (step % 250 == 0)
                QCOMPARE(rootOf(tree), fresh(values));
        }
        const QByteArray before = rootOf(tree);
        tree.set(-1, 1);
        tree.set(record::CardTree::MaxCard + 1, 1);
        QCOMPARE(rootOf(tree), before);
        tree.clear();
        QCOMPARE(rootOf(tree), empty);
        tree.set(record::CardTree::MaxCard, 2);
        tree.set(0, 3);
        QCOMPARE(rootOf(tree), fresh({{0, 3}, {record::CardTree::MaxCard, 2}}));
    }

    // Unbiased: a draw in the last, incomplete span of 2^64 is refused, the one below it taken.
    void rejection_data()
    {
        QTest::addColumn<quint64>("x");
        QTest::addColumn<quint32>("n");
        QTest::addColumn<int>("expected");   // -1: refused
        QTest::newRow("3: the top value") << ~quint64(0) << 3u << -1;
        QTest::newRow("3: just below") << ~quint64(0) - 1 << 3u << int((~quint64(0) - 1) % 3);
        QTest::newRow("75: first refused") << quint64(18446744073709551600ull) << 75u << -1;
        QTest::newRow("75: last taken") << quint64(18446744073709551599ull) << 75u << int(18446744073709551599ull % 75);
        QTest::newRow("75: small") << quint64(80) << 75u << 5;
        QTest::newRow("power of two: nothing refused") << ~quint64(0) << 64u << 63;
    }
    void rejection()
    {
        QFETCH(quint64, x);
        QFETCH(quint32, n);
        QFETCH(int, expected);
        const auto i = record::reduce(x, n);
        QCOMPARE(i ? int(*i) : -1, expected);
    }

    // The seed comes from the system's generator: 32 bytes, never twice the same.
    void systemGenerator()
    {
        const QByteArray a = systemRandomBytes(record::SeedSize);
        const QByteArray b = systemRandomBytes(record::SeedSize);
        QCOMPARE(a.size(), record::SeedSize);
        QVERIFY(a != b);
        QVERIFY(a != QByteArray(record::SeedSize, '\0'));
        // Below n, every value reached, none outside.
        QSet<quint64> seen;
        for (int i = 0; i < 400; ++i) {
            const quint64 v = systemRandomBelow(5);
            QVERIFY(v < 5);
            seen.insert(v);
        }
        QCOMPARE(seen.size(), 5);
    }

    // The honest night checks, and it holds what was played: a commitment to the cards first,
    // the sales before the first round, each round opening with its C_r and V_r and ending with
    // its S_r, the take-backs, a winner, the spin with its own seed and the close.
    void honestNightChecks()
    {
        const record::Verdict v = check(m_night);
        QVERIFY2(v.ok, qPrintable(v.message));
        QVERIFY(v.message.startsWith(QStringLiteral("Registro conferido: ")));
        QVERIFY2(v.message.contains(QStringLiteral("1 noite, 2 rodadas")), qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("2 retiradas")), qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("1 giro,")), qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("2 rodadas com semente revelada, 0 zeradas sem ganhador")), qPrintable(v.message));
        const Lines l(m_night);
        QCOMPARE(l.all.first(), QByteArray("ORBALUME-REGISTRO 2"));
        QCOMPARE(l.field(1, 2), QByteArray("compromisso"));
        QCOMPARE(l.field(1, 4), record::zeroHash());
        QCOMPARE(datum(l.field(1, 3), "versao"), QByteArray("2"));
        QCOMPARE(datum(l.field(1, 3), "C"), QByteArray());
        QCOMPARE(l.find("validada", "cartela=20 "), 21);
        QCOMPARE(l.field(22, 2), QByteArray("rodada"));
        // Round 1 took the first seed the generator gave: its commitment, its 20 cards, its
        // reveal after its zeroing.
        QCOMPARE(datum(l.field(22, 3), "C"), record::hex(record::roundCommitment(vectorSeed())));
        QCOMPARE(datum(l.field(22, 3), "validadas"), QByteArray("20"));
        const int zeroed = l.find("zerada");
        QCOMPARE(l.field(zeroed + 1, 3), "r=1 S=" + record::hex(vectorSeed()));
        // Card 21, sold between the rounds, is in round 2's set.
        QCOMPARE(datum(l.field(l.find("rodada", "r=2 "), 3), "validadas"), QByteArray("21"));
        QCOMPARE(l.field(l.entries() - 1, 2), QByteArray("semente"));
        QCOMPARE(l.field(l.entries(), 3), QByteArray("noite=1"));
        QVERIFY(l.find("ganhador") > 0);
        QVERIFY(l.find("validada", "cartela=21 ") > l.find("zerada"));
        QVERIFY(l.find("pedra", QByteArray("origem=digitada")) > 0);
        QCOMPARE(datum(l.field(l.find("giro"), 3), "pagas"), QByteArray("1"));
        const int removed = l.find("invalidada");
        QCOMPARE(l.field(removed, 3), QByteArray("cartela=2"));
        QVERIFY(removed > l.find("validada", "cartela=21 ") && removed < l.find("giro"));
        QCOMPARE(l.find("invalidada", {}, removed + 1), 0);
        QCOMPARE(l.field(l.entries(), 2), QByteArray("encerramento"));
        QCOMPARE(datum(l.field(l.find("giro"), 3), "cartelas"), QByteArray("20"));
        // The first electronic ball is the test vector's first.
        QCOMPARE(datum(l.field(l.find("pedra"), 3), "pedra"), QByteArray("70"));
        QCOMPARE(l.all[l.entries() + 1], QByteArray("CARTELAS 20 40"));
        QVERIFY(m_night.endsWith('\n'));
    }

    // A record taken while a round is open checks what has ended and names the round still open,
    // whose electronic balls wait for its seed; one taken between rounds checks whole and says
    // the night goes on.
    void openRoundNamed()
    {
        Lines between(m_night);
        const int round2 = between.find("rodada", "r=2 ");
        QVERIFY(round2 > 0);
        while (between.entries() >= round2)
            between.all.removeAt(round2);
        const record::Verdict whole = check(between.text());
        QVERIFY2(whole.ok && whole.complete, qPrintable(whole.message));
        QVERIFY2(whole.message.startsWith(QStringLiteral("Registro conferido: ")), qPrintable(whole.message));
        QVERIFY2(whole.message.contains(QStringLiteral("a noite 1 continua")), qPrintable(whole.message));
        QVERIFY2(!check(m_night).message.contains(QStringLiteral("continua")), "a closed night does not go on");

        Lines l(m_night);
        const int firstBall = l.find("pedra", {}, l.find("rodada", "r=2 "));
        QVERIFY(firstBall > 0);
        while (l.entries() > firstBall)
            l.all.removeAt(firstBall + 1);
        const record::Verdict v = check(l.text());
        QVERIFY2(v.ok, qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("a rodada 2 da noite 1 está aberta")), qPrintable(v.message));
    }

    // Every change the checker must see, each failing at its entry.
    void tamper_data()
    {
        QTest::addColumn<QString>("version");   // v1: the stored night of version 1; v2: the night played here
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("v1: a ball changed") << "v1" << "ball" << "não é a que a regra dá";
        QTest::newRow("v1: a ball changed, hashes rebuilt") << "v1" << "ball rechained" << "não é a que a regra dá";
        QTest::newRow("v1: a time changed") << "v1" << "time" << "hash anterior não é o da entrada";
        QTest::newRow("v1: a card changed") << "v1" << "card" << "R não confere";
        QTest::newRow("v1: a line dropped") << "v1" << "drop" << "número de sequência";
        QTest::newRow("v1: two lines swapped") << "v1" << "swap" << "número de sequência";
        QTest::newRow("v1: a line duplicated") << "v1" << "duplicate" << "número de sequência";
        QTest::newRow("v1: S altered") << "v1" << "seed" << "não dá o compromisso C";
        QTest::newRow("v1: a ball twice in a round, hashes rebuilt") << "v1" << "twice" << "sai duas vezes";
        QTest::newRow("v1: a winner that did not complete, hashes rebuilt") << "v1" << "winner" << "não está completa";
        QTest::newRow("v1: a winner not sold before the round, hashes rebuilt") << "v1" << "unsold" << "não foi validada antes";
        QTest::newRow("v1: the spin changed, hashes rebuilt") << "v1" << "spin" << "o giro parou na cartela";
        QTest::newRow("v1: a removed validation dropped, hashes rebuilt") << "v1" << "keep valid" << "o giro parou na cartela";
        QTest::newRow("v1: a validation removed twice, hashes rebuilt") << "v1" << "remove twice" << "sem estar validada";
        QTest::newRow("v2: a ball changed, hashes rebuilt") << "v2" << "ball rechained" << "não é a que a regra dá";
        QTest::newRow("v2: a winner that did not complete, hashes rebuilt") << "v2" << "winner" << "não está completa";
        QTest::newRow("v2: the spin changed, hashes rebuilt") << "v2" << "spin" << "o giro parou na cartela";
        QTest::newRow("v2: a round's seed not its commitment") << "v2" << "round seed" << "não dá o compromisso C da rodada 1";
        QTest::newRow("v2: a winner sold after its round opened, V rebuilt") << "v2" << "late winner" << "não está em V";
        QTest::newRow("v2: a sale before the round dropped, hashes rebuilt") << "v2" << "unsold" << "as validações antes dela somam";
        QTest::newRow("v2: V altered, hashes rebuilt") << "v2" << "set" << "V não confere";
        QTest::newRow("v2: the spin's set changed, hashes rebuilt") << "v2" << "spin set" << "o conjunto do giro";
        QTest::newRow("v2: a removed validation dropped, hashes rebuilt") << "v2" << "keep valid" << "o conjunto do giro";
        QTest::newRow("v2: a revealed seed moved before its round, hashes rebuilt") << "v2" << "early seed" << "antes de a rodada ser aberta";
        QTest::newRow("v2: the close without the open round's seed, hashes rebuilt") << "v2" << "no reveal" << "sem revelar a semente da rodada 2";
        QTest::newRow("v2: a round's seed revealed twice, hashes rebuilt") << "v2" << "seed twice" << "já foi revelada";
        const char* const malformed = "dados do compromisso malformados";
        QTest::newRow("v1: the commitment's C not hex") << "v1" << "commitment C" << malformed;
        QTest::newRow("v2: the commitment's night not a number") << "v2" << "commitment noite" << malformed;
        QTest::newRow("v2: the commitment's model not a number") << "v2" << "commitment modelo" << malformed;
        QTest::newRow("v2: the commitment's card count not a number") << "v2" << "commitment cartelas" << malformed;
        QTest::newRow("v2: the commitment's R one digit short") << "v2" << "commitment R" << malformed;
    }
    void tamper()
    {
        QFETCH(QString, version);
        QFETCH(QString, how);
        QFETCH(QString, why);
        Lines l(version == QLatin1String("v1") ? storedV1Night() : m_night);
        QVERIFY(l.entries() > 90);
        int place = 0;
        if (how.startsWith(QLatin1String("ball"))) {
            place = l.find("pedra", QByteArray("eletrônica"));
            const QByteArray data = l.field(place, 3);
            l.setField(place, 3, QByteArray(data).replace("pedra=" + datum(data, "pedra"), "pedra=" + QByteArray(datum(data, "pedra") == "1" ? "2" : "1")));
            if (how.endsWith(QLatin1String("rechained")))
                l.rechain();
        } else if (how == QLatin1String("time")) {
            place = l.entries() / 2;
            QByteArray time = l.field(place, 1);
            time[18] = time[18] == '0' ? '1' : '0';
            l.setField(place, 1, time);
            ++place;
        } else if (how == QLatin1String("card")) {
            const int at = l.entries() + 2;
            QByteArray line = l.all[at];
            const QByteArray first = line.mid(line.indexOf(':') + 1, line.indexOf(',') - line.indexOf(':') - 1);
            line.replace(':' + first + ',', ':' + QByteArray::number(first.toInt() == 1 ? 2 : first.toInt() - 1) + ',');
            l.all[at] = line;
            place = 1;
        } else if (how == QLatin1String("drop")) {
            place = l.entries() / 2;
            l.all.removeAt(place);
        } else if (how == QLatin1String("swap")) {
            place = l.entries() / 2;
            l.all.swapItemsAt(place, place + 1);
        } else if (how == QLatin1String("duplicate")) {
            place = l.entries() / 2;
            l.all.insert(place, l.all[place]);
            ++place;
        } else if (how == QLatin1String("seed")) {
            place = l.entries();
            QByteArray s = datum(l.field(place, 3), "S");
            s[63] = s[63] == '0' ? '1' : '0';
            l.setField(place, 3, "noite=1 S=" + s);
        } else if (how == QLatin1String("twice")) {
            const int first = l.find("pedra", QByteArray("origem=digitada"));
            place = l.find("pedra", QByteArray("origem=digitada"), first + 1);
            const QByteArray data = l.field(place, 3);
            l.setField(place, 3, QByteArray(data).replace("pedra=" + datum(data, "pedra"), "pedra=" + datum(l.field(first, 3), "pedra")));
            l.rechain();
        } else if (how == QLatin1String("winner")) {
            place = l.find("ganhador");
            const QByteArray data = l.field(place, 3);
            const QByteArray card = datum(data, "cartela");
            l.setField(place, 3, QByteArray(data).replace("cartela=" + card, "cartela=" + QByteArray::number(card.toInt() % 20 + 1)));
            l.rechain();
        } else if (how == QLatin1String("unsold")) {
            const QByteArray card = datum(l.field(l.find("ganhador"), 3), "cartela");
            l.all.removeAt(l.find("validada", "cartela=" + card + ' '));
            // Version 2 catches it where the round froze its cards.
            place = version == QLatin1String("v2") ? l.find("rodada") : l.find("ganhador");
            l.rechain();
        } else if (how == QLatin1String("spin")) {
            place = l.find("giro");
            const QByteArray data = l.field(place, 3);
            const QByteArray card = datum(data, "cartela");
            l.setField(place, 3, QByteArray(data).replace("cartela=" + card, "cartela=" + QByteArray::number(card.toInt() % 21 + 1)));
            l.rechain();
        } else if (how == QLatin1String("keep valid")) {
            // Card 2 still counted among the paid ones: the spin's choice changes.
            l.all.removeAt(l.find("invalidada"));
            place = l.find("giro");
            l.rechain();
        } else if (how == QLatin1String("remove twice")) {
            place = l.find("invalidada") + 1;
            l.all.insert(place, l.all[place - 1]);
            l.rechain();
        } else if (how == QLatin1String("round seed")) {
            place = l.find("semente", "r=1 ");
            QByteArray seed = datum(l.field(place, 3), "S");
            seed[0] = seed[0] == '0' ? '1' : '0';
            l.setField(place, 3, "r=1 S=" + seed);
        } else if (how == QLatin1String("late winner")) {
            // The winner's sale moved to just after its round opened, V made right again.
            const QByteArray card = datum(l.field(l.find("ganhador"), 3), "cartela");
            const int sale = l.find("validada", "cartela=" + card + ' ');
            const QByteArray line = l.all.takeAt(sale);
            const int round = l.find("rodada");
            l.all.insert(round + 1, line);
            l.refreeze(round);
            place = l.find("ganhador");
            l.rechain();
        } else if (how == QLatin1String("set")) {
            place = l.find("rodada", "r=2 ");
            const QByteArray data = l.field(place, 3);
            const QByteArray v = datum(data, "V");
            l.setField(place, 3, QByteArray(data).replace("V=" + v, "V=" + record::hex(record::sha256(v))));
            l.rechain();
        } else if (how == QLatin1String("spin set")) {
            place = l.find("giro");
            const QByteArray data = l.field(place, 3);
            l.setField(place, 3, QByteArray(data).replace("cartelas=20", "cartelas=21"));
            l.rechain();
        } else if (how == QLatin1String("early seed")) {
            const int reveal = l.find("semente", "r=2 ");
            const QByteArray line = l.all.takeAt(reveal);
            place = l.find("rodada", "r=2 ");
            l.all.insert(place, line);
            l.rechain();
        } else if (how == QLatin1String("seed twice")) {
            place = l.find("semente", "r=1 ") + 1;
            l.all.insert(place, l.all[place - 1]);
            l.rechain();
        } else if (how.startsWith(QLatin1String("commitment "))) {
            place = 1;
            const QByteArray key = how.mid(11).toLatin1();
            const QByteArray data = l.field(place, 3);
            const QByteArray value = datum(data, key);
            l.setField(place, 3, QByteArray(data).replace(key + '=' + value, key + '=' + (value.size() == 64 ? value.chopped(1) : "x")));
            l.rechain();
        } else if (how == QLatin1String("no reveal")) {
            l.all.removeAt(l.find("semente", "r=2 "));
            place = l.find("encerramento");
            l.rechain();
        }
        const record::Verdict v = check(l.text());
        QVERIFY2(!v.ok, qPrintable(v.message));
        QCOMPARE(v.seq, place);
        QVERIFY2(v.message.startsWith(QStringLiteral("Falha na entrada %1 ").arg(place)), qPrintable(v.message));
        QVERIFY2(v.message.contains(why), qPrintable(v.message));
    }

    // Nights played by the published rule apart from this code (the generator the board's page
    // is tested with): one where not every card was paid, so that a spin among all the prepared
    // cards and one among the paid ones differ, passes; the forgeries a player or an attacker
    // would try fail at the entry the generator names.
    void generatedRecords_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("says");
        QTest::newRow("25 of 40 cards paid, spins among all and among the paid")
            << QStringList{"--validated", "25", "--rounds", "2"} << "Registro conferido: ";
        QTest::newRow("a round and its ball added after the close") << QStringList{"--tamper", "apos-encerramento"}
                                                                    << "a noite 1 já foi encerrada";
        QTest::newRow("a winner complete before the round's newest ball")
            << QStringList{"--tamper", "ganhador-antigo"} << "não se completou na última pedra";
        QTest::newRow("a winner with one ball fewer than called") << QStringList{"--tamper", "pedras-a-menos"}
                                                                  << "o ganhador diz 61 pedras chamadas; a rodada tem 62";
        QTest::newRow("a winner validated after its round's first ball")
            << QStringList{"--tamper", "validada-na-rodada"} << "não foi validada antes da primeira pedra da rodada 1";
    }
    void generatedRecords()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("registro.txt"));
        const QString printed = test::runTool(QStringLiteral(ORB_PYTHON3), QStringList{QStringLiteral(ORB_DRAWRECORD_PY), file} + options);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(printed));
        const record::Verdict v = check(f.readAll());
        QVERIFY2(v.message.contains(says), qPrintable(v.message));
        if (!options.contains(QStringLiteral("--tamper"))) {
            QVERIFY(v.ok);
            return;
        }
        const int entry = printed.trimmed().toInt();
        QVERIFY2(entry > 0, qPrintable(printed));
        QVERIFY(!v.ok);
        QCOMPARE(v.seq, entry);
        QVERIFY2(v.message.startsWith(QStringLiteral("Falha na entrada %1 ").arg(entry)), qPrintable(v.message));
    }

    // An entry's time carries its offset from UTC with the minutes: the hall's clock may be in
    // a zone half an hour off, and the tests run in UTC, where a lost minutes field reads zero.
    // The checker reads such times back.
    void entryTimes_data()
    {
        QTest::addColumn<int>("offset");   // seconds east of UTC
        QTest::addColumn<QString>("expected");
        QTest::newRow("-03:00") << -3 * 3600 << "2026-12-14T20:31:05-03:00";
        QTest::newRow("+05:30") << 5 * 3600 + 30 * 60 << "2026-12-14T20:31:05+05:30";
        QTest::newRow("+00:00") << 0 << "2026-12-14T20:31:05+00:00";
        QTest::newRow("-09:30") << -(9 * 3600 + 30 * 60) << "2026-12-14T20:31:05-09:30";
        QTest::newRow("+12:45") << 12 * 3600 + 45 * 60 << "2026-12-14T20:31:05+12:45";
    }
    void entryTimes()
    {
        QFETCH(int, offset);
        QFETCH(QString, expected);
        const QDateTime when(QDate(2026, 12, 14), QTime(20, 31, 5), QTimeZone(offset));
        QCOMPARE(record::timeText(when), expected);
        Lines l(m_night);
        for (int p = 1; p <= l.entries(); ++p)
            l.setField(p, 1, expected.toLatin1());
        l.rechain();
        const record::Verdict v = check(l.text());
        QVERIFY2(v.ok, qPrintable(v.message));
    }

    // Most times are judged without the date parser; each field just past its bound must still
    // be refused, and the calendar's own edges (a leap day, a month's last day) still taken.
    void entryTimeBounds_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<bool>("valid");
        QTest::newRow("second 59") << QByteArray("2026-12-14T20:31:59-03:00") << true;
        QTest::newRow("second 60") << QByteArray("2026-12-14T20:31:60-03:00") << false;
        QTest::newRow("minute 60") << QByteArray("2026-12-14T20:60:05-03:00") << false;
        QTest::newRow("hour 24") << QByteArray("2026-12-14T24:31:05-03:00") << false;
        QTest::newRow("day 0") << QByteArray("2026-12-00T20:31:05-03:00") << false;
        QTest::newRow("day 31 of December") << QByteArray("2026-12-31T20:31:05-03:00") << true;
        QTest::newRow("day 31 of November") << QByteArray("2026-11-31T20:31:05-03:00") << false;
        QTest::newRow("29 February of a leap year") << QByteArray("2028-02-29T20:31:05-03:00") << true;
        QTest::newRow("29 February of another year") << QByteArray("2026-02-29T20:31:05-03:00") << false;
        QTest::newRow("month 13") << QByteArray("2026-13-14T20:31:05-03:00") << false;
        QTest::newRow("month 0") << QByteArray("2026-00-14T20:31:05-03:00") << false;
        QTest::newRow("offset minutes 60") << QByteArray("2026-12-14T20:31:05-03:60") << false;
        QTest::newRow("offset 14:00") << QByteArray("2026-12-14T20:31:05+14:00") << true;
        QTest::newRow("offset 99:00") << QByteArray("2026-12-14T20:31:05+99:00") << false;
    }
    void entryTimeBounds()
    {
        QFETCH(QByteArray, time);
        QFETCH(bool, valid);
        Lines l(m_night);
        l.setField(2, 1, time);
        l.rechain();
        const record::Verdict v = check(l.text());
        if (valid) {
            QVERIFY2(v.ok, qPrintable(v.message));
        } else {
            QVERIFY(!v.ok);
            QCOMPARE(v.seq, 2);
            QVERIFY2(v.message.contains(QStringLiteral("não está no formato")), qPrintable(v.message));
        }
    }

    // What the ledger writes of the operator's choices: each validation's type, whether a spin
    // was among the paid cards or all of them; and the close is asked with No as the default,
    // since an Enter pressed by habit must not reveal the seed.
    void ledgerWrites()
    {
        DrawFixture f;
        f.validate(1, 1, QStringLiteral("CH2"));
        f.validate(2, 2, QStringLiteral("Ch3"));
        f.validate(3, 3);
        record::Ledger ledger(*f.db);
        ledger.openNight(f.bingo->cardTable().file(), 20);
        ledger.cardsValidated({4}, QStringLiteral("CH2"));
        ledger.cardsValidated({5}, QStringLiteral("ch3"));
        ledger.cardsValidated({6}, QStringLiteral("Unc"));
        QVERIFY(ledger.spin({1, 2, 3, 4, 5, 6}, false) > 0);
        QVERIFY(ledger.spin({1, 2, 3}, true) > 0);
        // The spins are the night's as the table holds them, for whoever opens it next.
        QCOMPARE(record::Ledger(*f.db).night()->spins, 2);
        const Lines l(ledger.exportText());
        QStringList validated;
        for (int p = l.find("validada"); p > 0; p = l.find("validada", {}, p + 1))
            validated << QString::fromLatin1(l.field(p, 3));
        QCOMPARE(validated, (QStringList{"cartela=1 tipo=CH2", "cartela=2 tipo=CH3", "cartela=3 tipo=UNC", "cartela=4 tipo=CH2",
                                         "cartela=5 tipo=CH3", "cartela=6 tipo=UNC"}));
        const int spin = l.find("giro");
        QCOMPARE(datum(l.field(spin, 3), "pagas"), QByteArray("0"));
        QCOMPARE(datum(l.field(l.find("giro", {}, spin + 1), 3), "pagas"), QByteArray("1"));

        QList<Notice> asked;
        const record::CloseOutcome refused = record::closeNightAsking(*f.db, [&](const Notice& n) {
            asked << n;
            return n.defaultButton;
        });
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().buttons, int(Yes | No));
        QCOMPARE(asked.first().defaultButton, int(No));
        QVERIFY(!refused.done);
        QVERIFY(ledger.nightOpen());
    }

    // The first sale opens the night: its commitment and every card validated before it are in
    // the record at the counter, later sales follow as they are made, and the night's first
    // start only opens its round (no commitment or validation written again); the night checks.
    void nightOpensAtFirstSale()
    {
        DrawFixture f;
        f.validate(1, 3);   // sold before any night of this program
        QVERIFY(!record::Ledger(*f.db).night());
        Validation v(*f.bingo, *f.db);
        v.activeTitle();
        v.check(QStringLiteral("4-6"));
        QVERIFY(v.write(1, false, {}).done);
        auto kinds = [&] {
            const Lines l(record::Ledger(*f.db).exportText());
            QStringList k;
            for (int p = 1; p <= l.entries(); ++p)
                k << QString::fromLatin1(l.field(p, 2)) + QLatin1Char(' ') + QString::fromLatin1(l.field(p, 3));
            return k;
        };
        const QString r = QString::fromLatin1(record::keptCards(*f.db, f.bingo->cardTable().file()).cardsHash);
        QStringList expected{QStringLiteral("compromisso noite=1 versao=2 R=%1 modelo=20 cartelas=40").arg(r)};
        for (int c = 1; c <= 6; ++c)
            expected << QStringLiteral("validada cartela=%1 tipo=UNC").arg(c);
        QCOMPARE(kinds(), expected);
        QVERIFY(record::Ledger(*f.db).nightOpen());
        v.check(QStringLiteral("7"));
        QVERIFY(v.write(1, false, {}).done);
        expected << QStringLiteral("validada cartela=7 tipo=UNC");
        QCOMPARE(kinds(), expected);

        Verification c(*f.bingo, *f.db, &f.round);
        c.readCardCounts();
        c.prepareShow(false);
        c.chooseChance(1);
        c.chooseCondition(1);
        QVERIFY(c.startOrZero(answering(Yes)).done);
        const QStringList after = kinds();
        QCOMPARE(after.mid(0, expected.size()), expected);
        QCOMPARE(after.size(), expected.size() + 1);
        QVERIFY2(after.last().startsWith(QLatin1String("rodada r=1 chances=1 C=")) && after.last().endsWith(QLatin1String(" validadas=7")),
                 qPrintable(after.last()));
        for (const char* n : {"5", "17", "33"})
            QVERIFY(c.callNumber(QString::fromLatin1(n)).done);
        QVERIFY(record::Ledger(*f.db).closeNight());
        const record::Verdict verdict = check(record::Ledger(*f.db).exportText());
        QVERIFY2(verdict.ok && verdict.complete, qPrintable(verdict.message));
    }

    // R kept with the card table is always the cards as they are: whatever changes what R covers
    // (by this program or by hand) drops it, what does not leaves it, and a card table made again
    // is never trusted with a kept R.
    void keptCardsFollowChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a number of a prepared card") << QStringLiteral("UPDATE %1 SET A7=0 WHERE Cartela=5") << true;
        QTest::newRow("a number of chance 3") << QStringLiteral("UPDATE %1 SET A3C3=75 WHERE Cartela=6") << true;
        QTest::newRow("a card prepared") << QStringLiteral("UPDATE %1 SET Codigo_cab=1 WHERE Cartela=45") << true;
        QTest::newRow("a card released") << QStringLiteral("UPDATE %1 SET Codigo_cab=NULL WHERE Cartela=40") << true;
        QTest::newRow("a prepared card deleted") << QStringLiteral("DELETE FROM %1 WHERE Cartela=12") << true;
        QTest::newRow("a prepared card renumbered") << QStringLiteral("UPDATE %1 SET Cartela=99 WHERE Cartela=40") << true;
        QTest::newRow("an unprepared card's number") << QStringLiteral("UPDATE %1 SET A1=9 WHERE Cartela=50") << false;
        QTest::newRow("a sale and a score") << QStringLiteral("UPDATE %1 SET Validado='Sim', Valid_tipo='Unc', PONTOS=3 WHERE Cartela=5")
                                            << false;
        QTest::newRow("the card table made again")
            << QStringLiteral("CREATE TABLE copia AS SELECT * FROM %1; DROP TABLE %1; ALTER TABLE copia RENAME TO %1; "
                              "UPDATE %1 SET A2=1 WHERE Cartela=3")
            << false;
    }
    void keptCardsFollowChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, dropped);
        DrawFixture f;
        const QString file = f.bingo->cardTable().file();
        const QByteArray before = record::keptCards(*f.db, file).cardsHash;
        QCOMPARE(before, record::hex(record::cardsHash(record::preparedCardLines(*f.db, file))));
        for (const QString& statement : change.arg(f.bingo->cardTable().quoted()).split(QStringLiteral("; ")))
            f.db->exec(statement);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Sorteio_Cartelas")).toInt() == 0, dropped);
        const QList<QByteArray> lines = record::preparedCardLines(*f.db, file);
        const record::KeptCards kept = record::keptCards(*f.db, file);
        QCOMPARE(kept.cardsHash, record::hex(record::cardsHash(lines)));
        QCOMPARE(kept.count, int(lines.size()));
        // Made again, it is kept again and read back as it is.
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT count(*) FROM Sorteio_Cartelas")).toInt(), 1);
        QCOMPARE(record::keptCards(*f.db, file).cardsHash, kept.cardsHash);
    }

    // Cards prepared after the first sale and before the first round: the night that committed
    // to the old cards is closed in the record (nothing was played in it), a new one commits to
    // the cards as they are, with every card validated so far, and the operator is told; the
    // record checks. Once a round was played the night keeps its R, and the check names the
    // change at its commitment.
    void repreparedBeforeFirstRound_data()
    {
        QTest::addColumn<bool>("roundFirst");
        QTest::addColumn<bool>("spinAfter");   // the change is met by a spin rather than a sale
        QTest::addColumn<bool>("spinFirst");   // a spin was played before the change
        QTest::newRow("before any round, a sale") << false << false << false;
        QTest::newRow("after a round, a sale") << true << false << false;
        QTest::newRow("before any round, a spin") << false << true << false;
        QTest::newRow("after a spin, a sale") << false << false << true;
        QTest::newRow("after a spin, a spin") << false << true << true;
    }
    void repreparedBeforeFirstRound()
    {
        QFETCH(bool, roundFirst);
        QFETCH(bool, spinAfter);
        QFETCH(bool, spinFirst);
        const auto spin = [](DrawFixture& fx) {
            LuckySpin s(*fx.bingo, *fx.db);
            QString told;
            bool spun = false;
            if (!s.startSpin(false).done)
                return QStringLiteral("(não girou)");
            for (int i = 0; i < 50; ++i) {
                const DrawOutcome o = s.spinTick(false);
                spun = spun || o.done;
                told += texts(o.notices).join(QLatin1Char('|'));
            }
            return spun ? told : QStringLiteral("(não girou)");
        };
        DrawFixture f;
        Validation v(*f.bingo, *f.db);
        v.activeTitle();
        v.check(QStringLiteral("1-5"));
        QVERIFY(v.write(1, false, {}).done);
        Verification c(*f.bingo, *f.db, &f.round);
        c.readCardCounts();
        c.prepareShow(false);
        c.chooseChance(1);
        c.chooseCondition(1);
        if (roundFirst) {
            QVERIFY(c.startOrZero(answering(Yes)).done);
            QVERIFY(c.callNumber(QStringLiteral("5")).done);
            QVERIFY(c.startOrZero(answering(Yes)).done);   // zeroed
        }
        if (spinFirst)
            QVERIFY(!spin(f).contains(QStringLiteral("(não girou)")));
        const bool played = roundFirst || spinFirst;
        // Ten more cards prepared, as the cards' window prepares them.
        f.db->exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1 WHERE Cartela BETWEEN 41 AND 50").arg(f.bingo->cardTable().quoted()));
        QString told;
        if (spinAfter) {
            told = spin(f);
            QVERIFY(!told.contains(QStringLiteral("(não girou)")));
        } else {
            v.check(QStringLiteral("6"));
            const ValidationOutcome sold = v.write(1, false, {});
            QVERIFY(sold.done);
            told = texts(sold.notices).join(QLatin1Char('|'));
        }
        const Lines l(record::Ledger(*f.db).exportText());
        if (played) {
            QVERIFY2(!told.contains(QStringLiteral("mudaram")), qPrintable(told));
            QCOMPARE(l.find("compromisso", "noite=2"), 0);
        } else {
            QVERIFY2(told.contains(record::nightRenewedText(1, 2)), qPrintable(told));
            const int closed = l.find("encerramento", "noite=1");
            const int second = l.find("compromisso", "noite=2");
            QVERIFY(closed > 0 && second == closed + 1);
            QCOMPARE(datum(l.field(second, 3), "cartelas"), QByteArray("50"));
            QCOMPARE(datum(l.field(second, 3), "R"), record::hex(record::cardsHash(record::preparedCardLines(*f.db, f.bingo->cardTable().file()))));
            QStringList validated;
            for (int p = l.find("validada", {}, second); p > 0; p = l.find("validada", {}, p + 1))
                validated << QString::fromLatin1(datum(l.field(p, 3), "cartela"));
            QCOMPARE(validated, spinAfter ? (QStringList{"1", "2", "3", "4", "5"}) : (QStringList{"1", "2", "3", "4", "5", "6"}));
            if (spinAfter)
                QVERIFY(l.find("giro", {}, second) > second);
            // Unchanged cards leave the new night as it is.
            v.check(QStringLiteral("7"));
            QVERIFY(v.write(1, false, {}).done);
            QCOMPARE(Lines(record::Ledger(*f.db).exportText()).find("compromisso", "noite=3"), 0);
        }
        c.readCardCounts();
        QVERIFY(c.startOrZero(answering(Yes)).done);
        QVERIFY(c.callNumber(QStringLiteral("17")).done);
        QVERIFY(record::Ledger(*f.db).closeNight());
        const record::Verdict verdict = check(record::Ledger(*f.db).exportText());
        if (played) {
            QVERIFY(!verdict.ok);
            QCOMPARE(verdict.seq, 1);
        } else {
            QVERIFY2(verdict.ok && verdict.complete, qPrintable(verdict.message));
            QVERIFY2(verdict.message.contains(QStringLiteral("1 noite sem rodada nem giro")), qPrintable(verdict.message));
        }
    }

    // The insider's test: copies of the event's database taken before a round opens (before the
    // night, between rounds, after a zeroing of a round with no winner) hold no 32-byte value
    // from which the rule gives the balls that round then draws.
    void insiderKnowsNothing()
    {
        DrawFixture f;
        f.validate(1, 20);
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.prepareShow();
        const QString copy = f.folder.path() + QStringLiteral("/copia.db");
        QList<QSet<QByteArray>> copies;
        QList<QList<int>> drawn;
        for (int round = 1; round <= 3; ++round) {
            copies << secretsInCopy(*f.db, copy);
            // Between rounds the copy holds hashes and the seeds already revealed: all tried.
            if (round > 1)
                QVERIFY(copies.last().size() > 3);
            // Round 2 is zeroed after five balls, before any winner: few enough for no card to
            // complete, and enough that no candidate matches them all by chance (two balls
            // would, once in 5,550 tries).
            QList<int> balls;
            for (int i = 0; i < (round == 2 ? 5 : 6); ++i) {
                QVERIFY(d.turnKnob(answering(Yes)).done);
                land(d);
                balls << d.view().drawnBalls.last().trimmed().toInt();
            }
            drawn << balls;
            QVERIFY(d.zeroDraw(answering(Yes)).done);
        }
        for (int round = 1; round <= 3; ++round) {
            const QList<int>& balls = drawn[round - 1];
            for (const QByteArray& candidate : std::as_const(copies[round - 1])) {
                const record::Derivation rule(candidate);
                std::array<bool, 76> called{};
                QList<int> derived;
                // d counts the night's balls: round r's first is after 6 balls per round before
                // (5 in round 2); an insider would try every start, so every start is tried.
                for (int first = 1; first <= 15; ++first) {
                    called.fill(false);
                    derived.clear();
                    // Every ball the round drew: the copies hold hundreds of 32-byte values, each
                    // tried at 15 starts.
                    for (qsizetype k = 0; k < balls.size(); ++k) {
                        const int b = rule.ball(quint32(round), quint32(first + k), called);
                        called[size_t(b)] = true;
                        derived << b;
                    }
                    QVERIFY2(derived != balls, qPrintable(QStringLiteral("round %1 follows from %2").arg(round).arg(QString::fromLatin1(record::hex(candidate)))));
                }
            }
        }
        // The night checks, the zeroed round counted.
        QVERIFY(record::Ledger(*f.db).closeNight());
        const record::Verdict v = check(record::Ledger(*f.db).exportText());
        QVERIFY2(v.ok, qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("3 rodadas com semente revelada, 3 zeradas sem ganhador")), qPrintable(v.message));
    }

    // A card sold while a round is open is told it plays from the next round; the verification
    // neither scores it nor shows it winning in that round, also when the program was killed with
    // the journal ahead of the cards and the round taken up again (from the recorded rounds, or by
    // the draw's link); and it wins the next. A card sold between rounds plays the next round,
    // also after a kill. The record checks. (Cards repeat every 12 in the bank: 35's twins 11 and
    // 23 are not sold.)
    void soldMidRoundPlaysNext_data()
    {
        QTest::addColumn<bool>("betweenRounds");
        QTest::addColumn<QString>("restart");   // empty, "F10" or "link": how the round is taken up
        QTest::newRow("mid-round") << false << "";
        QTest::newRow("mid-round, killed, taken up from the recorded rounds") << false << "F10";
        QTest::newRow("mid-round, killed, taken up by the draw's link") << false << "link";
        QTest::newRow("between rounds") << true << "";
        QTest::newRow("between rounds, killed before the next") << true << "kill";
    }
    void soldMidRoundPlaysNext()
    {
        QFETCH(bool, betweenRounds);
        QFETCH(QString, restart);
        DrawFixture f;
        f.validate(1, 10);
        QList<int> numbers;
        for (const QByteArray& line : record::preparedCardLines(*f.db, f.bingo->cardTable().file()))
            if (line.startsWith("35:"))
                for (const QByteArray& n : line.mid(3).split(','))
                    numbers << n.toInt();
        QCOMPARE(numbers.size(), 20);
        const auto open = [&f] {
            auto c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
            c->readCardCounts();
            c->prepareShow(false);
            return c;
        };
        auto c = open();
        c->chooseChance(1);
        c->chooseCondition(1);
        QVERIFY(c->startOrZero(answering(Yes)).done);
        QVERIFY(c->callNumber(QString::number(numbers.first())).done);
        if (betweenRounds)
            QVERIFY(c->startOrZero(answering(Yes)).done);   // zeroed
        QStringList told;
        {
            Validation v(*f.bingo, *f.db);
            v.activeTitle();
            v.check(QStringLiteral("35"));
            told = texts(v.write(1, false, {}).notices);
        }
        QCOMPARE(told.join('|').contains(QStringLiteral("A rodada 1 já está em andamento")), !betweenRounds);
        if (!betweenRounds) {
            // Scored, not yet written: a kill now leaves the journal ahead of the cards.
            for (int n : numbers.mid(1, 5))
                QVERIFY(c->callNumber(QString::number(n)).done);
            if (!restart.isEmpty()) {
                f.crashAndReopen([&] { c.reset(); });
                // The draw window shows the round before the link makes the verification.
                BallDraw d(*f.bingo, f.folder.path(), f.round);
                d.prepareShow();
                c = open();
                if (restart == QLatin1String("F10")) {
                    QVERIFY(c->resumeRound(c->rounds().all().last(), true, answering(Yes)).done);
                } else {
                    QVERIFY(d.linkOn().done);
                    d.linkOff();
                }
                QCOMPARE(c->view().phase, RoundPhase::Running);
                QCOMPARE(c->view().calledNumbers.size(), 6);
            }
            for (int n : numbers.mid(6))
                QVERIFY(c->callNumber(QString::number(n)).done);
            QVERIFY(!c->view().bannerBlinking);
            QCOMPARE(f.card(35, QStringLiteral("PONTOS")).toInt(), 0);
            QCOMPARE(f.card(35, QStringLiteral("Pontos_Total_Maior")).toInt(), 0);
            QVERIFY(!record::Ledger(*f.db).exportText().contains("\tganhador\t"));
            QVERIFY(c->startOrZero(answering(Yes)).done);   // zeroed
        } else if (!restart.isEmpty()) {
            f.crashAndReopen([&] { c.reset(); });
            c = open();
            c->chooseChance(1);
            c->chooseCondition(1);
        }
        // The next round plays it.
        QVERIFY(c->startOrZero(answering(Yes)).done);
        for (int n : numbers)
            QVERIFY(c->callNumber(QString::number(n)).done);
        QVERIFY(c->view().bannerBlinking);
        QVERIFY(record::Ledger(*f.db).closeNight());
        const QByteArray text = record::Ledger(*f.db).exportText();
        const Lines l(text);
        QCOMPARE(datum(l.field(l.find("ganhador"), 3), "cartela"), QByteArray("35"));
        QCOMPARE(datum(l.field(l.find("ganhador"), 3), "r"), QByteArray("2"));
        const record::Verdict verdict = check(text);
        QVERIFY2(verdict.ok, qPrintable(verdict.message));
    }

    // A night of version 1 an older program left open is closed, its S revealed, before the
    // first round of version 2, and the operator is told in one sentence; the whole record checks.
    void versionOneNightClosedFirst()
    {
        DrawFixture f;
        f.validate(1, 5);
        openVersionOneNight(f);
        Verification v(*f.bingo, *f.db, &f.round);
        v.readCardCounts();
        v.chooseChance(1);
        v.chooseCondition(2);
        const Outcome started = v.startOrZero(answering(Yes));
        QVERIFY(started.done);
        const QStringList told = texts(started.notices);
        QCOMPARE(told.filter(QStringLiteral("aberta por uma versão anterior do programa, foi encerrada e sua semente revelada")).size(), 1);
        QVERIFY(v.callNumber(QStringLiteral("9")).done);
        const Lines l(record::Ledger(*f.db).exportText());
        QCOMPARE(l.field(2, 2), QByteArray("encerramento"));
        QCOMPARE(l.field(2, 3), "noite=1 S=" + record::hex(vectorSeed()));
        QCOMPARE(l.field(3, 3).left(17), QByteArray("noite=2 versao=2 "));
        QVERIFY(l.find("rodada") > 3);
        QVERIFY(record::Ledger(*f.db).closeNight());
        const record::Verdict verdict = check(record::Ledger(*f.db).exportText());
        QVERIFY2(verdict.ok, qPrintable(verdict.message));
        QVERIFY2(verdict.message.contains(QStringLiteral("2 noites")), qPrintable(verdict.message));
    }

    // Winners are written once each as they are shown, ball after ball: only the cards that now
    // win or win on another chance, whichever ledger writes and whatever was rolled back.
    // `steps`: one ball each, split by '|'; "c:k" a winner (card c on chance k), "-" none,
    // "new" a new ledger on the database (as a program started again after a kill), "undo"
    // the step rolled back, "zero" the round zeroed before the ball.
    void shownWinners_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("written");   // the cards of the ganhador entries, in order
        QTest::newRow("the same winners again") << "5:1 7:2 | 7:2 5:1 | 5:1 7:2" << QList<int>{5, 7};
        QTest::newRow("more winners at a later ball") << "5:1 | 5:1 9:3 12:1" << QList<int>{5, 9, 12};
        QTest::newRow("a card stops winning, then wins again") << "5:1 7:1 | 7:1 | 5:1 7:1" << QList<int>{5, 7, 5};
        QTest::newRow("no winner left, then one again") << "5:1 | - | 5:1" << QList<int>{5, 5};
        QTest::newRow("a lower chance completes") << "5:2 | 5:1" << QList<int>{5, 5};
        QTest::newRow("a new ledger carries on") << "5:1 | new 5:1 7:1 | new 5:1 7:1" << QList<int>{5, 7};
        QTest::newRow("a step rolled back") << "5:1 | undo 5:1 7:1 | 5:1 7:1" << QList<int>{5, 7};
        QTest::newRow("the next round's winners are new") << "5:1 | zero 5:1" << QList<int>{5, 5};
    }
    void shownWinners()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, written);
        DrawFixture f;
        auto ledger = std::make_unique<record::Ledger>(*f.db);
        ledger->openNight(f.bingo->cardTable().file(), 20);
        int ball = 0;
        for (const QString& step : steps.split(QLatin1Char('|'))) {
            QList<std::pair<int, int>> winners;
            bool undo = false;
            for (const QString& w : step.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (w == QLatin1String("new"))
                    ledger = std::make_unique<record::Ledger>(*f.db);
                else if (w == QLatin1String("undo"))
                    undo = true;
                else if (w == QLatin1String("zero"))
                    ledger->roundZeroed();
                else if (w != QLatin1String("-"))
                    winners << std::pair{w.section(QLatin1Char(':'), 0, 0).toInt(), w.section(QLatin1Char(':'), 1, 1).toInt()};
            }
            Transaction tx(*f.db);
            ledger->ballCalled(++ball, false, 1);
            ledger->winnersShown(winners);
            if (!undo)
                tx.commit();
        }
        const Lines l(record::Ledger(*f.db).exportText());
        QList<int> cards;
        for (int p = l.find("ganhador"); p > 0; p = l.find("ganhador", {}, p + 1))
            cards << datum(l.field(p, 3), "cartela").toInt();
        QCOMPARE(cards, written);
    }

    // The newest entry moved to another number in the table, the night's mark moved with it,
    // while a ledger writes on: its hash still links, so only the line's own number tells, and
    // the next check must read it rather than go on from what this run last checked.
    void renumberedNewest()
    {
        DrawFixture f;
        record::Ledger ledger(*f.db);
        ledger.openNight(f.bingo->cardTable().file(), 20);
        ledger.ballCalled(1, false, 1);
        QVERIFY(!ledger.checkBeforeRound());   // the entry moved is the one this run checked last
        const StoredEntry newest = storedEntry(*f.db, QStringLiteral("1 ORDER BY SEQ DESC"));
        f.db->exec(QStringLiteral("UPDATE Sorteio_Registro SET SEQ=SEQ+1 WHERE SEQ=?"), {newest.seq});
        f.db->exec(QStringLiteral("UPDATE Sorteio_Noite SET ULTIMA_ENTRADA=? WHERE NOITE=(SELECT max(NOITE) FROM Sorteio_Noite)"),
                   {QStringLiteral("%1 %2 %3").arg(newest.seq + 1).arg(QString::fromUtf8(newest.kind),
                                                                   QString::fromLatin1(record::hex(record::sha256(newest.line))))});
        ledger.ballCalled(2, false, 1);
        const std::optional<record::ChainBreak> found = ledger.checkBeforeRound();
        QVERIFY(found);
        QCOMPARE(found->seq, newest.seq + 1);
        QCOMPARE(found->kind, QByteArray("pedra"));
    }

    // Two ledgers on one database, each keeping the night's row between its calls: a ball,
    // a zeroing or a take-back by one, or a step of its own rolled back, is seen by the other
    // at its next ball. `steps`: one each, split by ' '; "a"/"b" a ball by that ledger, "!" after
    // it the step rolled back, "a0"/"b0" the round zeroed, "a-"/"b-" the newest ball taken back.
    // `balls`: the pedra entries as "r:d", in order.
    void twoLedgers_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("balls");
        QTest::newRow("balls in turn") << "a b a a b" << QStringList{"1:1", "1:2", "1:3", "1:4", "1:5"};
        QTest::newRow("a ball rolled back") << "a a! a b! b a" << QStringList{"1:1", "1:2", "1:3", "1:4"};
        QTest::newRow("the round zeroed by the other") << "a a b0 a" << QStringList{"1:1", "1:2", "2:3"};
        QTest::newRow("a zeroing rolled back") << "a b a0! a" << QStringList{"1:1", "1:2", "1:3"};
        QTest::newRow("a ball taken back by the other") << "a b a- b" << QStringList{"1:1", "1:2", "1:3"};
    }
    void twoLedgers()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, balls);
        DrawFixture f;
        record::Ledger a(*f.db);
        record::Ledger b(*f.db);
        a.openNight(f.bingo->cardTable().file(), 20);
        int ball = 0;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            record::Ledger& ledger = step.startsWith(QLatin1Char('a')) ? a : b;
            Transaction tx(*f.db);
            if (step.contains(QLatin1Char('0')))
                ledger.roundZeroed();
            else if (step.contains(QLatin1Char('-')))
                ledger.ballTakenBack(ball);
            else {
                ledger.ballCalled(++ball, false, 1);
                ledger.winnersShown({});
            }
            if (step.endsWith(QLatin1Char('!')))
                continue;
            tx.commit();
        }
        const Lines l(record::Ledger(*f.db).exportText());
        QStringList written;
        for (int p = l.find("pedra"); p > 0; p = l.find("pedra", {}, p + 1))
            written << QString::fromLatin1(datum(l.field(p, 3), "r") + ':' + datum(l.field(p, 3), "d"));
        QCOMPARE(written, balls);
        // Both see the table as it is, and the record closes whole.
        QCOMPARE(a.night()->draws, b.night()->draws);
        QCOMPARE(a.night()->called, b.night()->called);
        QVERIFY(b.closeNight());
        QVERIFY(!a.nightOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, a.ballCalled(++ball, false, 1));
        const record::Verdict v = check(record::Ledger(*f.db).exportText());
        QVERIFY2(v.ok, qPrintable(v.message));
    }

    // What `--verify-draw` says of files that are no record, or no longer whole.
    void files_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("the honest night") << "honest" << 0 << "Registro conferido: ";
        QTest::newRow("missing") << "missing" << 2 << "Arquivo não encontrado";
        QTest::newRow("a folder") << "folder" << 2 << "Não é um arquivo";
        QTest::newRow("empty") << "empty" << 2 << "não é um registro do sorteio";
        // Either header is named: a file of version 1 and one of version 2 are both read.
        QTest::newRow("another file") << "other" << 2
                                      << "não é um registro do sorteio (a primeira linha deve ser \"ORBALUME-REGISTRO 2\" ou "
                                         "\"ORBALUME-REGISTRO 1\")";
        QTest::newRow("a version not known") << "version 3" << 2
                                             << "não é um registro do sorteio (a primeira linha deve ser \"ORBALUME-REGISTRO 2\" "
                                                "ou \"ORBALUME-REGISTRO 1\")";
        QTest::newRow("cut in a line") << "cut" << 2 << "truncado";
        QTest::newRow("cut before the cards") << "no cards" << 2 << "falta a linha CARTELAS";
        QTest::newRow("cards missing") << "few cards" << 2 << "truncado: 39 de 40 cartelas";
        QTest::newRow("an over-long line") << "long" << 2 << "longa demais";
        QTest::newRow("CR LF line ends") << "crlf" << 2 << "terminam com CR LF";
        QTest::newRow("not UTF-8") << "latin1" << 2 << "UTF-8";
        QTest::newRow("an entry fails") << "fails" << 1 << "Falha na entrada";
    }
    void files()
    {
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("registro.txt"));
        QByteArray text = m_night;
        const Lines l(m_night);
        if (how == QLatin1String("empty"))
            text.clear();
        else if (how == QLatin1String("other"))
            text = "%PDF-1.4\n";
        else if (how == QLatin1String("version 3"))
            text.replace(0, text.indexOf('\n'), "ORBALUME-REGISTRO 3");
        else if (how == QLatin1String("cut"))
            text.chop(5);
        else if (how == QLatin1String("no cards"))
            text = l.all.mid(0, l.entries() + 1).join('\n') + '\n';
        else if (how == QLatin1String("few cards"))
            text.chop(text.size() - text.lastIndexOf('\n', text.size() - 2) - 1);
        else if (how == QLatin1String("long"))
            text.insert(text.indexOf('\n') + 1, QByteArray(record::MaxLineBytes + 1, 'x') + '\n');
        else if (how == QLatin1String("crlf"))
            text.replace("\n", "\r\n");
        else if (how == QLatin1String("latin1"))
            text.replace("eletrônica", "eletr\xf4nica");
        else if (how == QLatin1String("fails"))
            text.replace("\tzerada\t", "\tzerado\t");
        if (how == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("nada.txt"));
        } else if (how == QLatin1String("folder")) {
            path = dir.path();
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        const record::FileVerdict v = record::verifyFile(path);
        QVERIFY2(v.message.contains(says), qPrintable(v.message));
        QCOMPARE(v.exitCode, exitCode);
        QVERIFY(!v.message.contains(QLatin1Char('\n')));
    }

    // A second paid spin after a sale is taken back picks among one card fewer: its set, count
    // and card are those of the validated set at its own entry, not the first spin's.
    void paidSpinsFollowTheSet()
    {
        Lines l(m_night);
        const int spin = l.find("giro");
        QVERIFY(spin > 0);
        QCOMPARE(l.find("rodada", {}, spin), 0);
        const QByteArray data = l.field(spin, 3);
        QCOMPARE(datum(data, "pagas"), QByteArray("1"));
        QMap<int, bool> set;
        for (int p = 1; p < spin; ++p) {
            const QByteArray kind = l.field(p, 2);
            const int card = datum(l.field(p, 3), "cartela").toInt();
            if (kind == "compromisso")
                set.clear();
            else if (kind == "validada")
                set.insert(card, true);
            else if (kind == "invalidada")
                set.remove(card);
        }
        const int dropped = set.lastKey();
        set.remove(dropped);
        const QList<int> cards = set.keys();
        const int r = datum(data, "r").toInt();
        const int g = datum(data, "g").toInt() + 1;
        // The second spin's own seed: a seed already revealed may not serve again.
        const QByteArray seed = record::sha256(QByteArray::fromHex(datum(data, "S")));
        const int card = cards[record::Derivation(seed).index("sorte", quint32(r), quint32(g), quint32(cards.size()))];
        QByteArray second = data;
        second.replace("S=" + datum(data, "S"), "S=" + record::hex(seed))
            .replace("g=" + datum(data, "g"), "g=" + QByteArray::number(g))
            .replace("cartela=" + datum(data, "cartela"), "cartela=" + QByteArray::number(card))
            .replace("conjunto=" + datum(data, "conjunto"), "conjunto=" + record::hex(record::cardSetHash(cards)))
            .replace("cartelas=" + datum(data, "cartelas"), "cartelas=" + QByteArray::number(cards.size()));
        QByteArray takeBack = l.all[l.find("invalidada")];
        l.all.insert(spin + 1, takeBack);
        l.setField(spin + 1, 3, "cartela=" + QByteArray::number(dropped));
        l.all.insert(spin + 2, l.all[spin]);
        l.setField(spin + 2, 3, second);
        l.rechain();
        const record::Verdict v = check(l.text());
        QVERIFY2(v.ok, qPrintable(v.message));
        QVERIFY2(v.message.contains(QStringLiteral("2 giros")), qPrintable(v.message));
    }

    // The reader works on the file's bytes in place: a field's edges, a card's numbers and the
    // UTF-8 check eight bytes at a time. Each row edits the honest night and says what the
    // check must answer: a reading error, or the entry that fails and why.
    void textEdges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("arg");
        QTest::addColumn<int>("entry");   // -1: the file is refused before any entry
        QTest::addColumn<QString>("says");
        const char* const malformed = "dados da validação malformados";
        QTest::newRow("a validation with two spaces") << "data" << 0 << 2 << malformed;
        QTest::newRow("a validation with a space at its end") << "data" << 1 << 2 << malformed;
        QTest::newRow("a key without its =") << "data" << 2 << 2 << malformed;
        QTest::newRow("a key one letter short") << "data" << 3 << 2 << malformed;
        QTest::newRow("the last key one letter long") << "data" << 4 << 2 << malformed;
        QTest::newRow("a value cut to nothing") << "data" << 5 << 2 << malformed;
        QTest::newRow("a validation without its kind") << "data" << 8 << 2 << malformed;
        QTest::newRow("a sixth field") << "data" << 6 << 2 << "5 campos separados por TAB, tem 6";
        QTest::newRow("four fields") << "data" << 7 << 2 << "5 campos separados por TAB, tem 4";
        const char* const notCard = "não é uma cartela do modelo 20";
        QTest::newRow("a card number with a leading zero") << "card" << 0 << -1 << notCard;
        QTest::newRow("a card number 76") << "card" << 1 << -1 << notCard;
        QTest::newRow("a card number 0") << "card" << 2 << -1 << notCard;
        QTest::newRow("a card number of three digits") << "card" << 3 << -1 << notCard;
        QTest::newRow("a card grid one number short") << "card" << 4 << -1 << notCard;
        QTest::newRow("a card grid one number long") << "card" << 5 << -1 << notCard;
        QTest::newRow("a card with a bar at its end") << "card" << 6 << -1 << notCard;
        QTest::newRow("a card with four grids") << "card" << 7 << -1 << notCard;
        QTest::newRow("a card with an empty number") << "card" << 8 << -1 << notCard;
        for (int k = 0; k < 8; ++k) {
            QTest::addRow("valid UTF-8 at byte %d of a word", k) << "utf8 good" << k << 3 << "ô";
            QTest::addRow("a broken sequence at byte %d of a word", k) << "utf8 bad" << k << -1 << "UTF-8";
        }
        QTest::newRow("a lead byte before the last LF") << "utf8 tail" << 0 << -1 << "UTF-8";
        QTest::newRow("a lead byte before an LF mid-file") << "utf8 lf" << 0 << -1 << "UTF-8";
    }
    void textEdges()
    {
        QFETCH(QString, how);
        QFETCH(int, arg);
        QFETCH(int, entry);
        QFETCH(QString, says);
        Lines l(m_night);
        QCOMPARE(l.field(2, 2), QByteArray("validada"));
        const int firstCard = l.entries() + 2;
        if (how == QLatin1String("data")) {
            const QByteArray data = l.field(2, 3);   // "cartela=N tipo=K"
            QByteArray edited = data;
            if (arg == 0)
                edited.replace(' ', "  ");
            else if (arg == 1)
                edited += ' ';
            else if (arg == 2)
                edited.replace("cartela=", "cartela");
            else if (arg == 3)
                edited.replace("cartela=", "cartel=");
            else if (arg == 4)
                edited.replace("tipo=", "tipos=");
            else if (arg == 5)
                edited.truncate(edited.indexOf("tipo=") + 5);
            else if (arg == 8)
                edited.truncate(edited.indexOf(' '));
            if (arg == 6)
                l.all[2] += "\t";
            else if (arg != 7)
                l.setField(2, 3, edited);
            l.rechain();
            if (arg == 7)
                l.all[2].truncate(l.all[2].lastIndexOf('\t'));
        } else if (how == QLatin1String("card")) {
            QByteArray& line = l.all[firstCard];
            const qsizetype colon = line.indexOf(':');
            const qsizetype comma = line.indexOf(',');
            const QByteArray first = line.mid(colon + 1, comma - colon - 1);
            const QByteArray replacements[] = {"0" + first, "76", "0", "100"};
            if (arg < 4)
                line.replace(colon + 1, first.size(), replacements[arg]);
            else if (arg == 4)
                line.remove(colon + 1, first.size() + 1);
            else if (arg == 5)
                line.insert(colon + 1, first + ',');
            else if (arg == 6)
                line += '|';
            else if (arg == 7) {
                const QByteArray grid = line.mid(colon + 1, line.indexOf('|') < 0 ? -1 : line.indexOf('|') - colon - 1);
                line += ('|' + grid).repeated(3);
            }
            else
                line.replace(colon + 1, first.size(), "");
        } else if (how.startsWith(QLatin1String("utf8"))) {
            QByteArray text = l.text();
            const QByteArray bytes = how == QLatin1String("utf8 good") ? QByteArray("\xc3\xb4") : QByteArray("\xc3(");
            if (how == QLatin1String("utf8 tail")) {
                text.insert(text.size() - 1, '\xc3');
            } else if (how == QLatin1String("utf8 lf")) {
                text.insert(text.indexOf('\n', text.size() / 2), '\xe2');
            } else {
                // Inside the third entry's time, at the word's byte `arg`: the file stays
                // readable only when the bytes are UTF-8, and then the time is what fails.
                const qsizetype third = text.indexOf('\n', text.indexOf('\n', text.indexOf('\n') + 1) + 1) + 1;
                qsizetype at = text.indexOf('\t', third) + 1 + 16;
                at += (arg - at % 8 + 8) % 8;
                text.insert(at, bytes);
            }
            l = Lines(text);
        }
        const record::Verdict v = check(l.text());
        QVERIFY2(!v.ok, qPrintable(v.message));
        QCOMPARE(v.seq, entry);
        QVERIFY2(v.message.contains(says), qPrintable(v.message));
    }

    // The checkers' table (tests/record/data/checkers, made by drawrecord.py --table): good
    // nights and tampered ones, each with the verdict and the first failing entry that
    // `--verify-draw` and the board page's check (tst_conferir_browser reads the same table)
    // must both give.
    void checkersTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("entry");
        QFile index(QStringLiteral(ORB_RECORD_DATA "/checkers/index.tsv"));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = index.readAll().split('\n');
        for (const QByteArray& row : rows) {
            if (row.isEmpty() || row.startsWith('#'))
                continue;
            const QList<QByteArray> f = row.split('\t');
            QVERIFY(f.size() == 4);
            QTest::newRow(f[0].constData()) << QStringLiteral(ORB_RECORD_DATA "/checkers/%1.txt").arg(QString::fromUtf8(f[0]))
                                            << QString::fromUtf8(f[1]) << f[2].toInt();
        }
    }
    void checkersTable()
    {
        QFETCH(QString, file);
        QFETCH(QString, verdict);
        QFETCH(int, entry);
        // The command line itself, as a player runs it.
        const auto line = record::recordCommand({QStringLiteral("orbalume"), QStringLiteral("--verify-draw"), file});
        QVERIFY(line);
        const QString said = line->out + line->err;
        static const QHash<QString, int> exitOf{
            {QStringLiteral("conferido"), 0}, {QStringLiteral("falha"), 1}, {QStringLiteral("ilegível"), 2}, {QStringLiteral("não conferível"), 3}};
        QVERIFY2(exitOf.contains(verdict), qPrintable(verdict));
        QVERIFY2(line->exitCode == exitOf.value(verdict), qPrintable(QStringLiteral("exit %1: %2").arg(line->exitCode).arg(said)));
        static const QRegularExpression failing(QStringLiteral("^Falha na entrada (\\d+) "));
        const auto m = failing.match(said);
        QCOMPARE(m.hasMatch() ? m.captured(1).toInt() : 0, entry);
        // A check that is not whole never reads as a pass.
        if (verdict == QLatin1String("não conferível"))
            QVERIFY2(said.startsWith(QStringLiteral("Registro não conferível por inteiro: ")) && !said.contains(QStringLiteral("Registro conferido")),
                     qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("(s)")) && !said.contains(QStringLiteral("(es)")), qPrintable(said));
    }

    // A seed used twice in a file, and a night of version 1 after one of version 2: the sentence
    // names what was reused (the entries are the checkers' table's).
    void reuseNamed_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("says");
        QTest::newRow("a round's C") << "v2-rodada-reusa-semente" << "a rodada 2 repete o compromisso C da rodada 1";
        QTest::newRow("a round committed to a spin's seed")
            << "v2-semente-de-giro" << "o compromisso C da rodada 2 é o da semente já revelada no giro 1: a rodada reusa essa semente";
        QTest::newRow("a round committed to a spin's seed, never revealed")
            << "v2-rodada-com-semente-de-giro-aberta" << "o compromisso C da rodada 2 é o da semente já revelada no giro 1:";
        QTest::newRow("a spin's seed by a spin") << "v2-giro-reusa-giro" << "o giro 2 usa a semente já revelada no giro 1";
        QTest::newRow("the open round's seed by a spin")
            << "v2-giro-semente-da-rodada-aberta" << "o giro 1 usa a semente da rodada 1, ainda em andamento";
        QTest::newRow("a revealed round's seed by a spin") << "v2-giro-reusa-semente-revelada" << "o giro 1 usa a semente já revelada na rodada 1";
        QTest::newRow("version 1 after version 2") << "v1-depois-de-v2" << "a noite 2 é da versão 1 depois de uma noite da versão 2";
        // Across nights: the night that revealed the seed is named.
        QTest::newRow("night 2: a round's C of night 1")
            << "v2-noite-2-rodada-reusa-semente" << "a rodada 1 repete o compromisso C da rodada 1 da noite 1: reusa a semente já revelada dela";
        QTest::newRow("night 2: a round committed to a spin's seed of night 1")
            << "v2-noite-2-rodada-com-semente-de-giro" << "o compromisso C da rodada 2 é o da semente já revelada no giro 1 da noite 1";
        QTest::newRow("night 2: a spin with a round's seed of night 1")
            << "v2-noite-2-giro-reusa-semente" << "o giro 1 usa a semente já revelada na rodada 2 da noite 1";
        QTest::newRow("night 2: a spin with a spin's seed of night 1")
            << "v2-noite-2-giro-reusa-giro" << "o giro 2 usa a semente já revelada no giro 1 da noite 1";
        QTest::newRow("night 2: a spin with night 1's seed of version 1")
            << "v2-noite-2-giro-reusa-semente-da-versao-1" << "o giro 1 usa a semente já revelada no encerramento da noite 1";
        QTest::newRow("night 2: a round committed to night 1's seed of version 1")
            << "v2-noite-2-rodada-com-semente-da-versao-1" << "o compromisso C da rodada 1 é o da semente já revelada no encerramento da noite 1";
        QTest::newRow("night 2 of version 1 with night 1's seed")
            << "v1-noite-2-reusa-semente" << "a semente S da noite 2 é a mesma já revelada no encerramento da noite 1";
    }
    void reuseNamed()
    {
        QFETCH(QString, row);
        QFETCH(QString, says);
        const record::FileVerdict v = record::verifyFile(QStringLiteral(ORB_RECORD_DATA "/checkers/%1.txt").arg(row));
        QCOMPARE(v.exitCode, 1);
        QVERIFY2(v.message.contains(says), qPrintable(v.message));
    }

    // The README's vectors of version 2, read from the README itself: sets whose cards lie beyond
    // leaf 0, spins with their pick, and a whole small night with the summary the check gives it.
    void readmeSets_data()
    {
        QTest::addColumn<KindedCards>("cards");
        QTest::addColumn<QByteArray>("root");
        static const QByteArray kinds[] = {"", "UNC", "CH2", "CH3"};
        const QList<QStringList> rows = readmeTable(QStringLiteral("| set (card: value) | leaves not all zeros | root |"));
        QVERIFY(rows.size() >= 3);
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 3);
            KindedCards cards;
            for (const QString& pair : row[0].split(QStringLiteral(", "))) {
                const QStringList cv = pair.split(QStringLiteral(": "));
                QCOMPARE(cv.size(), 2);
                cards << std::pair{cv[0].toInt(), kinds[cv[1].toInt()]};
            }
            QTest::newRow(qPrintable(row[0])) << cards << row[2].toLatin1();
        }
    }
    void readmeSets()
    {
        QFETCH(KindedCards, cards);
        QFETCH(QByteArray, root);
        QCOMPARE(record::hex(record::validatedSetHash(cards)), root);
        // Valued 1 each, the same set is a spin's conjunto.
        if (std::all_of(cards.cbegin(), cards.cend(), [](const auto& c) { return c.second == "UNC"; })) {
            QList<int> numbers;
            for (const auto& c : cards)
                numbers << c.first;
            QCOMPARE(record::hex(record::cardSetHash(numbers)), root);
        }
    }

    void readmeSpins_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<QList<int>>("set");
        QTest::addColumn<int>("c");
        QTest::addColumn<QByteArray>("h8");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("card");
        const QList<QStringList> rows = readmeTable(QStringLiteral("| r | g | set | n | c | first 8 bytes of h | x mod n | card |"));
        QVERIFY(rows.size() >= 2);
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 8);
            const QList<int> set = numbersIn(row[2]);
            QCOMPARE(row[3].toInt(), set.size());
            QTest::newRow(qPrintable(QStringLiteral("r=%1 g=%2").arg(row[0], row[1])))
                << row[0].toInt() << row[1].toInt() << set << row[4].toInt() << row[5].toLatin1() << row[6].toInt() << row[7].toInt();
        }
    }
    void readmeSpins()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(QList<int>, set);
        QFETCH(int, c);
        QFETCH(QByteArray, h8);
        QFETCH(int, index);
        QFETCH(int, card);
        // S_g = bytes 20 21 … 3f, as the README says above the table.
        QVERIFY(readmeLines().contains(QStringLiteral("`conjunto` of a spin among those five cards. Spins (`sorte`) with S_g = bytes `20 21 … 3f`, h =")));
        QByteArray seed;
        for (int i = 32; i < 64; ++i)
            seed += char(i);
        QByteArray message("sorte");
        for (const int v : {r, g, c})
            for (int shift = 24; shift >= 0; shift -= 8)
                message += char(quint32(v) >> shift);
        const QByteArray h = platform::hmacSha256(seed, message);
        QCOMPARE(h.left(8).toHex(), h8);
        quint64 x = 0;
        for (int i = 0; i < 8; ++i)
            x = (x << 8) | quint8(h[i]);
        QCOMPARE(int(x % quint64(set.size())), index);
        const quint32 picked = record::Derivation(seed).index("sorte", quint32(r), quint32(g), quint32(set.size()));
        QCOMPARE(int(picked), index);
        QCOMPARE(set[picked], card);
    }

    // The README shows the checkers' row v2-pequena byte for byte, and what the check says of it.
    void readmeNight()
    {
        const QStringList lines = readmeLines();
        const qsizetype from = lines.indexOf(QStringLiteral("    ORBALUME-REGISTRO 2"));
        QVERIFY(from > 0);
        QByteArray shown;
        for (qsizetype i = from; i < lines.size() && lines[i].startsWith(QStringLiteral("    ")); ++i)
            shown += lines[i].mid(4).toUtf8() + '\n';
        const QString path = QStringLiteral(ORB_RECORD_DATA "/checkers/v2-pequena.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(shown, file.readAll());
        const qsizetype said = lines.indexOf(QStringLiteral("`orbalume --verify-draw` exits 0 and says:"));
        QVERIFY(said > from && said + 2 < lines.size());
        const record::FileVerdict v = record::verifyFile(path);
        QCOMPARE(v.exitCode, 0);
        QCOMPARE(QStringLiteral("    ") + v.message, lines[said + 2]);
    }

    // A night the program wrote and closed before its record's code moved keeps checking: stored
    // records outlive the code that wrote them.
    void storedRecordChecks()
    {
        const record::FileVerdict v = record::verifyFile(QStringLiteral(ORB_RECORD_DATA "/night-v1.txt"));
        QCOMPARE(v.exitCode, 0);
        QVERIFY2(v.message.endsWith(QStringLiteral("a6a121a154ccf2dc72364bfaff9b509e384fca950f3674d2ec12e426695ee362")), qPrintable(v.message));
    }

    // The export writes what the ledger holds, and the checker reads it back the same.
    void exportFile()
    {
        DrawFixture f;
        playNight(f);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("noite.txt"));
        const record::ExportOutcome out = record::exportRecordFile(f.folder.path(), file);
        QCOMPARE(out.exitCode, 0);
        QVERIFY2(out.message.startsWith(QStringLiteral("Registro do sorteio gravado em ")), qPrintable(out.message));
        QCOMPARE(record::verifyFile(file).exitCode, 0);
        QCOMPARE(record::exportRecordFile(dir.filePath(QStringLiteral("sem-evento")), file).exitCode, 2);

        // --draw-record names the event as the events list does; a name the list does not hold
        // writes nothing and says so.
        const QString name = f.db->scalar(QStringLiteral("SELECT \"EVENTO_GER\" FROM %1 ORDER BY rowid LIMIT 1")
                                              .arg(app::tables::eventGer().quoted()))
                                 .toString();
        QVERIFY(!name.isEmpty());
        const QString named = dir.filePath(QStringLiteral("nomeado.txt"));
        const auto byName = record::recordCommand({QStringLiteral("orbalume"), QStringLiteral("--draw-record"), named, name});
        QVERIFY(byName);
        QVERIFY2(byName->exitCode == 0, qPrintable(byName->err));
        QCOMPARE(record::verifyFile(named).exitCode, 0);
        const QString none = dir.filePath(QStringLiteral("nenhum.txt"));
        const auto unknown = record::recordCommand({QStringLiteral("orbalume"), QStringLiteral("--draw-record"), none, QStringLiteral("Bingo que não existe")});
        QVERIFY(unknown);
        QCOMPARE(unknown->exitCode, 2);
        QCOMPARE(unknown->err, QStringLiteral("orbalume: Nenhum evento se chama \"Bingo que não existe\" na lista de eventos.\n"));
        QVERIFY(!QFileInfo::exists(none));
        // A later event of the list is found by its own name and folder; a folder that is not one
        // of the program's event folders is refused, naming both.
        f.db->exec(QStringLiteral("INSERT INTO %1 (\"EVENTO_GER\", \"CAMINHO_BD\") VALUES (?, ?)").arg(app::tables::eventGer().quoted()),
                   {QStringLiteral("Bingo de Natal"), QStringLiteral("../fora")});
        const auto outside = record::recordCommand({QStringLiteral("orbalume"), QStringLiteral("--draw-record"), none, QStringLiteral("Bingo de Natal")});
        QVERIFY(outside);
        QCOMPARE(outside->exitCode, 2);
        QCOMPARE(outside->err, QStringLiteral("orbalume: O evento \"Bingo de Natal\" não indica uma pasta de evento válida: \"../fora\"\n"));
        QVERIFY(!QFileInfo::exists(none));
    }

    // kill -9 at any moment: the chain goes on from its last committed entry, nothing shown is
    // lost, and the next electronic ball is the one the rule gives for the record as it stands.
    void killAtAnyMoment()
    {
        DrawFixture f;
        for (int kill = 0; kill < 4; ++kill) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ORB_DRAW_RECORD_CHILD"), f.folder.path());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(child.bytesAvailable() > 0 || child.state() != QProcess::Running, 20000);
            QTest::qWait(20 + QRandomGenerator::global()->bounded(200));
            child.kill();
            QVERIFY(child.waitForFinished());
            const QList<QByteArray> shown = child.readAllStandardOutput().split('\n');
            int lastShown = 0;
            for (const QByteArray& s : shown)
                if (!s.isEmpty())
                    lastShown = s.toInt();
            QVERIFY(lastShown > 0);

            record::Ledger ledger(*f.db);
            QVERIFY2(ledger.entryCount() >= lastShown, "an entry the screen had shown was lost");
            // The record as it stands, read as a checker would, and the rule's next ball.
            const record::ParseResult parsed = record::parseRecord(ledger.exportText());
            QVERIFY(parsed.record);
            QVERIFY2(record::verifyRecord(*parsed.record).ok, qPrintable(record::verifyRecord(*parsed.record).message));
            int night = 0, r = 0, d = 0;
            bool open = false;
            std::array<bool, 76> called{};
            for (const record::Entry& e : parsed.record->entries) {
                const QByteArray kind = e.fields[2];
                const QByteArray data = e.fields[3];
                if (kind == "compromisso") {
                    night = datum(data, "noite").toInt();
                    r = d = 0;
                    open = false;
                } else if (kind == "rodada") {
                    r = datum(data, "r").toInt();
                    open = true;
                    called.fill(false);
                } else if (kind == "pedra") {
                    d = datum(data, "d").toInt();
                    called[size_t(datum(data, "pedra").toInt())] = true;
                } else if (kind == "retirada") {
                    called[size_t(datum(data, "pedra").toInt())] = false;
                } else if (kind == "zerada") {
                    open = false;
                }
            }
            // Inside a round its S_r carries on; between rounds no seed exists and no ball is given.
            const QByteArray seed = roundSeedInDatabase(*f.db, night);
            QCOMPARE(seed.size(), open ? record::SeedSize : 0);
            const int expected = open ? record::Derivation(seed).ball(quint32(r), quint32(d + 1), called) : 0;
            QCOMPARE(ledger.nextElectronicBall(), expected);
        }
        // Closed, the whole chain across the kills checks, every electronic ball by the rule.
        QVERIFY(record::Ledger(*f.db).closeNight());
        const record::Verdict v = check(record::Ledger(*f.db).exportText());
        QVERIFY2(v.ok, qPrintable(v.message));
    }

    // After the close no ball is drawn or typed with that seed; the next start opens a new night
    // with a new commitment. A refused close changes nothing.
    void refusalAfterClose_data()
    {
        QTest::addColumn<bool>("electronic");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the electronic draw") << true
                                             << "A noite do sorteio foi encerrada, com a semente de cada rodada revelada no registro: "
                                                "nenhuma pedra pode mais ser sorteada nesta rodada. Clique em ZERAR SORTEIO para "
                                                "começar uma nova noite.";
        QTest::newRow("typed on the verification") << false
                                                   << "A noite do sorteio foi encerrada, com a semente de cada rodada revelada no "
                                                      "registro: nenhuma pedra pode mais ser registrada nesta rodada. Clique em ZERAR "
                                                      "para começar uma nova noite.";
    }
    void refusalAfterClose()
    {
        QFETCH(bool, electronic);
        QFETCH(QString, refusal);
        DrawFixture f;
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        std::unique_ptr<Verification> c;
        auto ball = [&]() -> QList<Notice> {
            if (electronic) {
                DrawOutcome o = d.turnKnob(answering(Yes));
                land(d);
                return o.done ? QList<Notice>{} : o.notices;
            }
            static int n = 0;
            n = n % 70 + 1;
            const Outcome o = c->callNumber(QString::number(n));
            return o.done ? QList<Notice>{} : o.notices;
        };
        if (!electronic) {
            c = std::make_unique<Verification>(*f.bingo, *f.db, &f.round);
            c->readCardCounts();
            c->chooseChance(1);
            c->chooseCondition(2);
            QVERIFY(c->startOrZero(answering(Yes)).done);
        }
        QVERIFY(ball().isEmpty());
        QVERIFY(ball().isEmpty());
        record::Ledger ledger(*f.db);
        const QByteArray firstC = ledger.night()->commitment;
        // The close asks, saying the one seed it reveals: the open round's.
        QStringList asked;
        QVERIFY(!record::closeNightAsking(*f.db, [&asked](const Notice& n) {
                     asked << n.text;
                     return int(No);
                 }).done);
        QCOMPARE(asked, QStringList{QStringLiteral("Encerrar a noite 1 do sorteio?\n\nA rodada 1 está em andamento: a semente dela será "
                                                   "revelada no registro agora, para que qualquer pessoa confira as suas pedras. "
                                                   "Depois disso nenhuma pedra pode mais ser registrada nesta noite: a próxima venda "
                                                   "ou o próximo sorteio abre uma nova noite.")});
        QVERIFY(ledger.nightOpen());
        const record::CloseOutcome closed = record::closeNightAsking(*f.db, answering(Yes));
        QVERIFY(closed.done);
        QVERIFY(!ledger.nightOpen());
        const int entries = ledger.entryCount();
        const QStringList refused = texts(ball());
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first(), refusal);
        QCOMPARE(ledger.entryCount(), entries);
        // A new night after the zeroing.
        if (electronic) {
            QVERIFY(d.zeroDraw(answering(Yes)).done);
        } else {
            QVERIFY(c->startOrZero(answering(Yes)).done);
            QVERIFY(c->startOrZero(answering(Yes)).done);
        }
        QVERIFY(ball().isEmpty());
        QCOMPARE(ledger.night()->night, 2);
        QVERIFY(ledger.night()->commitment != firstC);
        QVERIFY(ledger.closeNight());
        const record::Verdict v = check(ledger.exportText());
        QVERIFY2(v.ok, qPrintable(v.message));
        QVERIFY(v.message.contains(QStringLiteral("2 noites")));
        // Every ball that was taken is on the record, with its origin.
        QVERIFY2(v.message.contains(electronic ? QStringLiteral("3 pedras (3 eletrônicas)") : QStringLiteral("3 pedras (0 eletrônicas)")),
                 qPrintable(v.message));
    }

    // What the close asks and what --draw-record says are true of the night in hand: a night of
    // version 1 reveals its one seed at the close; in version 2 each round's seed was revealed as
    // it ended, and the close reveals only the seed of a round still under way.
    void wordsFollowTheNight_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("exported");
        const QString after = QStringLiteral(" Depois disso nenhuma pedra pode mais ser registrada nesta noite: a próxima venda ou o "
                                             "próximo sorteio abre uma nova noite.");
        QTest::newRow("version 1, left open") << "version 1"
                                              << "Encerrar a noite 1 do sorteio?\n\nA semente da noite será revelada no registro, para "
                                                 "que qualquer pessoa confira as pedras. Depois disso nenhuma pedra pode mais ser "
                                                 "sorteada com ela: o próximo sorteio abre uma nova noite, com novo compromisso."
                                              << "; a noite 1 ainda não foi encerrada (a semente só aparece no encerramento)";
        QTest::newRow("version 2, opened by a sale") << "no round"
                                                     << "Encerrar a noite 1 do sorteio?\n\nA noite ainda não teve rodada: não há semente a "
                                                        "revelar." + after
                                                     << "; a noite 1 segue aberta, e cada rodada terminada já tem a sua semente no registro";
        QTest::newRow("version 2, the second round under way")
            << "round open"
            << "Encerrar a noite 1 do sorteio?\n\nA rodada 2 está em andamento: a semente dela será revelada no registro agora, para que "
               "qualquer pessoa confira as suas pedras. A semente de cada rodada anterior já foi revelada quando ela terminou." + after
            << "; a rodada 2 da noite 1 está em andamento (a semente dela aparece quando ela terminar; as rodadas anteriores já "
               "podem ser conferidas)";
        QTest::newRow("version 2, between rounds") << "between rounds"
                                                   << "Encerrar a noite 1 do sorteio?\n\nNenhuma rodada está em andamento: a semente de cada "
                                                      "rodada já foi revelada no registro quando ela terminou." + after
                                                   << "; a noite 1 segue aberta, e cada rodada terminada já tem a sua semente no registro";
    }
    void wordsFollowTheNight()
    {
        QFETCH(QString, state);
        QFETCH(QString, question);
        QFETCH(QString, exported);
        DrawFixture f;
        f.validate(1, 5);
        if (state == QLatin1String("version 1")) {
            openVersionOneNight(f);
        } else {
            Validation sale(*f.bingo, *f.db);
            sale.activeTitle();
            sale.check(QStringLiteral("6"));
            QVERIFY(sale.write(1, false, {}).done);
        }
        if (state == QLatin1String("round open") || state == QLatin1String("between rounds")) {
            Verification c(*f.bingo, *f.db, &f.round);
            c.readCardCounts();
            c.chooseChance(1);
            c.chooseCondition(2);
            QVERIFY(c.startOrZero(answering(Yes)).done);
            QVERIFY(c.callNumber(QStringLiteral("5")).done);
            QVERIFY(c.startOrZero(answering(Yes)).done);
            if (state == QLatin1String("round open"))
                QVERIFY(c.startOrZero(answering(Yes)).done);
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("noite.txt"));
        const record::ExportOutcome out = record::exportRecordFile(f.folder.path(), file);
        QCOMPARE(out.message, QStringLiteral("Registro do sorteio gravado em %1: %2 entradas").arg(file).arg(record::Ledger(*f.db).entryCount())
                                  + exported);
        QStringList asked;
        QVERIFY(!record::closeNightAsking(*f.db, [&asked](const Notice& n) {
                     asked << n.text;
                     return int(No);
                 }).done);
        QCOMPARE(asked, QStringList{question});
    }

    // A record that cannot be read takes no ball: the operator is told why, the ball is not
    // called, and it goes through once the record can be read again.
    void unreadableRecordTakesNoBall()
    {
        DrawFixture f;
        Verification c(*f.bingo, *f.db, &f.round);
        c.readCardCounts();
        c.chooseChance(1);
        c.chooseCondition(2);
        QVERIFY(c.startOrZero(answering(Yes)).done);
        QVERIFY(c.callNumber(QStringLiteral("5")).done);
        f.db->exec(QStringLiteral("ALTER TABLE Sorteio_Noite RENAME TO Sorteio_Noite_fora"));
        const Outcome refused = c.callNumber(QStringLiteral("7"));
        QVERIFY(!refused.done);
        QCOMPARE(texts(refused.notices).size(), 1);
        QVERIFY2(texts(refused.notices).first().contains(QStringLiteral("Sorteio_Noite")), qPrintable(texts(refused.notices).join('|')));
        QCOMPARE(c.view().calledNumbers, QStringList{QStringLiteral("05")});
        f.db->exec(QStringLiteral("ALTER TABLE Sorteio_Noite_fora RENAME TO Sorteio_Noite"));
        QVERIFY(c.callNumber(QStringLiteral("7")).done);
        QCOMPARE(c.view().calledNumbers, (QStringList{QStringLiteral("05"), QStringLiteral("07")}));
    }

    // The program checks its own record: a copy of a real night's database, changed as an
    // outsider would, is refused at the changed entry when the event opens (or, for the newest
    // entry, before the next round), before the next ball: neither the typed nor the drawn ball
    // goes in and nothing is written. The close still goes, and the next night draws.
    void ownChainCheck_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<bool>("reopened");   // the event opened again after the change
        QTest::newRow("intact") << QString() << true;
        QTest::newRow("a ball edited") << QStringLiteral("ball edited") << true;
        QTest::newRow("the newest row deleted") << QStringLiteral("newest deleted") << true;
        QTest::newRow("a row in the middle deleted") << QStringLiteral("middle deleted") << true;
        QTest::newRow("a line's hash changed") << QStringLiteral("hash changed") << true;
        QTest::newRow("the newest row edited, its hash made again") << QStringLiteral("newest rehashed") << true;
        QTest::newRow("a ball's line made longer than any entry") << QStringLiteral("ball too long") << true;
        QTest::newRow("the newest row deleted while the program runs") << QStringLiteral("newest deleted") << false;
        // Its hash and the night's mark still agree: only the line's own number tells.
        QTest::newRow("the newest row renumbered with the mark while the program runs") << QStringLiteral("newest renumbered") << false;
        // The entry this run checked last: its line is hashed again, not its stored hash trusted.
        QTest::newRow("the newest row rewritten, its hash kept, while the program runs") << QStringLiteral("newest rewritten") << false;
    }
    void ownChainCheck()
    {
        QFETCH(QString, tamper);
        QFETCH(bool, reopened);
        if (m_openNightDb.isEmpty()) {
            DrawFixture played;
            playNight(played, nullptr, false);
            const QString copy = played.folder.path() + QStringLiteral("/copy.db");
            played.db->exec(QStringLiteral("VACUUM INTO '%1'").arg(copy));
            QFile c(copy);
            QVERIFY(c.open(QIODevice::ReadOnly));
            m_openNightDb = c.readAll();
        }
        DrawFixture f;
        const QString file = f.db->filePath();
        f.db->close();
        for (const char* tail : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(tail));
        {
            QFile c(file);
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write(m_openNightDb);
        }
        f.db->open();
        QSignalSpy told(&f.session, &app::Session::told);
        followEventDatabase(f.session);
        QCOMPARE(told.size(), 0);

        // The copy's night goes on: a round opened and a ball typed.
        Verification c(*f.bingo, *f.db, &f.round);
        c.readCardCounts();
        c.chooseChance(1);
        c.chooseCondition(2);
        QVERIFY(c.startOrZero(answering(Yes)).done);
        QVERIFY(c.callNumber(QStringLiteral("9")).done);

        const StoredEntry newest = storedEntry(*f.db, QStringLiteral("1 ORDER BY SEQ DESC"));
        const StoredEntry ball = storedEntry(*f.db, QStringLiteral("LINHA LIKE ? ORDER BY SEQ"), {QStringLiteral("%\tpedra\t%")});
        const StoredEntry round = storedEntry(*f.db, QStringLiteral("LINHA LIKE ? ORDER BY SEQ"), {QStringLiteral("%\trodada\t%")});
        QVERIFY(newest.seq > ball.seq + 1 && ball.seq > round.seq && round.seq > 1);
        StoredEntry named;
        asOutsider(file, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            auto run = [&](const QString& statement, const QVariantList& values) {
                q.prepare(statement);
                for (int i = 0; i < values.size(); ++i)
                    q.bindValue(i, values[i]);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            };
            if (tamper == QLatin1String("ball edited")) {
                QByteArray line = ball.line;
                const QByteArray was = "pedra=" + datum(line.split('\t')[3], "pedra") + ' ';
                line.replace(was, was == "pedra=75 " ? "pedra=74 " : "pedra=75 ");
                run(QStringLiteral("UPDATE Sorteio_Registro SET LINHA=? WHERE SEQ=?"), {QString::fromUtf8(line), ball.seq});
                named = ball;
            } else if (tamper == QLatin1String("newest deleted")) {
                run(QStringLiteral("DELETE FROM Sorteio_Registro WHERE SEQ=?"), {newest.seq});
                named = newest;
            } else if (tamper == QLatin1String("middle deleted")) {
                run(QStringLiteral("DELETE FROM Sorteio_Registro WHERE SEQ=?"), {ball.seq});
                named = storedEntry(*f.db, QStringLiteral("SEQ=?"), {ball.seq + 1});
            } else if (tamper == QLatin1String("hash changed")) {
                run(QStringLiteral("UPDATE Sorteio_Registro SET HASH=? WHERE SEQ=?"), {QString(64, QLatin1Char('a')), round.seq});
                named = round;
            } else if (tamper == QLatin1String("ball too long")) {
                QByteArray line = ball.line;
                line.insert(line.lastIndexOf('\t'), QByteArray(record::MaxLineBytes, ' '));
                run(QStringLiteral("UPDATE Sorteio_Registro SET LINHA=? WHERE SEQ=?"), {QString::fromUtf8(line), ball.seq});
                named = ball;
            } else if (tamper == QLatin1String("newest renumbered")) {
                run(QStringLiteral("UPDATE Sorteio_Registro SET SEQ=SEQ+1 WHERE SEQ=?"), {newest.seq});
                const QString mark = QStringLiteral("%1 %2 %3").arg(newest.seq + 1).arg(QString::fromUtf8(newest.kind),
                                                                                     QString::fromLatin1(record::hex(record::sha256(newest.line))));
                run(QStringLiteral("UPDATE Sorteio_Noite SET ULTIMA_ENTRADA=? WHERE NOITE=(SELECT max(NOITE) FROM Sorteio_Noite)"), {mark});
                named = storedEntry(*f.db, QStringLiteral("SEQ=?"), {newest.seq + 1});
            } else if (tamper == QLatin1String("newest rewritten")) {
                QByteArray line = newest.line;
                line.replace("\t20", "\t19");
                run(QStringLiteral("UPDATE Sorteio_Registro SET LINHA=? WHERE SEQ=?"), {QString::fromUtf8(line), newest.seq});
                named = newest;
            } else if (tamper == QLatin1String("newest rehashed")) {
                QByteArray line = newest.line;
                line.replace("\t20", "\t19");   // the entry's time, a year earlier
                run(QStringLiteral("UPDATE Sorteio_Registro SET LINHA=?, HASH=? WHERE SEQ=?"),
                    {QString::fromUtf8(line), QString::fromLatin1(record::hex(record::sha256(line))), newest.seq});
                named = newest;
            }
        });
        QVERIFY(!QTest::currentTestFailed());
        if (reopened) {
            // The event opened again: the opening's check runs as the connection opens.
            f.db->close();
            f.db->open();
        }
        BallDraw d(*f.bingo, f.folder.path(), f.round);
        d.prepareShow();
        if (tamper.isEmpty()) {
            QCOMPARE(told.size(), 0);
            QVERIFY(!record::Ledger(*f.db).checkNight());
            const int entries = record::Ledger(*f.db).entryCount();
            QVERIFY(c.callNumber(QStringLiteral("11")).done);
            QCOMPARE(record::Ledger(*f.db).entryCount(), entries + 1);
            return;
        }
        const QString expected = QStringLiteral("Falha na entrada %1 (%2)").arg(named.seq).arg(QString::fromUtf8(named.kind));
        QVERIFY(named.seq > 0);
        if (reopened) {
            // Told as the event opens.
            QCOMPARE(told.size(), 1);
            const QString text = told.first().first().value<Notice>().text;
            QVERIFY2(text.startsWith(expected), qPrintable(text + QLatin1String(" | ") + expected));
        } else {
            // Running on, the next round's opening finds it (the zeroing of the round under way
            // draws no ball and goes); the balls are refused from then on.
            QVERIFY(c.startOrZero(answering(Yes)).done);
            const Outcome next = c.startOrZero(answering(Yes));
            QVERIFY(!next.done);
            QVERIFY2(texts(next.notices).join('|').contains(expected), qPrintable(texts(next.notices).join('|') + QLatin1String(" | ") + expected));
        }
        const int entries = record::Ledger(*f.db).entryCount();
        const QVariant nightRow = f.db->scalar(QStringLiteral("SELECT PEDRAS || ' ' || ULTIMA_ENTRADA FROM Sorteio_Noite ORDER BY NOITE DESC LIMIT 1"));
        // (Running on, the refused opening left the verification waiting for its start.)
        const Outcome typed = c.callNumber(QStringLiteral("11"));
        QVERIFY(!typed.done);
        if (reopened)
            QVERIFY2(texts(typed.notices).join('|').startsWith(expected), qPrintable(texts(typed.notices).join('|') + QLatin1String(" | ") + expected));
        const DrawOutcome drawn = d.turnKnob(answering(Yes));
        land(d);
        QVERIFY(!drawn.done);
        QVERIFY2(texts(drawn.notices).join('|').startsWith(expected), qPrintable(texts(drawn.notices).join('|')));
        QVERIFY(d.view().drawnBalls.isEmpty());
        // Nothing was written by either.
        QCOMPARE(record::Ledger(*f.db).entryCount(), entries);
        QCOMPARE(f.db->scalar(QStringLiteral("SELECT PEDRAS || ' ' || ULTIMA_ENTRADA FROM Sorteio_Noite ORDER BY NOITE DESC LIMIT 1")), nightRow);
        if (reopened) {
            // No next round opens either, and its refusal writes nothing.
            QVERIFY(c.startOrZero(answering(Yes)).done);
            const int zeroed = record::Ledger(*f.db).entryCount();
            const Outcome opened = c.startOrZero(answering(Yes));
            QVERIFY(!opened.done);
            QVERIFY(texts(opened.notices).join('|').contains(expected));
            QCOMPARE(record::Ledger(*f.db).entryCount(), zeroed);
        }

        // The close still goes (asking first), and the next night draws.
        QVERIFY(!record::closeNightAsking(*f.db, answering(No)).done);
        QVERIFY(record::closeNightAsking(*f.db, answering(Yes)).done);
        QVERIFY(c.startOrZero(answering(Yes)).done);
        QVERIFY(c.callNumber(QStringLiteral("11")).done);
        QVERIFY(!record::Ledger(*f.db).checkNight());
        QCOMPARE(record::Ledger(*f.db).night()->night, 2);
        QVERIFY2(d.turnKnob(answering(Yes)).done, "the draw goes on in the new night");
    }

    // Before its round ends, S_r is in nothing the operator is told, nothing logged, no state
    // the board sends, no caption a screen reader reads, and not in the record; after the
    // close, the record holds it.
    void seedNowhereBeforeClose()
    {
        LogSink logs;
        LogSink::lines().clear();
        DrawFixture f;
        QStringList seen;
        const QByteArray before = playNight(f, &seen, false);
        // Not yet ended, the round's electronic balls cannot be checked, and the summary says so.
        const record::Verdict open = check(before);
        QVERIFY2(open.ok, qPrintable(open.message));
        QVERIFY2(!open.complete, qPrintable(open.message));
        QVERIFY2(open.message.contains(QStringLiteral("sem a semente dela, suas pedras eletrônicas não foram conferidas")), qPrintable(open.message));
        const QByteArray seed = roundSeedInDatabase(*f.db, 1);
        QCOMPARE(seed.size(), record::SeedSize);
        const QString hexSeed = QString::fromLatin1(record::hex(seed));
        const QString upperSeed = hexSeed.toUpper();
        seen << LogSink::lines() << QString::fromUtf8(before);
        QVERIFY(seen.size() > 20);
        for (const QString& s : seen)
            QVERIFY2(!s.contains(hexSeed) && !s.contains(upperSeed) && !s.contains(QString::fromLatin1(seed)), qPrintable(s.left(200)));
        QVERIFY(record::closeNightAsking(*f.db, answering(Yes)).done);
        QVERIFY(record::Ledger(*f.db).exportText().contains(hexSeed.toLatin1()));
    }
};

// The kill test's child: records balls, take-backs and zeroings as fast as it can, printing
// the number of entries after each commit (what a screen would have shown), until killed.
static int recordUntilKilled(const QString& folder)
{
    Database db(QStringLiteral("KilledChild"));
    db.setFolder(folder);
    db.open();
    record::Ledger ledger(db);
    for (int i = 0;; ++i) {
        {
            Transaction tx(db);
            if (!ledger.nightOpen())
                ledger.openNight(QStringLiteral("cartelas.DB"), 20);
            const auto n = ledger.night();
            if (n->roundOpen && n->called.size() >= 30)
                ledger.roundZeroed();
            else if (i % 7 == 6 && n->roundOpen && !n->called.isEmpty())
                ledger.ballTakenBack(n->called.firstKey());
            else {
                ledger.openRound(1);
                ledger.ballCalled(ledger.nextElectronicBall(), true, 1);
            }
            tx.commit();
        }
        std::printf("%d\n", ledger.entryCount());
        std::fflush(stdout);
    }
}

int main(int argc, char** argv)
{
    const QString child = qEnvironmentVariable("ORB_DRAW_RECORD_CHILD");
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        return recordUntilKilled(child);
    }
    QGuiApplication app(argc, argv);
    TestDrawRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawrecord.moc"
