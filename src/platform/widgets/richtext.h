#pragma once
// The rich-text tools the notes pad and the raffle text share: the colour list and the
// check that a whole selection carries a format.

#include <QTextCharFormat>
#include <functional>

class QComboBox;
class QTextEdit;

namespace orb::widgets {

// True when every character of the selection (or the typing format without one) has the property.
bool selectionHas(QTextEdit* edit, const std::function<bool(const QTextCharFormat&)>& has);

// The sixteen standard colours with their swatches, the window's own colours when asked,
// then "Nenhuma", "Padrão" and "Personalizada..." (which carries no colour: the caller asks).
void fillColourBox(QComboBox* box, bool withWindowColours);

} // namespace orb::widgets
