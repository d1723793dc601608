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
    QList<report::Report> previews;
    App()
    {
        salesState() = {};
        setPreviewHandler([this](const report::Report& r) { previews << r; });
    }
    ~App()
    {
        setPreviewHandler({});
        salesState() = {};
    }
    Database& db() { return *tdm.Database1; }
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
        QWidget* w = app::createWindow("TForm_caixa", nullptr);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orbalume [ Controle de Caixa ]"));
        delete w;
    }

    void sellers()
    {
        App app;
        TForm_vendedor w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Orbalume [ Cadastro de Vendedores ]"));
        QCOMPARE(w.DateEdit1->text(), QStringLiteral("15/01/26"));
        QCOMPARE(w.QUANT->text(), QStringLiteral("0"));
        QVERIFY(!w.btn_gravar->isEnabled() && !w.btn_cancelar->isEnabled());

        // A first seller: code 001; buttons to editing; no hand-out before he is saved.
        click(&w, "Btn_novo");
        QCOMPARE(w.dbcod->text(), QStringLiteral("001"));
        QVERIFY(w.btn_gravar->isEnabled() && w.btn_cancelar->isEnabled());
        QVERIFY(!w.Btn_novo->isEnabled() && !w.btn_excluir->isEnabled() && !w.btn_localizar->isEnabled());
        QVERIFY(!w.BTN_INCLUIRCART->isEnabled());
        QTest::keyClicks(w.dbnome, "Joana D'Arc");
        click(&w, "btn_gravar");
        QCOMPARE(app.told().last(), QStringLiteral("Dados de Vendas e Entregas Gravados."));
        QVERIFY(w.Btn_novo->isEnabled() && w.BTN_INCLUIRCART->isEnabled() && !w.btn_gravar->isEnabled());
        QCOMPARE(app.db().scalar("SELECT Nome FROM cadVendedor WHERE Codvend=1").toString(), QStringLiteral("Joana D'Arc"));

        // Typing in a saved seller puts him in editing.
        QTest::keyClicks(w.dbfone, "5555");
        QVERIFY(w.btn_gravar->isEnabled() && !w.Btn_novo->isEnabled());
        click(&w, "btn_cancelar");
        QVERIFY(app.db().scalar("SELECT Fone FROM cadVendedor").isNull());
        QCOMPARE(w.dbfone->text(), QString());

        // Two hand-outs; a quantity that is no whole number is refused.
        w.QUANT->clear();
        click(&w, "BTN_INCLUIRCART");
        QCOMPARE(app.told().last(), QStringLiteral("Informe a quantidade de cartelas em números inteiros!"));
        w.QUANT->setText("50");
        w.Curr_comissao->setText("0,50");
        click(&w, "BTN_INCLUIRCART");
        QCOMPARE(app.told().last(), QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!"));
        QCOMPARE(w.QUANT->text(), QStringLiteral("0"));
        QCOMPARE(w.Curr_comissao->text(), QStringLiteral("0,00"));
        w.QUANT->setText("30");
        w.Curr_comissao->setText("0,40");
        click(&w, "BTN_INCLUIRCART");
        QCOMPARE(w.DBGrid2->model()->rowCount(), 2);
        QCOMPARE(w.DBGrid2->model()->index(0, 0).data().toString(), QStringLiteral("15/01/26"));
        QCOMPARE(w.DBGrid2->model()->index(1, 2).data().toString(), QStringLiteral("0,40"));

        // A second seller has none of them.
        click(&w, "Btn_novo");
        QCOMPARE(w.dbcod->text(), QStringLiteral("002"));
        QTest::keyClicks(w.dbnome, "Bruno");
        click(&w, "btn_gravar");
        QCOMPARE(w.DBGrid2->model()->rowCount(), 0);

        // "ALTERAR" on Joana's first hand-out, then Bruno is current: the opened one changes.
        w.navButtons[0]->click();
        QCOMPARE(w.dbnome->text(), QStringLiteral("Joana D'Arc"));
        select(w.DBGrid2, 0);
        trigger(&w, "ALTERAR1");
        QCOMPARE(w.QUANT->text(), QStringLiteral("50"));
        QCOMPARE(w.Curr_comissao->text(), QStringLiteral("0,50"));
        w.navButtons[3]->click();
        QCOMPARE(w.dbnome->text(), QStringLiteral("Bruno"));
        w.QUANT->setText("60");
        click(&w, "BTN_INCLUIRCART");
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 2);
        QCOMPARE(app.db().scalar("SELECT Total_cart FROM cart_entre WHERE Codvend=1 ORDER BY Itens").toInt(), 60);
        QCOMPARE(w.DBGrid2->model()->rowCount(), 0);

        // "EXCLUIR" with nothing in the list does nothing.
        const int shown = app.services.dialogs.shown.size();
        trigger(&w, "EXCLUIR1");
        QCOMPARE(app.services.dialogs.shown.size(), shown);

        // Search by the start of a name, any case.
        app.services.dialogs.inputs = {"joa"};
        click(&w, "btn_localizar");
        QCOMPARE(w.dbcod->text(), QStringLiteral("001"));
        app.services.dialogs.inputs = {"xyz"};
        click(&w, "btn_localizar");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não encontrado"));

        // The current seller's report: hers only.
        trigger(&w, "ImprimirCadastroAtual1");
        QCOMPARE(app.previews.size(), 1);
        QString text = reportText(app.previews.last(), m_dir.filePath("vendedor.pdf")).join("\f");
        QVERIFY2(text.contains("001 Joana D'Arc 15/01/26 60 R$ 0,50 30,00"), qPrintable(text));
        QVERIFY(!text.contains("Bruno"));
        QVERIFY(text.contains("Total Geral........: 90 R$ 42,00"));

        // Deleting her takes her hand-outs too.
        app.services.dialogs.answers = {Yes};
        click(&w, "btn_excluir");
        QCOMPARE(app.told().last(), QStringLiteral("Dados excluídos com Sucesso!"));
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cart_entre").toInt(), 0);
        QCOMPARE(app.db().scalar("SELECT count(*) FROM cadVendedor").toInt(), 1);
        QCOMPARE(w.dbnome->text(), QStringLiteral("Bruno"));
    }

    void settlement()
    {
        App app;
        app.seller(1, "Joana D'Arc");
        app.seller(2, "Bruno");
        app.seller(3, "Ana");
        const int item = app.handOut(2, 50, 50);
        app.handOut(1, 20, 100);
        TForm_baixa w;
        w.show();
        QCOMPARE(w.Label35->text(), QStringLiteral("-------------------"));
        QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("R$ 0,00"));

        // Before any search a double-click opens nothing.
        w.DBGrid1DblClick();
        QVERIFY(!QApplication::activeModalWidget());

        // Names, sorted, with "Todos" among them.
        choose(w.ComboBox1, "Nome Vendedor");
        QVERIFY(!w.Edit6->isVisibleTo(&w) && w.CMB_NomeVend->isVisibleTo(&w));
        QStringList names;
        for (int i = 0; i < w.CMB_NomeVend->count(); ++i)
            names << w.CMB_NomeVend->itemText(i);
        QCOMPARE(names, (QStringList{"Ana", "Bruno", "Joana D'Arc", "Todos"}));
        choose(w.CMB_NomeVend, "Todos");
        QCOMPARE(w.Label35->text(), QStringLiteral("Todos os Vendedores"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(w.DBGrid1->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("S. Devedor"));
        QCOMPARE(w.DBGrid1->model()->index(0, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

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
        const QRect cell = w.DBGrid1->visualRect(w.DBGrid1->model()->index(0, 1));
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::qWait(50);
        closer.stop();
        QCOMPARE(openings, 1);

        // Back to a code: heading and print follow it.
        choose(w.ComboBox1, "Código Vendedor");
        w.Edit6->setText("2");
        click(&w, "Button3");
        QCOMPARE(w.Label35->text(), QStringLiteral("Bruno"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        click(&w, "BitBtn17");
        QCOMPARE(app.previews.size(), 1);
        QCOMPARE(app.previews.last().data->rowCount(), 1);

        // A code that is no number: told, the list stays.
        w.Edit6->setText("2x");
        click(&w, "Button3");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o código do Vendedor em números inteiros!"));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        w.Edit6->setText("2");

        // Settling: 30 of 50 sold, leaving the field proposes 15,00; 10,00 paid leaves 5,00 owed.
        bool seen = false;
        QTimer::singleShot(0, &w, [&] {
            auto* d = qobject_cast<TForm_BaixaTelaApoio*>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Orbalume [ Baixa da Cartela ]"));
            QVERIFY(!d->Rx_TOTAL_ENT->isEnabled() && !d->Data_entrega->isEnabled());
            QCOMPARE(d->Rx_TOTAL_ENT->text(), QStringLiteral("50"));
            QCOMPARE(d->Data_devolucao->text(), QStringLiteral("15/01/26"));
            d->Rx_qut->setText("51");
            d->Rx_qutExit();
            d->Btn_confirma->click(); // refused: more than handed out
            QCOMPARE(app.told().last(), QStringLiteral("Informe quantas cartelas foram vendidas: um número inteiro de 0 a 50!"));
            QVERIFY(d->isVisible());
            d->Rx_qut->setText("30");
            d->Rx_qutExit();
            QCOMPARE(d->C_comissao->text(), QStringLiteral("15,00"));
            d->C_comissao->setText("10,00");
            d->Btn_confirma->click();
        });
        select(w.DBGrid1, 0);
        w.DBGrid1DblClick();
        QVERIFY(seen);
        QCOMPARE(app.told().last(), QStringLiteral("Dados da Baixa Gravados com Sucesso!"));
        QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("5,00"));
        QCOMPARE(w.DBGrid1->model()->index(0, 8).data().toString(), QStringLiteral("5,00"));
        QCOMPARE(app.db().scalar("SELECT Devolucao FROM cart_entre WHERE Itens=?", {item}).toInt(), 20);

        // An empty result: told, the total becomes 0,00, a double-click does nothing.
        w.Edit6->setText("3");
        click(&w, "Button3");
        QCOMPARE(app.told().last(), QStringLiteral("Vendedor não cadastrado"));
        QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("0,00"));
        w.DBGrid1DblClick();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cashBook()
    {
        App app;
        Database& cash = *app.tdm.Database2;
        cash.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Bingo d''Oeste'), ('Bingo d''Oeste')");
        cash.exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Despesas) VALUES (2, 'Diversos', 'do segundo', "
                  "'2026-01-02', 700)");
        TForm_caixa w;
        w.show();
        QCOMPARE(w.cmb_evento->count(), 3);
        QCOMPARE(w.cmb_evento->itemText(2), QStringLiteral("NOVO CAIXA..."));
        QCOMPARE(w.ed_descr->maxLength(), 40);
        QCOMPARE(w.cmb_tipo->currentText(), QStringLiteral("D"));
        QCOMPARE(w.CMB_CATEGORIA->count(), 10);
        QCOMPARE(w.CMB_CATEGORIA->itemText(6), QStringLiteral("Patrocícios/Doações"));

        // Printing or booking before a register is open: told, nothing printed.
        click(&w, "BitBtn18");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QVERIFY(app.previews.isEmpty());

        // Two registers of one name open each their own.
        w.cmb_evento->setCurrentIndex(1);
        emit w.cmb_evento->activated(1);
        QCOMPARE(w.DBGrid4->model()->rowCount(), 1);
        QCOMPARE(w.LBL_DEB->text(), QStringLiteral("R$ 7,00"));
        w.cmb_evento->setCurrentIndex(0);
        emit w.cmb_evento->activated(0);
        QCOMPARE(w.DBGrid4->model()->rowCount(), 0);
        QCOMPARE(w.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ 0,00"));
        QVERIFY(w.BTN_EXCLUIR->isEnabled() && !w.BTN_NOVOCAIXA->isEnabled());

        // A credit of -20,00 and a debit.
        w.ed_descr->setText("estorno de patrocínio");
        w.ed_valor->setText("-20,00");
        choose(w.cmb_tipo, "C");
        choose(w.CMB_CATEGORIA, "Patrocícios/Doações");
        click(&w, "BitBtn1");
        QCOMPARE(app.told().last(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
        QCOMPARE(w.cmb_tipo->currentIndex(), -1);
        QCOMPARE(w.CMB_CATEGORIA->currentIndex(), -1);
        w.ed_descr->setText("lanche");
        w.ed_valor->setText("12,50");
        choose(w.CMB_CATEGORIA, "Diversos");
        click(&w, "BitBtn1");
        QCOMPARE(w.LBL_CRE->text(), QStringLiteral("R$ -20,00"));
        QCOMPARE(w.LBL_DEB->text(), QStringLiteral("R$ 12,50"));
        QCOMPARE(w.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ -32,50"));

        // "ALTERAR" loads type, category and amount; the rewrite keeps the credit.
        select(w.DBGrid4, 0);
        trigger(&w, "Alterar1");
        QCOMPARE(w.cmb_tipo->currentText(), QStringLiteral("C"));
        QCOMPARE(w.CMB_CATEGORIA->currentText(), QStringLiteral("Patrocícios/Doações"));
        QCOMPARE(w.ed_valor->text(), QStringLiteral("-20,00"));
        select(w.DBGrid4, 1); // another entry selected before "INCLUIR"
        w.ed_descr->setText("estorno corrigido");
        click(&w, "BitBtn1");
        QCOMPARE(w.DBGrid4->model()->rowCount(), 2);
        QCOMPARE(w.DBGrid4->model()->index(0, 0).data().toString(), QStringLiteral("estorno corrigido"));
        QCOMPARE(w.DBGrid4->model()->index(0, 2).data().toString(), QStringLiteral("-20,00"));
        QCOMPARE(w.DBGrid4->model()->index(1, 0).data().toString(), QStringLiteral("lanche"));
        QCOMPARE(w.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ -32,50"));

        // The report: this register, headed with its name.
        click(&w, "BitBtn18");
        QCOMPARE(app.previews.size(), 1);
        const QString text = reportText(app.previews.last(), m_dir.filePath("caixa.pdf")).join("\f");
        QVERIFY2(text.contains("Bingo d'Oeste") && text.contains("Saldo..............: R$ -32,50"), qPrintable(text));
        QVERIFY(!text.contains("do segundo"));

        // A new register: the panel, an empty name refused, then created and open.
        choose(w.cmb_evento, "NOVO CAIXA...");
        QCOMPARE(app.told().last(), QStringLiteral("Para CRIAR, click no Botão Criar Novo Caixa!"));
        QCOMPARE(w.LBL_CRE->text(), QStringLiteral("R$ 0,00"));
        click(&w, "BitBtn1");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        click(&w, "BTN_NOVOCAIXA");
        QVERIFY(w.Panel_criar->isVisible());
        QCOMPARE(w.BTN_NOVOCAIXA->text(), QStringLiteral("CANCELAR"));
        w.Ed_nome_evento->clear();
        click(&w, "BTN_GRAVAR_EVENTO");
        QCOMPARE(app.told().last(), QStringLiteral("Informe o Nome do Evento do Bingo para criar o Caixa!"));
        QCOMPARE(cash.scalar("SELECT count(*) FROM Cad_cx").toInt(), 2);
        w.Ed_nome_evento->setText("Quermesse");
        click(&w, "BTN_GRAVAR_EVENTO");
        QCOMPARE(app.told().last(), QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
        QCOMPARE(w.cmb_evento->currentText(), QStringLiteral("Quermesse"));
        QVERIFY(!w.Panel_criar->isVisible());
        QCOMPARE(w.BTN_NOVOCAIXA->text(), QStringLiteral("Criar Novo Caixa"));

        // Deleting it: asked, then gone from the list; nothing is open afterwards.
        app.services.dialogs.answers = {Yes};
        click(&w, "BTN_EXCLUIR");
        QCOMPARE(app.told().last(), QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
        QCOMPARE(w.cmb_evento->findText("Quermesse"), -1);
        QCOMPARE(w.cmb_evento->currentIndex(), -1);
        QVERIFY(!w.BTN_EXCLUIR->isEnabled());
        click(&w, "BitBtn18");
        QCOMPARE(app.told().last(), QStringLiteral("Abra uma Caixa Ativo ou Crie um Novo!"));
        QCOMPARE(app.previews.size(), 1);
    }
};

QTEST_MAIN(TestSalesWindows)
#include "tst_saleswindows.moc"
