#pragma once
// Small builders for windows laid out at fixed positions, as their designs give them.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <array>
#include <functional>

class QAbstractButton;

namespace orb::widgets {

// Enter (either key) on the button in focus presses it, as Space does, the way operators
// press buttons. The button does not become the window's default meanwhile, so Enter in a
// text field keeps what it does there (moving on, confirming the field). Every button the
// windows build goes through here.
void pressOnEnter(QAbstractButton* button);

inline QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& r, const char* style,
                         const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    if (style)
        l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

inline QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    pressOnEnter(b);
    return b;
}

// A record navigator: first, prior, next, last ("nbFirst" ... "nbLast"), each reached by Tab.
// The arrows are symbols, so `hints` says in words what each does, as its tool tip and to a
// screen reader. `move` hears 0 to 3 in that order.
inline QWidget* makeNavigator(QWidget* parent, const char* name, const QString& accessibleName, const QRect& r,
                              QToolButton* (&buttons)[4], std::function<void(int)> move,
                              const std::array<const char*, 4>& hints = {"Primeiro", "Anterior", "Próximo", "Último"})
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(accessibleName);
    bar->setGeometry(r);
    static const char* const glyphs[4] = {"|◀", "◀", "▶", "▶|"};
    static const char* const names[4] = {"nbFirst", "nbPrior", "nbNext", "nbLast"};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QToolButton(bar);
        buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        buttons[i]->setText(QString::fromUtf8(glyphs[i]));
        buttons[i]->setToolTip(QString::fromUtf8(hints[i]));
        buttons[i]->setAccessibleName(QString::fromUtf8(hints[i]));
        buttons[i]->setFocusPolicy(Qt::TabFocus);
        pressOnEnter(buttons[i]);
        buttons[i]->setGeometry(i * r.width() / 4, 0, r.width() / 4, r.height());
        QObject::connect(buttons[i], &QToolButton::clicked, bar, [move, i] { move(i); });
    }
    return bar;
}

} // namespace orb::widgets
