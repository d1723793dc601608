/*
 * Turns a refused database write into operator text by its fault. Busy, disk full and read-only
 * get their own sentences, and anything else falls back to the engine's message. ballRefused picks
 * the wording for a drawn or a typed ball and attaches the engine's detail.
 */
#include "draw/refusedwrite.h"
#include "platform/services/technicaldetail.h"
#include "platform/storage/database.h"
#include "platform/text/utf8.h"

using namespace orb::platform;

namespace orb::draw {

QString refusedWriteText(const DbError& e, const QString& undone, const QString& again)
{
    switch (e.fault()) {
    case DbError::Fault::Busy:
        return t("O banco de dados está em uso por outro programa: %1. Feche o outro programa e %2.").arg(undone, again);
    case DbError::Fault::DiskFull:
        return t("Não há espaço em disco: %1. Libere espaço no disco e %2.").arg(undone, again);
    case DbError::Fault::ReadOnly:
        // Read-only takes only `undone`; `again` is dropped.
        return t("A pasta de dados não pode ser alterada (somente leitura): %1.").arg(undone);
    case DbError::Fault::Other:
        break;
    }
    return {};
}

Notice ballRefused(const DbError& e, bool typed)
{
    const QString text = typed ? refusedWriteText(e, t("a pedra não foi registrada e nada mudou"), t("registre a pedra de novo"))
                               : refusedWriteText(e, t("a pedra não foi sorteada e nada mudou"), t("sorteie a pedra de novo"));
    if (text.isEmpty())
        return errorNotice(e.message());
    // Which file refused, and the engine's own words, for whoever must fix it.
    const QString engine = e.technicalDetail().isEmpty() ? e.message() : e.lead() + QLatin1Char(' ') + e.technicalDetail();
    return errorNotice(withTechnicalDetail(text, engine));
}

} // namespace orb::draw
