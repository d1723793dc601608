#pragma once
// What the main window owns for every feature window: the bingo record, the active
// card table and its name, the card model, the prepared total, the paper chosen last,
// and the run's draw counters. Kept apart from the window so logic can be tested bare.

#include "platform/services/notice.h"
#include "platform/storage/dataset.h"
#include <QString>
#include <memory>
#include <optional>

namespace orb::app {

class Tdm;

struct ModelInfo {
    quint8 modelo = 0;        // 20, 25 or 15
    platform::Table tabela;   // the model's card table
};

// The model of a ModeloB text: exact and case-sensitive; empty is "75x20"; anything else is nothing.
std::optional<ModelInfo> modelFromText(const QString& modeloB);

class BingoState {
public:
    explicit BingoState(Tdm* tdm);
    virtual ~BingoState();

    Tdm* dmodule;
    platform::Dataset* tabIdent;        // identifica
    platform::Dataset* tabcart;         // the active card table
    platform::Dataset* Tab_atual_conf;  // the active card table, filtered
    platform::Dataset* Tab_numcart;     // a card table, filtered
    platform::Dataset* Query1;          // ad-hoc statements on the card table
    platform::Dataset* tab_vend;        // cadVendedor
    platform::Dataset* tab_entrega;     // cart_entre

    quint8 ModeloCartela = 0;
    QString TabelaCartelas;
    QString TotalCartelas;
    QString FormatoAtual;

    // Run-wide values of the main window's module.
    int NumerosCartela = 0;
    int NumerosColuna = 0;
    int PedraSorteada = 0;
    int PedrasConferidas = 0;
    int PassoAnimacao = 0;
    int PassoGiro = 0;
    bool SorteioIniciado = false;
    int UltimaPedra = 0;
    QString ArteBorda;
    QString ArteCapa;

    // Chooses the active card table from the record's ModeloB; an unknown text keeps the previous model.
    void AtivarModeloBingo();
    // The warning when the active model's card table is missing from the connected event.
    std::optional<platform::Notice> avisoBaseCartelas() const;
    // Shows that warning: the main window does; a state without a window tells no one.
    virtual void VerificarBaseCartelas() {}
    // The prepared total of the active model, read back from the bingo record.
    QString totalPreparadoDoModelo() const;
    // The active card table.
    platform::Table cardTable() const { return platform::Table(TabelaCartelas); }

    void closeDatasets();

private:
    std::unique_ptr<QObject> m_owner;
};

// The one main state of the run (the main window in the programs).
BingoState* bingo();
void setBingo(BingoState* state);

} // namespace orb::app
