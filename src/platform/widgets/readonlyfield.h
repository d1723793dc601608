#pragma once
// A one-line field the operator reads but never types into (a folder chosen with a button, a
// count): it looks read-only and tells assistive tools so. Qt's own line edit, even read-only,
// reports itself editable. Its value is heard after its caption, "Saldo Atual: 100", as value
// labels are, and follows every new value: a screen reader on Linux reads no text of a field
// that is not a text box, only its name.
#include <QLineEdit>

namespace orb::widgets {

class ReadOnlyField : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyField(QWidget* parent = nullptr);

    // The words on screen that say what the field shows.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // "<caption>: <value>", the caption alone while it shows nothing, and the value alone
    // when no caption was given.
    QString spokenValue() const;

private:
    QString m_caption;
};

} // namespace orb::widgets
