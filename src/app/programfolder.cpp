#include "app/programfolder.h"
#include "app/installmedia.h"
#include "app/tables.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextStream>

using namespace orb::platform;

namespace orb::app {

QString programFolder()
{
    const QString home = qEnvironmentVariable("ORBALUME_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString eventFolder(const QString& pastaEvento)
{
    if (pastaEvento.isEmpty())
        return programFolder();
    return QDir(programFolder()).filePath(pastaEvento);
}

bool isSharedTable(const Table& table)
{
    return table == tables::eventGer() || table == tables::anot() || table == tables::cadCx() || table == tables::caixa();
}

static QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Splits a script on semicolons at the end of a line; the shipped scripts keep to that.
static QStringList statements(const QString& script)
{
    QStringList out;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            out << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

static bool runScript(Database& db, const QString& resource, QString* error)
{
    try {
        Transaction tx(db);
        for (const QString& s : statements(readResource(resource)))
            db.exec(s);
        tx.commit();
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool installProgramFolder(const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1").arg(folder);
        return false;
    }
    for (const char* sub : {"Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num", "Rifa", "mod", "tmp"})
        dir.mkpath(QString::fromLatin1(sub));

    // Shipped files: sounds, help pages, pictures and the display settings.
    QDirIterator it(QStringLiteral(":/install"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        if (it.fileInfo().isDir())
            continue;
        const QString rel = src.mid(QStringLiteral(":/install/").size());
        const QString dst = dir.filePath(rel);
        if (QFileInfo::exists(dst))
            continue;
        dir.mkpath(QFileInfo(rel).path());
        QFile::copy(src, dst);
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    writeShippedMedia(folder);
    const QString ini = dir.filePath(QStringLiteral("Public/img_tmp.ini"));
    if (!QFileInfo::exists(ini)) {
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly | QIODevice::Text))
            f.write("[TEMPO_IMAGEM]\r\nTEMPO=5\r\n");
    }

    if (QFileInfo::exists(dir.filePath(QString::fromLatin1(Database::FileName))))
        return true;
    // Build in a side file and move it in whole, so a failed set-up leaves no half database.
    const QString staging = dir.filePath(QStringLiteral("tmp/install"));
    QDir(staging).removeRecursively();
    try {
        Database::createFile(staging);
        Database db(QStringLiteral("install"));
        db.setFolder(staging);
        if (!runScript(db, QStringLiteral(":/data/schema.sql"), error)
            || !runScript(db, QStringLiteral(":/data/shipped_rows.sql"), error))
            return false;
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    const bool moved = QFile::rename(QDir(staging).filePath(QString::fromLatin1(Database::FileName)),
                                     dir.filePath(QString::fromLatin1(Database::FileName)));
    QDir(staging).removeRecursively();
    if (!moved && error)
        *error = QStringLiteral("Não foi possível gravar o banco de dados em %1").arg(folder);
    return moved;
}

} // namespace orb::app
