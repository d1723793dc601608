#pragma once
// How the program's own windows are presented to a screen reader. They are work windows the
// operator stays in, not questions: a screen reader reads a dialog whole each time it becomes
// active again (after every message box), every caption and value in it, while a window is
// announced by its title and the control with the focus. Message boxes stay dialogs: their
// text is what they are for.

namespace orb::widgets {

// From now on, every window of the program built on QDialog is heard as a window, and the
// parts Qt builds lists, tables and menu bars from (viewports, headers, scroll bars) are not
// offered as children of theirs. Safe to call more than once.
void hearWorkWindowsAsWindows();

} // namespace orb::widgets
