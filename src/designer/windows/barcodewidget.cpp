/*
 * Holds a barcode's properties in the widget, repaints through drawBarcode whenever a setter
 * changes one, resizes the control to the width the drawing reports, and turns mouse releases and
 * double clicks into signals.
 */
#include "designer/windows/barcodewidget.h"

#include <QPainter>

namespace orb::designer {

BarcodeView::BarcodeView(QWidget* parent) : QWidget(parent)
{
    resize(260, 75);
}

void BarcodeView::setText(const QString& t)
{
    props.text = t;
    update();
}

void BarcodeView::setKind(BarcodeKind t)
{
    props.setKind(t);
    update();
}

void BarcodeView::setBarHeight(int a)
{
    props.height = a;
    update();
}

void BarcodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // drawBarcode returns the width it drew; the comparison keeps a resize from being requested
    // again once the control already has that width.
    const int w = int(drawBarcode(p, props, height()));
    // The control takes the symbol's width, as the drawing says.
    if (w != width())
        resize(w, height());
}

void BarcodeView::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked();
    update();
}

void BarcodeView::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
    update();
}

} // namespace orb::designer
