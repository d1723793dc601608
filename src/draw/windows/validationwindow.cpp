/*
 * Runs the card-validation dialog. The operator types or scans a card number, or a range like
 * 10-40. Validation::check tests it, and Validation::write stores it with the chosen type and,
 * when extra fields are on, the buyer's data. A check starts from Enter in the card field, from
 * Tab or a focus loss out of it, or from the zero-delay timer armed after a six-character barcode.
 * LateEnter then eats the trailing Enter that follows. m_refused holds the last refused text, so a
 * refusal is told only once. The validated list, its filter and the default city are frames raised
 * over the fields.
 */
#include "draw/windows/validationwindow.h"
#include "app/windows/cardbankwarning.h"
#include "app/session.h"
#include "app/windows/art.h"
#include "cards/cardmodel.h"
#include "platform/report/format.h"
#include "platform/storage/database.h"
#include "platform/text/money.h"
#include "platform/text/utf8.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/choicebox.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/reportpreview.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <utility>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::draw {

namespace {

// The extra fields' box is named on screen by its title, which its two choices carry in their
// own names ("Ativar Campos Extras: Não"): a screen reader would say the title as the panel
// entered, as the choices' group and in the choice's name. The box is offered unnamed.
constexpr const char* UnnamedGroupProperty = "orbUnnamedGroup";

// Keeps the Grouping role and every text of the widget except its name, which is always empty.
class UnnamedGroupAccessible : public QAccessibleWidget {
public:
    explicit UnnamedGroupAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t); }
};

// Only a QGroupBox carrying the property gets the unnamed interface; any other object gets null.
QAccessibleInterface* unnamedGroupAccessible(const QString&, QObject* o)
{
    if (auto* box = qobject_cast<QGroupBox*>(o); box && box->property(UnnamedGroupProperty).toBool())
        return new UnnamedGroupAccessible(box);
    return nullptr;
}

// Base colour of the edits while the extra fields are off.
const QColor Off(195, 195, 195);

// A maxLength of zero or less keeps QLineEdit's own limit; the card field is built that way.
QLineEdit* edit(QWidget* parent, const char* name, const QRect& r, int maxLength, const QString& accessible)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setAccessibleName(accessible);
    return e;
}

// Tab focus only: clicking the button does not take the focus from the field in use. Enter and
// Space reach it through the window's event filter.
ImageButton* closeButton(QWidget* parent, const char* name, const QRect& r)
{
    auto* b = new ImageButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setPixmap(app::closePixmap(r.size()));
    b->setGeometry(r);
    b->setToolTip(QStringLiteral("Fechar"));
    b->setAccessibleName(QStringLiteral("Fechar"));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Draws a shackle as the upper half of an ellipse over the top 60% and a gold rounded body from
// 38% to 94% of the height. At 30 by 28 the shackle is 12 wide from x 9, and the body 18 by about
// 15.7 from x 6.
QPixmap lockPixmap(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(size.width() * 0.3, 2, size.width() * 0.4, size.height() * 0.6), 0, 180 * 16);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(230, 180, 40));
    p.drawRoundedRect(QRectF(size.width() * 0.2, size.height() * 0.38, size.width() * 0.6, size.height() * 0.56), 3, 3);
    return pm;
}

// Typed letters a to z become capitals.
void capitals(QLineEdit* e)
{
    // textEdited fires only for the user's edits, so the setText below does not set this off
    // again. setText moves the cursor to the end, so the cursor is put back.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(at);
        }
    });
}

void setBase(QLineEdit* e, const QColor& c)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

} // namespace

// After a barcode the field sends itself an Enter; the operator, or a scanner that sends its
// own, types one a moment later. That Enter belongs to the card already taken: reaching the box
// the field's Enter opened, it would close it before a screen reader says it. The first Enter
// within this moment of the field's own is eaten, wherever it goes.
constexpr int LateEnterMs = 1000;

class LateEnter : public QObject {
public:
    using QObject::QObject;
    // Restarts the clock and registers the filter on the whole application, so the Enter is met
    // wherever it lands, even in a box that has just opened. Removing first keeps a single
    // registration when armed twice.
    void arm()
    {
        m_since.start();
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        // Disarms only if not armed again since: armed at 0 and again at 400 ms, the first timer
        // finds 600 ms elapsed and leaves it. The second timer disarms at 1400 ms.
        QTimer::singleShot(LateEnterMs, this, [this] {
            if (m_since.isValid() && m_since.elapsed() >= LateEnterMs)
                disarm();
        });
    }
    void disarm()
    {
        m_since.invalidate();
        qApp->removeEventFilter(this);
    }

protected:
    // Non-key events and keys other than Enter pass. The first Enter after arming always disarms
    // the filter, but it is eaten only inside the 1000 ms.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const bool late = m_since.isValid() && m_since.elapsed() < LateEnterMs;
        disarm();
        return late;
    }

private:
    QElapsedTimer m_since;
};

// ---- the list ----

void ValidatedModel::setList(ValidatedList list)
{
    // The model is reset around the move, so views drop every old row and index before the new
    // list arrives.
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
}

// A flat table: an index below a row has no rows and no columns of its own.
int ValidatedModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list.count(); }

int ValidatedModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant ValidatedModel::data(const QModelIndex& index, int role) const
{
    // This bound check keeps the size_t index below within the rows.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_list.count())
        return {};
    const ValidatedRow& r = m_list.rows[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return cards::cardBarcode(r.card);
    case 1:
        return r.identification;
    case 2:
        return r.city;
    case 3:
        return r.phone;
    case 4:
        return r.validated;
    case 5:
        return report::formatValue(r.paid, QStringLiteral("dd/mm/yy"));
    case 6:
        return formatMoney(r.amount);
    case 7:
        return r.validationKind;
    }
    return {};
}

QVariant ValidatedModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char* const titles[] = {"CART. Nº", "COMPRADOR", "CIDADE", "FONE", "VALIDOU?", "DATA", "VALOR", "TIPO"};
    // The other orientation and roles, and sections outside 0 to 7, are left to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 8)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromUtf8(titles[section]);
}

// ---- the window ----

ValidationWindow::ValidationWindow(app::Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ValidationWindow"));
    setWindowTitle(QStringLiteral("ORBALUME 5.0 [ VALIDAR ]"));
    setFixedSize(660, 560);
    // The validation works on the session and its event database for as long as the window lives.
    m_val = std::make_unique<Validation>(m_session, *m_session.eventDatabase);
    m_validated = new ValidatedModel(this);
    // A single-shot timer with zero interval delivers the card field's own Enter after the current
    // textChanged handling has returned.
    m_barcodeEnter = new QTimer(this);
    m_barcodeEnter->setSingleShot(true);
    m_barcodeEnter->setInterval(0);
    connect(m_barcodeEnter, &QTimer::timeout, this, [this] {
        // Armed before the check, so a notice the check opens already meets the filter for the
        // late Enter.
        m_lateEnter->arm();
        enterCardField();
    });
    // Created before any timeout can run: the timer fires only from the event loop, after the
    // constructor.
    m_lateEnter = new LateEnter(this);
    buildUi();
    // The Off choice starts checked, so the buyer fields start disabled and grey to match it.
    setExtraFields(false);
}

ValidationWindow::~ValidationWindow() = default;

namespace {

// The captions beside the fields.
constexpr const char* CaptionStyle = "color: #102040; font: 9pt 'Arial';";
constexpr const char* BoldCaptionStyle = "color: #102040; font: bold 9pt 'Arial';";

} // namespace

// The builders place the fields first and the panels after them. setUpKeyboard and connectActions
// use widgets from every builder, so they run last.
void ValidationWindow::buildUi()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(228, 236, 246));
    setPalette(pal);

    buildHeading();
    buildCardAndType();
    buildExtraFieldsSwitch();
    buildBuyerFields();
    buildValidateRow();
    buildListPanel();
    buildFilterPanel();
    buildDefaultCityPanel();
    setUpKeyboard();
    connectActions();
}

// The window's title and the bingo being validated.
void ValidationWindow::buildHeading()
{
    makeLabel(this, QStringLiteral("VALIDANDO CARTELAS"), {10, 6, 640, 28}, "color: #1a3a8a; font: bold 16pt 'Arial';")
        ->setAlignment(Qt::AlignCenter);
    m_activeBingo = makeLabel(this, QString(), {10, 36, 640, 24}, "color: #a01010; font: bold 11pt 'Arial';", "activeBingo");
    m_activeBingo->setAlignment(Qt::AlignCenter);
}

// The card field and the card type, with the lock that stands over a locked type.
void ValidationWindow::buildCardAndType()
{
    makeLabel(this, QStringLiteral("Nº da Cartela....:"), {20, 80, 120, 18}, BoldCaptionStyle);
    makeLabel(this, QStringLiteral("ou código barra"), {20, 96, 120, 16}, CaptionStyle);
    m_cardField = edit(this, "cardField", {140, 80, 160, 28}, 0, QStringLiteral("Nº da Cartela ou código barra"));
    m_cardField->setToolTip(t("Informe o Nº da Cartela ou Utilize o sinal '-' para validar um lote de Cartela ( 10-40 )"));
    m_cardField->setStyleSheet(QStringLiteral("font: bold 13pt 'Arial';"));
    makeLabel(this, QStringLiteral("Digite e Tecle Enter *"), {306, 86, 150, 18}, CaptionStyle);

    makeLabel(this, QStringLiteral("Tipo de Cartela:"), {20, 120, 120, 18}, BoldCaptionStyle);
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("typeBox"));
    m_typeBox->addItems({t("ÚNICA"), QStringLiteral("DUPLA"), QStringLiteral("TRIPLA")});
    // No type is chosen at first; validateCards then passes 0 as the type.
    m_typeBox->setCurrentIndex(-1);
    m_typeBox->setGeometry(140, 116, 160, 26);
    widgets::speakCaption(m_typeBox, QStringLiteral("Tipo de Cartela"));
    m_typeLock = new QFrame(this);
    m_typeLock->setObjectName(QStringLiteral("typeLock"));
    m_typeLock->setGeometry(302, 114, 32, 30);
    m_typeLockButton = new ImageButton(m_typeLock);
    m_typeLockButton->setObjectName(QStringLiteral("typeLockButton"));
    m_typeLockButton->setPixmap(lockPixmap({30, 28}));
    m_typeLockButton->setGeometry(1, 1, 30, 28);
    m_typeLockButton->setToolTip(t("Tipo bloqueado"));
    m_typeLockButton->setAccessibleName(t("Tipo bloqueado"));
    m_typeLockButton->setFocusPolicy(Qt::TabFocus);
    // Hidden until lockType shows it beside the disabled box.
    m_typeLock->hide();
}

void ValidationWindow::buildExtraFieldsSwitch()
{
    m_extraFieldsGroup = new QGroupBox(QStringLiteral("Ativar Campos Extras:"), this);
    m_extraFieldsGroup->setObjectName(QStringLiteral("extraFieldsGroup"));
    m_extraFieldsGroup->setGeometry(460, 76, 180, 56);
    // Marks the box for unnamedGroupAccessible, which then answers for it with an empty name.
    m_extraFieldsGroup->setProperty(UnnamedGroupProperty, true);
    widgets::answerWith<UnnamedGroupAccessible>(m_extraFieldsGroup, unnamedGroupAccessible);
    m_extraFieldsOn = new QRadioButton(QStringLiteral("Sim"), m_extraFieldsGroup);
    m_extraFieldsOn->setObjectName(QStringLiteral("extraFieldsOn"));
    m_extraFieldsOn->setGeometry(12, 24, 60, 22);
    m_extraFieldsOn->setAccessibleName(QStringLiteral("Ativar Campos Extras: Sim"));
    m_extraFieldsOff = new QRadioButton(t("Não"), m_extraFieldsGroup);
    m_extraFieldsOff->setObjectName(QStringLiteral("extraFieldsOff"));
    m_extraFieldsOff->setGeometry(90, 24, 60, 22);
    m_extraFieldsOff->setAccessibleName(t("Ativar Campos Extras: Não"));
    // Set checked here, before setUpKeyboard connects to toggled, so that slot never sees this
    // first state.
    m_extraFieldsOff->setChecked(true);
    widgets::tellEdges(m_extraFieldsOn);
    widgets::tellEdges(m_extraFieldsOff);
}

// The sale's date and the buyer's fields, used while the extra fields are on.
void ValidationWindow::buildBuyerFields()
{
    struct Row {
        const char* caption;
        const char* labelName;
        int y;
    };
    // The label names are the ones setExtraFields finds with findChild; a caption named otherwise
    // would stay enabled with the fields off.
    const Row rows[] = {{"Data Venda......:", "saleDateCaption", 160}, {"Comprador........:", "buyerCaption", 192},
                        {"Telefone...........:", "phoneCaption", 224}, {"Endereço..........:", "addressCaption", 256},
                        {"Cidade/UF........:", "cityCaption", 288}};
    for (const Row& r : rows)
        makeLabel(this, t(r.caption), {20, r.y + 4, 120, 18}, BoldCaptionStyle, r.labelName);
    // Ten characters hold a full dd/mm/aaaa date.
    m_saleDate = edit(this, "saleDate", {140, 160, 110, 26}, 10, QStringLiteral("Data Venda"));
    m_saleDate->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_todayBox = new QCheckBox(t("Usar a Data de Hoje Automática"), this);
    m_todayBox->setObjectName(QStringLiteral("todayBox"));
    m_todayBox->setGeometry(260, 162, 260, 22);
    m_todayBox->setAccessibleName(m_todayBox->text());
    m_buyer = edit(this, "buyer", {140, 192, 330, 26}, BuyerWidth, QStringLiteral("Comprador"));
    m_phone = edit(this, "phone", {140, 224, 160, 26}, PhoneWidth, QStringLiteral("Telefone"));
    m_address = edit(this, "address", {140, 256, 420, 26}, AddressWidth, t("Endereço"));
    m_city = edit(this, "city", {140, 288, 280, 26}, CityWidth, QStringLiteral("Cidade/UF"));
    capitals(m_city);
    makeLabel(this, QStringLiteral("F9 - Obter Cidade/UF"), {428, 286, 200, 16}, CaptionStyle);
    makeLabel(this, t(" Padrão. F10 (alterar)"), {428, 302, 200, 16}, CaptionStyle);
}

// The buttons, the last card validated and the hints below them.
void ValidationWindow::buildValidateRow()
{
    m_validateButton = makeButton(this, "validateButton", QStringLiteral("Validar"), {140, 330, 140, 34});
    m_showListButton = makeButton(this, "showListButton", QStringLiteral("Ver validadas"), {290, 330, 140, 34});
    makeLabel(this, t("Última Validada:"), {20, 380, 110, 20}, BoldCaptionStyle);
    m_lastValidated = makeLabel(this, QStringLiteral("00"), {130, 378, 300, 24}, "color: #0a7a0a; font: bold 12pt 'Arial';",
                                "lastValidated");
    // The value is spoken with the caption "Última Validada", the same words validateCards
    // announces.
    widgets::speakValue(m_lastValidated, QStringLiteral("Última Validada"));
    makeLabel(this, t("( * ) Para Validar um lote em seqüência, use '-' entre os números. Ex.: [ 1-30 ]"), {20, 420, 620, 18},
              CaptionStyle);
    makeLabel(this, QStringLiteral("Tecle F7 P/ Retirar a validação"), {20, 440, 620, 18}, BoldCaptionStyle);
}

// The list of validated cards, over the fields while it shows.
void ValidationWindow::buildListPanel()
{
    m_listPanel = new QFrame(this);
    m_listPanel->setObjectName(QStringLiteral("listPanel"));
    // Covers the whole window below the heading, so the fields are hidden under it while the list
    // shows.
    m_listPanel->setGeometry(4, 69, 652, 486);
    m_listPanel->setAutoFillBackground(true);
    m_listPanel->setFrameShape(QFrame::Box);
    // Named, so a screen reader's review of the panel finds what it is and its totals.
    m_listPanel->setAccessibleName(QStringLiteral("Lista de cartelas validadas"));
    makeLabel(m_listPanel, QStringLiteral("LISTA DE CARTELAS VALIDADAS"), {8, 6, 560, 22},
              "color: #1a3a8a; font: bold 12pt 'Arial';");
    m_closeListButton = closeButton(m_listPanel, "closeListButton", {616, 4, 30, 30});
    m_validatedGrid = widgets::makeGrid(m_listPanel, "validatedGrid", QStringLiteral("Lista de cartelas validadas"),
                                        {8, 36, 636, 376}, m_validated);
    m_validatedGrid->verticalHeader()->hide();
    m_validatedGrid->verticalHeader()->setDefaultSectionSize(20);
    // The eight widths add up to 620 pixels, inside the grid's 636.
    const int widths[] = {62, 140, 100, 86, 60, 62, 70, 40};
    for (int c = 0; c < 8; ++c)
        m_validatedGrid->setColumnWidth(c, widths[c]);
    makeLabel(m_listPanel, QStringLiteral("Total de Cartelas Vendidas..:"), {8, 420, 200, 20}, BoldCaptionStyle);
    m_soldCount =
        makeLabel(m_listPanel, QStringLiteral("0"), {210, 420, 80, 20}, "color: #a01010; font: bold 10pt 'Arial';", "soldCount");
    widgets::speakValue(m_soldCount, QStringLiteral("Total de Cartelas Vendidas"));
    m_soldTotal = makeLabel(m_listPanel, QStringLiteral("R$ 0,00"), {290, 420, 160, 20}, "color: #a01010; font: bold 10pt 'Arial';",
                            "soldTotal");
    widgets::speakValue(m_soldTotal, QStringLiteral("Valor"));
    m_printButton = makeButton(m_listPanel, "printButton", QStringLiteral("&Imprimir"), {8, 448, 120, 30});
    m_printButton->setAccessibleName(QStringLiteral("Imprimir"));
    m_filterButton = makeButton(m_listPanel, "filterButton", QStringLiteral("Filtrar por..."), {136, 448, 120, 30});
    m_listPanel->hide();
}

void ValidationWindow::buildFilterPanel()
{
    m_filterPanel = new QFrame(this);
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    m_filterPanel->setGeometry(252, 243, 300, 150);
    m_filterPanel->setAutoFillBackground(true);
    m_filterPanel->setFrameShape(QFrame::Box);
    makeLabel(m_filterPanel, QStringLiteral("Filtrar Por:"), {8, 6, 100, 20}, BoldCaptionStyle);
    m_closeFilterButton = closeButton(m_filterPanel, "closeFilterButton", {266, 4, 28, 28});
    m_filterByBox = new QComboBox(m_filterPanel);
    m_filterByBox->setObjectName(QStringLiteral("filterByBox"));
    m_filterByBox->addItems({QStringLiteral("Cidade"), t("Data Validação")});
    // No filter is chosen at first, so currentFilter gives None until the operator picks one.
    m_filterByBox->setCurrentIndex(-1);
    m_filterByBox->setGeometry(8, 32, 180, 26);
    widgets::speakCaption(m_filterByBox, QStringLiteral("Filtrar Por"));
    makeLabel(m_filterPanel, QStringLiteral("DE"), {8, 68, 30, 20}, BoldCaptionStyle);
    m_filterFrom = new QDateEdit(m_filterPanel);
    m_filterFrom->setObjectName(QStringLiteral("filterFrom"));
    m_filterFrom->setGeometry(36, 66, 110, 26);
    m_filterFrom->setCalendarPopup(true);
    // Both dates start at today's date from the clock service, or the system date when there is
    // none.
    m_filterFrom->setDate(services().clock ? services().clock->today() : QDate::currentDate());
    m_filterFrom->setAccessibleName(QStringLiteral("Data de"));
    makeLabel(m_filterPanel, QStringLiteral("ATE"), {152, 68, 30, 20}, BoldCaptionStyle);
    m_filterTo = new QDateEdit(m_filterPanel);
    m_filterTo->setObjectName(QStringLiteral("filterTo"));
    m_filterTo->setGeometry(184, 66, 110, 26);
    m_filterTo->setCalendarPopup(true);
    m_filterTo->setDate(m_filterFrom->date());
    m_filterTo->setAccessibleName(t("Data até"));
    // The city edit lies over the two date edits. Choosing the city shows it and raises it over
    // them; the date edits stay where they are.
    m_filterCity = edit(m_filterPanel, "filterCity", {8, 66, 286, 26}, CityWidth, QStringLiteral("Cidade"));
    capitals(m_filterCity);
    m_filterCity->hide();
    m_applyFilterButton = makeButton(m_filterPanel, "applyFilterButton", QStringLiteral("Filtrar"), {8, 108, 120, 30});
    m_filterPanel->hide();
}

void ValidationWindow::buildDefaultCityPanel()
{
    m_defaultCityPanel = new QFrame(this);
    m_defaultCityPanel->setObjectName(QStringLiteral("defaultCityPanel"));
    m_defaultCityPanel->setGeometry(140, 226, 340, 130);
    m_defaultCityPanel->setAutoFillBackground(true);
    m_defaultCityPanel->setFrameShape(QFrame::Box);
    makeLabel(m_defaultCityPanel, t("CIDADE PADRÃO"), {8, 6, 200, 20}, BoldCaptionStyle);
    makeLabel(m_defaultCityPanel, t("Informer a Cidade ( em letras Maíusculas )"), {8, 28, 320, 18}, CaptionStyle);
    m_closeDefaultCityButton = closeButton(m_defaultCityPanel, "closeDefaultCityButton", {306, 4, 28, 28});
    m_defaultCity = edit(m_defaultCityPanel, "defaultCity", {8, 52, 324, 26}, CityWidth, t("Cidade padrão"));
    capitals(m_defaultCity);
    m_saveDefaultCityButton =
        makeButton(m_defaultCityPanel, "saveDefaultCityButton", QStringLiteral("Confirmar"), {8, 90, 120, 30});
    m_defaultCityPanel->hide();
}

void ValidationWindow::setUpKeyboard()
{
    for (QPushButton* b : {m_validateButton, m_showListButton, m_filterButton, m_applyFilterButton, m_saveDefaultCityButton})
        b->setAccessibleName(b->text());

    // Tab follows the screen, row by row: the card field and the extra fields' switch beside
    // it, the card type (and its lock while it is locked), then the fields below. The switch's
    // two choices are one stop, its checked choice, as a group of choices is; the arrows move
    // between them.
    // The bindings are captured by name (x = x): clang 14 cannot capture a structured binding.
    for (auto [on, off] : {std::pair{m_extraFieldsOn, m_extraFieldsOff}, std::pair{m_extraFieldsOff, m_extraFieldsOn}})
        connect(on, &QRadioButton::toggled, this, [on = on, off = off](bool checked) {
            if (!checked)
                return;
            on->setFocusPolicy(Qt::FocusPolicy(on->focusPolicy() | Qt::TabFocus));
            off->setFocusPolicy(Qt::FocusPolicy(off->focusPolicy() & ~Qt::TabFocus));
        });
    // Off is already checked, so On has to drop its Tab stop by hand.
    m_extraFieldsOn->setFocusPolicy(Qt::FocusPolicy(m_extraFieldsOn->focusPolicy() & ~Qt::TabFocus));
    // A widget without Tab focus, or hidden, is skipped: the lock button is a stop only while the
    // lock shows.
    setTabOrder(m_cardField, m_extraFieldsOn);
    setTabOrder(m_extraFieldsOn, m_extraFieldsOff);
    setTabOrder(m_extraFieldsOff, m_typeBox);
    setTabOrder(m_typeBox, m_typeLockButton);
    setTabOrder(m_typeLockButton, m_saleDate);
    setTabOrder(m_saleDate, m_todayBox);
    setTabOrder(m_todayBox, m_buyer);
    setTabOrder(m_buyer, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_city);
    setTabOrder(m_city, m_validateButton);
    setTabOrder(m_validateButton, m_showListButton);
}

void ValidationWindow::connectActions()
{
    // Connected before sendEnterAfterBarcode, so Qt runs the clearing first on each change.
    connect(m_cardField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Another text is another request: its refusal, if any, is told again.
        if (text != m_refused)
            m_refused.clear();
    });
    connect(m_cardField, &QLineEdit::textChanged, this, &ValidationWindow::sendEnterAfterBarcode);
    connect(m_validateButton, &QPushButton::clicked, this, &ValidationWindow::validateCards);
    connect(m_extraFieldsOn, &QRadioButton::clicked, this, [this] { setExtraFields(true); });
    connect(m_extraFieldsOff, &QRadioButton::clicked, this, [this] { setExtraFields(false); });
    connect(m_todayBox, &QCheckBox::clicked, this, &ValidationWindow::fillTodayDate);
    connect(m_typeLockButton, &ImageButton::clicked, this, &ValidationWindow::explainTypeLock);
    connect(m_showListButton, &QPushButton::clicked, this, &ValidationWindow::showList);
    connect(m_filterButton, &QPushButton::clicked, this, &ValidationWindow::showFilter);
    connect(m_filterByBox, &QComboBox::activated, this, &ValidationWindow::chooseFilter);
    connect(m_applyFilterButton, &QPushButton::clicked, this, &ValidationWindow::applyFilter);
    connect(m_closeFilterButton, &ImageButton::clicked, m_filterPanel, &QWidget::hide);
    connect(m_closeListButton, &ImageButton::clicked, m_listPanel, &QWidget::hide);
    connect(m_printButton, &QPushButton::clicked, this, &ValidationWindow::printList);
    connect(m_saveDefaultCityButton, &QPushButton::clicked, this, &ValidationWindow::saveDefaultCity);
    connect(m_closeDefaultCityButton, &ImageButton::clicked, this, &ValidationWindow::closeDefaultCity);
    // The window filters these widgets' events: the edits for Enter and key rules, and the image
    // buttons so that Enter and Space click them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cardField, m_saleDate, m_buyer, m_phone, m_address, m_city, m_typeLockButton,
                                                      m_closeFilterButton, m_closeListButton, m_closeDefaultCityButton})
        w->installEventFilter(this);
}

void ValidationWindow::prepareOnShow()
{
    // The default city is stored under "CidPadrao", the same key saveDefaultCity writes.
    if (services().settings && services().settings->contains(QStringLiteral("CidPadrao")))
        m_defaultCity->setText(services().settings->value(QStringLiteral("CidPadrao")).toString());
    app::warnIfCardBankMissing(m_session);
    // A database error while reading the active bingo is shown as a notice, and the window stays
    // open with that heading empty.
    try {
        m_activeBingo->setText(m_val->activeTitle());
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
    }
    m_cardField->setFocus();
}

void ValidationWindow::sendEnterAfterBarcode()
{
    // A barcode reader types the six digits without an Enter of its own: the field gives itself
    // one once this change is handled. An Enter typed before then is the one used instead. At
    // the sixth character only: a longer number typed on is checked whole at its own Enter, not
    // once per digit past the sixth.
    const QString text = m_cardField->text();
    // "123456" starts the timer, "1234567" does not, and "10-40" never does. The size is measured
    // before trimming. Starting again restarts a running timer, so only one Enter follows.
    if (!text.trimmed().contains(QLatin1Char('-')) && text.size() == 6)
        m_barcodeEnter->start();
}

ValidationWindow::Checked ValidationWindow::checkTyped()
{
    const QString text = m_cardField->text();
    // Blank text, or the text just refused, is not checked again, so leaving or pressing Enter on
    // it tells nothing new.
    if (text.trimmed().isEmpty() || text == m_refused)
        return Checked::Nothing;
    const ValidationOutcome o = m_val->check(text);
    if (!o.done) {
        // Told once; the operator stays in the field with the refused text selected, so the
        // next card typed replaces it.
        m_refused = text;
        showNotices(o.notices);
        m_cardField->setFocus(Qt::OtherFocusReason);
        m_cardField->selectAll();
        return Checked::Refused;
    }
    // A passed check can still carry notices, and they are shown too.
    showNotices(o.notices);
    return Checked::Passed;
}

void ValidationWindow::afterCheckPassed()
{
    // With the extra fields off, a passed card is written at once. With them on, the operator
    // fills the buyer fields and validates from the city's Enter or the button.
    if (!m_extraFieldsOn->isChecked())
        validateCards();
    // The sale date is refilled or cleared after the write, by the same rule as fillTodayDate.
    if (m_todayBox->isChecked())
        m_saleDate->setText((services().clock ? services().clock->today() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy")));
    else
        m_saleDate->clear();
}

void ValidationWindow::checkCards()
{
    if (checkTyped() == Checked::Passed)
        afterCheckPassed();
}

void ValidationWindow::leaveCardField(const std::function<void()>& move)
{
    // Checked before the focus moves: a refusal keeps the operator in the field, with no stop
    // on the control beyond it.
    const Checked c = checkTyped();
    if (c == Checked::Refused)
        return;
    {
        // While the move runs, the card field's FocusOut finds m_leavingChecked set and does not
        // check the text a second time. The rollback restores the flag when the block ends.
        const QScopedValueRollback checked(m_leavingChecked, true);
        move();
    }
    // Only a passed card goes on. Nothing to check just moves the focus.
    if (c == Checked::Passed)
        afterCheckPassed();
}

void ValidationWindow::enterCardField()
{
    // The Enter given takes the place of the field's own; pressed again on a refused card, it
    // asks again.
    m_barcodeEnter->stop();
    // Clearing the refused text lets an Enter on a refused card run the check and tell the refusal
    // again.
    m_refused.clear();
    // With the extra fields on, the focus goes to the sale date; otherwise it goes to the Validate
    // button, and a passed card is written and brings the focus back.
    leaveCardField([this] { (m_extraFieldsOn->isChecked() ? static_cast<QWidget*>(m_saleDate) : m_validateButton)->setFocus(Qt::TabFocusReason); });
}

QDate ValidationWindow::dateOf(const QLineEdit* e) const
{
    const QString s = e->text().trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    // "05/03/2024" parses at once. "05/03/24" fails the four-digit form and is read by Qt as 1924,
    // then moved to 2024. Text that is not a date stays invalid.
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yy")).addYears(100);
    return d;
}

void ValidationWindow::validateCards()
{
    // Nothing is written unless the validation reports itself ready.
    if (!m_val->ready())
        return;
    const bool extra = m_extraFieldsOn->isChecked();
    BuyerFields buyer;
    if (extra)
        buyer = {dateOf(m_saleDate), m_buyer->text(), m_phone->text(), m_address->text(), m_city->text()};
    // The type goes as index plus one: ÚNICA 1, DUPLA 2, TRIPLA 3, and none chosen 0.
    const ValidationOutcome o = m_val->write(m_typeBox->currentIndex() + 1, extra, buyer);
    // lockType runs after every write, whatever its outcome; it acts only once the validation
    // reports the type as locked.
    lockType();
    m_lastValidated->setText(m_val->lastValidated());
    showNotices(o.notices);
    if (!o.done)
        return;
    // The fields are cleared only on success, and the sale date is kept for the next card.
    m_cardField->clear();
    if (extra)
        for (QLineEdit* e : {m_buyer, m_phone, m_address, m_city})
            e->clear();
    m_cardField->setFocus();
    // The operator goes on from the card field, which tells what was just validated.
    announce(m_cardField, t("Última Validada: ") + m_lastValidated->text());
}

// Once the box is disabled here, nothing in this window enables it again, as explainTypeLock tells
// the operator.
void ValidationWindow::lockType()
{
    if (!m_val->typeLocked())
        return;
    m_typeBox->setEnabled(false);
    // The lock stands where the box was: it says which type is kept.
    const QString kept = m_typeBox->currentText();
    // E.g. "Tipo bloqueado: DUPLA". With no type chosen, only "Tipo bloqueado".
    m_typeLockButton->setAccessibleName(kept.isEmpty() ? t("Tipo bloqueado") : t("Tipo bloqueado: ") + kept);
    m_typeLock->show();
    m_typeLock->raise();
}

void ValidationWindow::setExtraFields(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_saleDate, m_todayBox, m_buyer, m_phone, m_address, m_city})
        w->setEnabled(on);
    // The captions are found by the object names given in buildBuyerFields.
    for (const char* name : {"saleDateCaption", "buyerCaption", "phoneCaption", "addressCaption", "cityCaption"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setEnabled(on);
    for (QLineEdit* e : {m_saleDate, m_buyer, m_phone, m_address, m_city})
        setBase(e, on ? QColor(Qt::white) : Off);
    m_cardField->setFocus();
}

void ValidationWindow::fillTodayDate()
{
    if (m_todayBox->isChecked())
        m_saleDate->setText((services().clock ? services().clock->today() : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy")));
    else
        m_saleDate->clear();
}

void ValidationWindow::explainTypeLock()
{
    showNotice(boxNotice(QStringLiteral("Orbalume 5"),
                         t("Por Segurança, só será possível mudar o TIPO, se você SAIR dessa Tela e Retornar. Sempre procure "
                           "Validar Agrupando cada TIPO"),
                         MsgIcon::Warning));
}

ListFilter ValidationWindow::currentFilter() const
{
    // Index -1, nothing chosen, gives None.
    switch (m_filterByBox->currentIndex()) {
    case 0:
        return ListFilter::City;
    case 1:
        return ListFilter::Dates;
    }
    return ListFilter::None;
}

void ValidationWindow::showCount()
{
    const ValidatedList& l = m_validated->list();
    // The count and the total come from the list held by the model, so after a filter they
    // describe the filtered rows.
    m_soldCount->setText(QString::number(l.count()));
    m_soldTotal->setText(formatMoney(l.total));
    // The panel's accessible description carries the same totals, so a review of the panel finds
    // them.
    m_listPanel->setAccessibleDescription(spokenTotals());
}

QString ValidationWindow::spokenTotals() const
{
    return spokenValue(m_soldCount) + QStringLiteral(". ") + spokenValue(m_soldTotal);
}

void ValidationWindow::showList()
{
    // Opening the list resets the filter choice and hides the city edit, and loads the full
    // unfiltered list.
    m_filterByBox->setCurrentIndex(-1);
    m_filterCity->hide();
    try {
        WaitCursor wait;
        m_validated->setList(m_val->list());
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
        return;
    }
    showCount();
    // Moved back to its place each time it opens.
    m_listPanel->move(4, 69);
    m_listPanel->show();
    m_listPanel->raise();
    m_validatedGrid->setFocus();
    // The totals under the list are what the operator asked for: told on the list.
    announce(m_validatedGrid, spokenTotals());
}

void ValidationWindow::showFilter()
{
    m_filterPanel->move(252, 243);
    m_filterPanel->show();
    m_filterPanel->raise();
    m_filterByBox->setFocus();
}

void ValidationWindow::chooseFilter()
{
    // Any choice but the city, the dates included, leaves the city edit hidden and the date edits
    // visible.
    const bool city = m_filterByBox->currentIndex() == 0;
    m_filterCity->setVisible(city);
    if (city) {
        m_filterCity->raise();
        m_filterCity->setFocus();
    }
}

void ValidationWindow::applyFilter()
{
    // Any choice but the city, none included, filters by the dates.
    const ListFilter f = currentFilter() == ListFilter::City ? ListFilter::City : ListFilter::Dates;
    try {
        WaitCursor wait;
        m_validated->setList(m_val->list(f, m_filterCity->text(), m_filterFrom->date(), m_filterTo->date()));
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
        return;
    }
    showCount();
    // The filter panel closes only on success; after an error it stays open to try again.
    m_filterPanel->hide();
    // The filter panel has just hidden, so the announcement goes to whichever widget now holds the
    // focus, or to the grid.
    announce(focusWidget() ? focusWidget() : m_validatedGrid, spokenTotals());
}

void ValidationWindow::printList()
{
    try {
        // The printed list is read again from the database with the current filter, not taken from
        // the grid's model.
        const ListFilter f = currentFilter();
        ValidatedList list;
        {
            // The wait cursor ends with this block, before the preview opens.
            WaitCursor wait;
            list = m_val->list(f, m_filterCity->text(), m_filterFrom->date(), m_filterTo->date());
        }
        ReportPreview preview(validatedReport(list), this);
        preview.exec();
    } catch (const DbError& e) {
        showNotice(errorNotice(e.message()));
    }
}

// The city is saved under the key prepareOnShow reads back when the window is next opened.
void ValidationWindow::saveDefaultCity()
{
    if (services().settings)
        services().settings->setValue(QStringLiteral("CidPadrao"), m_defaultCity->text());
    showNotice(plainNotice(t("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa cidade!")));
    m_city->setFocus();
    m_defaultCityPanel->hide();
}

void ValidationWindow::closeDefaultCity()
{
    m_defaultCityPanel->hide();
    m_city->setFocus();
}

void ValidationWindow::removeValidation()
{
    bool ok = false;
    // A cancelled input leaves ok false, so an empty text is passed to remove.
    const QString answer = services().dialogs->input(t("Retirar validação de cartela"), t("Qual o Nº da cartela a Invalidar (ou lote)?"),
                                                     QString(), &ok);
    {
        // The answer shows in the edit, without the barcode rule's Enter.
        const QSignalBlocker quiet(m_cardField);
        m_cardField->setText(ok ? answer : QString());
    }
    const ValidationOutcome o = m_val->remove(ok ? answer.trimmed() : QString());
    lockType();
    showNotices(o.notices);
    m_cardField->clear();
    m_cardField->setFocus();
}

void ValidationWindow::useDefaultCity()
{
    // F9 in the city field copies the default city in, as long as it is not blank.
    if (!m_defaultCity->text().trimmed().isEmpty())
        m_city->setText(m_defaultCity->text());
    else
        showNotice(boxNotice(QStringLiteral("Orbalume"),
                             t("Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar uma Cidade!"),
                             MsgIcon::Warning));
}

void ValidationWindow::editDefaultCity()
{
    m_defaultCityPanel->move(140, 226);
    m_defaultCityPanel->show();
    m_defaultCityPanel->raise();
    m_defaultCity->setFocus();
}

void ValidationWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Prepared on the first show only; a later show keeps the fields as they were.
    if (!m_shown) {
        m_shown = true;
        prepareOnShow();
    }
}

void ValidationWindow::keyPressEvent(QKeyEvent* e)
{
    // F7 removes a validation from anywhere in the window that lets the key reach the dialog.
    if (e->key() == Qt::Key_F7) {
        removeValidation();
        return;
    }
    // Return and Enter are eaten here, so QDialog never turns them into a click on a default or
    // auto-default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button here
    QDialog::keyPressEvent(e);
}

bool ValidationWindow::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<ImageButton*>(o); b && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter and Space on an enabled image button emit its clicked signal, as a push button
        // does.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && b->isEnabled()) {
            emit b->clicked();
            return true;
        }
    }
    if (o == m_cardField && e->type() == QEvent::FocusOut) {
        // A dialog opening over the window is not the operator leaving the edit.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Window activation and popup reasons are a box opening, not the operator leaving.
        // m_closing skips the check on the way out, and m_leavingChecked skips it while
        // leaveCardField moves the focus itself.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_closing && !m_leavingChecked)
            checkCards();
        // False, so the edit still handles its own focus loss.
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter moves on along the card and buyer fields and validates; Tab only moves, in tab
    // order (leaving the card field still runs its check).
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == m_cardField) {
        if (enter) {
            enterCardField();
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            // Tab only moves; a card that passes is validated as the focus leaves, and its
            // success brings the operator back to the emptied field.
            leaveCardField([this, forward] { focusNextPrevChild(forward); });
            return true;
        }
        const QString typed = k->text();
        // Printable keys other than digits and '-' are dropped, e.g. a letter or a space. Keys
        // with no text, or with control text such as Backspace, reach the edit.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed.at(0) != QLatin1Char('-'))
            return true;
        return false;
    }
    // Enter walks sale date, buyer, phone, address; the last pair is address to city.
    const std::array<QLineEdit*, 5> chain{m_saleDate, m_buyer, m_phone, m_address, m_city};
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (o == chain[i] && enter) {
            chain[i + 1]->setFocus(Qt::TabFocusReason);
            return true;
        }
    if (o == m_city) {
        if (enter) {
            // Enter in the city validates only while the button is enabled, and is eaten either
            // way.
            if (m_validateButton->isEnabled()) {
                m_validateButton->setFocus(Qt::TabFocusReason);
                validateCards();
            }
            return true;
        }
        if (k->key() == Qt::Key_F9) {
            useDefaultCity();
            return true;
        }
        if (k->key() == Qt::Key_F10) {
            editDefaultCity();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ValidationWindow::done(int r)
{
    // Escape or close while the list shows only hides the list; the window stays open.
    if (m_listPanel->isVisible()) {
        m_listPanel->hide();
        return;
    }
    // Closing is not leaving the card edit: nothing is checked or written on the way out.
    m_closing = true;
    QDialog::done(r);
}

} // namespace orb::draw
