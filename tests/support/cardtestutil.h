#pragma once
// Helpers the card bank tests share: grids written straight into a card table and read back,
// banks made by the generator or written card by card, and the card numbers a printed page shows.

#include "cards/cardgenerator.h"
#include "cards/cardmodel.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"
#include "testsupport.h"
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVariantList>
#include <QXmlStreamReader>
#include <vector>

namespace orb::test {

using namespace orb::platform;
using namespace orb::cards;

using Grid = std::vector<int>;

inline void putGrid(Database& db, const CardModel& m, int card, int chance, const Grid& g)
{
    const QString t = m.cardTable().quoted();
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (Cartela, Cod_barra) VALUES (?, ?)").arg(t), {card, cardBarcode(card)});
    QStringList sets;
    QVariantList values;
    for (int s = 1; s <= m.n; ++s) {
        sets << quoteName(numberField(s, chance)) + QStringLiteral("=?");
        values << g[size_t(s - 1)];
    }
    values << card;
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE Cartela=?").arg(t, sets.join(QLatin1Char(','))), values);
}

// The grid of a chance on a card; empty when the card has none.
inline Grid gridOf(Database& db, const CardModel& m, int card, int chance)
{
    const QString t = m.cardTable().quoted();
    QStringList fields;
    for (int s = 1; s <= m.n; ++s)
        fields << quoteName(numberField(s, chance));
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Cartela=?").arg(fields.join(QLatin1Char(',')), t), {card});
    Grid g;
    if (q.next() && !q.value(0).isNull())
        for (int i = 0; i < m.n; ++i)
            g.push_back(q.value(i).toInt());
    return g;
}

inline int rows(Database& db, const QString& table, const QString& where = QStringLiteral("1"))
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(Table(table).quoted(), where)).toInt();
}

// A bank made by the generator: `cards` with their first grid, the first `chance2` and
// `chance3` of them with a second and third. False when the generator made fewer.
inline bool generateBank(Database& db, int model, int cards, int chance2 = 0, int chance3 = 0, unsigned seed = 7)
{
    const CardModel& m = *CardModel::forModel(model);
    MtRandom random(seed);
    CardGenerator g(db, m.cardTable(), &random);
    bool made = g.run(m, 1, 0, cards).made == cards;
    if (chance2)
        made = g.run(m, 2, 0, chance2).made == chance2 && made;
    if (chance3)
        made = g.run(m, 3, 0, chance3).made == chance3 && made;
    return made;
}

// Cards 1..count of a model with all three chances, written in one transaction; the cards in
// `unprepared` stay in the bank only, the others are prepared. Grid numbers are distinct per
// column and ascending, and differ from card to card. Stored backwards, so whatever reads
// them in card order must order them.
inline void fillCards(Database& db, int model, int count, const QList<int>& unprepared = {})
{
    const CardModel& m = *CardModel::forModel(model);
    const QString table = m.cardTable().quoted();
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    QStringList fields{QStringLiteral("\"Cartela\""), QStringLiteral("\"Cod_barra\""), QStringLiteral("\"Codigo_cab\"")};
    for (int chance = 1; chance <= 3; ++chance)
        for (const QString& f : numberFields(m.n, chance))
            fields << quoteName(f);
    const QString marks = QStringList(QList<QString>(fields.size(), QStringLiteral("?"))).join(',');
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(','), marks);
    for (int card = count; card >= 1; --card) {
        QVariantList v{card, cardBarcode(card), unprepared.contains(card) ? QVariant() : QVariant(1)};
        for (int chance = 1; chance <= 3; ++chance)
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= m.perColumn; ++r)
                    v << (c - 1) * 15 + (card * 3 + c + chance * 2) % (16 - m.perColumn) + r;
        db.exec(sql, v);
    }
    tx.commit();
}

// The card numbers (six digits) a page of pdftotext's output shows.
inline QSet<QString> cardNumbersOn(const QString& page)
{
    static const QRegularExpression six(QStringLiteral("\\b\\d{6}\\b"));
    QSet<QString> numbers;
    for (auto it = six.globalMatch(page); it.hasNext();)
        numbers.insert(it.next().captured());
    return numbers;
}

// A word of a PDF page and its box, in points from the page's top left, as pdftotext -bbox
// reads it: the box spans the font's ascent and descent and the word's advance.
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfPage {
    QSizeF size; // points
    QList<PdfWord> words;
};

inline QList<PdfPage> pdfWords(const QString& pdf)
{
    QList<PdfPage> pages;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage{QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QPointF from(a.value("xMin").toDouble(), a.value("yMin").toDouble());
            const QPointF to(a.value("xMax").toDouble(), a.value("yMax").toDouble());
            pages.last().words.append(PdfWord{xml.readElementText(), QRectF(from, to)});
        }
    }
    return pages;
}

// The baseline of a word printed in Arial (Liberation Sans: ascent 0.905, descent 0.212 of the size).
inline qreal arialBaseline(const PdfWord& w)
{
    return w.box.bottom() - w.box.height() * 0.212 / 1.117;
}

} // namespace orb::test
