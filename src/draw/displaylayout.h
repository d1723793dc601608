#pragma once
// Where the public display puts its board, its sponsor panels and its overlays on a screen of
// any size. The board is drawn at one design size (1000x640) and grows or shrinks as a whole,
// keeping its proportions; the sponsor panels live in the side margins, never over the board.
// All rectangles are whole pixels; placing a design rectangle twice at one scale gives the same
// pixels, so laying out again never drifts.

#include <QRect>
#include <QSize>

namespace orb::draw {

// The board with its controls, at the size its controls were drawn for.
inline constexpr QSize BoardDesignSize{1000, 640};
// A sponsor panel ("PATROCINADORES" over its picture) at the same design size.
inline constexpr QSize SponsorPanelDesignSize{310, 444};
// The space kept between the board and a sponsor panel, at the board's design size.
inline constexpr int SponsorGap = 10;
// The smallest a sponsor panel gets next to the board, as a share of the board's scale: with
// narrower margins the board shrinks instead.
inline constexpr double SponsorMinShare = 0.6;
// The enlarged number's place over the board, and its heights without and with a sponsor
// picture under the number.
inline constexpr QPoint EnlargedDesignPos{293, 157};
inline constexpr int EnlargedDesignWidth = 420;
inline constexpr int EnlargedDesignHeight = 225;
inline constexpr int EnlargedDesignHeightTall = 385;
// The help panel over the board.
inline constexpr QRect HelpDesignRect{92, 48, 600, 480};

struct DisplayLayout {
    QSize screen;             // the area laid out, from (0, 0)
    double scale = 1;         // the board's, against its design size
    double sponsorScale = 0;  // the sponsor panels' (0 without sponsors)
    QRect board;              // the board's panel, in the screen's coordinates
    QRect sponsorLeft;        // the left sponsor panel; empty without sponsors
    QRect sponsorRight;       // the right sponsor panel
    QRect help;               // the help panel, in the board's coordinates

    // A design rectangle of the board placed at this scale, in the board's coordinates.
    QRect onBoard(const QRect& design) const { return scaled(design, scale); }
    // A design rectangle of a sponsor panel, in the panel's coordinates.
    QRect onSponsor(const QRect& design) const { return scaled(design, sponsorScale); }
    // The enlarged number's panel, in the board's coordinates; `tall` with a picture under it.
    QRect enlarged(bool tall) const;
    // A design font size (pixels) at the board's scale; never below one pixel.
    int boardFont(int designPixels) const { return font(designPixels, scale); }
    int sponsorFont(int designPixels) const { return font(designPixels, sponsorScale); }

    // Edges are rounded, not sizes: neighbouring rectangles stay neighbours at any scale.
    static QRect scaled(const QRect& design, double s);
    static int font(int designPixels, double s);
};

// The layout for a screen of `screen` pixels, with or without the sponsor panels.
DisplayLayout displayLayout(const QSize& screen, bool sponsors);

// A window of `size` centred on `available` and, when larger, cut down to it.
QRect centredWithin(const QSize& size, const QRect& available);

} // namespace orb::draw
