// The public display as the operator drives it over the verification window: opening it full
// screen, the verification's start with all its checks, numbers typed on the display, the
// winner alert once per new set of winners, the results window, and the result page.

#include "app/programfolder.h"
#include "app/windows/windowregistry.h"
#include "board/liveboard.h"
#include "draw/resultpage.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/imagebutton.h"
#include "cardtestutil.h"
#include "displaysession.h"
#include "heardevents.h"
#include "windowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include "record/ledger.h"
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

namespace {

using test::find;


QColor colourOf(QObject* w, int number)
{
    return find<QLabel>(w, qPrintable(QStringLiteral("ballNumber%1").arg(number)))->palette().color(QPalette::WindowText);
}

const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);

// Cards 12 and 45 share this chance-1 grid: both win on its twentieth number.
const test::Grid WinningGrid = {1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 46, 47, 48, 49, 61, 62, 63, 64};

struct App : test::ManagerApp {
    App()
    {
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        test::putGrid(*session.eventDatabase, m, 12, 1, WinningGrid);
        test::putGrid(*session.eventDatabase, m, 45, 1, WinningGrid);
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1, PONTOS=0, PONTOS_C2=0, PONTOS_C3=0, "
                                           "Pontos_Total_Maior=0, Pontos_Total_Menor=0 WHERE Cartela<=60"));
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Identifica=?, Validado=NULL WHERE Cartela=12"),
                            {QStringLiteral("Zé & <Cia>")});
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Identifica='Ana', Validado='Sim' WHERE Cartela=45"));
        session.preparedTotal = QStringLiteral("500");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
};

// Closes every winner alert that opens and counts them.
struct AlertWatch {
    int alerts = 0;
    QTimer timer;
    std::function<void(WinnerAlert*)> onAlert;
    AlertWatch()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* cs = qobject_cast<WinnerAlert*>(QApplication::activeModalWidget())) {
                ++alerts;
                if (onAlert)
                    onAlert(cs);
                cs->reject();
            }
        });
        timer.start();
    }
};

// A widget's rectangle in the display's coordinates.
QRect onDisplay(QWidget* w, QWidget* display)
{
    return {w->mapTo(display, QPoint(0, 0)), w->size()};
}

} // namespace

class TestPublicDisplayWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerDrawWindows(); }

    // "TELA CHEIA" opens the display full screen and borderless, the board centred; Esc
    // closes it and the verification knows it is closed.
    void opensFullScreen()
    {
        App app;
        test::DisplaySession s(app);
        auto* image21 = find<widgets::ImageButton>(s.verification.get(), "publicDisplayButton");
        QVERIFY(image21->isEnabled());
        QVERIFY(find<widgets::ImageButton>(s.verification.get(), "resultPageButton")->isEnabled());
        bool checked = false;
        QTimer::singleShot(0, s.verification.get(), [&] {
            auto* display = qobject_cast<PublicDisplayWindow*>(QApplication::activeModalWidget());
            QVERIFY(display);
            QTimer::singleShot(3000, display, &QDialog::reject);
            QCOMPARE(s.verification->verification()->figures().displayOpen, 1);
            QVERIFY(display->windowState() & Qt::WindowFullScreen);
            QVERIFY(display->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(display->screen(), s.verification->screen());
            auto* panel = find(display, "boardPanel");
            QCOMPARE(panel->x(), (display->width() - panel->width()) / 2);
            QCOMPARE(panel->y(), (display->height() - panel->height()) / 2);
            QVERIFY(!find(display, "callButton")->isEnabled());
            QCOMPARE(find<QPushButton>(display, "startButton")->text(), QStringLiteral("&Iniciar"));
            QVERIFY(!find(display, "enlargedPanel")->isVisible());
            QVERIFY(!find(display, "leftSponsors")->isVisible());
            if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA"))
                display->grab().save(qEnvironmentVariable("ORB_SHOT_TELA"));
            // Esc reaches the window even while the edit has the focus.
            QTest::keyClick(find(display, "numberEdit"), Qt::Key_Escape);
            checked = true;
        });
        image21->clicked();
        QVERIFY(checked);
        QCOMPARE(s.verification->verification()->figures().displayOpen, 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // "Placar na rede" ticked: the verification window lists the addresses, the choice is
    // remembered, and the display shows the main address and its QR code where it covers no
    // number and no control; unticked, both go.
    void liveBoardAddress()
    {
        App app;
        const quint16 port = board::nextFreePort(18080);
        QVERIFY(port != 0);
        app.services.settings.values.insert(QString::fromLatin1(board::BoardPortKey), port);
        board::LiveBoard* hall = board::LiveBoard::putOn(app.session);
        test::DisplaySession s(app);
        auto* check = find<QCheckBox>(s.verification.get(), "boardCheck");
        auto* addresses = find<QLabel>(s.verification.get(), "boardAddresses");
        QVERIFY(!check->isChecked());
        QVERIFY(!hall->running());
        test::HeardEvents heard;
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(hall->running());
        // The addresses are told on the box just ticked, in the words the label shows.
        QCOMPARE(heard.descriptionsOf(check), QStringList{addresses->text().simplified()});
        QVERIFY(heard.descriptionsOf(check).first().startsWith(QStringLiteral("Abra no navegador: http://"))
                || addresses->text().contains(QStringLiteral("não está em nenhuma rede")));
        QVERIFY(check->isChecked());
        QCOMPARE(hall->port(), port);
        QCOMPARE(app.services.settings.value(QString::fromLatin1(board::BoardChoiceKey)).toInt(), 1);
        const QStringList all = board::boardAddresses(port);
        if (all.isEmpty())
            QVERIFY(addresses->text().contains(QStringLiteral("não está em nenhuma rede")));
        for (const QString& a : all)
            QVERIFY2(addresses->text().contains(a), qPrintable(addresses->text()));
        auto* display = s.open();
        s.display->layOutFor(QRect(0, 0, 1280, 800));
        auto* qr = find<QLabel>(display, "boardQrCode");
        auto* caption = find<QLabel>(display, "boardAddress");
        if (all.isEmpty()) {
            hall->turnOff();
            QSKIP("this machine has no network address to show");
        }
        QVERIFY(qr->isVisible() && caption->isVisible());
        QVERIFY(caption->text().contains(all.first()));
        QVERIFY(!qr->pixmap().isNull());
        // Nothing the players or the operator need lies under the code or its caption.
        for (QLabel* corner : {qr, caption}) {
            const QRect at = onDisplay(corner, display);
            for (int n = 1; n <= 75; ++n)
                QVERIFY2(!at.intersects(onDisplay(find<QLabel>(display, qPrintable(QStringLiteral("ball%1").arg(n))), display)), qPrintable(QString::number(n)));
            for (QWidget* w : std::initializer_list<QWidget*>{find<QLineEdit>(display, "numberEdit"), find<QPushButton>(display, "callButton"), find<QPushButton>(display, "takeBackButton"),
                                                              find<QPushButton>(display, "startButton"), find<QCheckBox>(display, "sponsorsCheck"), find<widgets::ImageButton>(display, "helpLink"),
                                                              find<QLabel>(display, "resultsHint"), find<widgets::ImageButton>(display, "closeButton"), find<QLabel>(display, "numberCaption")})
                QVERIFY2(!at.intersects(onDisplay(w, display)), qPrintable(w->objectName()));
        }
        QVERIFY(!qr->geometry().intersects(caption->geometry()));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_BOARD"))
            display->grab().save(qEnvironmentVariable("ORB_SHOT_BOARD"));
        check->click();
        QVERIFY(!hall->running());
        QVERIFY(!qr->isVisible() && !caption->isVisible());
        QCOMPARE(app.services.settings.value(QString::fromLatin1(board::BoardChoiceKey)).toInt(), 0);
    }

    // The record line shows every character at every size, from the smallest screen the display
    // takes to 4K, and a screen reader hears its figures, not only its name.
    void recordLineWholeAtEverySize()
    {
        App app;
        test::DisplaySession s(app);
        auto* display = s.open();
        display->setWindowState(Qt::WindowNoState);
        s.start();
        s.type(QStringLiteral("7"));
        auto* line = find<QLabel>(display, "recordLine");
        const QString text = line->text();
        QVERIFY2(text.startsWith(QStringLiteral("C ")) && text.size() == 38, qPrintable(text));
        QCOMPARE(line->accessibleDescription(), text);
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440),
                                 QSize(3840, 2160)}) {
            display->layOutFor(QRect(QPoint(0, 0), size));
            const QFontMetrics fm(line->font());
            const QRect box = line->contentsRect();
            QVERIFY2(fm.horizontalAdvance(text) <= box.width(),
                     qPrintable(QStringLiteral("%1x%2: %3 px of text in %4").arg(size.width()).arg(size.height())
                                    .arg(fm.horizontalAdvance(text)).arg(box.width())));
            QVERIFY(fm.height() <= box.height());
            // Readable from the hall: no smaller than the hint beside it by much.
            QVERIFY2(line->font().pixelSize() * 10 >= display->layout().boardFont(13) * 7, qPrintable(QString::number(line->font().pixelSize())));
        }
        s.type(QStringLiteral("12"));
        QVERIFY(line->text() != text);
        QCOMPARE(line->accessibleDescription(), line->text());
    }

    // While the electronic draw drives the verification, the display only shows.
    void linkedToTheDrawOnlyShows()
    {
        App app;
        test::DisplaySession s(app);
        s.verification->verification()->setDrawLink([] { return QStringLiteral("1"); });
        PublicDisplayWindow* display = s.open();
        for (const char* name : {"numberEdit", "callButton", "takeBackButton", "startButton"})
            QVERIFY2(!find(display, name)->isEnabled(), name);
        s.verification->verification()->setDrawLink({});
    }

    // Start from the display, numbers typed with Enter, and every refusal of an entry.
    void includeFlows()
    {
        App app;
        test::DisplaySession s(app);
        auto* display = s.open();
        ScriptedDialogs& d = app.services.dialogs;
        s.start();
        QCOMPARE(d.lastText(), QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
        QCOMPARE(find<QPushButton>(display, "startButton")->text(), QStringLiteral("&Zerar"));
        QVERIFY(find(display, "callButton")->isEnabled());
        QVERIFY(find(display, "takeBackButton")->isEnabled());

        // Letters never reach the edit.
        auto* edit = find<QLineEdit>(display, "numberEdit");
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("a7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(find<QLabel>(display, "enlargedNumber")->text(), QStringLiteral("7"));
        QVERIFY(find(display, "enlargedPanel")->isVisible());
        QCOMPARE(find(display, "enlargedPanel")->geometry(), display->layout().enlarged(false));
        QCOMPARE(colourOf(display, 7), Yellow);
        QCOMPARE(colourOf(s.verification.get(), 7), Yellow);
        QCOMPARE(find<QListWidget>(s.verification.get(), "calledNumbers")->item(0)->text(), QStringLiteral("07"));
        QVERIFY(edit->text().isEmpty());
        {
            // The score is told where the operator types, as the verification's field tells it.
            test::HeardEvents heard;
            s.type(QStringLiteral("12"));
            const QStringList told = heard.descriptionsOf(edit);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("Pedra 12. Nº de pontos: ")), qPrintable(told.first()));
            QVERIFY(told.first().contains(QStringLiteral("Nº de Cartelas com essa Pontuação: ")));
        }
        QCOMPARE(colourOf(display, 7), Lime);
        QCOMPARE(colourOf(display, 12), Yellow);
        // After every ball, readable from the hall: C's first 16 hex digits and the newest
        // record entry's first 8, the one the ball just wrote.
        {
            const record::Ledger& ledger = s.verification->verification()->ledger();
            QCOMPARE(find<QLabel>(display, "recordLine")->text(),
                     QStringLiteral("C %1 · registro %2")
                         .arg(QString::fromLatin1(ledger.night()->commitment.left(16)), QString::fromLatin1(ledger.newestHash().left(8))));
            QVERIFY(ledger.newestHash().size() == 64);
        }

        const int before = d.shown.size();
        struct Refusal {
            const char* entry;
            const char* title;
            const char* text;
        };
        const Refusal refusals[] = {
            {"", "", "Informe uma Pedra..."},
            {"0", "ORBALUME 5", "Pedra inválida, fora da grade(1..75)!"},
            {"76", "ORBALUME 5", "Pedra inválida, fora da grade(1..75)!"},
            {"7", "", "Esta pedra já foi Chamada, confira as pedras que já foram chamadas!"},
        };
        for (const Refusal& r : refusals) {
            s.type(QString::fromLatin1(r.entry));
            if (*r.title)
                QCOMPARE(d.shown.last().title, QString::fromUtf8(r.title));
            QCOMPARE(d.shown.last().text, QString::fromUtf8(r.text));
        }
        QCOMPARE(d.shown.size(), before + 4); // one message each, none from the verification too
        QCOMPARE(find<QLabel>(s.verification.get(), "calledCount")->text(), QStringLiteral("2"));

        // Take-back from the display: the number as typed goes to the verification.
        d.answers = {Yes};
        edit->setText(QStringLiteral("12"));
        find<QPushButton>(display, "takeBackButton")->click();
        QCOMPARE(d.shown.last().text, QStringLiteral("Deseja Excluir a pedra informada[ 12 ]?"));
        QCOMPARE(colourOf(display, 12), QColor(128, 128, 128));
        QCOMPARE(colourOf(display, 7), Yellow);

        // The enlarged number hides on the timer, and a click on it too.
        auto* enlarge = find(display, "enlargedPanel");
        s.type(QStringLiteral("30"));
        QVERIFY(enlarge->isVisible());
        for (int i = 0; i < display->display().enlargedSeconds; ++i)
            display->tick();
        QVERIFY(!enlarge->isVisible());
        s.type(QStringLiteral("31"));
        QTest::mouseClick(find(display, "enlargedNumber"), Qt::LeftButton);
        QVERIFY(!enlarge->isVisible());
        QVERIFY(!find(display, "leftSponsors")->isVisible());
    }

    // The display's start is the verification's start: every check of it, and a fresh round.
    void startRefusals_data()
    {
        QTest::addColumn<QString>("chance");
        QTest::addColumn<QString>("validate");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing validated")
            << "singleChance" << "" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO...Mas o sistema Detectou que não existe Cartelas Validadas Ainda, portanto, valide as cartelas caso queira usar essa Opção de Condição da Conferência!";
        QTest::newRow("double chance, triple validated")
            << "doubleChance" << "Ch3" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE DUPLA... Mas o sistema Detectou que Existe Cartelas Validadas em CHANCE TRIPLA, portanto, marque a opção Conferir Única/Dupla/Tripla";
        QTest::newRow("single chance, double validated")
            << "singleChance" << "Ch2" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE DUPLA, portanto, Marque em CONTROLE DE CONFERÊNCIA a opção CONFERIR Única/Dupla ou Retire as cartelas em Chance Dupla que Foram Validadas!";
        QTest::newRow("starts") << "doubleChance" << "Ch2" << "Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas";
    }
    void startRefusals()
    {
        QFETCH(QString, chance);
        QFETCH(QString, validate);
        QFETCH(QString, text);
        App app;
        app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado=NULL, Valid_tipo=NULL"));
        if (!validate.isEmpty())
            app.session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo=? WHERE Cartela<=10"), {validate});
        test::DisplaySession s(app, qPrintable(chance), "validatedOnly");
        auto* display = s.open();
        s.verification->verification()->setResumedRound(true);
        s.start();
        QCOMPARE(app.services.dialogs.lastText(), text);
        const bool started = text.startsWith(QStringLiteral("Pontuação"));
        QCOMPARE(find(display, "callButton")->isEnabled(), started);
        QCOMPARE(s.verification->verification()->figures().resumedRound, started ? 0 : 1);
    }

    // The alert opens once per new set of winners: not again on activation nor on the next
    // number, again after a take-back removes the winner and a number brings it back.
    void winnerAlertOnce()
    {
        App app;
        test::DisplaySession s(app);
        auto* display = s.open();
        s.start();
        AlertWatch watch;
        QString heading;
        watch.onAlert = [&](WinnerAlert* cs) {
            QCOMPARE(find<QLabel>(cs, "winnerCaption")->text(), QStringLiteral("JÁ EXISTE GANHADOR..."));
            QCOMPARE(find<QLabel>(cs, "checkPaidCaption")->text(), QStringLiteral("Verifique se foi Paga!"));
            // The cards that won, by their numbers, with nothing of their buyers.
            QCOMPARE(find<QLabel>(cs, "winningCards")->text(), QStringLiteral("Cartelas 000012, 000045"));
            QCOMPARE(QAccessible::queryAccessibleInterface(cs)->text(QAccessible::Name),
                     QStringLiteral("JÁ EXISTE GANHADOR... Cartelas 000012, 000045. Verifique se foi Paga!"));
            // The keyboard is on something the alert holds.
            QTRY_COMPARE(QApplication::focusWidget(), find(cs, "closeButton"));
            // Both small windows stay on the display's screen, centred on its free area.
            const QRect free = display->screen()->availableGeometry();
            QVERIFY(free.contains(cs->frameGeometry()));
            QVERIFY((cs->geometry().center() - free.center()).manhattanLength() <= 8); // a frame's width
            QTimer::singleShot(0, cs, [&] {
                if (auto* r = qobject_cast<ResultsWindow*>(QApplication::activeModalWidget())) {
                    QVERIFY(free.contains(r->geometry()));
                    heading = find<QLabel>(r, "heading")->text();
                    r->reject();
                }
            });
            QTest::keyClick(cs, Qt::Key_F7);
        };
        for (int n : WinningGrid)
            s.type(QString::number(n));
        QTRY_COMPARE(watch.alerts, 1);
        QCOMPARE(heading, QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)"));
        watch.onAlert = {};
        display->refreshOnActivation();
        s.type(QStringLiteral("70"));
        QTest::qWait(50);
        QCOMPARE(watch.alerts, 1);

        app.services.dialogs.answers = {Yes};
        find<QLineEdit>(display, "numberEdit")->setText(QStringLiteral("64"));
        find<QPushButton>(display, "takeBackButton")->click();
        QCOMPARE(find<QLabel>(s.verification.get(), "scoreHeading")->text(), QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
        s.type(QStringLiteral("64"));
        QTRY_COMPARE(watch.alerts, 2);
    }

    // The winner alert over the display leaves with one Escape, from where the keyboard is.
    void winnerAlertLeavesWithOneEscape()
    {
        App app;
        test::DisplaySession s(app);
        auto* display = s.open();
        s.start();
        AlertWatch watch;
        bool closed = false;
        watch.onAlert = [&](WinnerAlert* cs) {
            QTRY_VERIFY(QApplication::focusWidget() && cs->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closed = !cs->isVisible();
        };
        for (int n : WinningGrid)
            s.type(QString::number(n));
        QTRY_COMPARE(watch.alerts, 1);
        QVERIFY(closed);
        QVERIFY(display->isVisible());
    }

    // F7 on the display: the status heading, the counts per tab, and the fewest-points tab
    // hidden while that feature is off.
    void resultsWindow_data()
    {
        QTest::addColumn<int>("fewestPointsOn");
        QTest::newRow("fewest points on") << 1;
        QTest::newRow("fewest points off") << 0;
    }
    void resultsWindow()
    {
        QFETCH(int, fewestPointsOn);
        App app;
        app.services.settings.values.insert(QStringLiteral("MENOSPONTOS"), fewestPointsOn);
        test::DisplaySession s(app);
        auto* display = s.open();
        s.start();
        for (const char* n : {"1", "2", "16"})
            s.type(QString::fromLatin1(n));
        const Verification* c = s.verification->verification();
        bool checked = false;
        test::HeardEvents heard;
        QTimer::singleShot(0, display, [&] {
            auto* r = qobject_cast<ResultsWindow*>(QApplication::activeModalWidget());
            QVERIFY(r);
            QTimer::singleShot(3000, r, &QDialog::reject);
            // The figures are told on opening, where the keyboard is.
            QTRY_VERIFY(QApplication::focusWidget() && r->isAncestorOf(QApplication::focusWidget()));
            QTRY_COMPARE(heard.descriptionsOf(QApplication::focusWidget()),
                         QStringList{QStringLiteral("Pedras Chamadas: 3. Pontos: %1. Cartelas Pontuadas: %2")
                                         .arg(c->figures().highestScore)
                                         .arg(c->figures().highestCount)});
            QCOMPARE(QAccessible::queryAccessibleInterface(find(r, "mostPointsTab"))->text(QAccessible::Name),
                     QStringLiteral("MAIS PONTOS"));
            QCOMPARE(r->windowTitle(), QStringLiteral("ORBALUME 5.0"));
            QCOMPARE(find<QLabel>(r, "heading")->text(), QStringLiteral("STATUS DA PONTUAÇÃO DAS CARTELAS"));
            auto* tabs = find<QTabWidget>(r, "rankingTabs");
            QCOMPARE(tabs->tabText(0), QStringLiteral("MAIS PONTOS"));
            QVERIFY(tabs->isTabVisible(0));
            QCOMPARE(tabs->isTabVisible(1), fewestPointsOn == 1);
            QCOMPARE(find<QLabel>(r, "mostPointsCalled")->text(), QStringLiteral("3"));
            QCOMPARE(find<QLabel>(r, "mostPointsScore")->text(), QString::number(c->figures().highestScore));
            QCOMPARE(find<QLabel>(r, "mostPointsCards")->text(), QString::number(c->figures().highestCount));
            QCOMPARE(find<QLabel>(r, "fewestPointsScore")->text(), QString::number(c->figures().lowestScore));
            QCOMPARE(find<QLabel>(r, "fewestPointsCards")->text(), QString::number(c->figures().lowestCount));
            QCOMPARE(find<QTableView>(r, "mostPointsGrid")->model()->rowCount(), c->figures().highestCount);
            QCOMPARE(find<QTableView>(r, "mostPointsGrid")->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("PAGOU"));
            QCOMPARE(find<QTableView>(r, "fewestPointsGrid")->model()->headerData(3, Qt::Horizontal).toString(),
                     QStringLiteral("TIPO GANHADOR"));
            r->reject();
            checked = true;
        });
        QTest::keyClick(find(display, "numberEdit"), Qt::Key_F7);
        QVERIFY(checked);
        QVERIFY(c->figures().highestScore >= 2);
    }

    // The result page from the verification window: refused with nothing registered, then
    // written whole each time in Latin-1 and opened; a page that cannot be written is told.
    void resultPage()
    {
        App app;
        test::DisplaySession s(app);
        ScriptedDialogs& d = app.services.dialogs;
        const QString page = resultPagePath(programFolder());
        auto* rel = find<widgets::ImageButton>(s.verification.get(), "resultPageButton");
        rel->clicked();
        QCOMPARE(d.lastText(), QStringLiteral("Não há restultado de conferência disponível para impressão. Quando a conferência "
                                              "estiver sendo realizada, você poderá usar esta opção para impremir o resultado."));
        QVERIFY(!QFile::exists(page));
        // Started but nothing called: the start shows "0" points, still no result.
        s.open();
        s.start();
        rel->clicked();
        QVERIFY(d.lastText().startsWith(QStringLiteral("Não há restultado")));
        QVERIFY(!QFile::exists(page));
        AlertWatch watch;

        for (int n : WinningGrid)
            s.type(QString::number(n));
        const int shown = d.shown.size();
        rel->clicked();
        QCOMPARE(d.shown.size(), shown);
        QCOMPARE(app.services.documents.opened, QStringList{page});
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray first = f.readAll();
        f.close();
        QVERIFY(first.contains("CHAMADAS: <font size=\"4\" face=\"Verdana, Arial, Helvetica, sans-serif\">20</font>"));
        QVERIFY(first.contains("<td width=\"21%\"><div align=\"center\">12</Div></td>\r\n"
                               "<td width=\"79%\">&nbsp;Z\xE9 &amp; &lt;Cia&gt;</td>\r\n"
                               "<td width=\"79%\"><div align=\"center\">N\xE3o</Div></td>\r\n"
                               "</tr>\r\n<tr>\r\n<td width=\"21%\"><div align=\"center\">45</Div></td>\r\n"
                               "<td width=\"79%\">&nbsp;Ana</td>\r\n"
                               "<td width=\"79%\"><div align=\"center\">Sim</div></td>"));
        QCOMPARE(first.count("<td width=\"19%\">"), 20);
        QVERIFY(QFile::exists(programFolder() + QStringLiteral("/img_barra_bingo.jpg")));

        // A second run replaces the page.
        s.type(QStringLiteral("75"));
        rel->clicked();
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray second = f.readAll();
        f.close();
        QCOMPARE(second.count("<html>"), 1);
        QVERIFY(second.contains(">21</font>"));
        QCOMPARE(second.count("<td width=\"19%\">"), 21);

        // A page that cannot be written: told with its name, and no browser.
        QFile::remove(page);
        QVERIFY(QDir().mkpath(page + QStringLiteral("/block")));
        app.services.documents.opened.clear();
        rel->clicked();
        QVERIFY2(d.lastText().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + page), qPrintable(d.lastText()));
        QVERIFY(app.services.documents.opened.isEmpty());
    }

    // On every screen the board with its controls fills the room it has, the sponsor panels
    // take the side margins without ever covering a number or a control, and every number
    // is readable in its ball.
    void fitsEveryScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("sponsors");
        QTest::addColumn<bool>("enlarged");
        const QSize screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1440, 900}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
        for (const QSize& sc : screens)
            for (const bool sponsors : {false, true})
                for (const bool enlarged : {false, true})
                    QTest::addRow("%dx%d%s%s", sc.width(), sc.height(), sponsors ? " sponsors" : "", enlarged ? " enlarged" : "")
                        << sc << sponsors << enlarged;
    }
    void fitsEveryScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, sponsors);
        QFETCH(bool, enlarged);
        App app;
        // A wide picture to show under the enlarged number.
        QImage wide(600, 200, QImage::Format_RGB32);
        wide.fill(QColor(40, 90, 200));
        QVERIFY(wide.save(programFolder() + QStringLiteral("/Public/imagem_maior/Largo.JPG"), "JPG"));
        test::DisplaySession s(app);
        auto* display = s.open();
        display->refreshOnActivation();
        // Out of full screen the window takes the rectangle it is laid out for, so the
        // offscreen platform's one screen can stand for any screen.
        display->setWindowState(Qt::WindowNoState);
        const QRect area(QPoint(0, 0), screen);
        display->layOutFor(area);
        QCOMPARE(display->size(), screen);
        s.start();
        if (sponsors)
            find<QCheckBox>(display, "sponsorsCheck")->click();
        if (enlarged)
            s.type(QStringLiteral("7"));
        QCOMPARE(display->size(), screen);

        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_DIR") && sponsors)
            display->grab().save(QDir(qEnvironmentVariable("ORB_SHOT_DIR"))
                                  .filePath(QStringLiteral("tela_%1x%2%3.png").arg(screen.width()).arg(screen.height())
                                                .arg(enlarged ? QStringLiteral("_ampliada") : QString())));

        auto* board = find(display, "boardPanel");
        QList<QWidget*> shown; // every control of the board on show
        for (QWidget* w : board->findChildren<QWidget*>())
            if (w->isVisibleTo(display) && w->parentWidget() == board)
                shown << w;
        QList<QWidget*> panels;
        for (const char* name : {"leftSponsors", "rightSponsors"})
            if (find(display, name)->isVisibleTo(display))
                panels << find(display, name);
        QCOMPARE(panels.size(), sponsors && !enlarged ? 2 : 0);
        QCOMPARE(find(display, "enlargedPanel")->isVisibleTo(display), enlarged);

        for (QWidget* w : display->findChildren<QWidget*>())
            if (w->isVisibleTo(display))
                QVERIFY2(area.contains(onDisplay(w, display)), qPrintable(w->objectName()));
        for (QWidget* panel : panels) {
            const QRect p = onDisplay(panel, display);
            for (QWidget* w : shown)
                QVERIFY2(!p.intersects(onDisplay(w, display)), qPrintable(panel->objectName() + QLatin1Char(' ') + w->objectName()));
            // The sponsor picture keeps its shape inside its box.
            auto* picture = panel->findChild<QLabel*>(panel == panels.first() ? "leftSponsorPicture" : "rightSponsorPicture");
            const QSize source = QImageReader(display->display().sponsorPictures().value(0)).size();
            const QSize pm = picture->pixmap().deviceIndependentSize().toSize();
            QVERIFY(!pm.isEmpty());
            QVERIFY(pm.width() <= picture->width() && pm.height() <= picture->height());
            QVERIFY(pm.width() == picture->width() || pm.height() == picture->height());
            QVERIFY(qAbs(double(pm.width()) / pm.height() - double(source.width()) / source.height()) < 0.02);
        }

        const int span = onDisplay(find(display, "ballNumber75"), display).bottom() - onDisplay(find(display, "ballNumber1"), display).top() + 1;
        QVERIFY2(span >= (sponsors ? 0.45 : 0.60) * screen.height(), qPrintable(QString::number(span)));
        for (int n = 1; n <= 75; ++n) {
            auto* label = find<QLabel>(display, qPrintable(QStringLiteral("ballNumber%1").arg(n)));
            const QRect text = QFontMetrics(label->font()).boundingRect(label->text());
            QVERIFY2(text.width() <= label->width() && text.height() <= label->height(), qPrintable(label->objectName()));
        }
        // The captions beside the board are whole at every size.
        for (const char* name : {"programName", "numberCaption", "helpLink", "resultsHint"}) {
            auto* label = find<QLabel>(display, name);
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), name);
        }
        if (enlarged) {
            // At its design place over the board, grown with it, the number in its ball.
            auto* enlarge = find(display, "enlargedPanel");
            QCOMPARE(enlarge->geometry(), display->layout().enlarged(sponsors));
            QVERIFY(QRect(QPoint(0, 0), board->size()).contains(enlarge->geometry()));
            auto* number = find<QLabel>(display, "enlargedNumber");
            QVERIFY(number->width() > 2 * find(display, "ballNumber7")->width());
            const QRect text = QFontMetrics(number->font()).boundingRect(number->text());
            QVERIFY(text.width() <= number->width() && text.height() <= number->height());
            auto* picture = find<QLabel>(display, "enlargedPicture");
            QCOMPARE(picture->isVisibleTo(display), sponsors);
            if (sponsors) {
                const QSize pm = picture->pixmap().deviceIndependentSize().toSize();
                QVERIFY(pm.width() <= picture->width() && pm.height() <= picture->height());
                QVERIFY(qAbs(double(pm.width()) / pm.height() - 3.0) < 0.05);
            }
        }

        // The help panel opens over the board, inside the screen.
        find<widgets::ImageButton>(display, "helpLink")->clicked();
        auto* help = find(display, "helpPanel");
        QVERIFY(help->isVisible());
        QVERIFY(area.contains(onDisplay(help, display)));
        QCOMPARE(help->geometry(), display->layout().help);
    }

    // A new resolution or another screen lays the display out again, the same way each time.
    // The focus given back after the move is not checked: the offscreen platform never takes
    // the activation from a window it moves, so the display is active after the move with or
    // without its own activateWindow and setFocus.
    void followsItsScreen()
    {
        App app;
        test::DisplaySession s(app);
        auto* display = s.open();
        display->setWindowState(Qt::WindowNoState);
        display->layOutFor({0, 0, 1024, 768});
        const DisplayLayout small = display->layout();
        const QRect ball = find(display, "ballNumber40")->geometry();
        const QFont font = find(display, "startButton")->font();
        QScreen* screen = display->screen();
        emit screen->geometryChanged({0, 0, 1920, 1080});
        QCOMPARE(display->size(), QSize(1920, 1080));
        QCOMPARE(display->layout().board, displayLayout({1920, 1080}, false).board);
        QCOMPARE(find(display, "boardPanel")->geometry(), display->layout().board);
        QVERIFY(find(display, "startButton")->font().pixelSize() > font.pixelSize());
        emit display->windowHandle()->screenChanged(screen);
        QCOMPARE(display->size(), screen->geometry().size());
        // Back to the first size: the very same pixels and fonts as the first time.
        display->layOutFor({0, 0, 1024, 768});
        QCOMPARE(display->layout().board, small.board);
        QCOMPARE(find(display, "ballNumber40")->geometry(), ball);
        QCOMPARE(find(display, "startButton")->font(), font);
        // Ticking the sponsors makes room for them on the same screen.
        find<QCheckBox>(display, "sponsorsCheck")->click();
        QCOMPARE(display->layout().board, displayLayout({1024, 768}, true).board);
        QVERIFY(display->layout().board.width() < small.board.width());
        find<QCheckBox>(display, "sponsorsCheck")->click();
        QCOMPARE(display->layout().board, small.board);
    }

    // Sponsors from the event's folders: on, the panels show the first picture and the
    // enlarged panel is tall; the per-number message is shown once and the clock goes on.
    void sponsorsAndPictures()
    {
        App app;
        const QString pub = programFolder() + QStringLiteral("/Public/");
        QFile bad(pub + QStringLiteral("Imagem_por_num/x.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        test::DisplaySession s(app);
        auto* display = s.open();
        display->refreshOnActivation();
        QVERIFY(display->display().sponsorPictures().size() >= 2);
        s.start();
        auto* box = find<QCheckBox>(display, "sponsorsCheck");
        QCOMPARE(box->text(), QStringLiteral("Ativar Publicidades"));
        box->click();
        QVERIFY(find(display, "leftSponsors")->isVisible());
        QVERIFY(find(display, "rightSponsors")->isVisible());
        QVERIFY(!find<QLabel>(display, "leftSponsorPicture")->pixmap().isNull());
        const int before = app.services.dialogs.shown.size();
        s.type(QStringLiteral("9"));
        QCOMPARE(find(display, "enlargedPanel")->geometry(), display->layout().enlarged(true));
        QVERIFY(!find(display, "leftSponsors")->isVisible());
        QCOMPARE(app.services.dialogs.shown.size(), before + 1);
        QVERIFY(app.services.dialogs.lastText().contains(QStringLiteral("Falha na Leitura de uma arquivo de imagem com esse nome:")));
        s.type(QStringLiteral("10"));
        QCOMPARE(app.services.dialogs.shown.size(), before + 1);
        QVERIFY(find<QTimer>(display, "secondsTimer")->isActive());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA2"))
            display->grab().save(qEnvironmentVariable("ORB_SHOT_TELA2"));
        // A click on the enlarged panel shows the sponsors again.
        QTest::mouseClick(find(display, "enlargedPanel"), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!find(display, "enlargedPanel")->isVisible());
        QVERIFY(find(display, "leftSponsors")->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA3"))
            display->grab().save(qEnvironmentVariable("ORB_SHOT_TELA3"));

        // Help panel.
        QTest::mouseClick(find(display, "helpLink"), Qt::LeftButton);
        QVERIFY(find(display, "helpPanel")->isVisible());
        QCOMPARE(find(display, "helpPanel")->geometry(), display->layout().help);
        find<QPushButton>(display, "helpOkButton")->click();
        QVERIFY(!find(display, "helpPanel")->isVisible());
    }
};

QTEST_MAIN(TestPublicDisplayWindow)
#include "tst_publicdisplaywindow.moc"
