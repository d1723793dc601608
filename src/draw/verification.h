#pragma once
// The verification: what the verification window shows and every check and step behind its
// buttons, without a widget. The window binds its controls to `view()` and calls these
// operations; the draw window, the public display and the round resume reach the one running
// verification through `conferencia()` and hear what it writes into them through a listener.
//
// A step (start, zero, a number registered or taken back, a resume) runs to its end before
// anything else: nothing here processes window messages, and a call that arrives during a
// step is refused.

#include "draw/cardstore.h"
#include "draw/rounds.h"
#include "draw/scoring.h"
#include "platform/services/notice.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace orb::platform {
class Database;
}
namespace orb::app {
class BingoState;
}

namespace orb::draw {

// Board colours: not called, called, the last called.
enum class BoardColour : std::uint8_t { Grey, Lime, Yellow };

// What the verification writes into the other windows of the draw (the draw window, the
// public display, the quina list). Each window registers one while it lives.
class ConferenciaListener {
public:
    virtual ~ConferenciaListener() = default;
    virtual void conferenciaChanged() {}            // anything the windows show
    virtual void progressChanged(int /*value*/, int /*maximum*/) {}
    virtual void numberEditCleared() {}             // `Txt_pedra` (and the display's edit) emptied
    virtual void winnerBanner(bool /*blinking*/) {} // `Timer2` and the draw window's `Lbl_Avisa_ganha`
    virtual void quinaAlert(const QList<int>& /*cartelas*/) {}
    virtual void winnerNotice() {}                  // the display's winner notice
    virtual void beep() {}
    virtual void focusNumber() {}                   // `Txt_pedra` gets the focus
    virtual void closeRequested() {}                // linked: back to the draw window
};

// What the window shows, in the Part's names.
struct ConferenciaView {
    QString bitbtn15Caption = QStringLiteral("INICIAR");
    bool BitBtn9Enabled = false;
    bool BitBtn14Enabled = true;
    int chance = 0;            // 0 none, 1 `RDB_C1`, 2 `RDB_C2`, 3 `RDB_C3`
    int condition = 0;         // 0 none, 1 `RDB_COND1`, 2 `RDB_COND2`
    bool optionsEnabled = true;
    bool optionCaptionsRed = false;  // the chosen options' captions
    bool quinaVisible = false; // `check_quina` and `Shp_quina`
    bool quinaEnabled = true;
    bool quinaChecked = false;
    QString Label78 = QStringLiteral("PONTUAÇÃO DAS CARTELAS");
    bool Label78Visible = true;
    bool Timer2Running = false;
    QString Lbl_maiorponto = QStringLiteral("00");
    QString LBL_NUM_CART_PONTUADAS = QStringLiteral("0");
    QString LBL_TOTALPEDRAS_CHAM = QStringLiteral("0");
    QString Label7 = QStringLiteral("Progresso da Conferência");
    QString LBL_MODELOBINGO = QStringLiteral("00 x 00");
    QString LBL_TOTAL_PREP = QStringLiteral("0");
    QString LBL_TOTAL_VAL = QStringLiteral("0");
    int tab = 0;               // 0 "MAIS PONTOS", 1 "MENOS PONTOS"
    bool Panel16White = true;
    bool menosPontosCovered = false;  // `Panel_desat_menosPonto` over a disabled `DBGrid1`
    std::array<BoardColour, 76> board{};   // index 1..75
    QStringList ListBox2;      // the numbers registered, two digits each
};

struct Outcome {
    bool done = false;                 // the step happened
    QList<platform::Notice> notices;   // to show after it, in order
    bool closeWindow = false;          // the rounds window closes itself (a resume)
};

class Conferencia {
public:
    // Reads the prepared cards of the active card table; a journal ahead of it is replayed first.
    Conferencia(app::BingoState& bingo, platform::Database& db, const LoadProgress& progress = {});
    // Writes the pending scores.
    ~Conferencia();
    Conferencia(const Conferencia&) = delete;
    Conferencia& operator=(const Conferencia&) = delete;

    const ConferenciaView& view() const { return m_view; }
    const ScoringEngine& engine() const { return *m_engine; }
    app::BingoState& bingo() { return m_bingo; }
    platform::Database& database() { return m_db; }
    QString tableFile() const { return m_table; }

    void addListener(ConferenciaListener* l);
    void removeListener(ConferenciaListener* l);

    // The draw window while it is open: it answers with its `LBL_TIPO_CONF`.
    void setDrawLink(std::function<QString()> tipoConf) { m_drawTipoConf = std::move(tipoConf); }
    bool linked() const { return bool(m_drawTipoConf); }
    // While linked, numbers, starts and zeroings come from the draw only: the operator's own
    // buttons would leave the draw's list and the board apart. The draw makes its calls inside
    // `fromDraw`.
    template <typename F> auto fromDraw(F&& f)
    {
        const bool previous = m_fromDraw;
        m_fromDraw = true;
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{m_fromDraw, previous};
        return f();
    }
    bool refusesOperator() const { return linked() && !m_fromDraw; }

    // ---- public values of the window ----
    int MaiorPontuacao = 0;
    int QtdMaiorPontos = 0;
    int MenorPontuacao = 0;
    int QtdMenorPontos = 0;
    int SomenteValidadas = 0;
    int TelaCheiaAberta = 0;
    int RodadaRetomada = 0;
    bool MenosPontosAtivo = false;
    int codGrav() const { return m_codGrav; }   // the round being recorded, 0 before its first number
    bool busy() const { return m_busy; }

    // ---- showing ----
    // `FormCreate`: the prepared and validated counts.
    void FormCreate();
    // `FormShow`: the model, the quina box (offered on 75x25 once the quina list exists), the
    // first tab, `MENOSPONTOS` from the settings.
    void FormShow(bool quinaOffered);

    // ---- operations ----
    Outcome bitbtn15Click(const platform::Ask& ask);     // checks, then start or zero
    Outcome IniciarConf(const platform::Ask& ask);       // start or zero
    void ZerandoPontos();
    Outcome BitBtn14Click(const QString& txtPedra);      // register a number
    Outcome BitBtn9Click(const QString& txtPedra, const platform::Ask& ask);  // take it back
    // The quina list's "Prosseguir Sorteio": the listed cards' TQ becomes 0.
    Outcome resetQuina();

    // ---- options ----
    Outcome chooseChance(int chance);            // `RDB_C1Click`..`RDB_C3Click`
    Outcome chanceMouseUp();                     // `RDB_C1MouseUp`..: linked, closes back to the draw
    Outcome conditionMouseDown();                // refusal while numbers are registered
    void chooseCondition(int condition);         // `RDB_COND1Click`, `RDB_COND2Click`
    Outcome quinaMouseUp(bool ticked);           // `check_quinaMouseUp`
    platform::Notice Label17Click() const;       // "Leia..."
    platform::Notice Img_ativarClick() const;
    void TabSheet1Show();
    void TabSheet2Show();

    // ---- closing ----
    // `FormClose`: true when the window may close.
    bool FormClose(const platform::Ask& ask);
    // Writes the cards whose scores changed, with the journal marker, in one transaction.
    void writePending();

    // ---- recorded rounds (the rounds window) ----
    RoundStore& rounds() { return m_rounds; }
    // `Excluir1Click`: deletes one round after asking.
    Outcome excluirRodada(int codGrav, const platform::Ask& ask);
    // `BitBtn1Click`: deletes every round after asking.
    Outcome zerarRodadas(const platform::Ask& ask);
    // `BitBtn2Click`: resumes the selected round, which must be the last one.
    // `replaying` hears when a replay begins and ends (the rounds window turns translucent).
    Outcome retomarRodada(const RoundRecord& selected, bool isLast, const platform::Ask& ask,
                          const std::function<void(bool)>& replaying = {});

private:
    Outcome incluir(const QString& txtPedra);
    bool optionsChosen(Outcome& out) const;
    void record(JournalStep step, const QStringList& list, int count);
    void afterRanking();
    void winnerCheck(bool notice);
    void setRunning(bool running);
    void changed();
    void progress(int value, int maximum);
    std::optional<int> parseNumber(const QString& text, Outcome& out, bool clearOnRange);
    QString digits(int n) const;

    app::BingoState& m_bingo;
    platform::Database& m_db;
    QString m_table;
    int m_modelo = 20;
    std::unique_ptr<ScoringEngine> m_engine;
    RoundStore m_rounds;
    ConferenciaView m_view;
    QList<ConferenciaListener*> m_listeners;
    std::function<QString()> m_drawTipoConf;
    int m_codGrav = 0;
    QStringList m_passos;
    bool m_busy = false;
    bool m_fromDraw = false;
};

// The one verification the other windows of the draw reach (nullptr while none lives).
Conferencia* conferencia();

} // namespace orb::draw
