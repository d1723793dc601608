/*
 * Computes ruler tick and label positions and runs the state of the two guide lines on the design
 * surface. Each guide has a moving flag set by a press, a pinned flag set once the pointer passes
 * a threshold, and a visible flag; a release hides a guide that was not pinned, so a guide stays
 * only after being dragged far enough onto the page. The mouse handlers take positions already in
 * the screen frame, and the keyboard handlers pull, nudge and remove a guide without a drag.
 */
#include "designer/guides.h"

#include <algorithm>

namespace orb::designer {

namespace {
// Pixels per centimetre on the top ruler.
constexpr int TopSpacing = 38;
constexpr int LeftFirst = 36;
constexpr int LeftLast = 1098;
constexpr int Centimetres = 29;

// The left ruler's centimetre k (1..29): spread evenly from the first mark to the last.
int leftMark(int k) { return LeftFirst + ((k - 1) * (LeftLast - LeftFirst) * 2 + (Centimetres - 1)) / ((Centimetres - 1) * 2); }
} // namespace

// A short tick at 19 + 38k and a long one at 38 + 38k for k = 0..28, then a closing short tick at
// 1121: 59 ticks in all.
QList<RulerTick> topRulerTicks()
{
    QList<RulerTick> ticks;
    for (int k = 0; k < Centimetres; ++k) {
        ticks.append({TopSpacing / 2 + k * TopSpacing, ShortTick});
        ticks.append({TopSpacing + k * TopSpacing, LongTick});
    }
    ticks.append({TopSpacing / 2 + Centimetres * TopSpacing, ShortTick});
    return ticks;
}

// Thirty labels, "0" to "29", at 0, 38, ..., 1102.
QList<RulerLabel> topRulerLabels()
{
    QList<RulerLabel> labels;
    for (int k = 0; k <= Centimetres; ++k)
        labels.append({k * TopSpacing, QString::number(k)});
    return labels;
}

// Long marks from leftMark: 36, 74, ... up to 1098 at centimetre 29; each short mark sits halfway
// from the previous long one, the first at (0 + 36) / 2 = 18.
QList<RulerTick> leftRulerTicks()
{
    QList<RulerTick> ticks;
    int previous = 0;
    for (int k = 1; k <= Centimetres; ++k) {
        const int at = leftMark(k);
        ticks.append({(previous + at) / 2, ShortTick});
        ticks.append({at, LongTick});
        previous = at;
    }
    return ticks;
}

QList<RulerLabel> leftRulerLabels()
{
    QList<RulerLabel> labels;
    for (int k = 1; k <= Centimetres; ++k)
        labels.append({leftMark(k), QString::number(k)});
    return labels;
}

void Guides::clearFlags()
{
    movingVertical = movingHorizontal = verticalPinned = horizontalPinned = false;
}

void Guides::moveMarkers(QPoint at, int localY)
{
    markerLeft = at.x();
    markerTop = localY;
}

// Past the maximum the guide stops at 1125; otherwise the caption height comes off, so y 200 puts
// its top at 174.
void Guides::placeHorizontal(int y) { horizontalTop = y > HorizontalMax ? HorizontalMax : y - CaptionHeight; }

// ---- the vertical guide ----

void Guides::pagePress(QPoint at)
{
    movingVertical = true;
    // A press shows the guide only at the ruler's edge (x up to 20); farther in, it just starts a
    // move.
    if (at.x() <= 20 && !verticalVisible)
        verticalVisible = true;
}

void Guides::pageMove(QPoint at)
{
    if (movingVertical) {
        // A pinned guide dragged back to x 19 or less stops following.
        if (verticalPinned && at.x() <= 19)
            movingVertical = false;
        // From the page the guide goes no further right than 777.
        verticalLeft = std::min(at.x(), VerticalFromPageMax);
    }
    if (movingHorizontal && !horizontalPinned)
        placeHorizontal(at.y());
}

void Guides::pageRelease(QPoint at)
{
    movingVertical = movingHorizontal = false;
    // The release position decides pinning: beyond x 20 or y 79 the guide stays; otherwise it is
    // hidden.
    if (at.x() > 20)
        verticalPinned = true;
    if (at.y() > 79)
        horizontalPinned = true;
    if (!verticalPinned)
        verticalVisible = false;
    if (!horizontalPinned)
        horizontalVisible = false;
}

void Guides::verticalPress(QPoint at) { pagePress(at); }

void Guides::verticalMove(QPoint at)
{
    if (!movingVertical)
        return;
    // Dragging past x 20 pins the guide; dragging a pinned one back to x 10 or less removes it.
    if (at.x() > 20)
        verticalPinned = true;
    if (verticalPinned && at.x() <= 10) {
        verticalPinned = movingVertical = false;
        verticalVisible = false;
    }
    // Dragged by itself, the guide may reach 1125, farther than from the page.
    verticalLeft = std::min(at.x(), VerticalMax);
}

void Guides::verticalRelease(QPoint)
{
    movingVertical = false;
    if (!verticalPinned)
        verticalVisible = false;
}

// ---- the horizontal guide ----

void Guides::rulerPress(QPoint)
{
    movingHorizontal = true;
    horizontalVisible = true;
}

void Guides::rulerMove(QPoint at)
{
    if (!movingHorizontal)
        return;
    // Past y 78 the guide pins; a pinned guide back at y 79 or above is taken away.
    if (at.y() > 78)
        horizontalPinned = true;
    if (horizontalPinned && at.y() <= 79) {
        horizontalPinned = movingHorizontal = false;
        horizontalVisible = false;
    }
    placeHorizontal(at.y());
}

void Guides::rulerRelease(QPoint)
{
    // Unlike the other releases, this one clears the pin and leaves visibility as it is.
    movingHorizontal = horizontalPinned = false;
}

void Guides::horizontalPress(QPoint at)
{
    movingHorizontal = true;
    // A press near the ruler (y up to 80) shows the guide only when it is not pinned.
    if (at.y() <= 80)
        horizontalVisible = !horizontalPinned;
}

void Guides::horizontalMove(QPoint at)
{
    if (!movingHorizontal)
        return;
    if (at.y() >= 79)
        horizontalPinned = true;
    if (horizontalPinned && at.y() <= 79) {
        horizontalPinned = movingHorizontal = false;
        horizontalVisible = false;
    }
    // E.g. y 50 gives 79, y 300 gives 274, y 1200 gives 1125.
    horizontalTop = at.y() > HorizontalMax ? HorizontalMax : at.y() <= 79 ? 79 : at.y() - CaptionHeight;
}

void Guides::horizontalRelease(QPoint)
{
    movingHorizontal = false;
    if (!horizontalPinned)
        horizontalVisible = false;
}

// ---- keyboard ----
// The same resting places a drag leaves: on the page, fixed, not following.

void Guides::pullVertical()
{
    movingVertical = false;
    verticalPinned = true;
    // A hidden guide, or one still at the ruler edge, jumps a centimetre into the page; otherwise
    // it stays where it is, held within the maximum.
    if (!verticalVisible || verticalLeft <= 20)
        verticalLeft = PulledLeft;
    verticalVisible = true;
    verticalLeft = std::min(verticalLeft, VerticalMax);
}

void Guides::pullHorizontal()
{
    movingHorizontal = false;
    horizontalPinned = true;
    // Above 80 minus the caption (54) counts as still in the ruler, so the guide goes to
    // PulledTop.
    if (!horizontalVisible || horizontalTop < 80 - CaptionHeight)
        horizontalTop = PulledTop;
    horizontalVisible = true;
    horizontalTop = std::min(horizontalTop, HorizontalMax);
}

void Guides::nudgeVertical(int dx)
{
    // Ignored while hidden; the lower bound 21 keeps the guide off the ruler, so from 25 a nudge
    // of -10 stops at 21.
    if (verticalVisible)
        verticalLeft = std::clamp(verticalLeft + dx, 21, VerticalMax);
}

void Guides::nudgeHorizontal(int dy)
{
    // Held between 54 and 1125, the same bounds pullHorizontal uses.
    if (horizontalVisible)
        horizontalTop = std::clamp(horizontalTop + dy, 80 - CaptionHeight, HorizontalMax);
}

void Guides::removeVertical()
{
    movingVertical = verticalPinned = false;
    verticalVisible = false;
}

void Guides::removeHorizontal()
{
    movingHorizontal = horizontalPinned = false;
    horizontalVisible = false;
}

} // namespace orb::designer
