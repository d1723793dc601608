#pragma once
// A choice reacts to being chosen, however the operator chose it: a click, the keyboard, or an
// assistive tool that only toggles the button (no click then).
#include <QAbstractButton>
#include <QMetaObject>
#include <memory>

namespace orb::widgets {

// Runs `handler` each time `button` becomes checked, and again on a click of the button already
// checked (as a click always ran it). Only for buttons the program never checks itself.
template <typename Handler>
void onChosen(QAbstractButton* button, QObject* context, Handler handler)
{
    auto toggledNow = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::toggled, context, [=](bool on) {
        if (!on)
            return;
        // A click toggles first, then reports the click: that click is the same choice.
        *toggledNow = true;
        QMetaObject::invokeMethod(context, [toggledNow] { *toggledNow = false; }, Qt::QueuedConnection);
        handler();
    });
    QObject::connect(button, &QAbstractButton::clicked, context, [=] {
        if (*toggledNow) {
            *toggledNow = false;
            return;
        }
        if (button->isChecked())
            handler();
    });
}

} // namespace orb::widgets
