/*
 * Finds the session's board among its direct children; nullptr when absent.
 */
#include "draw/hallboard.h"
#include "app/session.h"

namespace orb::draw {

HallBoard* HallBoard::of(app::Session& session)
{
    return session.findChild<HallBoard*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace orb::draw
