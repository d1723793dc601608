#pragma once
// The print package: a folder "Orbalume_Print" that carries the connected event's bingo
// record, the prepared cards and layout of the active model, the raffles, their pictures
// and the print module program, so another computer can print without the manager.
//
// The package is built whole in a hidden folder beside the target and renamed into place
// only when complete: a failure at any step leaves the previous package as it was and
// nothing of the new one behind.

#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace orb::app {

inline constexpr const char* PrintPackageFolderName = "Orbalume_Print";
inline constexpr const char* PrintModuleProgramName = "prelora";

// The chosen folder + "/Orbalume_Print", with one separator whatever the chosen folder ends with.
QString printPackageFolder(const QString& chosenFolder);
// The module program beside a manager that runs from `programFolder`: the build folder, or
// the bin folder both programs are installed to.
QString printModuleProgramBeside(const QString& programFolder);
// The module program beside the running manager.
QString defaultPrintModuleProgram();
// Whether the file may be run where it lies: its execute permission is set and the drive
// lets it run (a vfat or noexec mount does not).
bool isRunnableFile(const QString& path);

struct PrintPackageResult {
    bool done = false;
    QString folder;           // the package folder written (or that would have been)
    QStringList missing;      // pictures the event names that were not found, as named
    bool runnable = true;     // false: the drive keeps the module from running
    QList<platform::Notice> notices;
};

class PrintPackage {
public:
    // `eventDb`: the connected event; `model`: the active card model (20, 25 or 15).
    PrintPackage(platform::Database& eventDb, int model);

    // The module program to copy; defaultPrintModuleProgram() unless set.
    QString moduleProgram;
    // The build's steps, 0 to 100; a throw from it fails the build like any other error.
    std::function<void(int)> onProgress;
    // Tells whether the written module may run; isRunnableFile unless set.
    std::function<bool(const QString&)> runnableCheck;

    // Writes the package into `chosenFolder`. An existing package there is replaced only
    // after the operator's Yes to `ask` (No is the default); a file or link of that name is
    // never touched. The notices tell the outcome.
    PrintPackageResult build(const QString& chosenFolder, const platform::Ask& ask);

private:
    void progress(int value);
    void writeInto(const QString& staging, PrintPackageResult& r);

    platform::Database& m_eventDb;
    int m_model;
    QString m_step; // what the build was doing, for the failure's message
};

} // namespace orb::app
