// The print side of the generate-and-print window, driven through its controls: the type
// choice refills the paper list, the model button's refusals reach the operator, a whole
// print from prepared cards to the report, the model panel's close, and F5.

#include "app/scrambler.h"
#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/cardmodel.h"
#include "cards/windows/generateprintwindow.h"
#include "cards/windows/readymodelwindows.h"
#include "platform/report/output.h"
#include "platform/widgets/imagebutton.h"
#include "cardtestutil.h"
#include "windowsupport.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;
using namespace orb::cards;
using namespace orb::test;

namespace {

int g_packagesShown = 0;

} // namespace

class TestPrintSideWindow : public QObject {
    Q_OBJECT

    // The manager after start-up with a bank of 30 cards of the 75x20 model, `chance2` of them
    // with a second grid, and the start-up's A4 chance-1 report window.
    struct App : ManagerApp {
        ReadyModelWindow* a4c1 = new ReadyModelWindow(20, ReadyKind::A4C1, &form);

        App(int prizes, int prepared, int chance2 = 30)
        {
            Database& db = *session.eventDatabase;
            db.exec(QStringLiteral("DELETE FROM cartelas"));
            QVERIFY(generateBank(db, 20, 30, chance2, 0, 11));
            db.exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1 WHERE Cartela<=?"), {prepared});
            db.exec(QStringLiteral("UPDATE identifica SET Total_premio=?, Total_cart=?, Situacao=?, Art_cab=NULL, "
                                   "Art_capa=NULL, Art_borda=NULL"),
                    {storedCount(prizes), storedCount(prepared),
                     prepared ? QStringLiteral("Bingo Ativo") : QStringLiteral("Inativo")});
            session.bingoRecord->refresh();
            form.openBingo();
            form.show();
        }
        Database& db() { return *session.eventDatabase; }
    };

    template <typename T = QWidget>
    static T* find(QObject* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // The window's controls, found by the names the design gives them.
    struct Controls {
        explicit Controls(QWidget& window) : w(window) {}
        QWidget& w;
        QComboBox* cardType = find<QComboBox>(&w, "cardType");
        QComboBox* orientation = find<QComboBox>(&w, "orientation");
        QComboBox* paperFormat = find<QComboBox>(&w, "paperFormat");
        QPushButton* readyModelsButton = find<QPushButton>(&w, "readyModelsButton");
        QPushButton* designerButton = find<QPushButton>(&w, "designerButton");
        QLineEdit* prepareQuantity = find<QLineEdit>(&w, "prepareQuantity");
        QFrame* bankPanel = find<QFrame>(&w, "bankPanel");
        QWidget* printPanel = find(&w, "printPanel");
        QFrame* modelPanel = find<QFrame>(&w, "modelPanel");
        QFrame* singleMockup = find<QFrame>(&w, "singleMockup");
        QFrame* doubleMockup = find<QFrame>(&w, "doubleMockup");
        QFrame* tripleMockup = find<QFrame>(&w, "tripleMockup");
        QLabel* headerNumber = find<QLabel>(&w, "headerNumber");
        QPushButton* useHeaderButton = find<QPushButton>(&w, "useHeaderButton");
        QPushButton* useCoverButton = find<QPushButton>(&w, "useCoverButton");
        QComboBox* cardBorder = find<QComboBox>(&w, "cardBorder");
        QLabel* doubleMockupHeader = find<QLabel>(&w, "doubleMockupHeader");
        QLabel* doubleMockupBorder = find<QLabel>(&w, "doubleMockupBorder");
        QList<QLabel*> doublePrizes = thumbnails(w, "doublePrize%1", 10);
        QLineEdit* rangeFrom = find<QLineEdit>(&w, "rangeFrom");
        QLineEdit* rangeTo = find<QLineEdit>(&w, "rangeTo");
        QLabel* chosenFormat = find<QLabel>(&w, "chosenFormat");
        QPushButton* printButton = find<QPushButton>(&w, "printButton");
        QMenu* multiChanceMenu = find<QMenu>(&w, "multiChanceMenu");
    };
    static QList<QLabel*> thumbnails(QWidget& w, const char* pattern, int n)
    {
        QList<QLabel*> out;
        for (int i = 1; i <= n; ++i)
            out << find<QLabel>(&w, qPrintable(QString::fromLatin1(pattern).arg(i)));
        return out;
    }
    static QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // The operator picks an item of a drop-down list.
    static void select(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static int visibleThumbs(const QList<QLabel*>& thumbs)
    {
        return int(std::count_if(thumbs.begin(), thumbs.end(), [](QLabel* l) { return !l->isHidden(); }));
    }

private slots:
    void typeChoiceRefillsThePaperList_data()
    {
        QTest::addColumn<int>("prizes");
        QTest::addColumn<int>("chance2");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<int>("typeAfter");
        QTest::addColumn<QString>("told");

        QTest::newRow("traditional, six prizes") << 6 << 30 << 0 << QStringList{"A4", "A5"} << 0 << "";
        QTest::newRow("traditional, seven prizes") << 7 << 30 << 0 << QStringList{"A4"} << 0 << "";
        QTest::newRow("double, five prizes") << 5 << 30 << 1 << QStringList{"A4", "A5"} << 1 << "";
        QTest::newRow("triple, six prizes: list emptied")
            << 6 << 30 << 2 << QStringList{} << 2
            << "Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 prêmios. Caso queira, terá que "
               "trabalhar com no máximo 5 prêmios no Evento!";
        QTest::newRow("double, too few chance-2 cards: back to traditional")
            << 3 << 12 << 1 << QStringList{"A4"} << 0
            << "Sera necessário criar mais cartelas para uso com Dupla chance. Ao lado, onde informa BANCO DE CARTELAS "
               "ATUAIS, informe a quantidade a acresentar...pois atualmente, para Dupla Chances só existe criada: 12";
    }

    void typeChoiceRefillsThePaperList()
    {
        QFETCH(int, prizes);
        QFETCH(int, chance2);
        QFETCH(int, type);
        QFETCH(QStringList, formats);
        QFETCH(int, typeAfter);
        QFETCH(QString, told);

        App app(prizes, 20, chance2);
        GeneratePrintWindow w(app.session, &app.form);
        const Controls ui(w);
        w.show();
        QCOMPARE(ui.cardType->currentIndex(), -1);
        QCOMPARE(items(ui.paperFormat), QStringList{"A4"});
        // A format and orientation chosen before the type; the list's close-up hands the format on.
        ui.paperFormat->showPopup();
        ui.paperFormat->setCurrentIndex(0);
        ui.paperFormat->hidePopup();
        QTRY_COMPARE(app.session.paperFormat, QStringLiteral("A4"));
        ui.orientation->setCurrentIndex(0);

        select(find<QComboBox>(&w, "cardType"), type);
        QCOMPARE(items(ui.paperFormat), formats);
        QCOMPARE(ui.cardType->currentIndex(), typeAfter);
        QCOMPARE(app.services.dialogs.lastText(), told);
        if (typeAfter == type) {
            QCOMPARE(ui.paperFormat->currentIndex(), -1); // chosen again after every type
            QCOMPARE(app.session.paperFormat, QStringLiteral("A4")); // until the next close-up
        } else {
            QCOMPARE(ui.paperFormat->currentIndex(), 0); // the list keeps what it had
        }
        QCOMPARE(ui.orientation->currentIndex(), formats.isEmpty() ? -1 : 0);
    }

    void modelButtonRefusalsReachTheOperator()
    {
        {
            App app(3, 0);
            GeneratePrintWindow w(app.session, &app.form);
            const Controls ui(w);
            w.show();
            select(ui.cardType, 0);
            ui.paperFormat->setCurrentIndex(0);
            ui.readyModelsButton->click();
            const ScriptedDialogs::Shown& box = app.services.dialogs.shown.last();
            QCOMPARE(box.title, QStringLiteral("Orbalume 5"));
            QCOMPARE(box.text, QStringLiteral("ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma "
                                              "Quantidade que Deseja Usar!"));
            QCOMPARE(int(box.icon), int(MsgIcon::Error));
            QCOMPARE(w.focusWidget(), static_cast<QWidget*>(ui.prepareQuantity));
            QVERIFY(!ui.modelPanel->isVisible());
        }
        {
            // Cards prepared, but the record says the bingo is inactive: the situation shown decides.
            App app(3, 20);
            app.db().exec(QStringLiteral("UPDATE identifica SET Situacao='Inativo'"));
            app.session.bingoRecord->refresh();
            GeneratePrintWindow w(app.session, &app.form);
            const Controls ui(w);
            w.show();
            select(ui.cardType, 0);
            ui.paperFormat->setCurrentIndex(0);
            ui.readyModelsButton->click();
            QCOMPARE(app.services.dialogs.lastText(),
                     QStringLiteral("ATENÇÃO... Seu bingo está INATIVO, prepare Cartelas para Torná-lo ativo!"));
            QVERIFY(!ui.modelPanel->isVisible());
        }
        {
            App app(3, 20);
            GeneratePrintWindow w(app.session, &app.form);
            const Controls ui(w);
            w.show();
            select(ui.cardType, 0);
            select(ui.orientation, 1);
            ui.readyModelsButton->click();
            QVERIFY(app.services.dialogs.lastText().startsWith(
                QStringLiteral("Página com Orientação Horizontal, não está Disponivel em Modelos Prontos")));
            select(ui.orientation, 0);
            ui.readyModelsButton->click();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Favor, escolha o formato..."));
            QVERIFY(!ui.modelPanel->isVisible());
            QCOMPARE(w.height(), 560);
            // Nothing was made for a refused panel.
            QVERIFY(!readyModelWindow(20, ReadyKind::A5C1));
        }
    }

    void wholePrintFromTheWindow()
    {
        App app(2, 20);
        app.db().exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=NULL WHERE Cartela=17"));
        const QList<report::Report>& previews = app.services.previews.reports;

        GeneratePrintWindow w(app.session, &app.form);
        const Controls ui(w);
        w.show();
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("bingoModel"))->text(), QStringLiteral("75 X 20"));
        QVERIFY(!ui.designerButton->isEnabled()); // the designer is not part of this program yet

        select(ui.cardType, 1);
        QCOMPARE(items(ui.paperFormat), (QStringList{"A4", "A5"}));
        ui.paperFormat->setCurrentIndex(0);
        w.choosePaperFormat();
        select(ui.orientation, 0);
        ui.readyModelsButton->click();
        QVERIFY(ui.modelPanel->isVisible());
        QCOMPARE(ui.modelPanel->geometry().topLeft(), QPoint(0, -8));
        QCOMPARE(w.height(), 690);
        QVERIFY(ui.doubleMockup->isVisible());
        QVERIFY(!ui.singleMockup->isVisible() && !ui.tripleMockup->isVisible());
        QCOMPARE(visibleThumbs(ui.doublePrizes), 4); // two prizes, two chances
        QCOMPARE(ui.chosenFormat->text(), QStringLiteral("A4"));
        QVERIFY(readyModelWindow(20, ReadyKind::A4C2));
        QVERIFY(!ui.bankPanel->isEnabled() && !ui.printPanel->isEnabled()); // covered, also for the keyboard
        // No art stored yet: the pickers stand at "none".
        QCOMPARE(ui.headerNumber->text(), QStringLiteral("0"));
        QCOMPARE(ui.cardBorder->currentIndex(), 0);

        // Header 2, cover 1 and border 3 chosen and applied.
        find<ImageButton>(&w, "nextHeader")->clicked();
        find<ImageButton>(&w, "nextHeader")->clicked();
        QCOMPARE(ui.headerNumber->text(), QStringLiteral("2"));
        ui.useHeaderButton->click();
        QVERIFY(!ui.doubleMockupHeader->pixmap().isNull());
        find<ImageButton>(&w, "nextCover")->clicked();
        ui.useCoverButton->click();
        QVERIFY(!ui.doublePrizes.first()->pixmap().isNull());
        select(ui.cardBorder, 3);
        QVERIFY(!ui.doubleMockupBorder->pixmap().isNull());

        QCOMPARE(ui.rangeFrom->text(), QStringLiteral("1"));
        QCOMPARE(ui.rangeTo->text(), QStringLiteral("50"));
        ui.rangeFrom->setText(QStringLiteral("15"));
        ui.rangeTo->setText(QStringLiteral("20"));
        ui.printButton->click();
        QVERIFY(ui.multiChanceMenu->isVisible());
        // Pressed without the pointer on it, the button opens its menu right under itself (the
        // screen's edge may shift it sideways).
        QCOMPARE(ui.multiChanceMenu->pos().y(), ui.printButton->mapToGlobal(QPoint(0, ui.printButton->height())).y());
        QCOMPARE(ui.multiChanceMenu->activeAction(), find<QAction>(&w, "printModelIAction"));
        ui.multiChanceMenu->hide();
        // A key press is told from a click by the press, not by where the pointer rests: Space
        // with the pointer on the button still opens the menu under it, a click at the pointer.
        QCursor::setPos(ui.printButton->mapToGlobal(QPoint(30, 12)));
        ui.printButton->setFocus();
        QTest::keyClick(ui.printButton, Qt::Key_Space);
        QVERIFY(ui.multiChanceMenu->isVisible());
        QCOMPARE(ui.multiChanceMenu->pos().y(), ui.printButton->mapToGlobal(QPoint(0, ui.printButton->height())).y());
        QCOMPARE(ui.multiChanceMenu->activeAction(), find<QAction>(&w, "printModelIAction"));
        ui.multiChanceMenu->hide();
        QTest::mouseClick(ui.printButton, Qt::LeftButton, {}, QPoint(30, 12));
        QVERIFY(ui.multiChanceMenu->isVisible());
        QCOMPARE(ui.multiChanceMenu->pos().y(), ui.printButton->mapToGlobal(QPoint(30, 12)).y());
        ui.multiChanceMenu->hide();
        ui.printButton->click();
        find<QAction>(&w, "printModelIAction")->trigger();
        ui.multiChanceMenu->hide();
        QCOMPARE(previews.size(), 1);
        QVERIFY(d.texts().contains(QStringLiteral(
            "Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns Segundos/Minutos!")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        QString error;
        QVERIFY2(report::writePdf(previews.first(), pdf, &error), qPrintable(error));
        const QStringList pages = pdfPages(pdf);
        const QList<int> expected{15, 16, 18, 19, 20};
        QCOMPARE(pages.size(), expected.size());
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(cardNumbersOn(pages[i]), QSet<QString>{cardBarcode(expected[i])});

        // The first close leaves the model panel and stores the art; the second closes the window.
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(!ui.modelPanel->isVisible());
        QCOMPARE(w.height(), 560);
        QVERIFY(ui.bankPanel->isEnabled() && ui.printPanel->isEnabled());
        QCOMPARE(app.db().scalar(QStringLiteral("SELECT Art_borda FROM identifica")).toString(),
                 app.folder.file(QStringLiteral("mod/borda3.jpg")));
        QCOMPARE(app.db().scalar(QStringLiteral("SELECT Art_cab FROM identifica")).toString(),
                 app.folder.file(QStringLiteral("mod/cab2.jpg")));
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!readyModelWindow(20, ReadyKind::A4C2));
        QVERIFY(readyModelWindow(20, ReadyKind::A4C1)); // the start-up's window stays
        QCOMPARE(app.session.preparedTotal, QStringLiteral("20"));
    }

    void functionKeysOfTheModelPanel()
    {
        App app(1, 20);
        GeneratePrintWindow w(app.session, &app.form);
        const Controls ui(w);
        w.show();
        select(ui.cardType, 0);
        ui.paperFormat->setCurrentIndex(0);
        ui.readyModelsButton->click();
        QVERIFY(ui.modelPanel->isVisible());

        // F7 in "De" with one prize and the traditional type: the mini cards' stub number goes.
        QTest::keyClick(ui.rangeFrom, Qt::Key_F7);
        QVERIFY(app.services.dialogs.lastText().startsWith(
            QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto")));
        QCOMPARE(w.print().state.stubNumberOut, 1);
        QCOMPARE(ui.rangeFrom->text(), QStringLiteral("1"));

        // This program has no package window yet: F5 does nothing.
        const int shown = app.services.dialogs.shown.size();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(app.services.dialogs.shown.size(), shown);
        QVERIFY(w.isVisible());

        g_packagesShown = 0;
        registerWindow(QStringLiteral("PrintPackageWindow"), [](app::Session&, QWidget* p) { return new ClosingDialog(&g_packagesShown, p); });
        QTest::keyClick(ui.rangeTo, Qt::Key_F5); // the window sees it before the edit
        QCOMPARE(g_packagesShown, 1);
        w.close(); // leaves the model panel
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(g_packagesShown, 1);
    }
};

QTEST_MAIN(TestPrintSideWindow)
#include "tst_printsidewindow.moc"
