#pragma once
// Ready-model report window of the 75x25 card: A4, one chance, and the four mini cards per sheet; made at start-up.
#include "cards/windows/readymodelwindow.h"

namespace orb::cards {

class TFORM25_IMP_MOD_A4C1 : public ReadyModelWindow {
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A4C1(QWidget* parent = nullptr);
};

} // namespace orb::cards
