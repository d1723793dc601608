/*
 * Gives every caller the one shared SalesState, built on first use.
 */
#include "sales/salesstate.h"

namespace orb::sales {

SalesState& salesState()
{
    static SalesState state;
    return state;
}

} // namespace orb::sales
