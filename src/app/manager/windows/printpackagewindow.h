#pragma once
// Writes the print package "Orbalume_Print" for the print module into a folder the operator
// picks on any mounted drive (typically a removable one).
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace orb::app {

class TForm_ModuloImpressao : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ModuloImpressao(QWidget* parent = nullptr);

    QLabel* Label8;
    QLabel* Label9;
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QPushButton* BitBtn1;
    QProgressBar* Gauge1;

    // The module program the package carries; the one beside the running manager unless set.
    QString moduleProgram;

    // The chosen folder of DirectoryListBox1, or the drive the operator picked while no folder
    // is chosen; empty when neither is: then nothing is written.
    QString Directory() const;
    void setDirectory(const QString& folder);

    void DriveComboBox1Change();
    void BitBtn1Click();

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QFileSystemModel* m_folders;
    bool m_building = false;
    bool m_driveChosen = false;
    // The folder to keep in view while its parents are still being read.
    QString m_follow;
};

} // namespace orb::app
