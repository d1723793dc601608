#pragma once
// The event list as the events window works on it: Event_ger with its current record, the
// new event being typed in, and what each button does to them. The window binds its boxes
// and its grid to `records()`, shows `view()` and the notices each step returns.

#include "app/manager/events.h"
#include "platform/storage/dataset.h"
#include <QString>

namespace orb::app {

class Session;

// What the events window shows of the list beyond its bound boxes.
struct EventListView {
    bool newEvent = false;      // a new event is being typed in: its boxes stay open
    bool defaultEvent = false;  // the current record is the default event, which is never edited
    int currentRow = -1;        // the list's row of the current record; -1 with none
};

// What "Gravar Evento" found before anything is built.
struct NewEventCheck {
    enum class Step {
        NothingPending, // no new record: back to browsing
        Refused,        // the name is missing or no folder is free: the record stays in typing
        Ready,          // the folder is chosen: buildNewEvent() makes the event
    };
    Step step = Step::Refused;
    QList<platform::Notice> notices;
};

enum class EventMove { First, Prior, Next, Last };

class EventList {
public:
    explicit EventList(Session& session);

    platform::Dataset* records() { return &m_records; }
    EventListView view() const;

    // The list as it stands now, from its first record; it may have changed since it was
    // last shown.
    void reload();
    // False when the list is not open, so nothing moved.
    bool move(EventMove to);
    // A row picked in the grid becomes the current record.
    void choose(int row);

    // "CRIAR NOVO": a new record dated today.
    void startNewEvent();
    // "CANCELAR", or leaving: the record being typed is dropped, so a new record without its
    // folder never reaches the list. Nothing happens when nothing is being typed.
    void cancelEditing();
    // "Gravar Evento" with the name typed: the refusals, then the folder the event will get.
    NewEventCheck checkNewEvent(const QString& typedName);
    // Builds the folder checkNewEvent() chose and posts the new record naming it.
    EventOutcome buildNewEvent(const EventProgress& progress = {});

    // "CONECTAR" with the name the box shows: the refusals, then the connection to the current
    // record's event, which the session then tells.
    EventOutcome connectCurrent(const QString& typedName);

    // "EXCLUIR": the refusals and the question, asked through `ask`.
    EventOutcome confirmDeletion(const platform::Ask& ask) const;
    // Deletes the current record and its folder; the list then shows its first record again.
    EventOutcome deleteCurrent();

private:
    Session& m_session;
    platform::Dataset m_records;
    QString m_newEventFolder; // the folder checkNewEvent() chose
};

} // namespace orb::app
