#pragma once
// Where the cards print over our art. The shipped pictures are drawn to these plans (by
// tools/print_art) and the ready-made layouts print to the same plans, so at any size the
// numbers sit in the cells of a cover and the texts of a card on the plain parts of its border.

namespace orb::cards {

// A cover: letters B I N G O in the top strip, then one light cell per number.
struct CoverGeometry {
    int rows = 4;                // numbers per column
    double aspect = 1.0;         // width / height of the picture
    double headerFraction = 0.2; // the letter strip's share of the height; the rows share the rest
};

// 75x20, 75x25 and 75x15; anything else gets 75x20.
constexpr CoverGeometry coverGeometry(int modelNumber)
{
    if (modelNumber == 25)
        return {5, 63.8 / 71.2, 0.164};
    if (modelNumber == 15)
        return {3, 72.0 / 57.4, 0.2526};
    return {4, 70.1 / 65.9, 0.2125};
}

// The light part of a cell, centred in it, as a share of the cell's width and of its height: an
// ellipse (a disc on a square cell) or a box with rounded corners that holds that ellipse. A
// number printed inside the ellipse stays on light ground on every cover.
inline constexpr double CellFill = 0.88;

// A border: a decorated band along the sides and the bottom, and a taller plain strip along the
// top where the card's top line prints; inside them the card is white. Shares of the picture's
// width (sides) and height (top, bottom).
struct BorderGeometry {
    double side = 0.025;
    double top = 0.052;
    double bottom = 0.025;
};
inline constexpr BorderGeometry borderGeometry{};

// A header: a decorated rim; the texts of the page header print on the plain panel inside it.
// Shares of the picture's width (left and right) and height (top and bottom).
struct HeaderGeometry {
    double side = 0.018;
    double edge = 0.07;
};
inline constexpr HeaderGeometry headerGeometry{};

} // namespace orb::cards
