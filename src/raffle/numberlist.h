#pragma once
// The list of ticket numbers to print again: its entry rules, the .Rif files, the checks of
// format and block, and its preparation into Rifa_rep for printing.
//
// An entry is "a" for one-number tickets and "a-b" for two-number tickets, as typed (leading
// zeros stay). .Rif files are Latin-1 text, one entry a line, written with CRLF.

#include "platform/services/notice.h"
#include "raffle/raffleblocks.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::raffle {

// The numbers of one entry.
struct ListEntry {
    int first = 0;
    std::optional<int> second;
};

struct EntryResult {
    std::optional<QString> entry;          // the entry to append; nothing when refused
    std::optional<platform::Notice> refusal;
    enum class Focus { None, First, Second } focus = Focus::None;
};

struct ListFileResult {
    bool done = false;
    QList<platform::Notice> notices;
};

struct PreparationResult {
    bool completed = false;
    int rows = 0;           // rows of Rifa_rep afterwards
    QList<platform::Notice> notices;
};

using ListProgressFn = std::function<void(int done, int total)>;

class NumberList {
public:
    QStringList entries;
    // Rifa_rep holds these entries for the chosen block; whoever changes the list or the block
    // clears it, a completed prepare() sets it.
    bool prepared = false;

    int count() const { return int(entries.size()); }
    bool isEmpty() const { return entries.isEmpty(); }

    // "Gravar Lista" on an empty list.
    static platform::Notice emptyListNotice();

    // "INCLUIR": the entry for the typed numbers, or the box that refuses them.
    static EntryResult makeEntry(TicketType type, int blockIndex, const QString& first, const QString& second);

    // A whole entry in digits ("12" or "12-640"); nothing for anything else.
    static std::optional<ListEntry> parse(const QString& entry);

    // The file "Gravar Lista" writes for the name the dialog gave: the name itself when it holds
    // ".Rif" (letter case counting), else the name + ".Rif".
    static QString fileNameFor(const QString& chosen);
    // Writes the list to the file named for `chosen`; a file the dialog did not already confirm
    // (".Rif" was added) is replaced only when `ask` says Yes.
    ListFileResult save(const QString& chosen, const platform::Ask& ask) const;
    // Reads a .Rif file (CRLF or LF) into the list; the boxes warn of a format that does not fit.
    ListFileResult load(const QString& file, TicketType type);

    // The first entry's format against the ticket type.
    std::optional<platform::Notice> formatMismatch(TicketType type, platform::MsgIcon icon) const;

    // The list made ready to print: checks every entry against the block, then, in one
    // transaction, empties Rifa_rep and (when `fillRows`, the list option) writes the entries as
    // Cod_num 1, 2, ...
    PreparationResult prepare(platform::Database& db, int blockIndex, bool fillRows,
                              const ListProgressFn& progress = {});

private:
    static std::optional<platform::Notice> invalidEntry(const QString& entry);
};

} // namespace orb::raffle
