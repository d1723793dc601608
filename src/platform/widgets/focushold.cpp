#include "platform/widgets/focushold.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace orb::widgets {

namespace {

QHash<const QWidget*, int>& holdsByWindow()
{
    static QHash<const QWidget*, int> holds;
    return holds;
}

} // namespace

FocusHold::FocusHold(const QWidget* window) : m_window(window)
{
    ++holdsByWindow()[m_window];
}

FocusHold::~FocusHold()
{
    auto& holds = holdsByWindow();
    if (--holds[m_window] <= 0)
        holds.remove(m_window);
}

bool FocusHold::holds(const QWidget* window)
{
    return holdsByWindow().contains(window);
}

void returnFocus(QWidget* control)
{
    if (!control || !control->isEnabled() || !control->isVisible())
        return;
    // A message box shown meanwhile takes the focus; when it closes the window cannot hand it
    // back to a disabled control, so the window may be active with no focus at all.
    if (QApplication::focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace orb::widgets
