/*
 * Defines the model-15 A4C3 ready-print window; ReadyModelWindow supplies all of its behaviour.
 */
#include "cards/tform15_imp_mod_a4c3.h"

namespace orb {

TFORM15_IMP_MOD_A4C3::TFORM15_IMP_MOD_A4C3(QWidget* parent) : ReadyModelWindow(15, ReadyKind::A4C3, parent) {}

} // namespace orb
