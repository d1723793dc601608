#pragma once
// Small builders for windows laid out at fixed positions, as their designs give them.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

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

} // namespace orb::widgets
