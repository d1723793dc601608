// The twelve ready-model report windows: the three made at start-up, the three of a model
// made on demand and freed again, their names, captions and reports.

#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "cards/windows/readymodelwindows.h"
#include "windowsupport.h"

#include <QApplication>
#include <QtTest>

using namespace orb;
using namespace orb::app;
using namespace orb::cards;

// Runs once inside a full application start, so the windows it checks are the ones the start-up
// path and the on-demand calls really create.
class TestReadyModelWindows : public QObject {
    Q_OBJECT

private slots:
    // The order matters: test services and the program folder come first, both window
    // registrations come before startManager, then the start-up windows are checked, then model
    // 25's on-demand set is created and freed. The main window and session come back as pointers
    // and are deleted by hand at the end.
    void windowsAtStartUpAndOnDemand()
    {
        test::TestServices services;
        test::ProgramFolder folder(false);
        registerSharedWindows();
        registerReadyModelWindows();
        const StartedManager started = startManager(*qApp, false);
        for (int gauge : {80, 90, 100})
            QVERIFY(started.gaugeSteps.contains(gauge));
        // After start-up only the A4C1 kind exists for each of models 20, 25 and 15, and it is
        // hidden. A5C1 must still be absent, so the other kinds are not made at start.
        for (int modelNumber : {20, 25, 15}) {
            ReadyModelWindow* w = readyModelWindow(modelNumber, ReadyKind::A4C1);
            QVERIFY(w);
            QVERIFY(!w->isVisible());
            // One class serves the twelve; each is named after its class in the layout catalogue.
            QCOMPARE(w->objectName(), readyWindowClass(modelNumber, ReadyKind::A4C1).mid(1));
            QVERIFY(w->reports().contains(QStringLiteral("QRP_MINE_1P_SN")));
            QVERIFY(!readyModelWindow(modelNumber, ReadyKind::A5C1));
        }
        // Worked example: model 20's window is named FORM_IMP_MOD_A4C1, so its catalogue class
        // name is that text with one more leading character.
        QCOMPARE(readyModelWindow(20, ReadyKind::A4C1)->objectName(), QStringLiteral("FORM_IMP_MOD_A4C1"));
        QCOMPARE(readyModelWindow(15, ReadyKind::A4C1)->windowTitle(), QStringLiteral("CARTELAS PRONTAS MODELO A4 CHANCE 1 - 15 NUM"));

        QWidget owner;
        // The on-demand windows are made for model 25 alone; model 20 still has no A4C2
        // afterwards.
        createOnDemandReadyWindows(25, &owner);
        for (ReadyKind k : {ReadyKind::A5C1, ReadyKind::A4C2, ReadyKind::A4C3})
            QVERIFY(readyModelWindow(25, k));
        QVERIFY(!readyModelWindow(20, ReadyKind::A4C2));
        QCOMPARE(readyModelWindow(25, ReadyKind::A4C2)->windowTitle(),
                 QStringLiteral("CARTELAS MODELOS [ 25X75  ] PRONTOS A4 E A5...CHANCE 2"));
        QCOMPARE(readyModelWindow(25, ReadyKind::A5C1)->objectName(), QStringLiteral("FORM25_IMP_MOD_A5C1"));
        // Each on-demand window carries its own chance's report: the chance-3 window has the C3
        // report but not the C2 one.
        QVERIFY(readyModelWindow(25, ReadyKind::A4C3)->report(QStringLiteral("QR_IMP_C3_A4_5_MOD2")));
        QVERIFY(!readyModelWindow(25, ReadyKind::A4C3)->report(QStringLiteral("QR_IMP_C2_A4_5_MOD2")));
        // Freeing removes only model 25's on-demand kinds; its A4C1 window from start-up stays.
        freeOnDemandReadyWindows(25);
        QVERIFY(!readyModelWindow(25, ReadyKind::A4C3));
        QVERIFY(readyModelWindow(25, ReadyKind::A4C1));
        delete started.mainWindow;
        delete started.session;
    }
};

QTEST_MAIN(TestReadyModelWindows)
#include "tst_readymodelwindows.moc"
