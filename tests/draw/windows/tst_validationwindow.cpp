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
#include <functional>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;
using orb::test::find;

namespace {

struct App : test::ManagerApp {
    App()
    {
        test::makeBank(*session.eventDatabase, 20, 60, 40, 20, 10);
        session.bingoRecord->close();
        session.bingoRecord->open();
        session.activateRecordModel();
    }
    QVariant card(int card, const QString& field)
    {
        return session.eventDatabase->scalar(QStringLiteral("SELECT %1 FROM cartelas WHERE Cartela=?").arg(field), {card});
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
    find<QLineEdit>(w, "cardField")->clear();
    find<QLineEdit>(w, "cardField")->setFocus();
    QTest::keyClicks(find<QLineEdit>(w, "cardField"), text);
    if (enter)
        QTest::keyClick(find<QLineEdit>(w, "cardField"), Qt::Key_Return);
}

// The dialogs' double, with what happens while a box is up: the keys the operator types then.
struct WatchedDialogs : ScriptedDialogs {
    std::function<void()> whileShown;
    int ask(const QString& title, const QString& text, MsgIcon icon, int buttons, int defaultButton) override
    {
        if (whileShown)
            whileShown();
        return ScriptedDialogs::ask(title, text, icon, buttons, defaultButton);
    }
};

// services().dialogs is `d` while this lives.
struct UsingDialogs {
    Dialogs* before;
    explicit UsingDialogs(Dialogs& d) : before(services().dialogs) { services().dialogs = &d; }
    ~UsingDialogs() { services().dialogs = before; }
};

const QString NotExisting = QStringLiteral("Cartela não existente ou não faz parte do Bingo em Andamento(Ativo).");
const QString AlreadyValidated = QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada");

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
        QCOMPARE(find<QLabel>(w.get(), "activeBingo")->text(), QStringLiteral("BINGO DA FESTA"));
        QVERIFY(!find<QFrame>(w.get(), "typeLock")->isVisible());

        // No type chosen: asked for once for the one Enter, nothing written.
        type(w.get(), QStringLiteral("5"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Informe o Tipo de Cartela a Validar")});
        QVERIFY(app.card(5, "Validado").isNull());

        // The type chosen with the arrows is told as it changes.
        {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            find<QComboBox>(w.get(), "typeBox")->setFocus();
            test::HeardEvents heard;
            QTest::keyClick(find<QComboBox>(w.get(), "typeBox"), Qt::Key_Down);
            QCOMPARE(heard.descriptionsOf(find<QComboBox>(w.get(), "typeBox")), QStringList{QStringLiteral("Tipo de Cartela: ÚNICA")});
        }
        QCOMPARE(find<QComboBox>(w.get(), "typeBox")->currentIndex(), 0);
        // Only digits, "-" and Backspace reach the edit.
        type(w.get(), QStringLiteral("a5b"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [5 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(5, "Validado").toString(), QStringLiteral("Sim"));
        QCOMPARE(app.card(5, "Valid_tipo").toString(), QStringLiteral("Unc"));
        QVERIFY(find<QLineEdit>(w.get(), "cardField")->text().isEmpty());
        QCOMPARE(find<QLabel>(w.get(), "lastValidated")->text(), QStringLiteral("5"));
        QVERIFY(!find<QComboBox>(w.get(), "typeBox")->isEnabled());
        QVERIFY(find<QFrame>(w.get(), "typeLock")->isVisible());
        QCOMPARE(find<widgets::ImageButton>(w.get(), "typeLockButton")->accessibleName(), QStringLiteral("Tipo bloqueado: ÚNICA"));
        find<widgets::ImageButton>(w.get(), "typeLockButton")->clicked();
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
        find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(1);
        type(w.get(), QStringLiteral("00000"), false);
        QCoreApplication::processEvents();
        QVERIFY(d.shown.isEmpty());
        QTest::keyClicks(find<QLineEdit>(w.get(), "cardField"), QStringLiteral("7"));
        QVERIFY(d.shown.isEmpty());  // the Enter waits until the change is handled
        QCoreApplication::processEvents();
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [000007 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(7, "Valid_tipo").toString(), QStringLiteral("Ch2"));
        const int shown = int(d.shown.size());
        type(w.get(), QStringLiteral("10-400"), false);
        QCoreApplication::processEvents();
        QCOMPARE(d.shown.size(), shown);
        QCOMPARE(find<QLineEdit>(w.get(), "cardField")->text(), QStringLiteral("10-400"));
    }

    // A number past a card's six digits, typed key by key as a person types: its first six are
    // a barcode's, checked by themselves; typed on, the whole is checked once, at its Enter, and
    // told what is wrong with it.
    void numberPastSixDigitsIsTold()
    {
        App app;
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(0);
        auto* field = find<QLineEdit>(w.get(), "cardField");
        field->setFocus();
        const auto typeKeys = [field](const QString& keys) {
            for (const QChar c : keys) {
                QTest::keyClick(field, c.toLatin1());
                QCoreApplication::processEvents();
            }
        };
        // The sixth digit is a barcode's: checked by itself, refused, and left selected.
        typeKeys(QStringLiteral("214748"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Cartela não existente ou não faz parte do Bingo em Andamento(Ativo).")});
        QCOMPARE(field->selectedText(), QStringLiteral("214748"));
        // Typed on past it, nothing is told until the Enter, which checks the whole.
        QTest::keyClick(field, Qt::Key_End);
        typeKeys(QStringLiteral("3647-2147483647"));
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(field->text(), QStringLiteral("2147483647-2147483647"));
        // Past the moment in which an Enter is taken for the barcode's own.
        QTest::qWait(1100);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(d.lastText(), QStringLiteral("O número da cartela tem no máximo 6 dígitos (até 999999): 2147483647 não é número de cartela."));
        QCOMPARE(d.shown.size(), 2);
    }

    // A barcode's own Enter opens the box; the Enter typed after the six digits (the operator's,
    // or the scanner's own) comes while it is up and must not answer it before it is heard. Only
    // that one is eaten: the next Enter answers the box. Refused barcodes are told the same way
    // and leave the barcode selected in the field.
    void barcodeBoxStaysForTheLateEnter_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("told");
        QTest::newRow("validated") << "000007" << QStringLiteral("Cartela(s) [000007 ] validada(s) e concorrendo ao Prêmio.");
        QTest::newRow("already validated") << "000005" << AlreadyValidated;
        QTest::newRow("not existing") << "000999" << NotExisting;
    }

    void barcodeBoxStaysForTheLateEnter()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, told);
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela=5"));
        WatchedDialogs d;
        UsingDialogs using_(d);
        auto w = openValidation(app);
        find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(0);
        // The box's button, which a Return reaching the box would press.
        QLineEdit box;
        int answered = 0;
        connect(&box, &QLineEdit::returnPressed, &box, [&answered] { ++answered; });
        d.whileShown = [&box] {
            QTest::keyClick(&box, Qt::Key_Return);
            QTest::keyClick(&box, Qt::Key_Return);
        };
        type(w.get(), barcode, false);
        QVERIFY(d.shown.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(d.texts(), QStringList{told});
        QCOMPARE(answered, 1);
        auto* field = find<QLineEdit>(w.get(), "cardField");
        if (told == NotExisting || told == AlreadyValidated)
            QCOMPARE(field->selectedText(), barcode);
        else
            QCOMPARE(app.card(7, "Validado").toString(), QStringLiteral("Sim"));

        // An Enter typed before the field's own takes its place: one box, and nothing eaten.
        d.shown.clear();
        d.whileShown = {};
        answered = 0;
        type(w.get(), QStringLiteral("000008"), true);
        QCoreApplication::processEvents();
        QCOMPARE(d.texts(), QStringList{QStringLiteral("Cartela(s) [000008 ] validada(s) e concorrendo ao Prêmio.")});
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(answered, 1);
    }

    // A refused card (Enter or Tab) is told once; the focus stays in the card field, never
    // passing through the control beyond it, with the refused text selected so that the next
    // card typed replaces it. Leaving the field with the refused text does not tell it again.
    void refusalKeepsTheCardField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("told");
        QTest::newRow("not existing, Enter") << "999" << int(Qt::Key_Return) << NotExisting;
        QTest::newRow("already validated, Enter") << "5" << int(Qt::Key_Return) << AlreadyValidated;
        QTest::newRow("already validated, Tab") << "5" << int(Qt::Key_Tab) << AlreadyValidated;
        QTest::newRow("not a card, Shift+Tab") << "5-" << int(Qt::Key_Backtab) << QStringLiteral("Dados inválido para baixa da cartela");
    }

    void refusalKeepsTheCardField()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, told);
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela=5"));
        auto w = openValidation(app);
        ScriptedDialogs& d = app.services.dialogs;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(0);
        auto* field = find<QLineEdit>(w.get(), "cardField");
        type(w.get(), typed, false);
        test::HeardEvents heard;
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(d.texts(), QStringList{told});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(heard.focusClaimedBesides(field), QStringList());
        QCOMPARE(field->selectedText(), typed);

        // The next card typed replaces the refused one and is taken.
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(d.lastText(), QStringLiteral("Cartela(s) [7 ] validada(s) e concorrendo ao Prêmio."));
        QCOMPARE(app.card(7, "Validado").toString(), QStringLiteral("Sim"));

        // Refused again, then Tab: the operator moves on, told nothing more.
        type(w.get(), typed);
        const qsizetype shown = d.shown.size();
        QCOMPARE(d.lastText(), told);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(d.shown.size(), shown);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QRadioButton>(w.get(), "extraFieldsOff")));
        // Asked again with Enter, it is told again.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(d.shown.size(), shown + 1);
        QCOMPARE(d.lastText(), told);
    }

    // Extra fields: grey and off at first; on, Enter walks date, buyer, phone, address and city,
    // and Enter in the city writes them.
    void extraFields()
    {
        App app;
        app.services.clock.at = QDateTime(QDate(2026, 4, 5), QTime(10, 0));
        auto w = openValidation(app);
        QVERIFY(!find<QLineEdit>(w.get(), "buyer")->isEnabled());
        QCOMPARE(find<QLineEdit>(w.get(), "buyer")->palette().color(QPalette::Base), QColor(195, 195, 195));
        QCOMPARE(find<QLineEdit>(w.get(), "buyer")->maxLength(), 30);
        QCOMPARE(find<QLineEdit>(w.get(), "phone")->maxLength(), 14);
        QCOMPARE(find<QLineEdit>(w.get(), "address")->maxLength(), 40);
        QCOMPARE(find<QLineEdit>(w.get(), "city")->maxLength(), 25);
        find<QRadioButton>(w.get(), "extraFieldsOn")->click();
        QVERIFY(find<QLineEdit>(w.get(), "buyer")->isEnabled());
        QCOMPARE(find<QLineEdit>(w.get(), "buyer")->palette().color(QPalette::Base), QColor(Qt::white));
        find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(0);
        find<QCheckBox>(w.get(), "todayBox")->click();
        QCOMPARE(find<QLineEdit>(w.get(), "saleDate")->text(), QStringLiteral("05/04/2026"));
        type(w.get(), QStringLiteral("8"));
        QVERIFY(w->validation().ready());
        QVERIFY(app.card(8, "Validado").isNull());
        QTest::keyClicks(find<QLineEdit>(w.get(), "buyer"), QStringLiteral("MARIA"));
        QTest::keyClicks(find<QLineEdit>(w.get(), "phone"), QStringLiteral("3333-4444"));
        QTest::keyClicks(find<QLineEdit>(w.get(), "address"), QStringLiteral("RUA B, 10"));
        QTest::keyClicks(find<QLineEdit>(w.get(), "city"), QStringLiteral("olinda"));
        QCOMPARE(find<QLineEdit>(w.get(), "city")->text(), QStringLiteral("OLINDA"));
        QTest::keyClick(find<QLineEdit>(w.get(), "city"), Qt::Key_Return);
        QCOMPARE(app.card(8, "Identifica").toString(), QStringLiteral("MARIA"));
        QCOMPARE(app.card(8, "Cidade").toString(), QStringLiteral("OLINDA"));
        QCOMPARE(app.card(8, "Pago").toString(), QStringLiteral("2026-04-05"));
        QVERIFY(find<QLineEdit>(w.get(), "buyer")->text().isEmpty());
        QCOMPARE(find<QLineEdit>(w.get(), "saleDate")->text(), QStringLiteral("05/04/2026"));
        find<QRadioButton>(w.get(), "extraFieldsOff")->click();
        QCOMPARE(find<QLineEdit>(w.get(), "city")->palette().color(QPalette::Base), QColor(195, 195, 195));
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
            find<QRadioButton>(w.get(), "extraFieldsOn")->click();
        if (state == QLatin1String("locked")) {
            find<QComboBox>(w.get(), "typeBox")->setCurrentIndex(0);
            type(w.get(), QStringLiteral("5"));
            QVERIFY(!app.card(5, "Validado").isNull());
            QVERIFY(find<QFrame>(w.get(), "typeLock")->isVisible());
        }
        const int written = app.session.eventDatabase->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado IS NOT NULL")).toInt();
        find<QLineEdit>(w.get(), "cardField")->setFocus();
        QStringList walked;
        for (int i = 0; i < 20 && (walked.isEmpty() || QApplication::focusWidget() != find<QLineEdit>(w.get(), "cardField")); ++i) {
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
        QVERIFY(!find<QComboBox>(w.get(), "typeBox")->isEnabled());
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Invalidação Cancelada"));
        d.inputs = {QStringLiteral("9")};
        QTest::keyClick(w.get(), Qt::Key_F7);
        QCOMPARE(d.lastText(), QStringLiteral("Nenhuma cartela validada em [ 9 ]. Nada foi retirado."));
        // No removal stays pending: the next check is a validation's, which refuses a validated card.
        type(w.get(), QStringLiteral("4"));
        QCOMPARE(d.lastText(), QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
        QCOMPARE(app.card(4, "Validado").toString(), QStringLiteral("Sim"));

        find<QRadioButton>(w.get(), "extraFieldsOn")->click();
        find<QLineEdit>(w.get(), "city")->setFocus();
        QTest::keyClick(find<QLineEdit>(w.get(), "city"), Qt::Key_F9);
        QCOMPARE(d.shown.last().title, QStringLiteral("Orbalume"));
        QCOMPARE(d.lastText(), QStringLiteral("Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar uma "
                                              "Cidade!"));
        QTest::keyClick(find<QLineEdit>(w.get(), "city"), Qt::Key_F10);
        QVERIFY(find<QFrame>(w.get(), "defaultCityPanel")->isVisible());
        QCOMPARE(find<QFrame>(w.get(), "defaultCityPanel")->pos(), QPoint(140, 226));
        QTest::keyClicks(find<QLineEdit>(w.get(), "defaultCity"), QStringLiteral("caruaru"));
        find<QPushButton>(w.get(), "saveDefaultCityButton")->click();
        QCOMPARE(app.services.settings.values.value(QStringLiteral("CidPadrao")).toString(), QStringLiteral("CARUARU"));
        QCOMPARE(d.lastText(), QStringLiteral("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa cidade!"));
        QVERIFY(!find<QFrame>(w.get(), "defaultCityPanel")->isVisible());
        QTest::keyClick(find<QLineEdit>(w.get(), "city"), Qt::Key_F9);
        QCOMPARE(find<QLineEdit>(w.get(), "city")->text(), QStringLiteral("CARUARU"));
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
        find<QPushButton>(w.get(), "showListButton")->setFocus();
        QTest::keyClick(find<QPushButton>(w.get(), "showListButton"), Qt::Key_Space);
        QVERIFY(find<QFrame>(w.get(), "listPanel")->isVisible());
        QCOMPARE(find<QFrame>(w.get(), "listPanel")->pos(), QPoint(4, 69));
        QCOMPARE(find<QLabel>(w.get(), "soldCount")->text(), QStringLiteral("3"));
        QCOMPARE(find<QLabel>(w.get(), "soldTotal")->text(), QStringLiteral("R$ 30,00"));
        // The totals are told on the list the keyboard lands on, and the panel's review finds
        // its name and its totals.
        const QString totals = QStringLiteral("Total de Cartelas Vendidas: 3. Valor: R$ 30,00");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QTableView>(w.get(), "validatedGrid")));
        QCOMPARE(heard.descriptionsOf(find<QTableView>(w.get(), "validatedGrid")), QStringList{totals});
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(find<QFrame>(w.get(), "listPanel"));
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Lista de cartelas validadas"));
        QCOMPARE(panel->text(QAccessible::Description), totals);
        QAbstractItemModel* m = find<QTableView>(w.get(), "validatedGrid")->model();
        QCOMPARE(m->columnCount(), 8);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CART. Nº"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("000002"));
        QCOMPARE(m->index(0, 6).data().toString(), QStringLiteral("R$ 10,00"));
        find<QPushButton>(w.get(), "filterButton")->click();
        QVERIFY(find<QFrame>(w.get(), "filterPanel")->isVisible());
        find<QComboBox>(w.get(), "filterByBox")->setCurrentIndex(0);
        find<QComboBox>(w.get(), "filterByBox")->activated(0);
        QVERIFY(find<QLineEdit>(w.get(), "filterCity")->isVisible());
        QTest::keyClicks(find<QLineEdit>(w.get(), "filterCity"), QStringLiteral("sant'ana"));
        heard.clear();
        find<QPushButton>(w.get(), "applyFilterButton")->click();
        QVERIFY(!find<QFrame>(w.get(), "filterPanel")->isVisible());
        QCOMPARE(find<QLabel>(w.get(), "soldCount")->text(), QStringLiteral("2"));
        QCOMPARE(find<QLabel>(w.get(), "soldTotal")->text(), QStringLiteral("R$ 20,00"));
        // The filtered totals are told too, wherever the keyboard went.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(heard.descriptionsOf(QApplication::focusWidget()),
                 QStringList{QStringLiteral("Total de Cartelas Vendidas: 2. Valor: R$ 20,00")});
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_LIST"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT_LIST"));
        w->close();
        QVERIFY(w->isVisible());
        QVERIFY(!find<QFrame>(w.get(), "listPanel")->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT"))
            w->grab().save(qEnvironmentVariable("ORB_SHOT"));
        w->close();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(TestValidationWindow)
#include "tst_validationwindow.moc"
