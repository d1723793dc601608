/*
 * Disables a covered container while a panel over it shows, and finds the controls a panel
 * overlaps. CoverWatcher is owned by the panel and watches its show and hide events. It keeps a
 * count of covering panels in dynamic properties on the container, so covers can nest: the first
 * show records whether the container was enabled, and the last hide restores that.
 * forControlsUnder walks the window's widgets in window coordinates and passes each visible
 * control that meets the panel's rectangle to a callback.
 */
#include "platform/widgets/cover.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace orb::widgets {

namespace {

const char* const CoverCount = "orbCoverCount";
const char* const EnabledBeforeCover = "orbEnabledBeforeCover";

class CoverWatcher : public QObject {
public:
    CoverWatcher(QWidget* panel, QWidget* beneath) : QObject(panel), m_beneath(beneath) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // If the container has been destroyed, the QPointer is null and nothing is counted.
        if (!m_beneath)
            return QObject::eventFilter(o, e);
        // m_covering keeps a repeated Show, with no Hide between, from counting twice.
        if (e->type() == QEvent::Show && !m_covering) {
            m_covering = true;
            const int count = m_beneath->property(CoverCount).toInt();
            // The container's own state, apart from its parent's, is recorded only by the first
            // panel. With two panels the count goes 0→1→2, then 2→1→0, and it is restored only at
            // 0.
            if (count == 0)
                m_beneath->setProperty(EnabledBeforeCover, m_beneath->isEnabledTo(m_beneath->parentWidget()));
            m_beneath->setProperty(CoverCount, count + 1);
            m_beneath->setEnabled(false);
        } else if (e->type() == QEvent::Hide && m_covering) {
            m_covering = false;
            // Clamped so the count never goes below zero.
            const int count = std::max(0, m_beneath->property(CoverCount).toInt() - 1);
            m_beneath->setProperty(CoverCount, count);
            if (count == 0)
                m_beneath->setEnabled(m_beneath->property(EnabledBeforeCover).toBool());
        }
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<QWidget> m_beneath;
    bool m_covering = false;
};

// A widget that only holds others: looked into, never counted as a control itself.
bool isPlainContainer(const QWidget* w)
{
    const QMetaObject* m = w->metaObject();
    // A widget counts as plain only if it is exactly a QWidget or QFrame, not a subclass, or any
    // group box. Even then it counts only while it has a child widget; an empty one is treated as
    // a control.
    const bool plain = m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w);
    if (!plain)
        return false;
    for (const QObject* c : w->children())
        if (c->isWidgetType() && !static_cast<const QWidget*>(c)->isWindow())
            return true;
    return false;
}

template <typename F>
void forControlsUnder(const QWidget* panel, QWidget* container, const QRect& area, const F& f)
{
    const QWidget* window = panel->window();
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Skips separate windows, the panel itself, and widgets hidden within the window.
        if (!w || w->isWindow() || w == panel || !w->isVisibleTo(window))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!r.intersects(area))
            continue;
        // The panel's own ancestors are descended into rather than counted, so the panel's
        // siblings inside them are reached.
        if (w->isAncestorOf(panel) || isPlainContainer(w))
            forControlsUnder(panel, w, area, f);
        else
            f(w, r);
    }
}

QRect areaOf(const QWidget* panel)
{
    return QRect(panel->mapTo(panel->window(), QPoint(0, 0)), panel->size());
}

} // namespace

void disableBeneathWhileShown(QWidget* panel, QWidget* beneath)
{
    // The watcher is parented to the panel, so it is deleted with it.
    panel->installEventFilter(new CoverWatcher(panel, beneath));
}

QList<QWidget*> controlsCutBy(const QWidget* panel)
{
    QList<QWidget*> cut;
    const QRect area = areaOf(panel);
    forControlsUnder(panel, panel->window(), area, [&](QWidget* w, const QRect& r) {
        // A control counts as cut when it meets the panel's area but does not lie wholly inside
        // it.
        if (!area.contains(r))
            cut << w;
    });
    return cut;
}

QList<QWidget*> enabledControlsUnder(const QWidget* panel)
{
    QList<QWidget*> enabled;
    forControlsUnder(panel, panel->window(), areaOf(panel), [&](QWidget* w, const QRect&) {
        if (w->isEnabled())
            enabled << w;
    });
    return enabled;
}

} // namespace orb::widgets
