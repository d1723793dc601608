/*
 * Shows notices through the installed dialogs, using the details box only when a notice carries
 * details.
 */
#include "platform/services/notice.h"

namespace orb::platform {

int showNotice(const Notice& notice)
{
    Dialogs* d = services().dialogs;
    // With no dialogs installed, nothing is shown and the notice's default button is returned.
    if (!d)
        return notice.defaultButton;
    const QString title = notice.title.isEmpty() ? Dialogs::applicationTitle() : notice.title;
    if (!notice.details.isEmpty())
        return d->askWithDetails(title, notice.text, notice.details, notice.icon, notice.buttons, notice.defaultButton);
    return d->ask(title, notice.text, notice.icon, notice.buttons, notice.defaultButton);
}

void showNotices(const QList<Notice>& notices)
{
    for (const Notice& n : notices)
        showNotice(n);
}

} // namespace orb::platform
