// Where an operator's data and settings live when nothing names another place. Operators' data
// is already there, so the names never move, whatever version the build calls itself: this
// program is also built as version 9.9.9 (tst_datafolder_otherversion) and must find the same
// folder and the same settings file.

#include "app/programfolder.h"
#include "app/programidentity.h"
#include "platform/services/services.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void namesStayWhateverTheVersion()
    {
        // The build is the version it says it is: the other-version build really is another.
        QCOMPARE(app::versionText(), QStringLiteral(ORB_EXPECTED_VERSION));

        QTemporaryDir user;
        const QString data = QDir(user.path()).filePath(QStringLiteral("data"));
        const QString config = QDir(user.path()).filePath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qunsetenv("ORBALUME_HOME");
        // As both programs name themselves when they start.
        app::nameApplication({QStringLiteral("orbalume"), QStringLiteral("Orbalume"), QStringLiteral("resumo")});

        QCOMPARE(app::programFolder(), QDir(data).filePath(QStringLiteral("Orbalume 5.0")));
        platform::RegistrySettings settings;
        QCOMPARE(settings.fileName(), QDir(config).filePath(QStringLiteral("Orbalume/REG_OBL5.ini")));

        // ORBALUME_HOME still names another folder.
        qputenv("ORBALUME_HOME", user.path().toUtf8());
        QCOMPARE(app::programFolder(), QDir::cleanPath(user.path()));
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
