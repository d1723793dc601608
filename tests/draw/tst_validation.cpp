// Validation of sold cards: what the operator may type, the check against the active bingo,
// the writing (all or nothing, with the type the card carries), the removal, and the list
// with its count, sum, filters and report.

#include "draw/validation.h"
#include "drawfixture.h"
#include "platform/report/output.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

// The notice given for cards that are not prepared in the active bingo, and for any check made
// while no bingo is active. The checkAndWrite, removal and noActiveBingo rows compare it whole, so
// its wording must match the validation's text character for character.
const QString NotExisting = QStringLiteral("Cartela não existente ou não faz parte do Bingo em Andamento(Ativo).");

} // namespace

// Every slot builds its own fixture and its own Validation, so no card validated in one test is
// seen by another.
class TestValidation : public QObject {
    Q_OBJECT

    // 60 cards, 40 prepared; cards 1..20 have chance 2, 1..10 chance 3.
    static std::unique_ptr<DrawFixture> fixture() { return std::make_unique<DrawFixture>(20, 60, 40, 20, 10); }

    // Counts over the whole cartelas table with no join on prepared cards, so an unprepared card
    // marked validated counts here too.
    static int validatedCount(DrawFixture& f)
    {
        return f.db->scalar(QStringLiteral("SELECT count(*) FROM cartelas WHERE Validado='Sim'")).toInt();
    }

private slots:
    // Each row gives the text typed, whether parseCardText accepts it and, for accepted rows only,
    // the range expected. parse() reads first, last and batch only when valid is true.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("batch");
        QTest::newRow("card") << "123" << true << 123 << 123 << false;
        // Leading zeros are read as the barcode of the same card: 000123 gives card 123, not a
        // batch.
        QTest::newRow("barcode") << "000123" << true << 123 << 123 << false;
        QTest::newRow("batch") << "10-40" << true << 10 << 40 << true;
        // The parse keeps the ends in the order typed, 40 then 10. Refusing a backwards range is
        // left to the check, as the "backwards" row of checkAndWrite shows.
        QTest::newRow("batch backwards") << "40-10" << true << 40 << 10 << true;
        // A dash with no end is refused outright rather than read as an open range.
        QTest::newRow("open batch") << "10-" << false << 0 << 0 << false;
        QTest::newRow("two dashes") << "1-2-3" << false << 0 << 0 << false;
        QTest::newRow("letters") << "abc" << false << 0 << 0 << false;
        // A leading sign is refused even though a plain number conversion would take it.
        QTest::newRow("plus sign") << "+5" << false << 0 << 0 << false;
        // fromUtf8 with the length 4 keeps the NUL and the bytes after it, so the text must be
        // refused whole and not read as card 2.
        QTest::newRow("junk after a NUL") << QString::fromUtf8("2\0x9", 4) << false << 0 << 0 << false;
        // Only the ASCII digits 0 to 9 make a card number; digits of another script are refused.
        QTest::newRow("other script's digits") << QString::fromUtf8("١٢") << false << 0 << 0 << false;
        // Spaces around the text and around the dash are dropped before the ends are read.
        QTest::newRow("spaces around a batch") << " 12 - 40 " << true << 12 << 40 << true;
    }
    // parseCardText gives an empty optional for refused text. For accepted text the whole
    // CardRange, batch flag included, must equal the row.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto r = parseCardText(text);
        QCOMPARE(r.has_value(), valid);
        if (valid) {
            QFETCH(int, first);
            QFETCH(int, last);
            QFETCH(bool, batch);
            QCOMPARE(*r, (CardRange{first, last, batch}));
        }
    }

    // The check and the writing, each row from a fresh bank: what is typed, the type chosen
    // (0 none), what the operator is told and which cards end validated.
    void checkAndWrite_data()
    {
        QTest::addColumn<QString>("before");   // a batch validated first, or empty
        QTest::addColumn<QString>("text");
        // The type handed to write. The single, barcode and batch rows show that 1, 2 and 3 leave
        // card 5 with Unc, Ch2 and Ch3 in Valid_tipo; 0 means no type was chosen.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("validated");
        // Valid_tipo of card 5 after the row. It is empty when card 5 ends unvalidated, since a
        // null column reads as an empty string.
        QTest::addColumn<QString>("kindOf5");
        // The success notice repeats the range as it was validated, with a space before the
        // closing bracket; %1 is filled in per row.
        const QString ok = QStringLiteral("Cartela(s) [%1 ] validada(s) e concorrendo ao Prêmio.");
        QTest::newRow("single") << "" << "5" << 1 << QStringList{ok.arg("5")} << 1 << "Unc";
        // The notice repeats the text as typed, zeros included. Type 2 is accepted because card 5
        // is among cards 1..20, which have chance 2.
        QTest::newRow("barcode") << "" << "000005" << 2 << QStringList{ok.arg("000005")} << 1 << "Ch2";
        // Type 3 fits the whole batch because cards 1..10 have chance 3.
        QTest::newRow("batch") << "" << "1-10" << 3 << QStringList{ok.arg("1-10")} << 10 << "Ch3";
        // Told what was validated and what was not, not what was asked for.
        QTest::newRow("batch past the prepared cards")
            << "" << "35-50" << 1
            << QStringList{ok.arg("35-40") + " Não validada(s), por não estarem preparadas: [41-50 ]."} << 6 << "";
        // When only one prepared card is left, the validated part is written as that card alone,
        // 40, not as 40-40.
        QTest::newRow("batch of one prepared card") << "" << "40-45" << 1
                                                    << QStringList{ok.arg("40") + " Não validada(s), por não estarem preparadas: [41-45 ]."}
                                                    << 1 << "";
        // Whatever the range typed, what is not prepared is told in runs, at once.
        QTest::newRow("batch of 2^31 numbers")
            << "" << "0-2147483647" << 1
            << QStringList{ok.arg("1-40") + " Não validada(s), por não estarem preparadas: [0, 41-2147483647 ]."} << 40 << "Unc";
        QTest::newRow("batch of 2^31-1 numbers")
            << "" << "1-2147483647" << 1
            << QStringList{ok.arg("1-40") + " Não validada(s), por não estarem preparadas: [41-2147483647 ]."} << 40 << "Unc";
        // 2147483648 does not fit an int, so the text gets the same invalid-data notice as 10- and
        // nothing is validated.
        QTest::newRow("batch past the largest card number")
            << "" << "1-2147483648" << 1 << QStringList{"Dados inválido para baixa da cartela"} << 0 << "";
        // The start fits an int but has more than six digits, so the digit rule refuses it and
        // names the start.
        QTest::newRow("batch past the largest card number from its start")
            << "" << "2147483647-2147483647" << 1
            << QStringList{"O número da cartela tem no máximo 6 dígitos (até 999999): 2147483647 não é número de cartela."} << 0 << "";
        // 1000000 is the first seven-digit number and gets the digit notice. The next row's 999999
        // passes that rule and is refused only as a card that does not exist.
        QTest::newRow("a seven-digit number")
            << "" << "1000000" << 1
            << QStringList{"O número da cartela tem no máximo 6 dígitos (até 999999): 1000000 não é número de cartela."} << 0 << "";
        QTest::newRow("the largest card number") << "" << "999999" << 1 << QStringList{NotExisting} << 0 << "";
        // The text parses as a batch from 10 down to 1, but the check refuses it as not existing
        // and validates nothing.
        QTest::newRow("backwards") << "" << "10-1" << 1 << QStringList{NotExisting} << 0 << "";
        QTest::newRow("unprepared") << "" << "41" << 1 << QStringList{NotExisting} << 0 << "";
        // A batch with no prepared card at all gets the plain not-existing notice, not the partial
        // notice of the 35-50 row.
        QTest::newRow("batch of unprepared") << "" << "41-60" << 1 << QStringList{NotExisting} << 0 << "";
        QTest::newRow("invalid") << "" << "10-" << 1 << QStringList{"Dados inválido para baixa da cartela"} << 0 << "";
        // Card 5 is first validated as 5-5 with type 1. The later check of 5 is then refused, and
        // card 5 keeps Unc.
        QTest::newRow("validated single") << "5-5" << "5" << 1
                                          << QStringList{ok.arg("5-5"), "Cartela não Disponível para Validação. A mesma já foi validada"}
                                          << 1 << "Unc";
        // One card of the batch validated before cancels the whole batch: only card 5 stays
        // validated.
        QTest::newRow("validated in a batch") << "5-5" << "1-10" << 1
                                              << QStringList{ok.arg("5-5"),
                                                             "Processo Cancelado. Alguma Cartela do LOTE já foi Validada. Verifiquei "
                                                             "isso, e informe números no Lote que não Foi Validada ainda."}
                                              << 1 << "Unc";
        // The check passes but the write is refused for lack of a type. Nothing is written and the
        // check stays ready, as the last comparisons of checkAndWrite show.
        QTest::newRow("no type") << "" << "5" << 0 << QStringList{"Informe o Tipo de Cartela a Validar"} << 0 << "";
        // Cards 15..20 have chance 2 but 21..25 do not. The first card without it, 21, is named in
        // six digits, and no card of the batch is written.
        QTest::newRow("double on a single-chance card") << "" << "15-25" << 2
                                                        << QStringList{"A Cartela [ 000021 ] não tem Chance Dupla. Valide com o "
                                                                       "Tipo correto!"}
                                                        << 0 << "";
        // Card 11 has chance 2 only, since chance 3 stops at card 10.
        QTest::newRow("triple on a double-chance card") << "" << "11" << 3
                                                        << QStringList{"A Cartela [ 000011 ] não tem Chance Tripla. Valide com o "
                                                                       "Tipo correto!"}
                                                        << 0 << "";
    }
    void checkAndWrite()
    {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, said);
        QFETCH(int, validated);
        QFETCH(QString, kindOf5);
        auto f = fixture();
        // activeTitle is read before any check, as in every other test that checks or removes
        // cards.
        Validation v(*f->bingo, *f->db);
        QCOMPARE(v.activeTitle(), QStringLiteral("BINGO DA FESTA"));
        QStringList all;
        // A non-empty before is checked and then written with type 1 and no extra fields. Its
        // notices come first in the list compared with said.
        if (!before.isEmpty()) {
            all << texts(v.check(before).notices);
            all << texts(v.write(1, false, {}).notices);
        }
        const ValidationOutcome checked = v.check(text);
        all << texts(checked.notices);
        // ready reports whether the last check was accepted and is waiting for a write.
        QCOMPARE(v.ready(), checked.done);
        all << texts(v.write(kind, false, {}).notices);
        // The whole list is compared, so an extra or a missing notice fails the row.
        QCOMPARE(all, said);
        QCOMPARE(validatedCount(*f), validated);
        QCOMPARE(f->card(5, "Valid_tipo").toString(), kindOf5);
        // Without the extra fields the buyer is left as it was.
        QVERIFY(f->card(5, "Identifica").isNull());
        // A type missing keeps the cards ready; anything else ends the request.
        QCOMPARE(v.ready(), kind == 0 && checked.done);
        // In these rows the type is locked exactly when some card ends validated, cards validated
        // by the before write included.
        QCOMPARE(v.typeLocked(), validated > 0);
    }

    // Another program holds the file with a write of its own: the validation is refused
    // within moments, in words that say so, and nothing is written.
    void lockedDatabaseIsToldAtOnce()
    {
        auto f = fixture();
        Validation v(*f->bingo, *f->db);
        v.activeTitle();
        // The check runs before the other connection takes its lock, so only the write meets the
        // lock.
        QVERIFY(v.check(QStringLiteral("1-10")).done);
        // A validation may wait for a moment, never the ten seconds that froze the window.
        QVERIFY(f->db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt() <= 2000);
        // A connection under its own name, so the fixture's connection is left as it was.
        const QString other = QStringLiteral("otherProgram");
        ValidationOutcome out;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            holder.setDatabaseName(f->db->filePath());
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the ROLLBACK,
            // so the write made in between cannot take its own.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            out = v.write(1, false, {});
            q.exec(QStringLiteral("ROLLBACK"));
            // The query and the connection go out of scope before removeDatabase, which Qt expects
            // to find with no query or handle still using the connection.
            holder.close();
        }
        QSqlDatabase::removeDatabase(other);
        QVERIFY(!out.done);
        QCOMPARE(texts(out.notices), QStringList{"O banco de dados está em uso por outro programa: a validação não foi gravada. "
                                                 "Feche o outro programa e tente de novo."});
        QCOMPARE(validatedCount(*f), 0);
    }

    // With the extra fields on, the buyer is written, cut to the columns; the date may be empty.
    void extraFields()
    {
        auto f = fixture();
        Validation v(*f->bingo, *f->db);
        v.activeTitle();
        QVERIFY(v.check(QStringLiteral("3-4")).done);
        // In the order of BuyerFields as built here: sale date, a 40-character name, a phone with
        // two extra characters at its end, the address and the city.
        BuyerFields b{QDate(2026, 3, 14), QString(40, QLatin1Char('N')), QStringLiteral("(11) 99999-0000 r"),
                      QStringLiteral("RUA A"), QStringLiteral("SANTA BÁRBARA D'OESTE")};
        QVERIFY(v.write(1, true, b).done);
        // Each field is cut to its column, so the 40-character name keeps 30 characters.
        QCOMPARE(f->card(4, "Identifica").toString(), QString(30, QLatin1Char('N')));
        // The 17-character phone keeps its first 14 characters, (11) 99999-000.
        QCOMPARE(f->card(4, "Fone").toString(), QStringLiteral("(11) 99999-000"));
        // The 21-character city is stored whole, apostrophe and accent included.
        QCOMPARE(f->card(4, "Cidade").toString(), QStringLiteral("SANTA BÁRBARA D'OESTE"));
        // Card 3 gets the sale date as well as card 4, in the ISO form 2026-03-14.
        QCOMPARE(f->card(3, "Pago").toString(), QStringLiteral("2026-03-14"));
        // lastValidated returns the range of the last accepted write, as typed.
        QCOMPARE(v.lastValidated(), QStringLiteral("3-4"));
        QVERIFY(v.check(QStringLiteral("6")).done);
        // Default BuyerFields carry a null date, which leaves Pago null rather than writing an
        // empty value.
        QVERIFY(v.write(1, true, {}).done);
        QVERIFY(f->card(6, "Pago").isNull());
    }

    // A failing row writes nothing of the batch and says only that it failed.
    void allOrNothing()
    {
        auto f = fixture();
        // The trigger aborts only the update of card 7, in the middle of the batch 1-10.
        f->db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Validado ON cartelas WHEN NEW.Cartela=7 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        Validation v(*f->bingo, *f->db);
        v.activeTitle();
        QVERIFY(v.check(QStringLiteral("1-10")).done);
        const ValidationOutcome o = v.write(1, false, {});
        QVERIFY(!o.done);
        // The notice is the general write failure, not SQLite's own message from the trigger.
        QCOMPARE(texts(o.notices), QStringList{"Houve falha na Gravação, Veja o que foi digitado, se persisti tente indexar os "
                                               "arquivos ou contate o fornecedor."});
        // No card of the batch stays validated, not even those written before card 7.
        QCOMPARE(validatedCount(*f), 0);
        // A failed write drops the check: ready is false, and a second write without a new check
        // is refused.
        QVERIFY(!v.ready());
        QVERIFY(!v.write(1, false, {}).done);
    }

    // F7: only validated cards lose their sale, with no type asked and nothing left pending.
    void removal_data()
    {
        // answer is what the operator types for the removal; empty stands for a cancelled
        // question.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("left");
        // Cards 1..5 are validated in each row, so left starts at 5.
        QTest::newRow("cancelled") << "" << QStringList{"Invalidação Cancelada"} << 5;
        QTest::newRow("one") << "3" << QStringList{"Foi Retirada a validação da(s) cartela(s) [ 3 ] informada com sucesso!"} << 4;
        // Of 4..8 only 4 and 5 were validated, so two lose their sale and three are left. The
        // success notice is still given for the range typed.
        QTest::newRow("batch, some validated") << "4-8" << QStringList{"Foi Retirada a validação da(s) cartela(s) [ 4-8 ] informada "
                                                                       "com sucesso!"}
                                               << 3;
        // A prepared card that was never validated gets its own notice, and nothing changes.
        QTest::newRow("never validated") << "9" << QStringList{"Nenhuma cartela validada em [ 9 ]. Nada foi retirado."} << 5;
        // Card 50 is not among the 40 prepared cards.
        QTest::newRow("unprepared") << "50" << QStringList{NotExisting} << 5;
    }
    void removal()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, said);
        QFETCH(int, left);
        auto f = fixture();
        // Cards 1..5 are validated, then cards 1..9 all get a buyer, a sale date and a city. Cards
        // 6..9 therefore hold data without being validated.
        f->validate(1, 5);
        f->db->exec(QStringLiteral("UPDATE cartelas SET Identifica='ANA', Pago='2026-01-02', Cidade='X' WHERE Cartela<=9"));
        Validation v(*f->bingo, *f->db);
        v.activeTitle();
        QCOMPARE(texts(v.remove(answer).notices), said);
        QCOMPARE(validatedCount(*f), left);
        // Cards never validated keep whatever they hold.
        QCOMPARE(f->card(9, "Identifica").toString(), QStringLiteral("ANA"));
        if (left < 5) {
            // The first card of the answer, 3 from "3" and 4 from "4-8", was validated. It must
            // have lost its buyer, sale date and type.
            const int removed = answer.section('-', 0, 0).toInt();
            QVERIFY(f->card(removed, "Identifica").isNull());
            QVERIFY(f->card(removed, "Pago").isNull());
            QVERIFY(f->card(removed, "Valid_tipo").isNull());
        }
        // A removal leaves no check pending for a later write to act on.
        QVERIFY(!v.ready());
        // The type stays locked only when some card actually lost its validation.
        QCOMPARE(v.typeLocked(), left < 5);
        // The next validation is a validation.
        QVERIFY(v.check(QStringLiteral("9")).done);
        QVERIFY(v.write(1, false, {}).done);
        QCOMPARE(f->card(9, "Validado").toString(), QStringLiteral("Sim"));
    }

    // No active bingo: the title says so and every check fails.
    void noActiveBingo()
    {
        auto f = fixture();
        // Every bingo row is marked Encerrado, so none is active.
        f->db->exec(QStringLiteral("UPDATE identifica SET Situacao='Encerrado'"));
        Validation v(*f->bingo, *f->db);
        QCOMPARE(v.activeTitle(), QStringLiteral("Sem Bingo ativo no momento"));
        QCOMPARE(texts(v.check(QStringLiteral("1")).notices), QStringList{NotExisting});
    }

    // The list: count and sum of the card price, filtered by a city (an apostrophe in it is a
    // value, not SQL) or by sale dates.
    void list()
    {
        auto f = fixture();
        f->validate(1, 6);
        f->validate(41, 45);   // validated but not prepared: joined out
        // The city goes as a bound value because of its apostrophe. Cards 1 and 2 are sold on
        // 2026-02-01.
        f->db->exec(QStringLiteral("UPDATE cartelas SET Cidade=?, Pago='2026-02-01' WHERE Cartela<=2"), {QStringLiteral("PAU D'ALHO")});
        // Cards 3..6 are sold on 2026-02-10, in another city.
        f->db->exec(QStringLiteral("UPDATE cartelas SET Cidade='RECIFE', Pago='2026-02-10' WHERE Cartela BETWEEN 3 AND 6"));
        // Valor is the price of each card in the sum: six cards give 6 × 1250 = 7500.
        f->db->exec(QStringLiteral("UPDATE identifica SET Valor=1250"));
        Validation v(*f->bingo, *f->db);
        ValidatedList all = v.list();
        // The five unprepared validated cards are left out of the count.
        QCOMPARE(all.count(), 6);
        QCOMPARE(all.total, 6 * 1250);
        QCOMPARE(all.rows.front().card, 1);
        QCOMPARE(all.title, QStringLiteral("BINGO DA FESTA"));
        // The filter is typed in lower case and still matches PAU D'ALHO: two cards, 2 × 1250 =
        // 2500.
        ValidatedList city = v.list(ListFilter::City, QStringLiteral("pau d'alho"));
        QCOMPARE(city.count(), 2);
        QCOMPARE(city.total, 2500);
        // Both ends of the range count. Cards 1 and 2, sold on February 1st, fall out; cards 3..6,
        // sold on the 10th, stay.
        ValidatedList dates = v.list(ListFilter::Dates, {}, QDate(2026, 2, 2), QDate(2026, 2, 10));
        QCOMPARE(dates.count(), 4);
        QCOMPARE(dates.rows.front().card, 3);
        // A date range with no sale gives an empty list.
        QCOMPARE(v.list(ListFilter::Dates, {}, QDate(2026, 3, 1), QDate(2026, 3, 2)).count(), 0);
    }

    // The report as a reader sees it: the header, the cards in three columns, the total.
    void report()
    {
        // 160 cards, of which 140 are prepared.
        auto f = std::make_unique<DrawFixture>(20, 160, 140);
        f->validate(1, 140);
        Validation v(*f->bingo, *f->db);
        const QString pdf = f->folder.file(QStringLiteral("validadas.pdf"));
        QString error;
        // writePdf returns false and fills error when it fails; QVERIFY2 prints that error.
        QVERIFY2(report::writePdf(validatedReport(v.list()), pdf, &error), qPrintable(error));
        const QStringList pages = pdfPages(pdf);
        QVERIFY(!pages.isEmpty());
        const QString page = pages.join('\n');
        QVERIFY(page.contains("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO"));
        QVERIFY(page.contains("BINGO DA FESTA"));
        // Each of the three columns carries its own Cart. Nº heading on the first page.
        QCOMPARE(pages.first().count("Cart. Nº"), 3);
        QVERIFY(page.contains("000001"));
        QVERIFY(page.contains("000140"));
        // The price of one card. 140 cards at 10,00 make the total 1.400,00, in the Brazilian form
        // with dot thousands and comma decimals.
        QVERIFY(page.contains("10,00"));
        QVERIFY(page.contains(QRegularExpression("Total\\.\\.\\.:\\s+140\\s+R\\$ 1\\.400,00")));
        QVERIFY(pages.first().contains(QRegularExpression("Página:\\s+1")));
        QVERIFY(page.contains("SOFTWARE GERADOR: Orbalume Versão 5.0"));
        // Three columns down the page: the first line holds 000001, 000049 and 000097.
        const QString firstLine = page.split('\n').filter("000001").first();
        QCOMPARE(firstLine.count(QRegularExpression("0000(01|49|97)")), 3);
    }
};

QTEST_MAIN(TestValidation)
#include "tst_validation.moc"
