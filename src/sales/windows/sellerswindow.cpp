/*
 * Builds the sellers dialog in two parts. The upper part holds one seller record: line edits bound
 * to the cadVendedor dataset, a navigator, and Novo/Gravar/Cancelar/Localizar/Excluir/Imprimir
 * buttons. The lower part lists that seller's card hand-outs from a second dataset, with a context
 * menu and an entry line for adding one. The datasets are created in the constructor but opened
 * only on first show. From then on, each recordChanged re-filters the hand-outs on the current
 * seller's code. Dataset edit and insert signals switch the record buttons, and the rules for
 * saving, deleting and adding live in m_logic and the sales free functions.
 */
#include "app/tables.h"
#include "sales/windows/sellerswindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/salesreports.h"
#include "sales/sellers.h"
#include "app/session.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"
#include "platform/text/money.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const char* HeadingStyle = "font: bold 11pt 'Arial'; color: white; background: #1e3c78; padding-left: 6px;";

// Shows a null code as empty text and any other code through formatSellerCode. On input, blank or
// whitespace-only text is accepted as null; other text is accepted only when parseWholeNumber
// yields a value, and otherwise ok is false with an empty variant.
FieldConverter codeConverter()
{
    return {[](const QVariant& v) { return v.isNull() ? QString() : formatSellerCode(v.toInt()); },
            [](const QString& t, bool* ok) -> QVariant {
                if (t.trimmed().isEmpty()) { *ok = true; return {}; }
                const auto code = parseWholeNumber(t);
                *ok = code.has_value();
                return code ? QVariant(*code) : QVariant();
            }};
}

// A maxLength of 0 or less leaves QLineEdit's own default limit in place.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessible, const QRect& r, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setGeometry(r);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}
} // namespace

// m_logic works on the session's event database, the same one both datasets below read.
SellersWindow::SellersWindow(app::Session& session, QWidget* parent)
    : QDialog(parent), m_logic(*session.eventDatabase)
{
    setObjectName(QStringLiteral("SellersWindow"));
    setWindowTitle(QStringLiteral("Orbalume [ Cadastro de Vendedores ]"));
    setFixedSize(640, 610);

    Database* db = session.eventDatabase;
    m_sellers = new Dataset(db, this);
    m_sellers->setObjectName(QStringLiteral("sellers"));
    m_sellers->setTable(app::tables::cadVendedor());
    m_handOuts = new Dataset(db, this);
    m_handOuts->setObjectName(QStringLiteral("handOuts"));
    m_handOuts->setTable(app::tables::cartEntre());
    m_handOuts->setFiltered(true);

    buildSellerPanel();
    buildHandOutPanel();
    connectControls();
}

// The seller: his fields, the navigator and the record's buttons.
void SellersWindow::buildSellerPanel()
{
    makeLabel(this, QStringLiteral("CADASTRO DE VENDEDORES"), {10, 8, 620, 24}, HeadingStyle);
    makeLabel(this, QStringLiteral("Código"), {16, 40, 80, 16}, CaptionStyle);
    m_code = lineEdit(this, "code", QStringLiteral("Código"), {16, 56, 80, 24});
    // The code is never typed; newSeller reads it back from this field to announce it.
    m_code->setEnabled(false);
    makeLabel(this, QStringLiteral("Nome"), {106, 40, 200, 16}, CaptionStyle);
    m_name = lineEdit(this, "name", QStringLiteral("Nome"), {106, 56, 320, 24}, 50);
    makeLabel(this, QStringLiteral("Documento"), {436, 40, 180, 16}, CaptionStyle);
    m_document = lineEdit(this, "document", QStringLiteral("Documento"), {436, 56, 188, 24}, 40);
    makeLabel(this, QStringLiteral("Fone"), {16, 86, 120, 16}, CaptionStyle);
    m_phone = lineEdit(this, "phone", QStringLiteral("Fone"), {16, 102, 150, 24}, 20);
    makeLabel(this, QStringLiteral("Endereço"), {176, 86, 200, 16}, CaptionStyle);
    m_address = lineEdit(this, "address", QStringLiteral("Endereço"), {176, 102, 448, 24}, 40);
    makeLabel(this, QStringLiteral("Bairro"), {16, 132, 200, 16}, CaptionStyle);
    m_district = lineEdit(this, "district", QStringLiteral("Bairro"), {16, 148, 300, 24}, 40);
    makeLabel(this, QStringLiteral("Cidade/UF"), {326, 132, 200, 16}, CaptionStyle);
    m_city = lineEdit(this, "city", QStringLiteral("Cidade/UF"), {326, 148, 298, 24}, 40);

    // The code alone goes through codeConverter; the other fields bind with the default
    // conversion.
    DataLink::bind(m_code, m_sellers, QStringLiteral("Codvend"), codeConverter());
    DataLink::bind(m_name, m_sellers, QStringLiteral("Nome"));
    DataLink::bind(m_document, m_sellers, QStringLiteral("Documento"));
    DataLink::bind(m_phone, m_sellers, QStringLiteral("Fone"));
    DataLink::bind(m_address, m_sellers, QStringLiteral("Endereço"));
    DataLink::bind(m_district, m_sellers, QStringLiteral("Bairro"));
    DataLink::bind(m_city, m_sellers, QStringLiteral("Cidade"));

    // Index 0 goes to first, 1 to prior, 2 to next, and any other index to last. Clicks before the
    // sellers dataset is open do nothing.
    m_navigator = makeNavigator(this, "navigator", QStringLiteral("Navegar entre os Vendedores"), {16, 184, 160, 30}, m_navButtons,
                                 [this](int i) {
                                     if (!m_sellers->isActive())
                                         return;
                                     switch (i) {
                                     case 0: m_sellers->first(); break;
                                     case 1: m_sellers->prior(); break;
                                     case 2: m_sellers->next(); break;
                                     default: m_sellers->last(); break;
                                     }
                                 });

    m_newButton = makeButton(this, "newButton", QStringLiteral("Novo"), {186, 184, 70, 30});
    m_saveButton = makeButton(this, "saveButton", QStringLiteral("Gravar"), {260, 184, 70, 30});
    m_cancelButton = makeButton(this, "cancelButton", QStringLiteral("Cancelar"), {334, 184, 70, 30});
    m_findButton = makeButton(this, "findButton", QStringLiteral("Localizar"), {408, 184, 70, 30});
    m_deleteButton = makeButton(this, "deleteButton", QStringLiteral("Excluir"), {482, 184, 70, 30});
    m_printButton = makeButton(this, "printButton", QStringLiteral("Imprimir"), {556, 184, 70, 30});
    for (QPushButton* b : {m_newButton, m_saveButton, m_cancelButton, m_findButton, m_deleteButton, m_printButton})
        b->setAccessibleName(b->text());
    // Gravar and Cancelar stay off until an edit or insert calls enableRecordButtons(true, false).
    m_saveButton->setEnabled(false);
    m_cancelButton->setEnabled(false);

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("printMenu"));
    QAction* current = m_printMenu->addAction(QStringLiteral("Imprimir dados do Vendedor Atual"));
    current->setObjectName(QStringLiteral("printCurrentSeller"));
    QAction* all = m_printMenu->addAction(QStringLiteral("Imprimir Dados deTodos os Vendedore"));
    all->setObjectName(QStringLiteral("printAllSellers"));
    connect(current, &QAction::triggered, this, &SellersWindow::printCurrentSeller);
    connect(all, &QAction::triggered, this, &SellersWindow::printAllSellers);
}

// His hand-outs: the list with its menu, and the line that appends or rewrites one.
void SellersWindow::buildHandOutPanel()
{
    makeLabel(this, QStringLiteral("ENTREGA DE CARTELAS"), {10, 228, 620, 24}, HeadingStyle);
    // An empty colour map leaves every column in the default colour. DataEntrega is shown as a
    // short date and Comissao as money.
    m_grid = new SalesGridModel(m_handOuts,
                                {{QStringLiteral("DataEntrega"), QStringLiteral("Data da Entrega"), shortDateConverter()},
                                 {QStringLiteral("Total_cart"), QStringLiteral("Total de Cartelas")},
                                 {QStringLiteral("Comissao"), QStringLiteral("Comissao p/ Cartela"), moneyConverter()}},
                                {}, this);
    m_handOutList =
        widgets::makeGrid(this, "handOutList", QStringLiteral("Cartelas entregues ao Vendedor"), {16, 260, 608, 250}, m_grid);
    m_handOutList->horizontalHeader()->setStretchLastSection(true);
    m_handOutList->horizontalHeader()->resizeSection(0, 180);
    m_handOutList->horizontalHeader()->resizeSection(1, 180);
    m_handOutList->verticalHeader()->setDefaultSectionSize(22);
    // Custom policy so that right-clicks emit customContextMenuRequested, which pops up
    // m_handOutMenu below.
    m_handOutList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_handOutMenu = new QMenu(this);
    m_handOutMenu->setObjectName(QStringLiteral("handOutMenu"));
    QAction* heading = m_handOutMenu->addAction(QStringLiteral(">> OPÇÕES <<"));
    // Disabled so that it serves only as a title and cannot be triggered.
    heading->setEnabled(false);
    QAction* remove = m_handOutMenu->addAction(QStringLiteral("EXCLUIR"));
    remove->setObjectName(QStringLiteral("deleteHandOut"));
    QAction* edit = m_handOutMenu->addAction(QStringLiteral("ALTERAR"));
    edit->setObjectName(QStringLiteral("editHandOut"));
    connect(remove, &QAction::triggered, this, &SellersWindow::deleteHandOut);
    connect(edit, &QAction::triggered, this, &SellersWindow::editHandOut);
    // The reported point is in viewport coordinates, so it is mapped from the viewport, not from
    // the table itself.
    connect(m_handOutList, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { m_handOutMenu->popup(m_handOutList->viewport()->mapToGlobal(p)); });
    // The grid's rows are 0-based and the dataset's record numbers 1-based: row 0 is record 1. The
    // move is skipped when the dataset is already on that record.
    connect(m_handOutList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && m_handOuts->isActive() && m_handOuts->recNo() != i.row() + 1)
            m_handOuts->setRecNo(i.row() + 1);
    });

    makeLabel(this, QStringLiteral("DATA"), {16, 520, 100, 16}, CaptionStyle);
    m_handOutDate = lineEdit(this, "handOutDate", QStringLiteral("DATA"), {16, 536, 100, 26});
    // Two digits for each of day, month and year, with '_' marking unfilled places.
    m_handOutDate->setInputMask(QStringLiteral("99/99/99;_"));
    makeLabel(this, QStringLiteral("QUANT"), {126, 520, 100, 16}, CaptionStyle);
    m_quantity = lineEdit(this, "quantity", QStringLiteral("Quantidade"), {126, 536, 100, 26}, 9);
    // Digits only, up to 9 of them; the field starts at "0" and returns to it after each added
    // hand-out.
    m_quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_quantity));
    m_quantity->setText(QStringLiteral("0"));
    makeLabel(this, QStringLiteral("COMISSÃO"), {236, 520, 120, 16}, CaptionStyle);
    m_commission = lineEdit(this, "commission", QStringLiteral("COMISSÃO"), {236, 536, 120, 26}, 14);
    // Only digits, dots and commas can be typed; reading the amount is left to addHandOut's input.
    m_commission->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_commission));
    m_commission->setAlignment(Qt::AlignRight);
    m_commission->setText(formatMoneyPlain(0));
    m_addHandOutButton = makeButton(this, "addHandOutButton", QStringLiteral("Incluir"), {366, 534, 100, 30});
    m_addHandOutButton->setAccessibleName(QStringLiteral("Incluir"));
}

void SellersWindow::connectControls()
{
    // m_code is left out of the chain because it is disabled.
    setTabOrder(m_name, m_document);
    setTabOrder(m_document, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_district);
    setTabOrder(m_district, m_city);
    setTabOrder(m_city, m_handOutList);
    setTabOrder(m_handOutList, m_handOutDate);
    setTabOrder(m_handOutDate, m_quantity);
    setTabOrder(m_quantity, m_commission);
    setTabOrder(m_commission, m_addHandOutButton);
    EnterMovesFocus::install(
        this, {m_name, m_document, m_phone, m_address, m_district, m_city, m_handOutDate, m_quantity, m_commission});

    connect(m_newButton, &QPushButton::clicked, this, &SellersWindow::newSeller);
    connect(m_saveButton, &QPushButton::clicked, this, &SellersWindow::saveSeller);
    connect(m_cancelButton, &QPushButton::clicked, this, &SellersWindow::cancelSeller);
    connect(m_findButton, &QPushButton::clicked, this, &SellersWindow::findSeller);
    connect(m_deleteButton, &QPushButton::clicked, this, &SellersWindow::deleteSeller);
    widgets::watchMenuButton(m_printButton);
    connect(m_printButton, &QPushButton::clicked, this, &SellersWindow::showPrintMenu);
    connect(m_addHandOutButton, &QPushButton::clicked, this, &SellersWindow::addHandOut);

    // Typing in a seller field puts the seller in editing: the buttons follow.
    connect(m_sellers, &Dataset::afterEdit, this, [this] { enableRecordButtons(true, false); });
    // Typing into an empty table starts a new seller, as "Novo" does.
    connect(m_sellers, &Dataset::afterInsert, this, [this] {
        enableRecordButtons(true, false);
        m_addHandOutButton->setEnabled(false);
    });
    // Each record move re-filters the hand-outs on the new current seller.
    connect(m_sellers, &Dataset::recordChanged, this, &SellersWindow::followSeller);
}

SellersWindow::~SellersWindow()
{
    // Closing abandons an unsaved seller.
    sales::cancelSeller(*m_sellers);
}

void SellersWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown keeps openSellers to the first show, so hiding and showing again does not reopen the
    // datasets.
    runOnFirstShow(m_shown, [this] { openSellers(); });
}

void SellersWindow::openSellers()
{
    // Sellers open first so followSeller can set the hand-out filter from a real current seller
    // before the hand-outs open. The grid is reloaded only after that.
    m_sellers->open();
    followSeller();
    m_handOuts->open();
    m_grid->reload();
    // The hand-out date starts at today's date from the services clock.
    m_handOutDate->setText(formatShortDate(services().clock->today()));
    m_name->setFocus();
}

int SellersWindow::currentSeller() const
{
    // Returns 0 when the dataset is closed, or empty and not inserting. While a new row is being
    // inserted, even into an empty table, its Codvend is read.
    if (!m_sellers->isActive() || (m_sellers->isEmpty() && m_sellers->state() != Dataset::Insert))
        return 0;
    return m_sellers->value(QStringLiteral("Codvend")).toInt();
}

int SellersWindow::selectedHandOut() const
{
    const QModelIndex i = m_handOutList->currentIndex();
    if (!i.isValid() || !m_handOuts->isActive())
        return 0;
    // valueAt takes a 1-based record number, so row r reads record r + 1.
    return m_handOuts->valueAt(i.row() + 1, QStringLiteral("Itens")).toInt();
}

void SellersWindow::followSeller()
{
    // The hand-outs follow the current seller through a bound filter.
    m_handOuts->setFilter(QStringLiteral("\"Codvend\"=?"), {currentSeller()});
    // Before openSellers the hand-outs are still closed, so only the filter is stored.
    if (m_handOuts->isActive())
        m_grid->reload();
}

void SellersWindow::enableRecordButtons(bool editing, bool browsing)
{
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_newButton->setEnabled(browsing);
    m_deleteButton->setEnabled(browsing);
    m_findButton->setEnabled(browsing);
}

void SellersWindow::newSeller()
{
    // Buttons switch to editing before the insert starts, and go back to browsing if
    // startNewSeller throws a DbError.
    enableRecordButtons(true, false);
    try {
        startNewSeller(*m_sellers);
    } catch (const DbError& e) {
        enableRecordButtons(false, true);
        showNotice(plainNotice(e.message()));
        return;
    }
    // No hand-out for a seller who is not saved yet.
    m_addHandOutButton->setEnabled(false);
    m_name->setFocus();
    // The code is given, not typed, in a field the keyboard never reaches: told with the name's field.
    announce(m_name, QStringLiteral("Novo vendedor. Código: ") + m_code->text());
}

void SellersWindow::saveSeller()
{
    // Buttons go back to browsing only when the save is done. The notices are shown whether or not
    // it succeeded.
    const SellerSave r = sales::saveSeller(*m_sellers);
    if (r.done) {
        enableRecordButtons(false, true);
        m_addHandOutButton->setEnabled(true);
    }
    showNotices(r.notices);
}

void SellersWindow::cancelSeller()
{
    // Buttons return to browsing before the dataset cancels; the destructor makes the same call on
    // close.
    enableRecordButtons(false, true);
    m_addHandOutButton->setEnabled(true);
    sales::cancelSeller(*m_sellers);
}

void SellersWindow::deleteSeller()
{
    // Nothing happens while the record is being edited or when there is no current seller.
    if (m_sellers->isEditing() || currentSeller() == 0)
        return;
    const SellerDeletion r = m_logic.deleteSeller(currentSeller(), askThroughDialogs());
    // The list is refreshed only after a deletion, but followSeller runs either way to re-filter
    // the hand-outs.
    if (r.done)
        m_sellers->refresh();
    followSeller();
    showNotices(r.notices);
}

void SellersWindow::findSeller()
{
    bool ok = false;
    const QString answer =
        services().dialogs->input(QStringLiteral("Pesquisa Vendedor"), QStringLiteral("Digite o código ou o início do nome"),
                                  QString(), &ok);
    // Cancel does not stop the search: it runs with an empty answer.
    showNotices(sales::findSeller(*m_sellers, ok ? answer : QString()));
}

void SellersWindow::addHandOut()
{
    HandOutInput input{parseShortDate(m_handOutDate->text()), m_quantity->text(), m_commission->text()};
    // A seller still being inserted counts as none, and so does code 0. Both reach m_logic as
    // nullopt.
    const int seller = m_sellers->state() == Dataset::Insert ? 0 : currentSeller();
    HandOutResult r;
    try {
        r = m_logic.addHandOut(seller > 0 ? std::optional<int>(seller) : std::nullopt, input);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    // On success the dataset is refreshed before the grid reload. Quantity and commission reset to
    // 0, and the date keeps its value for the next entry.
    if (r.done) {
        m_handOuts->refresh();
        m_grid->reload();
        m_quantity->setText(QStringLiteral("0"));
        m_commission->setText(formatMoneyPlain(0));
    }
    showNotices(r.notices);
}

void SellersWindow::editHandOut()
{
    const int handOut = selectedHandOut();
    if (handOut == 0)
        return;
    // Only quantity and commission are filled from the stored hand-out; the date field is left as
    // it is. Nothing is written here, and an empty result leaves the fields unchanged.
    if (const auto o = m_logic.openHandOut(handOut)) {
        m_quantity->setText(QString::number(o->cards));
        m_commission->setText(formatMoneyPlain(o->commission));
    }
}

void SellersWindow::deleteHandOut()
{
    const int handOut = selectedHandOut();
    if (handOut == 0)
        return;
    // Deletes at once, with no question asked here, then refreshes the dataset and reloads the
    // grid.
    m_logic.deleteHandOut(handOut);
    m_handOuts->refresh();
    m_grid->reload();
}

void SellersWindow::showPrintMenu()
{
    widgets::popupFromButton(m_printButton, m_printMenu);
}

void SellersWindow::printHandOuts(std::optional<int> seller)
{
    report::Report r;
    try {
        // The wait cursor lasts only while the report is built; it ends before the preview opens.
        WaitCursor wait;
        r = handOutReport(*m_sellers->database(), seller);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

void SellersWindow::printCurrentSeller()
{
    // A current seller of 0 reaches printHandOuts as an optional holding 0, not as nullopt.
    printHandOuts(currentSeller());
}

void SellersWindow::printAllSellers()
{
    printHandOuts(std::nullopt);
}

} // namespace orb::sales
