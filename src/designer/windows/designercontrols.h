#pragma once
// Small controls of the layout designer: up-down arrows beside an edit, shapes that draw an
// outline and take the mouse over their whole rectangle, a label that reports drags, the
// two-per-sheet box that decides its own tick, and the colour boxes.

#include "designer/guides.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <functional>

class QToolButton;

namespace orb::designer {

// Two arrow buttons holding a position within a range; `increment` may be negative (the
// upper arrow then lowers the value).
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(Qt::Orientation orientation, int min, int max, int increment, QWidget* parent);
    int position() const { return m_position; }
    void setPosition(int value);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

signals:
    void clicked();

private:
    void step(int sign);
    int m_min, m_max, m_increment, m_position = 0;
};

// Mouse events in window coordinates (drags keep working where screen positions are hidden).
struct MouseHandlers {
    std::function<void(Qt::MouseButton, QPoint)> press;
    std::function<void(QPoint)> move;
    std::function<void(QPoint)> release;
};

class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent, const char* name, const QColor& pen, Qt::PenStyle style = Qt::SolidLine,
                   const QColor& brush = QColor());
    MouseHandlers handlers;
    QColor pen, brush;
    Qt::PenStyle penStyle;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A centimetre ruler drawn from its ticks: they stand on the edge that faces the page (the
// bottom of a horizontal ruler, the right of a vertical one).
class Ruler : public QWidget {
    Q_OBJECT
public:
    Ruler(QWidget* parent, const char* name, Qt::Orientation orientation, QList<RulerTick> ticks,
          QList<RulerLabel> labels);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation m_orientation;
    QList<RulerTick> m_ticks;
    QList<RulerLabel> m_labels;
};

class DragLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    MouseHandlers handlers;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A check box whose press (mouse or space bar) runs `pressed` before any tick changes; the
// handler sets the tick itself.
class PressCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    std::function<void()> pressed;

protected:
    void nextCheckState() override
    {
        if (pressed)
            pressed();
    }
};

// The 16 standard colours with swatches; values 0x00BBGGRR.
class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent, const char* name);
    int colour() const;
    void setColour(int bgr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

QColor fromBgr(int bgr);

} // namespace orb::designer
