/*
 * Turns a text into a one-dimensional barcode and paints it. Each encoder keeps only the
 * characters its symbology can hold, adds the check value or check digit, and returns one
 * character per module. encodeBarcode picks the encoder for a kind and adds the legend text and,
 * for the EAN/UPC kinds, the guard flags. drawBarcode paints runs of black modules as rectangles
 * and places the legend through legendPieces. BarcodeItem wraps this in a report item that encodes
 * the record's text again at each paint, inside white quiet zones, with modules snapped to device
 * pixels.
 */
#include "designer/barcode.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <array>
#include <cmath>

namespace orb::designer {

namespace {

// Bar and space widths of the Code 128 symbol values 0..105 (bar first).
constexpr std::array<const char*, 106> Code128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
// The stop pattern, written after the check value; it has seven widths where the symbols have six.
constexpr const char* Code128Stop = "2331112";
// The symbol value that switches to set B; set C uses it for an odd last digit.
constexpr int CodeB = 100;

// Code 39: characters and their nine elements, 1 = wide (bar first).
constexpr const char* Code39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
// Indexed by a character's position in Code39Chars, so the two must keep the same order and the
// same 44 entries.
constexpr std::array<const char*, 44> Code39Elements = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010010100",
    "010101000", "010100010", "010001010", "000101010"};

// The seven-module patterns of each digit, indexed by the digit: sets A and B for the left half,
// set C for the right.
constexpr std::array<const char*, 10> EanSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<const char*, 10> EanSetB = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                                 "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char*, 10> EanSetC = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                                 "1001110", "1010000", "1000100", "1001000", "1110100"};
// Indexed by the first EAN-13 digit; each letter picks set A or B for one of the next six digits.
// The first digit gets no bars of its own.
constexpr std::array<const char*, 10> EanParity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                   "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Five elements per digit, 1 = wide, read at offset 5 * digit.
constexpr const char* I25Digits = "00110" "10001" "01001" "11000" "00101" "10100" "01100" "00011" "10010" "01010";

// Each width digit gives that many modules, bars and spaces taking turns from a bar: "213" gives
// "PPBPPP".
QString widthsToModules(const char* widths)
{
    QString out;
    bool bar = true;
    for (const char* w = widths; *w; ++w, bar = !bar)
        out += QString(*w - '0', bar ? QLatin1Char('P') : QLatin1Char('B'));
    return out;
}

// "12-ab3" gives "123"; text with no digits gives an empty string.
QString digitsOf(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

// Only meaningful for the ASCII digits that digitsOf keeps.
int digit(QChar c) { return c.unicode() - '0'; }

// The first n digits, or the digits padded on the left with zeros to n.
QString fitDigits(const QString& text, int n)
{
    QString d = digitsOf(text);
    // For example, "12ab3" with n = 5 gives "00123", and a 13-digit text with n = 12 keeps its
    // first 12 digits.
    return d.size() >= n ? d.left(n) : QString(n - d.size(), QLatin1Char('0')) + d;
}

// Set B value of a character, or -1.
int setBValue(QChar c)
{
    const ushort u = c.unicode();
    // 'A' (65) gives 33. Characters outside printable ASCII give -1, and the encoder drops them.
    return u >= 32 && u <= 126 ? int(u) - 32 : -1;
}

// Set A value of a character, or -1: space to "_" as themselves, control codes above them.
int setAValue(QChar c)
{
    // 'A' gives 33, control code 1 gives 65, and lowercase 'a' (97) gives -1, so set A drops
    // lowercase text.
    const ushort u = c.unicode();
    if (u >= 32 && u <= 95)
        return int(u) - 32;
    if (u < 32)
        return int(u) + 64;
    return -1;
}

} // namespace

int eanCheckDigit(const QString& digits)
{
    int sum = 0;
    int weight = 3;
    // The weight takes turns between 3 and 1 (4 - 3 = 1, 4 - 1 = 3). For "123": 3*3 + 2*1 + 1*3 =
    // 14, so the check is 6.
    for (qsizetype i = digits.size() - 1; i >= 0; --i, weight = 4 - weight)
        sum += digit(digits.at(i)) * weight;
    const int check = 10 - sum % 10;
    // A sum that is a multiple of 10 gives 10 - 0 = 10, which becomes 0. "1234567" sums to 60 and
    // so checks 0.
    return check == 10 ? 0 : check;
}

QString code128Modules(BarcodeKind set, const QString& text, QList<int>* valuesOut)
{
    QList<int> values;
    // The start value doubles as the index of its start pattern in Code128Widths.
    int start = 104;
    if (set == BarcodeKind::Code128C) {
        start = 105;
        const QString d = digitsOf(text);
        qsizetype i = 0;
        // Two digits make one value, so "12" becomes 12.
        for (; i + 1 < d.size(); i += 2)
            values << digit(d.at(i)) * 10 + digit(d.at(i + 1));
        // Set C holds pairs only: an odd last digit goes in set B, or it would read as "0d".
        if (i < d.size())
            values << CodeB << setBValue(d.at(i));
    } else {
        const bool a = set == BarcodeKind::Code128A;
        // Characters the chosen set cannot hold are dropped, not replaced.
        start = a ? 103 : 104;
        for (QChar c : text) {
            const int v = a ? setAValue(c) : setBValue(c);
            if (v >= 0)
                values << v;
        }
    }
    // The start value has weight 1 and each data value is weighted by its position from 1. For
    // "12345" in set C the values are 12, 34, 100, 21: 105 + 12 + 68 + 300 + 84 = 569, and 569 %
    // 103 gives the check 54.
    int sum = start;
    for (qsizetype i = 0; i < values.size(); ++i)
        sum += values.at(i) * int(i + 1);
    QString out = widthsToModules(Code128Widths[start]);
    for (int v : values)
        out += widthsToModules(Code128Widths[v]);
    out += widthsToModules(Code128Widths[sum % 103]);
    out += widthsToModules(Code128Stop);
    if (valuesOut)
        *valuesOut = QList<int>{start} + values + QList<int>{sum % 103};
    return out;
}

QString code39Modules(const QString& text)
{
    // Each character is wrapped in one narrow space on each side, so two characters stand two
    // modules apart. A wide element takes three modules, a narrow one takes one.
    auto character = [](int index) {
        QString out = QStringLiteral("B");
        bool bar = true;
        for (const char* e = Code39Elements[index]; *e; ++e, bar = !bar)
            out += QString(*e == '1' ? 3 : 1, bar ? QLatin1Char('P') : QLatin1Char('B'));
        return out + QLatin1Char('B');
    };
    const QByteArray chars(Code39Chars);
    // The '*' entry opens and closes every symbol.
    const int star = int(chars.indexOf('*'));
    QString out = character(star);
    for (QChar c : text) {
        // Non-ASCII characters and characters missing from the table are skipped; the lookup is
        // case-sensitive, so lowercase letters are skipped too.
        const int i = c.unicode() < 128 ? int(chars.indexOf(char(c.unicode()))) : -1;
        if (i >= 0)
            out += character(i);
    }
    return out + character(star);
}

QString ean13Modules(const QString& text, QString* digitsOut)
{
    // Twelve digits plus the check make 13; the first of them only selects the parity.
    QString d = fitDigits(text, 12);
    d += QString::number(eanCheckDigit(d));
    const char* parity = EanParity[digit(d.at(0))];
    // 3 + 42 + 5 + 42 + 3 = 95 modules: start guard, left half, centre guard, right half, end
    // guard.
    QString out = QStringLiteral("101");
    for (int i = 1; i <= 6; ++i)
        out += QLatin1String(parity[i - 1] == 'A' ? EanSetA[digit(d.at(i))] : EanSetB[digit(d.at(i))]);
    out += QLatin1String("01010");
    for (int i = 7; i <= 12; ++i)
        out += QLatin1String(EanSetC[digit(d.at(i))]);
    out += QLatin1String("101");
    if (digitsOut)
        *digitsOut = d;
    return out;
}

QString ean8Modules(const QString& text, QString* digitsOut)
{
    // Seven digits plus the check; all four left digits use set A, and no parity digit is
    // involved.
    QString d = fitDigits(text, 7);
    d += QString::number(eanCheckDigit(d));
    QString out = QStringLiteral("101");
    for (int i = 0; i < 4; ++i)
        out += QLatin1String(EanSetA[digit(d.at(i))]);
    out += QLatin1String("01010");
    for (int i = 4; i < 8; ++i)
        out += QLatin1String(EanSetC[digit(d.at(i))]);
    out += QLatin1String("101");
    if (digitsOut)
        *digitsOut = d;
    return out;
}

QString upcaModules(const QString& text, QString* digitsOut)
{
    // Eleven digits plus the check, with the left six all in set A, give 95 modules like EAN-13.
    QString d = fitDigits(text, 11);
    d += QString::number(eanCheckDigit(d));
    QString out = QStringLiteral("101");
    for (int i = 0; i < 6; ++i)
        out += QLatin1String(EanSetA[digit(d.at(i))]);
    out += QLatin1String("01010");
    for (int i = 6; i < 12; ++i)
        out += QLatin1String(EanSetC[digit(d.at(i))]);
    out += QLatin1String("101");
    if (digitsOut)
        *digitsOut = d;
    return out;
}

QString interleaved25Modules(const QString& text)
{
    QString d = digitsOf(text);
    if (d.size() % 2)
        d.prepend(QLatin1Char('0'));
    QString out = QStringLiteral("PBPB");
    for (qsizetype i = 0; i < d.size(); i += 2) {
        const char* a = I25Digits + 5 * digit(d.at(i));
        const char* b = I25Digits + 5 * digit(d.at(i + 1));
        // The first digit of a pair sets the widths of the five bars and the second digit sets the
        // five spaces between them.
        for (int j = 0; j < 5; ++j) {
            out += a[j] == '1' ? QStringLiteral("PPP") : QStringLiteral("P");
            out += b[j] == '1' ? QStringLiteral("BBB") : QStringLiteral("B");
        }
    }
    return out + QStringLiteral("PPPBP");
}

BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString& text)
{
    BarcodeSymbol s;
    // The guard list is sized from s.modules, so this must run after the modules are set. The
    // ranges are 1-based and inclusive.
    auto guards = [&s](std::initializer_list<std::pair<int, int>> ranges) {
        s.guard = QList<bool>(s.modules.size(), false);
        for (auto [from, to] : ranges)
            for (int m = from; m <= to; ++m)
                s.guard[m - 1] = true;
    };
    switch (kind) {
    case BarcodeKind::Code128A:
    case BarcodeKind::Code128B:
        s.modules = code128Modules(kind, text);
        // The legend keeps the text as given, even the characters the encoder dropped.
        s.legend = text;
        break;
    case BarcodeKind::Code128C:
        s.modules = code128Modules(kind, text);
        s.legend = digitsOf(text);
        break;
    case BarcodeKind::Code39:
        s.modules = code39Modules(text);
        s.legend = text;
        break;
    case BarcodeKind::Ean13:
        // The legend holds the fitted digits with the check: "123" shows "0000000001236".
        s.modules = ean13Modules(text, &s.legend);
        guards({{1, 3}, {46, 50}, {93, 95}});
        break;
    case BarcodeKind::Ean8:
        s.modules = ean8Modules(text, &s.legend);
        guards({{1, 3}, {33, 36}, {65, 67}});
        break;
    case BarcodeKind::UpcA:
        s.modules = upcaModules(text, &s.legend);
        guards({{1, 3}, {46, 50}, {93, 95}});
        break;
    case BarcodeKind::Interleaved2of5:
        s.modules = interleaved25Modules(text);
        s.legend = digitsOf(text);
        break;
    }
    return s;
}

void BarcodeProperties::setKind(BarcodeKind kind)
{
    this->kind = kind;
    // Two leaves the first EAN-13 or UPC-A digit room outside the start guard. For every other
    // kind the legend starts at left.
    legendLeft = kind == BarcodeKind::Ean13 || kind == BarcodeKind::UpcA ? 2 : left;
}

QList<LegendPiece> legendPieces(const BarcodeProperties& p, const BarcodeSymbol& s)
{
    const qreal m = p.moduleWidth;
    // x of module n (1-based) of the symbol.
    auto moduleX = [&](int n) { return p.left + (n - 1) * m; };
    const QString& d = s.legend;
    switch (p.kind) {
    case BarcodeKind::Ean13:
        // With left 10 and module 1, the three pieces start at legendLeft, at 15 (after the start
        // guard) and at 61 (after the centre guard).
        return {{d.left(1), qreal(p.legendLeft)}, {d.mid(1, 6), moduleX(3) + 3}, {d.mid(7, 6), moduleX(50) + 2}};
    case BarcodeKind::Ean8:
        return {{d.left(4), moduleX(3) + 3}, {d.mid(4, 4), moduleX(36) + 2}};
    case BarcodeKind::UpcA:
        return {{d.left(1), qreal(p.legendLeft)},
                {d.mid(1, 5), moduleX(3) + 3},
                {d.mid(6, 5), moduleX(50) + 2},
                {d.mid(11, 1), p.left + s.width() * m + 1}};
    default:
        // The other kinds show the whole legend as one piece.
        return {{d, qreal(p.legendLeft)}};
    }
}

qreal drawBarcode(QPainter& painter, const BarcodeProperties& p, qreal height)
{
    const qreal module = p.moduleWidth;
    const BarcodeSymbol s = encodeBarcode(p.kind, p.text);
    painter.save();
    painter.setPen(Qt::NoPen);
    // The white background is always 2000 wide; the report item clips it.
    painter.fillRect(QRectF(0, 0, 2000, height), Qt::white);
    // Runs of black modules are painted as one rectangle: adjacent fills would leave hairline
    // seams in anti-aliased output.
    qreal x = p.left;
    const int n = s.width();
    for (int i = 0; i < n;) {
        if (!s.black(i)) {
            x += module;
            ++i;
            continue;
        }
        const bool guard = !s.guard.isEmpty() && s.guard.at(i);
        int j = i;
        // A run also ends where the guard flag changes, so guard bars can reach lower than the
        // bars beside them.
        while (j < n && s.black(j) && (!s.guard.isEmpty() && s.guard.at(j)) == guard)
            ++j;
        // Guard bars go 12 pixels past height, into the legend band.
        const qreal bottom = p.height + (guard ? 12 : 0);
        painter.fillRect(QRectF(x, p.top, module * (j - i), bottom - p.top), Qt::black);
        x += module * (j - i);
        i = j;
    }
    if (p.showLegend) {
        painter.setFont(p.legendFont);
        painter.setPen(Qt::black);
        const QFontMetricsF fm(p.legendFont);
        for (const LegendPiece& piece : legendPieces(p, s)) {
            // Each piece starts at height, and its box is cleared white before its text is drawn.
            const QRectF r(piece.x, p.height, fm.horizontalAdvance(piece.text), fm.height());
            painter.fillRect(r, Qt::white);
            painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, piece.text);
        }
    }
    painter.restore();
    // x is now left + modules * module: 10 + 95 = 105, so 115 is returned.
    return x + p.left;
}

// ---- the report item ----

BarcodeItem::BarcodeItem()
{
    // As the positioned prints set it up: card numbers in Interleaved 2 of 5, no legend.
    props.setKind(BarcodeKind::Interleaved2of5);
    // The bars start one quiet zone in, at a module width of 1.
    props.left = QuietModules;
    props.top = 0;
    props.height = 26;
}

void BarcodeItem::setBarHeight(int height)
{
    props.height = height;
}

int BarcodeItem::widthFor(const QString& text) const
{
    // Symbol modules plus the two quiet zones, times the module width.
    return encodeBarcode(props.kind, text).width() * props.moduleWidth + 2 * QuietModules * props.moduleWidth;
}

report::Item BarcodeItem::item(const QString& sampleText) const
{
    // These copies go into the paint lambda, so later edits of this BarcodeItem do not change an
    // item already built.
    const BarcodeProperties base = props;
    const QString field = dataField;
    const QString fixed = text;
    // The box width comes from the sample text; a longer printed text is cut by the clip below.
    const int w = widthFor(sampleText);
    report::Item it = report::custom(report::pxRect(left, top, w, props.height),
                                     [base, field, fixed](QPainter& painter, const QRectF& box, const report::ItemContext& c) {
        BarcodeProperties p = base;
        // With no bound field, the fixed text is used.
        p.text = field.isEmpty() ? fixed : c.value(field).toString();
        // A blank value paints nothing, not even the quiet zone.
        if (p.text.trimmed().isEmpty())
            return;
        // A module is 1/96 inch: exact in a PDF, a whole number of device pixels elsewhere.
        qreal module = report::px96(p.moduleWidth);
        if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Pdf) {
            const qreal scale = painter.deviceTransform().m11();
            // Rounding keeps at least one device pixel per module. For example, a module of 3.125
            // device pixels becomes 3 pixels, that is 3 / scale in layout units. A scale of 0 or
            // less is left alone, which avoids dividing by it.
            if (scale > 0)
                module = std::max(1.0, std::round(module * scale)) / scale;
        }
        const qreal unit = module / p.moduleWidth;   // tenths of a millimetre per pixel of the layout
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(unit, unit);
        const BarcodeSymbol s = encodeBarcode(p.kind, p.text);
        // The white quiet zone on both sides, whatever lies below.
        painter.fillRect(QRectF(0, 0, (s.width() + 2 * QuietModules) * p.moduleWidth, p.height), Qt::white);
        painter.setClipRect(QRectF(0, 0, (s.width() + 2 * QuietModules) * p.moduleWidth, p.height));
        BarcodeProperties bars = p;
        // The bars start after the left quiet zone.
        bars.left = QuietModules * p.moduleWidth;
        // drawBarcode paints its own white background over 2000 pixels: the clip keeps it
        // inside the quiet zones.
        drawBarcode(painter, bars, p.height);
        painter.restore();
    });
    it.name = QStringLiteral("barcode");
    // A disabled barcode still yields its item, only invisible.
    it.visible = enabled;
    return it;
}

} // namespace orb::designer
