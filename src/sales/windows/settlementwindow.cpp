/*
 * Searches the cards handed out to sellers, by seller code or by name, lists them with what each
 * still owes, and opens a second dialog to settle one of them. SettlementWindow owns a
 * SettlementList whose Dataset rows feed a SalesGridModel shown in the table. Each search goes
 * through m_list->search, and showSearch then reloads the grid, the heading and the owed total.
 * The table's current row and the dataset's 1-based current record are kept in step both ways.
 * SettlementDialog edits one Settlement and saves it with saveSettlement; on success it re-runs
 * the window's search before it closes.
 */
#include "sales/windows/settlementwindow.h"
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
#include "platform/widgets/choicebox.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/entermoves.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const char* HeadingStyle = "font: bold 12pt 'Arial'; color: white; background: #1e3c78;";
// Text of the list heading until a search that lists a seller replaces it with that search's
// heading.
const QString NoHeading = QStringLiteral("-------------------");

// Every control in these windows is placed by absolute geometry, so each edit gets its rectangle
// here along with its object and accessible names.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& accessible, const QRect& r)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(accessible);
    e->setGeometry(r);
    return e;
}
} // namespace

// ---------------------------------------------------------------------------

SettlementWindow::SettlementWindow(app::Session& session, QWidget* parent)
    : QDialog(parent), m_eventDb(*session.eventDatabase), m_list(std::make_unique<SettlementList>(m_eventDb))
{
    setObjectName(QStringLiteral("SettlementWindow"));
    setWindowTitle(QStringLiteral("Orbalume [ Baixa das Cartelas Entregue aos Vendedores]"));
    // The size is fixed because every child below is placed at fixed coordinates.
    setFixedSize(900, 560);

    // connectControls needs the widgets made by both builders, since it chains their tab order and
    // connects their signals, so it must run last.
    buildSearchLine();
    buildList();
    connectControls();
}

// The heading and the criteria: by code or by name, and "&Consultar".
void SettlementWindow::buildSearchLine()
{
    auto* heading = makeLabel(this, QStringLiteral("BAIXA DE CARTELAS"), {10, 8, 880, 28}, HeadingStyle);
    heading->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("BAIXAR POR:"), {16, 48, 160, 16}, CaptionStyle);
    m_searchByBox = new QComboBox(this);
    m_searchByBox->setObjectName(QStringLiteral("searchByBox"));
    widgets::speakCaption(m_searchByBox, QStringLiteral("BAIXAR POR:"));
    m_searchByBox->setGeometry(16, 64, 160, 26);
    m_searchByBox->addItems({QStringLiteral("Código Vendedor"), QStringLiteral("Nome Vendedor")});
    m_searchByBox->setCurrentIndex(0);

    // The code caption and edit share their position with the name caption and box. chooseSearchBy
    // shows one pair and hides the other.
    m_codeCaption = makeLabel(this, QStringLiteral("Informe o Codigo:"), {190, 48, 200, 16}, CaptionStyle, "codeCaption");
    m_sellerCode = lineEdit(this, "sellerCode", QStringLiteral("Informe o Codigo:"), {190, 64, 120, 26});
    m_nameCaption =
        makeLabel(this, QStringLiteral("Escolha o Nome do Vendedor:"), {190, 48, 300, 16}, CaptionStyle, "nameCaption");
    m_sellerNameBox = new QComboBox(this);
    m_sellerNameBox->setObjectName(QStringLiteral("sellerNameBox"));
    widgets::speakCaption(m_sellerNameBox, QStringLiteral("Escolha o Nome do Vendedor:"));
    m_sellerNameBox->setGeometry(190, 64, 300, 26);
    // Searching by code is the starting mode, matching index 0 of the search-by box.
    m_nameCaption->setVisible(false);
    m_sellerNameBox->setVisible(false);

    m_searchButton = makeButton(this, "searchButton", QStringLiteral("&Consultar"), {500, 62, 110, 30});
    m_searchButton->setAccessibleName(QStringLiteral("Consultar"));

    m_listHeading = makeLabel(this, NoHeading, {16, 104, 870, 22}, "font: bold 11pt 'Arial'; color: #a00000;", "listHeading");
}

// The list of hand-outs with what each still owes, its total and "&Imprimir".
void SettlementWindow::buildList()
{
    const FieldConverter money = moneyConverter();
    const FieldConverter date = shortDateConverter();
    // The model keeps a pointer to the list's rows, which is why the destructor deletes it before
    // m_list goes. The order of these ten columns is the order the widths array below follows.
    m_grid = new SalesGridModel(&m_list->rows(),
                                {{QStringLiteral("DataEntrega"), QStringLiteral("Entrega"), date},
                                 {QStringLiteral("Total_cart"), QStringLiteral("Nº de Carts.")},
                                 {QStringLiteral("Comissao"), QStringLiteral("Comis.P/Cart."), money},
                                 {QStringLiteral("Total_vend"), QStringLiteral("Vendidas")},
                                 {QStringLiteral("Devolucao"), QStringLiteral("Devolvidas")},
                                 {QStringLiteral("Data_dev"), QStringLiteral("Data_dev"), date},
                                 {QStringLiteral("Total_comiss"), QStringLiteral("Comiss A Pagar"), money},
                                 {QStringLiteral("Comis_paga"), QStringLiteral("Comiss. Paga"), money},
                                 {QStringLiteral("saldo_dev"), QStringLiteral("S. Devedor"), money},
                                 {QStringLiteral("Data_pag_comis"), QStringLiteral("Data Pagto"), date}},
                                {{8, QColor(Qt::red)}}, this);
    m_handOutList =
        widgets::makeGrid(this, "handOutList", QStringLiteral("Entregas do Vendedor"), {16, 130, 868, 320}, m_grid);
    m_handOutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_handOutList->verticalHeader()->setDefaultSectionSize(22);
    // There is one width per grid column, in column order. The loop bound of 10 must change
    // together with the column list.
    const int widths[] = {70, 86, 94, 70, 80, 72, 106, 94, 86, 80};
    for (int c = 0; c < 10; ++c)
        m_handOutList->horizontalHeader()->resizeSection(c, widths[c]);
    m_handOutList->horizontalHeader()->setStretchLastSection(true);
    // Table rows count from 0 and dataset records from 1, so row 0 is record 1. The record moves
    // only when it differs, and never while the list is closed.
    connect(m_handOutList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        Dataset& list = m_list->rows();
        if (i.isValid() && list.isActive() && list.recNo() != i.row() + 1)
            list.setRecNo(i.row() + 1);
    });
    // A double-click on a row, or Enter on it, activates it (once).
    connect(m_handOutList, &QTableView::activated, this, [this] { settleHandOut(); });

    makeLabel(this, QStringLiteral("Dê um Duplo Click na Entrega da Lista para dá Baixa nas Vendidas."), {16, 456, 600, 18},
              "font: 8pt 'Arial'; color: #1e3c78;");
    makeLabel(this, QStringLiteral("Saldo devedor de comissão ao Cliente...........:"), {16, 486, 360, 22},
              "font: bold 10pt 'Arial';");
    m_owedTotal = makeLabel(this, QStringLiteral("R$ 0,00"), {376, 486, 160, 22}, "font: bold 10pt 'Arial'; color: #a00000;",
                            "owedTotal");
    // The caption given here is what showSearch reads back through spokenValue for its
    // announcement.
    widgets::speakValue(m_owedTotal, QStringLiteral("Saldo devedor de comissão ao Cliente"));
    m_printButton = makeButton(this, "printButton", QStringLiteral("&Imprimir"), {764, 480, 120, 34});
    m_printButton->setAccessibleName(QStringLiteral("Imprimir"));
}

void SettlementWindow::connectControls()
{
    // Both the code edit and the name box sit in the chain. Whichever is hidden is skipped,
    // because Qt does not give focus to hidden widgets.
    setTabOrder(m_searchByBox, m_sellerCode);
    setTabOrder(m_sellerCode, m_sellerNameBox);
    setTabOrder(m_sellerNameBox, m_searchButton);
    setTabOrder(m_searchButton, m_handOutList);
    setTabOrder(m_handOutList, m_printButton);

    connect(m_searchByBox, &QComboBox::activated, this, &SettlementWindow::chooseSearchBy);
    // QComboBox::activated fires only on the operator's choice. The refill and setCurrentIndex(-1)
    // in chooseSearchBy therefore start no search; picking a name does.
    connect(m_sellerNameBox, &QComboBox::activated, this, [this] { search(); });
    connect(m_searchButton, &QPushButton::clicked, this, &SettlementWindow::search);
    connect(m_sellerCode, &QLineEdit::returnPressed, this, &SettlementWindow::search);
    connect(m_printButton, &QPushButton::clicked, this, &SettlementWindow::printSales);
}

SettlementWindow::~SettlementWindow()
{
    // The grid reads the list's rows until the window's controls go, after its members: the
    // grid goes first.
    delete m_grid;
}

void SettlementWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_shown makes the list load on the first show only, not on every later show.
    runOnFirstShow(m_shown, [this] { openList(); });
}

void SettlementWindow::openList()
{
    // Shows what the rows hold before any search, then puts the operator on the code field.
    m_grid->reload();
    m_sellerCode->setFocus();
}

void SettlementWindow::chooseSearchBy(int index)
{
    // Index 1 is "Nome Vendedor". Any other index falls to the code branch.
    if (index == 1) {
        m_sellerCode->setVisible(false);
        m_codeCaption->setVisible(false);
        m_sellerNameBox->setVisible(true);
        m_nameCaption->setVisible(true);
        // If the name query throws, the box still gets the single AllSellers entry and the error
        // is shown as a notice.
        QStringList names{AllSellers};
        try {
            names = settlementNames(m_eventDb);
        } catch (const DbError& e) {
            showNotice(plainNotice(e.message()));
        }
        m_sellerNameBox->clear();
        m_sellerNameBox->addItems(names);
        // With no name selected, the operator has to pick one, and that pick is what runs the
        // search.
        m_sellerNameBox->setCurrentIndex(-1);
        m_sellerNameBox->setFocus();
    } else {
        m_sellerCode->setVisible(true);
        m_codeCaption->setVisible(true);
        m_sellerCode->setFocus();
        m_sellerNameBox->setVisible(false);
        m_nameCaption->setVisible(false);
    }
}

void SettlementWindow::search()
{
    // Both the code text and the chosen name always go into the criteria. The box index converts
    // straight to SearchBy, so the enum's order must match the box items: 0 for code, 1 for name.
    const SettlementCriteria criteria{SettlementCriteria::SearchBy(m_searchByBox->currentIndex()), m_sellerCode->text(),
                                      m_sellerNameBox->currentText()};
    showSearch(m_list->search(criteria));
}

void SettlementWindow::showSearch(const SettlementSearchResult& r)
{
    // A search that did not run leaves the grid, heading, total and m_search as they were, and
    // only its notices are shown.
    if (r.ran) {
        // m_search changes only for a search that ran, so "&Imprimir" prints the last search that
        // ran, not whatever the criteria fields now hold.
        m_search = r.search;
        m_grid->reload();
        if (r.listed) {
            m_listHeading->setText(r.heading);
            m_owedTotal->setText(formatOwed(r.owed));
            const Dataset& list = m_list->rows();
            // This selects the row of the dataset's current record. For example, record 3 selects
            // row 2. An empty list is skipped because its recNo has no row.
            if (!list.isEmpty())
                m_handOutList->setCurrentIndex(m_grid->index(list.recNo() - 1, 0));
        }
    }
    showNotices(r.notices);
    // The seller found and what is owed, told where the operator is: after "Consultar", and
    // after a hand-out is settled, once its box has closed.
    if (r.ran && r.listed)
        announce(focusWidget() ? focusWidget() : m_handOutList,
                 m_listHeading->text().simplified() + QStringLiteral(". ") + widgets::spokenValue(m_owedTotal));
}

void SettlementWindow::settleHandOut()
{
    Dataset& list = m_list->rows();
    // A closed or empty list has no hand-out to settle.
    if (!list.isActive() || list.isEmpty())
        return;
    // A successful confirm re-runs the search, which reloads the rows. The record number is kept
    // so the same position can be selected again after the dialog closes.
    const int row = list.recNo();
    // The dialog is modal. readSettlement takes the current record, along with today's date from
    // the clock service.
    SettlementDialog dialog(this, m_eventDb, readSettlement(list, services().clock->today()));
    dialog.exec();
    // The list may have closed or emptied while the dialog was open. The table then follows
    // list.recNo() after the move, not row itself.
    if (list.isActive() && list.recordCount() > 0) {
        list.setRecNo(row);
        m_handOutList->setCurrentIndex(m_grid->index(list.recNo() - 1, 0));
    }
}

void SettlementWindow::printSales()
{
    report::Report r;
    try {
        // The wait cursor lives only inside the try block. It is gone before a notice or the
        // preview appears.
        WaitCursor wait;
        r = salesReport(m_eventDb, m_search);
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

// ---------------------------------------------------------------------------

SettlementDialog::SettlementDialog(SettlementWindow* owner, platform::Database& eventDb, const Settlement& handOut)
    : QDialog(owner), m_settlementWindow(owner), m_eventDb(eventDb), m_handOut(handOut)
{
    setObjectName(QStringLiteral("SettlementDialog"));
    setWindowTitle(QStringLiteral("Orbalume [ Baixa da Cartela ]"));
    setFixedSize(560, 330);

    auto* heading = makeLabel(this, QStringLiteral("CONCLUÍNDO BAIXA DA CARTELA ENTREGUE AO VENDEDOR"), {10, 8, 540, 26},
                              HeadingStyle);
    heading->setAlignment(Qt::AlignCenter);
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    // Each entry points at the member it fills, so this one loop creates all six edits and stores
    // them.
    const Row rows[] = {{&m_handedOut, "handedOut", "TOTAL ENTREGUE.:"},
                        {&m_handOutDate, "handOutDate", "DATA ENTREGA.....:"},
                        {&m_sold, "sold", "QUANTAS VENDEU:"},
                        {&m_returnDate, "returnDate", "DATA DEVOLUÇÃO:"},
                        {&m_commissionPaid, "commissionPaid", "COMISSÃO PAGA.:"},
                        {&m_paymentDate, "paymentDate", "DATA PAGTO........:"}};
    // The six rows sit 38 pixels apart, at y = 46, 84, 122, 160, 198 and 236. The loop leaves y at
    // 274, which places the confirm button at 278.
    int y = 46;
    for (const Row& r : rows) {
        const QString caption = QString::fromUtf8(r.caption);
        makeLabel(this, caption, {60, y + 4, 190, 20}, "font: bold 10pt 'Arial';");
        *r.edit = lineEdit(this, r.name, caption, {260, y, 160, 28});
        y += 38;
    }
    // Each date field takes two digits each for day, month and year, and unfilled positions show
    // as '_'.
    for (QLineEdit* d : {m_handOutDate, m_returnDate, m_paymentDate})
        d->setInputMask(QStringLiteral("99/99/99;_"));
    // Only up to nine digits, or nothing, can be typed. proposeCommission reads an empty field as
    // 0.
    m_sold->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_sold));
    // Accepts an optional minus followed by digits, dots and commas. The text goes to
    // saveSettlement as typed.
    m_commissionPaid->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), m_commissionPaid));
    for (QLineEdit* e : {m_handedOut, m_sold, m_commissionPaid})
        e->setAlignment(Qt::AlignRight);

    m_handedOut->setText(QString::number(handOut.cards));
    m_handOutDate->setText(formatShortDate(handOut.handOutDate));
    m_sold->setText(QString::number(handOut.sold));
    m_returnDate->setText(formatShortDate(handOut.returnDate));
    m_commissionPaid->setText(formatMoneyPlain(handOut.commissionPaid));
    m_paymentDate->setText(formatShortDate(handOut.paymentDate));
    // The handed-out count and date are shown but cannot be edited. They are also left out of the
    // tab and Enter chains.
    m_handedOut->setEnabled(false);
    m_handOutDate->setEnabled(false);

    m_confirmButton = makeButton(this, "confirmButton", QStringLiteral("Con&firma"), {260, y + 4, 160, 34});
    m_confirmButton->setAccessibleName(QStringLiteral("Confirma"));
    setTabOrder(m_sold, m_returnDate);
    setTabOrder(m_returnDate, m_commissionPaid);
    setTabOrder(m_commissionPaid, m_paymentDate);
    setTabOrder(m_paymentDate, m_confirmButton);
    // Enter moves through the four editable fields, in the same order as the tab chain.
    EnterMovesFocus::install(this, {m_sold, m_returnDate, m_commissionPaid, m_paymentDate});
    m_sold->installEventFilter(this);
    connect(m_confirmButton, &QPushButton::clicked, this, &SettlementDialog::confirm);
    m_sold->setFocus();
}

bool SettlementDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_sold && e->type() == QEvent::FocusOut) {
        // A box or menu taking the focus for a moment is no leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Tab, a click elsewhere or Enter all propose a commission, and that replaces whatever the
        // commission field held.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            proposeCommission();
    }
    // The base filter still gets every event, so focus handling goes on as normal.
    return QDialog::eventFilter(o, e);
}

void SettlementDialog::proposeCommission()
{
    // An empty field proposes the commission for 0 cards. Text that does not parse leaves the
    // commission field untouched.
    const auto sold = parseWholeNumber(m_sold->text().isEmpty() ? QStringLiteral("0") : m_sold->text());
    if (sold)
        m_commissionPaid->setText(formatMoneyPlain(proposedCommission(*sold, m_handOut.commission)));
}

void SettlementDialog::confirm()
{
    // The dates are parsed here, while the sold count and the commission travel as the text typed.
    const SettlementInput input{m_sold->text(), parseShortDate(m_returnDate->text()), m_commissionPaid->text(),
                                parseShortDate(m_paymentDate->text())};
    const SettlementResult r = saveSettlement(m_eventDb, m_handOut, input);
    // On failure the dialog stays open with the operator's entries, so they can be corrected.
    if (!r.done) {
        showNotices(r.notices);
        return;
    }
    // The list and its total again, with the criteria on screen.
    m_settlementWindow->search();
    // The notices follow the window's refresh. accept then closes the dialog, and settleHandOut
    // restores the row.
    showNotices(r.notices);
    accept();
}

} // namespace orb::sales
