#pragma once
// Ready-model report window of the 75x25 card: A5, one chance; made when the model panel first needs it.
#include "cards/windows/readymodelwindow.h"

namespace orb::cards {

class TFORM25_IMP_MOD_A5C1 : public ReadyModelWindow {
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A5C1(QWidget* parent = nullptr);
};

} // namespace orb::cards
