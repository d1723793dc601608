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
    // The side arrows, Home and End (with Ctrl, by words) then move a caret of their own over
    // the text heard, from its start, so that a screen reader reads it piece by piece where
    // it is; the caret on screen follows it as shownOffset() places it.
    void setSpokenText(const QString& spoken);
    QString spokenText() const { return m_spokenText; }
    // Where the caret is in the text heard (the text shown when there is no other).
    int spokenCursor() const { return m_spokenText.isEmpty() ? cursorPosition() : m_spokenCursor; }

protected:
    // The place in the text shown of `spokenOffset` in the text heard; by default the text
    // heard is taken for the text shown with spaces or words put in.
    virtual int shownOffset(int spokenOffset) const;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void moveSpokenCursor(int to);

    QString m_caption;
    QString m_spokenText;
    int m_spokenCursor = 0;
};

} // namespace orb::widgets
