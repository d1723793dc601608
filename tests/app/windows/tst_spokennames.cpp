// What a screen reader hears in the manager: every window it registers (with the main window,
// the splash, the report holders made at start-up and the results page), panels shown, speaks
// the words on screen; labels that show a value speak it after their caption and follow it.
// Every feature window can also be left from the keyboard alone, its grids full of records too.

#include "../../draw/windows/drawapp.h"
#include "../eventtestutil.h"
#include "accessibilityaudit.h"
#include "heardevents.h"
#include "app/manager/events.h"
#include "app/manager/windows/eventswindow.h"
#include "app/windows/splashwindow.h"
#include "app/windows/startup.h"
#include "app/windows/windowregistry.h"
#include "cards/windows/readymodelwindows.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/recordedroundswindow.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/verificationwindow.h"
#include "main/managerwindows.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/textfields.h"
#include "sales/windows/settlementwindow.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace orb;
using namespace orb::app;

namespace {

using App = test::DrawApp;
using orb::test::find;

// A bar drawn by hand that tells assistive tools it is a progress bar and offers no value, as
// one that draws its own would.
constexpr const char* HandDrawnBar = "orbTestHandDrawnBar";

QAccessibleInterface* handDrawnBarAccessible(const QString&, QObject* o)
{
    if (o->isWidgetType() && o->property(HandDrawnBar).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::ProgressBar);
    return nullptr;
}

// A text box that takes no typing and tells assistive tools it is editable, as Qt's own read-only
// line edit does.
constexpr const char* ToldEditable = "orbTestToldEditable";

class ToldEditableAccessible : public QAccessibleWidget {
public:
    explicit ToldEditableAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = true;
        return s;
    }
};

QAccessibleInterface* toldEditableAccessible(const QString&, QObject* o)
{
    if (o->isWidgetType() && o->property(ToldEditable).toBool())
        return new ToldEditableAccessible(static_cast<QWidget*>(o));
    return nullptr;
}

// The ready-model windows the model panel makes on demand, by the names they are given.
QStringList onDemandReadyWindows()
{
    QStringList names;
    for (int model : {20, 25, 15})
        for (cards::ReadyKind kind : {cards::ReadyKind::A5C1, cards::ReadyKind::A4C2, cards::ReadyKind::A4C3})
            names << cards::readyWindowClass(model, kind).mid(1);
    return names;
}

// The window the row names. Windows that open from another one open over it, as the operator
// meets them: the results page, the recorded rounds and the single-card check over the
// verification, the settlement's support panel over the settlement, the ready-model windows
// made for the model panel.
std::unique_ptr<QWidget> open(App& app, const QString& window, std::unique_ptr<QWidget>& owner)
{
    if (window == QLatin1String("SplashWindow"))
        return std::make_unique<SplashWindow>();
    if (window == QLatin1String("ResultsWindow") || window == QLatin1String("RecordedRoundsWindow")
        || window == QLatin1String("CardCheckWindow (cartela 7)")) {
        owner.reset(createWindow(QStringLiteral("VerificationWindow"), app.session, &app.form));
        auto* conf = static_cast<draw::VerificationWindow*>(owner.get());
        if (window == QLatin1String("ResultsWindow"))
            return std::make_unique<draw::ResultsWindow>(conf->verification(), false, conf);
        if (window == QLatin1String("RecordedRoundsWindow"))
            return std::make_unique<draw::RecordedRoundsWindow>(conf->verification(), conf);
        auto check = std::make_unique<draw::CardCheckWindow>(app.session, conf->round(), conf);
        check->showCard(QStringLiteral("7"));
        return check;
    }
    if (window == QLatin1String("SettlementDialog")) {
        owner.reset(createWindow(QStringLiteral("SettlementWindow"), app.session, &app.form));
        sales::Settlement handOut;
        handOut.handOut = 1;
        handOut.cards = 50;
        handOut.handOutDate = QDate(2026, 1, 10);
        handOut.commission = 50;
        return std::make_unique<sales::SettlementDialog>(static_cast<sales::SettlementWindow*>(owner.get()), *app.session.eventDatabase, handOut);
    }
    if (onDemandReadyWindows().contains(window)) {
        owner = std::make_unique<QWidget>();
        for (int model : {20, 25, 15})
            cards::createOnDemandReadyWindows(model, owner.get());
        return std::unique_ptr<QWidget>(owner->findChild<QWidget*>(window, Qt::FindDirectChildrenOnly));
    }
    return std::unique_ptr<QWidget>(isWindowRegistered(window) ? createWindow(window, app.session, &app.form)
                                                               : createStartupWindow(window, app.session, &app.form));
}

// The row's window, or the main window when the row names none.
QWidget* rowWindow(App& app, const QString& window, std::unique_ptr<QWidget>& owner, std::unique_ptr<QWidget>& made)
{
    if (window.isEmpty())
        return &app.form;
    made = open(app, window, owner);
    return made.get();
}

// The row's window, shown, and its control of that name (nullptr when either is missing).
template <typename T>
T* shownControl(App& app, const QString& window, const QString& name, std::unique_ptr<QWidget>& owner,
                std::unique_ptr<QWidget>& w)
{
    w = open(app, window, owner);
    if (!w)
        return nullptr;
    w->show();
    return w->findChild<T*>(name);
}

void choose(QWidget* w, const char* combo, const QString& text)
{
    auto* c = test::find<QComboBox>(w, combo);
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The window the row names, shown with its grid listing records: whatever the window needs
// written beforehand, and done on it afterwards, to get there.
std::unique_ptr<QWidget> openWithRows(App& app, const QString& window)
{
    platform::Database& db = *app.session.eventDatabase;
    platform::Database& manager = *app.session.programDatabase;
    if (window == QLatin1String("SellersWindow") || window == QLatin1String("SettlementWindow")) {
        db.exec("INSERT INTO cadVendedor (Codvend, Nome) VALUES (1, 'Joana'), (2, 'Bruno')");
        for (int i = 1; i <= 6; ++i)
            db.exec("INSERT INTO cart_entre (Codvend, DataEntrega, Total_cart, Comissao) VALUES (1, '2026-01-10', ?, 50)", {10 * i});
    } else if (window == QLatin1String("CashBookWindow")) {
        const int reg = manager.exec("INSERT INTO Cad_cx (Nome_evento) VALUES ('Bingo da Festa')").lastInsertId().toInt();
        for (int i = 1; i <= 6; ++i)
            manager.exec("INSERT INTO Caixa (Cod_evento, Categoria, Descricao, Data, Receita) VALUES (?, 'Diversos', ?, '2026-01-12', ?)",
                         {reg, QStringLiteral("entrada %1").arg(i), 100 * i});
    } else if (window == QLatin1String("EventsWindow")) {
        for (const char* folder : {"BINGO_02", "BINGO_03"}) {
            if (!app::createEventFolder(QString::fromLatin1(folder)).done)
                return nullptr;
            test::addEventRecord(app.session, QStringLiteral("Evento ") + QLatin1String(folder), QString::fromLatin1(folder));
        }
    }

    std::unique_ptr<QWidget> w(createWindow(window, app.session, &app.form));
    // Start-up shows the events window as the chooser: the list of events and "Conectar".
    if (auto* events = qobject_cast<EventsWindow*>(w.get()))
        test::find<QFrame>(events, "chooserPanel")->setVisible(true);
    w->show();
    if (window == QLatin1String("SettlementWindow")) {
        choose(w.get(), "searchByBox", QStringLiteral("Nome Vendedor"));
        choose(w.get(), "sellerNameBox", QStringLiteral("Todos"));
    } else if (window == QLatin1String("CashBookWindow")) {
        choose(w.get(), "registerBox", QStringLiteral("Bingo da Festa"));
    } else if (window == QLatin1String("VerificationWindow")) {
        test::find<QRadioButton>(w.get(), "singleChance")->click();
        test::find<QRadioButton>(w.get(), "allCards")->click();
        app.services.dialogs.answers = {platform::Yes};
        test::find<QPushButton>(w.get(), "startButton")->click();
        auto* number = test::find<QLineEdit>(w.get(), "numberEdit");
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("5"));
        QTest::keyClick(number, Qt::Key_Return);
        // Closing in the middle of a game asks once.
        app.services.dialogs.answers = {platform::Yes};
    }
    return w;
}

} // namespace

class TestSpokenNames : public QObject {
    Q_OBJECT

private slots:
    // The program's text fields are told as the program tells them from its start, whichever
    // test runs first.
    void initTestCase()
    {
        widgets::hearTextFieldsWhole();
        registerManagerWindows();
    }

    void everyWindowSpeaksWhatItShows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("MainWindow") << QString();
        for (const char* extra : {"SplashWindow", "ResultsWindow", "RecordedRoundsWindow", "CardCheckWindow (cartela 7)",
                                  "SettlementDialog"})
            QTest::newRow(extra) << QString::fromLatin1(extra);
        for (const QString& name : registeredWindows() + startupWindowNames() + onDemandReadyWindows())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyWindowSpeaksWhatItShows()
    {
        QFETCH(QString, window);
        App app;
        std::unique_ptr<QWidget> owner;
        std::unique_ptr<QWidget> made;
        QWidget* w = rowWindow(app, window, owner, made);
        QVERIFY(w);
        const QStringList wrong = test::walkWindow(w);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 widgets speak wrongly (listed above)").arg(wrong.size())));
    }

    // A screen reader's bridge asks an object that tells it something (shown, created, hidden)
    // for its place among its parent's children. Every object a window shows has one, and the
    // parent gives it back from there; no asking makes Qt warn about a child it does not
    // know, as a table did for the parts it is built from (its viewport, headers, scroll bars).
    void everyObjectHasItsPlaceInItsParent_data() { everyWindowSpeaksWhatItShows_data(); }

    void everyObjectHasItsPlaceInItsParent()
    {
        QFETCH(QString, window);
        App app;
        std::unique_ptr<QWidget> owner;
        std::unique_ptr<QWidget> made;
        QWidget* w = rowWindow(app, window, owner, made);
        QVERIFY(w);
        w->show();
        test::showPanels(w);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("indexOfChild|Fix my children")));
        QStringList lost;
        for (QWidget* part : w->findChildren<QWidget*>()) {
            // Qt gives a spin box's focus to its field and leaves the field out of the box's
            // children on purpose: the box is heard with the field's text.
            if (part->window() != w || part->objectName() == QLatin1String("qt_spinbox_lineedit"))
                continue;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(part);
            QAccessibleInterface* parent = i ? i->parent() : nullptr;
            if (!parent)
                continue;
            const int at = parent->indexOfChild(i);
            // A scroll area lists the scroll bars it shows; a hidden part only has to be asked
            // without a warning.
            if (part->isVisible() && (at < 0 || parent->child(at) != i))
                lost << QStringLiteral("%1 (%2) in %3: place %4")
                            .arg(part->objectName(), QString::fromLatin1(part->metaObject()->className()),
                                 parent->object() ? parent->object()->objectName() : QString())
                            .arg(at);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1String("; "))));
    }

    // Enter presses the button in focus and nothing else: no button becomes a window's default
    // when it takes the focus or the window opens, to be pressed by Enter from a field. Only
    // the two windows whose one action is Enter's by design have a default.
    void noButtonIsDefault_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : registeredWindows() + startupWindowNames() + onDemandReadyWindows())
            QTest::newRow(qPrintable(name)) << name;
    }

    void noButtonIsDefault()
    {
        QFETCH(QString, window);
        App app;
        std::unique_ptr<QWidget> owner;
        std::unique_ptr<QWidget> w = open(app, window, owner);
        QVERIFY(w);
        const QStringList byDesign{QStringLiteral("PrintPackageWindow/Prepara Módulo Compacto de Impressão"),
                                   QStringLiteral("NotesWindow/Localizar Próxima")};
        QStringList defaults;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->autoDefault() || (b->isDefault() && !byDesign.contains(window + QLatin1Char('/') + b->text())))
                defaults << QStringLiteral("%1 «%2»").arg(b->objectName(), b->text());
        QVERIFY2(defaults.isEmpty(), qPrintable(defaults.join(QStringLiteral(", "))));
    }

    // Every feature window closes from the keyboard: Escape, or, where Escape means something
    // else, a close control that Tab reaches and Space presses. The quina list is left out on
    // purpose: it closes only once "Prosseguir Sorteio" clears a running round's marks
    // (tst_cardcheckwindow).
    void everyWindowClosesFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : registeredWindows())
            if (name != QLatin1String("QuinaListWindow"))
                QTest::newRow(qPrintable(name)) << name;
        QTest::newRow("ResultsWindow") << QStringLiteral("ResultsWindow");
    }

    void everyWindowClosesFromTheKeyboard()
    {
        QFETCH(QString, window);
        App app;
        std::unique_ptr<QWidget> owner;
        std::unique_ptr<QWidget> w = open(app, window, owner);
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(first, Qt::Key_Escape);
        if (!w->isVisible())
            return;
        QStringList walked;
        for (int i = 0; i < 300 && w->isVisible(); ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f || f->window() != w.get())
                break;
            const QString name = test::spokenName(f);
            if (name == QLatin1String("Fechar")) {
                QTest::keyClick(f, Qt::Key_Space);
                break;
            }
            walked << name;
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QVERIFY2(!w->isVisible(), qPrintable(QStringLiteral("no way out; Tab walked: ") + walked.mid(0, 40).join(QLatin1String(" | "))));
    }

    // A grid full of records holds the keyboard no more than an empty one: from any row Tab
    // goes on to the rest of the window and Shift+Tab back, while the arrows, Home and End
    // still move along the records. `exit` is the control that closes the window, reached with
    // Tab and pressed with `key`; a window without one is left with Escape, once Tab has gone
    // round it and back to the grid.
    void gridsWithRowsLetTheKeyboardOut_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("key");
        QTest::newRow("verification in a game") << "VerificationWindow" << "mostPointsGrid" << 100 << "btn_fechar" << int(Qt::Key_Space);
        QTest::newRow("sellers' hand-outs") << "SellersWindow" << "handOutList" << 6 << QString() << int(Qt::Key_Escape);
        QTest::newRow("cash book entries") << "CashBookWindow" << "entryList" << 6 << QString() << int(Qt::Key_Escape);
        QTest::newRow("settlement") << "SettlementWindow" << "handOutList" << 6 << QString() << int(Qt::Key_Escape);
        QTest::newRow("events chooser") << "EventsWindow" << "eventList" << 3 << "chooserConnectButton" << int(Qt::Key_Return);
    }

    void gridsWithRowsLetTheKeyboardOut()
    {
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(int, rows);
        QFETCH(QString, exit);
        QFETCH(int, key);
        // The number the verification calls is on a third of the 360 prepared cards.
        App app(20, 0, 0, {400, 360});
        std::unique_ptr<QWidget> w = openWithRows(app, window);
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* list = test::find<QTableView>(w.get(), qPrintable(grid));
        QVERIFY(list->isVisible());
        QVERIFY2(list->model()->rowCount() >= rows, qPrintable(QString::number(list->model()->rowCount())));
        const int last = list->model()->rowCount() - 1;

        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().row(), last);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Down);

        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* before = QApplication::focusWidget();
        QVERIFY(before && before != list && before->window() == w.get());

        list->setFocus();
        QWidget* target = exit.isEmpty() ? list : test::find(w.get(), qPrintable(exit));
        QStringList walked;
        for (int i = 0; i < 40 && (walked.isEmpty() || QApplication::focusWidget() != target); ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f && f->window() == w.get());
            walked << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QVERIFY2(QApplication::focusWidget() == target, qPrintable(QStringLiteral("Tab walked: ") + walked.join(QLatin1String(" | "))));
        QVERIFY2(walked.size() > 1 || target != list, "Tab stayed in the grid");
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!w->isVisible());
    }

    // The check itself: object names, identifiers and silence are caught; values and words pass.
    void identifiersAreTold_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<bool>("identifier");
        QTest::newRow("label name") << "lblTotal17" << true;
        QTest::newRow("underscored") << "LBL_PEDRAS" << true;
        QTest::newRow("lower underscored") << "check_2P" << true;
        QTest::newRow("button name") << "btnOk10" << true;
        QTest::newRow("card number") << "01" << false;
        QTest::newRow("model") << "75x20" << false;
        QTest::newRow("money") << "R$ 0,00" << false;
        QTest::newRow("word") << "Salvar" << false;
        QTest::newRow("words with digits") << "Código de Barra 1" << false;
    }

    void identifiersAreTold()
    {
        QFETCH(QString, spoken);
        QFETCH(bool, identifier);
        QCOMPARE(test::looksLikeIdentifier(spoken), identifier);
    }

    void theWalkFindsWhatSpeaksWrongly()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Janela"));
        auto* named = new QLabel(QStringLiteral("TOTAL:"), &window);
        named->setObjectName(QStringLiteral("lblTotal17"));
        named->setAccessibleName(named->objectName());
        auto* fixed = new QLabel(QStringLiteral("12"), &window);
        fixed->setObjectName(QStringLiteral("LBL_PEDRAS"));
        fixed->setAccessibleName(QStringLiteral("Pedras sorteadas"));
        auto* plain = new QLabel(QStringLiteral("Pedras sorteadas"), &window);
        plain->setObjectName(QStringLiteral("lblDrawn"));
        auto* hidden = new QFrame(&window);
        hidden->setObjectName(QStringLiteral("Panel_ajuda"));
        auto* silent = new QLineEdit(hidden);
        silent->setObjectName(QStringLiteral("Edit_DE"));
        hidden->hide();
        window.show();
        test::showPanels(&window);
        const QStringList wrong = test::misspokenWidgets(&window);
        QCOMPARE(wrong.size(), 3);
        QVERIFY(wrong.at(0).startsWith(QLatin1String("lblTotal17 ")));
        QVERIFY(wrong.at(1).startsWith(QLatin1String("LBL_PEDRAS ")));
        QVERIFY(wrong.at(2).startsWith(QLatin1String("Edit_DE ")));
    }

    // Controls as a screen reader on Linux hears them: a choice box by its choice unless it
    // speaks its caption too or a caption is tied to it, a symbol by its character name, a
    // button by the name it is given, which must hold the word on it, a read-only field by its
    // name alone unless it offers its text to be read, a progress bar by its name and, when it
    // offers one, its value.
    void theWalkHearsControlsAsAScreenReaderDoes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("fault");
        QTest::newRow("choice box named the Qt way") << "box named" << "speaks its choice alone";
        QTest::newRow("empty choice box named the Qt way") << "empty box named" << "speaks its choice alone";
        QTest::newRow("choice box nothing chosen") << "box unchosen" << "speaks its choice alone";
        QTest::newRow("choice box speaking its caption") << "box captioned" << "";
        QTest::newRow("empty box speaking its caption") << "empty box captioned" << "";
        QTest::newRow("choice box with its caption tied") << "box with buddy" << "";
        QTest::newRow("typed-in box, field uncaptioned") << "editable box field silent" << "its text field has no caption";
        QTest::newRow("typed-in box speaking its caption") << "editable box captioned" << "";
        QTest::newRow("symbol button") << "symbol" << "speaks no words";
        QTest::newRow("symbol button named in words") << "symbol named" << "";
        QTest::newRow("picture symbol with a hint") << "picture symbol" << "";
        QTest::newRow("button named without its caption") << "caption left out" << "does not speak its caption";
        QTest::newRow("button named with its caption") << "caption and more" << "";
        QTest::newRow("caption with accents, mark and colon") << "caption accents" << "";
        QTest::newRow("check box named without its caption") << "check caption left out" << "does not speak its caption";
        QTest::newRow("read-only field named, its value read as its text") << "field named" << "";
        QTest::newRow("read-only field captioned, its value read as its text") << "field captioned" << "";
        QTest::newRow("read-only field showing nothing") << "field empty" << "";
        QTest::newRow("Qt's read-only line edit, its text read") << "field qt" << "";
        QTest::newRow("read-only text box") << "lines read-only" << "";
        QTest::newRow("text box taking typing") << "lines typed" << "";
        QTest::newRow("read-only text box told editable") << "lines read-only told editable" << "read-only, told editable";
        QTest::newRow("progress bar with no name") << "bar unnamed" << "does not say what it counts";
        QTest::newRow("progress bar named by its percentage") << "bar percent" << "does not say what it counts";
        QTest::newRow("progress bar named in words") << "bar named" << "";
        QTest::newRow("hand-drawn bar, value not heard") << "bar drawn" << "its value is not heard";
        QTest::newRow("hand-drawn bar, value in its name") << "bar drawn with value" << "";
    }

    void theWalkHearsControlsAsAScreenReaderDoes()
    {
        QFETCH(QString, control);
        QFETCH(QString, fault);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Janela"));
        const QStringList colours{QStringLiteral("Preto"), QStringLiteral("Azul")};
        QWidget* w = nullptr;
        if (control.contains(QLatin1String("box"))) {
            auto* box = new QComboBox(&window);
            w = box;
            box->setEditable(control.startsWith(QLatin1String("editable")));
            if (!control.startsWith(QLatin1String("empty")))
                box->addItems(colours);
            if (control.contains(QLatin1String("unchosen")))
                box->setCurrentIndex(-1);
            if (control.endsWith(QLatin1String("named")) || control.contains(QLatin1String("unchosen"))
                || control.contains(QLatin1String("silent")))
                box->setAccessibleName(QStringLiteral("Cor dos números"));
            if (control.endsWith(QLatin1String("captioned")))
                widgets::speakCaption(box, QStringLiteral("Cor dos números"));
            if (control.contains(QLatin1String("buddy")) || control.contains(QLatin1String("silent")))
                (new QLabel(QStringLiteral("Cor dos números:"), &window))->setBuddy(box);
        } else if (control.startsWith(QLatin1String("picture"))) {
            auto* b = new widgets::ImageButton(&window);
            b->setText(QStringLiteral("✕"));
            b->setToolTip(QStringLiteral("Fechar"));
            b->setFocusPolicy(Qt::TabFocus);
            w = b;
        } else if (control.startsWith(QLatin1String("check"))) {
            auto* b = new QCheckBox(QStringLiteral("Imprimir 2 páginas"), &window);
            b->setAccessibleName(QStringLiteral("Duas por folha"));
            w = b;
        } else if (control.startsWith(QLatin1String("lines"))) {
            auto* t = new QPlainTextEdit(&window);
            // Before anything is told of it: its interface is made once.
            if (control.endsWith(QLatin1String("told editable"))) {
                widgets::installFactoryOnce(toldEditableAccessible);
                t->setProperty(ToldEditable, true);
            }
            t->setPlainText(QStringLiteral("Rodada 1 · 14/12/26 20:31"));
            t->setReadOnly(control.contains(QLatin1String("read-only")));
            t->setAccessibleName(QStringLiteral("Últimas rodadas"));
            w = t;
        } else if (control == QLatin1String("field qt")) {
            auto* f = new QLineEdit(QStringLiteral("42"), &window);
            f->setReadOnly(true);
            f->setAccessibleName(QStringLiteral("Contador"));
            w = f;
        } else if (control.startsWith(QLatin1String("field"))) {
            auto* f = new widgets::ReadOnlyField(&window);
            if (control != QLatin1String("field empty"))
                f->setText(QStringLiteral("100"));
            if (control == QLatin1String("field captioned"))
                f->setCaption(QStringLiteral("Saldo Atual"));
            else
                f->setAccessibleName(QStringLiteral("Saldo Atual"));
            w = f;
        } else if (control.startsWith(QLatin1String("bar drawn"))) {
            widgets::installFactoryOnce(handDrawnBarAccessible);
            w = new QWidget(&window);
            w->setProperty(HandDrawnBar, true);
            w->setAccessibleName(control.endsWith(QLatin1String("value")) ? QStringLiteral("Cartelas geradas: 40%")
                                                                          : QStringLiteral("Cartelas geradas"));
        } else if (control.startsWith(QLatin1String("bar"))) {
            auto* b = new QProgressBar(&window);
            b->setRange(0, 300);
            b->setValue(120);
            if (control == QLatin1String("bar percent"))
                b->setAccessibleName(b->text());
            if (control == QLatin1String("bar named"))
                b->setAccessibleName(QStringLiteral("Cartelas geradas"));
            w = b;
        } else {
            auto* b = new QPushButton(&window);
            w = b;
            if (control.startsWith(QLatin1String("symbol")))
                b->setText(QStringLiteral("▶|"));
            if (control == QLatin1String("symbol named"))
                b->setAccessibleName(QStringLiteral("Última cartela"));
            if (control.startsWith(QLatin1String("caption"))) {
                b->setText(QStringLiteral("&Imprimir"));
                b->setAccessibleName(control == QLatin1String("caption left out") ? QStringLiteral("INICIAR IMPRESSÃO")
                                                                                 : QStringLiteral("IMPRIMIR: iniciar impressão"));
            }
            if (control == QLatin1String("caption accents")) {
                b->setText(QStringLiteral("Ação:"));
                b->setAccessibleName(QStringLiteral("acao do sorteio"));
            }
        }
        w->setObjectName(QStringLiteral("controle"));
        window.show();
        const QStringList wrong = test::misspokenWidgets(&window);
        if (fault.isEmpty())
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        else
            QVERIFY2(wrong.size() == 1 && wrong.first().contains(fault), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // A label that shows a value speaks "<caption>: <value>" and follows every new value.
    void valueLabelsFollowTheirValue_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("balls drawn") << "DrawWindow" << "drawnCount" << "Pedras sorteadas";
        QTest::newRow("falling ball") << "DrawWindow" << "lastBall" << "Pedra sorteada";
        QTest::newRow("lucky card") << "DrawWindow" << "luckyCard" << "Cartela sorteada no giro";
        QTest::newRow("display's enlarged number") << "PublicDisplayWindow" << "enlargedNumber" << "Número ampliado";
        QTest::newRow("tickets of the block") << "RaffleWindow" << "blockTotal" << "Total de bilhetes disponíveis do bloco";
        QTest::newRow("tickets repeated") << "RaffleWindow" << "repeatedTotal" << "Total de bilhetes repetidos";
        QTest::newRow("ticket price") << "RaffleWindow" << "ticketPrice" << "Valor";
        QTest::newRow("card checked") << "CardCheckWindow" << "cardNumber" << "Cartela Nº";
        QTest::newRow("results' balls") << "ResultsWindow" << "mostPointsCalled" << "Pedras Chamadas";
        QTest::newRow("designer's prizes") << "CardLayoutDesigner" << "prizeCount" << "Prêmios";
        QTest::newRow("cash balance") << "CashBookWindow" << "balance" << "Saldo caixa total";
        QTest::newRow("cards prepared") << "GeneratePrintWindow" << "preparedTotal" << "Cartelas Preparadas para esse Bingo";
        QTest::newRow("verification's balls") << "VerificationWindow" << "calledCount" << "Nº de Pedras Já Chamadas";
    }

    void valueLabelsFollowTheirValue()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        App app;
        std::unique_ptr<QWidget> owner, w;
        auto* l = shownControl<QLabel>(app, window, label, owner, w);
        QVERIFY(l);
        QCOMPARE(test::spokenName(l), l->text().isEmpty() ? caption : caption + QStringLiteral(": ") + l->text());
        l->setText(QStringLiteral("37"));
        QCOMPARE(test::spokenName(l), caption + QStringLiteral(": 37"));
        l->setText(QString());
        QCOMPARE(test::spokenName(l), caption);
    }

    // A read-only field is named by its caption and offers its value as the text a screen
    // reader reads after the name: the caption is heard once and the value always as shown. A
    // new value is told as a change of that text, and the moves of its cursor come from an
    // object that has text (Qt's bridge refuses them otherwise); its Value is the value.
    void readOnlyFieldsFollowTheirValue_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cards in the bank") << "GeneratePrintWindow" << "bankBalance" << "Saldo Atual";
        QTest::newRow("raffle numbers made") << "RaffleWindow" << "baseCounter" << "Contador";
        QTest::newRow("backup's folder") << "BackupRestoreWindow" << "backupFolder" << "Local para Gravar o Backup";
    }

    void readOnlyFieldsFollowTheirValue()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        App app;
        std::unique_ptr<QWidget> owner, w;
        auto* f = shownControl<QLineEdit>(app, window, field, owner, w);
        QVERIFY(f);
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(f);
        QAccessibleTextInterface* text = i->textInterface();
        QVERIFY(text);
        QCOMPARE(test::spokenName(f), caption);
        QCOMPARE(text->text(0, text->characterCount()), f->text());
        test::HeardEvents heard;
        f->setText(QStringLiteral("100"));
        QCOMPARE(test::spokenName(f), caption);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("100"));
        // The line a screen reader reads, asked at the cursor (after the last digit), is the value.
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(f->cursorPosition(), QAccessible::LineBoundary, &start, &end), QStringLiteral("100"));
        QCOMPARE(i->text(QAccessible::Value), QStringLiteral("100"));
        bool told = false;
        for (const test::HeardEvents::Heard& h : heard.all()) {
            if (h.object != f)
                continue;
            told = told || h.type == QAccessible::TextUpdated || h.type == QAccessible::TextInserted;
            if (h.type == QAccessible::TextCaretMoved)
                QVERIFY(QAccessible::queryAccessibleInterface(f)->textInterface());
        }
        QVERIFY(told);
        f->clear();
        QCOMPARE(test::spokenName(f), caption);
    }

    // A choice box is heard by its caption and its choice, follows every new choice, and is
    // still a choice box with its list and its actions; a typed-in one's field has the caption.
    void choiceBoxesSpeakCaptionAndChoice_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("designer's number colour") << "CardLayoutDesigner" << "numberColour" << "Cor dos números";
        QTest::newRow("designer's check-line font") << "CardLayoutDesigner" << "checkLineFontSize" << "Tamanho da fonte";
        QTest::newRow("designer's column") << "CardLayoutDesigner" << "columnBox" << "Coluna";
        QTest::newRow("raffle's ticket block") << "RaffleWindow" << "blockBox" << "BLOCO DE BILHETES";
        QTest::newRow("cash book's entry type") << "CashBookWindow" << "typeBox" << "Tipo";
        QTest::newRow("notes' colour") << "NotesWindow" << "colourBox" << "Cor do texto";
        QTest::newRow("settlement's search") << "SettlementWindow" << "searchByBox" << "BAIXAR POR";
        QTest::newRow("bingo's model") << "BingoRecordWindow" << "model" << "Modelo do Bingo";
    }

    void choiceBoxesSpeakCaptionAndChoice()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        App app;
        std::unique_ptr<QWidget> owner, w;
        auto* b = shownControl<QComboBox>(app, window, box, owner, w);
        QVERIFY(b);
        if (b->count() < 2) {
            const QSignalBlocker hold(b);
            b->addItems({QStringLiteral("Primeira escolha"), QStringLiteral("Segunda escolha")});
        }
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(b);
        QCOMPARE(i->role(), QAccessible::ComboBox);
        QVERIFY(i->childCount() >= 1);
        QCOMPARE(i->child(0)->object(), b->view());
        QVERIFY(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        for (int index : {1, 0}) {
            const QSignalBlocker hold(b);
            b->setCurrentIndex(index);
            const QString choice = b->isEditable() ? b->lineEdit()->text() : b->currentText();
            QCOMPARE(i->text(QAccessible::Name), caption + QStringLiteral(": ") + choice);
            QCOMPARE(i->text(QAccessible::Value), choice);
        }
        if (b->isEditable())
            QCOMPARE(test::spokenName(b->lineEdit()), caption);
    }


    // Where the focus lands, the screen reader is told the control with its name and value:
    // a window opening (the window first, then its first field) and Tab onto controls once
    // heard silent. The Tab that reaches a control tells it alone, named as it is read later.
    void focusTellsNameAndValue_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tabs");          // from the control the window opens on
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");     // null: the control offers none (a radio button)
        QTest::newRow("record window opens on its title") << "BingoRecordWindow" << "title" << 0 << "TÍTULO DO BINGO" << "";
        QTest::newRow("cards to prepare") << "GeneratePrintWindow" << "prepareQuantity" << 6 << "Deseja preparar mais quantas ?" << "0";
        QTest::newRow("extra fields off") << "ValidationWindow" << "extraFieldsOff" << 1 << "Ativar Campos Extras: Não" << QString();
        QTest::newRow("cash book's entry type") << "CashBookWindow" << "typeBox" << 3 << "Tipo: D" << "D";
    }

    void focusTellsNameAndValue()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, tabs);
        QFETCH(QString, name);
        QFETCH(QString, value);
        App app;
        std::unique_ptr<QWidget> owner;
        std::unique_ptr<QWidget> w = open(app, window, owner);
        QVERIFY(w);
        auto* c = find<QWidget>(w.get(), control.toLatin1().constData());
        test::HeardEvents heard;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (tabs == 0) {
            // The window is told before its field, so a screen reader says both, in that order.
            int opened = -1, focused = -1;
            for (int k = 0; k < heard.all().size(); ++k) {
                const auto& h = heard.all()[k];
                if (h.type == QAccessible::DialogStart && h.object == w.get() && opened < 0)
                    opened = k;
                if (h.type == QAccessible::Focus && h.object == c)
                    focused = k;
            }
            QVERIFY(opened >= 0);
            QVERIFY2(focused > opened, "the field is told after its window");
        }
        for (int k = 0; k < tabs; ++k) {
            heard.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), c);
        QStringList told;
        for (const auto& h : heard.all())
            if (h.type == QAccessible::Focus && h.object == c)
                told << h.name;
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first(), name);
        QCOMPARE(heard.focusClaimedBesides(c), QStringList());
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
        QVERIFY(i->state().focused);
        QCOMPARE(i->text(QAccessible::Name), name);
        if (value.isNull())
            QVERIFY(i->state().checked);
        else if (value.isEmpty())
            QCOMPARE(i->text(QAccessible::Value), static_cast<QLineEdit*>(c)->text());
        else
            QCOMPARE(i->text(QAccessible::Value), value);
    }

    // Drawn by the knob, the count and the ball are heard as they change on screen.
    void theDrawIsHeardAsItGoes()
    {
        App app;
        std::unique_ptr<draw::DrawWindow> w(static_cast<draw::DrawWindow*>(createWindow(QStringLiteral("DrawWindow"), app.session, &app.form)));
        w->show();
        QCOMPARE(test::spokenName(find<QLabel>(w.get(), "drawnCount")), QStringLiteral("Pedras sorteadas: 00"));
        for (int ball = 1; ball <= 2; ++ball) {
            find<widgets::ImageButton>(w.get(), "drawButton")->setFocus();
            QTest::keyClick(find<widgets::ImageButton>(w.get(), "drawButton"), Qt::Key_Space);
            for (int i = 0; i < 6 && find<QTimer>(w.get(), "fallTimer")->isActive(); ++i)
                w->stepFall();
            QCOMPARE(test::spokenName(find<QLabel>(w.get(), "drawnCount")), QStringLiteral("Pedras sorteadas: %1").arg(ball));
            QVERIFY(!find<QLabel>(w.get(), "lastBall")->text().isEmpty());
            QCOMPARE(test::spokenName(find<QLabel>(w.get(), "lastBall")), QStringLiteral("Pedra sorteada: ") + find<QLabel>(w.get(), "lastBall")->text());
        }
    }
};

QTEST_MAIN(TestSpokenNames)
#include "tst_spokennames.moc"
