/*
 * Keeps the events window's list of Event_ger records in the program database, with record 1
 * treated as the default event. Browsing moves the current record. A new event takes three calls
 * in order: startNewEvent appends, checkNewEvent stores the folder in m_newEventFolder, and
 * buildNewEvent builds and posts. Connection and deletion hand off to the functions of events.h
 * and keep the list in step with their outcome.
 */
#include "app/manager/eventlist.h"
#include "app/programfolder.h"
#include "app/session.h"
#include "app/tables.h"
#include "platform/services/services.h"

using namespace orb::platform;

namespace orb::app {

EventList::EventList(Session& session) : m_session(session), m_records(session.programDatabase)
{
    m_records.setTable(tables::eventGer());
}

EventListView EventList::view() const
{
    EventListView v;
    v.newEvent = m_records.state() == Dataset::Insert;
    // Record numbers start at 1 and grid rows at 0, so record 3 is row 2; record 1 is the default
    // event.
    v.defaultEvent = m_records.recNo() == 1;
    if (m_records.isActive())
        v.currentRow = m_records.recNo() - 1;
    return v;
}

void EventList::reload()
{
    // An open list is refreshed so rows changed elsewhere show. open() covers a list not yet
    // opened, and first() brings back the top record.
    if (m_records.isActive())
        m_records.refresh();
    m_records.open();
    m_records.first();
}

bool EventList::move(EventMove to)
{
    if (!m_records.isActive())
        return false;
    switch (to) {
    case EventMove::First: m_records.first(); break;
    case EventMove::Prior: m_records.prior(); break;
    case EventMove::Next: m_records.next(); break;
    case EventMove::Last: m_records.last(); break;
    }
    return true;
}

void EventList::choose(int row)
{
    // A negative row means no selection and is ignored. Moving to the record that is already
    // current is skipped.
    if (row >= 0 && m_records.isActive() && m_records.recNo() != row + 1)
        m_records.setRecNo(row + 1);
}

void EventList::startNewEvent()
{
    m_records.append();
    // CAMINHO_BD stays empty here; createEvent fills it once the folder is built.
    m_records.setDate(QStringLiteral("DATA_CR"), services().clock->today());
}

void EventList::cancelEditing()
{
    m_records.cancel();
}

NewEventCheck EventList::checkNewEvent(const QString& typedName)
{
    if (m_records.state() != Dataset::Insert) {
        // Nothing new is pending: saving would only hand an existing event a new folder.
        NewEventCheck check{NewEventCheck::Step::NothingPending, {}};
        // On the default event, any edit is dropped and a refusal is added to the NothingPending
        // result.
        if (m_records.recNo() == 1) {
            m_records.cancel();
            check.notices << plainNotice(QStringLiteral("Não é permitido Editar ou até mesmo Excluir o Evento Padrão!"));
        }
        return check;
    }
    if (typedName.trimmed().isEmpty())
        return {NewEventCheck::Step::Refused,
                {boxNotice(EventsTitle, QStringLiteral("Informe um nome para o Evento"), MsgIcon::Warning)}};
    // The folder is chosen before anything is built. buildNewEvent relies on m_newEventFolder as
    // set here, so it follows a Ready result.
    const EventFolderChoice choice = chooseEventFolder(*m_session.programDatabase, programFolder());
    if (choice.folderName.isEmpty())
        return {NewEventCheck::Step::Refused, choice.notices};
    m_newEventFolder = choice.folderName;
    return {NewEventCheck::Step::Ready, {plainNotice(QStringLiteral("Aguarde todo o processo de Criação e Preparação..."))}};
}

EventOutcome EventList::buildNewEvent(const EventProgress& progress)
{
    return createEvent(m_records, m_newEventFolder, progress);
}

EventOutcome EventList::connectCurrent(const QString& typedName)
{
    if (typedName.isEmpty())
        return {false,
                {boxNotice(EventsTitle, QStringLiteral("Informe o Nome de um Evento e SALVE...Depois poderá se conectar!"),
                           MsgIcon::Warning)}};
    if (m_records.isEditing())
        return {false,
                {boxNotice(EventsTitle,
                           QStringLiteral("Você está em um Edição/Criação de um Evento. Salve ou Cancele para Se "
                                          "Conectar com algum Já Criado!"),
                           MsgIcon::Warning)}};
    // With only the default event listed, there is nothing to switch to.
    if (m_records.recordCount() < 2)
        return {false,
                {plainNotice(QStringLiteral(
                    "Você só tem 1 evento, não precisa existir Conexão, pois sendo apenas 1, esse já está em Uso, e  é o "
                    "Padrão para Todos os Eventos de Bingos!"))}};
    const QString folderName = m_records.text(QStringLiteral("CAMINHO_BD"));
    const QString eventName = m_records.text(QStringLiteral("EVENTO_GER"));
    // The first record is the default event, whatever its folder field holds.
    const QString target = m_records.recNo() == 1 ? QString() : folderName;
    // The session announces the event only when the connection went through.
    const EventOutcome r = connectEvent(m_session, target, eventName);
    if (r.done)
        m_session.tellEventConnected(eventName);
    return r;
}

EventOutcome EventList::confirmDeletion(const Ask& ask) const
{
    return confirmEventDeletion(m_records, m_session.eventFolderName, ask);
}

EventOutcome EventList::deleteCurrent()
{
    // After a deletion the dataset is closed and reopened so the removed row is gone, and the
    // default event is current again.
    const EventOutcome r = deleteEvent(m_records, programFolder());
    if (r.done) {
        m_records.close();
        m_records.open();
        m_records.first();
    }
    return r;
}

} // namespace orb::app
