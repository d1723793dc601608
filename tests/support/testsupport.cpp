#include "testsupport.h"
#include "app/programfolder.h"

#include <QDir>

namespace orb::test {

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
}

TestServices::~TestServices()
{
    services() = m_previous;
}

ProgramFolder::ProgramFolder(bool install)
{
    m_hadHome = qEnvironmentVariableIsSet("ORBALUME_HOME");
    m_previousHome = qgetenv("ORBALUME_HOME");
    qputenv("ORBALUME_HOME", m_dir.path().toUtf8());
    if (install)
        installProgramFolder(m_dir.path());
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

} // namespace orb::test
