/*
 * Sets the 75x25 card window to model 25 with kind A5C1.
 */
#include "cards/windows/tform25_imp_mod_a5c1.h"

using namespace orb::platform;

namespace orb::cards {

TFORM25_IMP_MOD_A5C1::TFORM25_IMP_MOD_A5C1(QWidget* parent) : ReadyModelWindow(25, ReadyKind::A5C1, parent) {}

} // namespace orb::cards
