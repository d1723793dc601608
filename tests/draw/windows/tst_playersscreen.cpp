// The players' screen: with a projector beside the laptop the public display opens full screen
// on the screen the operator does not work on (or on the one the operator chose), the winner
// alert and the results window open over it, it follows screens plugged in and out, and the
// verification window offers the choice while more than one screen is attached.
//
// The screens are the offscreen platform's, given by its configuration file and fixed when the
// application starts: the program runs itself once per set of screens (one, two, three).

#include "cardtestutil.h"
#include "draw/playersscreen.h"
#include "draw/windows/screenchoice.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/verificationwindow.h"
#include "app/windows/windowregistry.h"
#include "platform/widgets/choicebox.h"
#include "displaysession.h"
#include "platformscreens.h"
#include "windowsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

Q_DECLARE_METATYPE(orb::draw::RememberedScreen)
Q_DECLARE_METATYPE(orb::draw::ScreenInfo)

namespace {

using test::find;


struct ScreenSpec {
    const char* name;
    QRect geometry;
};

// A laptop, a monitor and a projector, side by side on one desktop. The offscreen platform
// lists its screens in the order of their names: these names keep the order given here.
const ScreenSpec Laptop{"DSI-1", {0, 0, 1366, 768}};
const ScreenSpec Monitor{"DVI-D-1", {1366, 0, 1280, 1024}};
const ScreenSpec Projector{"HDMI-1", {2646, 0, 1920, 1080}};

QList<ScreenSpec> screenSet(int count)
{
    if (count == 1)
        return {Laptop};
    if (count == 2)
        return {Laptop, {Projector.name, {1366, 0, 1920, 1080}}};
    return {Laptop, Monitor, Projector};
}

QByteArray platformConfig(int count)
{
    QJsonArray screens;
    for (const ScreenSpec& s : screenSet(count))
        screens.append(QJsonObject{{"name", QString::fromLatin1(s.name)},
                                   {"x", s.geometry.x()},
                                   {"y", s.geometry.y()},
                                   {"width", s.geometry.width()},
                                   {"height", s.geometry.height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
    return QJsonDocument(QJsonObject{{"screens", screens}}).toJson();
}

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    qFatal("no screen %s", name);
    return nullptr;
}

// Cards 12 and 45 share this chance-1 grid: both win on its twentieth number.
const test::Grid WinningGrid = {1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 46, 47, 48, 49, 61, 62, 63, 64};

struct App : test::ManagerApp {
    explicit App(const RememberedScreen& remembered = {})
    {
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        test::putGrid(*session.eventDatabase, m, 12, 1, WinningGrid);
        test::putGrid(*session.eventDatabase, m, 45, 1, WinningGrid);
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1, PONTOS=0, PONTOS_C2=0, PONTOS_C3=0, "
                                           "Pontos_Total_Maior=0, Pontos_Total_Menor=0 WHERE Cartela<=60"));
        session.preparedTotal = QStringLiteral("500");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
        if (!remembered.isEmpty()) {
            services.settings.values.insert(QStringLiteral("TelaJogadores"), remembered.name);
            services.settings.values.insert(QStringLiteral("TelaJogadoresPos"), remembered.position);
        }
    }
};

// Full screen on `s`, laid out for it.
void verifyOn(PublicDisplayWindow* tela, QScreen* s)
{
    QCOMPARE(tela->screen()->name(), s->name());
    QCOMPARE(tela->geometry(), s->geometry());
    QVERIFY(tela->windowState() & Qt::WindowFullScreen);
    QCOMPARE(tela->layout().screen, s->geometry().size());
    QCOMPARE(find(tela, "boardPanel")->geometry(), tela->layout().board);
}

QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

bool isCalled(QWidget* w, int number)
{
    const QColor c = find<QLabel>(w, qPrintable(QStringLiteral("ballNumber%1").arg(number)))->palette().color(QPalette::WindowText);
    return c == QColor(255, 255, 0) || c == QColor(0, 255, 0);
}

// A window manager gives the activation to the window beneath when a full-screen window
// leaves full screen, as the display does on its way to another screen; the offscreen
// platform does nothing of the kind, so this plays that part.
class WindowManagerHandsOnActivation : public QObject {
public:
    WindowManagerHandsOnActivation(QWidget* fullScreen, QWidget* beneath) : m_beneath(beneath)
    {
        fullScreen->installEventFilter(this);
    }
    bool handedOn = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Once: the platform reports the state change again later, after the move is done.
        if (e->type() == QEvent::WindowStateChange && !handedOn) {
            auto* w = static_cast<QWidget*>(o);
            const auto* change = static_cast<QWindowStateChangeEvent*>(e);
            if ((change->oldState() & Qt::WindowFullScreen) && !(w->windowState() & Qt::WindowFullScreen)) {
                m_beneath->activateWindow();
                handedOn = true;
            }
        }
        return false;
    }

private:
    QWidget* m_beneath;
};

} // namespace

// ---- the rule ----

class TestPlayersScreenRule : public QObject {
    Q_OBJECT

private slots:
    void picks_data()
    {
        QTest::addColumn<QList<ScreenInfo>>("screens");
        QTest::addColumn<RememberedScreen>("remembered");
        QTest::addColumn<int>("expected");
        const QRect laptop(0, 0, 1366, 768), monitor(1366, 0, 1280, 1024), projector(2646, 0, 1920, 1080);
        const QRect small(4566, 0, 1024, 768);
        auto s = [](const char* name, const QRect& g, bool op = false) { return ScreenInfo{QString::fromLatin1(name), g, op}; };
        const RememberedScreen none;

        QTest::newRow("no screen") << QList<ScreenInfo>{} << none << -1;
        QTest::newRow("one screen, whatever was remembered")
            << QList<ScreenInfo>{s("eDP-1", laptop, true)} << RememberedScreen{"HDMI-1", 2} << 0;
        QTest::newRow("two: the one the operator is not on")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector)} << none << 1;
        QTest::newRow("two, operator on the projector: the laptop")
            << QList<ScreenInfo>{s("eDP-1", laptop), s("HDMI-1", projector, true)} << none << 0;
        QTest::newRow("two: the other one even when smaller")
            << QList<ScreenInfo>{s("HDMI-1", projector, true), s("VGA-1", small)} << none << 1;
        QTest::newRow("three: the largest other")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("DP-1", monitor), s("HDMI-1", projector)} << none << 2;
        QTest::newRow("three: the largest is the operator's, the next other")
            << QList<ScreenInfo>{s("HDMI-1", projector, true), s("eDP-1", laptop), s("DP-1", monitor)} << none << 2;
        QTest::newRow("three: a tie goes to the first listed")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector), s("HDMI-2", projector.translated(1920, 0))}
            << none << 1;
        QTest::newRow("no operator screen known: the largest")
            << QList<ScreenInfo>{s("eDP-1", laptop), s("HDMI-1", projector)} << none << 1;
        QTest::newRow("remembered by name wins over the largest")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("DP-1", monitor), s("HDMI-1", projector)}
            << RememberedScreen{"DP-1", 2} << 1;
        QTest::newRow("remembered by name at another position")
            << QList<ScreenInfo>{s("HDMI-1", projector), s("eDP-1", laptop, true), s("DP-1", monitor)}
            << RememberedScreen{"DP-1", 2} << 2;
        QTest::newRow("remembered by name on the operator's screen: asked for, so taken")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector)} << RememberedScreen{"eDP-1", 1} << 0;
        QTest::newRow("two screens of one name: the remembered position")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector), s("HDMI-1", small)}
            << RememberedScreen{"HDMI-1", 3} << 2;
        QTest::newRow("two screens of one name: the first, remembered there")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector), s("HDMI-1", small)}
            << RememberedScreen{"HDMI-1", 2} << 1;
        QTest::newRow("two screens of one name, position elsewhere: the first of them")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", small), s("HDMI-1", projector)}
            << RememberedScreen{"HDMI-1", 1} << 1;
        QTest::newRow("remembered not attached: ignored")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("HDMI-1", projector)} << RememberedScreen{"DP-3", 3} << 1;
        QTest::newRow("name gone, position taken as the fallback")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("DP-1", monitor), s("HDMI-1", projector)}
            << RememberedScreen{"HDMI-9", 2} << 1;
        QTest::newRow("the fallback position never the operator's screen")
            << QList<ScreenInfo>{s("eDP-1", laptop, true), s("DP-1", monitor), s("HDMI-1", projector)}
            << RememberedScreen{"HDMI-9", 1} << 2;
        QTest::newRow("unnamed screens: by position")
            << QList<ScreenInfo>{s("", laptop, true), s("", monitor), s("", projector)} << RememberedScreen{"", 2} << 1;
    }
    void picks()
    {
        QFETCH(QList<ScreenInfo>, screens);
        QFETCH(RememberedScreen, remembered);
        QFETCH(int, expected);
        QCOMPARE(playersScreen(screens, remembered), expected);
    }

    void captions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named") << 2 << QStringLiteral("HDMI-1") << QSize(1920, 1080) << QStringLiteral("2: HDMI-1, 1920×1080");
        QTest::newRow("unnamed") << 1 << QString() << QSize(1366, 768) << QStringLiteral("1: 1366×768");
    }
    void captions()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QString, expected);
        QCOMPARE(screenCaption(position, {name, QRect(QPoint(100, 0), size), false}), expected);
    }
};

// ---- one screen: as it always was ----

class TestOneScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDrawWindows();
        QCOMPARE(QGuiApplication::screens().size(), 1);
    }

    void displayOnTheOnlyScreen()
    {
        App app(RememberedScreen{"HDMI-1", 2});
        test::DisplaySession s(app);
        QVERIFY(!find(s.conf.get(), "playersScreenBox")->isVisible());
        QVERIFY(!find(s.conf.get(), "playersScreenCaption")->isVisible());
        verifyOn(s.open(), QGuiApplication::primaryScreen());
        QCOMPARE(s.tela->screen(), s.conf->screen());
    }
};

// ---- a laptop and a projector ----

class TestTwoScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDrawWindows();
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void opensOnTheOtherScreen_data()
    {
        QTest::addColumn<QString>("operatorScreen");
        QTest::addColumn<RememberedScreen>("remembered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("operator on the laptop") << "DSI-1" << RememberedScreen{} << "HDMI-1";
        QTest::newRow("operator on the projector") << "HDMI-1" << RememberedScreen{} << "DSI-1";
        QTest::newRow("remembered: the laptop, as asked") << "DSI-1" << RememberedScreen{"DSI-1", 1} << "DSI-1";
        QTest::newRow("remembered screen not attached") << "DSI-1" << RememberedScreen{"DP-3", 3} << "HDMI-1";
    }
    void opensOnTheOtherScreen()
    {
        QFETCH(QString, operatorScreen);
        QFETCH(RememberedScreen, remembered);
        QFETCH(QString, expected);
        App app(remembered);
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed(qPrintable(operatorScreen)));
        QCOMPARE(s.conf->screen()->name(), operatorScreen);
        verifyOn(s.open(), screenNamed(qPrintable(expected)));
        // The verification window stays where the operator has it.
        QCOMPARE(s.conf->screen()->name(), operatorScreen);
        QVERIFY(s.conf->screen()->geometry().contains(s.conf->geometry()));
    }

    // The box lists every screen, the rule's pick chosen; choosing remembers the screen and
    // sends the open display there, nothing typed or called lost; the box speaks its caption.
    void choiceBox()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        auto* label = find<QLabel>(s.conf.get(), "playersScreenCaption");
        QVERIFY(box->isVisible());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Tela dos jogadores"));
        QCOMPARE(label->buddy(), box);
        QCOMPARE(itemsOf(box), (QStringList{QStringLiteral("1: DSI-1, 1366×768"), QStringLiteral("2: HDMI-1, 1920×1080")}));
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(widgets::spokenChoice(box), QStringLiteral("Tela dos jogadores: 2: HDMI-1, 1920×1080"));

        auto* tela = s.open();
        verifyOn(tela, screenNamed("HDMI-1"));
        s.start();
        s.type(QStringLiteral("7"));
        find<QLineEdit>(tela, "numberEdit")->setText(QStringLiteral("3"));
        box->setCurrentIndex(0);
        QCOMPARE(app.services.settings.values.value(QStringLiteral("TelaJogadores")).toString(), QStringLiteral("DSI-1"));
        QCOMPARE(app.services.settings.values.value(QStringLiteral("TelaJogadoresPos")).toInt(), 1);
        verifyOn(tela, screenNamed("DSI-1"));
        QCOMPARE(find<QLineEdit>(tela, "numberEdit")->text(), QStringLiteral("3"));
        QVERIFY(isCalled(tela, 7));
        QCOMPARE(s.conf->verification()->view().calledCount, QStringLiteral("1"));

        // Listed again (a screen came or went), the remembered choice stays chosen.
        s.conf->listScreens(QGuiApplication::screens());
        QCOMPARE(box->currentIndex(), 0);
        box->setCurrentIndex(1);
        verifyOn(tela, screenNamed("HDMI-1"));
    }

    // A screen removed or attached while the display is open: it moves to the screen the rule
    // picks, laid out again, keeping the keyboard and what was typed and called; the choice
    // box follows the screens too.
    void followsScreens()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        const QRect confAt = s.conf->geometry();
        auto* tela = s.open();
        QVERIFY(QTest::qWaitForWindowActive(tela));
        s.start();
        QCOMPARE(QApplication::focusWidget(), find(tela, "numberEdit"));
        s.typeOnKeyboard(QStringLiteral("12"));
        QVERIFY(isCalled(tela, 12));
        s.typeOnKeyboard(QStringLiteral("4"), false);

        // The projector unplugged: the laptop is all there is. The window manager hands the
        // activation to the verification window on the way; the display takes it back.
        WindowManagerHandsOnActivation windowManager(tela, s.conf.get());
        tela->followScreens({screenNamed("DSI-1")});
        QVERIFY(windowManager.handedOn);
        verifyOn(tela, screenNamed("DSI-1"));
        QCOMPARE(find<QLineEdit>(tela, "numberEdit")->text(), QStringLiteral("4"));
        QVERIFY(isCalled(tela, 12));
        // Both activations are queued: let them through before looking.
        QTest::qWait(50);
        QTRY_COMPARE(QApplication::activeWindow(), tela);
        QCOMPARE(QApplication::focusWidget(), find(tela, "numberEdit"));
        QCOMPARE(s.conf->geometry(), confAt);
        s.conf->listScreens({screenNamed("DSI-1")});
        QVERIFY(!find(s.conf.get(), "playersScreenBox")->isVisible());

        // Plugged in again: the window system tells it, and the display goes back.
        emit qApp->screenAdded(screenNamed("HDMI-1"));
        QTRY_COMPARE(tela->screen()->name(), QStringLiteral("HDMI-1"));
        verifyOn(tela, screenNamed("HDMI-1"));
        QTRY_VERIFY(find(s.conf.get(), "playersScreenBox")->isVisible());
        QCOMPARE(find<QComboBox>(s.conf.get(), "playersScreenBox")->count(), 2);
        QCOMPARE(s.conf->geometry(), confAt);
        s.typeOnKeyboard(QString());
        QVERIFY(isCalled(tela, 4));
        QCOMPARE(s.conf->verification()->view().calledCount, QStringLiteral("2"));
    }

    // Screens the window system plugs in and pulls out: the display goes to the largest other
    // screen, and back to the projector when that one is pulled out, not to the primary screen
    // where Qt leaves what was on a screen gone; the choice box lists what is attached.
    void followsTheWindowSystem()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* tela = s.open();
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        verifyOn(tela, screenNamed("HDMI-1"));
        {
            test::PluggedScreen large("DP-2", {3286, 0, 2560, 1440});
            QTRY_COMPARE(tela->screen()->name(), QStringLiteral("DP-2"));
            verifyOn(tela, large.screen());
            QTRY_COMPARE(box->count(), 3);
            large.unplug();
            QTRY_COMPARE(box->count(), 2);
            QTRY_COMPARE(tela->screen()->name(), QStringLiteral("HDMI-1"));
        }
        verifyOn(tela, screenNamed("HDMI-1"));
        QCOMPARE(itemsOf(box), (QStringList{QStringLiteral("1: DSI-1, 1366×768"), QStringLiteral("2: HDMI-1, 1920×1080")}));
        QCOMPARE(box->currentIndex(), 1);
    }

    // Another primary screen chosen in the desktop's settings: Qt lists it first, so the
    // choice box numbers the screens again, its choice kept.
    void primaryChangedByTheWindowSystem()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* tela = s.open();
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        test::makePrimary(screenNamed("HDMI-1"));
        const QStringList swapped{QStringLiteral("1: HDMI-1, 1920×1080"), QStringLiteral("2: DSI-1, 1366×768")};
        QTRY_COMPARE(itemsOf(box), swapped);
        QCOMPARE(box->currentIndex(), 0);
        verifyOn(tela, screenNamed("HDMI-1"));
        test::makePrimary(screenNamed("DSI-1"));
        QTRY_COMPARE(itemsOf(box).value(0), QStringLiteral("1: DSI-1, 1366×768"));
        QCOMPARE(box->currentIndex(), 1);
    }

    // One change of screens comes as a burst of signals, a screen pulled out still listed
    // while its removal is told: the screens are listed, and the display moved, once, when
    // the burst is over.
    void burstOfScreenChangesTakenOnce()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* tela = s.open();
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        QCoreApplication::processEvents();
        int listings = 0;
        QStringList movedTo;
        connect(box->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [&] { ++listings; });
        connect(tela->windowHandle(), &QWindow::screenChanged, this, [&](QScreen* to) { movedTo << to->name(); });
        test::PluggedScreen first("DP-2", {3286, 0, 2560, 1440});
        test::PluggedScreen second("DP-3", {5846, 0, 1920, 1200});
        first.unplug();
        QCOMPARE(listings, 0);
        QCOMPARE(movedTo, QStringList());
        QTRY_COMPARE(tela->screen()->name(), QStringLiteral("DP-3"));
        QTest::qWait(50);
        QCOMPARE(listings, 1);
        QCOMPARE(movedTo, QStringList{QStringLiteral("DP-3")});
        QCOMPARE(box->count(), 3);
        second.unplug();
        QTRY_COMPARE(tela->screen()->name(), QStringLiteral("HDMI-1"));
    }

    // "Tela dos jogadores" is reached with Tab like every other control of the window.
    void choiceReachedWithTab()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        s.conf->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.conf.get()));
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        QVERIFY(box->isVisible());
        QVERIFY(test::tabTo(find(s.conf.get(), "numberEdit"), box));
    }

    // The verification window taken to the projector: the laptop is now the other screen,
    // and the choice box says so.
    void verificationMovedPicksAgain()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        QCOMPARE(box->currentIndex(), 1);
        QScreen* projector = screenNamed("HDMI-1");
        s.conf->setScreen(projector);
        s.conf->move(projector->geometry().topLeft() + QPoint(40, 40));
        QTRY_COMPARE(box->currentIndex(), 0);
    }

    // The winner alert and the results window open over the display, on the projector, and
    // go with the display when it moves.
    void smallWindowsOnTheDisplaysScreen()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* tela = s.open();
        QScreen* projector = screenNamed("HDMI-1");
        verifyOn(tela, projector);
        s.start();

        QString resultsScreen;
        QRect resultsAt;
        QTimer::singleShot(0, tela, [&] {
            if (auto* r = qobject_cast<ResultsWindow*>(QApplication::activeModalWidget())) {
                resultsScreen = r->screen()->name();
                resultsAt = r->geometry();
                r->reject();
            }
        });
        QTest::keyClick(find(tela, "numberEdit"), Qt::Key_F7);
        QCOMPARE(resultsScreen, QStringLiteral("HDMI-1"));
        QVERIFY(projector->availableGeometry().contains(resultsAt));

        QString alertScreen, movedAlertScreen;
        QRect alertAt, movedAlertAt;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* cs = qobject_cast<WinnerAlert*>(QApplication::activeModalWidget());
            if (!cs)
                return;
            watch.stop();
            alertScreen = cs->screen()->name();
            alertAt = cs->frameGeometry();
            tela->followScreens({screenNamed("DSI-1")});
            movedAlertScreen = cs->screen()->name();
            movedAlertAt = cs->geometry();
            cs->reject();
        });
        watch.start();
        for (int n : WinningGrid)
            s.type(QString::number(n));
        QTRY_VERIFY(!alertScreen.isEmpty());
        QCOMPARE(alertScreen, QStringLiteral("HDMI-1"));
        QVERIFY(projector->availableGeometry().contains(alertAt));
        QCOMPARE(movedAlertScreen, QStringLiteral("DSI-1"));
        QVERIFY(screenNamed("DSI-1")->availableGeometry().contains(movedAlertAt));
    }
};

// ---- a laptop, a monitor and a projector ----

class TestThreeScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerDrawWindows();
        QCOMPARE(QGuiApplication::screens().size(), 3);
    }

    void opensOnThePlayersScreen_data()
    {
        QTest::addColumn<RememberedScreen>("remembered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the largest other") << RememberedScreen{} << "HDMI-1";
        QTest::newRow("remembered by name") << RememberedScreen{"DVI-D-1", 3} << "DVI-D-1";
        QTest::newRow("remembered by position only") << RememberedScreen{"", 2} << "DVI-D-1";
        QTest::newRow("remembered screen not attached") << RememberedScreen{"HDMI-9", 9} << "HDMI-1";
    }
    void opensOnThePlayersScreen()
    {
        QFETCH(RememberedScreen, remembered);
        QFETCH(QString, expected);
        App app(remembered);
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        verifyOn(s.open(), screenNamed(qPrintable(expected)));
        auto* box = find<QComboBox>(s.conf.get(), "playersScreenBox");
        QCOMPARE(itemsOf(box), (QStringList{QStringLiteral("1: DSI-1, 1366×768"), QStringLiteral("2: DVI-D-1, 1280×1024"),
                                            QStringLiteral("3: HDMI-1, 1920×1080")}));
        QCOMPARE(box->currentText().section(QLatin1Char(' '), 1, 1), expected + QLatin1Char(','));
    }

    // The projector removed: the display goes to the monitor, not onto the operator's laptop.
    void projectorRemoved()
    {
        App app;
        test::DisplaySession s(app, "singleChance", "allCards", screenNamed("DSI-1"));
        auto* tela = s.open();
        verifyOn(tela, screenNamed("HDMI-1"));
        tela->followScreens({screenNamed("DSI-1"), screenNamed("DVI-D-1")});
        verifyOn(tela, screenNamed("DVI-D-1"));
    }
};

int main(int argc, char** argv)
{
    const QByteArray set = qgetenv("ORB_TEST_SCREENS");
    if (set.isEmpty()) {
        // Each set of screens in a process of its own, this same program.
        QCoreApplication app(argc, argv);
        int failed = 0;
        for (const char* count : {"1", "2", "3"}) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ORB_TEST_SCREENS"), QString::fromLatin1(count));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
                std::fprintf(stderr, "the run with %s screen(s) did not finish\n", count);
                ++failed;
                continue;
            }
            failed += child.exitCode();
        }
        return failed;
    }
    const int count = set.toInt();
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/orb_screens_XXXXXX.json"));
    if (!config.open() || config.write(platformConfig(count)) < 0 || !config.flush())
        qFatal("cannot write the screens' configuration");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    if (count == 1) {
        TestPlayersScreenRule rule;
        failed += QTest::qExec(&rule, argc, argv);
        TestOneScreen one;
        failed += QTest::qExec(&one, argc, argv);
    } else if (count == 2) {
        TestTwoScreens two;
        failed += QTest::qExec(&two, argc, argv);
    } else {
        TestThreeScreens three;
        failed += QTest::qExec(&three, argc, argv);
    }
    return failed;
}

#include "tst_playersscreen.moc"
