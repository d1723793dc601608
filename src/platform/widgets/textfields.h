#pragma once
// How every one-line text field is read by a screen reader: line edits (ours and Qt's), the
// read-only field, the edits of combo boxes, spin boxes and date boxes.
//
// Orca speaks a field's line run by run of its text attributes, so that each run can be said
// in its own language, and Qt's own interface for a line edit answers every offset with an
// empty run: Orca then stops a character short of the end ("10" for "100", nothing for "0").
// Qt's word boundary at the end of a line edit's text never returns either. The interfaces
// made here answer one run that covers the whole value, and the character, word, sentence and
// line around any offset, the end included. A field with a mask is heard as Tab brings the
// focus in, not taken for a mere move of its cursor.

#include <QList>
#include <QString>

namespace orb::widgets {

// From now on, every text field of the kinds above is offered to assistive tools through the
// interfaces of this file. Called once at start-up, before the first window is built: a field
// asked about before keeps Qt's interface. Safe to call more than once.
void hearTextFieldsWhole();

// Where the words of `text` start, as the fields' interfaces cut it: a word runs from its
// first letter or digit to the next word's ("R$ " and "10,00"). The first starts at 0.
QList<int> wordStarts(const QString& text);

} // namespace orb::widgets
