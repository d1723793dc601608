#pragma once
// Windows as a screen reader hears them: every control, picture button, titled panel and
// label that shows something must be spoken with the words on screen, never with an object
// name or anything that reads like one.

#include <QString>
#include <QStringList>

class QAccessibleTextInterface;
class QWidget;

namespace orb::test {

// What assistive tools are told the widget is called.
QString spokenName(QWidget* w);
// A single token such as "LBL_PEDRAS", "btnOk10" or "check_2P": starts with a letter or an
// underscore, and holds an underscore or a letter followed by a digit. Values that start with
// a digit ("01", "75x20") are values, not names.
bool looksLikeIdentifier(const QString& s);
// Makes every hidden panel and progress bar of the window visible (over and over, for panels
// inside panels), so the walk reaches what they hold.
void showPanels(QWidget* window);
// The widgets of a shown window that speak wrongly, one line each:
// "objectName (Class) fault: spoken «…», shows «…»". Names are read as a screen reader on
// this platform receives them, through the widget's accessible interface. Wrong is: a
// focusable control, picture button, titled group or label showing text that is silent; a
// name that is the object name or reads like one; a control whose name holds no letter or
// digit (a symbol read out by its character name); a button, check box or radio button whose
// name leaves out its caption; a label whose name leaves out what it shows; a choice box heard
// by its current choice (or one of its items) with no caption tied to it, or whose typed-in
// field has no caption; a progress bar that does not say in words what it counts, or whose
// value is not heard; a read-only field whose value is heard neither in its name nor as the
// text it offers to be read; a control that says words meant for the mouse (its tool tip's
// "Clique para…") in its name or description; a text field, combo boxes' and spin boxes' own
// included, whose text is not heard whole (textHeardWrong); a text field or text box that
// takes no typing told editable or not told read-only, or one that takes typing not told
// editable.
QStringList misspokenWidgets(QWidget* window);
// What a screen reader reading the text `t` offers would get other than `expected`, one line
// each; empty when every way of reading it gives back the whole text. The ways: the text
// between any two offsets; the attribute runs, each covering the offset asked for, merged as
// Orca merges them to speak a line run by run; and the character, word, sentence and line at,
// before and after every offset, the end included, each with the text between its bounds, the
// pieces of each kind following one another over the whole text.
QStringList textHeardWrong(QAccessibleTextInterface* t, const QString& expected);
// The text a field holds as a screen reader must hear it: a line edit's value (or a star a
// character when hidden), a spin box's text; a null string for another widget.
QString fieldText(QWidget* w);
// Shows the window with its panels and walks it: the lines of `misspokenWidgets`, each also
// written to the test's log.
QStringList walkWindow(QWidget* window);

} // namespace orb::test
