/*
 * Runs the work once per flag. The flag is set before the work, so a failure or a later show does
 * not run it again. A std::exception becomes an error notice with the given title.
 */
#include "platform/widgets/firstshow.h"
#include "platform/services/notice.h"

#include <exception>

namespace orb::widgets {

void runOnFirstShow(bool& shown, const std::function<void()>& work, const QString& errorTitle)
{
    if (shown)
        return;
    shown = true;
    try {
        work();
    } catch (const std::exception& ex) {
        platform::showNotice({errorTitle, QString::fromStdString(ex.what()), platform::MsgIcon::Error});
    }
}

} // namespace orb::widgets
