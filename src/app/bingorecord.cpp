/*
 * Edits the session's bingo record. open reads the stored model text, activates that model in the
 * session and fills the view with its description and prize count. chooseModel switches the
 * session's card table to the chosen model. save, takeEventDate and setPrizeCount act only while
 * the record is in edit mode, which beginEdit starts. Prize counts go through scrambleText both
 * when written and when read, each model in its own field.
 */
#include "app/bingorecord.h"
#include "app/scrambler.h"
#include "app/session.h"
#include "platform/storage/dataset.h"
#include "platform/text/dates.h"

using namespace orb::platform;

namespace orb::app {

namespace {

// Shown by open for the 20 model; chooseModel uses the longer Standard20Chosen text instead.
const char* const Standard20Shown = "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão - Mais Usado";
const char* const Standard20Chosen = "[ 75 Pedras no Globo x 20 Números para Bater ] Padrão Mais Usado e Melhor Performance";
const char* const Model25 = "[ 75 Pedras no Globo x 25 Números para Bater ]";
const char* const Model15 = "[ 75 Pedras no Globo x 15 Números para Bater ]";

// Each model keeps its own prize count.
QString prizeCountField(const QString& modelText)
{
    // For example "75x25" maps to Total_premio25; any other text, including "75x20" or an empty
    // one, maps to Total_premio.
    return QString::fromLatin1(modelText == QLatin1String("75x25")   ? "Total_premio25"
                               : modelText == QLatin1String("75x15") ? "Total_premio15"
                                                                     : "Total_premio");
}

} // namespace

BingoRecordEditor::BingoRecordEditor(Session& session) : m_session(session), m_record(session.bingoRecord) {}

QString BingoRecordEditor::storedPrizeCount(const QString& modelText) const
{
    return scrambleText(m_record->text(prizeCountField(modelText)));
}

void BingoRecordEditor::open()
{
    m_record->open();
    const QString modelText = m_record->text(QStringLiteral("ModeloB"));
    const auto model = modelFromText(modelText);
    // A model text that modelFromText does not recognize leaves the session and the view
    // untouched.
    if (!model)
        return;
    m_session.activateModel(*model);
    m_view.prizeCount = storedPrizeCount(modelText);
    m_view.modelUnset = modelText.isEmpty();
    m_view.modelDescription = QString::fromUtf8(model->model == 20 ? Standard20Shown : model->model == 25 ? Model25 : Model15);
}

bool BingoRecordEditor::beginEdit()
{
    if (!m_record->isActive())
        return false;
    if (!m_record->isEditing())
        m_record->edit();
    return true;
}

void BingoRecordEditor::chooseModel(const QString& modelText)
{
    // Characters 3 and 4 of the text: "75x25" gives 25. Text that is not a number gives 0, which
    // save takes as no model chosen.
    m_chosenModel = modelText.mid(3, 2).toInt();
    const auto model = modelFromText(modelText);
    if (!model)
        return;
    m_view.modelDescription = QString::fromUtf8(model->model == 20 ? Standard20Chosen : model->model == 25 ? Model25 : Model15);
    // The card dataset is closed before its table is switched to the chosen model's.
    m_session.activeCards->close();
    m_session.activeCards->setTable(model->cardTable);
    m_view.prizeCount = storedPrizeCount(modelText);
}

BingoRecordOutcome BingoRecordEditor::takeEventDate(const QString& dateText)
{
    if (!m_record->isEditing())
        return {true};
    QString bare = dateText;
    bare.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    // Removing the mask characters leaves "__/__/__" empty, so an untouched field is accepted.
    if (bare.isEmpty())
        return {true}; // the empty mask leaves the date as it was
    const QDate date = parseShortDate(dateText);
    if (!date.isValid())
        return {false, {Notice{QStringLiteral("Atenção"), QStringLiteral("Data inválida!"), MsgIcon::Error, Ok, Ok}}, true};
    m_record->setDate(QStringLiteral("REALIZAR"), date);
    return {true};
}

BingoRecordOutcome BingoRecordEditor::save(const QString& dateText)
{
    if (!m_record->isEditing())
        return {};
    // The cover picture is cleared only when a model was chosen and it differs from the session's
    // current one.
    if (m_chosenModel != 0 && m_chosenModel != m_session.cardModel)
        m_record->clearField(QStringLiteral("Art_capa")); // cover pictures are chosen per model
    BingoRecordOutcome outcome = takeEventDate(dateText);
    // A rejected date returns before post, so the record stays in edit mode with its changes.
    if (!outcome.done)
        return outcome;
    m_record->post();
    outcome.notices << plainNotice(QStringLiteral("Dados gravados com sucesso!"));
    return outcome;
}

void BingoRecordEditor::activateModel(const QString& modelText)
{
    const auto model = modelFromText(modelText);
    if (!model)
        return;
    m_session.activateModel(*model);
    m_view.prizeCount = storedPrizeCount(modelText);
}

bool BingoRecordEditor::setPrizeCount(const QString& modelText, const QString& count)
{
    if (!m_record->isEditing())
        return false;
    m_record->setValue(prizeCountField(modelText), scrambleText(count));
    // Reports whether the record is still in Edit state after the value is set.
    return m_record->state() == Dataset::Edit;
}

void BingoRecordEditor::discard()
{
    m_record->cancel();
}

} // namespace orb::app
