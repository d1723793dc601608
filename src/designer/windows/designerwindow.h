#pragma once
// The layout designer window `CardLayoutDesigner`: the page at print scale with one grid of sample
// numbers for every prize grid of the sheet, the card numbers, barcodes, check line and
// background picture, and the panels that print, save barcodes and the check line.
// The state and the algorithms live in Designer; this window binds the widgets to them.

#include "app/session.h"
#include "cards/windows/printchoicestaker.h"
#include "designer/designer.h"
#include "designer/guides.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTextBrowser;
class QToolButton;
class QGroupBox;
class QCheckBox;

namespace orb::cards {
struct PrintChoices;
}

namespace orb::designer {

struct PrintRequest;
class UpDown;
class Shape;
class DragLabel;
class ColorBox;
class PressCheckBox;
class BarcodeView;
class Ruler;

// The positioned-print window of a model, as the print button uses it.
class PositionedPrinter {
public:
    virtual ~PositionedPrinter() = default;
    // Slots 1..count of the page `twoPerSheet` selects print (enable) or not.
    virtual void enableSlots(bool enable, int count, bool twoPerSheet) = 0;
    // Places everything from the request and previews it; returns when the preview closes.
    virtual void printCards(const PrintRequest& request) = 0;
};
// The positioned-print windows a session has, one a model, as the print button finds them.
// A child of the session, made when first asked for.
class PositionedPrinters : public QObject {
    Q_OBJECT
public:
    static PositionedPrinters& of(app::Session& session);

    void add(int model, PositionedPrinter* printer) { m_printers.insert(model, printer); }
    void remove(const PositionedPrinter* printer);
    // nullptr: this program has no positioned print for the model.
    PositionedPrinter* find(int model) const { return m_printers.value(model); }

private:
    explicit PositionedPrinters(QObject* session);
    QHash<int, PositionedPrinter*> m_printers;
};

// The print module's designer: it edits a package's layouts whose background pictures travel
// with the package and stay as written.
struct DesignerOptions {
    QString caption = QStringLiteral("PERSONALIZADOR ORBALUME 5.0");
    // Set: backgrounds are the package's pictures by bare name and are never replaced,
    // removed or rewritten; the help, video and package items are off or gone; the window has
    // no keys, no card-table warning, and gives back the default cursor when it shows.
    std::function<QString(const QString& bareName)> packageFile;
    bool isModule() const { return bool(packageFile); }
};

class CardLayoutDesigner : public QDialog, public cards::PrintChoicesTaker {
    Q_OBJECT
public:
    explicit CardLayoutDesigner(app::Session& session, QWidget* parent = nullptr, DesignerOptions options = {});
    ~CardLayoutDesigner() override;

    // What the generate-and-print window hands over before the showing; creates the
    // designer's state and fills the window from it. Without it the showing takes the active bingo's defaults.
    void setChoices(const cards::PrintChoices& choices) override;
    Designer* designer() const { return m_d.get(); }

    // ---- what the operator does, and the steps that follow it ----
    void fillFromSetup();
    void prepareSheet();
    void functionKey(int key);
    void loadGrid();
    void leaveGrid();
    void saveBeforeChoosingGrid();
    void save();
    void applyNumberColour();
    void applyCardNumberColour();
    void applyNumberFont();
    void applyHeaderFont();
    void applyFooterFont();
    void chooseColumn();
    void chooseRow();
    void moveColumns();
    void moveRows();
    void stepColumns();
    void stepRows();
    void placeGrid();
    void placeSelectionFrame(int g);
    void highlightColumn(int g);
    void highlightRow(int g);
    void restoreHighlightedGrid(int colour);
    void placeGridCaption();
    void placeCardNumbers();
    void showDesignGrid(bool show);
    void toggleDesignGrid();
    void openPrintPanel();
    void closePrintPanel();
    void printRange();
    void toggleTwoPages();
    void chooseBackground();
    void showBackgroundNormal();
    void stretchBackground();
    void removeBackground();
    void openBarcodePanel();
    void saveBarcodes();
    void closeBarcodePanel();
    void openCheckLinePanel();
    void drawCheckLine(int spacing, int top, int left, bool visible, int size);
    void saveCheckLine();
    void closeCheckLinePanel();
    void showHelp(const QString& file);
    // Guide lines and markers; points in window coordinates.
    void pageCoverPressed(QPoint at);
    void pageCoverMoved(QPoint at);
    void pageCoverReleased(QPoint at);
    void verticalGuidePressed(QPoint at);
    void verticalGuideMoved(QPoint at);
    void verticalGuideReleased(QPoint at);
    void topRulerPressed(QPoint at);
    void topRulerMoved(QPoint at);
    void topRulerReleased(QPoint at);
    void horizontalGuidePressed(QPoint at);
    void horizontalGuideMoved(QPoint at);
    void horizontalGuideReleased(QPoint at);
    const Guides& guides() const { return m_guides; }

    bool savePending() const;
    // What the print button hands the positioned print for the range typed.
    PrintRequest printRequest() const;
    // The label of column k, row r of grid g (1-based), for tests.
    QLabel* gridLabel(int g, int k, int r) const { return m_labels[size_t(g)][size_t(k)][size_t(r)]; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    app::Session& m_session;
    DesignerOptions m_options;
    void moduleMenu();
    void buildToolbar();
    void buildSurface();
    // The sheet's parts, built in this order: later ones lie over earlier ones on the page.
    void buildSheet();
    void buildBackgrounds();
    void buildDesignGrid();
    void buildPageEdges();
    void buildGridNumbers();
    void buildCardNumbers();
    void buildBarcodePictures();
    void buildCheckLineNumbers();
    void buildGridFrames();
    void buildGuides();
    void buildPanels();
    void buildPrintPanel();
    void buildHelpPanel();
    void buildBarcodePanel();
    void buildCheckLinePanel();
    void placeGuides();
    void guideEvent(void (Guides::*handler)(QPoint), QPoint at);
    void guideMove(QWidget* control, void (Guides::*handler)(QPoint), QPoint at);
    bool guideKey(QObject* watched, QKeyEvent* e);
    void buildMenu();
    void placePageEdges();
    void applySetup();
    void placeBackground(const QString& file);
    void setBackgroundStretched(bool stretched);
    void primeColumnTD();
    void primeRowTD();
    void recordHighlight();
    void dragGrid(QPoint at);
    void dragSelection(QPoint at);
    void enableSave();
    std::optional<CardLevel> cardValues();
    void setEditText(QLineEdit* e, int value);
    int fontSize() const;
    void paintGrid(int g, int colour);
    void loadCheckLine(bool showPanel);

    std::unique_ptr<Designer> m_d;
    bool m_shown = false;
    bool m_closing = false;
    int m_draggingGrid = 0;
    int m_draggingHeader = 0, m_draggingFooter = 0;
    QPoint m_lastMouse;
    bool m_closingBarcodesQuietly = false;   // the barcode panel closes without a word
    Guides m_guides;

    // The controls; tests find them by objectName.
    QFrame* m_toolbar;
    QLabel *m_prizeCount, *m_gridCaption;
    QComboBox *m_gridBox, *m_columnBox, *m_rowBox, *m_numberFontSize, *m_headerFontSize, *m_footerFontSize;
    ColorBox *m_numberColour, *m_cardNumberColour;
    QLineEdit *m_columnPosition, *m_rowPosition, *m_headerTop, *m_headerLeft, *m_footerTop, *m_footerLeft;
    UpDown *m_columnStepper, *m_rowStepper, *m_headerLeftStepper, *m_headerTopStepper, *m_footerLeftStepper, *m_footerTopStepper;
    QPushButton *m_saveButton, *m_optionsButton;
    QToolButton *m_printButton, *m_exitButton;
    // Built after the toolbar, whose boxes the event filter already watches.
    QScrollArea* m_sheetScroll = nullptr;
    QWidget* m_sheet;
    Shape *m_gridFrame, *m_selectionFrame;
    DragLabel *m_headerCardNumber, *m_footerCardNumber;
    QLabel *m_backgroundA4, *m_backgroundA5, *m_barcode1Picture, *m_barcode2Picture, *m_gridNote;
    Shape *m_pageRightEdge, *m_pageBottomEdge, *m_outsideRight, *m_outsideBelow, *m_rulerPastPage;
    QList<QWidget*> m_gridLines;
    // Rulers, markers, mouse covers and guides.
    Ruler *m_topRuler, *m_leftRuler;
    Shape *m_topMarker, *m_leftMarker, *m_topRulerCover, *m_pageCover, *m_verticalGuide, *m_horizontalGuide;
    std::array<QLabel*, 26> m_checkLineNumbers{};   // 1..25
    QMenu* m_optionsMenu;
    QAction *m_toggleGridAction, *m_choosePictureAction, *m_pictureNormalAction, *m_pictureStretchedAction, *m_removePictureAction;
    // Print panel.
    QFrame* m_printPanel;
    QLineEdit *m_printFrom, *m_printTo;
    QPushButton* m_previewButton;
    PressCheckBox* m_twoPagesCheck;
    QLabel* m_twoPagesLabel;
    QToolButton* m_closePrintPanelButton;
    // Help panel.
    QFrame* m_helpPanel;
    QTextBrowser* m_helpText;
    QToolButton* m_closeHelpButton;
    // Barcode panel.
    QFrame* m_barcodePanel;
    QGroupBox *m_barcode1Group, *m_barcode2Group;
    QCheckBox *m_useBarcode1, *m_useBarcode2;
    QRadioButton *m_barcode1Height33, *m_barcode1Height25, *m_barcode2Height33, *m_barcode2Height25;
    QLineEdit *m_barcode1Top, *m_barcode1Left, *m_barcode2Top, *m_barcode2Left;
    UpDown *m_barcode1TopStepper, *m_barcode1LeftStepper, *m_barcode2TopStepper, *m_barcode2LeftStepper;
    std::array<BarcodeView*, 5> m_barcodeSamples{};   // 1..4
    QPushButton* m_saveBarcodesButton;
    QToolButton* m_closeBarcodePanelButton;
    // Check-line panel.
    QFrame* m_checkLinePanel;
    QRadioButton *m_useCheckLine, *m_noCheckLine;
    QLineEdit *m_checkLineTop, *m_checkLineLeft, *m_checkLineSpacing;
    UpDown *m_checkLineTopStepper, *m_checkLineLeftStepper, *m_checkLineSpacingStepper;
    QComboBox* m_checkLineFontSize;
    QPushButton* m_saveCheckLineButton;
    QToolButton* m_closeCheckLinePanelButton;
    bool m_loadingCheckLineQuietly = false;

    std::array<std::array<std::array<QLabel*, 6>, 6>, 16> m_labels{};
};

// Registers "CardLayoutDesigner" with the launcher.
void registerDesignerWindows();

} // namespace orb::designer
