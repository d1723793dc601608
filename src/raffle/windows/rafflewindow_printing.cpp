// The raffle window's printing side: the base of ticket numbers rebuilt (F10), the list of
// numbers to print again, and the block, mode, range and printing of the tickets.
#include "raffle/windows/rafflewindow.h"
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

// ---------------------------------------------------------------------------- the base

TicketType RaffleWindow::currentTicketType() const
{
    return ticketTypeAt(m_ticketType->currentIndex());
}

// Only sets the total when `ticketCount` returns a value for this block and type; otherwise the
// label keeps whatever it last showed.
void RaffleWindow::showBlockTotal()
{
    if (const std::optional<int> count = ticketCount(m_blockBox->currentIndex(), currentTicketType()))
        m_blockTotal->setText(QString::number(*count));
}

void RaffleWindow::rebuildBase()
{
    // The progress callbacks below run the event loop, so `m_busy` stops a second rebuild from
    // starting mid-run; `printTickets` and `prepareRepeated` check the same flag.
    if (m_busy)
        return;
    m_busy = true;
    {
        // RECRIAR keeps the focus, disabled, for the run.
        const widgets::FocusHold hold(this);
        m_rebuildBaseButton->setEnabled(false);
    }
    // Declared outside the block so the result outlives the wait cursor: the cursor is restored
    // before the button comes back and any notice appears.
    RebuildResult r;
    {
        WaitCursor wait;
        const auto progress = [this](const RebuildProgress& p) {
            // With a zero total a `QProgressBar` whose minimum and maximum are both 0 turns into a
            // busy indicator, so the maximum is kept at least 1.
            m_baseProgress->setMaximum(qMax(1, p.total));
            m_baseProgress->setValue(p.done);
            // In the partners phase the counter shows done plus total, e.g. done 3 of total 10
            // shows 13.
            if (p.phase == RebuildProgress::Partners)
                m_baseCounter->setText(QString::number(p.done + p.total));
            // Repaints the bar and counter but drops clicks and keys, so the operator cannot act
            // on the window while the rebuild runs.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // The size comes from the size box's index and the random source from the shared services.
        r = TicketBase(db()).rebuild(m_baseSizeBox->currentIndex(), *services().random, progress);
    }
    m_rebuildBaseButton->setEnabled(true);
    m_busy = false;
    // Focus goes back to RECRIAR only after it is enabled again, since a disabled button cannot
    // take it.
    widgets::returnFocus(m_rebuildBaseButton);
    showNotices(r.notices);
    if (r.changed)
        widgets::announce(m_rebuildBaseButton, m_baseCounter->spokenValue());
}

bool RaffleWindow::focusNextPrevChild(bool next)
{
    // Returning true tells Qt the Tab or Backtab was handled, so while a `FocusHold` exists focus
    // cannot move away from the held widget.
    if (widgets::FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void RaffleWindow::showMissingNumbers()
{
    try {
        // Without the Rifa_edy table there is nothing to compare, so the check stops with a plain
        // notice; a `DbError` from either step becomes an error notice.
        if (!db().tableExists(app::tables::rifaEdy())) {
            showNotice(plainNotice(QStringLiteral("Não há a tabela de números antigos (Rifa_edy) nesta pasta: não há o que "
                                                  "verificar.")));
            return;
        }
        showNotices(TicketBase(db()).checkMissing());
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

void RaffleWindow::closeBasePanel()
{
    // Only hides the panel; its size choice and counter stay as they were.
    m_basePanel->hide();
}

// ---------------------------------------------------------------------------- the list

void RaffleWindow::placeNumberFields()
{
    // Fixed pixel spots: One hides the second edit and raises the add button, Two stacks both
    // edits above it, None leaves the panel as it is.
    switch (currentTicketType()) {
    case TicketType::One:
        m_secondNumberToAdd->hide();
        m_addNumberButton->move(330, 37);
        break;
    case TicketType::Two:
        m_numberToAdd->move(327, 5);
        m_secondNumberToAdd->move(327, 40);
        m_secondNumberToAdd->show();
        m_addNumberButton->move(330, 72);
        break;
    case TicketType::None:
        break;
    }
    // The block total depends on the ticket type, so it is recounted whenever the type changes the
    // fields.
    showBlockTotal();
}

void RaffleWindow::refillRepeatedNumbers()
{
    // Rebuilt straight from `m_list.entries` so each row index matches its entry, which
    // `removeNumber` relies on.
    m_repeatedNumbers->clear();
    m_repeatedNumbers->addItems(m_list.entries);
}

void RaffleWindow::listChanged()
{
    // Any change of the list makes Rifa_rep stale.
    m_list.prepared = false;
    // While the list option is checked the prepare button reappears, since the prepared table no
    // longer matches.
    m_repeatedTotal->setText(QString::number(m_list.count()));
    if (m_printListOption->isChecked()) {
        m_prepareButton->move(280, 137);
        m_prepareButton->show();
    }
}

void RaffleWindow::choosePrintBlock()
{
    // `was` makes `printBlockChosen` run only on a real switch, so adding numbers while the block
    // is already chosen does not reset the range end to 50 each time.
    const bool was = m_printBlockOption->isChecked();
    setOption(m_printBlockOption, true);
    setOption(m_printListOption, false);
    if (!was)
        printBlockChosen();
}

void RaffleWindow::addNumber()
{
    // With no type chosen the panel decides: a visible second edit asks for two numbers.
    TicketType type = currentTicketType();
    if (type == TicketType::None)
        type = m_secondNumberToAdd->isVisibleTo(m_listPanel) ? TicketType::Two : TicketType::One;
    // `makeEntry` checks the typed text against the type and block; a refusal carries its notice
    // and which edit should take the focus.
    const EntryResult r = NumberList::makeEntry(type, m_blockBox->currentIndex(), m_numberToAdd->text(), m_secondNumberToAdd->text());
    if (r.refusal) {
        showNotice(*r.refusal);
        if (r.focus == EntryResult::Focus::First)
            m_numberToAdd->setFocus();
        else if (r.focus == EntryResult::Focus::Second)
            m_secondNumberToAdd->setFocus();
        return;
    }
    // Appended to the list and the widget together so both keep the same order.
    m_list.entries << *r.entry;
    m_repeatedNumbers->addItem(*r.entry);
    m_numberToAdd->clear();
    if (m_secondNumberToAdd->isVisibleTo(m_listPanel))
        m_secondNumberToAdd->clear();
    m_numberToAdd->setFocus();
    listChanged();
    // Adding a number returns printing to the whole block and unchecks the list option.
    choosePrintBlock();
    showBlockTotal();
}

void RaffleWindow::removeNumber()
{
    const int row = m_repeatedNumbers->currentRow();
    // Acts only on a selected current item; its row is also the index into `m_list.entries`.
    if (row < 0 || !m_repeatedNumbers->currentItem() || !m_repeatedNumbers->currentItem()->isSelected())
        return;
    m_list.entries.removeAt(row);
    delete m_repeatedNumbers->takeItem(row);
    listChanged();
}

void RaffleWindow::clearList()
{
    // Anything but Yes, including closing the question, leaves the list untouched.
    if (showNotice(question(TitleOrbalume50, QStringLiteral("Deseja Limpa esta Lista?"), MsgIcon::Question)) != Yes)
        return;
    m_list.entries.clear();
    m_repeatedNumbers->clear();
    listChanged();
}

void RaffleWindow::saveList()
{
    if (m_list.isEmpty()) {
        showNotice(NumberList::emptyListNotice());
        return;
    }
    // In the print module `dialogFolder` starts in the package folder; in the manager it starts in
    // the program folder's Rifa subfolder.
    const QString folder = dialogFolder(QDir(app::programFolder()).filePath(QStringLiteral("Rifa")));
    // Suggests the last loaded list's file name inside that folder; the name is kept in the memory
    // shared by every raffle window of the run.
    const QString start = m_options.memory->lastListFile.isEmpty()
        ? folder : QDir(folder).filePath(QFileInfo(m_options.memory->lastListFile).fileName());
    const QString chosen = services().dialogs->chooseSaveFile(QStringLiteral("Gravar Lista"), start,
                                                              QStringLiteral("Arquivo de Rifa (*.Rif)"));
    if (chosen.isEmpty())
        return;
    m_repeatedNumbers->setCurrentRow(0);
    showNotices(m_list.save(chosen, askThroughDialogs()).notices);
}

void RaffleWindow::loadList()
{
    const QString file = services().dialogs->chooseOpenFile(QStringLiteral("Usar uma Lista Gravada"),
                                                            dialogFolder(QDir(app::programFolder()).filePath(QStringLiteral("Rifa"))),
                                                            QStringLiteral("Arquivos Rifas (*.Rif)"));
    if (file.isEmpty())
        return;
    // The list is read for the current ticket type; the widget is refilled only on success, and
    // only a non-empty list is remembered as the last list file.
    const ListFileResult r = m_list.load(file, currentTicketType());
    if (r.done) {
        refillRepeatedNumbers();
        if (!m_list.isEmpty()) {
            m_options.memory->lastListFile = file;
            m_repeatedNumbers->setCurrentRow(0);
        }
    }
    showNotices(r.notices);
    // Notices are shown either way, but a failed load leaves counts and options as they were.
    if (!r.done)
        return;
    m_repeatedTotal->setText(QString::number(m_list.count()));
    m_list.prepared = false;
    // After a load neither print option is checked, so the operator must choose again before
    // preparing or printing.
    setOption(m_printListOption, false);
    setOption(m_printBlockOption, false);
    showBlockTotal();
}

bool RaffleWindow::prepareRepeated(bool setRangeEnd)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_listProgress->setValue(0);
    m_listProgress->show();
    // Whether the list option is checked decides the `fill` flag passed to the preparation.
    const bool fill = m_printListOption->isChecked();
    PreparationResult r;
    {
        WaitCursor wait;
        r = m_list.prepare(db(), m_blockBox->currentIndex(), fill, [this](int done, int total) {
            // Same guard as the rebuild: a zero total would turn the bar into a busy indicator.
            m_listProgress->setMaximum(qMax(1, total));
            m_listProgress->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    m_busy = false;
    // The label is shown and painted only for a completed fill, then hidden with the bar just
    // below.
    if (r.completed && fill) {
        m_listProgressLabel->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_listProgress->hide();
    m_listProgressLabel->hide();
    showNotices(r.notices);
    if (!r.completed)
        return false;
        m_prepareButton->hide();
    // With `setRangeEnd` the range end becomes the number of rows prepared, e.g. 37 rows gives 37
    // in the "to" field.
    if (setRangeEnd)
        m_printTo->setText(QString::number(r.rows));
    return true;
}

void RaffleWindow::prepareList()
{
    // Checks in order: a print option chosen, a non-empty list, then entries in the format of the
    // current ticket type; the first failure shows its notice and stops.
    if (!m_printBlockOption->isChecked() && !m_printListOption->isChecked()) {
        showNotice(boxNotice(TitleOrbalume5,
                             QStringLiteral("Favor, escolha se deseja imprimir o Bloco Todo ou A Lista de Repetidos..."),
                             MsgIcon::Error));
        return;
    }
    if (m_list.isEmpty()) {
        showNotice(boxNotice(QString(),
                             QStringLiteral("A lista de Bilhetes Extras(Repetidos), está VAZIA. Favor, abra uma Lista Gravada "
                                            "ou Inclua novos Números de Bilhetes "),
                             MsgIcon::Information));
        return;
    }
    m_repeatedNumbers->setCurrentRow(0);
    if (const auto mismatch = m_list.formatMismatch(currentTicketType(), MsgIcon::Error)) {
        showNotice(*mismatch);
        return;
    }
    if (prepareRepeated(true))
        showNotice(boxNotice(TitleOrbalume5,
                             QStringLiteral("OK, lista de Bilhetes Extras(Repetidos) prontos pra Imprimir. Pode informar agora "
                                            "o Intervalo a Imprimir e click no botão IMPRIMIR"),
                             MsgIcon::Information));
}

// ---------------------------------------------------------------------------- printing

void RaffleWindow::chooseBlock()
{
    showBlockTotal();
    // The preparation is made for a block index, so choosing another block marks it stale.
    m_list.prepared = false;
    choosePrintBlock();
}

void RaffleWindow::choosePrintMode()
{
    placeNumberFields();
    // Mode index 1 shows the list panel and moves the print panel below it; any other mode hides
    // the list and disables and unchecks the list option.
    if (m_printModeBox->currentIndex() == 1) {
        m_listPanel->move(570, 160);
        m_listPanel->show();
        m_printPanel->move(570, 413);
        choosePrintBlock();
        m_printListOption->setEnabled(true);
        m_printListLabel->setEnabled(true);
    } else {
        m_listPanel->hide();
        m_printPanel->move(570, 162);
        m_printListOption->setEnabled(false);
        setOption(m_printListOption, false);
        m_printListLabel->setEnabled(false);
    }
}

void RaffleWindow::setOption(QRadioButton* option, bool on)
{
    // Blocking the signals means setting the check emits no `toggled` signal, so only the caller
    // decides what follows.
    const QSignalBlocker quiet(option);
    option->setChecked(on);
}

void RaffleWindow::printBlockChosen()
{
    setOption(m_printListOption, false);
    // Printing the block resets the range end to 50 and needs no preparation.
    m_printTo->setText(QStringLiteral("50"));
    m_prepareButton->hide();
}

void RaffleWindow::printListChosen()
{
    setOption(m_printBlockOption, false);
    // The prepare button stays shown until the list has been prepared.
    if (!m_list.prepared) {
        m_prepareButton->move(280, 137);
        m_prepareButton->show();
    } else {
        m_prepareButton->hide();
    }
}

TicketLook RaffleWindow::ticketLook() const
{
    TicketLook look;
    // With no raffle loaded the ticket has no text.
    look.html = m_record->hasRaffle() ? m_record->field(QStringLiteral("Texto_rifa")) : QString();
    look.pictureMode = m_pictureMode;
    look.picture = m_picture;
    // Body and full backgrounds both follow the preview's single stretch setting.
    look.bodyStretched = look.fullStretched = m_stretched;
    // The price prints only when the preview shows its price panel.
    look.priceShown = m_pricePanel->isVisibleTo(m_ticketPreview);
    look.price = m_ticketPrice->text();
    return look;
}

void RaffleWindow::printTickets()
{
    if (m_busy)
        return;
    PrintForm form;
    // The form copies the window's state; the plan built from it decides the notices, the field to
    // focus, whether to go on and what to select.
    form.editing = m_record->view().saveEnabled;
    form.block = m_blockBox->currentIndex();
    form.mode = m_printModeBox->currentIndex();
    form.listPanelVisible = m_listPanel->isVisibleTo(this);
    form.blockOption = m_printBlockOption->isChecked();
    form.listOption = m_printListOption->isChecked();
    form.start = m_printFrom->text();
    form.end = m_printTo->text();
    form.type = currentTicketType();
    try {
        const PrintPlan plan = TicketPrinting(db()).plan(form, m_list, m_list.prepared);
        showNotices(plan.notices);
        // Focus moves before the `go` check, so a refused range still puts the cursor in the field
        // at fault.
        if (plan.focus == PrintPlan::Focus::Start)
            m_printFrom->setFocus();
        else if (plan.focus == PrintPlan::Focus::End)
            m_printTo->setFocus();
        if (!plan.go)
            return;
        // A preparation started here prints the range typed, not the whole list.
        if (plan.needsPreparation && !prepareRepeated(false))
            return;
        // The report is built under the wait cursor and then previewed with this window as parent;
        // a `DbError` from planning, preparing or building ends as an error notice.
        TicketReportWindow tickets;
        {
            WaitCursor wait;
            tickets.prepare(db(), plan.selection, ticketLook());
        }
        tickets.preview(this);
    } catch (const DbError& e) {
        showNotice({QString(), e.message(), MsgIcon::Error});
    }
}

} // namespace orb::raffle
