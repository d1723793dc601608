/*
 * Sets the 75x20 card window to model 20 with kind A4C1.
 */
#include "cards/windows/tform_imp_mod_a4c1.h"

using namespace orb::platform;

namespace orb::cards {

TFORM_IMP_MOD_A4C1::TFORM_IMP_MOD_A4C1(QWidget* parent) : ReadyModelWindow(20, ReadyKind::A4C1, parent) {}

} // namespace orb::cards
