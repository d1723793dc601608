#pragma once
// A picture that acts as a launcher: hand cursor and click. For the keyboard and assistive
// tools it is a button: Enter or Space activates it when it has focus (the window decides
// which ones take focus), and it offers the press action under its accessible name (or, for a
// picture without one, its caption or tool tip).
#include <QLabel>
#include <QMouseEvent>

namespace orb::widgets {

class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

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
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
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
