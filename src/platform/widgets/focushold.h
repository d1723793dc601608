#pragma once
// Work that disables or hides controls leaves the keyboard focus where the operator has it.
// Qt hands the focus of a control it disables or hides to the next control in the window's
// chain, and a screen reader reads every control the focus passes: a run that disables a
// dozen controls and enables them again is heard as a dozen controls. While a FocusHold on a
// window lives, the window refuses those moves: the control keeps the focus (disabled, or
// hidden until the window gives the focus to another) and nothing is heard.

class QWidget;

namespace orb::widgets {

class FocusHold {
public:
    explicit FocusHold(const QWidget* window);
    ~FocusHold();
    FocusHold(const FocusHold&) = delete;
    FocusHold& operator=(const FocusHold&) = delete;

    // For the window's focusNextPrevChild: while this is true, answer true and move nothing.
    // Tab is not refused: holds last only while controls are disabled, enabled or hidden.
    static bool holds(const QWidget* window);

private:
    const QWidget* m_window;
};

// After work that held the focus: gives it back to `control` when the focus has left it or it
// lost the focus to a message box, and `control` can take it again. A control that kept the
// focus all along hears nothing new.
void returnFocus(QWidget* control);

} // namespace orb::widgets
