/*
 * Draws text in a rectangle as QPainter::drawText does, but keeps each shaped QTextLayout in a
 * hash so that a repeated label is shaped only once. handled() decides whether a call can take
 * this path, and any other call goes straight to QPainter::drawText. draw() builds a Key from the
 * text, font, device DPI, flags, box size and direction, and looks it up under the mutex. On a
 * miss it lays the text out at the origin, then offsets each line for alignment and clips when the
 * text spills out of the box. The hash is emptied all at once when it reaches MaxKept entries.
 */
#include "platform/report/textlayouts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace orb::report {

namespace {

// Only these flags are matched by the code below; any other bit sends the call to QPainter.
constexpr int HandledFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom
                           | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextWordWrap | Qt::TextDontClip;

bool handled(const QPainter& p, int flags, const QString& text)
{
    const Qt::LayoutDirection direction = p.layoutDirection();
    // Right-to-left text, whether set on the painter or detected under an automatic direction, is
    // left to QPainter.
    if ((flags & ~HandledFlags) != 0 || direction == Qt::RightToLeft
        || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft()))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Any of these characters stops the cached path for the whole text.
        if (u == u'\r' || u == u'\n' || u == u'\t' || u == 0x9c)
            return false;
    }
    return true;
}

} // namespace

// One text laid out in lines at the origin, as QPainter lays out a text in a box.
struct TextLayouts::Laid {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal height = 0;
};

TextLayouts::TextLayouts() = default;
TextLayouts::~TextLayouts() = default;

int TextLayouts::kept() const
{
    std::lock_guard lock(m_mutex);
    return int(m_laid.size());
}

size_t qHash(const TextLayouts::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.dpi, key.flags, key.width, key.height, int(key.direction));
}

void TextLayouts::draw(QPainter& p, const QRectF& r, int flags, const QString& text)
{
    if (!p.isActive() || text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    if (!handled(p, flags, text)) {
        p.drawText(r, flags, text);
        return;
    }
    // No horizontal alignment means left, and the key is built after this line, so both forms
    // share one cached layout.
    if (!(flags & Qt::AlignHorizontal_Mask))
        flags |= Qt::AlignLeft;
    const bool dontClip = flags & Qt::TextDontClip;

    // Lines, widths and heights exactly as QPainter's own layout of a text in a box makes them:
    // each line on a whole unit, a text that does not wrap laid out on one unbounded line, and
    // lines stop once the box is full unless the text may spill.
    Key key{text, p.font(), p.device() ? p.device()->logicalDpiY() : 0, flags, r.width(), r.height(), p.layoutDirection()};
    // The lock is held through both layout and drawing, so concurrent calls run one at a time.
    std::lock_guard lock(m_mutex);
    std::shared_ptr<const Laid> laid = m_laid.value(key);
    if (!laid) {
        auto made = std::make_shared<Laid>();
        made->layout = std::make_unique<QTextLayout>(text, key.font);
        QTextOption option;
        option.setTextDirection(key.direction);
        option.setAlignment(Qt::AlignLeft);
        made->layout->setTextOption(option);
        made->layout->setCacheEnabled(true);
        // Without word wrap, all the text lands on one very wide line; with it, a negative box
        // width is taken as zero.
        const qreal lineWidth = (flags & Qt::TextWordWrap) ? qMax<qreal>(0, r.width()) : qreal(0x01000000);
        const qreal leading = QFontMetricsF(key.font).leading();
        qreal height = -leading, width = 0;
        made->layout->beginLayout();
        for (;;) {
            QTextLine line = made->layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = qMax(width, line.naturalTextWidth());
            // The line that crosses the bottom edge is kept and later clipped; no lines are laid
            // out after it.
            if (!dontClip && height >= r.height())
                break;
        }
        made->layout->endLayout();
        made->width = width;
        made->height = height;
        // Clearing the hash still leaves `made` alive through its own shared_ptr.
        if (m_laid.size() >= MaxKept)
            m_laid.clear();
        m_laid.insert(key, made);
        laid = std::move(made);
    }

    qreal yoff = 0;
    // A block taller than the box gets a negative offset here, so bottom or centre alignment
    // pushes it above the top edge.
    if (flags & Qt::AlignBottom)
        yoff = r.height() - laid->height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - laid->height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - laid->width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - laid->width) / 2;
    // A text larger than its box is cut at the box's edges.
    const bool clip = !dontClip && !r.contains(QRectF(r.x() + xoff, r.y() + yoff, laid->width, laid->height));
    // The painter state is saved only when clipping, so the clip rectangle does not outlast this
    // call.
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < laid->layout->lineCount(); ++i) {
        const QTextLine line = laid->layout->lineAt(i);
        const qreal advance = line.horizontalAdvance();
        // Each line is aligned by its own advance, not by the block width used for the clip test.
        xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            xoff = (r.width() - advance) / 2;
        line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip)
        p.restore();
}

} // namespace orb::report
