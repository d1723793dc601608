#include "accessibilityaudit.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/readonlyfield.h"
#include "platform/widgets/spoken.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace orb::test {

namespace {

// Parts of a composite control (a combo box's line edit, a table's header, a spin box's
// field) speak through the control that holds them.
bool partOfAControl(QWidget* w, QWidget* window)
{
    if (w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QScrollBar*>(w))
        return true;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p)
            || qobject_cast<QTabBar*>(p))
            return true;
    return false;
}

// The text a label shows, as a sighted user reads it.
QString shownText(const QLabel* l)
{
    QString s = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(s))) {
        QTextDocument doc;
        doc.setHtml(s);
        s = doc.toPlainText();
    }
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s.simplified();
}

// Case, accents, mnemonic marks and a trailing colon aside, as a person saying the words does.
QString comparable(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    s = s.normalized(QString::NormalizationForm_D);
    s.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    s = s.simplified().toCaseFolded();
    while (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

// The captions tied to the control (a label whose buddy it is, the titled group around it):
// what a screen reader says before the control's own name.
QStringList tiedCaptions(QWidget* w)
{
    QStringList captions;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return captions;
    const auto relations = i->relations(QAccessible::Label);
    for (const auto& [label, relation] : relations)
        if (label && widgets::hasWords(label->text(QAccessible::Name)))
            captions << label->text(QAccessible::Name);
    return captions;
}

// Whether the box, once something is chosen, is heard by more than its choice: a name that is
// neither the choice nor any other item, and that holds the choice. A box with nothing chosen
// (or nothing to choose yet) is probed with a choice made, its signals held back, then put
// back as it was: Qt's own box speaks its accessible name only until a choice is made.
bool speaksCaptionAndChoice(QComboBox* box)
{
    const QSignalBlocker hold(box);
    const int was = box->currentIndex();
    const bool added = box->count() == 0;
    if (added)
        box->addItem(QStringLiteral("Escolha de prova"));
    if (box->currentIndex() < 0)
        box->setCurrentIndex(0);
    const QString name = spokenName(box);
    const QString choice = box->currentText();
    bool heard = name.contains(choice);
    for (int k = 0; k < box->count() && heard; ++k)
        heard = name != box->itemText(k);
    if (added)
        box->clear();
    box->setCurrentIndex(was);
    return heard && widgets::hasWords(name);
}

// Whether a screen reader on Linux hears the field's `value`: in its name, or from the text it
// offers to be read. Qt's text for the Value of a control that offers no text never reaches one.
// The value of a read-only field as it must be heard: the form it is spoken in, when it has
// one of its own, or the text shown.
QString heardValue(QLineEdit* field)
{
    if (auto* f = qobject_cast<widgets::ReadOnlyField*>(field); f && !f->spokenText().isEmpty())
        return f->spokenText().simplified();
    return field->text().simplified();
}

bool valueHeard(QWidget* w, const QString& value)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return false;
    if (i->text(QAccessible::Name).simplified().contains(value))
        return true;
    QAccessibleTextInterface* t = i->textInterface();
    return t && t->text(0, t->characterCount()).simplified().contains(value);
}

// A bar's value is heard from the bar itself, or from a number in its name ("Cópia: 40%").
bool progressHeard(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (!i)
        return false;
    if (QAccessibleValueInterface* v = i->valueInterface(); v && v->currentValue().isValid())
        return true;
    const QString name = i->text(QAccessible::Name);
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

// Whether what a control says (its name and description) holds words meant for the mouse
// ("Clique para…", "Duplo Click…"): a tool tip stays for the mouse, the keyboard hears the
// control's own words.
bool tellsTheMouse(QWidget* w)
{
    static const QRegularExpression mouse(QStringLiteral("\\b(clique|click|clicar|duplo|mouse|arraste)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i && mouse.match(i->text(QAccessible::Name) + QLatin1Char(' ') + i->text(QAccessible::Description)).hasMatch();
}

bool isProgressBar(QWidget* w)
{
    if (qobject_cast<QProgressBar*>(w))
        return true;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i && i->role() == QAccessible::ProgressBar;
}

// Whether the operator can type into the field: false for a read-only one, nothing for a
// widget that is no text field. A spin box is asked only when read-only: Qt tells neither
// state for one that takes typing, and its role says it does.
std::optional<bool> typedInto(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* b = qobject_cast<QAbstractSpinBox*>(w); b && b->isReadOnly())
        return false;
    return std::nullopt;
}

} // namespace

QStringList textHeardWrong(QAccessibleTextInterface* t, const QString& expected)
{
    QStringList wrong;
    if (!t)
        return {QStringLiteral("offers no text")};
    const int n = int(expected.size());
    auto quoted = [](const QString& s, int start, int end) {
        return QStringLiteral("«%1» %2-%3").arg(s).arg(start).arg(end);
    };
    if (t->characterCount() != n)
        wrong << QStringLiteral("%1 characters, not %2").arg(t->characterCount()).arg(n);
    if (t->text(0, -1) != expected)
        wrong << QStringLiteral("the whole text is «%1»").arg(t->text(0, -1));
    for (int start = 0; start <= n; ++start)
        for (int end = start; end <= n; ++end)
            if (t->text(start, end) != expected.mid(start, end - start))
                wrong << QStringLiteral("text %1-%2 is «%3»").arg(start).arg(end).arg(t->text(start, end));

    // The runs, asked for at each offset as Orca walks them: from where a run ends, and at
    // least one character on.
    int firstStart = -1;
    int lastEnd = -1;
    for (int offset = 0; offset < n;) {
        int start = -1;
        int end = -1;
        t->attributes(offset, &start, &end);
        if (start > offset || end <= offset || start < 0 || end > n)
            wrong << QStringLiteral("the attribute run at %1 is %2-%3").arg(offset).arg(start).arg(end);
        if (firstStart < 0)
            firstStart = std::max(start, offset);
        lastEnd = end;
        offset = std::max(end, offset + 1);
    }
    if (n > 0 && (firstStart != 0 || lastEnd != n))
        wrong << QStringLiteral("the runs merged say %1").arg(quoted(expected.mid(firstStart, lastEnd - firstStart), firstStart, lastEnd));
    // Qt's own line edit, whose runs are empty, never returns from the word at its end.
    if (!wrong.isEmpty())
        return wrong;

    const std::pair<QAccessible::TextBoundaryType, const char*> kinds[] = {
        {QAccessible::CharBoundary, "character"},
        {QAccessible::WordBoundary, "word"},
        {QAccessible::SentenceBoundary, "sentence"},
        {QAccessible::LineBoundary, "line"}};
    for (const auto& [kind, what] : kinds) {
        const QString name = QString::fromLatin1(what);
        for (int offset = 0; offset <= n; ++offset) {
            int start = -1;
            int end = -1;
            const QString at = t->textAtOffset(offset, kind, &start, &end);
            const bool inside = start >= 0 && start <= offset && end <= n && (offset < n ? offset < end : offset <= end);
            const bool endEmpty = kind == QAccessible::CharBoundary && offset == n;
            if (!inside || at != expected.mid(start, end - start) || (endEmpty && !at.isEmpty())
                || (!endEmpty && n > 0 && at.isEmpty())
                || (kind == QAccessible::LineBoundary && (start != 0 || end != n))) {
                wrong << QStringLiteral("%1 at %2 is %3").arg(name).arg(offset).arg(quoted(at, start, end));
                continue;
            }
            int beforeStart = -1;
            int beforeEnd = -1;
            const QString before = t->textBeforeOffset(offset, kind, &beforeStart, &beforeEnd);
            if (start > 0 ? (beforeEnd != start || beforeStart < 0 || beforeStart >= beforeEnd
                             || before != expected.mid(beforeStart, beforeEnd - beforeStart))
                          : !before.isEmpty())
                wrong << QStringLiteral("%1 before %2 is %3").arg(name).arg(offset).arg(quoted(before, beforeStart, beforeEnd));
            int afterStart = -1;
            int afterEnd = -1;
            const QString after = t->textAfterOffset(offset, kind, &afterStart, &afterEnd);
            if (end < n ? (afterStart != end || afterEnd <= afterStart || afterEnd > n
                           || after != expected.mid(afterStart, afterEnd - afterStart))
                        : !after.isEmpty())
                wrong << QStringLiteral("%1 after %2 is %3").arg(name).arg(offset).arg(quoted(after, afterStart, afterEnd));
        }
        // The pieces one after another: the whole text, nothing twice.
        QString joined;
        for (int offset = 0; offset < n;) {
            int start = -1;
            int end = -1;
            joined += t->textAtOffset(offset, kind, &start, &end);
            if (end <= offset)
                break;
            offset = end;
        }
        if (joined != expected)
            wrong << QStringLiteral("the %1s one after another say «%2»").arg(name, joined);
    }
    return wrong;
}

QString fieldText(QWidget* w)
{
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
        return box->text();
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return {};
    if (auto* field = qobject_cast<widgets::ReadOnlyField*>(w); field && !field->spokenText().isEmpty())
        return field->spokenText();
    switch (edit->echoMode()) {
    case QLineEdit::Normal:
        // A mask with nothing typed shows only its signs: nothing to hear.
        if (!edit->inputMask().isEmpty() && !widgets::hasWords(edit->text()))
            return QStringLiteral("");
        return edit->text();
    case QLineEdit::NoEcho:
        return QStringLiteral("");
    default:
        return QString(edit->text().size(), QLatin1Char('*'));
    }
}

QString spokenName(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

bool looksLikeIdentifier(const QString& s)
{
    static const QRegularExpression token(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression letterDigit(QStringLiteral("[A-Za-z][0-9]"));
    const QString t = s.trimmed();
    return token.match(t).hasMatch() && (t.contains(QLatin1Char('_')) || letterDigit.match(t).hasMatch());
}

void showPanels(QWidget* window)
{
    for (bool shown = true; shown;) {
        shown = false;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Lists and editors kept hidden as work stores are controls, not panels.
            if (w->isWindow() || !w->isHidden() || partOfAControl(w, window) || qobject_cast<QMenu*>(w)
                || qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                continue;
            // A progress bar shows itself while work runs, and is heard then.
            const bool container = qobject_cast<QGroupBox*>(w) || qobject_cast<QProgressBar*>(w)
                                   || !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
            if (container) {
                w->setVisible(true);
                shown = true;
            }
        }
    }
}

QStringList misspokenWidgets(QWidget* window)
{
    QStringList wrong;
    QList<QWidget*> walk{window};
    walk += window->findChildren<QWidget*>();
    for (QWidget* w : walk) {
        if (w != window && (w->window() != window || !w->isVisible() || partOfAControl(w, window)))
            continue;
        const QString name = spokenName(w);
        QString shown;
        bool mustSpeak = w == window || w->focusPolicy() != Qt::NoFocus || qobject_cast<widgets::ImageButton*>(w);
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            shown = box->title();
            shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            shown = shown.simplified();
            // A title every choice inside says in its own name is heard there: the box may be
            // unnamed, so that a screen reader does not say it as the group and again in the name.
            QString title = shown;
            while (title.endsWith(QLatin1Char(':')))
                title.chop(1);
            const QList<QAbstractButton*> choices = box->findChildren<QAbstractButton*>();
            const bool inChoices = !title.isEmpty() && !choices.isEmpty()
                                   && std::all_of(choices.begin(), choices.end(),
                                                  [&](QAbstractButton* c) { return spokenName(c).startsWith(title); });
            mustSpeak = mustSpeak || (!shown.trimmed().isEmpty() && !inChoices);
            if (inChoices)
                shown.clear();
        } else if (auto* label = qobject_cast<QLabel*>(w); label && !qobject_cast<widgets::ImageButton*>(w)) {
            shown = shownText(label);
            mustSpeak = mustSpeak || !shown.isEmpty();
        }
        QString fault;
        auto* box = qobject_cast<QComboBox*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* field = qobject_cast<QLineEdit*>(w);
        const bool readOnlyField = field && field->isReadOnly() && !partOfAControl(w, window);
        const bool progress = isProgressBar(w);
        if (box && tiedCaptions(w).isEmpty() && !speaksCaptionAndChoice(box))
            fault = QStringLiteral("speaks its choice alone, and no caption is tied to it");
        else if (box && box->isEditable() && box->lineEdit() && !widgets::hasWords(spokenName(box->lineEdit())))
            fault = QStringLiteral("its text field has no caption");
        else if (mustSpeak && name.trimmed().isEmpty())
            fault = QStringLiteral("silent");
        else if (progress && std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }))
            fault = QStringLiteral("does not say what it counts");
        else if (progress && !progressHeard(w))
            fault = QStringLiteral("its value is not heard");
        else if (readOnlyField && !field->text().simplified().isEmpty() && !valueHeard(w, heardValue(field))) {
            shown = heardValue(field);
            fault = QStringLiteral("its value is not heard");
        } else if (!name.isEmpty() && name == w->objectName() && name != shown)
            fault = QStringLiteral("speaks its object name");
        else if (looksLikeIdentifier(name) && name != shown)
            fault = QStringLiteral("speaks an identifier");
        else if ((w->focusPolicy() != Qt::NoFocus || qobject_cast<widgets::ImageButton*>(w))
                 && !widgets::hasWords(tiedCaptions(w).join(QLatin1Char(' ')) + name))
            fault = QStringLiteral("speaks no words");
        else if ((w->focusPolicy() != Qt::NoFocus || qobject_cast<widgets::ImageButton*>(w)) && w != window
                 && tellsTheMouse(w)) {
            shown = w->toolTip();
            fault = QStringLiteral("speaks what it tells the mouse");
        } else if (button && widgets::hasWords(button->text()) && !comparable(name).contains(comparable(button->text()))) {
            shown = button->text();
            fault = QStringLiteral("does not speak its caption");
        } else if (!shown.isEmpty() && !name.simplified().contains(shown, Qt::CaseInsensitive))
            fault = QStringLiteral("does not speak what it shows");
        if (!fault.isEmpty())
            wrong << QStringLiteral("%1 (%2) %3: spoken «%4», shows «%5»")
                         .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), fault, name, shown);
    }
    // Every text field, the edits inside combo and spin boxes included, as the screen reader
    // reads its line.
    for (QWidget* w : walk) {
        const QString text = fieldText(w);
        if (text.isNull() || w->window() != window || !w->isVisible())
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        const QStringList heard = textHeardWrong(i ? i->textInterface() : nullptr, text);
        if (!heard.isEmpty())
            wrong << QStringLiteral("%1 (%2) its text is not heard whole: %3, shows «%4»")
                         .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), heard.first(), text);
    }
    // A field that takes no typing is told read-only and not editable: a screen reader says
    // "editable" of a field told so, and a braille display puts a cursor in it. One that takes
    // typing is told editable.
    for (QWidget* w : walk) {
        const std::optional<bool> typed = typedInto(w);
        if (!typed || w->window() != window || !w->isVisible() || partOfAControl(w, window))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        const QAccessible::State state = i ? i->state() : QAccessible::State();
        QString fault;
        if (!*typed && (state.editable || !state.readOnly))
            fault = state.editable ? QStringLiteral("read-only, told editable") : QStringLiteral("read-only, not told so");
        else if (*typed && (!state.editable || state.readOnly))
            fault = QStringLiteral("takes typing, not told editable");
        if (!fault.isEmpty())
            wrong << QStringLiteral("%1 (%2) %3: spoken «%4»")
                         .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), fault, spokenName(w));
    }
    return wrong;
}

QStringList walkWindow(QWidget* window)
{
    window->show();
    showPanels(window);
    const QStringList wrong = misspokenWidgets(window);
    for (const QString& line : wrong)
        qWarning().noquote() << line;
    return wrong;
}

} // namespace orb::test
