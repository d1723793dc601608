#pragma once
// Ready-model report window of the 75x15 card: A4 and A5, three chances (models I and II on A4); made when the model panel first needs it.
#include "cards/windows/readymodelwindow.h"

namespace orb::cards {

class TFORM15_IMP_MOD_A4C3 : public ReadyModelWindow {
    Q_OBJECT
public:
    explicit TFORM15_IMP_MOD_A4C3(QWidget* parent = nullptr);
};

} // namespace orb::cards
