#include "platform/widgets/readonlyfield.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace orb::widgets {

namespace {

// A text box that can be read, not typed into: named by its caption, its value offered as its
// text, which a screen reader reads after the name ("Saldo Atual, read only text, 100") and
// reads anew from the field itself, so it is never stale. The line edit tells assistive tools
// each time its cursor moves (a new value puts it at the end); a box with no text to read
// would make those events errors of the screen reader's bridge.
class ReadOnlyFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyFieldAccessible(ReadOnlyField* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

    ReadOnlyField* field() const { return static_cast<ReadOnlyField*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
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
            return field()->text();
        if (t == QAccessible::Name && field()->accessibleName().isEmpty())
            return field()->caption();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: the value, with no selection and the cursor where the field has it.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    // One line: a line asked for at any offset, the end included, is the whole value.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary
            && boundary != QAccessible::NoBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        *startOffset = 0;
        *endOffset = characterCount();
        return field()->text();
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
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
