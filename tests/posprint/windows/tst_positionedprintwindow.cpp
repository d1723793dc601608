// The three positioned-print holders: made hidden at start-up, and reached from the layout
// designer's print button, which hands them what it shows and gets the preview or the notice.

#include "app/session.h"
#include "app/windows/startup.h"
#include "cardtestutil.h"
#include "cards/readyprint.h"
#include "designer/designer.h"
#include "designer/windows/designercontrols.h"
#include "designer/windows/designerwindow.h"
#include "posprint/windows/positionedprintwindow.h"
#include "windowsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orb;
using namespace orb::posprint;

namespace {

// The manager with its three holders and a designer open on a combination.
struct Printing : test::ManagerApp {
    // Three holders, for models 20, 15 and 25, all parented to the manager's form. A holder is
    // looked up by the model the designer prints, so each data row below reaches the holder of its
    // own model.
    PositionedPrintWindow h20{session, 20, &form}, h15{session, 15, &form}, h25{session, 25, &form};
    std::unique_ptr<designer::CardLayoutDesigner> w;
    // This is a reference to the reports the recording services collect, not a copy. It grows as
    // each preview is recorded, so later checks see every preview opened during the test.
    const QList<report::Report>& previews = services.previews.reports;

    Printing(int model, int chanceType, int prizeCount, const QString& paper = QStringLiteral("A4"))
    {
        // The holders are registered before the designer is made, so the designer's print button
        // can reach them.
        registerPositionedPrintWindows();
        // Eight cards of the model go into the event database. The {3} argument lines up with card
        // 3 being absent from the range printed in designerPrints.
        test::fillCards(*session.eventDatabase, model, 8, {3});
        session.cardModel = quint8(model);
        session.paperFormat = paper;
        cards::PrintChoices c;
        c.modelNumber = model;
        c.type = chanceType;
        c.orientation = 0;
        // The paper format follows the session's paper string, so the A5 test gets A5 choices as
        // well as an A5 session.
        c.format = cards::paperFormatOf(paper);
        c.preparedTotal = 8;
        c.prizeTotal = prizeCount;
        w = std::make_unique<designer::CardLayoutDesigner>(session);
        w->setChoices(c);
        w->show();
    }
    template <typename T = QWidget>
    T* find(const char* name)
    {
        // Controls are found by object name anywhere under the designer window.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        // A missing control stops the whole run with its name, rather than failing later on a null
        // pointer.
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    void printRange(const QString& from, const QString& to)
    {
        // The print button opens the panel that holds the range fields. The range is typed into
        // that panel, and then the preview button asks for the print.
        find<QAbstractButton>("printButton")->click();
        find<QLineEdit>("printFrom")->setText(from);
        find<QLineEdit>("printTo")->setText(to);
        find<QPushButton>("previewButton")->click();
    }
    bool prints(const QString& item) const
    {
        // This reads the newest preview, so there must be at least one. Each caller checks the
        // preview count first.
        const report::Item* it = previews.last().detail.item(item);
        // A slot with no item in the detail band counts as not printed, the same as a hidden one.
        return it && it->visible;
    }
};

} // namespace

class TestPositionedPrintWindow : public QObject {
    Q_OBJECT
private slots:
    void holdersAtStartUp()
    {
        test::TestServices services;
        test::ProgramFolder folder(false);
        app::registerSharedWindows();
        registerPositionedPrintWindows();
        // The manager is started the way the program starts it, with the shared windows and the
        // holders registered beforehand.
        const app::StartedManager started = app::startManager(*qApp, false);
        // The three gauge steps from step 40 on must be 40, 50 and 60.
        QCOMPARE(started.gaugeSteps.mid(started.gaugeSteps.indexOf(40), 3), (QList<int>{40, 50, 60}));
        const QList<std::pair<int, QString>> holders{{20, QStringLiteral("positionedPrint")},
                                                     {15, QStringLiteral("positionedPrint15")},
                                                     {25, QStringLiteral("positionedPrint25")}};
        for (const auto& [model, name] : holders) {
            PositionedPrintWindow* h = positionedPrintWindow(*started.session, model);
            QVERIFY(h);
            QCOMPARE(h->objectName(), name);
            // Holders are made hidden and are shown only when a print asks for them.
            QVERIFY(!h->isVisible());
            // Each holder is a child of the main window, so it is deleted along with it.
            QCOMPARE(h->parent(), started.mainWindow);
        }
        QCOMPARE(positionedPrintWindow(*started.session, 25)->windowTitle(),
                 QStringLiteral("Impressão de Personalização por posição manual - 75X25"));
        QCOMPARE(positionedPrintWindow(*started.session, 20)->windowTitle(), QStringLiteral("Impressão de Personalização por posição manual"));
        delete started.mainWindow;
        // Once the main window is gone, its holders are gone too, and the lookup finds nothing for
        // model 20.
        QVERIFY(!positionedPrintWindow(*started.session, 20));
        delete started.session;
    }

    // The print button previews the sheet of the designer's combination and range.
    void designerPrints_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("chanceType");
        QTest::addColumn<int>("prizeCount");
        QTest::addColumn<QString>("lastSlot");
        QTest::addColumn<QString>("unused");
        // For each combination, the slot named in the fourth column must print and the one in the
        // fifth must not. For 75x25 traditional, the cut comes earlier than for the other two
        // models.
        QTest::newRow("75x20 double 3") << 20 << 1 << 3 << "P6_C5_A20" << "P7_C1_A1";
        QTest::newRow("75x15 triple 2") << 15 << 2 << 2 << "P6_C5_A15" << "P7_C1_A1";
        QTest::newRow("75x25 traditional 4") << 25 << 0 << 4 << "P4_C5_A25" << "P5_C1_A1";
    }
    void designerPrints()
    {
        QFETCH(int, model);
        QFETCH(int, chanceType);
        QFETCH(int, prizeCount);
        QFETCH(QString, lastSlot);
        QFETCH(QString, unused);
        Printing p(model, chanceType, prizeCount);
        p.printRange(QStringLiteral("2"), QStringLiteral("5"));
        // The range produces one preview, and no dialog is shown.
        QCOMPARE(p.previews.size(), 1);
        QVERIFY(p.services.dialogs.shown.isEmpty());
        QVERIFY(p.prints(lastSlot));
        QVERIFY(!p.prints(unused));
        const report::Report& r = p.previews.last();
        QCOMPARE(r.caption, QStringLiteral("Visualização de Cartelas"));
        QList<int> cards;
        for (int row = 0; row < r.data->rowCount(); ++row)
            cards << r.data->value(row, QStringLiteral("Cartela")).toInt();
        // From 2 to 5 the sheet holds cards 2, 4 and 5.
        QCOMPARE(cards, (QList<int>{2, 4, 5}));
        // After a successful print, the print panel is closed.
        QVERIFY(!p.find("printPanel")->isVisible());
    }

    void designerPrintsTwoPerSheet()
    {
        Printing p(25, 0, 2, QStringLiteral("A5"));
        p.find<QAbstractButton>("printButton")->click();
        auto* box = p.find<QCheckBox>("twoPagesCheck");
        // The box is clicked only when it is unchecked, so it ends up checked whatever its
        // default.
        if (!box->isChecked())
            box->click();
        QVERIFY(box->isChecked());
        p.printRange(QStringLiteral("1"), QStringLiteral("4"));
        QCOMPARE(p.previews.size(), 1);
        // With two per sheet on A5, the preview page has two columns.
        QCOMPARE(p.previews.last().page.columns, 2);
        QVERIFY(p.prints(QStringLiteral("P2_C5_A25_P2")));
        QVERIFY(!p.prints(QStringLiteral("P3_C1_A1_P2")));
        // The one-card page was left alone by the two-per-sheet print.
        QVERIFY(!p.h25.print().slotEnabled(Page::OneCard, 1));
    }

    // A missing layout record: the operator reads which, and no preview opens.
    void missingRecordShown()
    {
        Printing p(20, 0, 3);
        // This removes the A4 single-type layout record for prize 3 of 3, which the print with
        // chance type 0 and three prizes needs.
        p.session.eventDatabase->exec(QStringLiteral("DELETE FROM pos WHERE TOTAL_PREMIO=3 AND PREMIO=3 AND FORMATO='A4' AND TIPO='UNICA'"));
        p.printRange(QStringLiteral("1"), QStringLiteral("2"));
        QVERIFY(p.previews.isEmpty());
        // The notice names every key of the missing record, so the operator can tell which one to
        // restore.
        QCOMPARE(p.services.dialogs.lastText(),
                 QStringLiteral("O registro de posições (TOTAL_PREMIO=3, PREMIO=3, FORMATO=A4, TIPO=UNICA, CONJ_PR=C0) não existe "
                                "na tabela pos.DB. Nada foi impresso."));
    }

    // The designer hands over what it shows: its background picture and mode.
    void backgroundFromDesigner()
    {
        Printing p(20, 0, 1);
        QTemporaryDir dir;
        QImage img(50, 70, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        const QString file = dir.filePath(QStringLiteral("fundo.png"));
        QVERIFY(img.save(file));
        // The picture is queued for the recording open-file dialog, which the designer's
        // background choice then takes.
        p.services.dialogs.openFiles << file;
        p.w->chooseBackground();
        p.printRange(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(p.previews.size(), 1);
        // Only the background item of the session's paper, A4, shows. The A5 one stays hidden.
        QVERIFY(p.prints(QStringLiteral("QR_IMG_FUNDOA4")));
        QVERIFY(!p.prints(QStringLiteral("QR_IMG_FUNDOA5")));
        // The designer's current picture mode reaches the preview as a centred fit.
        QCOMPARE(p.previews.last().detail.item(QStringLiteral("QR_IMG_FUNDOA4"))->fit, report::ImageFit::Center);
    }
};

// This makes the application object and runs each private slot in turn, data rows included.
QTEST_MAIN(TestPositionedPrintWindow)
#include "tst_positionedprintwindow.moc"
