// The sellers, settlement and cash windows driven through their controls, with the texts
// the operator sees and the reports they open.

#include "../salesfixture.h"
#include "app/windows/windowregistry.h"
#include "platform/storage/dataset.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/windows/sellerswindow.h"
#include "sales/windows/settlementwindow.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::sales;
using namespace orb::test;

namespace {

// Finds a push button by object name under w and clicks it. click() emits clicked as a user click
// would, so the window's handlers run.
void click(QWidget* w, const char* name)
{
    find<QPushButton>(w, name)->click();
}

void trigger(QWidget* w, const char* action)
{
    // Any action under w can be looked up by object name, including actions in menus.
    QAction* a = w->findChild<QAction*>(QString::fromLatin1(action));
    if (!a)
        qFatal("no action %s", action);
    a->trigger();
}

void select(QTableView* grid, int row)
{
    // Only the current index moves, to column 0 of the row. That is what handlers reading the
    // current row see, and no mouse event is sent.
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    // QVERIFY2 inside this helper returns from the helper only. A missing text is reported, but
    // the calling test goes on.
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction. It is
    // emitted here by hand so the window's handlers for a user choice run.
    emit combo->activated(i);
}

// The manager after start-up with the sales data helpers of the logic tests.
struct App : ManagerApp {
    // previews is a reference to the reports collected by the preview service, so it grows as
    // windows open reports.
    const QList<report::Report>& previews = services.previews.reports;
    // The sales tables live in the session's event database. The cash tables live in
    // programDatabase, as cashBook shows.
    Database& db() { return *session.eventDatabase; }
    void seller(int code, const QString& name) { db().exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (?, ?)", {code, name}); }
    // Every hand-out is delivered on 2026-01-10. The new Itens comes from lastInsertId.
    int handOut(int code, int cards, qint64 commission)
    {
        return db()
            .exec("INSERT INTO cart_entre (Codvend, DataEntrega, Total_cart, Comissao) VALUES (?, '2026-01-10', ?, ?)",
                  {code, cards, commission})
            .lastInsertId()
            .toInt();
    }
    // The texts of the message boxes shown so far, in order. Tests usually read the last one.
    QStringList told() const { return services.dialogs.texts(); }
};

} // namespace

class TestSalesWindows : public QObject {
    Q_OBJECT

private:
    // Holds the PDFs that reports are rendered into. It is removed with the test object.
    QTemporaryDir m_dir;

private slots:
    void launchersEnableOnceRegistered()
    {
        // The sales windows are registered before ManagerApp is built. The three launchers are
        // then expected enabled, and the cash window can be created by its registered name.
        registerSalesWindows();
        ManagerApp app;
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "sellersLauncher")->isEnabled());
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "settlementLauncher")->isEnabled());
        QVERIFY(test::find<widgets::ImageButton>(&app.form, "cashLauncher")->isEnabled());
        // With no parent the window has no owner, hence the delete below.
        QWidget* w = app::createWindow("CashBookWindow", app.session, nullptr);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ Controle de Caixa ]"));
        delete w;
    }

    void sellers()
    {
        App app;
        SellersWindow w(app.session);
        auto* handOutDate = find<QLineEdit>(&w, "handOutDate");
        auto* quantity = find<QLineEdit>(&w, "quantity");
        auto* saveButton = find<QPushButton>(&w, "saveButton");
        auto* cancelButton = find<QPushButton>(&w, "cancelButton");
        auto* code = find<QLineEdit>(&w, "code");
        auto* name = find<QLineEdit>(&w, "name");
        auto* newButton = find<QPushButton>(&w, "newButton");
        auto* deleteButton = find<QPushButton>(&w, "deleteButton");
        auto* findButton = find<QPushButton>(&w, "findButton");
        auto* addHandOutButton = find<QPushButton>(&w, "addHandOutButton");
        auto* phone = find<QLineEdit>(&w, "phone");
        auto* commission = find<QLineEdit>(&w, "commission");
        auto* handOutList = find<QTableView>(&w, "handOutList");
        auto* firstButton = find<QToolButton>(&w, "nbFirst");
        auto* lastButton = find<QToolButton>(&w, "nbLast");
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Orbalume [ Cadastro de Vendedores ]"));
        // Dates are shown day/month/two-digit year. A fresh window proposes 15/01/26 and a
        // quantity of 0, with save and cancel disabled until editing starts.
        QCOMPARE(handOutDate->text(), QStringLiteral("15/01/26"));
        QCOMPARE(quantity->text(), QStringLiteral("0"));
        QVERIFY(!saveButton->isEnabled() && !cancelButton->isEnabled());

        // A first seller: code 001, told with the name's field; buttons to editing; no
        // hand-out before he is saved.
        test::HeardEvents heard;
        click(&w, "newButton");
        QCOMPARE(code->text(), QStringLiteral("001"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(name));
        // QTRY_COMPARE keeps retrying because the description may arrive after the click returns.
        QTRY_COMPARE(heard.descriptionsOf(name), QStringList{QStringLiteral("Novo vendedor. Código: 001")});
        QVERIFY(saveButton->isEnabled() && cancelButton->isEnabled());
        QVERIFY(!newButton->isEnabled() && !deleteButton->isEnabled() && !findButton->isEnabled());
        // Hand-outs stay disabled until the new seller is saved.
        QVERIFY(!addHandOutButton->isEnabled());
        QTest::keyClicks(name, "Joana D'Arc");
        click(&w, "saveButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados de Vendas e Entregas Gravados."));
        QVERIFY(newButton->isEnabled() && addHandOutButton->isEnabled() && !saveButton->isEnabled());
        QCOMPARE(app.db().scalar("SELECT Nome FROM cadVendedor WHERE Codvend=1").toString(), QStringLiteral("Joana D'Arc"));

        // Typing in a saved seller puts him in editing.
        QTest::keyClicks(phone, "5555");
        QVERIFY(saveButton->isEnabled() && !newButton->isEnabled());
        click(&w, "cancelButton");
        QVERIFY(app.db().scalar("SELECT Fone FROM cadVendedor").isNull());
        QCOMPARE(phone->text(), QString());

        // Two hand-outs; a quantity that is no whole number is refused.
        quantity->clear();
        click(&w, "addHandOutButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe a quantidade de cartelas em números inteiros!"));
        quantity->setText("50");
        commission->setText("0,50");
        click(&w, "addHandOutButton");
        QCOMPARE(app.told().last(), QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!"));
        // After a saved hand-out the fields reset to 0 and 0,00 for the next one.
        QCOMPARE(quantity->text(), QStringLiteral("0"));
        QCOMPARE(commission->text(), QStringLiteral("0,00"));
        quantity->setText("30");
        commission->setText("0,40");
        click(&w, "addHandOutButton");
        QCOMPARE(handOutList->model()->rowCount(), 2);
        // Column 0 shows the delivery date and column 2 the commission with a decimal comma.
        QCOMPARE(handOutList->model()->index(0, 0).data().toString(), QStringLiteral("15/01/26"));
        QCOMPARE(handOutList->model()->index(1, 2).data().toString(), QStringLiteral("0,40"));

        // A second seller has none of them.
        heard.clear();
        click(&w, "newButton");
        QCOMPARE(code->text(), QStringLiteral("002"));
        QTRY_COMPARE(heard.descriptionsOf(name), QStringList{QStringLiteral("Novo vendedor. Código: 002")});
        QTest::keyClicks(name, "Bruno");
        click(&w, "saveButton");
        // The list follows the current seller, so Bruno's is empty.
        QCOMPARE(handOutList->model()->rowCount(), 0);

        // "ALTERAR" on Joana's first hand-out, then Bruno is current: the opened one changes.
        firstButton->click();
        QCOMPARE(name->text(), QStringLiteral("Joana D'Arc"));
        select(handOutList, 0);
        // editHandOut opens Joana's first hand-out (50 cards, 0,50). Moving to Bruno before
        // "Incluir" still rewrites hers: the count stays 2 and her first row becomes 60.
        trigger(&w, "editHandOut");
        QCOMPARE(quantity->text(), QStringLiteral("50"));
        QCOMPARE(commission->text(), QStringLiteral("0,50"));
        lastButton->click();
        QCOMPARE(name->text(), QStringLiteral("Bruno"));
        quantity->setText("60");
        click(&w, "addHandOutButton");
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 2);
        // With ORDER BY Itens, scalar reads her first hand-out, the one opened.
        QCOMPARE(app.db().scalar("SELECT Total_cart FROM cart_entre WHERE Codvend=1 ORDER BY Itens").toInt(), 60);
        QCOMPARE(handOutList->model()->rowCount(), 0);

        // "EXCLUIR" with nothing in the list does nothing.
        const int shown = app.services.dialogs.shown.size();
        trigger(&w, "deleteHandOut");
        QCOMPARE(app.services.dialogs.shown.size(), shown);

        // Search by the start of a name, any case.
        app.services.dialogs.inputs = {"joa"};
        click(&w, "findButton");
        QCOMPARE(code->text(), QStringLiteral("001"));
        app.services.dialogs.inputs = {"xyz"};
        click(&w, "findButton");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não encontrado"));

        // The current seller's report: hers only.
        trigger(&w, "printCurrentSeller");
        QCOMPARE(app.previews.size(), 1);
        // reportText renders the report to a PDF in m_dir and returns its text by page, joined
        // with form feeds.
        QString text = reportText(app.previews.last(), m_dir.filePath("vendedor.pdf")).join("\f");
        QVERIFY2(text.contains("001 Joana D'Arc 15/01/26 60 R$ 0,50 30,00"), qPrintable(text));
        QVERIFY(!text.contains("Bruno"));
        // Her two hand-outs: 60 × R$ 0,50 = 30,00 and 30 × R$ 0,40 = 12,00, which makes 90 cards
        // and R$ 42,00.
        QVERIFY(text.contains("Total Geral........: 90 R$ 42,00"));

        // Deleting her takes her hand-outs too.
        app.services.dialogs.answers = {Yes};
        click(&w, "deleteButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados excluídos com Sucesso!"));
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 0);
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cadVendedor").toInt(), 1);
        // After the deletion the remaining seller, Bruno, is shown.
        QCOMPARE(name->text(), QStringLiteral("Bruno"));
    }

    void settlement()
    {
        App app;
        app.seller(1, "Joana D'Arc");
        app.seller(2, "Bruno");
        app.seller(3, "Ana");
        // item is Bruno's 50 cards at 50 cents, the row settled later. Joana has 20 at 100 cents,
        // and Ana has none.
        const int item = app.handOut(2, 50, 50);
        app.handOut(1, 20, 100);
        SettlementWindow w(app.session);
        auto* listHeading = find<QLabel>(&w, "listHeading");
        auto* owedTotal = find<QLabel>(&w, "owedTotal");
        auto* searchByBox = find<QComboBox>(&w, "searchByBox");
        auto* sellerCode = find<QLineEdit>(&w, "sellerCode");
        auto* sellerNameBox = find<QComboBox>(&w, "sellerNameBox");
        auto* handOutList = find<QTableView>(&w, "handOutList");
        auto* searchButton = find<QPushButton>(&w, "searchButton");
        w.show();
        QCOMPARE(listHeading->text(), QStringLiteral("-------------------"));
        // Before any search the total carries "R$ ". After a search the label shows the bare
        // amount, as below.
        QCOMPARE(owedTotal->text(), QStringLiteral("R$ 0,00"));

        // Before any search a double-click opens nothing.
        w.settleHandOut();
        QVERIFY(!QApplication::activeModalWidget());

        // Names, sorted, with "Todos" among them.
        choose(searchByBox, "Nome Vendedor");
        QVERIFY(!sellerCode->isVisibleTo(&w) && sellerNameBox->isVisibleTo(&w));
        QStringList names;
        for (int i = 0; i < sellerNameBox->count(); ++i)
            names << sellerNameBox->itemText(i);
        // Ana is listed without any hand-out, so the names come from the sellers.
        QCOMPARE(names, (QStringList{"Ana", "Bruno", "Joana D'Arc", "Todos"}));
        choose(sellerNameBox, "Todos");
        QCOMPARE(listHeading->text(), QStringLiteral("Todos os Vendedores"));
        QCOMPARE(handOutList->model()->rowCount(), 2);
        QCOMPARE(handOutList->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("S. Devedor"));
        // Column 8 is the owed balance, painted red.
        QCOMPARE(handOutList->model()->index(0, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        // A double-click with the mouse (a click, then the second press) opens the settlement once.
        int openings = 0;
        // closer checks every 5 ms, closing and counting any modal dialog. The click followed by a
        // double-click must open the settlement once, not twice.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                ++openings;
                d->close();
            }
        });
        closer.start(5);
        const QRect cell = handOutList->visualRect(handOutList->model()->index(0, 1));
        QTest::mouseClick(handOutList->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(handOutList->viewport(), Qt::LeftButton, {}, cell.center());
        // qWait runs the event loop so the mouse events and the timer are processed.
        QTest::qWait(50);
        closer.stop();
        QCOMPARE(openings, 1);

        // Back to a code: heading and print follow it.
        choose(searchByBox, "Código Vendedor");
        sellerCode->setText("2");
        // Focus is put on the search button, where the spoken result is checked.
        searchButton->setFocus();
        test::HeardEvents heard;
        click(&w, "searchButton");
        QCOMPARE(listHeading->text(), QStringLiteral("Bruno"));
        // The seller found and what is owed, told on "Consultar".
        QTRY_COMPARE(heard.descriptionsOf(searchButton),
                     QStringList{QStringLiteral("Bruno. Saldo devedor de comissão ao Cliente: 0,00")});
        QCOMPARE(handOutList->model()->rowCount(), 1);
        click(&w, "printButton");
        QCOMPARE(app.previews.size(), 1);
        QCOMPARE(app.previews.last().data->rowCount(), 1);

        // A code that is no number: told, the list stays.
        sellerCode->setText("2x");
        click(&w, "searchButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o código do Vendedor em números inteiros!"));
        // The refused code leaves Bruno's row listed.
        QCOMPARE(handOutList->model()->rowCount(), 1);
        sellerCode->setText("2");

        // Settling: 30 of 50 sold, leaving the field proposes 15,00; 10,00 paid leaves 5,00 owed.
        bool seen = false;
        // The dialog runs modally inside settleHandOut, so the checks are queued to run once its
        // loop starts. seen proves they ran, because a failed QVERIFY inside the lambda only
        // returns from the lambda.
        QTimer::singleShot(0, &w, [&] {
            auto* d = qobject_cast<SettlementDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto* handedOut = find<QLineEdit>(d, "handedOut");
            auto* handOutDate = find<QLineEdit>(d, "handOutDate");
            auto* returnDate = find<QLineEdit>(d, "returnDate");
            auto* sold = find<QLineEdit>(d, "sold");
            auto* confirmButton = find<QPushButton>(d, "confirmButton");
            auto* commissionPaid = find<QLineEdit>(d, "commissionPaid");
            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Orbalume [ Baixa da Cartela ]"));
            QVERIFY(!handedOut->isEnabled() && !handOutDate->isEnabled());
            QCOMPARE(handedOut->text(), QStringLiteral("50"));
            QCOMPARE(returnDate->text(), QStringLiteral("15/01/26"));
            sold->setText("51");
            d->proposeCommission();
            // 51 is more than the 50 handed out, so it is refused and the dialog stays open.
            confirmButton->click(); // refused: more than handed out
            QCOMPARE(app.told().last(), QStringLiteral("Informe quantas cartelas foram vendidas: um número inteiro de 0 a 50!"));
            QVERIFY(d->isVisible());
            sold->setText("30");
            // proposeCommission is called directly, as leaving the field would. 30 × 50 cents =
            // 1500, shown as 15,00.
            d->proposeCommission();
            QCOMPARE(commissionPaid->text(), QStringLiteral("15,00"));
            commissionPaid->setText("10,00");
            // Paying 10,00 leaves 1500 − 1000 = 500 cents owed.
            confirmButton->click();
        });
        select(handOutList, 0);
        handOutList->setFocus();
        heard.clear();
        w.settleHandOut();
        QVERIFY(seen);
        QCOMPARE(app.told().last(), QStringLiteral("Dados da Baixa Gravados com Sucesso!"));
        QCOMPARE(owedTotal->text(), QStringLiteral("5,00"));
        // The debt left, told on the list once the settlement is closed.
        QTRY_COMPARE(heard.descriptionsOf(handOutList),
                     QStringList{QStringLiteral("Bruno. Saldo devedor de comissão ao Cliente: 5,00")});
        QCOMPARE(handOutList->model()->index(0, 8).data().toString(), QStringLiteral("5,00"));
        // Devolucao becomes 50 − 30 = 20.
        QCOMPARE(app.db().scalar("SELECT Devolucao FROM cart_entre WHERE Itens=?", {item}).toInt(), 20);

        // An empty result: told, the total becomes 0,00, a double-click does nothing.
        sellerCode->setText("3");
        click(&w, "searchButton");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não cadastrado"));
        QCOMPARE(owedTotal->text(), QStringLiteral("0,00"));
        w.settleHandOut();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cashBook()
    {
        App app;
        // The registers and their entries live in the program database. Both registers are named
        // "Bingo d'Oeste", and the quote is doubled for SQL.
        Database& cash = *app.session.programDatabase;
        cash.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Bingo d''Oeste'), ('Bingo d''Oeste')");
        // The 700-cent expense belongs to register 2 only.
        cash.exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Despesas) VALUES (2, 'Diversos', 'do segundo', "
                  "'2026-01-02', 700)");
        CashBookWindow w(app.session);
        auto* registerBox = find<QComboBox>(&w, "registerBox");
        auto* description = find<QLineEdit>(&w, "description");
        auto* typeBox = find<QComboBox>(&w, "typeBox");
        auto* categoryBox = find<QComboBox>(&w, "categoryBox");
        auto* entryList = find<QTableView>(&w, "entryList");
        auto* debitTotal = find<QLabel>(&w, "debitTotal");
        auto* balance = find<QLabel>(&w, "balance");
        auto* deleteRegisterButton = find<QPushButton>(&w, "deleteRegisterButton");
        auto* newRegisterButton = find<QPushButton>(&w, "newRegisterButton");
        auto* amount = find<QLineEdit>(&w, "amount");
        auto* creditTotal = find<QLabel>(&w, "creditTotal");
        auto* newRegisterPanel = find<QFrame>(&w, "newRegisterPanel");
        auto* registerName = find<QLineEdit>(&w, "registerName");
        w.show();
        // Two registers plus the "NOVO CAIXA..." choice at the end.
        QCOMPARE(registerBox->count(), 3);
        QCOMPARE(registerBox->itemText(2), QStringLiteral("NOVO CAIXA..."));
        QCOMPARE(description->maxLength(), 40);
        QCOMPARE(typeBox->currentText(), QStringLiteral("D"));
        QCOMPARE(categoryBox->count(), 10);
        QCOMPARE(categoryBox->itemText(6), QStringLiteral("Patrocícios/Doações"));

        // Printing or booking before a register is open: told, nothing printed.
        click(&w, "printButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QVERIFY(app.previews.isEmpty());

        // Two registers of one name open each their own.
        registerBox->setCurrentIndex(1);
        emit registerBox->activated(1);
        QCOMPARE(entryList->model()->rowCount(), 1);
        QCOMPARE(debitTotal->text(), QStringLiteral("R$ 7,00"));
        registerBox->setCurrentIndex(0);
        emit registerBox->activated(0);
        QCOMPARE(entryList->model()->rowCount(), 0);
        QCOMPARE(balance->text(), QStringLiteral("R$ 0,00"));
        // With a register open, deleting it is enabled and creating a new one is not.
        QVERIFY(deleteRegisterButton->isEnabled() && !newRegisterButton->isEnabled());

        // A credit of -20,00 and a debit.
        description->setText("estorno de patrocínio");
        amount->setText("-20,00");
        choose(typeBox, "C");
        choose(categoryBox, "Patrocícios/Doações");
        click(&w, "addEntryButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
        // After booking, type and category are left unchosen.
        QCOMPARE(typeBox->currentIndex(), -1);
        QCOMPARE(categoryBox->currentIndex(), -1);
        description->setText("lanche");
        amount->setText("12,50");
        choose(categoryBox, "Diversos");
        // This entry is booked with no type chosen and lands in the debit total.
        click(&w, "addEntryButton");
        QCOMPARE(creditTotal->text(), QStringLiteral("R$ -20,00"));
        QCOMPARE(debitTotal->text(), QStringLiteral("R$ 12,50"));
        // The balance is credits less debits: −20,00 − 12,50 = −32,50.
        QCOMPARE(balance->text(), QStringLiteral("R$ -32,50"));

        // "ALTERAR" loads type, category and amount; the rewrite keeps the credit.
        select(entryList, 0);
        trigger(&w, "editEntry");
        QCOMPARE(typeBox->currentText(), QStringLiteral("C"));
        QCOMPARE(categoryBox->currentText(), QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(amount->text(), QStringLiteral("-20,00"));
        select(entryList, 1); // another entry selected before "INCLUIR"
        description->setText("estorno corrigido");
        // Although row 1 is selected, the entry loaded by "ALTERAR" is rewritten. The count stays
        // 2 and the credit of −20,00 keeps its type and amount, so the balance does not change.
        click(&w, "addEntryButton");
        QCOMPARE(entryList->model()->rowCount(), 2);
        QCOMPARE(entryList->model()->index(0, 0).data().toString(), QStringLiteral("estorno corrigido"));
        QCOMPARE(entryList->model()->index(0, 2).data().toString(), QStringLiteral("-20,00"));
        QCOMPARE(entryList->model()->index(1, 0).data().toString(), QStringLiteral("lanche"));
        QCOMPARE(balance->text(), QStringLiteral("R$ -32,50"));

        // The report: this register, headed with its name.
        click(&w, "printButton");
        QCOMPARE(app.previews.size(), 1);
        const QString text = reportText(app.previews.last(), m_dir.filePath("caixa.pdf")).join("\f");
        QVERIFY2(text.contains("Bingo d'Oeste") && text.contains("Saldo..............: R$ -32,50"), qPrintable(text));
        // The other register of the same name, holding "do segundo", is not in the report.
        QVERIFY(!text.contains("do segundo"));

        // A new register: the panel, an empty name refused, then created and open.
        {
            // Said with the choice, never in a box: an arrow key chooses as it moves.
            test::HeardEvents heard;
            const int boxes = app.told().size();
            // Choosing "NOVO CAIXA..." shows no message box and only sets the description read on
            // the box.
            choose(registerBox, "NOVO CAIXA...");
            QTest::qWait(50);
            QCOMPARE(app.told().size(), boxes);
            QCOMPARE(heard.descriptionsOf(registerBox),
                     QStringList{QStringLiteral("ABRIR CAIXA DO BINGO: NOVO CAIXA... Para CRIAR, click no Botão Criar Novo Caixa!")});
        }
        // No register is open after that choice, so the totals are zero and booking is refused.
        QCOMPARE(creditTotal->text(), QStringLiteral("R$ 0,00"));
        click(&w, "addEntryButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        click(&w, "newRegisterButton");
        QVERIFY(newRegisterPanel->isVisible());
        // newRegisterButton toggles the panel and reads "CANCELAR" while the panel is open.
        QCOMPARE(newRegisterButton->text(), QStringLiteral("CANCELAR"));
        registerName->clear();
        click(&w, "saveRegisterButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o Nome do Evento do Bingo para criar o Caixa!"));
        // The empty name created no register.
        QCOMPARE(cash.scalar("SELECT count(*) FROM Cad_cx").toInt(), 2);
        registerName->setText("Quermesse");
        {
            // Its totals, all zero, are told where the first entry is typed.
            test::HeardEvents heard;
            click(&w, "saveRegisterButton");
            QTest::qWait(50);
            QCOMPARE(heard.descriptionsOf(description),
                     QStringList{QStringLiteral("Caixa Quermesse criado. Total de Crédito: R$ 0,00. Total de Débito: R$ 0,00. "
                                                "Saldo caixa total: R$ 0,00")});
        }
        QCOMPARE(app.told().last(), QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
        // The new register becomes the current choice, and the panel and button return to their
        // resting state.
        QCOMPARE(registerBox->currentText(), QStringLiteral("Quermesse"));
        QVERIFY(!newRegisterPanel->isVisible());
        QCOMPARE(newRegisterButton->text(), QStringLiteral("Criar Novo Caixa"));

        // Deleting it: asked, then gone from the list; nothing is open afterwards.
        app.services.dialogs.answers = {Yes};
        click(&w, "deleteRegisterButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
        QCOMPARE(registerBox->findText("Quermesse"), -1);
        // After the deletion nothing is chosen and deleting is disabled. Printing is refused
        // again, and the previews stay at one.
        QCOMPARE(registerBox->currentIndex(), -1);
        QVERIFY(!deleteRegisterButton->isEnabled());
        click(&w, "printButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QCOMPARE(app.previews.size(), 1);
    }
};

QTEST_MAIN(TestSalesWindows)
#include "tst_saleswindows.moc"
