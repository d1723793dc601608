/*
 * Asks the session for its missing-card-bank notice and shows it only when one is returned.
 */
#include "app/windows/cardbankwarning.h"
#include "app/session.h"
#include "platform/services/notice.h"

namespace orb::app {

void warnIfCardBankMissing(const Session& session)
{
    if (const auto notice = session.missingCardBankNotice())
        platform::showNotice(*notice);
}

} // namespace orb::app
