/*
 * Keeps the notes as the Notas field of the first row of the anot table in the program database.
 * save puts the record into edit when needed and returns a thrown failure as an error notice
 * instead of letting it escape.
 */
#include "app/manager/notes.h"
#include "app/session.h"
#include "app/tables.h"

using namespace orb::platform;

namespace orb::app {

namespace {
const QString NotesField = QStringLiteral("Notas");
} // namespace

Notes::Notes(Session& session) : m_record(session.programDatabase)
{
    m_record.setObjectName(QStringLiteral("notes"));
    m_record.setTable(tables::anot());
}

QString Notes::load()
{
    m_record.open();
    m_record.first();
    return m_record.text(NotesField);
}

void Notes::beginEdit()
{
    if (!m_record.isActive())
        m_record.open();
    if (!m_record.isEditing())
        m_record.edit();
}

NotesOutcome Notes::save(const QString& text)
{
    try {
        // Opens the table first when load was never called.
        beginEdit();
        m_record.setValue(NotesField, text);
        m_record.post();
    } catch (const std::exception& e) {
        return {false, {errorNotice(QString::fromStdString(e.what()))}};
    }
    return {true, {}};
}

} // namespace orb::app
