#pragma once
// A menu that a button opens: where the mouse clicked it, or under the button when it was
// pressed from the keyboard (or by an assistive tool), where the eye looks for it, ready for
// the arrows.
#include <QPoint>

class QAbstractButton;
class QMenu;

namespace orb::widgets {

// Pops the menu up at the place with its first usable item current, so that the arrows and
// Enter work at once and a screen reader reads the menu and that item out. An item that holds
// a submenu becomes current without opening it: Down still moves along this menu, Right or
// Enter opens the submenu.
void popupReady(QMenu* menu, const QPoint& at);

// Starts telling clicks of the button from key presses. A button whose handler calls
// popupFromButton is watched when it is built; openMenuFrom watches its button itself.
void watchMenuButton(QAbstractButton* button);

// Opens the menu whenever the button is clicked.
void openMenuFrom(QAbstractButton* button, QMenu* menu);

// For a handler of the button that decides to open the menu: at the pointer after a click,
// otherwise (a key, an assistive tool, a button never watched) under the button, ready.
void popupFromButton(QAbstractButton* button, QMenu* menu);

} // namespace orb::widgets
