#include "draw/windows/commitmentfield.h"
#include "platform/text/utf8.h"
#include "platform/widgets/spoken.h"

#include <QRegularExpression>

namespace orb::draw {

using platform::t;

namespace {

constexpr const char* ToldProperty = "orbCommitmentTold";
constexpr qsizetype ShortForm = 16; // what the public display shows of C

QString inFours(const QString& code)
{
    QStringList groups;
    for (qsizetype i = 0; i < code.size(); i += 4)
        groups << code.mid(i, 4);
    return groups.join(QLatin1Char(' '));
}

} // namespace

CommitmentField::CommitmentField(QWidget* parent) : widgets::ReadOnlyField(parent) {}

void CommitmentField::showNight(const std::optional<record::NightInfo>& night)
{
    const QString caption = record::commitmentCaption(night);
    if (text() != caption)
        setText(caption);
    setSpokenText(spokenCommitment(caption));
    const QByteArray c = night && !night->closed ? night->commitment : QByteArray();
    const QVariant told = property(ToldProperty);
    setProperty(ToldProperty, c);
    // The first caption is what the window opens with; a new C after it was just published.
    if (told.isValid() && !c.isEmpty() && told.toByteArray() != c)
        widgets::announce(this, commitmentPublishedText(*night));
}

void CommitmentField::showNothing()
{
    clear();
    setSpokenText(QString());
}

QString spokenCommitment(const QString& caption)
{
    static const QRegularExpression code(QStringLiteral("[0-9a-fA-F]{32,}"));
    const QRegularExpressionMatch m = code.match(caption);
    if (!m.hasMatch())
        return {};
    const QString c = m.captured();
    return caption.left(m.capturedStart()) + t("início ") + inFours(c.left(ShortForm)) + t(". Completo: ") + inFours(c)
           + caption.mid(m.capturedEnd());
}

QString commitmentPublishedText(const record::NightInfo& night)
{
    if (night.version >= 2)
        return t("Compromisso da rodada %1 publicado").arg(night.round);
    return t("Compromisso da noite %1 publicado").arg(night.night);
}

} // namespace orb::draw
