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
        test::makeBank(*session.eventDatabase, 20, 60, 40, 20, 10);
        session.bingoRecord->close();
        session.bingoRecord->open();
        session.activateRecordModel();
    }
    QVariant card(int cartela, const QString& field)
    {
        return session.eventDatabase->scalar(QStringLiteral("SELECT %1 FROM cartelas WHERE Cartela=?").arg(field), {cartela});
    }
};

std::unique_ptr<ValidationWindow> openValidation(App& app)
{
    std::unique_ptr<ValidationWindow> w(static_cast<ValidationWindow*>(createWindow(QStringLiteral("ValidationWindow"), app.session, &app.form)));
    w->show();
    return w;
}

void type(ValidationWindow* w, const QString& text, bool enter = true)
{
    w->m_cardField->clear();
    w->m_cardField->setFocus();
    QTest::keyClicks(w->m_cardField, text);
    if (enter)
        QTest::keyClick(w->m_cardField, Qt::Key_Return);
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
        QCOMPARE(w->m_activeBingo->text(), QStringLiteral("BINGO DA FESTA"));
        QVERIFY(!w->m_typeLock->isVisible());

        // No type chosen: asked for once for the one Enter, nothing written.
        type(w.get(), QStringLiteral("5"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Informe o Tipo de Cartela a Validar")});
        QVERIFY(app.card(5, "Validado").isNull());

        // The type chosen with the arrows is told as it changes.
        {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            w->m_typeBox->setFocus();
            test::HeardEvents heard;
            QTest::keyClick(w->m_typeBox, Qt::Key_Down);
            QCOMPARE(heard.descriptionsOf(w->m_typeBox), QStringList{QStringLiteral("Tipo de Cartela: ÚNICA")});
        }
        QCOMPARE(w->m_typeBox->currentIndex(), 0);
        // Only digits, "-" and Backspace reach the edit.
        type(w.get(), QStringLiteral("a5b"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [5 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(5, "Validado").toString(), QStringLiteral("Sim"));
        QCOMPARE(app.card(5, "Valid_tipo").toString(), QStringLiteral("Unc"));
        QVERIFY(w->m_cardField->text().isEmpty());
        QCOMPARE(w->m_lastValidated->text(), QStringLiteral("5"));
        QVERIFY(!w->m_typeBox->isEnabled());
        QVERIFY(w->m_typeLock->isVisible());
        QCOMPARE(w->m_typeLockButton->accessibleName(), QStringLiteral("Tipo bloqueado: ÚNICA"));
        w->m_typeLockButton->clicked();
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
        w->m_typeBox->setCurrentIndex(1);
        type(w.get(), QStringLiteral("00000"), false);
        QCoreApplication::processEvents();
        QVERIFY(d.shown.isEmpty());
        QTest::keyClicks(w->m_cardField, QStringLiteral("7"));
        QVERIFY(d.shown.isEmpty());  // the Enter waits until the change is handled
        QCoreApplication::processEvents();
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [000007 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(7, "Valid_tipo").toString(), QStringLiteral("Ch2"));
        const int shown = int(d.shown.size());
        type(w.get(), QStringLiteral("10-400"), false);
        QCoreApplication::processEvents();
        QCOMPARE(d.shown.size(), shown);
        QCOMPARE(w->m_cardField->text(), QStringLiteral("10-400"));
    }

    // Extra fields: grey and off at first; on, Enter walks date, buyer, phone, address and city,
    // and Enter in the city writes them.
    void extraFields()
    {
        App app;
        app.services.clock.at = QDateTime(QDate(2026, 4, 5), QTime(10, 0));
        auto w = openValidation(app);
        QVERIFY(!w->m_buyer->isEnabled());
        QCOMPARE(w->m_buyer->palette().color(QPalette::Base), QColor(195, 195, 195));
        QCOMPARE(w->m_buyer->maxLength(), 30);
        QCOMPARE(w->m_phone->maxLength(), 14);
        QCOMPARE(w->m_address->maxLength(), 40);
        QCOMPARE(w->m_city->maxLength(), 25);
        w->m_extraFieldsOn->click();
        QVERIFY(w->m_buyer->isEnabled());
        QCOMPARE(w->m_buyer->palette().color(QPalette::Base), QColor(Qt::white));
        w->m_typeBox->setCurrentIndex(0);
        w->m_todayBox->click();
        QCOMPARE(w->m_saleDate->text(), QStringLiteral("05/04/2026"));
        type(w.get(), QStringLiteral("8"));
        QVERIFY(w->validation().ready());
        QVERIFY(app.card(8, "Validado").isNull());
        QTest::keyClicks(w->m_buyer, QStringLiteral("MARIA"));
        QTest::keyClicks(w->m_phone, QStringLiteral("3333-4444"));
        QTest::keyClicks(w->m_address, QStringLiteral("RUA B, 10"));
        QTest::keyClicks(w->m_city, QStringLiteral("olinda"));
        QCOMPARE(w->m_city->text(), QStringLiteral("OLINDA"));
        QTest::keyClick(w->m_city, Qt::Key_Return);
        QCOMPARE(app.card(8, "Identifica").toString(), QStringLiteral("MARIA"));
        QCOMPARE(app.card(8, "Cidade").toString(), QStringLiteral("OLINDA"));
        QCOMPARE(app.card(8, "Pago").toString(), QStringLiteral("2026-04-05"));
        QVERIFY(w->m_buyer->text().isEmpty());
        QCOMPARE(w->m_saleDate->text(), QStringLiteral("05/04/2026"));
        w->m_extraFieldsOff->click();
        QCOMPARE(w->m_city->palette().color(QPalette::Base), QColor(195, 195, 195));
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
            << "plain" << QStringList{"cardField", "extraFieldsOff", "typeBox", "validateButton", "showListButton"};
        QTest::newRow("extra fields on")
            << "extra"
            << QStringList{"cardField", "extraFieldsOn", "typeBox", "saleDate", "todayBox", "buyer", "phone", "address", "city",
                           "validateButton", "showListButton"};
        QTest::newRow("type locked")
            << "locked" << QStringList{"cardField", "extraFieldsOff", "typeLockButton", "validateButton", "showListButton"};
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
            w->m_extraFieldsOn->click();
        if (state == QLatin1String("locked")) {
            w->m_typeBox->setCurrentIndex(0);
            type(w.get(), QStringLiteral("5"));
            QVERIFY(!app.card(5, "Validado").isNull());
            QVERIFY(w->m_typeLock->isVisible());
        }
        const int written = app.session.eventDatabase->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado IS NOT NULL")).toInt();
        w->m_cardField->setFocus();
        QStringList walked;
        for (int i = 0; i < 20 && (walked.isEmpty() || QApplication::focusWidget() != w->m_cardField); ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f && f->window() == w.get());
            walked << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QCOMPARE(walked.join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado IS NOT NULL")).toInt(),
                 written);
        QVERIFY(app.services.dialogs.shown.isEmpty() || state == QLatin1String("locked"));
    }

    // F7 removes only validated cards, asks for no type and leaves nothing pending; the default
    // city is kept in the settings and F9 brings it.
    void removalAndDefaultCity()
    {
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela IN (3, 4)"));
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        d.inputs = {QStringLiteral("3")};
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Foi Retirada a validação da(s) cartela(s) [ 3 ] informada com sucesso!"));
        QVERIFY(app.card(3, "Validado").isNull());
        QVERIFY(!w->m_typeBox->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Invalidação Cancelada"));
        d.inputs = {QStringLiteral("9")};
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Nenhuma cartela validada em [ 9 ]. Nada foi retirado."));
        // No removal stays pending: the next check is a validation's, which refuses a validated card.
        type(w.get(), QStringLiteral("4"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
        QCOMPARE(app.card(4, "Validado").toString(), QStringLiteral("Sim"));

        w->m_extraFieldsOn->click();
        w->m_city->setFocus();
        QTest::keyClick(w->m_city, Qt::Key_F9);
        QCOMPARE(d.shown.last().title, QStringLiteral("Orbalume"));
        QCOMPARE(d.lastText(), QStringLiteral("Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar uma "
                                              "Cidade!"));
        QTest::keyClick(w->m_city, Qt::Key_F10);
        QVERIFY(w->m_defaultCityPanel->isVisible());
        QCOMPARE(w->m_defaultCityPanel->pos(), QPoint(140, 226));
        QTest::keyClicks(w->m_defaultCity, QStringLiteral("caruaru"));
        w->m_saveDefaultCityButton->click();
        QCOMPARE(app.services.settings.values.value(QStringLiteral("CidPadrao")).toString(), QStringLiteral("CARUARU"));
        QCOMPARE(d.lastText(), QStringLiteral("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa cidade!"));
        QVERIFY(!w->m_defaultCityPanel->isVisible());
        QTest::keyClick(w->m_city, Qt::Key_F9);
        QCOMPARE(w->m_city->text(), QStringLiteral("CARUARU"));
    }

    // The list: eight columns, count and sum; filtered by city; the close hides it first.
    void list()
    {
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Cidade=? WHERE Cartela IN (2, 6)"),
                                {QStringLiteral("SANT'ANA")});
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Cidade='RECIFE' WHERE Cartela=9"));
        auto w = openValidation(app);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        test::HeardEvents heard;
        w->m_showListButton->setFocus();
        QTest::keyClick(w->m_showListButton, Qt::Key_Space);
        QVERIFY(w->m_listPanel->isVisible());
        QCOMPARE(w->m_listPanel->pos(), QPoint(4, 69));
        QCOMPARE(w->m_soldCount->text(), QStringLiteral("3"));
        QCOMPARE(w->m_soldTotal->text(), QStringLiteral("R$ 30,00"));
        // The totals are told on the list the keyboard lands on, and the panel's review finds
        // its name and its totals.
        const QString totals = QStringLiteral("Total de Cartelas Vendidas: 3. Valor: R$ 30,00");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->m_validatedGrid));
        QCOMPARE(heard.descriptionsOf(w->m_validatedGrid), QStringList{totals});
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(w->m_listPanel);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Lista de cartelas validadas"));
        QCOMPARE(panel->text(QAccessible::Description), totals);
        QAbstractItemModel* m = w->m_validatedGrid->model();
        QCOMPARE(m->columnCount(), 8);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CART. Nº"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("000002"));
        QCOMPARE(m->index(0, 6).data().toString(), QStringLiteral("R$ 10,00"));
        w->m_filterButton->click();
        QVERIFY(w->m_filterPanel->isVisible());
        w->m_filterByBox->setCurrentIndex(0);
        w->m_filterByBox->activated(0);
        QVERIFY(w->m_filterCity->isVisible());
        QTest::keyClicks(w->m_filterCity, QStringLiteral("sant'ana"));
        heard.clear();
        w->m_applyFilterButton->click();
        QVERIFY(!w->m_filterPanel->isVisible());
        QCOMPARE(w->m_soldCount->text(), QStringLiteral("2"));
        QCOMPARE(w->m_soldTotal->text(), QStringLiteral("R$ 20,00"));
        // The filtered totals are told too, wherever the keyboard went.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(heard.descriptionsOf(QApplication::focusWidget()),
                 QStringList{QStringLiteral("Total de Cartelas Vendidas: 2. Valor: R$ 20,00")});
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LIST"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LIST"));
        w->close();
        QVERIFY(w->isVisible());
        QVERIFY(!w->m_listPanel->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestValidationWindow)
#include "tst_validationwindow.moc"
