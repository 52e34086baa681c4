#pragma once

#include <QImage>
#include <QString>

namespace bingo::web {

/// The QR code of text (a URL) as a black-on-white image, module pixels to a module, with the
/// quiet zone a reader needs around it. A null image when text cannot be encoded.
[[nodiscard]] QImage joinCode(const QString& text, int module = 8);

} // namespace bingo::web
