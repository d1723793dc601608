// The validation window as the operator drives it: typing with Enter, the barcode's own Enter,
// the type that locks, the extra fields, F7, the default city, and the list with its filter.

#include "../drawfixture.h"
#include "app/windows/windowregistry.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/validationwindow.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

namespace {

struct App : test::ManagerApp {
    App()
    {
        test::makeBank(*tdm.Database1, 20, 60, 40, 20, 10);
        form.tabIdent->close();
        form.tabIdent->open();
        form.AtivarModeloBingo();
    }
    QVariant card(int cartela, const QString& field)
    {
        return tdm.Database1->scalar(QStringLiteral("SELECT %1 FROM cartelas WHERE Cartela=?").arg(field), {cartela});
    }
};

std::unique_ptr<TForm_validar> openValidation(App& app)
{
    std::unique_ptr<TForm_validar> w(static_cast<TForm_validar*>(createWindow(QStringLiteral("TForm_validar"), &app.form)));
    w->show();
    return w;
}

void type(TForm_validar* w, const QString& text, bool enter = true)
{
    w->ED_CARTELA->clear();
    w->ED_CARTELA->setFocus();
    QTest::keyClicks(w->ED_CARTELA, text);
    if (enter)
        QTest::keyClick(w->ED_CARTELA, Qt::Key_Return);
}

} // namespace

class TestValidationWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDrawWindows(); }

    void typeValidateAndLock()
    {
        App app;
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w->windowTitle(), QStringLiteral("ORBALUME 5.0 [ VALIDAR ]"));
        QCOMPARE(w->Label58->text(), QStringLiteral("BINGO DA FESTA"));
        QVERIFY(!w->Panel_apoio_tipo->isVisible());

        // No type chosen: asked for once for the one Enter, nothing written.
        type(w.get(), QStringLiteral("5"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Informe o Tipo de Cartela a Validar")});
        QVERIFY(app.card(5, "Validado").isNull());

        // The type chosen with the arrows is told as it changes.
        {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            w->CMB_TIPO->setFocus();
            test::HeardEvents heard;
            QTest::keyClick(w->CMB_TIPO, Qt::Key_Down);
            QCOMPARE(heard.descriptionsOf(w->CMB_TIPO), QStringList{QStringLiteral("Tipo de Cartela: ÚNICA")});
        }
        QCOMPARE(w->CMB_TIPO->currentIndex(), 0);
        // Only digits, "-" and Backspace reach the edit.
        type(w.get(), QStringLiteral("a5b"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [5 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(5, "Validado").toString(), QStringLiteral("Sim"));
        QCOMPARE(app.card(5, "Valid_tipo").toString(), QStringLiteral("Unc"));
        QVERIFY(w->ED_CARTELA->text().isEmpty());
        QCOMPARE(w->LBL_ULTIMA_VALID->text(), QStringLiteral("5"));
        QVERIFY(!w->CMB_TIPO->isEnabled());
        QVERIFY(w->Panel_apoio_tipo->isVisible());
        QCOMPARE(w->Image2->accessibleName(), QStringLiteral("Tipo bloqueado: ÚNICA"));
        w->Image2->clicked();
        QCOMPARE(d.shown.last().title, QStringLiteral("Orbalume 5"));
        QVERIFY(d.lastText().startsWith(QStringLiteral("Por Segurança, só será possível mudar o TIPO")));

        type(w.get(), QStringLiteral("5"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
        type(w.get(), QStringLiteral("10-12"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [10-12 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(12, "Validado").toString(), QStringLiteral("Sim"));
    }

    // The barcode rule: Enter comes by itself after a sixth digit, never with a "-".
    void barcodeEnter()
    {
        App app;
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        w->CMB_TIPO->setCurrentIndex(1);
        type(w.get(), QStringLiteral("00000"), false);
        QCoreApplication::processEvents();
        QVERIFY(d.shown.isEmpty());
        QTest::keyClicks(w->ED_CARTELA, QStringLiteral("7"));
        QVERIFY(d.shown.isEmpty());  // the Enter waits until the change is handled
        QCoreApplication::processEvents();
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [000007 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(7, "Valid_tipo").toString(), QStringLiteral("Ch2"));
        const int shown = int(d.shown.size());
        type(w.get(), QStringLiteral("10-400"), false);
        QCoreApplication::processEvents();
        QCOMPARE(d.shown.size(), shown);
        QCOMPARE(w->ED_CARTELA->text(), QStringLiteral("10-400"));
    }

    // Extra fields: grey and off at first; on, Enter walks date, buyer, phone, address and city,
    // and Enter in the city writes them.
    void extraFields()
    {
        App app;
        app.services.clock.at = QDateTime(QDate(2026, 4, 5), QTime(10, 0));
        auto w = openValidation(app);
        QVERIFY(!w->ed_comprador->isEnabled());
        QCOMPARE(w->ed_comprador->palette().color(QPalette::Base), QColor(195, 195, 195));
        QCOMPARE(w->ed_comprador->maxLength(), 30);
        QCOMPARE(w->ed_telefone->maxLength(), 14);
        QCOMPARE(w->ed_endereco->maxLength(), 40);
        QCOMPARE(w->ed_cidade->maxLength(), 25);
        w->RadioButton1->click();
        QVERIFY(w->ed_comprador->isEnabled());
        QCOMPARE(w->ed_comprador->palette().color(QPalette::Base), QColor(Qt::white));
        w->CMB_TIPO->setCurrentIndex(0);
        w->CheckBox2->click();
        QCOMPARE(w->DateEdit1->text(), QStringLiteral("05/04/2026"));
        type(w.get(), QStringLiteral("8"));
        QVERIFY(w->validation().ready());
        QVERIFY(app.card(8, "Validado").isNull());
        QTest::keyClicks(w->ed_comprador, QStringLiteral("MARIA"));
        QTest::keyClicks(w->ed_telefone, QStringLiteral("3333-4444"));
        QTest::keyClicks(w->ed_endereco, QStringLiteral("RUA B, 10"));
        QTest::keyClicks(w->ed_cidade, QStringLiteral("olinda"));
        QCOMPARE(w->ed_cidade->text(), QStringLiteral("OLINDA"));
        QTest::keyClick(w->ed_cidade, Qt::Key_Return);
        QCOMPARE(app.card(8, "Identifica").toString(), QStringLiteral("MARIA"));
        QCOMPARE(app.card(8, "Cidade").toString(), QStringLiteral("OLINDA"));
        QCOMPARE(app.card(8, "Pago").toString(), QStringLiteral("2026-04-05"));
        QVERIFY(w->ed_comprador->text().isEmpty());
        QCOMPARE(w->DateEdit1->text(), QStringLiteral("05/04/2026"));
        w->RadioButton2_1->click();
        QCOMPARE(w->ed_cidade->palette().color(QPalette::Base), QColor(195, 195, 195));
    }

    // Tab from the card field walks the window as it reads, row by row: the extra fields'
    // switch beside the card field (one stop, on its checked choice), the card type (its lock
    // once locked), the fields below as they are enabled, the buttons; then back to the card
    // field. Tab only moves: nothing is validated on the way.
    void forwardTabFollowsTheScreen_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("extra fields off")
            << "plain" << QStringList{"ED_CARTELA", "RadioButton2_1", "CMB_TIPO", "Button7", "Btn_ver"};
        QTest::newRow("extra fields on")
            << "extra"
            << QStringList{"ED_CARTELA", "RadioButton1", "CMB_TIPO", "DateEdit1", "CheckBox2", "ed_comprador", "ed_telefone",
                           "ed_endereco", "ed_cidade", "Button7", "Btn_ver"};
        QTest::newRow("type locked") << "locked" << QStringList{"ED_CARTELA", "RadioButton2_1", "Image2", "Button7", "Btn_ver"};
    }

    void forwardTabFollowsTheScreen()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, order);
        App app;
        auto w = openValidation(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (state == QLatin1String("extra"))
            w->RadioButton1->click();
        if (state == QLatin1String("locked")) {
            w->CMB_TIPO->setCurrentIndex(0);
            type(w.get(), QStringLiteral("5"));
            QVERIFY(!app.card(5, "Validado").isNull());
            QVERIFY(w->Panel_apoio_tipo->isVisible());
        }
        const int written = app.tdm.Database1->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado IS NOT NULL")).toInt();
        w->ED_CARTELA->setFocus();
        QStringList walked;
        for (int i = 0; i < 20 && (walked.isEmpty() || QApplication::focusWidget() != w->ED_CARTELA); ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f && f->window() == w.get());
            walked << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QCOMPARE(walked.join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
        QCOMPARE(app.tdm.Database1->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado IS NOT NULL")).toInt(),
                 written);
        QVERIFY(app.services.dialogs.shown.isEmpty() || state == QLatin1String("locked"));
    }

    // F7 removes only validated cards, asks for no type and leaves nothing pending; the default
    // city is kept in the settings and F9 brings it.
    void removalAndDefaultCity()
    {
        App app;
        app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela IN (3, 4)"));
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        d.inputs = {QStringLiteral("3")};
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Foi Retirada a validação da(s) cartela(s) [ 3 ] informada com sucesso!"));
        QVERIFY(app.card(3, "Validado").isNull());
        QVERIFY(!w->CMB_TIPO->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Invalidação Cancelada"));
        d.inputs = {QStringLiteral("9")};
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Nenhuma cartela validada em [ 9 ]. Nada foi retirado."));
        // No removal stays pending: the next check is a validation's, which refuses a validated card.
        type(w.get(), QStringLiteral("4"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
        QCOMPARE(app.card(4, "Validado").toString(), QStringLiteral("Sim"));

        w->RadioButton1->click();
        w->ed_cidade->setFocus();
        QTest::keyClick(w->ed_cidade, Qt::Key_F9);
        QCOMPARE(d.shown.last().title, QStringLiteral("Orbalume"));
        QCOMPARE(d.lastText(), QStringLiteral("Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar uma "
                                              "Cidade!"));
        QTest::keyClick(w->ed_cidade, Qt::Key_F10);
        QVERIFY(w->Panel_CidPadrao->isVisible());
        QCOMPARE(w->Panel_CidPadrao->pos(), QPoint(140, 226));
        QTest::keyClicks(w->ed_cidpadrao, QStringLiteral("caruaru"));
        w->Button3->click();
        QCOMPARE(app.services.settings.values.value(QStringLiteral("CidPadrao")).toString(), QStringLiteral("CARUARU"));
        QCOMPARE(d.lastText(), QStringLiteral("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa cidade!"));
        QVERIFY(!w->Panel_CidPadrao->isVisible());
        QTest::keyClick(w->ed_cidade, Qt::Key_F9);
        QCOMPARE(w->ed_cidade->text(), QStringLiteral("CARUARU"));
    }

    // The list: eight columns, count and sum; filtered by city; the close hides it first.
    void list()
    {
        App app;
        app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Cidade=? WHERE Cartela IN (2, 6)"),
                                {QStringLiteral("SANT'ANA")});
        app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Cidade='RECIFE' WHERE Cartela=9"));
        auto w = openValidation(app);
        w->Btn_ver->click();
        QVERIFY(w->Panel8->isVisible());
        QCOMPARE(w->Panel8->pos(), QPoint(4, 69));
        QCOMPARE(w->Lbl_N_Total->text(), QStringLiteral("3"));
        QCOMPARE(w->Lbl_TotalVend->text(), QStringLiteral("R$ 30,00"));
        QAbstractItemModel* m = w->DBGrid3->model();
        QCOMPARE(m->columnCount(), 8);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CART. Nº"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("000002"));
        QCOMPARE(m->index(0, 6).data().toString(), QStringLiteral("R$ 10,00"));
        w->Button2->click();
        QVERIFY(w->Panel_FiltroValidar->isVisible());
        w->cmb_PesqValidada->setCurrentIndex(0);
        w->cmb_PesqValidada->activated(0);
        QVERIFY(w->Ed_CidVal->isVisible());
        QTest::keyClicks(w->Ed_CidVal, QStringLiteral("sant'ana"));
        w->BitBtn1->click();
        QVERIFY(!w->Panel_FiltroValidar->isVisible());
        QCOMPARE(w->Lbl_N_Total->text(), QStringLiteral("2"));
        QCOMPARE(w->Lbl_TotalVend->text(), QStringLiteral("R$ 20,00"));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LIST"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LIST"));
        w->close();
        QVERIFY(w->isVisible());
        QVERIFY(!w->Panel8->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestValidationWindow)
#include "tst_validationwindow.moc"
