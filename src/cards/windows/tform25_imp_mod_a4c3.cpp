/*
 * Sets the 75x25 card window to model 25 with kind A4C3.
 */
#include "cards/windows/tform25_imp_mod_a4c3.h"

using namespace orb::platform;

namespace orb::cards {

TFORM25_IMP_MOD_A4C3::TFORM25_IMP_MOD_A4C3(QWidget* parent) : ReadyModelWindow(25, ReadyKind::A4C3, parent) {}

} // namespace orb::cards
