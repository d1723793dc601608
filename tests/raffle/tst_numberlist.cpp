// The list of numbers to print again: entry rules, .Rif files on disk and their preparation
// into Rifa_rep.

#include "platform/storage/database.h"
#include "raffle/numberlist.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;

namespace {

// Returns the file's bytes, or the marker "<missing>" so an absent file fails a byte comparison
// with a readable value instead of an empty array.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed open is recorded by QVERIFY, which returns from this helper only; the calling test
// carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Renders Rifa_rep ordered by Cod_num as "code:first:second" joined by spaces, with "-" for a null
// Numero2; rows (1,12,640) and (2,3,NULL) give "1:12:640 2:3:-".
QString listRows(Database& db)
{
    QStringList rows;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Cod_num, Numero1, Numero2 FROM Rifa_rep ORDER BY Cod_num"));
    while (q.next())
        rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).isNull() ? QStringLiteral("-") : QString::number(q.value(2).toInt()));
    return rows.join(QLatin1Char(' '));
}

// The same refusal text is expected from single entries and from preparing a whole list.
const QString OutOfBlock = QStringLiteral("Número informado fora do BLOCO DE BILHETE!");

} // namespace

class TestNumberList : public QObject {
    Q_OBJECT

private slots:
    // Block -1 means no block and no range check. The rows show block 0 refusing 1000 and block 2
    // accepting 99999 but refusing 100000. Out-of-block refusals give no focus and carry a
    // different title from the missing-number and digits-only refusals.
    void entries_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("entry");   // empty: refused
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("focus");

        const QString needFirst = QStringLiteral("Favor, informe o Número a Incluir");
        const QString needSecond = QStringLiteral("Favor, informe o 2º Número a Incluir");
        const QString digitsOnly = QStringLiteral("Informe o Número do Bilhete só com algarismos (um número inteiro).");
        // Stored as ints so they fit the int column and compare with int(r.focus).
        const int none = int(EntryResult::Focus::None), first = int(EntryResult::Focus::First),
                  second = int(EntryResult::Focus::Second);
        QTest::newRow("two numbers") << 1 << 0 << "12" << "640" << "12-640" << "" << "" << none;
        QTest::newRow("partner past the block") << 1 << 0 << "12" << "1000" << "" << OutOfBlock << "Orbalume 5" << none;
        QTest::newRow("past the 99,999 block") << 0 << 2 << "100000" << "" << "" << OutOfBlock << "Orbalume 5" << none;
        QTest::newRow("top of the block") << 0 << 2 << "99999" << "" << "99999" << "" << "" << none;
        QTest::newRow("leading zeros stay") << 0 << 0 << "0012" << "" << "0012" << "" << "" << none;
        QTest::newRow("no block, no check") << 0 << -1 << "5000" << "" << "5000" << "" << "" << none;
        QTest::newRow("no number") << 0 << 0 << "" << "" << "" << needFirst << "Orbalume 5.0" << first;
        QTest::newRow("no second number") << 1 << 0 << "7" << "" << "" << needSecond << "Orbalume 5.0" << second;
        // Type -1 behaves like a two-number ticket and asks for the second number.
        QTest::newRow("no type asks for two") << -1 << 0 << "7" << "" << "" << needSecond << "Orbalume 5.0" << second;
        QTest::newRow("comma") << 0 << 0 << "1,5" << "" << "" << digitsOnly << "Orbalume 5.0" << first;
        QTest::newRow("dash in the second") << 1 << 1 << "5" << "6-" << "" << digitsOnly << "Orbalume 5.0" << second;
    }

    void entries()
    {
        QFETCH(int, type);
        QFETCH(int, block);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, entry);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(int, focus);
        const EntryResult r = NumberList::makeEntry(ticketTypeAt(type), block, a, b);
        // value_or gives an empty string when no entry is made, matching the empty entry column of
        // refused rows.
        QCOMPARE(r.entry.value_or(QString()), entry);
        // A refusal exists exactly when the row names a box text, and its icon is always Warning.
        QCOMPARE(r.refusal.has_value(), !box.isEmpty());
        if (r.refusal) {
            QCOMPARE(r.refusal->text, box);
            QCOMPARE(r.refusal->title, title);
            QCOMPARE(r.refusal->icon, MsgIcon::Warning);
        }
        QCOMPARE(int(r.focus), focus);
    }

    // The ".Rif" suffix is matched by case: "lista.rif" keeps its lower-case suffix and still gets
    // ".Rif" appended.
    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare") << "lista" << "lista.Rif";
        QTest::newRow("with .Rif") << "lista.Rif" << "lista.Rif";
        QTest::newRow("with .rif") << "lista.rif" << "lista.rif.Rif";
    }

    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        test::TestServices services;
        QTemporaryDir dir;
        NumberList list;
        list.entries = {QStringLiteral("7")};
        // The file does not exist yet, so an empty Ask is passed and no question is expected.
        const ListFileResult r = list.save(dir.filePath(chosen), {});
        QVERIFY(r.done);
        QCOMPARE(r.notices, QList<Notice>{plainNotice(QStringLiteral("Dados Gravados com sucesso!"))});
        // Exactly one file may be written, under the expected name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    }

    // Latin-1 bytes with CRLF line ends out; CRLF and LF files in, the last line end starting no entry.
    void filesKeepLatin1AndLineEnds()
    {
        test::TestServices services;
        QTemporaryDir dir;
        NumberList list;
        list.entries = {QStringLiteral("12-640"), QStringLiteral("ção"), QStringLiteral("0007")};
        QVERIFY(list.save(dir.filePath("lista"), {}).done);
        // Each entry ends in CRLF, the last one included, and non-ASCII letters are written as
        // single Latin-1 bytes.
        QCOMPARE(readBytes(dir.filePath("lista.Rif")), QByteArray("12-640\r\n\xe7\xe3o\r\n0007\r\n"));

        NumberList back;
        // Reading the file back gives the same three entries, so the CRLF ends are stripped.
        QVERIFY(back.load(dir.filePath("lista.Rif"), TicketType::Two).done);
        QCOMPARE(back.entries, list.entries);

        // An LF file whose blank middle line stays an empty entry and whose last line has no line
        // end: four entries come back.
        writeBytes(dir.filePath("lf.rif"), "5\n6\n\n8");
        QVERIFY(back.load(dir.filePath("lf.rif"), TicketType::One).done);
        QCOMPARE(back.entries, (QStringList{"5", "6", "", "8"}));
    }

    // The dialog confirmed the name it was given; a name extended afterwards is asked about.
    void replacingAsks()
    {
        test::TestServices services;
        QTemporaryDir dir;
        writeBytes(dir.filePath("lista.Rif"), "old\r\n");
        NumberList list;
        list.entries = {QStringLiteral("1")};
        QList<Notice> asked;
        // Captured by reference, so changing answer between saves changes what the lambda replies.
        int answer = No;
        const Ask ask = [&](const Notice& n) { asked << n; return answer; };

        // "lista" gets ".Rif" appended and so names the existing file, which triggers the
        // question; No leaves the file alone and returns not done with no notices.
        ListFileResult r = list.save(dir.filePath("lista"), ask);
        QVERIFY(!r.done);
        QVERIFY(r.notices.isEmpty());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), question(QStringLiteral("Orbalume 5"),
                                         QStringLiteral("O arquivo \"lista.Rif\" já existe. Deseja substituí-lo?"),
                                         MsgIcon::Question));
        QCOMPARE(readBytes(dir.filePath("lista.Rif")), QByteArray("old\r\n"));

        answer = Yes;
        QVERIFY(list.save(dir.filePath("lista"), ask).done);
        QCOMPARE(readBytes(dir.filePath("lista.Rif")), QByteArray("1\r\n"));
        // A name that already ends in ".Rif" replaces the file without asking, so the count stays
        // at two.
        QVERIFY(list.save(dir.filePath("lista.Rif"), ask).done);
        QCOMPARE(asked.size(), 2);
    }

    void loadingWarnsOfTheOtherFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one-number list, two-number raffle")
            << QByteArray("5\r\n9-700\r\n") << 1
            << "ATENÇÃO...Seu Bilhete é composto por 2 números e essa Lista de Números está no Formato para apenas 1 "
               "Número, sendo INCOMPATÍVEL";
        QTest::newRow("two-number list, one-number raffle")
            << QByteArray("5-600\r\n") << 0
            << "ATENÇÃO...Seu Bilhete é composto por 1 número e essa Lista de Números está no Formato para 2 Números, "
               "sendo INCOMPATÍVEL";
        QTest::newRow("fits") << QByteArray("5-600\r\n") << 1 << "";
        QTest::newRow("empty file") << QByteArray() << 1 << "";
    }

    void loadingWarnsOfTheOtherFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, type);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        writeBytes(dir.filePath("l.Rif"), bytes);
        NumberList list;
        const ListFileResult r = list.load(dir.filePath("l.Rif"), ticketTypeAt(type));
        QVERIFY(r.done);
        // One entry per '\n': "5\r\n9-700\r\n" gives two, an empty file none.
        QCOMPARE(list.count(), int(bytes.count('\n')));
        if (warning.isEmpty()) {
            QVERIFY(r.notices.isEmpty());
            // formatMismatch repeats the load warning with the icon it is given, or returns
            // nothing when the list fits the type.
            QVERIFY(!list.formatMismatch(ticketTypeAt(type), MsgIcon::Error));
        } else {
            QCOMPARE(r.notices, QList<Notice>{boxNotice(QStringLiteral("Orbalume 5"), warning, MsgIcon::Warning)});
            QCOMPARE(list.formatMismatch(ticketTypeAt(type), MsgIcon::Error),
                     std::optional<Notice>(boxNotice(QStringLiteral("Orbalume 5"), warning, MsgIcon::Error)));
        }
    }

    // fill false only empties Rifa_rep; completed and rows give the expected outcome and table
    // contents, and box the single expected notice.
    void preparation_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("box");
        // The row present before preparing; a failed preparation must leave it as the only row,
        // while a completed one replaces it.
        const QString earlier = QStringLiteral("1:17:-");
        QTest::newRow("three entries") << QStringList{"5", "0012", "999"} << 0 << true << true << "1:5:- 2:12:- 3:999:-" << "";
        QTest::newRow("pairs") << QStringList{"12-640", "3-999"} << 0 << true << true << "1:12:640 2:3:999" << "";
        QTest::newRow("block option only empties") << QStringList{"5"} << 0 << false << true << "" << "";
        // 1500 is past block 0, so nothing is written, not even the valid 5 before it, and the
        // earlier row remains.
        QTest::newRow("1500 past block 999") << QStringList{"5", "1500", "7"} << 0 << true << false << earlier << OutOfBlock;
        QTest::newRow("no block, no check") << QStringList{"1500"} << -1 << true << true << "1:1500:-" << "";
        QTest::newRow("entry 5-") << QStringList{"4", "5-"} << 1 << true << false << earlier
                                  << "A Lista de Repetidos tem um número inválido: \"5-\". Use só números inteiros, e dois "
                                     "números separados por \"-\".";
        QTest::newRow("a lone comma") << QStringList{","} << 1 << true << false << earlier
                                      << "A Lista de Repetidos tem um número inválido: \",\". Use só números inteiros, e dois "
                                         "números separados por \"-\".";
    }

    void preparation()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, block);
        QFETCH(bool, fill);
        QFETCH(bool, completed);
        QFETCH(QString, rows);
        QFETCH(QString, box);
        test::TestServices services;
        test::ProgramFolder folder;
        Database db(QStringLiteral("BingoVx"));
        db.setFolder(folder.path());
        // Emptied and given one row so each case starts from exactly "1:17:-".
        db.exec(QStringLiteral("DELETE FROM Rifa_rep"));
        db.exec(QStringLiteral("INSERT INTO Rifa_rep (Cod_num, Numero1) VALUES (1, 17)"));
        NumberList list;
        list.entries = entries;
        const PreparationResult r = list.prepare(db, block, fill);
        QCOMPARE(r.completed, completed);
        QCOMPARE(listRows(db), rows);
        if (completed)
            QCOMPARE(r.rows, int(rows.isEmpty() ? 0 : rows.count(QLatin1Char(' ')) + 1));
        QCOMPARE(r.notices.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(r.notices.first().text, box);
            QCOMPARE(r.notices.first().title, QStringLiteral("Orbalume 5"));
        }
    }

    void failedEmptyingChangesNothing()
    {
        test::TestServices services;
        test::ProgramFolder folder;
        Database db(QStringLiteral("BingoVx"));
        db.setFolder(folder.path());
        db.exec(QStringLiteral("INSERT INTO Rifa_rep (Cod_num, Numero1) VALUES (1, 17)"));
        // The temporary trigger aborts every DELETE on Rifa_rep with 'ocupada', so emptying fails;
        // the error notice must carry that text as its detail and the row 1:17 must remain.
        db.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.Rifa_rep BEGIN SELECT RAISE(ABORT, 'ocupada'); END"));
        NumberList list;
        list.entries = {QStringLiteral("5")};
        const PreparationResult r = list.prepare(db, 0, true);
        QVERIFY(!r.completed);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.first().title, QStringLiteral("Orbalume 5"));
        QCOMPARE(r.notices.first().icon, MsgIcon::Error);
        QVERIFY2(r.notices.first().text.startsWith(QStringLiteral(
                     "Falha na Abertura Exclusiva da Tabela (Tab_rifa_repetido). Favor, se persistir o erro, feche o "
                     "Programa e Reinicie a máquiina!\n\nO banco de dados ")) &&
                     r.notices.first().text.contains(QStringLiteral("(Detalhe técnico: ocupada")),
                 qPrintable(r.notices.first().text));
        QCOMPARE(listRows(db), QStringLiteral("1:17:-"));
    }
};

QTEST_MAIN(TestNumberList)
#include "tst_numberlist.moc"
