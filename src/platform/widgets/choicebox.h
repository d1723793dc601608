#pragma once
// A choice box speaks the caption that says what is chosen, then the choice: "Cor dos números:
// Preto". On Linux, Qt's own interface for a choice box speaks only the current choice and
// ignores the accessible name, so a screen reader user would hear "Preto" and not know of
// what; this one keeps everything else a choice box offers (its list, its text field, opening
// and closing the list) and follows every new choice, as the value labels follow their value.
#include <QString>

class QComboBox;

namespace orb::widgets {

// Call when the box is built, after it is made editable if it is. The typed-in text field of
// an editable box is named by the caption too, as a screen reader reaches it on its own.
void speakCaption(QComboBox* box, const QString& caption);
// What `box` is spoken as: "<caption>: <choice>", the caption alone while nothing is chosen.
QString spokenChoice(const QComboBox* box);
// For a box whose change the window answers with a result of its own: the box no longer tells
// its new choice by itself, and the window puts spokenChoice() before its result, so one key
// gives one announcement.
void tellChoiceWithResult(QComboBox* box);

} // namespace orb::widgets
