#include "platform/widgets/builders.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace orb::widgets {

namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter comes with the keypad modifier; Ctrl+Enter and the like are
        // someone else's.
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A key held down presses once, as Space does: a second ball is not drawn by a key
        // left down a moment too long.
        if (!k->isAutoRepeat())
            static_cast<QAbstractButton*>(o)->click();
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton* button)
{
    // One filter serves every button, and none becomes a child of its button, where code
    // that looks for a helper among a button's children would find it.
    static QPointer<EnterPresses> filter;
    if (!filter)
        filter = new EnterPresses(QCoreApplication::instance());
    // Once per button: installing again would put it before filters installed since.
    if (button->property("orbEnterPresses").toBool())
        return;
    button->setProperty("orbEnterPresses", true);
    button->installEventFilter(filter);
    // A dialog would otherwise make its first button the default one, pressed by Enter in any
    // field of the window; Enter presses the button in focus only.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
}

} // namespace orb::widgets
