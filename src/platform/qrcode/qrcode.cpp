/*
 * Encodes the text as UTF-8 into a QR code with medium error correction through libqrencode, then
 * paints each dark module black on a white grayscale image with a four-module margin.
 */
#include "platform/qrcode/qrcode.h"

#include <qrencode.h>

namespace orb::platform {

QImage qrCode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 4;
    const int side = code->width + 2 * quiet;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
    QRcode_free(code);
    return image;
}

} // namespace orb::platform
