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

// An interface for a widget a control is built from but does not list among its accessible
// children (a view's viewport, headers and scroll bars; the pictures under a board's cells).
// It has no parent either: a screen reader's bridge asks an object's parent for the object's
// place whenever the object tells something (shown, created), and a parent that does not
// know the child answers nothing, or, for Qt's tables, warns. The control is read through
// the children it lists.
QAccessibleInterface* unlistedPart(QWidget* part);

// Tells a screen reader the result of what `control` just did, without moving the keyboard
// focus. Qt 6.4 sends a changed name or description with the object where the words should
// be, and Orca 43 drops it; what Orca does speak is a notification that shows. So each result
// shows a notification of its own in the control's window, named with the words, gone again
// a moment later; the control's own name and description stay as they are. While another
// window is active (a message box over the control's), the words wait for the control's
// window to be active again, so nothing is spoken over what the operator is reading.
void announce(QWidget* control, const QString& words);

// A list, a grid, a choice box or a text read line by line tells an arrow or page key that
// moves nothing (Down on the last row, Up on the first; in a grid also a side arrow, Home or
// End that leaves the cursor where it was): "fim da lista", "início da lista" ("fim do texto",
// "início do texto" for a text). A screen reader says nothing then, and the
// operator cannot tell a key that moved nothing from a key that was lost.
void tellEdges(QWidget* control);
// The words tellEdges() says for `control` at its end (`forward`) or its start. A group of
// choices (radio buttons, with the side arrows too) says "última opção" and "primeira opção";
// a row of tabs, whose Up and Down move nothing, says the tab it is on ("Guia MAIS PONTOS, 1
// de 2").
QString edgeWords(const QWidget* control, bool forward);
// The only control of a window that takes the keyboard: Tab and Shift+Tab find no other and
// leave the focus on it, and Qt tells nothing. The control's name is told again.
void tellTabInPlace(QWidget* control);

// A control whose whole explanation is too long to hear each time it is reached: it is
// named in a sentence, and F1 on it tells `explanation` (its description says so).
void explainOnF1(QWidget* control, const QString& explanation);

// The control whose result `object` tells when it is one of announce()'s notifications;
// nullptr otherwise.
QWidget* announcedBy(const QObject* object);

} // namespace orb::widgets
