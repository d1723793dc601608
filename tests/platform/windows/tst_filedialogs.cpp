// The file choosers list the program folder without touching the database in it: a file
// opened and closed beside SQLite releases SQLite's locks, and another program could then
// remove our journal.
#include "platform/storage/database.h"
#include "platform/widgets/realservices.h"
#include "windowsupport.h"

#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb::platform;

using orb::test::locksHeldOn;

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void listingTheProgramFolderKeepsTheDatabaseLocks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("open a backup") << int(QFileDialog::ExistingFile);
        QTest::newRow("choose a folder") << int(QFileDialog::Directory);
        QTest::newRow("save a PDF") << int(QFileDialog::AnyFile);
    }

    void listingTheProgramFolderKeepsTheDatabaseLocks()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        Database::createFile(dir.path());
        QFile(dir.filePath("BackupBingo5.zip")).open(QIODevice::WriteOnly);
        Database db(QStringLiteral("Teste"));
        db.setFolder(dir.path());
        db.exec("CREATE TABLE anot (Notas TEXT)");
        db.exec("INSERT INTO anot VALUES ('antes')");
        const int held = locksHeldOn(db.filePath());
        QVERIFY2(held > 0, "SQLite holds no lock to lose; the check would prove nothing");

        auto dialog = orb::widgets::fileDialog(nullptr, "Escolha", dir.path(), "Arquivo Zip (*.zip)",
                                               QFileDialog::FileMode(mode));
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->show();
        QVERIFY(loaded.wait(5000) || loaded.count() > 0);
        QTest::qWait(200); // icons and types are fetched after the listing
        // A stray close drops every lock the process holds on the file; how SQLite's own locks
        // fall into ranges at a given moment varies, so only their presence is compared.
        QVERIFY2(locksHeldOn(db.filePath()) > 0, "the program's locks on its database were dropped");
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
