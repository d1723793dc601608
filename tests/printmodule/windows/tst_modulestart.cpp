// The print module's start on a package folder: the model it activates, what it connects and
// what it leaves alone, a folder that is no package, the fewest-points setting, and the main
// window's bar and launchers as the module shows them.

#include "app/windows/aboutwindow.h"
#include "app/windows/windowregistry.h"
#include "moduleapp.h"
#include "windowsupport.h"
#include "platform/widgets/imagebutton.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMenu>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::widgets;
using namespace orb::app;
using namespace orb::test;

namespace {

// Reads the colour the widget's palette gives to window text; menuBar compares it to tell the
// dark, hover and white states of the bar titles apart.
QColor textColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Returns the SHA-1 of the file's whole contents, or an empty array when the file cannot be
// opened, so two calls compare equal only when the bytes did not change.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

} // namespace

// Each slot builds its own folders or ModuleApp, so no state passes from one row or slot to the
// next.
class TestModuleStart : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the card model name written into the package with the session's expected card
    // model number and card table file; the row with an empty name checks the fallback to 20 and
    // cartelas.DB.
    void startsOnThePackage_data()
    {
        QTest::addColumn<QString>("cardModelName");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("table");
        QTest::newRow("empty model is 75x20") << QString() << 20 << QStringLiteral("cartelas.DB");
        QTest::newRow("75x25") << QStringLiteral("75x25") << 25 << QStringLiteral("cartelas25.DB");
        QTest::newRow("75x15") << QStringLiteral("75x15") << 15 << QStringLiteral("cartelas15.DB");
    }
    void startsOnThePackage()
    {
        QFETCH(QString, cardModelName);
        QFETCH(int, model);
        QFETCH(QString, table);
        // Created first so every dialog raised during startModule is recorded and can be checked
        // at the end.
        TestServices services;
        ProgramFolder templateFolder;
        // The package is built from the template folder with the row's model name and the 12 that
        // recordCount is later expected to report.
        PackageFolder package(templateFolder.path(), {cardModelName, 12});
        // Its path must still be empty after start-up, which shows the module touched no program
        // folder.
        ProgramFolder program(false);
        // Snapshot taken before registering and starting, so the final comparison catches any
        // entry the module adds or removes in the package.
        const QStringList before = package.entries();
        printmodule::registerModuleWindows(package.path());

        // The returned window and session are handed to unique_ptrs straight away, so both are
        // deleted when the test ends, even after a failed check.
        StartedManager started = printmodule::startModule(*qobject_cast<QApplication*>(qApp), package.path(), false);
        QVERIFY(!started.refused);
        std::unique_ptr<MainWindow> form(started.mainWindow);
        std::unique_ptr<Session> session(started.session);
        form->openBingo();

        QCOMPARE(Dialogs::applicationTitle(), QStringLiteral("Orbalume 5.0 - Módulo Compacto de Impressão"));
        QCOMPARE(int(session->cardModel), model);
        QCOMPARE(session->cardTableFile, table);
        QCOMPARE(session->activeCards->recordCount(), 12);
        // The exact sequence of progress values reported while starting, in order.
        QCOMPARE(started.gaugeSteps, (QList<int>{10, 30, 40, 50, 60, 80, 90, 100}));
        // Each named form must be a child of the main window; QVERIFY2 prints the missing name.
        for (const char* hidden : {"positionedPrint", "positionedPrint15", "positionedPrint25", "FORM_IMP_MOD_A4C1",
                                   "FORM25_IMP_MOD_A4C1", "FORM15_IMP_MOD_A4C1"})
            QVERIFY2(form->findChild<QWidget*>(QString::fromLatin1(hidden)), hidden);
        // Only the package is connected; the program folder is neither opened nor laid out.
        QCOMPARE(QDir(session->eventDatabase->folder()), QDir(package.path()));
        QVERIFY(session->eventDatabase->isOpen());
        QVERIFY(session->programDatabase->folder().isEmpty());
        QVERIFY(!session->programDatabase->isOpen());
        // The filter counts hidden entries too, so even a hidden file written into the program
        // folder fails the check.
        QVERIFY(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(services.dialogs.shown.isEmpty());
        // Closed before the last comparison, so anything written while closing is caught as well.
        form->close();
        QCOMPARE(package.entries(), before);
    }

    // A folder that is no package says which folder lacks what, and the module ends with the
    // folder as it was: no database made, no table added.
    void refusesAFolderThatIsNoPackage_data()
    {
        // lacking is what the row removes from the package and named is the word the refusal text
        // must contain; in each row they are the same.
        QTest::addColumn<QString>("lacking");
        QTest::addColumn<QString>("named");
        QTest::newRow("no database") << QStringLiteral("bingo.db") << QStringLiteral("bingo.db");
        QTest::newRow("no bingo record") << QStringLiteral("identifica") << QStringLiteral("identifica");
        QTest::newRow("no card table of the model") << QStringLiteral("cartelas25") << QStringLiteral("cartelas25");
    }
    void refusesAFolderThatIsNoPackage()
    {
        QFETCH(QString, lacking);
        QFETCH(QString, named);
        TestServices services;
        ProgramFolder templateFolder;
        PackageFolder package(templateFolder.path());
        // The first row deletes the database file; the others drop one table through a separate
        // connection, which is closed before startModule runs.
        if (lacking == QLatin1String("bingo.db")) {
            QVERIFY(QFile::remove(package.file(lacking)));
        } else {
            Database db(QStringLiteral("cut"));
            db.setFolder(package.path());
            db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(lacking));
            db.close();
        }
        ProgramFolder program(false);
        const QStringList before = package.entries();
        // The hash is taken after the damage, so the later comparison checks only what startModule
        // itself did to bingo.db.
        const QByteArray data = fileHash(package.file(QStringLiteral("bingo.db")));

        StartedManager started = printmodule::startModule(*qobject_cast<QApplication*>(qApp), package.path(), false);
        QVERIFY(started.refused);
        QVERIFY(!started.mainWindow);
        QVERIFY(!started.session);
        QCOMPARE(services.dialogs.shown.size(), 1);
        const QString text = services.dialogs.lastText();
        // The single message must name the folder in native separators and the missing item.
        QVERIFY2(text.contains(QDir::toNativeSeparators(package.path())), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QCOMPARE(package.entries(), before);
        QCOMPARE(fileHash(package.file(QStringLiteral("bingo.db"))), data);
        QVERIFY(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // The module writes the fewest-points setting only when it is missing: a value the
    // manager set on the same computer stays.
    void fewestPointsOnlyWhenMissing_data()
    {
        // before is the stored MENOSPONTOS value, invalid meaning the key is absent; after is the
        // integer expected after opening.
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("set to 1 by the manager") << QVariant(1) << 1;
    }
    void fewestPointsOnlyWhenMissing()
    {
        QFETCH(QVariant, before);
        QFETCH(int, after);
        ModuleApp app;
        // Cleared first so the row alone decides whether the key exists.
        app.services.settings.values.clear();
        if (before.isValid())
            app.services.settings.values.insert(QStringLiteral("MENOSPONTOS"), before);
        app.form.openBingo();
        QCOMPARE(app.services.settings.value(QStringLiteral("MENOSPONTOS")).toInt(), after);
        // A second openBingo must leave the same value, so repeated opening never overwrites it.
        app.form.openBingo();
        QCOMPARE(app.services.settings.value(QStringLiteral("MENOSPONTOS")).toInt(), after);
    }

    // "Manutenção" is dark and does nothing; "Ajuda" holds "Sobre" only; moving over the bar
    // whitens "Ajuda" and leaves "Manutenção" dark.
    void menuBar()
    {
        ModuleApp app;
        MainWindow& f = app.form;
        // Shown and exposed so clicks, key presses and visibility checks act on a real window.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* maintenanceTitle = test::find<ImageButton>(&f, "maintenanceMenuTitle");
        auto* helpTitle = test::find<ImageButton>(&f, "helpMenuTitle");
        auto* maintenanceMenu = test::find<QMenu>(&f, "maintenanceMenu");
        auto* helpMenu = test::find<QMenu>(&f, "helpMenu");
        auto* contactLine = test::find<QLabel>(&f, "contactLine");
        QCOMPARE(textColour(maintenanceTitle), QColor(44, 44, 44));
        // A click, F10 and Alt+M are each tried; none may open the maintenance menu or change its
        // title colour.
        QTest::mouseClick(maintenanceTitle, Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_F10);
        QTest::keyClick(&f, Qt::Key_M, Qt::AltModifier);
        QVERIFY(!maintenanceMenu->isVisible());
        QCOMPARE(textColour(maintenanceTitle), QColor(44, 44, 44));

        QStringList items;
        // The help menu's action texts in order; exactly one item is expected.
        for (QAction* a : helpMenu->actions())
            items << a->text();
        QCOMPARE(items, QStringList{QStringLiteral("Sobre")});
        QTest::mouseClick(helpTitle, Qt::LeftButton);
        QVERIFY(helpMenu->isVisible());
        QCOMPARE(textColour(helpTitle), QColor(MainWindow::HoverColour));
        helpMenu->close();
        // Emitting the shape's mouseMoved signal acts as the mouse moving over the bar: the help
        // title turns white while the maintenance title stays dark.
        emit test::find<widgets::ShapeFrame>(&f, "maintenanceShape")->mouseMoved();
        QCOMPARE(textColour(helpTitle), QColor(Qt::white));
        QCOMPARE(textColour(maintenanceTitle), QColor(44, 44, 44));

        QVERIFY(contactLine && contactLine->isVisible());
        QVERIFY(contactLine->text().startsWith(QStringLiteral("Contato: ")));
        QVERIFY(!test::find<QLabel>(&f, "eventName")->isVisible());
    }

    // Three launchers work; the draw, sales, notes and checks are not part of the module.
    void launchersAndAbout()
    {
        ModuleApp app;
        const auto launcher = [&app](const char* name) { return test::find<ImageButton>(&app.form, name); };
        // The three launchers expected to be enabled.
        const QList<ImageButton*> working{launcher("bingoRecordLauncher"), launcher("generateCardsLauncher"), launcher("raffleLauncher")};
        // Each of the ten launchers must be enabled exactly when it is in the working list.
        for (const char* name : {"bingoRecordLauncher", "generateCardsLauncher", "verificationLauncher", "validationLauncher", "settlementLauncher",
                                 "cashLauncher", "sellersLauncher", "drawLauncher", "notesLauncher", "raffleLauncher"})
            QVERIFY2(launcher(name)->isEnabled() == working.contains(launcher(name)), name);
        // The about window is made through the window registry by name; the unique_ptr deletes it
        // at the end.
        std::unique_ptr<QWidget> about(createWindow(QStringLiteral("AboutWindow"), app.session, &app.form));
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("ORBALUME 5.0.0"));
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("heading"))->text(), QStringLiteral("ORBALUME 5.0"));
    }
};

QTEST_MAIN(TestModuleStart)
#include "tst_modulestart.moc"
