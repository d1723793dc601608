#include "platform/widgets/menubutton.h"
#include "platform/widgets/spoken.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

namespace orb::widgets {

namespace {

// Remembers whether the button's latest press came from the mouse. Only a press counts: a
// pointer that merely rests on the button says nothing about how it was pressed.
class PressWatch : public QObject {
public:
    static constexpr const char* Name = "orb_pressWatch";
    explicit PressWatch(QAbstractButton* button) : QObject(button)
    {
        setObjectName(QLatin1String(Name));
        button->installEventFilter(this);
    }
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

// Found by its name: without a meta-object of its own, findChild<PressWatch*> would take any
// child of the button for one.
PressWatch* watchOf(QAbstractButton* button)
{
    return static_cast<PressWatch*>(button->findChild<QObject*>(QLatin1String(PressWatch::Name), Qt::FindDirectChildrenOnly));
}

// The Alt of an Alt+letter that opened the menu can reach the menu after it has opened (a
// screen reader that listens to the keys passes them on late), and a menu closes on Alt: such
// an Alt, in the moment after the menu shows, is not the operator leaving it.
class OpeningAlt : public QObject {
public:
    static constexpr const char* Name = "orb_openingAlt";
    explicit OpeningAlt(QMenu* menu) : QObject(menu)
    {
        setObjectName(QLatin1String(Name));
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            m_shown.start();
        else if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                 && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt && m_shown.isValid() && m_shown.elapsed() < 500)
            return true;
        return false;
    }

private:
    QElapsedTimer m_shown;
};

bool usable(const QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); }

} // namespace

void popupReady(QMenu* menu, const QPoint& at)
{
    // Found by name: without a meta-object of its own, a cast would take any child for it.
    if (!menu->findChild<QObject*>(QLatin1String(OpeningAlt::Name), Qt::FindDirectChildrenOnly))
        new OpeningAlt(menu);
    // Orca speaks the item that takes the focus, never the popup around it: a menu with a
    // title (one of a menu bar's) is told by it as it opens, so the operator hears which menu
    // the item is in.
    QString title = menu->title();
    title.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (hasWords(title) && menu->parentWidget())
        announce(menu->parentWidget(), QStringLiteral("Menu ") + title);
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
