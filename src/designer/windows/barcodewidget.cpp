#include "designer/windows/barcodewidget.h"

#include <QPainter>

namespace orb::designer {

TCJVBarCode::TCJVBarCode(QWidget* parent) : QWidget(parent)
{
    resize(260, 75);
}

void TCJVBarCode::setTexto(const QString& t)
{
    props.Texto = t;
    update();
}

void TCJVBarCode::setTipo(TBarCodeTipo t)
{
    props.setTipo(t);
    update();
}

void TCJVBarCode::setAltura(int a)
{
    props.Altura = a;
    update();
}

void TCJVBarCode::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = int(drawBarcode(p, props, height()));
    // The control takes the symbol's width, as the drawing says.
    if (w != width())
        resize(w, height());
}

void TCJVBarCode::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked();
    update();
}

void TCJVBarCode::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
    update();
}

} // namespace orb::designer
