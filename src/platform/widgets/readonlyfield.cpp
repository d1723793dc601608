#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/textfields.h"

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

} // namespace orb::widgets
