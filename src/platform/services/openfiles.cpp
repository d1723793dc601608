/*
 * Raises the process's soft limit on open descriptors through getrlimit and setrlimit.
 */
#include "platform/services/openfiles.h"

#include <algorithm>
#include <sys/resource.h>

namespace orb::platform {

long raiseOpenFileLimit(long wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    // An unlimited or already large enough soft limit is left as it is, so the limit is never
    // lowered.
    if (limit.rlim_cur != RLIM_INFINITY && rlim_t(wanted) > limit.rlim_cur) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? rlim_t(wanted) : std::min(rlim_t(wanted), limit.rlim_max);
        // If setrlimit fails, the old limit stays in force and is what gets returned.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    // An unlimited limit reports `wanted`, since any count fits under it.
    return limit.rlim_cur == RLIM_INFINITY ? wanted : long(limit.rlim_cur);
}

} // namespace orb::platform
