#pragma once

#include <QString>

/// The printing window's own texts for the operator, in Traditional Chinese; sentences end
/// with "。".
namespace bingo::app::messages {

[[nodiscard]] QString buttonPictureUnreadable(const QString& path);
/// lbPaper's text: "共180張彩卷" for 180 cards.
[[nodiscard]] QString cardCount(qint64 cards);

} // namespace bingo::app::messages
