#include "draw/windows/commitmentfield.h"
#include "platform/text/utf8.h"
#include "platform/widgets/spoken.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

namespace orb::draw {

using platform::t;

namespace {

constexpr const char* ToldProperty = "orbCommitmentTold";
constexpr qsizetype ShortForm = 16; // what the public display shows of C

const QRegularExpression& codePattern()
{
    static const QRegularExpression code(QStringLiteral("[0-9a-fA-F]{32,}"));
    return code;
}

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
    const QVariant told = property(ToldProperty);
    setProperty(ToldProperty, caption);
    showCaption(caption);
    // The first caption is what the window opens with; one after it was just changed.
    if (!told.isValid() || told.toString() == caption)
        return;
    m_changed = night;
    // A caption with a C is told once the key that made it is done. One without (the night
    // opened, its round not yet) is often a step on the way to one with (the first ball opens
    // both): told only if it is still shown a moment later.
    const int serial = ++m_changes;
    const bool settled = night && (night->closed || !night->commitment.isEmpty());
    QTimer::singleShot(settled ? 0 : 1500, this, [this, serial] {
        if (serial == m_changes)
            widgets::announce(this, commitmentChangedText(m_changed));
    });
}

void CommitmentField::showNothing()
{
    showCaption(QString());
}

void CommitmentField::showCaption(const QString& caption)
{
    if (text() == caption)
        return;
    // The edit would tell its new text and caret as shown; the screen reader reads the text
    // heard, and the change is told in a sentence.
    const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    setText(caption);
    setSpokenText(spokenCommitment(caption));
    setCursorPosition(0);
    QAccessible::installUpdateHandler(told);
}

int CommitmentField::shownOffset(int spokenOffset) const
{
    const QRegularExpressionMatch m = codePattern().match(text());
    const int start = int(m.capturedStart());
    if (!m.hasMatch() || spokenOffset <= start)
        return std::min(spokenOffset, int(text().size()));
    const int length = int(m.capturedLength());
    // In the text heard: "início " and the short form in fours, ". Completo: " and the code in
    // fours, then what follows the code on screen.
    const auto grouped = [](int digits) { return digits + (digits - 1) / 4; };
    const int shortAt = start + int(t("início ").size());
    const int shortEnd = shortAt + grouped(int(std::min<qsizetype>(ShortForm, length)));
    const int wholeAt = shortEnd + int(t(". Completo: ").size());
    const int wholeEnd = wholeAt + grouped(length);
    const auto digitAt = [](int inGroups) { return inGroups - inGroups / 5; };
    if (spokenOffset < shortAt)
        return start;
    if (spokenOffset < shortEnd)
        return start + digitAt(spokenOffset - shortAt);
    if (spokenOffset < wholeAt)
        return start;
    if (spokenOffset < wholeEnd)
        return start + digitAt(spokenOffset - wholeAt);
    return std::min(start + length + spokenOffset - wholeEnd, int(text().size()));
}

QString spokenCommitment(const QString& caption)
{
    const QRegularExpressionMatch m = codePattern().match(caption);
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

QString commitmentChangedText(const std::optional<record::NightInfo>& night)
{
    if (!night)
        return t("Compromisso: a noite ainda não foi aberta");
    const QString shortForm = inFours(QString::fromLatin1(night->commitment.left(ShortForm)));
    if (night->closed)
        return t("Noite %1 encerrada, compromisso início %2").arg(night->night).arg(shortForm);
    if (night->commitment.isEmpty())
        return t("Noite %1 aberta, compromisso publicado na primeira pedra da rodada").arg(night->night);
    return commitmentPublishedText(*night) + t(", início %1").arg(shortForm);
}

} // namespace orb::draw
