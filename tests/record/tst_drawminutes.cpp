// The draw's minutes ("ata do sorteio") as the board and the authority read them: a PDF made
// from a night's record, read back with a PDF text reader (rounds, balls in order with their
// origin, take-backs, winners, C and S; in version 2 each round's V and each spin's set and
// seed), its QR code decoded to the record's address, the same text every time, and what it says
// of a typed night or of one not yet closed.

#include "platform/report/output.h"
#include "platform/report/renderer.h"
#include "record/minutes.h"
#include "record/record.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::record;

namespace {

// A record made by the test generator (tests/board/browser/drawrecord.py), which plays a night by
// the published rule.
QByteArray generatedRecord(const QStringList& options)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("registro.txt"));
    test::runTool(QStringLiteral(ORB_PYTHON3), QStringList{QStringLiteral(ORB_DRAWRECORD_PY), out} + options);
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the record says, read here on its own, as a reader of the file would.
struct Expected {
    struct Round {
        QList<std::pair<int, QChar>> balls;   // ball, E or D
        QList<int> takenBack;
        QList<int> winners;
    };
    QList<Round> rounds;
    QString c, s;
};

Expected expectedOf(const QByteArray& record)
{
    Expected e;
    for (const QByteArray& line : record.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 5)
            continue;
        QHash<QString, QString> d;
        for (const QByteArray& p : f.at(3).split(' '))
            d.insert(QString::fromUtf8(p.left(p.indexOf('='))), QString::fromUtf8(p.mid(p.indexOf('=') + 1)));
        if (f.at(2) == "compromisso")
            e.c = d.value(QStringLiteral("C"));
        else if (f.at(2) == "encerramento")
            e.s = d.value(QStringLiteral("S"));
        else if (f.at(2) == "rodada")
            e.rounds << Expected::Round{};
        else if (f.at(2) == "pedra")
            e.rounds.last().balls << std::pair{d.value(QStringLiteral("pedra")).toInt(),
                                               d.value(QStringLiteral("origem")) == QLatin1String("digitada") ? QLatin1Char('D')
                                                                                                               : QLatin1Char('E')};
        else if (f.at(2) == "retirada")
            e.rounds.last().takenBack << d.value(QStringLiteral("pedra")).toInt();
        else if (f.at(2) == "ganhador")
            e.rounds.last().winners << d.value(QStringLiteral("cartela")).toInt();
    }
    return e;
}

record::MinutesHeader header()
{
    record::MinutesHeader h;
    h.event = QStringLiteral("BINGO BENEFICENTE DA CRECHE");
    h.date = QStringLiteral("14/12/2026");
    h.time = QStringLiteral("20:00");
    h.place = QStringLiteral("SALÃO PAROQUIAL");
    h.version = QStringLiteral("5.0.0");
    h.executableHash = QString(64, QLatin1Char('a'));
    h.recordAddress = QStringLiteral("http://192.168.0.10:8080/registro");
    return h;
}

QString pdfOf(const QByteArray& record, const QString& file)
{
    const record::MinutesRead read = record::readMinutes(record);
    if (!read.minutes)
        return read.error;
    QString error;
    if (!report::writePdf(record::minutesReport(*read.minutes, header()), file, &error))
        return error;
    return {};
}

} // namespace

class TestDrawMinutes : public QObject {
    Q_OBJECT
private slots:
    void pdfReadsBackAsTheRecord();
    void versionTwoHashesAndSpins();
    void nightStatements_data();
    void nightStatements();
    void notARecord_data();
    void notARecord();
    void twoNights();
    void executableHash_data();
    void executableHash();
    void zeroedRoundsTellTheirWinners();
    void checkLine_data();
    void checkLine();
};

void TestDrawMinutes::pdfReadsBackAsTheRecord()
{
    const QByteArray record = generatedRecord(
        {QStringLiteral("--rounds"), QStringLiteral("4"), QStringLiteral("--chances"), QStringLiteral("2"), QStringLiteral("--mixed")});
    QVERIFY(record.startsWith("ORBALUME-REGISTRO 1\n"));
    const Expected e = expectedOf(record);
    QCOMPARE(e.rounds.size(), 4);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ata.pdf"));
    QCOMPARE(pdfOf(record, pdf), QString());

    const QString text = test::pdfPages(pdf, false).join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("ATA DO SORTEIO — NOITE 1")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("BINGO BENEFICENTE DA CRECHE")));
    QVERIFY(text.contains(QStringLiteral("SALÃO PAROQUIAL")));
    QVERIFY(text.contains(QStringLiteral("C = ") + e.c));
    QVERIFY(text.contains(QStringLiteral("S = ") + e.s));
    QVERIFY(text.contains(QStringLiteral("SHA-256 do programa: ") + QString(64, QLatin1Char('a'))));
    for (const char* words : {"Operador", "Testemunha 1", "Testemunha 2", "Cartelas validadas na noite: 40",
                              "Conferência do registro pelo programa: ✓ Registro conferido"})
        QVERIFY2(text.contains(QString::fromUtf8(words)), words);

    // Each round: its heading, its balls in order with their origin, its take-backs and winners,
    // in the order of the record.
    const QStringList roundTexts = text.split(QRegularExpression(QStringLiteral("Rodada \\d+ — chance ")));
    QCOMPARE(roundTexts.size(), 1 + e.rounds.size());
    static const QRegularExpression ballRx(QStringLiteral("\\d+\\) (\\d\\d) \\d\\d:\\d\\d:\\d\\d ([ED])"));
    for (int r = 0; r < e.rounds.size(); ++r) {
        const QString& part = roundTexts.at(r + 1);
        QVERIFY2(part.startsWith(QStringLiteral("DUPLA (2 chances)")), qPrintable(part.left(40)));
        QList<std::pair<int, QChar>> balls;
        for (auto it = ballRx.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            balls << std::pair{m.captured(1).toInt(), m.captured(2).at(0)};
        }
        QCOMPARE(balls, e.rounds.at(r).balls);
        // The ball, the draw it came out in and the count of take-backs are each named.
        for (qsizetype i = 0; i < e.rounds.at(r).takenBack.size(); ++i) {
            const int b = e.rounds.at(r).takenBack.at(i);
            // The PDF's text may wrap the line anywhere between words.
            static const QRegularExpression takeBackRx(QStringLiteral("Pedra\\s+retirada:\\s+(\\d\\d),\\s+que\\s+saiu\\s+como\\s+(\\d+)ª\\s+pedra\\s+chamada\\s+"
                                                                      "da\\s+noite,\\s+devolvida\\s+ao\\s+globo\\s+às\\s+\\d\\d:\\d\\d:\\d\\d\\s+\\((\\d+)ª\\s+retirada\\s+desta\\s+rodada\\)"));
            const auto m = takeBackRx.match(part.mid(part.indexOf(QStringLiteral("Pedra retirada: %1,").arg(b, 2, 10, QLatin1Char('0')))));
            QVERIFY2(m.hasMatch() && m.capturedStart() == 0, qPrintable(part.mid(part.indexOf(QStringLiteral("Pedra retirada")), 300)));
            QCOMPARE(m.captured(1).toInt(), b);
            QCOMPARE(m.captured(3).toInt(), int(i + 1));
            QVERIFY(m.captured(2).toInt() > 0);
        }
        QVERIFY(!e.rounds.at(r).winners.isEmpty());
        for (int w : e.rounds.at(r).winners)
            QVERIFY2(part.contains(QStringLiteral("Ganhador: cartela %1, chance ").arg(w, 6, 10, QLatin1Char('0'))), qPrintable(part));
    }
    QVERIFY(!e.rounds.first().takenBack.isEmpty());
    QCOMPARE(e.rounds.first().balls.at(6).second, QChar(u'D'));

    // The QR code on the page decodes to the record's address.
    const QString png = dir.filePath(QStringLiteral("page"));
    const int pages = int(test::pdfPages(pdf, false).size());
    test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QString::number(pages),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    QCOMPARE(test::runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png + QStringLiteral(".png")}).trimmed(),
             QStringLiteral("http://192.168.0.10:8080/registro"));

    // The words the preview offers a screen reader beside the picture: every line of the
    // minutes, in order, and the signature lines as they stand side by side.
    {
        const record::MinutesRead read = record::readMinutes(record);
        QVERIFY(read.minutes);
        const report::ReportRenderer renderer(record::minutesReport(*read.minutes, header()));
        QStringList pages;
        for (int i = 0; i < renderer.pageCount(); ++i)
            pages << renderer.pageText(i);
        const QString heard = pages.join(QLatin1Char('\n'));
        qsizetype from = 0;
        for (const record::MinutesLine& l : record::minutesLines(*read.minutes, header())) {
            const qsizetype at = heard.indexOf(l.text.simplified(), from);
            QVERIFY2(at >= 0, qPrintable(l.text));
            from = at + l.text.simplified().size();
        }
        QVERIFY(heard.contains(QStringLiteral("Operador Testemunha 1 Testemunha 2")));
        QVERIFY(heard.contains(QStringLiteral("Registro completo da noite:\nhttp://192.168.0.10:8080/registro")));
    }

    // Made again from the same record, the same text.
    const QString again = dir.filePath(QStringLiteral("again.pdf"));
    QCOMPARE(pdfOf(record, again), QString());
    QCOMPARE(test::pdfPages(again, true), test::pdfPages(pdf, true));
}

// A night of version 2 as an auditor checks it from the printed minutes: under each round its
// C_r, V_r with the count of cards that play it, and S_r; each spin under the round it names,
// with its card, what it picked among and how many, its set's hash and its own seed. Every hash
// whole, as the record holds it.
void TestDrawMinutes::versionTwoHashesAndSpins()
{
    const QByteArray record = generatedRecord({QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--rounds"),
                                               QStringLiteral("2"), QStringLiteral("--cards"), QStringLiteral("30")});
    QVERIFY(record.startsWith("ORBALUME-REGISTRO 2\n"));
    // What the record holds of each round and spin, read here on its own.
    struct Spin {
        int g, r, card, count;
        bool paid;
        QString time, set, seed;
    };
    struct Round {
        QString c, v, s;
        int validated = 0;
        QList<Spin> spins;
    };
    QList<Round> rounds;
    for (const QByteArray& line : record.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 5)
            continue;
        QHash<QString, QString> d;
        for (const QByteArray& p : f.at(3).split(' '))
            d.insert(QString::fromUtf8(p.left(p.indexOf('='))), QString::fromUtf8(p.mid(p.indexOf('=') + 1)));
        if (f.at(2) == "rodada")
            rounds << Round{d.value(QStringLiteral("C")), d.value(QStringLiteral("V")), {}, d.value(QStringLiteral("validadas")).toInt(), {}};
        else if (f.at(2) == "semente")
            rounds.last().s = d.value(QStringLiteral("S"));
        else if (f.at(2) == "giro")
            rounds.last().spins << Spin{d.value(QStringLiteral("g")).toInt(), d.value(QStringLiteral("r")).toInt(),
                                        d.value(QStringLiteral("cartela")).toInt(), d.value(QStringLiteral("cartelas")).toInt(),
                                        d.value(QStringLiteral("pagas")) == QLatin1String("1"), QString::fromUtf8(f.at(1)).mid(11, 8),
                                        d.value(QStringLiteral("conjunto")), d.value(QStringLiteral("S"))};
    }
    QCOMPARE(rounds.size(), 2);
    // The generator's first round has a spin among every card and one among the paid ones.
    QCOMPARE(rounds.first().spins.size(), 2);
    QVERIFY(!rounds.first().spins.at(0).paid && rounds.first().spins.at(1).paid);

    // The minutes' lines in order (a page of the PDF may break between any two of them).
    const record::MinutesRead read = record::readMinutes(record);
    QVERIFY2(read.minutes, qPrintable(read.error));
    QStringList lines;
    for (const record::MinutesLine& l : record::minutesLines(*read.minutes, header()))
        lines << l.text;
    const QString words = lines.join(QLatin1Char(' ')).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    QVERIFY2(words.contains(QStringLiteral("Cada giro da sorte tem semente própria")), qPrintable(words.left(2000)));
    const QStringList parts = words.split(QRegularExpression(QStringLiteral("Rodada \\d+ — chance ")));
    QCOMPARE(parts.size(), 1 + rounds.size());
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        const QString& part = parts.at(r + 1);
        const Round& x = rounds.at(r);
        // In the order an auditor checks them: C_r, V_r and its count, then S_r.
        const QString expected = QStringLiteral("C = %1 V = %2 Cartelas validadas que jogam a rodada: %3 S = %4 ")
                                     .arg(x.c, x.v)
                                     .arg(x.validated)
                                     .arg(x.s);
        QVERIFY2(part.contains(expected), qPrintable(part.left(600)));
        for (const Spin& g : x.spins) {
            const QString spin = QStringLiteral("Giro da sorte %1, às %2: parou na cartela %3, entre as %4 cartelas %5. conjunto = %6 S = %7")
                                     .arg(g.g)
                                     .arg(g.time, QStringLiteral("%1").arg(g.card, 6, 10, QLatin1Char('0')))
                                     .arg(g.count)
                                     .arg(g.paid ? QStringLiteral("validadas (Só Cartelas Pagas)")
                                                 : QStringLiteral("preparadas (todas as cartelas)"),
                                          g.set, g.seed);
            QVERIFY2(part.contains(spin), qPrintable(spin + QStringLiteral("\n") + part));
        }
    }
    // Each hash on one line of the PDF, whole.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ata.pdf"));
    QCOMPARE(pdfOf(record, pdf), QString());
    const QString text = test::pdfPages(pdf, false).join(QLatin1Char('\n'));
    for (const Round& x : rounds) {
        QVERIFY(text.contains(QStringLiteral("V = ") + x.v));
        for (const Spin& g : x.spins)
            QVERIFY(text.contains(QStringLiteral("conjunto = ") + g.set) && text.contains(QStringLiteral("S = ") + g.seed));
    }
}

void TestDrawMinutes::nightStatements_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("neverSays");
    QTest::newRow("typed balls") << QStringList{QStringLiteral("--typed"), QStringLiteral("--rounds"), QStringLiteral("1")}
                                 << QStringLiteral("registrou e encadeou no registro, mas não as sorteou")
                                 << QStringLiteral("saíram da semente");
    QTest::newRow("electronic") << QStringList{QStringLiteral("--rounds"), QStringLiteral("1")} << QStringLiteral("S = ")
                                << QStringLiteral("não as sorteou");
    QTest::newRow("some typed") << QStringList{QStringLiteral("--mixed"), QStringLiteral("--rounds"), QStringLiteral("1")}
                                << QStringLiteral("foram digitadas de um globo físico (D): o programa as registrou, mas não as sorteou")
                                << QStringLiteral("esta ata não atesta o acaso");
    QTest::newRow("tampered") << QStringList{QStringLiteral("--tamper"), QStringLiteral("ganhador")}
                              << QStringLiteral("Conferência do registro pelo programa: ✗ Falha na entrada 107 ")
                              << QStringLiteral("✓ Registro conferido");
    QTest::newRow("version 2: a round zeroed without a winner") << QStringList{QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--zeroed"), QStringLiteral("--rounds"), QStringLiteral("1")}
                                << QStringLiteral("Rodada zerada sem ganhador, depois de feita a sua semente.")
                                << QStringLiteral("✗");
    QTest::newRow("version 2: each round's seed") << QStringList{QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--rounds"), QStringLiteral("2")}
                                << QStringLiteral("Cada rodada tem semente própria S_r")
                                << QStringLiteral("S: a rodada ainda está aberta");
    // Each round judged by the chances it plays: winners on grids 2 and 3 pass.
    QTest::newRow("version 2: three chances") << QStringList{QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--chances"), QStringLiteral("3")}
                                << QStringLiteral("Conferência do registro pelo programa: ✓ Registro conferido")
                                << QStringLiteral("✗");
    QTest::newRow("version 1: a spin by the night's seed") << QStringList{QStringLiteral("--rounds"), QStringLiteral("1")}
                                << QStringLiteral("entre as cartelas validadas (Só Cartelas Pagas).")
                                << QStringLiteral("conjunto =");
    QTest::newRow("not closed") << QStringList{QStringLiteral("--open"), QStringLiteral("--rounds"), QStringLiteral("1")}
                                << QStringLiteral("a noite ainda não foi encerrada; a semente é revelada no encerramento")
                                << QStringLiteral("S = ");
}

void TestDrawMinutes::nightStatements()
{
    QFETCH(QStringList, options);
    QFETCH(QString, says);
    QFETCH(QString, neverSays);
    const record::MinutesRead read = record::readMinutes(generatedRecord(options));
    QVERIFY2(read.minutes, qPrintable(read.error));
    QString text;
    for (const record::MinutesLine& l : record::minutesLines(*read.minutes, header()))
        text += l.text + QLatin1Char(' ');
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY(!text.contains(neverSays));
}

// A second night, as the auditor reads its minutes: its own validated cards only (not one whose
// validation was removed in night 1), a round without a winner still under its heading, dates
// day first with their offset, and the hash of the record's newest entry.
void TestDrawMinutes::twoNights()
{
    const QString c(64, QLatin1Char('c')), r(64, QLatin1Char('e')), s(64, QLatin1Char('5'));
    const QStringList entries{
        "2026-12-14T20:00:07-03:00\tcompromisso\tnoite=1 C=" + c + " R=" + r + " modelo=20 cartelas=3",
        "2026-12-14T20:01:00-03:00\tvalidada\tcartela=1 tipo=UNC",
        "2026-12-14T20:01:00-03:00\tvalidada\tcartela=2 tipo=UNC",
        "2026-12-14T20:01:00-03:00\tvalidada\tcartela=3 tipo=UNC",
        "2026-12-14T20:02:00-03:00\tinvalidada\tcartela=2",
        "2026-12-14T20:03:00-03:00\trodada\tr=1 chances=1",
        "2026-12-14T20:03:10-03:00\tpedra\tr=1 d=1 pedra=5 origem=digitada",
        "2026-12-14T20:03:20-03:00\tzerada\tr=1",
        "2026-12-14T23:00:00-03:00\tencerramento\tnoite=1 S=" + s,
        "2026-12-15T19:30:00-03:00\tcompromisso\tnoite=2 C=" + c + " R=" + r + " modelo=20 cartelas=3",
        "2026-12-15T19:30:00-03:00\tvalidada\tcartela=1 tipo=UNC",
        "2026-12-15T19:30:00-03:00\tvalidada\tcartela=3 tipo=UNC",
        "2026-12-15T19:40:00-03:00\trodada\tr=1 chances=2",
        "2026-12-15T19:40:10-03:00\tpedra\tr=1 d=1 pedra=7 origem=digitada",
        "2026-12-15T19:40:20-03:00\tganhador\tr=1 cartela=3 chance=1 pedras=1",
        "2026-12-15T19:40:30-03:00\tzerada\tr=1",
        "2026-12-15T19:50:00-03:00\trodada\tr=2 chances=1",
        "2026-12-15T19:50:10-03:00\tpedra\tr=2 d=2 pedra=9 origem=digitada",
        "2026-12-15T19:50:20-03:00\tzerada\tr=2",
    };
    QByteArray text = QByteArray(record::Header) + '\n';
    QByteArray prev = record::zeroHash(), newest;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        newest = QByteArray::number(i + 1) + '\t' + entries.at(i).toUtf8() + '\t' + prev;
        prev = record::hex(record::sha256(newest));
        text += newest + '\n';
    }
    text += "CARTELAS 20 0\n";
    const record::MinutesRead read = record::readMinutes(text);
    QVERIFY2(read.minutes, qPrintable(read.error));
    QStringList lines;
    for (const record::MinutesLine& l : record::minutesLines(*read.minutes, header()))
        lines << l.text;
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("ATA DO SORTEIO — NOITE 2")), qPrintable(all));
    QVERIFY2(lines.contains(QStringLiteral("Cartelas validadas na noite: 2")), qPrintable(all));
    QVERIFY2(lines.contains(QStringLiteral("Compromisso: 15/12/2026 19:30:00 (UTC-03:00)")), qPrintable(all));
    QVERIFY2(lines.contains(QStringLiteral("Primeira pedra: 15/12/2026 19:40:10 (UTC-03:00)")), qPrintable(all));
    QVERIFY2(lines.contains(QStringLiteral("Hash da entrada mais recente: ") + QString::fromLatin1(record::hex(record::sha256(newest)))),
             qPrintable(all));
    QVERIFY2(lines.contains(QStringLiteral("Entradas no registro: 19")), qPrintable(all));
    // Round 2 had no winner: its heading, its ball, and that it had none.
    const qsizetype round2 = lines.indexOf(QStringLiteral("Rodada 2 — chance ÚNICA (1 chance)"));
    QVERIFY2(round2 > lines.indexOf(QStringLiteral("Rodada 1 — chance DUPLA (2 chances)")), qPrintable(all));
    QVERIFY2(lines.indexOf(QStringLiteral("Sem ganhador registrado."), round2) > round2, qPrintable(all));
    QVERIFY2(lines.mid(round2).join(QLatin1Char(' ')).contains(QStringLiteral("1) 09 19:50:10 D")), qPrintable(all));
}

// The program's hash on the minutes is SHA-256 of the file's bytes, whatever its size against
// the pieces it is read in: an auditor compares it with `sha256sum` of the installed program.
void TestDrawMinutes::executableHash_data()
{
    QTest::addColumn<qint64>("size");   // -1: this test's own program
    const qint64 chunk = 1 << 20;
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("less than a piece") << qint64(70001);
    QTest::newRow("a piece less one byte") << chunk - 1;
    QTest::newRow("one piece") << chunk;
    QTest::newRow("one piece and one byte") << chunk + 1;
    QTest::newRow("three pieces and some") << 3 * chunk + 12345;
    QTest::newRow("this program") << qint64(-1);
}

void TestDrawMinutes::executableHash()
{
    QFETCH(qint64, size);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("orbalume"));
    QByteArray bytes;
    if (size < 0) {
        path = QCoreApplication::applicationFilePath();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        QVERIFY(bytes.size() % (1 << 20) != 0);
    } else {
        QRandomGenerator random(quint32(size) + 7);
        bytes.resize(size);
        for (char& c : bytes)
            c = char(random.bounded(256));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), size);
    }
    const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    QCOMPARE(record::fileSha256(path), expected);
    record::MinutesHeader h = header();
    h.executableHash = record::fileSha256(path);
    const record::MinutesRead read = record::readMinutes(generatedRecord({QStringLiteral("--rounds"), QStringLiteral("1")}));
    QVERIFY2(read.minutes, qPrintable(read.error));
    QStringList lines;
    for (const record::MinutesLine& l : record::minutesLines(*read.minutes, h))
        lines << l.text;
    QVERIFY2(lines.contains(QStringLiteral("SHA-256 do programa: ") + expected), qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(record::fileSha256(dir.filePath(QStringLiteral("ausente"))), QString());
}

// Version 2 ends every round with `zerada`: a round won and then zeroed is told with its
// winners, and only a round zeroed with none is told as zeroed without a winner.
void TestDrawMinutes::zeroedRoundsTellTheirWinners()
{
    const QByteArray record = generatedRecord({QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--zeroed"),
                                               QStringLiteral("--rounds"), QStringLiteral("2")});
    // Each round's winners as the record holds them ("cartela 000007, chance 1, com 23 pedras"),
    // and whether it was zeroed.
    struct Round {
        QStringList winners;
        bool zeroed = false;
    };
    QList<Round> rounds;
    for (const QByteArray& line : record.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 5)
            continue;
        QHash<QString, QString> d;
        for (const QByteArray& p : f.at(3).split(' '))
            d.insert(QString::fromUtf8(p.left(p.indexOf('='))), QString::fromUtf8(p.mid(p.indexOf('=') + 1)));
        if (f.at(2) == "rodada")
            rounds << Round{};
        else if (f.at(2) == "zerada")
            rounds.last().zeroed = true;
        else if (f.at(2) == "ganhador")
            rounds.last().winners << QStringLiteral("Ganhador: cartela %1, chance %2, com %3 pedras chamadas, às ")
                                         .arg(d.value(QStringLiteral("cartela")).toInt(), 6, 10, QLatin1Char('0'))
                                         .arg(d.value(QStringLiteral("chance")), d.value(QStringLiteral("pedras")));
    }
    QCOMPARE(rounds.size(), 3);
    QVERIFY(rounds.at(0).zeroed && rounds.at(0).winners.isEmpty());
    QVERIFY(rounds.at(1).zeroed && !rounds.at(1).winners.isEmpty());
    QVERIFY(rounds.at(2).zeroed && !rounds.at(2).winners.isEmpty());

    const record::MinutesRead read = record::readMinutes(record);
    QVERIFY2(read.minutes, qPrintable(read.error));
    QStringList lines;
    for (const record::MinutesLine& l : record::minutesLines(*read.minutes, header()))
        lines << l.text;
    const QString all = lines.join(QLatin1Char('\n'));
    const QStringList parts = all.split(QRegularExpression(QStringLiteral("\nRodada \\d+ — chance ")));
    QCOMPARE(parts.size(), 1 + rounds.size());
    const QString zeroedAlone = QStringLiteral("Rodada zerada sem ganhador, depois de feita a sua semente.");
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        const QStringList part = parts.at(r + 1).split(QLatin1Char('\n'));
        QStringList told;
        for (const QString& l : part)
            if (l.startsWith(QStringLiteral("Ganhador: ")))
                told << l.left(l.lastIndexOf(QStringLiteral("às ")) + 3);
        QCOMPARE(told, rounds.at(r).winners);
        QCOMPARE(part.contains(zeroedAlone), rounds.at(r).winners.isEmpty());
        QCOMPARE(part.contains(QStringLiteral("Sem ganhador registrado.")), rounds.at(r).winners.isEmpty());
    }
}

// What the minutes print of the program's check, on the lines above the signatures: a tick
// only for a check that is whole; a record that cannot be checked whole (exit 3) is told with
// a warning sign and its reasons, and a failing one with a cross, both in bold.
void TestDrawMinutes::checkLine_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("verdict");   // how the check's text starts
    QTest::addColumn<QString>("because");   // what it holds besides; empty: nothing more
    QTest::addColumn<bool>("bold");
    QTest::newRow("closed night") << generatedRecord({QStringLiteral("--rounds"), QStringLiteral("1")}) << QStringLiteral("✓")
                                  << QStringLiteral("Registro conferido: ") << QString() << false;
    QTest::newRow("version 1, night not closed")
        << generatedRecord({QStringLiteral("--open"), QStringLiteral("--rounds"), QStringLiteral("1")}) << QStringLiteral("⚠")
        << QStringLiteral("Registro não conferível por inteiro: ")
        << QStringLiteral("; a noite 1 não foi encerrada: sem a semente, as pedras eletrônicas e os giros dela não foram conferidos; ")
        << true;
    // A night of version 2 cut after the third ball of its second round: that round is open.
    QByteArray open = generatedRecord({QStringLiteral("--version"), QStringLiteral("2"), QStringLiteral("--rounds"), QStringLiteral("2")});
    {
        const qsizetype cards = open.indexOf("\nCARTELAS ");
        QList<QByteArray> lines = open.left(cards + 1).split('\n');
        lines.removeLast();
        qsizetype keep = 0;
        int rounds = 0, balls = 0;
        for (; keep < lines.size() && balls < 3; ++keep) {
            const QList<QByteArray> f = lines.at(keep).split('\t');
            if (f.size() == 5 && f.at(2) == "rodada")
                ++rounds;
            else if (f.size() == 5 && f.at(2) == "pedra" && rounds == 2)
                ++balls;
        }
        QCOMPARE(balls, 3);
        open = lines.mid(0, keep).join('\n') + open.mid(cards);
    }
    QTest::newRow("version 2, a round open") << open << QStringLiteral("⚠") << QStringLiteral("Registro não conferível por inteiro: ")
                                             << QStringLiteral("; a rodada 2 da noite 1 está aberta: sem a semente dela, suas pedras "
                                                               "eletrônicas não foram conferidas; ")
                                             << true;
    QTest::newRow("tampered") << generatedRecord({QStringLiteral("--tamper"), QStringLiteral("ganhador")}) << QStringLiteral("✗")
                              << QStringLiteral("Falha na entrada 107 ") << QString() << true;
}

void TestDrawMinutes::checkLine()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, sign);
    QFETCH(QString, verdict);
    QFETCH(QString, because);
    QFETCH(bool, bold);
    const record::MinutesRead read = record::readMinutes(record);
    QVERIFY2(read.minutes, qPrintable(read.error));
    const QList<record::MinutesLine> lines = record::minutesLines(*read.minutes, header());
    // The check's words, from its first line to the count of entries that follows them.
    const auto first = std::find_if(lines.cbegin(), lines.cend(), [](const record::MinutesLine& l) {
        return l.text.startsWith(QStringLiteral("Conferência do registro pelo programa: "));
    });
    QVERIFY(first != lines.cend());
    QString told;
    for (auto it = first; it != lines.cend() && !it->text.startsWith(QStringLiteral("Entradas no registro: ")); ++it) {
        told += (told.isEmpty() ? QString() : QStringLiteral(" ")) + it->text;
        QCOMPARE(it->style, bold ? record::MinutesLine::Notice : record::MinutesLine::Text);
    }
    const QString start = QStringLiteral("Conferência do registro pelo programa: ") + sign + QLatin1Char(' ') + verdict;
    QVERIFY2(told.startsWith(start), qPrintable(told));
    if (!because.isEmpty())
        QVERIFY2(told.contains(because), qPrintable(told));
    // The check's own words, whole; nothing else on the minutes carries a sign.
    const record::ParseResult parsed = record::parseRecord(record);
    QVERIFY(parsed.record);
    QCOMPARE(told, QStringLiteral("Conferência do registro pelo programa: ") + sign + QLatin1Char(' ')
                       + record::verifyRecord(*parsed.record).message.simplified());
    for (const char* other : {"✓", "⚠", "✗"}) {
        const QString mark = QString::fromUtf8(other);
        qsizetype seen = 0;
        for (const record::MinutesLine& l : lines)
            seen += l.text.count(mark);
        QCOMPARE(seen, mark == sign ? 1 : 0);
    }
}

void TestDrawMinutes::notARecord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("O arquivo não é um registro do sorteio: ");
    QTest::newRow("other file") << QByteArray("%PDF-1.4\n") << QStringLiteral("O arquivo não é um registro do sorteio: ");
    QTest::newRow("short entry") << QByteArray("ORBALUME-REGISTRO 1\n1\t2026-12-14T20:00:07-03:00\tcompromisso\nCARTELAS 20 0\n")
                                 << QStringLiteral("A linha 2 do registro não é uma entrada completa.");
    QTest::newRow("no night") << QByteArray("ORBALUME-REGISTRO 1\nCARTELAS 20 0\n") << QStringLiteral("O registro não tem nenhuma noite.");
}

void TestDrawMinutes::notARecord()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const record::MinutesRead read = record::readMinutes(text);
    QVERIFY(!read.minutes);
    QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
}

QTEST_MAIN(TestDrawMinutes)
#include "tst_drawminutes.moc"
