#pragma once
// A journal beside a database file is replayed into it by SQLite on the first opening, and
// SQLite cannot tell its own journal from one copied in from another file: a WAL is
// self-consistent wherever it came from. So the journal is judged here before anything
// opens the file, on a copy of the pair, and one that is not the file's own is set aside.

#include <QString>
#include <optional>

namespace orb::platform {

// Judges the `-wal` and `-journal` beside `file`. A WAL whose replay would leave the file
// damaged, lose one of its tables, or put back an older state of it (its last page 1 or its
// size behind the file's), or one SQLite would not read at all, and any `-journal` (the program
// never writes one), is renamed to "<journal>.estranho-<date-time>" (never deleted), and the
// Portuguese sentence naming both files is returned. Nothing when every journal is kept, and
// nothing is judged while another program holds the file open: its journals are live. For a file
// no connection of this process holds: for one it holds, nothing is judged. The database file
// itself is only read, through the engine. Throws DbError when such a journal cannot be
// renamed, for then the file must not be opened.
std::optional<QString> setAsideForeignJournal(const QString& file);

} // namespace orb::platform
