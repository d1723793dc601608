#include "raffle/rafflerecords.h"
#include "app/programfolder.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QFileInfo>

using namespace orb::platform;

namespace orb::raffle {

QString defaultPicturePath()
{
    return QDir(app::programFolder()).filePath(QStringLiteral("Rifa/SemImagem.jpg"));
}

static bool isFile(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

QString picturePathFor(const QString& storedPath)
{
    if (isFile(storedPath))
        return storedPath;
    const QString fallback = defaultPicturePath();
    return isFile(fallback) ? fallback : QString();
}

bool pictureMissing(const QString& storedPath)
{
    return !storedPath.trimmed().isEmpty() && !isFile(storedPath);
}

Notice missingPictureNotice(const QString& storedPath)
{
    return plainNotice(QStringLiteral("Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi gravada (")
                       + storedPath + QStringLiteral(" )"));
}

bool priceShown(const QString& valor, const QString& data)
{
    return !valor.trimmed().isEmpty() || !data.trimmed().isEmpty();
}

std::optional<qint64> findRaffle(Database& db, const QString& start)
{
    if (start.isEmpty())
        return std::nullopt;
    // substr compares exactly, so the letter case counts as the find asks.
    const QVariant codigo = db.scalar(
        QStringLiteral("SELECT Codigo FROM Rifa_cad WHERE substr(Nome_rifa, 1, length(?)) = ? ORDER BY Codigo LIMIT 1"),
        {start, start});
    if (!codigo.isValid() || codigo.isNull())
        return std::nullopt;
    return codigo.toLongLong();
}

} // namespace orb::raffle
