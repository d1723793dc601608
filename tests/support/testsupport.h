#pragma once
// Shared fixture: a fresh program folder in a temporary directory and recording services.

#include "app/tdm.h"
#include "app/tform1.h"
#include "platform/services/services.h"
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orb::test {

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

// Stands in for a window of another part: counts its openings and closes at once.
class ClosingDialog : public QDialog {
public:
    ClosingDialog(int* openings, QWidget* parent) : QDialog(parent), m_openings(openings) {}

protected:
    void showEvent(QShowEvent* e) override;

private:
    int* m_openings;
};

// The manager as it stands after start-up: recording services, a fresh program folder,
// the data module and the main window shown once.
struct ManagerApp {
    TestServices services;
    ProgramFolder folder;
    Tdm tdm;
    TForm1 form{&tdm};
    ManagerApp() { form.FormShow(); }
};

} // namespace orb::test
