// The print package written by a manager installed in a prefix: the manager takes the module
// from beside itself, so from <prefix>/bin, and the copy in the package starts there.
//
// The choice of the module is the manager's own: this program links the manager's code and
// runs a second time from <prefix>/bin, as the installed manager runs, started from a folder
// that holds another "prelora". It writes the package there without being told which module
// to copy.

#include "app/manager/printpackage.h"
#include "backuptestutil.h"
#include "cardtestutil.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <unistd.h>

using namespace orb;
using namespace orb::platform;
using namespace orb::app;
using namespace orb::test;

namespace {
const char* const DriveVariable = "ORB_INSTALLED_MANAGER_DRIVE";
const QByteArray Decoy = "#!/bin/sh\necho 'not the installed module'\n";
} // namespace

class TestInstalledPackage : public QObject {
    Q_OBJECT

private slots:
    void packageOfAnInstalledManagerCarriesAModuleThatStarts()
    {
        const QString bin = QDir(QStringLiteral(ORB_INSTALLED_PREFIX)).filePath(QStringLiteral("bin"));
        const QString installedModule = QDir(bin).filePath(QStringLiteral("prelora"));
        QVERIFY2(QFileInfo(QDir(bin).filePath(QStringLiteral("orbalume"))).isExecutable(), qPrintable(bin));
        QVERIFY2(QFileInfo(installedModule).isExecutable(), qPrintable(installedModule));

        // This program, placed beside the installed programs for the run.
        const QString manager = QDir(bin).filePath(QStringLiteral("tst_installedpackage-manager"));
        QFile::remove(manager);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        if (::link(self.constData(), QFile::encodeName(manager).constData()) != 0)
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), manager));
        const auto removeManager = qScopeGuard([&manager] { QFile::remove(manager); });

        // Started from a folder that holds a module of the same name.
        QTemporaryDir drive, start;
        {
            QFile decoy(QDir(start.path()).filePath(QStringLiteral("prelora")));
            QVERIFY(decoy.open(QIODevice::WriteOnly));
            decoy.write(Decoy);
            decoy.setPermissions(decoy.permissions() | QFile::ExeOwner);
        }
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(DriveVariable), drive.path());
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(start.path());
        run.start(manager, {QStringLiteral("writeAsTheInstalledManager")});
        QVERIFY2(test::finishProcess(run), qPrintable(run.errorString()));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError())));

        const QString folder = QDir(drive.path()).filePath(QStringLiteral("Orbalume_Print"));
        const QString module = QDir(folder).filePath(QStringLiteral("prelora"));
        QVERIFY(!QFileInfo(module).isSymLink());
        QVERIFY2(readFile(module) == readFile(installedModule), "the package does not carry the installed module");

        // Started as the operator starts it on the printing computer: from inside the package.
        QProcess p;
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral("./prelora"), {QStringLiteral("--version")});
        QVERIFY2(test::finishProcess(p), qPrintable(p.errorString()));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Prelora " ORB_PROJECT_VERSION "\n"));
    }

    // The run from <prefix>/bin: the package as the manager writes it, the module left to its
    // own choice.
    void writeAsTheInstalledManager()
    {
        const QString drive = qEnvironmentVariable(DriveVariable);
        if (drive.isEmpty())
            QSKIP("runs only from beside the installed programs");
        TestServices services;
        ProgramFolder folder;
        Database db(QStringLiteral("BingoVx"));
        db.setFolder(folder.path());
        fillCards(db, 25, 30);
        db.exec("UPDATE identifica SET ModeloB='75x25'");
        PrintPackage package(db, 25);
        const PrintPackageResult r = package.build(drive, [](const Notice&) { return int(No); });
        QVERIFY2(r.done, qPrintable(r.notices.isEmpty() ? QString() : r.notices.last().text));
    }
};

QTEST_MAIN(TestInstalledPackage)
#include "tst_installedpackage.moc"
