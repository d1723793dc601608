#pragma once
// A one-line field the operator reads but never types into (a folder chosen with a button, a
// count): it looks read-only and tells assistive tools so. Qt's own line edit, even read-only,
// reports itself editable. It is named by its caption and offers its value as the text a
// screen reader reads after the name, so the caption is heard once and the value is always
// the one on screen.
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
    // when no caption was given: the words a result about the field tells.
    QString spokenValue() const;
    // What a screen reader reads as the field's text instead of the text shown, for a value
    // heard better in another form (a long code in groups of four); empty: the text shown.
    void setSpokenText(const QString& spoken) { m_spokenText = spoken; }
    QString spokenText() const { return m_spokenText; }

private:
    QString m_caption;
    QString m_spokenText;
};

} // namespace orb::widgets
