// The layout designer's grids: the showing that loads and saves every grid of the sheet, the
// grid chosen and saved, its placing by column and row (typed, stepped or dragged), the fonts
// and colours of the sample numbers, and the card numbers of the header and the footer.

#include "designer/windows/designerwindow.h"
#include "app/windows/cardbankwarning.h"
#include "designer/windows/designerwindow_support.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "designer/windows/barcodewidget.h"
#include "designer/windows/designercontrols.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choice.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QToolButton>
#include <QWheelEvent>

namespace orb::designer {

using namespace orb::platform;
using windowparts::number;

// ---------------------------------------------------------------------------
// Creation and showing

void CardLayoutDesigner::setChoices(const cards::PrintChoices& choices)
{
    // The setup is built from the print window's choices and the session's paper format; outside
    // the print module `packageFile` is an empty function, so the Designer gets no package lookup
    // for backgrounds.
    DesignerSetup setup = setupFrom(choices, m_session.paperFormat);
    setup.backgroundFile = m_options.packageFile;
    // A second call replaces the earlier Designer and its state; fillFromSetup then rebuilds the
    // boxes and labels from the new setup.
    m_d = std::make_unique<Designer>(*m_session.eventDatabase, setup, this);
    fillFromSetup();
}

// Must run after m_d exists, since every step reads the Designer's setup, rows, entries or
// background.
void CardLayoutDesigner::fillFromSetup()
{
    const DesignerSetup& s = m_d->setup();
    m_prizeCount->setText(QString::number(s.prizeCount));
    {
        // The blocker keeps the row box's change handler from running while the box is cleared and
        // refilled. "TD" always follows the row entries, so it sits at index 4 for four-row models
        // and at index 5 for five-row ones.
        const QSignalBlocker b(m_rowBox);
        m_rowBox->clear();
        for (int r = 1; r <= m_d->rows(); ++r)
            m_rowBox->addItem(QString::number(r));
        m_rowBox->addItem(QStringLiteral("TD"));
    }
    {
        const QSignalBlocker b(m_gridBox);
        m_gridBox->clear();
        m_gridBox->addItems(m_d->entries());
        // No prize is selected after filling; loadGrid returns at once on index -1 until
        // prepareSheet picks each entry in turn.
        m_gridBox->setCurrentIndex(-1);
    }
    // Sample numbers of the model: (column - 1) x rows + row.
    for (int g = 1; g <= 15; ++g)
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= 5; ++r)
                m_labels[size_t(g)][size_t(k)][size_t(r)]->setText(
                    QStringLiteral("%1").arg((k - 1) * m_d->rows() + r, 2, 10, QLatin1Char('0')));
    placePageEdges();
    // Notices from opening the background are shown even when no picture is taken; the picture and
    // its stretch mode are applied only when it is.
    const PictureChoice bg = m_d->openBackground();
    showNotices(bg.notices);
    if (bg.taken) {
        placeBackground(bg.picture);
        // Backgrounds in mode "E" are stretched to the page; any other mode shows the picture at
        // its own size.
        setBackgroundStretched(m_d->backgroundMode == QLatin1String("E"));
    }
}

void CardLayoutDesigner::placePageEdges()
{
    // Four layouts: A4 portrait, A4 landscape, A5 portrait and A5 landscape. The branches that
    // show the right edge, the right-hand shading and the ruler past the page must show them
    // again, because an earlier A4 landscape setup may have hidden them.
    const bool a5 = m_d->setup().paper == QLatin1String("A5");
    const bool landscape = m_d->setup().orientation == 1;
    if (!a5 && !landscape) {
        m_pageRightEdge->setGeometry(807, 16, 2, 1113);
        m_pageBottomEdge->setGeometry(0, 1126, 810, 2);
        m_outsideRight->setGeometry(810, 18, 340, 1162);
        m_outsideBelow->setGeometry(0, 1129, 1150, 51);
        m_rulerPastPage->setGeometry(807, 57, 341, 20);
        m_pageRightEdge->show();
        m_outsideRight->show();
        m_rulerPastPage->show();
    } else if (!a5) {
        m_pageRightEdge->hide();
        m_pageBottomEdge->setGeometry(0, 794, 1117, 2);
        m_outsideRight->hide();
        m_outsideBelow->setGeometry(1, 795, 1150, 385);
        m_rulerPastPage->hide();
    } else if (!landscape) {
        m_pageRightEdge->setGeometry(561, 16, 2, 782);
        m_pageBottomEdge->setGeometry(19, 794, 547, 2);
        m_outsideRight->setGeometry(563, 18, 587, 1162);
        m_outsideBelow->setGeometry(16, 795, 1140, 567);
        m_rulerPastPage->setGeometry(563, 57, 586, 20);
        m_pageRightEdge->show();
        m_outsideRight->show();
        m_rulerPastPage->show();
    } else {
        m_pageRightEdge->setGeometry(807, 16, 2, 545);
        m_pageBottomEdge->setGeometry(19, 558, 786, 2);
        m_outsideRight->setGeometry(810, 18, 340, 1162);
        m_outsideBelow->setGeometry(1, 560, 1150, 620);
        m_rulerPastPage->setGeometry(807, 57, 348, 20);
        m_pageRightEdge->show();
        m_outsideRight->show();
        m_rulerPastPage->show();
    }
    // Page sizes in pixels at 96 dpi: A4 is 794 x 1123 and A5 is 559 x 794, swapped for landscape.
    // Both background labels take the page size, so a stretched picture fills exactly the
    // printable area.
    const QSize page = a5 ? (landscape ? QSize(794, 559) : QSize(559, 794)) : (landscape ? QSize(1123, 794) : QSize(794, 1123));
    m_backgroundA4->resize(page);
    m_backgroundA5->resize(page);
}

void CardLayoutDesigner::applySetup()
{
    // setChoices has already built the Designer, so the print window's choices win over these
    // defaults.
    if (m_d)
        return;
    // Reached without the print window's choices: the active bingo's model, single chance.
    cards::PrintChoices c;
    c.modelo = m_session.cardModel;
    c.tipo = 0;
    c.disposicao = 0;
    c.totalPremio = 1;
    setChoices(c);
}

void CardLayoutDesigner::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The flag makes maximising and prepareSheet run on the first showing only; hiding and showing
    // the window again keeps the operator's unsaved state.
    if (!m_shown) {
        m_shown = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        prepareSheet();
        // The print window set the hourglass before showing the module's designer.
        if (m_options.isModule() && services().cursor)
            services().cursor->setBusy(false);
    }
}

void CardLayoutDesigner::prepareSheet()
{
    // Comes first so that m_d exists before anything below touches the Designer.
    applySetup();
    if (!m_options.isModule())
        app::warnIfCardBankMissing(m_session);
    m_sheetScroll->verticalScrollBar()->setValue(0);
    m_guides.clearFlags();
    m_pageCover->move(0, 0);
    // Only on screens taller than 600 pixels is the sheet's scroll area fixed at 635 pixels high;
    // smaller screens keep its current height.
    if (const QScreen* screen = this->screen(); screen && screen->geometry().height() > 600)
        m_sheetScroll->resize(m_sheetScroll->width(), 635);
    Settings& settings = *services().settings;
    try {
        // Writes the defaults once, only when "Grade" is missing. A failure shows a notice and
        // carries on; the read below still falls back to showing the grid.
        if (!settings.contains(QStringLiteral("Grade"))) {
            settings.setValue(QStringLiteral("Grade"), true);
            settings.setValue(QStringLiteral("Premio"), 0);
        }
    } catch (...) {
        showNotice(plainNotice(QStringLiteral("Falha na criação de informações do Regedit do Windows")));
    }
    const bool showGrid = settings.value(QStringLiteral("Grade"), true).toBool();
    showDesignGrid(showGrid);
    m_toggleGridAction->setText(showGrid ? QStringLiteral("&Ocultar Grades") : QStringLiteral("&Exibir Grades"));

    // Every prize loaded (and saved) in turn places every grid of the sheet: one transaction.
    try {
        // The Transaction wraps every load, so the writes of all prizes are committed together at
        // the end. A DbError from any load skips the commit and ends in the notice below.
        Transaction t(*m_d->table().dataset()->database());
        for (int i = 0; i < m_gridBox->count(); ++i) {
            m_gridBox->setCurrentIndex(i);
            loadGrid();
        }
        m_saveButton->setEnabled(false);
        // Selecting and loading the first entry again leaves the first prize as the one shown and
        // edited after the sweep.
        m_gridBox->setCurrentIndex(0);
        loadGrid();
        t.commit();
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a personalização: ") + e.message()));
    }
    // Also reached after a failure, so a freshly prepared sheet never reports a pending save.
    m_saveButton->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Prize selection and saving

bool CardLayoutDesigner::savePending() const { return m_saveButton->isEnabled(); }

// The enabled save button is the only record of unsaved changes; savePending and
// saveBeforeChoosingGrid both read it.
void CardLayoutDesigner::enableSave()
{
    if (!m_saveButton->isEnabled())
        m_saveButton->setEnabled(true);
}

void CardLayoutDesigner::setEditText(QLineEdit* e, int value) { e->setText(QString::number(value)); }

// Puts the grid that was highlighted back in its recorded colour, then sets the colour to -1 so a
// later restore does nothing until a new highlight is recorded.
void CardLayoutDesigner::leaveGrid()
{
    restoreHighlightedGrid(m_d->highlightedGridColour);
    m_d->highlightedGridColour = -1;
    m_selectionFrame->hide();
}

void CardLayoutDesigner::loadGrid()
{
    const int index = m_gridBox->currentIndex();
    // Index -1 means no prize is chosen, as after fillFromSetup; there is nothing to load.
    if (index < 0)
        return;
    // A footer-left box still reading "000" is what marks the first use; selectPrize receives it
    // as a flag.
    const bool firstUse = m_footerLeft->text() == QLatin1String("000");
    const PrizeLoad l = m_d->selectPrize(index, firstUse);
    showNotices(l.notices);
    m_saveButton->setEnabled(true);
    // Left positions and font sizes are written only when the stored card level has them, so
    // missing values keep what the boxes already show; both tops are always written.
    if (l.card) {
        const CardLevel& c = *l.card;
        if (c.headerLeft)
            setEditText(m_headerLeft, *c.headerLeft);
        if (c.footerLeft)
            setEditText(m_footerLeft, *c.footerLeft);
        setEditText(m_headerTop, c.headerTop);
        setEditText(m_footerTop, c.footerTop);
        if (c.headerFontSize)
            m_headerFontSize->setEditText(QString::number(*c.headerFontSize));
        if (c.footerFontSize)
            m_footerFontSize->setEditText(QString::number(*c.footerFontSize));
        m_cardNumberColour->setColour(c.cardNumberColour);
        applyHeaderFont();
        applyFooterFont();
    }
    if (l.barcodes) {
        const std::pair<QLabel*, BarcodePlace> bars[] = {{m_barcode1Picture, (*l.barcodes)[0]}, {m_barcode2Picture, (*l.barcodes)[1]}};
        for (auto [img, b] : bars)
            if (b.height > 0) {
                img->setGeometry(b.col, b.row, 66, b.height);
                img->show();
            }
    }
    if (l.grid)
        m_numberColour->setColour(l.grid->colour);
    placeGrid();
    // A negative stored size leaves the font-size box unchanged; applyNumberFont then applies
    // whatever the box holds.
    if (l.grid && l.grid->fontSize >= 0)
        m_numberFontSize->setEditText(QString::number(l.grid->fontSize));
    applyNumberFont();
    {
        // Both boxes go back to their first entry without running their choose handlers, and the
        // Designer's items and the position boxes are reset to match, so the first column and row
        // are the ones in edit.
        const QSignalBlocker b1(m_columnBox), b2(m_rowBox);
        m_columnBox->setCurrentIndex(0);
        m_rowBox->setCurrentIndex(0);
    }
    m_d->col.item = 0;
    m_d->row.item = 0;
    setEditText(m_columnPosition, m_d->columnPositions[1]);
    m_columnStepper->setPosition(m_d->columnPositions[1]);
    setEditText(m_rowPosition, m_d->rowPositions[1]);
    m_rowStepper->setPosition(m_d->rowPositions[1]);
    // The number-font box being disabled marks a window where no prize has been loaded yet; the
    // first load enables all these controls together.
    if (!m_numberFontSize->isEnabled())
        for (QWidget* w : std::initializer_list<QWidget*>{m_optionsButton, m_numberFontSize, m_headerFontSize, m_footerFontSize, m_headerTop,
                                                          m_headerLeft, m_footerTop, m_footerLeft, m_headerLeftStepper, m_headerTopStepper,
                                                          m_footerLeftStepper, m_footerTopStepper, m_columnBox, m_rowBox, m_columnPosition, m_rowPosition, m_columnStepper, m_rowStepper})
            w->setEnabled(true);
    // A hidden first check-line number means the check line has not been drawn yet. The quiet flag
    // is set only around the call, and the panel is hidden afterwards because the load may have
    // shown it.
    if (m_checkLineNumbers[1]->isHidden()) {
        m_loadingCheckLineQuietly = true;
        loadCheckLine(false);
        m_loadingCheckLineQuietly = false;
        m_checkLinePanel->hide();
    }
    placeGridCaption();
}

// Saves only when a prize is chosen and its changes are still pending, so choosing another grid
// does not lose the edits of the one being left.
void CardLayoutDesigner::saveBeforeChoosingGrid()
{
    if (m_gridBox->currentIndex() >= 0 && m_saveButton->isEnabled())
        save();
}

// Returns nothing unless all six boxes hold integers; the background file and mode come from the
// Designer, not from any widget.
std::optional<CardLevel> CardLayoutDesigner::cardValues()
{
    CardLevel c;
    const auto headerLeft = number(m_headerLeft->text()), headerTop = number(m_headerTop->text()),
               footerLeft = number(m_footerLeft->text()), footerTop = number(m_footerTop->text()),
               headerFontSize = number(m_headerFontSize->currentText()), footerFontSize = number(m_footerFontSize->currentText());
    if (!headerLeft || !headerTop || !footerLeft || !footerTop || !headerFontSize || !footerFontSize)
        return std::nullopt;
    c.headerLeft = *headerLeft;
    c.headerTop = *headerTop;
    c.footerLeft = *footerLeft;
    c.footerTop = *footerTop;
    c.headerFontSize = *headerFontSize;
    c.footerFontSize = *footerFontSize;
    c.cardNumberColour = m_cardNumberColour->colour();
    c.backgroundFile = m_d->backgroundFile;
    c.backgroundMode = m_d->backgroundMode;
    return c;
}

// On bad input or a database error the save button stays enabled, so the changes remain pending
// and can be saved again.
void CardLayoutDesigner::save()
{
    const std::optional<CardLevel> card = cardValues();
    const std::optional<int> fontSize = number(m_numberFontSize->currentText());
    // The number font size is checked together with the card values; either one failing writes
    // nothing.
    if (!card || !fontSize) {
        showNotice(plainNotice(QStringLiteral("As posições e os tamanhos têm que ser números inteiros.")));
        return;
    }
    Saved s;
    try {
        s = m_d->save(*card, *fontSize, m_numberColour->colour());
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a personalização: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    // Only a successful write clears the pending state.
    m_saveButton->setEnabled(false);
}

void CardLayoutDesigner::placeGridCaption()
{
    if (m_gridBox->currentIndex() < 0)
        return;
    const QString entry = m_d->currentEntry();
    // The caption is the prize number with a suffix. With chance type 0 every entry reads
    // "Prêmio"; otherwise the entry's last letter chooses it, e.g. prize 3 whose entry ends in 'D'
    // gives "3º Prêmio-Chance 2", and an entry ending in neither 'D' nor 'T' is chance 1.
    QString text = QString::number(m_d->prizeNumber()) + QStringLiteral("º");
    if (m_d->setup().chanceType == 0)
        text += QStringLiteral(" Prêmio");
    else if (entry.endsWith(QLatin1Char('D')))
        text += QStringLiteral(" Prêmio-Chance 2");
    else if (entry.endsWith(QLatin1Char('T')))
        text += QStringLiteral(" Prêmio-Chance 3");
    else
        text += QStringLiteral(" Prêmio-Chance 1");
    m_gridCaption->setText(text);
    // Placed 13 pixels above the grid frame and raised over it, so the caption follows the frame
    // after every move.
    m_gridCaption->move(m_gridFrame->x(), m_gridFrame->y() - 13);
    m_gridCaption->show();
    m_gridCaption->raise();
}

// ---------------------------------------------------------------------------
// Grid placement

void CardLayoutDesigner::placeGrid()
{
    // Prize indexes outside 1..15 have no labels in m_labels, whose rows 1..15 are the only ones
    // used.
    const int g = m_d->prizeIndex();
    if (g < 1 || g > 15)
        return;
    const int rows = m_d->rows();
    // The first label being hidden means this grid has never been placed; only the model's rows
    // are shown, so a four-row model keeps its fifth row hidden.
    if (m_labels[size_t(g)][1][1]->isHidden())
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= rows; ++r)
                m_labels[size_t(g)][size_t(k)][size_t(r)]->show();
    // Every label of column k takes that column's x and every label of row r that row's y, so the
    // Designer's two position arrays fully decide the grid's shape.
    for (int k = 1; k <= 5; ++k)
        for (int r = 1; r <= rows; ++r)
            m_labels[size_t(g)][size_t(k)][size_t(r)]->move(m_d->columnPositions[size_t(k)], m_d->rowPositions[size_t(r)]);
    // The frame spans from the top-left label to the bottom-right one of the model's last row, so
    // it must be computed after the labels move.
    m_gridFrame->setGeometry(gridFrame(m_labels[size_t(g)][1][1]->geometry(), m_labels[size_t(g)][5][size_t(rows)]->geometry()));
    m_gridFrame->show();
    m_gridFrame->raise();
    placeSelectionFrame(g);
}

// A row selection overrides a column selection when both tags are 1. The frame is left untouched,
// not hidden, when nothing is selected or all columns or rows are chosen; callers hide it
// themselves.
void CardLayoutDesigner::placeSelectionFrame(int g)
{
    if (g < 1 || g > 15)
        return;
    QLabel* first = nullptr;
    QLabel* last = nullptr;
    if (m_d->col.tag == 1 && !m_d->allColumns()) {
        const int k = m_d->col.item + 1;
        first = m_labels[size_t(g)][size_t(k)][1];
        last = m_labels[size_t(g)][size_t(k)][size_t(m_d->rows())];
    }
    if (m_d->row.tag == 1 && !m_d->allRows()) {
        const int r = m_d->row.item + 1;
        first = m_labels[size_t(g)][1][size_t(r)];
        last = m_labels[size_t(g)][5][size_t(r)];
    }
    if (!first || m_d->allColumns() || m_d->allRows())
        return;
    m_selectionFrame->setGeometry(selectionFrame(first->geometry(), last->geometry()));
    m_selectionFrame->show();
    m_selectionFrame->raise();
}

// Records the plain number colour, not the highlight colour, so a later restore paints the grid
// back to normal.
void CardLayoutDesigner::recordHighlight()
{
    m_d->highlightedGridColour = m_numberColour->colour();
    m_d->highlightedGrid = m_d->prizeIndex();
}

// Seeds the column tag with the first column's position and shows that position in the edit box.
void CardLayoutDesigner::primeColumnTD()
{
    m_d->col.tag = m_d->columnPositions[1];
    setEditText(m_columnPosition, m_d->columnPositions[1]);
}

void CardLayoutDesigner::primeRowTD()
{
    m_d->row.tag = m_d->rowPositions[1];
    setEditText(m_rowPosition, m_d->rowPositions[1]);
}

void CardLayoutDesigner::chooseColumn()
{
    const int g = m_d->prizeIndex();
    // The item is stored before highlighting so that placeSelectionFrame frames the newly chosen
    // column.
    m_d->col.item = m_columnBox->currentIndex();
    // Highlighting runs before recordHighlight, so its restore repaints whatever grid the previous
    // highlight recorded before this grid is recorded.
    highlightColumn(g);
    recordHighlight();
    // The Designer returns the position to show for the choice; it is written to the box last.
    const int value = m_d->chooseColumn(m_columnBox->currentIndex());
    placeSelectionFrame(g);
    if (m_d->allColumns())
        m_selectionFrame->hide();
    setEditText(m_columnPosition, value);
}

void CardLayoutDesigner::chooseRow()
{
    const int g = m_d->prizeIndex();
    m_d->row.item = m_rowBox->currentIndex();
    highlightRow(g);
    recordHighlight();
    const int value = m_d->chooseRow(m_rowBox->currentIndex());
    placeSelectionFrame(g);
    if (m_d->allRows())
        m_selectionFrame->hide();
    setEditText(m_rowPosition, value);
}

// The save is marked pending even when the text cannot be placed yet. Without a Designer, as
// during construction, or with an empty box, nothing moves.
void CardLayoutDesigner::moveColumns()
{
    enableSave();
    if (!m_d || m_columnPosition->text().isEmpty())
        return;
    const std::optional<int> v = number(m_columnPosition->text());
    if (!v)
        return;   // a lone minus sign: nothing to place yet
    m_d->col.item = m_columnBox->currentIndex();
    // The Designer applies the typed value to the chosen column or all columns and returns the
    // position the stepper shows, keeping the two controls in step.
    m_columnStepper->setPosition(m_d->applyColumnEdit(*v));
    placeGrid();
    placeGridCaption();
}

void CardLayoutDesigner::moveRows()
{
    enableSave();
    if (!m_d || m_rowPosition->text().isEmpty())
        return;
    const std::optional<int> v = number(m_rowPosition->text());
    if (!v)
        return;
    m_d->row.item = m_rowBox->currentIndex();
    m_rowStepper->setPosition(m_d->applyRowEdit(*v));
    placeGrid();
    placeGridCaption();
}

// Highlights the column being stepped and copies the stepper's position into the edit box.
void CardLayoutDesigner::stepColumns()
{
    highlightColumn(m_d->prizeIndex());
    setEditText(m_columnPosition, m_columnStepper->position());
}

void CardLayoutDesigner::stepRows()
{
    highlightRow(m_d->prizeIndex());
    setEditText(m_rowPosition, m_rowStepper->position());
}

// Adds the mouse movement since the last event to both position boxes; a box that does not parse
// counts as 0. E.g. a column box of 120 and a move from x 300 to 305 gives 125.
void CardLayoutDesigner::dragGrid(QPoint at)
{
    if (m_draggingGrid != 1)
        return;
    if (at.x() != m_lastMouse.x())
        setEditText(m_columnPosition, number(m_columnPosition->text()).value_or(0) + at.x() - m_lastMouse.x());
    if (at.y() != m_lastMouse.y())
        setEditText(m_rowPosition, number(m_rowPosition->text()).value_or(0) + at.y() - m_lastMouse.y());
    // Updated on each call so every event adds only its own step, not the distance from the press.
    m_lastMouse = at;
}

void CardLayoutDesigner::dragSelection(QPoint at)
{
    if (m_draggingGrid != 1)
        return;
    // Only the axis whose tag is 1 follows the mouse: a selected column moves sideways only, a
    // selected row up and down only.
    if (m_d->col.tag == 1 && at.x() != m_lastMouse.x())
        setEditText(m_columnPosition, number(m_columnPosition->text()).value_or(0) + at.x() - m_lastMouse.x());
    if (m_d->row.tag == 1 && at.y() != m_lastMouse.y())
        setEditText(m_rowPosition, number(m_rowPosition->text()).value_or(0) + at.y() - m_lastMouse.y());
    m_lastMouse = at;
}

// ---------------------------------------------------------------------------
// Fonts and highlight

int CardLayoutDesigner::fontSize() const { return number(m_numberFontSize->currentText()).value_or(0); }

// Unlike fontSize(), an unreadable size here stops with a notice before anything is painted or
// saved.
void CardLayoutDesigner::applyNumberFont()
{
    enableSave();
    const std::optional<int> size = number(m_numberFontSize->currentText());
    if (!size) {
        showNotice(plainNotice(QStringLiteral("O tamanho da fonte tem que ser um número inteiro.")));
        return;
    }
    const int g = m_d->prizeIndex();
    if (g >= 1 && g <= 15) {
        // Model 25 has five rows of numbers; any other model has four.
        const int lastRow = m_d->setup().model == 25 ? 5 : 4;
        const QColor colour = fromBgr(m_numberColour->colour());
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= lastRow; ++r) {
                QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
                QFont f = l->font();
                // A positive size is in points; zero or less falls back to a fixed 27-pixel font.
                if (*size > 0)
                    f.setPointSize(*size);
                else
                    f.setPixelSize(27);
                l->setFont(f);
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, colour);
                l->setPalette(p);
            }
    }
    // Every font change is written at once rather than left pending.
    save();
}

// Colours are stored as BGR integers; applyNumberFont repaints the labels with the colour box's
// value before it is saved.
void CardLayoutDesigner::applyNumberColour()
{
    applyNumberFont();
    save();
}

// Paints all five rows, including the hidden fifth row of four-row models.
void CardLayoutDesigner::paintGrid(int g, int colour)
{
    const QColor c = fromBgr(colour);
    for (int k = 1; k <= 5; ++k)
        for (int r = 1; r <= 5; ++r) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
}

void CardLayoutDesigner::restoreHighlightedGrid(int colour)
{
    // -1 marks that no highlight is recorded, as leaveGrid leaves it; grid 0 or above 15 has no
    // labels to repaint.
    if (m_d->highlightedGridColour < 0)
        return;
    if (m_d->highlightedGrid == 0 || m_d->highlightedGrid > 15)
        return;
    paintGrid(m_d->highlightedGrid, colour);
}

void CardLayoutDesigner::highlightColumn(int g)
{
    // Restores the earlier highlight first, so at most one grid shows highlighted numbers.
    restoreHighlightedGrid(m_d->highlightedGridColour);
    const QColor c = fromBgr(highlightColour(m_numberColour->colour()));
    if (g < 1 || g > 15)
        return;
    const int item = m_columnBox->currentIndex();
    for (int k = 1; k <= 5; ++k) {
        // Index 5 paints all five columns; any other index paints only column index + 1, e.g.
        // index 2 paints column 3.
        if (item != 5 && item != k - 1)
            continue;
        for (int r = 1; r <= 5; ++r) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
    }
}

// Unlike highlightColumn, the restore here uses the current number colour rather than the recorded
// one.
void CardLayoutDesigner::highlightRow(int g)
{
    restoreHighlightedGrid(m_numberColour->colour());
    const QColor c = fromBgr(highlightColour(m_numberColour->colour()));
    if (g < 1 || g > 15)
        return;
    // TD is matched by its text because its index moves with the row count, 4 for four-row models
    // and 5 for five-row ones.
    const bool td = m_rowBox->currentText() == QLatin1String("TD");
    const int row = m_rowBox->currentIndex() + 1;
    for (int r = 1; r <= 5; ++r) {
        if (!td && r != row)
            continue;
        for (int k = 1; k <= 5; ++k) {
            QLabel* l = m_labels[size_t(g)][size_t(k)][size_t(r)];
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
    }
}

// ---------------------------------------------------------------------------
// Card numbers

void CardLayoutDesigner::placeCardNumbers()
{
    // A box that does not parse keeps the label's current coordinate on that axis only.
    m_headerCardNumber->move(number(m_headerLeft->text()).value_or(m_headerCardNumber->x()),
                      number(m_headerTop->text()).value_or(m_headerCardNumber->y()));
    m_footerCardNumber->move(number(m_footerLeft->text()).value_or(m_footerCardNumber->x()),
                      number(m_footerTop->text()).value_or(m_footerCardNumber->y()));
    m_headerCardNumber->show();
    m_footerCardNumber->show();
    m_headerCardNumber->raise();
    m_footerCardNumber->raise();
}

// Sets the colour of both card numbers, the footer's too, which is why the colour change goes
// through this method.
void CardLayoutDesigner::applyHeaderFont()
{
    QFont f = m_headerCardNumber->font();
    const int size = number(m_headerFontSize->currentText()).value_or(0);
    // A size of zero or one that does not parse keeps the label's current font size.
    if (size > 0)
        f.setPointSize(size);
    m_headerCardNumber->setFont(f);
    m_headerCardNumber->adjustSize();
    // adjustSize has already refitted the header label to its new font before both labels are
    // recoloured.
    for (QLabel* l : {static_cast<QLabel*>(m_headerCardNumber), static_cast<QLabel*>(m_footerCardNumber)}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, fromBgr(m_cardNumberColour->colour()));
        l->setPalette(p);
    }
    enableSave();
}

// Sets only the font and size of the footer number; its colour comes from applyHeaderFont.
void CardLayoutDesigner::applyFooterFont()
{
    QFont f = m_footerCardNumber->font();
    const int size = number(m_footerFontSize->currentText()).value_or(0);
    if (size > 0)
        f.setPointSize(size);
    m_footerCardNumber->setFont(f);
    m_footerCardNumber->adjustSize();
    enableSave();
}

// Repaints both card numbers in the new colour and writes the change at once.
void CardLayoutDesigner::applyCardNumberColour()
{
    applyHeaderFont();
    save();
}

} // namespace orb::designer
