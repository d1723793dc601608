// The print side of the generate-and-print window, driven through its controls: the type
// choice refills the paper list, the model button's refusals reach the operator, a whole
// print from prepared cards to the report, the model panel's close, and F5.

#include "app/scrambler.h"
#include "app/tdm.h"
#include "app/windows/mainwindow.h"
#include "app/windows/windowregistry.h"
#include "cards/cardgenerator.h"
#include "cards/cardmodel.h"
#include "cards/windows/readymodelwindows.h"
#include "cards/windows/generateprintwindow.h"
#include "cards/windows/readymodelwindow.h"
#include "cards/windows/tform_imp_mod_a4c1.h"
#include "platform/report/output.h"
#include "platform/widgets/imagebutton.h"
#include "windowsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;
using namespace orb::cards;


using namespace orb;
using namespace orb::test;

namespace {

int g_packagesShown = 0;

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPrintSideWindow : public QObject {
    Q_OBJECT

    // The manager after start-up with a bank of 30 cards of the 75x20 model, `chance2` of them
    // with a second grid, and the start-up's A4 chance-1 report window.
    struct App {
        TestServices services;
        ProgramFolder folder;
        Tdm tdm;
        TForm1 form{&tdm};
        TFORM_IMP_MOD_A4C1* a4c1 = new TFORM_IMP_MOD_A4C1(&form);

        App(int prizes, int prepared, int chance2 = 30)
        {
            Database& db = *tdm.Database1;
            db.exec(QStringLiteral("DELETE FROM cartelas"));
            const CardModel& m = *CardModel::forModel(20);
            MtRandom random(11);
            CardGenerator g(db, m.table(), &random);
            g.run(m, 1, 0, 30);
            if (chance2)
                g.run(m, 2, 0, chance2);
            db.exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=1 WHERE Cartela<=?"), {prepared});
            db.exec(QStringLiteral("UPDATE identifica SET Total_premio=?, Total_cart=?, Situacao=?, Art_cab=NULL, "
                                   "Art_capa=NULL, Art_borda=NULL"),
                    {storedCount(prizes), storedCount(prepared),
                     prepared ? QStringLiteral("Bingo Ativo") : QStringLiteral("Inativo")});
            form.FormShow();
            form.show();
        }
        Database& db() { return *tdm.Database1; }
    };

    template <typename T = QWidget>
    static T* find(QObject* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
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
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<int>("tipoAfter");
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
        QFETCH(int, tipo);
        QFETCH(QStringList, formats);
        QFETCH(int, tipoAfter);
        QFETCH(QString, told);

        App app(prizes, 20, chance2);
        TForm_gerar_imp w(&app.form);
        w.show();
        QCOMPARE(w.CMB_TIPO->currentIndex(), -1);
        QCOMPARE(items(w.Cmb_formato), QStringList{"A4"});
        // A format and orientation chosen before the type; the list's close-up hands the format on.
        w.Cmb_formato->showPopup();
        w.Cmb_formato->setCurrentIndex(0);
        w.Cmb_formato->hidePopup();
        QTRY_COMPARE(app.form.FormatoAtual, QStringLiteral("A4"));
        w.CMB_DISPOSICAO->setCurrentIndex(0);

        select(find<QComboBox>(&w, "CMB_TIPO"), tipo);
        QCOMPARE(items(w.Cmb_formato), formats);
        QCOMPARE(w.CMB_TIPO->currentIndex(), tipoAfter);
        QCOMPARE(app.services.dialogs.lastText(), told);
        if (tipoAfter == tipo) {
            QCOMPARE(w.Cmb_formato->currentIndex(), -1); // chosen again after every type
            QCOMPARE(app.form.FormatoAtual, QStringLiteral("A4")); // until the next close-up
        } else {
            QCOMPARE(w.Cmb_formato->currentIndex(), 0); // the list keeps what it had
        }
        QCOMPARE(w.CMB_DISPOSICAO->currentIndex(), formats.isEmpty() ? -1 : 0);
    }

    void modelButtonRefusalsReachTheOperator()
    {
        {
            App app(3, 0);
            TForm_gerar_imp w(&app.form);
            w.show();
            select(w.CMB_TIPO, 0);
            w.Cmb_formato->setCurrentIndex(0);
            w.BTN_MODE->click();
            const ScriptedDialogs::Shown& box = app.services.dialogs.shown.last();
            QCOMPARE(box.title, QStringLiteral("Orbalume 5"));
            QCOMPARE(box.text, QStringLiteral("ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma "
                                              "Quantidade que Deseja Usar!"));
            QCOMPARE(int(box.icon), int(MsgIcon::Error));
            QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.Edit7));
            QVERIFY(!w.Panel_modelo->isVisible());
        }
        {
            App app(3, 20);
            TForm_gerar_imp w(&app.form);
            w.show();
            select(w.CMB_TIPO, 0);
            select(w.CMB_DISPOSICAO, 1);
            w.BTN_MODE->click();
            QVERIFY(app.services.dialogs.lastText().startsWith(
                QStringLiteral("Página com Orientação Horizontal, não está Disponivel em Modelos Prontos")));
            select(w.CMB_DISPOSICAO, 0);
            w.BTN_MODE->click();
            QCOMPARE(app.services.dialogs.lastText(), QStringLiteral("Favor, escolha o formato..."));
            QVERIFY(!w.Panel_modelo->isVisible());
            QCOMPARE(w.height(), 560);
            // Nothing was made for a refused panel.
            QVERIFY(!readyModelWindow(20, ReadyKind::A5C1));
        }
    }

    void wholePrintFromTheWindow()
    {
        App app(2, 20);
        app.db().exec(QStringLiteral("UPDATE cartelas SET Codigo_cab=NULL WHERE Cartela=17"));
        QList<report::Report> previews;
        ReadyModelWindow::setPreviewHandler([&previews](const report::Report& r) { previews << r; });
        struct Reset { ~Reset() { ReadyModelWindow::setPreviewHandler({}); } } reset;

        TForm_gerar_imp w(&app.form);
        w.show();
        ScriptedDialogs& d = app.services.dialogs;
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LBL_MOD_BINGO"))->text(), QStringLiteral("75 X 20"));
        QVERIFY(!w.BTN_PERSON->isEnabled()); // the designer is not part of this program yet

        select(w.CMB_TIPO, 1);
        QCOMPARE(items(w.Cmb_formato), (QStringList{"A4", "A5"}));
        w.Cmb_formato->setCurrentIndex(0);
        w.Cmb_formatoCloseUp();
        select(w.CMB_DISPOSICAO, 0);
        w.BTN_MODE->click();
        QVERIFY(w.Panel_modelo->isVisible());
        QCOMPARE(w.Panel_modelo->geometry().topLeft(), QPoint(0, -8));
        QCOMPARE(w.height(), 690);
        QVERIFY(w.Panel_apoio_m_dupla->isVisible());
        QVERIFY(!w.Panel_apoio_m->isVisible() && !w.Panel_apoio_m_tripla->isVisible());
        QCOMPARE(visibleThumbs(w.img_p_c2), 4); // two prizes, two chances
        QCOMPARE(w.Label98->text(), QStringLiteral("A4"));
        QVERIFY(readyModelWindow(20, ReadyKind::A4C2));
        QVERIFY(!w.Panel_banco->isEnabled() && !w.Panel_impressao->isEnabled()); // covered, also for the keyboard
        // No art stored yet: the pickers stand at "none".
        QCOMPARE(w.LBL_NUM_ARTCAB->text(), QStringLiteral("0"));
        QCOMPARE(w.cmb_borda->currentIndex(), 0);

        // Header 2, cover 1 and border 3 chosen and applied.
        find<ImageButton>(&w, "img_avanca_cab")->clicked();
        find<ImageButton>(&w, "img_avanca_cab")->clicked();
        QCOMPARE(w.LBL_NUM_ARTCAB->text(), QStringLiteral("2"));
        w.Button3->click();
        QVERIFY(!w.img_artcab_C2->pixmap().isNull());
        find<ImageButton>(&w, "Image18")->clicked();
        w.Button4->click();
        QVERIFY(!w.img_p_c2.first()->pixmap().isNull());
        select(w.cmb_borda, 3);
        QVERIFY(!w.Img_borda_C2->pixmap().isNull());

        QCOMPARE(w.Edit3->text(), QStringLiteral("1"));
        QCOMPARE(w.Edit4->text(), QStringLiteral("50"));
        w.Edit3->setText(QStringLiteral("15"));
        w.Edit4->setText(QStringLiteral("20"));
        w.Button1->click();
        QVERIFY(w.Pop_opcao_MOD2->isVisible());
        find<QAction>(&w, "MenuItem5")->trigger();
        w.Pop_opcao_MOD2->hide();
        QCOMPARE(previews.size(), 1);
        QVERIFY(d.texts().contains(QStringLiteral(
            "Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns Segundos/Minutos!")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        QString error;
        QVERIFY2(report::writePdf(previews.first(), pdf, &error), qPrintable(error));
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const QList<int> expected{15, 16, 18, 19, 20};
        QCOMPARE(pages.size(), expected.size());
        static const QRegularExpression six(QStringLiteral("\\b\\d{6}\\b"));
        for (int i = 0; i < pages.size(); ++i) {
            QSet<QString> numbers;
            for (auto it = six.globalMatch(pages[i]); it.hasNext();)
                numbers.insert(it.next().captured());
            QCOMPARE(numbers, QSet<QString>{cardBarcode(expected[i])});
        }

        // The first close leaves the model panel and stores the art; the second closes the window.
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(!w.Panel_modelo->isVisible());
        QCOMPARE(w.height(), 560);
        QVERIFY(w.Panel_banco->isEnabled() && w.Panel_impressao->isEnabled());
        QCOMPARE(app.db().scalar(QStringLiteral("SELECT Art_borda FROM identifica")).toString(),
                 app.folder.file(QStringLiteral("mod/borda3.jpg")));
        QCOMPARE(app.db().scalar(QStringLiteral("SELECT Art_cab FROM identifica")).toString(),
                 app.folder.file(QStringLiteral("mod/cab2.jpg")));
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!readyModelWindow(20, ReadyKind::A4C2));
        QVERIFY(readyModelWindow(20, ReadyKind::A4C1)); // the start-up's window stays
        QCOMPARE(app.form.TotalCartelas, QStringLiteral("20"));
    }

    void functionKeysOfTheModelPanel()
    {
        App app(1, 20);
        TForm_gerar_imp w(&app.form);
        w.show();
        select(w.CMB_TIPO, 0);
        w.Cmb_formato->setCurrentIndex(0);
        w.BTN_MODE->click();
        QVERIFY(w.Panel_modelo->isVisible());

        // F7 in "De" with one prize and the traditional type: the mini cards' stub number goes.
        QTest::keyClick(w.Edit3, Qt::Key_F7);
        QVERIFY(app.services.dialogs.lastText().startsWith(
            QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto")));
        QCOMPARE(w.print().state.Pop_opcao_1P_Tag, 1);
        QCOMPARE(w.Edit3->text(), QStringLiteral("1"));

        // This program has no package window yet: F5 does nothing.
        const int shown = app.services.dialogs.shown.size();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(app.services.dialogs.shown.size(), shown);
        QVERIFY(w.isVisible());

        g_packagesShown = 0;
        registerWindow(QStringLiteral("TForm_ModuloImpressao"), [](QWidget* p) { return new ClosingDialog(&g_packagesShown, p); });
        QTest::keyClick(w.Edit4, Qt::Key_F5); // the window sees it before the edit
        QCOMPARE(g_packagesShown, 1);
        w.close(); // leaves the model panel
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(g_packagesShown, 1);
    }
};

QTEST_MAIN(TestPrintSideWindow)
#include "tst_printsidewindow.moc"
