/*
 * Installs one filter, owned by the window, on every listed control. Enter or Return with no
 * modifiers moves the focus to the next control in the chain that can take it.
 */
#include "platform/widgets/entermoves.h"
#include <QKeyEvent>


namespace orb::widgets {

void EnterMovesFocus::install(QWidget* window, std::initializer_list<QWidget*> controls)
{
    install(window, QList<QWidget*>(controls));
}

void EnterMovesFocus::install(QWidget* window, const QList<QWidget*>& controls)
{
    auto* filter = new EnterMovesFocus(window);
    for (QWidget* c : controls)
        c->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // With any modifier, such as Ctrl+Enter, the key passes through untouched.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (auto* w = qobject_cast<QWidget*>(o)) {
                if (QWidget* next = w->nextInFocusChain()) {
                    // Skip what cannot take the focus, as tab order does.
                    while (next != w && (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus))
                        next = next->nextInFocusChain();
                    next->setFocus(Qt::TabFocusReason);
                }
            }
            // The key is swallowed even when no next control exists, so Enter never reaches the
            // control itself.
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace orb::widgets
