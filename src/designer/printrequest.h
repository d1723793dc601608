#pragma once
// What the designer's print button hands the positioned print: everything that print reads of
// the designer or of the generate-and-print window. It sits with the designer, which fills it;
// positioned printing stands on the designer and takes it as it is.

#include "cards/readyprint.h"

#include <QString>

namespace orb::designer {

struct PrintRequest {
    int model = 20;             // 20, 25 or 15: the card table and the numbers per column
    int slotCount = 0;          // grid slots of the sheet, one per prize-list entry
    bool twoPerSheet = false;   // two A5 cards on one A4 sheet
    int prizeCount = 0;         // prizes of the event
    int chanceType = 0;         // 0 single, 1 double, 2 triple chance
    int orientation = 0;        // 0 portrait, 1 landscape
    QString paper;              // "A4" or "A5": the paper and the layout records
    cards::CardRange range;
    // The background pictures the designer shows (empty: none) and its picture mode ("E": stretched).
    QString backgroundA4, backgroundA5;
    QString backgroundMode;
};

} // namespace orb::designer
