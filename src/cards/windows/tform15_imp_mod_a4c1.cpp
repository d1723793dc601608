/*
 * Sets the 75x15 card window to model 15 with kind A4C1.
 */
#include "cards/windows/tform15_imp_mod_a4c1.h"

using namespace orb::platform;

namespace orb::cards {

TFORM15_IMP_MOD_A4C1::TFORM15_IMP_MOD_A4C1(QWidget* parent) : ReadyModelWindow(15, ReadyKind::A4C1, parent) {}

} // namespace orb::cards
