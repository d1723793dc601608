/*
 * Builds a focusable "Fechar" button whose accessible name is its text and whose click closes the
 * given window.
 */
#include "platform/widgets/closebutton.h"
#include "platform/widgets/builders.h"

#include <QPushButton>

namespace orb::widgets {

QPushButton* makeCloseButton(QWidget* window, const QRect& r)
{
    auto* b = makeButton(window, "btn_fechar", QStringLiteral("Fechar"), r);
    b->setAccessibleName(b->text());
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QPushButton::clicked, window, &QWidget::close);
    return b;
}

} // namespace orb::widgets
