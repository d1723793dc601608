#include "platform/services/notice.h"

namespace orb::platform {

void showNotice(const Notice& notice)
{
    Dialogs* d = services().dialogs;
    if (!d)
        return;
    if (notice.title.isEmpty() && notice.icon == MsgIcon::None)
        d->showMessage(notice.text);
    else
        d->ask(notice.title.isEmpty() ? Dialogs::applicationTitle() : notice.title, notice.text, notice.icon, Ok, Ok);
}

void showNotices(const QList<Notice>& notices)
{
    for (const Notice& n : notices)
        showNotice(n);
}

} // namespace orb::platform
