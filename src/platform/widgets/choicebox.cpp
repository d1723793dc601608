/*
 * Gives a combo box an accessible interface that speaks its caption together with its current
 * choice. speakCaption stores the caption in a dynamic property on the box. The factory
 * choiceBoxAccessible answers only for boxes that carry that property. ChoiceBoxAccessible then
 * reports the caption plus choice as its Name and the bare choice as its Value, and it can open or
 * close the list. A change made with the arrow keys on the closed box is announced, unless
 * tellChoiceWithResult has marked the box.
 */
#include "platform/widgets/choicebox.h"
#include "platform/widgets/spoken.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace orb::widgets {

namespace {

// Holds the caption; its presence also marks the box for the factory below.
constexpr const char* CaptionProperty = "orbChoiceCaption";
// Set by tellChoiceWithResult; while true, the box does not announce its own change.
constexpr const char* ResultTellsChoiceProperty = "orbResultTellsChoice";

// The choice as shown, with runs of whitespace collapsed, so "  Preto " gives "Preto". An editable
// box reads its text field, which may hold typed text that is not in the list.
QString choiceOf(const QComboBox* box)
{
    return (box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText()).simplified();
}

class ChoiceBoxAccessible : public QAccessibleWidget {
public:
    explicit ChoiceBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // The list, then the text field of an editable box.
    int childCount() const override { return editor() ? 2 : 1; }
    // Index 0 is the popup list and index 1 is the text field, which exists only while the box is
    // editable. Any other index gives null, so indices stay within childCount.
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && editor())
            return QAccessible::queryAccessibleInterface(editor());
        return nullptr;
    }
    // The inverse of child(): null, or an object that is neither the list nor the text field,
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (editor() && child->object() == editor())
            return 1;
        return -1;
    }
    // Only the text field is hit-tested, in global coordinates taken from its mapped origin and
    // its size. Points anywhere else give null.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* e = editor();
        if (e && QRect(e->mapToGlobal(QPoint(0, 0)), e->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    // Name is the caption with the choice, e.g. "Cor dos números: Preto"; Value is the choice
    // alone.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return spokenChoice(box());
        if (t == QAccessible::Value)
            return choiceOf(box());
        return QAccessibleWidget::text(t);
    }

    // Both actions are listed first so a tool using either one opens the list; the widget's own
    // actions follow.
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    QString localizedActionDescription(const QString& action) const override
    {
        if (action == showMenuAction() || action == pressAction())
            return QStringLiteral("Abre ou fecha a lista de escolhas");
        return QAccessibleWidget::localizedActionDescription(action);
    }
    void doAction(const QString& action) override
    {
        // Toggles the list: hidden if its view shows, otherwise shown.
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Null for a box that is not editable, which makes childCount 1 and child(1) null.
    QLineEdit* editor() const { return box()->isEditable() ? box()->lineEdit() : nullptr; }
};

// Returns null for anything but a QComboBox that has a caption, so other objects get the interface
// other factories give them.
QAccessibleInterface* choiceBoxAccessible(const QString&, QObject* o)
{
    auto* box = qobject_cast<QComboBox*>(o);
    if (box && box->property(CaptionProperty).isValid())
        return new ChoiceBoxAccessible(box);
    return nullptr;
}

} // namespace

void speakCaption(QComboBox* box, const QString& caption)
{
    // Set before the factory is registered, because the factory answers only for boxes that
    // already carry this property.
    box->setProperty(CaptionProperty, caption);
    // Where Qt's own interface is asked (other platforms), it names the box by this.
    box->setAccessibleName(caption);
    if (box->isEditable() && box->lineEdit())
        box->lineEdit()->setAccessibleName(caption);
    answerWith<ChoiceBoxAccessible>(box, choiceBoxAccessible);
    tellEdges(box);
    // A choice moved with the arrows on the closed box is told; Qt's change of the box's value
    // reaches Orca as nothing it speaks. In the open list the screen reader reads the rows.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
        // Announces only while the box has the focus, its list is closed, and no window has taken
        // over telling the choice.
        if (box->hasFocus() && !(box->view() && box->view()->isVisible())
            && !box->property(ResultTellsChoiceProperty).toBool())
            announce(box, spokenChoice(box));
    });
}

void tellChoiceWithResult(QComboBox* box)
{
    box->setProperty(ResultTellsChoiceProperty, true);
}

QString spokenChoice(const QComboBox* box)
{
    // Trailing colons are dropped, so "Cor dos números:" becomes "Cor dos números". With the
    // choice "Preto" the result is "Cor dos números: Preto". An empty choice gives the caption
    // alone, and an empty caption gives the choice alone.
    QString caption = box->property(CaptionProperty).toString().simplified();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    const QString choice = choiceOf(box);
    if (choice.isEmpty())
        return caption;
    return caption.isEmpty() ? choice : caption + QStringLiteral(": ") + choice;
}

} // namespace orb::widgets
