#pragma once
// A "Fechar" button for windows where Escape does something else, or nothing: reached with
// Tab and pressed with Enter or Space, as the keyboard user expects of any button.
#include <QRect>

class QPushButton;
class QWidget;

namespace orb::widgets {

// Named "btn_fechar"; closes `window` as its title bar's close button would.
QPushButton* makeCloseButton(QWidget* window, const QRect& r);

} // namespace orb::widgets
