// The raffle window: its construction (the record side, the ticket preview, the printing side,
// the list and base panels), opening and keys. The record lives in rafflewindow_record.cpp, the
// base, the list and printing in rafflewindow_printing.cpp.
#include "raffle/windows/rafflewindow.h"
#include "app/packagefiles.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/services/services.h"
#include "platform/storage/dataset.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/closebutton.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/richtext.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"
#include "raffle/rafflerecords.h"
#include "app/tables.h"
#include "raffle/ticketbase.h"
#include "raffle/ticketprinting.h"
#include "raffle/windows/ticketreportwindow.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QMenu>
#include <QShortcut>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <tuple>
#include <type_traits>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::raffle {

namespace {

// Shown by F5 before the print package window is launched.
const QString PackageNotice = QStringLiteral(
    "Se você criou LISTA DE NÚMEROS REPETIDOS, você deverá localizar esse arquivo e colocá-lo no mesmo local onde será "
    "gravado o Módulo de Impressão.");

// A control whose words are not its own text (an entry beside its caption) is given them
// here; the rest speak the text they show.
template <typename W>
W* named(W* w, const char* name, const QString& accessible = {})
{
    // Every widget gets its object name. Combo boxes always go through speakCaption, even when
    // accessible is empty. Other widgets get an accessible name only when one is given, so labels
    // and buttons keep speaking their own text.
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QComboBox, W>)
        widgets::speakCaption(w, accessible);
    else if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
    return w;
}

// The style sheet replaces the default entirely, so any custom style a caller passes must state
// its own font.
QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const char* style = "font: bold 8pt 'Arial';")
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

// A black banner with centred white bold text, whose accessible name is its own text.
QLabel* strip(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = named(new QLabel(text, parent), name, text);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: black; color: white; font: bold 9pt 'Arial';"));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    // The button's words double as its accessible name.
    return named(widgets::makeButton(parent, name, text, r), name, text);
}

// Filled black through the style sheet; callers pass a 1-pixel-high rect to get a rule.
QFrame* hline(QWidget* parent, const char* name, const QRect& r)
{
    auto* f = named(new QFrame(parent), name);
    f->setGeometry(r);
    f->setStyleSheet(QStringLiteral("background: black;"));
    return f;
}

// Draws the 28×28 face of a text tool: a rounded square, pale yellow when lit and grey otherwise,
// with the letter at 17 px. Each tool gets a plain face and a lit face.
QPixmap toolPixmap(const QString& letter, bool bold, bool underline, bool lit)
{
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(lit ? QColor(255, 226, 110) : QColor(226, 226, 226));
    p.drawRoundedRect(QRectF(1.5, 1.5, 25, 25), 4, 4);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    f.setBold(bold);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, letter);
    return pm;
}

QValidator* digitsOnly(QObject* parent)
{
    // Accepts zero to nine digits. Empty input stays acceptable, so a field can be cleared. Nine
    // digits top out at 999,999,999, which is below the int limit of 2,147,483,647.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), parent);
}

} // namespace

RaffleWindow::RaffleWindow(app::Session& session, QWidget* parent, RaffleWindowOptions options) : QDialog(parent), m_session(session), m_options(std::move(options))
{
    setObjectName(QStringLiteral("RaffleWindow"));
    // Without a shared RaffleMemory from the opener, the window makes its own.
    if (!m_options.memory)
        m_options.memory = std::make_shared<RaffleMemory>();
    setWindowTitle(m_options.isModule() ? QStringLiteral("Orbalume [ Rifas ] - Módulo Compacto de Impressão")
                                        : QStringLiteral("Orbalume [ Rifas ]"));
    // The size is fixed because every child below is placed at absolute pixel positions within
    // 984×606.
    setFixedSize(984, 606);
    // Mouse tracking lets mouseMoveEvent see plain moves with no button held, which it needs to
    // turn off the lit tool twins.
    setMouseTracking(true);

    // The record is created before any widget is built. The navigator buttons call it, and
    // connectAll binds the editors to its dataset.
    m_record = new RaffleRecord(db(), {m_options.recordsLocked, m_options.isModule()}, this);

    auto* title = strip(this, "title", QStringLiteral("ELEBORAÇÃO DE RIFA ENTRE AMIGOS"), QRect(0, 0, 984, 28));
    // The shared strip style is replaced here to enlarge the title to 13 pt.
    title->setStyleSheet(QStringLiteral("background: black; color: white; font: bold 13pt 'Arial';"));

    buildRecordSide();
    buildPreview();
    buildPrintingSide();
    buildListPanel();
    buildBasePanel();
    // Escape closes this window as this button does, under the preview.
    makeCloseButton(this, QRect(462, 566, 100, 28));
    // Runs after all five build steps, because it wires signals of widgets they create.
    connectAll();

    // Enter moves focus through these entries in this order.
    EnterMovesFocus::install(this, {m_raffleName, m_price, m_picturePath, m_numberToAdd, m_secondNumberToAdd, m_printFrom, m_printTo});
    setTabOrder(m_raffleName, m_description);
    // Must come after connectAll, because it undoes connections that connectAll made.
    if (m_options.recordsLocked)
        lockRecords();
}

RaffleWindow::~RaffleWindow() = default;

void RaffleWindow::lockRecords()
{
    // Created after the printing side, so it is drawn over the "ÁREA DE IMPRESSÃO" caption, which
    // has the same top-left corner.
    auto* notice = named(new QLabel(QStringLiteral("Usando esse MÓDULO DE IMPRESÃO a Edição já deve vir pronta. A maioria dos "
                                                   "campos não se permite Editar. A imagem da Rifa deverá ser Recoloda de novo."),
                                    this),
                         "moduleNotice");
    notice->setWordWrap(true);
    notice->setGeometry(570, 34, 406, 44);
    notice->setStyleSheet(QStringLiteral("QLabel { color: red; font: bold 8pt 'Arial'; border: 2px solid red; "
                                         "border-radius: 8px; padding: 2px; }"));
    m_raffleName->setEnabled(false);
    m_raffleName->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: rgb(202, 202, 202); }"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_description, m_fontBox, m_fontSizeBox, m_ticketType}) {
        w->setEnabled(false);
        // Appends to the existing style sheet so that rules already set, such as the fixed
        // font-size box's, are kept.
        w->setStyleSheet(w->styleSheet() + QStringLiteral(" *:disabled { background: rgb(202, 202, 202); }"));
    }
    // The text tools are bound to nothing; the colour list still is.
    for (QObject* o : std::initializer_list<QObject*>{m_fontBox, m_fontSizeBox, m_boldLitButton, m_underlineLitButton,
                                                      m_boldButton, m_underlineButton, m_basicPicture})
        o->disconnect(this);
    // The Ctrl+N and Ctrl+S shortcuts live on the description editor and are not in the list
    // above, so they are turned off here.
    for (QShortcut* key : m_description->findChildren<QShortcut*>())
        key->setEnabled(false);
    m_ticketPreview->setEnabled(false);
    // The hint is hidden because functionKey ignores F5 while records are locked.
    m_packageHint->hide();
}

QString RaffleWindow::pictureFile(const QString& stored) const
{
    // Outside the module, stored values resolve through picturePathFor.
    if (!m_options.isModule())
        return picturePathFor(stored);
    // The package's copy by bare name; a path chosen on this computer as it is; no default picture.
    const QString inPackage = app::packageFile(m_options.packageFolder, stored);
    if (!inPackage.isEmpty())
        return inPackage;
    const QString path = stored.trimmed();
    // In the module, a stored value is used as a path only if it contains a slash and names an
    // existing file. A bare name that the package does not hold gives an empty result.
    return path.contains(QLatin1Char('/')) && QFileInfo(path).isFile() ? path : QString();
}

QString RaffleWindow::dialogFolder(const QString& managerFolder) const
{
    // File dialogs in the module open in the package folder; elsewhere they open in the folder the
    // caller passes.
    return m_options.isModule() ? m_options.packageFolder : managerFolder;
}

Database& RaffleWindow::db() const
{
    // Dereferences the session's event database; it must be set before any record or print call
    // reaches here.
    return *m_session.eventDatabase;
}

// ---------------------------------------------------------------------------- building

void RaffleWindow::buildRecordSide()
{
    caption(this, QStringLiteral("Nome da Rifa"), QRect(8, 36, 200, 16));
    // Capped at 50 characters, like the other entries capped below.
    m_raffleName = named(new QLineEdit(this), "raffleName", QStringLiteral("Nome da Rifa"));
    m_raffleName->setGeometry(8, 53, 300, 24);
    m_raffleName->setMaxLength(50);
    caption(this, QStringLiteral("( Nome usado apenas na Gravação )"), QRect(316, 57, 240, 16),
            "font: 8pt 'Arial'; color: #505050;");

    caption(this, QStringLiteral("Descrição"), QRect(8, 82, 200, 16));
    m_textTools = named(new QFrame(this), "textTools");
    m_textTools->setGeometry(8, 99, 554, 32);
    m_textTools->setStyleSheet(QStringLiteral("QFrame#textTools { background: #3a3a3a; border-radius: 3px; }"));
    // Tracking plus the event filter let moves over the toolbar's own background hide the lit
    // twins.
    m_textTools->setMouseTracking(true);
    m_textTools->installEventFilter(this);

    m_fontBox = named(new QComboBox(m_textTools), "fontBox", QStringLiteral("Fonte"));
    m_fontBox->setGeometry(4, 4, 180, 24);
    m_fontSizeBox = named(new QComboBox(m_textTools), "fontSizeBox", QStringLiteral("Tamanho"));
    m_fontSizeBox->setGeometry(188, 4, 52, 24);
    for (int size : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26})
        m_fontSizeBox->addItem(QString::number(size));
    // A list of 15 sizes, from 7 to 26, that starts on 12.
    m_fontSizeBox->setCurrentText(QStringLiteral("12"));
    m_colourBox = named(new QComboBox(m_textTools), "colourBox", QStringLiteral("Cor"));
    m_colourBox->setGeometry(244, 4, 150, 24);
    fillColourBox(m_colourBox, true);
    // If "Azul" is not among the colours, findText gives -1 and the box shows no choice.
    m_colourBox->setCurrentIndex(m_colourBox->findText(QStringLiteral("Azul")));

    // Every tool shares the same 28×28 size, tooltip and mouse tracking. Tracking makes mouseMoved
    // fire while the pointer merely passes over a button.
    auto tool = [this](const char* name, const QString& letter, bool bold, bool underline, bool lit, int x, const QString& hint) {
        auto* b = named(new ImageButton(m_textTools), name, hint);
        b->setPixmap(toolPixmap(letter, bold, underline, lit));
        b->setGeometry(x, 2, 28, 28);
        b->setToolTip(hint);
        b->setMouseTracking(true);
        return b;
    };
    m_boldButton = tool("boldButton", QStringLiteral("N"), true, false, false, 404, QStringLiteral("Negrito"));
    // Each lit twin is placed exactly on its plain button (x 404 and 436). It stays hidden until
    // the pointer crosses the plain one.
    m_boldLitButton = tool("boldLitButton", QStringLiteral("N"), true, false, true, 404, QStringLiteral("Negrito"));
    m_underlineButton = tool("underlineButton", QStringLiteral("S"), false, true, false, 436, QStringLiteral("Sublinhado"));
    m_underlineLitButton = tool("underlineLitButton", QStringLiteral("S"), false, true, true, 436, QStringLiteral("Sublinhado"));
    m_boldLitButton->hide();
    m_underlineLitButton->hide();

    m_description = named(new QTextEdit(this), "description", QStringLiteral("Descrição"));
    m_description->setGeometry(8, 133, 554, 110);
    m_description->setAcceptRichText(true);
    m_description->setTabChangesFocus(true);
    m_description->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));

    caption(this, QStringLiteral("Valor:"), QRect(8, 253, 40, 16));
    m_price = named(new QLineEdit(this), "price", QStringLiteral("Valor"));
    m_price->setGeometry(48, 249, 90, 24);
    m_price->setMaxLength(10);
    caption(this, QStringLiteral("Tipo.:"), QRect(150, 253, 40, 16));
    m_ticketType = named(new QComboBox(this), "ticketType", QStringLiteral("Tipo"));
    m_ticketType->setGeometry(190, 249, 110, 24);
    m_ticketType->addItems(ticketTypeItems());
    // No type is shown until a record's Tipo value fills the box.
    m_ticketType->setCurrentIndex(-1);
    m_raffleDate = named(new QLineEdit(this), "raffleDate", QStringLiteral("Data"));
    m_raffleDate->setGeometry(310, 249, 100, 24);
    // Hidden, but connectAll still binds it to Data_rifa.
    m_raffleDate->hide();
    m_tipsButton = button(this, "tipsButton", QStringLiteral("Dicas..."), QRect(482, 248, 80, 26));

    caption(this, QStringLiteral("Caminho da Imagem a Usar"), QRect(8, 281, 250, 16));
    m_picturePath = named(new QLineEdit(this), "picturePath", QStringLiteral("Caminho da Imagem a Usar"));
    m_picturePath->setGeometry(8, 298, 286, 24);
    m_picturePath->setMaxLength(250);
    m_choosePictureButton = named(new QToolButton(this), "choosePictureButton", QStringLiteral("Escolher a Imagem"));
    widgets::pressOnEnter(m_choosePictureButton);
    m_choosePictureButton->setGeometry(298, 296, 28, 28);
    m_choosePictureButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_choosePictureButton->setToolTip(QStringLiteral("Escolher a Imagem"));
    caption(this, QStringLiteral("Posição:"), QRect(334, 281, 100, 16));
    m_pictureModeBox = named(new QComboBox(this), "pictureModeBox", QStringLiteral("Posição"));
    m_pictureModeBox->setGeometry(334, 298, 228, 24);
    m_pictureModeBox->addItems({QStringLiteral("Imagem/Art Básica"), QStringLiteral("Imagem/Art Fundo Sem Canhoto"),
                          QStringLiteral("Imagem/Art Fundo Com Canhoto")});
    // The item order follows TicketLook's numbering: 0 basic, 1 background without the stub, 2
    // background of the whole ticket.
    m_pictureModeBox->setCurrentIndex(-1);

    m_navigator = named(new QWidget(this), "navigator", QStringLiteral("Navegador"));
    m_navigator->setGeometry(8, 332, 124, 28);
    const std::tuple<const char*, QStyle::StandardPixmap, QString, RaffleRecord::Move> nav[] = {
        {"nbFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira Rifa"), RaffleRecord::Move::First},
        {"nbPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Rifa anterior"), RaffleRecord::Move::Prior},
        {"nbNext", QStyle::SP_MediaSeekForward, QStringLiteral("Próxima Rifa"), RaffleRecord::Move::Next},
        {"nbLast", QStyle::SP_MediaSkipForward, QStringLiteral("Última Rifa"), RaffleRecord::Move::Last},
    };
    // Four 31-pixel buttons at x 0, 31, 62 and 93 fill the 124-pixel navigator.
    int x = 0;
    for (const auto& [name, icon, hint, move] : nav) {
        auto* b = named(new QToolButton(m_navigator), name, hint);
        widgets::pressOnEnter(b);
        b->setGeometry(x, 0, 31, 28);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        // Each button moves the record its own way and shows whatever notices that move returns.
        connect(b, &QToolButton::clicked, this, [this, move = move] { showNotices(m_record->move(move).notices); });
        x += 31;
    }
    m_newButton = button(this, "newButton", QStringLiteral("Novo"), QRect(140, 332, 100, 28));
    m_saveButton = button(this, "saveButton", QStringLiteral("Gravar Dados"), QRect(246, 332, 100, 28));
    // Saving starts disabled.
    m_saveButton->setEnabled(false);
    m_findButton = button(this, "findButton", QStringLiteral("Localizar"), QRect(352, 332, 100, 28));
    m_deleteButton = button(this, "deleteButton", QStringLiteral("Excluir"), QRect(458, 332, 100, 28));
}

void RaffleWindow::buildPreview()
{
    caption(this, QStringLiteral("Visualização do Bilhete"), QRect(8, 376, 300, 16));
    m_ticketPreview = named(new QFrame(this), "ticketPreview", QStringLiteral("Visualização do Bilhete"));
    m_ticketPreview->setGeometry(6, 394, 556, 130);
    m_ticketPreview->setStyleSheet(QStringLiteral("QFrame#ticketPreview { background: rgb(220, 237, 239); }"));

    // The backgrounds lie under everything else of the ticket.
    m_backgroundWithStub = named(new QLabel(m_ticketPreview), "backgroundWithStub", QStringLiteral("Imagem de fundo com canhoto"));
    // The background with the stub spans almost the whole 556×130 preview. The one without the
    // stub starts at x 142, right of the dashed cut line at 137.
    m_backgroundWithStub->setGeometry(3, 7, 547, 115);
    m_backgroundWithoutStub = named(new QLabel(m_ticketPreview), "backgroundWithoutStub", QStringLiteral("Imagem de fundo sem canhoto"));
    m_backgroundWithoutStub->setGeometry(142, 6, 405, 115);
    for (QLabel* l : {m_backgroundWithStub, m_backgroundWithoutStub}) {
        l->setScaledContents(true);
        l->setAlignment(Qt::AlignCenter);
        // Tab focus lets the menu key open the mode menu, as the existing comment explains.
        l->setFocusPolicy(Qt::TabFocus); // the popup opens from the keyboard too (menu key)
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        l->hide();
    }

    // Preview captions speak their own text and take their style sheet as given.
    auto label = [this](const char* name, const QString& text, const QRect& r, const char* style) {
        auto* l = named(new QLabel(text, m_ticketPreview), name, text);
        l->setGeometry(r);
        l->setStyleSheet(QString::fromLatin1(style));
        return l;
    };
    const char* stubNumber = "font: bold 9pt 'Arial';";
    m_stubNumber1 = label("stubNumber1", QStringLiteral("Nº 00000"), QRect(40, 8, 90, 16), stubNumber);
    m_stubNumber2 = label("stubNumber2", QStringLiteral("Nº 00000"), QRect(40, 24, 90, 16), stubNumber);
    m_stubNameCaption = label("stubNameCaption", QStringLiteral("Nome"), QRect(6, 46, 34, 14), "font: 8pt 'Arial';");
    m_stubPhoneCaption = label("stubPhoneCaption", QStringLiteral("Fone"), QRect(6, 90, 34, 14), "font: 8pt 'Arial';");
    m_stubNameLine = hline(m_ticketPreview, "stubNameLine", QRect(39, 59, 95, 1));
    m_stubNameLine2 = hline(m_ticketPreview, "stubNameLine2", QRect(8, 82, 126, 1));
    m_stubPhoneLine = hline(m_ticketPreview, "stubPhoneLine", QRect(37, 105, 95, 1));
    m_stubPhoneLine2 = hline(m_ticketPreview, "stubPhoneLine2", QRect(8, 120, 126, 1));
    m_stubCutLine = named(new QFrame(m_ticketPreview), "stubCutLine");
    m_stubCutLine->setGeometry(137, 4, 2, 122);
    // The cut line is a 2-pixel frame drawn only by its dashed left border.
    m_stubCutLine->setStyleSheet(QStringLiteral("QFrame#stubCutLine { border: none; border-left: 1px dashed black; }"));

    m_ticketText = named(new QTextEdit(m_ticketPreview), "ticketText", QStringLiteral("Texto do Bilhete"));
    m_ticketText->setGeometry(144, 6, 300, 115);
    // Read-only and unfocusable: it only shows the description's HTML, which connectAll mirrors
    // into it.
    m_ticketText->setReadOnly(true);
    m_ticketText->setFocusPolicy(Qt::NoFocus);
    m_ticketText->setFrameShape(QFrame::NoFrame);
    m_ticketText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ticketText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ticketText->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: black; }"));

    // Clicking the basic picture opens the picture chooser, as the folder button does, until
    // lockRecords disconnects it.
    m_basicPicture = named(new ImageButton(m_ticketPreview), "basicPicture", QStringLiteral("Imagem básica"));
    m_basicPicture->setGeometry(448, 40, 88, 50);
    m_basicPicture->setScaledContents(true);

    const char* bodyNumber = "font: bold 10pt 'Arial';";
    m_ticketNumber1 = label("ticketNumber1", QStringLiteral("Nº 00000"), QRect(459, 6, 92, 17), bodyNumber);
    m_ticketNumber2 = label("ticketNumber2", QStringLiteral("Nº 00000"), QRect(459, 22, 92, 17), bodyNumber);

    m_pricePanel = named(new QFrame(m_ticketPreview), "pricePanel", QStringLiteral("Valor"));
    m_pricePanel->setGeometry(482, 94, 70, 22);
    m_ticketPrice = named(new QLabel(QStringLiteral("R$ 0,00"), m_pricePanel), "ticketPrice");
    // The price label is announced as "Valor" followed by its shown value.
    widgets::speakValue(m_ticketPrice, QStringLiteral("Valor"));
    m_ticketPrice->setGeometry(0, 2, 70, 18);
    m_ticketPrice->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    m_ticketDate = named(new QLabel(QStringLiteral("00/00/0000"), m_pricePanel), "ticketDate", QStringLiteral("Data"));
    m_ticketDate->setGeometry(0, 0, 70, 10);
    // The date shares the price panel's top but stays hidden.
    m_ticketDate->hide();

    m_pictureModeMenu = named(new QMenu(this), "pictureModeMenu");
    QAction* normal = m_pictureModeMenu->addAction(QStringLiteral("Usar Imagem em Modo Normal"));
    normal->setObjectName(QStringLiteral("pictureNormalAction"));
    QAction* stretchedAction = m_pictureModeMenu->addAction(QStringLiteral("Usar Imagem em Modo Extendido"));
    stretchedAction->setObjectName(QStringLiteral("pictureStretchedAction"));
    connect(normal, &QAction::triggered, this, &RaffleWindow::showPictureNormal);
    connect(stretchedAction, &QAction::triggered, this, &RaffleWindow::stretchPicture);
    // Both backgrounds share one menu. It pops up at the click point, which is mapped from the
    // label's coordinates to the screen.
    for (QLabel* l : {m_backgroundWithStub, m_backgroundWithoutStub})
        connect(l, &QWidget::customContextMenuRequested, this,
                [this, l](const QPoint& at) { m_pictureModeMenu->popup(l->mapToGlobal(at)); });
}

void RaffleWindow::buildPrintingSide()
{
    auto* area = caption(this, QStringLiteral("ÁREA DE IMPRESSÃO"), QRect(570, 34, 405, 20),
                         "font: bold 11pt 'Arial'; color: #1e3c78;");
    area->setAlignment(Qt::AlignCenter);
    caption(this, QStringLiteral("BLOCO DE BILHETES:"), QRect(570, 66, 128, 16));
    // Its items are filled only when the window opens.
    m_blockBox = named(new QComboBox(this), "blockBox", QStringLiteral("BLOCO DE BILHETES"));
    m_blockBox->setGeometry(700, 62, 170, 24);
    caption(this, QStringLiteral("MODO DE IMPRESSÃO:"), QRect(570, 98, 128, 16));
    m_printModeBox = named(new QComboBox(this), "printModeBox", QStringLiteral("MODO DE IMPRESSÃO"));
    m_printModeBox->setGeometry(700, 94, 275, 24);
    m_printModeBox->addItems({QStringLiteral("IMPRIMIR TODOS OS BILHETES, SEM REPETIR"),
                         QStringLiteral("IMPRIMIR TODOS OS BILHETES, IREI REPETIR ALGUNS")});
    m_printModeBox->setCurrentIndex(-1);
    m_printModeBox->setStyleSheet(QStringLiteral("font: 8pt 'Arial';"));
    named(caption(this, QStringLiteral("TOTAL DE BILHETES DISPONÍVEIS DO BLOCO:"), QRect(570, 130, 270, 16)), "blockTotalCaption");
    // Replaces the caption's default style with a red 11 pt one; the text starts as "00".
    m_blockTotal = named(caption(this, QStringLiteral("00"), QRect(842, 127, 120, 20), "font: bold 11pt 'Arial'; color: #a00000;"),
                          "blockTotal");
    widgets::speakValue(m_blockTotal, QStringLiteral("Total de bilhetes disponíveis do bloco"));

    m_printPanel = named(new QFrame(this), "printPanel");
    m_printPanel->setGeometry(570, 162, 405, 175);
    m_printPanel->setFrameShape(QFrame::Box);
    auto* printTitle = strip(m_printPanel, "printPanelTitle", QStringLiteral("PREPARANDO A IMPRESSÃO"), QRect(0, 0, 405, 22));
    // The panel frame is announced by its title's text.
    m_printPanel->setAccessibleName(printTitle->text());

    auto option = [this](const char* name, const char* labelName, const QString& text, int y, QLabel** labelOut) {
        auto* r = named(new QRadioButton(m_printPanel), name, text);
        r->setGeometry(8, y, 20, 20);
        r->setAutoExclusive(false); // both can be off, as after loading a list
        auto* l = named(new QLabel(text, m_printPanel), labelName, text);
        l->setGeometry(30, y + 1, 300, 18);
        // Makes the label the radio button's buddy.
        l->setBuddy(r);
        *labelOut = l;
        return r;
    };
    m_printBlockOption = option("printBlockOption", "printBlockLabel", QStringLiteral("Imprimir Bloco de Bilhetes"), 28, &m_printBlockLabel);
    m_printListOption = option("printListOption", "printListLabel", QStringLiteral("Imprimir só a Lista de Repetidos"), 52, &m_printListLabel);
    m_printBlockOption->setChecked(true);
    // The list option and its label start disabled; only the block option is checked.
    m_printListOption->setEnabled(false);
    m_printListLabel->setEnabled(false);

    named(caption(m_printPanel, QStringLiteral("Do Bilhete:"), QRect(8, 88, 72, 16)), "fromCaption");
    // The range starts at 1 to 50.
    m_printFrom = named(new QLineEdit(QStringLiteral("1"), m_printPanel), "printFrom", QStringLiteral("Do Bilhete"));
    m_printFrom->setGeometry(80, 84, 70, 24);
    named(caption(m_printPanel, QStringLiteral("ATÉ"), QRect(158, 88, 30, 16)), "toCaption");
    m_printTo = named(new QLineEdit(QStringLiteral("50"), m_printPanel), "printTo", QStringLiteral("Até o Bilhete"));
    m_printTo->setGeometry(190, 84, 70, 24);
    for (QLineEdit* e : {m_printFrom, m_printTo})
        e->setValidator(digitsOnly(e));
    m_printButton = button(m_printPanel, "printButton", QStringLiteral("Imprimir"), QRect(280, 80, 115, 32));
    m_printButton->setIcon(style()->standardIcon(QStyle::SP_FileIcon));

    m_listProgress = named(new QProgressBar(m_printPanel), "listProgress", QStringLiteral("Preparando lista pra impressão"));
    m_listProgress->setGeometry(8, 116, 262, 16);
    m_listProgress->hide();
    // The label's spacing and text are kept exactly as written.
    m_listProgressLabel = named(caption(m_printPanel, QStringLiteral("PREPARANDO LISTA                   PRA IMPRESSÃ0"),
                                        QRect(8, 134, 262, 16), "font: bold 8pt 'Arial'; color: #a00000;"),
                                "listProgressLabel");
    m_listProgressLabel->hide();
    m_prepareButton = button(m_printPanel, "prepareButton", QStringLiteral("Preparar Impressão"), QRect(280, 137, 115, 30));
    m_prepareButton->hide();
    // F5 transfers the raffles; the hint sits at the bottom of the print panel.
    m_packageHint = named(caption(m_printPanel, QStringLiteral("F5 - Transfere Rifas para Impressão em Outro Computador"),
                            QRect(8, 154, 270, 16), "font: 7pt 'Arial'; color: #1e3c78;"),
                    "packageHint");
}

void RaffleWindow::buildListPanel()
{
    m_listPanel = named(new QFrame(this), "listPanel");
    // Shares the print panel's place (x 570, y 160 instead of 162) and is taller. Being created
    // later, it is drawn over that panel whenever it is shown.
    m_listPanel->setGeometry(570, 160, 405, 251);
    m_listPanel->setFrameShape(QFrame::Box);
    m_listPanel->hide();
    auto* listTitle = named(caption(m_listPanel, QStringLiteral("INFORME OS NUMEROS  QUE DESEJAR REPETIR:"), QRect(8, 8, 310, 16)),
                    "listPanelTitle");
    // simplified() collapses the double space in the title before it becomes the accessible name.
    m_listPanel->setAccessibleName(listTitle->text().simplified());
    m_numberToAdd = named(new QLineEdit(m_listPanel), "numberToAdd", QStringLiteral("Número a incluir"));
    m_numberToAdd->setGeometry(327, 5, 70, 26);
    m_secondNumberToAdd = named(new QLineEdit(m_listPanel), "secondNumberToAdd", QStringLiteral("2º Número a incluir"));
    m_secondNumberToAdd->setGeometry(327, 40, 70, 26);
    for (QLineEdit* e : {m_numberToAdd, m_secondNumberToAdd})
        e->setValidator(digitsOnly(e));
    m_addNumberButton = button(m_listPanel, "addNumberButton", QStringLiteral("INCLUIR"), QRect(330, 72, 66, 28));

    m_repeatedNumbers = named(new QListWidget(m_listPanel), "repeatedNumbers", QStringLiteral("Números a repetir"));
    m_repeatedNumbers->setGeometry(8, 30, 200, 180);
    m_repeatedNumbers->setContextMenuPolicy(Qt::CustomContextMenu);
    m_repeatedNumbersMenu = named(new QMenu(this), "repeatedNumbersMenu");
    QAction* removeAction = m_repeatedNumbersMenu->addAction(QStringLiteral("Excluir Número"));
    removeAction->setObjectName(QStringLiteral("removeNumberAction"));
    connect(removeAction, &QAction::triggered, this, &RaffleWindow::removeNumber);
    connect(m_repeatedNumbers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_repeatedNumbersMenu->popup(m_repeatedNumbers->viewport()->mapToGlobal(at)); });
    // The event filter lets the Delete key remove the current number, as the context menu does.
    m_repeatedNumbers->installEventFilter(this);
    named(caption(m_listPanel, QStringLiteral("Botão Direito na Lista [Opções]"), QRect(8, 212, 200, 14),
                            "font: 7pt 'Arial'; color: #505050;"),
                    "listMenuHint");

    m_loadListButton = button(m_listPanel, "loadListButton", QStringLiteral("Usar uma Lista Gravada"), QRect(214, 112, 183, 28));
    m_saveListButton = button(m_listPanel, "saveListButton", QStringLiteral("Gravar Lista"), QRect(214, 144, 183, 28));
    m_clearListButton = button(m_listPanel, "clearListButton", QStringLiteral("Limpar Lista"), QRect(214, 176, 183, 28));

    caption(m_listPanel, QStringLiteral("TOTAL:"), QRect(8, 229, 44, 16));
    m_repeatedTotal = named(caption(m_listPanel, QStringLiteral("00"), QRect(54, 227, 50, 20), "font: bold 10pt 'Arial'; color: #a00000;"),
                          "repeatedTotal");
    widgets::speakValue(m_repeatedTotal, QStringLiteral("Total de bilhetes repetidos"));
    caption(m_listPanel, QStringLiteral("Bilhetes Repetidos"), QRect(106, 229, 150, 16));
}

void RaffleWindow::buildBasePanel()
{
    m_basePanel = named(new QFrame(this), "basePanel");
    // Opened by F10 over the record side. It fills its own background so the widgets beneath do
    // not show through.
    m_basePanel->setGeometry(93, 247, 400, 204);
    m_basePanel->setFrameShape(QFrame::Box);
    m_basePanel->setAutoFillBackground(true);
    m_basePanel->hide();
    auto* baseTitle = strip(m_basePanel, "basePanelTitle", QStringLiteral("RECRIANDO BASE DE DADOS DA RIFA"), QRect(0, 0, 400, 24));
    m_basePanel->setAccessibleName(baseTitle->text());
    m_closeBasePanelButton = named(new QToolButton(m_basePanel), "closeBasePanelButton", QStringLiteral("Fechar"));
    widgets::pressOnEnter(m_closeBasePanelButton);
    m_closeBasePanelButton->setGeometry(376, 2, 20, 20);
    m_closeBasePanelButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeBasePanelButton->setToolTip(QStringLiteral("Fechar"));
    caption(m_basePanel, QStringLiteral("TOTAL A CRIAR:"), QRect(10, 38, 108, 16));
    m_baseSizeBox = named(new QComboBox(m_basePanel), "baseSizeBox", QStringLiteral("TOTAL A CRIAR"));
    m_baseSizeBox->setGeometry(120, 34, 170, 24);
    // Offers the same size choices as the block box.
    m_baseSizeBox->addItems(blockItems());
    m_baseSizeBox->setCurrentIndex(-1);
    m_baseProgress = named(new QProgressBar(m_basePanel), "baseProgress", QStringLiteral("Criação do Banco de Números de Rifas"));
    m_baseProgress->setGeometry(10, 66, 380, 18);
    m_baseProgress->setValue(0);
    m_baseCounter = named(new widgets::ReadOnlyField(m_basePanel), "baseCounter");
    m_baseCounter->setCaption(QStringLiteral("Contador"));
    m_baseCounter->setText(QStringLiteral("0"));
    m_baseCounter->setGeometry(10, 92, 100, 24);
    m_rebuildBaseButton = button(m_basePanel, "rebuildBaseButton", QStringLiteral("RECRIAR"), QRect(290, 90, 100, 28));
    auto* warning = named(caption(m_basePanel,
                            QStringLiteral("Todo o Banco de Números de Rifas será apagado e será Gerado Novo Banco."),
                            QRect(10, 124, 380, 36), "font: 8pt 'Arial'; color: #a00000;"),
                    "rebuildWarning");
    warning->setWordWrap(true);
    m_showMissingButton = button(m_basePanel, "showMissingButton", QStringLiteral("Ver o que falta"), QRect(10, 168, 130, 28));
}

void RaffleWindow::connectAll()
{
    Dataset* raffles = m_record->dataset();
    // Each editor reads and writes its named field of the raffles dataset through these links,
    // which the window keeps alive in m_links.
    m_links = {DataLink::bind(m_raffleName, raffles, QStringLiteral("Nome_rifa")),
               DataLink::bind(m_description, raffles, QStringLiteral("Texto_rifa")),
               DataLink::bind(m_price, raffles, QStringLiteral("Valor_rifa")),
               DataLink::bind(m_raffleDate, raffles, QStringLiteral("Data_rifa")),
               DataLink::bind(m_ticketType, raffles, QStringLiteral("Tipo")),
               DataLink::bind(m_picturePath, raffles, QStringLiteral("Imagem_rifa"))};
    // The preview's text mirrors the editor's field without writing it back.
    const auto mirror = [this] { m_ticketText->setHtml(m_record->field(QStringLiteral("Texto_rifa"))); };
    // A whole new record refreshes the mirror at once; a single field change refreshes it only for
    // Texto_rifa.
    connect(raffles, &Dataset::recordChanged, this, mirror);
    connect(raffles, &Dataset::fieldChanged, this, [mirror](const QString& f) {
        // Field names are matched without regard to case.
        if (f.compare(QLatin1String("Texto_rifa"), Qt::CaseInsensitive) == 0)
            mirror();
    });
    // Every scroll to another raffle redraws the window's view of it through showRaffle.
    connect(raffles, &Dataset::afterScroll, this, &RaffleWindow::showRaffle);
    connect(m_record, &RaffleRecord::viewChanged, this, &RaffleWindow::showRecordButtons);

    connect(m_newButton, &QPushButton::clicked, this, &RaffleWindow::newRaffle);
    connect(m_saveButton, &QPushButton::clicked, this, &RaffleWindow::saveRaffle);
    connect(m_deleteButton, &QPushButton::clicked, this, &RaffleWindow::deleteRaffle);
    connect(m_findButton, &QPushButton::clicked, this, &RaffleWindow::locateRaffle);
    connect(m_choosePictureButton, &QToolButton::clicked, this, &RaffleWindow::choosePicture);
    connect(m_basicPicture, &ImageButton::clicked, this, &RaffleWindow::choosePicture);
    connect(m_pictureModeBox, &QComboBox::activated, this, &RaffleWindow::choosePictureMode);
    connect(m_ticketType, &QComboBox::activated, this, &RaffleWindow::chooseTicketType);
    connect(m_fontBox, &QComboBox::activated, this, &RaffleWindow::applyFont);
    connect(m_fontSizeBox, &QComboBox::activated, this, &RaffleWindow::applyFontSize);
    connect(m_colourBox, &QComboBox::activated, this, &RaffleWindow::applyColour);
    connect(m_boldLitButton, &ImageButton::clicked, this, &RaffleWindow::toggleBold);
    connect(m_underlineLitButton, &ImageButton::clicked, this, &RaffleWindow::toggleUnderline);
    // The lit twins show while the mouse passes over their plain pictures; a click on the
    // plain picture acts as the lit one, and Ctrl+N / Ctrl+S in the editor do the same.
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (auto [plain, lit] : {std::pair{m_boldButton, m_boldLitButton}, std::pair{m_underlineButton, m_underlineLitButton}}) {
        // Passing over a plain button shows its lit twin and raises it on top, so the next click
        // lands on the lit one.
        connect(plain, &ImageButton::mouseMoved, lit, [lit = lit] { lit->show(); lit->raise(); });
        connect(plain, &ImageButton::clicked, lit, [lit = lit] { emit lit->clicked(); });
    }
    // Qt::WidgetShortcut makes these keys act only while the description editor has focus.
    auto* bold = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), m_description, nullptr, nullptr, Qt::WidgetShortcut);
    connect(bold, &QShortcut::activated, this, &RaffleWindow::toggleBold);
    auto* underline = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), m_description, nullptr, nullptr, Qt::WidgetShortcut);
    connect(underline, &QShortcut::activated, this, &RaffleWindow::toggleUnderline);
    connect(m_tipsButton, &QPushButton::clicked, this, &RaffleWindow::showTips);

    connect(m_blockBox, &QComboBox::activated, this, &RaffleWindow::chooseBlock);
    connect(m_printModeBox, &QComboBox::activated, this, &RaffleWindow::choosePrintMode);
    // The operator's choice arrives as a toggle, however it was made (click, Space, an assistive
    // tool); the program sets these options itself only through setOption, which stays quiet.
    // Choosing the chosen option keeps it chosen, as a radio button does.
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (auto [option, handler] : {std::pair{m_printBlockOption, &RaffleWindow::printBlockChosen}, std::pair{m_printListOption, &RaffleWindow::printListChosen}}) {
        connect(option, &QRadioButton::toggled, this, [this, option = option, handler = handler](bool on) {
            // A toggle off means the operator picked the option that was already chosen. It is
            // checked again quietly through setOption, and its handler still runs. For example,
            // clicking the checked block option leaves it checked and calls printBlockChosen.
            if (!on)
                setOption(option, true);
            (this->*handler)();
        });
    }
    connect(m_printButton, &QPushButton::clicked, this, &RaffleWindow::printTickets);
    connect(m_prepareButton, &QPushButton::clicked, this, &RaffleWindow::prepareList);

    connect(m_addNumberButton, &QPushButton::clicked, this, &RaffleWindow::addNumber);
    connect(m_clearListButton, &QPushButton::clicked, this, &RaffleWindow::clearList);
    connect(m_loadListButton, &QPushButton::clicked, this, &RaffleWindow::loadList);
    connect(m_saveListButton, &QPushButton::clicked, this, &RaffleWindow::saveList);

    connect(m_rebuildBaseButton, &QPushButton::clicked, this, &RaffleWindow::rebuildBase);
    connect(m_showMissingButton, &QPushButton::clicked, this, &RaffleWindow::showMissingNumbers);
    connect(m_closeBasePanelButton, &QToolButton::clicked, this, &RaffleWindow::closeBasePanel);
}

// ---------------------------------------------------------------------------- opening, keys

void RaffleWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // first is read from m_shown before runOnFirstShow gets it, so the busy cursor is released on
    // the same first showing that opens the raffles.
    const bool first = !m_shown;
    runOnFirstShow(m_shown, [this] { openRaffles(); });
    if (first)
        releaseBusyCursor();
}

void RaffleWindow::openRaffles()
{
    // The record opens first, so showRaffle and the bound editors see its current row before the
    // lists below are filled.
    m_record->open();
    showRaffle();
    // Each opening starts with no prepared list.
    m_list.prepared = false;
    m_fontBox->clear();
    // Fonts come from the system's families. If "Courier New" is missing, findText gives -1 and
    // the box shows none.
    m_fontBox->addItems(QFontDatabase::families());
    m_fontBox->setCurrentIndex(m_fontBox->findText(QStringLiteral("Courier New")));
    m_blockBox->clear();
    m_blockBox->addItems(blockItems());
    // No block is chosen until the operator picks one.
    m_blockBox->setCurrentIndex(-1);
    // When records are locked, the name entry is disabled and cannot take focus, so focus is left
    // where it is.
    if (m_raffleName->isEnabled())
        m_raffleName->setFocus();
}

void RaffleWindow::releaseBusyCursor()
{
    // The opener set the hourglass.
    if (services().cursor)
        services().cursor->setBusy(false);
}

bool RaffleWindow::functionKey(int key)
{
    // F10 puts the base panel back at its home position, shows it above everything and focuses its
    // size box.
    if (key == Qt::Key_F10) {
        m_basePanel->move(93, 247);
        m_basePanel->show();
        m_basePanel->raise();
        m_baseSizeBox->setFocus();
        return true;
    }
    // With records locked, F5 is not handled here and falls through to QDialog.
    if (key == Qt::Key_F5 && !m_options.recordsLocked) {
        showNotice(boxNotice(TitleOrbalume5Caps, PackageNotice, MsgIcon::Information));
        const QString package = QStringLiteral("PrintPackageWindow");
        // The notice is always shown, but the package window opens only when it is registered. F5
        // counts as handled either way.
        if (app::isWindowRegistered(package)) {
            app::launchWindow(package, m_session, app::outermostWindow(this));
        }
        return true;
    }
    return false;
}

void RaffleWindow::keyPressEvent(QKeyEvent* e)
{
    // A handled function key is accepted and never reaches QDialog's own key handling.
    if (functionKey(e->key())) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // As in the other work windows, Escape leaves, the way "Fechar" does.
        close();
        return;
    }
    // Any other key goes through QDialog's normal handling.
    QDialog::keyPressEvent(e);
}

void RaffleWindow::mouseMoveEvent(QMouseEvent* e)
{
    // Over the window's background the lit bold and underline twins go out.
    m_boldLitButton->hide();
    // Both twins go out whichever one was lit.
    m_underlineLitButton->hide();
    QDialog::mouseMoveEvent(e);
}

bool RaffleWindow::eventFilter(QObject* o, QEvent* e)
{
    // Moves over the toolbar's background, outside both buttons, hide the lit twins, as moves over
    // the window do.
    if (e->type() == QEvent::MouseMove && o == m_textTools) {
        m_boldLitButton->hide();
        m_underlineLitButton->hide();
    }
    // Delete on the number list removes the selected number, and the key is consumed so the list
    // does not also handle it.
    if (o == m_repeatedNumbers && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        removeNumber();
        return true;
    }
    // Every other event continues to QDialog's filter.
    return QDialog::eventFilter(o, e);
}

} // namespace orb::raffle
