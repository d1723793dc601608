/*
 * Runs a black notes pad over the session's notes record: the text is loaded once on first show,
 * edited as rich text, and written back as HTML. Toolbar buttons are drawn pictures; bold,
 * underline and strike-out each have a plain and a lit copy at the same spot, the lit one shown
 * while the pointer moves over the plain one and hidden on moves the toolbar receives. Any change
 * puts the record into editing and swaps the grey save picture for the green one; a successful
 * save swaps them back. Closing by any path first saves pending edits.
 */
#include "app/manager/windows/noteswindow.h"
#include "app/session.h"
#include "platform/services/notice.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/richtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {

// Picks the picture glyphPixmap draws inside a toolbar tile.
enum class Glyph { Find, Cut, Copy, Paste, Bold, Underline, Strike, Print };

// Draws a 40 by 40 rounded tile, yellow when lit and grey otherwise, then the symbol; the bold,
// underline and strike-out tiles draw text in that same style.
QPixmap glyphPixmap(Glyph g, bool lit)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(lit ? QColor(255, 226, 110) : QColor(226, 226, 226));
    // The half-pixel offset keeps the 1-pixel border crisp under antialiasing; 1.5 + 37 = 38.5
    // keeps the whole tile inside the 40 pixels.
    p.drawRoundedRect(QRectF(1.5, 1.5, 37, 37), 6, 6);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    // Only the text glyphs use this font; the shape glyphs ignore it.
    QFont f(QStringLiteral("Arial"));
    switch (g) {
    case Glyph::Find:
        p.drawEllipse(QRectF(9, 8, 16, 16));
        p.setPen(QPen(QColor(30, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 22), QPointF(31, 31));
        break;
    case Glyph::Cut:
        p.drawEllipse(QRectF(8, 23, 9, 9));
        p.drawEllipse(QRectF(23, 23, 9, 9));
        p.drawLine(QPointF(15, 24), QPointF(27, 7));
        p.drawLine(QPointF(25, 24), QPointF(13, 7));
        break;
    case Glyph::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 7, 16, 20));
        p.drawRect(QRectF(16, 14, 16, 20));
        break;
    case Glyph::Paste:
        p.setBrush(QColor(200, 160, 90));
        p.drawRoundedRect(QRectF(9, 8, 22, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 14, 16, 18));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(15, 5, 10, 6));
        break;
    case Glyph::Bold:
        f.setBold(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("N"));
        break;
    case Glyph::Underline:
        f.setUnderline(true);
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("S"));
        break;
    case Glyph::Strike:
        f.setStrikeOut(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("abc"));
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 6, 16, 10));
        p.setBrush(QColor(120, 120, 120));
        p.drawRoundedRect(QRectF(6, 15, 28, 13), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 24, 16, 10));
        break;
    }
    return pm;
}

// The save button picture, 150 by 40: green with dark text when lit, grey when there is nothing to
// save.
QPixmap savePixmap(bool lit)
{
    QPixmap pm(150, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? QColor(20, 90, 20) : QColor(110, 110, 110), 1));
    p.setBrush(lit ? QColor(120, 210, 110) : QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(1.5, 1.5, 147, 37), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(lit ? QColor(0, 50, 0) : QColor(120, 120, 120));
    p.drawText(QRectF(0, 0, 150, 40), Qt::AlignCenter, QStringLiteral("Salvar Anotações"));
    return pm;
}

// The button is sized from its picture, so it covers exactly the drawn tile; an empty hint leaves
// it without tooltip or accessible name.
ImageButton* makeButton(QWidget* parent, const char* name, const QPixmap& pm, const QPoint& at, const QString& hint = {})
{
    auto* b = new ImageButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setPixmap(pm);
    b->setGeometry(QRect(at, pm.size()));
    if (!hint.isEmpty()) {
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    }
    return b;
}

} // namespace

NotesWindow::NotesWindow(Session& session, QWidget* parent) : QDialog(parent), m_notes(session)
{
    setObjectName(QStringLiteral("NotesWindow"));
    setWindowTitle(QStringLiteral("Orbalume [ Anotações ]"));
    setFixedSize(803, 483);
    setAutoFillBackground(true);
    // With auto-fill on, the Window colour paints the whole dialog black behind the white-text
    // labels.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    auto* heading = new QLabel(QStringLiteral("Notas Diárias"), this);
    heading->setGeometry(12, 6, 300, 28);
    heading->setStyleSheet(QStringLiteral("color: white; font: bold 16pt 'Arial';"));
    auto* productName = new QLabel(QStringLiteral("ORBALUME 5.0"), this);
    productName->setGeometry(590, 6, 200, 28);
    productName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    productName->setStyleSheet(QStringLiteral("color: #ffd700; font: bold 14pt 'Arial';"));

    m_toolbar = new QFrame(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setGeometry(8, 40, 787, 48);
    m_toolbar->setStyleSheet(QStringLiteral("QFrame#toolbar { background: #3a3a3a; border-radius: 4px; }"));
    // Mouse tracking makes the toolbar receive moves without a button held, which the event filter
    // needs to hide the lit twins.
    m_toolbar->setMouseTracking(true);
    m_toolbar->installEventFilter(this);

    m_findButton = makeButton(m_toolbar, "findButton", glyphPixmap(Glyph::Find, false), {6, 4}, QStringLiteral("Pesquisar"));
    m_cutButton = makeButton(m_toolbar, "cutButton", glyphPixmap(Glyph::Cut, false), {60, 4}, QStringLiteral("Recortar texto"));
    m_copyButton = makeButton(m_toolbar, "copyButton", glyphPixmap(Glyph::Copy, false), {104, 4}, QStringLiteral("Copiar texto"));
    m_pasteButton = makeButton(m_toolbar, "pasteButton", glyphPixmap(Glyph::Paste, false), {148, 4}, QStringLiteral("Colar texto"));
    m_boldButton = makeButton(m_toolbar, "boldButton", glyphPixmap(Glyph::Bold, false), {204, 4}, QStringLiteral("Negrito"));
    // Each lit twin sits at the same spot as its plain picture and, created later, is drawn above
    // it once visible.
    m_boldLitButton = makeButton(m_toolbar, "boldLitButton", glyphPixmap(Glyph::Bold, true), {204, 4}, QStringLiteral("Negrito"));
    m_underlineButton = makeButton(m_toolbar, "underlineButton", glyphPixmap(Glyph::Underline, false), {248, 4}, QStringLiteral("Sublinhado"));
    m_underlineLitButton = makeButton(m_toolbar, "underlineLitButton", glyphPixmap(Glyph::Underline, true), {248, 4}, QStringLiteral("Sublinhado"));
    m_strikeOutButton = makeButton(m_toolbar, "strikeOutButton", glyphPixmap(Glyph::Strike, false), {292, 4}, QStringLiteral("Riscado"));
    m_strikeOutLitButton = makeButton(m_toolbar, "strikeOutLitButton", glyphPixmap(Glyph::Strike, true), {292, 4}, QStringLiteral("Riscado"));
    // The lit twins appear while the mouse passes over their plain picture.
    const QList<QPair<ImageButton*, ImageButton*>> twins = {
        {m_boldButton, m_boldLitButton}, {m_underlineButton, m_underlineLitButton}, {m_strikeOutButton, m_strikeOutLitButton}};
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (const auto& [plain, lit] : twins) {
        lit->setVisible(false);
        // Without tracking the plain picture would only report moves while a mouse button is held.
        plain->setMouseTracking(true);
        // The lit twin is the receiver, so the connection goes away with it; raise keeps it above
        // its plain picture.
        connect(plain, &ImageButton::mouseMoved, lit, [lit = lit] { lit->setVisible(true); lit->raise(); });
        // Clicking the plain picture (keyboard-less pointer without a move) acts as the lit one.
        connect(plain, &ImageButton::clicked, lit, [lit = lit] { emit lit->clicked(); });
    }
    // Only the lit twins run the formatting, whether clicked directly or forwarded from their
    // plain picture.
    connect(m_boldLitButton, &ImageButton::clicked, this, &NotesWindow::toggleBold);
    connect(m_underlineLitButton, &ImageButton::clicked, this, &NotesWindow::toggleUnderline);
    connect(m_strikeOutLitButton, &ImageButton::clicked, this, &NotesWindow::toggleStrikeOut);

    m_colourBox = new QComboBox(m_toolbar);
    m_colourBox->setObjectName(QStringLiteral("colourBox"));
    widgets::speakCaption(m_colourBox, QStringLiteral("Cor do texto"));
    m_colourBox->setGeometry(348, 10, 170, 28);
    fillColourBox(m_colourBox, false);
    // Starts on "Fúcsia" without applying it: activated is emitted only for choices the user
    // makes, so setting the index here changes no text.
    m_colourBox->setCurrentIndex(m_colourBox->findText(QStringLiteral("Fúcsia")));
    connect(m_colourBox, &QComboBox::activated, this, [this] { applyColour(); });

    m_printButton = makeButton(m_toolbar, "printButton", glyphPixmap(Glyph::Print, false), {530, 4}, QStringLiteral("Imprimir"));
    m_saveButton = makeButton(m_toolbar, "saveButton", savePixmap(true), {630, 4}, QStringLiteral("Salvar Anotações"));
    // The grey picture has no click connected, so pressing it while there is nothing to save does
    // nothing.
    m_saveGreyButton = makeButton(m_toolbar, "saveGreyButton", savePixmap(false), {630, 4});
    m_saveButton->setVisible(false);
    m_saveGreyButton->setCursor(Qt::ArrowCursor);
    // Greyed while there is nothing to save; it still says what it is.
    m_saveGreyButton->setAccessibleName(QStringLiteral("Salvar Anotações"));

    connect(m_findButton, &ImageButton::clicked, this, &NotesWindow::openFind);
    connect(m_cutButton, &ImageButton::clicked, this, &NotesWindow::cutText);
    connect(m_copyButton, &ImageButton::clicked, this, &NotesWindow::copyText);
    connect(m_pasteButton, &ImageButton::clicked, this, &NotesWindow::pasteText);
    connect(m_printButton, &ImageButton::clicked, this, &NotesWindow::printNotes);
    // Only the green save button is wired to saveNotes.
    connect(m_saveButton, &ImageButton::clicked, this, &NotesWindow::saveNotes);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAccessibleName(QStringLiteral("Bloco de Anotações"));
    m_text->setGeometry(8, 94, 787, 354);
    m_text->setAcceptRichText(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    // The selection stays visible while the find dialog has the focus.
    QPalette rp = m_text->palette();
    rp.setColor(QPalette::Inactive, QPalette::Highlight, rp.color(QPalette::Active, QPalette::Highlight));
    rp.setColor(QPalette::Inactive, QPalette::HighlightedText, rp.color(QPalette::Active, QPalette::HighlightedText));
    m_text->setPalette(rp);
    connect(m_text->document(), &QTextDocument::contentsChanged, this, [this] {
        // m_loading is set while loadNotes fills the editor, so loading the stored notes does not
        // count as a change.
        if (!m_loading)
            markChanged();
    });

    auto* footer = new QLabel(QStringLiteral("Faça suas anotações sobre o evento e as deixe guardada!"), this);
    footer->setGeometry(8, 454, 787, 22);
    footer->setStyleSheet(QStringLiteral("color: white; font: italic bold 10pt 'Arial';"));

    // Whatever puts the notes record into Edit or Insert lights the save button, not only typing
    // here.
    connect(m_notes.record(), &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s == Dataset::Edit || s == Dataset::Insert)
            showSaveLit(true);
    });

    // The find dialog is built once, hidden, and shown again each time it is opened.
    buildFindDialog();
}

NotesWindow::~NotesWindow() = default;

// The dialog is non-modal so the pad stays usable beside it; the lambda keeps raw pointers to the
// box and check box, which the dialog owns.
void NotesWindow::buildFindDialog()
{
    m_findDialog = new QDialog(this);
    m_findDialog->setObjectName(QStringLiteral("findDialog"));
    m_findDialog->setWindowTitle(QStringLiteral("Localizar"));
    m_findDialog->setModal(false);
    m_findDialog->setFixedSize(380, 100);
    auto* findCaption = new QLabel(QStringLiteral("Localizar:"), m_findDialog);
    findCaption->setGeometry(10, 14, 70, 22);
    auto* findBox = new QLineEdit(m_findDialog);
    findBox->setObjectName(QStringLiteral("findText"));
    findBox->setGeometry(80, 12, 180, 26);
    auto* caseBox = new QCheckBox(QStringLiteral("Diferenciar maiúsculas e minúsculas"), m_findDialog);
    caseBox->setObjectName(QStringLiteral("caseSensitiveBox"));
    caseBox->setGeometry(10, 56, 250, 22);
    auto* nextButton = new QPushButton(QStringLiteral("Localizar Próxima"), m_findDialog);
    nextButton->setObjectName(QStringLiteral("findNextButton"));
    nextButton->setGeometry(268, 12, 104, 28);
    nextButton->setDefault(true);
    widgets::pressOnEnter(nextButton);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancelar"), m_findDialog);
    cancelButton->setObjectName(QStringLiteral("cancelFindButton"));
    cancelButton->setGeometry(268, 50, 104, 28);
    widgets::pressOnEnter(cancelButton);
    connect(nextButton, &QPushButton::clicked, this, [this, findBox, caseBox] {
        // An empty search does nothing; text absent from the whole document beeps.
        if (!findBox->text().isEmpty() && !findNext(findBox->text(), caseBox->isChecked()))
            QApplication::beep();
    });
    // Cancel only hides the dialog, so the search text is still there the next time it opens.
    connect(cancelButton, &QPushButton::clicked, m_findDialog, &QDialog::hide);
}

void NotesWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] { loadNotes(); });
}

// Stored notes that look like rich text are loaded as HTML, anything else as plain text; the
// document is then marked unmodified and the save button greyed.
void NotesWindow::loadNotes()
{
    const QString notes = m_notes.load();
    m_loading = true;
    if (Qt::mightBeRichText(notes))
        m_text->setHtml(notes);
    else
        m_text->setPlainText(notes);
    m_text->document()->setModified(false);
    m_loading = false;
    showSaveLit(false);
}

// The two save pictures share one spot, so exactly one of them is visible at a time.
void NotesWindow::showSaveLit(bool lit)
{
    m_saveButton->setVisible(lit);
    m_saveGreyButton->setVisible(!lit);
}

void NotesWindow::beginEditing()
{
    m_notes.beginEdit();
}

// Reached for each content change outside loading: opens the record for editing and lights the
// save button.
void NotesWindow::markChanged()
{
    beginEditing();
    showSaveLit(true);
}

void NotesWindow::toggleBold()
{
    beginEditing();
    // Any weight from Bold upward counts as bold, so a selection that counts as bold is set back
    // to Normal and anything else is made Bold.
    const bool bold = selectionHas(m_text, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    m_text->mergeCurrentCharFormat(f);
    showSaveLit(true);
}

void NotesWindow::toggleUnderline()
{
    beginEditing();
    const bool on = selectionHas(m_text, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!on);
    m_text->mergeCurrentCharFormat(f);
}

void NotesWindow::toggleStrikeOut()
{
    beginEditing();
    const bool on = selectionHas(m_text, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
    QTextCharFormat f;
    f.setFontStrikeOut(!on);
    m_text->mergeCurrentCharFormat(f);
    showSaveLit(true);
}

// An entry carrying a colour is applied directly; an entry without one opens the colour picker,
// and cancelling it returns an invalid colour that leaves the text and the record untouched.
void NotesWindow::applyColour()
{
    QColor colour = m_colourBox->currentData().value<QColor>();
    if (!m_colourBox->currentData().isValid()) {
        colour = QColorDialog::getColor(m_text->textColor(), this, QStringLiteral("Cor do texto"));
        if (!colour.isValid())
            return;
    }
    // The record is opened for editing only once a colour is settled.
    beginEditing();
    QTextCharFormat f;
    f.setForeground(colour);
    m_text->mergeCurrentCharFormat(f);
    showSaveLit(true);
}

// Cutting changes the text, so the record is opened for editing; copying changes nothing and does
// not.
void NotesWindow::cutText()
{
    m_text->cut();
    beginEditing();
}

void NotesWindow::copyText()
{
    m_text->copy();
}

void NotesWindow::pasteText()
{
    m_text->paste();
    beginEditing();
}

void NotesWindow::openFind()
{
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

// Searches forward from the cursor, and when nothing lies past it, again from the start; for
// example, with the cursor after the last "bingo", the first "bingo" is found. False only when the
// text is absent everywhere.
bool NotesWindow::findNext(const QString& text, bool caseSensitive)
{
    const QTextDocument::FindFlags flags = caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextCursor found = m_text->document()->find(text, m_text->textCursor(), flags);
    if (found.isNull())
        found = m_text->document()->find(text, 0, flags);
    if (found.isNull())
        return false;
    // The found cursor holds the match as its selection, so setting it selects and scrolls to the
    // match.
    m_text->setTextCursor(found);
    return true;
}

void NotesWindow::saveNotes()
{
    // The text is always saved as HTML, so plain notes come back as rich text on the next load.
    const NotesOutcome r = m_notes.save(m_text->toHtml());
    // On failure the document stays modified and the green button stays lit, so the notes can be
    // saved again; the notices are shown either way.
    if (r.done) {
        m_text->document()->setModified(false);
        showSaveLit(false);
    }
    showNotices(r.notices);
}

// Asks first with No as the default, then prints straight to the default printer without a printer
// dialog; with no default printer an error is shown and nothing prints.
void NotesWindow::printNotes()
{
    Dialogs* dialogs = services().dialogs;
    if (!dialogs->confirm(QStringLiteral("Velmora 3.0"), QStringLiteral("Deseja Imprimir as Anotações?"), MsgIcon::Information, No))
        return;
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        dialogs->ask(Dialogs::applicationTitle(), QStringLiteral("Nenhuma impressora padrão foi encontrada."), MsgIcon::Error, Ok, Ok);
        return;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    WaitCursor wait;
    // The document lays the text out page by page, each page starting where the last one ended.
    m_text->document()->print(&printer);
}

void NotesWindow::dimLitButtons()
{
    m_boldLitButton->setVisible(false);
    m_underlineLitButton->setVisible(false);
    m_strikeOutLitButton->setVisible(false);
}

// Any mouse move the toolbar itself receives hides all three lit twins; the event then goes on to
// the normal handling.
bool NotesWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_toolbar && e->type() == QEvent::MouseMove)
        dimLitButtons();
    return QDialog::eventFilter(o, e);
}

void NotesWindow::done(int r)
{
    // The notes are always saved on leaving; a failed write is told and the window closes.
    if (m_notes.isEditing())
        saveNotes();
    QDialog::done(r);
}

} // namespace orb::app
