#include "designer/windows/barcodewidget.h"

#include <QPainter>

namespace orb::designer {

BarcodeView::BarcodeView(QWidget* parent) : QWidget(parent)
{
    resize(260, 75);
}

void BarcodeView::setTexto(const QString& t)
{
    props.Texto = t;
    update();
}

void BarcodeView::setTipo(TBarCodeTipo t)
{
    props.setTipo(t);
    update();
}

void BarcodeView::setAltura(int a)
{
    props.Altura = a;
    update();
}

void BarcodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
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
