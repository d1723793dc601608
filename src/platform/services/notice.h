#pragma once
// Logic never opens a box: it returns what the operator must be told as notices, and asks
// its questions through an Ask it is given. A window shows the notices, in order, and
// passes showNotice as the Ask; tests read the notices and answer from a script.

#include "platform/services/services.h"
#include <QList>
#include <QString>
#include <functional>

namespace orb::platform {

struct Notice {
    QString title;   // empty: the application's title
    QString text;
    MsgIcon icon = MsgIcon::None;
    int buttons = Ok;
    int defaultButton = Ok;
    // More than the text says, shown only when the operator asks for it: a screen reader
    // reads the text, not a wall of words.
    QString details;
    bool operator==(const Notice&) const = default;
};

// A plain message: no icon, under the application's title.
inline Notice plainNotice(const QString& text) { return {QString(), text, MsgIcon::None}; }
inline Notice boxNotice(const QString& title, const QString& text, MsgIcon icon) { return {title, text, icon}; }
// An error box under the application's title: a read or write that failed, an entry refused.
inline Notice errorNotice(const QString& text) { return {QString(), text, MsgIcon::Error}; }
// A box with a short text and the rest behind its details.
inline Notice detailedNotice(const QString& title, const QString& text, const QString& details, MsgIcon icon)
{
    return {title, text, icon, Ok, Ok, details};
}
// A Yes/No question.
inline Notice question(const QString& title, const QString& text, MsgIcon icon, int defaultButton = No)
{
    return {title, text, icon, Yes | No, defaultButton};
}

// Shows through services().dialogs and returns the button pressed (the default button when
// there are no dialogs).
int showNotice(const Notice& notice);
// One box each, in order.
void showNotices(const QList<Notice>& notices);

// How logic asks the operator something and hears the button pressed.
using Ask = std::function<int(const Notice&)>;
inline Ask askThroughDialogs() { return [](const Notice& n) { return showNotice(n); }; }

} // namespace orb::platform
