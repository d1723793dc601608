// The sellers, settlement and cash windows driven through their controls, with the texts
// the operator sees and the reports they open.

#include "../salesfixture.h"
#include "app/windows/windowregistry.h"
#include "platform/storage/dataset.h"
#include "sales/salesstate.h"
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

template <class T>
T* find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void click(QWidget* w, const char* name)
{
    find<QPushButton>(w, name)->click();
}

void trigger(QWidget* w, const char* action)
{
    QAction* a = w->findChild<QAction*>(QString::fromLatin1(action));
    if (!a)
        qFatal("no action %s", action);
    a->trigger();
}

void select(QTableView* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The manager after start-up with the sales data helpers of the logic tests.
struct App : ManagerApp {
    const QList<report::Report>& previews = services.previews.reports;
    App()
    {
        salesState() = {};
    }
    ~App()
    {
        salesState() = {};
    }
    Database& db() { return *session.eventDatabase; }
    void seller(int code, const QString& name) { db().exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (?, ?)", {code, name}); }
    int handOut(int code, int cards, qint64 commission)
    {
        return db()
            .exec("INSERT INTO cart_entre (Codvend, DataEntrega, Total_cart, Comissao) VALUES (?, '2026-01-10', ?, ?)",
                  {code, cards, commission})
            .lastInsertId()
            .toInt();
    }
    QStringList told() const { return services.dialogs.texts(); }
};

} // namespace

class TestSalesWindows : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void launchersEnableOnceRegistered()
    {
        registerSalesWindows();
        ManagerApp app;
        QVERIFY(app.form.m_sellersLauncher->isEnabled());
        QVERIFY(app.form.m_settlementLauncher->isEnabled());
        QVERIFY(app.form.m_cashLauncher->isEnabled());
        QWidget* w = app::createWindow("CashBookWindow", app.session, nullptr);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ Controle de Caixa ]"));
        delete w;
    }

    void sellers()
    {
        App app;
        SellersWindow w(app.session);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Orbalume [ Cadastro de Vendedores ]"));
        QCOMPARE(w.m_handOutDate->text(), QStringLiteral("15/01/26"));
        QCOMPARE(w.m_quantity->text(), QStringLiteral("0"));
        QVERIFY(!w.m_saveButton->isEnabled() && !w.m_cancelButton->isEnabled());

        // A first seller: code 001, told with the name's field; buttons to editing; no
        // hand-out before he is saved.
        test::HeardEvents heard;
        click(&w, "newButton");
        QCOMPARE(w.m_code->text(), QStringLiteral("001"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.m_name));
        QTRY_COMPARE(heard.descriptionsOf(w.m_name), QStringList{QStringLiteral("Novo vendedor. Código: 001")});
        QVERIFY(w.m_saveButton->isEnabled() && w.m_cancelButton->isEnabled());
        QVERIFY(!w.m_newButton->isEnabled() && !w.m_deleteButton->isEnabled() && !w.m_findButton->isEnabled());
        QVERIFY(!w.m_addHandOutButton->isEnabled());
        QTest::keyClicks(w.m_name, "Joana D'Arc");
        click(&w, "saveButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados de Vendas e Entregas Gravados."));
        QVERIFY(w.m_newButton->isEnabled() && w.m_addHandOutButton->isEnabled() && !w.m_saveButton->isEnabled());
        QCOMPARE(app.db().scalar("SELECT Nome FROM cadVendedor WHERE Codvend=1").toString(), QStringLiteral("Joana D'Arc"));

        // Typing in a saved seller puts him in editing.
        QTest::keyClicks(w.m_phone, "5555");
        QVERIFY(w.m_saveButton->isEnabled() && !w.m_newButton->isEnabled());
        click(&w, "cancelButton");
        QVERIFY(app.db().scalar("SELECT Fone FROM cadVendedor").isNull());
        QCOMPARE(w.m_phone->text(), QString());

        // Two hand-outs; a quantity that is no whole number is refused.
        w.m_quantity->clear();
        click(&w, "addHandOutButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe a quantidade de cartelas em números inteiros!"));
        w.m_quantity->setText("50");
        w.m_commission->setText("0,50");
        click(&w, "addHandOutButton");
        QCOMPARE(app.told().last(), QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!"));
        QCOMPARE(w.m_quantity->text(), QStringLiteral("0"));
        QCOMPARE(w.m_commission->text(), QStringLiteral("0,00"));
        w.m_quantity->setText("30");
        w.m_commission->setText("0,40");
        click(&w, "addHandOutButton");
        QCOMPARE(w.m_handOutList->model()->rowCount(), 2);
        QCOMPARE(w.m_handOutList->model()->index(0, 0).data().toString(), QStringLiteral("15/01/26"));
        QCOMPARE(w.m_handOutList->model()->index(1, 2).data().toString(), QStringLiteral("0,40"));

        // A second seller has none of them.
        heard.clear();
        click(&w, "newButton");
        QCOMPARE(w.m_code->text(), QStringLiteral("002"));
        QTRY_COMPARE(heard.descriptionsOf(w.m_name), QStringList{QStringLiteral("Novo vendedor. Código: 002")});
        QTest::keyClicks(w.m_name, "Bruno");
        click(&w, "saveButton");
        QCOMPARE(w.m_handOutList->model()->rowCount(), 0);

        // "ALTERAR" on Joana's first hand-out, then Bruno is current: the opened one changes.
        w.m_navButtons[0]->click();
        QCOMPARE(w.m_name->text(), QStringLiteral("Joana D'Arc"));
        select(w.m_handOutList, 0);
        trigger(&w, "editHandOut");
        QCOMPARE(w.m_quantity->text(), QStringLiteral("50"));
        QCOMPARE(w.m_commission->text(), QStringLiteral("0,50"));
        w.m_navButtons[3]->click();
        QCOMPARE(w.m_name->text(), QStringLiteral("Bruno"));
        w.m_quantity->setText("60");
        click(&w, "addHandOutButton");
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 2);
        QCOMPARE(app.db().scalar("SELECT Total_cart FROM cart_entre WHERE Codvend=1 ORDER BY Itens").toInt(), 60);
        QCOMPARE(w.m_handOutList->model()->rowCount(), 0);

        // "EXCLUIR" with nothing in the list does nothing.
        const int shown = app.services.dialogs.shown.size();
        trigger(&w, "deleteHandOut");
        QCOMPARE(app.services.dialogs.shown.size(), shown);

        // Search by the start of a name, any case.
        app.services.dialogs.inputs = {"joa"};
        click(&w, "findButton");
        QCOMPARE(w.m_code->text(), QStringLiteral("001"));
        app.services.dialogs.inputs = {"xyz"};
        click(&w, "findButton");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não encontrado"));

        // The current seller's report: hers only.
        trigger(&w, "printCurrentSeller");
        QCOMPARE(app.previews.size(), 1);
        QString text = reportText(app.previews.last(), m_dir.filePath("vendedor.pdf")).join("\f");
        QVERIFY2(text.contains("001 Joana D'Arc 15/01/26 60 R$ 0,50 30,00"), qPrintable(text));
        QVERIFY(!text.contains("Bruno"));
        QVERIFY(text.contains("Total Geral........: 90 R$ 42,00"));

        // Deleting her takes her hand-outs too.
        app.services.dialogs.answers = {Yes};
        click(&w, "deleteButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados excluídos com Sucesso!"));
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 0);
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cadVendedor").toInt(), 1);
        QCOMPARE(w.m_name->text(), QStringLiteral("Bruno"));
    }

    void settlement()
    {
        App app;
        app.seller(1, "Joana D'Arc");
        app.seller(2, "Bruno");
        app.seller(3, "Ana");
        const int item = app.handOut(2, 50, 50);
        app.handOut(1, 20, 100);
        SettlementWindow w(app.session);
        w.show();
        QCOMPARE(w.m_listHeading->text(), QStringLiteral("-------------------"));
        QCOMPARE(w.m_owedTotal->text(), QStringLiteral("R$ 0,00"));

        // Before any search a double-click opens nothing.
        w.settleHandOut();
        QVERIFY(!QApplication::activeModalWidget());

        // Names, sorted, with "Todos" among them.
        choose(w.m_searchByBox, "Nome Vendedor");
        QVERIFY(!w.m_sellerCode->isVisibleTo(&w) && w.m_sellerNameBox->isVisibleTo(&w));
        QStringList names;
        for (int i = 0; i < w.m_sellerNameBox->count(); ++i)
            names << w.m_sellerNameBox->itemText(i);
        QCOMPARE(names, (QStringList{"Ana", "Bruno", "Joana D'Arc", "Todos"}));
        choose(w.m_sellerNameBox, "Todos");
        QCOMPARE(w.m_listHeading->text(), QStringLiteral("Todos os Vendedores"));
        QCOMPARE(w.m_handOutList->model()->rowCount(), 2);
        QCOMPARE(w.m_handOutList->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("S. Devedor"));
        QCOMPARE(w.m_handOutList->model()->index(0, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        // A double-click with the mouse (a click, then the second press) opens the settlement once.
        int openings = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                ++openings;
                d->close();
            }
        });
        closer.start(5);
        const QRect cell = w.m_handOutList->visualRect(w.m_handOutList->model()->index(0, 1));
        QTest::mouseClick(w.m_handOutList->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.m_handOutList->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::qWait(50);
        closer.stop();
        QCOMPARE(openings, 1);

        // Back to a code: heading and print follow it.
        choose(w.m_searchByBox, "Código Vendedor");
        w.m_sellerCode->setText("2");
        w.m_searchButton->setFocus();
        test::HeardEvents heard;
        click(&w, "searchButton");
        QCOMPARE(w.m_listHeading->text(), QStringLiteral("Bruno"));
        // The seller found and what is owed, told on "Consultar".
        QTRY_COMPARE(heard.descriptionsOf(w.m_searchButton),
                     QStringList{QStringLiteral("Bruno. Saldo devedor de comissão ao Cliente: 0,00")});
        QCOMPARE(w.m_handOutList->model()->rowCount(), 1);
        click(&w, "printButton");
        QCOMPARE(app.previews.size(), 1);
        QCOMPARE(app.previews.last().data->rowCount(), 1);

        // A code that is no number: told, the list stays.
        w.m_sellerCode->setText("2x");
        click(&w, "searchButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o código do Vendedor em números inteiros!"));
        QCOMPARE(w.m_handOutList->model()->rowCount(), 1);
        w.m_sellerCode->setText("2");

        // Settling: 30 of 50 sold, leaving the field proposes 15,00; 10,00 paid leaves 5,00 owed.
        bool seen = false;
        QTimer::singleShot(0, &w, [&] {
            auto* d = qobject_cast<SettlementDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Orbalume [ Baixa da Cartela ]"));
            QVERIFY(!d->m_handedOut->isEnabled() && !d->m_handOutDate->isEnabled());
            QCOMPARE(d->m_handedOut->text(), QStringLiteral("50"));
            QCOMPARE(d->m_returnDate->text(), QStringLiteral("15/01/26"));
            d->m_sold->setText("51");
            d->proposeCommission();
            d->m_confirmButton->click(); // refused: more than handed out
            QCOMPARE(app.told().last(), QStringLiteral("Informe quantas cartelas foram vendidas: um número inteiro de 0 a 50!"));
            QVERIFY(d->isVisible());
            d->m_sold->setText("30");
            d->proposeCommission();
            QCOMPARE(d->m_commissionPaid->text(), QStringLiteral("15,00"));
            d->m_commissionPaid->setText("10,00");
            d->m_confirmButton->click();
        });
        select(w.m_handOutList, 0);
        w.m_handOutList->setFocus();
        heard.clear();
        w.settleHandOut();
        QVERIFY(seen);
        QCOMPARE(app.told().last(), QStringLiteral("Dados da Baixa Gravados com Sucesso!"));
        QCOMPARE(w.m_owedTotal->text(), QStringLiteral("5,00"));
        // The debt left, told on the list once the settlement is closed.
        QTRY_COMPARE(heard.descriptionsOf(w.m_handOutList),
                     QStringList{QStringLiteral("Bruno. Saldo devedor de comissão ao Cliente: 5,00")});
        QCOMPARE(w.m_handOutList->model()->index(0, 8).data().toString(), QStringLiteral("5,00"));
        QCOMPARE(app.db().scalar("SELECT Devolucao FROM cart_entre WHERE Itens=?", {item}).toInt(), 20);

        // An empty result: told, the total becomes 0,00, a double-click does nothing.
        w.m_sellerCode->setText("3");
        click(&w, "searchButton");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não cadastrado"));
        QCOMPARE(w.m_owedTotal->text(), QStringLiteral("0,00"));
        w.settleHandOut();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cashBook()
    {
        App app;
        Database& cash = *app.session.programDatabase;
        cash.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Bingo d''Oeste'), ('Bingo d''Oeste')");
        cash.exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Despesas) VALUES (2, 'Diversos', 'do segundo', "
                  "'2026-01-02', 700)");
        CashBookWindow w(app.session);
        w.show();
        QCOMPARE(w.m_registerBox->count(), 3);
        QCOMPARE(w.m_registerBox->itemText(2), QStringLiteral("NOVO CAIXA..."));
        QCOMPARE(w.m_description->maxLength(), 40);
        QCOMPARE(w.m_typeBox->currentText(), QStringLiteral("D"));
        QCOMPARE(w.m_categoryBox->count(), 10);
        QCOMPARE(w.m_categoryBox->itemText(6), QStringLiteral("Patrocícios/Doações"));

        // Printing or booking before a register is open: told, nothing printed.
        click(&w, "printButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QVERIFY(app.previews.isEmpty());

        // Two registers of one name open each their own.
        w.m_registerBox->setCurrentIndex(1);
        emit w.m_registerBox->activated(1);
        QCOMPARE(w.m_entryList->model()->rowCount(), 1);
        QCOMPARE(w.m_debitTotal->text(), QStringLiteral("R$ 7,00"));
        w.m_registerBox->setCurrentIndex(0);
        emit w.m_registerBox->activated(0);
        QCOMPARE(w.m_entryList->model()->rowCount(), 0);
        QCOMPARE(w.m_balance->text(), QStringLiteral("R$ 0,00"));
        QVERIFY(w.m_deleteRegisterButton->isEnabled() && !w.m_newRegisterButton->isEnabled());

        // A credit of -20,00 and a debit.
        w.m_description->setText("estorno de patrocínio");
        w.m_amount->setText("-20,00");
        choose(w.m_typeBox, "C");
        choose(w.m_categoryBox, "Patrocícios/Doações");
        click(&w, "addEntryButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
        QCOMPARE(w.m_typeBox->currentIndex(), -1);
        QCOMPARE(w.m_categoryBox->currentIndex(), -1);
        w.m_description->setText("lanche");
        w.m_amount->setText("12,50");
        choose(w.m_categoryBox, "Diversos");
        click(&w, "addEntryButton");
        QCOMPARE(w.m_creditTotal->text(), QStringLiteral("R$ -20,00"));
        QCOMPARE(w.m_debitTotal->text(), QStringLiteral("R$ 12,50"));
        QCOMPARE(w.m_balance->text(), QStringLiteral("R$ -32,50"));

        // "ALTERAR" loads type, category and amount; the rewrite keeps the credit.
        select(w.m_entryList, 0);
        trigger(&w, "editEntry");
        QCOMPARE(w.m_typeBox->currentText(), QStringLiteral("C"));
        QCOMPARE(w.m_categoryBox->currentText(), QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(w.m_amount->text(), QStringLiteral("-20,00"));
        select(w.m_entryList, 1); // another entry selected before "INCLUIR"
        w.m_description->setText("estorno corrigido");
        click(&w, "addEntryButton");
        QCOMPARE(w.m_entryList->model()->rowCount(), 2);
        QCOMPARE(w.m_entryList->model()->index(0, 0).data().toString(), QStringLiteral("estorno corrigido"));
        QCOMPARE(w.m_entryList->model()->index(0, 2).data().toString(), QStringLiteral("-20,00"));
        QCOMPARE(w.m_entryList->model()->index(1, 0).data().toString(), QStringLiteral("lanche"));
        QCOMPARE(w.m_balance->text(), QStringLiteral("R$ -32,50"));

        // The report: this register, headed with its name.
        click(&w, "printButton");
        QCOMPARE(app.previews.size(), 1);
        const QString text = reportText(app.previews.last(), m_dir.filePath("caixa.pdf")).join("\f");
        QVERIFY2(text.contains("Bingo d'Oeste") && text.contains("Saldo..............: R$ -32,50"), qPrintable(text));
        QVERIFY(!text.contains("do segundo"));

        // A new register: the panel, an empty name refused, then created and open.
        choose(w.m_registerBox, "NOVO CAIXA...");
        QCOMPARE(app.told().last(), QStringLiteral("Para CRIAR, click no Botão Criar Novo Caixa!"));
        QCOMPARE(w.m_creditTotal->text(), QStringLiteral("R$ 0,00"));
        click(&w, "addEntryButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        click(&w, "newRegisterButton");
        QVERIFY(w.m_newRegisterPanel->isVisible());
        QCOMPARE(w.m_newRegisterButton->text(), QStringLiteral("CANCELAR"));
        w.m_registerName->clear();
        click(&w, "saveRegisterButton");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o Nome do Evento do Bingo para criar o Caixa!"));
        QCOMPARE(cash.scalar("SELECT count(*) FROM Cad_cx").toInt(), 2);
        w.m_registerName->setText("Quermesse");
        click(&w, "saveRegisterButton");
        QCOMPARE(app.told().last(), QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
        QCOMPARE(w.m_registerBox->currentText(), QStringLiteral("Quermesse"));
        QVERIFY(!w.m_newRegisterPanel->isVisible());
        QCOMPARE(w.m_newRegisterButton->text(), QStringLiteral("Criar Novo Caixa"));

        // Deleting it: asked, then gone from the list; nothing is open afterwards.
        app.services.dialogs.answers = {Yes};
        click(&w, "deleteRegisterButton");
        QCOMPARE(app.told().last(), QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
        QCOMPARE(w.m_registerBox->findText("Quermesse"), -1);
        QCOMPARE(w.m_registerBox->currentIndex(), -1);
        QVERIFY(!w.m_deleteRegisterButton->isEnabled());
        click(&w, "printButton");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QCOMPARE(app.previews.size(), 1);
    }
};

QTEST_MAIN(TestSalesWindows)
#include "tst_saleswindows.moc"
