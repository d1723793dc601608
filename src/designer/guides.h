#pragma once
// The rulers of the design surface, the red markers that follow the mouse on them and the
// two blue guide lines pulled out of the rulers. Drawing aids only: nothing here is stored
// and no placement reads it.
//
// Positions come in the operator's screen frame of a maximised designer: the window's x, and
// its y plus the caption's height. The thresholds below are in that frame; the window turns
// its own coordinates into it with `screenFrame` (screen positions are hidden on some
// desktops, window ones are not).

#include <QList>
#include <QPoint>
#include <QString>

namespace orb::designer {

constexpr int CaptionHeight = 26;
inline QPoint screenFrame(QPoint inWindow) { return inWindow + QPoint(0, CaptionHeight); }

struct RulerTick {
    int at = 0;        // along the ruler
    int length = 0;    // across it
    bool operator==(const RulerTick&) const = default;
};
struct RulerLabel {
    int at = 0;
    QString text;
    bool operator==(const RulerLabel&) const = default;
};

// Top ruler (window, 1148 x 20 at top 57): a long tick every 38 pixels from 38 to 1102, a short
// one halfway, "0" to "29" beside the long ticks.
QList<RulerTick> topRulerTicks();
QList<RulerLabel> topRulerLabels();
// Left ruler (surface, 20 x 1128): a long mark every centimetre from 36 to 1098, a short one
// halfway, numbered 1 to 29.
QList<RulerTick> leftRulerTicks();
QList<RulerLabel> leftRulerLabels();

constexpr int LongTick = 18;
constexpr int ShortTick = 10;

// The guide state and the handlers of the two covers and the two guides.
class Guides {
public:
    // The four flags of the design surface; cleared when the window shows.
    bool movingVertical = false;
    bool movingHorizontal = false;
    bool verticalPinned = false;
    bool horizontalPinned = false;

    // The guides (hidden from the window's creation) and the markers.
    bool verticalVisible = false;
    int verticalLeft = 10;          // surface
    bool horizontalVisible = false;
    int horizontalTop = 65;         // window
    int markerLeft = 0;             // sh_ponte, window
    int markerTop = 0;              // sv_ponte, surface

    static constexpr int VerticalFromPageMax = 777;
    static constexpr int VerticalMax = 1125;
    static constexpr int HorizontalMax = 1125;
    // Where a guide pulled out by keyboard lands: a centimetre into the page (the surface
    // starts 77 pixels down the window).
    static constexpr int PulledLeft = 38;
    static constexpr int PulledTop = 77 + 38;

    void clearFlags();

    // Every move over a cover or a guide: `at` in the screen frame, `localY` relative to the
    // control under the cursor.
    void moveMarkers(QPoint at, int localY);

    // The page's cover, beside the left ruler.
    void pagePress(QPoint at);
    void pageMove(QPoint at);
    void pageRelease(QPoint at);
    // The vertical guide line.
    void verticalPress(QPoint at);
    void verticalMove(QPoint at);
    void verticalRelease(QPoint at);
    // The top ruler's cover.
    void rulerPress(QPoint at);
    void rulerMove(QPoint at);
    void rulerRelease(QPoint at);
    // The horizontal guide line.
    void horizontalPress(QPoint at);
    void horizontalMove(QPoint at);
    void horizontalRelease(QPoint at);

    // Keyboard: pull a guide out onto the page (placed, left there), move it, take it away.
    void pullVertical();
    void pullHorizontal();
    void nudgeVertical(int dx);
    void nudgeHorizontal(int dy);
    void removeVertical();
    void removeHorizontal();

private:
    void placeHorizontal(int y);
};

} // namespace orb::designer
