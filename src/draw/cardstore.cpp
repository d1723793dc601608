#include "draw/cardstore.h"
#include "cards/cardmodel.h"
#include "platform/storage/database.h"
#include "platform/storage/directstatement.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <vector>

using namespace orb::platform;

namespace orb::draw {

namespace {

QString quotedTable(const QString& tableFile)
{
    return Table(tableFile).quoted();
}

using Value = DirectStatement::Value;

// A number field as the range checks see it: integers and reals by value; text, blobs and
// NULL are in no range.
std::optional<double> numeric(const Value& v)
{
    switch (v.kind) {
    case DirectStatement::Kind::Integer:
    case DirectStatement::Kind::Real: return v.real;
    default: return std::nullopt;
    }
}

// The bits of one chance grid from its n fields: numbers 1..63 in one word, 64..75 in the other,
// each only when it lies in its field's column range (a number outside it is never matched by
// that column's search, so it sets no bit).
GridMask gridMask(const Value* fields, const cards::CardModel& m)
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (int s = 0; s < m.n; ++s) {
        const std::optional<double> v = numeric(fields[s]);
        if (!v)
            continue;
        const int column = s / m.perColumn;
        const int first = column * 15 + 1;
        const int last = first + 14;
        if (*v >= first && *v <= std::min(last, 63))
            low |= std::uint64_t(1) << std::int64_t(*v - 1);
        if (*v >= std::max(first, 64) && *v <= last)
            high |= std::uint64_t(1) << std::int64_t(*v - 64);
    }
    return GridMask(low) | (GridMask(high) << 63);
}

// True when every chance-1 number lies in its column's range and each column ascends, which
// lets the engine find a number's cell from the grid's bits.
bool ordered(const Value* fields, const cards::CardModel& m)
{
    for (int s = 0; s < m.n; ++s) {
        const std::optional<double> v = numeric(fields[s]);
        const int column = s / m.perColumn;
        if (!v || *v < column * 15 + 1 || *v > column * 15 + 15)
            return false;
        if (s % m.perColumn != m.perColumn - 1) {
            const std::optional<double> next = numeric(fields[s + 1]);
            if (!next || !(*v < *next))
                return false;
        }
    }
    return true;
}

ValidationKind validationKindOf(QByteArrayView t)
{
    if (t.isEmpty())
        return ValidationKind::Empty;
    if (t == "Unc")
        return ValidationKind::Unc;
    if (t == "Ch2")
        return ValidationKind::Ch2;
    if (t == "Ch3")
        return ValidationKind::Ch3;
    return ValidationKind::Other;
}

} // namespace

void freezeValidations(Database& db, const QString& tableFile, ScoringEngine& engine, const QList<int>& heldBack)
{
    const QSet<int> held(heldBack.cbegin(), heldBack.cend());
    std::vector<std::tuple<int, bool, ValidationKind>> changes;
    DirectStatement q(db, QStringLiteral("SELECT Cartela, Validado='Sim', Valid_tipo FROM %1 WHERE Codigo_cab=1 ORDER BY Cartela")
                              .arg(quotedTable(tableFile)));
    // The engine holds the prepared cards in the same order.
    for (int i = 0; q.next() && i < engine.size(); ++i) {
        if (engine.card(i) != int(q.integer(0))) {
            i = engine.indexOf(int(q.integer(0)));
            if (i < 0)
                break;
        }
        const bool validated = q.integer(1) == 1 && !held.contains(engine.card(i));
        const ValidationKind kind = q.isNull(2) ? ValidationKind::Empty : validationKindOf(q.utf8(2));
        if (validated != engine.validated(i) || kind != engine.validationKind(i))
            changes.emplace_back(i, validated, kind);
    }
    engine.setValidations(changes);
}

namespace {

// The verification's own statements on the card table. They go past the database's
// pending-writer hook: that hook writes the verification's scores before anyone else reads
// the table, and these either read columns the scoring never writes or replace the scores.
QSqlQuery run(Database& db, const QString& statement, const QVariantList& params = {})
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw engineError(q.lastError(), db.filePath(), statement);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw engineError(q.lastError(), db.filePath(), statement);
    return q;
}

QVariant scalarOfSaleColumns(Database& db, const QString& statement, const QVariantList& params)
{
    QSqlQuery q = run(db, statement, params);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

void loadPreparedCards(Database& db, const QString& tableFile, ScoringEngine& engine, const LoadProgress& progress)
{
    const cards::CardModel* m = cards::CardModel::forTable(tableFile);
    if (!m)
        throw DbError(QStringLiteral("Tabela de cartelas desconhecida: %1").arg(tableFile));
    const QString t = quotedTable(tableFile);
    const bool lines = m->modelNumber == 25;
    engine.clear();
    const int total = scalarOfSaleColumns(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab=1").arg(t), {}).toInt();
    engine.reserve(total);

    // The grids come as their plain fields and become masks here: cheaper than having the
    // engine build them with an expression per field.
    QString columns = QStringLiteral("Cartela,PONTOS,PONTOS_C2,PONTOS_C3,Pontos_Total_Maior,"
                                     "Pontos_Total_Menor,Validado='Sim',Valid_tipo,Tipo_ganha_maior,Tipo_ganha_menor");
    if (lines)
        for (int f = 0; f < ScoringEngine::LineFieldCount; ++f)
            columns += QLatin1Char(',') + QString::fromLatin1(ScoringEngine::lineFieldName(f));
    const int gridsAt = 10 + (lines ? int(ScoringEngine::LineFieldCount) : 0);
    for (int chance = 1; chance <= 3; ++chance)
        for (int s = 1; s <= m->n; ++s)
            columns += QLatin1Char(',') + quoteName(cards::numberField(s, chance));
    DirectStatement q(db, QStringLiteral("SELECT %1 FROM %2 WHERE Codigo_cab=1 ORDER BY Cartela").arg(columns, t));
    QList<int> irregular;
    int done = 0;
    ScoringEngine::Card c;
    // Labels are few distinct texts: the last one read is kept with its code.
    auto labelOf = [&](int column, QByteArray& lastText, std::uint8_t& lastCode) {
        if (q.isNull(column))
            return std::uint8_t(ScoringEngine::NoLabel);
        const QByteArrayView utf8 = q.utf8(column);
        if (utf8 != lastText) {
            lastText = utf8.toByteArray();
            lastCode = engine.labelCode(QString::fromUtf8(utf8));
        }
        return lastCode;
    };
    QByteArray highestText, lowestText;
    std::uint8_t highestCode = ScoringEngine::NoLabel, lowestCode = ScoringEngine::NoLabel;
    // Every number column of a row is read in one go.
    const int width = gridsAt + 3 * m->n;
    std::vector<Value> row(static_cast<size_t>(width));
    while (q.next()) {
        q.values(0, width, row.data());
        c.card = int(row[0].integer);
        for (int k = 0; k < 3; ++k)
            c.grid[k] = gridMask(row.data() + gridsAt + k * m->n, *m);
        for (int k = 0; k < 3; ++k)
            c.points[k] = int(row[size_t(1 + k)].integer);
        c.mostTotal = int(row[4].integer);
        c.fewestTotal = int(row[5].integer);
        c.validated = row[6].integer == 1;
        c.validationKind = row[7].kind == DirectStatement::Kind::Null ? ValidationKind::Empty : validationKindOf(q.utf8(7));
        c.mostLabel = row[8].kind == DirectStatement::Kind::Null ? std::uint8_t(ScoringEngine::NoLabel)
                                                                  : labelOf(8, highestText, highestCode);
        c.fewestLabel = row[9].kind == DirectStatement::Kind::Null ? std::uint8_t(ScoringEngine::NoLabel)
                                                                  : labelOf(9, lowestText, lowestCode);
        if (lines) {
            for (int f = 0; f < ScoringEngine::LineFieldCount; ++f) {
                const Value& v = row[size_t(10 + f)];
                c.lines[size_t(f)] = v.kind == DirectStatement::Kind::Null
                    ? ScoringEngine::Null
                    : std::int8_t(std::clamp(qRound(v.real), -127, 127));
            }
            if (!ordered(row.data() + gridsAt, *m) && c.grid[0] != 0)
                irregular << engine.size();
        }
        engine.addCard(c);
        if (progress && (++done % 50000) == 0)
            progress(done, total);
    }
    if (!irregular.isEmpty()) {
        QStringList fields;
        for (int s = 1; s <= m->n; ++s)
            fields << quoteName(cards::numberField(s, 1));
        QSqlQuery g(db.sql());
        g.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Cartela=?").arg(fields.join(QLatin1Char(',')), t));
        for (int index : irregular) {
            g.addBindValue(engine.card(index));
            if (!g.exec())
                throw engineError(g.lastError(), db.filePath());
            std::array<std::uint8_t, 25> cells{};
            if (g.next())
                for (int s = 0; s < m->n; ++s) {
                    const int v = g.value(s).toInt();
                    cells[size_t(s)] = std::uint8_t(v >= 1 && v <= 75 ? v : 0);
                }
            engine.setChance1Cells(index, cells);
        }
    }
    engine.finishLoad();
    if (progress)
        progress(total, total);
}

int writeChangedCards(Database& db, const QString& tableFile, const ScoringEngine& engine)
{
    QString sets = QStringLiteral("PONTOS=?,PONTOS_C2=?,PONTOS_C3=?,Pontos_Total_Maior=?,Pontos_Total_Menor=?,"
                                  "Tipo_ganha_maior=?,Tipo_ganha_menor=?");
    if (engine.hasLines())
        for (int f = 0; f < ScoringEngine::LineFieldCount; ++f)
            sets += QStringLiteral(",%1=?").arg(QString::fromLatin1(ScoringEngine::lineFieldName(f)));
    // One statement, prepared once and bound per card.
    DirectStatement q(db, QStringLiteral("UPDATE %1 SET %2 WHERE Cartela=?").arg(quotedTable(tableFile), sets));
    int written = 0;
    std::vector<std::optional<QByteArray>> labels;
    // A value stays bound from one card to the next: only what differs from the card before is
    // bound again (after a game most line counters and labels are alike from card to card).
    struct Bound {
        bool set = false;
        bool null = false;
        qint64 value = 0;
    };
    std::vector<Bound> bound(size_t(8 + (engine.hasLines() ? ScoringEngine::LineFieldCount : 0)));
    const auto bindNumber = [&](int at, qint64 value) {
        Bound& b = bound[size_t(at)];
        if (b.set && !b.null && b.value == value)
            return;
        q.bind(at, value);
        b = {true, false, value};
    };
    const auto bindNull = [&](int at) {
        Bound& b = bound[size_t(at)];
        if (b.set && b.null)
            return;
        q.bindNull(at);
        b = {true, true, 0};
    };
    const auto bindLabel = [&](int at, std::uint8_t code) {
        Bound& b = bound[size_t(at)];
        if (b.set && b.value == code)
            return;
        if (code >= labels.size())
            labels.resize(size_t(code) + 1);
        std::optional<QByteArray>& known = labels[code];
        if (!known)
            known = engine.labelText(code).toUtf8();
        const QByteArray& utf8 = *known;
        if (utf8.isEmpty())
            q.bindNull(at);
        else
            q.bindText(at, utf8.constData(), int(utf8.size()));
        b = {true, false, code};
    };
    engine.forEachChanged([&](int i) {
        int at = 0;
        for (int c = 1; c <= 3; ++c)
            bindNumber(at++, engine.points(i, c));
        bindNumber(at++, engine.mostTotal(i));
        bindNumber(at++, engine.fewestTotal(i));
        bindLabel(at++, engine.mostLabel(i));
        bindLabel(at++, engine.fewestLabel(i));
        if (engine.hasLines())
            for (int f = 0; f < ScoringEngine::LineFieldCount; ++f) {
                const std::int8_t v = engine.line(i, f);
                if (v == ScoringEngine::Null)
                    bindNull(at++);
                else
                    bindNumber(at++, v);
            }
        q.bind(at, engine.card(i));
        q.run();
        ++written;
    });
    return written;
}

void zeroPreparedCards(Database& db, const QString& tableFile, int model)
{
    QString sets = QStringLiteral("PONTOS=0,PONTOS_C2=0,PONTOS_C3=0,PONTOS_TOTAL_MAIOR=0,PONTOS_TOTAL_MENOR=0,"
                                  "Tipo_ganha_maior=NULL,Tipo_ganha_menor=NULL");
    QString zero = QStringLiteral("PONTOS IS 0 AND PONTOS_C2 IS 0 AND PONTOS_C3 IS 0 AND PONTOS_TOTAL_MAIOR IS 0 AND "
                                  "PONTOS_TOTAL_MENOR IS 0 AND Tipo_ganha_maior IS NULL AND Tipo_ganha_menor IS NULL");
    if (model == 25) {
        sets += QStringLiteral(",C1=NULL,C2=NULL,C3=NULL,C4=NULL,C5=NULL,L1=NULL,L2=NULL,L3=NULL,L4=NULL,L5=NULL,"
                               "UV=NULL,TQ=NULL,CRZ1=NULL,CRZ2=NULL");
        zero += QStringLiteral(" AND C1 IS NULL AND C2 IS NULL AND C3 IS NULL AND C4 IS NULL AND C5 IS NULL AND L1 IS NULL AND "
                               "L2 IS NULL AND L3 IS NULL AND L4 IS NULL AND L5 IS NULL AND UV IS NULL AND TQ IS NULL AND "
                               "CRZ1 IS NULL AND CRZ2 IS NULL");
    }
    // A card already at zero is left alone: the night's first start, on cards just prepared,
    // then writes nothing, where rewriting a hundred thousand rows took most of its time.
    run(db, QStringLiteral("UPDATE %1 SET %2 WHERE Codigo_cab=? AND NOT (%3)").arg(quotedTable(tableFile), sets, zero), {1});
}

int countPrepared(Database& db, const QString& tableFile)
{
    return scalarOfSaleColumns(db, QStringLiteral("SELECT count(*) FROM %1 WHERE codigo_cab=?").arg(quotedTable(tableFile)), {1}).toInt();
}

int countValidated(Database& db, const QString& tableFile)
{
    return scalarOfSaleColumns(db, QStringLiteral("SELECT count(*) FROM %1 WHERE validado=?").arg(quotedTable(tableFile)),
                     {QStringLiteral("Sim")}).toInt();
}

int countValidationKind(Database& db, const QString& tableFile, const QString& kind)
{
    return scalarOfSaleColumns(db, QStringLiteral("SELECT count(*) FROM %1 WHERE Valid_tipo=?").arg(quotedTable(tableFile)),
                               {kind}).toInt();
}

Buyer readBuyer(Database& db, const QString& tableFile, int card)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT Identifica,Endereco,Cidade,Fone,Validado FROM %1 WHERE Cartela=?")
                              .arg(quotedTable(tableFile)), {card});
    Buyer b;
    if (q.next())
        b = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
    return b;
}

} // namespace orb::draw
