#pragma once
// The barcode control of windows: draws its symbol on every paint from its properties, with
// the same routine as the report item.
#include "designer/barcode.h"
#include <QWidget>

namespace orb::designer {

class BarcodeView : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeView(QWidget* parent = nullptr);
    BarcodeProperties props;
    // Writers store the value and repaint.
    void setText(const QString& t);
    void setKind(BarcodeKind t);
    void setBarHeight(int a);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
};

} // namespace orb::designer
