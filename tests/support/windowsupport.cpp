#include "windowsupport.h"

#include <QTimer>

namespace orb::test {

void ClosingDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ++*m_openings;
    QTimer::singleShot(0, this, &QDialog::reject);
}

} // namespace orb::test
