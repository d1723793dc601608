#include "windowsupport.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace orb::test {

void ClosingDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ++*m_openings;
    QTimer::singleShot(0, this, &QDialog::reject);
}

bool tabTo(QWidget* start, QWidget* target, int presses)
{
    start->setFocus();
    for (int i = 0; i < presses && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace orb::test
