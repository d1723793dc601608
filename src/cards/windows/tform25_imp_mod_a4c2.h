#pragma once
// Ready-model report window of the 75x25 card: A4 and A5, two chances (models I and II on A4); made when the model panel first needs it.
#include "cards/windows/readymodelwindow.h"

namespace orb::cards {

class TFORM25_IMP_MOD_A4C2 : public ReadyModelWindow {
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A4C2(QWidget* parent = nullptr);
};

} // namespace orb::cards
