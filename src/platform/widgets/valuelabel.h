#pragma once
// A label that shows a value (a count, an amount, the ball just drawn) speaks it after the
// caption that gives it meaning, "Pedras sorteadas: 12", and follows the value whenever the
// label's text changes: the name is read from the text each time it is asked for, so the
// places that set the text need nothing more.
#include <QString>

class QLabel;

namespace orb::widgets {

// Call before the label is first shown. An accessible name set on the label still wins.
void speakValue(QLabel* label, const QString& caption);
// What `label` is spoken as: "<caption>: <text shown>", the caption alone while it shows
// nothing, and the text alone when no caption was given.
QString spokenValue(const QLabel* label);

} // namespace orb::widgets
