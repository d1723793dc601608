/*
 * Drives the events dialog over the records of one EventList: the window asks the list for every
 * check, confirmation, connection, creation and deletion, and turns each outcome into button
 * states and notices. The name and date boxes and the chooser grid are all bound to the list's one
 * dataset, so a scroll, open, post or delete there puts the grid's current row and the enabled
 * boxes back in step. m_mode switches the two left buttons between creating or deleting and saving
 * or cancelling a new record. While a new event is built, m_busy refuses Escape and close, and in
 * the chooser form both stay refused until an event is connected.
 */
#include "app/manager/windows/eventswindow.h"
#include "app/session.h"
#include "app/manager/eventlist.h"
#include "app/windows/windowregistry.h"
#include "platform/services/notice.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/datalink.h"
#include "platform/widgets/firstshow.h"
#include "platform/widgets/focushold.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/spoken.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace orb::platform;
using namespace orb::widgets;

namespace orb::app {

namespace {
// The New and Delete buttons swap between these captions in showBrowsing and showNewEventEditing;
// the connect caption is shared by the main button and the chooser panel's button.
const QString NewCaption = QStringLiteral("CRIAR NOVO");
const QString SaveCaption = QStringLiteral("Gravar Evento");
const QString DeleteCaption = QStringLiteral("EXCLUIR");
const QString CancelCaption = QStringLiteral("CANCELAR");
const QString ConnectCaption = QStringLiteral("CONECTAR AGORA COM ESSE EVENTO");

// Makes a label at a fixed spot; an empty style falls back to bold 8pt Arial, and in this file
// only the red "IMPORTANTE LER" heading passes a style of its own.
QLabel* caption(QWidget* parent, const QString& text, const QRect& r, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setStyleSheet(style.isEmpty() ? QStringLiteral("font: bold 8pt 'Arial';") : style);
    return l;
}
} // namespace

// m_list is built from the session in the initializer list, so its dataset already exists when the
// body fetches it and binds the widgets to it.
EventsWindow::EventsWindow(Session& session, QWidget* parent) : QDialog(parent), m_session(session), m_list(session)
{
    setObjectName(QStringLiteral("EventsWindow"));
    setWindowTitle(QStringLiteral("Gerenciando Eventos"));
    setFixedWidth(467);
    resize(467, 402);
    // The boxes and the chooser grid share this one dataset, so moving its current record moves
    // every view at once.
    Dataset* events = m_list.records();

    caption(this, QStringLiteral("EVENTO PARA O CLIENTE:"), {16, 10, 300, 16});
    m_eventName = new QLineEdit(this);
    m_eventName->setObjectName(QStringLiteral("eventName"));
    m_eventName->setGeometry(16, 28, 300, 26);
    m_eventName->setMaxLength(100);
    m_eventName->setAccessibleName(QStringLiteral("Evento para o Cliente"));
    DataLink::bind(m_eventName, events, QStringLiteral("EVENTO_GER"));

    caption(this, QStringLiteral("DATA DA CRIAÇÃO:"), {330, 10, 120, 16});
    m_creationDate = new QLineEdit(this);
    m_creationDate->setObjectName(QStringLiteral("creationDate"));
    m_creationDate->setGeometry(330, 28, 120, 26);
    // The mask takes two digits each for day, month and year, with '_' shown in the empty places;
    // the text reaches DATA_CR through shortDateConverter.
    m_creationDate->setInputMask(QStringLiteral("99/99/99;_"));
    m_creationDate->setAccessibleName(QStringLiteral("Data da Criação"));
    DataLink::bind(m_creationDate, events, QStringLiteral("DATA_CR"), shortDateConverter());

    caption(this, QStringLiteral("Mover entrre os Eventos -->"), {16, 70, 190, 18});
    // The index the navigator passes is cast straight to EventMove and later picks the pressed
    // button out of m_navButtons, so the order of those buttons and of EventMove must agree.
    m_navigator = makeNavigator(this, "navigator", QStringLiteral("Mover entre os Eventos"), {210, 64, 160, 30}, m_navButtons,
                                 [this](int i) { moveThroughEvents(static_cast<EventMove>(i)); });

    m_newButton = new QPushButton(NewCaption, this);
    m_newButton->setObjectName(QStringLiteral("newButton"));
    widgets::pressOnEnter(m_newButton);
    m_newButton->setGeometry(16, 106, 214, 34);
    m_deleteButton = new QPushButton(DeleteCaption, this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    widgets::pressOnEnter(m_deleteButton);
    m_deleteButton->setGeometry(236, 106, 214, 34);
    m_connectButton = new QPushButton(ConnectCaption, this);
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    widgets::pressOnEnter(m_connectButton);
    m_connectButton->setGeometry(16, 148, 434, 38);
    m_connectButton->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    connect(m_newButton, &QPushButton::clicked, this, &EventsWindow::newOrSaveEvent);
    connect(m_deleteButton, &QPushButton::clicked, this, &EventsWindow::deleteOrCancelEvent);
    connect(m_connectButton, &QPushButton::clicked, this, &EventsWindow::connectChosenEvent);

    // Hidden until buildNewEvent shows it for the length of one creation.
    m_creationProgress = new QProgressBar(this);
    m_creationProgress->setObjectName(QStringLiteral("creationProgress"));
    m_creationProgress->setAccessibleName(QStringLiteral("Criação do novo evento"));
    m_creationProgress->setGeometry(16, 194, 434, 18);
    m_creationProgress->setVisible(false);

    caption(this, QStringLiteral("IMPORTANTE LER:"), {16, 218, 200, 16}, QStringLiteral("font: bold 8pt 'Arial'; color: #a00000;"));
    m_advice = new QPlainTextEdit(this);
    m_advice->setObjectName(QStringLiteral("advice"));
    m_advice->setGeometry(16, 236, 434, 150);
    m_advice->setReadOnly(true);
    m_advice->setAccessibleName(QStringLiteral("Importante ler"));
    m_advice->setPlainText(QStringLiteral(
        "Use mais de um evento somente quando os dados de um bingo anterior precisarem ficar guardados "
        "enquanto outro bingo é preparado.\n\n"
        "Caso contrário, não crie outro evento: basta ZERAR as cartelas preparadas e preparar novas cartelas "
        "para o novo bingo.\n\n"
        "Exclua os eventos que não forem mais necessários, mas mantenha sempre o Evento Padrão."));

    // The chooser panel covers the window when start-up shows it.
    m_chooserPanel = new QFrame(this);
    m_chooserPanel->setObjectName(QStringLiteral("chooserPanel"));
    m_chooserPanel->setGeometry(2, 1, 463, 229);
    m_chooserPanel->setFrameShape(QFrame::Panel);
    m_chooserPanel->setFrameShadow(QFrame::Raised);
    m_chooserPanel->setAutoFillBackground(true);
    auto* chooserHeading = new QLabel(QStringLiteral("ESCOLHA NA LISTA ABAIXO QUAL EVENTO DESEJA TRABALHAR NESTE MOMENTO:"), m_chooserPanel);
    chooserHeading->setGeometry(8, 6, 447, 36);
    chooserHeading->setWordWrap(true);
    chooserHeading->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial'; color: #1e3c78;"));
    // The grid has a single column, EVENTO_GER headed "Evento", over the same dataset as the
    // boxes.
    m_eventList = widgets::makeGrid(m_chooserPanel, "eventList", QStringLiteral("Eventos"), {8, 44, 447, 136},
                                new DatasetModel(events, {{QStringLiteral("EVENTO_GER"), QStringLiteral("Evento")}}, m_chooserPanel));
    m_eventList->horizontalHeader()->setStretchLastSection(true);
    m_eventList->verticalHeader()->setDefaultSectionSize(22);
    m_chooserConnectButton = new QPushButton(ConnectCaption, m_chooserPanel);
    m_chooserConnectButton->setObjectName(QStringLiteral("chooserConnectButton"));
    widgets::pressOnEnter(m_chooserConnectButton);
    m_chooserConnectButton->setGeometry(8, 186, 447, 36);
    m_chooserConnectButton->setStyleSheet(QStringLiteral("font: bold 9pt 'Arial';"));
    m_chooserPanel->setVisible(false);
    connect(m_chooserConnectButton, &QPushButton::clicked, this, &EventsWindow::connectChosenEvent);
    // A double-click on a row connects, exactly as the chooser's button does.
    connect(m_eventList, &QTableView::doubleClicked, this, [this] { connectChosenEvent(); });
    // The event chosen with the arrows is the one "Conectar" connects, as with a click.
    connect(m_eventList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // An invalid index carries no row to choose, so it is ignored.
        if (i.isValid())
            m_list.choose(i.row());
    });
    // After each move of the current record the boxes are locked or unlocked for the default
    // event, and the grid's current row is set to match the list.
    connect(events, &Dataset::afterScroll, this, [this] {
        lockDefaultEventFields();
        syncGrid();
    });
    // Opening, posting or deleting can change which row is current, so each one re-syncs the grid.
    connect(events, &Dataset::afterOpen, this, [this] { syncGrid(); });
    connect(events, &Dataset::afterPost, this, [this] { syncGrid(); });
    connect(events, &Dataset::afterDelete, this, [this] { syncGrid(); });
}

EventsWindow::~EventsWindow()
{
    // A new record without its folder must never reach the list.
    m_list.cancelEditing();
}

bool EventsWindow::isChooser() const
{
    // isVisibleTo answers relative to the dialog, so this is true as soon as start-up makes the
    // panel visible, even before the dialog itself is shown.
    return m_chooserPanel->isVisibleTo(this);
}

// The work handed to runOnFirstShow with m_shown raises the chooser panel over the other widgets
// when it is in use, then loads the events.
void EventsWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runOnFirstShow(m_shown, [this] {
        if (isChooser()) {
            m_chooserPanel->raise();
            // The width was already fixed at 467; this fixes the height at its present value as
            // well.
            setFixedSize(467, height());
        }
        showEvents();
    }, EventsTitle);
}

// Reloads the list, then sets the boxes and the grid row from the record that is now current.
void EventsWindow::showEvents()
{
    m_list.reload();
    lockDefaultEventFields();
    syncGrid();
}

// The default event's name and date can't be edited here: both boxes are disabled on it and
// enabled on any other saved event.
void EventsWindow::lockDefaultEventFields()
{
    const EventListView view = m_list.view();
    // A new event's boxes stay as its editing left them.
    if (view.newEvent)
        return;
    m_eventName->setEnabled(!view.defaultEvent);
    m_creationDate->setEnabled(!view.defaultEvent);
}

void EventsWindow::syncGrid()
{
    // Row -1 means the list has no current record, so there is nothing to select.
    const int row = m_list.view().currentRow;
    if (!m_eventList->selectionModel() || row < 0)
        return;
    const QModelIndex index = m_eventList->model()->index(row, 0);
    // Setting the index only when it differs keeps the currentRowChanged handler and this method
    // from driving each other again for the same row.
    if (m_eventList->currentIndex() != index)
        m_eventList->setCurrentIndex(index);
}

// A refused move leaves the boxes and the announcement untouched. On success the text read out is,
// for example, "Evento para o Cliente: Festa. Data da Criação: 05/06/24".
void EventsWindow::moveThroughEvents(EventMove to)
{
    if (!m_list.move(to))
        return;
    lockDefaultEventFields();
    // The fields that show the event are disabled on the default one, and Tab skips them
    // there: the button pressed tells where it arrived.
    announce(m_navButtons[static_cast<int>(to)], QStringLiteral("Evento para o Cliente: %1. Data da Criação: %2")
                                     .arg(m_eventName->text(), m_creationDate->text()));
}

void EventsWindow::showBrowsing()
{
    m_mode = Mode::Browsing;
    m_newButton->setText(NewCaption);
    m_deleteButton->setText(DeleteCaption);
    m_navigator->setEnabled(true);
    lockDefaultEventFields();
}

// Turns the left buttons into save and cancel for the new record being typed.
void EventsWindow::showNewEventEditing()
{
    m_mode = Mode::NewEvent;
    m_newButton->setText(SaveCaption);
    m_deleteButton->setText(CancelCaption);
    // Moving would post the new record before it has a folder.
    m_navigator->setEnabled(false);
}

void EventsWindow::connectChosenEvent()
{
    // On success m_connected is set before the notices are shown, so from then on reject and
    // closeEvent let the chooser close; on failure the window stays open with the notices.
    const EventOutcome r = m_list.connectCurrent(m_eventName->text());
    if (r.done)
        m_connected = true;
    showNotices(r.notices);
    if (r.done)
        accept();
}

// In browsing mode the first press opens a new record and enables both boxes even if the default
// event was current; the second press checks it and, when ready, builds the event.
void EventsWindow::newOrSaveEvent()
{
    if (m_mode == Mode::Browsing) {
        showNewEventEditing();
        m_eventName->setEnabled(true);
        m_eventName->setFocus();
        m_creationDate->setEnabled(true);
        m_list.startNewEvent();
        return;
    }

    const NewEventCheck check = m_list.checkNewEvent(m_eventName->text());
    showNotices(check.notices);
    // NothingPending means there is no new record to save, so the buttons simply go back to
    // browsing; any step other than Ready stops here after its notices.
    if (check.step == NewEventCheck::Step::NothingPending)
        showBrowsing();
    if (check.step != NewEventCheck::Step::Ready)
        return;

    // "Gravar Evento" keeps the focus, disabled, while the event is made, and has it again
    // after: the controls disabled meanwhile do not pass it along.
    QPointer<QWidget> start = focusWidget();
    {
        // Each FocusHold scope disables controls while focusNextPrevChild refuses to move the
        // focus, so the focus stays where it was.
        const FocusHold hold(this);
        showBrowsing();
        m_eventName->setEnabled(false);
        m_creationDate->setEnabled(false);
        m_navigator->setEnabled(false);
        m_deleteButton->setEnabled(false);
        m_connectButton->setEnabled(false);
        m_newButton->setEnabled(false);
    }
    // From here until the build returns, reject and closeEvent refuse to close the window.
    m_busy = true;

    EventOutcome r;
    {
        WaitCursor wait;
        r = buildNewEvent();
    }
    m_busy = false;
    {
        const FocusHold hold(this);
        m_creationProgress->setVisible(false);
        m_deleteButton->setEnabled(true);
        m_connectButton->setEnabled(true);
        m_newButton->setEnabled(true);
        m_navigator->setEnabled(true);
        // Run last so the boxes follow the event that is current after the build, disabled again
        // if it is the default one.
        lockDefaultEventFields();
    }
    // start is a QPointer, so it is null if the widget that had the focus was destroyed meanwhile.
    returnFocus(start);
    showNotices(r.notices);
}

bool EventsWindow::focusNextPrevChild(bool next)
{
    // Returning true tells Qt the focus move was handled, so no other control takes the focus.
    if (FocusHold::holds(this))
        return true;
    return QDialog::focusNextPrevChild(next);
}

// The bar starts at 0 of 100; each report then resets the range, so position 30 of maximum 120
// shows 25%.
EventOutcome EventsWindow::buildNewEvent()
{
    m_creationProgress->setRange(0, 100);
    m_creationProgress->setValue(0);
    m_creationProgress->setVisible(true);
    return m_list.buildNewEvent([this](int position, int maximum) {
        m_creationProgress->setRange(0, maximum);
        m_creationProgress->setValue(position);
        // processEvents repaints the bar and keeps the window answering during the build, which is
        // why m_busy guards closing meanwhile.
        QCoreApplication::processEvents();
    });
}

void EventsWindow::deleteOrCancelEvent()
{
    // While a new record is being typed, the right button cancels it instead of deleting anything.
    if (m_mode == Mode::NewEvent) {
        m_list.cancelEditing();
        showBrowsing();
        return;
    }
    const EventOutcome asked = m_list.confirmDeletion(askThroughDialogs());
    // A refused or declined deletion only shows its notices and deletes nothing.
    if (!asked.done) {
        showNotices(asked.notices);
        return;
    }
    EventOutcome r;
    {
        WaitCursor wait;
        r = m_list.deleteCurrent();
    }
    // Only a real deletion changes the current record, so only then are the boxes re-locked.
    if (r.done)
        lockDefaultEventFields();
    showNotices(r.notices);
}

void EventsWindow::reject()
{
    // Escape does nothing while an event is being built, or while the chooser has not yet
    // connected an event.
    if (m_busy || (isChooser() && !m_connected))
        return;
    QDialog::reject();
}

void EventsWindow::closeEvent(QCloseEvent* e)
{
    // The same rule as reject, applied to closing through the title bar.
    if (m_busy || (isChooser() && !m_connected)) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace orb::app
