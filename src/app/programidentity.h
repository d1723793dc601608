#pragma once
// Who the program is to the desktop and the shell: its name and version, the id its desktop
// entry, icon and metainfo share, its icon, and the command line that asks for them. Both
// programs read their command line here before a window, a folder or the settings is touched.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace orb::app {

// The id of the desktop entry, of the icon in the theme and of the AppStream metainfo.
inline QString desktopId() { return QStringLiteral("io.github.orbalume.Orbalume"); }

// The program's icon in the sizes title bars and task bars ask for. Pictures, not the drawing:
// the SVG image plugin need not be installed where the program runs.
QIcon programIcon();

// "5.0.0": the version the build was made as, the project's version in full.
QString versionText();

struct ProgramName {
    QString command; // as typed in a shell: "orbalume"
    QString name;    // without the version: "Orbalume"
    QString summary; // one line under the usage in the help
    QString moreOptions; // further lines of the help's options, each ended by a newline
};

// What the command line asked for. `start` false: the program ends at once with `exitCode`
// after printing `out` to standard output and `err` to standard error.
struct CommandLine {
    bool start = true;
    int exitCode = 0;
    QString out;
    QString err;
};

// Reads the arguments as the program received them (the first is the program itself). Qt's
// own options (-platform, -style, -session and the like) are let through for the application
// to take.
CommandLine readCommandLine(const ProgramName& program, const QStringList& arguments);

// The arguments of main() as text, before any application object exists.
QStringList argumentsOf(int argc, char** argv);

// Prints what the command line asked for; returns the status the program ends with.
int endWithCommandLine(const CommandLine& line);

// Names the running program to the desktop, before its first window: the application's name
// (`program.name`, which is the class of its windows and holds no version, so a dock or a
// desktop entry keeps matching it across releases), its version, the desktop entry its windows
// belong to and its icon.
void nameApplication(const ProgramName& program);

} // namespace orb::app
