#pragma once
// Card bank work returns what the operator must be told instead of showing it, so a
// window decides when to show it and tests read it.

#include "platform/services/services.h"
#include <QList>
#include <QString>

namespace orb::platform {

struct Notice {
    QString title;   // empty: a plain message under the application's title
    QString text;
    MsgIcon icon = MsgIcon::None;
    bool operator==(const Notice&) const = default;
};

inline Notice plainNotice(const QString& text) { return {QString(), text, MsgIcon::None}; }

// Shows through services().dialogs, one box each, in order.
void showNotice(const Notice& notice);
void showNotices(const QList<Notice>& notices);

} // namespace orb::platform
