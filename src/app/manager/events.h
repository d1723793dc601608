#pragma once
// Events: each event other than the default lives in a sub-folder "BINGO_NN" of the
// program folder with its own bingo.db; the list of events is Event_ger in the program
// folder. Creation, connection and deletion live here; TForm_Gerencia only asks and shows.

#include "platform/storage/database.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace orb::platform {
class Dataset;
}

namespace orb::app {

class Tdm;
class BingoState;

// Position and maximum of the progress bar; the window repaints inside the call.
using EventProgress = std::function<void(int position, int maximum)>;

// Cards a new event starts with prepared.
constexpr int CartelasPreparadasNovoEvento = 60;

// The tables a new event receives from the default event, in copy order.
platform::Tables eventTables();

// "BINGO_" followed by digits: the only sub-folder names an event may carry.
bool isEventFolderName(const QString& pasta);

// The lowest "BINGO_NN" (at least two digits, from 02) that neither names a listed event
// nor exists in the program folder. A number counts as taken whatever its zero padding.
QString freeEventFolder(const QStringList& listedFolders, const QString& programFolder);

// Builds program folder + `pasta` as a fresh event: copies of the default event's tables,
// reset, and the display's "Public" folders with "img_tmp.ini". Nothing is left behind
// when it fails (throws DbError). The connected event is not touched.
void createEventFolder(const QString& pasta, const EventProgress& progress = {});

// The reset of a new event's copied tables, in one transaction: every card row cleared,
// the first 60 prepared (fewer when the table holds fewer), layouts without background,
// the bingo record's fresh texts and totals equal to the prepared rows, hand-outs and
// raffles emptied. Returns the prepared count of each card table, in the order
// cartelas, cartelas15, cartelas25.
QList<int> resetNewEvent(platform::Database& db, const EventProgress& progress = {});

// Deletes the current record of the event list (Tdm::TAB_GER) and its folder. The caller has
// refused the default event; this refuses (DbError) a record whose folder is no "BINGO_" name.
// The folder is first moved aside, then the record is removed, then the moved folder is
// removed: a failure brings the folder back, so record and folder go together.
void deleteEvent(platform::Dataset& eventList, const QString& programFolder);

// Connects the program to an event: Tdm::PastaEvento, Database1, the bingo record and the
// card model. On failure the previous event stays connected and DbError is thrown.
void connectEvent(Tdm& tdm, BingoState* state, const QString& pasta);

} // namespace orb::app
