/*
 * Builds the print package in stages. build checks the chosen folder, the card model, the module
 * program and any file already named Orbalume_Print, and asks before replacing a package.
 * writeInto then fills a hidden staging folder beside the target: it copies the event tables into
 * a new package database, copies the pictures and the module program beside it, rewrites picture
 * fields to the copied names and flushes everything to the drive. build swaps the staging folder
 * into place and keeps the old one aside until that rename succeeds. m_step holds writeInto's
 * current stage, so a throw is reported by what was being done.
 */
#include "app/manager/printpackage.h"
#include "app/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

using namespace orb::platform;

namespace orb::app {

namespace {

const QString Title = QStringLiteral("ORBALUME 5");
const QString NotCreated = QStringLiteral("Não foi possivel criar a pasta /ORBALUME_PRINT no Local de Gravação Informado. "
                                         "Caso você esteja no Local de gravação, saia e volte a tentar essa Operação!");

// A failed step of the build, in the operator's words, with the library's own text as detail.
class StepError : public std::runtime_error {
public:
    // The operator's text becomes the exception's what(), which build's catch turns back into the
    // failure detail.
    explicit StepError(const QString& why) : std::runtime_error(why.toStdString()) {}
};

void copyFileInto(const QString& source, const QString& target)
{
    QFile in(source);
    // QFile::copy refuses an existing target; the names written into staging are all distinct. The
    // error names both paths in native form with Qt's reason.
    if (!in.copy(target))
        throw StepError(QStringLiteral("%1 → %2: %3").arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target),
                                                          in.errorString()));
}

// Flushes a file or folder to the drive: a removable drive pulled after the final message
// must hold the whole package.
bool syncPath(const QString& path, bool folder)
{
    // Opening a folder with O_DIRECTORY lets fsync persist its entries, such as the renames that
    // put the package in place; a path that cannot be opened counts as not synced.
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || folder; // some drives refuse to sync a folder; its files are what count
    ::close(fd);
    return ok;
}

void syncTree(const QString& folder)
{
    // Only files directly in the folder are walked, hidden ones included and links skipped; the
    // package keeps all its files at that level.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!syncPath(f, false))
            throw StepError(QStringLiteral("%1 não pôde ser gravado no disco.").arg(QDir::toNativeSeparators(f)));
    }
    syncPath(folder, true);
}

} // namespace

QString printPackageFolder(const QString& chosenFolder)
{
    // cleanPath drops a trailing separator, so "/media/pen/" and "/media/pen" both give
    // "/media/pen/Orbalume_Print".
    return QDir(QDir::cleanPath(chosenFolder)).filePath(QString::fromLatin1(PrintPackageFolderName));
}

QString printModuleProgramBeside(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(PrintModuleProgramName));
}

QString defaultPrintModuleProgram()
{
    return printModuleProgramBeside(QCoreApplication::applicationDirPath());
}

bool isRunnableFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.permission(QFile::ExeOwner) && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

PrintPackage::PrintPackage(Database& eventDb, int model) : m_eventDb(eventDb), m_model(model)
{
    moduleProgram = defaultPrintModuleProgram();
    runnableCheck = isRunnableFile;
}

void PrintPackage::progress(int value)
{
    if (onProgress)
        onProgress(value);
}

PrintPackageResult PrintPackage::build(const QString& chosenFolder, const Ask& ask)
{
    PrintPackageResult r;
    m_step.clear();
    r.folder = printPackageFolder(chosenFolder);
    // Every refusal adds one error notice and returns the result with done still false.
    auto refuse = [&](const QString& text) {
        r.notices << boxNotice(Title, text, MsgIcon::Error);
        return r;
    };
    const QString shownFolder = QDir::toNativeSeparators(r.folder);
    if (chosenFolder.isEmpty() || !QFileInfo(chosenFolder).isDir())
        return refuse(NotCreated + QStringLiteral("\n\nO local escolhido não existe: ")
                      + QDir::toNativeSeparators(chosenFolder));
    if (m_model != 20 && m_model != 25 && m_model != 15)
        return refuse(QStringLiteral("O modelo de cartela do bingo ativo não é conhecido. Nada foi gravado."));
    // The package is useless without the program that prints it: nothing is written without it.
    if (!QFileInfo(moduleProgram).isFile())
        return refuse(QStringLiteral("O programa do Módulo de Impressão (%1) não foi encontrado em %2. Nada foi gravado.")
                          .arg(QString::fromLatin1(PrintModuleProgramName), QDir::toNativeSeparators(moduleProgram)));

    const QFileInfo target(r.folder);
    // replacing is true only for a real folder. A link, even to a folder, or a plain file of that
    // name is refused below without being touched.
    const bool replacing = target.isDir() && !target.isSymLink();
    if (target.isSymLink() || (target.exists() && !target.isDir()))
        return refuse(QStringLiteral("Já existe em %1 um arquivo ou atalho com o nome Orbalume_Print, que não foi alterado. "
                                     "Escolha outro local de gravação, ou remova-o e tente novamente.")
                          .arg(QDir::toNativeSeparators(QDir::cleanPath(chosenFolder))));
    // The module writes into its package (record, layouts, raffles): replacing it loses that.
    if (replacing
        && ask(question(Title,
                        QStringLiteral("A pasta %1 já existe e será substituída pelo novo pacote. As alterações feitas nela "
                                       "pelo Módulo de Impressão serão perdidas. Deseja substituir?")
                            .arg(shownFolder),
                        MsgIcon::Question, No))
               != Yes)
        return r;

    // Reached only after a Yes or when nothing is replaced; any other answer returned above with
    // no notice. The staging folder sits inside the chosen folder so the final rename stays on one
    // file system. The leading dot hides it, and QTemporaryDir turns XXXXXX into a unique suffix.
    QTemporaryDir staging(QDir(QDir::cleanPath(chosenFolder)).filePath(QStringLiteral(".Orbalume_Print-XXXXXX")));
    // An invalid staging folder means nothing could be created there, so the NotCreated text is
    // shown with Qt's reason.
    if (!staging.isValid())
        return refuse(NotCreated + QStringLiteral("\n\nDetalhe da Falha\n\n") + staging.errorString());
    // A temporary folder is private to its owner; the package is an ordinary folder.
    QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

    // step names the work done outside writeInto. writeInto's own m_step wins when set, and
    // writeInto clears it only after finishing.
    QString step = QStringLiteral("gravar o pacote");
    try {
        writeInto(staging.path(), r);
        step = QStringLiteral("substituir a pasta anterior");
        // The old package is set aside under the staging name plus -anterior, for example
        // .Orbalume_Print-ab12cd-anterior, in the chosen folder.
        const QString aside = staging.path() + QStringLiteral("-anterior");
        // The old folder must move away first so that r.folder is free for the staging rename.
        if (replacing && !QDir().rename(r.folder, aside))
            throw StepError(QStringLiteral("a pasta %1 não pôde ser movida; ela pode estar aberta em outro programa.").arg(shownFolder));
        if (!QDir().rename(staging.path(), r.folder)) {
            // If the new folder cannot take the name, the old one is moved back, so the previous
            // package stays in place.
            if (replacing)
                QDir().rename(aside, r.folder);
            throw StepError(QStringLiteral("a pasta %1 não pôde ser criada.").arg(shownFolder));
        }
        // Until here the QTemporaryDir deletes the staging tree when it goes out of scope, which
        // cleans up after every throw above. After the rename that path is the package itself.
        staging.setAutoRemove(false);
        if (replacing)
            QDir(aside).removeRecursively();
        syncPath(QDir::cleanPath(chosenFolder), true);
        // Asked of the file where it lies: a vfat or noexec drive keeps it from running.
        r.runnable = !runnableCheck || runnableCheck(QDir(r.folder).filePath(QString::fromLatin1(PrintModuleProgramName)));
    } catch (const std::exception& e) {
        // m_step is set when writeInto threw and names the exact stage. Otherwise step tells
        // whether the write or the swap failed. The sentence about the previous package is added
        // only when one existed.
        return refuse(QStringLiteral("FALHA! O pacote para o Módulo de Impressão NÃO foi gravado: não foi possível %1.")
                          .arg(m_step.isEmpty() ? step : m_step)
                      + (replacing ? QStringLiteral(" O pacote anterior em %1 continua como estava.").arg(shownFolder) : QString())
                      + QStringLiteral("\n\nDetalhe da Falha\n\n") + QString::fromStdString(e.what()));
    }

    r.done = true;
    QString text = QStringLiteral("IMPORTANTE: Para executar o programa na outra máquina, acesse a pasta /Orbalume_Print, "
                                  "no Meio de Armazenamento que você Gravou e execute o arquivo \"%1\"")
                       .arg(QString::fromLatin1(PrintModuleProgramName));
    if (!r.runnable)
        text += QStringLiteral("\n\nEste Meio de Armazenamento não permite executar programas: copie a pasta Orbalume_Print "
                               "para o computador onde vai imprimir e, dentro dela, execute o comando chmod +x %1 antes de "
                               "abrir o programa.")
                    .arg(QString::fromLatin1(PrintModuleProgramName));
    if (!r.missing.isEmpty()) {
        text += QStringLiteral("\n\nAs imagens abaixo não foram encontradas e não estão no pacote:");
        for (const QString& m : r.missing)
            text += QStringLiteral("\n") + QDir::toNativeSeparators(m);
    }
    r.notices << boxNotice(Title, text, MsgIcon::Warning);
    return r;
}

// Fills staging and reports missing pictures in r. Each stage first stores its name in m_step and
// advances the progress, so an exception names the stage it came from.
void PrintPackage::writeInto(const QString& staging, PrintPackageResult& r)
{
    const QDir out(staging);
    auto at = [&](const QString& what) { m_step = what; };
    const Table card = tables::cardTable(m_model);
    const Table layout = tables::layoutTable(m_model);

    at(QStringLiteral("copiar as tabelas do evento"));
    progress(10);
    // All six tables are checked in the event before the package database is created, so a missing
    // one fails before any copying.
    m_eventDb.open();
    const Tables needed{tables::identifica(), card, layout, tables::rifaCad(), tables::rifaRep(), tables::rifaBase()};
    for (const Table& t : needed)
        if (!m_eventDb.tableExists(t))
            throw StepError(QStringLiteral("a tabela %1 não existe no evento conectado.").arg(t.name()));
    // Scores kept in memory by a running verification reach the card table first.
    m_eventDb.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(card.quoted()));

    Database::createFile(staging);
    Database pkg(QStringLiteral("BingoVx_ModImpr"));
    pkg.setFolder(staging);
    // Only prepared cards travel; every table comes from one moment of the event.
    copyTables(pkg, m_eventDb.filePath(),
               QList<TableCopy>{{tables::identifica(), {}},
                                {card, QStringLiteral("\"Codigo_cab\" IS NOT NULL")},
                                {layout, {}},
                                {tables::rifaCad(), {}},
                                {tables::rifaRep(), {}},
                                {tables::rifaBase(), {}}});
    at(QStringLiteral("copiar as imagens"));
    progress(60);

    Transaction tx(pkg);
    {
        QSqlQuery record = pkg.exec(QStringLiteral("SELECT rowid, \"Art_borda\", \"Art_capa\", \"Art_cab\" FROM %1 ORDER BY rowid LIMIT 1")
                                       .arg(tables::identifica().quoted()));
        if (record.next()) {
            const qint64 row = record.value(0).toLongLong();
            const QStringList fields{QStringLiteral("Art_borda"), QStringLiteral("Art_capa"), QStringLiteral("Art_cab")};
            const QStringList names{QStringLiteral("Borda.jpg"), QStringLiteral("Capa.jpg"), QStringLiteral("Cab.jpg")};
            QStringList paths;
            for (int i = 0; i < 3; ++i)
                paths << record.value(i + 1).toString();
            record.finish();
            for (int i = 0; i < 3; ++i) {
                // An empty field means no picture; it is neither copied nor listed as missing.
                if (paths.at(i).isEmpty())
                    continue;
                // A named picture that is not a file is listed as missing, and its field keeps the
                // source path.
                if (!QFileInfo(paths.at(i)).isFile()) {
                    r.missing << paths.at(i);
                    continue;
                }
                copyFileInto(paths.at(i), out.filePath(names.at(i)));
                // The field is rewritten to the fixed file name, for example Capa.jpg for
                // Art_capa, so the package names its own copy instead of the source path.
                pkg.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(tables::identifica().quoted(), quoteName(fields.at(i))),
                         {names.at(i), row});
            }
        }
    }
    progress(70);

    at(QStringLiteral("copiar o programa %1").arg(QString::fromLatin1(PrintModuleProgramName)));
    const QString program = out.filePath(QString::fromLatin1(PrintModuleProgramName));
    copyFileInto(moduleProgram, program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                       | QFile::ReadOther | QFile::ExeOther);
    at(QStringLiteral("copiar as imagens"));
    progress(80);
    progress(90);

    {
        // Raffle pictures keep their field: the module finds them by their number.
        QStringList rafflePictures;
        QSqlQuery q = pkg.exec(QStringLiteral("SELECT \"Imagem_rifa\" FROM %1 ORDER BY rowid").arg(tables::rifaCad().quoted()));
        while (q.next())
            rafflePictures << q.value(0).toString();
        q.finish();
        // n counts only copied pictures. With fields "", "/a.jpg" (missing) and "/b.jpg", b
        // becomes ImagemDaRifa1.jpg and a is listed as missing.
        int n = 0;
        for (const QString& p : rafflePictures) {
            if (p.isEmpty())
                continue;
            if (!QFileInfo(p).isFile()) {
                r.missing << p;
                continue;
            }
            copyFileInto(p, out.filePath(QStringLiteral("ImagemDaRifa%1.jpg").arg(++n)));
        }
    }
    {
        QList<QPair<qint64, QString>> backgrounds;
        QSqlQuery q = pkg.exec(QStringLiteral("SELECT rowid, \"Imagem_fundo\" FROM %1 WHERE \"Imagem_fundo\" <> '' ORDER BY rowid")
                                   .arg(layout.quoted()));
        while (q.next())
            backgrounds.append({q.value(0).toLongLong(), q.value(1).toString()});
        q.finish();
        Statement rename(pkg, QStringLiteral("UPDATE %1 SET \"Imagem_fundo\"=? WHERE rowid=?").arg(layout.quoted()));
        // m numbers backgrounds in copy order. Three rows whose second picture is missing give
        // imagem_fundo1.jpg and imagem_fundo2.jpg, and only copied rows get a new name.
        int m = 0;
        for (const auto& [row, p] : backgrounds) {
            if (!QFileInfo(p).isFile()) {
                r.missing << p;
                continue;
            }
            const QString name = QStringLiteral("imagem_fundo%1.jpg").arg(++m);
            copyFileInto(p, out.filePath(name));
            rename.exec({name, row});
        }
    }
    tx.commit();
    // A path used by several rows may be missing more than once; it is listed once.
    r.missing.removeDuplicates();
    at(QStringLiteral("gravar o pacote no local escolhido"));
    progress(100);

    // A self-contained file: the folder may be copied elsewhere before the module opens it.
    pkg.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Leaving WAL mode after the checkpoint means no -wal or -shm file sits beside the package
    // database.
    pkg.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    pkg.close();
    // The database is closed before the flush so all its writes are in the file. Every file of
    // staging is then flushed before build renames it.
    syncTree(staging);
    m_step.clear();
}

} // namespace orb::app
