/*
 * Maps designer keys and layouts to rows of the model's layout table and back. A LayoutKey of
 * prize count, prize, paper, chance word and chance set picks one row through a five-field filter;
 * each read and write calls select first, so it returns nullopt or false when no row matches, and
 * writes edit and post that row in place. The free functions build those keys from the prize entry
 * list ("1", "2D", "3T"), and layoutNumber and layoutColour hold stored values within range before
 * they become int. Positions go through shownTop and shownColumn on reading and storedTop and
 * storedColumn on writing.
 */
#include "designer/layout.h"

#include <limits>
#include <algorithm>
#include <cmath>

#include "app/tables.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"

namespace orb::designer {

using namespace orb::platform;

QString chanceTypeWord(int chanceType)
{
    switch (chanceType) {
    case 1: return QStringLiteral("DUPLA");
    case 2: return QStringLiteral("TRIPLA");
    // Any other value, negative ones included, is single chance.
    default: return QStringLiteral("UNICA");
    }
}

QString LayoutKey::describe() const
{
    return QStringLiteral("TOTAL_PREMIO=%1, PREMIO=%2, FORMATO=%3, TIPO=%4, CONJ_PR=%5")
        .arg(prizeCount)
        .arg(prize)
        .arg(paper, chanceType, chanceSet);
}

LayoutKey cardLevelKey(int prizeCount, const QString& paper, int chanceType)
{
    const bool chances = chanceType == 1 || chanceType == 2;
    // Always prize 1; double and triple chance use set C1, anything else single with C0, e.g. (5,
    // "A5", 2) gives {5, 1, "A5", "TRIPLA", "C1"}.
    return {prizeCount, 1, paper, chanceTypeWord(chances ? chanceType : 0), chances ? QStringLiteral("C1") : QStringLiteral("C0")};
}

std::optional<LayoutKey> prizeKey(int prizeCount, int prize, const QString& paper, int chanceType, const QString& chanceSet)
{
    LayoutKey k{prizeCount, prize, paper, chanceTypeWord(chanceType), {}};
    if (chanceType == 0) {
        k.chanceSet = QStringLiteral("C0");
        return k;
    }
    // Chance types outside 0..2 have no sets, so their keys are always empty.
    const int sets = chanceType == 1 ? 2 : chanceType == 2 ? 3 : 0;
    for (int s = 1; s <= sets; ++s)
        if (chanceSet == QStringLiteral("CONJ_%1").arg(s)) {
            k.chanceSet = QStringLiteral("C%1").arg(s);
            return k;
        }
    return std::nullopt;
}

// "7" gives 7, "10" gives 10, "3D" and "3T" give 3; "0", "11" and "10D" give 0.
int prizeNumber(const QString& entry)
{
    auto isDigit = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    if (entry.size() == 1 && isDigit(entry.at(0)))
        return entry.at(0).unicode() - '0';
    if (entry == QLatin1String("10"))
        return 10;
    if (entry.size() == 2 && isDigit(entry.at(0)) && (entry.at(1) == QLatin1Char('D') || entry.at(1) == QLatin1Char('T')))
        return entry.at(0).unicode() - '0';
    return 0;
}

// E.g. 3 prizes with triple chance give 1, 2, 3, 1D, 2D, 3D, 1T, 2T, 3T; beyond 5 prizes only the
// plain entries come.
QStringList prizeEntries(int prizeCount, int chanceType)
{
    QStringList entries;
    for (int p = 1; p <= prizeCount; ++p)
        entries << QString::number(p);
    // Double and triple chance come with at most 5 prizes: 15 slots at most.
    if (chanceType >= 1 && prizeCount <= 5)
        for (int p = 1; p <= prizeCount; ++p)
            entries << QString::number(p) + QLatin1Char('D');
    if (chanceType == 2 && prizeCount <= 5)
        for (int p = 1; p <= prizeCount; ++p)
            entries << QString::number(p) + QLatin1Char('T');
    return entries;
}

QString chanceSetOf(const QString& entry, int chanceType, const QString& previous)
{
    if (chanceType != 1 && chanceType != 2)
        return previous;
    // Plain entries, "10" included, are the first set; single-character entries never reach the
    // index checks below.
    if (entry.size() < 2 || entry == QLatin1String("10"))
        return QStringLiteral("CONJ_1");
    if (entry.at(1) == QLatin1Char('D'))
        return QStringLiteral("CONJ_2");
    if (chanceType == 2 && entry.at(1) == QLatin1Char('T'))
        return QStringLiteral("CONJ_3");
    // Any other second character, e.g. "2T" under double chance, keeps the previous set.
    return previous;
}

// ---------------------------------------------------------------------------

int layoutNumber(const QVariant& stored)
{
    constexpr qint64 limit = LayoutNumberLimit;
    QVariant v = stored;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Doubles are held within range, and NaN set to 0, before toLongLong, so an out-of-range
        // double never reaches the integer conversion.
        v = std::isnan(d) ? 0.0 : std::clamp(d, -double(limit), double(limit));
    }
    return int(std::clamp<qint64>(v.toLongLong(), -limit, limit));
}

int layoutColour(const QVariant& stored)
{
    // The same treatment as layoutNumber, but over the full int range.
    constexpr double low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    QVariant v = stored;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        v = std::isnan(d) ? 0.0 : std::clamp(d, low, high);
    }
    return int(std::clamp<qint64>(v.toLongLong(), qint64(low), qint64(high)));
}

LayoutTable::LayoutTable(Database& db, int model, QObject* owner) : m_tab(new Dataset(&db, owner)), m_model(model)
{
    m_tab->setObjectName(QStringLiteral("tab_pos"));
    // The table file is the one of the model given at construction.
    m_tab->setTable(app::tables::layoutTable(model));
}

bool LayoutTable::select(const LayoutKey& key)
{
    // An edit in progress is cancelled before the filter changes, dropping its unposted values.
    if (m_tab->isEditing())
        m_tab->cancel();
    m_tab->setFiltered(false);
    m_tab->setFilter(QStringLiteral("TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?"),
                     {key.prizeCount, key.prize, key.paper, key.chanceType, key.chanceSet});
    m_tab->setFiltered(true);
    if (!m_tab->isActive())
        m_tab->open();
    // With duplicate rows for a key, the first one is the one read and written.
    m_tab->first();
    return !m_tab->isEmpty();
}

namespace {
QString rowField(int r) { return QStringLiteral("LINHA%1").arg(r); }
QString columnField(int k) { return QStringLiteral("COL%1").arg(k); }
int fieldValue(const Dataset* t, const QString& field)
{
    return layoutNumber(t->value(field));
}
std::optional<int> optionalInt(const Dataset* t, const char* field)
{
    // A null field gives nullopt; writeCard stores it back as 0.
    if (t->value(QString::fromLatin1(field)).isNull())
        return std::nullopt;
    return fieldValue(t, QString::fromLatin1(field));
}
int rowsOf(int model) { return model == 25 ? 5 : model == 15 ? 3 : 4; }
} // namespace

std::optional<GridLayout> LayoutTable::readGrid(const LayoutKey& key)
{
    if (!select(key))
        return std::nullopt;
    GridLayout g;
    g.fontSize = fieldValue(m_tab, QStringLiteral("FONTE"));
    // All five columns and all five rows are read whatever the model.
    for (int k = 1; k <= 5; ++k)
        g.col[k] = shownColumn(fieldValue(m_tab, columnField(k)));
    for (int r = 1; r <= 5; ++r)
        g.row[r] = shownTop(fieldValue(m_tab, rowField(r)));
    g.colour = layoutColour(m_tab->value(QStringLiteral("COR")));
    return g;
}

std::optional<CardLevel> LayoutTable::readCard(const LayoutKey& key)
{
    if (!select(key))
        return std::nullopt;
    CardLevel c;
    c.headerLeft = optionalInt(m_tab, "CAB_COL");
    c.footerLeft = optionalInt(m_tab, "ROD_COL");
    c.headerTop = shownTop(fieldValue(m_tab, QStringLiteral("CAB_LIN")));
    c.footerTop = shownTop(fieldValue(m_tab, QStringLiteral("ROD_LIN")));
    c.headerFontSize = optionalInt(m_tab, "TFONTE");
    c.footerFontSize = optionalInt(m_tab, "TFONTE2");
    c.cardNumberColour = layoutColour(m_tab->value(QStringLiteral("COR_CR")));
    c.backgroundFile = m_tab->text(QStringLiteral("Imagem_fundo"));
    c.backgroundMode = m_tab->text(QStringLiteral("Modo_imagem"));
    return c;
}

std::optional<std::array<BarcodePlace, 2>> LayoutTable::readBarcodes(const LayoutKey& key)
{
    if (!select(key))
        return std::nullopt;
    std::array<BarcodePlace, 2> b;
    for (int i = 0; i < 2; ++i) {
        b[i].col = fieldValue(m_tab, QStringLiteral("Codbarra%1_Col").arg(i + 1));
        b[i].row = shownTop(fieldValue(m_tab, QStringLiteral("Codbarra%1_Lin").arg(i + 1)));
        b[i].height = fieldValue(m_tab, QStringLiteral("Nbarra%1").arg(i + 1));
    }
    return b;
}

std::optional<CheckLine> LayoutTable::readCheckLine(const LayoutKey& key)
{
    if (!select(key))
        return std::nullopt;
    CheckLine c;
    c.lineStyle = fieldValue(m_tab, QStringLiteral("Tipo_linha"));
    c.top = fieldValue(m_tab, QStringLiteral("Pos_CT"));
    c.left = fieldValue(m_tab, QStringLiteral("Pos_LL"));
    c.spacing = fieldValue(m_tab, QStringLiteral("DL"));
    c.fontSize = fieldValue(m_tab, QStringLiteral("Fonte_conf"));
    return c;
}

bool LayoutTable::writeGrid(const LayoutKey& key, const GridLayout& g)
{
    if (!select(key))
        return false;
    m_tab->edit();
    m_tab->setValue(QStringLiteral("FONTE"), g.fontSize);
    // Only the model's rows are written, so unused row fields keep their stored values.
    for (int r = 1; r <= rowsOf(m_model); ++r)
        m_tab->setValue(rowField(r), storedTop(g.row[r]));
    for (int k = 1; k <= 5; ++k)
        m_tab->setValue(columnField(k), storedColumn(g.col[k]));
    m_tab->setValue(QStringLiteral("COR"), g.colour);
    m_tab->post();
    return true;
}

bool LayoutTable::writeCard(const LayoutKey& key, const CardLevel& c, bool withBackgroundPath)
{
    if (!select(key))
        return false;
    m_tab->edit();
    m_tab->setValue(QStringLiteral("CAB_COL"), c.headerLeft.value_or(0));
    m_tab->setValue(QStringLiteral("CAB_LIN"), storedTop(c.headerTop));
    m_tab->setValue(QStringLiteral("ROD_COL"), c.footerLeft.value_or(0));
    m_tab->setValue(QStringLiteral("ROD_LIN"), storedTop(c.footerTop));
    m_tab->setValue(QStringLiteral("TFONTE"), c.headerFontSize.value_or(0));
    m_tab->setValue(QStringLiteral("TFONTE2"), c.footerFontSize.value_or(0));
    m_tab->setValue(QStringLiteral("COR_CR"), c.cardNumberColour);
    // The mode is always written; the path only when asked.
    if (withBackgroundPath)
        m_tab->setValue(QStringLiteral("Imagem_fundo"), c.backgroundFile);
    m_tab->setValue(QStringLiteral("Modo_imagem"), c.backgroundMode);
    m_tab->post();
    return true;
}

bool LayoutTable::writeBarcode(const LayoutKey& key, int which, const BarcodePlace& b)
{
    if (!select(key))
        return false;
    const QString n = QString::number(which);
    m_tab->edit();
    // With height 0 only the height is written, so the stored position survives.
    if (b.height > 0) {
        m_tab->setValue(QStringLiteral("Codbarra%1_Lin").arg(n), storedTop(b.row));
        m_tab->setValue(QStringLiteral("Codbarra%1_Col").arg(n), b.col);
    }
    m_tab->setValue(QStringLiteral("Nbarra%1").arg(n), b.height);
    m_tab->post();
    return true;
}

bool LayoutTable::writeCheckLine(const LayoutKey& key, const CheckLine& c)
{
    if (!select(key))
        return false;
    m_tab->edit();
    m_tab->setValue(QStringLiteral("Tipo_linha"), c.lineStyle);
    m_tab->setValue(QStringLiteral("Pos_CT"), c.top);
    m_tab->setValue(QStringLiteral("Pos_LL"), c.left);
    m_tab->setValue(QStringLiteral("Fonte_conf"), c.fontSize);
    m_tab->setValue(QStringLiteral("DL"), c.spacing);
    m_tab->post();
    return true;
}

} // namespace orb::designer
