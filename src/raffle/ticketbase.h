#pragma once
// The base of ticket numbers (RifaBase): its rebuild for a block, the partner shuffle of
// two-number tickets, what it holds for printing, and the check of the older Rifa_edy list.
//
// Row r of the base is the r-th in rowid order. After a rebuild for a block of N numbers and
// half H, rows 1..N hold 0..N-1, rows 1..H carry in the block's partner column a permutation
// of H..N-1 and every other row leaves that column empty.

#include "platform/services/notice.h"
#include <QList>
#include <functional>

namespace orb::platform {
class Database;
class RandomSource;
} // namespace orb::platform

namespace orb::raffle {

struct RebuildProgress {
    enum Phase { Clear, Fill, Partners };
    Phase phase = Fill;
    int done = 0;
    int total = 0;
};
using RebuildProgressFn = std::function<void(const RebuildProgress&)>;

struct RebuildResult {
    bool changed = false;   // the base was rewritten (all of it, in one transaction)
    int rows = 0;           // rows of the base afterwards
    QList<platform::Notice> notices;
};

class TicketBase {
public:
    // A base of more rows than this holds the 99,999 block: it is kept and reused.
    static constexpr int ReuseAbove = 90000;

    explicit TicketBase(platform::Database& db);

    int rowCount();

    // "RECRIAR" for the size chosen in "TOTAL A CRIAR" (-1: none). Either the whole rebuild is
    // stored or the base stays as it was.
    RebuildResult rebuild(int blockIndex, platform::RandomSource& random, const RebuildProgressFn& progress = {});

    // H..N-1 in the order rows 1..H receive them: a Fisher-Yates shuffle, j = random.below(i + 1)
    // for i from H-1 down to 1.
    static QList<int> shuffledPartners(int half, platform::RandomSource& random);

    // Whether the base holds every number from..to of the block and, for two numbers, their partners.
    bool holds(int blockIndex, bool twoNumbers, int from, int to);

    // "Ver o que falta": rows 3,972 on of Rifa_edy against 8,972..9,999.
    QList<platform::Notice> checkMissing();

private:
    void writePartners(int blockIndex, platform::RandomSource& random, const RebuildProgressFn& progress);

    platform::Database& m_db;
};

} // namespace orb::raffle
