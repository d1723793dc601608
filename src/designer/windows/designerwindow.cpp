// The layout designer window: its construction (toolbar, sheet with the design grid, sample
// numbers and card numbers, rulers and guide lines, the panels and the options menu) and its
// registration. The grids live in designerwindow_grids.cpp, the panels and keys in
// designerwindow_panels.cpp.
#include "designer/windows/designerwindow.h"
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
using widgets::onChosen;

namespace windowparts {

// Trims spaces before converting, so " 42 " gives 42. An empty box, a lone minus sign or any
// non-digit gives no value; callers then leave positions as they are or fall back to 0 through
// value_or.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace windowparts

using windowparts::number;

namespace {

// The page the options menu's video-lesson item opens in the browser.
constexpr const char* VideoLessonsPage = "https://www.orbalume.com.br/videoaulas/personalizador";
// Fill colour of the design-grid lines, in the BGR order fromBgr reads.
constexpr int GridLineColour = 15593454;

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A null name leaves the object name unset. The geometry is absolute, like the rest of this
// window's placement.
QLabel* label(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        named(l, name);
    l->setGeometry(r);
    return l;
}

// The pattern accepts up to a minus sign and five digits, so -99999..99999. The in-between texts
// "" and "-" also pass, which is why readers go through number() instead of assuming a value.
QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* e = named(new QLineEdit(text, parent), name);
    e->setGeometry(r);
    // Whole numbers only, a leading minus allowed: positions may go past the page's edges.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,5}")), e));
    return e;
}

// The box is editable, so a size missing from the list can be typed; the validator keeps typed
// sizes within 0..999.
QComboBox* sizeBox(QWidget* parent, const char* name, const QStringList& sizes, const QString& text, const QRect& r)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->addItems(sizes);
    c->setEditText(text);
    c->lineEdit()->setValidator(new QIntValidator(0, 999, c));
    c->setGeometry(r);
    return c;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& text, const QString& hint, const QRect& r)
{
    auto* b = named(new QToolButton(parent), name);
    widgets::pressOnEnter(b);
    b->setText(text);
    b->setToolTip(hint);
    // Spoken as the word on it, which voice control users say, with the hint after it where
    // the hint adds to it; a symbol is spoken by its hint alone.
    if (!widgets::hasWords(text) || hint.contains(text, Qt::CaseInsensitive))
        b->setAccessibleName(hint.isEmpty() ? text : hint);
    else
        b->setAccessibleName(hint.isEmpty() ? text : text + QStringLiteral(": ") + hint);
    // For the exit button, text "Sair" with hint "Sair do Personalizador": the hint already holds
    // the word, so the button is named by the hint alone.
    b->setGeometry(r);
    return b;
}

// The font sizes offered; "0" comes first, and the header and footer boxes append "24".
const QStringList GridSizes = {"0", "8", "10", "11", "12", "13", "14", "16", "18", "20", "22"};

} // namespace

// Parented to the session, so the holder lives and ends with it. of() looks it up by this object
// name.
PositionedPrinters::PositionedPrinters(QObject* session) : QObject(session)
{
    setObjectName(QStringLiteral("positionedPrinters"));
}

// Looks only at the session's direct children. The first call creates the holder and later calls
// find it, so every call through of() shares one holder per session.
PositionedPrinters& PositionedPrinters::of(app::Session& session)
{
    auto* printers = session.findChild<PositionedPrinters*>(QStringLiteral("positionedPrinters"), Qt::FindDirectChildrenOnly);
    return printers ? *printers : *new PositionedPrinters(&session);
}

// Drops every entry whose value is this printer; nothing happens when none matches.
void PositionedPrinters::remove(const PositionedPrinter* printer)
{
    m_printers.removeIf([printer](const auto& entry) { return entry.value() == printer; });
}

// ---------------------------------------------------------------------------

CardLayoutDesigner::CardLayoutDesigner(app::Session& session, QWidget* parent, DesignerOptions options) : QDialog(parent), m_session(session), m_options(std::move(options))
{
    // The build steps run in this order because later ones reach earlier widgets. buildGuides
    // raises the ruler cover made in buildPageEdges and stacks the page cover under the first grid
    // number. buildMenu hangs the menu on the toolbar's options button. moduleMenu edits the
    // finished menu.
    setObjectName(QStringLiteral("CardLayoutDesigner"));
    setWindowTitle(m_options.caption);
    setAccessibleName(windowTitle());
    resize(1160, 760);
    // The type selector styles only the dialog's own background; child widgets of other classes
    // keep their default look.
    setStyleSheet(QStringLiteral("CardLayoutDesigner { background: #d4d0c8; }"));
    buildToolbar();
    buildSurface();
    buildGuides();
    buildPanels();
    buildMenu();
    if (m_options.isModule())
        moduleMenu();
}

CardLayoutDesigner::~CardLayoutDesigner() = default;

// For a module, the picture actions are blocked and the four items starting "Como " or "Ajuda "
// are greyed out. The transfer item is removed, together with a separator that directly follows
// it.
void CardLayoutDesigner::moduleMenu()
{
    // The package's pictures cannot be replaced or removed, and its help travels elsewhere.
    m_choosePictureAction->setEnabled(false);
    m_removePictureAction->setEnabled(false);
    // Works on a copy of the action list, so removing items from the menu inside the loop leaves
    // the indices used here intact.
    const QList<QAction*> items = m_optionsMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = items.at(i);
        const QString text = a->text();
        if (text.startsWith(QLatin1String("Como ")) || text.startsWith(QLatin1String("Ajuda ")))
            a->setEnabled(false);
        // Matched by its exact text: renaming the menu item in buildMenu would leave it in module
        // menus.
        if (text == QStringLiteral("Transferir Impressão p/ Outro Computador")) {
            if (i + 1 < items.size() && items.at(i + 1)->isSeparator())
                m_optionsMenu->removeAction(items.at(i + 1));
            // removeAction only detaches the item. The menu created it and still owns it, so it is
            // deleted here.
            m_optionsMenu->removeAction(a);
            delete a;
        }
    }
}

void CardLayoutDesigner::buildToolbar()
{
    // The toolbar spans the dialog's width at the top; the top ruler and the sheet's scroll area
    // start below it.
    m_toolbar = named(new QFrame(this), "toolbar");
    m_toolbar->setGeometry(0, 0, 1160, 56);
    m_toolbar->setFrameShape(QFrame::StyledPanel);
    QWidget* p = m_toolbar;
    label(p, QStringLiteral("Prêmios:"), {4, 4, 60, 16});
    m_prizeCount = label(p, QString(), {64, 4, 30, 16}, "prizeCount");
    widgets::speakValue(m_prizeCount, QStringLiteral("Prêmios"));
    label(p, QStringLiteral("Grade:"), {4, 26, 40, 20});
    m_gridBox = named(new QComboBox(p), "gridBox");
    m_gridBox->setGeometry(44, 26, 56, 24);
    // The grid box's events also pass through the dialog's eventFilter, besides the activated
    // connection further down.
    m_gridBox->installEventFilter(this);

    label(p, QStringLiteral("Cor Nº Cartela"), {106, 2, 90, 14});
    m_cardNumberColour = new ColorBox(p, "cardNumberColour");
    m_cardNumberColour->setGeometry(106, 26, 90, 24);

    label(p, QStringLiteral("Cabeçalho"), {202, 2, 70, 14});
    m_headerFontSize = sizeBox(p, "headerFontSize", GridSizes + QStringList{"24"}, QStringLiteral("0"), {202, 26, 46, 24});
    m_headerTop = numberEdit(p, "headerTop", QStringLiteral("000"), {250, 26, 40, 24});
    // Vertical steppers count by -1 within 0..1128: the up arrow lowers the top, so the card
    // number rises on the sheet.
    m_headerTopStepper = named(new UpDown(Qt::Vertical, 0, 1128, -1, p), "headerTopStepper");
    m_headerTopStepper->setGeometry(290, 26, 14, 24);
    m_headerLeft = numberEdit(p, "headerLeft", QStringLiteral("000"), {306, 26, 40, 24});
    // Horizontal steppers count by +1 within 0..800: the left arrow lowers the left edge and the
    // right arrow raises it.
    m_headerLeftStepper = named(new UpDown(Qt::Horizontal, 0, 800, 1, p), "headerLeftStepper");
    m_headerLeftStepper->setGeometry(346, 26, 28, 24);

    label(p, QStringLiteral("Rodapé"), {380, 2, 70, 14});
    m_footerFontSize = sizeBox(p, "footerFontSize", GridSizes + QStringList{"24"}, QStringLiteral("0"), {380, 26, 46, 24});
    m_footerTop = numberEdit(p, "footerTop", QStringLiteral("000"), {428, 26, 40, 24});
    m_footerTopStepper = named(new UpDown(Qt::Vertical, 0, 1128, -1, p), "footerTopStepper");
    m_footerTopStepper->setGeometry(468, 26, 14, 24);
    m_footerLeft = numberEdit(p, "footerLeft", QStringLiteral("000"), {484, 26, 40, 24});
    m_footerLeftStepper = named(new UpDown(Qt::Horizontal, 0, 800, 1, p), "footerLeftStepper");
    m_footerLeftStepper->setGeometry(524, 26, 28, 24);

    label(p, QStringLiteral("Coluna"), {560, 2, 60, 14});
    m_columnBox = named(new QComboBox(p), "columnBox");
    // Six entries: the five columns, then "TD" at index 5, which the frame handlers select to
    // stand for every column.
    m_columnBox->addItems({"B-1", "I-2", "N-3", "G-4", "O-5", "TD"});
    m_columnBox->setGeometry(560, 26, 52, 24);
    m_columnPosition = numberEdit(p, "columnPosition", QStringLiteral("000"), {614, 26, 40, 24});
    // The column stepper reaches 1200, further than the card-number steppers' 800.
    m_columnStepper = named(new UpDown(Qt::Horizontal, 0, 1200, 1, p), "columnStepper");
    m_columnStepper->setGeometry(654, 26, 28, 24);
    label(p, QStringLiteral("Linha"), {688, 2, 60, 14});
    m_rowBox = named(new QComboBox(p), "rowBox");
    m_rowBox->setGeometry(688, 26, 46, 24);
    m_rowPosition = numberEdit(p, "rowPosition", QStringLiteral("000"), {736, 26, 40, 24});
    m_rowStepper = named(new UpDown(Qt::Vertical, 0, 1200, -1, p), "rowStepper");
    m_rowStepper->setGeometry(776, 26, 14, 24);

    label(p, QStringLiteral("Fonte / Cor"), {796, 2, 90, 14});
    m_numberFontSize = sizeBox(p, "numberFontSize", GridSizes, QStringLiteral("0"), {796, 26, 46, 24});
    m_numberColour = new ColorBox(p, "numberColour");
    m_numberColour->setGeometry(844, 26, 90, 24);

    // These three captions are kept in no member; their object names are the only way back to
    // them.
    label(p, QString(), {940, 2, 80, 16}, "orientationLabel");
    label(p, QString(), {940, 18, 80, 16}, "paperLabel");
    label(p, QString(), {940, 34, 80, 16}, "chanceLabel");
    m_printButton = pictureButton(p, "printButton", QStringLiteral("Imprimir"), QStringLiteral("INICIAR IMPRESSÃO"), {1020, 4, 60, 24});
    m_saveButton = widgets::makeButton(p, "saveButton", QStringLiteral("Salvar"), {1020, 30, 60, 24});
    // Stays disabled until an edit marks the layout as changed through enableSave.
    m_saveButton->setEnabled(false);
    m_optionsButton = widgets::makeButton(p, "optionsButton", QStringLiteral("Opções"), {1084, 4, 60, 24});
    m_optionsButton->setToolTip(QStringLiteral("Veja outros recursos e Ajuda aqui...."));
    m_exitButton = pictureButton(p, "exitButton", QStringLiteral("Sair"), QStringLiteral("Sair do Personalizador"), {1084, 30, 60, 24});

    // The captions above the toolbar say what each box is; a screen reader hears the same.
    const std::pair<QWidget*, const char*> spoken[] = {
        {m_gridBox, "Grade"}, {m_cardNumberColour, "Cor Nº Cartela"},
        {m_headerFontSize, "Tamanho da fonte do cabeçalho"}, {m_headerTop, "Cabeçalho: linha"}, {m_headerTopStepper, "Cabeçalho: mover na vertical"},
        {m_headerLeft, "Cabeçalho: coluna"}, {m_headerLeftStepper, "Cabeçalho: mover na horizontal"},
        {m_footerFontSize, "Tamanho da fonte do rodapé"}, {m_footerTop, "Rodapé: linha"}, {m_footerTopStepper, "Rodapé: mover na vertical"},
        {m_footerLeft, "Rodapé: coluna"}, {m_footerLeftStepper, "Rodapé: mover na horizontal"},
        {m_columnBox, "Coluna"}, {m_columnPosition, "Coluna: posição"}, {m_columnStepper, "Coluna: mover na horizontal"},
        {m_rowBox, "Linha"}, {m_rowPosition, "Linha: posição"}, {m_rowStepper, "Linha: mover na vertical"},
        {m_numberFontSize, "Fonte dos números"}, {m_numberColour, "Cor dos números"}, {m_saveButton, "Salvar"}, {m_optionsButton, "Opções"}};
    // Combo boxes get their caption through speakCaption; every other control gets a plain
    // accessible name.
    for (const auto& [w, name] : spoken) {
        if (auto* box = qobject_cast<QComboBox*>(w))
            widgets::speakCaption(box, QString::fromUtf8(name));
        else
            w->setAccessibleName(QString::fromUtf8(name));
    }

    // Disabled until the first prize is loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{m_optionsButton, m_numberFontSize, m_headerFontSize, m_footerFontSize, m_headerTop,
                                                      m_headerLeft, m_footerTop, m_footerLeft, m_headerLeftStepper, m_headerTopStepper,
                                                      m_footerLeftStepper, m_footerTopStepper, m_columnBox, m_rowBox, m_columnPosition, m_rowPosition, m_columnStepper, m_rowStepper})
        w->setEnabled(false);

    // Order matters here. Pending changes are written while m_d still describes the grid being
    // left; only then do leaveGrid and loadGrid switch to the chosen one.
    connect(m_gridBox, &QComboBox::activated, this, [this] {
        // The prize being left is saved first, whether picked by mouse or keyboard.
        if (savePending() && m_d && m_d->currentIndex >= 0)
            save();
        leaveGrid();
        loadGrid();
    });
    connect(m_saveButton, &QPushButton::clicked, this, &CardLayoutDesigner::save);
    connect(m_numberColour, &QComboBox::activated, this, &CardLayoutDesigner::applyNumberColour);
    connect(m_cardNumberColour, &QComboBox::activated, this, &CardLayoutDesigner::applyCardNumberColour);
    connect(m_numberFontSize, &QComboBox::activated, this, &CardLayoutDesigner::applyNumberFont);
    // Typing a size only marks the layout as changed. The size is applied when an entry is
    // activated.
    connect(m_numberFontSize, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(m_headerFontSize, &QComboBox::activated, this, &CardLayoutDesigner::applyHeaderFont);
    connect(m_footerFontSize, &QComboBox::activated, this, &CardLayoutDesigner::applyFooterFont);
    connect(m_headerFontSize, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(m_footerFontSize, &QComboBox::editTextChanged, this, [this] { enableSave(); });
    connect(m_columnBox, &QComboBox::activated, this, [this] {
        chooseColumn();
        // The blocker keeps the programmatic reset from firing the row box's index-change signal
        // to any listener.
        const QSignalBlocker b(m_rowBox);
        m_rowBox->setCurrentIndex(0);   // a column chosen puts the row chooser back on its first item
    });
    connect(m_rowBox, &QComboBox::activated, this, [this] {
        chooseRow();
        const QSignalBlocker b(m_columnBox);
        m_columnBox->setCurrentIndex(0);   // and a row chosen, the column chooser
    });
    // textChanged fires for typing and for text set by code, so both move the columns through the
    // same path.
    connect(m_columnPosition, &QLineEdit::textChanged, this, &CardLayoutDesigner::moveColumns);
    connect(m_rowPosition, &QLineEdit::textChanged, this, &CardLayoutDesigner::moveRows);
    connect(m_columnStepper, &UpDown::clicked, this, &CardLayoutDesigner::stepColumns);
    connect(m_rowStepper, &UpDown::clicked, this, &CardLayoutDesigner::stepRows);
    // Each card-number stepper and its box follow each other both ways. setPosition emits nothing,
    // so the box updating its stepper never bounces back into the box.
    const std::pair<UpDown*, QLineEdit*> cardUpDowns[] = {
        {m_headerLeftStepper, m_headerLeft}, {m_headerTopStepper, m_headerTop}, {m_footerLeftStepper, m_footerLeft}, {m_footerTopStepper, m_footerTop}};
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (auto [u, e] : cardUpDowns) {
        connect(u, &UpDown::clicked, this, [u = u, e = e] { e->setText(QString::number(u->position())); });
        connect(e, &QLineEdit::textChanged, this, [this, u = u, e = e] {
            enableSave();
            // A box that holds no number yet, such as a lone "-", still marks a change but moves
            // nothing.
            if (const auto v = number(e->text())) {
                // The stepper clamps, while the box keeps its text: 1500 typed in a top box leaves
                // the stepper at 1128.
                u->setPosition(*v);
                placeCardNumbers();
            }
        });
    }
    connect(m_printButton, &QToolButton::clicked, this, &CardLayoutDesigner::openPrintPanel);
    connect(m_exitButton, &QToolButton::clicked, this, &CardLayoutDesigner::close);
}

void CardLayoutDesigner::buildSurface()
{
    // Creation order sets the stacking, because later siblings on the sheet paint over earlier
    // ones. Backgrounds therefore lie lowest, then the design grid, page edges, numbers and
    // pictures, with the frames on top.
    buildSheet();
    buildBackgrounds();
    buildDesignGrid();
    buildPageEdges();
    buildGridNumbers();
    buildCardNumbers();
    buildBarcodePictures();
    buildCheckLineNumbers();
    buildGridFrames();
}

// The page at print scale, white as paper; a wheel notch over it moves it one step (see eventFilter).
void CardLayoutDesigner::buildSheet()
{
    m_sheetScroll = named(new QScrollArea(this), "sheetScroll");
    // Placed just under the toolbar and the top ruler. Only vertical scrolling is offered, 10
    // pixels per arrow step.
    m_sheetScroll->setGeometry(-2, 76, 1150, 620);
    m_sheetScroll->setAccessibleName(QStringLiteral("Folha da cartela"));
    m_sheetScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sheetScroll->verticalScrollBar()->setSingleStep(10);
    // Both the viewport and the sheet are filtered, so a wheel notch is caught wherever the
    // pointer is over the page.
    m_sheetScroll->viewport()->installEventFilter(this);
    m_sheet = named(new QWidget, "sheet");
    // A fixed 1150×1180 sheet keeps the scroll range the same whatever paper is shown.
    m_sheet->setFixedSize(1150, 1180);
    m_sheet->setAutoFillBackground(true);
    QPalette pal = m_sheet->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_sheet->setPalette(pal);
    m_sheetScroll->setWidget(m_sheet);
    m_sheet->installEventFilter(this);
}

// One background label for each paper size, so a change of paper only swaps which one shows.
void CardLayoutDesigner::buildBackgrounds()
{
    // One label each for A4 and A5; both start hidden.
    m_backgroundA4 = label(m_sheet, QString(), {0, 0, 794, 1123}, "backgroundA4");
    m_backgroundA5 = label(m_sheet, QString(), {0, 0, 559, 794}, "backgroundA5");
    m_backgroundA4->hide();
    m_backgroundA5->hide();
}

// The design grid: a screen aid, never printed.
void CardLayoutDesigner::buildDesignGrid()
{
    m_gridNote = label(m_sheet,
                      QStringLiteral("Essa seqüência numérica, como também seu formato numérico são apenas elementos visuais e "
                                     "não sairão impressos."),
                      {40, 2, 700, 14});
    m_gridNote->setStyleSheet(QStringLiteral("color: grey;"));
    // Each grid line is a filled Shape with no outline. It is transparent to the mouse, so clicks
    // reach what lies beneath, and it is kept in m_gridLines.
    auto line = [this](const QString& name, const QRect& r) {
        auto* s = new Shape(m_sheet, "", QColor(), Qt::NoPen, fromBgr(GridLineColour));
        s->setObjectName(name);
        s->setGeometry(r);
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_gridLines << s;
    };
    // Column lines every 19 pixels from x = 38: (1121 - 38) / 19 = 57 steps, so 58 lines, the last
    // at x = 1121, each the sheet's full 1180 high.
    for (int i = 0, x = 38; x <= 1121; ++i, x += 19)
        line(QStringLiteral("gridColumnLine%1").arg(i + 1), {x, 0, 1, 1180});
    // Also 58 row lines, from y = 37 to 37 + 57 × 19 = 1120, each across the full 1150 width.
    for (int i = 0; i < 58; ++i)
        line(QStringLiteral("gridRowLine%1").arg(i + 1), {0, 37 + i * 19, 1150, 1});
}

// Where the paper ends; placePageEdges() sizes them for the paper and orientation chosen.
void CardLayoutDesigner::buildPageEdges()
{
    // Red bars mark the paper's right and bottom edges, and grey fills cover the sheet beyond
    // them. rulerPastPage does the same for the top ruler past the page; it sits on the dialog
    // because that ruler is not on the sheet.
    m_pageRightEdge = new Shape(m_sheet, "pageRightEdge", Qt::red, Qt::NoPen, Qt::red);
    m_pageBottomEdge = new Shape(m_sheet, "pageBottomEdge", Qt::red, Qt::NoPen, Qt::red);
    m_outsideRight = new Shape(m_sheet, "outsideRight", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    m_outsideBelow = new Shape(m_sheet, "outsideBelow", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    m_rulerPastPage = new Shape(this, "rulerPastPage", Qt::gray, Qt::NoPen, QColor(0xd4, 0xd0, 0xc8));
    m_rulerPastPage->setGeometry(807, 57, 341, 20);
}

// The fifteen grids, one label per column and row; rows the model does not use stay hidden.
void CardLayoutDesigner::buildGridNumbers()
{
    // 15 grids × 5 columns × 5 rows = 375 labels, all built once and hidden. The array is indexed
    // from 1, so slot 0 of each level stays empty.
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(27);
    for (int g = 1; g <= 15; ++g)
        for (int k = 1; k <= 5; ++k)
            for (int r = 1; r <= 5; ++r) {
                const QString name = QStringLiteral("grid%1Number%2_%3").arg(g).arg(k).arg(r);
                // Column k, row r are numbered in sequence using the row count of model 20, padded
                // to two digits: 7 shows as "07".
                auto* l = new QLabel(QStringLiteral("%1").arg((k - 1) * rowsOfModel(20) + r, 2, 10, QLatin1Char('0')), m_sheet);
                l->setObjectName(name);
                l->setGeometry(0, 0, 30, 30);
                l->setAlignment(Qt::AlignCenter);
                l->setFont(arial);
                // Transparent to the mouse, so presses over a number reach the covers, frames and
                // guides.
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                l->hide();
                m_labels[size_t(g)][size_t(k)][size_t(r)] = l;
            }
}

// The card numbers are dragged with the mouse; a drag goes through their position boxes, so the
// boxes, the steppers and the save button follow it as if typed.
void CardLayoutDesigner::buildCardNumbers()
{
    QFont cardNumberFont(QStringLiteral("Arial"));
    cardNumberFont.setPixelSize(29);
    m_headerCardNumber = named(new DragLabel(QStringLiteral("000000"), m_sheet), "headerCardNumber");
    m_headerCardNumber->setFont(cardNumberFont);
    // The font object is reused. setFont took the header's 29-pixel size first, and only then is
    // the size changed to 27 for the footer.
    cardNumberFont.setPixelSize(27);
    m_footerCardNumber = named(new DragLabel(QStringLiteral("000000"), m_sheet), "footerCardNumber");
    m_footerCardNumber->setFont(cardNumberFont);
    widgets::speakValue(m_headerCardNumber, QStringLiteral("Cabeçalho"));
    widgets::speakValue(m_footerCardNumber, QStringLiteral("Rodapé"));
    for (DragLabel* l : {m_headerCardNumber, m_footerCardNumber}) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::SizeAllCursor);
        // Each label is sized once to the sample "000000".
        l->adjustSize();
        l->hide();
    }
    // flag points at each label's own drag state, so header and footer drags are tracked apart;
    // m_lastMouse is shared by both.
    auto cardDrag = [this](DragLabel* l, int* flag, QLineEdit* left, QLineEdit* top) {
        l->handlers.press = [this, flag](Qt::MouseButton, QPoint at) {
            m_lastMouse = at;
            *flag = 1;
        };
        l->handlers.move = [this, flag, left, top](QPoint at) {
            if (*flag != 1)
                return;
            if (at.x() != m_lastMouse.x())
                left->setText(QString::number(number(left->text()).value_or(0) + at.x() - m_lastMouse.x()));
            if (at.y() != m_lastMouse.y())
                top->setText(QString::number(number(top->text()).value_or(0) + at.y() - m_lastMouse.y()));
            // Updated after every move, so the next offset is measured from here rather than from
            // the press.
            m_lastMouse = at;
        };
        // Release clears only this label's flag; later moves then do nothing until the next press.
        l->handlers.release = [flag](QPoint) { *flag = 0; };
    };
    cardDrag(m_headerCardNumber, &m_draggingHeader, m_headerLeft, m_headerTop);
    cardDrag(m_footerCardNumber, &m_draggingFooter, m_footerLeft, m_footerTop);
}

void CardLayoutDesigner::buildBarcodePictures()
{
    m_barcode1Picture = label(m_sheet, QString(), {0, 0, 66, 33}, "barcode1Picture");
    m_barcode2Picture = label(m_sheet, QString(), {0, 0, 66, 25}, "barcode2Picture");
    // The pictures stand for a barcode of a six-digit card number.
    BarcodeProperties p;
    p.setKind(BarcodeKind::Interleaved2of5);
    p.text = QStringLiteral("000001");
    p.left = 0;
    p.top = 0;
    p.height = 33;
    // The sample is drawn once at 63×33 and shared by both labels. Scaled contents stretch it to
    // each label, so the 66×25 picture shows it squeezed to 25 pixels high.
    QImage img(63, 33, QImage::Format_RGB32);
    QPainter painter(&img);
    drawBarcode(painter, p, 33);
    painter.end();
    for (QLabel* l : {m_barcode1Picture, m_barcode2Picture}) {
        l->setPixmap(QPixmap::fromImage(img));
        l->setScaledContents(true);
        l->hide();
    }
}

void CardLayoutDesigner::buildCheckLineNumbers()
{
    QFont checkLineFont(QStringLiteral("Arial"));
    for (int i = 1; i <= 25; ++i) {
        // Numbers 1 to 25 get the texts "01" to "25" and matching object names; slot 0 stays
        // empty.
        m_checkLineNumbers[size_t(i)] = label(m_sheet, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), {0, 0, 24, 18},
                               QStringLiteral("checkLineNumber%1").arg(i).toLatin1().constData());
        m_checkLineNumbers[size_t(i)]->setAlignment(Qt::AlignCenter);
        m_checkLineNumbers[size_t(i)]->setFont(checkLineFont);
        m_checkLineNumbers[size_t(i)]->hide();
    }
}

// The caption and frames that mark the grid being edited. The red frame stands for the whole
// grid: a right click on it, or a drag of it, first chooses every column and row.
void CardLayoutDesigner::buildGridFrames()
{
    m_gridCaption = label(m_sheet, QString(), {0, 0, 200, 14}, "gridCaption");
    m_gridCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_gridCaption->hide();

    m_gridFrame = new Shape(m_sheet, "gridFrame", Qt::red, Qt::DotLine);
    m_selectionFrame = new Shape(m_sheet, "selectionFrame", fromBgr(15000804), Qt::DotLine);
    m_selectionFrame->setCursor(Qt::SizeAllCursor);
    m_gridFrame->hide();
    m_selectionFrame->hide();

    // A right click selects the whole grid before the drag starts. The choosers move to "TD" and
    // to their last row with signals blocked, the model's items are set to match, and the
    // highlight, primeColumnTD and primeRowTD run by hand because the blocked choosers fire
    // nothing.
    m_gridFrame->handlers.press = [this](Qt::MouseButton button, QPoint at) {
        if (button == Qt::RightButton) {
            {
                const QSignalBlocker b1(m_columnBox), b2(m_rowBox);
                m_columnBox->setCurrentIndex(5);
                m_rowBox->setCurrentIndex(m_rowBox->count() - 1);
            }
            m_d->col.item = 5;
            m_d->row.item = m_d->rows();
            highlightColumn(m_d->prizeIndex());
            recordHighlight();
            primeColumnTD();
            primeRowTD();
            m_columnBox->setFocus();
        }
        // Any button starts the drag from this point.
        m_lastMouse = at;
        m_draggingGrid = 1;
    };
    m_gridFrame->handlers.move = [this](QPoint at) {
        // With neither all columns nor all rows chosen, the frame cannot be dragged: the move
        // cursor is dropped and nothing moves. With one axis complete, a drag completes the other,
        // so the whole grid moves.
        if (!m_d || (!m_d->allColumns() && !m_d->allRows())) {
            m_gridFrame->unsetCursor();
            return;
        }
        m_gridFrame->setCursor(Qt::SizeAllCursor);
        if (m_draggingGrid != 1)
            return;
        if (!m_d->allColumns()) {
            const QSignalBlocker b(m_columnBox);
            m_columnBox->setCurrentIndex(5);
            m_d->col.item = 5;
            primeColumnTD();
        }
        if (!m_d->allRows()) {
            const QSignalBlocker b(m_rowBox);
            m_rowBox->setCurrentIndex(m_rowBox->count() - 1);
            m_d->row.item = m_d->rows();
            primeRowTD();
        }
        // Both axes are complete by now, so dragGrid moves every column and row together.
        dragGrid(at);
    };
    m_gridFrame->handlers.release = [this](QPoint) {
        m_draggingGrid = 0;
        m_gridFrame->unsetCursor();
    };
    m_selectionFrame->handlers.press = [this](Qt::MouseButton, QPoint at) {
        m_lastMouse = at;
        m_draggingGrid = 1;
    };
    // The selection frame drags only a partial choice. Once every column and row is chosen, the
    // red frame's drag takes over.
    m_selectionFrame->handlers.move = [this](QPoint at) {
        if (m_d && !(m_d->allColumns() && m_d->allRows()))
            dragSelection(at);
    };
    m_selectionFrame->handlers.release = [this](QPoint) { m_draggingGrid = 0; };
}

void CardLayoutDesigner::buildGuides()
{
    // The top ruler sits on the dialog, not on the sheet, so it stays in view while the page
    // scrolls; rulerPastPage, made earlier, is raised back above it.
    m_topRuler = new Ruler(this, "topRuler", Qt::Horizontal, topRulerTicks(), topRulerLabels());
    m_topRuler->setGeometry(0, 57, 1148, 20);
    m_rulerPastPage->raise();
    // Dotted red markers show the pointer's place on each ruler. They ignore the mouse so the
    // covers receive it.
    m_topMarker = new Shape(this, "topMarker", Qt::red, Qt::DotLine);
    m_topMarker->setGeometry(0, 59, 1, 18);
    m_topMarker->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The covers paint nothing (a white mask leaves what lies below as it is); they take the
    // mouse, and the keyboard pulls a guide out of them.
    const QString pullHint = QStringLiteral("Enter: puxar a linha guia");
    const QString guideHint = QStringLiteral("Setas: mover a linha guia; Delete: remover");
    // A cover has neither pen nor brush, so Shape::paintEvent draws only its dotted focus outline
    // when it has the keyboard.
    m_topRulerCover = new Shape(this, "topRulerCover", QColor(), Qt::NoPen);
    m_topRulerCover->setGeometry(0, 56, 1089, 20);
    m_topRulerCover->setAccessibleDescription(pullHint);
    m_topRulerCover->setAccessibleName(QStringLiteral("Régua horizontal"));

    // The vertical ruler is on the sheet and scrolls with the page.
    m_leftRuler = new Ruler(m_sheet, "leftRuler", Qt::Vertical, leftRulerTicks(), leftRulerLabels());
    m_leftRuler->setGeometry(0, 0, 20, 1128);
    m_leftMarker = new Shape(m_sheet, "leftMarker", Qt::red, Qt::DotLine);
    m_leftMarker->setGeometry(2, 0, 18, 1);
    m_leftMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageCover = new Shape(m_sheet, "pageCover", QColor(), Qt::NoPen);
    m_pageCover->setGeometry(0, 0, 1130, 1129);
    m_pageCover->setAccessibleDescription(pullHint);
    m_pageCover->setAccessibleName(QStringLiteral("Régua vertical"));
    // Above the page's pictures, lines and numbers; below the frames, card numbers and guides.
    m_pageCover->stackUnder(m_labels[1][1][1]);
    // The ruler and its marker go under the cover, so presses over the vertical ruler reach the
    // cover and can pull a guide.
    m_leftRuler->stackUnder(m_pageCover);
    m_leftMarker->stackUnder(m_pageCover);

    // The vertical guide lives on the sheet and scrolls with the page. The horizontal guide lives
    // on the dialog, like the top ruler it is pulled from.
    m_verticalGuide = new Shape(m_sheet, "verticalGuide", Qt::blue, Qt::NoPen, Qt::blue);
    m_verticalGuide->setGeometry(10, 7, 2, 1120);
    m_horizontalGuide = new Shape(this, "horizontalGuide", Qt::blue, Qt::NoPen, Qt::blue);
    m_horizontalGuide->setGeometry(3, 65, 1140, 2);
    for (Shape* g : {m_verticalGuide, m_horizontalGuide}) {
        g->setCursor(Qt::SizeAllCursor);
        g->setAccessibleDescription(guideHint);
        g->setAccessibleName(g == m_verticalGuide ? QStringLiteral("Linha guia vertical") : QStringLiteral("Linha guia horizontal"));
        g->hide();
    }

    using Handler = void (CardLayoutDesigner::*)(QPoint);
    auto bind = [this](Shape* s, Handler down, Handler move, Handler up) {
        // Mouse tracking delivers moves with no button held, so the markers follow the pointer.
        // Tab focus and the event filter installed here let each of the four shapes receive the
        // keys that guideKey handles.
        s->setMouseTracking(true);
        s->setFocusPolicy(Qt::TabFocus);
        s->installEventFilter(this);
        // Member-function pointers let one set of lambdas serve all four triples of press, move
        // and release handlers.
        s->handlers.press = [this, down](Qt::MouseButton, QPoint at) { (this->*down)(at); };
        s->handlers.move = [this, move](QPoint at) { (this->*move)(at); };
        s->handlers.release = [this, up](QPoint at) { (this->*up)(at); };
    };
    bind(m_topRulerCover, &CardLayoutDesigner::topRulerPressed,
         &CardLayoutDesigner::topRulerMoved, &CardLayoutDesigner::topRulerReleased);
    bind(m_pageCover, &CardLayoutDesigner::pageCoverPressed, &CardLayoutDesigner::pageCoverMoved,
         &CardLayoutDesigner::pageCoverReleased);
    bind(m_verticalGuide, &CardLayoutDesigner::verticalGuidePressed, &CardLayoutDesigner::verticalGuideMoved, &CardLayoutDesigner::verticalGuideReleased);
    bind(m_horizontalGuide, &CardLayoutDesigner::horizontalGuidePressed, &CardLayoutDesigner::horizontalGuideMoved,
         &CardLayoutDesigner::horizontalGuideReleased);
}

void CardLayoutDesigner::placeGuides()
{
    // Only the coordinate a guide moves along comes from m_guides; the other stays where the
    // widget is, e.g. the vertical guide keeps y = 7.
    m_verticalGuide->move(m_guides.verticalLeft, m_verticalGuide->y());
    m_verticalGuide->setVisible(m_guides.verticalVisible);
    m_horizontalGuide->move(m_horizontalGuide->x(), m_guides.horizontalTop);
    m_horizontalGuide->setVisible(m_guides.horizontalVisible);
    m_topMarker->move(m_guides.markerLeft, m_topMarker->y());
    m_leftMarker->move(m_leftMarker->x(), m_guides.markerTop);
}

void CardLayoutDesigner::guideEvent(void (Guides::*handler)(QPoint), QPoint at)
{
    (m_guides.*handler)(screenFrame(at));
    placeGuides();
}

// The markers follow every move; the left one takes the height relative to the control under
// the cursor.
void CardLayoutDesigner::guideMove(QWidget* control, void (Guides::*handler)(QPoint), QPoint at)
{
    // The markers get both the framed point and the pointer's height within the control beneath
    // it, before the drag handler itself runs.
    m_guides.moveMarkers(screenFrame(at), control->mapFrom(this, at).y());
    guideEvent(handler, at);
}

// Each shape's three mouse events map to the matching Guides handler. Only moves pass the shape,
// so the marker height can be measured against it.
void CardLayoutDesigner::pageCoverPressed(QPoint at) { guideEvent(&Guides::pagePress, at); }
void CardLayoutDesigner::pageCoverMoved(QPoint at) { guideMove(m_pageCover, &Guides::pageMove, at); }
void CardLayoutDesigner::pageCoverReleased(QPoint at) { guideEvent(&Guides::pageRelease, at); }
void CardLayoutDesigner::verticalGuidePressed(QPoint at) { guideEvent(&Guides::verticalPress, at); }
void CardLayoutDesigner::verticalGuideMoved(QPoint at) { guideMove(m_verticalGuide, &Guides::verticalMove, at); }
void CardLayoutDesigner::verticalGuideReleased(QPoint at) { guideEvent(&Guides::verticalRelease, at); }
void CardLayoutDesigner::topRulerPressed(QPoint at) { guideEvent(&Guides::rulerPress, at); }
void CardLayoutDesigner::topRulerMoved(QPoint at) { guideMove(m_topRulerCover, &Guides::rulerMove, at); }
void CardLayoutDesigner::topRulerReleased(QPoint at) { guideEvent(&Guides::rulerRelease, at); }
void CardLayoutDesigner::horizontalGuidePressed(QPoint at) { guideEvent(&Guides::horizontalPress, at); }
void CardLayoutDesigner::horizontalGuideMoved(QPoint at) { guideMove(m_horizontalGuide, &Guides::horizontalMove, at); }
void CardLayoutDesigner::horizontalGuideReleased(QPoint at) { guideEvent(&Guides::horizontalRelease, at); }

// Keyboard: Enter on a cover pulls its guide onto the page; arrows move a guide that has the
// focus (Shift: ten pixels), Delete takes it away.
bool CardLayoutDesigner::guideKey(QObject* watched, QKeyEvent* e)
{
    // Space pulls like Enter, and Backspace removes like Delete.
    const int key = e->key();
    const bool pull = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    const bool remove = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    // Shift makes arrow steps ten pixels, so Shift+Left on the vertical guide nudges it by -10.
    const int step = e->modifiers() & Qt::ShiftModifier ? 10 : 1;
    Shape* focus = nullptr;
    if (watched == m_topRulerCover && pull) {
        m_guides.pullHorizontal();
        // Focus moves to the pulled guide, so the arrows act on it at once; removing a guide sends
        // focus back to the cover it came from.
        focus = m_horizontalGuide;
    } else if (watched == m_pageCover && pull) {
        m_guides.pullVertical();
        focus = m_verticalGuide;
    } else if (watched == m_verticalGuide && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_guides.nudgeVertical(key == Qt::Key_Left ? -step : step);
    } else if (watched == m_horizontalGuide && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        m_guides.nudgeHorizontal(key == Qt::Key_Up ? -step : step);
    } else if (watched == m_verticalGuide && remove) {
        m_guides.removeVertical();
        focus = m_pageCover;
    } else if (watched == m_horizontalGuide && remove) {
        m_guides.removeHorizontal();
        focus = m_topRulerCover;
    } else {
        // Keys not handled here, such as Up or Down on the vertical guide, return false and go on
        // to normal handling.
        return false;
    }
    placeGuides();
    if (focus)
        focus->setFocus(Qt::TabFocusReason);
    // True consumes the key, so a handled Enter or arrow does not also reach the widget.
    return true;
}

void CardLayoutDesigner::buildPanels()
{
    buildPrintPanel();
    buildHelpPanel();
    buildBarcodePanel();
    buildCheckLinePanel();
}

void CardLayoutDesigner::buildPrintPanel()
{
    // The print panel starts hidden near the toolbar's right end and is laid over the sheet.
    m_printPanel = named(new QFrame(this), "printPanel");
    m_printPanel->setFrameShape(QFrame::Box);
    m_printPanel->setAutoFillBackground(true);
    m_printPanel->setGeometry(882, 55, 260, 200);
    auto* from = label(m_printPanel, QStringLiteral("De:"), {10, 12, 30, 20});
    m_printFrom = numberEdit(m_printPanel, "printFrom", QStringLiteral("1"), {44, 10, 70, 24});
    // setBuddy links each caption to its box.
    from->setBuddy(m_printFrom);
    auto* to = label(m_printPanel, QStringLiteral("Até:"), {124, 12, 30, 20});
    m_printTo = numberEdit(m_printPanel, "printTo", QStringLiteral("20"), {158, 10, 70, 24});
    to->setBuddy(m_printTo);
    m_previewButton = widgets::makeButton(m_printPanel, "previewButton", QStringLiteral("Visualizar/Imprimir"), {10, 44, 150, 30});
    // Clicking or pressing Space runs toggleTwoPages, which sets the tick itself instead of Qt
    // flipping it.
    m_twoPagesCheck = named(new PressCheckBox(QStringLiteral("Imprimir 2 páginas"), m_printPanel), "twoPagesCheck");
    m_twoPagesCheck->setGeometry(10, 82, 150, 20);
    m_twoPagesLabel = label(m_printPanel, QStringLiteral("por Folha"), {30, 102, 100, 16}, "twoPagesLabel");
    m_closePrintPanelButton = pictureButton(m_printPanel, "closePrintPanelButton", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {230, 4, 24, 24});
    auto* printHint = label(m_printPanel,
                        QStringLiteral("Antes de iniciar o programa, configure a impressora para o papel A4, "
                                       "qualquer que seja o formato escolhido."),
                        {10, 124, 240, 70});
    printHint->setWordWrap(true);
    printHint->setStyleSheet(QStringLiteral("background: #ffff80;"));
    m_printPanel->hide();
    connect(m_previewButton, &QPushButton::clicked, this, &CardLayoutDesigner::printRange);
    connect(m_closePrintPanelButton, &QToolButton::clicked, this, &CardLayoutDesigner::closePrintPanel);
    m_twoPagesCheck->pressed = [this] { toggleTwoPages(); };
}

void CardLayoutDesigner::buildHelpPanel()
{
    m_helpPanel = named(new QFrame(this), "helpPanel");
    m_helpPanel->setFrameShape(QFrame::Box);
    m_helpPanel->setAutoFillBackground(true);
    m_helpPanel->setGeometry(128, 39, 700, 520);
    label(m_helpPanel, QStringLiteral("Criando Cartelas Personalizadas"), {10, 6, 400, 20});
    m_helpText = named(new QTextBrowser(m_helpPanel), "helpText");
    m_helpPanel->setAccessibleName(QStringLiteral("Criando Cartelas Personalizadas"));
    m_helpText->setAccessibleName(QStringLiteral("Ajuda"));
    m_helpText->setGeometry(10, 30, 680, 480);
    m_closeHelpButton = pictureButton(m_helpPanel, "closeHelpButton", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {670, 4, 24, 24});
    // The close button only hides the panel, so its text is still there the next time the panel
    // opens.
    connect(m_closeHelpButton, &QToolButton::clicked, m_helpPanel, &QWidget::hide);
    m_helpPanel->hide();
}

void CardLayoutDesigner::buildBarcodePanel()
{
    m_barcodePanel = named(new QFrame(this), "barcodePanel");
    m_barcodePanel->setFrameShape(QFrame::Box);
    m_barcodePanel->setAutoFillBackground(true);
    m_barcodePanel->setGeometry(244, 202, 520, 300);
    label(m_barcodePanel, QStringLiteral("CONTROLE DE CÓDIGO DE BARRAS"), {10, 6, 300, 18});
    m_closeBarcodePanelButton = pictureButton(m_barcodePanel, "closeBarcodePanelButton", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {490, 4, 24, 24});
    // BarGroup holds references to the member pointers, so assigning b.box and the rest inside the
    // loop fills the members of groups 1 and 2 directly.
    struct BarGroup {
        QGroupBox*& box;
        QCheckBox*& check;
        QRadioButton*& r33;
        QRadioButton*& r25;
        QLineEdit*& top;
        QLineEdit*& left;
        UpDown*& upTop;
        UpDown*& upLeft;
        // The picture already exists from buildBarcodePictures, which runs first, so it is held by
        // value.
        QLabel* picture;
        int n;
    };
    BarGroup groups[] = {{m_barcode1Group, m_useBarcode1, m_barcode1Height33, m_barcode1Height25, m_barcode1Top, m_barcode1Left, m_barcode1TopStepper, m_barcode1LeftStepper, m_barcode1Picture, 1},
                         {m_barcode2Group, m_useBarcode2, m_barcode2Height33, m_barcode2Height25, m_barcode2Top, m_barcode2Left, m_barcode2TopStepper, m_barcode2LeftStepper, m_barcode2Picture, 2}};
    for (BarGroup& b : groups) {
        // Group 1 starts at x = 10 and group 2 at 10 + 255 = 265.
        const int x = 10 + (b.n - 1) * 255;
        // The number as bytes builds object names such as "barcode2Top".
        const QByteArray n = QByteArray::number(b.n);
        b.box = named(new QGroupBox(QStringLiteral("Código de Barra %1 ").arg(b.n), m_barcodePanel),
                      ("barcode" + n + "Group").constData());
        b.box->setGeometry(x, 30, 245, 190);
        label(b.box, QStringLiteral("DEFINA A POSIÇÃO"), {10, 20, 150, 16});
        b.top = numberEdit(b.box, ("barcode" + n + "Top").constData(), QStringLiteral("000"), {10, 40, 50, 24});
        b.upTop = named(new UpDown(Qt::Vertical, 0, 1128, -1, b.box), ("barcode" + n + "TopStepper").constData());
        b.upTop->setGeometry(60, 40, 14, 24);
        b.left = numberEdit(b.box, ("barcode" + n + "Left").constData(), QStringLiteral("000"), {84, 40, 50, 24});
        b.upLeft = named(new UpDown(Qt::Horizontal, 0, 800, 1, b.box), ("barcode" + n + "LeftStepper").constData());
        b.upLeft->setGeometry(134, 40, 28, 24);
        b.top->setAccessibleName(QStringLiteral("Código de Barra %1: linha").arg(b.n));
        b.left->setAccessibleName(QStringLiteral("Código de Barra %1: coluna").arg(b.n));
        label(b.box, QStringLiteral("ALTURA"), {10, 72, 80, 16});
        b.r33 = named(new QRadioButton(QStringLiteral("33"), b.box), ("barcode" + n + "Height33").constData());
        b.r25 = named(new QRadioButton(QStringLiteral("25"), b.box), ("barcode" + n + "Height25").constData());
        b.r33->setGeometry(10, 150, 50, 20);
        b.r25->setGeometry(120, 150, 50, 20);
        for (int h : {33, 25}) {
            auto* bar = new BarcodeView(b.box);
            // Samples are numbered 1 to 4: group 1 gives 1 (height 33) and 2 (height 25), group 2
            // gives 3 and 4.
            const int index = 2 * (b.n - 1) + (h == 33 ? 1 : 2);
            bar->setObjectName(QStringLiteral("barcodeSample%1").arg(index));
            bar->props.setKind(BarcodeKind::Interleaved2of5);
            bar->props.text = QStringLiteral("000001");
            bar->props.left = 2;
            bar->props.top = 0;
            bar->props.height = h;
            // y = 110 - h + 30 aligns the bottoms: 107 + 33 and 115 + 25 both end at 140.
            bar->setGeometry(h == 33 ? 10 : 120, 110 - h + 30, 67, h);
            m_barcodeSamples[size_t(index)] = bar;
        }
        b.check = named(new QCheckBox(QStringLiteral("Usá-lo na Cartela"), m_barcodePanel), ("useBarcode" + n).constData());
        b.check->setGeometry(x, 224, 200, 20);
        // Plain pointer copies for the lambdas, because b is a reference into the local groups
        // array, which ends with this function.
        QLabel* picture = b.picture;
        QGroupBox* box = b.box;
        QLineEdit* top = b.top;
        QLineEdit* left = b.left;
        UpDown* upTop = b.upTop;
        UpDown* upLeft = b.upLeft;
        QCheckBox* check = b.check;
        // The tick enables the group's controls and shows the picture on the sheet. Only ticking
        // enables the Salvar button; unticking does not.
        connect(check, &QCheckBox::clicked, this, [this, check, box, top, left, picture] {
            box->setEnabled(check->isChecked());
            top->setEnabled(check->isChecked());
            left->setEnabled(check->isChecked());
            picture->setVisible(check->isChecked());
            if (check->isChecked())
                m_saveBarcodesButton->setEnabled(true);
        });
        onChosen(b.r33, this, [picture] { picture->resize(66, 33); });
        onChosen(b.r25, this, [picture] { picture->resize(66, 25); });
        // The top moves the picture straight to that y, with no surface shift. The stepper clamps
        // but the picture does not: 2000 sets the stepper to 1128 and the picture to y = 2000.
        connect(top, &QLineEdit::textChanged, this, [top, upTop, picture] {
            if (const auto v = number(top->text())) {
                upTop->setPosition(*v);
                picture->move(picture->x(), *v);
            }
        });
        connect(left, &QLineEdit::textChanged, this, [left, upLeft, picture] {
            if (const auto v = number(left->text())) {
                upLeft->setPosition(*v);
                picture->move(*v, picture->y());
            }
        });
        connect(upTop, &UpDown::clicked, this, [upTop, top] { top->setText(QString::number(upTop->position())); });
        connect(upLeft, &UpDown::clicked, this, [upLeft, left] { left->setText(QString::number(upLeft->position())); });
    }
    label(m_barcodePanel,
          QStringLiteral("Você poderá utilizar 2 códigos de barras nas cartelas, normalmente Canhonto/Cartela"),
          {10, 246, 400, 34})->setWordWrap(true);
    m_saveBarcodesButton = widgets::makeButton(m_barcodePanel, "saveBarcodesButton", QStringLiteral("Salvar"), {420, 264, 90, 28});
    m_saveBarcodesButton->setEnabled(false);
    connect(m_saveBarcodesButton, &QPushButton::clicked, this, &CardLayoutDesigner::saveBarcodes);
    m_barcodePanel->setAccessibleName(QStringLiteral("CONTROLE DE CÓDIGO DE BARRAS"));
    connect(m_closeBarcodePanelButton, &QToolButton::clicked, this, &CardLayoutDesigner::closeBarcodePanel);
    m_barcodePanel->hide();
}

void CardLayoutDesigner::buildCheckLinePanel()
{
    m_checkLinePanel = named(new QFrame(this), "checkLinePanel");
    m_checkLinePanel->setFrameShape(QFrame::Box);
    m_checkLinePanel->setAutoFillBackground(true);
    m_checkLinePanel->setGeometry(244, 202, 460, 250);
    QWidget* c = m_checkLinePanel;
    label(c, QStringLiteral("POSICIONAR LINHA DE CONFERÊNCIA"), {10, 6, 300, 18});
    m_closeCheckLinePanelButton = pictureButton(c, "closeCheckLinePanelButton", QStringLiteral("✕"), QStringLiteral("Fechar esse aviso!"), {430, 4, 24, 24});
    m_useCheckLine = named(new QRadioButton(QStringLiteral("Usar linha p/ todos os números *"), c), "useCheckLine");
    m_useCheckLine->setGeometry(10, 30, 260, 20);
    m_noCheckLine = named(new QRadioButton(QStringLiteral("NÃO usar linha de conferência"), c), "noCheckLine");
    m_noCheckLine->setGeometry(10, 52, 260, 20);
    // "NÃO usar" is the starting choice.
    m_noCheckLine->setChecked(true);
    label(c, QStringLiteral("DEFINA A POSIÇÃO"), {10, 80, 140, 16});
    m_checkLineTop = numberEdit(c, "checkLineTop", QStringLiteral("000"), {10, 98, 50, 24});
    m_checkLineTopStepper = named(new UpDown(Qt::Vertical, 0, 1128, -1, c), "checkLineTopStepper");
    m_checkLineTopStepper->setGeometry(60, 98, 14, 24);
    m_checkLineLeft = numberEdit(c, "checkLineLeft", QStringLiteral("000"), {84, 98, 50, 24});
    m_checkLineLeftStepper = named(new UpDown(Qt::Horizontal, 0, 800, 1, c), "checkLineLeftStepper");
    m_checkLineLeftStepper->setGeometry(134, 98, 28, 24);
    label(c, QStringLiteral("ESPAÇAMENTO"), {180, 80, 100, 16});
    m_checkLineSpacing = numberEdit(c, "checkLineSpacing", QStringLiteral("000"), {180, 98, 50, 24});
    m_checkLineSpacingStepper = named(new UpDown(Qt::Horizontal, 0, 1128, 1, c), "checkLineSpacingStepper");
    m_checkLineSpacingStepper->setGeometry(230, 98, 28, 24);
    label(c, QStringLiteral("TAM. DA FONTE"), {290, 80, 100, 16});
    // A shorter size list than the toolbar's, starting at 11.
    m_checkLineFontSize = sizeBox(c, "checkLineFontSize", {"0", "8", "10", "11", "12", "13", "14", "16"}, QStringLiteral("11"), {290, 98, 50, 24});
    m_saveCheckLineButton = widgets::makeButton(c, "saveCheckLineButton", QStringLiteral("Salvar"), {360, 210, 90, 28});
    auto* n1 = label(c, QStringLiteral("Se não estiver vendo as linhas com os números de conferência, role na Barra de Rolagem "
                                       "até o Rodapé da Cartela"),
                     {10, 130, 440, 34});
    n1->setWordWrap(true);
    label(c, QStringLiteral("( * ) Linha de conferência só está disponivel para Chance Única."), {10, 170, 440, 16});
    // The position and spacing boxes and the save button start disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkLineTop, m_checkLineLeft, m_checkLineSpacing, m_saveCheckLineButton})
        w->setEnabled(false);
    m_checkLinePanel->setAccessibleName(QStringLiteral("POSICIONAR LINHA DE CONFERÊNCIA"));
    m_checkLineTop->setAccessibleName(QStringLiteral("Linha de conferência: linha"));
    m_checkLineLeft->setAccessibleName(QStringLiteral("Linha de conferência: coluna"));
    m_checkLineSpacing->setAccessibleName(QStringLiteral("Espaçamento"));
    widgets::speakCaption(m_checkLineFontSize, QStringLiteral("Tamanho da fonte"));
    // Boxes without a number count as 0. The fourth argument is true here; the "NÃO usar" handler
    // passes false with the same values.
    auto drawFromControls = [this] {
        drawCheckLine(number(m_checkLineSpacing->text()).value_or(0), number(m_checkLineTop->text()).value_or(0),
                   number(m_checkLineLeft->text()).value_or(0), true, number(m_checkLineFontSize->currentText()).value_or(0));
    };
    const std::pair<QLineEdit*, UpDown*> checkLineEdits[] = {{m_checkLineTop, m_checkLineTopStepper}, {m_checkLineLeft, m_checkLineLeftStepper}, {m_checkLineSpacing, m_checkLineSpacingStepper}};
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (auto [e, u] : checkLineEdits) {
        // Any text change, whether typed or set by fillFromRecord, updates the stepper and
        // redraws.
        connect(e, &QLineEdit::textChanged, this, [e = e, u = u, drawFromControls] {
            if (const auto v = number(e->text()))
                u->setPosition(*v);
            drawFromControls();
        });
        // Only typing marks the line as changed.
        connect(e, &QLineEdit::textEdited, this, [this] { m_saveCheckLineButton->setEnabled(true); });
        // A stepper click writes its box, which redraws through textChanged, and also counts as a
        // change.
        connect(u, &UpDown::clicked, this, [this, e = e, u = u] {
            e->setText(QString::number(u->position()));
            m_saveCheckLineButton->setEnabled(true);
        });
    }
    connect(m_checkLineFontSize, &QComboBox::activated, this, [this, drawFromControls] {
        drawFromControls();
        m_saveCheckLineButton->setEnabled(true);
    });
    auto fillFromRecord = [this] {
        // Reads the record named by gridKey(1). With no key or no record, the boxes keep their
        // current values.
        const std::optional<LayoutKey> k = m_d->gridKey(1);
        const std::optional<CheckLine> line = k ? m_d->table().readCheckLine(*k) : std::nullopt;
        if (!line)
            return;
        m_checkLineTop->setText(QString::number(line->top));
        m_checkLineLeft->setText(QString::number(line->left));
        // setEditText shows the stored size even when it is not in the list.
        m_checkLineFontSize->setEditText(QString::number(line->fontSize));
        m_checkLineSpacing->setText(QString::number(line->spacing));
    };
    // Loading a record checks these options quietly; the operator's choice, however made, redraws.
    onChosen(m_useCheckLine, this, [this, fillFromRecord, drawFromControls] {
        // Filling first makes the drawing use the stored values rather than whatever was typed
        // before.
        fillFromRecord();
        drawFromControls();
        m_saveCheckLineButton->setEnabled(true);
    });
    onChosen(m_noCheckLine, this, [this, fillFromRecord] {
        fillFromRecord();
        drawCheckLine(number(m_checkLineSpacing->text()).value_or(0), number(m_checkLineTop->text()).value_or(0),
                   number(m_checkLineLeft->text()).value_or(0), false, number(m_checkLineFontSize->currentText()).value_or(0));
        // Choosing no line still counts as a change to be saved.
        m_saveCheckLineButton->setEnabled(true);
    });
    connect(m_saveCheckLineButton, &QPushButton::clicked, this, &CardLayoutDesigner::saveCheckLine);
    connect(m_closeCheckLinePanelButton, &QToolButton::clicked, this, &CardLayoutDesigner::closeCheckLinePanel);
    m_checkLinePanel->hide();
}

void CardLayoutDesigner::buildMenu()
{
    m_optionsMenu = named(new QMenu(this), "optionsMenu");
    m_optionsMenu->setTitle(QStringLiteral("Opções"));
    m_optionsMenu->setAccessibleName(m_optionsMenu->title());
    // The options button opens this menu.
    widgets::openMenuFrom(m_optionsButton, m_optionsMenu);
    QMenu* pictureMenu = m_optionsMenu->addMenu(QStringLiteral("Art de Fundo ( Imagem convertida em JPG )"));
    m_choosePictureAction = pictureMenu->addAction(QStringLiteral("Obter Imagem..."), this, &CardLayoutDesigner::chooseBackground);
    m_choosePictureAction->setObjectName(QStringLiteral("choosePictureAction"));
    QMenu* modeMenu = pictureMenu->addMenu(QStringLiteral("Modo da Imagem..."));
    m_pictureNormalAction = modeMenu->addAction(QStringLiteral("Em Modo Normal"), this, &CardLayoutDesigner::showBackgroundNormal);
    m_pictureNormalAction->setObjectName(QStringLiteral("pictureNormalAction"));
    m_pictureStretchedAction = modeMenu->addAction(QStringLiteral("Em Modo Extendido"), this, &CardLayoutDesigner::stretchBackground);
    m_pictureStretchedAction->setObjectName(QStringLiteral("pictureStretchedAction"));
    m_removePictureAction = pictureMenu->addAction(QStringLiteral("Remover Imagem"), this, &CardLayoutDesigner::removeBackground);
    m_removePictureAction->setObjectName(QStringLiteral("removePictureAction"));
    QMenu* positionMenu = pictureMenu->addMenu(QStringLiteral("Posição"));
    for (const char* t : {"Centro", "Esquerda", "Direito"})
        positionMenu->addAction(QString::fromUtf8(t));
    positionMenu->menuAction()->setVisible(false);
    positionMenu->menuAction()->setEnabled(false);
    // Each help item opens its page through showHelp.
    m_optionsMenu->addAction(QStringLiteral("Como Converter a Art em JPG no CorelDraw (R)"), this,
                   [this] { showHelp(QStringLiteral("Ajuda_per.html")); });
    m_optionsMenu->addAction(QStringLiteral("Como imprimir em uma Art já impressa"), this,
                   [this] { showHelp(QStringLiteral("Ajuda_per2.html")); });
    // The & makes O this item's mnemonic.
    m_toggleGridAction = m_optionsMenu->addAction(QStringLiteral("&Ocultar Grades"), this, &CardLayoutDesigner::toggleDesignGrid);
    m_toggleGridAction->setObjectName(QStringLiteral("toggleGridAction"));
    m_optionsMenu->addAction(QStringLiteral("Usar Código de Barras"), this, &CardLayoutDesigner::openBarcodePanel);
    m_optionsMenu->addAction(QStringLiteral("Usar Linha de Conferência"), this, &CardLayoutDesigner::openCheckLinePanel);
    m_optionsMenu->addAction(QStringLiteral("Ajuda com Vídeo Aulas..."), this,
                   [] { services().documents->openUrl(QString::fromLatin1(VideoLessonsPage)); });
    m_optionsMenu->addAction(QStringLiteral("Ajuda Geral do Programa"));
    // Runs the F5 path through functionKey. moduleMenu removes this item by its exact text.
    m_optionsMenu->addAction(QStringLiteral("Transferir Impressão p/ Outro Computador"), this, [this] { functionKey(Qt::Key_F5); });
    m_optionsMenu->addAction(QStringLiteral("Sair"), this, &CardLayoutDesigner::close);
}

// ---------------------------------------------------------------------------

void registerDesignerWindows()
{
    // Registered under the dialog's object name; the factory builds the designer with its default
    // options.
    app::registerWindow(QStringLiteral("CardLayoutDesigner"), [](app::Session& s, QWidget* p) { return new CardLayoutDesigner(s, p); });
}

} // namespace orb::designer
