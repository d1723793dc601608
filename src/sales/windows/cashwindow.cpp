/*
 * Shows the cash book of the program database. It holds a register list ending in an item that
 * starts a new register, a panel for naming it, a line for typing an entry, the chosen register's
 * entries with an edit and delete menu, and the register's credit, debit and balance. Choosing a
 * register calls openRegister, which has m_book fill the m_entries dataset and return the totals;
 * the grid and labels are then refreshed from those. Booking, deleting and printing all go through
 * m_book and its currentRegister(), and after each successful change the register is opened again
 * so the grid and totals match what is stored.
 */
#include "app/tables.h"
#include "sales/windows/cashwindow.h"
#include "sales/windows/saleswindows.h"
#include "sales/cashbook.h"
#include "sales/salesreports.h"
#include "app/session.h"
#include "platform/services/notice.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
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
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::sales {

namespace {
// Shared by every field caption on the dialog and on its creation panel.
const char* CaptionStyle = "font: bold 8pt 'Arial'; color: #1e3c78;";
const QString CreateCaption = QStringLiteral("Criar Novo Caixa");
const QString CancelCaption = QStringLiteral("CANCELAR");
// Item data of the trailing register item; deleteRegister takes only codes above 0 as stored
// registers.
constexpr int NewRegisterCode = -1;
} // namespace

// Only widgets are built here; no register is read until the window first shows.
CashBookWindow::CashBookWindow(app::Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_book(*session.programDatabase)
{
    setObjectName(QStringLiteral("CashBookWindow"));
    setWindowTitle(QStringLiteral("Orbalume [ Controle de Caixa ]"));
    setFixedSize(780, 530);

    m_entries = new Dataset(m_session.programDatabase, this);
    m_entries->setObjectName(QStringLiteral("entries"));
    // The dataset points at the cash table but stays closed until m_book opens it for one
    // register.
    m_entries->setTable(app::tables::caixa());

    buildRegisterLine();
    buildEntryLine();
    buildEntryList();
    buildTotals();
    connectControls();
}

// The heading, the register list with its two buttons, and the panel that names a new one.
void CashBookWindow::buildRegisterLine()
{
    auto* heading = makeLabel(this, QStringLiteral("CONTROLE DE CAIXA DO EVENTO"), {10, 8, 760, 28},
                              "font: bold 12pt 'Arial'; color: white; background: #1e6e3c;");
    heading->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("ABRIR CAIXA DO BINGO:"), {16, 44, 300, 16}, CaptionStyle);
    m_registerBox = new QComboBox(this);
    m_registerBox->setObjectName(QStringLiteral("registerBox"));
    widgets::speakCaption(m_registerBox, QStringLiteral("ABRIR CAIXA DO BINGO:"));
    // An arrow key chooses as it moves: what a choice leads to is said with it, never in a box
    // that would stop the arrows.
    widgets::tellChoiceWithResult(m_registerBox);
    m_registerBox->setGeometry(16, 60, 420, 26);
    m_newRegisterButton = makeButton(this, "newRegisterButton", CreateCaption, {446, 58, 150, 30});
    m_newRegisterButton->setAccessibleName(CreateCaption);
    // Creating is offered only after the trailing item is chosen, and deleting only after a stored
    // register is, so both start disabled.
    m_newRegisterButton->setEnabled(false);
    m_deleteRegisterButton = makeButton(this, "deleteRegisterButton", QStringLiteral("Excluir Caixa"), {604, 58, 160, 30});
    m_deleteRegisterButton->setAccessibleName(QStringLiteral("Excluir Caixa"));
    m_deleteRegisterButton->setEnabled(false);

    // The creation panel lies over the entry line while a register is being named.
    m_newRegisterPanel = new QFrame(this);
    m_newRegisterPanel->setObjectName(QStringLiteral("newRegisterPanel"));
    // The panel spans 96 to 154 vertically, covering the entry line's captions, fields and
    // INCLUIR, which lie between 104 and 148.
    m_newRegisterPanel->setGeometry(5, 96, 770, 58);
    m_newRegisterPanel->setFrameShape(QFrame::Panel);
    m_newRegisterPanel->setFrameShadow(QFrame::Raised);
    m_newRegisterPanel->setAutoFillBackground(true);
    makeLabel(m_newRegisterPanel, QStringLiteral("Descreva o Nome do Evento do Bingo:"), {10, 6, 400, 16}, CaptionStyle);
    m_registerName = new QLineEdit(m_newRegisterPanel);
    m_registerName->setObjectName(QStringLiteral("registerName"));
    m_registerName->setAccessibleName(QStringLiteral("Descreva o Nome do Evento do Bingo:"));
    m_registerName->setGeometry(10, 24, 600, 28);
    m_registerName->setMaxLength(100);
    m_saveRegisterButton =
        makeButton(m_newRegisterPanel, "saveRegisterButton", QStringLiteral("GRAVAR"), {620, 22, 140, 28});
    m_saveRegisterButton->setAccessibleName(QStringLiteral("GRAVAR"));
    // GRAVAR is enabled only while the panel is open; createRegister checks this to ignore a stray
    // Return.
    m_saveRegisterButton->setEnabled(false);
    m_newRegisterPanel->setVisible(false);
}

void CashBookWindow::buildEntryLine()
{
    makeLabel(this, QStringLiteral("Descrição do Lançamento"), {16, 104, 300, 16}, CaptionStyle);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAccessibleName(QStringLiteral("Descrição do Lançamento"));
    m_description->setToolTip(QStringLiteral("( Para incluir, basta digitar uma Descrição )"));
    m_description->setGeometry(16, 120, 300, 26);
    m_description->setMaxLength(DescriptionMax); // the field keeps no more
    makeLabel(this, QStringLiteral("Valor"), {326, 104, 110, 16}, CaptionStyle);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAccessibleName(QStringLiteral("Valor"));
    m_amount->setGeometry(326, 120, 110, 26);
    m_amount->setAlignment(Qt::AlignRight);
    // The validator admits only a minus, digits, dots and commas in any arrangement, so "1,2,3"
    // gets through; whether the amount is well formed is not decided here.
    m_amount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), m_amount));
    // The field never starts empty: it shows zero in money form, as clearEntryLine and addEntry
    // also restore it.
    m_amount->setText(formatMoneyPlain(0));
    makeLabel(this, QStringLiteral("Tipo"), {446, 104, 60, 16}, CaptionStyle);
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("typeBox"));
    widgets::speakCaption(m_typeBox, QStringLiteral("Tipo"));
    m_typeBox->setToolTip(QStringLiteral("Tipo: D-débito  C-crédito"));
    m_typeBox->setGeometry(446, 120, 60, 26);
    m_typeBox->addItems({QStringLiteral("C"), QStringLiteral("D")});
    // Index 1 is "D", so the window starts on debit, the items being in the order C, D.
    m_typeBox->setCurrentIndex(1);
    makeLabel(this, QStringLiteral("Categoria"), {516, 104, 170, 16}, CaptionStyle);
    m_categoryBox = new QComboBox(this);
    m_categoryBox->setObjectName(QStringLiteral("categoryBox"));
    widgets::speakCaption(m_categoryBox, QStringLiteral("Categoria"));
    m_categoryBox->setGeometry(516, 120, 170, 26);
    m_categoryBox->addItems(cashCategories());
    // An index of -1 leaves the box blank; clearEntryLine and a booked entry return it to this.
    m_categoryBox->setCurrentIndex(-1);
    m_addEntryButton = makeButton(this, "addEntryButton", QStringLiteral("INCLUIR"), {694, 118, 70, 30});
    m_addEntryButton->setAccessibleName(QStringLiteral("INCLUIR"));
}

// The open register's entries, with their menu.
void CashBookWindow::buildEntryList()
{
    // The columns pair dataset fields with headings. The colour pairs give columns 1 and 2,
    // expenses and revenues, the red and blue of the debit and credit totals.
    m_grid = new SalesGridModel(m_entries,
                                {{QStringLiteral("Descricao"), QStringLiteral("DESCRIÇÃO")},
                                 {QStringLiteral("Despesas"), QStringLiteral("Despesas"), moneyConverter()},
                                 {QStringLiteral("Receita"), QStringLiteral("Receitas"), moneyConverter()},
                                 {QStringLiteral("Data"), QStringLiteral("Data"), shortDateConverter()},
                                 {QStringLiteral("Categoria"), QStringLiteral("CATEGORIA")}},
                                {{1, QColor(Qt::red)}, {2, QColor(Qt::blue)}}, this);
    m_entryList = widgets::makeGrid(this, "entryList", QStringLiteral("Lançamentos do Caixa"), {16, 156, 748, 250}, m_grid);
    m_entryList->verticalHeader()->setDefaultSectionSize(22);
    // These are the widths for description, expenses, revenues and date; the category column takes
    // what is left.
    m_entryList->horizontalHeader()->resizeSection(0, 270);
    m_entryList->horizontalHeader()->resizeSection(1, 110);
    m_entryList->horizontalHeader()->resizeSection(2, 110);
    m_entryList->horizontalHeader()->resizeSection(3, 80);
    m_entryList->horizontalHeader()->setStretchLastSection(true);
    m_entryList->setContextMenuPolicy(Qt::CustomContextMenu);
    makeLabel(this, QStringLiteral("Botão Direito na Lista [Alterar/Excluir ]"), {16, 408, 400, 16},
              "font: 8pt 'Arial'; color: #1e3c78;");
    m_entryMenu = new QMenu(this);
    m_entryMenu->setObjectName(QStringLiteral("entryMenu"));
    // A disabled first action serves as the menu's title and cannot be triggered.
    QAction* menuTitle = m_entryMenu->addAction(QStringLiteral(">>> OPÇÕES <<<"));
    menuTitle->setEnabled(false);
    QAction* remove = m_entryMenu->addAction(QStringLiteral("     EXCLUIR"));
    remove->setObjectName(QStringLiteral("deleteEntry"));
    QAction* edit = m_entryMenu->addAction(QStringLiteral("     ALTERAR"));
    edit->setObjectName(QStringLiteral("editEntry"));
    connect(remove, &QAction::triggered, this, &CashBookWindow::deleteEntry);
    connect(edit, &QAction::triggered, this, &CashBookWindow::editEntry);
    // The request's point is in viewport coordinates, so it is mapped from the viewport, not from
    // the table, to open the menu under the pointer.
    connect(m_entryList, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { m_entryMenu->popup(m_entryList->viewport()->mapToGlobal(p)); });
    // Keeps the dataset's current record in step with the grid's current row: rows count from 0
    // and records from 1, so row 4 is record 5. The recNo check skips a move already made, and a
    // closed dataset is never touched.
    connect(m_entryList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && m_entries->isActive() && m_entries->recNo() != i.row() + 1)
            m_entries->setRecNo(i.row() + 1);
    });
}

void CashBookWindow::buildTotals()
{
    const char* total = "font: bold 10pt 'Arial';";
    makeLabel(this, QStringLiteral("Total de Crédito:"), {16, 434, 180, 20}, total);
    m_creditTotal =
        makeLabel(this, QStringLiteral("0,00"), {200, 434, 180, 20}, "font: bold 10pt 'Arial'; color: blue;", "creditTotal");
    widgets::speakValue(m_creditTotal, QStringLiteral("Total de Crédito"));
    makeLabel(this, QStringLiteral("Total de Débito.:"), {16, 458, 180, 20}, total);
    m_debitTotal =
        makeLabel(this, QStringLiteral("0,00"), {200, 458, 180, 20}, "font: bold 10pt 'Arial'; color: red;", "debitTotal");
    widgets::speakValue(m_debitTotal, QStringLiteral("Total de Débito"));
    makeLabel(this, QStringLiteral("SALDO CAIXA TOTAL.........:"), {16, 486, 180, 20}, total);
    m_balance = makeLabel(this, QStringLiteral("0,00"), {200, 486, 180, 20}, total, "balance");
    widgets::speakValue(m_balance, QStringLiteral("Saldo caixa total"));
    m_printButton = makeButton(this, "printButton", QStringLiteral("&Imprimir"), {644, 470, 120, 36});
    m_printButton->setAccessibleName(QStringLiteral("Imprimir"));
}

void CashBookWindow::connectControls()
{
    // Tab follows the screen from top to bottom. The creation panel's fields take no focus while
    // the panel is hidden.
    setTabOrder(m_registerBox, m_newRegisterButton);
    setTabOrder(m_newRegisterButton, m_deleteRegisterButton);
    setTabOrder(m_deleteRegisterButton, m_registerName);
    setTabOrder(m_registerName, m_saveRegisterButton);
    setTabOrder(m_saveRegisterButton, m_description);
    setTabOrder(m_description, m_amount);
    setTabOrder(m_amount, m_typeBox);
    setTabOrder(m_typeBox, m_categoryBox);
    setTabOrder(m_categoryBox, m_addEntryButton);
    setTabOrder(m_addEntryButton, m_entryList);
    setTabOrder(m_entryList, m_printButton);
    EnterMovesFocus::install(this, {m_description, m_amount, m_typeBox, m_categoryBox});

    // activated is emitted only when the operator picks an item, so this window's own
    // setCurrentIndex calls never re-enter chooseRegister.
    connect(m_registerBox, &QComboBox::activated, this, &CashBookWindow::chooseRegister);
    connect(m_newRegisterButton, &QPushButton::clicked, this, &CashBookWindow::toggleNewRegister);
    connect(m_saveRegisterButton, &QPushButton::clicked, this, &CashBookWindow::createRegister);
    // GRAVAR and Return in the name field both lead to createRegister, which ignores either while
    // the panel is closed.
    connect(m_registerName, &QLineEdit::returnPressed, this, &CashBookWindow::createRegister);
    connect(m_addEntryButton, &QPushButton::clicked, this, &CashBookWindow::addEntry);
    connect(m_deleteRegisterButton, &QPushButton::clicked, this, &CashBookWindow::deleteRegister);
    connect(m_printButton, &QPushButton::clicked, this, &CashBookWindow::printRegister);
}

void CashBookWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Placing the window and loading the registers wait until the window is shown, guarded by
    // m_shown.
    runOnFirstShow(m_shown, [this] {
        // Centred on the desktop, not on the main window.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            // For a 1920×1040 available area at 0,0, the 780×530 window goes to 570,255.
            move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
        }
        openRegisters();
    });
}

void CashBookWindow::openRegisters()
{
    // Rebuilds the combo from the stored registers and leaves everything unchosen: no register
    // open, grid empty, totals at zero.
    m_registerBox->clear();
    for (const CashRegister& c : cashRegisters(*m_session.programDatabase))
        m_registerBox->addItem(c.name, c.code);
    // The creating item is added after the stored registers, so at load it is the last item.
    m_registerBox->addItem(NewRegisterItem, NewRegisterCode);
    // Set to -1 so that no register opens until the operator picks one.
    m_registerBox->setCurrentIndex(-1);
    m_entries->close();
    m_grid->reload();
    m_creditTotal->setText(QStringLiteral("0,00"));
    m_debitTotal->setText(QStringLiteral("0,00"));
    m_balance->setText(QStringLiteral("0,00"));
    m_registerBox->setFocus();
}

bool CashBookWindow::newRegisterPending() const
{
    // Only the trailing creating item counts. The index is checked first because with nothing
    // chosen there is no item data to compare.
    return m_registerBox->currentIndex() >= 0 && m_registerBox->currentData().toInt() == NewRegisterCode;
}

int CashBookWindow::selectedEntry() const
{
    // Returns the `Cod_desp` of the grid's current row, read at record row + 1. It returns 0 when
    // no row is current or no register is open, which the menu actions treat as nothing to act on.
    const QModelIndex i = m_entryList->currentIndex();
    if (!i.isValid() || !m_entries->isActive())
        return 0;
    return m_entries->valueAt(i.row() + 1, QStringLiteral("Cod_desp")).toInt();
}

void CashBookWindow::clearEntryLine()
{
    // The type box is left as it was.
    m_description->clear();
    m_amount->setText(formatMoneyPlain(0));
    m_categoryBox->setCurrentIndex(-1);
}

void CashBookWindow::showTotals(qint64 credit, qint64 debit)
{
    // Amounts are in cents, and the balance is credit minus debit: 15000 credit and 4000 debit
    // show a balance of 11000 cents, formatted as money.
    m_debitTotal->setText(formatMoney(debit));
    m_creditTotal->setText(formatMoney(credit));
    m_balance->setText(formatMoney(credit - debit));
}

void CashBookWindow::chooseRegister(int index)
{
    // -1 means no item was picked, so there is nothing to open.
    if (index < 0)
        return;
    const int cashRegister = m_registerBox->itemData(index).toInt();
    // A half-typed entry is dropped whenever the register changes.
    clearEntryLine();
    if (cashRegister == NewRegisterCode) {
        m_newRegisterButton->setEnabled(true);
        // Remembered so that cancelling the creation panel can put the choice back on this item.
        m_newItemIndex = index;
        // Choosing the creating item closes whatever register was open, so nothing can be booked
        // until the new one exists.
        m_entries->close();
        m_grid->reload();
        showTotals(0, 0);
        QString words = widgets::spokenChoice(m_registerBox);
        // A full stop is ensured so the hint is heard as its own sentence after the item's words.
        if (!words.endsWith(QLatin1Char('.')))
            words += QLatin1Char('.');
        widgets::announce(m_registerBox, words + QStringLiteral(" Para CRIAR, click no Botão Criar Novo Caixa!"));
        return;
    }
    widgets::announce(m_registerBox, widgets::spokenChoice(m_registerBox));
    // Once a stored register is chosen, creating is withdrawn and deletion is offered.
    m_newRegisterButton->setEnabled(false);
    m_deleteRegisterButton->setEnabled(true);
    // The item carries its register's code: two registers of one name stay apart.
    openRegister(cashRegister);
}

void CashBookWindow::openRegister(int cashRegister)
{
    try {
        // m_book fills m_entries with the register's entries and returns its totals; the grid is
        // reloaded only after that.
        const CashTotals t = m_book.openRegister(*m_entries, cashRegister);
        m_grid->reload();
        if (!m_entries->isEmpty())
            m_entryList->setCurrentIndex(m_grid->index(m_entries->recNo() - 1, 0));
        showTotals(t.credit, t.debit);
    } catch (const DbError& e) {
        // A failed read leaves the grid and totals as they were and shows the database's message.
        showNotice(plainNotice(e.message()));
    }
}

void CashBookWindow::toggleNewRegister()
{
    // The button toggles. From Closed it opens the panel and reads CANCELAR; from Creating it
    // closes the panel and gets its caption back.
    if (m_registerPanel == RegisterPanel::Closed) {
        m_registerPanel = RegisterPanel::Creating;
        m_newRegisterPanel->setVisible(true);
        m_newRegisterPanel->raise();
        m_registerName->setFocus();
        m_saveRegisterButton->setEnabled(true);
        m_newRegisterButton->setText(CancelCaption);
        m_newRegisterButton->setAccessibleName(CancelCaption);
        Dataset* record = m_session.bingoRecord;
        // The bingo record's title is proposed only when this call opens the record; an already
        // open record proposes nothing.
        if (!record->isActive()) {
            try {
                record->open();
                m_registerName->setText(record->text(QStringLiteral("TITULO")));
            } catch (const DbError&) {
                // No bingo record to propose a name from: the operator types one.
            }
        }
        return;
    }
    m_registerPanel = RegisterPanel::Closed;
    m_newRegisterButton->setText(CreateCaption);
    m_newRegisterButton->setAccessibleName(CreateCaption);
    m_newRegisterPanel->setVisible(false);
    m_registerName->clear();
    // The choice returns to the creating item, and since setCurrentIndex emits no activated,
    // nothing is reopened.
    m_registerBox->setCurrentIndex(m_newItemIndex);
}

void CashBookWindow::createRegister()
{
    // Return in the name field also lands here; the guard ignores it unless the panel is open with
    // GRAVAR enabled.
    if (!m_saveRegisterButton->isEnabled() || !m_newRegisterPanel->isVisible())
        return;
    RegisterCreation r;
    try {
        // Qualified to reach the free function, not this slot of the same name.
        r = sales::createRegister(*m_session.programDatabase, m_registerName->text());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    showNotices(r.notices);
    // A refused name keeps the panel open, with focus back in the name field for correction.
    if (!r.done) {
        m_registerName->setFocus();
        return;
    }
    // The new register is appended after the creating item, so m_newItemIndex still points at that
    // item; the new register becomes the choice.
    m_registerBox->addItem(r.cashRegister.name, r.cashRegister.code);
    m_registerBox->setCurrentIndex(m_registerBox->count() - 1);
    m_registerPanel = RegisterPanel::Closed;
    m_newRegisterButton->setText(CreateCaption);
    m_newRegisterButton->setAccessibleName(CreateCaption);
    // Opening the register fills the totals labels that spokenTotals reads below.
    openRegister(r.cashRegister.code);
    m_registerName->clear();
    m_newRegisterPanel->setVisible(false);
    m_description->setFocus();
    // The new register's totals, all zero, are told where its first entry is typed.
    announce(m_description, QStringLiteral("Caixa %1 criado. ").arg(r.cashRegister.name) + spokenTotals());
}

void CashBookWindow::addEntry()
{
    const EntryInput input{m_description->text(), m_amount->text(), m_typeBox->currentText(),
                           m_categoryBox->currentText()};
    BookingResult r;
    try {
        // m_book is told whether a register is open and whether the creating item is pending, and
        // is given the clock's date for the entry.
        r = m_book.book(m_entries->isActive(), newRegisterPending(), input, services().clock->today());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    if (r.done) {
        // Reopening reloads the grid and totals from the database after the change.
        openRegister(m_book.currentRegister());
        m_description->clear();
        m_amount->setText(formatMoneyPlain(0));
        // After booking, the type goes to no choice, unlike the D the window starts with.
        m_typeBox->setCurrentIndex(-1);
        m_categoryBox->setCurrentIndex(-1);
        m_description->setFocus();
    }
    // Notices are shown after the refresh, whether booking succeeded or not.
    showNotices(r.notices);
    // The next entry starts in the description, which tells the totals the entry changed.
    if (r.done)
        announce(m_description, spokenTotals());
}

QString CashBookWindow::spokenTotals() const
{
    // Reads the labels' current text, so it must run after showTotals has updated them.
    return QStringLiteral("Total de Crédito: %1. Total de Débito: %2. Saldo caixa total: %3")
        .arg(m_creditTotal->text(), m_debitTotal->text(), m_balance->text());
}

void CashBookWindow::editEntry()
{
    const int entry = selectedEntry();
    if (entry == 0)
        return;
    // Nothing is filled when openEntry finds no such entry.
    if (const auto e = m_book.openEntry(entry)) {
        m_description->setText(e->description);
        m_amount->setText(formatMoneyPlain(e->amount));
        // findText gives -1 for a type or category not in the box, which leaves that box blank.
        m_typeBox->setCurrentIndex(m_typeBox->findText(e->type));
        m_categoryBox->setCurrentIndex(m_categoryBox->findText(e->category));
        m_description->setFocus();
    }
}

void CashBookWindow::deleteEntry()
{
    const int entry = selectedEntry();
    if (entry == 0)
        return;
    // The confirmation is asked through dialogs. On success the register is reopened so the
    // deleted row leaves the grid.
    const BookingResult r = m_book.deleteEntry(entry, askThroughDialogs());
    if (r.done)
        openRegister(m_book.currentRegister());
    showNotices(r.notices);
    if (r.done)
        announce(m_entryList, spokenTotals());
}

void CashBookWindow::deleteRegister()
{
    const int index = m_registerBox->currentIndex();
    const bool pending = newRegisterPending();
    // The creating item is passed with code 0 and the pending flag; a stored register is passed
    // with its own code.
    const int cashRegister = index >= 0 && !pending ? m_registerBox->itemData(index).toInt() : 0;
    // With nothing chosen there is neither a code above 0 nor a pending creation, so the click
    // does nothing.
    if (!pending && cashRegister <= 0)
        return;
    const RegisterDeletion r = m_book.deleteRegister(cashRegister, pending, askThroughDialogs());
    if (r.done) {
        showTotals(0, 0);
        // Removing an item before the creating one shifts it down. With registers at 0 to 2 and
        // the creating item at 3, deleting index 1 moves it to 2.
        m_registerBox->removeItem(index);
        if (m_newItemIndex > index)
            --m_newItemIndex;
        // Nothing is chosen now: nothing is left to delete or to book into.
        m_registerBox->setCurrentIndex(-1);
        m_deleteRegisterButton->setEnabled(false);
        // The entries are closed so that printing and booking see no open register.
        m_entries->close();
        m_grid->reload();
    }
    showNotices(r.notices);
}

void CashBookWindow::printRegister()
{
    // The dataset is active only after a register was opened, so printing needs one chosen.
    if (!m_entries->isActive()) {
        showNotice(plainNotice(MsgOpenRegister));
        return;
    }
    report::Report r;
    try {
        // The wait cursor covers only building the report; it ends with the try block, before the
        // preview appears.
        WaitCursor wait;
        // The combo's text, the register's name, is passed along for the report.
        r = cashReport(*m_session.programDatabase, m_book.currentRegister(), m_registerBox->currentText());
    } catch (const DbError& e) {
        showNotice(plainNotice(e.message()));
        return;
    }
    previewReport(r, this);
}

} // namespace orb::sales
