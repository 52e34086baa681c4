/*
 * Encodes text as a QR code with libqrencode (8-bit mode, error correction level M, smallest
 * version that fits, case kept) and paints each dark module as a black square on a white image
 * with a four-module margin on every side.
 */
#include "web/JoinCode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace bingo::web {

namespace {

constexpr int QuietZone = 4;

// Deleter for unique_ptr, so QRcode_free runs on every return path, including the early one.
struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage joinCode(const QString& text, int module) {
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    // A failed encoding or a module below one pixel yields a null QImage.
    if (!code || module < 1)
        return {};
    // For example, a 25-module code at 8 pixels a module gives (25 + 8) × 8 = 264 pixels a side.
    const int side = (code->width + 2 * QuietZone) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The data holds width × width bytes, row by row.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            // Bit 0 of each byte: the module is dark.
            if ((code->data[y * code->width + x] & 1U) != 0)
                painter.fillRect((x + QuietZone) * module, (y + QuietZone) * module, module, module,
                                 Qt::black);
    return image;
}

} // namespace bingo::web
