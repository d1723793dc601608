// The print package window as the operator uses it: its texts, the drive and folder it
// writes to, and the build with its questions and final message.

#include "app/manager/windows/eventwindows.h"
#include "app/manager/windows/printpackagewindow.h"
#include "app/session.h"
#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "cards/windows/generateprintwindow.h"
#include "printmodule/package.h"
#include "designer/windows/designerwindow.h"
#include "raffle/windows/rafflewindow.h"
#include "windowsupport.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QScopeGuard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;

namespace {

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

class TestPrintPackageWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerEventWindows(); }

    void writesThePackageWhereTheOperatorChose()
    {
        test::ManagerApp app;
        Database& db = *app.session.eventDatabase;
        db.exec("UPDATE cartelas SET Codigo_cab=1 WHERE Cartela <= 7");
        QTemporaryDir drive, side;
        const QString program = QDir(side.path()).filePath("prelora");
        {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
        }

        std::unique_ptr<QWidget> w(createWindow(QStringLiteral("PrintPackageWindow"), app.session, &app.form));
        auto* form = qobject_cast<PrintPackageWindow*>(w.get());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("ORBALUME 5.0 - Transferir Dados Para Módulo Compacto de Impressão"));
        QCOMPARE(form->findChild<QLabel*>("programName")->text(), QStringLiteral("prelora"));
        QCOMPARE(form->findChild<QLabel*>("packageFolderName")->text(), QStringLiteral("/Orbalume_Print"));
        auto* drives = form->findChild<QComboBox*>("driveBox");
        auto* folders = form->findChild<QTreeView*>("folderList");
        auto* button = form->findChild<QPushButton*>("prepareButton");
        auto* gauge = form->findChild<QProgressBar*>("progress");
        QVERIFY(drives && folders && button && gauge);
        QCOMPARE(button->text(), QStringLiteral("Prepara Módulo Compacto de Impressão"));
        QVERIFY(!accessibleName(drives).isEmpty());
        QVERIFY(!accessibleName(folders).isEmpty());

        // The drive of the chosen folder is the one shown, and the folder is what gets written.
        form->showFolder(drive.path());
        QCOMPARE(form->chosenFolder(), drive.path());
        QCOMPARE(drives->currentData().toString(), QStorageInfo(drive.path()).rootPath());
        form->moduleProgram = program;
        form->show();
        button->click();
        const QString package = QDir(drive.path()).filePath("Orbalume_Print");
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("IMPORTANTE: Para executar o programa na outra máquina, acesse a pasta /Orbalume_Print, no "
                                "Meio de Armazenamento que você Gravou e execute o arquivo \"prelora\""));
        QCOMPARE(gauge->value(), 100);
        QVERIFY(button->isEnabled());
        {
            Database pkg(QStringLiteral("Pacote"));
            pkg.setFolder(package);
            QCOMPARE(pkg.scalar("SELECT count(*) FROM cartelas").toInt(), 7);
        }

        // Again to the same place: the operator is asked first, and No keeps the package.
        const QByteArray before = [&] {
            QFile f(QDir(package).filePath("bingo.db"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const int shown = app.services.dialogs.shown.size();
        app.services.dialogs.answers = {No};
        button->click();
        QCOMPARE(app.services.dialogs.shown.size(), shown + 1);
        QVERIFY2(app.services.dialogs.lastText().startsWith("A pasta " + package + " já existe"),
                 qPrintable(app.services.dialogs.lastText()));
        QFile f(QDir(package).filePath("bingo.db"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // The window opens on the operator's home folder, unfolded down to it, in view and chosen,
    // so the first press writes there; with no folder chosen nothing is written anywhere.
    void opensOnTheHomeFolder()
    {
        QTemporaryDir temp;
        const QString home = QDir(temp.path()).filePath("casa/ana");
        QVERIFY(QDir().mkpath(home));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        QCOMPARE(QDir::homePath(), home);

        test::ManagerApp app;
        PrintPackageWindow form(app.session, &app.form);
        auto* folders = form.findChild<QTreeView*>("folderList");
        auto* button = form.findChild<QPushButton*>("prepareButton");
        QStringList loaded;
        connect(qobject_cast<QFileSystemModel*>(folders->model()), &QFileSystemModel::directoryLoaded, this,
                [&loaded](const QString& path) { loaded << QDir::cleanPath(path); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Folders arrive after the window shows; the chosen one must still be in view once the
        // ones above it (many more rows) have come in.
        for (QString above = QFileInfo(home).path();; above = QFileInfo(above).path()) {
            QTRY_VERIFY2(loaded.contains(above), qPrintable(above));
            if (QFileInfo(above).isRoot())
                break;
        }
        QTest::qWait(50);
        const QModelIndex current = folders->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(current.data(QFileSystemModel::FilePathRole).toString(), home);
        QVERIFY(folders->selectionModel()->isSelected(current));
        for (QModelIndex p = current.parent(); p.isValid() && p != folders->rootIndex(); p = p.parent())
            QVERIFY2(folders->isExpanded(p), qPrintable(p.data(QFileSystemModel::FilePathRole).toString()));
        QVERIFY(folders->viewport()->rect().contains(folders->visualRect(folders->currentIndex())));
        QCOMPARE(form.chosenFolder(), home);

        QTemporaryDir side;
        form.moduleProgram = QDir(side.path()).filePath("prelora");
        {
            QFile f(form.moduleProgram);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        button->click();
        QVERIFY2(QFileInfo(QDir(home).filePath("Orbalume_Print")).isDir(), qPrintable(app.services.dialogs.lastText()));

        // No folder chosen and no drive picked: refused, and nothing new appears.
        folders->selectionModel()->clearSelection();
        QCOMPARE(form.chosenFolder(), QString());
        QVERIFY(QDir(home).removeRecursively());
        QVERIFY(QDir().mkpath(home));
        button->click();
        QCOMPARE(app.services.dialogs.lastText(),
                 QStringLiteral("Escolha a Unidade ou a Pasta da Gravação antes de preparar o Módulo. Nada foi gravado."));
        QVERIFY(QDir(home).isEmpty());
    }

    void drivesAreTheMountedVolumes()
    {
        test::ManagerApp app;
        PrintPackageWindow form(app.session, &app.form);
        auto* drives = form.findChild<QComboBox*>("driveBox");
        QVERIFY(drives->findData(QStorageInfo::root().rootPath()) >= 0);
        // Picking a drive shows its folders from its root, with none chosen yet.
        drives->setCurrentIndex(drives->findData(QStorageInfo::root().rootPath()));
        form.chooseDrive();
        QCOMPARE(form.chosenFolder(), QStorageInfo::root().rootPath());
    }

    // The raffle window and the designer also carry into the print module, so they reach the
    // package window by its name only.
    void f5OfTheSharedWindowsOpensIt_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("raffle window") << QStringLiteral("RaffleWindow");
        QTest::newRow("layout designer") << QStringLiteral("CardLayoutDesigner");
    }

    void f5OfTheSharedWindowsOpensIt()
    {
        QFETCH(QString, opener);
        test::ManagerApp app;
        int openings = 0;
        registerWindow(QStringLiteral("PrintPackageWindow"),
                       [&openings](app::Session&, QWidget* p) { return new test::ClosingDialog(&openings, p); });
        std::unique_ptr<QWidget> w;
        if (opener == "RaffleWindow") {
            w = std::make_unique<raffle::RaffleWindow>(app.session, &app.form);
        } else {
            app.session.cardModel = 20;
            app.session.paperFormat = QStringLiteral("A4");
            cards::PrintChoices c;
            c.modelNumber = 20;
            c.type = 0;
            c.format = cards::paperFormatOf(QStringLiteral("A4"));
            c.preparedTotal = 50;
            c.prizeTotal = 3;
            auto* pos = new designer::CardLayoutDesigner(app.session);
            pos->setChoices(c);
            w.reset(pos);
        }
        w->show();
        QTest::keyClick(w.get(), Qt::Key_F5);
        registerEventWindows();
        QCOMPARE(openings, 1);
    }

    // The print module started outside a package tells the way to write one in the words the
    // operator meets in the manager: the F5 hint of the generate-and-print window, the package
    // window's title and its button.
    void moduleOutsideAPackageSaysTheWayInTheManagersWords()
    {
        test::ManagerApp app;
        QTemporaryDir empty;
        const auto notice = printmodule::packageProblem(empty.path());
        QVERIFY(notice);
        const QString text = notice->text;

        cards::GeneratePrintWindow generateWindow(app.session, &app.form);
        QString hint;
        for (QLabel* l : generateWindow.findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("F5")))
                hint = l->text();
        QCOMPARE(hint.section(QStringLiteral(": "), 0, 0), QStringLiteral("F5"));
        hint = hint.section(QStringLiteral(": "), 1);
        if (hint.endsWith(QLatin1Char('.')))
            hint.chop(1);
        QVERIFY2(text.contains(QStringLiteral("tecle F5 (%1)").arg(hint)), qPrintable(text));

        PrintPackageWindow form(app.session, &app.form);
        const QString title = form.windowTitle().section(QStringLiteral(" - "), 1);
        QVERIFY(!title.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(title)), qPrintable(text));
        const QString button = form.findChild<QPushButton*>("prepareButton")->text();
        QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(button)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\"Orbalume_Print\"")), qPrintable(text));
    }
};

QTEST_MAIN(TestPrintPackageWindow)
#include "tst_printpackagewindow.moc"
