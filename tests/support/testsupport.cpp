/*
 * Test fixtures built on the global services() table and the ORBALUME_HOME variable. TestServices
 * points every table entry at its own recording or scripted members and puts the earlier table
 * back when destroyed. ProgramFolder points ORBALUME_HOME at a temporary directory and can fill it
 * by copying one installation that is built once per process; it restores the variable afterwards.
 * The remaining helpers run external processes with an optional kill limit, split pdftotext output
 * into pages, and count this process's POSIX locks on a file from /proc/locks.
 */
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include "app/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace orb::test {

using app::installProgramFolder;

// m_previous is a Services value taken before any entry is replaced, so the destructor can restore
// the whole table in one assignment.
TestServices::TestServices() : m_previous(services())
{
    Services& s = services();
    s.dialogs = &dialogs;
    s.settings = &settings;
    s.documents = &documents;
    s.sounds = &sounds;
    s.random = &random;
    s.clock = &clock;
    s.cursor = &cursor;
    s.previews = &previews;
}

TestServices::~TestServices()
{
    services() = m_previous;
}

QStringList texts(const QList<Notice>& notices)
{
    QStringList out;
    for (const Notice& n : notices)
        out << n.text;
    return out;
}

// Installing builds the database and draws the shipped pictures; tests copy one finished
// installation instead of repeating that for every fixture.
static QString installedTemplate()
{
    // The static directory lives until the program exits, so installProgramFolder runs at most
    // once per test process and every later ProgramFolder copies from the same tree.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        installProgramFolder(dir->path());
    }
    return dir->path();
}

static void copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = source.relativeFilePath(file);
        QDir(to).mkpath(QFileInfo(rel).path());
        QFile::copy(file, QDir(to).filePath(rel));
    }
    // Files were copied first, each with its parent folders; this second pass makes every
    // directory, which adds the installation's empty folders to the copy.
    QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        QDir(to).mkpath(source.relativeFilePath(dirs.next()));
}

ProgramFolder::ProgramFolder(bool install)
{
    // Whether the variable was set is kept apart from its bytes, so the destructor removes a
    // variable that was absent instead of setting it to the saved value.
    m_hadHome = qEnvironmentVariableIsSet("ORBALUME_HOME");
    m_previousHome = qgetenv("ORBALUME_HOME");
    qputenv("ORBALUME_HOME", m_dir.path().toUtf8());
    if (install)
        copyTree(installedTemplate(), m_dir.path());
}

ProgramFolder::~ProgramFolder()
{
    if (m_hadHome)
        qputenv("ORBALUME_HOME", m_previousHome);
    else
        qunsetenv("ORBALUME_HOME");
}

QString ProgramFolder::path() const
{
    return m_dir.path();
}

QString ProgramFolder::file(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

bool finishProcess(QProcess& p, int limitMs)
{
    // A process still starting is waited for without limit; if it fails to start, the function
    // returns false at once.
    if (p.state() == QProcess::Starting && !p.waitForStarted(-1))
        return false;
    // The loop polls in one-second waits, so the limit is checked about once a second; with a
    // negative limitMs it waits until the process ends.
    QElapsedTimer clock;
    clock.start();
    bool killed = false;
    while (p.state() != QProcess::NotRunning) {
        // With limitMs 5000, the first check after 5 s kills the process, waits for it to be
        // reaped and makes the result false.
        if (limitMs >= 0 && clock.elapsed() > limitMs) {
            p.kill();
            p.waitForFinished(-1);
            killed = true;
            break;
        }
        p.waitForFinished(1000);
    }
    // Only runs longer than ten seconds are logged, with the note about stopping when the limit
    // was reached.
    if (clock.elapsed() > 10000)
        qInfo("%s took %.1f s%s", qPrintable(QFileInfo(p.program()).fileName()), clock.elapsed() / 1000.0,
              killed ? " and was stopped" : "");
    // The exit code plays no part here; runTool checks it on its own.
    return !killed && p.exitStatus() == QProcess::NormalExit && p.error() != QProcess::FailedToStart;
}

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A nonzero exit code also counts as failure; the returned text holds the program, Qt's error
    // string and the tool's stderr, so any comparison on the output fails and shows why.
    if (!finishProcess(p) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2%3>").arg(program, p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList pdfPages(const QString& pdf, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    // With "-", pdftotext writes to stdout and ends each page with a form feed; splitting on it
    // and skipping empty parts gives one entry per page and no empty entry after the last feed.
    return runTool(QStringLiteral("pdftotext"), args).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

int locksHeldOn(const QString& path)
{
    // The file is identified in /proc/locks by its device and inode, taken from stat; -1 when the
    // file or the lock list cannot be read.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "1: POSIX  ADVISORY  READ 1234 08:01:56789 128 128": the holder, then the device in hex and the inode.
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    // Built like the sample line: major and minor number as two-digit hex, then the inode in
    // decimal; device 8,1 and inode 56789 give "08:01:56789".
    const QByteArray file = QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                              static_cast<unsigned long long>(st.st_ino)).toLatin1();
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A "->" in field 1 marks a request waiting for a lock, not a held one, so those lines are
        // skipped; fields 4 and 5 hold the holder's pid and the file's id.
        if (fields.size() >= 6 && fields.at(1) != "->" && fields.at(4) == pid && fields.at(5) == file)
            ++n;
    }
    return n;
}

} // namespace orb::test
