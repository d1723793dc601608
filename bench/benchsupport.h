#pragma once
// What the benches share: the services they run under, and a pool of random card grids to
// build large banks from in one statement.

#include "app/session.h"
#include "app/programfolder.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace orb::bench {

// Every service installed, with recording stand-ins for the operator's side, the real clock
// and a fixed seed, so two runs draw alike.
struct BenchServices {
    platform::ScriptedDialogs dialogs;
    platform::MemorySettings settings;
    platform::RecordingDocuments documents;
    platform::RecordingSounds sounds;
    platform::MtRandom random{7};
    platform::SystemClock clock;
    platform::NullCursor cursor;
    BenchServices()
    {
        platform::services() = platform::Services{&dialogs, &settings, &documents, &sounds, &random, &clock, &cursor};
    }
};

// The event in `folder` opened as the verification finds it: the bingo record and its card
// model, every card number allowed, and a draw running so that nothing asks.
struct DrawSession {
    app::Session session;
    app::Session& bingo = session;
    explicit DrawSession(const QString& folder)
    {
        app::Session::connectDatabase(session.eventDatabase, folder);
        bingo.bingoRecord->open();
        bingo.activateRecordModel();
        bingo.preparedTotal = QStringLiteral("999999");
        bingo.draw.drawStarted = true;
    }
};

// A program folder installed in `home`, which ORBALUME_HOME then names, its database filled by
// `fill` and closed again before the run opens it. False when the folder cannot be installed.
inline bool installFilled(const QString& home, const std::function<void(platform::Database&)>& fill)
{
    qputenv("ORBALUME_HOME", home.toUtf8());
    QString error;
    if (!app::installProgramFolder(home, &error))
        return false;
    platform::Database db(QStringLiteral("setup"));
    db.setFolder(home);
    fill(db);
    db.close();
    return true;
}

// The table bench_grids (id, A1..An): `pool` random grids of the model, each column's numbers
// distinct and ascending. The caller joins it into the card table and drops it.
inline void makeGridPool(platform::Database& db, const cards::CardModel& m, int pool, std::mt19937& rng)
{
    QStringList gridColumns, marks{QStringLiteral("?")};
    for (int s = 1; s <= m.n; ++s) {
        gridColumns << QStringLiteral("A%1").arg(s);
        marks << QStringLiteral("?");
    }
    db.exec(QStringLiteral("DROP TABLE IF EXISTS bench_grids"));
    db.exec(QStringLiteral("CREATE TABLE bench_grids (id INTEGER PRIMARY KEY, %1)").arg(gridColumns.join(QLatin1Char(','))));
    QSqlQuery ins(db.sql());
    ins.prepare(QStringLiteral("INSERT INTO bench_grids VALUES (%1)").arg(marks.join(QLatin1Char(','))));
    for (int id = 0; id < pool; ++id) {
        ins.bindValue(0, id);
        int at = 1;
        for (int col = 0; col < 5; ++col) {
            std::vector<int> p(15);
            std::iota(p.begin(), p.end(), col * 15 + 1);
            std::shuffle(p.begin(), p.end(), rng);
            std::sort(p.begin(), p.begin() + m.perColumn);
            for (int k = 0; k < m.perColumn; ++k)
                ins.bindValue(at++, p[size_t(k)]);
        }
        ins.exec();
    }
}

} // namespace orb::bench
