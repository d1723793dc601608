/*
 * Sets the 75x25 card window to model 25 with kind A4C2.
 */
#include "cards/windows/tform25_imp_mod_a4c2.h"

using namespace orb::platform;

namespace orb::cards {

TFORM25_IMP_MOD_A4C2::TFORM25_IMP_MOD_A4C2(QWidget* parent) : ReadyModelWindow(25, ReadyKind::A4C2, parent) {}

} // namespace orb::cards
