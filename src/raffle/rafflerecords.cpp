/*
 * Keeps the raffle window's record of Rifa_cad. Free helpers decide which picture a raffle shows,
 * whether its price panel shows, and which raffle the start of a name finds, while RaffleRecord
 * wraps one Dataset over the table. The Dataset's edit, insert and post signals drive the view
 * state (Browsing or Editing, save enabled), and viewChanged tells the window each time that state
 * is set. Each button step returns a RecordOutcome instead of showing anything: database errors
 * become notices, and flags tell the window what to show again. move() does nothing until open()
 * has run, while beginEdit() opens the table itself.
 */
#include "raffle/rafflerecords.h"
#include "app/programfolder.h"
#include "app/tables.h"
#include "platform/storage/database.h"
#include "platform/storage/dataset.h"
#include "raffle/raffleblocks.h"

#include <QDir>
#include <QFileInfo>

using namespace orb::platform;

namespace orb::raffle {

QString defaultPicturePath()
{
    return QDir(app::programFolder()).filePath(QStringLiteral("Rifa/SemImagem.jpg"));
}

static bool isFile(const QString& path)
{
    // A blank or whitespace-only path counts as no file, so QFileInfo is never asked about an
    // empty name.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

QString picturePathFor(const QString& storedPath)
{
    if (isFile(storedPath))
        return storedPath;
    const QString fallback = defaultPicturePath();
    // When neither the stored file nor the installed default exists, the empty string tells the
    // caller to show no picture.
    return isFile(fallback) ? fallback : QString();
}

bool pictureMissing(const QString& storedPath)
{
    // A blank path means no picture was ever set, and that is not reported as missing; only a
    // named path whose file is gone counts.
    return !storedPath.trimmed().isEmpty() && !isFile(storedPath);
}

Notice missingPictureNotice(const QString& storedPath)
{
    return plainNotice(QStringLiteral("Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi gravada (")
                       + storedPath + QStringLiteral(" )"));
}

bool priceShown(const QString& price, const QString& date)
{
    // Either value alone is enough: a blank price with a date "10/05" still shows the panel.
    return !price.trimmed().isEmpty() || !date.trimmed().isEmpty();
}

std::optional<qint64> findRaffle(Database& db, const QString& start)
{
    // An empty start would match every raffle, since a zero-length prefix equals the empty string,
    // so it finds nothing instead.
    if (start.isEmpty())
        return std::nullopt;
    // substr compares exactly, so the letter case counts as the find asks.
    const QVariant code = db.scalar(
        QStringLiteral("SELECT Codigo FROM Rifa_cad WHERE substr(Nome_rifa, 1, length(?)) = ? ORDER BY Codigo LIMIT 1"),
        {start, start});
    // No matching row gives an invalid or null value; when several names match, ORDER BY Codigo
    // LIMIT 1 returns the lowest code.
    if (!code.isValid() || code.isNull())
        return std::nullopt;
    return code.toLongLong();
}

// ---------------------------------------------------------------------------- the record

namespace {
Notice errorNotice(const DbError& e)
{
    // Database error notices carry no title, only the driver's message and the error icon.
    return {QString(), e.message(), MsgIcon::Error};
}
} // namespace

RaffleRecord::RaffleRecord(Database& db, Options options, QObject* parent)
    : QObject(parent), m_db(db), m_raffles(new Dataset(&db, this)), m_options(options)
{
    m_raffles->setObjectName(QStringLiteral("raffles"));
    m_raffles->setTable(app::tables::rifaCad());
    // Typing in a bound editor starts an edit; a post, wherever it came from, ends it.
    connect(m_raffles, &Dataset::afterEdit, this, [this] { setView(RecordMode::Editing, true); });
    connect(m_raffles, &Dataset::afterInsert, this, [this] { setView(RecordMode::Editing, true); });
    // A post from any source disables saving again, and save() relies on this to leave the record
    // browsing.
    connect(m_raffles, &Dataset::afterPost, this, [this] { setView(RecordMode::Browsing, false); });
}

void RaffleRecord::setView(RecordMode mode, bool saveEnabled)
{
    m_view.mode = mode;
    m_view.saveEnabled = saveEnabled;
    // Emitted on every call, even when the mode and the flag are unchanged.
    emit viewChanged();
}

bool RaffleRecord::hasRaffle() const
{
    return m_raffles->isActive() && !m_raffles->isEmpty();
}

QString RaffleRecord::field(const QString& name) const
{
    // Unlike storedPicture(), an open but empty table is still asked for the field.
    return m_raffles->isActive() ? m_raffles->text(name) : QString();
}

QString RaffleRecord::storedPicture() const
{
    return hasRaffle() ? m_raffles->text(QStringLiteral("Imagem_rifa")) : QString();
}

int RaffleRecord::storedPictureMode() const
{
    // A null Imagem_tipo and a missing raffle both give -1, the same value the form uses for no
    // picture mode chosen.
    return hasRaffle() && !m_raffles->isNull(QStringLiteral("Imagem_tipo")) ? m_raffles->integer(QStringLiteral("Imagem_tipo"))
                                                                           : -1;
}

void RaffleRecord::open()
{
    m_raffles->open();
}

RecordOutcome RaffleRecord::move(Move to)
{
    RecordOutcome out;
    // A closed table gives an empty outcome with no notice.
    if (!m_raffles->isActive())
        return out;
    try {
        switch (to) {
        case Move::First: m_raffles->first(); break;
        case Move::Prior: m_raffles->prior(); break;
        case Move::Next: m_raffles->next(); break;
        case Move::Last: m_raffles->last(); break;
        }
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
    }
    return out;
}

void RaffleRecord::beginEdit()
{
    // Opening first gives edit() a record to work on.
    if (!m_raffles->isActive())
        m_raffles->open();
    // edit() is called only when not already editing, so a pending edit keeps its typed values.
    if (!m_raffles->isEditing())
        m_raffles->edit();
    // Keeps the current mode and only enables saving; when edit() ran, its afterEdit signal has
    // already switched the mode to Editing.
    setView(m_view.mode, true);
}

RecordOutcome RaffleRecord::newOrCancel()
{
    RecordOutcome out;
    // A locked record refuses both meanings of the button, Novo and Cancelar.
    if (m_options.recordsLocked) {
        out.notices << boxNotice(TitleOrbalume5Caps,
                                 QStringLiteral("Você está usando um Módulo Compacto de Impressão. Não é permitido Criar Novas Rifas"),
                                 MsgIcon::Warning);
        return out;
    }
    try {
        // In Browsing the button means Novo; in Editing it means Cancelar.
        if (m_view.mode == RecordMode::Browsing) {
            m_raffles->insert(); // the insert turns the record to editing
            out.newRaffle = true;
            return out;
        }
        // The buttons show browsing before the table moves.
        setView(RecordMode::Browsing, false);
        // The state is read before cancel(), which ends the insert.
        const bool wasInsert = m_raffles->state() == Dataset::Insert;
        m_raffles->cancel();
        if (wasInsert) {
            out.showRaffle = true; // dropping a new raffle makes another one current
        } else {
            // After an edit is cancelled the stored values are current again, so the stored
            // picture mode is handed back for the window to select.
            const int mode = m_raffles->isNull(QStringLiteral("Imagem_tipo")) ? -1 : m_raffles->integer(QStringLiteral("Imagem_tipo"));
            out.storedPictureMode = mode;
        }
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
    }
    return out;
}

RecordOutcome RaffleRecord::save(const RaffleForm& form)
{
    RecordOutcome out;
    // Both checks run before any edit starts, so a refused save leaves the record as it was.
    if (form.ticketTypeIndex < 0) {
        out.notices << boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe o TIPO"), MsgIcon::Warning);
        return out;
    }
    // A package's raffle saves without a picture mode (stored as -1).
    if (form.pictureModeIndex < 0 && !m_options.module) {
        out.notices << boxNotice(TitleOrbalume50, QStringLiteral("Favor, informe a posição da Imagem"), MsgIcon::Warning);
        return out;
    }
    try {
        beginEdit();
        // A package's raffle may store -1 here.
        m_raffles->setValue(QStringLiteral("Imagem_tipo"), form.pictureModeIndex);
        m_raffles->setValue(QStringLiteral("Tipo"), form.ticketType);
        // Module with an empty path gives None; otherwise an empty path with picture mode 0 gives
        // Default; any other case, such as an empty path with mode 1, stays Unchanged.
        if (m_options.module && form.picturePath.isEmpty())
            out.picture = RecordOutcome::Picture::None; // no default picture in a package
        else if (form.picturePath.isEmpty() && form.pictureModeIndex == 0)
            out.picture = RecordOutcome::Picture::Default;
        // The post fires afterPost, which returns the view to Browsing with saving disabled.
        m_raffles->post();
    } catch (const DbError& e) {
        // On an error saved stays false and the success notice is not added.
        out.notices << errorNotice(e);
        return out;
    }
    out.saved = true; // the post turned the record back to browsing
    out.notices << plainNotice(QStringLiteral("Dados da Rifa gravados com Sucesso!"));
    return out;
}

RecordOutcome RaffleRecord::remove(const Ask& ask)
{
    RecordOutcome out;
    if (m_options.recordsLocked) {
        out.notices << plainNotice(QStringLiteral("Não permitido usando o Módulo de Impressão!"));
        return out;
    }
    // With no current raffle there is nothing to delete, and no notice is given.
    if (!hasRaffle())
        return out;
    // Any answer other than Yes cancels the delete.
    if (ask(question(QStringLiteral("Exclusão de Rifa"), QStringLiteral("Deseja Excluir esse Cadastro de Rifa?"),
                     MsgIcon::Question)) != Yes) {
        out.notices << plainNotice(QStringLiteral("Processo Cancelado!"));
        return out;
    }
    try {
        m_raffles->remove();
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
        return out;
    }
    out.notices << plainNotice(QStringLiteral("Rifa Excluída com Sucesso!"));
    // After the delete another raffle is current, so the window shows it afresh.
    out.showRaffle = true;
    return out;
}

RecordOutcome RaffleRecord::find(const QString& start)
{
    RecordOutcome out;
    try {
        const std::optional<qint64> code = findRaffle(m_db, start);
        // No matching name and a failed locate give the same notice; a successful locate makes the
        // found raffle current.
        if (!code || !m_raffles->locate(QStringLiteral("Codigo"), *code))
            out.notices << plainNotice(QStringLiteral("Rifa não localizada!"));
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
    }
    return out;
}

RecordOutcome RaffleRecord::takePicture(const QString& file, const QString& storedPath)
{
    RecordOutcome out;
    try {
        beginEdit();
        // A chosen path that is not a file stores nothing and returns an empty outcome.
        if (!QFileInfo(file).isFile())
            return out;
        // The field gets storedPath; `file` is only checked for existence.
        m_raffles->setValue(QStringLiteral("Imagem_rifa"), storedPath);
        setView(RecordMode::Editing, true);
        out.pictureTaken = true;
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
    }
    return out;
}

RecordOutcome RaffleRecord::choosePictureMode()
{
    RecordOutcome out;
    try {
        beginEdit();
    } catch (const DbError& e) {
        out.notices << errorNotice(e);
    }
    // The view is set to Editing even when beginEdit() threw.
    setView(RecordMode::Editing, true);
    return out;
}

} // namespace orb::raffle
