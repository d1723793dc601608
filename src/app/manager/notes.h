#pragma once
// The notes pad's record: the single row of anot, shared by every event. The notes window
// shows the text it reads and hands back what the operator wrote to be saved.

#include "platform/services/notice.h"
#include "platform/storage/dataset.h"
#include <QList>
#include <QString>

namespace orb::app {

class Session;

struct NotesOutcome {
    bool done = false;                // the notes were written
    QList<platform::Notice> notices;  // to show after it, in order
};

class Notes {
public:
    explicit Notes(Session& session);

    // The window lights its save button when the record goes into edit.
    platform::Dataset* record() { return &m_record; }
    bool isEditing() const { return m_record.isEditing(); }

    // The notes as stored, rich text or plain; the record is read afresh.
    QString load();
    // The operator starts changing the notes: the record goes into edit. An empty table gets
    // its record here.
    void beginEdit();
    // Writes `text` as the notes. A write that fails is told, and the record stays in edit.
    NotesOutcome save(const QString& text);

private:
    platform::Dataset m_record;
};

} // namespace orb::app
