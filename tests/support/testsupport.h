#pragma once
// Shared fixture: a fresh program folder in a temporary directory and recording services.

#include "platform/services/notice.h"
#include "platform/services/previews.h"
#include "platform/services/services.h"
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace orb::test {

using namespace orb::platform;

class TestServices {
public:
    TestServices();
    ~TestServices();
    ScriptedDialogs dialogs;
    MemorySettings settings;
    RecordingDocuments documents;
    RecordingSounds sounds;
    ScriptedRandom random;
    FixedClock clock;
    NullCursor cursor;
    RecordingPreviews previews;

private:
    Services m_previous;
};

// A temporary folder set as ORBALUME_HOME, filled as a fresh installation when asked.
class ProgramFolder {
public:
    explicit ProgramFolder(bool install = true);
    ~ProgramFolder();
    QString path() const;        // without trailing separator
    QString file(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    bool m_hadHome = false;
};

// The texts of notices, in order: what the operator would read, box after box.
QStringList texts(const QList<Notice>& notices);

// Waits for a started process to end, with no wall-clock deadline a busy machine could miss:
// the test's own time limit (CTest's) is the one that counts. A wait longer than ten seconds is
// reported on the test's output, so a slow machine shows in the log and not as a failure.
// `limitMs` is only for a process that may rightly never end (a program that opened its
// windows): it is killed after that long. True when the process ended by itself without
// crashing, whatever its exit code.
bool finishProcess(QProcess& process, int limitMs = -1);

// Runs a command-line tool (pdftotext, pdffonts, unzip ...) and returns what it printed;
// a failure returns a text that names the tool, so an assertion on the output shows it.
QString runTool(const QString& program, const QStringList& args);
// The POSIX locks this process holds on a file, as the kernel lists them (-1 when unknown).
// SQLite keeps its locks there; any other open and close of the file in this process drops
// them, and another program may then take the file for unused and remove our journal.
int locksHeldOn(const QString& path);

// The text of a PDF's pages, one entry a page; `layout` keeps the columns in place.
QStringList pdfPages(const QString& pdf, bool layout = true);

} // namespace orb::test
