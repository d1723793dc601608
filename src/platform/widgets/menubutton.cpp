#include "platform/widgets/menubutton.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

namespace orb::widgets {

namespace {

// Remembers whether the button's latest press came from the mouse. Only a press counts: a
// pointer that merely rests on the button says nothing about how it was pressed.
class PressWatch : public QObject {
public:
    explicit PressWatch(QAbstractButton* button) : QObject(button) { button->installEventFilter(this); }
    bool takeMouse()
    {
        const bool was = m_mouse;
        m_mouse = false;
        return was;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_mouse = true;
        else if (e->type() == QEvent::KeyPress)
            m_mouse = false;
        return false;
    }

private:
    bool m_mouse = false;
};

PressWatch* watchOf(QAbstractButton* button)
{
    return button->findChild<PressWatch*>(QString(), Qt::FindDirectChildrenOnly);
}

bool usable(const QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); }

} // namespace

void popupReady(QMenu* menu, const QPoint& at)
{
    menu->popup(at);
    QAction* first = nullptr;
    for (QAction* a : menu->actions())
        if (usable(a)) {
            first = a;
            break;
        }
    if (!first)
        return;
    // Made current as the Down key makes it: setActiveAction would also open its submenu.
    const int steps = int(menu->actions().size());
    for (int i = 0; i < steps && menu->activeAction() != first; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    }
}

void watchMenuButton(QAbstractButton* button)
{
    if (!watchOf(button))
        new PressWatch(button);
}

void openMenuFrom(QAbstractButton* button, QMenu* menu)
{
    watchMenuButton(button);
    QObject::connect(button, &QAbstractButton::clicked, menu, [button, menu] { popupFromButton(button, menu); });
}

void popupFromButton(QAbstractButton* button, QMenu* menu)
{
    PressWatch* watch = watchOf(button);
    if (watch && watch->takeMouse())
        menu->popup(QCursor::pos());
    else
        popupReady(menu, button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace orb::widgets
