#pragma once
// Events: each event other than the default lives in a sub-folder "BINGO_NN" of the
// program folder with its own bingo.db; the list of events is Event_ger in the program
// folder. Creation, connection and deletion live here and return what the operator is
// told; the events window shows it.

#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace orb::platform {
class Dataset;
}

namespace orb::app {

class Session;

// Position and maximum of the progress bar; the window repaints inside the call.
using EventProgress = std::function<void(int position, int maximum)>;

// The title of the events' message boxes.
inline const QString EventsTitle = QStringLiteral("ORBALUME 5");

// Cards a new event starts with prepared.
constexpr int NewEventPreparedCards = 60;

// Whether an operation went through, and what the operator is told, in order.
struct EventOutcome {
    bool done = false;
    QList<platform::Notice> notices;
};

// The tables a new event receives from the default event, in copy order.
platform::Tables eventTables();

// "BINGO_" followed by digits: the only sub-folder names an event may carry.
bool isEventFolderName(const QString& folderName);

// The lowest "BINGO_NN" (at least two digits, from 02) that neither names a listed event
// nor exists in the program folder. A number counts as taken whatever its zero padding.
QString freeEventFolder(const QStringList& listedFolders, const QString& programFolder);

// The folder for a new event: freeEventFolder over the events listed in programDb's
// Event_ger. Empty, with the notice why, when the list cannot be read.
struct EventFolderChoice {
    QString folderName;
    QList<platform::Notice> notices;
};
EventFolderChoice chooseEventFolder(platform::Database& programDb, const QString& programFolder);

// Builds program folder + `folderName` as a fresh event: copies of the default event's tables,
// reset, and the display's "Public" folders with "img_tmp.ini". Nothing is left behind
// when it fails, and the notice tells why. The connected event is not touched.
EventOutcome createEventFolder(const QString& folderName, const EventProgress& progress = {});

// "Gravar Evento": builds the folder, then posts the record being inserted in the event
// list with CAMINHO_BD = `folderName`, so the list never names a folder that is
// not complete. On failure the record is cancelled and the folder removed.
EventOutcome createEvent(platform::Dataset& eventList, const QString& folderName, const EventProgress& progress = {});

// The reset of a new event's copied tables, in one transaction: every card row cleared,
// the first 60 prepared (fewer when the table holds fewer), layouts without background,
// the bingo record's fresh texts and totals equal to the prepared rows, hand-outs and
// raffles emptied. Returns the prepared count of each card table, in the order
// cartelas, cartelas15, cartelas25.
QList<int> resetNewEvent(platform::Database& db, const EventProgress& progress = {});

// Before "EXCLUIR" deletes the current record of the event list: the refusals (another
// event connected, the default event, a folder that is no "BINGO_" name) and the question,
// asked through `ask`. Done when the deletion may go ahead.
EventOutcome confirmEventDeletion(const platform::Dataset& eventList, const QString& connectedFolder,
                                  const platform::Ask& ask);

// Deletes the current record of the event list and its folder (an edit in progress is
// dropped). A record whose folder is no "BINGO_" name is refused. The folder is first moved
// aside, then the record is removed, then the moved folder is removed: a failure brings the
// folder back, so record and folder go together.
EventOutcome deleteEvent(platform::Dataset& eventList, const QString& programFolder);

// Connects the program to event `eventName` in folder `folderName` (empty: the default event):
// Session::eventFolderName, eventDatabase, the bingo record and the card model. On failure the
// previous event stays connected.
EventOutcome connectEvent(Session& session, const QString& folderName, const QString& eventName = {});

} // namespace orb::app
