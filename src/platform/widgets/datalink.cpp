/*
 * Binds editing widgets to one field of a Dataset and converts between stored values and text. A
 * DataLink is owned by its widget. It refreshes the widget when the record changes or when its own
 * field changes. When the operator edits, it puts the dataset into edit and writes the text back
 * through its converter, and it writes again before every post. m_loading stops the feedback loop:
 * filling the widget emits change signals, and writing the field emits fieldChanged. DatasetModel
 * shows a dataset to views and resets itself whole after the dataset opens, closes, posts, deletes
 * or cancels.
 */
#include "platform/widgets/datalink.h"
#include "platform/text/dates.h"
#include "platform/text/money.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace orb::platform;

namespace orb::widgets {

FieldConverter moneyConverter()
{
    // A null value shows as empty text, and blank text is accepted as null. Any other text is
    // converted by parseMoney; ok is false when it yields no cents.
    return {[](const QVariant& v) { return v.isNull() ? QString() : formatMoneyPlain(v.toLongLong()); },
            [](const QString& t, bool* ok) -> QVariant {
                if (t.trimmed().isEmpty()) { *ok = true; return {}; }
                const auto cents = parseMoney(t);
                *ok = cents.has_value();
                return cents ? QVariant(static_cast<qlonglong>(*cents)) : QVariant();
            }};
}

FieldConverter currencyConverter()
{
    return {[](const QVariant& v) { return v.isNull() ? QString() : formatMoney(v.toLongLong()); },
            [](const QString& t, bool* ok) -> QVariant {
                // A leading "R$" is stripped first, so "R$ 1.234,50" is parsed as "1.234,50" and
                // "R$" alone gives null.
                QString bare = t.trimmed();
                if (bare.startsWith(QLatin1String("R$")))
                    bare = bare.mid(2).trimmed();
                if (bare.isEmpty()) { *ok = true; return {}; }
                const auto cents = parseMoney(bare);
                *ok = cents.has_value();
                return cents ? QVariant(static_cast<qlonglong>(*cents)) : QVariant();
            }};
}

FieldConverter shortDateConverter()
{
    return {[](const QVariant& v) {
                // Only the first ten characters are read as an ISO date, so a stored date-time
                // shows by its date.
                return v.isNull() ? QString() : formatShortDate(QDate::fromString(v.toString().left(10), Qt::ISODate));
            },
            [](const QString& t, bool* ok) -> QVariant {
                // A text made only of '/', '_' and spaces counts as empty and gives null.
                // Otherwise the original text is parsed, and an invalid date sets ok to false.
                QString digits = t;
                digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
                if (digits.isEmpty()) { *ok = true; return {}; }
                const QDate d = parseShortDate(t);
                *ok = d.isValid();
                return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
            }};
}

// The field name is compared without case, so a fieldChanged signal whose name differs only in
// case still refreshes the control.
DataLink::DataLink(QWidget* w, Dataset* ds, const QString& field, FieldConverter conv)
    : QObject(w), m_widget(w), m_ds(ds), m_field(field), m_conv(std::move(conv))
{
    connect(ds, &Dataset::recordChanged, this, &DataLink::refresh);
    connect(ds, &Dataset::fieldChanged, this, [this](const QString& f) {
        if (f.compare(m_field, Qt::CaseInsensitive) == 0 && !m_loading)
            refresh();
    });
    connect(ds, &Dataset::beforePost, this, [this] { updateRecord(); });
}

// An edit of a text field takes no more than the field keeps.
static void limitToField(QLineEdit* edit, const Dataset* ds, const QString& field)
{
    // The length only narrows, and only when the dataset reports a positive width.
    const int width = ds->fieldWidth(field);
    if (width > 0 && edit->maxLength() > width)
        edit->setMaxLength(width);
}

DataLink* DataLink::bind(QLineEdit* edit, Dataset* ds, const QString& field, FieldConverter conv)
{
    // A converted field shows text that is not the stored value, so its width is not applied to
    // the edit.
    if (!conv.fromText)
        limitToField(edit, ds, field);
    auto* link = new DataLink(edit, ds, field, std::move(conv));
    connect(edit, &QLineEdit::textEdited, link, &DataLink::userChanged);
    link->refresh();
    return link;
}

DataLink* DataLink::bind(QComboBox* combo, Dataset* ds, const QString& field)
{
    auto* link = new DataLink(combo, ds, field, {});
    // activated and textEdited come only from the operator, never from setCurrentIndex or setText.
    connect(combo, &QComboBox::activated, link, &DataLink::userChanged);
    if (combo->isEditable())
        limitToField(combo->lineEdit(), ds, field);
    if (combo->isEditable())
        connect(combo->lineEdit(), &QLineEdit::textEdited, link, &DataLink::userChanged);
    link->refresh();
    return link;
}

DataLink* DataLink::bind(QTextEdit* edit, Dataset* ds, const QString& field, bool richText)
{
    auto* link = new DataLink(edit, ds, field, {});
    link->m_richText = richText;
    // textChanged also fires when refresh fills the edit; userChanged drops it while m_loading is
    // set.
    connect(edit, &QTextEdit::textChanged, link, &DataLink::userChanged);
    link->refresh();
    return link;
}

DataLink* DataLink::bind(QPlainTextEdit* edit, Dataset* ds, const QString& field)
{
    auto* link = new DataLink(edit, ds, field, {});
    connect(edit, &QPlainTextEdit::textChanged, link, &DataLink::userChanged);
    link->refresh();
    return link;
}

DataLink* DataLink::bind(QLabel* label, Dataset* ds, const QString& field, FieldConverter conv)
{
    auto* link = new DataLink(label, ds, field, std::move(conv));
    link->refresh();
    return link;
}

QString DataLink::controlText() const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(m_widget))
        return m_richText ? t->toHtml() : t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget))
        return p->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(m_widget))
        return l->text();
    return {};
}

void DataLink::setControlText(const QString& text)
{
    m_loading = true;
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        e->setText(text);
        // The cursor is put back at the start, so a long value shows from its beginning.
        e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        // When the text is missing from a fixed list, index -1 leaves nothing chosen. An editable
        // box shows the text as typed instead.
        const int i = c->findText(text);
        if (i >= 0 || !c->isEditable())
            c->setCurrentIndex(i);
        else
            c->setEditText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(m_widget)) {
        if (m_richText)
            t->setHtml(text);
        else
            t->setPlainText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(m_widget)) {
        p->setPlainText(text);
    } else if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        l->setText(text);
    }
    m_loading = false;
}

void DataLink::refresh()
{
    if (!m_widget || m_loading)
        return;
    QString text;
    // An inactive dataset or a missing field shows as empty text.
    if (m_ds->isActive() && m_ds->hasField(m_field)) {
        const QVariant v = m_ds->value(m_field);
        text = m_conv.toText ? m_conv.toText(v) : v.toString();
    }
    setControlText(text);
}

void DataLink::userChanged()
{
    if (m_loading || !m_widget || !m_ds->isActive())
        return;
    // The operator's first change puts the dataset into edit.
    if (!m_ds->isEditing())
        m_ds->edit();
    updateRecord();
}

bool DataLink::updateRecord()
{
    // Labels only display, and there is nothing to write outside an edit; both cases return true.
    if (!m_widget || !m_ds->isEditing() || qobject_cast<QLabel*>(m_widget))
        return true;
    const QString text = controlText();
    QVariant v = text;
    if (m_conv.fromText) {
        bool ok = true;
        v = m_conv.fromText(text, &ok);
        // On invalid text the field keeps its old value, and the link emits invalidText and
        // returns false.
        if (!ok) {
            emit invalidText(text);
            return false;
        }
    }
    // Suppresses the fieldChanged refresh, which would otherwise rewrite the control with
    // converted text while the operator is typing.
    m_loading = true;
    m_ds->setValue(m_field, v);
    m_loading = false;
    return true;
}

// ---------------------------------------------------------------------------

DatasetModel::DatasetModel(Dataset* ds, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_ds(ds), m_columns(std::move(columns))
{
    auto reset = [this] { beginResetModel(); endResetModel(); };
    connect(ds, &Dataset::afterOpen, this, reset);
    connect(ds, &Dataset::afterClose, this, reset);
    connect(ds, &Dataset::afterPost, this, reset);
    connect(ds, &Dataset::afterDelete, this, reset);
    connect(ds, &Dataset::afterCancel, this, reset);
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ds->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const Column& c = m_columns.at(index.column());
    // Dataset records count from 1, so view row 0 is record 1.
    const QVariant v = m_ds->valueAt(index.row() + 1, c.field);
    return c.conv.toText ? c.conv.toText(v) : v;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    // A section past the columns falls through to the default header.
    if (role == Qt::DisplayRole && o == Qt::Horizontal && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace orb::widgets
