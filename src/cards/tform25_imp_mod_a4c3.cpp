/*
 * Defines the model-25 A4C3 ready-print window; ReadyModelWindow supplies all of its behaviour.
 */
#include "cards/tform25_imp_mod_a4c3.h"

namespace orb {

TFORM25_IMP_MOD_A4C3::TFORM25_IMP_MOD_A4C3(QWidget* parent) : ReadyModelWindow(25, ReadyKind::A4C3, parent) {}

} // namespace orb
