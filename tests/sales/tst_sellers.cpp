// Sellers, hand-outs and their settlement, on a fresh event: codes, the search, the
// rewrite of the hand-out that was opened, refusals, deletions that are all or nothing,
// and the amounts in cents.

#include "app/tables.h"
#include "../sales/salesfixture.h"
#include "platform/storage/dataset.h"
#include "platform/text/money.h"
#include "sales/sellers.h"
#include "sales/settlement.h"

#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::sales;
using namespace orb::test;

namespace {
// Short name for the settlement search mode that looks a seller up by the code typed, used by
// every settlement search below except the one driven by the mode column.
constexpr auto ByCode = SettlementCriteria::SearchBy::Code;

// Builds an Ask that answers every notice with the given button. When asked is not null it also
// records each notice, so a test can check the question's title, text and default button after the
// call.
Ask answer(int button, QList<Notice>* asked = nullptr)
{
    return [button, asked](const Notice& n) {
        if (asked)
            *asked << n;
        return button;
    };
}

} // namespace

class TestSellers : public QObject {
    Q_OBJECT

private slots:
    // The next code is one above the highest stored code, formatted to three digits. An empty
    // table gives 001. With codes 1, 2 and 5 it gives 006, so the gaps at 3 and 4 are not filled.
    void newSellerCodes_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty table") << QList<int>{} << "001";
        QTest::newRow("1, 2 and 5") << QList<int>{1, 2, 5} << "006";
    }
    void newSellerCodes()
    {
        QFETCH(QList<int>, existing);
        QFETCH(QString, shown);
        SalesEvent e;
        for (int code : existing)
            e.seller(code, QStringLiteral("Vendedor %1").arg(code));
        Dataset sellers(&e.db());
        sellers.setTable(app::tables::cadVendedor());
        // startNewSeller leaves the dataset in Insert with the proposed code already in Codvend,
        // which is read back before any name is typed.
        startNewSeller(sellers);
        QCOMPARE(sellers.state(), Dataset::Insert);
        QCOMPARE(formatSellerCode(sellers.value("Codvend").toInt()), shown);
        sellers.setValue("Nome", "Novo");
        sellers.post();
        // Deleting the highest code frees it for the next seller.
        const int code = sellers.value("Codvend").toInt();
        // The seller was posted with the proposed code, for example 6 when the table held 1, 2 and
        // 5. Deleting it through a separate Sellers object makes the highest stored code 5 again,
        // so the next proposal is 6 once more.
        QVERIFY(Sellers(e.db()).deleteSeller(code, answer(Yes)).done);
        // The dataset is refreshed so that it reads the table after the deletion made through the
        // other object.
        sellers.refresh();
        startNewSeller(sellers);
        QCOMPARE(sellers.value("Codvend").toInt(), code);
    }

    // "Cancelar" drops the seller being typed, new or changed, and shows the stored one it left;
    // with nothing typed it changes nothing.
    void cancelDropsTheSellerBeingTyped_data()
    {
        // "new" starts an insert and types Carla, "change" edits Ana's row into Anabela, and the
        // empty value touches nothing before cancelSeller runs.
        QTest::addColumn<QString>("typing");
        QTest::newRow("a new seller") << "new";
        QTest::newRow("a changed name") << "change";
        QTest::newRow("nothing") << "";
    }
    void cancelDropsTheSellerBeingTyped()
    {
        QFETCH(QString, typing);
        SalesEvent e;
        e.seller(1, "Ana");
        e.seller(2, "Bruno");
        Dataset sellers(&e.db());
        sellers.setTable(app::tables::cadVendedor());
        sellers.open();
        if (typing == QLatin1String("new")) {
            startNewSeller(sellers);
            sellers.setValue("Nome", "Carla");
        } else if (typing == QLatin1String("change")) {
            sellers.edit();
            sellers.setValue("Nome", "Anabela");
        }
        cancelSeller(sellers);
        QCOMPARE(sellers.state(), Dataset::Browse);
        // After a cancelled insert the dataset is expected on Bruno. In the other two rows it
        // stays on Ana, the row the dataset opened on.
        QCOMPARE(sellers.text("Nome"), typing == QLatin1String("new") ? QStringLiteral("Bruno") : QStringLiteral("Ana"));
        // Reading the table directly, in code order, proves that neither Carla nor Anabela reached
        // the database.
        QCOMPARE(e.db().scalar("SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM cadVendedor ORDER BY Codvend)").toString(),
                 QStringLiteral("Ana,Bruno"));
        // Nothing typed is left to be written by a later post.
        sellers.refresh();
        // Two rows after a refresh means the cancelled insert left no pending record behind.
        QCOMPARE(sellers.recordCount(), 2);
    }

    // Each row gives the answer typed into the search, the code the dataset must end on, and the
    // notices returned. The dataset starts on Maria (20), so rows expecting 20 check that a failed
    // search leaves the position alone.
    void search_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("lands");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a code") << "12" << 12 << QStringList{};
        // Leading blanks and a plus sign are accepted, and the answer is read as code 12.
        QTest::newRow("blanks and a sign") << " +12" << 12 << QStringList{};
        // A number that matches no code leaves the row unchanged and tells nothing. A name that
        // matches nothing also leaves it unchanged, but is told "Vendedor não encontrado".
        QTest::newRow("a code nobody has") << "99" << 20 << QStringList{};
        // "jo" is the start of both Joana D'Arc (3) and João Pedro (12), and the search ends on 3.
        // "JOÃ" ends on 12, so case is ignored for accented letters too.
        QTest::newRow("start of a name, other case") << "jo" << 3 << QStringList{};
        QTest::newRow("accented capitals") << "JOÃ" << 12 << QStringList{};
        // The apostrophe in the answer still finds Joana D'Arc, so a quote typed by the operator
        // does not break the search.
        QTest::newRow("an apostrophe") << "joana d'" << 3 << QStringList{};
        QTest::newRow("no such name") << "xyz" << 20 << QStringList{"Vendedor não encontrado"};
        // An empty answer counts as a cancelled search: no notice, and the dataset ends on code 3.
        QTest::newRow("cancelled: empty answer") << "" << 3 << QStringList{};
    }
    void search()
    {
        QFETCH(QString, answer);
        QFETCH(int, lands);
        QFETCH(QStringList, told);
        SalesEvent e;
        e.seller(20, "Maria");
        e.seller(3, "Joana D'Arc");
        e.seller(12, "João Pedro");
        Dataset sellers(&e.db());
        sellers.setTable(app::tables::cadVendedor());
        sellers.open();
        sellers.last();
        // texts() turns the returned notices into their message strings, so the comparison is on
        // what the operator would read.
        QCOMPARE(texts(findSeller(sellers, answer)), told);
        QCOMPARE(sellers.value("Codvend").toInt(), lands);
    }

    // "ALTERAR" opens one hand-out; whatever is selected or current afterwards, "Incluir"
    // rewrites that one, then appends again.
    void rewriteTheOpenedHandOut_data()
    {
        QTest::addColumn<bool>("otherSeller");
        QTest::newRow("another hand-out selected") << false;
        QTest::newRow("another seller current") << true;
    }
    void rewriteTheOpenedHandOut()
    {
        QFETCH(bool, otherSeller);
        SalesEvent e;
        e.seller(1, "Ana");
        e.seller(2, "Bruno");
        // The opened hand-out has 50 cards and a commission of 50 cents, delivered 2015-05-01. The
        // other has 10 cards at 20 cents and must stay untouched.
        const int opened = e.handOut(1, 50, 50, {}, {}, QDate(2015, 5, 1));
        const int other = e.handOut(1, 10, 20);
        Sellers sellers(e.db());
        // openHandOut yields nothing when it fails. Here it carries the stored cards and the
        // commission in cents.
        const auto o = sellers.openHandOut(opened);
        QVERIFY(o);
        QCOMPARE(o->cards, 50);
        QCOMPARE(o->commission, 50);
        // With otherSeller the seller passed to addHandOut is Bruno. The rewritten row must still
        // keep Codvend 1, checked below.
        const int current = otherSeller ? 2 : 1;
        // Quantity and commission go in as typed text. "0,75" uses a decimal comma and is stored
        // as 75 cents.
        HandOutResult r = sellers.addHandOut(current, {QDate(2015, 5, 10), "60", "0,75"});
        QVERIFY(r.done);
        QCOMPARE(r.handOut, opened);
        QCOMPARE(texts(r.notices), QStringList{"Cartelas inclusas para o Vendedor com sucesso!"});
        // Still two rows: the opened hand-out was overwritten in place, not appended.
        QCOMPARE(e.count("cart_entre"), 2);
        QSqlQuery q = e.db().exec("SELECT Codvend, DataEntrega, Total_cart, Comissao FROM cart_entre WHERE Itens=?", {opened});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("2015-05-10"));
        QCOMPARE(q.value(2).toInt(), 60);
        QCOMPARE(q.value(3).toLongLong(), 75);
        QCOMPARE(e.db().scalar("SELECT Total_cart FROM cart_entre WHERE Itens=?", {other}).toInt(), 10);
        // Appending resumes, for the current seller.
        r = sellers.addHandOut(current, {QDate(2015, 5, 11), "5", "0,50"});
        // The new Itens differs from both earlier rows, so the rewrite cleared the opened state
        // and this call appended.
        QVERIFY(r.handOut != opened && r.handOut != other);
        QCOMPARE(e.db().scalar("SELECT Codvend FROM cart_entre WHERE Itens=?", {r.handOut}).toInt(), current);
    }

    // A deletion that takes the opened hand-out away sends "Incluir" back to appending; one
    // that leaves it keeps the rewrite.
    void deletionsAfterOpening_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("rewrites");
        QTest::newRow("the opened hand-out") << "opened" << false;
        QTest::newRow("another hand-out") << "other" << true;
        QTest::newRow("its seller") << "seller 1" << false;
        QTest::newRow("another seller") << "seller 2" << true;
    }
    void deletionsAfterOpening()
    {
        QFETCH(QString, deleted);
        QFETCH(bool, rewrites);
        SalesEvent e;
        e.seller(1, "Ana");
        e.seller(2, "Bruno");
        e.seller(3, "Carla");
        // Seller 3 has no hand-out. An appended row is recognised by Codvend 3, while a rewrite
        // keeps seller 1.
        const int opened = e.handOut(1, 50, 50);
        const int other = e.handOut(2, 10, 20);
        Sellers sellers(e.db());
        QVERIFY(sellers.openHandOut(opened));
        // The two seller rows delete by the code in the last character of "seller 1" or "seller
        // 2", confirmed with Yes.
        if (deleted == "opened")
            QVERIFY(sellers.deleteHandOut(opened));
        else if (deleted == "other")
            QVERIFY(sellers.deleteHandOut(other));
        else
            QVERIFY(sellers.deleteSeller(deleted.back().digitValue(), answer(Yes)).done);
        // openedHandOut reports 0 when nothing is opened. It keeps the opened Itens only when the
        // deletion spared both that row and its seller.
        QCOMPARE(sellers.openedHandOut(), rewrites ? opened : 0);
        const HandOutResult r = sellers.addHandOut(3, {QDate(2026, 1, 15), "7", "0,10"});
        QVERIFY(r.done);
        QCOMPARE(r.handOut == opened, rewrites);
        // A rewrite keeps seller 1 on the row even though seller 3 is passed. An append belongs to
        // seller 3.
        QCOMPARE(e.db().scalar("SELECT Codvend FROM cart_entre WHERE Itens=?", {r.handOut}).toInt(), rewrites ? 1 : 3);
        QCOMPARE(e.db().scalar("SELECT Total_cart FROM cart_entre WHERE Itens=?", {r.handOut}).toInt(), 7);
    }

    void handOutRefusals_data()
    {
        QTest::addColumn<bool>("withSeller");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("told");
        const QString quantity = "Informe a quantidade de cartelas em números inteiros!";
        // An empty quantity, a fraction written with a comma, and words are all refused with the
        // same whole-number message.
        QTest::newRow("empty quantity") << true << "" << quantity;
        QTest::newRow("a fraction") << true << "1,5" << quantity;
        QTest::newRow("not a number") << true << "dez" << quantity;
        QTest::newRow("no seller") << false << "10" << "Cadastre e grave um Vendedor antes de incluir cartelas!";
    }
    void handOutRefusals()
    {
        QFETCH(bool, withSeller);
        QFETCH(QString, quantity);
        QFETCH(QString, told);
        SalesEvent e;
        e.seller(1, "Ana");
        // std::nullopt stands for no current seller, which is refused with its own message even
        // though the quantity is valid.
        const HandOutResult r =
            Sellers(e.db()).addHandOut(withSeller ? std::optional<int>(1) : std::nullopt, {QDate(2026, 1, 15), quantity, "0,50"});
        QVERIFY(!r.done);
        QCOMPARE(texts(r.notices), QStringList{told});
        // A refusal writes no row.
        QCOMPARE(e.count("cart_entre"), 0);
    }

    void sellerDeletion_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("secondStepFails");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<int>("sellersLeft");
        QTest::addColumn<int>("handOutsLeft");
        // Seller 1 has three hand-outs and seller 2 has one. Confirming leaves one of each.
        // Refusing leaves all 2 sellers and 4 hand-outs.
        QTest::newRow("confirmed") << int(Yes) << false << QStringList{"Dados excluídos com Sucesso!"} << 1 << 1;
        QTest::newRow("refused") << int(No) << false << QStringList{} << 2 << 4;
        // When the seller's row cannot be deleted, all four hand-outs are still there. The removal
        // of his hand-outs is undone with it, so the deletion is all or nothing.
        QTest::newRow("the seller's row cannot go")
            << int(Yes) << true << QStringList{"Erro na exclusão dos dados da Aquisição"} << 2 << 4;
    }
    void sellerDeletion()
    {
        QFETCH(int, button);
        QFETCH(bool, secondStepFails);
        QFETCH(QStringList, told);
        QFETCH(int, sellersLeft);
        QFETCH(int, handOutsLeft);
        SalesEvent e;
        e.seller(1, "Joana D'Arc");
        e.seller(2, "Bruno");
        for (int i = 0; i < 3; ++i)
            e.handOut(1, 10 + i, 50);
        e.handOut(2, 5, 50);
        // This trigger aborts every delete on cadVendedor, which forces the second step to fail.
        if (secondStepFails)
            e.db().exec("CREATE TRIGGER keep BEFORE DELETE ON cadVendedor BEGIN SELECT RAISE(ABORT, 'travado'); END");
        QList<Notice> asked;
        const SellerDeletion r = Sellers(e.db()).deleteSeller(1, answer(button, &asked));
        // Exactly one question is asked in every row, refused ones included, and No is its default
        // button.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QStringLiteral("Exclusão de Vendedor"));
        QCOMPARE(asked.first().text, QStringLiteral("Deseja Excluir o Vendedor e suas Cartelas?"));
        QCOMPARE(asked.first().defaultButton, int(No));
        QCOMPARE(texts(r.notices), told);
        QCOMPARE(e.count("cadVendedor"), sellersLeft);
        QCOMPARE(e.count("cart_entre"), handOutsLeft);
    }

    // ---- settlement ----

    // The names to search by: in alphabetical order whatever the codes, "Todos" among them,
    // and "Todos" alone when there is no seller.
    void settlementNames()
    {
        SalesEvent e;
        QCOMPARE(sales::settlementNames(e.db()), QStringList{"Todos"});
        e.seller(1, "Zeca");
        e.seller(2, "Bruno");
        e.seller(3, "Rui");
        e.seller(4, "Ana");
        QCOMPARE(sales::settlementNames(e.db()), (QStringList{"Ana", "Bruno", "Rui", "Todos", "Zeca"}));
    }

    void settlementAmounts_data()
    {
        // Commissions are cents per card, so 50 means R$ 0,50. The proposal is sold × commission:
        // 30 × 50 = 1500 cents. Owed is the proposal less what was paid, so "10,00" paid gives
        // 1500 − 1000 = 500, shown as "5,00", and "20,00" paid gives "-5,00". The 3 × 10 = 30
        // cents row must leave exactly 0,00.
        QTest::addColumn<int>("cards");
        QTest::addColumn<qint64>("commission");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QString>("paid");   // empty: the proposal
        QTest::addColumn<qint64>("proposal");
        QTest::addColumn<QString>("owed");
        QTest::newRow("paid as proposed") << 50 << qint64(50) << "30" << "" << qint64(1500) << "0,00";
        QTest::newRow("paid less") << 50 << qint64(50) << "30" << "10,00" << qint64(1500) << "5,00";
        QTest::newRow("paid more") << 50 << qint64(50) << "30" << "20,00" << qint64(1500) << "-5,00";
        QTest::newRow("tenths that floating point misses") << 3 << qint64(10) << "3" << "0,30" << qint64(30) << "0,00";
        QTest::newRow("none sold") << 20 << qint64(50) << "0" << "" << qint64(0) << "0,00";
        QTest::newRow("all sold") << 20 << qint64(50) << "20" << "" << qint64(1000) << "0,00";
    }
    void settlementAmounts()
    {
        QFETCH(int, cards);
        QFETCH(qint64, commission);
        QFETCH(QString, sold);
        QFETCH(QString, paid);
        QFETCH(qint64, proposal);
        QFETCH(QString, owed);
        SalesEvent e;
        e.seller(7, "Ana");
        e.handOut(7, cards, commission);
        SettlementList list(e.db());
        // The search is by code "7". The empty name field is ignored in this mode.
        SettlementSearchResult search = list.search({ByCode, "7", {}});
        QVERIFY(search.listed);
        // readSettlement reads the current row. Because the hand-out was never settled, both dates
        // take the given day.
        const Settlement s = readSettlement(list.rows(), QDate(2026, 1, 15));
        // Never settled: today in both dates, nothing sold or paid.
        QCOMPARE(s.returnDate, QDate(2026, 1, 15));
        QCOMPARE(s.paymentDate, QDate(2026, 1, 15));
        QCOMPARE(s.sold, 0);
        QCOMPARE(s.commissionPaid, qint64(0));
        QCOMPARE(proposedCommission(sold.toInt(), s.commission), proposal);
        // An empty paid column pays exactly the proposal, formatted the same way, so the owed
        // amount becomes 0,00.
        const QString paidText = paid.isEmpty() ? formatOwed(proposal) : paid;
        const SettlementResult r = saveSettlement(e.db(), s, {sold, QDate(2026, 1, 20), paidText, QDate(2026, 1, 21)});
        QCOMPARE(texts(r.notices), QStringList{"Dados da Baixa Gravados com Sucesso!"});
        // Searching again reloads the rows so the owed sum includes the saved settlement.
        search = list.search({ByCode, "7", {}});
        QCOMPARE(formatOwed(search.owed), owed);
        const Dataset& row = list.rows();
        QCOMPARE(row.integer("Total_vend"), sold.toInt());
        // Devolucao is handed out less sold, for example 50 − 30 = 20.
        QCOMPARE(row.integer("Devolucao"), cards - sold.toInt());
        // Total_comiss stores the proposal, not the amount actually paid.
        QCOMPARE(row.value("Total_comiss").toLongLong(), proposal);
        QCOMPARE(row.text("Data_dev"), QStringLiteral("2026-01-20"));
        QCOMPARE(row.text("Data_pag_comis"), QStringLiteral("2026-01-21"));
    }

    // Each row's balance in cents: commission due less paid, nothing paid counting as 0.
    void settlementRowBalance()
    {
        SalesEvent e;
        e.seller(1, "Ana");
        // The rows are written directly. Row 1 owes 1250 cents with Comis_paga NULL, and row 2
        // owes 30 with 30 paid.
        e.db().exec("INSERT INTO cart_entre (Itens, Codvend, Total_comiss, Comis_paga) VALUES (1, 1, 1250, NULL)");
        e.db().exec("INSERT INTO cart_entre (Itens, Codvend, Total_comiss, Comis_paga) VALUES (2, 1, 30, 30)");
        SettlementList list(e.db());
        list.open();
        Dataset& rows = list.rows();
        QCOMPARE(rows.recordCount(), 2);
        // A NULL payment counts as 0: 1250 − 0 = 1250, shown as R$ 12,50. The seller's name comes
        // along with the row.
        QCOMPARE(formatMoney(rows.value("saldo_dev").toLongLong()), QStringLiteral("R$ 12,50"));
        QCOMPARE(rows.text("Nome"), QStringLiteral("Ana"));
        rows.next();
        // 30 − 30 leaves R$ 0,00.
        QCOMPARE(formatMoney(rows.value("saldo_dev").toLongLong()), QStringLiteral("R$ 0,00"));
    }

    void settlementRefusals_data()
    {
        QTest::addColumn<QString>("sold");
        // With 30 handed out, 31, −1, 2,5 and an empty field are all refused. The message takes
        // its upper bound, 30, from the hand-out.
        QTest::newRow("more than handed out") << "31";
        QTest::newRow("negative") << "-1";
        QTest::newRow("a fraction") << "2,5";
        QTest::newRow("empty") << "";
    }
    void settlementRefusals()
    {
        QFETCH(QString, sold);
        SalesEvent e;
        e.seller(1, "Ana");
        const int item = e.handOut(1, 30, 50);
        SettlementList list(e.db());
        list.search({ByCode, "1", {}});
        const SettlementResult r =
            saveSettlement(e.db(), readSettlement(list.rows(), QDate(2026, 1, 15)), {sold, QDate(2026, 1, 15), "1,00", QDate(2026, 1, 15)});
        QVERIFY(!r.done);
        QCOMPARE(texts(r.notices), QStringList{"Informe quantas cartelas foram vendidas: um número inteiro de 0 a 30!"});
        // Total_vend stays NULL, so the refused settlement wrote nothing.
        QVERIFY(e.db().scalar("SELECT Total_vend FROM cart_entre WHERE Itens=?", {item}).isNull());
    }

    void settlementSearch_data()
    {
        // mode is cast to SearchBy: 0 searches by code, 1 by name. When ran is false, rows,
        // heading and owed are not checked.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("owed");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("blank code") << 0 << "  " << "" << false << -1 << "" << "" << QStringList{};
        QTest::newRow("code that is no number")
            << 0 << "7a" << "" << false << -1 << "" << "" << QStringList{"Informe o código do Vendedor em números inteiros!"};
        // Read as sold cards and cents paid, the extra handOut arguments give Joana 30 × 50 − 1000
        // = 500 plus 20 × 50 − 1000 = 0, which is 5,00.
        QTest::newRow("a code") << 0 << "7" << "" << true << 2 << "Joana D'Arc" << "5,00" << QStringList{};
        QTest::newRow("a name with an apostrophe") << 1 << "" << "Joana D'Arc" << true << 2 << "Joana D'Arc" << "5,00"
                                                   << QStringList{};
        QTest::newRow("a name two sellers share") << 1 << "" << "Rui" << true << 2 << "Rui" << "15,00" << QStringList{};
        QTest::newRow("every seller") << 1 << "" << "Todos" << true << 4 << "Todos os Vendedores" << "20,00" << QStringList{};
        // Zeca (9) has no hand-outs. The search still runs, lists no rows, tells "Vendedor não
        // cadastrado" and owes 0,00.
        QTest::newRow("a seller without hand-outs")
            << 0 << "9" << "" << true << 0 << "" << "0,00" << QStringList{"Vendedor não cadastrado"};
    }
    void settlementSearch()
    {
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, ran);
        QFETCH(int, rows);
        QFETCH(QString, heading);
        QFETCH(QString, owed);
        QFETCH(QStringList, told);
        SalesEvent e;
        e.seller(7, "Joana D'Arc");
        e.seller(8, "Rui");
        e.seller(9, "Zeca");
        e.seller(10, "Rui");
        e.handOut(7, 50, 50, 30, 1000);
        e.handOut(7, 20, 50, 20, 1000);
        e.handOut(8, 10, 100, 10, 0);
        e.handOut(10, 10, 50, 10, 0);
        e.handOut(99, 10, 50, 10, 0); // a seller code nobody has: in no list
        SettlementList list(e.db());
        const SettlementSearchResult r = list.search({SettlementCriteria::SearchBy(mode), code, name});
        QCOMPARE(r.ran, ran);
        QCOMPARE(texts(r.notices), told);
        if (!ran)
            return;
        QCOMPARE(list.rows().recordCount(), rows);
        QCOMPARE(r.heading, heading);
        QCOMPARE(formatOwed(r.owed), owed);
        if (rows > 0)
            QCOMPARE(list.rows().recNo(), rows); // on the last row
    }
};

QTEST_MAIN(TestSellers)
#include "tst_sellers.moc"
