#pragma once
// Writes the print package "Orbalume_Print" for the print module into a folder the operator
// picks on any mounted drive (typically a removable one).
#include "app/session.h"
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace orb::app {

class PrintPackageWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPackageWindow(Session& session, QWidget* parent = nullptr);

    // The module program the package carries; the one beside the running manager unless set.
    QString moduleProgram;

    // The folder chosen in the folder list, or the drive the operator picked while no folder
    // is chosen; empty when neither is: then nothing is written.
    QString chosenFolder() const;
    // Shows the folder's drive and selects the folder in the list.
    void showFolder(const QString& folder);

    void chooseDrive();
    void preparePackage();

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QComboBox* m_driveBox;
    QTreeView* m_folderList;
    QPushButton* m_prepareButton;
    QProgressBar* m_progress;
    Session& m_session;
    QFileSystemModel* m_folders;
    bool m_building = false;
    bool m_driveChosen = false;
    // The folder to keep in view while its parents are still being read.
    QString m_follow;
};

} // namespace orb::app
