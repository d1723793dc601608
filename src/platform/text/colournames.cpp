/*
 * Holds the sixteen colours in one function-local array, built once, and returns it by reference.
 */
#include "platform/text/colournames.h"

namespace orb::platform {

const std::array<NamedColour, 16>& standardColours()
{
    // Components run 0-255 in red, green, blue order; as a 0x00BBGGRR number, Marrom (128, 0, 0)
    // is 0x00000080 and Azul (0, 0, 255) is 0x00FF0000.
    static const std::array<NamedColour, 16> cores = {{
        {QStringLiteral("Preto"), 0, 0, 0},
        {QStringLiteral("Marrom"), 128, 0, 0},
        {QStringLiteral("Verde"), 0, 128, 0},
        {QStringLiteral("Oliva"), 128, 128, 0},
        {QStringLiteral("Azul-marinho"), 0, 0, 128},
        {QStringLiteral("Roxo"), 128, 0, 128},
        {QStringLiteral("Azul-petróleo"), 0, 128, 128},
        {QStringLiteral("Cinza"), 128, 128, 128},
        {QStringLiteral("Prata"), 192, 192, 192},
        {QStringLiteral("Vermelho"), 255, 0, 0},
        {QStringLiteral("Verde-limão"), 0, 255, 0},
        {QStringLiteral("Amarelo"), 255, 255, 0},
        {QStringLiteral("Azul"), 0, 0, 255},
        {QStringLiteral("Fúcsia"), 255, 0, 255},
        {QStringLiteral("Água"), 0, 255, 255},
        {QStringLiteral("Branco"), 255, 255, 255},
    }};
    return cores;
}

} // namespace orb::platform
