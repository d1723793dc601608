#pragma once
// A print package folder made directly with SQL, as the manager's package writer leaves it:
// one bingo.db holding the bingo record, the model's card table (prepared cards only) and its
// layout table, and the raffle tables; art pictures named by bare name beside it. The tables'
// definitions and shipped rows come from an installed program folder's database.

#include "app/scrambler.h"
#include "app/tables.h"
#include "cards/cardmodel.h"
#include "cardtestutil.h"
#include "platform/storage/database.h"
#include "printmodule/package.h"
#include "testsupport.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace orb::test {

struct PackageSpec {
    QString cardModelName = QStringLiteral("75x25");
    int prepared = 30;
    int prizes = 2;
    bool active = true;
    QStringList pictures{QStringLiteral("Cab.jpg"), QStringLiteral("Capa.jpg"), QStringLiteral("Borda.jpg")};
};

class PackageFolder {
public:
    // `programDb`: an installed program folder whose database gives the tables' definitions.
    PackageFolder(const QString& programFolder, const PackageSpec& spec = {}) : m_spec(spec)
    {
        const int modelNumber = spec.cardModelName == QLatin1String("75x25") ? 25 : spec.cardModelName == QLatin1String("75x15") ? 15 : 20;
        const cards::CardModel& model = *cards::CardModel::forModel(modelNumber);
        const QString layout = modelNumber == 25 ? app::tables::pos25().name()
                             : modelNumber == 15 ? app::tables::pos15().name() : app::tables::pos().name();
        const QStringList tables{app::tables::identifica().name(), model.cardTable().name(), layout,
                                 app::tables::rifaCad().name(), app::tables::rifaRep().name(), app::tables::rifaBase().name()};
        const QString name = QStringLiteral("package-fixture");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file(QString::fromLatin1(platform::Database::FileName)));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS prog").arg(QDir(programFolder).filePath(QStringLiteral("bingo.db"))));
            for (const QString& t : tables) {
                QSqlQuery ddl(db);
                ddl.prepare(QStringLiteral("SELECT sql FROM prog.sqlite_master WHERE type='table' AND name=?"));
                ddl.addBindValue(t);
                ddl.exec();
                ddl.next();
                q.exec(ddl.value(0).toString());
                if (t != model.cardTable().name())
                    q.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM prog.\"%1\"").arg(t));
            }
            q.exec(QStringLiteral("DETACH DATABASE prog"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        platform::Database db(QStringLiteral("fixture"));
        db.setFolder(path());
        db.open();
        fillCards(db, modelNumber, spec.prepared);
        const QString suffix = modelNumber == 20 ? QString() : QString::number(modelNumber);
        db.exec(QStringLiteral("UPDATE identifica SET \"ModeloB\"=?, \"Total_cart%1\"=?, \"Total_premio%1\"=?, \"Situacao%1\"=?, "
                               "\"Art_cab\"='Cab.jpg', \"Art_capa\"='Capa.jpg', \"Art_borda\"='Borda.jpg'")
                    .arg(suffix),
                {spec.cardModelName, app::storedCount(spec.prepared), app::storedCount(spec.prizes),
                 spec.active ? QStringLiteral("Bingo Ativo") : QStringLiteral("Inativo")});
        db.close();
        for (const QString& p : spec.pictures)
            addPicture(p, Qt::darkCyan);
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // A small JPEG of one colour under `name`.
    void addPicture(const QString& name, QColor colour) const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        image.save(file(name), "JPG");
    }
    // Everything in the folder, for "nothing was written" checks.
    QStringList entries() const { return QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    PackageSpec m_spec;
};

} // namespace orb::test
