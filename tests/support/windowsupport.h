#pragma once
// Window tests' fixture: the manager as it stands after start-up, and a stand-in dialog.

#include "app/session.h"
#include "app/windows/mainwindow.h"
#include "testsupport.h"
#include <QDialog>

namespace orb::test {

// A window's control by its objectName; a missing one ends the test run at once.
template <typename T = QWidget>
T* find(QObject* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Presses Tab from `start` until `target` has the focus, as a keyboard user would; false when
// Tab never gets there within `presses`.
bool tabTo(QWidget* start, QWidget* target, int presses = 80);

// Stands in for a window of another part: counts its openings and closes at once.
class ClosingDialog : public QDialog {
public:
    ClosingDialog(int* openings, QWidget* parent) : QDialog(parent), m_openings(openings) {}

protected:
    void showEvent(QShowEvent* e) override;

private:
    int* m_openings;
};

// A real box: a modal window that becomes the active one and takes the keyboard focus from
// `owner`'s window, and closes at the next turn of the event loop, as the operator's key would.
// Its window is then made active again, as the desktop does: the window hands the focus to the
// control that had it, and to none when that control is disabled at that moment.
void showFocusTakingBox(QWidget* owner);

// The manager as it stands after start-up: recording services, a fresh program folder,
// the session and the main window shown once.
struct ManagerApp {
    TestServices services;
    ProgramFolder folder;
    app::Session session;
    app::MainWindow form{session};
    ManagerApp() { form.openBingo(); }
};

} // namespace orb::test
