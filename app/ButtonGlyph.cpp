/*
 * Turns a two-image button bitmap into an icon. It reads the file, makes every pixel of the
 * bottom-left pixel's colour transparent, then splits the bitmap into a left half for the normal
 * state and a right half for the disabled state.
 */
#include "app/ButtonGlyph.h"

#include "app/AppMessages.h"
#include "shell/Error.h"

#include <QImage>
#include <QPixmap>
#include <stdexcept>

namespace bingo::app {

ButtonGlyph loadButtonGlyph(const QString& path) {
    QImage bitmap(path);
    // A bitmap under two pixels wide has no room for both halves.
    if (bitmap.isNull() || bitmap.width() < 2)
        throw shell::Error(messages::buttonPictureUnreadable(path), path);
    bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = bitmap.pixel(0, bitmap.height() - 1);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    // Each image is width / 2 wide, so a 33-pixel bitmap gives two 16-pixel images and its last
    // column is dropped.
    const QSize size(bitmap.width() / 2, bitmap.height());
    ButtonGlyph glyph{QIcon(), size};
    glyph.icon.addPixmap(QPixmap::fromImage(bitmap.copy(0, 0, size.width(), size.height())),
                         QIcon::Normal);
    glyph.icon.addPixmap(
        QPixmap::fromImage(bitmap.copy(size.width(), 0, size.width(), size.height())),
        QIcon::Disabled);
    return glyph;
}

} // namespace bingo::app
