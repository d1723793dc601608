#include "platform/widgets/readonlyfield.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orb::widgets {

namespace {

class ReadOnlyFieldAccessible : public QAccessibleWidget {
public:
    explicit ReadOnlyFieldAccessible(ReadOnlyField* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        auto* f = static_cast<ReadOnlyField*>(widget());
        if (t == QAccessible::Value)
            return f->text();
        if (t == QAccessible::Name && f->accessibleName().isEmpty())
            return f->spokenValue();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* readOnlyFieldAccessible(const QString&, QObject* o)
{
    if (auto* f = qobject_cast<ReadOnlyField*>(o))
        return new ReadOnlyFieldAccessible(f);
    return nullptr;
}

} // namespace

ReadOnlyField::ReadOnlyField(QWidget* parent) : QLineEdit(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(readOnlyFieldAccessible);
        return true;
    }();
    (void)installed;
    setReadOnly(true);
    // The background of the window, not of a box to type in.
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
    // The name holds the value: a new value is a new name, which a screen reader is told of.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (accessibleName().isEmpty()) {
            QAccessibleEvent e(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    });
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
