/*
 * Paints a label's text on one line, cut at the right end so it fits. The whole text shows as a
 * tool tip only when it was cut, and only when no tool tip has been set explicitly.
 */
#include "platform/widgets/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace orb::widgets {

QString ElidedLabel::shownText() const
{
    // The available width is the contents width less the margin on both sides.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

bool ElidedLabel::event(QEvent* e)
{
    // An explicit tool tip wins and is left to QLabel. Otherwise the event is consumed, and the
    // tip appears only when the painted text differs from text().
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (shownText() != text())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

} // namespace orb::widgets
