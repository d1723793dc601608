#pragma once
// The card bank of one model in the connected event: its counts, generation with the
// refusals that keep the chances consistent, deletion of the whole bank or of one
// chance, recreation of the whole bank (with its safety copy and restore), and the
// preparation and release of cards for the active bingo. Nothing here shows a window:
// results carry the texts to show, questions mid-run go through callbacks.

#include "cards/cardgenerator.h"
#include "cards/cardmodel.h"
#include "platform/services/notice.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::cards {


using ProgressFn = std::function<void(int done, int total)>;

// The counts of the bank as the window shows them.
struct BankCounts {
    int cards = 0;    // the single chance count: cards with a number above 0
    int chance2 = 0;  // the double chance count: cards whose A1C2 > 0
    int chance3 = 0;  // the triple chance count: cards whose A1C3 > 0
    int records = 0;  // "Saldo Atual": rows of the table
};

// State of the generate-and-print window's module; it outlives the window.
struct CardBankState {
    int TipoChance = 0;        // chance chosen: 1, 2, 3; 0 before any choice
    quint8 ModoTrabalho = 0;   // work mode: 2 = chance-1 grids differ from the other chances too
    int PararGeracao = 0;      // 1 = stop requested
};
CardBankState& cardBankState();

// The bingo record's values of one model, read back through the scrambler.
struct ModelRecord {
    QString totalCart = QStringLiteral("0");  // cards prepared for the bingo
    QString situacao;                          // "Bingo Ativo" or "Inativo"
    QString totalPremio;                       // number of prizes
    bool knownModel = true;
};

// Picture files the printing side offers, for a model.
struct ArtLists {
    QStringList ArquivosCabecalho;  // 0..18
    QStringList ArquivosCapa;       // 0..25
    QStringList ArquivosBorda;      // 0..10, entry 0 empty
};
ArtLists artFileLists(const QString& programFolder, int modelo);

// A positive whole number typed by the operator, or nothing.
std::optional<int> parseQuantity(const QString& text);

struct BankOperationResult {
    bool done = false;       // false: refused, cancelled or failed; nothing changed
    int rows = 0;            // rows changed
    QList<platform::Notice> notices;
};

struct PreparationResult {
    enum class Outcome { Prepared, Released, Corrected, Refused, Failed };
    Outcome outcome = Outcome::Refused;
    int total = 0;           // the model's prepared total now stored
    QString situacao;        // the model's situation now stored
    bool focusQuantity = false;  // give the quantity box the focus
    QList<platform::Notice> notices;
};

struct RecreationControl {
    GeneratorControl generator;                       // progress, stop of each chance run
    std::function<void(int chance)> chanceStarted;    // "Tipo em Andamento"
    // The boxes between the steps: each waits for its OK before the work goes on. Without
    // one they go by unseen.
    platform::Ask ask;
};

struct RecreationResult {
    RunOutcome outcome = RunOutcome::Refused;
    int cards = 0;           // cards of the new bank (0 unless Completed)
    QList<platform::Notice> notices;
};

struct SafetyCopyRestore {
    bool restored = false;
    bool endProgram = false;  // the program must close so it reopens on the restored bank
    QList<platform::Notice> notices;
};

class CardBank {
public:
    // The table of the model in db (the connected event).
    CardBank(platform::Database& db, int modelo);

    const CardModel& model() const { return *m_model; }
    platform::Table cardTable() const { return m_model->cardTable(); }

    // ---- counts ----
    // The three chance counts and the rows of the table.
    BankCounts MostrarSaldoDivido();
    int countPrepared();  // cards whose Codigo_cab is 1

    // ---- generation ("+ Gerar mais Cartelas +" after the window's own checks) ----
    // The refusal for a request, with its text; nothing when it may run.
    std::optional<platform::Notice> checkGenerate(int chance, int quantity);
    // Runs the model's generator; the notices end with the text to show after the run.
    GenerationResult generate(int chance, int quantity, int workMode, const GeneratorControl& control,
                              platform::RandomSource* random = nullptr);

    // ---- deletion ----
    // "Excluir Todas": every card, in one transaction.
    BankOperationResult excluirTodas(const ProgressFn& progress = {});
    // Clears the grid of chance 2 or 3 on every card that has it; chance 1 is refused.
    BankOperationResult ApagarDuplaTripla(quint8 chance, const ProgressFn& progress = {});

    // ---- recreation ----
    // The safety copy of this model's table in the connected event's "tmp" folder.
    QString safetyCopyFile() const;
    QString safetyCopyName() const;  // "bingo.txt", "bingo15.txt" or "bingo25.txt"
    // Takes the copy when there is none yet; a copy once taken is kept.
    void ensureSafetyCopy();
    // Replaces cards 1..quantidade by a new bank with all three chances, or changes nothing.
    RecreationResult recriar(int quantidade, const RecreationControl& control, int workMode,
                             platform::RandomSource* random = nullptr);
    // F12: puts the safety copy back into the connected event.
    SafetyCopyRestore restaurarCopiaSeguranca();

    // ---- bingo record and preparation ----
    ModelRecord lerCadastro();
    // "Preparar": quantity as typed in "Deseja preparar mais quantas ?".
    PreparationResult preparar(const QString& quantidade, const ProgressFn& progress = {});
    // "Zerar": releases every card.
    PreparationResult zerar(const ProgressFn& progress = {});

    // Rows handled per statement by the set-based operations (progress moves between them).
    void setChunkSize(int rows) { m_chunk = rows > 0 ? rows : 10000; }

private:
    QString table() const { return m_model->cardTable().quoted(); }
    int countWhere(const QString& where);
    int rangeUpdate(const std::function<int(qint64 after, qint64 upTo)>& run, qint64 from, qint64 to, int total,
                    const ProgressFn& progress);
    void storeRecord(int total, const QString& situacao);

    platform::Database& m_db;
    const CardModel* m_model;
    int m_chunk = 10000;
};

} // namespace orb::cards
