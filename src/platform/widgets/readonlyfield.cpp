#include "platform/widgets/readonlyfield.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orb::widgets {

namespace {

class ReadOnlyFieldAccessible : public QAccessibleWidget {
public:
    explicit ReadOnlyFieldAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLineEdit*>(widget())->text();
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
}

} // namespace orb::widgets
