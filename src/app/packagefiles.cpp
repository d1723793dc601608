/*
 * Resolves picture names against a package folder and stores them back. packageFile looks a bare
 * name up in the folder, first exactly and then in any case. storedPictureName reduces a path
 * directly inside the folder to its bare name, which packageFile can find again.
 */
#include "app/packagefiles.h"

#include <QDir>
#include <QFileInfo>

namespace orb::app {

static bool isBareName(const QString& name)
{
    // Also rejects ':', so drive-letter forms such as "C:a.jpg" fail; "img/a.jpg" and ".." fail
    // too.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char(':'));
}

QString packageFile(const QString& folder, const QString& name)
{
    // Surrounding spaces are dropped, so " cab.jpg " still finds cab.jpg.
    const QString bare = name.trimmed();
    if (folder.isEmpty() || !isBareName(bare))
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(bare);
    if (QFileInfo(exact).isFile())
        return exact;
    // A package copied through a system that keeps no case still finds "Cab.jpg" as "cab.jpg".
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    // If several entries differ only in case, the first one in entryList order wins.
    for (const QString& entry : entries)
        if (entry.compare(bare, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QString storedPictureName(const QString& folder, const QString& chosenPath)
{
    if (folder.isEmpty() || chosenPath.isEmpty())
        return chosenPath;
    const QFileInfo chosen(chosenPath);
    // Only the direct parent folder is compared, so a picture in a subfolder of the package keeps
    // its full path.
    if (QDir::cleanPath(chosen.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath()))
        return chosen.fileName();
    return chosenPath;
}

} // namespace orb::app
