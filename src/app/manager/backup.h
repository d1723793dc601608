#pragma once
// Backup of the connected event into "BackupBingo5.zip" and its restoration. The archive
// holds a consistent snapshot of the event's bingo.db and the other files of the event
// folder that the backup's mask names, each under its bare name. Each step returns what the
// operator is told; the backup and restore window shows it.

#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace orb::app {

inline constexpr const char* BackupArchiveName = "BackupBingo5.zip";
inline constexpr const char* BackupArchiveMask = "BackupBingo*.zip";

// "*.db;*.px;*.xg0;*.yg0;*.txt;*.MB" as name filters (matched without regard to case).
QStringList backupNameFilters();
// The event folder's files the backup takes, by name: regular files only, no links.
QStringList backupFileList(const QString& eventFolder);
// A name a backup writes: bare (no folder, no drive, not "." or ".."), matching the mask.
bool isBackupEntryName(const QString& name);

// Whether a backup step went through, and what the operator is told, in order.
struct BackupOutcome {
    bool done = false;
    QList<platform::Notice> notices;
};

class EventBackup {
public:
    EventBackup(platform::Database& eventDb, const QString& eventFolder, const QString& programFolder);

    // Before each file is added (its index in the list).
    std::function<void(int index, const QString& name)> onFile;
    // 0 to 1 while the archive is compressed.
    std::function<void(double)> onProgress;

    // Program folder + "BackupBingo5.zip".
    QString archivePath() const;
    // Opens the event's database and builds the archive afresh from the listed names. When
    // any file cannot be added, or the archive cannot be written, the previous archive stays
    // as it was; the notices name each file that failed, then the failure. Nothing to tell
    // when it went through: the copy that follows tells.
    BackupOutcome writeArchive(const QStringList& names);
    // Copies the archive into `folder` (replacing a file of the same name) through a side
    // file; the notice tells that the backup is complete, or why not.
    BackupOutcome copyTo(const QString& folder);

private:
    BackupOutcome writeOpened(const QStringList& names);

    platform::Database& m_db;
    QString m_eventFolder;
    QString m_programFolder;
};

enum class RestoreStatus {
    Restored,
    EmptyArchive, // the archive holds no entry
    BadArchive,   // unreadable, damaged, incomplete, or with a refused entry: nothing changed
    Failed,       // the tables could not be replaced: nothing changed
};

struct BackupRestore {
    RestoreStatus status = RestoreStatus::Failed;
    QString reason; // what went wrong, in the operator's words
    QString detail; // the library's own text, when one failed
    QStringList tables; // tables replaced
    QList<platform::Notice> notices;
};

// The question asked before a restoration. Restoring the default event also brings back the
// notes and the cash book, and the question says so, and that the list of events stays.
platform::Notice restoreQuestion(bool defaultEvent);

// Restores an archive into the event whose database is `eventDb` (folder `eventFolder`).
// The archive is checked and extracted into a side folder first; the event's tables are then
// replaced in one transaction. The notes and the cash book (anot, Cad_cx, Caixa) live in the
// default event's database and come back with it, never with another event. The list of
// events (Event_ger) never goes back: it must keep matching the event folders on disk. The
// notice tells the outcome in Portuguese, a library's own words only as its detail.
BackupRestore restoreEvent(platform::Database& eventDb, const QString& eventFolder, const QString& programFolder,
                           const QString& archive, const std::function<void()>& keepAlive = {});

} // namespace orb::app
