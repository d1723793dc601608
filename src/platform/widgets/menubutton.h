#pragma once
// A menu that a button opens: where the mouse clicked it, or under the button when it was
// pressed from the keyboard (or by an assistive tool), where the eye looks for it.
#include <QPoint>

class QAbstractButton;
class QMenu;

namespace orb::widgets {

// Pops the menu up at the place with its first usable item current, so that the arrows and
// Enter work at once and a screen reader reads the menu and that item out.
void popupReady(QMenu* menu, const QPoint& at);

// Opens the menu whenever the button is clicked.
void openMenuFrom(QAbstractButton* button, QMenu* menu);

// For a handler of the button that decides to open the menu: at the pointer when the pointer
// is over the button (a click), otherwise under the button, ready for the keyboard.
void popupFromButton(QAbstractButton* button, QMenu* menu);

} // namespace orb::widgets
