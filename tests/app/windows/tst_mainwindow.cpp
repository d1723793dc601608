/*
 * Qt Test cases for the main window, the bingo record editor, and the helpers they use for models,
 * scrambling, dates and money. Most cases build a test::ManagerApp, which holds a session, a main
 * window (form), a program folder and recording services. Its dialog service keeps every message
 * shown and answers questions from a queue the test fills beforehand. Cases that need a clean
 * start build TestServices and ProgramFolder themselves instead, and register a window factory
 * when needed. Editor cases drive widgets by object name and then read the result back from the
 * session's record and the event database.
 */
#include "app/tables.h"
#include "app/programfolder.h"
#include "app/scrambler.h"
#include "app/windows/cardbankwarning.h"
#include "app/windows/startup.h"
#include "app/session.h"
#include "app/windows/cardbankwarning.h"
#include "app/windows/mainwindow.h"
#include "app/windows/bingorecordwindow.h"
#include "app/windows/windowregistry.h"
#include <QDialog>
#include <QTimer>
#include "platform/text/dates.h"
#include "platform/text/money.h"
#include "platform/widgets/elidedlabel.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;


using namespace orb;

class TestMainWindow : public QObject {
    Q_OBJECT

    using App = test::ManagerApp;

    // Goes through edit, setValue and post, so the record holds the model before
    // activateRecordModel reads it.
    static void setRecordModel(Session& f, const QVariant& model)
    {
        f.bingoRecord->edit();
        f.bingoRecord->setValue("ModeloB", model);
        f.bingoRecord->post();
    }

private slots:
    // Registers the shared windows so that createWindow and MainWindow can build them by name.
    void initTestCase() { registerSharedWindows(); }

    // A screen reader hears the main window as a window named by its title, from the window
    // itself and from the application's list of windows it walks first.
    void heardAsAWindowWithItsTitle()
    {
        App app;
        app.form.show();
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&app.form);
        QVERIFY(i);
        QCOMPARE(i->role(), QAccessible::Window);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("ORBALUME 5.0"));
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        QAccessibleInterface* listed = nullptr;
        // Stops at the first child of the application whose object is the form.
        for (int c = 0; c < application->childCount() && !listed; ++c)
            if (QAccessibleInterface* child = application->child(c); child && child->object() == &app.form)
                listed = child;
        QVERIFY(listed);
        QCOMPARE(listed->role(), QAccessible::Window);
        QCOMPARE(listed->text(QAccessible::Name), app.form.windowTitle());
    }

    // The program's windows are heard as windows, named by their titles: a screen reader
    // announces a window by its title and focus when it becomes active again, while a dialog
    // is read whole. Qt's own dialogs (message boxes) stay dialogs.
    void workWindowsHeardAsWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("bingo record") << QStringLiteral("BingoRecordWindow");
        QTest::newRow("about") << QStringLiteral("AboutWindow");
    }
    void workWindowsHeardAsWindows()
    {
        QFETCH(QString, window);
        App app;
        // createWindow builds the window registered under that name. The unique_ptr deletes it
        // before app goes out of scope.
        std::unique_ptr<QWidget> w(createWindow(window, app.session, &app.form));
        QVERIFY(w);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w.get());
        QCOMPARE(i->role(), QAccessible::Window);
        QCOMPARE(i->text(QAccessible::Name), w->windowTitle());
        // A plain QDialog is the control case: it has to keep the Dialog role.
        QDialog qts(&app.form);
        QCOMPARE(QAccessible::queryAccessibleInterface(&qts)->role(), QAccessible::Dialog);
    }

    // The borderless window is dragged by its bare background only. A press on a launcher,
    // enabled or not, or on the close picture is theirs: with a window manager a drag started
    // there would hold the mouse and the keyboard.
    void draggedOnlyByItsBackground_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("drags");
        // An empty name stands for the bare background.
        QTest::newRow("background") << QString() << true;
        QTest::newRow("launcher") << QStringLiteral("generateCardsLauncher") << false;
        QTest::newRow("disabled launcher") << QStringLiteral("verificationLauncher") << false;
        QTest::newRow("menu label") << QStringLiteral("helpMenuTitle") << false;
        QTest::newRow("close picture") << QStringLiteral("closeButton") << false;
    }
    void draggedOnlyByItsBackground()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, drags);
        App app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        // Disabled here so that the disabled launcher row presses a widget that is not enabled.
        test::find<widgets::ImageButton>(&app.form, "verificationLauncher")->setEnabled(false);
        QWidget* target = pressed.isEmpty() ? &app.form : app.form.findChild<QWidget*>(pressed);
        QVERIFY(target);
        // A point of the target that nothing else covers; for the bare background, a corner.
        const QPoint at = pressed.isEmpty() ? QPoint(4, app.form.height() - 4) : target->rect().center();
        const QPoint before = app.form.pos();
        const QPoint global = target->mapToGlobal(at);
        // Delivered as the window system delivers it: to the widget under the pointer, passed
        // up to the window when that widget leaves it.
        QWidget* under = app.form.childAt(app.form.mapFromGlobal(global));
        // childAt returns null over the bare background, so this confirms the chosen point hits
        // the target and nothing covers it.
        QCOMPARE(under, pressed.isEmpty() ? nullptr : target);
        if (!under)
            under = &app.form;
        // The press goes to the widget under the pointer. The move and release, 40 right and 30
        // down, go to the form, as they would once the form holds the mouse.
        QMouseEvent press(QEvent::MouseButtonPress, under->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(under, &press);
        QMouseEvent move(QEvent::MouseMove, app.form.mapFromGlobal(QPointF(global + QPoint(40, 30))),
                         QPointF(global + QPoint(40, 30)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&app.form, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, app.form.mapFromGlobal(QPointF(global + QPoint(40, 30))),
                            QPointF(global + QPoint(40, 30)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&app.form, &release);
        // The window moves exactly when the row expects a drag.
        QCOMPARE(app.form.pos() != before, drags);
    }

    void activatesModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("table");
        // Both 75x20 and the empty model give 20. The capital X in 75X20 is not recognised, so the
        // model started at 15 stays.
        QTest::newRow("75x20") << "75x20" << 20 << "cartelas.DB";
        QTest::newRow("empty") << "" << 20 << "cartelas.DB";
        QTest::newRow("75x25") << "75x25" << 25 << "cartelas25.DB";
        QTest::newRow("75x15") << "75x15" << 15 << "cartelas15.DB";
        QTest::newRow("capital X keeps the previous model") << "75X20" << 15 << "cartelas15.DB";
    }

    void activatesModel()
    {
        QFETCH(QString, model);
        QFETCH(int, expected);
        QFETCH(QString, table);
        App app;
        // Starts from model 15 with its card table closed, so each row shows only what activation
        // changes.
        app.session.cardModel = 15;
        app.session.cardTableFile = QStringLiteral("cartelas15.DB");
        app.session.activeCards->close();
        app.session.activeCards->setTable(Table(QStringLiteral("cartelas15.DB")));
        setRecordModel(app.session, model);
        app.session.activateRecordModel();
        QCOMPARE(int(app.session.cardModel), expected);
        QCOMPARE(app.session.cardTableFile, table);
        QCOMPARE(app.session.activeCards->tableName(), table);
        QVERIFY(!app.session.activeCards->isActive()); // activation never reopens the card table
    }

    void unknownModelAtFirstStartFallsBackToStandard()
    {
        App app;
        setRecordModel(app.session, "75X20");
        // With card model 0 there is no earlier model to keep, so the unrecognised 75X20 falls
        // back to 20 and cartelas.DB.
        app.session.cardModel = 0;
        app.session.cardTableFile.clear();
        app.session.activateRecordModel();
        QCOMPARE(int(app.session.cardModel), 20);
        QCOMPARE(app.session.cardTableFile, QStringLiteral("cartelas.DB"));
    }

    void scramblerIsItsOwnInverseAndKeepsDigitsPrintable()
    {
        // Each scrambled digit must land in printable ASCII, from 32 to 126.
        for (int c = '0'; c <= '9'; ++c) {
            const QString s = scrambleText(QString(QChar(c)));
            QVERIFY2(s.at(0).unicode() >= 32 && s.at(0).unicode() <= 126, qPrintable(s));
        }
        // Scrambling twice gives back the input, empty text included.
        for (const QString& text : {QStringLiteral("60"), QStringLiteral(""), QStringLiteral("999999"), QStringLiteral("Ab9 ")})
            QCOMPARE(scrambleText(scrambleText(text)), text);
        // A stored count reads back as the same number, and empty text reads as no value.
        QCOMPARE(readStoredCount(storedCount(60)), std::optional<int>(60));
        QCOMPARE(readStoredCount(QString()), std::optional<int>());
    }

    void fewestPointsIsCreatedThenToggled()
    {
        App app;
        // The setting starts at 0, and each toggle flips both the setting and the action's
        // caption.
        QCOMPARE(app.services.settings.value("MENOSPONTOS").toInt(), 0);
        QCOMPARE(test::find<QAction>(&app.form, "menosPontosAction")->text(), QStringLiteral("Habilitar uso de Menos Pontos"));
        app.form.toggleFewestPoints();
        QCOMPARE(app.services.settings.value("MENOSPONTOS").toInt(), 1);
        QCOMPARE(test::find<QAction>(&app.form, "menosPontosAction")->text(), QStringLiteral("Desabilitar uso de Menos Pontos"));
        app.form.toggleFewestPoints();
        QCOMPARE(app.services.settings.value("MENOSPONTOS").toInt(), 0);
        QCOMPARE(test::find<QAction>(&app.form, "menosPontosAction")->text(), QStringLiteral("Habilitar uso de Menos Pontos"));
    }

    void missingCardTableWarnsAndCarriesOn()
    {
        App app;
        app.session.cardModel = 25;
        // With model 25 and its card table dropped, the warning appears once. Model 20, whose
        // table is still there, adds no second message.
        app.session.eventDatabase->exec("DROP TABLE cartelas25");
        warnIfCardBankMissing(app.session);
        QCOMPARE(app.services.dialogs.shown.size(), 1);
        QVERIFY(app.services.dialogs.lastText().contains("Modelo de bingo 75x25, se o sistema Aprensentar falha"));
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("ORBALUME 5"));
        app.session.cardModel = 20;
        warnIfCardBankMissing(app.session);
        QCOMPARE(app.services.dialogs.shown.size(), 1);
    }

    void reconnectingClosesDatasetsAndTheyReopen()
    {
        App app;
        QVERIFY(app.session.bingoRecord->isActive());
        QVERIFY(app.session.activeCards->isActive());
        // A second event folder with its own record.
        const QString other = app.folder.file("BINGO_02");
        {
            // The inner scope closes dst before the connection. The new database gets copies of
            // identifica and cartelas from the program database and is then retitled.
            Database::createFile(other);
            Database dst(QStringLiteral("dst"));
            dst.setFolder(other);
            copyTables(dst, app.session.programDatabase->filePath(), {Table("identifica.DB"), Table("cartelas.DB")});
            dst.exec(QString::fromUtf8("UPDATE identifica SET \"TITULO\"='Outro Evento'"));
        }
        // Connecting closes both datasets. They are reopened here by hand and then read the new
        // folder's title.
        Session::connectDatabase(app.session.eventDatabase, other);
        QVERIFY(!app.session.bingoRecord->isActive());
        QVERIFY(!app.session.activeCards->isActive());
        app.session.bingoRecord->open();
        app.session.activeCards->open();
        QCOMPARE(app.session.bingoRecord->text("TITULO"), QStringLiteral("Outro Evento"));
    }

    void editorSavesAndChangesModel()
    {
        App app;
        // After the save below, Art_cab reads back unchanged while Art_capa reads back empty.
        app.session.bingoRecord->edit();
        app.session.bingoRecord->setValue("Art_cab", "/a/cab.jpg");
        app.session.bingoRecord->setValue("Art_capa", "/a/capa.jpg");
        app.session.bingoRecord->post();
        BingoRecordWindow editor(app.session);
        editor.show();
        QVERIFY(!test::find<QPushButton>(&editor, "saveButton")->isEnabled());
        QCOMPARE(test::find<QComboBox>(&editor, "model")->currentText(), QStringLiteral("75x20"));
        QVERIFY(test::find<QLabel>(&editor, "modelDescription")->text().endsWith("Padrão - Mais Usado"));

        // Typing a title puts the record into edit and enables saving.
        QTest::keyClicks(test::find<QLineEdit>(&editor, "title"), "X");
        QVERIFY(app.session.bingoRecord->isEditing());
        QVERIFY(test::find<QPushButton>(&editor, "saveButton")->isEnabled());
        test::find<QComboBox>(&editor, "model")->setCurrentIndex(1);
        // setCurrentIndex alone never emits activated, so it is emitted here to run the editor's
        // handler as a user's choice would.
        emit test::find<QComboBox>(&editor, "model")->activated(1);
        QCOMPARE(editor.editor().chosenModel(), 25);
        // The save applies model 25 to the session and leaves the card dataset closed.
        editor.saveRecord();
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Dados gravados com sucesso!"));
        QVERIFY(!test::find<QPushButton>(&editor, "saveButton")->isEnabled());
        QCOMPARE(int(app.session.cardModel), 25);
        QCOMPARE(app.session.cardTableFile, QStringLiteral("cartelas25.DB"));
        QVERIFY(!app.session.activeCards->isActive());
        QCOMPARE(app.session.eventDatabase->scalar("SELECT \"Art_capa\" FROM identifica").toString(), QString());
        QCOMPARE(app.session.eventDatabase->scalar("SELECT \"Art_cab\" FROM identifica").toString(), QStringLiteral("/a/cab.jpg"));
        QCOMPARE(app.session.eventDatabase->scalar("SELECT \"ModeloB\" FROM identifica").toString(), QStringLiteral("75x25"));

        // A second save without a change does nothing and says nothing.
        const int messages = app.services.dialogs.shown.size();
        editor.saveRecord();
        QCOMPARE(app.services.dialogs.shown.size(), messages);
    }

    void prizePanel()
    {
        App app;
        setRecordModel(app.session, "75x15");
        BingoRecordWindow editor(app.session);
        editor.show();
        editor.openPrizes();
        QVERIFY(test::find<QFrame>(&editor, "prizesPanel")->isVisible());
        // The prize count is the chosen index plus one: index 0 shows one box and the one-prize
        // note, index 9 shows ten boxes.
        test::find<QComboBox>(&editor, "prizeCountChoice")->setCurrentIndex(0);
        editor.choosePrizeCount();
        QVERIFY(test::find<QLineEdit>(&editor, "prize1")->isVisible());
        QVERIFY(!test::find<QLineEdit>(&editor, "prize2")->isVisible());
        QVERIFY(test::find<QLabel>(&editor, "onePrizeNote")->isVisible());
        QVERIFY(test::find<QPushButton>(&editor, "confirmPrizesButton")->isEnabled());
        test::find<QComboBox>(&editor, "prizeCountChoice")->setCurrentIndex(9);
        editor.choosePrizeCount();
        QVERIFY(test::find<QLineEdit>(&editor, "prize10")->isVisible());
        QVERIFY(!test::find<QLabel>(&editor, "onePrizeNote")->isVisible());

        // "FECHAR" with a pending change asks; No keeps the panel.
        app.services.dialogs.answers = {No};
        // No keeps the panel open while a prize change is pending.
        editor.closePrizes();
        QVERIFY(test::find<QFrame>(&editor, "prizesPanel")->isVisible());
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"));

        test::find<QComboBox>(&editor, "prizeCountChoice")->setCurrentIndex(6);
        editor.choosePrizeCount();
        editor.confirmPrizes();
        QVERIFY(!test::find<QFrame>(&editor, "prizesPanel")->isVisible());
        // Index 6 gives 7 prizes, stored scrambled in Total_premio15 and read back through
        // readStoredCount.
        QCOMPARE(readStoredCount(app.session.eventDatabase->scalar("SELECT \"Total_premio15\" FROM identifica").toString()), std::optional<int>(7));
        QCOMPARE(test::find<QLabel>(&editor, "prizeCount")->text(), QStringLiteral("7"));
        QVERIFY(!test::find<QPushButton>(&editor, "confirmPrizesButton")->isEnabled());
    }

    void invalidDateIsRefusedAndLeavingDiscards()
    {
        App app;
        app.session.bingoRecord->edit();
        app.session.bingoRecord->setDate("REALIZAR", QDate(2026, 5, 1));
        app.session.bingoRecord->post();
        BingoRecordWindow editor(app.session);
        editor.show();
        QCOMPARE(test::find<QLineEdit>(&editor, "eventDate")->text(), QStringLiteral("01/05/26"));
        test::find<QLineEdit>(&editor, "eventDate")->setText("31/02/26");
        // setText does not emit textEdited, so it is emitted here as typing would.
        emit test::find<QLineEdit>(&editor, "eventDate")->textEdited("31/02/26");
        // The 31st of February is not a real day, so it is refused with a warning and the record
        // keeps its old date.
        QVERIFY(!editor.takeEventDate());
        QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Data inválida!"));
        QCOMPARE(app.services.dialogs.shown.last().title, QStringLiteral("Atenção"));
        QCOMPARE(app.session.bingoRecord->date("REALIZAR"), QDate(2026, 5, 1));

        test::find<QLineEdit>(&editor, "eventDate")->setText("15/08/27");
        QVERIFY(editor.takeEventDate());
        QCOMPARE(app.session.bingoRecord->date("REALIZAR"), QDate(2027, 8, 15));

        // Leaving without saving: No keeps the window, Yes discards the edits for good.
        QTest::keyClicks(test::find<QLineEdit>(&editor, "title"), "ZZ");
        app.services.dialogs.answers = {No};
        // confirmClose returns false on No and true on Yes; Yes also takes the record out of edit.
        QVERIFY(!editor.confirmClose());
        app.services.dialogs.answers = {Yes};
        QVERIFY(editor.confirmClose());
        QVERIFY(!app.session.bingoRecord->isEditing());
        // Posting an unrelated field afterwards shows the ZZ title and the new date were thrown
        // away, not just left pending.
        app.session.bingoRecord->edit();
        app.session.bingoRecord->setValue("Serie", "9");
        app.session.bingoRecord->post();
        QVERIFY(!app.session.eventDatabase->scalar("SELECT \"TITULO\" FROM identifica").toString().endsWith("ZZ"));
        QCOMPARE(app.session.eventDatabase->scalar("SELECT \"REALIZAR\" FROM identifica").toString(), QStringLiteral("2026-05-01"));
    }

    void editorTextsKeepToTheirFieldWidths_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("title") << "title" << "TITULO" << 80;
        QTest::newRow("promoter") << "promoter" << "PROMOVIDO" << 100;
        QTest::newRow("footer") << "footerLine2" << QString::fromUtf8("RODAPÉ") << 150;
        QTest::newRow("series") << "series" << "Serie" << 10;
        QTest::newRow("first prize") << "prize1" << "pri" << 50;
        QTest::newRow("tenth prize") << "prize10" << "Dez" << 50;
    }

    void editorTextsKeepToTheirFieldWidths()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(int, width);
        App app;
        BingoRecordWindow editor(app.session);
        editor.show();
        // The prize boxes can only be reached after the panel opens with ten prizes.
        if (control.startsWith("prize")) {
            editor.openPrizes();
            test::find<QComboBox>(&editor, "prizeCountChoice")->setCurrentIndex(9);
            editor.choosePrizeCount();
        }
        auto* edit = editor.findChild<QLineEdit*>(control);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        // Types 15 characters too many, for example 95 for the title, and expects both the box and
        // the record field to stop at 80.
        QTest::keyClicks(edit, QString(width + 15, QLatin1Char('W')));
        QCOMPARE(edit->text().size(), width);
        QCOMPARE(app.session.bingoRecord->text(field).size(), width);
    }

    void editorShowsPriceAsMoneyAndDateWithCalendar()
    {
        App app;
        app.session.bingoRecord->edit();
        // Valor is held in cents: 1050 shows as R$ 10,50, and typing 12,5 stores 1250.
        app.session.bingoRecord->setValue("Valor", 1050);
        app.session.bingoRecord->setDate("REALIZAR", QDate(2026, 5, 1));
        app.session.bingoRecord->post();
        BingoRecordWindow editor(app.session);
        editor.show();
        QCOMPARE(test::find<QLineEdit>(&editor, "price")->text(), QStringLiteral("R$ 10,50"));
        test::find<QLineEdit>(&editor, "price")->selectAll();
        QTest::keyClicks(test::find<QLineEdit>(&editor, "price"), "12a,5");  // the letter is refused as typed
        QCOMPARE(test::find<QLineEdit>(&editor, "price")->text(), QStringLiteral("12,5"));
        QCOMPARE(app.session.bingoRecord->value("Valor").toLongLong(), 1250LL);

        test::find<QToolButton>(&editor, "calendarButton")->click();
        auto* calendar = editor.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2026, 5, 1));
        // Emitting activated stands for picking a day in the calendar.
        emit calendar->activated(QDate(2026, 6, 20));
        QCOMPARE(test::find<QLineEdit>(&editor, "eventDate")->text(), QStringLiteral("20/06/26"));
        QCOMPARE(app.session.bingoRecord->date("REALIZAR"), QDate(2026, 6, 20));
        QVERIFY(test::find<QPushButton>(&editor, "saveButton")->isEnabled());

        // GRAVAR writes the price back as money: the field shown otherwise than typed is told,
        // the fields shown as typed are not.
        test::HeardEvents heard;
        test::find<QPushButton>(&editor, "saveButton")->click();
        // The short wait lets the queued accessibility events arrive before they are read.
        QTest::qWait(50);
        QCOMPARE(test::find<QLineEdit>(&editor, "price")->text(), QStringLiteral("R$ 12,50"));
        QStringList told;
        for (const test::HeardEvents::Heard& h : heard.all())
            if (h.announcedFor)
                told << h.name;
        // Only the price is announced: its text changed from the typed 12,5 to R$ 12,50, while the
        // other fields kept what was typed.
        QCOMPARE(told, QStringList{QStringLiteral("PREÇO: R$ 12,50")});
    }

    void helpSaysSoWhenNothingOpensIt()
    {
        App app;
        // The first call opens Ajuda.html through the document service without any message. Once
        // opening fails, a message says so.
        app.form.openHelpManual();
        QCOMPARE(app.services.documents.opened, QStringList{app.folder.file("Ajuda.html")});
        QVERIFY(app.services.dialogs.shown.isEmpty());
        app.services.documents.opens = false;
        app.form.openHelpManual();
        QVERIFY2(app.services.dialogs.lastText().startsWith("Não foi possível abrir o Manual de Ajuda"),
                 qPrintable(app.services.dialogs.lastText()));
    }

    void longEventNamesEndWithAnEllipsis()
    {
        App app;
        const QString name = QStringLiteral("Bingo Beneficente da Associação dos Moradores do Bairro Jardim Primavera "
                                            "em Favor da Reforma da Creche");
        test::find<QLabel>(&app.form, "eventName")->setText(name);
        auto* label = qobject_cast<widgets::ElidedLabel*>(test::find<QLabel>(&app.form, "eventName"));
        QVERIFY(label);
        // The shown text ends with the ellipsis character U+2026 and starts with the name, while
        // text() still returns the full name.
        QVERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
        QVERIFY(name.startsWith(label->shownText().chopped(1)));
        QCOMPARE(label->text(), name);
    }

    void enterMovesToTheNextField()
    {
        App app;
        BingoRecordWindow editor(app.session);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        test::find<QLineEdit>(&editor, "title")->setFocus();
        // Return moves focus from the title to the promoter. From the series it moves elsewhere,
        // and a prize box keeps it.
        QTest::keyClick(test::find<QLineEdit>(&editor, "title"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), test::find<QLineEdit>(&editor, "promoter"));
        test::find<QLineEdit>(&editor, "series")->setFocus();
        QTest::keyClick(test::find<QLineEdit>(&editor, "series"), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != test::find<QLineEdit>(&editor, "series"));
        // The prize boxes keep Enter to themselves.
        editor.openPrizes();
        test::find<QLineEdit>(&editor, "prize1")->setFocus();
        QTest::keyClick(test::find<QLineEdit>(&editor, "prize1"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), test::find<QLineEdit>(&editor, "prize1"));
    }

    void chooserOnlyWithTwoOrMoreEvents()
    {
        test::TestServices services;
        test::ProgramFolder folder;
        int shown = 0;
        bool panelVisible = false;
        // The factory registered as EventsWindow builds a dialog with a hidden chooserPanel. On
        // the first loop turn it counts the opening, records whether the panel was shown, and
        // accepts.
        registerWindow(QStringLiteral("EventsWindow"), [&](app::Session&, QWidget* parent) {
            auto* w = new QDialog(parent);
            auto* panel = new QWidget(w);
            panel->setObjectName(QStringLiteral("chooserPanel"));
            panel->hide();
            QTimer::singleShot(0, w, [&, w, panel] {
                ++shown;
                panelVisible = panel->isVisible();
                w->accept();
            });
            return w;
        });
        {
            // With the folder's single event, building the main window opens no events window.
            Session session;
            MainWindow form(session);
            QCOMPARE(shown, 0);
        }
        {
            Database db(QStringLiteral("x"));
            db.setFolder(folder.path());
            // A second Event_ger row makes two events, so the next main window opens the chooser
            // once, with its panel showing.
            db.exec("INSERT INTO Event_ger (\"EVENTO_GER\", \"CAMINHO_BD\") VALUES ('Segundo', 'BINGO_02')");
        }
        Session session;
        MainWindow form(session);
        QCOMPARE(shown, 1);
        QVERIFY(panelVisible); // shown as the reduced chooser
    }

    void startupOrderAndSpeed()
    {
        test::TestServices services;
        test::ProgramFolder folder(false); // empty: the first start installs it
        QElapsedTimer t;
        t.start();
        StartedManager started = startManager(*qApp, false);
        started.mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.mainWindow));
        qInfo() << "start-up to main window shown (ms):" << t.elapsed();
        // The progress gauge has to pass through these steps in this order.
        QCOMPARE(started.gaugeSteps, (QList<int>{10, 30, 40, 50, 60, 80, 90, 100}));
        QCOMPARE(int(started.session->cardModel), 20);
        QVERIFY(test::find<widgets::ImageButton>(started.mainWindow, "bingoRecordLauncher")->isEnabled());
        QVERIFY(QFileInfo::exists(folder.file("Public/img_tmp.ini")));
        for (const char* dir : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num", "Rifa", "mod", "tmp"})
            QVERIFY2(QFileInfo(folder.file(dir)).isDir(), dir);
        started.mainWindow->close();
        // The window and the session from startManager are deleted here, the window first.
        delete started.mainWindow;
        delete started.session;
    }

    void shortDatePivot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // Two-digit years 00 to 79 are read as the 2000s and 80 upward as the 1900s. A four-digit
        // year is taken as it is, and an impossible day or a blank mask gives an invalid date.
        QTest::newRow("00") << "01/02/00" << QDate(2000, 2, 1);
        QTest::newRow("79") << "31/12/79" << QDate(2079, 12, 31);
        QTest::newRow("80") << "01/01/80" << QDate(1980, 1, 1);
        QTest::newRow("four digits") << "15/03/2027" << QDate(2027, 3, 15);
        QTest::newRow("no such day") << "31/02/26" << QDate();
        QTest::newRow("empty mask") << "  /  /  " << QDate();
    }

    void shortDatePivot()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(parseShortDate(text), expected);
    }

    void money_data()
    {
        QTest::addColumn<qlonglong>("cents");
        QTest::addColumn<QString>("text");
        // Cents are formatted with a dot between thousands and a comma before the cents, with a
        // minus sign after the prefix. Parsing gives back the same cents.
        QTest::newRow("zero") << 0LL << "R$ 0,00";
        QTest::newRow("thousands") << 123450LL << "R$ 1.234,50";
        QTest::newRow("millions") << 123456789LL << "R$ 1.234.567,89";
        QTest::newRow("negative") << -5LL << "R$ -0,05";
    }

    void money()
    {
        QFETCH(qlonglong, cents);
        QFETCH(QString, text);
        QCOMPARE(formatMoney(cents), text);
        QCOMPARE(parseMoney(text), std::optional<qint64>(cents));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
