#include "platform/widgets/spoken.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace orb::widgets {

namespace {

// How long a notification stays shown, and how long it lives on hidden so that a screen
// reader behind on its events still finds its words.
constexpr int ShownMs = 1500;
constexpr int KeptMs = 30000;

class NotificationInterface : public QAccessibleWidget {
public:
    explicit NotificationInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

QAccessibleInterface* notificationFactory(const QString&, QObject* object);

// One result told: an empty window of its own, off the screen, that a screen reader sees as a
// notification named with the words. It is no child of the control's window: Orca would speak
// a dialog around it, every label of the dialog included, before the words. Of the tooltip
// kind, the window manager never sees it and no platform gives it the focus.
class Notification : public QWidget {
public:
    Notification(QWidget* control, const QString& words)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_control(control), m_window(control->window())
    {
        // Not the window's child, so nothing that walks the window's controls meets it; it
        // goes with the window.
        QObject::connect(m_window, &QObject::destroyed, this, &QObject::deleteLater);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_QuitOnClose, false);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(-100, -100, 1, 1);
        hide();
        answerWith<NotificationInterface>(this, notificationFactory);
        setAccessibleName(words);
    }

    QWidget* control() const { return m_control; }

    void tellWhenActive()
    {
        if (windowReady()) {
            tell();
            return;
        }
        // Told when the window is active again; a box closed a moment ago may have handed the
        // activation back before this waits for it, so the state is also looked at meanwhile.
        m_window->installEventFilter(this);
        auto* poll = new QTimer(this);
        poll->setInterval(100);
        QObject::connect(poll, &QTimer::timeout, this, [this] {
            if (windowReady())
                tellSoon();
        });
        poll->start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_window && e->type() == QEvent::WindowActivate)
            tellSoon();
        return false;
    }

private:
    bool windowReady() const
    {
        QWidget* active = QApplication::activeWindow();
        if (auto* n = dynamic_cast<Notification*>(active))
            active = n->m_window;
        return m_window && m_window->isVisible() && (!active || active == m_window);
    }

    // After the window's own activation and focus have gone out, so that the screen reader
    // says where the operator is before the result.
    void tellSoon()
    {
        if (m_waiting)
            return;
        m_waiting = true;
        if (m_window)
            m_window->removeEventFilter(this);
        for (QTimer* t : findChildren<QTimer*>())
            t->stop();
        QTimer::singleShot(0, this, [this] { tell(); });
    }

    void tell()
    {
        if (!m_control || !m_window) {
            deleteLater();
            return;
        }
        show();
        // Qt tells nobody that a window of the tooltip kind shows (one reader would read a
        // tooltip twice); the kind is what keeps every platform from activating it.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        QTimer::singleShot(ShownMs, this, [this] { hide(); });
        QTimer::singleShot(KeptMs, this, [this] { deleteLater(); });
    }

    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    bool m_waiting = false;
};

QAccessibleInterface* notificationFactory(const QString&, QObject* object)
{
    if (auto* n = dynamic_cast<Notification*>(object))
        return new NotificationInterface(n);
    return nullptr;
}

// F1 on a control tells its explanation.
class Explainer : public QObject {
public:
    Explainer(QWidget* control, const QString& words) : QObject(control), m_control(control), m_words(words)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_control && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1
            && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            announce(m_control, m_words);
            return true;
        }
        return false;
    }

private:
    QWidget* m_control;
    QString m_words;
};

// The choices of a group `radio` is one of, in the order of its parent's children.
QList<QRadioButton*> radioGroup(const QWidget* radio)
{
    return radio->parentWidget() ? radio->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)
                                 : QList<QRadioButton*>{};
}

// Whether a key that moves `forward` (or back) in `control` finds nothing to move to.
bool atEdge(QWidget* control, bool forward)
{
    // Up and Down move nothing in a row of tabs: they are told where the bar is, as the side
    // arrows that reach no further tab.
    if (qobject_cast<QTabBar*>(control))
        return true;
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        const QList<QRadioButton*> group = radioGroup(radio);
        return !group.isEmpty() && (forward ? group.last() : group.first()) == radio;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex at = view->currentIndex();
        if (!model || !at.isValid())
            return false;
        return forward ? at.row() == model->rowCount(at.parent()) - 1 : at.row() == 0;
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->view() && box->view()->isVisible())
            return false; // the open list moves on its own rows
        return forward ? box->currentIndex() == box->count() - 1 : box->currentIndex() == 0;
    }
    QTextCursor cursor;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        cursor = plain->textCursor();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        cursor = rich->textCursor();
    else
        return false;
    cursor.clearSelection();
    return !cursor.movePosition(forward ? QTextCursor::Down : QTextCursor::Up);
}

class EdgeTeller : public QObject {
public:
    explicit EdgeTeller(QWidget* control) : QObject(control), m_control(control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_control || e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (auto* view = qobject_cast<QAbstractItemView*>(m_control)) {
            watchView(view, key->key());
            return false;
        }
        // The side arrows move a row of tabs and a group of choices; elsewhere they move in a
        // line or between a grid's columns.
        const bool sideways = qobject_cast<QTabBar*>(m_control) || qobject_cast<QRadioButton*>(m_control);
        bool forward;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            forward = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            forward = false;
            break;
        case Qt::Key_Right:
        case Qt::Key_Left:
            if (!sideways)
                return false;
            forward = key->key() == Qt::Key_Right;
            break;
        default:
            return false;
        }
        if (auto* bar = qobject_cast<QTabBar*>(m_control); bar && sideways && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            // A side arrow that reaches no further tab. Hidden tabs are passed over: Qt's own
            // arrows would land on one, showing a list the window hides, and the operator would
            // hear a tab the count does not know.
            const int step = forward ? 1 : -1;
            int next = bar->currentIndex() + step;
            while (next >= 0 && next < bar->count() && !(bar->isTabVisible(next) && bar->isTabEnabled(next)))
                next += step;
            const bool reached = next >= 0 && next < bar->count();
            if (reached && next == bar->currentIndex() + step)
                return false;
            if (reached)
                bar->setCurrentIndex(next);
            else
                announce(m_control, edgeWords(m_control, forward));
            return true;
        }
        // Looked at before the key moves anything: at the edge it moves nothing.
        if (atEdge(m_control, forward))
            announce(m_control, edgeWords(m_control, forward));
        return false;
    }

private:
    // A grid's keys move rows and cells as the view decides (Home and End to a row's ends or
    // to the first and last record, the side arrows between cells or fields): a key that left
    // the cursor where it was found the edge. Looked at once the view has handled it.
    void watchView(QAbstractItemView* view, int key)
    {
        bool forward;
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
        case Qt::Key_Right:
        case Qt::Key_End:
            forward = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_Left:
        case Qt::Key_Home:
            forward = false;
            break;
        default:
            return;
        }
        const QPersistentModelIndex before = view->currentIndex();
        if (!before.isValid())
            return;
        QTimer::singleShot(0, this, [this, view, before, forward] {
            if (view->hasFocus() && before.isValid() && view->currentIndex() == QModelIndex(before))
                announce(m_control, edgeWords(m_control, forward));
        });
    }

private:
    QWidget* m_control;
};

// Tab that finds no other control to go to leaves the focus where it was, and nothing is said.
class TabInPlaceTeller : public QObject {
public:
    explicit TabInPlaceTeller(QWidget* control) : QObject(control), m_control(control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_control)
            return false;
        if (e->type() == QEvent::FocusOut)
            m_tabbed = false;
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || (key->modifiers() & Qt::ControlModifier))
            return false;
        m_tabbed = true;
        // Once the key has gone through: a focus that never left went nowhere.
        QTimer::singleShot(0, this, [this] {
            if (m_tabbed && m_control->hasFocus())
                announce(m_control, spokenNameOf(m_control));
            m_tabbed = false;
        });
        return false;
    }

private:
    static QString spokenNameOf(QWidget* control)
    {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(control);
        const QString name = i ? i->text(QAccessible::Name) : QString();
        return name.isEmpty() ? control->accessibleName() : name;
    }

    QWidget* m_control;
    bool m_tabbed = false;
};

class UnlistedPart : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QAccessibleInterface* parent() const override { return nullptr; }
};

} // namespace

QAccessibleInterface* unlistedPart(QWidget* part)
{
    return new UnlistedPart(part);
}

bool hasWords(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void installFactoryOnce(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed << factory;
    QAccessible::installFactory(factory);
}

void announce(QWidget* control, const QString& words)
{
    installFactoryOnce(notificationFactory);
    (new Notification(control, words))->tellWhenActive();
}

void tellEdges(QWidget* control)
{
    new EdgeTeller(control);
}

void tellTabInPlace(QWidget* control)
{
    new TabInPlaceTeller(control);
}

QString edgeWords(const QWidget* control, bool forward)
{
    if (auto* bar = qobject_cast<const QTabBar*>(control)) {
        int shown = 0, at = 0;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            ++shown;
            if (i == bar->currentIndex())
                at = shown;
        }
        QString name = bar->tabText(bar->currentIndex());
        name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return QStringLiteral("Guia %1, %2 de %3").arg(name).arg(at).arg(shown);
    }
    if (qobject_cast<const QRadioButton*>(control))
        return forward ? QStringLiteral("última opção") : QStringLiteral("primeira opção");
    const bool text = qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
    if (text)
        return forward ? QStringLiteral("fim do texto") : QStringLiteral("início do texto");
    return forward ? QStringLiteral("fim da lista") : QStringLiteral("início da lista");
}

void explainOnF1(QWidget* control, const QString& explanation)
{
    control->setAccessibleDescription(QStringLiteral("F1: explicação completa"));
    new Explainer(control, explanation);
}

QWidget* announcedBy(const QObject* object)
{
    const auto* n = dynamic_cast<const Notification*>(object);
    return n ? n->control() : nullptr;
}

} // namespace orb::widgets
