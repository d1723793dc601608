/*
 * Records every accessibility event Qt would hand the platform bridge into one list shared by all
 * `HeardEvents` objects, reading each object's name and description at the moment the event fires.
 * The constructor turns the platform's accessibility on and installs `record` as Qt's update
 * handler, and the destructor puts both back. The query methods then filter the list by event type
 * and object.
 */
#include "heardevents.h"
#include "platform/widgets/spoken.h"

#include <QAccessibleInterface>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace orb::test {

namespace {

// Lives outside any instance, so every `HeardEvents` reads and clears the same list.
QList<HeardEvents::Heard> g_heard;
QAccessible::UpdateHandler g_previous = nullptr;
bool g_wasActive = false;

// Qt hands events on only while the platform says assistive tools listen; the headless
// platform never says so by itself.
QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

void record(QAccessibleEvent* e)
{
    // The name and description stay empty when the event offers no accessible interface.
    HeardEvents::Heard h{e->type(), e->object(), e->child(), {}, {}, {}, -1};
    if (e->type() == QAccessible::TextCaretMoved)
        h.cursor = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition();
    // `announcedFor` is a QPointer, so it reads null once that control is destroyed.
    if (e->type() == QAccessible::ObjectShow)
        h.announcedFor = widgets::announcedBy(e->object());
    if (QAccessibleInterface* i = e->accessibleInterface()) {
        h.name = i->text(QAccessible::Name);
        h.description = i->text(QAccessible::Description);
    }
    g_heard << h;
}

} // namespace

HeardEvents::HeardEvents()
{
    g_heard.clear();
    // Saves the previous state so the destructor can restore it, not just switch accessibility
    // off.
    g_wasActive = QAccessible::isActive();
    if (QPlatformAccessibility* a = platformAccessibility())
        a->setActive(true);
    g_previous = QAccessible::installUpdateHandler(record);
}

HeardEvents::~HeardEvents()
{
    // Puts back the handler that was installed before, so Qt stops calling `record` after this.
    QAccessible::installUpdateHandler(g_previous);
    if (QPlatformAccessibility* a = platformAccessibility())
        a->setActive(g_wasActive);
    g_heard.clear();
}

void HeardEvents::clear()
{
    g_heard.clear();
}

const QList<HeardEvents::Heard>& HeardEvents::all() const
{
    return g_heard;
}

QStringList HeardEvents::descriptionsOf(const QObject* object) const
{
    QStringList out;
    for (const Heard& h : g_heard)
        if (h.type == QAccessible::ObjectShow && h.announcedFor && h.announcedFor == object)
            out << h.name;
    return out;
}

QStringList HeardEvents::focusClaimedBesides(const QObject* focused) const
{
    QStringList out;
    for (const Heard& h : g_heard) {
        if (h.type != QAccessible::Focus || h.object == focused)
            continue;
        // A focus event whose object has since been destroyed is listed under "?". For example, a
        // QListView focusing item 3 named "Pedras" gives "QListView «Pedras» item 3".
        const QString cls = h.object ? QString::fromLatin1(h.object->metaObject()->className()) : QStringLiteral("?");
        out << QStringLiteral("%1 «%2»%3").arg(cls, h.name,
                                               h.child >= 0 ? QStringLiteral(" item %1").arg(h.child) : QString());
    }
    return out;
}

} // namespace orb::test
