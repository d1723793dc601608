/*
 * Implements the designer's small widgets. UpDown turns arrow clicks into a clamped position and a
 * clicked signal. Shape and Ruler paint themselves from their own fields. Shape and DragLabel pass
 * mouse events, converted to window coordinates, to whatever handlers their owner installed.
 * ColorBox lists the 16 standard colours as BGR integers carried in each item's data and paints
 * the chosen colour in place of its name. fromBgr is the conversion from those integers to QColor
 * shared by the swatches, the boxes and the designer window's shapes.
 */
#include "designer/windows/designercontrols.h"

#include "designer/designer.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orb::designer {

// Reads the low byte as red, the next as green and the third as blue; the top byte is ignored. For
// example 0x00FF0000 gives pure blue and 0x000000FF pure red.
QColor fromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

UpDown::UpDown(Qt::Orientation orientation, int min, int max, int increment, QWidget* parent)
    : QWidget(parent), m_min(min), m_max(max), m_increment(increment)
{
    auto* a = new QToolButton(this);
    auto* b = new QToolButton(this);
    // Holding a button repeats its clicks, and each repeat is one more step.
    a->setAutoRepeat(true);
    b->setAutoRepeat(true);
    QBoxLayout* l = nullptr;
    // Horizontal: the left arrow steps by -1 increment, the right by +1. Vertical: the up arrow
    // steps by +1 increment. With the designer's vertical increment of -1, the up arrow therefore
    // makes a top smaller.
    if (orientation == Qt::Horizontal) {
        l = new QHBoxLayout(this);
        a->setArrowType(Qt::LeftArrow);
        b->setArrowType(Qt::RightArrow);
        connect(a, &QToolButton::clicked, this, [this] { step(-1); });
        connect(b, &QToolButton::clicked, this, [this] { step(+1); });
    } else {
        l = new QVBoxLayout(this);
        a->setArrowType(Qt::UpArrow);
        b->setArrowType(Qt::DownArrow);
        connect(a, &QToolButton::clicked, this, [this] { step(+1); });
        connect(b, &QToolButton::clicked, this, [this] { step(-1); });
    }
    // With a horizontal increment of +1 or a vertical increment of -1, button a lowers the
    // position in both layouts, which is what its name says.
    a->setAccessibleName(QStringLiteral("Diminuir"));
    b->setAccessibleName(QStringLiteral("Aumentar"));
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(a);
    l->addWidget(b);
}

// Clamps into [min, max], so 1130 with a range of 0..1128 becomes 1128. It emits nothing, so a
// position set from code never reaches the clicked handlers.
void UpDown::setPosition(int value) { m_position = std::clamp(value, m_min, m_max); }

void UpDown::step(int sign)
{
    // clicked is emitted even when the clamp left the position unchanged, so listeners rewrite
    // their box on every press.
    setPosition(m_position + sign * m_increment);
    emit clicked();
}

Shape::Shape(QWidget* parent, const char* name, const QColor& p, Qt::PenStyle style, const QColor& b)
    : QWidget(parent), pen(p), brush(b), penStyle(style)
{
    setObjectName(QString::fromLatin1(name));
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A shape that takes the keyboard shows it has it: darker fill, or a dotted outline.
    const bool focused = hasFocus();
    // Only filled shapes darken with focus; unfilled ones get the dotted outline further down.
    if (brush.isValid())
        p.fillRect(rect(), focused ? brush.darker(250) : brush);
    if (penStyle != Qt::NoPen) {
        p.setPen(QPen(pen, 1, penStyle));
        // A shape one pixel wide or high is drawn as a line from corner to corner. Anything larger
        // gets a rectangle inset by one pixel on the right and bottom, so the outline stays inside
        // the widget.
        if (width() == 1 || height() == 1)
            p.drawLine(0, 0, width() - 1, height() - 1);
        else
            p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (focused && !brush.isValid()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

Ruler::Ruler(QWidget* parent, const char* name, Qt::Orientation orientation, QList<RulerTick> ticks,
             QList<RulerLabel> labels)
    : QWidget(parent), m_orientation(orientation), m_ticks(std::move(ticks)), m_labels(std::move(labels))
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const bool across = m_orientation == Qt::Horizontal;
    for (const RulerTick& t : m_ticks) {
        // Ticks rise from the page-facing edge by their own length. On a ruler 20 high, a tick of
        // length 5 runs from y = 15 to y = 19.
        if (across)
            p.drawLine(t.at, height() - t.length, t.at, height() - 1);
        else
            p.drawLine(width() - t.length, t.at, width() - 1, t.at);
    }
    QFont small = font();
    // Labels use a 9-pixel font whatever the widget's own font size is.
    small.setPixelSize(9);
    p.setFont(small);
    for (const RulerLabel& l : m_labels) {
        // A horizontal label sits 2 pixels right of its mark, in a 17×11 box at the top. A
        // vertical label is centred in a 10×11 box one pixel below its mark.
        if (across)
            p.drawText(QRect(l.at + 2, 0, 17, 11), Qt::AlignLeft | Qt::AlignVCenter, l.text);
        else
            p.drawText(QRect(0, l.at + 1, 10, 11), Qt::AlignCenter, l.text);
    }
    // A grey line closes the edge that faces the page.
    p.setPen(Qt::gray);
    if (across)
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    else
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

namespace {
// Mapping to the window gives every shape and label one coordinate frame. Handlers can then
// compare points taken from different widgets, such as the designer's last mouse position.
QPoint inWindow(QWidget* w, QMouseEvent* e) { return w->mapTo(w->window(), e->position().toPoint()); }
}

// Presses pass the button and the point; moves and releases pass only the point. A handler left
// empty simply ignores the event.
void Shape::mousePressEvent(QMouseEvent* e)
{
    if (handlers.press)
        handlers.press(e->button(), inWindow(this, e));
}
void Shape::mouseMoveEvent(QMouseEvent* e)
{
    if (handlers.move)
        handlers.move(inWindow(this, e));
}
void Shape::mouseReleaseEvent(QMouseEvent* e)
{
    if (handlers.release)
        handlers.release(inWindow(this, e));
}
void DragLabel::mousePressEvent(QMouseEvent* e)
{
    if (handlers.press)
        handlers.press(e->button(), inWindow(this, e));
}
void DragLabel::mouseMoveEvent(QMouseEvent* e)
{
    if (handlers.move)
        handlers.move(inWindow(this, e));
}
void DragLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (handlers.release)
        handlers.release(inWindow(this, e));
}

ColorBox::ColorBox(QWidget* parent, const char* name) : QComboBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    // Each item carries its BGR value as data, so findData and currentData work on colour values
    // rather than list positions.
    for (int i = 0; i < 16; ++i) {
        QPixmap swatch(14, 14);
        swatch.fill(fromBgr(standardColours()[size_t(i)]));
        addItem(QIcon(swatch), standardColourNames().at(i), standardColours()[size_t(i)]);
    }
    // A new box starts on Navy.
    setColour(Navy);
    // The toolbar's boxes are too narrow for names such as "Azul-marinho": closed, a box shows
    // the colour itself; its list opens wide enough for every name, and the tooltip names it.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    // The tooltip follows every index change, including those made by setColour, so it always
    // names the colour shown.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
    setToolTip(currentText());
}

void ColorBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Text and icon are cleared before the frame is drawn, so only the colour field drawn below
    // shows inside the closed box.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The edit field is inset 2 pixels sideways and 3 vertically and filled with the colour. With
    // no current item it shows the palette's base colour instead.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(2, 3, -2, -3);
    p.fillRect(field, currentIndex() >= 0 ? fromBgr(colour()) : palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(field.adjusted(0, 0, -1, -1));
}

// Returns the current item's value. With no current item, currentData is invalid and this gives 0.
int ColorBox::colour() const { return currentData().toInt(); }

void ColorBox::setColour(int bgr)
{
    // A value already listed, standard or custom, is simply selected. Setting the same custom
    // value twice therefore adds only one entry.
    const int i = findData(bgr);
    if (i >= 0) {
        setCurrentIndex(i);
        return;
    }
    // A stored colour outside the 16 is kept as a custom entry.
    QPixmap swatch(14, 14);
    swatch.fill(fromBgr(bgr));
    // The entry is named "$" plus eight hex digits, so 0x00123456 appears as "$00123456".
    addItem(QIcon(swatch), QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')), bgr);
    setCurrentIndex(count() - 1);
}

} // namespace orb::designer
