#pragma once
// A picture that acts as a launcher: hand cursor, click, and a Tag for small state.
#include <QLabel>
#include <QMouseEvent>

namespace orb::widgets {

class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }
    int Tag = 0;

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
            emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        emit mouseMoved();
        QLabel::mouseMoveEvent(e);
    }
};

// A plain shape that reports mouse moves (the menu bar's backgrounds).
class ShapeFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
signals:
    void mouseMoved();
protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        emit mouseMoved();
        QFrame::mouseMoveEvent(e);
    }
};

} // namespace orb::widgets
