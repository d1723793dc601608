// Qt's own boxes and dialogs speak Portuguese like the rest of the program.
#include "platform/widgets/realservices.h"
#include "windowsupport.h"

#include <QAbstractButton>
#include <QLocale>
#include <QMessageBox>
#include <QtTest>

class TestPortuguese : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // US English is made the default first, so the Brazilian number format that
        // brazilianNumbers expects can only come from installPortugueseTexts and not from the
        // machine's own locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(orb::widgets::installPortugueseTexts(*QCoreApplication::instance()));
    }

    void questionButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("yes") << int(QMessageBox::Yes) << "&Sim";
        QTest::newRow("no") << int(QMessageBox::No) << "&Não";
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Cancelar";
    }

    void questionButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::Question, "Orbalume 5.0", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The row holds the button as an int, so it is cast back to a StandardButton to find it in
        // the box; the box is built with all three buttons, so each row finds its own.
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void brazilianNumbers()
    {
        // The default locale is used, with a dot between thousands and a comma before the two
        // decimals.
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }
};

QTEST_MAIN(TestPortuguese)
#include "tst_portuguese.moc"
