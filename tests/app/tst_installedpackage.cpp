// The print package written by a manager installed in a prefix: the manager takes the module
// from beside itself, so from <prefix>/bin, and the copy in the package starts there.

#include "app/manager/printpackage.h"
#include "backuptestutil.h"
#include "cardtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

class TestInstalledPackage : public QObject {
    Q_OBJECT

private slots:
    void packageOfAnInstalledManagerCarriesAModuleThatStarts()
    {
        const QString bin = QDir(QStringLiteral(ORB_INSTALLED_PREFIX)).filePath(QStringLiteral("bin"));
        QVERIFY2(QFileInfo(QDir(bin).filePath(QStringLiteral("orbalume"))).isExecutable(), qPrintable(bin));
        // Where the installed manager looks for the module: beside itself.
        const QString installedModule = printModuleProgramBeside(bin);
        QCOMPARE(installedModule, QDir(bin).filePath(QStringLiteral("prelora")));

        TestServices services;
        ProgramFolder folder;
        Database db(QStringLiteral("BingoVx"));
        db.setFolder(folder.path());
        fillCards(db, 25, 30);
        db.exec("UPDATE identifica SET ModeloB='75x25'");
        QTemporaryDir drive;
        PrintPackage package(db, 25);
        package.moduleProgram = installedModule;
        const PrintPackageResult r = package.build(drive.path(), [](const Notice&) { return int(No); });
        QVERIFY2(r.done, qPrintable(r.notices.isEmpty() ? QString() : r.notices.last().text));

        const QString module = QDir(r.folder).filePath(QStringLiteral("prelora"));
        QVERIFY(!QFileInfo(module).isSymLink());
        QCOMPARE(readFile(module), readFile(installedModule));

        // Started as the operator starts it on the printing computer: from inside the package.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(r.folder);
        p.start(QStringLiteral("./prelora"), {QStringLiteral("--version")});
        QVERIFY2(p.waitForFinished(60000), qPrintable(p.errorString()));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Prelora 5.0\n"));
    }
};

QTEST_MAIN(TestInstalledPackage)
#include "tst_installedpackage.moc"
