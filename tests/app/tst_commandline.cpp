// The command line of both programs, run as a shell runs them: what "--version", "--help" and a
// wrong option print and end with, and that asking opens no window and touches neither the
// program folder nor the settings. Then that Qt's own options still reach the application and
// the manager starts with them.

#include "app/programidentity.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Orbalume = QStringLiteral(ORB_ORBALUME);
const QString Prelora = QStringLiteral(ORB_PRELORA);

// The version the project is built as, in full.
const QString Version = QStringLiteral(ORB_PROJECT_VERSION);

// What --verify-draw says of the night the record's tests keep (tests/record/data).
const QString NightChecks = QStringLiteral("Registro conferido: 99 entradas, 1 noite, 2 rodadas, 68 pedras (64 eletrônicas), "
                                           "2 retiradas, 1 ganhador, 1 giro, 40 cartelas; último hash "
                                           "a6a121a154ccf2dc72364bfaff9b509e384fca950f3674d2ec12e426695ee362\n");
const QString OrbalumeHelp = QStringLiteral("Uso: orbalume [opções]\n"
                                            "Orbalume %1 - gerenciador de bingos e rifas.\n"
                                            "\n"
                                            "Opções:\n"
                                            "  -h, --help     Mostra esta ajuda.\n"
                                            "  -v, --version  Mostra a versão.\n"
                                            "      --draw-record ARQUIVO [EVENTO]\n"
                                            "                             Grava em ARQUIVO o registro do sorteio do evento (o evento\n"
                                            "                             padrão, ou o EVENTO com o nome da lista de eventos).\n"
                                            "      --verify-draw ARQUIVO  Confere um registro do sorteio e diz a primeira entrada que falha.\n"
                                            "                             Sai com 0 quando todas as rodadas foram conferidas, 1 quando\n"
                                            "                             uma entrada falha, 2 quando o arquivo não é um registro legível\n"
                                            "                             e 3 quando nada falha, mas alguma rodada não pôde ser conferida\n"
                                            "                             (rodada ainda em andamento, noite da versão 1 não encerrada,\n"
                                            "                             ou noite de um modelo sem cartelas no arquivo).\n")
                                 .arg(Version);
const QString PreloraHelp = QStringLiteral("Uso: prelora [opções]\n"
                                           "Prelora %1 - módulo compacto de impressão do Orbalume; execute-o dentro da "
                                           "pasta Orbalume_Print.\n"
                                           "\n"
                                           "Opções:\n"
                                           "  -h, --help     Mostra esta ajuda.\n"
                                           "  -v, --version  Mostra a versão.\n")
                                .arg(Version);

QString refusal(const QString& program, const QString& why)
{
    return program + QStringLiteral(": ") + why + QStringLiteral("\nUse --help para ver as opções.\n");
}

// Every entry under a folder, hidden ones too.
QStringList entriesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// A user with nothing yet: a home, settings and data folders, a program folder and a folder
// to start from, all empty. The print module works on the folder it lies in, so it runs from
// a copy in a folder of its own.
struct EmptyUser {
    QTemporaryDir root;
    QString home, config, data, cache, programFolder, startFolder, moduleFolder;

    EmptyUser()
    {
        const QList<std::pair<QString*, const char*>> folders{
            {&home, "home"}, {&config, "config"}, {&data, "data"}, {&cache, "cache"},
            {&programFolder, "programa"}, {&startFolder, "inicio"}, {&moduleFolder, "modulo"}};
        for (const auto& [folder, name] : folders) {
            *folder = root.filePath(QString::fromLatin1(name));
            QDir().mkpath(*folder);
        }
    }
    QString program(const QString& built)
    {
        if (built != Prelora)
            return built;
        const QString copy = QDir(moduleFolder).filePath(QStringLiteral("prelora"));
        if (!QFileInfo::exists(copy))
            QFile::copy(built, copy);
        return copy;
    }
    void prepare(QProcess& p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        env.insert(QStringLiteral("ORBALUME_HOME"), programFolder);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(startFolder);
    }
    // What the run left anywhere it could write, the module's own copy aside.
    QStringList leftBehind() const
    {
        QStringList all;
        for (const QString& f : {home, config, data, cache, programFolder, startFolder, moduleFolder})
            for (const QString& e : entriesUnder(f))
                all << QDir(root.path()).relativeFilePath(QDir(f).filePath(e));
        all.removeAll(QDir(root.path()).relativeFilePath(QDir(moduleFolder).filePath(QStringLiteral("prelora"))));
        return all;
    }
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersAndEnds_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString v1 = QStringLiteral("Orbalume %1\n").arg(Version);
        const QString v2 = QStringLiteral("Prelora %1\n").arg(Version);
        QTest::newRow("orbalume --version") << Orbalume << QStringList{"--version"} << 0 << v1 << QString();
        QTest::newRow("orbalume -v") << Orbalume << QStringList{"-v"} << 0 << v1 << QString();
        QTest::newRow("orbalume --help") << Orbalume << QStringList{"--help"} << 0 << OrbalumeHelp << QString();
        QTest::newRow("orbalume -h") << Orbalume << QStringList{"-h"} << 0 << OrbalumeHelp << QString();
        QTest::newRow("orbalume help before version") << Orbalume << QStringList{"--help", "--version"} << 0 << OrbalumeHelp
                                                      << QString();
        QTest::newRow("orbalume unknown long option")
            << Orbalume << QStringList{"--imprimir"} << 1 << QString() << refusal("orbalume", "Opção desconhecida: --imprimir");
        QTest::newRow("orbalume unknown short option")
            << Orbalume << QStringList{"-x"} << 1 << QString() << refusal("orbalume", "Opção desconhecida: -x");
        QTest::newRow("orbalume unknown option beside version")
            << Orbalume << QStringList{"--version", "--depressa"} << 1 << QString()
            << refusal("orbalume", "Opção desconhecida: --depressa");
        QTest::newRow("orbalume a file name") << Orbalume << QStringList{"evento.db"} << 1 << QString()
                                              << refusal("orbalume", "Argumento desconhecido: evento.db");
        QTest::newRow("orbalume value after version") << Orbalume << QStringList{"--version=2"} << 1 << QString()
                                                      << refusal("orbalume", "A opção --version não aceita valor.");
        QTest::newRow("orbalume Qt option without its value")
            << Orbalume << QStringList{"-style"} << 1 << QString() << refusal("orbalume", "Falta o valor da opção -style.");
        QTest::newRow("orbalume --verify-draw of a missing file")
            << Orbalume << QStringList{"--verify-draw", "nada.txt"} << 2 << QString() << QStringLiteral("Arquivo não encontrado: nada.txt\n");
        // The exit code is what a script or an auditor's tool reads: 0 only for a record that checks.
        QTest::newRow("orbalume --verify-draw of a night that checks")
            << Orbalume << QStringList{"--verify-draw", ORB_RECORD_DATA "/night-v1.txt"} << 0 << NightChecks << QString();
        QTest::newRow("orbalume --verify-draw of an altered night")
            << Orbalume << QStringList{"--verify-draw", ORB_RECORD_DATA "/night-v1-altered.txt"} << 1 << QString()
            << QStringLiteral("Falha na entrada 3 (linha 4): o hash anterior não é o da entrada 2: a entrada 2 ou esta foi alterada.\n");
        QTest::newRow("orbalume --verify-draw without its file")
            << Orbalume << QStringList{"--verify-draw"} << 1 << QString() << refusal("orbalume", "Falta o arquivo da opção --verify-draw.");
        QTest::newRow("orbalume --draw-record with a file too many")
            << Orbalume << QStringList{"--draw-record", "a.txt", "Evento", "c.txt"} << 1 << QString() << refusal("orbalume", "Argumento desconhecido: c.txt");
        QTest::newRow("orbalume Qt's options let through")
            << Orbalume << QStringList{"-platform", "offscreen", "-reverse", "--version"} << 0 << v1 << QString();

        QTest::newRow("prelora --version") << Prelora << QStringList{"--version"} << 0 << v2 << QString();
        QTest::newRow("prelora --help") << Prelora << QStringList{"--help"} << 0 << PreloraHelp << QString();
        QTest::newRow("prelora unknown option")
            << Prelora << QStringList{"--pacote"} << 1 << QString() << refusal("prelora", "Opção desconhecida: --pacote");
        QTest::newRow("prelora a folder") << Prelora << QStringList{"/tmp"} << 1 << QString()
                                          << refusal("prelora", "Argumento desconhecido: /tmp");
    }

    void answersAndEnds()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        EmptyUser user;
        QProcess p;
        user.prepare(p);
        p.start(user.program(program), arguments);
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        // A program that opened its windows would still be running after five minutes.
        const bool ended = orb::test::finishProcess(p, 300000);
        QVERIFY2(ended, "the program did not end by itself");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(p.exitCode(), status);
        QCOMPARE(user.leftBehind(), QStringList());
    }

    // The command line that only carries Qt's options still starts the manager, on the program
    // folder ORBALUME_HOME names.
    void managerStartsWithQtOptions()
    {
        EmptyUser user;
        QProcess p;
        user.prepare(p);
        p.start(Orbalume, {QStringLiteral("-style"), QStringLiteral("Fusion")});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        const QString db = QDir(user.programFolder).filePath(QStringLiteral("bingo.db"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(db) || p.state() == QProcess::NotRunning, 60000);
        const bool running = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY2(running, qPrintable(QString::fromUtf8(p.readAllStandardError())));
        QVERIFY(QFileInfo::exists(db));
    }

    // The windows' icon, in the sizes title bars and task bars ask for, from the program itself.
    void iconInEverySize()
    {
        const QIcon icon = orb::app::programIcon();
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            const QImage drawn(QStringLiteral(":/icons/%1x%1.png").arg(size));
            QCOMPARE(drawn.size(), QSize(size, size));
            QVERIFY(drawn.pixelColor(size / 2, size / 2).alpha() > 0);
            // Each size its own picture, not another one scaled.
            const QImage shown = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    // The id the programs give the desktop is the one the packaged files carry: the menu entry's
    // file, the icons' names and the metainfo.
    void desktopIdNamesThePackagedFiles()
    {
        const QDir packaging(QStringLiteral(ORB_PACKAGING_DIR));
        const QString id = orb::app::desktopId();
        QVERIFY2(packaging.exists(id + QStringLiteral(".desktop")), qPrintable(id));
        QVERIFY(packaging.exists(QStringLiteral("icons/%1.svg").arg(id)));
        QVERIFY(packaging.exists(QStringLiteral("icons/256x256/%1.png").arg(id)));
        QFile entry(packaging.filePath(id + QStringLiteral(".desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("Icon=") + id));
        QFile metainfo(packaging.filePath(id + QStringLiteral(".metainfo.xml.in")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(metainfo.readAll());
        QVERIFY(xml.contains(QStringLiteral("<id>%1</id>").arg(id)));
        QVERIFY(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
    }

    // What each program's own main() tells Qt before its first window, read from inside the
    // running program: the desktop entry its windows belong to, and a name without a version,
    // which is the class of its windows. The print module, started outside a package, shows its
    // message box and so also runs its event loop.
    void mainNamesTheProgramToTheDesktop_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("orbalume") << Orbalume << QStringLiteral("Orbalume");
        QTest::newRow("prelora") << Prelora << QStringLiteral("Prelora");
    }

    void mainNamesTheProgramToTheDesktop()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);

        EmptyUser user;
        const Probed told = probe(user, program);
        QVERIFY2(QFileInfo::exists(QStringLiteral(ORB_PACKAGING_DIR "/%1.desktop").arg(told.value("desktopFileName"))),
                 qPrintable(told.value("desktopFileName")));
        QCOMPARE(told.value("applicationName"), name);
        QCOMPARE(told.value("applicationVersion"), Version);
    }

    // The print module started where there is no package (as from /usr/bin) tells the way to
    // write one, ends, and leaves nothing behind: neither the manager's settings nor a folder.
    void moduleOutsideAPackageTellsTheWayAndWritesNothing()
    {
        EmptyUser user;
        const Probed told = probe(user, Prelora);
        QCOMPARE(told.exitCode, 1);
        const QString message = told.value("message");
        QVERIFY2(message.contains(QStringLiteral("\"Prepara Módulo Compacto de Impressão\"")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("tecle F5")), qPrintable(message));
        QCOMPARE(user.leftBehind(), QStringList());
    }

private:
    struct Probed : QMap<QString, QString> {
        int exitCode = -1;
    };

    // Runs the program with the probe plugin, which reads what its main() told Qt and closes
    // its message box, if any.
    static Probed probe(EmptyUser& user, const QString& program)
    {
        Probed told;
        const QString report = QDir(user.root.path()).filePath(QStringLiteral("probe.txt"));
        QProcess p;
        user.prepare(p);
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ORB_PROBE_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("orbprobe"));
        env.insert(QStringLiteral("ORB_PROBE_OUT"), report);
        p.setProcessEnvironment(env);
        p.start(user.program(program), {});
        if (!p.waitForStarted())
            return told;
        if (!orb::test::finishProcess(p, 300000))
            return told;
        told.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly))
            return told;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            told.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        return told;
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
