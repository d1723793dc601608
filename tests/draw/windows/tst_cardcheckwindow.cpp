// The single-card check opened from the verification (its chance preset on each ranking tab,
// no card chosen, F7) and the quina list that holds the draw until the operator confirms.

#include "drawapp.h"
#include "app/windows/windowregistry.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using orb::test::leadingCard;
using orb::test::onModal;
using namespace orb::platform;
using namespace orb::app;
using orb::test::find;

namespace {

// Cards 1..20 have chance 2 and 1..10 chance 3.
struct App : test::DrawApp {
    explicit App(int model = 20) : DrawApp(model, 20, 10) {}
};

std::unique_ptr<VerificationWindow> openVerification(App& app, const char* chance, bool quina = false)
{
    std::unique_ptr<VerificationWindow> w(static_cast<VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
    w->show();
    w->findChild<QRadioButton*>(QString::fromLatin1(chance))->click();
    find<QRadioButton>(w.get(), "allCards")->click();
    if (quina)
        find<QCheckBox>(w.get(), "quinaCheck")->click();
    app.services.dialogs.answers = {Yes};
    find<QPushButton>(w.get(), "startButton")->click();
    return w;
}

void typeNumber(VerificationWindow* w, int n)
{
    find<QLineEdit>(w, "numberEdit")->setText(QString::number(n));
    w->callNumber();
}

// The label of the `i`th number of a card of 20, counted down the columns.
QLabel* number20(CardCheckWindow* c, int i) { return find<QLabel>(c, qPrintable(QStringLiteral("number20_%1").arg(i))); }
QString cell(CardCheckWindow* c, int i) { return number20(c, i)->text(); }
bool blue(CardCheckWindow* c, int i) { return number20(c, i)->styleSheet().contains(QStringLiteral("#8080ff")); }

} // namespace

class TestCardCheckWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDrawWindows(); }

    // After 5, 6, 7 and 8, card 1 (B column 2-5, 5-8 and 8-11 on its three chances) leads with
    // 4 on chance 2, and its fewest is 1, on chances 1 and 3: the most-points tab presets
    // chance 2, the fewest-points tab chance 3 (the last of a tie).
    void presetOnEachTab()
    {
        App app;
        auto v = openVerification(app, "tripleChance");
        QVERIFY(find<widgets::ImageButton>(v.get(), "cardCheckButton")->isEnabled());
        for (int n : {5, 6, 7, 8})
            typeNumber(v.get(), n);
        QCOMPARE(v->verification()->figures().highestScore, 4);
        QCOMPARE(leadingCard(v.get()), 1);

        bool ran = false;
        onModal<CardCheckWindow>(ran, [](CardCheckWindow* c) {
            QCOMPARE(c->windowTitle(), QStringLiteral("Checagem de cartela"));
            QCOMPARE(find<QComboBox>(c, "chanceBox")->currentIndex(), 1);
            QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000001"));
            QVERIFY(find<QFrame>(c, "card20")->isVisible() && !find<QFrame>(c, "card25")->isVisible());
            QCOMPARE(find<QFrame>(c, "card20")->pos(), QPoint(59, 34));
            // Chance 2 of card 1: B is 05 06 07 08, down the first column; 08 was the last called.
            QCOMPARE((QStringList{cell(c, 1), cell(c, 2), cell(c, 3), cell(c, 4), cell(c, 5)}),
                     (QStringList{"05", "06", "07", "08", "20"}));
            QVERIFY(blue(c, 1) && blue(c, 2) && blue(c, 3) && blue(c, 4) && !blue(c, 5));
            QCOMPARE(find<QLabel>(c, "missingCaption")->text(), QStringLiteral("FALTAM"));
            QCOMPARE(find<QLabel>(c, "missingCount")->text(), QStringLiteral("16"));
            QCOMPARE(find<QLabel>(c, "missingText")->text(), QStringLiteral("PEDRAS PARA BATER"));
            if (!qEnvironmentVariableIsEmpty("ORB_SHOT_CHECK"))
                c->grab().save(qEnvironmentVariable("ORB_SHOT_CHECK"));
        });
        find<widgets::ImageButton>(v.get(), "cardCheckButton")->clicked();
        QVERIFY(ran);

        find<QTabWidget>(v.get(), "rankingTabs")->setCurrentIndex(1);
        QCOMPARE(leadingCard(v.get(), "fewestPointsGrid"), 1);
        ran = false;
        onModal<CardCheckWindow>(ran, [](CardCheckWindow* c) { QCOMPARE(find<QComboBox>(c, "chanceBox")->currentIndex(), 2); });
        find<widgets::ImageButton>(v.get(), "cardCheckButton")->clicked();
        QVERIFY(ran);

        // A double click on a row opens the same check.
        find<QTabWidget>(v.get(), "rankingTabs")->setCurrentIndex(0);
        ran = false;
        onModal<CardCheckWindow>(ran, [](CardCheckWindow* c) { QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000001")); });
        find<QTableView>(v.get(), "mostPointsGrid")->doubleClicked(find<QTableView>(v.get(), "mostPointsGrid")->model()->index(0, 0));
        QVERIFY(ran);
        app.services.dialogs.answers = {Yes};
        v->close();
    }

    // Without a list to choose from the check says so and still opens; F7 looks up any card,
    // a card that does not exist is named, and the chance box shows the card again.
    void noCardAndF7()
    {
        App app;
        std::unique_ptr<VerificationWindow> v(static_cast<VerificationWindow*>(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form)));
        v->show();
        ScriptedDialogs& d = app.services.dialogs;
        bool ran = false;
        onModal<CardCheckWindow>(ran, [&d](CardCheckWindow* c) {
            QVERIFY(d.lastText().startsWith(QStringLiteral("Você não escolheu nenhuma cartela da lista.")));
            d.inputs = {QStringLiteral("0")};
            QTest::keyClick(c, Qt::Key_F7);
            QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000000"));
            d.inputs = {QStringLiteral("12")};
            QTest::keyClick(c, Qt::Key_F7);
            QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000012"));
            QCOMPARE(find<QComboBox>(c, "chanceBox")->currentText(), QStringLiteral("CHANCE 1/ÚNICA"));
            QCOMPARE(find<QLabel>(c, "missingCaption")->text(), QStringLiteral("FALTAM"));
            QCOMPARE(find<QLabel>(c, "missingCount")->text(), QStringLiteral("20"));
            find<QComboBox>(c, "chanceBox")->setCurrentIndex(2);
            find<QComboBox>(c, "chanceBox")->activated(2);
            QCOMPARE(d.lastText(), QStringLiteral("Esta cartela não tem a CHANCE 3!"));
            QVERIFY(!find<QLabel>(c, "missingCount")->isVisible());
            d.inputs = {QStringLiteral("abc")};
            QTest::keyClick(c, Qt::Key_F7);
            QCOMPARE(d.shown.last().icon, MsgIcon::Error);
            QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000012"));
            d.inputs = {QStringLiteral("999")};
            QTest::keyClick(c, Qt::Key_F7);
            QCOMPARE(d.lastText(), QStringLiteral("Cartela não existente!"));
            QCOMPARE(find<QLabel>(c, "cardNumber")->text(), QStringLiteral("000999"));
        });
        find<widgets::ImageButton>(v.get(), "cardCheckButton")->clicked();
        QVERIFY(ran);
        v->close();
    }

    // On 75x25 with the quina box, the fifth number of a line opens the list; it will not close
    // before "Prosseguir Sorteio" is confirmed, which clears the marks.
    void quinaList()
    {
        App app(25);
        auto v = openVerification(app, "singleChance", true);
        QVERIFY(find<QCheckBox>(v.get(), "quinaCheck")->isVisible());
        QVERIFY(find<QCheckBox>(v.get(), "quinaCheck")->isChecked());
        ScriptedDialogs& d = app.services.dialogs;
        for (int n : {3, 18, 33, 48})
            typeNumber(v.get(), n);
        bool ran = false;
        int listed = 0;
        QTimer::singleShot(0, [&] {
            auto* q = qobject_cast<QuinaListWindow*>(QApplication::activeModalWidget());
            QVERIFY(q);
            // Whatever happens below, the list goes away so the test goes on: the dialog's own
            // closing, past the list's refusal to close before the operator has answered.
            QTimer::singleShot(3000, q, [q] { q->QDialog::done(QDialog::Rejected); });
            QCOMPARE(q->windowTitle(), QStringLiteral("ORBALUME 5.0"));
            listed = find<QTableView>(q, "quinaGrid")->model()->rowCount();
            QCOMPARE(find<QLabel>(q, "quinaCount")->text(), QString::number(listed));
            QCOMPARE(find<QTableView>(q, "quinaGrid")->model()->index(0, 0).data().toString(), QStringLiteral("000001"));
            d.answers = {No};
            find<QPushButton>(q, "continueButton")->click();
            QCOMPARE(d.shown.at(d.shown.size() - 2).title, QStringLiteral("Deseja realmente Prosseguir o Sorteio?"));
            QCOMPARE(d.lastText(), QStringLiteral("Processo cancelado! Para continuar o sorteio você terá que pagar ou não a(s) "
                                                  "cartels(s) e confirmar."));
            q->close();
            QVERIFY(q->isVisible());
            QCOMPARE(d.lastText(), QStringLiteral("O painel de aviso de Quina está aguardando sua posição. Antes de chamar outra "
                                                  "pedra, você terá que responder ao aviso."));
            // A clearing that cannot be committed clears nothing and keeps the list.
            app.session.eventDatabase->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Conf_Grav "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            d.answers = {Yes};
            find<QPushButton>(q, "continueButton")->click();
            QVERIFY(q->isVisible());
            QCOMPARE(int(v->verification()->engine().quinaCards().size()), listed);
            app.session.eventDatabase->exec(QStringLiteral("DROP TRIGGER refuse"));
            d.answers = {Yes};
            find<QPushButton>(q, "continueButton")->click();
            QVERIFY(!q->isVisible());
            ran = true;
        });
        typeNumber(v.get(), 63);
        QVERIFY(ran);
        // Cards 1, 2, 11, 12, 13, ... hold 3, 18, 33, 48 and 63 in one line.
        QCOMPARE(listed, 11);
        QVERIFY(v->verification()->engine().quinaCards().empty());
        app.services.dialogs.answers = {Yes};
        v->close();
    }
};

QTEST_MAIN(TestCardCheckWindow)
#include "tst_cardcheckwindow.moc"
