/*
 * Holds the report's concrete pieces: a font helper, an in-memory table of rows, builders that
 * fill one Item each, page sizes and band lookup. MemoryData matches field names
 * case-insensitively through a lower-case index, and lets columns appear at any time. Because of
 * that, rows added earlier can be shorter than fields(), and value() answers null for the missing
 * tail. PageSetup::size() builds on portraitSize(), which fixes the sheet upright before
 * orientation swaps it.
 */
#include "platform/report/report.h"

#include <QImageReader>
#include <QSqlQuery>
#include <QSqlRecord>

namespace orb::report {

QFont font(const QString& family, qreal pointSize, bool bold, bool italic, bool underline)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// ---- MemoryData ----

MemoryData::MemoryData(const QStringList& fields)
{
    for (const QString& f : fields)
        addField(f);
}

std::shared_ptr<MemoryData> MemoryData::fromQuery(QSqlQuery& query)
{
    auto data = std::make_shared<MemoryData>();
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        data->addField(rec.fieldName(i));
    // An inactive query still yields its column names, but no rows.
    if (!query.isActive())
        return data;
    // A query already past its first row is rewound with first(), so every row is read. One still
    // before its first row just steps with next().
    bool has = query.at() == QSql::BeforeFirstRow ? query.next() : query.first();
    while (has) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row.append(query.value(i));
        data->m_rows.append(row);
        has = query.next();
    }
    return data;
}

int MemoryData::column(const QString& field) const
{
    return m_index.value(field.toLower(), -1);
}

int MemoryData::addField(const QString& field)
{
    // "Name" and "NAME" share one column; fields() keeps the spelling that was seen first.
    const QString key = field.toLower();
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd())
        return it.value();
    m_fields.append(field);
    const int col = int(m_fields.size()) - 1;
    m_index.insert(key, col);
    return col;
}

int MemoryData::addRow(const QVariantList& values)
{
    // Extra values are dropped and missing ones padded with nulls. With fields a, b, c, {1}
    // becomes {1, null, null} and {1, 2, 3, 4} becomes {1, 2, 3}.
    QVariantList row = values.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.append(row);
    return int(m_rows.size()) - 1;
}

int MemoryData::addRow(const QVariantMap& values)
{
    // The row starts all null. Keys not yet known become new columns through setValue, so older
    // rows stay shorter than fields().
    const int row = addRow(QVariantList());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValue(row, it.key(), it.value());
    return row;
}

void MemoryData::setValue(int row, const QString& field, const QVariant& value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // An out-of-range row is ignored without adding the field as a column.
    const int col = addField(field);
    QVariantList& r = m_rows[row];
    // A row is grown only when a column beyond its end is written.
    while (r.size() <= col)
        r.append(QVariant());
    r[col] = value;
}

QVariant MemoryData::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const int col = column(field);
    const QVariantList& r = m_rows.at(row);
    // The size check covers rows created before their column was added.
    return col >= 0 && col < r.size() ? r.at(col) : QVariant();
}

// ---- items ----

Item label(const QRectF& rect, const QString& text, const QFont& f, Qt::Alignment alignment)
{
    Item i;
    i.kind = ItemKind::Label;
    i.rect = rect;
    i.text = text;
    i.font = f;
    i.alignment = alignment;
    return i;
}

Item field(const QRectF& rect, const QString& fieldName, const QString& format, const QFont& f, Qt::Alignment alignment)
{
    Item i;
    i.kind = ItemKind::Field;
    i.rect = rect;
    i.field = fieldName;
    i.format = format;
    i.font = f;
    i.alignment = alignment;
    return i;
}

Item expression(const QRectF& rect, const QString& expr, const QString& format, const QFont& f, Qt::Alignment alignment)
{
    Item i;
    i.kind = ItemKind::Expression;
    i.rect = rect;
    i.text = expr;
    i.format = format;
    i.font = f;
    i.alignment = alignment;
    return i;
}

Item image(const QRectF& rect, const QImage& img, ImageFit fit)
{
    Item i;
    i.kind = ItemKind::Image;
    i.rect = rect;
    i.image = img;
    i.fit = fit;
    return i;
}

Item imageFile(const QRectF& rect, const QString& path, ImageFit fit)
{
    Item i;
    i.kind = ItemKind::Image;
    i.rect = rect;
    i.imageFile = path;
    i.fit = fit;
    return i;
}

Item shape(const QRectF& rect, ShapeKind kind, qreal penWidth, Qt::PenStyle style)
{
    Item i;
    i.kind = ItemKind::Shape;
    i.rect = rect;
    i.shape = kind;
    i.penWidth = penWidth;
    i.penStyle = style;
    return i;
}

Item richText(const QRectF& rect, const QString& html, const QFont& f)
{
    Item i;
    i.kind = ItemKind::RichText;
    i.rect = rect;
    i.text = html;
    i.font = f;
    return i;
}

Item custom(const QRectF& rect, std::function<void(QPainter&, const QRectF&, const ItemContext&)> paint)
{
    Item i;
    i.kind = ItemKind::Custom;
    i.rect = rect;
    i.paint = std::move(paint);
    return i;
}

Item* Band::item(const QString& name)
{
    // The first item with the name is returned; later items with the same name cannot be reached
    // this way.
    for (Item& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

const Item* Band::item(const QString& name) const
{
    for (const Item& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// ---- page ----

QSizeF PageSetup::portraitSize() const
{
    switch (paper) {
    // Sheet sizes in tenths of a millimetre: A4 is 210 by 297 mm.
    case Paper::A4: return QSizeF(2100, 2970);
    case Paper::A5: return QSizeF(1480, 2100);
    case Paper::Custom: break;
    }
    const QSizeF s = customSize;
    // A custom size given wider than tall is turned upright, so 3000 by 2000 becomes 2000 by 3000;
    // size() swaps it back for landscape.
    return s.width() <= s.height() ? s : s.transposed();
}

QSizeF PageSetup::size() const
{
    const QSizeF s = portraitSize();
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

Band& Report::band(BandKind kind, int group)
{
    // Forwards to the const overload so that both share one switch.
    return const_cast<Band&>(static_cast<const Report*>(this)->band(kind, group));
}

const Band& Report::band(BandKind kind, int group) const
{
    switch (kind) {
    case BandKind::PageHeader: return pageHeader;
    case BandKind::Title: return title;
    case BandKind::ColumnHeader: return columnHeader;
    // For group bands, `group` must be a valid index into groups; every other kind ignores it.
    case BandKind::GroupHeader: return groups.at(group).header;
    case BandKind::Detail: return detail;
    case BandKind::GroupFooter: return groups.at(group).footer;
    case BandKind::Summary: return summary;
    case BandKind::PageFooter: return pageFooter;
    }
    // Reached only for a value outside the enumeration.
    return detail;
}

QImage readPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file, so camera pictures come out upright; read()
    // gives a null image on failure.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace orb::report
