#pragma once
// Where a card's numbers land on a cover picture. The shipped covers are drawn to this plan
// (letters B I N G O in the top strip, then one light cell per number) and the ready-made
// layouts print every grid to the same plan, so numbers sit in the cells at any size.

namespace orb::cards {

struct CoverGeometry {
    int rows = 4;                // numbers per column
    double aspect = 1.0;         // width / height of the picture
    double headerFraction = 0.2; // the letter strip's share of the height; the rows share the rest
};

// 75x20, 75x25 and 75x15; anything else gets 75x20.
constexpr CoverGeometry coverGeometry(int modelo)
{
    if (modelo == 25)
        return {5, 63.8 / 71.2, 0.164};
    if (modelo == 15)
        return {3, 72.0 / 57.4, 0.2526};
    return {4, 70.1 / 65.9, 0.2125};
}

} // namespace orb::cards
