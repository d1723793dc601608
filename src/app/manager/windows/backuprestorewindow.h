#pragma once
// Backup of the connected event into "BackupBingo5.zip", copied to a folder the operator
// picks, and restoration of a chosen "BackupBingo*.zip" into the connected event.
#include "app/session.h"
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orb::app {

class BackupRestoreWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupRestoreWindow(Session& session, QWidget* parent = nullptr);
    ~BackupRestoreWindow() override;

    // Lists the event's files, then closes its data for the work.
    void releaseEventData();
    void showFolders();
    void showBackup();
    void showRestore();
    void chooseBackupFolder();
    void chooseArchive();
    void startBackup();
    void restoreArchive();

    // Lists the archives of a folder ("BackupBingo*.zip") and selects `selected` when listed.
    void listArchives(const QString& folder, const QString& selected = {});
    void listEventFiles();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* m_managedEvent; // the connected event, named on both sides
    QRadioButton* m_backupChoice;
    QRadioButton* m_restoreChoice;
    QFrame* m_backupPanel;
    QListWidget* m_backupFiles;
    QLineEdit* m_backupFolder;
    QPushButton* m_chooseBackupFolderButton;
    QPushButton* m_backupButton;
    QProgressBar* m_backupProgress;
    QFrame* m_restorePanel;
    QListWidget* m_archives;
    QLineEdit* m_archiveFolder;
    QPushButton* m_chooseArchiveButton;
    QPushButton* m_restoreButton;
    QLabel* m_restoredEvent;
    QLabel* m_note; // what to do when the backup or the restoration fails

    Session& m_session;
    void reopenMainTables();
    void keepAlive();
    bool m_shown = false;
    bool m_busy = false;
};

} // namespace orb::app
