#include "draw/displaylayout.h"

#include <algorithm>
#include <cmath>

namespace orb::draw {

QRect DisplayLayout::scaled(const QRect& design, double s)
{
    const int left = int(std::lround(design.x() * s));
    const int top = int(std::lround(design.y() * s));
    const int right = int(std::lround((design.x() + design.width()) * s));
    const int bottom = int(std::lround((design.y() + design.height()) * s));
    return {left, top, right - left, bottom - top};
}

int DisplayLayout::font(int designPixels, double s)
{
    return std::max(1, int(std::lround(designPixels * s)));
}

QRect DisplayLayout::enlarged(bool tall) const
{
    return onBoard({EnlargedDesignPos, QSize(EnlargedDesignWidth, tall ? EnlargedDesignHeightTall : EnlargedDesignHeight)});
}

DisplayLayout displayLayout(const QSize& screen, bool sponsors)
{
    DisplayLayout l;
    l.screen = screen;
    const double w = std::max(screen.width(), 1);
    const double h = std::max(screen.height(), 1);
    const double bw = BoardDesignSize.width();
    const double bh = BoardDesignSize.height();
    double s = std::min(w / bw, h / bh);
    if (sponsors) {
        // Each margin holds a gap and a panel of at least its smallest share; a tighter screen
        // takes the room from the board.
        // A few pixels are kept for rounding the board, the margins and the gaps.
        const double side = SponsorGap + SponsorMinShare * SponsorPanelDesignSize.width();
        s = std::min(s, std::max(w - 6, 1.0) / (bw + 2 * side));
    }
    l.scale = s;
    const QRect board = DisplayLayout::scaled({QPoint(0, 0), BoardDesignSize}, s);
    l.board = board.translated((screen.width() - board.width()) / 2, (screen.height() - board.height()) / 2);
    l.help = l.onBoard(HelpDesignRect);
    if (!sponsors)
        return l;

    // The panels fill their margins as far as the screen's height allows, but never grow
    // past the board's own scale; a pixel is kept spare against rounding.
    const int gap = int(std::lround(SponsorGap * s));
    const int room = std::min(l.board.x(), screen.width() - l.board.x() - l.board.width()) - gap;
    const double p = std::min({(room - 1) / double(SponsorPanelDesignSize.width()),
                               (screen.height() - 1) / double(SponsorPanelDesignSize.height()), s});
    l.sponsorScale = std::max(p, 0.0);
    const QRect panel = DisplayLayout::scaled({QPoint(0, 0), SponsorPanelDesignSize}, l.sponsorScale);
    const int top = (screen.height() - panel.height()) / 2;
    const int leftRoom = l.board.x() - gap;
    const int rightStart = l.board.x() + l.board.width() + gap;
    l.sponsorLeft = panel.translated((leftRoom - panel.width()) / 2, top);
    l.sponsorRight = panel.translated(rightStart + (screen.width() - rightStart - panel.width()) / 2, top);
    return l;
}

QRect centredWithin(const QSize& size, const QRect& available)
{
    const QSize s = size.boundedTo(available.size());
    return {available.x() + (available.width() - s.width()) / 2, available.y() + (available.height() - s.height()) / 2,
            s.width(), s.height()};
}

} // namespace orb::draw
