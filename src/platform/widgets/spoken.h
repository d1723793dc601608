#pragma once
// What the controls' own accessible interfaces share: telling words from symbols, and putting
// an interface of ours in place of the one Qt would give.
#include <QAccessible>
#include <QString>

class QWidget;

namespace orb::widgets {

// Whether `s` holds a letter or a digit: words a screen reader says, not a symbol ("✕", "▶|")
// it would read out by its character name.
bool hasWords(const QString& s);

// Installs `factory` once; installed after Qt's own, it is asked first.
void installFactoryOnce(QAccessible::InterfaceFactory factory);

// Makes `object` answered by `factory` from now on; call after marking the object for it. An
// interface made for the object before (setting its first text makes one while a screen reader
// listens) is Qt's: it is dropped so the next query makes ours.
template <typename Ours>
void answerWith(QObject* object, QAccessible::InterfaceFactory factory)
{
    installFactoryOnce(factory);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
    if (i && !dynamic_cast<Ours*>(i))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

// Tells a screen reader the result of what `control` just did, without moving the keyboard
// focus: the words become the control's accessible description, which a screen reader on
// Linux presents when the focused control's description changes. The same words twice in a
// row are told twice: the change is sent each time.
void announce(QWidget* control, const QString& words);

} // namespace orb::widgets
