#pragma once
// A connected event whose card table holds a bank made in one statement: card k's grid of
// chance c puts, in each column, perColumn consecutive numbers starting at an offset that
// depends on k and c (so card 11 of 75x25 holds the first five numbers of every column).

#include "app/session.h"
#include "app/scrambler.h"
#include "cards/cardmodel.h"
#include "draw/runninground.h"
#include "platform/storage/database.h"
#include "testsupport.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace orb::test {

// The number in `slot` (1-based) of card k's grid of `chance`, as the bank below writes it.
inline int bankNumber(const cards::CardModel& m, int k, int chance, int slot)
{
    const int column = (slot - 1) / m.perColumn;
    const int j = (slot - 1) % m.perColumn;
    return column * 15 + 1 + (k + 3 * (chance - 1)) % (16 - m.perColumn) + j;
}

inline void makeBank(platform::Database& db, int model, int cards, int prepared, int chance2 = 0, int chance3 = 0)
{
    const cards::CardModel& m = *cards::CardModel::forModel(model);
    const QString table = m.cardTable().quoted();
    QStringList fields{QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("Codigo_cab"), QStringLiteral("PONTOS"),
                       QStringLiteral("PONTOS_C2"), QStringLiteral("PONTOS_C3"), QStringLiteral("Pontos_Total_Maior"),
                       QStringLiteral("Pontos_Total_Menor")};
    QStringList values{QStringLiteral("k"), QStringLiteral("printf('%06d',k)"), QStringLiteral("CASE WHEN k<=%1 THEN 1 END").arg(prepared),
                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    const int limit[4] = {0, cards, chance2, chance3};
    for (int c = 1; c <= 3; ++c)
        for (int s = 1; s <= m.n; ++s) {
            const int column = (s - 1) / m.perColumn;
            const int j = (s - 1) % m.perColumn;
            fields << cards::numberField(s, c);
            values << QStringLiteral("CASE WHEN k<=%1 THEN %2+(k+%3)%%4+%5 END")
                          .arg(limit[c])
                          .arg(column * 15 + 1)
                          .arg(3 * (c - 1))
                          .arg(16 - m.perColumn)
                          .arg(j);
        }
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE seq(k) AS (SELECT 1 UNION ALL SELECT k+1 FROM seq WHERE k<%3) "
                           "SELECT %4 FROM seq")
                .arg(table, fields.join(QLatin1Char(',')))
                .arg(cards)
                .arg(values.join(QLatin1Char(','))));
    const char* total = model == 25 ? "Total_cart25" : model == 15 ? "Total_cart15" : "Total_cart";
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB=?, TITULO=?, %1=?").arg(QString::fromLatin1(total)),
            {QStringLiteral("75x%1").arg(model), QStringLiteral("BINGO DA FESTA"), app::storedCount(prepared)});
    tx.commit();
}

// What a power cut leaves: the database as committed at this moment. `drop` lets the program's
// objects go (what their destructors write is lost with the file they write it to); then the
// same folder is opened again on what the cut left, as the program starting again opens it.
inline void reopenAfterACrash(platform::Database& db, const std::function<void()>& drop)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("bingo.db"));
    platform::snapshotTo(db, saved);
    drop();
    const QString file = db.filePath();
    db.close();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QString::fromLatin1(suffix));
    QFile::copy(saved, file);
    db.open();
}

// Services, a program folder, the session connected to it, with a bank.
struct DrawFixture {
    std::unique_ptr<TestServices> services = std::make_unique<TestServices>();
    ProgramFolder folder;
    app::Session session;
    platform::Database* db = nullptr;
    app::Session* bingo = nullptr;
    draw::RunningRound round;   // the draw finds the verification to link to here

    explicit DrawFixture(int model = 20, int cards = 60, int prepared = 40, int chance2 = 0, int chance3 = 0)
    {
        app::Session::connectDatabase(session.eventDatabase, folder.path());
        db = session.eventDatabase;
        makeBank(*db, model, cards, prepared, chance2, chance3);
        bingo = &session;
        bingo->bingoRecord->open();
        bingo->activateRecordModel();
        bingo->preparedTotal = QString::number(prepared);
        services->settings.values.insert(QStringLiteral("MENOSPONTOS"), 1);
    }

    // The program killed now and started again on the same folder: `drop` lets its objects go.
    void crashAndReopen(const std::function<void()>& drop)
    {
        reopenAfterACrash(*db, drop);
        round.counters = {};
        bingo->bingoRecord->close();
        bingo->bingoRecord->open();
    }

    void validate(int first, int last, const QString& kind = QStringLiteral("Unc"))
    {
        db->exec(QStringLiteral("UPDATE %1 SET Validado='Sim', Valid_tipo=? WHERE Cartela BETWEEN ? AND ?").arg(bingo->cardTable().quoted()),
                 {kind, first, last});
    }
    QVariant card(int card, const QString& field)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Cartela=?").arg(field, bingo->cardTable().quoted()), {card});
    }
};

} // namespace orb::test
