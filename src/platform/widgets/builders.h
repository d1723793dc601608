#pragma once
// Small builders for windows laid out at fixed positions, as their designs give them.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <functional>

namespace orb::widgets {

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
    return b;
}

// A record navigator: first, prior, next, last, each named for a screen reader and reached by
// Tab. `move` hears 0 to 3 in that order.
inline QWidget* makeNavigator(QWidget* parent, const char* name, const QString& accessibleName, const QRect& r,
                              QToolButton* (&buttons)[4], std::function<void(int)> move)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(accessibleName);
    bar->setGeometry(r);
    static const char* const glyphs[4] = {"|◀", "◀", "▶", "▶|"};
    static const char* const hints[4] = {"Primeiro", "Anterior", "Próximo", "Último"};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QToolButton(bar);
        buttons[i]->setText(QString::fromUtf8(glyphs[i]));
        buttons[i]->setToolTip(QString::fromUtf8(hints[i]));
        buttons[i]->setAccessibleName(QString::fromUtf8(hints[i]));
        buttons[i]->setFocusPolicy(Qt::TabFocus);
        buttons[i]->setGeometry(i * r.width() / 4, 0, r.width() / 4, r.height());
        QObject::connect(buttons[i], &QToolButton::clicked, bar, [move, i] { move(i); });
    }
    return bar;
}

} // namespace orb::widgets
