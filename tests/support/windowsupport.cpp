/*
 * Widget helpers for window tests. One is a dialog that counts its showings and rejects itself.
 * Another is a modal box that takes the focus and gives it back one event-loop turn later. The
 * last presses Tab and reports whether the focus reached a target.
 */
#include "windowsupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace orb::test {

void ClosingDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ++*m_openings;
    // The zero-delay reject runs on the next turn of the event loop, such as exec()'s own, so the
    // dialog is fully shown and counted before it closes.
    QTimer::singleShot(0, this, &QDialog::reject);
}

void showFocusTakingBox(QWidget* owner)
{
    QWidget* window = owner->window();
    auto* box = new QDialog(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    auto* ok = new QPushButton(QStringLiteral("OK"), box);
    box->show();
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box));
    QApplication::setActiveWindow(box);
    ok->setFocus();
    QVERIFY(QApplication::focusWidget() == ok);
    // The close and the reactivation wait for the caller's event loop, so the test can act while
    // the box holds the focus.
    QTimer::singleShot(0, box, [box, window] {
        box->close();
        QApplication::setActiveWindow(window);
    });
}

bool tabTo(QWidget* start, QWidget* target, int presses)
{
    start->setFocus();
    // The loop stops as soon as the target has the focus, so at most `presses` Tabs are sent, each
    // to whichever widget holds the focus at that moment.
    for (int i = 0; i < presses && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace orb::test
