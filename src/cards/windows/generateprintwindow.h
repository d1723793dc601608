#pragma once
// The generate-and-print window. This file and generateprintwindow.cpp hold the card bank
// side: the counts, generation with its stop button, the deletions, the work mode, the
// recreation panel with its safety copy and F12 restore, and the preparation and release
// of cards for the active bingo; the handlers that write to the bank sit in the manager's
// generateprintbank.cpp. The printing side lives in its container on the right
// and the model panel, and in its own source file (generateprintwindow_print.cpp).

#include "app/session.h"
#include "cards/cardbank.h"
#include "cards/readyprint.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace orb::widgets {
class ImageButton;
}

namespace orb::cards {

class GeneratePrintWindow;
// Binds the card bank's buttons and F12 of a manager's window to their handlers; defined in
// the manager's library (src/cards/manager/windows/generateprintbank.cpp).
void attachBankHandlers(GeneratePrintWindow* w);

// The print module's window: it prints a package's prepared cards and keeps no card bank.
struct GeneratePrintOptions {
    QString caption = QStringLiteral("ORBALUME [Gerar/Imprimir]");
    // The card bank side is on the screen but does nothing: its counts stay as built, its
    // buttons are off or deaf, the art pickers are inert, and the recreation panel, its
    // hints and the keys F5 and F12 are gone.
    bool bankInert = false;
    // The prepared count and prizes show only while the model's bingo is active ("0" and
    // "Inativo" otherwise); the manager shows the record's counts whatever the situation.
    bool countsOnlyWhenActive = false;
    PrintSideOptions print;
};

class GeneratePrintWindow : public QDialog {
    Q_OBJECT
public:
    explicit GeneratePrintWindow(app::Session& session, QWidget* parent = nullptr, GeneratePrintOptions options = {});
    ~GeneratePrintWindow() override;

    // The card bank's handlers (generation, deletion, recreation, F12 restore, preparation and
    // release) are defined in the manager's library only, so a use from the print module fails
    // to link. The manager installs the routine that binds them (see registerCardWindows); every
    // window made without bankInert afterwards gets them.
    using BankHandlers = void (*)(GeneratePrintWindow*);
    static void setBankHandlers(BankHandlers attach);

    // What the bank's handlers keep between clicks: the chance whose grids the deletion panel
    // deletes, and 1 once the recreated bank was backed up.
    int deletionChance = 0;
    int newBaseBackedUp = 0;

    // The card bank of the active model in the connected event.
    CardBank cardBank() const;
    // A generation, recreation, deletion or preparation is under way.
    bool emTrabalho() const { return m_trabalho != Trabalho::Nenhum; }

    // The counts of the bank and of the preparation, read when the window first shows.
    void loadCounts();
    // The prepared cards, the prizes and the double and triple chances, in their captions' words.
    QString openingFigures() const;
    // The bank's total and the count of each chance.
    void showBankCounts();
    // The chance to generate; the single chance first asks which work mode to keep.
    void chooseSingleChance();
    void chooseDoubleChance();
    void chooseTripleChance();
    void confirmWorkMode();
    void closeWorkModePanel();
    void generateCards();
    void stopGeneration();
    void deleteAllCards();
    // The chances' menus open the deletion panel for their chance (chance 1 is refused there).
    void askDeleteChance1();
    void askDeleteChance2();
    void askDeleteChance3();
    // The deletion panel's confirm and cancel.
    void deleteChosenChance();
    void cancelChanceDeletion();
    void deleteChance(quint8 chance);

    void openRecreatePanel();
    // Shows the grid of the model's card and the current card's numbers of the chance whose
    // fields end in `sufixo` ("", "C2", "C3").
    void showRecreatedGrid(const QString& sufixo = {});
    void showGridChance(const QString& sufixo);
    void chooseAnalysedChance();
    void recreateNumbers();
    void closeRecreatePanel();
    void backUpNewBase();

    void prepareCards();
    void releaseCards();

    // Keys the window takes before its controls; true when handled (F12: restore the bank).
    bool handleKey(int key);
    // The window's close: false keeps it open (a panel was closed instead).
    bool closeAllowed();

    void reject() override { close(); }

    // =======================================================================
    // ---- printing ("I M P R E S S Ã O"): generateprintwindow_print.cpp ----
    // The print choices and their routines; made by startPrintSide.
    PrintSide& print() { return *m_print; }
    // The choices as the controls hold them now.
    PrintChoices choices() const;

    // Makes the print side afresh and shows the model's name and art numbers.
    void startPrintSide();
    void chooseCardType();
    void choosePaperFormat();
    void openDesigner();
    void openModelPanel();
    void showNextHeader();
    void showPreviousHeader();
    void useHeader();
    void showNextCover();
    void showPreviousCover();
    void useCover();
    void chooseBorder();
    // Keys of the range's first field; true when handled (F7).
    bool rangeFromKey(int key);
    // "Visualizar/Imprimir": prints, or offers the menu of the one-prize or double/triple models.
    void previewOrPrint();
    void printStandard();
    void printModelI();
    void printModelII();
    void printMiniCardsWithArt();
    void printMiniCardsNumbersOnly();
    // Places the prize covers on the mock-up shown, by the number of prizes.
    void placePrizeCovers();
    // The triple mock-up's covers are smaller with five prizes.
    void fitTriplePrizeCovers();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Refused while work holds the focus (see widgets::FocusHold).
    bool focusNextPrevChild(bool next) override;

private:
    app::Session& m_session;
    // Controls; other windows and tests find them by their object name, the member's name
    // without "m_". Captions nothing reads after building are not kept.

    // ---- card bank ("BANCO DE CARTELAS ATUAIS") ----
    QFrame* m_bankPanel;
    // The bank's controls below the chance rows, with the preparation: the work-mode and
    // deletion panels open over them and cover them whole.
    QWidget* m_bankActions;
    QLineEdit* m_bankBalance;          // "Saldo Atual"
    QRadioButton* m_singleChance;
    QRadioButton* m_doubleChance;
    QRadioButton* m_tripleChance;
    QLabel* m_traditionalCaption;
    QLabel* m_singleChanceCaption;
    QLabel* m_doubleChanceCaption;
    QLabel* m_tripleChanceCaption;
    QLabel* m_singleChanceCount;
    QLabel* m_doubleChanceCount;
    QLabel* m_tripleChanceCount;
    QLineEdit* m_generateQuantity;     // "Acrescentar"
    QPushButton* m_generateButton;
    QPushButton* m_stopButton;
    QPushButton* m_deleteAllButton;
    QPushButton* m_recreateButton;
    QProgressBar* m_generationGauge;
    QLabel* m_remainingCaption;        // "Faltam", shown while generating
    QLabel* m_remaining;
    QProgressBar* m_deleteAllGauge;
    QMenu* m_deleteChance1Menu;
    QMenu* m_deleteChance2Menu;
    QMenu* m_deleteChance3Menu;

    // Deletion of one chance's grids; deletionChance holds the chance.
    QFrame* m_deletePanel;
    QLabel* m_deleteTitle;
    QProgressBar* m_deleteChanceGauge;
    QPushButton* m_confirmDeleteButton;
    QPushButton* m_cancelDeleteButton;

    // Work mode.
    QFrame* m_workModePanel;
    QLabel* m_workModeTitle;
    QRadioButton* m_singleChanceMode;  // only single chance cards
    QRadioButton* m_multiChanceMode;   // double and triple chance cards too
    QPushButton* m_confirmWorkModeButton;
    widgets::ImageButton* m_workModeClose;
    QLabel* m_packageKeyHint = nullptr; // the package key's hint on the model panel

    // ---- preparation for the active bingo ----
    QFrame* m_preparePanel;
    QLabel* m_preparedCaption;
    QLabel* m_preparedTotal;           // prepared total of the model
    QLabel* m_situation;               // "Bingo Ativo" or "Inativo"
    QLabel* m_prizeCount;              // number of prizes
    QLabel* m_alreadyPrepared;
    QLineEdit* m_prepareQuantity;      // cards to prepare now
    QPushButton* m_prepareButton;
    QPushButton* m_releaseButton;      // "Zerar"
    QLabel* m_releaseHint;
    QProgressBar* m_prepareGauge;
    QProgressBar* m_releaseGauge;

    // ---- recreation ----
    QFrame* m_recreatePanel;
    QTextBrowser* m_recreateRules;
    QLabel* m_recreateLimit;           // the bank's balance when the panel opened
    QPushButton* m_startRecreationButton;
    QLabel* m_recreatingChance;
    QProgressBar* m_recreationGauge;
    QLabel* m_recreationRemaining;
    QLabel* m_cardNumber;              // the card shown in the grid
    QFrame* m_grid20;
    QFrame* m_grid25;
    QFrame* m_grid15;
    QComboBox* m_analysedChance;       // the chance whose numbers the grid shows
    QWidget* m_cardNavigator;
    QPushButton* m_backupButton;
    widgets::ImageButton* m_recreateClose;

    // ---- printing: an empty container the printing side fills ----
    QWidget* m_printPanel;

    // ---- printing ----
    QLabel* m_bingoModel;              // "75 X 20", "75 X 25", "75 X 15"
    QComboBox* m_cardType;             // "Tradicional", "Chance Dupla", "Chance Tripla"
    QComboBox* m_orientation;          // "Vertical", "Horizontal"
    QComboBox* m_paperFormat;          // "A4", or "A4" and "A5"
    QPushButton* m_readyModelsButton;  // "Modelos Pré-prontos"
    QPushButton* m_designerButton;     // "Personalizador"

    // The model panel: covers the whole window while it is open.
    QFrame* m_modelPanel;
    widgets::ImageButton* m_previousHeader;
    widgets::ImageButton* m_nextHeader;
    QLabel* m_headerNumber;
    QLabel* m_headerArt;
    QPushButton* m_useHeaderButton;    // "Usar Esse Modelo" (header)
    widgets::ImageButton* m_previousCover;
    widgets::ImageButton* m_nextCover;
    QLabel* m_coverNumber;
    QLabel* m_coverArt;
    QPushButton* m_useCoverButton;     // "Usar Esse Modelo" (cover)
    QComboBox* m_cardBorder;           // "Nenhum", "Borda1".."Borda10", "Borda Personalizada"
    // Mock-ups of a single, double and triple chance card.
    QFrame* m_singleMockup;
    QFrame* m_doubleMockup;
    QFrame* m_tripleMockup;
    QLabel* m_singleMockupHeader;
    QLabel* m_doubleMockupHeader;
    QLabel* m_tripleMockupHeader;
    QLabel* m_singleMockupBorder;
    QLabel* m_doubleMockupBorder;
    QLabel* m_tripleMockupBorder;
    QList<QLabel*> m_singlePrizes;       // the prize covers: 10 single, 10 double, 15 triple
    QList<QLabel*> m_doublePrizes;
    QList<QLabel*> m_triplePrizes;
    QList<QLabel*> m_tripleChanceLabels; // "Chance 1".."Chance 3" of the triple mock-up
    // The range and the print button.
    QLineEdit* m_rangeFrom;            // "De"
    QLineEdit* m_rangeTo;              // "Até"
    QLabel* m_chosenFormat;            // the format chosen
    QPushButton* m_printButton;        // "Visualizar/Imprimir"
    QMenu* m_onePrizeMenu;
    QMenu* m_multiChanceMenu;

    enum class Trabalho { Nenhum, Geracao, Recriacao, Exclusao, Preparacao };

    friend void attachBankHandlers(GeneratePrintWindow* w);
    static inline BankHandlers s_bankHandlers = nullptr;
    // F12's restore, bound with the other bank handlers.
    std::function<void()> m_restaurarBase;

    GeneratePrintOptions m_options;
    void makeBankInert();
    void mostrarContagensSeAtivo();

    void buildBank();
    void buildWorkModePanel();
    void buildDeletePanel();
    void buildPreparation();
    void buildRecreatePanel();
    QFrame* buildGrid(const char* name, int modelo);
    void mostrarZerar(int chance);
    void atualizarGrade();
    void restaurarBase();
    void encerrarPrograma();
    GeneratorControl controleDaGeracao(bool recriacao);
    ProgressFn progressoEm(QProgressBar* bar);
    void iniciarTrabalho(Trabalho t, QList<QWidget*> manterAtivos = {});
    void terminarTrabalho();
    // Disables or enables one control, the focus staying where it is.
    void ligar(QWidget* w, bool enabled);
    // Hides a panel over the bank; the focus, when it was in the panel, goes to `destino`.
    void fecharPainelFocando(QWidget* painel, QWidget* destino);
    // Tells the screen reader the result of `feito`'s work on the control the operator is on.
    void anunciar(QWidget* feito, const QString& words);
    void atualizarCadastroPrincipal();

    // ---- printing (generateprintwindow_print.cpp) ----
    void buildPrintSide();
    void buildModelPanel();
    QFrame* buildMockup(const char* name, QLabel*& header, const char* headerName, QLabel*& border,
                        const char* borderName);
    void buildPopups();
    // The model panel's own close; true when it was open (the window stays).
    bool fecharPainelModelo();
    // The print side's part of a close in the normal shape.
    void fecharImpressao();
    // F5: the print package window while the model panel is open.
    bool abrirPacoteImpressao();
    QFrame* mockupOnShow() const;
    // Runs one print routine, tells its notices and previews what it printed; a database
    // failure is told, not thrown through the event loop.
    void imprimir(const std::function<PrintOutcome()>& routine);

    std::unique_ptr<PrintSide> m_print;
    // What the model panel covers is also kept from the keyboard while it is open.
    QList<QPair<QWidget*, bool>> m_sobPainel;

    Trabalho m_trabalho = Trabalho::Nenhum;
    QList<QPair<QWidget*, bool>> m_estadoAntes;  // enabled states saved for the run
    QPointer<QWidget> m_focoAntes;               // the control that started the run
    bool m_shown = false;
    bool m_novaBase = false;         // a recreation finished since the panel opened
    bool m_fecharPainelAoParar = false;
    QString m_sufixoGrade;
    QList<QLabel*> m_grade[3];       // the grids' number cells: 75x20, 75x25, 75x15
};

} // namespace orb::cards
