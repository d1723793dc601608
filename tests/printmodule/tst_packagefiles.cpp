// Package files are found by bare name only, in any case, inside the package folder; a stored
// path of the computer that wrote the package, or one that climbs out, finds nothing.

#include "app/packagefiles.h"
#include "printmodule/package.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb::app;
using namespace orb::printmodule;

class TestPackageFiles : public QObject {
    Q_OBJECT

private slots:
    void resolvesBareNamesOnly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("found"); // file name found in the package, empty for none
        QTest::newRow("exact") << QStringLiteral("Cab.jpg") << QStringLiteral("Cab.jpg");
        QTest::newRow("other case") << QStringLiteral("cab.JPG") << QStringLiteral("Cab.jpg");
        QTest::newRow("surrounding blanks") << QStringLiteral(" Capa.jpg ") << QStringLiteral("Capa.jpg");
        QTest::newRow("missing") << QStringLiteral("Borda.jpg") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("climbs out") << QStringLiteral("../outside.jpg") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
        QTest::newRow("sub-folder") << QStringLiteral("sub/inner.jpg") << QString();
        QTest::newRow("windows path of the writer") << QStringLiteral("C:\\Bingo\\Cab.jpg") << QString();
        QTest::newRow("absolute path") << QStringLiteral("@/Cab.jpg") << QString();
    }
    void resolvesBareNamesOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, found);
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("pkg/sub"));
        const QString pkg = root.filePath(QStringLiteral("pkg"));
        for (const QString& f : {QStringLiteral("pkg/Cab.jpg"), QStringLiteral("pkg/Capa.jpg"), QStringLiteral("outside.jpg"),
                                 QStringLiteral("pkg/sub/inner.jpg")}) {
            QFile file(root.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        stored.replace(QStringLiteral("@"), pkg);
        const QString path = packageFile(moduleFolder(pkg), stored);
        QCOMPARE(path.isEmpty() ? QString() : QFileInfo(path).fileName(), found);
        if (!found.isEmpty())
            QCOMPARE(QDir::cleanPath(QFileInfo(path).absolutePath()), QDir::cleanPath(pkg));
    }

    void moduleFolderEndsWithOneSeparator()
    {
        QCOMPARE(moduleFolder(QStringLiteral("/tmp/Orbalume_Print")), QStringLiteral("/tmp/Orbalume_Print/"));
        QCOMPARE(moduleFolder(QStringLiteral("/tmp/Orbalume_Print//")), QStringLiteral("/tmp/Orbalume_Print/"));
    }

    // A raffle picture chosen inside the package is kept by bare name, so the package still
    // finds it once copied to another computer; one chosen elsewhere keeps its path.
    void storesPicturesInsideByBareName()
    {
        QTemporaryDir root;
        const QString pkg = moduleFolder(root.path());
        QCOMPARE(storedPictureName(pkg, pkg + QStringLiteral("ImagemDaRifa1.jpg")), QStringLiteral("ImagemDaRifa1.jpg"));
        QCOMPARE(storedPictureName(pkg, QStringLiteral("/media/pics/r.jpg")), QStringLiteral("/media/pics/r.jpg"));
        QCOMPARE(storedPictureName(pkg, pkg + QStringLiteral("sub/r.jpg")), pkg + QStringLiteral("sub/r.jpg"));
    }
};

QTEST_MAIN(TestPackageFiles)
#include "tst_packagefiles.moc"
