#pragma once
// Window tests' fixture: the manager as it stands after start-up, and a stand-in dialog.

#include "app/tdm.h"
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

// The manager as it stands after start-up: recording services, a fresh program folder,
// the data module and the main window shown once.
struct ManagerApp {
    TestServices services;
    ProgramFolder folder;
    app::Tdm tdm;
    app::TForm1 form{&tdm};
    ManagerApp() { form.FormShow(); }
};

} // namespace orb::test
