#pragma once
// Shared fixture: a fresh program folder in a temporary directory and recording services.

#include "platform/services/services.h"
#include <QString>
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

} // namespace orb::test
