#include "platform/widgets/menubutton.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QMenu>

namespace orb::widgets {

namespace {

// Remembers whether the button's latest press came from the mouse.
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

} // namespace

void popupReady(QMenu* menu, const QPoint& at)
{
    menu->popup(at);
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            menu->setActiveAction(a);
            break;
        }
}

void openMenuFrom(QAbstractButton* button, QMenu* menu)
{
    auto* watch = new PressWatch(button);
    QObject::connect(button, &QAbstractButton::clicked, menu, [button, menu, watch] {
        if (watch->takeMouse())
            menu->popup(QCursor::pos());
        else
            popupReady(menu, button->mapToGlobal(QPoint(0, button->height())));
    });
}

void popupFromButton(QAbstractButton* button, QMenu* menu)
{
    if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        menu->popup(QCursor::pos());
    else
        popupReady(menu, button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace orb::widgets
