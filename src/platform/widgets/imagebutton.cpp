#include "platform/widgets/imagebutton.h"
#include "platform/widgets/spoken.h"
#include "platform/widgets/valuelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace orb::widgets {

namespace {

// Assistive tools see a button with a press action, not a picture.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        // Qt offers the tool tip as the description when there is none; a picture's tool tip
        // tells the mouse what to do ("Clique para…"), which is no word for the keyboard.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        QString s = QAccessibleWidget::text(t);
        if (t != QAccessible::Name)
            return s;
        if (s.isEmpty())
            s = spokenValue(static_cast<QLabel*>(widget()));
        // A picture with no caption, or a symbol for one ("✕", "▶"), is named by the words its
        // tool tip shows: a screen reader would read a symbol out by its character name.
        if (!hasWords(s) && !widget()->toolTip().isEmpty())
            s = widget()->toolTip();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (widget()->isEnabled())
                emit static_cast<ImageButton*>(widget())->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* imageButtonAccessible(const QString&, QObject* o)
{
    if (auto* b = qobject_cast<ImageButton*>(o))
        return new ImageButtonAccessible(b);
    return nullptr;
}

} // namespace

ImageButton::ImageButton(QWidget* parent) : QLabel(parent)
{
    installFactoryOnce(imageButtonAccessible);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (isEnabled() && e->modifiers() == Qt::NoModifier) {
            emit clicked();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(e);
}

void ImageButton::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // The picture keeps its look; a ring around it shows where the keyboard is.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 128), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

} // namespace orb::widgets
