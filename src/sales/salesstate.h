#pragma once
// State of the sales windows' modules: it outlives one opening of a window, as the
// operators' habits expect (the register chosen last, appending or rewriting).

namespace orb::sales {

struct SalesState {
    // Sellers window: true appends the next hand-out; false rewrites `EntregaAberta`.
    bool IncluindoEntrega = true;
    int EntregaAberta = 0;      // `Itens` of the hand-out that "ALTERAR" opened

    // Cash window: true appends the next entry; false rewrites `LancamentoAberto`.
    bool Incluindo = true;
    int LancamentoAberto = 0;   // `Cod_desp` of the entry that "ALTERAR" opened
    int CodigoEvento = 0;       // the register looked up last; 0 before the first
};

SalesState& salesState();

} // namespace orb::sales
