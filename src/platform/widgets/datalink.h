#pragma once
// Data-aware controls: a control shows a field of a dataset's current record and the
// operator's typing puts the dataset into edit and sets the field.

#include "platform/storage/dataset.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class QWidget;
class QLineEdit;
class QComboBox;
class QTextEdit;
class QPlainTextEdit;
class QLabel;

namespace orb::widgets {

struct FieldConverter {
    std::function<QString(const QVariant&)> toText;
    // Returns an invalid QVariant with ok=false when the text is no valid value.
    std::function<QVariant(const QString&, bool* ok)> fromText;
};

FieldConverter moneyConverter();     // cents <-> "1.234,50"
FieldConverter currencyConverter();  // cents <-> "R$ 1.234,50" (typed with or without "R$")
FieldConverter shortDateConverter(); // ISO <-> "dd/mm/yy"

class DataLink : public QObject {
    Q_OBJECT
public:
    static DataLink* bind(QLineEdit* edit, platform::Dataset* ds, const QString& field, FieldConverter conv = {});
    static DataLink* bind(QComboBox* combo, platform::Dataset* ds, const QString& field);
    static DataLink* bind(QTextEdit* edit, platform::Dataset* ds, const QString& field, bool richText = true);
    static DataLink* bind(QPlainTextEdit* edit, platform::Dataset* ds, const QString& field);
    static DataLink* bind(QLabel* label, platform::Dataset* ds, const QString& field, FieldConverter conv = {});

    QString field() const { return m_field; }
    platform::Dataset* dataset() const { return m_ds; }
    // Writes the control's text into the field now; every post does it first, so the text
    // being typed is saved with the record.
    bool updateRecord();
    void refresh();

signals:
    // The operator's text is no valid value for the field.
    void invalidText(const QString& text);

private:
    DataLink(QWidget* w, platform::Dataset* ds, const QString& field, FieldConverter conv);
    void userChanged();
    QString controlText() const;
    void setControlText(const QString& text);

    QPointer<QWidget> m_widget;
    platform::Dataset* m_ds;
    QString m_field;
    FieldConverter m_conv;
    bool m_loading = false;
    bool m_richText = true;
};

// A read-only grid model over a dataset; the current row follows the dataset.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        FieldConverter conv = {};
    };
    DatasetModel(platform::Dataset* ds, QList<Column> columns, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    platform::Dataset* dataset() const { return m_ds; }

private:
    platform::Dataset* m_ds;
    QList<Column> m_columns;
};

} // namespace orb::widgets
