#pragma once
// The bingo record's edits: the record window binds its boxes to the session's record and
// calls these for everything else it changes there (the model, the date, the prize count,
// saving and discarding). What the operator must be told comes back as notices, in order;
// the window shows them and `view()`.

#include "platform/services/notice.h"
#include <QList>
#include <QString>

namespace orb::platform {
class Dataset;
}

namespace orb::app {

class Session;

// What the record window shows of the record beyond its bound boxes.
struct BingoRecordView {
    QString modelDescription;  // the line beside the model list
    QString prizeCount;        // the prizes stored for the model shown, unscrambled
    bool modelUnset = false;   // the record names no model: the list shows the standard one
};

struct BingoRecordOutcome {
    bool done = false;                 // the step happened
    QList<platform::Notice> notices;   // to show after it, in order
    bool invalidDate = false;          // the date typed is no date: the operator goes back to it
};

class BingoRecordEditor {
public:
    explicit BingoRecordEditor(Session& session);

    platform::Dataset* record() const { return m_record; }
    const BingoRecordView& view() const { return m_view; }
    // The model chosen in the list since the window opened (20, 25, 15; 0 until chosen).
    int chosenModel() const { return m_chosenModel; }

    // The window opens: the record is read and the model it names becomes the active one.
    void open();
    // The operator starts changing something: the record goes into edit. False when the
    // record is not open, so nothing can change.
    bool beginEdit();
    // A model picked in the list: its description and prize count show, its card table
    // becomes the active one; the record keeps the text through its bound list.
    void chooseModel(const QString& modelText);
    // The date box's text becomes the event date. An empty box leaves the date as it was.
    BingoRecordOutcome takeEventDate(const QString& dateText);
    // Saves the record being edited; the date box is taken first. A model change drops the
    // cover picture, which is chosen per model. Not done when nothing was being edited.
    BingoRecordOutcome save(const QString& dateText);
    // After a save: the model the list shows becomes the session's active model.
    void activateModel(const QString& modelText);
    // The prize count chosen in the prize panel goes into the record for the model shown.
    // True when the record is in edit and should be saved now.
    bool setPrizeCount(const QString& modelText, const QString& count);
    // Leaving without saving: the edits are dropped, so no later post writes them.
    void discard();

private:
    QString storedPrizeCount(const QString& modelText) const;

    Session& m_session;
    platform::Dataset* m_record;
    BingoRecordView m_view;
    int m_chosenModel = 0;
};

} // namespace orb::app
