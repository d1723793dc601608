#pragma once
// The attached screens as the players' screen rule sees them (draw/playersscreen.h), and the
// screen it picks for a verification window.

#include "draw/playersscreen.h"
#include <QGuiApplication>
#include <QList>
#include <functional>

class QObject;
class QScreen;
class QWidget;

namespace orb::draw {

// `screens` in their order, the one `operatorWindow` is on flagged as the operator's.
QList<ScreenInfo> screenInfos(const QList<QScreen*>& screens, const QWidget* operatorWindow);

// The players' screen among `screens` for the verification window `operatorWindow`, with the
// choice kept in the settings; null only when no screen is attached.
QScreen* playersScreenFor(const QWidget* operatorWindow, const QList<QScreen*>& screens = QGuiApplication::screens());

// Calls `settled` with the attached screens once a change of them is over, for as long as
// `owner` lives: the window system sends a burst of signals for one change, and a screen going
// away is still listed while its removal is told. The function returned asks for the same
// after another signal that may change the pick.
std::function<void()> followScreenChanges(QObject* owner, std::function<void(const QList<QScreen*>&)> settled);

} // namespace orb::draw
