#include "platform/widgets/textfields.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/spoken.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QList>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>

namespace orb::widgets {

namespace {

// Where the pieces of `text` of the given kind start; the first starts at 0 and the last ends
// where the text ends, so that the pieces together are the whole text. No piece in no text.
QList<int> pieceStarts(const QString& text, QAccessible::TextBoundaryType boundary)
{
    QList<int> starts;
    if (text.isEmpty())
        return starts;
    starts << 0;
    auto each = [&](QTextBoundaryFinder::BoundaryType type, auto keep) {
        QTextBoundaryFinder finder(type, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
            if (keep(finder, int(at)))
                starts << int(at);
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        each(QTextBoundaryFinder::Grapheme, [](const QTextBoundaryFinder&, int) { return true; });
        break;
    case QAccessible::WordBoundary:
        // A word runs from its first letter or digit to the next word's, the spaces and signs
        // after it included: "R$ " and "10,00", "14/" "12/" "26".
        each(QTextBoundaryFinder::Word, [&text](const QTextBoundaryFinder& f, int at) {
            return (f.boundaryReasons() & QTextBoundaryFinder::StartOfItem) && text.at(at).isLetterOrNumber();
        });
        break;
    case QAccessible::SentenceBoundary:
        each(QTextBoundaryFinder::Sentence, [](const QTextBoundaryFinder&, int) { return true; });
        break;
    default:
        // A field holds one line: the line, the paragraph and the whole text are all of it.
        break;
    }
    return starts;
}

// The piece of `text` around `offset` (`step` 0), the one before it (-1) or after it (1).
// At the end of the text the piece around it is the last one, except for a character: there
// is none there. Where there is no such piece, an empty one at the start of the text (before)
// or at its end.
QString pieceOf(const QString& text, QAccessible::TextBoundaryType boundary, int offset, int step, int* startOffset,
                int* endOffset)
{
    const int length = int(text.size());
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QList<int> starts = pieceStarts(text, boundary);
    qsizetype index = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
    if (offset == length && boundary == QAccessible::CharBoundary)
        index = starts.size();
    index += step;
    if (index < 0 || index >= starts.size()) {
        *startOffset = *endOffset = step < 0 ? 0 : length;
        return {};
    }
    *startOffset = starts.at(index);
    *endOffset = index + 1 < starts.size() ? starts.at(index + 1) : length;
    return text.mid(*startOffset, *endOffset - *startOffset);
}

// The text interface of a field whose text a QLineEdit holds: the value as heard, one
// attribute run over all of it, the pieces around every offset, the cursor and selection of
// the edit.
class LineText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    virtual QLineEdit* edit() const = 0;

    // The value, or a star for each character of a hidden one. A field with a mask and nothing
    // typed shows only the mask's signs ("//" of a date, ":" of an hour): it is heard empty,
    // as any empty field, not as its punctuation.
    virtual QString heard() const
    {
        const QLineEdit* e = edit();
        switch (e->echoMode()) {
        case QLineEdit::Normal:
            if (!e->inputMask().isEmpty() && !hasWords(e->text()))
                return {};
            return e->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(e->text().size(), QLatin1Char('*'));
        }
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = heard();
        if (endOffset < 0 || endOffset > all.size())
            endOffset = int(all.size());
        startOffset = std::max(startOffset, 0);
        if (startOffset > endOffset)
            return {};
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(heard().size()); }
    // The value has no attributes of its own: one run covers it whole, wherever it is asked.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return pieceOf(heard(), boundary, plainOffset(offset), -1, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return pieceOf(heard(), boundary, plainOffset(offset), 0, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return pieceOf(heard(), boundary, plainOffset(offset), 1, startOffset, endOffset);
    }

    // Within the text heard: an empty mask's cursor stands among signs that are not heard.
    int cursorPosition() const override { return std::min(edit()->cursorPosition(), characterCount()); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    // Measured from the cursor, whose place the edit tells (its scrolling and margins
    // included), by the width of the text between the two. The edit's rectangle for the
    // cursor is wider than the cursor, by as much on each side.
    QRect characterRect(int offset) const override
    {
        QLineEdit* e = edit();
        const QString shown = e->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QRect cursor = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(e->font());
        const int x = cursor.x() + cursor.width() / 2 + metrics.horizontalAdvance(shown.left(offset))
                      - metrics.horizontalAdvance(shown.left(e->cursorPosition()));
        QRect r(x, cursor.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), std::max(cursor.height(), metrics.height()));
        r.moveTo(e->mapToGlobal(r.topLeft()));
        return r;
    }
    int offsetAtPoint(const QPoint& point) const override { return edit()->cursorPositionAt(edit()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // -1 asks for the end of the text, -2 for the cursor.
    int plainOffset(int offset) const
    {
        if (offset == -1)
            return characterCount();
        if (offset == -2)
            return cursorPosition();
        return offset;
    }
};

// A line edit: typed into unless read-only, its value what it holds.
class LineFieldAccessible : public QAccessibleWidget, public LineText {
public:
    explicit LineFieldAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    using LineText::text;
    QLineEdit* edit() const override { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        if (edit()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s;
        if (t == QAccessible::Value)
            s = heard();
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString value = text;
        if (const QValidator* v = edit()->validator()) {
            int at = 0;
            if (v->validate(value, at) != QValidator::Acceptable)
                return;
        }
        edit()->setText(value);
    }
};

// A text box that can be read, not typed into: named by its caption, its value offered as its
// text, which a screen reader reads after the name ("Saldo Atual, read only text, 100") and
// reads anew from the field itself, so it is never stale. Qt's own line edit, even read-only,
// reports itself editable. The line edit tells assistive tools each time its cursor moves (a
// new value puts it at the end); a box with no text to read would make those events errors of
// the screen reader's bridge.
class ReadOnlyFieldAccessible : public LineFieldAccessible {
public:
    explicit ReadOnlyFieldAccessible(ReadOnlyField* f) : LineFieldAccessible(f) {}

    using LineText::text;
    ReadOnlyField* field() const { return static_cast<ReadOnlyField*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::EditableTextInterface)
            return nullptr;
        return LineFieldAccessible::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
    QString heard() const override
    {
        const QString spoken = field()->spokenText();
        return spoken.isEmpty() ? LineFieldAccessible::heard() : spoken;
    }
    // A text heard in another form than shown has a caret of its own in it.
    int cursorPosition() const override
    {
        return field()->spokenText().isEmpty() ? LineFieldAccessible::cursorPosition()
                                               : std::min(field()->spokenCursor(), characterCount());
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->spokenText().isEmpty() ? field()->text() : field()->spokenText();
        if (t == QAccessible::Name && field()->accessibleName().isEmpty())
            return field()->caption();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value)
            QAccessibleWidget::setText(t, text);
    }
    // The value alone, never a selection of it, with the cursor where the field has it.
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
};

// A spin box or date box: a value with its limits, its text the text of its edit.
class SpinFieldAccessible : public QAccessibleWidget, public LineText, public QAccessibleValueInterface {
public:
    explicit SpinFieldAccessible(QAbstractSpinBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    using LineText::text;
    QAbstractSpinBox* box() const { return static_cast<QAbstractSpinBox*>(widget()); }
    // The box's own edit, its first child.
    QLineEdit* edit() const override { return box()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return box()->property("value"); }
    void setCurrentValue(const QVariant& value) override { box()->setProperty("value", value); }
    QVariant maximumValue() const override { return box()->property("maximum"); }
    QVariant minimumValue() const override { return box()->property("minimum"); }
    QVariant minimumStepSize() const override { return box()->property("singleStep"); }
};

// A field with a mask (a date, an hour) puts its cursor on its first place to type as Tab or a
// shortcut brings the focus in, and Qt tells of that move before it tells of the focus: Orca
// takes the move for the focus and then, told of the focus, finds nothing new to say, not even
// the field. The cursor is put there first, without a word to assistive tools, so that the
// field has nothing to tell but its focus.
class MaskedFocusHeard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        auto* edit = qobject_cast<QLineEdit*>(o);
        if (edit && !edit->inputMask().isEmpty()
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)) {
            const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
            edit->setCursorPosition(0);
            QAccessible::installUpdateHandler(told);
        }
        return false;
    }
};

QAccessibleInterface* textFieldAccessible(const QString&, QObject* o)
{
    if (auto* f = qobject_cast<ReadOnlyField*>(o))
        return new ReadOnlyFieldAccessible(f);
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return new LineFieldAccessible(e);
    if (auto* b = qobject_cast<QAbstractSpinBox*>(o); b && b->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        return new SpinFieldAccessible(b);
    return nullptr;
}

} // namespace

QList<int> wordStarts(const QString& text)
{
    return pieceStarts(text, QAccessible::WordBoundary);
}

void hearTextFieldsWhole()
{
    installFactoryOnce(textFieldAccessible);
    static bool watching = false;
    if (!watching && QCoreApplication::instance()) {
        watching = true;
        QCoreApplication::instance()->installEventFilter(new MaskedFocusHeard(QCoreApplication::instance()));
    }
}

} // namespace orb::widgets
