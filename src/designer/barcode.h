#pragma once
// One-dimensional barcodes of a text: the encoders build the symbol as a string of modules,
// and one drawing routine paints it for the designer's preview control and for the report
// item of the positioned prints.

#include "platform/report/report.h"

#include <QFont>
#include <QList>
#include <QString>

class QPainter;

namespace orb::designer {

enum class BarcodeKind { Code128A, Code128B, Code128C, Code39, Ean13, Interleaved2of5, Ean8, UpcA };

// A piece of the human-readable text and where it starts (x in pixels of the symbol).
struct LegendPiece {
    QString text;
    qreal x = 0;
};

// The symbol: one character a module, "P"/"B" (Code 128, Code 39, 2 of 5) or "1"/"0"
// (the EAN and UPC family); guard modules are the ones that reach lower.
struct BarcodeSymbol {
    QString modules;
    QList<bool> guard;          // empty or one flag per module
    QString legend;             // the text shown under the bars
    bool black(int i) const { return modules.at(i) == QLatin1Char('P') || modules.at(i) == QLatin1Char('1'); }
    int width() const { return int(modules.size()); }
};

BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString& text);

// The encoders by themselves, for the tests and for the symbol above.
QString code128Modules(BarcodeKind set, const QString& text, QList<int>* values = nullptr);
QString code39Modules(const QString& text);
QString ean13Modules(const QString& text, QString* digits = nullptr);
QString ean8Modules(const QString& text, QString* digits = nullptr);
QString upcaModules(const QString& text, QString* digits = nullptr);
QString interleaved25Modules(const QString& text);
// The EAN/UPC check digit of the given digits: weights 3 and 1 from the rightmost (3).
int eanCheckDigit(const QString& digits);

// The properties both controls carry.
struct BarcodeProperties {
    QString text = QStringLiteral("789786260021");
    BarcodeKind kind = BarcodeKind::Code128A;
    int left = 10;    // x of the first module, and the margin kept after the last
    int top = 10;     // top of the bars
    int height = 60;  // bottom of the bars, top of the legend
    bool showLegend = false;
    QFont legendFont;
    int legendLeft = 11;
    int moduleWidth = 1; // the pen's width: pixels a module

    // Writing the kind also moves the legend: 2 for EAN-13 and UPC-A, left otherwise.
    void setKind(BarcodeKind kind);
};

// Where the pieces of the legend go for the symbol, in pixels (module = moduleWidth).
QList<LegendPiece> legendPieces(const BarcodeProperties& p, const BarcodeSymbol& s);

// Paints the symbol in pixels (the painter's unit; a module is `moduleWidth` of them) over a
// white background `height` high. Returns x after the last module plus `left`: the width
// the control takes.
qreal drawBarcode(QPainter& painter, const BarcodeProperties& p, qreal height);

// The report item of the positioned prints: the bars of a data field's text (the card number
// in `Cod_barra`), with a white quiet zone of `QuietModules` on each side so it reads over
// any background picture. Positions are pixels of 96 to the inch; the item's left is the
// stored left.
class BarcodeItem {
public:
    static constexpr int QuietModules = 10;

    BarcodeItem();
    BarcodeProperties props;
    QString dataField = QStringLiteral("Cod_barra");
    QString text;             // used when no field is bound
    qreal left = 0, top = 0;  // the stored position, pixels
    bool enabled = true;

    // The bar height; the item takes it at once.
    void setBarHeight(int height);
    // Width in pixels for a text of the given kind (quiet zones included).
    int widthFor(const QString& text) const;
    // The report item: prints the current record's field (or text) at left, top.
    report::Item item(const QString& sampleText = QStringLiteral("000001")) const;
};

} // namespace orb::designer
