#include "printmodule/package.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "platform/storage/database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace orb::platform;

namespace orb::printmodule {

QString moduleFolder(const QString& folder)
{
    QString f = QDir::cleanPath(QDir(folder).absolutePath());
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

namespace {
// A read-only look at a folder's database that neither creates nor changes a file.
class ReadOnlyLook {
public:
    explicit ReadOnlyLook(const QString& file) : m_look(file) {}
    bool isOpen() const { return m_look.isOpen(); }
    bool hasTable(const Table& t) const
    {
        QSqlQuery q(m_look.db());
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
        q.addBindValue(t.name());
        return q.exec() && q.next();
    }
    std::optional<QString> cardModelName() const
    {
        QSqlQuery q(m_look.db());
        if (!q.exec(QStringLiteral("SELECT \"ModeloB\" FROM %1 LIMIT 1").arg(app::tables::identifica().quoted())) || !q.next())
            return std::nullopt;
        return q.value(0).toString();
    }

private:
    FileLook m_look;
};

Notice problem(const QString& folder, const QString& what)
{
    // In the words the manager shows on the way: the F5 hint of the generate-and-print window,
    // the package window's title and its button.
    return plainNotice(QStringLiteral("A pasta %1 não é um pacote do Módulo Compacto de Impressão: %2 "
                                      "Grave o pacote no Orbalume 5.0: em Gerar/Imprimir, tecle F5 (Pacote para o Módulo "
                                      "de Impressão); na janela \"Transferir Dados Para Módulo Compacto de Impressão\", "
                                      "escolha a pasta da gravação e clique em \"Prepara Módulo Compacto de Impressão\". "
                                      "Depois inicie o módulo dentro da pasta \"Orbalume_Print\".")
                           .arg(QDir::toNativeSeparators(folder), what));
}
// The operator reads Portuguese: the engine's English goes behind the box's details.
Notice refusal(const DbError& e)
{
    Notice n = plainNotice(e.lead());
    n.details = e.technicalDetail();
    return n;
}
} // namespace

std::optional<Notice> packageProblem(const QString& folder)
{
    const QString file = QDir(folder).filePath(QString::fromLatin1(Database::FileName));
    if (!QFileInfo(file).isFile())
        return problem(folder, QStringLiteral("falta o arquivo de dados \"%1\".").arg(QString::fromLatin1(Database::FileName)));
    // A package from another computer may be damaged on the way: told before it is opened.
    if (const auto damaged = platform::inspectDatabaseFile(file))
        return refusal(*damaged);
    ReadOnlyLook look(file);
    if (!look.isOpen())
        return problem(folder, QStringLiteral("o arquivo \"%1\" não pôde ser aberto.").arg(QString::fromLatin1(Database::FileName)));
    if (!look.hasTable(app::tables::identifica()))
        return problem(folder, QStringLiteral("falta a tabela do cadastro do bingo (%1).").arg(app::tables::identifica().name()));
    const auto modelText = look.cardModelName();
    if (!modelText)
        return problem(folder, QStringLiteral("o cadastro do bingo (%1) está vazio.").arg(app::tables::identifica().name()));
    const auto model = app::modelFromText(*modelText);
    if (model && !look.hasTable(model->cardTable))
        return problem(folder, QStringLiteral("falta a tabela de cartelas do modelo %1 (%2).")
                                   .arg(modelText->isEmpty() ? QStringLiteral("75x20") : *modelText, model->cardTable.name()));
    // A table of this program's with columns of another program.
    if (const auto foreign = app::dataFileProblem(folder, app::DataRole::Package))
        return refusal(*foreign);
    return std::nullopt;
}

} // namespace orb::printmodule
