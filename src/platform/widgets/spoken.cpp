#include "platform/widgets/spoken.h"

#include <QAccessibleWidget>
#include <QApplication>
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
