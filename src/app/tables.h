#pragma once
// The tables of a folder's bingo.db, each under the file name the program knows it by.

#include "platform/storage/table.h"

namespace orb::app::tables {

// Functions rather than constants: a table may be named while other files' statics are made.
inline platform::Table identifica() { return platform::Table(QStringLiteral("identifica.DB")); }
inline platform::Table eventGer() { return platform::Table(QStringLiteral("Event_ger.db")); }
inline platform::Table anot() { return platform::Table(QStringLiteral("anot.db")); }
inline platform::Table confGrav() { return platform::Table(QStringLiteral("Conf_Grav.DB")); }
inline platform::Table pos() { return platform::Table(QStringLiteral("pos.DB")); }
inline platform::Table pos15() { return platform::Table(QStringLiteral("pos15.DB")); }
inline platform::Table pos25() { return platform::Table(QStringLiteral("pos25.DB")); }
inline platform::Table rifaCad() { return platform::Table(QStringLiteral("Rifa_cad.DB")); }
inline platform::Table rifaBase() { return platform::Table(QStringLiteral("RifaBase.db")); }
inline platform::Table rifaRep() { return platform::Table(QStringLiteral("Rifa_rep.DB")); }
inline platform::Table rifaEdy() { return platform::Table(QStringLiteral("Rifa_edy.DB")); }
inline platform::Table cadVendedor() { return platform::Table(QStringLiteral("cadVendedor.db")); }
inline platform::Table cartEntre() { return platform::Table(QStringLiteral("cart_entre.DB")); }
// The card table of a model of 20, 25 or 15 numbers; anything else is the 20-number one.
inline platform::Table cardTable(int numbers)
{
    return platform::Table(numbers == 25 ? QStringLiteral("cartelas25.DB") : numbers == 15 ? QStringLiteral("cartelas15.DB") : QStringLiteral("cartelas.DB"));
}
inline platform::Table cadCx() { return platform::Table(QStringLiteral("Cad_cx.db")); }
inline platform::Table caixa() { return platform::Table(QStringLiteral("Caixa.DB")); }

// The layout records of a card model (`pos` for 75x20, `pos25`, `pos15`): where the designer
// places and the positioned print prints each item; a null table for any other model.
inline platform::Table layoutTable(int model)
{
    switch (model) {
    case 20: return pos();
    case 25: return pos25();
    case 15: return pos15();
    default: return {};
    }
}

} // namespace orb::app::tables
