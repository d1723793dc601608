#pragma once
// The sixteen standard colours every colour box lists, in the same order and under the same
// Portuguese names, whether it stores the colour as a QColor or as a 0x00BBGGRR number.
#include <QString>
#include <array>

namespace orb::platform {

struct NamedColour {
    QString name;
    int red = 0;
    int green = 0;
    int blue = 0;
};

const std::array<NamedColour, 16>& standardColours();

} // namespace orb::platform
