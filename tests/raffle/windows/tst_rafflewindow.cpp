// The raffle window driven through its controls: the launcher, the ticket count, the records
// with their find, pictures and prices as the tickets print them, the list from typing to
// printing, and the base panel.

#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "platform/storage/dataset.h"
#include "raffle/raffleblocks.h"
#include "raffle/windows/rafflewindow.h"
#include "raffle/windows/rafflewindows.h"
#include "raffle/windows/ticketreportwindow.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::raffle;
using namespace orb::test;

namespace {

// setCurrentIndex alone never emits activated, which Qt sends only for a user's choice. Emitting
// it by hand runs the window's handlers just as a real choice would.
void select(QComboBox* c, int index)
{
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// JPEG is lossy, so checks on this picture use isRed's thresholds rather than an exact colour.
QString redPicture(const QString& path)
{
    QImage img(60, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(path, "JPEG", 95);
    return path;
}

bool isRed(const QImage& img)
{
    // Only the centre pixel is sampled, so the check still works on a scaled preview or on a
    // picture with soft edges.
    const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

QStringList printedNumbers(const report::Report& r, const QString& field)
{
    QStringList out;
    // This reads the report's data rows rather than the rendered page, giving one string per
    // ticket in print order.
    for (int row = 0; row < r.data->rowCount(); ++row)
        out << r.data->value(row, field).toString();
    return out;
}

} // namespace

class TestRaffleWindow : public QObject {
    Q_OBJECT

    struct App : ManagerApp {
        // Returns the event database the window works on, reached through the session.
        Database& db() { return *session.eventDatabase; }
        void addRaffle(const QString& name, const QString& ticketType, const QString& picture = {}, int mode = 0,
                       const QString& price = {})
        {
            // An empty picture or price is stored as NULL, not as an empty string. The text wraps
            // the name in a paragraph so a check can find it in the printed text.
            db().exec(QStringLiteral("INSERT INTO Rifa_cad (Nome_rifa, Texto_rifa, Imagem_rifa, Imagem_tipo, Valor_rifa, Tipo) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {name, QStringLiteral("<p>%1</p>").arg(name), picture.isEmpty() ? QVariant() : QVariant(picture), mode,
                       price.isEmpty() ? QVariant() : QVariant(price), ticketType});
        }
    };

private slots:
    // Registering once before any test is what lets the launcher enable itself in
    // launcherOpensTheWindow.
    void initTestCase() { registerRaffleWindows(); }

    // Escape closes this window as it closes the other work windows, from any field; its
    // "Fechar" button is the other way out: Tab reaches it and Enter or Space presses it.
    void closedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onClose");   // the key pressed on "Fechar", or Escape in the name field
        QTest::newRow("Enter on Fechar") << int(Qt::Key_Return) << true;
        QTest::newRow("Space on Fechar") << int(Qt::Key_Space) << true;
        QTest::newRow("Escape in a field") << int(Qt::Key_Escape) << false;
    }
    void closedFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, onClose);
        App a;
        RaffleWindow w(a.session, &a.form);
        w.show();
        w.activateWindow();
        // Key clicks only reach a widget that has focus in an active window, so the window must be
        // active before any key is sent.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* close = w.findChild<QPushButton*>("btn_fechar");
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("Fechar"));
        QCOMPARE(close->accessibleName(), QStringLiteral("Fechar"));
        QWidget* name = w.findChild<QWidget*>("raffleName");
        if (onClose) {
            // Fechar is reached with Tab from the name field, so the tab order is checked along
            // with the key.
            QVERIFY(test::tabTo(name, close, 60));
            QTest::keyClick(close, Qt::Key(key));
        } else {
            name->setFocus();
            QTest::keyClick(name, Qt::Key(key));
        }
        // The window must be hidden, not merely unfocused, which shows that the key closed it.
        QVERIFY(!w.isVisible());
    }

    // The launcher enables itself once the window is registered; the window puts the cursor back.
    void launcherOpensTheWindow()
    {
        App a;
        a.form.refreshLaunchers();
        QVERIFY(test::find<widgets::ImageButton>(&a.form, "raffleLauncher")->isEnabled());
        QString caption;
        // openRaffles does not return while the window is open. This zero-delay timer therefore
        // runs from inside it, reads the window, and closes it with reject().
        QTimer::singleShot(0, [&caption] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* r = qobject_cast<RaffleWindow*>(w)) {
                    caption = r->windowTitle();
                    QCOMPARE(r->size(), QSize(984, 606));
                    r->reject();
                }
        });
        a.form.openRaffles();
        QCOMPARE(caption, QStringLiteral("Orbalume [ Rifas ]"));
        // A depth of 0 means every busy cursor set while opening the window was taken back.
        QCOMPARE(a.services.cursor.busyDepth, 0);
    }

    void ticketCount_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        // Rows are blocks and columns are ticket types -1, 0 and 1. One number a ticket (0) counts
        // the whole block, two numbers (1) count half of it, and no type counts like two numbers.
        // Example: block 1 with type 0 gives 10000.
        const char* const counts[3][3] = {{"500", "1000", "500"}, {"5000", "10000", "5000"}, {"50000", "100000", "50000"}};
        for (int type = -1; type <= 1; ++type) {
            // With no block chosen, the label shows 00 whatever the type.
            QTest::addRow("no block, type %d", type) << -1 << type << "00";
            for (int block = 0; block <= 2; ++block)
                QTest::addRow("block %d, type %d", block, type) << block << type << counts[block][type + 1];
        }
    }

    void ticketCount()
    {
        QFETCH(int, block);
        QFETCH(int, type);
        QFETCH(QString, label);
        App a;
        RaffleWindow w(a.session, &a.form);
        w.show();
        // The type is set without an activated signal, and the block chosen after it must still
        // read that type when it updates the label.
        find<QComboBox>(&w, "ticketType")->setCurrentIndex(type);
        select(find<QComboBox>(&w, "blockBox"), block);
        QCOMPARE(find<QLabel>(&w, "blockTotal")->text(), label);
    }

    void findMovesToTheFirstMatch()
    {
        App a;
        a.addRaffle(QStringLiteral("rifa do carro"), QStringLiteral("1 Número"));
        a.addRaffle(QStringLiteral("Rifa de Natal"), QStringLiteral("1 Número"));
        RaffleWindow w(a.session, &a.form);
        auto* raffleName = find<QLineEdit>(&w, "raffleName");
        w.show();
        // The window opens on the first stored raffle.
        QCOMPARE(raffleName->text(), QStringLiteral("rifa do carro"));
        // The two scripted answers feed the two clicks in order: the first matches another raffle,
        // the second matches none.
        a.services.dialogs.inputs = {QStringLiteral("Rifa"), QStringLiteral("xyz")};
        find<QPushButton>(&w, "findButton")->click();
        QCOMPARE(raffleName->text(), QStringLiteral("Rifa de Natal"));
        QCOMPARE(a.services.dialogs.shown.last().title, QStringLiteral("Informe Parte do Nome da Rifa a Localizar"));
        find<QPushButton>(&w, "findButton")->click();
        // A failed search leaves the current record where it was and says so.
        QCOMPARE(raffleName->text(), QStringLiteral("Rifa de Natal"));
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Rifa não localizada!"));
    }

    // A new raffle is saved with the preselected type and mode; a blank price hides the price.
    void newRaffleIsSaved()
    {
        App a;
        RaffleWindow w(a.session, &a.form);
        auto* newButton = find<QPushButton>(&w, "newButton");
        auto* saveButton = find<QPushButton>(&w, "saveButton");
        auto* raffleName = find<QLineEdit>(&w, "raffleName");
        w.show();
        newButton->click();
        // While a record is being edited, Novo turns into Cancelar and Excluir is disabled.
        QCOMPARE(newButton->text(), QStringLiteral("Cancelar"));
        QVERIFY(saveButton->isEnabled());
        QVERIFY(!find<QPushButton>(&w, "deleteButton")->isEnabled());
        QTest::keyClicks(raffleName, QStringLiteral("Rifa da escola"));
        QTest::keyClicks(find<QTextEdit>(&w, "description"), QStringLiteral("Uma TV"));
        // A price made only of spaces counts as blank, which hides the price panel once the raffle
        // is saved.
        QTest::keyClicks(find<QLineEdit>(&w, "price"), QStringLiteral("   "));
        // Nothing prints from a raffle not yet saved.
        find<QPushButton>(&w, "printButton")->click();
        QVERIFY(a.services.dialogs.lastText().startsWith(QStringLiteral("Você editou dados da Rifa mas não Gravou")));
        // No picture is shown while the new raffle is unsaved.
        QVERIFY(find<QLabel>(&w, "basicPicture")->pixmap().isNull());
        saveButton->click();
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
        // Saved without a picture, the basic preview shows the default one.
        QVERIFY(!find<QLabel>(&w, "basicPicture")->pixmap().isNull());
        QCOMPARE(newButton->text(), QStringLiteral("Novo"));
        QVERIFY(!saveButton->isEnabled());
        // Visibility is asked relative to the ticket preview frame, so the answer depends on the
        // panel alone and not on whether the frame is on screen.
        QVERIFY(!find<QFrame>(&w, "pricePanel")->isVisibleTo(find<QFrame>(&w, "ticketPreview")));
        QSqlQuery q = a.db().exec(QStringLiteral("SELECT Nome_rifa, Tipo, Imagem_tipo, Texto_rifa FROM Rifa_cad"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Rifa da escola"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("1 Número"));
        // Picture mode 0 and type 1 Número are the values the new record starts with.
        QCOMPARE(q.value(2).toInt(), 0);
        QVERIFY(q.value(3).toString().contains(QStringLiteral("Uma TV")));

        // "Cancelar" on a new raffle removes the unsaved row and shows the saved one again.
        newButton->click();
        QTest::keyClicks(raffleName, QStringLiteral("rascunho"));
        // This second click is Cancelar.
        newButton->click();
        QCOMPARE(raffleName->text(), QStringLiteral("Rifa da escola"));
        QCOMPARE(a.db().scalar(QStringLiteral("SELECT count(*) FROM Rifa_cad")).toInt(), 1);
    }

    void deleteAsksFirst()
    {
        App a;
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"));
        RaffleWindow w(a.session, &a.form);
        w.show();
        // Answers are used in order: No to the question, Ok to acknowledge the cancellation, then
        // Yes to the question on the second click.
        a.services.dialogs.answers = {No, Ok, Yes};
        find<QPushButton>(&w, "deleteButton")->click();
        // These are the first two boxes of the refused delete, question first.
        QCOMPARE(a.services.dialogs.texts().mid(0, 2),
                 (QStringList{"Deseja Excluir esse Cadastro de Rifa?", "Processo Cancelado!"}));
        QCOMPARE(a.services.dialogs.shown.first().title, QStringLiteral("Exclusão de Rifa"));
        find<QPushButton>(&w, "deleteButton")->click();
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Rifa Excluída com Sucesso!"));
        // Only the Yes answer removed the row.
        QCOMPARE(a.db().scalar(QStringLiteral("SELECT count(*) FROM Rifa_cad")).toInt(), 0);
    }

    // "Cancelar" on a changed raffle shows its stored picture mode again.
    void cancelShowsTheStoredPictureMode()
    {
        App a;
        // The raffle is stored with picture mode 1, the background that leaves the stub out.
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"), redPicture(a.folder.file(QStringLiteral("v.jpg"))), 1);
        RaffleWindow w(a.session, &a.form);
        w.show();
        auto* modeBox = find<QComboBox>(&w, "pictureModeBox");
        auto* newButton = find<QPushButton>(&w, "newButton");
        // Changing the mode alone puts the record into editing, so Novo reads Cancelar.
        select(modeBox, 2);
        QCOMPARE(newButton->text(), QStringLiteral("Cancelar"));
        QVERIFY(find<QLabel>(&w, "backgroundWithStub")->isVisible());
        newButton->click();
        QCOMPARE(newButton->text(), QStringLiteral("Novo"));
        QCOMPARE(modeBox->currentIndex(), 1);
        QVERIFY(find<QLabel>(&w, "backgroundWithoutStub")->isVisible());
        QVERIFY(!find<QLabel>(&w, "backgroundWithStub")->isVisible());
        // The preview reloads the stored red picture rather than showing an empty one.
        QVERIFY(isRed(find<QLabel>(&w, "backgroundWithoutStub")->pixmap().toImage()));
    }

    // Raffle B, whose picture is gone and whose price is blank, prints nothing of raffle A: the
    // default picture stands in, or none when the default is gone too.
    void aRaffleNeverPrintsAnotherRafflesPictureOrPrice_data()
    {
        QTest::addColumn<bool>("defaultPicture");
        QTest::newRow("default installed") << true;
        QTest::newRow("default gone") << false;
    }

    void aRaffleNeverPrintsAnotherRafflesPictureOrPrice()
    {
        QFETCH(bool, defaultPicture);
        App a;
        // The default picture lives in the program folder. The second data row deletes it, so B
        // has nothing to fall back on.
        if (!defaultPicture)
            QVERIFY(QFile::remove(a.folder.file(QStringLiteral("Rifa/SemImagem.jpg"))));
        const QString red = redPicture(a.folder.file(QStringLiteral("vermelha.jpg")));
        // This path never holds a file, and it is stored as B's picture.
        const QString gone = a.folder.file(QStringLiteral("sumiu.jpg"));
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"), red, 0, QStringLiteral("R$ 5,00"));
        // B is stored without a price, so Valor_rifa gets NULL.
        a.addRaffle(QStringLiteral("B"), QStringLiteral("1 Número"), gone, 0);
        RaffleWindow w(a.session, &a.form);
        w.show();
        // The window opens on A, with the price panel visible and A's red picture in the basic
        // preview.
        QVERIFY(find<QFrame>(&w, "pricePanel")->isVisibleTo(find<QFrame>(&w, "ticketPreview")));
        QVERIFY(isRed(find<QLabel>(&w, "basicPicture")->pixmap().toImage()));

        const RecordingPreviews& previews = a.services.previews;
        select(find<QComboBox>(&w, "blockBox"), 0);
        select(find<QComboBox>(&w, "printModeBox"), 0);
        // Prints tickets 0 to 1 of block 0 in print mode 0.
        find<QLineEdit>(&w, "printFrom")->setText(QStringLiteral("0"));
        find<QLineEdit>(&w, "printTo")->setText(QStringLiteral("1"));
        find<QPushButton>(&w, "printButton")->click();
        // Each print hands one report to the recording previews, so the count tells how many
        // prints went through.
        QCOMPARE(previews.reports.size(), 1);
        QVERIFY(isRed(previews.reports.last().detail.item(QStringLiteral("QRI_BASICA"))->image));
        QVERIFY(previews.reports.last().detail.item(QStringLiteral("QRL_VALOR"))->visible);

        // The list is cleared so the next check sees only the boxes raised by moving to B.
        a.services.dialogs.shown.clear();
        find<QToolButton>(&w, "nbNext")->click();
        // Moving to B reports its missing picture once, quoting the stored path.
        QCOMPARE(a.services.dialogs.texts(),
                 QStringList{QStringLiteral("Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi gravada (")
                             + gone + QStringLiteral(" )")});
        find<QPushButton>(&w, "printButton")->click();
        QCOMPARE(previews.reports.size(), 2);
        const report::Report& b = previews.reports.last();
        const QImage basic = b.detail.item(QStringLiteral("QRI_BASICA"))->image;
        // B's basic picture is the default when that file is installed and empty when it is not;
        // either way it is never A's red picture.
        QCOMPARE(basic.isNull(), !defaultPicture);
        QVERIFY(basic.isNull() || !isRed(basic));
        QVERIFY(!b.detail.item(QStringLiteral("QRL_VALOR"))->visible);
        // The printed text is B's, and B's price item is hidden.
        QVERIFY(b.detail.item(QStringLiteral("QRDB_TEXTO"))->text.contains(QStringLiteral("<p>B</p>")));
        QVERIFY(!find<QFrame>(&w, "pricePanel")->isVisibleTo(find<QFrame>(&w, "ticketPreview")));
    }

    // The stretch state of the background previews is the one the tickets print with.
    void stretchStateReachesTheTickets()
    {
        App a;
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"), redPicture(a.folder.file(QStringLiteral("v.jpg"))), 1);
        RaffleWindow w(a.session, &a.form);
        w.show();
        // Mode 1 shows only the background preview; the basic picture and the rich text are
        // hidden.
        QVERIFY(find<QLabel>(&w, "backgroundWithoutStub")->isVisible());
        QVERIFY(!find<QLabel>(&w, "basicPicture")->isVisible());
        QVERIFY(!find<QTextEdit>(&w, "ticketText")->isVisible());
        const RecordingPreviews& previews = a.services.previews;
        select(find<QComboBox>(&w, "blockBox"), 0);
        select(find<QComboBox>(&w, "printModeBox"), 0);
        // The normal and stretched actions set how the background is fitted, and each print
        // records the setting in force at its click.
        w.findChild<QAction*>(QStringLiteral("pictureNormalAction"))->trigger();
        find<QPushButton>(&w, "printButton")->click();
        w.findChild<QAction*>(QStringLiteral("pictureStretchedAction"))->trigger();
        find<QPushButton>(&w, "printButton")->click();
        QCOMPARE(previews.reports.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const report::Item* body = previews.reports.at(i).detail.item(QStringLiteral("QRI_TOTAL_SEM_CANHOTO"));
            QVERIFY(isRed(body->image));
            // The first print is centred and the second stretched, following the action triggered
            // before each.
            QCOMPARE(body->fit, i == 0 ? report::ImageFit::Center : report::ImageFit::Stretch);
            // Mode 1 puts nothing into the basic picture item.
            QVERIFY(previews.reports.at(i).detail.item(QStringLiteral("QRI_BASICA"))->image.isNull());
        }
    }

    // Typing, deleting and preparing the list; printing from it keeps the range typed.
    void listFromTypingToPrinting()
    {
        App a;
        a.addRaffle(QStringLiteral("A"), QStringLiteral("2 Números"));
        RaffleWindow w(a.session, &a.form);
        auto* numberToAdd = find<QLineEdit>(&w, "numberToAdd");
        auto* repeatedTotal = find<QLabel>(&w, "repeatedTotal");
        auto* prepareButton = find<QPushButton>(&w, "prepareButton");
        auto* printTo = find<QLineEdit>(&w, "printTo");
        w.show();
        select(find<QComboBox>(&w, "blockBox"), 0);
        // Print mode 1 opens the list panel and moves the print panel to a fixed position.
        select(find<QComboBox>(&w, "printModeBox"), 1);
        QVERIFY(find<QFrame>(&w, "listPanel")->isVisible());
        QCOMPARE(find<QFrame>(&w, "printPanel")->pos(), QPoint(570, 413));
        QVERIFY(find<QRadioButton>(&w, "printListOption")->isEnabled());
        // Each pair goes into the two fields and is stored as first-second, in typing order.
        const QList<std::pair<const char*, const char*>> typed = {{"12", "640"}, {"7", "512"}, {"3", "600"}};
        for (const auto& [first, second] : typed) {
            QTest::keyClicks(numberToAdd, QString::fromLatin1(first));
            QTest::keyClicks(find<QLineEdit>(&w, "secondNumberToAdd"), QString::fromLatin1(second));
            find<QPushButton>(&w, "addNumberButton")->click();
        }
        // The field filters input as it is typed, so the comma never gets in.
        QTest::keyClicks(numberToAdd, QStringLiteral("5,"));
        QCOMPARE(numberToAdd->text(), QStringLiteral("5")); // digits only
        numberToAdd->clear();
        QCOMPARE(w.numberList().entries, (QStringList{"12-640", "7-512", "3-600"}));
        QCOMPARE(repeatedTotal->text(), QStringLiteral("3"));

        find<QRadioButton>(&w, "printListOption")->click();
        QVERIFY(prepareButton->isVisible());
        // Preparing sets the end of the range to the entry count, 3 here, and hides the button
        // until the list changes.
        prepareButton->click();
        QCOMPARE(a.services.dialogs.lastText(),
                 QStringLiteral("OK, lista de Bilhetes Extras(Repetidos) prontos pra Imprimir. Pode informar agora o Intervalo a "
                                "Imprimir e click no botão IMPRIMIR"));
        QCOMPARE(printTo->text(), QStringLiteral("3"));
        QVERIFY(w.numberList().prepared);
        QVERIFY(!prepareButton->isVisible());

        // Deleting an entry makes the prepared table stale.
        find<QListWidget>(&w, "repeatedNumbers")->setCurrentRow(0);
        // Delete removes the selected entry, here the first one.
        QTest::keyClick(find<QListWidget>(&w, "repeatedNumbers"), Qt::Key_Delete);
        QCOMPARE(w.numberList().entries, (QStringList{"7-512", "3-600"}));
        QCOMPARE(repeatedTotal->text(), QStringLiteral("2"));
        // The prepared table no longer matches the entries, so the list is marked unprepared.
        QVERIFY(!w.numberList().prepared);

        const RecordingPreviews& previews = a.services.previews;
        find<QLineEdit>(&w, "printFrom")->setText(QStringLiteral("1"));
        printTo->setText(QStringLiteral("1"));
        // Printing from an unprepared list still goes through. The report holds position 1 of the
        // remaining entries, 7-512, and Rifa_rep afterwards holds both remaining entries.
        find<QPushButton>(&w, "printButton")->click();
        QCOMPARE(previews.reports.size(), 1);
        QCOMPARE(printTo->text(), QStringLiteral("1"));
        QCOMPARE(printedNumbers(previews.reports.first(), QStringLiteral("Numero1")), QStringList{"7"});
        QCOMPARE(printedNumbers(previews.reports.first(), QStringLiteral("Numero2")), QStringList{"512"});
        QCOMPARE(a.db().scalar(QStringLiteral("SELECT count(*) FROM Rifa_rep")).toInt(), 2);

        // "Limpar Lista" asks, clears and unprepares.
        a.services.dialogs.answers = {Yes};
        find<QPushButton>(&w, "clearListButton")->click();
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Deseja Limpa esta Lista?"));
        QCOMPARE(repeatedTotal->text(), QStringLiteral("0"));
        QVERIFY(!w.numberList().prepared);
    }

    // Space and assistive tools choose an option without a click; the option still does its work,
    // and choosing the chosen option keeps it chosen.
    void printOptionsReactToAnyChoice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("space") << QStringLiteral("space");
        QTest::newRow("assistive toggle") << QStringLiteral("toggle");
    }
    void printOptionsReactToAnyChoice()
    {
        QFETCH(QString, how);
        App a;
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"));
        RaffleWindow w(a.session, &a.form);
        auto* printListOption = find<QRadioButton>(&w, "printListOption");
        auto* printBlockOption = find<QRadioButton>(&w, "printBlockOption");
        w.show();
        select(find<QComboBox>(&w, "printModeBox"), 1);
        // A choice can come three ways: a mouse click, Space with focus on the option, or the
        // toggle action an assistive tool would call.
        auto choose = [&](QRadioButton* option) {
            if (how == QLatin1String("click")) {
                option->click();
            } else if (how == QLatin1String("space")) {
                option->setFocus();
                QTest::keyClick(option, Qt::Key_Space);
            } else {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(option);
                // The radio button must offer an action interface, or the third path cannot run at
                // all.
                QVERIFY(face && face->actionInterface());
                face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            }
        };
        // 9 is typed into the end field so the switch back to the block option can be seen
        // replacing it.
        find<QLineEdit>(&w, "printTo")->setText(QStringLiteral("9"));
        choose(printListOption);
        QVERIFY(printListOption->isChecked());
        QVERIFY(!printBlockOption->isChecked());
        QVERIFY(find<QPushButton>(&w, "prepareButton")->isVisible());
        // Choosing the checked option again must leave it checked.
        choose(printListOption);
        QVERIFY(printListOption->isChecked());
        choose(printBlockOption);
        QVERIFY(printBlockOption->isChecked());
        QVERIFY(!printListOption->isChecked());
        QVERIFY(!find<QPushButton>(&w, "prepareButton")->isVisible());
        // Switching to the block option resets the end of the range to 50.
        QCOMPARE(find<QLineEdit>(&w, "printTo")->text(), QStringLiteral("50"));
    }

    void listFilesThroughTheDialogs()
    {
        App a;
        a.addRaffle(QStringLiteral("A"), QStringLiteral("1 Número"));
        RaffleWindowOptions options;
        // The memory is shared with the test, so the test can read which list file the window
        // remembers.
        options.memory = std::make_shared<RaffleMemory>();
        RaffleWindow w(a.session, &a.form, options);
        w.show();
        select(find<QComboBox>(&w, "printModeBox"), 1);
        find<QPushButton>(&w, "saveListButton")->click();
        // An empty list is not saved, and the refusal box carries the program's title.
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Lista de Números a Repetir está Vazia!"));
        QCOMPARE(a.services.dialogs.shown.last().title, QStringLiteral("Orbalume"));

        const QString file = a.folder.file(QStringLiteral("Rifa/sorteados"));
        // 0042 keeps its leading zeros because entries are stored as typed.
        for (const char* n : {"15", "0042"}) {
            QTest::keyClicks(find<QLineEdit>(&w, "numberToAdd"), QString::fromLatin1(n));
            find<QPushButton>(&w, "addNumberButton")->click();
        }
        // The save dialog's answer is scripted, and the window appends .Rif to it, as the load
        // below shows.
        a.services.dialogs.saveFiles = {file};
        find<QPushButton>(&w, "saveListButton")->click();
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("Dados Gravados com sucesso!"));

        // Type index 1 is two numbers, so the one-number entries about to be loaded clash with it.
        find<QComboBox>(&w, "ticketType")->setCurrentIndex(1);
        a.services.dialogs.openFiles = {file + QStringLiteral(".Rif")};
        find<QPushButton>(&w, "loadListButton")->click();
        // The entries load despite the clash; the warning follows, and neither print option stays
        // chosen.
        QCOMPARE(w.numberList().entries, (QStringList{"15", "0042"}));
        QVERIFY(a.services.dialogs.lastText().startsWith(QStringLiteral("ATENÇÃO...Seu Bilhete é composto por 2 números")));
        // The memory keeps the loaded path, extension included.
        QCOMPARE(options.memory->lastListFile, file + QStringLiteral(".Rif"));
        QVERIFY(!find<QRadioButton>(&w, "printBlockOption")->isChecked());
        QVERIFY(!find<QRadioButton>(&w, "printListOption")->isChecked());
    }

    void baseRebuiltFromItsPanel()
    {
        App a;
        // The base is trimmed to 10,000 rows so a rebuild at size 0 replaces it with 1,000.
        a.db().exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > 10000"));
        RaffleWindow w(a.session, &a.form);
        auto* basePanel = find<QFrame>(&w, "basePanel");
        w.show();
        QVERIFY(!basePanel->isVisible());
        // F10 from a field opens the base panel, which starts hidden.
        QTest::keyClick(find<QLineEdit>(&w, "raffleName"), Qt::Key_F10);
        QVERIFY(basePanel->isVisible());
        QCOMPARE(basePanel->pos(), QPoint(93, 247));
        select(find<QComboBox>(&w, "baseSizeBox"), 0);
        find<QPushButton>(&w, "rebuildBaseButton")->click();
        // The rebuild's notice is the row count, shown in a box and in the panel's counter.
        QCOMPARE(a.services.dialogs.lastText(), QStringLiteral("1000"));
        QCOMPARE(find<widgets::ReadOnlyField>(&w, "baseCounter")->text(), QStringLiteral("1000"));
        QCOMPARE(a.db().scalar(QStringLiteral("SELECT count(*) FROM RifaBase")).toInt(), 1000);

        // The printing side now refuses the 9,999 block and names F10.
        select(find<QComboBox>(&w, "blockBox"), 1);
        select(find<QComboBox>(&w, "printModeBox"), 0);
        // Block 1 now lacks its partners, so the plan refuses it and names F10.
        find<QPushButton>(&w, "printButton")->click();
        QVERIFY(a.services.dialogs.lastText().contains(QStringLiteral("Pressione F10")));

        find<QToolButton>(&w, "closeBasePanelButton")->click();
        QVERIFY(!basePanel->isVisible());
    }

    void rebuildGivesTheFocusBackToRecriar()
    {
        App a;
        a.db().exec(QStringLiteral("DELETE FROM RifaBase WHERE rowid > 10000"));
        RaffleWindow w(a.session, &a.form);
        auto* rebuildBaseButton = find<QPushButton>(&w, "rebuildBaseButton");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(find<QLineEdit>(&w, "raffleName"), Qt::Key_F10);
        select(find<QComboBox>(&w, "baseSizeBox"), 0);
        rebuildBaseButton->setFocus();
        // The focus starts on RECRIAR, the button that is disabled while the rebuild runs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rebuildBaseButton));
        // A box that opens and closes during the run hands the window back while RECRIAR is
        // disabled: the window is active again with no focus.
        QTimer::singleShot(0, &w, [&w] { showFocusTakingBox(&w); });
        rebuildBaseButton->click();
        // The rebuild still completes even though the box opened and closed during it.
        QCOMPARE(a.db().scalar(QStringLiteral("SELECT count(*) FROM RifaBase")).toInt(), 1000);
        // QTRY_ keeps the event loop running, because activation and focus come back only after
        // queued events run.
        QTRY_VERIFY(QApplication::activeWindow() == &w);
        // Once the window is active again, the focus must return to RECRIAR.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rebuildBaseButton));
    }
};

QTEST_MAIN(TestRaffleWindow)
#include "tst_rafflewindow.moc"
