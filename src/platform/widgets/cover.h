#pragma once
// Panels that open over part of their window. Such a panel hides what lies under it whole,
// and what it hides is disabled while it shows: neither Tab nor a screen reader may reach a
// control the operator cannot see.

#include <QList>

class QWidget;

namespace orb::widgets {

// While `panel` shows, `beneath` (a container the panel hides whole) is disabled. The controls
// in it keep their own states throughout, so a handler may still enable or disable them, and
// `isEnabledTo(beneath)` reads them; `beneath` comes back as it was when the last panel over
// it hides. Called while the panel is hidden.
void disableBeneathWhileShown(QWidget* panel, QWidget* beneath);

// The visible controls of the panel's window that the panel overlaps without hiding them whole
// (plain containers are looked into, not counted). Empty for a panel laid out as it should be.
QList<QWidget*> controlsCutBy(const QWidget* panel);
// The visible controls the panel overlaps, whole or not, that are still enabled.
QList<QWidget*> enabledControlsUnder(const QWidget* panel);

} // namespace orb::widgets
