#include "platform/widgets/closebutton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace orb::widgets {

namespace {

// Enter presses the button without making it the window's default, so Enter elsewhere in the
// window keeps its own meaning.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton*>(o)->click();
                return true;
            }
        }
        return false;
    }
};

} // namespace

QPushButton* makeCloseButton(QWidget* window, const QRect& r)
{
    auto* b = new QPushButton(QStringLiteral("Fechar"), window);
    b->setObjectName(QStringLiteral("btn_fechar"));
    b->setAccessibleName(b->text());
    b->setGeometry(r);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->installEventFilter(new EnterPresses(b));
    QObject::connect(b, &QPushButton::clicked, window, &QWidget::close);
    return b;
}

} // namespace orb::widgets
