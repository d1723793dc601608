#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/textfields.h"

#include <QAccessible>
#include <QKeyEvent>
#include <algorithm>

namespace orb::widgets {

ReadOnlyField::ReadOnlyField(QWidget* parent) : QLineEdit(parent)
{
    // Its interface is the text fields' (textfields.cpp): named by its caption, read-only.
    hearTextFieldsWhole();
    setReadOnly(true);
    // The background of the window, not of a box to type in.
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
}

void ReadOnlyField::setCaption(const QString& caption)
{
    m_caption = caption;
}

QString ReadOnlyField::spokenValue() const
{
    const QString value = text().simplified();
    if (value.isEmpty())
        return m_caption;
    return m_caption.isEmpty() ? value : m_caption + QStringLiteral(": ") + value;
}

void ReadOnlyField::setSpokenText(const QString& spoken)
{
    if (spoken != m_spokenText)
        m_spokenCursor = 0;
    m_spokenText = spoken;
}

int ReadOnlyField::shownOffset(int spokenOffset) const
{
    // The text heard is taken for the text shown with words or spaces put in: each character
    // heard that is the next one shown stands for it.
    const QString shown = text();
    int at = 0;
    for (int i = 0; i < spokenOffset && i < m_spokenText.size() && at < shown.size(); ++i)
        if (m_spokenText.at(i) == shown.at(at))
            ++at;
    return at;
}

void ReadOnlyField::focusInEvent(QFocusEvent* event)
{
    // Reached anew, the text heard is read from its start.
    m_spokenCursor = 0;
    QLineEdit::focusInEvent(event);
}

void ReadOnlyField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (m_spokenText.isEmpty() || (mods != Qt::NoModifier && mods != Qt::ControlModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool byWord = mods == Qt::ControlModifier;
    const int length = int(m_spokenText.size());
    int to = m_spokenCursor;
    switch (event->key()) {
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = length;
        break;
    case Qt::Key_Left:
        if (byWord) {
            const QList<int> starts = wordStarts(m_spokenText);
            auto before = std::lower_bound(starts.begin(), starts.end(), m_spokenCursor);
            to = before == starts.begin() ? 0 : *std::prev(before);
        } else {
            to = std::max(0, m_spokenCursor - 1);
        }
        break;
    case Qt::Key_Right:
        if (byWord) {
            const QList<int> starts = wordStarts(m_spokenText);
            auto after = std::upper_bound(starts.begin(), starts.end(), m_spokenCursor);
            to = after == starts.end() ? length : *after;
        } else {
            to = std::min(length, m_spokenCursor + 1);
        }
        break;
    default:
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (to != m_spokenCursor)
        moveSpokenCursor(to);
}

void ReadOnlyField::moveSpokenCursor(int to)
{
    m_spokenCursor = to;
    // The edit would tell its own move, an offset in the text shown: the screen reader is told
    // the move in the text it reads instead.
    const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    setCursorPosition(shownOffset(to));
    QAccessible::installUpdateHandler(told);
    QAccessibleTextCursorEvent moved(this, to);
    QAccessible::updateAccessibility(&moved);
}

} // namespace orb::widgets
