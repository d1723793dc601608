// The cash book: totals in cents, the booking checks in their order, the rewrite of the
// entry that was opened, registers told apart by code, deletions that are all or nothing.

#include "app/tables.h"
#include "../sales/salesfixture.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"
#include "sales/cashbook.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::sales;
using namespace orb::test;

namespace {
// Reduces notices to their texts so a whole result can be checked with one QCOMPARE.
QStringList texts(const QList<Notice>& notices)
{
    QStringList t;
    for (const Notice& n : notices)
        t << n.text;
    return t;
}
// Builds an Ask that returns `button` for every notice it is shown, so a test can answer
// confirmations without a window.
Ask answer(int button)
{
    return [button](const Notice&) { return button; };
}
} // namespace

class TestCashbook : public QObject {
    Q_OBJECT

private slots:
    // Amounts are cents, so sums are exact. Ten credits of 10 make 100, shown as R$ 1,00, and 10 +
    // 20 − 30 ends at exactly R$ 0,00.
    void totals_data()
    {
        QTest::addColumn<QList<qint64>>("credits");
        QTest::addColumn<QList<qint64>>("debits");
        QTest::addColumn<QStringList>("shown"); // credit, debit, balance
        QTest::newRow("credit and debit") << QList<qint64>{10000} << QList<qint64>{3000}
                                          << QStringList{"R$ 100,00", "R$ 30,00", "R$ 70,00"};
        QTest::newRow("negative balance") << QList<qint64>{1000} << QList<qint64>{3050}
                                          << QStringList{"R$ 10,00", "R$ 30,50", "R$ -20,50"};
        // QList<qint64>(10, 10) is ten elements, each worth 10 cents.
        QTest::newRow("ten of 0,10") << QList<qint64>(10, 10) << QList<qint64>{}
                                     << QStringList{"R$ 1,00", "R$ 0,00", "R$ 1,00"};
        QTest::newRow("0,10 + 0,20 - 0,30") << QList<qint64>{10, 20} << QList<qint64>{30}
                                            << QStringList{"R$ 0,30", "R$ 0,30", "R$ 0,00"};
        QTest::newRow("empty register") << QList<qint64>{} << QList<qint64>{} << QStringList{"R$ 0,00", "R$ 0,00", "R$ 0,00"};
    }
    void totals()
    {
        QFETCH(QList<qint64>, credits);
        QFETCH(QList<qint64>, debits);
        QFETCH(QStringList, shown);
        SalesEvent e;
        const int reg = e.cashRegister("Bingo");
        // A second register holds a large credit; the expected totals leave it out, which shows
        // that openRegister sums only the register it is given.
        const int other = e.cashRegister("Outro");
        e.entry(other, "Diversos", "de outro caixa", 99999, true);
        for (qint64 c : credits)
            e.entry(reg, "Venda de Cartelas", "venda", c, true);
        for (qint64 d : debits)
            e.entry(reg, "Diversos", "gasto", d, false);
        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        CashBook book(e.cash());
        const CashTotals t = book.openRegister(entries, reg);
        // The dataset ends up holding only this register's rows, not the other register's credit.
        QCOMPARE(entries.recordCount(), int(credits.size() + debits.size()));
        QCOMPARE(book.currentRegister(), reg);
        // The balance is credit minus debit. For example, 1000 − 3050 = −2050, shown as R$ -20,50.
        QCOMPARE((QStringList{formatMoney(t.credit), formatMoney(t.debit), formatMoney(t.balance())}), shown);
    }

    // Each row expects exactly one notice. Because rows break several rules at once, they fix the
    // order of the checks. "no register open" also has a pending new register but gets the open
    // message. "no category" also has a zero value but gets the category message. "zero" also has
    // an empty description but gets the value message.
    void bookingChecks_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("told");
        QTest::newRow("no register open") << false << true << "" << "0" << "" << "Abra uma Caixa Ativo ou Crie um Novo!";
        QTest::newRow("new register not created")
            << true << true << "" << "0" << ""
            << "Você escolheu a opção de NOVO CAIXA a ser criado, mas não o criou ainda, favor click no botão CRIAR NOVO CAIXA";
        QTest::newRow("no category") << true << false << "" << "0" << "" << "Favor, informe a Categoria!";
        QTest::newRow("zero") << true << false << "Diversos" << "0,00" << "" << "Favor, Informe o Valor do Lançamento!";
        QTest::newRow("no value at all") << true << false << "Diversos" << "" << "x" << "Favor, Informe o Valor do Lançamento!";
        QTest::newRow("only spaces") << true << false << "Diversos" << "   " << "x" << "Favor, Informe o Valor do Lançamento!";
        // Typed but not money: the operator is told how to write it, as for a seller's commission.
        const QString howToWrite = "Informe o valor do lançamento em reais, por exemplo 12,50!";
        QTest::newRow("two commas") << true << false << "Diversos" << "1,2,3" << "x" << howToWrite;
        QTest::newRow("twenty digits") << true << false << "Diversos" << "12345678901234567890" << "x" << howToWrite;
        QTest::newRow("three decimals") << true << false << "Diversos" << "1,234" << "x" << howToWrite;
        QTest::newRow("a lone sign") << true << false << "Diversos" << "-" << "x" << howToWrite;
        QTest::newRow("blank description") << true << false << "Diversos" << "5,00" << "   " << "Favor, Descreva o Lançmento!";
    }
    void bookingChecks()
    {
        QFETCH(bool, open);
        QFETCH(bool, pending);
        QFETCH(QString, category);
        QFETCH(QString, value);
        QFETCH(QString, description);
        QFETCH(QString, told);
        SalesEvent e;
        CashBook book(e.cash());
        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        // The register is open, so only the `open` flag decides the first check.
        book.openRegister(entries, e.cashRegister("Bingo"));
        // The arguments are the open flag, the pending-new-register flag, then description, value,
        // type and category; "D" is a debit.
        const BookingResult r = book.book(open, pending, {description, value, "D", category}, QDate(2026, 1, 15));
        QVERIFY(!r.done);
        QCOMPARE(texts(r.notices), QStringList{told});
        // A rejected booking writes nothing to Caixa.
        QCOMPARE(e.count("Caixa", &e.cash()), 0);
    }

    void bookings()
    {
        SalesEvent e;
        CashBook book(e.cash());
        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        book.openRegister(entries, e.cashRegister("Bingo"));
        // The 60-character description is stored cut to its first 40 characters, as checked below.
        const QString longText = QString(60, QLatin1Char('x'));
        // With type "C", a negative value is booked as a credit of −2000 cents in Receita rather
        // than moved to Despesas.
        BookingResult r = book.book(true, false, {longText, "-20,00", "C", "Patrocícios/Doações"}, QDate(2026, 1, 15));
        QCOMPARE(texts(r.notices), QStringList{"Dados Lançado no Caixa com Sucesso!"});
        // No type chosen: a debit.
        book.book(true, false, {"luz", "12,34", "", "Diversos"}, QDate(2026, 1, 16));
        // Ordering by Cod_desp returns the rows in the order they were booked.
        QSqlQuery q = e.cash().exec("SELECT Cod_evento, Categoria, Descricao, Data, Receita, Despesas FROM Caixa ORDER BY Cod_desp");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), book.currentRegister());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(q.value(2).toString(), longText.left(40));
        QCOMPARE(q.value(3).toString(), QStringLiteral("2026-01-15"));
        QCOMPARE(q.value(4).toLongLong(), qint64(-2000));
        QVERIFY(q.value(5).isNull());
        QVERIFY(q.next());
        QVERIFY(q.value(4).isNull());
        QCOMPARE(q.value(5).toLongLong(), qint64(1234));
    }

    // "ALTERAR" loads the entry's type, category and amount (also a negative credit); the
    // next "INCLUIR" rewrites that entry, whichever register is open by then, and keeps its date.
    void rewriteTheOpenedEntry()
    {
        SalesEvent e;
        const int reg = e.cashRegister("Bingo d'Oeste");
        const int other = e.cashRegister("Outro");
        // A credit with a negative amount, dated earlier than the later booking date, so the test
        // can show that the date is kept.
        const int credit = e.entry(reg, "Patrocícios/Doações", "estorno", -2000, true, QDate(2026, 1, 2));
        const int debit = e.entry(reg, "Diversos", "gasto", 500, false);
        CashBook book(e.cash());
        const auto opened = book.openEntry(credit);
        QVERIFY(opened);
        QCOMPARE(opened->type, QStringLiteral("C"));
        QCOMPARE(opened->category, QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(opened->amount, qint64(-2000));
        QCOMPARE(opened->description, QStringLiteral("estorno"));
        // Opening the debit makes it the opened entry, so the credit is opened again on the next
        // line and becomes the one the booking rewrites.
        QCOMPARE(book.openEntry(debit)->type, QStringLiteral("D"));
        book.openEntry(credit);

        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        // A different register is opened before booking; the rewrite must still target the entry's
        // own register.
        book.openRegister(entries, other);
        const BookingResult r = book.book(true, false,
                                          {"estorno corrigido", formatMoneyPlain(opened->amount), opened->type, opened->category},
                                          QDate(2026, 1, 15));
        QVERIFY(r.done);
        // There are still two rows, so the booking rewrote the entry instead of appending one.
        QCOMPARE(e.count("Caixa", &e.cash()), 2);
        QSqlQuery q = e.cash().exec("SELECT Cod_evento, Categoria, Descricao, Data, Receita, Despesas FROM Caixa WHERE Cod_desp=?",
                                    {credit});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), reg);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("estorno corrigido"));
        // The date stays 2026-01-02 although the booking passed 2026-01-15.
        QCOMPARE(q.value(3).toString(), QStringLiteral("2026-01-02"));
        QCOMPARE(q.value(4).toLongLong(), qint64(-2000));
        QVERIFY(q.value(5).isNull());
        // The register's balance is −2000 from the credit minus 500 from the debit, which gives
        // −2500.
        QCOMPARE(registerTotals(e.cash(), reg).balance(), qint64(-2500));
        // Appending again, into the register open now.
        book.book(true, false, {"novo", "1,00", "C", "Diversos"}, QDate(2026, 1, 15));
        QCOMPARE(e.count("Caixa", &e.cash()), 3);
        QCOMPARE(registerTotals(e.cash(), other).credit, qint64(100));
    }

    // Deleting the opened entry sends "INCLUIR" back to appending into the open register;
    // deleting another keeps the rewrite.
    void deletionsAfterOpening_data()
    {
        QTest::addColumn<bool>("deleteOpened");
        QTest::newRow("the opened entry") << true;
        QTest::newRow("another entry") << false;
    }
    void deletionsAfterOpening()
    {
        QFETCH(bool, deleteOpened);
        SalesEvent e;
        const int reg = e.cashRegister("Bingo");
        const int opened = e.entry(reg, "Diversos", "aberto", 500, false);
        const int other = e.entry(reg, "Diversos", "outro", 300, false);
        CashBook book(e.cash());
        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        book.openRegister(entries, reg);
        QVERIFY(book.openEntry(opened));
        // The Yes answer confirms the deletion.
        QVERIFY(book.deleteEntry(deleteOpened ? opened : other, answer(Yes)).done);
        QVERIFY(book.book(true, false, {"novo", "1,00", "D", "Diversos"}, QDate(2026, 1, 15)).done);
        // If the opened entry was deleted, the booking appends, leaving 300 + 100 = 400 in two
        // rows. If the other entry was deleted, the booking rewrites the opened entry to 100,
        // leaving one row.
        QCOMPARE(e.count("Caixa", &e.cash()), deleteOpened ? 2 : 1);
        QCOMPARE(registerTotals(e.cash(), reg).debit, deleteOpened ? qint64(400) : qint64(100));
    }

    // Registers are told apart by code: an apostrophe or a name held twice changes nothing.
    void registersByCode()
    {
        SalesEvent e;
        // A name of only spaces counts as no name, and no register is created.
        RegisterCreation empty = createRegister(e.cash(), "  ");
        QVERIFY(!empty.done);
        QCOMPARE(texts(empty.notices), QStringList{"Informe o Nome do Evento do Bingo para criar o Caixa!"});
        QCOMPARE(e.count("Cad_cx", &e.cash()), 0);

        const RegisterCreation a = createRegister(e.cash(), "Bingo d'Oeste");
        // The same name twice still creates two registers with different codes.
        const RegisterCreation b = createRegister(e.cash(), "Bingo d'Oeste");
        QCOMPARE(texts(a.notices), QStringList{"Caixa para o Evento Criado com Sucesso!"});
        QVERIFY(a.cashRegister.code != b.cashRegister.code);
        e.entry(a.cashRegister.code, "Diversos", "do primeiro", 100, true);
        e.entry(b.cashRegister.code, "Diversos", "do segundo", 200, true);
        const QList<CashRegister> list = cashRegisters(e.cash());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Bingo d'Oeste"));
        Dataset entries(&e.cash());
        entries.setTable(app::tables::caixa());
        CashBook book(e.cash());
        // The first listed register is the one created first, so it shows a's credit of 100. The
        // dataset is then positioned on that register's row.
        QCOMPARE(book.openRegister(entries, list.at(0).code).credit, qint64(100));
        QCOMPARE(entries.text("Descricao"), QStringLiteral("do primeiro"));
        QCOMPARE(book.openRegister(entries, list.at(1).code).credit, qint64(200));
        QCOMPARE(entries.text("Descricao"), QStringLiteral("do segundo"));

        // The second argument is the pending-new-register flag; with it false, deletion goes on to
        // the confirmation.
        const RegisterDeletion d = book.deleteRegister(a.cashRegister.code, false, answer(Yes));
        QCOMPARE(texts(d.notices), QStringList{"Dados do Caixa do Evento foi Excluída com sucesso!"});
        QCOMPARE(cashRegisters(e.cash()).size(), 1);
        // a's entry is removed together with its register, and b's single entry and total are left
        // alone.
        QCOMPARE(e.count("Caixa", &e.cash()), 1);
        QCOMPARE(registerTotals(e.cash(), b.cashRegister.code).credit, qint64(200));
    }

    void registerDeletion_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("secondStepFails");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("entriesLeft");
        // A pending new register blocks deletion before anything is asked, so the Yes answer never
        // counts.
        QTest::newRow("new register pending")
            << true << int(Yes) << false
            << "Você escolheu a opção de NOVO CAIXA a ser criado, mas não o criou ainda, favor click no botão CRIAR NOVO CAIXA" << 3;
        // Answering No deletes nothing and gives no notice.
        QTest::newRow("refused") << false << int(No) << false << "" << 3;
        // A leading newline marks the expected text as the end of a longer message that begins
        // with the database's own error.
        QTest::newRow("entries cannot go")
            << false << int(Yes) << true << "\nFalha na exclusão do Evento criado na Tabela CAIXA.DB" << 3;
        // The confirmed deletion leaves one register and only the other register's entry.
        QTest::newRow("confirmed") << false << int(Yes) << false << "Dados do Caixa do Evento foi Excluída com sucesso!" << 1;
    }
    void registerDeletion()
    {
        QFETCH(bool, pending);
        QFETCH(int, button);
        QFETCH(bool, secondStepFails);
        QFETCH(QString, told);
        QFETCH(int, entriesLeft);
        SalesEvent e;
        const int reg = e.cashRegister("Bingo");
        const int other = e.cashRegister("Outro");
        e.entry(reg, "Diversos", "a", 100, true);
        e.entry(reg, "Diversos", "b", 100, false);
        e.entry(other, "Diversos", "c", 100, false);
        if (secondStepFails)
            e.cash().exec("CREATE TRIGGER keep BEFORE DELETE ON Caixa BEGIN SELECT RAISE(ABORT, 'travado'); END");
        const RegisterDeletion r = CashBook(e.cash()).deleteRegister(reg, pending, answer(button));
        // Rows whose expected text starts with a newline take the combined-message branch.
        if (told.startsWith(QLatin1Char('\n'))) {
            // The engine's failure, then ours, in one message; the engine's English only as a detail.
            QCOMPARE(r.notices.size(), 1);
            QVERIFY2(r.notices.first().text.startsWith("O banco de dados ") &&
                         r.notices.first().text.contains("(Detalhe técnico: travado") && r.notices.first().text.endsWith(told),
                     qPrintable(r.notices.first().text));
        } else {
            QCOMPARE(texts(r.notices), told.isEmpty() ? QStringList{} : QStringList{told});
        }
        QCOMPARE(e.count("Caixa", &e.cash()), entriesLeft);
        // Both registers remain unless deletion succeeded, so a failed entry deletion also keeps
        // the register row.
        QCOMPARE(e.count("Cad_cx", &e.cash()), entriesLeft == 1 ? 1 : 2);
    }
};

QTEST_MAIN(TestCashbook)
#include "tst_cashbook.moc"
