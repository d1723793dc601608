#pragma once
// The notes pad: one rich-text record of anot, shared by every event.
#include "app/session.h"
#include "app/manager/notes.h"
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QTextEdit;

namespace orb::widgets {
class ImageButton;
}

namespace orb::app {

class NotesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NotesWindow(Session& session, QWidget* parent = nullptr);
    ~NotesWindow() override;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadNotes();
    void markChanged();
    void toggleBold();
    void toggleUnderline();
    void toggleStrikeOut();
    void applyColour();
    void cutText();
    void copyText();
    void pasteText();
    void openFind();
    void saveNotes();
    void printNotes();
    // The mouse left the buttons for the bar: the lit twins hide.
    void dimLitButtons();
    // Finds the next occurrence after the cursor, wrapping once to the start.
    bool findNext(const QString& text, bool caseSensitive);
    void beginEditing();
    void showSaveLit(bool lit);
    void buildFindDialog();

    Notes m_notes;
    QTextEdit* m_text;          // the notes themselves
    QFrame* m_toolbar;
    widgets::ImageButton* m_findButton;
    widgets::ImageButton* m_cutButton;
    widgets::ImageButton* m_copyButton;
    widgets::ImageButton* m_pasteButton;
    // Bold, underline and strike-out each have a lit twin, shown while the mouse is over them.
    widgets::ImageButton* m_strikeOutButton;
    widgets::ImageButton* m_strikeOutLitButton;
    widgets::ImageButton* m_boldButton;
    widgets::ImageButton* m_boldLitButton;
    widgets::ImageButton* m_underlineButton;
    widgets::ImageButton* m_underlineLitButton;
    QComboBox* m_colourBox;
    widgets::ImageButton* m_printButton;
    widgets::ImageButton* m_saveButton;
    widgets::ImageButton* m_saveGreyButton; // in place of the save button while nothing is to be saved
    QDialog* m_findDialog;
    bool m_shown = false;
    bool m_loading = false;
};

} // namespace orb::app
