#pragma once
// The look of the generate-and-print window, shared by its two source files (the card bank
// side and the printing side), so both halves of the one window are drawn alike.

#include "platform/widgets/builders.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace orb::cards::generateprint {

inline constexpr const char* StyleHeader = "background: #0b3d6e; color: white; font: bold 10pt 'Arial';";
// Captions of the card bank side, and the larger ones of the print choices and the model panel.
inline constexpr const char* StyleCaption = "font: bold 8pt 'Arial'; color: #1a1a1a;";
inline constexpr const char* StyleCaptionLarge = "font: bold 9pt 'Arial'; color: #1a1a1a;";
inline constexpr const char* StyleCount = "font: bold 10pt 'Arial'; color: #a40000;";
// Frames, by their object name: a side's panel and a group of choices inside it.
inline constexpr const char* StylePanel = "QFrame#%1 { background: #f4f1e6; border: 2px solid #0b3d6e; }";
inline constexpr const char* StyleGroup =
    "QFrame#%1 { background: #f4f1e6; border: 1px solid #0b3d6e; border-radius: 4px; }";

inline QLabel* label(QWidget* parent, const QString& text, const QRect& r, const char* style = StyleCaption,
                     const char* name = nullptr)
{
    return widgets::makeLabel(parent, text, r, style, name);
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    return widgets::makeButton(parent, name, text, r);
}

// A frame drawn by `style`, whose %1 is the frame's object name.
inline QFrame* frame(QWidget* parent, const char* name, const QRect& r, const char* style, bool fillBackground)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(r);
    f->setAutoFillBackground(fillBackground);
    f->setStyleSheet(QString::fromLatin1(style).arg(QString::fromLatin1(name)));
    return f;
}

inline QFrame* panel(QWidget* parent, const char* name, const QRect& r)
{
    return frame(parent, name, r, StylePanel, true);
}

inline QFrame* group(QWidget* parent, const char* name, const QRect& r)
{
    return frame(parent, name, r, StyleGroup, false);
}

} // namespace orb::cards::generateprint
