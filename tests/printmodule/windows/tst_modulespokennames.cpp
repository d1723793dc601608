// The print module's windows as a screen reader hears them: every control, picture button,
// titled panel and label speaks the words on screen, never an object name.

#include "accessibilityaudit.h"
#include "app/windows/startup.h"
#include "app/windows/windowregistry.h"
#include "moduleapp.h"

#include <QtTest>

using namespace orb;
using namespace orb::app;

class TestModuleSpokenNames : public QObject {
    Q_OBJECT

private slots:
    // Every window the module registers, its main window and the report holders made at
    // start-up, with their panels shown.
    void everyWindowSpeaksWhatItShows_data()
    {
        QTest::addColumn<QString>("window");
        test::ModuleApp registering;
        QTest::newRow("MainWindow") << QString();
        for (const QString& name : registeredWindows() + startupWindowNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyWindowSpeaksWhatItShows()
    {
        QFETCH(QString, window);
        test::ModuleApp app;
        std::unique_ptr<QWidget> made;
        QWidget* w = &app.form;
        if (!window.isEmpty()) {
            made.reset(isWindowRegistered(window) ? createWindow(window, app.session, &app.form) : createStartupWindow(window, app.session, &app.form));
            w = made.get();
        }
        QVERIFY(w);
        const QStringList wrong = test::walkWindow(w);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 widgets speak wrongly (listed above)").arg(wrong.size())));
    }
};

QTEST_MAIN(TestModuleSpokenNames)
#include "tst_modulespokennames.moc"
