// The public display as the operator drives it over the verification window: opening it full
// screen, the verification's start with all its checks, numbers typed on the display, the
// winner alert once per new set of winners, the results window, and the result page.

#include "app/programfolder.h"
#include "app/windows/windowregistry.h"
#include "cardtestutil.h"
#include "draw/liveboard.h"
#include "draw/resultpage.h"
#include "draw/windows/drawwindows.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/resultswindow.h"
#include "draw/windows/verificationwindow.h"
#include "platform/widgets/imagebutton.h"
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
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::app;

namespace {

using test::find;
using Session = test::DisplaySession;

QColor colourOf(QObject* w, int number)
{
    return find<QLabel>(w, qPrintable(QStringLiteral("N_%1").arg(number)))->palette().color(QPalette::WindowText);
}

const QColor Yellow(255, 255, 0);
const QColor Lime(0, 255, 0);

// Cards 12 and 45 share this chance-1 grid: both win on its twentieth number.
const test::Grid WinningGrid = {1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 46, 47, 48, 49, 61, 62, 63, 64};

struct App : test::ManagerApp {
    App()
    {
        const cards::CardModel& m = *cards::CardModel::forModel(20);
        test::putGrid(*tdm.Database1, m, 12, 1, WinningGrid);
        test::putGrid(*tdm.Database1, m, 45, 1, WinningGrid);
        tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1, PONTOS=0, PONTOS_C2=0, PONTOS_C3=0, "
                                           "Pontos_Total_Maior=0, Pontos_Total_Menor=0 WHERE Cartela<=60"));
        tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Identifica=?, Validado=NULL WHERE Cartela=12"),
                            {QStringLiteral("Zé & <Cia>")});
        tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Identifica='Ana', Validado='Sim' WHERE Cartela=45"));
        form.TotalCartelas = QStringLiteral("500");
        services.settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }
};

// Closes every winner alert that opens and counts them.
struct AlertWatch {
    int alerts = 0;
    QTimer timer;
    std::function<void(TForm_cs*)> onAlert;
    AlertWatch()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* cs = qobject_cast<TForm_cs*>(QApplication::activeModalWidget())) {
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
        Session s(app);
        auto* image21 = find<widgets::ImageButton>(s.conf.get(), "Image21");
        QVERIFY(image21->isEnabled());
        QVERIFY(find<widgets::ImageButton>(s.conf.get(), "IMG_REL_PEDRA")->isEnabled());
        bool checked = false;
        QTimer::singleShot(0, s.conf.get(), [&] {
            auto* tela = qobject_cast<TForm_telacheia*>(QApplication::activeModalWidget());
            QVERIFY(tela);
            QTimer::singleShot(3000, tela, &QDialog::reject);
            QCOMPARE(s.conf->verification()->figures().displayOpen, 1);
            QVERIFY(tela->windowState() & Qt::WindowFullScreen);
            QVERIFY(tela->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(tela->screen(), s.conf->screen());
            auto* panel = find(tela, "Panel_tela");
            QCOMPARE(panel->x(), (tela->width() - panel->width()) / 2);
            QCOMPARE(panel->y(), (tela->height() - panel->height()) / 2);
            QVERIFY(!find(tela, "btn_incluir")->isEnabled());
            QCOMPARE(find<QPushButton>(tela, "btn_iniciar")->text(), QStringLiteral("&Iniciar"));
            QVERIFY(!find(tela, "Panel_num_amplia")->isVisible());
            QVERIFY(!find(tela, "Panel_public")->isVisible());
            if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA"))
                tela->grab().save(qEnvironmentVariable("ORB_SHOT_TELA"));
            // Esc reaches the window even while the edit has the focus.
            QTest::keyClick(find(tela, "Txt_pedra"), Qt::Key_Escape);
            checked = true;
        });
        image21->clicked();
        QVERIFY(checked);
        QCOMPARE(s.conf->verification()->figures().displayOpen, 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // "Placar na rede" ticked: the verification window lists the addresses, the choice is
    // remembered, and the display shows the main address and its QR code where it covers no
    // number and no control; unticked, both go.
    void liveBoardAddress()
    {
        App app;
        const quint16 port = nextFreePort(18080);
        QVERIFY(port != 0);
        app.services.settings.values.insert(QString::fromLatin1(BoardPortKey), port);
        Session s(app);
        auto* check = find<QCheckBox>(s.conf.get(), "boardCheck");
        auto* addresses = find<QLabel>(s.conf.get(), "boardAddresses");
        QVERIFY(!check->isChecked());
        QVERIFY(!liveBoard().running());
        check->click();
        QVERIFY(liveBoard().running());
        QVERIFY(check->isChecked());
        QCOMPARE(liveBoard().port(), port);
        QCOMPARE(app.services.settings.value(QString::fromLatin1(BoardChoiceKey)).toInt(), 1);
        const QStringList all = boardAddresses(port);
        if (all.isEmpty())
            QVERIFY(addresses->text().contains(QStringLiteral("não está em nenhuma rede")));
        for (const QString& a : all)
            QVERIFY2(addresses->text().contains(a), qPrintable(addresses->text()));
        auto* tela = s.open();
        s.tela->layOutFor(QRect(0, 0, 1280, 800));
        auto* qr = find<QLabel>(tela, "boardQrCode");
        auto* caption = find<QLabel>(tela, "boardAddress");
        if (all.isEmpty()) {
            liveBoard().turnOff();
            QSKIP("this machine has no network address to show");
        }
        QVERIFY(qr->isVisible() && caption->isVisible());
        QVERIFY(caption->text().contains(all.first()));
        QVERIFY(!qr->pixmap().isNull());
        // Nothing the players or the operator need lies under the code or its caption.
        for (QLabel* corner : {qr, caption}) {
            const QRect at = onDisplay(corner, tela);
            for (int n = 1; n <= 75; ++n)
                QVERIFY2(!at.intersects(onDisplay(tela->Img[size_t(n)], tela)), qPrintable(QString::number(n)));
            for (QWidget* w : std::initializer_list<QWidget*>{tela->Txt_pedra, tela->btn_incluir, tela->btn_excluir,
                                                              tela->btn_iniciar, tela->CheckBox1, tela->Label8,
                                                              tela->Label_F7, tela->Image75, tela->Label1})
                QVERIFY2(!at.intersects(onDisplay(w, tela)), qPrintable(w->objectName()));
        }
        QVERIFY(!qr->geometry().intersects(caption->geometry()));
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_BOARD"))
            tela->grab().save(qEnvironmentVariable("ORB_SHOT_BOARD"));
        check->click();
        QVERIFY(!liveBoard().running());
        QVERIFY(!qr->isVisible() && !caption->isVisible());
        QCOMPARE(app.services.settings.value(QString::fromLatin1(BoardChoiceKey)).toInt(), 0);
    }

    // While the electronic draw drives the verification, the display only shows.
    void linkedToTheDrawOnlyShows()
    {
        App app;
        Session s(app);
        s.conf->verification()->setDrawLink([] { return QStringLiteral("1"); });
        TForm_telacheia* tela = s.open();
        for (const char* name : {"Txt_pedra", "btn_incluir", "btn_excluir", "btn_iniciar"})
            QVERIFY2(!find(tela, name)->isEnabled(), name);
        s.conf->verification()->setDrawLink({});
    }

    // Start from the display, numbers typed with Enter, and every refusal of an entry.
    void includeFlows()
    {
        App app;
        Session s(app);
        auto* tela = s.open();
        ScriptedDialogs& d = app.services.dialogs;
        s.start();
        QCOMPARE(d.lastText(), QStringLiteral("Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"));
        QCOMPARE(find<QPushButton>(tela, "btn_iniciar")->text(), QStringLiteral("&Zerar"));
        QVERIFY(find(tela, "btn_incluir")->isEnabled());
        QVERIFY(find(tela, "btn_excluir")->isEnabled());

        // Letters never reach the edit.
        auto* edit = find<QLineEdit>(tela, "Txt_pedra");
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("a7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(find<QLabel>(tela, "LBL_NUM_AMPLIA")->text(), QStringLiteral("7"));
        QVERIFY(find(tela, "Panel_num_amplia")->isVisible());
        QCOMPARE(find(tela, "Panel_num_amplia")->geometry(), tela->layout().enlarged(false));
        QCOMPARE(colourOf(tela, 7), Yellow);
        QCOMPARE(colourOf(s.conf.get(), 7), Yellow);
        QCOMPARE(find<QListWidget>(s.conf.get(), "ListBox2")->item(0)->text(), QStringLiteral("07"));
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
        QCOMPARE(colourOf(tela, 7), Lime);
        QCOMPARE(colourOf(tela, 12), Yellow);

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
        QCOMPARE(find<QLabel>(s.conf.get(), "LBL_TOTALPEDRAS_CHAM")->text(), QStringLiteral("2"));

        // Take-back from the display: the number as typed goes to the verification.
        d.answers = {Yes};
        edit->setText(QStringLiteral("12"));
        find<QPushButton>(tela, "btn_excluir")->click();
        QCOMPARE(d.shown.last().text, QStringLiteral("Deseja Excluir a pedra informada[ 12 ]?"));
        QCOMPARE(colourOf(tela, 12), QColor(128, 128, 128));
        QCOMPARE(colourOf(tela, 7), Yellow);

        // The enlarged number hides on the timer, and a click on it too.
        auto* amplia = find(tela, "Panel_num_amplia");
        s.type(QStringLiteral("30"));
        QVERIFY(amplia->isVisible());
        for (int i = 0; i < tela->display().enlargedSeconds; ++i)
            tela->Timer1Timer();
        QVERIFY(!amplia->isVisible());
        s.type(QStringLiteral("31"));
        QTest::mouseClick(find(tela, "LBL_NUM_AMPLIA"), Qt::LeftButton);
        QVERIFY(!amplia->isVisible());
        QVERIFY(!find(tela, "Panel_public")->isVisible());
    }

    // The display's start is the verification's start: every check of it, and a fresh round.
    void startRefusals_data()
    {
        QTest::addColumn<QString>("chance");
        QTest::addColumn<QString>("validate");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing validated")
            << "RDB_C1" << "" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO...Mas o sistema Detectou que não existe Cartelas Validadas Ainda, portanto, valide as cartelas caso queira usar essa Opção de Condição da Conferência!";
        QTest::newRow("double chance, triple validated")
            << "RDB_C2" << "Ch3" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE DUPLA... Mas o sistema Detectou que Existe Cartelas Validadas em CHANCE TRIPLA, portanto, marque a opção Conferir Única/Dupla/Tripla";
        QTest::newRow("single chance, double validated")
            << "RDB_C1" << "Ch2" << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em CHANCE DUPLA, portanto, Marque em CONTROLE DE CONFERÊNCIA a opção CONFERIR Única/Dupla ou Retire as cartelas em Chance Dupla que Foram Validadas!";
        QTest::newRow("starts") << "RDB_C2" << "Ch2" << "Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas";
    }
    void startRefusals()
    {
        QFETCH(QString, chance);
        QFETCH(QString, validate);
        QFETCH(QString, text);
        App app;
        app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado=NULL, Valid_tipo=NULL"));
        if (!validate.isEmpty())
            app.tdm.Database1->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo=? WHERE Cartela<=10"), {validate});
        Session s(app, qPrintable(chance), "RDB_COND1");
        auto* tela = s.open();
        s.conf->verification()->setResumedRound(true);
        s.start();
        QCOMPARE(app.services.dialogs.lastText(), text);
        const bool started = text.startsWith(QStringLiteral("Pontuação"));
        QCOMPARE(find(tela, "btn_incluir")->isEnabled(), started);
        QCOMPARE(s.conf->verification()->figures().resumedRound, started ? 0 : 1);
    }

    // The alert opens once per new set of winners: not again on activation nor on the next
    // number, again after a take-back removes the winner and a number brings it back.
    void winnerAlertOnce()
    {
        App app;
        Session s(app);
        auto* tela = s.open();
        s.start();
        AlertWatch watch;
        QString heading;
        watch.onAlert = [&](TForm_cs* cs) {
            QCOMPARE(find<QLabel>(cs, "Label1")->text(), QStringLiteral("JÁ EXISTE GANHADOR..."));
            QCOMPARE(find<QLabel>(cs, "Label2")->text(), QStringLiteral("Verifique se foi Paga!"));
            // Both small windows stay on the display's screen, centred on its free area.
            const QRect free = tela->screen()->availableGeometry();
            QVERIFY(free.contains(cs->frameGeometry()));
            QVERIFY((cs->geometry().center() - free.center()).manhattanLength() <= 8); // a frame's width
            QTimer::singleShot(0, cs, [&] {
                if (auto* r = qobject_cast<TForm_resultados*>(QApplication::activeModalWidget())) {
                    QVERIFY(free.contains(r->geometry()));
                    heading = find<QLabel>(r, "LBL_NOMERESULTADOS")->text();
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
        tela->FormActivate();
        s.type(QStringLiteral("70"));
        QTest::qWait(50);
        QCOMPARE(watch.alerts, 1);

        app.services.dialogs.answers = {Yes};
        find<QLineEdit>(tela, "Txt_pedra")->setText(QStringLiteral("64"));
        find<QPushButton>(tela, "btn_excluir")->click();
        QCOMPARE(find<QLabel>(s.conf.get(), "Label78")->text(), QStringLiteral("PONTUAÇÃO DAS CARTELAS"));
        s.type(QStringLiteral("64"));
        QTRY_COMPARE(watch.alerts, 2);
    }

    // F7 on the display: the status heading, the counts per tab, and the fewest-points tab
    // hidden while that feature is off.
    void resultsWindow_data()
    {
        QTest::addColumn<int>("menosPontos");
        QTest::newRow("fewest points on") << 1;
        QTest::newRow("fewest points off") << 0;
    }
    void resultsWindow()
    {
        QFETCH(int, menosPontos);
        App app;
        app.services.settings.values.insert(QStringLiteral("MENOSPONTOS"), menosPontos);
        Session s(app);
        auto* tela = s.open();
        s.start();
        for (const char* n : {"1", "2", "16"})
            s.type(QString::fromLatin1(n));
        const Verification* c = s.conf->verification();
        bool checked = false;
        QTimer::singleShot(0, tela, [&] {
            auto* r = qobject_cast<TForm_resultados*>(QApplication::activeModalWidget());
            QVERIFY(r);
            QTimer::singleShot(3000, r, &QDialog::reject);
            QCOMPARE(r->windowTitle(), QStringLiteral("ORBALUME 5.0"));
            QCOMPARE(find<QLabel>(r, "LBL_NOMERESULTADOS")->text(), QStringLiteral("STATUS DA PONTUAÇÃO DAS CARTELAS"));
            auto* tabs = find<QTabWidget>(r, "PageControl1");
            QCOMPARE(tabs->tabText(0), QStringLiteral("MAIS PONTOS"));
            QVERIFY(tabs->isTabVisible(0));
            QCOMPARE(tabs->isTabVisible(1), menosPontos == 1);
            QCOMPARE(find<QLabel>(r, "LBL_PEDRAS1")->text(), QStringLiteral("3"));
            QCOMPARE(find<QLabel>(r, "LBL_PONTOS1")->text(), QString::number(c->figures().highestScore));
            QCOMPARE(find<QLabel>(r, "LBL_CARTELAS1")->text(), QString::number(c->figures().highestCount));
            QCOMPARE(find<QLabel>(r, "LBL_PONTOS2")->text(), QString::number(c->figures().lowestScore));
            QCOMPARE(find<QLabel>(r, "LBL_CARTELAS2")->text(), QString::number(c->figures().lowestCount));
            QCOMPARE(find<QTableView>(r, "DBGrid1")->model()->rowCount(), c->figures().highestCount);
            QCOMPARE(find<QTableView>(r, "DBGrid1")->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("PAGOU"));
            QCOMPARE(find<QTableView>(r, "DBGrid2")->model()->headerData(3, Qt::Horizontal).toString(),
                     QStringLiteral("TIPO GANHADOR"));
            r->reject();
            checked = true;
        });
        QTest::keyClick(find(tela, "Txt_pedra"), Qt::Key_F7);
        QVERIFY(checked);
        QVERIFY(c->figures().highestScore >= 2);
    }

    // The result page from the verification window: refused with nothing registered, then
    // written whole each time in Latin-1 and opened; a page that cannot be written is told.
    void resultPage()
    {
        App app;
        Session s(app);
        ScriptedDialogs& d = app.services.dialogs;
        const QString page = resultPagePath(programFolder());
        auto* rel = find<widgets::ImageButton>(s.conf.get(), "IMG_REL_PEDRA");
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
        Session s(app);
        auto* tela = s.open();
        tela->FormActivate();
        // Out of full screen the window takes the rectangle it is laid out for, so the
        // offscreen platform's one screen can stand for any screen.
        tela->setWindowState(Qt::WindowNoState);
        const QRect area(QPoint(0, 0), screen);
        tela->layOutFor(area);
        QCOMPARE(tela->size(), screen);
        s.start();
        if (sponsors)
            find<QCheckBox>(tela, "CheckBox1")->click();
        if (enlarged)
            s.type(QStringLiteral("7"));
        QCOMPARE(tela->size(), screen);

        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_DIR") && sponsors)
            tela->grab().save(QDir(qEnvironmentVariable("ORB_SHOT_DIR"))
                                  .filePath(QStringLiteral("tela_%1x%2%3.png").arg(screen.width()).arg(screen.height())
                                                .arg(enlarged ? QStringLiteral("_ampliada") : QString())));

        auto* board = find(tela, "Panel_tela");
        QList<QWidget*> shown; // every control of the board on show
        for (QWidget* w : board->findChildren<QWidget*>())
            if (w->isVisibleTo(tela) && w->parentWidget() == board)
                shown << w;
        QList<QWidget*> panels;
        for (const char* name : {"Panel_public", "Panel_public2"})
            if (find(tela, name)->isVisibleTo(tela))
                panels << find(tela, name);
        QCOMPARE(panels.size(), sponsors && !enlarged ? 2 : 0);
        QCOMPARE(find(tela, "Panel_num_amplia")->isVisibleTo(tela), enlarged);

        for (QWidget* w : tela->findChildren<QWidget*>())
            if (w->isVisibleTo(tela))
                QVERIFY2(area.contains(onDisplay(w, tela)), qPrintable(w->objectName()));
        for (QWidget* panel : panels) {
            const QRect p = onDisplay(panel, tela);
            for (QWidget* w : shown)
                QVERIFY2(!p.intersects(onDisplay(w, tela)), qPrintable(panel->objectName() + QLatin1Char(' ') + w->objectName()));
            // The sponsor picture keeps its shape inside its box.
            auto* picture = panel->findChild<QLabel*>(panel == panels.first() ? "IMG_PUBLIC1" : "IMG_PUBLIC1_1");
            const QSize source = QImageReader(tela->display().sponsorPictures().value(0)).size();
            const QSize pm = picture->pixmap().deviceIndependentSize().toSize();
            QVERIFY(!pm.isEmpty());
            QVERIFY(pm.width() <= picture->width() && pm.height() <= picture->height());
            QVERIFY(pm.width() == picture->width() || pm.height() == picture->height());
            QVERIFY(qAbs(double(pm.width()) / pm.height() - double(source.width()) / source.height()) < 0.02);
        }

        const int span = onDisplay(find(tela, "N_75"), tela).bottom() - onDisplay(find(tela, "N_1"), tela).top() + 1;
        QVERIFY2(span >= (sponsors ? 0.45 : 0.60) * screen.height(), qPrintable(QString::number(span)));
        for (int n = 1; n <= 75; ++n) {
            auto* label = find<QLabel>(tela, qPrintable(QStringLiteral("N_%1").arg(n)));
            const QRect text = QFontMetrics(label->font()).boundingRect(label->text());
            QVERIFY2(text.width() <= label->width() && text.height() <= label->height(), qPrintable(label->objectName()));
        }
        // The captions beside the board are whole at every size.
        for (const char* name : {"Label_nome", "Label1", "Label8", "Label_F7"}) {
            auto* label = find<QLabel>(tela, name);
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(), name);
        }
        if (enlarged) {
            // At its design place over the board, grown with it, the number in its ball.
            auto* amplia = find(tela, "Panel_num_amplia");
            QCOMPARE(amplia->geometry(), tela->layout().enlarged(sponsors));
            QVERIFY(QRect(QPoint(0, 0), board->size()).contains(amplia->geometry()));
            auto* number = find<QLabel>(tela, "LBL_NUM_AMPLIA");
            QVERIFY(number->width() > 2 * find(tela, "N_7")->width());
            const QRect text = QFontMetrics(number->font()).boundingRect(number->text());
            QVERIFY(text.width() <= number->width() && text.height() <= number->height());
            auto* picture = find<QLabel>(tela, "IMG_PUBLIC_AMPLIA");
            QCOMPARE(picture->isVisibleTo(tela), sponsors);
            if (sponsors) {
                const QSize pm = picture->pixmap().deviceIndependentSize().toSize();
                QVERIFY(pm.width() <= picture->width() && pm.height() <= picture->height());
                QVERIFY(qAbs(double(pm.width()) / pm.height() - 3.0) < 0.05);
            }
        }

        // The help panel opens over the board, inside the screen.
        find<widgets::ImageButton>(tela, "Label8")->clicked();
        auto* help = find(tela, "Panel_ajuda");
        QVERIFY(help->isVisible());
        QVERIFY(area.contains(onDisplay(help, tela)));
        QCOMPARE(help->geometry(), tela->layout().help);
    }

    // A new resolution or another screen lays the display out again, the same way each time.
    // The focus given back after the move is not checked: the offscreen platform never takes
    // the activation from a window it moves, so the display is active after the move with or
    // without its own activateWindow and setFocus.
    void followsItsScreen()
    {
        App app;
        Session s(app);
        auto* tela = s.open();
        tela->setWindowState(Qt::WindowNoState);
        tela->layOutFor({0, 0, 1024, 768});
        const DisplayLayout small = tela->layout();
        const QRect ball = find(tela, "N_40")->geometry();
        const QFont font = find(tela, "btn_iniciar")->font();
        QScreen* screen = tela->screen();
        emit screen->geometryChanged({0, 0, 1920, 1080});
        QCOMPARE(tela->size(), QSize(1920, 1080));
        QCOMPARE(tela->layout().board, displayLayout({1920, 1080}, false).board);
        QCOMPARE(find(tela, "Panel_tela")->geometry(), tela->layout().board);
        QVERIFY(find(tela, "btn_iniciar")->font().pixelSize() > font.pixelSize());
        emit tela->windowHandle()->screenChanged(screen);
        QCOMPARE(tela->size(), screen->geometry().size());
        // Back to the first size: the very same pixels and fonts as the first time.
        tela->layOutFor({0, 0, 1024, 768});
        QCOMPARE(tela->layout().board, small.board);
        QCOMPARE(find(tela, "N_40")->geometry(), ball);
        QCOMPARE(find(tela, "btn_iniciar")->font(), font);
        // Ticking the sponsors makes room for them on the same screen.
        find<QCheckBox>(tela, "CheckBox1")->click();
        QCOMPARE(tela->layout().board, displayLayout({1024, 768}, true).board);
        QVERIFY(tela->layout().board.width() < small.board.width());
        find<QCheckBox>(tela, "CheckBox1")->click();
        QCOMPARE(tela->layout().board, small.board);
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
        Session s(app);
        auto* tela = s.open();
        tela->FormActivate();
        QVERIFY(tela->display().sponsorPictures().size() >= 2);
        s.start();
        auto* box = find<QCheckBox>(tela, "CheckBox1");
        QCOMPARE(box->text(), QStringLiteral("Ativar Publicidades"));
        box->click();
        QVERIFY(find(tela, "Panel_public")->isVisible());
        QVERIFY(find(tela, "Panel_public2")->isVisible());
        QVERIFY(!find<QLabel>(tela, "IMG_PUBLIC1")->pixmap().isNull());
        const int before = app.services.dialogs.shown.size();
        s.type(QStringLiteral("9"));
        QCOMPARE(find(tela, "Panel_num_amplia")->geometry(), tela->layout().enlarged(true));
        QVERIFY(!find(tela, "Panel_public")->isVisible());
        QCOMPARE(app.services.dialogs.shown.size(), before + 1);
        QVERIFY(app.services.dialogs.lastText().contains(QStringLiteral("Falha na Leitura de uma arquivo de imagem com esse nome:")));
        s.type(QStringLiteral("10"));
        QCOMPARE(app.services.dialogs.shown.size(), before + 1);
        QVERIFY(tela->Timer1->isActive());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA2"))
            tela->grab().save(qEnvironmentVariable("ORB_SHOT_TELA2"));
        // A click on the enlarged panel shows the sponsors again.
        QTest::mouseClick(find(tela, "Panel_num_amplia"), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!find(tela, "Panel_num_amplia")->isVisible());
        QVERIFY(find(tela, "Panel_public")->isVisible());
        if (!qEnvironmentVariableIsEmpty("ORB_SHOT_TELA3"))
            tela->grab().save(qEnvironmentVariable("ORB_SHOT_TELA3"));

        // Help panel.
        QTest::mouseClick(find(tela, "Label8"), Qt::LeftButton);
        QVERIFY(find(tela, "Panel_ajuda")->isVisible());
        QCOMPARE(find(tela, "Panel_ajuda")->geometry(), tela->layout().help);
        find<QPushButton>(tela, "Button6")->click();
        QVERIFY(!find(tela, "Panel_ajuda")->isVisible());
    }
};

QTEST_MAIN(TestPublicDisplayWindow)
#include "tst_publicdisplaywindow.moc"
