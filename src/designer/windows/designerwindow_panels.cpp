// The layout designer's keys, closing and panels: the design grid shown or hidden, F5 and F10,
// the print panel, the help, the background picture, the barcodes and the check line.

#include "designer/windows/designerwindow.h"
#include "designer/windows/designerwindow_support.h"
#include "app/session.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "app/windows/windowregistry.h"
#include "cards/readyprint.h"
#include "designer/printrequest.h"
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
// Design grid, keys, panels, help, closing

void CardLayoutDesigner::showDesignGrid(bool show)
{
    // The note and every widget in m_gridLines take the same visibility, so the grid never shows
    // half drawn.
    m_gridNote->setVisible(show);
    for (QWidget* w : std::as_const(m_gridLines))
        w->setVisible(show);
}

// The menu item's caption holds the grid's state. A caption containing "cultar" (the "&Ocultar
// Grades" form) means the grid is shown now, so this call hides it. The setting "Grade" stores the
// visibility that results.
void CardLayoutDesigner::toggleDesignGrid()
{
    const bool hide = m_toggleGridAction->text().contains(QLatin1String("cultar"));
    showDesignGrid(!hide);
    services().settings->setValue(QStringLiteral("Grade"), !hide);
    // After the grid shows again the item offers to hide the grid lines ("Grades").
    m_toggleGridAction->setText(hide ? QStringLiteral("&Exibir Grades") : QStringLiteral("&Ocultar Grades"));
}

// F5 and F10 are handled here only outside module mode. In a module they go on to QDialog like any
// other key.
void CardLayoutDesigner::keyPressEvent(QKeyEvent* e)
{
    if (!m_options.isModule() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_F10)) {
        functionKey(e->key());
        return;
    }
    // Escape closes through the closing question, as "Sair" does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// F5 opens the print package window under the outermost window and ends there. F10 puts the
// current layout back at its starting place. Any other key does nothing, and so does F10 without a
// designer or a current index.
void CardLayoutDesigner::functionKey(int key)
{
    if (key == Qt::Key_F5) {
        app::launchWindow(QStringLiteral("PrintPackageWindow"), m_session, app::outermostWindow(this));
        return;
    }
    if (key != Qt::Key_F10 || !m_d || m_d->currentIndex < 0)
        return;
    // The prize index is read before the reset. The selection frame and the column highlight are
    // then placed with it.
    const int g = m_d->prizeIndex();
    {
        // The blockers keep the two boxes' change handlers from running while their indexes are
        // set. They are released at the end of this block, before resetToTopLeft. The column box
        // goes to its sixth entry and the row box to its last.
        const QSignalBlocker b1(m_columnBox), b2(m_rowBox);
        m_columnBox->setCurrentIndex(5);
        m_rowBox->setCurrentIndex(m_rowBox->count() - 1);
    }
    m_d->resetToTopLeft();
    setEditText(m_columnPosition, 18);
    setEditText(m_rowPosition, 18);
    m_selectionFrame->hide();
    placeSelectionFrame(g);
    // The sheet scrolls back to the top so the reset layout is in view.
    m_sheetScroll->verticalScrollBar()->setValue(0);
    highlightColumn(g);
    recordHighlight();
    placeGrid();
    showNotice(plainNotice(ResetMessage));
}

void CardLayoutDesigner::mousePressEvent(QMouseEvent* e)
{
    // A click on the window's own background closes the print panel.
    if (m_printPanel->isVisible())
        m_printPanel->hide();
    // The click still reaches QDialog after the panel is hidden.
    QDialog::mousePressEvent(e);
}

// A key press on any watched object goes to guideKey first, and the event stops there if guideKey
// takes it. Focus entering m_gridBox saves before a grid is chosen and does not stop the event.
bool CardLayoutDesigner::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && guideKey(watched, static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == m_gridBox && e->type() == QEvent::FocusIn)
        saveBeforeChoosingGrid();
    // The m_sheetScroll check covers events that come before the scroll area exists. The wheel
    // scrolls in whole notches of 120: a delta of 240 moves the bar up by 2 single steps, and a
    // delta under 120 moves nothing. Returning true keeps the scroll area from scrolling a second
    // time.
    if (m_sheetScroll && watched == m_sheetScroll->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        QScrollBar* bar = m_sheetScroll->verticalScrollBar();
        const int notches = w->angleDelta().y() / 120;
        bar->setValue(bar->value() - notches * bar->singleStep());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Unsaved check-line and layout changes are saved before the panel opens, so the print reads what
// the designer shows. The two-pages box is ticked when the layout prints two per sheet, and it is
// never unticked here.
void CardLayoutDesigner::openPrintPanel()
{
    if (m_checkLinePanel->isVisible() && m_saveCheckLineButton->isEnabled())
        saveCheckLine();
    if (m_saveButton->isEnabled())
        save();
    m_printPanel->move(882, 55);
    m_printPanel->show();
    m_printPanel->raise();
    if (m_d->twoPerSheet == 1)
        m_twoPagesCheck->setChecked(true);
    m_printFrom->setFocus();
}

void CardLayoutDesigner::closePrintPanel()
{
    m_printPanel->hide();
    // Closing also clears the busy cursor, in case a print left it set.
    services().cursor->setBusy(false);
}

void CardLayoutDesigner::printRange()
{
    // Any notice from the range check stops the print before a printer is looked up.
    const QList<Notice> refused = m_d->checkPrintRange(m_printFrom->text(), m_printTo->text());
    if (!refused.isEmpty()) {
        showNotices(refused);
        return;
    }
    // The positioned printer is found by the layout's model. No printer for that model means only
    // a notice.
    PositionedPrinter* printer = PositionedPrinters::of(m_session).find(m_d->setup().model);
    if (!printer) {
        showNotice(plainNotice(QStringLiteral("A impressão personalizada não está disponível nesta versão.")));
        return;
    }
    const PrintRequest request = printRequest();
    // The first call passes false over 15 slots and the second passes true over the layout's slot
    // count. For a slot both calls reach, the later true stands.
    printer->enableSlots(false, 15, request.twoPerSheet);
    printer->enableSlots(true, request.slotCount, request.twoPerSheet);
    printer->printCards(request);
    m_printPanel->hide();
    services().cursor->setBusy(false);
}

// The request takes the model, chances and paper from the designer's setup, and the range and
// background from the panel.
PrintRequest CardLayoutDesigner::printRequest() const
{
    const DesignerSetup& s = m_d->setup();
    PrintRequest r;
    r.model = s.model;
    r.slotCount = m_d->gridCount;
    r.twoPerSheet = m_d->twoPerSheet == 1;
    r.prizeCount = s.prizeCount;
    r.chanceType = s.chanceType;
    r.orientation = s.orientation;
    // One paper for the sheet and the records: the one the designer works on.
    r.paper = s.paper;
    // Each bound is the trimmed text as a number, so " 12 " gives 12. Text that is not a number
    // gives 0.
    r.range = {m_printFrom->text().trimmed().toLongLong(), m_printTo->text().trimmed().toLongLong()};
    // In a package the stored name is bare: the picture is the package's file of that name.
    const QString background = m_options.isModule() ? m_options.packageFile(m_d->backgroundFile) : m_d->backgroundFile;
    // The background goes only to the paper whose label is showing. A hidden label gives an empty
    // name.
    r.backgroundA4 = m_backgroundA4->isHidden() ? QString() : background;
    r.backgroundA5 = m_backgroundA5->isHidden() ? QString() : background;
    r.backgroundMode = m_d->backgroundMode;
    return r;
}

void CardLayoutDesigner::toggleTwoPages()
{
    // The designer decides the outcome. The box is then set to r.ticked, which can undo the user's
    // click.
    const TwoPerSheet r = m_d->pressTwoPerSheet(m_twoPagesCheck->isChecked());
    if (r.warnLabel)
        m_twoPagesLabel->setStyleSheet(QStringLiteral("color: %1;").arg(fromBgr(2306607).name()));
    showNotices(r.notices);
    m_twoPagesCheck->setChecked(r.ticked);
}

// The panel is shown before the file is read. When the file cannot be opened, the panel stays up
// with its earlier text and a warning names the full path.
void CardLayoutDesigner::showHelp(const QString& file)
{
    m_helpPanel->move(128, 39);
    m_helpPanel->show();
    m_helpPanel->raise();
    const QString path = QDir(app::programFolder()).filePath(file);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        showNotice(boxNotice(QStringLiteral("ORBALUME 5"), QStringLiteral("Não foi possível localizar o arquivo de ajuda ") + path,
                             MsgIcon::Warning));
        return;
    }
    // The help file is read as UTF-8 HTML.
    m_helpText->setHtml(QString::fromUtf8(f.readAll()));
}

void CardLayoutDesigner::closeEvent(QCloseEvent* e)
{
    // The question comes only while the save button is enabled, that is, while changes are
    // unsaved. Any answer other than Yes closes without saving, because the event is never
    // ignored.
    if (m_saveButton->isEnabled()) {
        const int answer = showNotice(question(QStringLiteral("Orbalume 5.0"),
                                               QStringLiteral("Você fez alterações na personalização da cartela e não "
                                                              "salvou, deseja salvar agora?"),
                                               MsgIcon::Question, Yes));
        if (answer == Yes)
            save();
    }
    // The print window's designer button is free again.
    if (parentWidget())
        if (auto* b = parentWidget()->window()->findChild<QWidget*>(QStringLiteral("designerButton")))
            b->setProperty("Tag", 0);
    QDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Background picture

void CardLayoutDesigner::placeBackground(const QString& file)
{
    // The A5 label is used for paper "A5" and the A4 label for any other paper. The picture starts
    // centred and unscaled. lower() puts the label under its siblings, so the layout's items stay
    // on top.
    QLabel* target = m_d->setup().paper == QLatin1String("A5") ? m_backgroundA5 : m_backgroundA4;
    target->setPixmap(QPixmap(file));
    target->setScaledContents(false);
    target->setAlignment(Qt::AlignCenter);
    target->show();
    target->lower();
}

void CardLayoutDesigner::setBackgroundStretched(bool stretched)
{
    // Both labels take the same setting, so changing paper keeps the mode.
    m_backgroundA4->setScaledContents(stretched);
    m_backgroundA5->setScaledContents(stretched);
}

void CardLayoutDesigner::chooseBackground()
{
    const QString file = services().dialogs->chooseOpenFile(QStringLiteral("Obter Imagem"), app::programFolder(),
                                                            QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // takePicture decides whether the file is accepted. The picture shown is r.picture, not the
    // file that was chosen.
    const PictureChoice r = m_d->takePicture(file);
    showNotices(r.notices);
    if (!r.taken)
        return;
    enableSave();
    save();
    placeBackground(r.picture);
}

void CardLayoutDesigner::stretchBackground()
{
    setBackgroundStretched(true);
    // printRequest passes this mode on: "E" after stretching and "N" after a normal display.
    m_d->backgroundMode = QStringLiteral("E");
    enableSave();
    save();
}

void CardLayoutDesigner::showBackgroundNormal()
{
    setBackgroundStretched(false);
    m_d->backgroundMode = QStringLiteral("N");
    enableSave();
    save();
}

// Both labels are emptied and hidden. printRequest then sends no background, and the stored file
// and mode are cleared with them.
void CardLayoutDesigner::removeBackground()
{
    for (QLabel* l : {m_backgroundA4, m_backgroundA5}) {
        l->setScaledContents(false);
        l->clear();
        l->hide();
    }
    m_d->backgroundFile.clear();
    m_d->backgroundMode.clear();
    enableSave();
    save();
}

// ---------------------------------------------------------------------------
// Barcodes

void CardLayoutDesigner::openBarcodePanel()
{
    // The panel's left edge depends on the paper: 123 for A5 and 244 for any other paper.
    m_barcodePanel->move(m_d->setup().paper == QLatin1String("A5") ? 123 : 244, 202);
    const std::optional<std::array<BarcodePlace, 2>> bars = m_d->table().readBarcodes(m_d->cardKey());
    // Without the layout's barcode record, the notice names the card key and the layout table's
    // file, and the panel stays closed.
    if (!bars) {
        showNotice(plainNotice(QStringLiteral("O registro de posições (%1) não existe na tabela %2.")
                                   .arg(m_d->cardKey().describe(), app::tables::layoutTable(m_d->setup().model).file())));
        return;
    }
    // Ui pairs each barcode's widgets so that one loop fills both. idleHeight is the picture's
    // height while that barcode is unused: 33 for the first and 25 for the second.
    struct Ui {
        QLineEdit* top;
        QLineEdit* left;
        UpDown* upTop;
        UpDown* upLeft;
        QLabel* img;
        QCheckBox* check;
        QGroupBox* box;
        QRadioButton* r33;
        QRadioButton* r25;
        int idleHeight;
    };
    const Ui ui[] = {{m_barcode1Top, m_barcode1Left, m_barcode1TopStepper, m_barcode1LeftStepper, m_barcode1Picture, m_useBarcode1, m_barcode1Group, m_barcode1Height33, m_barcode1Height25, 33},
                     {m_barcode2Top, m_barcode2Left, m_barcode2TopStepper, m_barcode2LeftStepper, m_barcode2Picture, m_useBarcode2, m_barcode2Group, m_barcode2Height33, m_barcode2Height25, 25}};
    for (int i = 0; i < 2; ++i) {
        const BarcodePlace& b = (*bars)[size_t(i)];
        const Ui& u = ui[i];
        setEditText(u.top, b.row);
        setEditText(u.left, b.col);
        u.upTop->setPosition(b.row);
        u.upLeft->setPosition(b.col);
        u.img->move(b.col, b.row);
        // A height of zero or less marks the barcode as unused. Its group is disabled and its
        // picture resized to the idle height, but the picture is not hidden here.
        if (b.height <= 0) {
            u.check->setChecked(false);
            u.box->setEnabled(false);
            u.img->resize(66, u.idleHeight);
        } else {
            u.check->setChecked(true);
            u.box->setEnabled(true);
            u.img->show();
            // Using either barcode enables the save button. Nothing here disables it.
            m_saveBarcodesButton->setEnabled(true);
            u.top->setEnabled(true);
            u.left->setEnabled(true);
            // A stored height of exactly 33 picks the 33 button. Any other positive height picks
            // 25, so a height of 30 shows the 25 button and a picture 25 tall.
            QRadioButton* height = b.height == 33 ? u.r33 : u.r25;
            // The blocker keeps the radio button's handler from running while the stored height is
            // shown.
            const QSignalBlocker quiet(height);
            height->setChecked(true);
            u.img->resize(66, b.height == 33 ? 33 : 25);
        }
    }
    m_barcodePanel->show();
    m_barcodePanel->raise();
}

void CardLayoutDesigner::saveBarcodes()
{
    const std::array<BarcodeChoice, 2> choice = {
        BarcodeChoice{m_useBarcode1->isChecked(), m_barcode1Height33->isChecked(), m_barcode1Height25->isChecked(), m_barcode1Top->text(), m_barcode1Left->text()},
        BarcodeChoice{m_useBarcode2->isChecked(), m_barcode2Height33->isChecked(), m_barcode2Height25->isChecked(), m_barcode2Top->text(), m_barcode2Left->text()}};
    Saved s;
    try {
        // m_closingBarcodesQuietly tells the designer whether the save comes from closing the
        // panel. A database error leaves the panel open.
        s = m_d->saveBarcodes(choice, m_closingBarcodesQuietly);
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar os códigos de barras: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    if (!s.ok)
        return;
    // The pictures follow the check boxes only after a successful save.
    m_barcode1Picture->setVisible(m_useBarcode1->isChecked());
    m_barcode2Picture->setVisible(m_useBarcode2->isChecked());
    m_barcodePanel->hide();
    m_closingBarcodesQuietly = false;
}

void CardLayoutDesigner::closeBarcodePanel()
{
    // saveBarcodes sets the flag back to false only when the save succeeds. After a failed save
    // the flag is still true and the panel stays open.
    m_closingBarcodesQuietly = true;
    saveBarcodes();
    if (!m_closingBarcodesQuietly)
        m_barcodePanel->hide();
}

// ---------------------------------------------------------------------------
// Check line

void CardLayoutDesigner::drawCheckLine(int spacing, int top, int left, bool visible, int size)
{
    // Only the low 8 bits of spacing and size are kept, so 300 becomes 44 and -1 becomes 255.
    spacing &= 0xFF;
    size &= 0xFF;
    // Models from 25 up use 25 numbers, models 20 to 24 use 20, and all others use 15.
    const int count = m_d->setup().model >= 25 ? 25 : m_d->setup().model >= 20 ? 20 : 15;
    // Visibility and enabling are redone only when the first number's state differs from
    // `visible`. Numbers past the model's count stay hidden, and entries 1 to 25 of
    // m_checkLineNumbers are used.
    if (m_checkLineNumbers[1]->isHidden() == visible) {
        for (int i = 1; i <= 25; ++i)
            m_checkLineNumbers[size_t(i)]->setVisible(visible && i <= count);
        for (QWidget* w : std::initializer_list<QWidget*>{m_checkLineTop, m_checkLineLeft, m_checkLineSpacing, m_saveCheckLineButton})
            w->setEnabled(visible);
    }
    // Number i sits at left + (i - 1) * spacing. With left 10 and spacing 20, the third number is
    // at 50. raise() keeps each number above the background.
    for (int i = 1; i <= count; ++i) {
        m_checkLineNumbers[size_t(i)]->move(left + (i - 1) * spacing, top);
        m_checkLineNumbers[size_t(i)]->raise();
    }
    // All 25 numbers take the font, hidden ones too. A size of 0 keeps each one's current point
    // size.
    for (int i = 1; i <= 25; ++i) {
        QFont f = m_checkLineNumbers[size_t(i)]->font();
        if (size > 0)
            f.setPointSize(size);
        m_checkLineNumbers[size_t(i)]->setFont(f);
    }
}

void CardLayoutDesigner::loadCheckLine(bool showPanel)
{
    m_checkLinePanel->move(m_d->setup().paper == QLatin1String("A5") ? 123 : 244, 202);
    // The line is read with the first grid's key. Without a key or a stored line, nothing is
    // loaded and the panel does not open.
    const std::optional<LayoutKey> k = m_d->gridKey(1);
    const std::optional<CheckLine> line = k ? m_d->table().readCheckLine(*k) : std::nullopt;
    if (!line)
        return;
    // A font-size entry that is not a number gives 0, which leaves the fonts unchanged.
    const int size = number(m_checkLineFontSize->currentText()).value_or(0);
    // A line style of 1 means the line is used. Any other value shows it as unused.
    if (line->lineStyle == 1) {
        const QSignalBlocker quiet(m_useCheckLine);
        m_useCheckLine->setChecked(true);
        drawCheckLine(line->spacing, line->top, line->left, true, size);
    } else {
        const QSignalBlocker quiet(m_noCheckLine);
        m_noCheckLine->setChecked(true);
        drawCheckLine(line->spacing, line->top, line->left, false, size);
    }
    {
        // The blockers stop the fields' edit handlers while the stored values are written in.
        const QSignalBlocker b1(m_checkLineTop), b2(m_checkLineLeft), b3(m_checkLineSpacing);
        setEditText(m_checkLineTop, line->top);
        setEditText(m_checkLineLeft, line->left);
        setEditText(m_checkLineSpacing, line->spacing);
    }
    // m_loadingCheckLineQuietly keeps the panel closed even when showPanel asks for it.
    if (showPanel && !m_loadingCheckLineQuietly) {
        m_checkLinePanel->show();
        m_checkLinePanel->raise();
    }
}

void CardLayoutDesigner::openCheckLinePanel() { loadCheckLine(true); }

void CardLayoutDesigner::saveCheckLine()
{
    const auto top = number(m_checkLineTop->text()), left = number(m_checkLineLeft->text()),
               spacing = number(m_checkLineSpacing->text()), fontSize = number(m_checkLineFontSize->currentText());
    // Numbers are required only when chanceType is 0. Otherwise a field that is not a number is
    // saved as 0, so "abc" becomes 0.
    if (m_d->setup().chanceType == 0 && (!top || !left || !spacing || !fontSize)) {
        showNotice(plainNotice(QStringLiteral("As posições e os tamanhos têm que ser números inteiros.")));
        return;
    }
    Saved s;
    try {
        s = m_d->saveCheckLine({m_useCheckLine->isChecked() ? 1 : 0, top.value_or(0), left.value_or(0), spacing.value_or(0),
                                fontSize.value_or(0)});
    } catch (const DbError& e) {
        showNotice(plainNotice(QStringLiteral("Não foi possível gravar a linha de conferência: ") + e.message()));
        return;
    }
    showNotices(s.notices);
    if (!s.ok)
        return;
    // The save button is disabled only after a successful save, which keeps later close requests
    // from saving again.
    m_saveCheckLineButton->setEnabled(false);
    m_checkLinePanel->hide();
}

void CardLayoutDesigner::closeCheckLinePanel()
{
    // The panel closes whatever the save's outcome. A failed save has already shown its notices.
    if (m_saveCheckLineButton->isEnabled())
        saveCheckLine();
    m_checkLinePanel->hide();
}

} // namespace orb::designer
