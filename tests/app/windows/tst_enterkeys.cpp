// Enter from the keyboard in the manager: on the button in focus it presses it (the main
// Enter and the keypad's), as Space does; in a text field it keeps its own meaning, confirming
// the field where the field confirms on Enter and pressing no button where it does not.

#include "../../draw/windows/drawapp.h"
#include "app/windows/windowregistry.h"
#include "cards/cardbank.h"
#include "cards/windows/cardwindows.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/drawwindows.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::app;
using namespace orb::platform;

namespace {

using App = test::DrawApp;
using test::find;

// The window of the row, made ready for the control to be used: a ball drawn in the draw, the
// card type panel open in the card bank, a quantity to prepare that is refused.
std::unique_ptr<QWidget> openFor(App& app, const QString& window, const QString& control)
{
    std::unique_ptr<QWidget> w(createWindow(window, app.session, &app.form));
    if (!w)
        return w;
    w->show();
    if (window == QLatin1String("DrawWindow")) {
        auto* draw = static_cast<draw::DrawWindow*>(w.get());
        draw->m_drawButton->setFocus();
        QTest::keyClick(draw->m_drawButton, Qt::Key_Space);
        for (int i = 0; i < 6 && draw->m_fallTimer->isActive(); ++i)
            draw->stepFall();
        draw->m_drawnBalls->setCurrentRow(0);
    }
    if (control == QLatin1String("confirmWorkModeButton"))
        find<QAbstractButton>(w.get(), "singleChance")->click();
    if (control == QLatin1String("prepareButton"))
        find<QLineEdit>(w.get(), "prepareQuantity")->setText(QStringLiteral("-5"));
    app.services.dialogs.shown.clear();
    return w;
}

} // namespace

class TestEnterKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        draw::registerDrawWindows();
        cards::registerCardWindows();
    }

    void enterPressesTheButtonInFocus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("told");   // the message pressing it brings
        const int enter = Qt::Key_Return;
        const int keypad = Qt::Key_Enter;
        const QString chooseType = QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!");
        QTest::newRow("+ Gerar mais Cartelas +") << "GeneratePrintWindow" << "generateButton" << enter << chooseType;
        QTest::newRow("+ Gerar mais Cartelas +, keypad") << "GeneratePrintWindow" << "generateButton" << keypad << chooseType;
        QTest::newRow("CONFIRMAR of the card type") << "GeneratePrintWindow" << "confirmWorkModeButton" << enter
                                                    << "Escolha uma das Opções de Tipo a se Trabalhar!";
        QTest::newRow("Preparar") << "GeneratePrintWindow" << "prepareButton" << enter
                                  << "Favor, informe uma quantidade de cartelas a ser preparada.";
        QTest::newRow("Voltar Pedra") << "DrawWindow" << "takeBackButton" << enter << "Deseja retirar a pedra sorteada?";
        QTest::newRow("Voltar Pedra, keypad") << "DrawWindow" << "takeBackButton" << keypad << "Deseja retirar a pedra sorteada?";
    }

    void enterPressesTheButtonInFocus()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, told);
        App app;
        cards::cardBankState() = {};
        app.services.dialogs.answers = {No, No};
        std::unique_ptr<QWidget> w = openFor(app, window, control);
        QVERIFY(w);
        auto* button = find<QAbstractButton>(w.get(), qPrintable(control));
        QVERIFY(button->isEnabled());
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(app.services.dialogs.texts(), QStringList{told});
        // A key held down presses once.
        app.services.dialogs.shown.clear();
        QTest::keyEvent(QTest::Press, button, Qt::Key(key), Qt::NoModifier);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(button, &repeat);
        QTest::keyEvent(QTest::Release, button, Qt::Key(key), Qt::NoModifier);
        QCOMPARE(app.services.dialogs.texts(), QStringList{told});
        if (window == QLatin1String("DrawWindow"))
            QCOMPARE(static_cast<draw::DrawWindow*>(w.get())->m_drawnBalls->count(), 1); // answered No: kept
    }

    // Enter in a field does what it did before buttons took Enter: the card and number fields
    // confirm what was typed; a field that confirms nothing presses no button of its window.
    void enterInATextFieldKeepsItsMeaning_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("validation's card field") << "ValidationWindow" << "cardField" << "5"
                                                 << "Informe o Tipo de Cartela a Validar";
        QTest::newRow("verification's Pedra") << "VerificationWindow" << "numberEdit" << "7"
                                              << "Favor, click no botão Iniciar para Começar a Conferência.";
        QTest::newRow("quantity to prepare") << "GeneratePrintWindow" << "prepareQuantity" << "5" << "";
    }

    void enterInATextFieldKeepsItsMeaning()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        App app;
        cards::cardBankState() = {};
        std::unique_ptr<QWidget> w = openFor(app, window, field);
        QVERIFY(w);
        const int prepared = app.session.eventDatabase->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Codigo_cab=1")).toInt();
        auto* edit = find<QLineEdit>(w.get(), qPrintable(field));
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        const QStringList texts = app.services.dialogs.texts();
        if (told.isEmpty())
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('\n'))));
        else
            QVERIFY2(!texts.isEmpty() && texts.last().startsWith(told), qPrintable(texts.join(QLatin1Char('\n'))));
        QCOMPARE(app.session.eventDatabase->scalar(QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Codigo_cab=1")).toInt(), prepared);
    }
};

QTEST_MAIN(TestEnterKeys)
#include "tst_enterkeys.moc"
