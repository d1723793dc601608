#pragma once
// What a screen reader is told: every accessibility event Qt would hand the platform's bridge,
// recorded while one of these lives, with what the object said at that moment.

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace orb::test {

class HeardEvents {
public:
    struct Heard {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child;
        QString name;
        QString description;
        // For a notification of widgets::announce() as it shows: the control it speaks for.
        QPointer<QObject> announcedFor;
        // For a move of the caret: where it is, in the text the object offers.
        int cursor = -1;
    };

    // Makes Qt behave as if a screen reader were listening, and records from then on.
    HeardEvents();
    ~HeardEvents();
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    void clear();
    const QList<Heard>& all() const;
    // The words announced for `object` (widgets::announce), in order, one per notification
    // shown: what a screen reader speaks for it.
    QStringList descriptionsOf(const QObject* object) const;
    // Every object, other than `focused`, that claimed the accessibility focus, as
    // "Class «name»" lines: a screen reader would read them over the control in use.
    QStringList focusClaimedBesides(const QObject* focused) const;
};

} // namespace orb::test
